/*
 * Checks the in-game HUD widgets on a bare gameplay scene: the counters, the wave counter's swing,
 * the next-wave button and the pause button. A test adds a widget to the scene, calls it directly
 * or dispatches a phase event, and then moves time on through `run`, which advances actions only.
 * Positions are read once a slide has had time to end, or in mid-slide where the widget must
 * refuse or turn back. The next-wave button also depends on state outside itself, namely the
 * layer's enabled flag and the scene's pre-wave and booster flags, so the order of those calls
 * matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "GameplayTestSupport.h"
#include "engine/2d/ActionManager.h"
#include "engine/2d/Sprite.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/Touch.h"
#include "engine/text/Label.h"
#include "engine/ui/Widget.h"
#include "game/hud/ButtonNextWave.h"
#include "game/hud/GVGameHud.h"
#include "game/hud/GVGamePause.h"
#include "game/hud/GVLayerGUI.h"
#include "game/uikit/GVAssetGroups.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/focus/GVFocusController.h"
#include "tests/game/GameArtScale.h"

namespace {

using engine::Vec2;

// The touch handlers take the event type as a plain integer, hence the cast from the enumeration.
constexpr int kTapEnded = static_cast<int>(engine::ui::Widget::TouchEventType::ENDED);

class HudWidgetsTest : public gameplay_test::GameplayTest {
protected:
    // The HUD loads its sheet from the sample bundle, at the game's scale.
    test::GameArtScale art;

    // Runs every action of the process for `seconds` in frames of 1/60 s.
    void run(float seconds) {
        // Steps are not shortened to fit, so 0.25 s is 15 frames, and rounding in the sum may add
        // one more. Checks after a slide therefore leave some time to spare, and only actions
        // move: the scene's own updates are not run.
        for (float t = 0; t < seconds; t += 1.0f / 60.0f) {
            director->getActionManager()->update(1.0f / 60.0f);
        }
    }
};

TEST_F(HudWidgetsTest, CountersShowTheirValuesUnclamped) {
    GVGameHud* hud = GVGameHud::create();
    scene->addChild(hud);
    hud->addGold(30);
    // 30 - 50 gives -20, and both the stored number and the label keep the minus sign.
    hud->addGold(-50);
    hud->addLives(20);
    hud->addLives(-1);
    hud->setWaveText("3/15");
    EXPECT_EQ(hud->getGold(), -20);
    EXPECT_EQ(hud->getGoldLabel()->getString(), "-20");
    EXPECT_EQ(hud->getLives(), 19);
    EXPECT_EQ(hud->getLivesLabel()->getString(), "19");
    // No translations are loaded: the key reads as itself.
    EXPECT_EQ(hud->getWaveLabel()->getString(), "GUI_WAVE 3/15");
    // Oil only shows when the deck spends it.
    EXPECT_FALSE(hud->getOilLabel()->isVisible());
    hud->setOilUsed(true);
    EXPECT_FALSE(hud->getOilLabel()->isVisible()) << "the setter only stores";
    EXPECT_TRUE(hud->isOilUsed());
}

TEST_F(HudWidgetsTest, TheLayerForwardsCountersToTheHud) {
    GVLayerGUI* layer = GVLayerGUI::create();
    scene->addChild(layer, 6);
    // These calls go to the layer alone; the HUD is read afterwards to show that each value
    // arrived there.
    layer->addGold(120);
    layer->addOil(7);
    layer->addLives(10);
    layer->setWaveCounterText("1/4");
    GVGameHud* hud = layer->getGameHud();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->getGold(), 120);
    EXPECT_EQ(hud->getOil(), 7);
    EXPECT_EQ(layer->getLives(), 10);
    EXPECT_EQ(hud->getLivesLabel()->getString(), "10");
    EXPECT_EQ(hud->getWaveLabel()->getString(), "GUI_WAVE 1/4");
}

TEST_F(HudWidgetsTest, HudSlidesInOnceAndTurnsBackMidway) {
    GVGameHud* hud = GVGameHud::create();
    scene->addChild(hud);
    const Vec2 shown = hud->getShownPosition();
    // Created out of sight, 280 points above its shown place.
    EXPECT_EQ(hud->getPosition(), shown + Vec2(0.0f, 280.0f));
    hud->show();
    run(0.1f);
    // A second show during the slide starts no new one: it still ends on time.
    hud->show();
    run(0.2f);
    EXPECT_EQ(hud->getPosition(), shown);
    EXPECT_FALSE(hud->isMoving());

    hud->hide();
    run(0.1f);
    hud->show();
    run(0.1f);
    hud->hide();
    run(0.25f);
    // Hiding ends 200 points above the shown place, not at the 280 the HUD was created with. The
    // target is counted from the shown place, so turning back midway does not shift it.
    EXPECT_EQ(hud->getPosition(), shown + Vec2(0.0f, 200.0f));
}

TEST_F(HudWidgetsTest, TheCountersStandInTheMiddleOfTheirPillsAndThePillsApart) {
    // The containers come from this sheet, and the measurements below need their real sizes.
    test::reloadSheet(std::string(GVAssetGroups::kSpriteRoot) + "ingame-hud.plist");
    GVGameHud* hud = GVGameHud::create();
    scene->addChild(hud);
    engine::Sprite* lives = hud->getLivesContainer();
    engine::Sprite* resources = hud->getResourcesContainer();
    engine::Sprite* wave = hud->getWaveContainer();
    ASSERT_TRUE(lives != nullptr && resources != nullptr && wave != nullptr);
    const struct {
        engine::Label* label;
        engine::Sprite* pill;
    } counters[] = {{hud->getLivesLabel(), lives}, {hud->getGoldLabel(), resources},
                    {hud->getWaveLabel(), wave}};
    for (const auto& c : counters) {
        SCOPED_TRACE(c.label->getString());
        // The label's y is its lower edge in the pill's space, so half its height is added. A
        // label at 10 with a height of 20 has its middle at 20, which fits a pill 40 high.
        const float middle = c.label->getPositionY() + c.label->getContentSize().height / 2;
        EXPECT_NEAR(middle, c.pill->getContentSize().height / 2, 2.5f);
    }
    engine::Sprite* pills[] = {lives, resources, wave};
    for (int i = 0; i < 3; ++i) {
        for (int j = i + 1; j < 3; ++j) {
            const engine::Rect a = pills[i]->getBoundingBox(), b = pills[j]->getBoundingBox();
            // The length shared on one axis, negative when the boxes are apart: spans 0 to 100 and
            // 90 to 200 share 10, while 0 to 100 and 120 to 200 give -20. Boxes overlap only if
            // both axes share more than half a point.
            const float across = std::min(a.getMaxX(), b.getMaxX()) - std::max(a.getMinX(), b.getMinX());
            const float up = std::min(a.getMaxY(), b.getMaxY()) - std::max(a.getMinY(), b.getMinY());
            EXPECT_FALSE(across > 0.5f && up > 0.5f) << "pills " << i << " and " << j << " overlap";
        }
    }
}

TEST_F(HudWidgetsTest, EachPhaseSwingsTheWaveCounterFourteenPoints) {
    GVGameHud* hud = GVGameHud::create();
    scene->addChild(hud);
    engine::Sprite* counter = hud->getWaveContainer();
    // Without its picture the counter has no container, and there is nothing to measure.
    if (counter == nullptr) GTEST_SKIP() << "no wave counter picture loaded";
    const float start = counter->getPositionX();
    engine::EventDispatcher* events = director->getEventDispatcher();
    // Two build events in a row each move the counter 14 points left, 28 in all, and the fight
    // event brings it 14 back. The swing goes by event, not by a fixed place for each phase, and
    // each gets 0.6 s to end before the next.
    events->dispatchCustomEvent("on_build");
    run(0.6f);
    events->dispatchCustomEvent("on_build");
    run(0.6f);
    EXPECT_NEAR(counter->getPositionX(), start - 28.0f, 0.01f);
    events->dispatchCustomEvent("on_fight");
    run(0.6f);
    EXPECT_NEAR(counter->getPositionX(), start - 14.0f, 0.01f);
    EXPECT_TRUE(hud->getFightMarker()->isVisible());
    EXPECT_FALSE(hud->getBuildMarker()->isVisible());
}

TEST_F(HudWidgetsTest, NextWaveButtonWaitsForTheSceneAndTakesTwoTaps) {
    GVLayerGUI* layer = GVLayerGUI::create();
    scene->addChild(layer, 6);
    ButtonNextWave* button = layer->getNextWaveButton();
    ASSERT_NE(button, nullptr);
    // The hidden place lies 150 points under the shown one.
    const Vec2 below = button->getShownPosition() - Vec2(0.0f, 150.0f);
    EXPECT_EQ(button->getPosition(), below);

    // A dialogue is on screen: the build phase does not bring it in.
    layer->setNextWaveButtonEnabled(false);
    layer->showBuildPhase();
    run(0.8f);
    EXPECT_EQ(button->getPosition(), below);
    // The build phase announced earlier is remembered: enabling the button is enough to bring it
    // in, with no second call to `showBuildPhase`.
    layer->setNextWaveButtonEnabled(true);
    run(0.3f);
    EXPECT_EQ(button->getPosition(), button->getShownPosition());
    ASSERT_NE(button->getButton(), nullptr);
    EXPECT_TRUE(button->getButton()->isEnabled());

    // The first tap only arms the button and fades in the bubble; the second calls the wave.
    button->touch(button->getButton(), kTapEnded);
    EXPECT_TRUE(button->isArmed());
    run(0.2f);
    EXPECT_EQ(button->getCallBubble()->getOpacity(), 255);
    button->touch(button->getButton(), kTapEnded);
    // The wave is called: the widget takes no further taps.
    EXPECT_FALSE(button->getButton()->isEnabled());

    // The wave phase must undo the arming as well as the slide, or the next build phase would need
    // just one tap.
    layer->showWavePhase(false);
    run(0.6f);
    EXPECT_EQ(button->getPosition(), below);
    EXPECT_FALSE(button->isArmed());
    EXPECT_EQ(button->getCallBubble()->getOpacity(), 0);
}

TEST_F(HudWidgetsTest, NextWaveButtonWarnsOnceABuildPhaseAndThenTakesTwoTaps) {
    // A challenge that wants a tower built: the build check fails even
    // without a tower card in the hand.
    scene->setChallengeMode("one_of_both");
    GVLayerGUI* layer = GVLayerGUI::create();
    scene->addChild(layer, 6);
    ButtonNextWave* button = layer->getNextWaveButton();
    ASSERT_NE(button, nullptr);
    layer->showBuildPhase();
    run(0.3f);

    // The booster show is on: taps are ignored.
    scene->setStageBooster(true);
    button->touch(button->getButton(), kTapEnded);
    EXPECT_FALSE(button->isArmed());
    EXPECT_FALSE(button->isWarned());
    scene->setStageBooster(false);

    // With the warning a phase takes three taps: the first warns, the second arms, the third calls
    // the wave and clears the warning. The second round shows that the warning comes back with
    // each new phase.
    for (int phase = 0; phase < 2; ++phase) {
        SCOPED_TRACE(phase);
        button->touch(button->getButton(), kTapEnded);
        EXPECT_TRUE(button->isWarned());
        EXPECT_FALSE(button->isArmed());
        run(0.2f);
        EXPECT_EQ(button->getNoBuildIcon()->getPosition(), Vec2(0, 62));
        EXPECT_EQ(button->getNoBuildIcon()->getOpacity(), 255);
        // The oil buys nothing: no skills warning.
        EXPECT_EQ(button->getNoSkillsIcon()->getOpacity(), 0);
        EXPECT_EQ(button->getCallBubble()->getOpacity(), 255);

        button->touch(button->getButton(), kTapEnded);
        EXPECT_TRUE(button->isArmed());
        button->touch(button->getButton(), kTapEnded);
        EXPECT_FALSE(button->isWarned());
        EXPECT_FALSE(button->getButton()->isEnabled());

        // The wave passes and the next build phase warns again.
        layer->showWavePhase(false);
        run(0.6f);
        EXPECT_EQ(button->getNoBuildIcon()->getOpacity(), 0);
        // Set by hand because taps count only before a wave, as the end of this test shows.
        scene->setPreWave(true);
        layer->showBuildPhase();
        run(0.3f);
    }
    // Outside the build phase taps do nothing.
    scene->setPreWave(false);
    button->touch(button->getButton(), kTapEnded);
    EXPECT_FALSE(button->isWarned());
}

TEST_F(HudWidgetsTest, PauseButtonIgnoresTouchesWhileSliding) {
    GVGamePause* pause = GVGamePause::create();
    scene->addChild(pause);
    pause->show();
    // Short enough that the slide in is still under way when the touch comes.
    run(0.05f);
    engine::Touch touch;
    const Vec2 at = pause->getPosition();
    touch.setTouchInfo(0, at.x, at.y);
    EXPECT_FALSE(pause->touchBegan(&touch, nullptr));
    pause->hide();
    run(0.25f);
    // Hiding cuts the slide in short and still ends at its full distance, 75 points above the
    // shown place.
    EXPECT_EQ(pause->getPosition(), pause->getShownPosition() + Vec2(0.0f, 75.0f));
    EXPECT_FALSE(pause->isHiding());
}

TEST_F(HudWidgetsTest, APauseButtonRemovedFromPlayNoLongerTakesTheFocus) {
    GVFocusController::getInstance()->setRootView(scene, nullptr, false);
    // The pass in play is the control: the same steps do take the focus there, so the refusal in
    // the other pass comes from the removed flag.
    for (bool removed : {false, true}) {
        SCOPED_TRACE(removed ? "removed" : "in play");
        GVGamePause* pause = GVGamePause::create();
        pause->setName("pause");
        scene->addChild(pause);
        GVGamePause* other = GVGamePause::create();
        scene->addChild(other);
        pause->setNeighbour(GVFocus::kRight, other);
        // Without info data the object is known by its node's name.
        EXPECT_EQ(pause->getFocusName(), "GVFocusGO pause");

        pause->setRemoved(removed);
        EXPECT_EQ(pause->isFocusBlocked(), removed);
        EXPECT_EQ(pause->canTakeFocus(), !removed);
        pause->setFocused(true);
        EXPECT_EQ(GVFocus::getFocused() == pause, !removed);
        // This does more than look up: when it finds the neighbour it also moves the focus there,
        // as the next line shows. A removed button finds none, and the focus stays off both.
        EXPECT_EQ(pause->findNeighbour(GVFocus::kRight), removed ? nullptr : other);
        EXPECT_EQ(GVFocus::getFocused() == other, !removed);
        // Both are taken out so that the next pass finds neither of them in the scene.
        pause->removeFromParent();
        other->removeFromParent();
    }
    GVFocusController::getInstance()->reset();
}

}  // namespace
