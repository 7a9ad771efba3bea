// Drones: how the drones skill hands out enemies, when it makes a new set,
// the ring it keeps them in, and how a drone flies to its station, attacks
// from it and comes back.
#include <cmath>

#include "UnitSkillStageSupport.h"
#include "game/settings/GameSettings.h"
#include "game/skills/unit/GVSkillUnitAttackFollowing.h"
#include "game/skills/unit/GVSkillUnitPetDrons.h"

namespace melee_test {
namespace {

class DronesTest : public UnitSkillStageTest {
protected:
    void SetUp() override {
        UnitSkillStageTest::SetUp();
        // The settings are a singleton and a test may change the drone type, so the default is put
        // back before each test.
        setDrone(ValueMap{});
    }
    // The drone type: a fast free walker that never blocks, whose drone
    // skill (`follow` over the defaults) may fire its "zap".
    static void setDrone(ValueMap follow) {
        follow["key"] = "dron_follow";
        // With a ratio of 0 a drone's station is the target's point itself, without an offset
        // around it; a test may ask for another ratio.
        if (!follow.count("ratio")) follow["ratio"] = 0;
        GameSettings::getInstance()->unitsSettings["drone"] = ValueMap{
            {"health", Value(10)},
            {"walk_type", Value(0)},
            {"block_type", Value(2)},
            {"speed", Value(200)},
            {"skills", Value(ValueVector{Value(follow), Value(ValueMap{{"key", Value("dummy")},
                                                                       {"id", Value("zap")},
                                                                       {"type", Value(2)}})})}};
    }
    // A test may set the ratio, the range and the first cooldown, while the key, the drone list,
    // the target limit and the long cooldown are fixed. The first set is due after 0.05 s, so a
    // run of 0.2 s is enough to have the drones.
    static ValueMap dronsRecord(int amount, ValueMap extra = {}) {
        extra["key"] = "drons";
        extra["drons"] = ValueVector{
            Value(ValueMap{{"key", Value("drone")},
                           {"amount", Value(amount)},
                           {"position", Value(ValueMap{{"x", Value(0)}, {"y", Value(0)}})}})};
        if (!extra.count("ratio")) extra["ratio"] = 30;
        if (!extra.count("range")) extra["range"] = 400;
        extra["max_targets"] = 5;
        extra["cooldown"] = 10;
        if (!extra.count("cooldown_first_spawn")) extra["cooldown_first_spawn"] = 0.05f;
        return extra;
    }
    // A soldier that stands still and makes its drones at once.
    GVUnit* maker(ValueMap drons) {
        GVUnit* unit = namedUnit("soldier", 1, Vec2(200, 300), one(std::move(drons)));
        unit->setBlockType(GVUnit::BlockPassive);
        return unit;
    }
    static GVSkillUnitPetDrons* dronsOf(GVUnit* unit) {
        return skillOf<GVSkillUnitPetDrons>(unit, "drons");
    }
    static GVSkillUnitAttackFollowing* followOf(GVUnit* drone) {
        return skillOf<GVSkillUnitAttackFollowing>(drone, "dron_follow");
    }
    // The result is null when the drone has no assignment, so it can be compared with an enemy
    // directly.
    static GVUnit* assigned(GVSkillUnitPetDrons* skill, GVUnit* drone) {
        GVTarget* record = skill->getAssignment(drone);
        return record ? record->getObject() : nullptr;
    }
    // One fixed step is the smallest advance of the scene, used where a change must show at once.
    void step() { runFor(GVGameplayScene::FIXED_STEP); }
};

// The enemies are handed out in turn: three drones and two enemies give first, second, first.
TEST_F(DronesTest, DronesSpreadOverTheEnemiesAndSwitchWhenOneLeavesRange) {
    GVUnit* soldier = maker(dronsRecord(3));
    GVUnit* a = namedUnit("grunt", 0, Vec2(300, 300));
    GVUnit* b = namedUnit("grunt", 0, Vec2(320, 300));
    runFor(0.2f);
    GVSkillUnitPetDrons* skill = dronsOf(soldier);
    const std::vector<GVUnit*> drones = skill->getPetList();
    ASSERT_EQ(drones.size(), 3u);
    // Search order decides which enemy is "first".
    const std::vector<GVGameObject*> found = skill->getTargets();
    ASSERT_EQ(found.size(), 2u);
    GVGameObject* first = found[0];
    GVGameObject* second = found[1];
    EXPECT_EQ(assigned(skill, drones[0]), first);
    EXPECT_EQ(assigned(skill, drones[1]), second);
    EXPECT_EQ(assigned(skill, drones[2]), first);

    // The second enemy walks out of range: its drone drops it and, in the
    // same step, takes the enemy still in range.
    GVUnit* leaving = second == a ? a : b;
    leaving->setPosition(Vec2(2000, 300));
    step();
    EXPECT_EQ(assigned(skill, drones[1]), first);
    EXPECT_EQ(followOf(drones[1])->getTarget()->getObject(), first);
    // The skill must be left switched on after the exchange; a drone without a target has it set
    // to dummy.
    EXPECT_FALSE(followOf(drones[1])->isDummy());
}

// The record allows casting on the move, yet a walking owner must make no drones: 0.3 s is well
// past the first cooldown and the list is still empty. An empty destination stops the walk, and
// the set appears.
TEST_F(DronesTest, NoNewSetWhileTheOwnerWalksOrDronesRemain) {
    GVUnit* soldier = maker(dronsRecord(1, ValueMap{{"cast_on_moving", Value(true)}}));
    GVSkillUnitPetDrons* skill = dronsOf(soldier);
    soldier->setDestination(Vec2(600, 300));
    runFor(0.3f);
    EXPECT_TRUE(skill->getPetList().empty());
    soldier->setDestination(Vec2());
    runFor(0.2f);
    ASSERT_EQ(skill->getPetList().size(), 1u);
    // One drone is still there, so the skill must refuse to start another set.
    EXPECT_FALSE(skill->canStart());
}

TEST_F(DronesTest, RingPlacesTheDronesEvenlyAroundTheCentre) {
    for (int amount : {1, 3}) {
        GVUnit* soldier = maker(dronsRecord(amount));
        runFor(0.2f);
        GVSkillUnitPetDrons* skill = dronsOf(soldier);
        ASSERT_EQ(static_cast<int>(skill->getPetList().size()), amount);
        // arrangePets is given a point on the ground and centres the ring higher by the owner's
        // height.
        const Vec2 centre(500, 200 + soldier->getHeight());
        skill->arrangePets(500, 200);
        const std::vector<GVUnit*> drones = skill->getPetList();
        // The first drone's place gives the start angle; every other place
        // is 360 / n further round the ellipse.
        const Vec2 first = drones[0]->getHomePoint() - centre;
        // The ring is 30 wide and 21 high from its centre. Dividing by these turns it into a
        // circle, so atan2 gives the angle that pointOnEllipse expects, with 0 straight below the
        // centre. Rounding to a whole degree moves a point by less than the tolerance of 1.
        const int start =
            static_cast<int>(std::lround(std::atan2(first.x / 30.0, -first.y / 21.0) * 180 / M_PI));
        for (int i = 0; i < amount; ++i) {
            // The ellipse takes its full height and width, 42 and 60. Three drones stand 120
            // degrees apart, and a single one has only the start angle.
            const Vec2 expected =
                GVUtils::pointOnEllipse(start + i * (360 / amount), 42, 60, centre);
            EXPECT_NEAR(drones[i]->getHomePoint().x, expected.x, 1.0f)
                << amount << " drones, " << i;
            EXPECT_NEAR(drones[i]->getHomePoint().y, expected.y, 1.0f)
                << amount << " drones, " << i;
        }
    }
}

TEST_F(DronesTest, NewestDroneIsFirstInTheList) {
    GVUnit* soldier = maker(dronsRecord(3));
    runFor(0.2f);
    const engine::Vector<GVUnit*> allies = layer->getUnitsOfArmy(1);
    const std::vector<GVUnit*> drones = dronsOf(soldier)->getPetList();
    ASSERT_EQ(drones.size(), 3u);
    // The allies list holds the soldier, then the drones as they were made.
    ASSERT_EQ(allies.size(), 4u);
    // The two lists run in opposite directions: drones[i] is allies.at(3 - i).
    EXPECT_EQ(drones[0], allies.at(3));
    EXPECT_EQ(drones[1], allies.at(2));
    EXPECT_EQ(drones[2], allies.at(1));
}

// The enemy is made only after the drone, so the drone has to leave the ring and fly there. With a
// ratio of 0 it must end exactly on the hit point, which is why the positions are compared without
// a tolerance.
TEST_F(DronesTest, DroneWithRatioZeroStationsOnTheTargetsHitPoint) {
    GVUnit* soldier = maker(dronsRecord(1, ValueMap{{"range", Value(600)}}));
    runFor(0.2f);
    GVUnit* drone = dronsOf(soldier)->getPetList()[0];
    GVUnit* enemy = namedUnit("grunt", 0, Vec2(320, 300));
    runFor(1.5f);
    GVSkillUnitAttackFollowing* follow = followOf(drone);
    ASSERT_EQ(follow->getState(), GVSkillUnitAttackFollowing::OnStation);
    EXPECT_EQ(drone->getPosition(), enemy->getHitPosition());
    EXPECT_FALSE(drone->isMoving());
}

// The ratio has to be read each time a station is worked out. At 0 the point comes back unchanged;
// at 50 the result lies on an ellipse reaching 50 sideways and 35 up or down, where the two
// squared shares add up to 1.
TEST_F(DronesTest, StationFollowsARatioChangedAtRunTime) {
    GVUnit* soldier = maker(dronsRecord(1));
    runFor(0.2f);
    GVSkillUnitAttackFollowing* follow = followOf(dronsOf(soldier)->getPetList()[0]);
    EXPECT_EQ(follow->followPointAround(300, 300), Vec2(300, 300));
    follow->assignDataValue("ratio", Value(50));
    // On the ellipse 100 wide and 70 high around the point.
    const Vec2 offset = follow->followPointAround(300, 300) - Vec2(300, 300);
    EXPECT_NEAR(std::pow(offset.x / 50.0f, 2.0f) + std::pow(offset.y / 35.0f, 2.0f), 1.0f, 0.05f);
}

// The enemy is 1000 away but within the range of 2000, so it is assigned at once and the drone is
// still flying after one step. When the enemy dies, one more step must clear the target, switch
// the skill off and give the drone a place on the ring again.
TEST_F(DronesTest, TargetDyingInFlightSendsTheDroneBackToTheRing) {
    GVUnit* soldier = maker(dronsRecord(1, ValueMap{{"range", Value(2000)}}));
    runFor(0.2f);
    GVUnit* drone = dronsOf(soldier)->getPetList()[0];
    GVUnit* enemy = namedUnit("grunt", 0, Vec2(1200, 300));
    step();
    GVSkillUnitAttackFollowing* follow = followOf(drone);
    ASSERT_EQ(follow->getState(), GVSkillUnitAttackFollowing::Flying);
    kill(enemy);
    step();
    EXPECT_EQ(follow->getTarget(), nullptr);
    EXPECT_TRUE(follow->isDummy());
    EXPECT_EQ(follow->getState(), GVSkillUnitAttackFollowing::Idle);
    const Vec2 centre = soldier->getHomePoint() + Vec2(0, soldier->getHeight());
    // The home point is checked and not the position, since the drone still has to fly back.
    const Vec2 offset = drone->getHomePoint() - centre;
    const float onEllipse =
        offset.x * offset.x / (30.f * 30.f) + offset.y * offset.y / (21.f * 21.f);
    EXPECT_NEAR(onEllipse, 1.0f, 0.1f);
}

TEST_F(DronesTest, AttackSkillFiresOnStationButARunningOneIsNotRestarted) {
    // The drone type has to be changed before the loop, which reads the skills for its units from
    // these settings.
    setDrone(ValueMap{{"attack_skill", Value("zap")}, {"attack_cooldown", Value(0.5f)}});
    struct Case {
        const char* name;
        bool alreadyRunning;
    } cases[] = {{"idle", false}, {"running", true}};
    for (const Case& c : cases) {
        GVUnit* enemy = namedUnit("grunt", 0, Vec2(210, 300));
        // This drone is made by hand on the enemy's hit point, so it has no flight ahead of it. No
        // drons skill hands it a target, so the test sets the target and switches the follow skill
        // on itself.
        GVUnit* drone = namedUnit("drone", 1, enemy->getHitPosition(),
                                  GameSettings::getInstance()
                                      ->unitsSettings["drone"]
                                      .asValueMap()["skills"]
                                      .asValueVector(),
                                  ValueMap{{"block_type", Value(2)}, {"speed", Value(200)}});
        GVSkill* zap = drone->getSkill("zap");
        // This puts the attack in the running state without giving it a target, so a target found
        // on it later would mean that it was started again.
        if (c.alreadyRunning) drone->setActiveSkill(zap);
        GVSkillUnitAttackFollowing* follow = followOf(drone);
        GVTarget* record = GVTarget::createWithObject(enemy);
        follow->setTarget(record);
        follow->setDummy(false);
        // The run is a little longer than the attack's wait of 0.5 s, so one attack falls due.
        runFor(0.6f);
        ASSERT_EQ(follow->getState(), GVSkillUnitAttackFollowing::OnStation) << c.name;
        // Starting the attack passes on the follow skill's own target record, so comparing the
        // pointers tells whether it was started.
        EXPECT_EQ(zap->getTarget() == record, !c.alreadyRunning) << c.name;
        // The attack's wait restarted either way.
        EXPECT_GT(follow->getAttackTimer(), 0.0f) << c.name;
        // The enemy and the active skill are cleared so that neither case leaves a live enemy or a
        // running attack behind.
        kill(enemy);
        drone->setActiveSkill(nullptr);
    }
}

}  // namespace
}  // namespace melee_test
