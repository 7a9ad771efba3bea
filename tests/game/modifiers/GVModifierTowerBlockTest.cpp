/*
 * Checks how blocked and silenced towers answer taps and when they may act again, and draws the
 * hit flash to compare pixels. The tower tests put a tower on the stage, apply a modifier and tap
 * it: a tap goes to the modifier while that one claims it, and otherwise selects the tower.
 * Delayed releases need actions to run, whereas a silence's safe time passes in modifier steps.
 * The flash test swaps the director's window and the file search paths for its own and puts them
 * back afterwards.
 */
#include <gtest/gtest.h>

#include "ControlTestSupport.h"
#include "RendererTestSupport.h"
#include "SceneGraphTestSupport.h"
#include "engine/2d/RenderTexture.h"
#include "engine/2d/Sprite.h"
#include "engine/base/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Texture2D.h"
#include "game/modifiers/GVModifierSilence.h"
#include "game/modifiers/GVModifierTowerBlock.h"
#include "game/modifiers/ModifierSilenceFinalBoss.h"
#include "game/core/ShaderController.h"
#include "game/towers/GVTower.h"
#include "game/towers/GVTowerFactory.h"
#include "system/foundation/SourceTree.h"

namespace {

using namespace control_test;

class TowerControlTest : public ControlTest {
protected:
    GVTower* towerOnStage() {
        GVTower* tower =
            GVTowerFactory::getInstance()->createTower("archer", ValueMap{}, 0, 1, Vec2(100.0f, 100.0f), Vec2::ZERO);
        layer->addChild(tower);
        tower->setCanUseSkills(true);
        // Between waves a tap that is let through selects the tower.
        scene->setPreWave(true);
        scene->setSelectedObject(nullptr);
        return tower;
    }
    // A tap as the focus adaptor's click sends it; true when it selected
    // the tower.
    bool tap(GVTower* tower) {
        // The selection is cleared first so that the result reflects this tap alone and not an
        // earlier one.
        scene->setSelectedObject(nullptr);
        tower->onTapped();
        return scene->getSelectedObject() == tower;
    }
};

// The modifier leaves on the third touch, but the tower stays unable to act for the 1.0 s unblock
// delay. That wait runs as an action and outlives the modifier: after 0.9 s the tower is still
// held, and after 1.1 s it is free.
TEST_F(TowerControlTest, TouchesFreeABlockedTowerWhichActsAgainAfterTheDelay) {
    GVTower* tower = towerOnStage();
    GVModifier* block = apply(tower, ValueMap{{"key", Value("tower_block")},
                                              {"duration", Value(30.0f)},
                                              {"touches_to_remove", Value(3)},
                                              {"unblock_delay", Value(1.0f)},
                                              {"unblock_before_fx", Value(true)}});
    ASSERT_NE(block, nullptr);
    EXPECT_FALSE(tower->canAct());
    EXPECT_FALSE(tower->canUseSkills());
    EXPECT_FALSE(tap(tower));
    EXPECT_FALSE(tap(tower));
    EXPECT_TRUE(tower->hasModifierWithId("tower_block"));
    // The third touch frees the tower and does not select it.
    EXPECT_FALSE(tap(tower));
    EXPECT_FALSE(tower->hasModifierWithId("tower_block"));
    EXPECT_FALSE(tower->canAct());
    runActions(0.9f);
    EXPECT_FALSE(tower->canUseSkills());
    runActions(0.2f);
    EXPECT_TRUE(tower->canAct());
    EXPECT_TRUE(tower->canUseSkills());
    // Touches after the end are the tower's own again.
    EXPECT_TRUE(tap(tower));
}

// The tap that opens the menu also counts as a touch, so with touches_to_remove at 2 the next tap
// already frees the tower. No duration is given, which leaves the touches as the way out here.
TEST_F(TowerControlTest, PayToRemoveOpensTheMenuUntilTheTouchesFreeTheTower) {
    GVTower* tower = towerOnStage();
    GVModifier* block = apply(tower, ValueMap{{"key", Value("tower_block")},
                                              {"touches_to_remove", Value(2)},
                                              {"pay_to_remove", Value(true)},
                                              {"quickmenu", Value(ValueMap{{"items", Value(1)}})}});
    ASSERT_NE(block, nullptr);
    EXPECT_FALSE(tap(tower)) << "a blocked tower is not selected";
    EXPECT_EQ(scene->getMenuObject(), tower);
    EXPECT_EQ(scene->getTowerMenuPosition(), Vec2(100.0f, 117.0f));  // + (0, 22) + (0, -5)
    EXPECT_FALSE(tap(tower));
    // Removal closes the menu; the tower acts at once (no unblock_before_fx).
    EXPECT_EQ(scene->getMenuObject(), nullptr);
    EXPECT_TRUE(tower->canAct());
}

// The touch amount is what the effect withstands, not what breaks it: with 2, the third tap during
// the safe time ends it.
ValueMap finalBoss(float safeTime) {
    return ValueMap{{"key", Value("silence_final_boss")},
                    {"duration", Value(20.0f)},
                    {"safe_time", Value(safeTime)},
                    {"touch_amount", Value(2)}};
}

TEST_F(TowerControlTest, FinalBossSilenceBreaksOnTheTouchAfterItsAmount) {
    GVTower* tower = towerOnStage();
    // Another silence holds the tower; breaking the final-boss effect, which
    // never silenced it, must leave that one in force.
    apply(tower, ValueMap{{"key", Value("silence")}, {"duration", Value(20.0f)}});
    // The cast gives null both when nothing was attached and when the modifier is of another
    // class, so the one assertion covers both.
    auto* boss = dynamic_cast<ModifierSilenceFinalBoss*>(apply(tower, finalBoss(5.0f)));
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(tower->getFinalBossSilence(), boss);
    EXPECT_EQ(tower->getSilenceCount(), 1);
    EXPECT_FALSE(tap(tower));
    EXPECT_FALSE(tap(tower));
    EXPECT_TRUE(tower->hasModifierWithId("silence_final_boss"));
    EXPECT_FALSE(tap(tower));
    EXPECT_FALSE(tower->hasModifierWithId("silence_final_boss"));
    EXPECT_EQ(tower->getFinalBossSilence(), nullptr);
    EXPECT_EQ(tower->getSilenceCount(), 1);
    EXPECT_TRUE(tower->isSilenced());
}

// The tower must not keep a bare pointer to the effect. Its remove never runs here to clear the
// link, yet the getter has to return null once the object is gone.
TEST_F(TowerControlTest, FinalBossSilenceDroppedWithoutItsRemovalReadsAsGone) {
    GVTower* tower = towerOnStage();
    auto* boss = dynamic_cast<ModifierSilenceFinalBoss*>(apply(tower, finalBoss(5.0f)));
    ASSERT_NE(boss, nullptr);
    // Taken off the list without its own removal: once the pool lets go, the
    // list's reference was the last one and the effect is destroyed.
    tower->removeModifier(boss);
    drain();
    EXPECT_EQ(tower->getFinalBossSilence(), nullptr);
    // The touch reaches the tower's own handling, not the destroyed effect.
    EXPECT_TRUE(tap(tower));
}

TEST_F(TowerControlTest, FinalBossSilenceSilencesAfterTheSafeTimeAndIgnoresTouches) {
    GVTower* tower = towerOnStage();
    auto* boss = dynamic_cast<ModifierSilenceFinalBoss*>(apply(tower, finalBoss(0.5f)));
    ASSERT_NE(boss, nullptr);
    // The checks lie on either side of the 0.5 s safe time: after 29 steps it is still running,
    // and after 31 the silence holds.
    stepModifiers(tower, 29);
    EXPECT_FALSE(tower->isSilenced());
    stepModifiers(tower, 2);
    EXPECT_TRUE(tower->isSilenced());
    // Four taps are more than the three that would break the effect during its safe time, so an
    // effect that still counted them would show up as broken.
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(tap(tower));
    EXPECT_FALSE(boss->isBroken());
    boss->remove();
    EXPECT_FALSE(tower->isSilenced());
    EXPECT_TRUE(tower->hasStateValue("canBeSilenced", 1));
}

// The hit flash drawn on the headless GPU.
class FlashDrawTest : public render_test::CanvasTest {
protected:
    // Shader passes draw into render textures, which take their projection
    // from the Director's window.
    FlashDrawTest() : CanvasTest(kSize, false, render_test::Canvas::Projection::DIRECTOR) {}

    void SetUp() override {
        CanvasTest::SetUp();
        engine::Director* director = engine::Director::getInstance();
        savedView = director->getOpenGLView();
        // The director is about to be given another view and may drop its reference to this one,
        // so the test holds its own until tear-down.
        if (savedView != nullptr) savedView->retain();
        dispatcherWasEnabled = director->getEventDispatcher()->isEnabled();
        test::useWindow(engine::Size(kSize, kSize), engine::Director::Projection::_2D);
        savedPaths = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->addSearchPath(fnd::sourceTreePath() +
                                                        "/bundle");
    }
    void TearDown() override {
        engine::FileUtils::getInstance()->setSearchPaths(savedPaths);
        engine::Director* director = engine::Director::getInstance();
        // The director takes the view back before the extra reference is released. The dispatcher
        // flag is restored after that, so that a change made while the view is set does not last.
        director->setOpenGLView(savedView);
        if (savedView != nullptr) savedView->release();
        director->getEventDispatcher()->setEnabled(dispatcherWasEnabled);
        CanvasTest::TearDown();
    }
    std::vector<std::string> savedPaths;
    engine::GLView* savedView = nullptr;
    bool dispatcherWasEnabled = false;
};

TEST_F(FlashDrawTest, FlashWithoutColourIsWhiteAndLeavesWithTheModifier) {
    // The buffer starts as zeros. The loop then sets the first and fourth byte of each four-byte
    // pixel, which makes all 64 pixels opaque red.
    const render_test::Bytes red(8 * 8 * 4, 0);
    render_test::Bytes pixels = red;
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = 255;
        pixels[i + 3] = 255;
    }
    engine::Texture2D* texture = render_test::makeTexture(8, 8, pixels);
    GVGameObject* object = GVGameObject::create();
    object->setTexture(texture);
    object->setTextureRect(engine::Rect(0, 0, 8, 8));
    texture->release();
    object->setPosition(16, 16);
    EXPECT_TRUE(render_test::near(at(frame(object), 16, 16), {255, 0, 0, 255}));

    // The target is a plain game object and not a unit, so the rules about targets are skipped and
    // no army is given. The description names no colour either, which is the case under test.
    GVModifierFactory::getInstance()->applyModifier(
        object, ValueMap{{"key", Value("flashHit")}, {"duration", Value(1.0f)}}, 1,
        GVModifierFactory::kSkipTargetRules, GVModifierFactory::kNoArmy, nullptr);
    GVModifier* flash = object->getModifierById("flashHit", true);
    ASSERT_NE(flash, nullptr);
    ASSERT_NE(static_cast<ModifierFlashHit*>(flash)->getFlashTexture(), nullptr);
    EXPECT_TRUE(render_test::near(at(frame(object), 16, 16), {255, 255, 255, 255}));

    flash->remove();
    EXPECT_FALSE(object->hasShaderController());
    EXPECT_TRUE(render_test::near(at(frame(object), 16, 16), {255, 0, 0, 255}));
    // Correct pixels alone are not enough: a message collected during the drawing fails the test
    // as well.
    EXPECT_TRUE(takeMessages().empty());
}

}  // namespace
