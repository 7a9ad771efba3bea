// Spawning on death: no spawns near the path's ends, the rhythm and
// distance of spawns around the place of death (and the stage counting the
// dying unit meanwhile), a soldier's substitute, the pets handed to the unit
// that takes the owner's place, and the step delay of the objects variant.
#include <cmath>
#include <cstdlib>

#include "../MovementTestSupport.h"
#include "game/core/GVExoSkeletonAttachPoint.h"
#include "game/settings/GameSettings.h"
#include "game/skills/movement/spawning/GVSkillUnitSpawnObjectsOnDeath.h"
#include "game/skills/movement/spawning/GVSkillUnitSpawnUnitOnDeath.h"
#include "game/skills/unit/GVSkillUnitPet.h"
#include "game/towers/GVTower.h"
#include "game/towers/GVTowerFactory.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnitFactory.h"

namespace movement_test {
namespace {

// Kills units that carry a death skill and counts what appears in the layer, at the times the
// skill's keys give. The fixture registers a standing "mite" type, builds the dying enemy on lane
// 0 and collects the mites found in army 0. Most checks wait a little past the moment a spawn is
// due, so that the step which makes it has run. Tests that look at an owner after it has left the
// stage retain it first and release it at the end.
class SpawnOnDeathTest : public MovementTest {
protected:
    void SetUp() override {
        MovementTest::SetUp();
        // The spawns stand where they land: a path walker with no entrance
        // of its own has no lane yet and would leave the stage at its first
        // step.
        GameSettings::getInstance()->unitsSettings["mite"] =
            ValueMap{{"health", Value(20)}, {"walk_type", Value(0)}};
    }
    // An enemy walking lane 0 at `node` with the death skill `skill`.
    GVUnit* dying(ValueMap skill, int node) {
        GVUnit* unit = make(ValueMap{{"health", Value(100)},
                                     {"walk_type", Value(1)},
                                     {"skills", Value(ValueVector{Value(skill)})}},
                            0, 0, 1, level_test::nodePoint(0, node));
        unit->setPathPosition(gvDataPath{0, 0, node});
        layer->addUnitToLayer(unit);
        return unit;
    }
    // Returns a fresh list, so the mites can be removed while looping over it.
    std::vector<GVUnit*> mites() const {
        std::vector<GVUnit*> found;
        for (GVUnit* unit : layer->getUnitsOfArmy(0)) {
            if (unit->getName() == "mite") found.push_back(unit);
        }
        return found;
    }
    static ValueMap relative(int quantity) {
        return ValueMap{{"key", Value("spawn_unit_on_death")},
                        {"unit", Value("mite")},
                        {"quantity", Value(quantity)},
                        {"use_relative_position", Value(true)}};
    }
};

TEST_F(SpawnOnDeathTest, NoSpawnsWhenDyingInsideTheSafeNodes) {
    struct Case {
        int node;
        size_t spawned;
    } cases[] = {{2, 0}, {3, 1}};
    // The limit is exclusive: with three safe nodes, a death at node 2 spawns nothing and one at
    // node 3 spawns a mite.
    for (const Case& c : cases) {
        ValueMap skill = relative(1);
        skill["safe_nodes_start"] = 3;
        GVUnit* unit = dying(skill, c.node);
        unit->die(false, false, false, true);
        EXPECT_TRUE(unit->isDead());
        // The wait gives a spawn time to appear, so that a count of zero means it was withheld and
        // not merely late.
        runFor(0.1f);
        EXPECT_EQ(mites().size(), c.spawned) << "death at node " << c.node;
        // Both cases share one layer, so a mite left behind would be added to the next count.
        for (GVUnit* mite : mites()) mite->remove(false);
    }
}

TEST_F(SpawnOnDeathTest, RelativeSpawnsComeAQuarterSecondApartFiveToSevenNodesAway) {
    GVUnit* unit = dying(relative(3), 20);
    unit->die(false, false, false, true);
    EXPECT_TRUE(unit->isSpawningOnDeath()) << "the stage counts the dying unit";
    // The waits add up to 0.05, 0.30 and 0.55 s, while the spawns are due at 0, 0.25 and 0.5 s, so
    // each check comes 0.05 s after its spawn.
    const std::pair<float, size_t> expected[] = {{0.05f, 1}, {0.25f, 2}, {0.25f, 3}};
    for (const auto& [wait, count] : expected) {
        runFor(wait);
        EXPECT_EQ(mites().size(), count) << "after another " << wait << " s";
    }
    EXPECT_FALSE(unit->isSpawningOnDeath()) << "the mark goes with the last spawn";
    for (GVUnit* mite : mites()) {
        // Nodes lie 8 units apart along x, so x = 200 is node 25, five away from the place of
        // death. Rounding takes up small float errors.
        const int node = static_cast<int>(std::lround(mite->getPositionX() / 8.0f));
        // The absolute difference accepts both directions: nodes 13 to 15 behind the place of
        // death and 25 to 27 ahead of it.
        EXPECT_GE(std::abs(node - 20), 5) << "node " << node;
        EXPECT_LE(std::abs(node - 20), 7) << "node " << node;
    }
}

TEST_F(SpawnOnDeathTest, DestroyMeWaitsForTheLastSpawn) {
    ValueMap skill = relative(2);
    skill["destroy_me"] = true;
    GVUnit* unit = dying(skill, 20);
    // The skill takes the unit off the stage during the run, and this reference keeps it readable
    // for `isRemoved` afterwards.
    unit->retain();
    unit->die(false, false, false, true);
    // The second spawn is due at 0.25 s, so by now both the spawning and the removal must be over.
    // A removal that came with the first spawn would show as a count of one.
    runFor(0.6f);
    EXPECT_EQ(mites().size(), 2u);
    EXPECT_TRUE(unit->isRemoved());
    unit->release();
}

TEST_F(SpawnOnDeathTest, SubstituteHoldsThePlaceUntilTheOwnerMayRespawn) {
    GVUnit* soldier = unitAt(0, Vec2(200, 300),
                             {Value(ValueMap{{"key", Value("spawn_unit_on_death")},
                                             {"unit", Value("mite")},
                                             {"has_respawn", Value(true)}})});
    // `die` is called directly and no damage is dealt, so the health is emptied by hand first.
    soldier->setHealth(0);
    soldier->die(false, false, false, true);
    EXPECT_FALSE(soldier->isDeathAnnounced()) << "the death is refused";
    EXPECT_FALSE(soldier->isVisible());
    runFor(0.05f);
    auto* skill = dynamic_cast<GVSkillUnitSpawnUnitOnDeath*>(
        soldier->getSkillByKey("spawn_unit_on_death"));
    ASSERT_NE(skill, nullptr);
    GVUnit* substitute = skill->getSubstitute();
    ASSERT_NE(substitute, nullptr);
    // The substitute is set at the soldier's target point, not at its position.
    EXPECT_EQ(substitute->getPosition(), soldier->getTargetPosition());
    EXPECT_FALSE(soldier->isWaitingForRespawn());
    // Removing the substitute must mark the owner at once, as no step runs before the next check.
    substitute->remove(false);
    EXPECT_TRUE(soldier->isWaitingForRespawn());
    // The skill has to let go of its pointer here, or it would go on naming a unit that has left
    // the stage.
    EXPECT_EQ(skill->getSubstitute(), nullptr);
}

// A barracks soldier (its tower has no door, so a soldier the tower brings
// back comes out at once): its substitute stands in while it waits hidden,
// unhealed, marked at its death with "allow_respawn_cooldown", else when the
// substitute leaves.
TEST_F(SpawnOnDeathTest, ATowerSoldierWaitsHiddenWhileItsSubstituteStandsIn) {
    // Each round builds its own tower and soldier; the flag changes only when the soldier is
    // marked as waiting, not how long it stays hidden.
    for (const bool markAtOnce : {true, false}) {
        SCOPED_TRACE(markAtOnce ? "allow_respawn_cooldown" : "marked when the substitute leaves");
        GVTower* tower = GVTowerFactory::getInstance()->createTower(
            "barracks", {}, 1, 1, Vec2(400, 200), Vec2(380, 250));
        ASSERT_NE(tower, nullptr);
        scene->addChild(tower);
        const ValueMap skill{{"key", Value("spawn_unit_on_death")},
                             {"unit", Value("mite")},
                             {"has_respawn", Value(true)},
                             {"action_time", Value(0.5f)},
                             {"allow_respawn_cooldown", Value(markAtOnce)}};
        // The factory is used directly because the soldier must be created with its tower.
        GVUnit* soldier = GVUnitFactory::getInstance()->createUnitWithConfig(
            "grunt",
            ValueMap{{"health", Value(100)},
                     {"walk_type", Value(0)},
                     {"skills", Value(ValueVector{Value(skill)})}},
            tower, 1, 0, 0, 1, Vec2(200, 300));
        ASSERT_NE(soldier, nullptr);
        // Held until the end of the round, since the soldier is still questioned after its death
        // and is removed before the last release.
        soldier->retain();
        layer->addUnitToLayer(soldier);
        // Layer and tower are joined separately: the layer runs the soldier, and the tower must
        // know it as one of its own to be able to bring it back.
        tower->addUnit(soldier);

        // Damage of 1000 against 100 health sends the soldier through the ordinary route to death,
        // unlike the direct `die` calls elsewhere.
        soldier->receiveDamage(1000, 3, 0, nullptr, nullptr, 0.0f);
        EXPECT_FALSE(soldier->isVisible());
        // Asked before any step has run, so with the flag on the mark must be set during the death
        // itself.
        EXPECT_EQ(soldier->isWaitingForRespawn(), markAtOnce);
        // The action time is 0.5 s. This wait ends at 0.3 s, before the substitute is due, and the
        // next one ends at 0.6 s, after it.
        runFor(0.3f);
        EXPECT_FALSE(soldier->isVisible()) << "not brought back by its tower";
        EXPECT_LT(soldier->getHealth(), soldier->getMaxHealth());
        auto* death = dynamic_cast<GVSkillUnitSpawnUnitOnDeath*>(
            soldier->getSkillByKey("spawn_unit_on_death"));
        ASSERT_NE(death, nullptr);
        EXPECT_EQ(death->getSubstitute(), nullptr) << "not before the action time";
        runFor(0.3f);
        GVUnit* substitute = death->getSubstitute();
        ASSERT_NE(substitute, nullptr);
        EXPECT_NE(tower->findUnitByName("mite"), nullptr) << "it joins the tower";
        EXPECT_FALSE(soldier->isVisible());

        substitute->remove(false);
        // True in both rounds by now: either the mark was set at death and has lasted, or the
        // substitute's leaving has just set it.
        EXPECT_TRUE(soldier->isWaitingForRespawn());
        EXPECT_FALSE(soldier->isVisible());
        EXPECT_EQ(tower->findUnitByName("mite"), nullptr) << "the tower drops the substitute";
        EXPECT_EQ(death->getSubstitute(), nullptr);
        // The soldier goes before its tower, so the next round starts with neither of them on the
        // stage.
        soldier->remove(false);
        soldier->release();
        tower->removeFromParent();
    }
}

// The effects on a unit spawned behind the owner: one riding an attach
// point of its skeletal body and one on the unit itself, both made with
// the spawned unit as their source.
TEST_F(SpawnOnDeathTest, EffectsOnTheSpawnedUnitHaveItAsTheirSource) {
    // A body with no parts and no animations is enough to give the mite a skeleton for an effect
    // to attach to. It has to be registered before the mite is spawned.
    GVUtils::registerExoSkeletonData(
        ValueMap{{"parts", Value(ValueVector{})}, {"animations", Value(ValueVector{})}},
        "mite_body");
    // This adds to the entry made in `SetUp`, so the mite keeps its health and stays a standing
    // unit.
    GameSettings::getInstance()->unitsSettings["mite"].asValueMap()["animations"] =
        ValueMap{{"exoskeleton_key", Value("mite_body")}};
    // The creator passes the source it receives straight on to the object, so the checks at the
    // end read what the skill handed over.
    GVCommonObjectFactory::getInstance()->registerObject(
        "fx_node", [](const ValueMap& record, const Vec2& at, GVTarget* target,
                      GVGameObject* source) {
            return GVCommonObject::create(record, at, target, source);
        });
    const ValueVector fx{
        Value(ValueMap{{"key", Value("fx_node")}, {"attach_point", Value("head")}}),
        Value(ValueMap{{"key", Value("fx_node")}, {"z", Value(2)}})};
    GVUnit* unit = dying(ValueMap{{"key", Value("spawn_on_death_with_effect")},
                                  {"unit", Value("mite")},
                                  {"fx", Value(fx)}},
                         20);
    unit->die(false, false, false, true);
    runFor(0.05f);
    ASSERT_EQ(mites().size(), 1u);
    GVUnit* mite = mites().front();
    ASSERT_NE(mite->getExoSkeleton(), nullptr);
    GVCommonObject* riding = nullptr;
    GVCommonObject* onUnit = nullptr;
    // The two effects sit at different depths: the riding one is a child of an attach point, the
    // other a direct child of the mite.
    for (engine::Node* child : mite->getChildren()) {
        if (auto* point = dynamic_cast<GVExoSkeletonAttachPoint*>(child)) {
            ASSERT_EQ(point->getChildrenCount(), 1u);
            riding = dynamic_cast<GVCommonObject*>(point->getChildren().front());
        }
        if (auto* object = dynamic_cast<GVCommonObject*>(child)) onUnit = object;
    }
    ASSERT_NE(riding, nullptr);
    ASSERT_NE(onUnit, nullptr);
    EXPECT_EQ(riding->source.get(), mite);
    EXPECT_EQ(onUnit->source.get(), mite);
    mite->remove(false);
    // The factory is shared, so the creator registered for this test is replaced with null.
    GVCommonObjectFactory::getInstance()->registerObject("fx_node", nullptr);
}

TEST_F(SpawnOnDeathTest, HeirInTheOwnersPlaceTakesOverItsPets) {
    const auto pupAt = [](float y) {
        return Value(ValueMap{{"key", Value("pup")},
                              {"position", Value(ValueMap{{"x", Value(0)}, {"y", Value(y)}})}});
    };
    GameSettings::getInstance()->unitsSettings["pup"] =
        ValueMap{{"health", Value(20)},
                 {"walk_type", Value(0)},
                 {"skills", Value(ValueVector{Value(ValueMap{{"key", Value("follow")}})})}};
    // The heir's own pet skill lists no pets and does not ask for them at creation. Whatever it
    // holds later comes from the takeover or from "override_pets".
    GameSettings::getInstance()->unitsSettings["heir"] =
        ValueMap{{"health", Value(50)},
                 {"walk_type", Value(0)},
                 {"skills", Value(ValueVector{Value(ValueMap{{"key", Value("pet")}})})}};
    // One entry against the owner's two pups, so the checks can tell the heir's list of pets to
    // make from the pets it has taken over.
    const ValueVector heirsOwn{pupAt(5)};
    struct Case {
        const char* name;
        bool keep;
        bool switchedOff;
        // The pet skill is told to destroy its pets on death. Listed first, it could act before
        // the spawning skill has claimed them, so both orders are tried.
        bool petsListedFirst;
    } cases[] = {
        {"keep_pet", true, false, false},
        {"keep_pet from a switched-off pet skill", true, true, false},
        {"keep_pet with the pet skill listed first", true, false, true},
        {"without keep_pet", false, false, false},
    };
    for (const Case& c : cases) {
        const ValueMap spawn{{"key", Value("spawn_unit_on_death")},
                             {"unit", Value("heir")},
                             {"use_unit_position", Value(true)},
                             {"keep_pet", Value(c.keep)},
                             {"override_pets", Value(true)},
                             {"pets", Value(heirsOwn)},
                             {"death_animation", Value("burst")},
                             {"y_adjust", Value(12.0f)}};
        const ValueMap pack{{"key", Value("pet")},
                            {"create_on_init", Value(true)},
                            {"destroy_pet_on_death", Value(true)},
                            {"pets", Value(ValueVector{pupAt(14), pupAt(-14)})}};
        GVUnit* unit = unitAt(0, Vec2(200, 300),
                              c.petsListedFirst ? ValueVector{Value(pack), Value(spawn)}
                                                : ValueVector{Value(spawn), Value(pack)});
        unit->retain();
        auto* old = dynamic_cast<GVSkillUnitPet*>(unit->getSkillByKey("pet"));
        ASSERT_NE(old, nullptr);
        // A switched-off pet skill must still hand over its pets, and the heir's skill must then
        // be switched off as well.
        old->setDummy(c.switchedOff);
        // The list retains the pups, so they can still be asked whether they died after the owner
        // and its skill are gone.
        const GVRetainedList<GVUnit> pups = old->getPets();
        ASSERT_EQ(pups.size(), 2u);

        unit->die(false, false, false, true);
        // Checked before any step, so the animation name must be set within `die`; the height is
        // read only after the spawn has run.
        EXPECT_EQ(unit->getDeathAnimationName(), "burst") << c.name;
        runFor(0.05f);
        EXPECT_EQ(unit->getHeight(), 12.0f) << c.name;
        GVUnit* heir = nullptr;
        for (GVUnit* candidate : layer->getUnitsOfArmy(0)) {
            if (candidate->getName() == "heir") heir = candidate;
        }
        ASSERT_NE(heir, nullptr) << c.name;
        auto* taking = dynamic_cast<GVSkillUnitPet*>(heir->getSkillByKey("pet"));
        ASSERT_NE(taking, nullptr);
        // The pups must be dead exactly when they were not kept.
        for (GVUnit* pup : pups) EXPECT_EQ(pup->isDead(), !c.keep) << c.name;
        if (c.keep) {
            // The very same units in the same order, not new pups made to match.
            EXPECT_EQ(taking->getPetList(), pups.items()) << c.name;
            EXPECT_TRUE(taking->isCreated()) << c.name;
            EXPECT_EQ(taking->isDummy(), c.switchedOff) << c.name;
            // The heir has two living pets, yet its data holds the single entry from
            // "override_pets" and not the owner's two.
            EXPECT_EQ(taking->getData()["pets"].asValueVector().size(), 1u) << c.name;
            for (GVUnit* pup : pups) {
                auto* follow = dynamic_cast<GVSkillUnitFollowParent*>(pup->getFollowParentSkill());
                ASSERT_NE(follow, nullptr);
                // Each pup must follow the heir's skill from now on; a link to the old one would
                // tie it to a unit that is leaving.
                EXPECT_EQ(follow->getParent(), taking) << c.name;
            }
        } else {
            EXPECT_TRUE(taking->getPetList().empty()) << c.name;
        }
        // Clears the army, so that the search for the heir in the next case cannot find this one.
        for (GVUnit* other : layer->getUnitsOfArmy(0)) other->remove(false);
        unit->release();
    }
}

TEST_F(SpawnOnDeathTest, ObjectsLeaveAtEachStepDelay) {
    ValueMap object = fxProbe();
    object["layer"] = "entities";
    GVUnit* unit = dying(ValueMap{{"key", Value("spawn_on_death")},
                                  {"quantity", Value(4)},
                                  {"spawn_step_delay", Value(0.2f)},
                                  {"object", Value(object)}},
                         20);
    unit->die(false, false, false, true);
    // The running times are 0.05, 0.25, 0.45, 0.65 and 1.15 s against objects due at 0, 0.2, 0.4
    // and 0.6 s. The last, longer wait shows that no fifth object follows.
    const std::pair<float, size_t> expected[] = {
        {0.05f, 1}, {0.2f, 2}, {0.2f, 3}, {0.2f, 4}, {0.5f, 4}};
    for (const auto& [wait, count] : expected) {
        runFor(wait);
        EXPECT_EQ(effects.size(), count) << "after another " << wait << " s";
    }
}

// With "destroy_me" the owner leaves with its last object, even when that
// one and the removal fall on the same instant.
TEST_F(SpawnOnDeathTest, ObjectsOfAnOwnerThatGoesAllLeave) {
    // With one object, the first is also the last, so it falls together with the removal; with
    // three, the removal has to wait through two delays.
    for (const int quantity : {1, 3}) {
        SCOPED_TRACE(quantity);
        // The recorded effects pile up across rounds, and the count below is for one round alone.
        effects.clear();
        ValueMap object = fxProbe();
        object["layer"] = "entities";
        GVUnit* unit = dying(ValueMap{{"key", Value("spawn_on_death")},
                                      {"quantity", Value(quantity)},
                                      {"spawn_step_delay", Value(0.2f)},
                                      {"destroy_me", Value(true)},
                                      {"object", Value(object)}},
                             20);
        unit->retain();
        unit->die(false, false, false, true);
        // One object gives a wait of 0.1 s and three give 0.5 s, in each case 0.1 s after the last
        // object is due.
        runFor(0.1f + 0.2f * static_cast<float>(quantity - 1));
        EXPECT_EQ(effects.size(), static_cast<size_t>(quantity));
        EXPECT_TRUE(unit->isRemoved());
        unit->release();
    }
}

}  // namespace
}  // namespace movement_test
