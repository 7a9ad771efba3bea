/*
 * Follows a tower's move from its start, by a long press or the menu, to its end. During the move
 * the tower is hidden and without soldiers, and a ghost stands in for it. Dragging the ghost
 * chooses a target, and performActionAt or the release of the touch then ends the move. With a
 * target the tower is built anew there and takes over gold, oil, card and skill levels; with no
 * target, or when the rebuild fails, the old tower returns to its place. Card settings, the
 * current action and the record of shown tips live in singletons, so tests that change them must
 * put them back.
 */
#include <gtest/gtest.h>

#include <memory>

#include "RelocationTestSupport.h"
#include "engine/base/Touch.h"
#include "game/core/GVGameplayActions.h"
#include "engine/text/Label.h"
#include "game/towers/RelocationChargeBar.h"
#include "game/meta/CardManager.h"
#include "game/meta/GameTutorial.h"
#include "game/uikit/GVUtils.h"

namespace towers_test {
namespace {

// Gives the card "card_press" the definition `card` and the collection
// state `state`; answers the card settings to put back.
ValueMap useCardPress(ValueMap card, ValueMap state, ValueMap extraSettings = {}) {
    // Only the settings come back to the caller. The collection state handed to load is not part
    // of the answer.
    CardManager* cards = CardManager::getInstance();
    const ValueMap saved = cards->getSettings();
    ValueMap settings = saved;
    settings["cards"] = ValueMap{{"card_press", Value(std::move(card))}};
    // Applied after "cards" has been set, so an extra entry with that key would replace the card
    // defined above.
    for (auto& [key, value] : extraSettings) settings[key] = value;
    cards->setSettings(settings);
    cards->load(ValueMap{{"cards", Value(ValueMap{{"card_press", Value(std::move(state))}})}});
    return saved;
}

constexpr float kStep = 1.0f / 60.0f;

// Soldiers, a terrain patch, a main attack at level 3 with a range, and
// two tiers of the card ability "k".
ValueMap movableTower() {
    // A new map on each call, so a test can add skills to its copy without touching the others.
    ValueMap attack =
        gameplay_test::skill("attack", 3, ValueMap{{"main", Value(true)}, {"range", Value(150)}});
    return ValueMap{
        {"soldiers", Value(ValueMap{{"max", Value(2)}, {"type", Value("t")}})},
        {"decal", Value(ValueMap{{"frame", Value(true)}})},
        {"skills", Value(ValueVector{Value(attack), unlockSkill("k"), unlockSkill("k_upgraded")})},
    };
}

// A touch in view coordinates far from every tower: its release is no tap.
engine::Touch* farTouch() {
    // The autorelease pool takes over the reference, so a caller can pass the result straight on
    // without releasing it.
    auto* touch = new engine::Touch();
    touch->autorelease();
    touch->setTouchInfo(0, 5.0f, 5.0f);
    return touch;
}

TEST_F(RelocationTest, HoldingChargesTheBarAndStartsTheMoveOnlyBetweenWaves) {
    struct Case {
        const char* name;
        bool buildPhase;
        bool tipShown;
        bool moves;
    };
    const Case cases[] = {
        {"build phase", true, true, true},
        {"fight phase", false, true, false},
        {"tip never shown", true, false, false},
    };
    // The step at which the press first lasts more than 1.0 s.
    int moveStep = 0;
    // Adds up the time step by step, so that rounding falls as it does in a sum of update times.
    // Sixty steps come to almost exactly 1.0, so whether step 60 or 61 is the first to pass it
    // depends on that rounding, and a plain division could be one off.
    for (float held = 0.0f; held <= 1.0f; held += kStep) ++moveStep;

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With the record cleared the relocation tip counts as not yet shown, and a press must
        // then not charge at all.
        if (!c.tipShown) GVNotificationController::getInstance()->resetShownRecord();
        scene->setPreWave(c.buildPhase);
        auto* tower = buildType("press_tower", movableTower());
        ASSERT_NE(tower, nullptr);
        ASSERT_NE(tower->getChargeBar(), nullptr);
        tower->press();
        // Runs five steps past the moment of the move, so that a refused hold that merely started
        // late would still be caught by the ghost check below.
        for (int step = 1; step <= moveStep + 5; ++step) {
            tower->update(kStep);
            // Nothing shows for the first three steps, 3 / 60 = 0.05 s, so a brief tap does not
            // flash the bar. It appears at step 4.
            const bool charging = c.moves && step > 3 && step < moveStep;
            if (step < moveStep) {
                EXPECT_EQ(tower->getChargeBar()->isShown(), charging) << "step " << step;
                EXPECT_FALSE(tower->isRelocating()) << "step " << step;
            }
            if (step == moveStep) {
                EXPECT_EQ(tower->isRelocating(), c.moves);
            }
        }
        EXPECT_EQ(tower->getRelocationGhost() != nullptr, c.moves);
        EXPECT_EQ(tower->isVisible(), !c.moves);
        if (c.moves) {
            // Progress may end up to two steps short of full, 2 / 60 or about 0.033.
            EXPECT_NEAR(tower->getChargeBar()->getProgress(), 1.0f, 2 * kStep);
            EXPECT_FALSE(tower->canAct());
            EXPECT_EQ(tower->getUnitCount(), 0);
            // The tower gives up its own ground while it moves, so its old place counts as free.
            EXPECT_TRUE(groundFree(Vec2(300, 300)));
        }
        // Ends the press, and with it the move if one is running, before the tower is taken away
        // and the next case builds on the same ground.
        tower->onTouchEnded(farTouch(), nullptr);
        layer->removeTower(tower);
        tower->destroyTower();
        // Marks the tip as shown again. Otherwise the cases and tests that follow would get towers
        // that refuse to charge.
        GVNotificationController::getInstance()->loadShownRecord(
            {{"tips", engine::Value(engine::ValueMap{{"tutorial_relocate_tower", engine::Value(true)}})}});
    }
}

TEST_F(RelocationTest, TheGhostKeepsItsSpotNearbyAndTurnsRedOverTakenGround) {
    auto* tower = buildType("press_tower", movableTower());
    ASSERT_NE(tower, nullptr);
    // Ground taken by another footprint from x 500 on.
    grid->setTowerFootprint(Vec2(535, 205), true);
    // The menu starts the move at once, with no hold and no updates.
    tower->performMenuAction("move_tower", "", 0);
    TowerGhost* ghost = tower->getRelocationGhost();
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->getParent(), top);
    EXPECT_TRUE(tower->isMoving());
    EXPECT_EQ(GVGameplayActions::getInstance()->getType(), GVGameplayActions::TowerMove);

    struct Step {
        const char* name;
        Vec2 to;
        Vec2 target;  // (0, 0): none
        Vec2 ghostAt;
        const char* kind;
        float hue;
    };
    // A footprint reaches 35 to each side, as 535 - 35 = 500 shows. At x = 465 the tower ends at
    // 500 and just fits; at 475 it would reach 510, into the taken ground.
    const Step steps[] = {
        {"free spot, snapped to its cell", Vec2(463, 207), Vec2(465, 205), Vec2(465, 205), "range",
         0.3f},
        {"taken, 10 points away: kept", Vec2(475, 205), Vec2(465, 205), Vec2(465, 205), "range",
         0.3f},
        {"taken, 20 points away: red", Vec2(485, 205), Vec2::ZERO, Vec2(485, 205), "red_color",
         0.0f},
        {"free again", Vec2(465, 205), Vec2(465, 205), Vec2(465, 205), "range", 0.3f},
    };
    // The steps share one ghost and depend on their order. The second keeps (465, 205) only
    // because the first chose it. In the third the drag is 485 - 465 = 20 away, so that target is
    // dropped and the ghost follows the drag.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        tower->dragRelocationGhost(s.to.x, s.to.y);
        EXPECT_EQ(tower->getRelocationTarget(), s.target);
        EXPECT_EQ(ghost->getPosition(), s.ghostAt);
        // Fetched again at each step, because a change of kind may come with a new range object.
        ASSERT_NE(ingame->getSelectionRange(), nullptr);
        EXPECT_EQ(ingame->getSelectionRange()->getKind(), s.kind);
        EXPECT_EQ(ingame->getSelectionMinRange()->getKind(),
                  std::string(s.kind) == "range" ? "range_min" : "range_min_red");
        EXPECT_FLOAT_EQ(ghost->getTargetHue(), s.hue);
        EXPECT_EQ(ingame->getSelectionRange()->getPosition(), ghost->getRangeCenter());
    }
    EXPECT_TRUE(GVGameplayActions::getInstance()->isDragging());
    // The current action outlives the test's tower unless it is ended here.
    GVGameplayActions::getInstance()->cancelAction(true);
}

TEST_F(RelocationTest, AFinishedMoveRebuildsTheTowerWithWhatWasSpentOnIt) {
    auto* tower = buildType("press_tower", movableTower());
    ASSERT_NE(tower, nullptr);
    tower->setCounted(true);
    tower->setGoldSpent(120);
    tower->setOilSpent(30);
    tower->setCardKey("card_press");
    // False does not mean that the level is lost: the moved tower reports "k" at 2 further down.
    EXPECT_FALSE(tower->setSkillLevel("k", 2, 3));
    // A tier the new tower has no skill for is skipped, the rest applies.
    ValueMap levels = tower->getSkillLevels();
    levels["ghost_ability"] = 1;
    tower->setSkillLevels(levels);
    // Holding the old soldiers keeps their memory from being reused, so a new soldier cannot share
    // an address with an old one and the comparison below is sound.
    const GVRetainedList<GVUnit> oldSoldiers = tower->getUnits();

    tower->performMenuAction("move_tower", "", 0);
    // The drag has to come first, since it sets the target. A tap on free ground without it would
    // put the tower back.
    tower->dragRelocationGhost(465, 205);
    ASSERT_TRUE(GVGameplayActions::getInstance()->performActionAt(465, 205));

    EXPECT_TRUE(tower->isRemoved());
    // The cast gives null both when nothing stands there and when the tower is of another type.
    auto* moved = dynamic_cast<PressTower*>(standingAt(Vec2(465, 205)));
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->getGoldSpent(), 120);
    EXPECT_EQ(moved->getOilSpent(), 30);
    EXPECT_EQ(moved->getCardKey(), "card_press");
    EXPECT_TRUE(moved->isCounted());
    EXPECT_EQ(moved->getSkillLevels().at("k").asInt(), 2);
    // Level 2 of "k" is the "k_upgraded" tier, so carrying the level over has to apply that unlock
    // on the new tower as well.
    ASSERT_NE(unlockOf(moved, "k_upgraded"), nullptr);
    EXPECT_TRUE(unlockOf(moved, "k_upgraded")->applied);
    EXPECT_EQ(moved->getSkill("attack")->getLevel(), 3);
    // New soldiers, at the level of the old main attack.
    const GVRetainedList<GVUnit> soldiers = moved->getUnits();
    EXPECT_EQ(soldiers.size(), 2u);
    for (GVUnit* unit : soldiers) {
        EXPECT_EQ(std::count(oldSoldiers.begin(), oldSoldiers.end(), unit), 0);
        EXPECT_EQ(unit->getLevel(), 3);
    }
    EXPECT_TRUE(groundFree(Vec2(300, 300)));
    EXPECT_FALSE(groundFree(Vec2(465, 205)));
    EXPECT_FALSE(moved->isMoving());
    EXPECT_TRUE(moved->canAct());
}

// The card's base skill is an untyped unlock that the tower applies at
// once and does not keep: the moved tower takes the card's skills afresh.
TEST_F(RelocationTest, AMovedTowerTakesItsCardsSkillsAfresh) {
    CardManager* cards = CardManager::getInstance();
    const ValueMap savedSettings = useCardPress(
        ValueMap{{"type", Value(5)}, {"base_skill", Value(ValueMap{{"key", Value("base")}})}},
        ValueMap{{"level", Value(1)}, {"purchased", Value(1)}},
        ValueMap{{"cards_base_skill_progression",
                  Value(ValueMap{{"card_press", Value(ValueMap{{"1", Value(1)}})}})}});
    ValueMap definition = movableTower();
    // The base skill itself is not kept, so its effect is observed through this unlock, whose
    // applied flag stays readable.
    definition["skills"].asValueVector().push_back(unlockSkill("base_upgraded"));
    auto* tower = buildType("press_tower", definition);
    ASSERT_NE(tower, nullptr);
    tower->setCardKey("card_press");
    tower->setCardUnlocks(cards->getCardSkillsData("card_press", true));
    ASSERT_TRUE(unlockOf(tower, "base_upgraded")->applied);

    tower->performMenuAction("move_tower", "", 0);
    tower->dragRelocationGhost(465, 205);
    ASSERT_TRUE(GVGameplayActions::getInstance()->performActionAt(465, 205));
    auto* moved = dynamic_cast<PressTower*>(standingAt(Vec2(465, 205)));
    // The settings must last until the move is done, because the new tower reads its card again.
    // They go back before the assertions, which could leave the test early.
    cards->setSettings(savedSettings);
    ASSERT_NE(moved, nullptr);
    EXPECT_TRUE(unlockOf(moved, "base_upgraded")->applied);
}

// The card's offer read afresh for the moved tower describes the purchase
// after the tiers already bought.
TEST_F(RelocationTest, AMovedTowerOffersTheTierAfterTheOnesBought) {
    CardManager* cards = CardManager::getInstance();
    const ValueMap savedSettings = useCardPress(
        ValueMap{{"type", Value(5)},
                 {"unlockable_skills",
                  Value(ValueVector{Value(ValueMap{{"key", Value("k")}, {"type", Value("ability")}}),
                                    Value(ValueMap{{"key", Value("j")}})})}},
        ValueMap{{"level", Value(1)}, {"purchased", Value(1)}, {"skill_1_level", Value(3)}});
    auto* tower = buildType("press_tower", movableTower());
    ASSERT_NE(tower, nullptr);
    tower->setCardKey("card_press");
    tower->setCardUnlocks(cards->getCardSkillsData("card_press", true));
    tower->setSkillLevel("k", 1, 3);
    // Levels 1 and 2 are the tiers "k" and "k_upgraded", so the next purchase is level 3 under the
    // key "k_upgraded_2".
    tower->setSkillLevel("k", 2, 3);

    tower->performMenuAction("move_tower", "", 0);
    tower->dragRelocationGhost(465, 205);
    ASSERT_TRUE(GVGameplayActions::getInstance()->performActionAt(465, 205));
    auto* moved = dynamic_cast<PressTower*>(standingAt(Vec2(465, 205)));
    ASSERT_NE(moved, nullptr);
    ASSERT_EQ(moved->getCardUnlocks().size(), 1u);
    // A copy, so the offer can be checked after the settings have been put back.
    const ValueMap offer = moved->getCardUnlocks()[0].asValueMap();
    cards->setSettings(savedSettings);
    EXPECT_EQ(offer.at("key").asString(), "k_upgraded_2");
    EXPECT_EQ(offer.at("skillLevel").asInt(), 3);
}

TEST_F(RelocationTest, AMoveWithoutASpotPutsTheTowerBackWithoutItsPatch) {
    struct Case {
        const char* name;
        bool byHold;  // else by the menu, dropped by a cancel
    };
    for (const Case& c :
         {Case{"released after a hold", true}, Case{"menu move cancelled", false}}) {
        SCOPED_TRACE(c.name);
        auto* tower = buildType("press_tower", movableTower());
        ASSERT_NE(tower, nullptr);
        ASSERT_TRUE(tower->hasTerrainPatch());
        // Kept so that the old soldiers stay alive and can be told apart from those made on the
        // return.
        GVRetainedList<GVUnit> before = tower->getUnits();
        if (c.byHold) {
            tower->press();
            for (int i = 0; i < 70 && !tower->isRelocating(); ++i) tower->update(kStep);
            ASSERT_TRUE(tower->isRelocating());
            // The ghost was never dragged, so there is no target and the release sends the tower
            // back.
            tower->onTouchEnded(farTouch(), nullptr);
        } else {
            tower->performMenuAction("move_tower", "", 0);
            ASSERT_NE(tower->getRelocationGhost(), nullptr);
            GVGameplayActions::getInstance()->cancelAction(true);
        }
        EXPECT_EQ(tower->getRelocationGhost(), nullptr);
        EXPECT_FALSE(tower->isRelocating());
        EXPECT_FALSE(tower->isMoving());
        EXPECT_TRUE(tower->isVisible());
        EXPECT_TRUE(tower->canAct());
        EXPECT_FALSE(tower->hasTerrainPatch()) << "the patch went with the move";
        EXPECT_FALSE(groundFree(Vec2(300, 300)));
        GVRetainedList<GVUnit> after = tower->getUnits();
        EXPECT_EQ(after.size(), 2u);
        for (GVUnit* unit : after) {
            // The soldiers are made anew even though the tower is the same object: again two, and
            // none of them from before.
            EXPECT_EQ(std::count(before.begin(), before.end(), unit), 0);
        }
        layer->removeTower(tower);
        tower->destroyTower();
    }
}

// A tower type whose second construction fails, as a type missing from the
// data would when the tower is rebuilt.
class OnceTower : public PressTower {
public:
    // Shared by all instances, because the rebuild creates a second object. A test has to set it
    // to 0 before building its first tower.
    static inline int built = 0;
    // The first call raises the count to 1 and builds as usual. The second raises it to 2 and
    // answers false before GVTower::init is reached.
    bool init(ValueMap& definition, gvTerrainType terrain, const Vec2& position,
              const Vec2& rally) override {
        return ++built == 1 && GVTower::init(definition, terrain, position, rally);
    }
};

TEST_F(RelocationTest, ATowerThatCannotBeRebuiltStaysWhereItStood) {
    // Registered under a type name of its own, so the rebuild creates an OnceTower again and meets
    // the failing init.
    GVTowerFactory::getInstance()->registerCreator("once_tower", &createBasicInstance<OnceTower>);
    OnceTower::built = 0;
    auto* tower = buildType<OnceTower>("once_tower", movableTower());
    ASSERT_NE(tower, nullptr);
    tower->setGoldSpent(90);
    tower->performMenuAction("move_tower", "", 0);
    tower->dragRelocationGhost(465, 205);

    EXPECT_TRUE(GVGameplayActions::getInstance()->performActionAt(465, 205));

    // The old tower must not be given up until the new one exists, so after the failure the same
    // object stands in its place with its gold and soldiers.
    EXPECT_FALSE(tower->isRemoved());
    EXPECT_EQ(standingAt(Vec2(300, 300)), tower);
    EXPECT_EQ(standingAt(Vec2(465, 205)), nullptr);
    EXPECT_EQ(tower->getGoldSpent(), 90);
    EXPECT_TRUE(tower->isVisible());
    EXPECT_TRUE(tower->canAct());
    EXPECT_EQ(tower->getUnitCount(), 2);
    EXPECT_FALSE(groundFree(Vec2(300, 300)));
    EXPECT_TRUE(groundFree(Vec2(465, 205)));
}

TEST_F(RelocationTest, ATapOnTakenGroundKeepsTheMovePending) {
    auto* tower = buildType("press_tower", movableTower());
    ASSERT_NE(tower, nullptr);
    tower->performMenuAction("move_tower", "", 0);
    // The tower's own old place is free again; a second tower's is not.
    auto* other = buildType("press_tower", movableTower(), Vec2(100, 100));
    ASSERT_NE(other, nullptr);

    // False means the tap did not end the action: ghost and move both remain, and the player can
    // tap elsewhere.
    EXPECT_FALSE(GVGameplayActions::getInstance()->performActionAt(100, 100));
    EXPECT_NE(tower->getRelocationGhost(), nullptr);
    EXPECT_EQ(GVGameplayActions::getInstance()->getType(), GVGameplayActions::TowerMove);

    // A free tap while the drag chose no spot: back in place.
    EXPECT_TRUE(GVGameplayActions::getInstance()->performActionAt(465, 205));
    // The tap answered true although the tower did not move. The result tells that the action is
    // over, not that the tower has a new place.
    EXPECT_EQ(standingAt(Vec2(300, 300)), tower);
    EXPECT_TRUE(tower->isVisible());
    EXPECT_FALSE(groundFree(Vec2(300, 300)));
}

}  // namespace
}  // namespace towers_test
