/*
 * Starts single tower abilities on a test stage and checks what each one makes, whom it affects
 * and when it ends. The fixture registers a maker for the key "probe_object", so an ability whose
 * record names such an object leaves an entry in `objects` while the real object still goes onto
 * the stage. A test builds a tower from skill records, gives it path nodes or enemies where the
 * ability needs them, calls startAbility and steps time with framesFor. It then reads the recorded
 * objects, the live objects, the modifiers on units and towers, or the tower's active skill.
 */
#include <gtest/gtest.h>

#include <map>

#include "AbilityTestSupport.h"
#include "game/level/GVLayerEntities.h"
#include "game/objects/GVCommonObjectFactory.h"
#include "game/settings/GameSettings.h"
#include "game/skills/tower/GVSkillTowerDroneHive.h"
#include "game/skills/tower/TowerEffectAbilities.h"
#include "game/skills/tower/TowerPathAbilities.h"

namespace {

using ability_test::AbilityTest;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;

// Objects of key "probe_object" are recorded with the unit they follow.
class TowerAbilityEffects : public AbilityTest {
protected:
    void SetUp() override {
        AbilityTest::SetUp();
        // The factory is a shared instance that outlives the fixture, and this lambda holds
        // `this`. TearDown therefore has to replace it, or a later test would call into a
        // destroyed fixture.
        GVCommonObjectFactory::getInstance()->registerObject(
            "probe_object",
            [this](const ValueMap& r, const Vec2& at, GVTarget* target, GVGameObject* source) {
                // A record without "type" is kept under an empty name. Without a target, targetAt
                // stays at zero and unit stays null.
                Made made{r.count("type") ? r.at("type").asString() : "", at, Vec2(), nullptr};
                if (target) {
                    // The target's position is copied now, so a test sees where it was when the
                    // object was made, even if it moves later.
                    made.targetAt = target->getPosition();
                    made.unit = target->getObject();
                }
                // Entries stand in the order of the factory calls, which is what lets tests use
                // objects.front() or compare neighbours.
                objects.push_back(made);
                return GVCommonObject::create(r, at, target, source);
            });
    }
    void TearDown() override {
        // Unregistering comes before the base TearDown, while the fixture's members still exist.
        GVCommonObjectFactory::getInstance()->registerObject("probe_object", nullptr);
        // Some tests write a "chicken" record into the shared settings. Erasing it here covers
        // them even when a failed ASSERT leaves the test early, and does nothing for the rest.
        GameSettings::getInstance()->unitsSettings.erase("chicken");
        AbilityTest::TearDown();
    }
    // Builds the record an ability is given for something it should create. The key routes it
    // through the recording maker, `type` tells several objects of one ability apart, and the
    // "top" layer is where objectsOf(top, ...) looks for live ones.
    static Value object(const char* type) {
        return Value(ValueMap{{"key", Value("probe_object")},
                              {"type", Value(type)},
                              {"layer", Value("top")}});
    }
    // Counts every creation since `objects` was last cleared, including objects that have since
    // left the stage. To ask what is still there, use objectsOf instead.
    int made(const std::string& type) const {
        return static_cast<int>(std::count_if(objects.begin(), objects.end(),
                                              [&](const Made& m) { return m.type == type; }));
    }
    // Units of the player's side now on the stage, by name.
    int alliesNamed(const std::string& name) const {
        int count = 0;
        for (const auto& list : layer->getAllyLists()) {
            for (GVUnit* unit : list) count += unit->getName() == name ? 1 : 0;
        }
        return count;
    }

    // One call of the recording maker. The unit pointer is not retained, so it is good for
    // comparing with a unit the test knows to be alive.
    struct Made {
        std::string type;
        Vec2 at;
        Vec2 targetAt;
        GVUnit* unit;
    };
    std::vector<Made> objects;
};

// A nuclear ring is made once: firing while it lives adds no ring object.
TEST_F(TowerAbilityEffects, NuclearFiredWhileItsRingLivesMakesNoNewRing) {
    // No enemy is placed, so "do_without_target" is what allows the start. The 5 s duration far
    // outlasts the two 0.2 s waits, so the second start falls inside the first discharge.
    GVTower* owner = towerWith({Value(record("ability_nuclear_tower", "nuclear",
                                             {{"range", Value(300)},
                                              {"do_without_target", Value(true)},
                                              {"duration", Value(5.0f)},
                                              {"object", object("ring")}}))});
    givePathPoints(owner);
    owner->getAbility()->addDecoration(0, 0);
    ASSERT_TRUE(owner->getAbility()->startAbility());
    framesFor(0.2f);
    // One discharge may make several ring objects, so the count is stored and compared rather than
    // expected to be 1.
    const int ring = made("ring");
    EXPECT_GT(ring, 0);
    EXPECT_FALSE(owner->getAbility()->isDummy()) << "it ticks while it discharges";
    ASSERT_TRUE(owner->getAbility()->startAbility());
    framesFor(0.2f);
    EXPECT_EQ(made("ring"), ring);
    // Two sounds show that the second start really fired, so the unchanged ring count is not just
    // the result of an ignored call.
    EXPECT_EQ(sounds.count("vl_sfx_wasteDisposerSkill"), 2);
}

// A skill of the tower that starts while the nuclear tower discharges stops
// the tower's actions; the discharge still ends after "duration": the ring
// goes and the ability stops ticking.
TEST_F(TowerAbilityEffects, NuclearDischargeEndsAlsoWhenATowerSkillStartsMeanwhile) {
    GVTower* owner = towerWith({Value(record("ability_nuclear_tower", "nuclear",
                                             {{"range", Value(300)},
                                              {"do_without_target", Value(true)},
                                              {"duration", Value(1.0f)},
                                              {"object", object("ring")}})),
                                Value(record("dummy", "salute", {{"type", Value(2)}}))});
    givePathPoints(owner);
    auto* nuclear = dynamic_cast<GVSkillTowerBaseAbilityNuclear*>(owner->getAbility());
    ASSERT_NE(nuclear, nullptr);
    nuclear->addDecoration(0, 0);
    GVSkill* salute = owner->getSkill("salute");
    ready(salute);
    ASSERT_TRUE(nuclear->startAbility());
    // Triggered after the ability has started, so that the salute interrupts a discharge already
    // under way. The other order would not test this.
    ASSERT_TRUE(salute->manualTrigger());
    framesFor(0.2f);
    ASSERT_FALSE(nuclear->getRingObjects().empty());
    EXPECT_FALSE(nuclear->isDummy());
    // Together with the 0.2 s above this makes 1.4 s, past the 1 s duration.
    framesFor(1.2f);
    EXPECT_TRUE(nuclear->isDummy());
    EXPECT_TRUE(nuclear->getRingObjects().empty());
}

// The command centre boosts the nearest towers of its army in range, no
// more than "max_towers".
TEST_F(TowerAbilityEffects, TheCommandCentreBoostsOnlyTheNearestTowers) {
    // A range of 2000 takes in every tower below, which leaves "max_towers" as the only limit. The
    // centre is at distance 0 from itself and would take one of the two places without
    // "exclude_me".
    GVTower* centre = towerWith({Value(record("ability_command_center", "order",
                                              {{"range", Value(2000)},
                                               {"max_towers", Value(2)},
                                               {"exclude_me", Value(true)},
                                               {"modifier", Value(probe("boost"))}}))},
                                {}, Vec2(100, 500));
    std::vector<GVTower*> others;
    // The towers stand at x = 160, 220, 280, 340 and 400, so their order in the list is also their
    // order by distance from the centre at x = 100. The two boosts must fall on the first two
    // entries.
    for (int i = 1; i <= 5; ++i) others.push_back(towerWith({}, {}, Vec2(100 + 60 * i, 500)));
    ASSERT_TRUE(centre->getAbility()->startAbility());
    std::vector<int> boosts;
    for (GVTower* other : others) boosts.push_back(probesOn(other));
    EXPECT_EQ(boosts, (std::vector<int>{1, 1, 0, 0, 0}));
    EXPECT_EQ(probesOn(centre), 0);
}

// Wifi babies whose enemies all refuse the modifier refuse with the
// feedback.
TEST_F(TowerAbilityEffects, WifiBabiesRefuseWhenEveryEnemyExcludesTheModifier) {
    GVTower* owner = towerWith({Value(record("ability_wifi_babies", "cry",
                                             {{"range", Value(300)},
                                              {"max_targets", Value(10)},
                                              {"modifier", Value(probe("cry"))}}))});
    // The exclusion names "probe", the modifier that the ability hands out through probe("cry").
    const ValueMap immune{{"modifiers_excludes", Value(ValueVector{Value("probe")})}};
    GVUnit* deaf = enemyAt(Vec2(320, 300), immune);
    EXPECT_FALSE(owner->getAbility()->startAbility());
    EXPECT_NE(owner->getAbility()->getOutOfRangeNode(), nullptr);
    // Adding one enemy that accepts the modifier is the only change before the second start. Its
    // success shows that the exclusion caused the refusal, and that a refused start does not block
    // the next one.
    GVUnit* hearing = enemyAt(Vec2(280, 300));
    EXPECT_TRUE(owner->getAbility()->startAbility());
    EXPECT_EQ(probesOn(hearing), 1);
    EXPECT_EQ(probesOn(deaf), 0);
}

// The farm lab's chickens leave 0.5 s apart and the lab closes after the
// last.
TEST_F(TowerAbilityEffects, TheFarmLabSendsItsChickensHalfASecondApart) {
    // The record has to be in the settings before the lab spawns its first unit by that name.
    GameSettings::getInstance()->unitsSettings["chicken"] = ValueMap{{"health", Value(10)}};
    GVTower* owner = towerWith({Value(record("ability_farm_lab", "farm",
                                             {{"range", Value(300)},
                                              {"units", Value(ValueVector{Value("chicken")})},
                                              {"amount_chickens", Value(4)}}))});
    givePathPoints(owner);
    GVSkillTowerBaseAbility* lab = owner->getAbility();
    ASSERT_TRUE(lab->startAbility());
    std::vector<int> counts;
    // Samples are taken at 0.25, 0.75, 1.25 and 1.75 s, midway between departures at 0, 0.5, 1 and
    // 1.5 s. A frame of rounding either way therefore cannot change a count.
    for (int step = 0; step < 4; ++step) {
        framesFor(0.25f);
        counts.push_back(alliesNamed("chicken"));
        framesFor(0.25f);
    }
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 4}));
    // The loop has run for 2 s in all and the lab is still the active skill. The 0.1 s that
    // follows gives it room to close.
    EXPECT_EQ(owner->getActiveSkill(), lab);
    framesFor(0.1f);
    EXPECT_EQ(owner->getActiveSkill(), nullptr) << "closed at 2 s";
}

// A refused rat tower or plague hospital leaves the tower as it was; the
// plague's unit leaves 0.4667 s after the tap.
TEST_F(TowerAbilityEffects, PathUnitsAreDecidedBeforeAnythingStarts) {
    GameSettings::getInstance()->unitsSettings["chicken"] = ValueMap{{"health", Value(10)}};
    const ValueMap common{{"range", Value(300)},
                          {"unit", Value("chicken")},
                          {"spawn_position_offset", tower_test::point(0, -20)}};
    ValueMap rats = common;
    rats["node_interpolation_value"] = ValueVector{};
    GVTower* ratTower = towerWith({Value(record("ability_rat_tower", "rats", rats)),
                                   Value(record("dummy", "shoot", {{"type", Value(2)}}))});
    givePathPoints(ratTower);
    GVSkill* shot = ratTower->getSkill("shoot");
    // The shot is made the active skill first. An ability that began its start before finding a
    // place for its unit would displace it, and the check below would notice.
    shot->start();
    EXPECT_FALSE(ratTower->getAbility()->startAbility()) << "an empty list gives no place";
    EXPECT_EQ(ratTower->getActiveSkill(), shot);
    EXPECT_EQ(alliesNamed("chicken"), 0);

    ValueMap plague = common;
    plague["node_interpolation_value"] = 0.5f;
    // The hospital stands apart from the rat tower and has no path points yet, so its first start
    // has neither a node nor an enemy to use.
    GVTower* hospital =
        towerWith({Value(record("ability_plague_hospital", "plague", plague))}, {}, Vec2(600, 300));
    EXPECT_FALSE(hospital->getAbility()->startAbility()) << "no path in reach, no enemy";
    EXPECT_EQ(hospital->getActiveSkill(), nullptr);
    // Path points alone turn the refusal into a start; there is still no enemy.
    givePathPoints(hospital);
    ASSERT_TRUE(hospital->getAbility()->startAbility());
    // The two waits reach 0.45 s and 0.5 s, one on each side of the 0.4667 s departure.
    framesFor(0.45f);
    EXPECT_EQ(hospital->getUnitCount(), 0);
    framesFor(0.05f);
    EXPECT_EQ(hospital->getUnitCount(), 1);
}

// Whirlwinds without a target: each later one keeps 5 nodes from the one
// before, toward the side with more room.
TEST_F(TowerAbilityEffects, LumberjackWhirlwindsKeepApart) {
    GVTower* owner = towerWith({Value(record("ability_lumberjack_tower", "wind",
                                             {{"range", Value(300)},
                                              {"do_without_target", Value(true)},
                                              {"amount_whirlwind", Value(3)},
                                              {"whirlwind", object("whirlwind")}}))});
    givePathPoints(owner);
    for (int use = 0; use < 5; ++use) {
        // Without clearing, made() would add up the uses, and the first whirlwind would be
        // compared with the last one of the use before.
        objects.clear();
        ASSERT_TRUE(owner->getAbility()->startAbility());
        framesFor(2.0f);
        ASSERT_EQ(made("whirlwind"), 3);
        for (size_t i = 1; i < objects.size(); ++i) {
            // Turns a target position back into a node index, with nodes 8 points apart along x.
            // Adding 0.5 rounds to the nearest: x = 119.9 gives 15.49, so node 15. Nodes 10 and 15
            // pass the check below, 10 and 14 fail it.
            const int previous = static_cast<int>(objects[i - 1].targetAt.x / 8.0f + 0.5f);
            const int node = static_cast<int>(objects[i].targetAt.x / 8.0f + 0.5f);
            EXPECT_GE(std::abs(node - previous), 5) << "use " << use << ", whirlwind " << i;
        }
    }
}

// The hive spreads its drones over its targets; with no drones it only
// opens, closes and finishes.
TEST_F(TowerAbilityEffects, TheDroneHiveLaunchesItsDrones) {
    const struct {
        int drones;
        int launched;
    } cases[] = {{3, 3}, {0, 0}};
    // A single enemy although "max_targets" is 2, so all three drones of the first case must go to
    // the same unit.
    GVUnit* enemy = enemyAt(Vec2(700, 300));
    for (const auto& c : cases) {
        objects.clear();
        GVTower* owner = towerWith({Value(record("ability_drone_hive", "hive",
                                                 {{"max_targets", Value(2)},
                                                  {"max_drones", Value(c.drones)},
                                                  {"delay_between_spawns", Value(0.2f)},
                                                  {"actionTime", Value(0.1f)},
                                                  {"drone", object("drone")}}))});
        GVSkillTowerBaseAbility* hive = owner->getAbility();
        ASSERT_TRUE(hive->startAbility());
        EXPECT_EQ(owner->getActiveSkill(), hive);
        // Three spawns 0.2 s apart and the 0.1 s action fit within this second, so the hive must
        // have finished by the end of it.
        framesFor(1.0f);
        EXPECT_EQ(made("drone"), c.launched) << c.drones;
        for (const Made& drone : objects) EXPECT_EQ(drone.unit, enemy);
        EXPECT_EQ(owner->getActiveSkill(), nullptr) << c.drones;
    }
}

// The hive's level stats give its drones per target and the damage its
// drones carry; without damage in the stats they carry the stored 0.
TEST_F(TowerAbilityEffects, TheDroneHiveTakesItsStats) {
    const struct {
        ValueMap stats;
        int perTarget;
        float damageMin, damageMax;
    } cases[] = {
        {{{"amount", Value(2)}, {"damage", Value(10)}, {"multiplier_damage_variation", Value(0.2f)}},
         2, 8.0f, 12.0f},
        {{{"amount", Value(1)}}, 1, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        GVTower* owner = towerWith({Value(record("ability_drone_hive", "hive",
                                                 {{"stats_data", Value(c.stats)},
                                                  {"drone", object("drone")}}))});
        // The stats are read back from the ability's data after the level is set; the hive is
        // never started here.
        owner->getAbility()->setLevel(1);
        const ValueMap& data = owner->getAbility()->getData();
        ASSERT_TRUE(data.count("drones_per_target"));
        EXPECT_EQ(data.at("drones_per_target").asInt(), c.perTarget);
        const ValueMap& drone = data.at("drone").asValueMap();
        ASSERT_TRUE(drone.count("damage_min") && drone.count("damage_max"));
        EXPECT_FLOAT_EQ(drone.at("damage_min").asFloat(), c.damageMin);
        EXPECT_FLOAT_EQ(drone.at("damage_max").asFloat(), c.damageMax);
        EXPECT_EQ(drone.at("type").asString(), "drone") << "the rest of the drone stays";
    }
}

// The thermal blast puts its effect object and the tower's effect down at
// once, rings the tower toward the road, and takes the ring away after
// "duration"; it never ticks. With nobody in range it refuses.
TEST_F(TowerAbilityEffects, TheThermalBlastRingsTheTowerForItsDuration) {
    // Three differently named objects keep the ring, the modifier's object and the tower's effect
    // apart in the record.
    GVTower* owner = towerWith({Value(record("ability_thermalblast", "blast",
                                             {{"range", Value(300)},
                                              {"duration", Value(1.0f)},
                                              {"decals_exit_fadeout", Value(0.2f)},
                                              {"object", object("ring")},
                                              {"modifiers_object", object("heat")},
                                              {"fx_on_tower", object("glow")}}))});
    givePathPoints(owner);
    GVSkillTowerBaseAbility* blast = owner->getAbility();
    blast->addDecoration(0, 0);
    // Tried before any enemy exists. The count of "heat" below shows that the refusal came before
    // anything was made.
    EXPECT_FALSE(blast->startAbility());
    EXPECT_NE(blast->getOutOfRangeNode(), nullptr);
    EXPECT_EQ(made("heat"), 0);

    enemyAt(Vec2(330, 300));
    ASSERT_TRUE(blast->startAbility());
    // No frame has passed since the start, so both objects must have been made inside startAbility
    // itself.
    EXPECT_EQ(made("heat"), 1);
    EXPECT_EQ(made("glow"), 1);
    EXPECT_EQ(objects.front().at, owner->getAnchorWorldPosition());
    framesFor(0.2f);
    EXPECT_GT(objectsOf(top, "ring").size(), 0u) << "the ring toward the road";
    EXPECT_TRUE(blast->isDummy()) << "it does not tick";
    // This brings the time to 1.4 s, past the 1 s duration plus the 0.2 s fade-out. The check then
    // looks at live objects, since made("ring") would never go down.
    framesFor(1.2f);
    EXPECT_TRUE(objectsOf(top, "ring").empty()) << "the ring goes after its duration";
}

// The magnetron's portal opens at its target and sends what it takes to the
// first path in reach (the lowest index), on its three lanes, a quarter of
// the way along the reachable nodes. The paths are prepared at the first
// use, even one refused for want of a target.
TEST_F(TowerAbilityEffects, TheMagnetronPortalLeadsToTheFirstPathInReach) {
    GVTower* owner = towerWith({Value(record("ability_magnetron", "magnet",
                                             {{"range", Value(300)},
                                              {"portal", object("portal")},
                                              {"fx", object("sparks")}}))});
    GVHolderCache* cache = GVHolderCache::create(owner->getRangeCenter());
    // Path 2 is added before path 0, so a portal that took the first path added, not the lowest
    // index, would fail.
    for (int node : {4, 8}) cache->addNode(2, node);
    for (int node : {10, 30}) cache->addNode(0, node);
    layer->addHolderCache(cache);
    // The tower takes up the cache on this refresh. It has to happen before the first start, which
    // is when the ability prepares its paths.
    owner->refreshHolderCache();
    ASSERT_EQ(owner->getHolderCache(), cache);
    GVSkillTowerBaseAbility* magnet = owner->getAbility();

    EXPECT_FALSE(magnet->startAbility()) << "nobody to take";
    EXPECT_NE(magnet->getOutOfRangeNode(), nullptr);
    EXPECT_EQ(made("portal"), 0);

    GVUnit* enemy = enemyAt(Vec2(330, 300));
    ASSERT_TRUE(magnet->startAbility());
    ASSERT_EQ(made("portal"), 1);
    EXPECT_EQ(objects.front().at, enemy->getPosition());
    EXPECT_EQ(made("sparks"), 1);
    // The destinations are read from the portal record in the ability's own data, where the
    // ability has written them; the test's record did not contain this list.
    const ValueVector& places =
        magnet->getData().at("portal").asValueMap().at("datapaths_iterate").asValueVector();
    ASSERT_EQ(places.size(), 3u);
    for (int lane = 0; lane < 3; ++lane) {
        const ValueMap& place = places[lane].asValueMap();
        EXPECT_EQ(place.at("path").asInt(), 0) << lane;
        EXPECT_EQ(place.at("subpath").asInt(), lane);
        // Path 0 is reachable from node 10 to node 30, and a quarter of that way is 10 + 0.25 * 20
        // = 15. The node lies between the two cached ones and need not be in the cache itself.
        EXPECT_EQ(place.at("node").asInt(), 15) << lane;
    }
}

}  // namespace
