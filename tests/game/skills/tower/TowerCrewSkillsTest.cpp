/*
 * Runs the tower skills that build a tower, let its soldiers out through a door, attach, swap and
 * level up its units, register a spawner and give soldiers a modifier. Most tests write a skill as
 * a data record, let the fixture make a tower from it, look the skill up by its "id", and then
 * call it directly or let the tower run it frame by frame. Timed checks need the tower and the
 * Director stepped together, since skills advance with the first and animations with the second.
 * Soldier types live in the shared game settings, so a test that changes a type does it before
 * making units of that type.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "TowerShotTestSupport.h"
#include "engine/2d/Animation.h"
#include "engine/2d/AnimationCache.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/platform/FileUtils.h"
#include "game/level/GVGenericSpawner.h"
#include "game/skillcore/GVSkillFactory.h"
#include "game/skills/tower/GVSkillTowerAttachUnit.h"
#include "game/skills/tower/GVSkillTowerBuild.h"
#include "game/skills/tower/GVSkillTowerDoor.h"
#include "game/skills/tower/GVSkillTowerSpawnerController.h"
#include "game/skills/tower/SkillTowerModifierOnSoldiers.h"
#include "game/skills/tower/SkillTowerSquadSpawn.h"
#include "tests/game/uikit/AnimationTestSupport.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;
using tower_test::point;

// One frame at 60 a second. The 0.05 s tolerance on the door times equals three such steps, so an
// event that lands one frame late still passes.
constexpr float kStep = 1.0f / 60.0f;

// A soldier with a "drill" skill that its tower's upgrades level up, and a
// "drill_mark" skill bound to the "drill" event, which a level-up must not
// start.
ValueMap recruitRecord() {
    // Both skills have the key "dummy"; the tests tell them apart by "id", which is what getSkill
    // looks up.
    const ValueMap mark{{"key", Value("dummy")},
                        {"id", Value("drill_mark")},
                        {"type", Value(2)},
                        {"level", Value(1)},
                        {"cooldown_override", Value(true)},
                        {"run_on_events", Value(ValueVector{Value("drill")})}};
    // Begins at level 1, so one level-up from the tower is seen as level 2.
    const ValueMap drill{{"key", Value("dummy")}, {"id", Value("drill")}, {"level", Value(1)}};
    return ValueMap{{"health", Value(50)},
                    {"speed", Value(60)},
                    {"skills", Value(ValueVector{Value(mark), Value(drill)})}};
}

// Every unit of the tower has its "drill" skill at `level` and no active
// skill.
void expectDrilledTo(GVTower* tower, int level) {
    // With no units the loop checks nothing and passes, so a caller has to confirm the number of
    // units itself.
    const GVRetainedList<GVUnit> units = tower->getUnits();
    for (GVUnit* unit : units) {
        // A failed ASSERT leaves only this helper, not the calling test; it is here to keep the
        // next lines from using a null skill.
        ASSERT_NE(unit->getSkill("drill"), nullptr);
        EXPECT_EQ(unit->getSkill("drill")->getLevel(), level) << unit->getName();
        EXPECT_EQ(unit->getActiveSkill(), nullptr) << "a level-up starts no skill";
    }
}

// Towers made with the skills under test, beside the fixture's archer
// tower; "open" (3 frames) and "close" (2 frames) last 0.1 s a frame.
class TowerCrewSkills : public tower_test::TowerTest {
protected:
    void SetUp() override {
        TowerTest::SetUp();
        GameSettings* settings = GameSettings::getInstance();
        settings->unitsSettings["recruit"] = recruitRecord();
        // The same record under a second name, so that a swapped unit differs from the old one by
        // its name alone.
        settings->unitsSettings["veteran"] = recruitRecord();
        std::vector<std::string> names;
        for (int i = 1; i <= 3; ++i) names.push_back(animation_test::frameName("door", i));
        animation_test::loadSheet(dir, names);
        // Both animations draw on the same three frames: "crew_open" takes all of them and lasts
        // 0.3 s, "crew_close" takes the first two and lasts 0.2 s. The door test expects these
        // lengths. A frame count above 3 would read past the end of `names`.
        for (const auto& [name, frames] : {std::pair{"crew_open", 3}, std::pair{"crew_close", 2}}) {
            engine::Animation* animation = engine::Animation::create();
            animation->setDelayPerUnit(0.1f);
            for (int i = 0; i < frames; ++i) {
                animation->addSpriteFrame(
                    engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(names[size_t(i)]));
            }
            engine::AnimationCache::getInstance()->addAnimation(animation, name);
        }
        // The creator captures `this` and sits in a factory that outlives the test, so TearDown
        // has to unregister it before the fixture is destroyed.
        GVModifierFactory::getInstance()->registerModifier(
            "drill_probe", [this](GVGameObject* t, ValueMap d, GVGameObject* s) {
                // Copied before the next line moves `d` away; in the other order the stored map
                // could be empty.
                drilled.push_back(d);
                return createBasicInstance<tower_test::TowerProbe>(t, std::move(d), s);
            });
    }
    void TearDown() override {
        // What SetUp put into the shared factory and caches is taken out again, so no later test
        // finds this fixture's creator or its animations.
        GVModifierFactory::getInstance()->unregisterModifier("drill_probe");
        for (const char* name : {"crew_open", "crew_close"}) {
            engine::AnimationCache::getInstance()->removeAnimation(name);
        }
        TowerTest::TearDown();
        engine::SpriteFrameCache::destroyInstance();
    }

    // A tower at (600, 300), rally point (600, 200), with `skills`.
    GVTower* crewTower(ValueVector skills, ValueMap extra = {}) {
        // Replaces any "skills" entry in `extra`; the other entries reach the tower's definition
        // unchanged. `extra` is a copy, so the caller's map keeps its contents.
        extra["skills"] = Value(std::move(skills));
        GVTower* made = GVTowerFactory::getInstance()->createTower("crew", extra, 0, 1,
                                                                   Vec2(600, 300), Vec2(600, 200));
        // ASSERT works only in functions that return void, so the failure is recorded here and the
        // null is passed on for the caller to stop at.
        EXPECT_NE(made, nullptr);
        if (made == nullptr) return nullptr;
        layer->addTowerUncounted(made);
        // Ties the names "open" and "close", which the skill records use, to the cached
        // animations. The cached names differ, so a record that gave "crew_open" would not match a
        // key here.
        made->initAnimations(ValueMap{
            {"items", Value(ValueVector{
                          Value(ValueMap{{"key", Value("open")}, {"name", Value("crew_open")}}),
                          Value(ValueMap{{"key", Value("close")}, {"name", Value("crew_close")}})})}});
        return made;
    }

    // A soldier of `on` standing in play.
    GVUnit* soldierOf(GVTower* on, const std::string& type = "recruit") {
        // Created at the tower's rally point, then put on the layer and activated. There is no
        // addUnit call here: tests that need the soldier in the tower's own list add it
        // themselves.
        GVUnit* unit = GVUnitFactory::getInstance()->createUnit(type, on, 1, 0, 0, 1,
                                                                on->getRallyPoint());
        layer->addUnitToLayer(unit);
        unit->setActive(true);
        return unit;
    }

    // Steps the tower (its skills) and the Director (actions) until `until`
    // holds or `seconds` pass; the time taken.
    float runTower(GVTower* on, float seconds, const std::function<bool()>& until = {}) {
        // `until` is tested before each step, so a condition that already holds returns 0 and
        // steps nothing. A result of about `seconds` means that it was not seen to hold before any
        // step.
        float t = 0.0f;
        // Adding 1/60 over and over drifts a little. Thirty steps may sum to just under 0.5, and
        // without the 1e-4 slack that would cause an extra step.
        while (t < seconds - 1e-4f) {
            // The default `until` is an empty function, and calling one throws, hence the first
            // half of the test.
            if (until && until()) break;
            on->update(kStep);
            frame();
            t += kStep;
        }
        return t;
    }

    test::TempDir dir;
    // The data of each "drill_probe" in the order they were made; the size tells how many were
    // handed out.
    std::vector<ValueMap> drilled;
};

TEST_F(TowerCrewSkills, TheRegistryBuildsEachKind) {
    const struct {
        const char* key;
        // A plain function pointer is enough because the lambdas capture nothing; each row can
        // then name its own class in a dynamic_cast.
        bool (*is)(GVSkill*);
    } kinds[] = {
        {"build", [](GVSkill* s) { return dynamic_cast<GVSkillTowerBuild*>(s) != nullptr; }},
        {"door", [](GVSkill* s) { return dynamic_cast<GVSkillTowerDoor*>(s) != nullptr; }},
        {"unit_attach", [](GVSkill* s) { return dynamic_cast<GVSkillTowerAttachUnit*>(s) != nullptr; }},
        {"unit_swap", [](GVSkill* s) { return dynamic_cast<GVSkillTowerSwapUnit*>(s) != nullptr; }},
        {"spawner_controller",
         [](GVSkill* s) { return dynamic_cast<GVSkillTowerSpawnerController*>(s) != nullptr; }},
        {"modifier_on_soldiers",
         [](GVSkill* s) { return dynamic_cast<SkillTowerModifierOnSoldiers*>(s) != nullptr; }},
        {"mouseketer_rat_spawn",
         [](GVSkill* s) { return dynamic_cast<SkillTowerMouseketerRatsSpawn*>(s) != nullptr; }},
        {"nuclear_spawn", [](GVSkill* s) { return dynamic_cast<SkillTowerNuclearSpawn*>(s) != nullptr; }},
    };
    for (const auto& kind : kinds) {
        ValueMap record{{"key", Value(kind.key)}, {"position", point(0, 0)}};
        // dynamic_cast turns null into null, so a key that yields no skill fails here with its
        // name instead of crashing.
        EXPECT_TRUE(kind.is(GVSkillFactory::getInstance()->create(tower, record))) << kind.key;
    }
}

// The bar fills from nothing over "duration"; the tower is built at its
// end, taps wait for the next touch, and the skill never starts again.
TEST_F(TowerCrewSkills, ConstructionFillsTheBarAndBuildsTheTowerOnce) {
    const ValueMap build{{"key", Value("build")},         {"id", Value("build")},
                         {"animation", Value("open")},    {"duration", Value(3.0f)},
                         {"bar", Value(ValueMap{{"position", point(0, 50)}})}};
    GVTower* site = crewTower({Value(build)});
    ASSERT_NE(site, nullptr);
    auto* skill = dynamic_cast<GVSkillTowerBuild*>(site->getSkill("build"));
    ASSERT_NE(skill, nullptr);
    EXPECT_FALSE(site->isBuilt()) << "a tower with a construction phase is not built at once";
    // Switched on first, so that the false after one step shows that the construction switched it
    // off.
    site->setTapReady(true);

    // A single step starts the construction. It covers 0.0167 of 3 s, a fill of about 0.006, which
    // is within the 0.02 allowed below.
    runTower(site, kStep);
    EXPECT_FALSE(site->isTapReady());
    ASSERT_NE(skill->getBuildBar(), nullptr);
    ASSERT_EQ(skill->getBuildBar()->getParent(), site);
    ASSERT_EQ(skill->getBuildBar()->getChildren().size(), 1u);
    // The scale is on the only child, not on the bar node that hangs on the tower, so the test has
    // to reach one level down.
    engine::Node* bar = skill->getBuildBar()->getChildren().front();
    EXPECT_NEAR(bar->getScaleX(), 0.0f, 0.02f);

    // Brings the total to 1.5 s of 3 s, a fill of 0.5. One frame is worth about 0.006, so 0.03
    // leaves room for some five frames.
    runTower(site, 1.5f - kStep);
    EXPECT_NEAR(bar->getScaleX(), 0.5f, 0.03f);
    // Stops at 2.95 s, just short of the end; the 0.1 s after it reaches 3.05 s. The two checks
    // thus pin the moment of completion to that gap.
    runTower(site, 1.45f);
    EXPECT_FALSE(site->isBuilt());
    runTower(site, 0.1f);
    EXPECT_TRUE(site->isBuilt());
    EXPECT_EQ(skill->getBuildBar(), nullptr);
    EXPECT_TRUE(skill->isDummy());
    EXPECT_EQ(site->getActiveSkill(), nullptr);

    runTower(site, 1.0f);
    EXPECT_EQ(skill->getBuildBar(), nullptr) << "the construction never starts again";
    EXPECT_NE(site->getActiveSkill(), skill);
}

// Nobody queued: the door stays shut. A queued soldier comes out when the
// open animation ends (0.3 s); the door shuts after "open_door_time" (0.5 s
// when absent) and its close animation. One queued while it stands open
// waits for the next opening.
TEST_F(TowerCrewSkills, TheDoorLetsQueuedSoldiersOutWhenItHasOpened) {
    const ValueMap door{{"key", Value("door")},           {"id", Value("door")},
                        {"cooldown", Value(0.1f)},        {"animation_open", Value("open")},
                        {"animation_close", Value("close")}};
    GVTower* barracks = crewTower({Value(door)});
    ASSERT_NE(barracks, nullptr);
    auto* skill = dynamic_cast<GVSkillTowerDoor*>(barracks->getSkill("door"));
    ASSERT_NE(skill, nullptr);
    EXPECT_FLOAT_EQ(skill->getOpenDoorTime(), 0.5f);

    // One second is ten cooldowns of 0.1 s, long enough for a door that could open to do so.
    // Running the full time means that no skill was seen active.
    EXPECT_GE(runTower(barracks, 1.0f, [&] { return barracks->getActiveSkill() != nullptr; }),
              1.0f - 1e-3f)
        << "with nobody waiting the door never opens";

    GVUnit* first = soldierOf(barracks);
    barracks->attachUnitToDoor(first);
    // soldierOf had just made the soldier active, so the inactive state below comes from queuing
    // it.
    EXPECT_FALSE(first->isVisible());
    EXPECT_FALSE(first->isActive());
    ASSERT_EQ(skill->getQueuedUnits().size(), 1u);

    // Waits out the cooldown first, so that the time measured next starts at the opening and not
    // at the moment of queuing.
    runTower(barracks, 0.5f, [&] { return barracks->getActiveSkill() == skill; });
    ASSERT_EQ(barracks->getActiveSkill(), skill);
    const float out = runTower(barracks, 1.0f, [&] { return first->isActive(); });
    EXPECT_NEAR(out, 0.3f, 0.05f) << "out when the open animation ends";
    EXPECT_TRUE(first->isVisible());

    GVUnit* second = soldierOf(barracks);
    // Queued in the frame in which the first soldier came out, so the door is still standing open.
    barracks->attachUnitToDoor(second);
    // The clock starts when the open animation has ended, so what remains is 0.5 s of standing
    // open and two closing frames of 0.1 s, 0.7 s in all.
    const float shut = runTower(barracks, 2.0f, [&] { return barracks->getActiveSkill() == nullptr; });
    EXPECT_NEAR(shut, 0.5f + 0.2f, 0.05f);
    EXPECT_FALSE(second->isActive()) << "the door opened before it came";

    // The 0.1 s cooldown and the 0.3 s open animation fit well within the second allowed.
    runTower(barracks, 1.0f, [&] { return second->isActive(); });
    EXPECT_TRUE(second->isActive()) << "the next opening lets it out";
    EXPECT_TRUE(skill->getQueuedUnits().empty());
}

// A new soldier of a tower with a door waits inside it, just in front of
// the tower, whatever "position" says; without a door it starts there.
TEST_F(TowerCrewSkills, ANewSoldierWaitsInsideTheDoor) {
    const ValueMap door{{"key", Value("door")}, {"id", Value("door")}, {"cooldown", Value(0.1f)}};
    // This soldier is made by the tower itself from its "soldiers" record, not by soldierOf, so
    // creating the tower already runs the path under test.
    const ValueMap soldiers{{"soldiers", Value(ValueMap{{"max", Value(1)},
                                                        {"type", Value("recruit")},
                                                        {"position", point(0, -20)}})}};
    for (bool withDoor : {true, false}) {
        SCOPED_TRACE(withDoor);
        GVTower* barracks =
            crewTower(withDoor ? ValueVector{Value(door)} : ValueVector{}, soldiers);
        ASSERT_NE(barracks, nullptr);
        ASSERT_EQ(barracks->getUnitCount(), 1);
        GVUnit* soldier = barracks->findUnitByName("");
        // With a door the soldier is at the tower's own (600, 300) plus 1 in y, and the record's
        // offset is ignored. Without one the offset (0, -20) applies: 300 - 20 = 280.
        EXPECT_EQ(soldier->getPosition(), withDoor ? Vec2(600, 301) : Vec2(600, 280));
        EXPECT_EQ(soldier->isVisible(), !withDoor);
    }
}

// A queued soldier that leaves play leaves the queue; the door then has
// nobody to let out.
TEST_F(TowerCrewSkills, ASoldierRemovedWhileQueuedLeavesTheDoorQueue) {
    const ValueMap door{{"key", Value("door")}, {"id", Value("door")}, {"cooldown", Value(0.1f)}};
    GVTower* barracks = crewTower({Value(door)});
    ASSERT_NE(barracks, nullptr);
    auto* skill = dynamic_cast<GVSkillTowerDoor*>(barracks->getSkill("door"));
    GVUnit* unit = soldierOf(barracks);
    barracks->attachUnitToDoor(unit);
    // Confirms that the soldier was queued; otherwise the empty queue after its removal would
    // prove nothing.
    ASSERT_EQ(skill->getQueuedUnits().size(), 1u);
    unit->remove(false);
    EXPECT_TRUE(skill->getQueuedUnits().empty());
    // Five cooldowns pass with no skill starting, so no stale entry is left to open the door.
    EXPECT_GE(runTower(barracks, 0.5f, [&] { return barracks->getActiveSkill() != nullptr; }),
              0.5f - 1e-3f);
}

// A soldier brought back through its tower waits for a door; without one
// it is back at once.
TEST_F(TowerCrewSkills, ARespawningSoldierWaitsForItsTowersDoor) {
    const ValueMap door{{"key", Value("door")}, {"id", Value("door")}, {"cooldown", Value(0.1f)}};
    GVTower* withDoor = crewTower({Value(door)});
    GVUnit* waiting = soldierOf(withDoor);
    // respawnFromTower is given no tower, so the unit has to know its owner beforehand.
    waiting->setOwnerTower(withDoor);
    // Taken out of play first, so that being active later can only come from the respawn. The same
    // step precedes the second half of the test.
    waiting->setActive(false);
    waiting->respawnFromTower(false);
    EXPECT_FALSE(waiting->isVisible());
    EXPECT_EQ(dynamic_cast<GVSkillTowerDoor*>(withDoor->getSkill("door"))->getQueuedUnits().size(), 1u);
    runTower(withDoor, 1.0f, [&] { return waiting->isActive(); });
    EXPECT_TRUE(waiting->isActive());
    EXPECT_TRUE(waiting->isVisible());

    // The fixture's archer tower serves as the tower without a door. Nothing is stepped before the
    // check, so the return has to happen inside the call.
    GVUnit* direct = soldierOf(tower);
    direct->setOwnerTower(tower);
    direct->setActive(false);
    direct->respawnFromTower(false);
    EXPECT_TRUE(direct->isActive()) << "no door: back at once";
}

// "unit_max" 3, two creation points: the first two units stand at those
// points, the third at the rally point, and a fourth level-up levels up
// the units' "unit_skill" skill. Two units stand 120 degrees apart on
// the formation ellipse.
TEST_F(TowerCrewSkills, AttachedUnitsUseTheirPointsThenTheRallyPoint) {
    const ValueMap attach{{"key", Value("unit_attach")},
                          {"id", Value("recruits")},
                          {"level", Value(0)},
                          {"unit_type", Value("recruit")},
                          {"unit_max", Value(3)},
                          {"distribute_width", Value(80)},
                          {"unit_skill", Value("drill")},
                          {"spawn_positions", Value(ValueVector{point(10, 20), point(70, 20)})}};
    GVTower* garrison = crewTower({Value(attach)});
    ASSERT_NE(garrison, nullptr);
    auto* skill = dynamic_cast<GVSkillTowerAttachUnit*>(garrison->getSkill("recruits"));
    ASSERT_NE(skill, nullptr);
    engine::Node* world = scene->getWorldContainer();
    // "spawn_positions" are relative to the tower, while a unit's position is relative to the
    // world container. The point goes through world space, and stays there when the scene has no
    // container.
    const auto expectedAt = [&](const Vec2& local) {
        const Vec2 w = garrison->convertToWorldSpace(local);
        return world ? world->convertToNodeSpace(w) : w;
    };

    skill->levelUp();
    ASSERT_EQ(garrison->getUnitCount(), 1);
    GVRetainedList<GVUnit> units = garrison->getUnits();
    EXPECT_EQ(units[0]->getPosition(), expectedAt(Vec2(10, 20)));
    EXPECT_EQ(units[0]->getHomePoint(), garrison->getRallyPoint()) << "one unit: no formation";

    skill->levelUp();
    // `units` is a local list taken before the level-up, so it is fetched again to include the new
    // unit.
    units = garrison->getUnits();
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(units[1]->getPosition(), expectedAt(Vec2(70, 20)));
    EXPECT_EQ(garrison->getFormationRadius(), 80);
    // At 0 and 120 degrees on the formation ellipse (80 wide, 0.7 as
    // high), angles from the point straight below the rally point.
    const Vec2 a = units[0]->getHomePoint() - garrison->getRallyPoint();
    // The half-axes are 40 and 0.7 * 40 = 28. The first unit is straight below the centre at (0,
    // -28). Another 120 degrees from there is 30 degrees above the horizontal, which gives x = 40
    // * cos 30 = 34.64 and y = 28 * sin 30 = 14.
    const Vec2 b = units[1]->getHomePoint() - garrison->getRallyPoint();
    EXPECT_NEAR(a.x, 0.0f, 0.01f);
    EXPECT_NEAR(a.y, -28.0f, 0.01f);
    EXPECT_NEAR(b.x, 40.0f * std::cos(30.0f * 3.14159265f / 180.0f), 0.01f);
    EXPECT_NEAR(b.y, 14.0f, 0.01f);

    skill->levelUp();
    units = garrison->getUnits();
    ASSERT_EQ(units.size(), 3u);
    EXPECT_EQ(units[2]->getPosition(), garrison->getRallyPoint());
    EXPECT_FALSE(skill->canAttachUnit());
    // Filling the last place does not touch the units' skill: it is still at the level 1 of their
    // record.
    expectDrilledTo(garrison, 1);

    // With all three places taken, the level-up goes to the "drill" of every unit, from 1 to 2,
    // and the count stays at 3.
    skill->levelUp();
    EXPECT_EQ(garrison->getUnitCount(), 3);
    expectDrilledTo(garrison, 2);

    skill->detachUnit();
    EXPECT_TRUE(skill->canAttachUnit()) << "a lost unit can be replaced";
}

// With "unit_max" in the tower's data, every attach skill of the tower
// reads and raises the same "units_attached".
TEST_F(TowerCrewSkills, AttachSkillsShareTheTowersCount) {
    // Each skill asks for 9, far above the tower's 2, so reading back 2 shows which of the values
    // is used.
    const auto attach = [](const char* id) {
        return Value(ValueMap{{"key", Value("unit_attach")}, {"id", Value(id)},
                              {"level", Value(0)},           {"unit_type", Value("recruit")},
                              {"unit_max", Value(9)}});
    };
    GVTower* garrison = crewTower({attach("left"), attach("right")}, {{"unit_max", Value(2)}});
    ASSERT_NE(garrison, nullptr);
    auto* left = dynamic_cast<GVSkillTowerAttachUnit*>(garrison->getSkill("left"));
    auto* right = dynamic_cast<GVSkillTowerAttachUnit*>(garrison->getSkill("right"));
    EXPECT_EQ(left->getUnitMax(), 2) << "the tower's maximum wins";
    left->levelUp();
    right->levelUp();
    // One unit from each skill adds up to 2. Separate counts would each stop at 1 and leave room
    // for more.
    EXPECT_EQ(garrison->getData()["units_attached"].asInt(), 2);
    EXPECT_FALSE(left->canAttachUnit());
    EXPECT_FALSE(left->isActionAvailable());
    // The place was filled by the other skill, yet this level-up adds no unit either.
    left->levelUp();
    EXPECT_EQ(garrison->getUnitCount(), 2);
    // The place is given up through one skill and becomes free for the other, as both work on the
    // same number.
    right->detachUnit();
    EXPECT_EQ(garrison->getData()["units_attached"].asInt(), 1);
    EXPECT_TRUE(left->canAttachUnit());
}

// The spawner is the level's "caravan_spawner"; a second tower's takes its
// place. The tower's unit stands on it as its child.
TEST_F(TowerCrewSkills, TheSpawnerControllerRegistersTheCaravanSpawner) {
    // The layer's spawner controller has to exist before the towers: the skill registers while its
    // tower is being created, and no frame is stepped before the checks.
    layer->setupCustomSpawners(ValueMap{});
    GVMegaGenericSpawnerController* mega = layer->getMegaSpawnerController();
    ASSERT_NE(mega, nullptr);
    const ValueMap record{{"key", Value("spawner_controller")}, {"id", Value("caravan")},
                          {"path", Value(0)},                   {"interval_spawns", Value(2.0f)},
                          {"position", point(40, 300)},         {"unit", Value("recruit")},
                          {"unit_position", point(5, 30)}};
    GVTower* first = crewTower({Value(record)});
    auto* skill = dynamic_cast<GVSkillTowerSpawnerController*>(first->getSkill("caravan"));
    ASSERT_NE(skill, nullptr);
    EXPECT_EQ(mega->getSpawnerController("caravan_spawner"), skill->getSpawnerController());
    ASSERT_NE(skill->getTowerUnit(), nullptr);
    // As a child of the tower, the unit has a position relative to it, so "unit_position" is
    // compared without conversion.
    EXPECT_EQ(skill->getTowerUnit()->getParent(), first);
    EXPECT_EQ(skill->getTowerUnit()->getPosition(), Vec2(5, 30));

    // Made from the same record while the first tower still stands, so both compete for one name
    // and the later one holds it.
    GVTower* second = crewTower({Value(record)});
    auto* other = dynamic_cast<GVSkillTowerSpawnerController*>(second->getSkill("caravan"));
    EXPECT_EQ(mega->getSpawnerController("caravan_spawner"), other->getSpawnerController());
}

// "unit_max" 2: two level-ups swap a unit each, carrying a listed skill's
// level; the third swaps nothing and levels up the units' "unit_skill".
TEST_F(TowerCrewSkills, UnitSwapsThenRunsTheUnitSkill) {
    // Both types get "aim" at level 0, so a level above 0 on the new unit has to come from the old
    // one. The types are changed before any soldier is made from them.
    GameSettings::getInstance()->unitsSettings["veteran"].asValueMap()["skills"].asValueVector().push_back(
        Value(ValueMap{{"key", Value("dummy")}, {"id", Value("aim")}, {"level", Value(0)}}));
    GameSettings::getInstance()->unitsSettings["recruit"].asValueMap()["skills"].asValueVector().push_back(
        Value(ValueMap{{"key", Value("dummy")}, {"id", Value("aim")}, {"level", Value(0)}}));
    const ValueMap swap{{"key", Value("unit_swap")},
                        {"id", Value("promote")},
                        {"level", Value(0)},
                        {"unit_max", Value(2)},
                        {"unit_type", Value("veteran")},
                        {"unit_skill", Value("drill")},
                        {"skills_to_swap", Value(ValueVector{Value("aim")})}};
    GVTower* camp = crewTower({Value(swap)});
    ASSERT_NE(camp, nullptr);
    // Three soldiers for two swaps leave one recruit over, which shows that the limit ends the
    // swapping, not a lack of recruits.
    for (int i = 0; i < 3; ++i) camp->addUnit(soldierOf(camp));
    GVRetainedList<GVUnit> before = camp->getUnits();
    // Only the first soldier has level 2, so finding it on the promoted unit also shows that the
    // first in the list is swapped first.
    before[0]->getSkill("aim")->setLevel(2);

    GVSkill* skill = camp->getSkill("promote");
    const auto countOf = [&](const std::string& type) {
        int n = 0;
        // Fetched anew on each call, because a swap replaces units in the tower's list.
        GVRetainedList<GVUnit> units = camp->getUnits();
        for (GVUnit* unit : units) {
            n += unit->getName() == type ? 1 : 0;
        }
        return n;
    };
    skill->levelUp();
    EXPECT_EQ(countOf("veteran"), 1);
    GVUnit* promoted = camp->findUnitByName("veteran");
    ASSERT_NE(promoted, nullptr);
    EXPECT_EQ(promoted->getSkill("aim")->getLevel(), 2) << "the old unit's level carried over";
    skill->levelUp();
    EXPECT_EQ(countOf("veteran"), 2);
    // The two swaps leave "drill" at 1. Only the third level-up, with no swaps left, raises it to
    // 2, on the veterans and on the remaining recruit alike.
    expectDrilledTo(camp, 1);
    skill->levelUp();
    EXPECT_EQ(countOf("veteran"), 2) << "the swaps are used up";
    EXPECT_EQ(countOf("recruit"), 1);
    expectDrilledTo(camp, 2);
}

// The modifier goes to the tower's units that can take it, with the
// level's "items" as "stats_data"; the start animation plays and the
// carried unit's skill runs even with no soldier.
TEST_F(TowerCrewSkills, TheSoldiersModifierSkipsUnitsThatCannotTakeIt) {
    const ValueMap record{{"key", Value("modifier_on_soldiers")},
                          {"id", Value("drill")},
                          {"level", Value(1)},
                          {"cooldown", Value(1.0f)},
                          {"animation_start", Value("open")},
                          {"animation_unit", Value("drill_mark")},
                          {"modifier", Value(ValueMap{{"key", Value("drill_probe")},
                                                      {"id", Value("drill")},
                                                      {"duration", Value(5.0f)}})}};
    GVTower* camp = crewTower({});
    // Made beside the tower instead of from its "skills", so the tower does not run it and the
    // test decides when it starts.
    auto* skill = keep(ranged_test::Open<SkillTowerModifierOnSoldiers>::make(camp, record));
    skill->setCustomData(ValueMap{{"items", Value(ValueMap{{"heal", Value(4)}})}});
    // Created without a tower and added as an attached unit, not through addUnit.
    GVUnit* carried = GVUnitFactory::getInstance()->createUnit("recruit", nullptr, 1, 0, 0, 1, Vec2());
    camp->addAttachedUnit(carried);

    // Called before each start: the record has a cooldown of 1 s and the test steps no time to let
    // it run out.
    skill->ready();
    ASSERT_TRUE(skill->canStart());
    skill->start();
    // The carried unit does not count as a soldier: with nobody else there, no modifier is made.
    EXPECT_TRUE(drilled.empty());
    ASSERT_NE(carried->getActiveSkill(), nullptr) << "the carried unit's skill ran anyway";
    EXPECT_EQ(carried->getActiveSkill()->getId(), "drill_mark");
    EXPECT_EQ(camp->getActiveSkill(), nullptr);

    ValueMap proud = recruitRecord();
    proud["modifiers_excludes"] = ValueVector{Value("drill_probe")};
    GameSettings::getInstance()->unitsSettings["proud"] = proud;
    struct Case {
        const char* name;
        const char* type;
        // Breaks a single condition on an otherwise fit soldier, so each row tests one rule by
        // itself.
        std::function<void(GVUnit*)> spoil;
        bool gets;
    };
    const Case cases[] = {
        {"fit", "recruit", [](GVUnit*) {}, true},
        {"inactive", "recruit", [](GVUnit* u) { u->setActive(false); }, false},
        {"in the path's margin", "recruit",
         [](GVUnit* u) {
             // The margin flag is not taken for granted from the position: it is updated by its
             // own call, and the assertion confirms that the row sets up what it claims.
             u->setPathPosition(gvDataPath{0, 0, 0});
             u->updatePathMarginFlag();
             ASSERT_TRUE(u->isInPathMargin());
         },
         false},
        {"untargetable", "recruit", [](GVUnit* u) { u->setCanBeTargeted(false); }, false},
        {"excluding the modifier", "proud", [](GVUnit*) {}, false},
    };
    // Kept in the order of `cases`, so that one index finds both the soldier and its expected
    // result.
    std::vector<GVUnit*> soldiers;
    for (const Case& c : cases) {
        GVUnit* unit = soldierOf(camp, c.type);
        c.spoil(unit);
        camp->addUnit(unit);
        soldiers.push_back(unit);
    }
    skill->ready();
    skill->start();
    // The first start added nothing, so the single entry belongs to this one. It also has to exist
    // before the next line reads it.
    ASSERT_EQ(drilled.size(), 1u);
    EXPECT_EQ(drilled[0]["stats_data"].asValueMap().at("heal").asInt(), 4);
    for (size_t i = 0; i < soldiers.size(); ++i) {
        // The count alone would not tell which soldier got the modifier, so every one is checked
        // by name.
        EXPECT_EQ(soldiers[i]->hasModifierWithId("drill"), cases[i].gets) << cases[i].name;
    }
}

}  // namespace
