// Pets: creation, levels, the ring around a rally point, their list as they
// die and leave, and what a dying owner does to them.
#include <cmath>
#include <memory>

#include "UnitSkillStageSupport.h"
#include "game/meta/GameTutorial.h"
#include "game/objects/GVCommonObjectFactory.h"
#include "game/settings/GameSettings.h"
#include "game/skills/unit/GVSkillUnitAttack.h"
#include "game/skills/unit/GVSkillUnitPet.h"
#include "game/skills/unit/GVSkillUnitRespawn.h"
#include "game/units/GVUnitFactory.h"
#include "tests/game/gameplay/LessonStageFixture.h"

namespace melee_test {
namespace {

// Builds owners whose pet skill creates units from the "pup" settings record and checks the link
// from both ends: the skill lists its pets, and each pet's follow skill names that skill as its
// parent. Levels, rally orders, selectability and death pass from the owner to the pets, while
// experience passes from pet to owner. The settings are global, so a test that needs a different
// pup writes the record before it makes the owner. A second fixture further down orders an owner
// about by taps in a stage with lessons.
class PetsTest : public UnitSkillStageTest {
protected:
    // The pup gets two skills: "follow", which ties it to its parent, and a dummy called "zap",
    // which shows whether a level reaches an ordinary skill.
    void SetUp() override {
        UnitSkillStageTest::SetUp();
        ValueMap follow{{"key", Value("follow")}};
        GameSettings::getInstance()->unitsSettings["pup"] = ValueMap{
            {"health", Value(50)},
            {"walk_type", Value(0)},
            {"block_type", Value(2)},
            {"skills", Value(ValueVector{Value(follow), Value(ValueMap{{"key", Value("dummy")},
                                                                       {"id", Value("zap")}})})}};
    }
    // The position is an offset from the owner: (10, 5) with an owner at (200, 300) puts the pet
    // at (210, 305).
    static ValueMap petEntry(float x, float y) {
        return ValueMap{{"key", Value("pup")},
                        {"position", Value(ValueMap{{"x", Value(x)}, {"y", Value(y)}})}};
    }
    // A "pets" list in extra wins over count. Otherwise count entries are made at x 10, 20 and so
    // on, and a count of 0 leaves a skill with no pets of its own to create.
    static ValueMap petRecord(ValueMap extra, int count = 2) {
        ValueVector pets;
        for (int i = 0; i < count; ++i) pets.emplace_back(petEntry(10.0f * (i + 1), 0.0f));
        extra["key"] = "pet";
        if (!extra.count("pets")) extra["pets"] = pets;
        return extra;
    }
    // Army 1 and the point (200, 300) are what the tests' expected armies and positions are worked
    // out from.
    GVUnit* owner(ValueMap pet, ValueMap record = {}) {
        return namedUnit("leader", 1, Vec2(200, 300), one(std::move(pet)), std::move(record));
    }
    static GVSkillUnitPet* petSkill(GVUnit* unit) { return skillOf<GVSkillUnitPet>(unit, "pet"); }
};

TEST_F(PetsTest, CreateOnInitMakesThePetsAndTheSkillNeverStarts) {
    // The middle entry has no position, so that skipping it can be told from stopping at it: the
    // entry after it must still give a pet.
    ValueVector pets{Value(petEntry(10, 5)), Value(ValueMap{{"key", Value("pup")}}),
                     Value(petEntry(-10, 0))};
    GVUnit* leader = owner(petRecord(ValueMap{{"create_on_init", Value(true)},
                                              {"animation_start", Value("summon")},
                                              {"pets", Value(pets)}}));
    GVSkillUnitPet* skill = petSkill(leader);
    ASSERT_NE(skill, nullptr);
    ASSERT_EQ(leader->getPetSkills().size(), 1u);
    EXPECT_EQ(leader->getPetSkills()[0], skill);
    // The entry without a position is skipped; the others keep their order.
    ASSERT_EQ(skill->getPetList().size(), 2u);
    EXPECT_EQ(skill->getPetList()[0]->getPosition(), Vec2(210, 305));
    EXPECT_EQ(skill->getPetList()[1]->getPosition(), Vec2(190, 300));
    for (GVUnit* pet : skill->getPetList()) {
        EXPECT_EQ(pet->getArmyType(), 1);
        auto* follow = dynamic_cast<GVSkillUnitFollowParent*>(pet->getFollowParentSkill());
        ASSERT_NE(follow, nullptr);
        // The parent is the pet skill, not the unit that owns it. The unit is reached through
        // getParentOwner.
        EXPECT_EQ(follow->getParent(), skill);
        EXPECT_EQ(follow->getParentOwner(), leader);
    }
    EXPECT_TRUE(skill->isCreated());
    // Creation at init has used the skill up, and the half second below must not bring a second
    // set of pets.
    EXPECT_FALSE(skill->canStart());
    runFor(0.5f);
    EXPECT_EQ(skill->getPetList().size(), 2u);
}

// A dragged owner's rally line starts amid it and its living pets, unless
// its record keeps the line on the owner; the owner's selectability reaches
// the pets.
TEST_F(PetsTest, TheRallyLineStartsAmidTheOwnerAndItsLivingPets) {
    // The start is the average of the owner and its living pets. With pets at (210, 305) and (190,
    // 300), x is 600 / 3 = 200 and y is 905 / 3. Without the second pet, x is 410 / 2 = 205 and y
    // is 605 / 2 = 302.5.
    struct Case {
        const char* name;
        bool centreInParent;
        bool onePetDead;
        Vec2 start;
    } cases[] = {
        {"owner and both pets", false, false, Vec2(200.0f, 905.0f / 3.0f)},
        {"a dead pet is left out", false, true, Vec2(205.0f, 302.5f)},
        {"center_in_parent", true, false, Vec2(200.0f, 300.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ValueVector pets{Value(petEntry(10, 5)), Value(petEntry(-10, 0))};
        GVUnit* leader = owner(petRecord(ValueMap{{"create_on_init", Value(true)}, {"pets", Value(pets)}}),
                               ValueMap{{"center_in_parent", Value(c.centreInParent)}});
        GVSkillUnitPet* skill = petSkill(leader);
        ASSERT_NE(skill, nullptr);
        ASSERT_EQ(skill->getPetList().size(), 2u);
        // This is the pet at (190, 300), and it dies before the line is shown, because the start
        // is read straight after showRallyLine.
        if (c.onePetDead) skill->getPetList()[1]->die(false, false, false, false);
        leader->showRallyLine(Vec2(400.0f, 400.0f));
        EXPECT_NEAR(scene->getRallyLineStart().x, c.start.x, 0.01f);
        EXPECT_NEAR(scene->getRallyLineStart().y, c.start.y, 0.01f);
        leader->hideRallyLine();
        // Called on the owner alone; the loop below looks for the change on the pets.
        leader->setCanBeSelectedRecursive(false);
        for (GVUnit* pet : skill->getPetList()) EXPECT_FALSE(pet->canBeSelectedByTouch());
    }
}

TEST_F(PetsTest, APetsStrikeEarnsItsParentExperienceAndItsEndSendsThePetBack) {
    ValueMap follow{{"key", Value("follow")},
                    {"move_type_returning", Value(ValueMap{{"key", Value("in_line")}})}};
    ValueMap attack{{"key", Value("unit_attack")}, {"type", Value(2)},
                    {"cooldown_override", Value(true)}, {"range", Value(400)},
                    {"range_to_attack", Value(400)}, {"damage", Value(5)},
                    {"xp_multiplier", Value(3.0f)}};
    // Replaces the pup from SetUp before the owner exists, since create_on_init makes the pet
    // along with its owner.
    GameSettings::getInstance()->unitsSettings["pup"] = ValueMap{
        {"health", Value(50)}, {"walk_type", Value(0)}, {"block_type", Value(2)},
        {"skills", Value(ValueVector{Value(follow), Value(attack)})}};
    GVUnit* leader = owner(petRecord(ValueMap{{"create_on_init", Value(true)}}, 1));
    layer->setHero(leader);
    GVSkillUnitPet* skill = petSkill(leader);
    ASSERT_NE(skill, nullptr);
    ASSERT_EQ(skill->getPetList().size(), 1u);
    GVUnit* pup = skill->getPetList()[0];
    // The enemy is 60 units from the leader, well within both ranges of 400.
    GVUnit* enemy = namedUnit("enemy", 0, Vec2(260, 300));
    auto* strike = skillOf<GVSkillUnitAttack>(pup, "unit_attack");
    auto* link = dynamic_cast<GVSkillUnitFollowParent*>(pup->getFollowParentSkill());
    ASSERT_TRUE(strike && link);
    ASSERT_TRUE(strike->manualTrigger());
    runFor(0.2f);  // the pup reaches the enemy and strikes at once
    EXPECT_LT(enemy->getHealth(), enemy->getMaxHealth());
    // Strikes follow one another from each animation's end: every strike
    // earns the parent xp_multiplier 3 x level 1.
    EXPECT_GT(leader->getExperience(), 0.0f);
    // How many strikes fit in the time isn't fixed, so the test asks for a whole number of them:
    // totals of 3, 6 or 9 leave no remainder, while a part payment would.
    EXPECT_FLOAT_EQ(std::fmod(leader->getExperience(), 3.0f), 0.0f);
    // The pup's experience goes to its parent in place of the pup, not to both.
    EXPECT_FLOAT_EQ(pup->getExperience(), 0.0f);
    EXPECT_FALSE(link->isReturning());
    // The link is read just before and just after this call with no frame between, so finish
    // itself has to send the pet back.
    strike->finish();
    EXPECT_TRUE(link->isReturning());
    // Undoes the setHero above, so the layer no longer names the leader as its hero when the stage
    // is taken down.
    layer->setHero(nullptr);
}

// A flying attacker closes in at the height of its "offset" above the
// target's head.
TEST_F(PetsTest, AnAttackingPetFliesAtTheHeightOfItsOffsetAboveTheTargetsHead) {
    ValueMap attack{{"key", Value("unit_attack")}, {"type", Value(2)},
                    {"cooldown_override", Value(true)}, {"range", Value(400)},
                    {"range_to_attack", Value(5)}, {"damage", Value(1)},
                    {"offset", Value(ValueMap{{"x", Value(0)}, {"y", Value(20)}})},
                    {"move_type", Value(ValueMap{{"key", Value("with_force_attack")},
                                                 {"max_speed", Value(60.0f)}})}};
    // The bat belongs to no owner: the height comes from the attack skill alone. It starts 150
    // units from an enemy it must come within 5 of, so it has to fly there.
    GVUnit* bat = namedUnit("bat", 1, Vec2(100, 300), ValueVector{Value(attack)});
    namedUnit("enemy", 0, Vec2(250, 300), {},
              ValueMap{{"head_position", Value(ValueMap{{"x", Value(0)}, {"y", Value(30)}})}});
    auto* strike = skillOf<GVSkillUnitAttack>(bat, "unit_attack");
    ASSERT_NE(strike, nullptr);
    ASSERT_TRUE(strike->manualTrigger());
    runFor(0.5f);
    // The full height would be 50. The bat may still be climbing after half a second, so the test
    // asks just for a clear rise.
    EXPECT_GT(bat->getHeight(), 1.0f);  // rising towards 20 + 30
}

TEST_F(PetsTest, LevelsReachThePets) {
    // A level-up before creation creates the pets at the new level.
    GVUnit* leader = owner(petRecord(ValueMap{}));
    // There is no create_on_init here, so the list is empty until the level-up from 1 to 2 fills
    // it.
    GVSkillUnitPet* skill = petSkill(leader);
    ASSERT_TRUE(skill->getPetList().empty());
    skill->levelUp();
    ASSERT_EQ(skill->getPetList().size(), 2u);
    for (GVUnit* pet : skill->getPetList()) {
        EXPECT_EQ(pet->getLevel(), 2);
        // A unit and its skills each hold a level of their own, so both are checked.
        EXPECT_EQ(pet->getSkill("zap")->getLevel(), 2);
    }
    // Once created, a set level reaches the pets' unit level and skills.
    skill->setLevel(3);
    for (GVUnit* pet : skill->getPetList()) {
        EXPECT_EQ(pet->getLevel(), 3);
        EXPECT_EQ(pet->getSkill("zap")->getLevel(), 3);
        // The follow skill takes the new level as well, not just the pet's other skills.
        EXPECT_EQ(pet->getFollowParentSkill()->getLevel(), 3);
    }
}

TEST_F(PetsTest, ArrangeGivesEachPetItsOwnSectorOfTheCircle) {
    const Vec2 point(400, 300);
    // Places in the ring are drawn at random. Fixed seeds make a failure repeatable, and five of
    // them try different draws.
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        GVUtils::seedRandom(seed);
        GVUnit* leader = owner(petRecord(ValueMap{{"create_on_init", Value(true)}}, 3));
        GVSkillUnitPet* skill = petSkill(leader);
        skill->arrangePets(point.x, point.y);
        for (size_t i = 0; i < 3; ++i) {
            // Home points are checked, not positions, because no frame runs after arrangePets and
            // the pets have yet to walk there.
            const Vec2 offset = skill->getPetList()[i]->getHomePoint() - point;
            const float radius = offset.length();
            // The ring runs from about 21 to 42 units around the point; the bounds leave a little
            // room for float error.
            EXPECT_GE(radius, 20.9f) << "seed " << seed << " pet " << i;
            EXPECT_LE(radius, 42.1f) << "seed " << seed << " pet " << i;
            double angle = std::atan2(offset.y, offset.x);
            // atan2 gives angles from -pi to pi. Moving the negative ones up by a full turn lets
            // them be compared with sectors counted from zero: -90 degrees becomes 270, which lies
            // in the third sector.
            if (angle < 0) angle += 2 * M_PI;
            const double sector = 2 * M_PI / 3;
            // Three pets get 120 degrees each and keep a tenth of that, 12 degrees, clear at both
            // edges. So pet 0 lies between 12 and 108 degrees, pet 1 between 132 and 228 and pet 2
            // between 252 and 348, which keeps neighbours at least 24 degrees apart.
            EXPECT_GT(angle, sector * i + 0.1 * sector - 1e-3) << "seed " << seed << " pet " << i;
            EXPECT_LT(angle, sector * (i + 1) - 0.1 * sector + 1e-3)
                << "seed " << seed << " pet " << i;
        }
    }
}

TEST_F(PetsTest, RouteWalkingOwnerTakesItsPetsToTheRallyPoint) {
    GVUnit* leader = owner(petRecord(ValueMap{{"create_on_init", Value(true)}}, 2),
                           ValueMap{{"speed", Value(30)}});
    // The walk type is set before the order, as the order is what passes the rally point on to the
    // pets.
    leader->setWalkType(GVUnit::WalkRouted);
    const Vec2 rally(260, 320);
    leader->moveToRally(false, false, rally);
    for (GVUnit* pet : petSkill(leader)->getPetList()) {
        // The rally point is about 63 units from the leader, and the distance is taken from that
        // point: the pets gather round the goal, not round where their owner stands now.
        const float distance = pet->getHomePoint().distance(rally);
        EXPECT_GE(distance, 20.9f);
        EXPECT_LE(distance, 42.1f);
        // No frame has run since the order, so moveToRally itself must set the pets walking.
        EXPECT_TRUE(pet->isMoving());
    }
}

// A unit an animated effect brings joins the pets of the skill its caller
// names, and follows the caller from where it came.
TEST_F(PetsTest, AnEffectsUnitJoinsTheCallersNamedPets) {
    // A count of 0 gives an empty pet list, so the one pet found later must be the effect's. The
    // id "pack" is the name that add_to_pet refers to.
    GVUnit* leader = owner(petRecord(ValueMap{{"id", Value("pack")}}, 0));
    GVSkillUnitPet* skill = petSkill(leader);
    ASSERT_NE(skill, nullptr);
    const ValueMap record{
        {"key", Value("fx_with_animation")},
        {"fx", Value(ValueMap{{"is_unit", Value(true)},
                              {"unit", Value("pup")},
                              {"army", Value(1)},
                              {"add_to_pet", Value("pack")}})}};
    GVCommonObject* effect =
        GVCommonObjectFactory::getInstance()->createObject(record, Vec2(230, 300), nullptr, leader);
    ASSERT_NE(effect, nullptr);
    // The caller is set before the effect enters the scene and starts to run, since "pack" names a
    // skill of the caller's.
    effect->caller = leader;
    scene->addChild(effect);
    runFor(0.1f);
    ASSERT_EQ(skill->getPetList().size(), 1u);
    GVUnit* pup = skill->getPetList()[0];
    EXPECT_EQ(pup->getName(), "pup");
    auto* follow = dynamic_cast<GVSkillUnitFollowParent*>(pup->getFollowParentSkill());
    ASSERT_NE(follow, nullptr);
    // A pet that joins this way has the same parent link as one the skill creates itself.
    EXPECT_EQ(follow->getParent(), skill);
}

TEST_F(PetsTest, DeadPetStaysListedUntilItLeavesPlay) {
    GVUnit* leader = owner(petRecord(ValueMap{{"create_on_init", Value(true)}}));
    GVSkillUnitPet* skill = petSkill(leader);
    GVUnit* first = skill->getPetList()[0];
    GVUnit* second = skill->getPetList()[1];
    skill->removeTarget(second);  // alive: stays
    kill(first);
    // Two covers both cases: removeTarget left the living pet in the list, and death alone did not
    // take the first one out.
    ASSERT_EQ(skill->getPetList().size(), 2u);
    first->remove(false);
    ASSERT_EQ(skill->getPetList().size(), 1u);
    EXPECT_EQ(skill->getPetList()[0], second);
}

TEST_F(PetsTest, OwnersDeathKillsThePetsAndCancelsTheirRespawns) {
    ValueMap respawn{{"key", Value("respawn")}, {"time", Value(1)}};
    // Works on a copy of the record and writes it back with the respawn added, so the pups keep
    // their follow and dummy skills.
    ValueMap pup = GameSettings::getInstance()->unitsSettings["pup"].asValueMap();
    pup["skills"].asValueVector().emplace_back(respawn);
    GameSettings::getInstance()->unitsSettings["pup"] = pup;
    struct Case {
        const char* name;
        bool destroy;
        bool petsDie;
    } cases[] = {{"destroy_pet_on_death", true, true}, {"pets kept", false, false}};
    for (const Case& c : cases) {
        GVUnit* leader = owner(petRecord(
            ValueMap{{"create_on_init", Value(true)}, {"destroy_pet_on_death", Value(c.destroy)}}));
        // A copy of the list, because the skill's own list can change as pets die and leave.
        const std::vector<GVUnit*> pets = petSkill(leader)->getPetList();
        for (GVUnit* pet : pets) {
            // The extra reference keeps the pet in memory for the checks made after it may have
            // left play.
            pet->retain();
            kept.push_back(pet);
        }
        // One pet is dead and waiting while the other lives, so the owner's death meets both
        // states at once.
        kill(pets[0]);  // waits for its respawn
        // A tenth of a second lets the respawn begin its wait but is far short of the one second
        // it takes.
        runFor(0.1f);
        ASSERT_TRUE(skillOf<GVSkillUnitRespawn>(pets[0], "respawn")->isPending()) << c.name;
        kill(leader);
        // No frame runs after the owner's death, so the living pet must die during that call or
        // not at all.
        EXPECT_EQ(pets[1]->isDead(), c.petsDie) << c.name << ": the living pup";
        // Twice the respawn time: a wait that was not called off has ended by now, and the pup is
        // alive again.
        runFor(2.0f);
        // The pup that waited to come back stays dead: its wait was called
        // off.
        EXPECT_EQ(pets[0]->isDead(), c.petsDie) << c.name;
        // A cancelled respawn may be gone from the unit or replaced by a dummy, and either counts.
        // When the pets are kept, the real skill must still be there.
        EXPECT_EQ(pets[0]->getSkillByKey("respawn") == nullptr ||
                      pets[0]->getSkillByKey("respawn")->isDummy(),
                  c.petsDie)
            << c.name;
    }
}

TEST_F(PetsTest, AnOwnerWhoseLifetimeEndsTakesItsPetsWithIt) {
    // The pet skill itself keeps its pets at a death; the end of a life
    // does not, whichever exit the life takes (the exit animation's ends
    // with the unit's removal, which empties its lists).
    struct Case {
        // The keys in exit are merged into the lifetime record and choose how the owner goes. The
        // empty map leaves both keys out, which gives the walk away.
        const char* name;
        ValueMap exit;
    } cases[] = {{"action_time", ValueMap{{"action_time", Value(0.0f)}}},
                 {"animation", ValueMap{{"animation", Value("leave")}}},
                 {"walk away", ValueMap{}}};
    for (const Case& c : cases) {
        ValueMap lifetime = c.exit;
        lifetime["key"] = "lifetime";
        // The owner lives for 0.1 seconds. The checks fall at 0.05, when the pet must be alive,
        // and at 0.55, when both must be dead.
        lifetime["cooldown"] = 0.1f;
        GVUnit* leader = namedUnit(
            "leader", 1, Vec2(200, 300),
            ValueVector{Value(petRecord(ValueMap{{"create_on_init", Value(true)}})), Value(lifetime)});
        const std::vector<GVUnit*> pets = petSkill(leader)->getPetList();
        ASSERT_EQ(pets.size(), 2u) << c.name;
        for (GVUnit* pet : pets) {
            pet->retain();
            kept.push_back(pet);
        }
        runFor(0.05f);
        EXPECT_FALSE(pets[0]->isDead()) << c.name;
        runFor(0.5f);
        for (GVUnit* pet : pets) EXPECT_TRUE(pet->isDead()) << c.name;
    }
}

// With the two flags left out, a pet reports its parent's position. They have to be set to false
// for it to report its own.
TEST_F(PetsTest, PetReportsItsParentsPositionUnlessToldOtherwise) {
    struct Case {
        const char* name;
        ValueMap follow;
        bool parents;
    } cases[] = {
        {"absent", ValueMap{}, true},
        {"false",
         ValueMap{{"use_parent_floor_position", Value(false)},
                  {"use_parent_real_position", Value(false)}},
         false},
    };
    for (const Case& c : cases) {
        // The case is const, so the key goes into a copy.
        ValueMap followRecord = c.follow;
        followRecord["key"] = "follow";
        GameSettings::getInstance()->unitsSettings["pup"] =
            ValueMap{{"health", Value(50)},
                     {"walk_type", Value(0)},
                     {"skills", Value(ValueVector{Value(followRecord)})}};
        GVUnit* leader = owner(petRecord(ValueMap{{"create_on_init", Value(true)}}, 1));
        GVUnit* pet = petSkill(leader)->getPetList()[0];
        // The pet stands 10 units to the side of its leader, so the two possible answers differ
        // and the check can tell them apart.
        const Vec2 expected = c.parents ? leader->getPosition() : pet->getPosition();
        EXPECT_EQ(pet->getTargetPosition(), expected) << c.name;
        EXPECT_EQ(pet->getAnchorWorldPosition(), expected) << c.name;
    }
}

// A pet owner of the player's beside the hero of a stage built by the
// game's loading road; its pets come only on its skill's start, a long way
// off, or when the lessons bring them out.
class LessonStagePetsTest : public gameplay_test::LessonStageFixture {
protected:
    void SetUp() override {
        // The pup record is in place before the base set-up runs, and TearDown goes the other way
        // round: the base first, then the settings.
        GameSettings::getInstance()->unitsSettings["pup"] =
            ValueMap{{"health", Value(50)},
                     {"walk_type", Value(0)},
                     {"skills", Value(ValueVector{Value(ValueMap{{"key", Value("follow")}})})}};
        LessonStageFixture::SetUp();
    }
    void TearDown() override {
        LessonStageFixture::TearDown();
        GameSettings::getInstance()->unitsSettings = unitsBefore;
    }
    // Gives null when the stage has no hero, and the tests assert on that before using the unit.
    GVUnit* leaderBesideTheHero() {
        GVUnit* hero = stage->getLayerEntities()->getHero();
        if (hero == nullptr) return nullptr;
        ValueVector pets;
        for (int i = 1; i <= 2; ++i) {
            pets.emplace_back(ValueMap{{"key", Value("pup")},
                                       {"position", Value(ValueMap{{"x", Value(10 * i)}, {"y", Value(0)}})}});
        }
        // Without create_on_init the owner begins with no pets, and the cooldown of 1000 keeps the
        // skill from starting during the test. Pets that do appear must come from the lessons.
        const ValueMap skill{{"key", Value("pet")},       {"id", Value("pack")},
                             {"pets", Value(pets)},       {"crate_on_passive", Value(true)},
                             {"cooldown", Value(1000)}};
        // The bundle's soldier, for a body a finger can find.
        ValueMap record = GameSettings::getInstance()->unitsSettings["soldier"].asValueMap();
        record["walk_type"] = 0;
        record["can_be_moved"] = true;
        record["skills"] = ValueVector{Value(skill)};
        // The unit is set active before it joins the layer and stands 40 units to the side of the
        // hero.
        GVUnit* unit = GVUnitFactory::getInstance()->createUnitWithConfig("leader", record, nullptr, 1, 0, 0, 1,
                                                                          hero->getPosition() + Vec2(40, 0));
        unit->setActive(true);
        stage->getLayerEntities()->addUnitToLayer(unit);
        return unit;
    }
    // Two move orders, each a tap on the owner and one on the ground ahead.
    void orderTwice(GVUnit* unit) {
        for (const Vec2& to : {Vec2(30, 0), Vec2(0, 20)}) {
            // The position is read afresh for each tap, as the unit may have moved since the one
            // before.
            tap(mapToWorld(unit->getPosition()));
            tap(mapToWorld(unit->getPosition() + to));
        }
    }

    static GVSkillUnitPet* petSkillOf(GVUnit* unit) { return dynamic_cast<GVSkillUnitPet*>(unit->getSkillByKey("pet")); }

    // Copied when the fixture is constructed, which is before SetUp runs, so the copy does not
    // hold the pup that SetUp writes.
    const ValueMap unitsBefore = GameSettings::getInstance()->unitsSettings;
};

TEST_F(LessonStagePetsTest, AMoveOrderedDuringTheLessonsBringsThePetsOutOnce) {
    ASSERT_TRUE(tutorial->isActive());
    GVUnit* leader = leaderBesideTheHero();
    ASSERT_NE(leader, nullptr);
    orderTwice(leader);
    // Two orders were given and each pet was made once: a second creation would show as 4.
    EXPECT_EQ(petSkillOf(leader)->getPetList().size(), 2u) << "the lessons running";

    // A stage with no lessons, built the same way.
    leaveStage();
    // A fatal failure inside enterStage returns from that helper alone. The wrapper ends the test
    // here too, before a half-built stage is used.
    ASSERT_NO_FATAL_FAILURE(enterStage(1));
    ASSERT_FALSE(stage->isTutorial());
    // The first leader belonged to the stage just left, so the pointer is replaced with a new
    // owner before it is used again.
    leader = leaderBesideTheHero();
    ASSERT_NE(leader, nullptr);
    orderTwice(leader);
    // The same taps give no pets here, so it is the running lessons that bring them out and not
    // the move order by itself.
    EXPECT_EQ(petSkillOf(leader)->getPetList().size(), 0u) << "no lessons";
}

}  // namespace
}  // namespace melee_test
