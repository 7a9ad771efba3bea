#include "engine/2d/ProgressTimer.h"
#include "engine/2d/SpriteFrameCache.h"
#include "game/hud/GVLayerGUI.h"
#include "game/powers/GVPowerCard.h"
#include "game/powers/GVPowerController.h"
#include "game/screens/options/VLOptionsGeneral.h"
#include "game/screens/options/VLUIMenuBackground.h"
#include "game/uikit/GVRadioButton.h"
#include "tests/game/app/FrontEndRoad.h"

namespace {

using test::countNear;

// The sample stage "testland" 1 launched in place of the title screen, as
// the program's stage option launches it, and paused by the Escape key: the
// cards' cooldowns wait with the stage.
class IngameOptionsRoadTest : public test::SampleStageRoadTest {};

TEST_F(IngameOptionsRoadTest, EscapePausesTheStageUnderTheOptionsAndClosingResumesIt) {
    GVGameplayScene* stage = playingStage();
    ASSERT_NE(stage, nullptr) << "the sample stage plays";
    // The title screen never shows on this path, so its art was never
    // loaded: the options bring their own sheet when they open.
    EXPECT_EQ(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("mm_sky.png"), nullptr);
    // The HUD has slid in and the first wave is on its way.
    launch_.host->runTurns(90);
    ASSERT_TRUE(stage->isPlaying());
    // The fight has started the tactic cards' first cooldowns.
    engine::ProgressTimer* cooldown = nullptr;
    ASSERT_TRUE(runUntil(10, [&] {
        for (GVPowerCard* card : stage->getLayerGUI()->getPowerController()->getCards()) {
            engine::ProgressTimer* bar = card->getCooldownBar();
            if (bar != nullptr && bar->isVisible() && !card->isCooldownWaiting() && bar->getPercentage() > 10.0f &&
                bar->getPercentage() < 90.0f) {
                cooldown = bar;
            }
        }
        return cooldown != nullptr;
    })) << "no card on its cooldown";

    pressEscape();
    const float pausedAt = cooldown->getPercentage();
    auto* menu = dynamic_cast<VLOptionsGeneral*>(stage->getOptionsMenu());
    ASSERT_NE(menu, nullptr) << "Escape opens the options";
    EXPECT_EQ(menu->getMode(), "ingame");
    EXPECT_EQ(menu->getParent(), stage->getLayerGUI());
    EXPECT_FALSE(stage->isPlaying()) << "the stage pauses under the menu";
    ASSERT_FALSE(menu->getPageButtons().empty());
    launch_.host->runTurns(30);  // the panel has faded in
    EXPECT_FLOAT_EQ(cooldown->getPercentage(), pausedAt) << "a card's cooldown runs under the pause";

    {
        // The panel's dark board around its middle, and the chosen tab's
        // gold plate beside it.
        FrameCapture capture;
        launch_.host->runTurns(1);
        const CapturedFrame frame = capture.wait();
        ASSERT_FALSE(frame.empty());
        VLUIMenuBackground* panel = menu->getMenuBackground();
        EXPECT_GT(countNear(frame, worldCentre(panel), 120, 48, 36, 50), 2000) << "the panel";
        GVRadioButton* tab = menu->getPageButtons().front();
        EXPECT_GT(countNear(frame, worldCentre(tab), 25, 232, 184, 56), 300) << "the tab column";
    }

    // The stage's pause keys close it again.
    pressEscape();
    ASSERT_TRUE(runUntil(1, [&] { return stage->getOptionsMenu() == nullptr; }))
        << "a second Escape closes the menu";
    EXPECT_TRUE(stage->isPlaying()) << "play resumes";
    launch_.host->runTurns(10);
    EXPECT_LT(cooldown->getPercentage(), pausedAt) << "the cooldown goes on after the pause";
    ASSERT_TRUE(runUntil(1, [&] {
        return stage->getLayerGUI()->getChildByName("GameMenuOptions") == nullptr;
    })) << "the menu has faded out and gone";
}

}  // namespace
