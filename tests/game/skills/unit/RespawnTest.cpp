// Respawning: the respawn time with the hero booster, squads that fell, the
// respawn limit, towers with doors, and the partner respawn's loose ends.
#include <algorithm>
#include <vector>

#include "MeleeSkillTestSupport.h"
#include "engine/2d/Sprite.h"
#include "game/meta/CardManager.h"
#include "game/meta/GameBoosters.h"
#include "game/meta/MetaClock.h"
#include "game/settings/GameSettings.h"
#include "game/skillcore/GVSkillFactory.h"
#include "game/skills/tower/GVSkillTowerDoor.h"
#include "game/skills/unit/GVSkillUnitRespawn.h"
#include "game/towers/GVTower.h"
#include "game/towers/GVTowerFactory.h"
#include "game/units/GVSquad.h"
#include "game/units/GVUnitFactory.h"

namespace melee_test {
namespace {

// A tower's "door" skill is the registry's own: one without a cooldown
// never opens, so a soldier queued there stays waiting.
class RespawnTest : public MeleeSkillTest {
protected:
    // The managers are singletons and outlive the test, so boosters, cards and the equipped hero
    // are put back here. The kept units are released before the base class takes the stage down.
    void TearDown() override {
        GameBoosters::getInstance()->clearStageBoosters();
        GameBoosters::getInstance()->setSettings({});
        CardManager::getInstance()->setSettings({});
        CardManager::getInstance()->setEquippedHero(heroBefore);
        kept.clear();
        MeleeSkillTest::TearDown();
    }
    // Always sets the key, but fills in a time of 1 only when the caller gave none: {} waits 1 s,
    // while {"time": 100} keeps its 100. The map is taken by value, so the caller's own stays as
    // it was.
    static ValueMap respawnRecord(ValueMap extra = {}) {
        extra["key"] = "respawn";
        if (!extra.count("time")) extra["time"] = 1;
        return extra;
    }
    // A soldier whose body stays when it dies (no death animation).
    GVUnit* soldier(ValueMap respawn, GVTower* tower = nullptr) {
        // The given respawn record is the only skill listed, and 100 is the health that the tests
        // expect back after a respawn.
        ValueMap record{{"health", Value(100)},
                        {"walk_type", Value(0)},
                        {"skills", Value(ValueVector{Value(respawn)})}};
        GVUnit* unit = GVUnitFactory::getInstance()->createUnitWithConfig("grunt", record, tower, 1,
                                                                          0, 0, 1, Vec2(200, 300));
        layer->addUnitToLayer(unit);
        kept.pushBack(unit);  // readable after its removal from play
        return unit;
    }
    // Every death the tests cause goes through the same four flags, so cases differ only by their
    // records and surroundings.
    static void kill(GVUnit* unit) { unit->die(false, false, false, true); }

    // Units that a test still asks about once they have left play. soldier() adds its own; a test
    // has to add those the game creates, such as a partner or an upgraded body.
    engine::Vector<GVUnit*> kept;
    // Read while the fixture is constructed, before any test equips its own hero, so TearDown has
    // the earlier one to put back.
    const std::string heroBefore = CardManager::getInstance()->getEquippedHero();
};

// The time is odd on purpose: 7 * 0.5 is 3.5, which integer arithmetic would cut to 3. Only a unit
// that is the hero and has the booster on gets the shorter time.
TEST_F(RespawnTest, TimeTakesTheHeroBoosterAsAFloat) {
    GameBoosters* boosters = GameBoosters::getInstance();
    boosters->setSettings({{"types", Value(ValueMap{{"hero_respawn_cooldown",
                                                     Value(ValueMap{{"hero_respawn_cooldown_multiplier",
                                                                     Value(0.5f)}})}})}});
    struct Case {
        const char* name;
        bool hero, booster;
        Value time;
        int level;
        float expected;
    } cases[] = {
        {"hero with the booster", true, true, Value(7), 1, 3.5f},
        {"hero without it", true, false, Value(7), 1, 7.0f},
        {"not the hero", false, true, Value(7), 1, 7.0f},
        {"time by level", false, false, Value(ValueVector{Value(5), Value(7)}), 2, 7.0f},
    };
    for (const Case& c : cases) {
        // Stage boosters carry over between cases. Without this, the second case would still run
        // with the booster of the first and get 3.5 instead of 7.
        boosters->clearStageBoosters();
        // The hero's skills are made with the unit, before the stage marks
        // it its hero: the equipped hero card's unit type tells it.
        CardManager::getInstance()->setSettings(
            {{"cards", Value(ValueMap{{"card_test_hero",
                                       Value(ValueMap{{"unit", Value(c.hero ? "grunt" : "someone")}})}})}});
        CardManager::getInstance()->setEquippedHero("card_test_hero");
        // The booster's key ends in the unit's type, here "hero_respawn_cooldowngrunt", so this
        // name must match the unit made below; the assertion on getName() holds the two together.
        const std::string unitName = "grunt";
        if (c.booster) {
            // An hour left on the hero's respawn timer.
            const ValueMap timer{{"qty", Value(0)},
                                 {"startTime", Value(double(MetaClock::now()))},
                                 {"interval", Value(3600)}};
            boosters->load({{"boosters", Value(ValueMap{{"hero_respawn_cooldown" + unitName, Value(timer)}})}});
            // Loading and enabling both come before unitAt(), so the skill is created with the
            // booster already on.
            boosters->enableStageBoosters(unitName);
        }
        GVUnit* unit = unitAt(1, Vec2(200, 300),
                              {Value(respawnRecord({{"time", c.time}, {"level", Value(c.level)}}))});
        auto* skill = skillOf<GVSkillUnitRespawn>(unit, "respawn");
        ASSERT_NE(skill, nullptr);
        ASSERT_EQ(unit->getName(), unitName);
        // In the "time by level" case the list is {5, 7} and the level is 2, so the second entry,
        // 7, is the one taken.
        EXPECT_FLOAT_EQ(skill->getTime(), c.expected) << c.name;
        // The figure reported in the stats has to agree with the time the skill itself uses,
        // booster included.
        EXPECT_FLOAT_EQ(skill->getStatsInfo()["respawn"].asFloat(), c.expected) << c.name;
    }
}

TEST_F(RespawnTest, RespawnsAfterItsTime) {
    GVUnit* unit = soldier(respawnRecord());
    kill(unit);
    // Half of the 1 s countdown: too early to be back. The next run brings the total to 1.2 s,
    // which leaves some slack past the end.
    runFor(0.5f);
    EXPECT_TRUE(unit->isDead());
    runFor(0.7f);
    EXPECT_FALSE(unit->isDead());
    EXPECT_EQ(unit->getHealth(), 100);
    // A respawn that stayed the active skill would keep the unit's other skills from running.
    EXPECT_EQ(unit->getActiveSkill(), nullptr);
}

TEST_F(RespawnTest, AWalkInFadesTheShadowInWithTheUnit) {
    GVUnit* unit = soldier(respawnRecord(ValueMap{{"walk_effect", Value(true)},
                                                  {"duration", Value(0.5f)}}));
    engine::Sprite* shadow = engine::Sprite::create();
    unit->addChild(shadow);
    unit->setShadowSprite(shadow);
    auto* skill = skillOf<GVSkillUnitRespawn>(unit, "respawn");
    ASSERT_NE(skill, nullptr);
    kill(unit);
    // Both loops draw on one step counter, at most 120 steps for the countdown to start and 240 in
    // total for it to end. Moving one fixed step at a time stops right as the walk-in begins,
    // before the 0.5 s fade has got far.
    int steps = 0;
    while (!skill->isPending() && steps++ < 120) runFor(GVGameplayScene::FIXED_STEP);
    while (skill->isPending() && steps++ < 240) runFor(GVGameplayScene::FIXED_STEP);
    ASSERT_FALSE(skill->isPending()) << "the countdown ended";
    EXPECT_LT(shadow->getOpacity(), 128) << "the walk-in starts with the shadow faded out";
    // A little more than the walk-in's 0.5 s duration, so the fade has finished.
    runFor(0.6f);
    EXPECT_EQ(shadow->getOpacity(), 255) << "and ends with it faded in";
    EXPECT_FALSE(unit->isDead());
    // The test attached this sprite itself, so it also takes the unit's pointer to it away before
    // the teardown.
    unit->setShadowSprite(nullptr);
}

// A countdown that has already begun is judged again when it ends: under squad rules a squad with
// nobody alive gives no respawn, while not_use_squad ignores the squad.
TEST_F(RespawnTest, SquadThatFellDuringTheCountdownRemovesTheBody) {
    struct Case {
        const char* name;
        bool notUseSquad, respawns;
    } cases[] = {{"squad rules", false, false}, {"not_use_squad", true, true}};
    for (const Case& c : cases) {
        GVSquad* squad = GVSquad::create({}, Vec2(200, 300));
        layer->addChild(squad);
        GVUnit* unit = soldier(respawnRecord(ValueMap{{"not_use_squad", Value(c.notUseSquad)}}));
        // The mate stays dead well past the soldier's countdown.
        GVUnit* mate = soldier(respawnRecord(ValueMap{{"time", Value(100)}}));
        squad->addUnit(unit);
        squad->addUnit(mate);
        kill(unit);
        // The mate is still alive here, which is what lets the countdown start; the assertion
        // below makes sure it is running before the mate falls.
        runFor(0.2f);
        auto* skill = skillOf<GVSkillUnitRespawn>(unit, "respawn");
        ASSERT_TRUE(skill && skill->isPending()) << c.name;
        kill(mate);
        // 0.2 s and 1.0 s make 1.2 s, past the soldier's 1 s but far from the mate's 100 s.
        runFor(1.0f);
        EXPECT_EQ(!unit->isDead(), c.respawns) << c.name;
        runFor(3.0f);  // the body's fade time
        EXPECT_EQ(unit->isRemoved(), !c.respawns) << c.name;
        // The mate would otherwise still be lying in the layer when the next case starts.
        layer->removeUnit(mate);
    }
}

// As the squad's only member, the soldier fells the squad by its own death. The countdown then
// never starts and the skill is switched off, unlike the case above where a mate outlives the
// first death.
TEST_F(RespawnTest, SoldierOfAFallenSquadIsNotCountedDown) {
    GVSquad* squad = GVSquad::create({}, Vec2(200, 300));
    layer->addChild(squad);
    GVUnit* unit = soldier(respawnRecord());
    squad->addUnit(unit);
    kill(unit);
    runFor(0.5f);
    auto* skill = skillOf<GVSkillUnitRespawn>(unit, "respawn");
    ASSERT_NE(skill, nullptr);
    EXPECT_FALSE(skill->isPending());
    EXPECT_FALSE(skill->isEnabled());
    // With the 0.5 s before it this makes 4 s, enough for the body's 3 s fade to end in removal.
    runFor(3.5f);
    EXPECT_TRUE(unit->isRemoved());
}

TEST_F(RespawnTest, MaxRespawnsMakesTheThirdDeathFinal) {
    GVUnit* unit = soldier(respawnRecord(ValueMap{{"max_respawns", Value(2)}}));
    for (int death = 1; death <= 2; ++death) {
        kill(unit);
        runFor(1.2f);
        ASSERT_FALSE(unit->isDead()) << "respawn " << death;
    }
    // The second respawn uses up the limit and the skill leaves the unit. Both ways of finding it
    // must come back empty, or the third death could still reach a skill the unit no longer has.
    EXPECT_EQ(unit->getSkillByKey("respawn"), nullptr);
    EXPECT_EQ(unit->getRespawnSkill(), nullptr);
    kill(unit);
    runFor(3.5f);
    EXPECT_TRUE(unit->isRemoved());
}

TEST_F(RespawnTest, ASoldierUpgradedWhileDeadWaitsItsNewTimeHiddenAndComesBackAsTheNewType) {
    // The type has to be registered before transformUnits() asks for it by name. Its 2 s differs
    // from the soldier's 1 s so the test can tell whose time is counted.
    GameSettings::getInstance()->unitsSettings["veteran"] =
        ValueMap{{"health", Value(200)},
                 {"walk_type", Value(0)},
                 {"skills", Value(ValueVector{Value(respawnRecord({{"time", Value(2)}}))})}};
    GVTower* tower = GVTowerFactory::getInstance()->createTower("barracks", {}, 0, 1,
                                                                Vec2(400, 200), Vec2(380, 250));
    ASSERT_NE(tower, nullptr);
    scene->addChild(tower);
    GVUnit* unit = soldier(respawnRecord(), tower);
    // transformUnits() works on the tower's crew, so the soldier has to belong to it first.
    tower->addUnit(unit);
    kill(unit);
    runFor(0.1f);
    tower->transformUnits("veteran", 0, {}, 0, nullptr);
    GVUnit* veteran = tower->findUnitByName("veteran");
    ASSERT_NE(veteran, nullptr);
    kept.pushBack(veteran);
    auto* skill = skillOf<GVSkillUnitRespawn>(veteran, "respawn");
    ASSERT_NE(skill, nullptr);
    EXPECT_TRUE(veteran->isDead()) << "the new body takes the death over";
    EXPECT_FALSE(veteran->isVisible());
    EXPECT_TRUE(skill->isPending()) << "its countdown starts with the upgrade";
    // Long enough for the old type's 1 s to have run out, yet short of the new 2 s. The following
    // 0.7 s makes 2.2 s and brings the veteran back.
    runFor(1.5f);
    EXPECT_TRUE(veteran->isDead()) << "the new type's own time";
    runFor(0.7f);
    EXPECT_FALSE(veteran->isDead());
    EXPECT_TRUE(veteran->isVisible());
    EXPECT_EQ(veteran->getHealth(), 200);
    // The settings are shared with other tests, so the added type is taken out again.
    GameSettings::getInstance()->unitsSettings.erase("veteran");
}

TEST_F(RespawnTest, ATowerWithADoorLetsTheSoldierOut) {
    struct Case {
        const char* name;
        bool door, forcePreSpawn;
        bool waitsAtTheDoor;
    } cases[] = {
        {"door", true, false, true},
        {"door wins over force_pre_spawn", true, true, true},
        {"no door, forced through the tower", false, true, false},
        {"no door", false, false, false},
    };
    const Vec2 towerAt(400, 200);
    for (const Case& c : cases) {
        ValueMap towerData;
        if (c.door) towerData["skills"] = ValueVector{Value(ValueMap{{"key", Value("door")}})};
        GVTower* tower = GVTowerFactory::getInstance()->createTower("barracks", towerData, 0, 1, towerAt, Vec2(380, 250));
        ASSERT_NE(tower, nullptr);
        scene->addChild(tower);
        GVUnit* unit =
            soldier(respawnRecord(ValueMap{{"force_pre_spawn", Value(c.forcePreSpawn)}}), tower);
        // After 1.2 s the countdown is over in each case. With a door the soldier is still dead
        // and queued; without one it is already alive, whether or not it was forced through the
        // tower.
        kill(unit);
        runFor(1.2f);
        EXPECT_EQ(unit->isWaitingForRespawn(), c.waitsAtTheDoor) << c.name;
        EXPECT_EQ(unit->isDead(), c.waitsAtTheDoor) << c.name;
        if (c.waitsAtTheDoor || c.forcePreSpawn) {
            // Both the queued and the forced soldier are placed at the tower, one unit up: (400,
            // 200) gives (400, 201).
            EXPECT_EQ(unit->getPosition(), towerAt + Vec2(0, 1)) << c.name;
        }
        layer->removeUnit(unit);
    }
}

// No death and no running time are involved: the health goes from 40 to 100 within the call, and
// the skill does not stay active afterwards.
TEST_F(RespawnTest, ManualTriggerRespawnsALivingUnitAtOnce) {
    GVUnit* unit = soldier(respawnRecord());
    unit->setHealth(40);
    auto* skill = skillOf<GVSkillUnitRespawn>(unit, "respawn");
    ASSERT_NE(skill, nullptr);
    EXPECT_TRUE(skill->manualTrigger());
    EXPECT_EQ(unit->getHealth(), 100);
    EXPECT_EQ(unit->getActiveSkill(), nullptr);
}

class PartnerRespawnTest : public RespawnTest {
protected:
    void SetUp() override {
        RespawnTest::SetUp();
        GameSettings::getInstance()->unitsSettings["stand_in"] =
            ValueMap{{"health", Value(50)}, {"walk_type", Value(0)}};
    }
    // Time is how long the partner stands in, and speed is the pace of the walker that relieves
    // it.
    GVUnit* owner(GVTower* tower) {
        return soldier(ValueMap{{"key", Value("respawn_partner")},
                                {"time", Value(1)},
                                {"unit", Value("stand_in")},
                                {"speed", Value(100.0f)}},
                       tower);
    }
};

TEST_F(PartnerRespawnTest, PartnerStandsInAndTheOwnerComesBackFreeOfItsSkill) {
    GVTower* tower = GVTowerFactory::getInstance()->createTower("barracks", {}, 0, 1, Vec2(400, 200), Vec2(380, 250));
    scene->addChild(tower);
    GVUnit* unit = owner(tower);
    tower->addUnit(unit);
    auto crewHas = [tower](GVUnit* member) {
        // The crew is taken once into a local, so that begin() and end() belong to the same list.
        const GVRetainedList<GVUnit> crew = tower->getUnits();
        const bool found = std::find(crew.begin(), crew.end(), member) != crew.end();
        return found;
    };
    auto* skill = skillOf<GVSkillUnitRespawnToPartner>(unit, "respawn_partner");
    ASSERT_NE(skill, nullptr);
    kill(unit);
    runFor(0.1f);
    GVUnit* partner = skill->getPartnerUnit();
    ASSERT_NE(partner, nullptr);
    kept.pushBack(partner);
    EXPECT_FALSE(unit->isVisible());
    EXPECT_TRUE(crewHas(partner)) << "the partner holds the owner's place in the crew";
    EXPECT_FALSE(crewHas(unit));
    // 1 s of stand-in, then the walker covers about 224 units at 100 a second.
    runFor(3.5f);
    // By now 3.6 s have passed. The way from the tower at (400, 200) to the soldier at (200, 300)
    // is about 224 units, so the walker arrives near 1 + 2.24 = 3.24 s.
    EXPECT_FALSE(unit->isDead());
    EXPECT_TRUE(partner->isRemoved());
    EXPECT_EQ(skill->getPartnerUnit(), nullptr);
    EXPECT_EQ(unit->getActiveSkill(), nullptr) << "the respawn no longer blocks other skills";
    EXPECT_TRUE(crewHas(unit)) << "the owner is back in the crew";
    EXPECT_FALSE(crewHas(partner));
    EXPECT_EQ(unit->getRallyPoint(), tower->getRallyPoint());
}

// The owner waits hidden among the tower's created objects while its
// partner stands in: selling the tower takes it out of play with the rest.
TEST_F(PartnerRespawnTest, SellingTheTowerTakesTheHiddenOwnerOutOfPlay) {
    GVTower* tower = GVTowerFactory::getInstance()->createTower("barracks", {}, 0, 1, Vec2(400, 200), Vec2(380, 250));
    scene->addChild(tower);
    GVUnit* unit = owner(tower);
    tower->addUnit(unit);
    kill(unit);
    runFor(0.1f);
    auto* skill = skillOf<GVSkillUnitRespawnToPartner>(unit, "respawn_partner");
    ASSERT_NE(skill, nullptr);
    ASSERT_NE(skill->getPartnerUnit(), nullptr);
    kept.pushBack(skill->getPartnerUnit());
    tower->sellTower();
    runFor(0.1f);
    EXPECT_TRUE(unit->isRemoved());
    // Both armies' lists are searched, since a unit left in any of them would still count as being
    // in play.
    for (const auto* lists : {&layer->getAllyLists(), &layer->getEnemyLists()}) {
        for (const engine::Vector<GVUnit*>& list : *lists) EXPECT_FALSE(list.contains(unit));
    }
    EXPECT_EQ(unit->getParent(), nullptr);
}

TEST_F(PartnerRespawnTest, TheTowersDoorIsAskedToOpenWhenThePartnerIsRelieved) {
    ValueMap towerData{{"skills", Value(ValueVector{Value(ValueMap{{"key", Value("door")}})})}};
    GVTower* tower = GVTowerFactory::getInstance()->createTower("barracks", towerData, 0, 1, Vec2(400, 200), Vec2(380, 250));
    scene->addChild(tower);
    auto* door = dynamic_cast<GVSkillTowerDoor*>(tower->getSkillByKey("door"));
    ASSERT_NE(door, nullptr);
    GVUnit* unit = owner(tower);
    kill(unit);
    // The first check falls inside the partner's 1 s and the second at 1.2 s, so the request has
    // to come from the relief and not from the owner's death.
    runFor(0.5f);
    EXPECT_FALSE(door->isOpenRequested()) << "the partner still stands in";
    runFor(0.7f);
    EXPECT_TRUE(door->isOpenRequested());
}

TEST_F(PartnerRespawnTest, PartnerThatLeftPlayIsNotRead) {
    GVTower* tower = GVTowerFactory::getInstance()->createTower("barracks", {}, 0, 1, Vec2(400, 200), Vec2(380, 250));
    scene->addChild(tower);
    GVUnit* unit = owner(tower);
    auto* skill = skillOf<GVSkillUnitRespawnToPartner>(unit, "respawn_partner");
    kill(unit);
    runFor(0.1f);
    GVUnit* partner = skill->getPartnerUnit();
    ASSERT_NE(partner, nullptr);
    kept.pushBack(partner);
    partner->remove(false);
    runFor(1.2f);
    EXPECT_FALSE(unit->isDead()) << "the owner comes back where it stands";
    EXPECT_TRUE(unit->isVisible());
    EXPECT_EQ(unit->getActiveSkill(), nullptr);
}

TEST_F(PartnerRespawnTest, WalkerArrivalDoesNotReachASkillTakenOffItsOwner) {
    GVTower* tower = GVTowerFactory::getInstance()->createTower("barracks", {}, 0, 1, Vec2(400, 200), Vec2(380, 250));
    scene->addChild(tower);
    GVUnit* unit = owner(tower);
    auto* skill = skillOf<GVSkillUnitRespawnToPartner>(unit, "respawn_partner");
    kill(unit);
    runFor(1.2f);  // the partner is relieved; the walker is on its way
    // The walker set out at 1 s and would arrive near 3.24 s. The skill goes at 1.2 s and the run
    // continues to 4.2 s, so the arrival falls after the removal and must not revive the owner.
    unit->removeSkill(skill);
    runFor(3.0f);
    EXPECT_TRUE(unit->isDead());
    EXPECT_FALSE(unit->isVisible());
}

}  // namespace
}  // namespace melee_test
