/*
 * Drives the booster panel of the end menu through clicks, touches and events, and compares what
 * its buttons show with what the shared booster store holds. A choice lives in the panel's buttons
 * until play is pressed; only then does it reach the store, and the stage starts again. The
 * fixture fills the store before a test opens the panel, so the expected quantities in the tests
 * come from that stock. The last tests cover screen-size scaling, the tooltip and the drawn play
 * button.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CaptionFace.h"
#include "EndStageTestSupport.h"
#include "FocusHighlightSupport.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Touch.h"
#include "engine/platform/Device.h"
#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/text/Label.h"
#include "game/hud/MenuEndGameBoosters.h"
#include "game/screens/popups/UIButtonConfirm.h"
#include "game/settings/GameSettings.h"
#include "game/uikit/GVUITooltip.h"
#include "game/uikit/GVUtils.h"
#include "tests/game/LabelFit.h"
#include "tests/engine/base/DirectorTestSupport.h"

namespace {

using end_stage_test::Value;
using end_stage_test::ValueMap;
using engine::Vec2;

constexpr int kEnded = 2;

ValueMap definition(int price) {
    return ValueMap{{"price", Value(price)},
                    {"icon", Value("booster_icon.png")},
                    {"actived_icon", Value("booster_icon_on.png")}};
}

class MenuEndGameBoostersTest : public end_stage_test::EndStageTest {
protected:
    // The resulting stock is xp 2, lives 1 and resources 0, with no entry at all for power. A
    // missing entry and an entry of 0 both count as none, but they look different on the panel.
    // The price of 0 for pp keeps it off the panel.
    void SetUp() override {
        EndStageTest::SetUp();
        GameBoosters* boosters = GameBoosters::getInstance();
        ValueMap types{{"xp", Value(definition(10))},
                       {"lives", Value(definition(5))},
                       {"resources", Value(definition(4))},
                       {"pp", Value(definition(0))}};
        boosters->setSettings({{"types", Value(types)}});
        // "power" came with newer settings and was never had; "resources" ran out.
        types["power"] = definition(7);
        boosters->setTypes(types);
        boosters->load({{"boosters", Value(ValueMap{{"xp", Value(ValueMap{{"qty", Value(2)}})},
                                                    {"lives", Value(ValueMap{{"qty", Value(1)}})},
                                                    {"resources", Value(ValueMap{{"qty", Value(0)}})}})}});
    }
    // Enters stage 4 first because the panel is attached to that stage's GUI layer; the play test
    // later expects the restarted scene to have the same index.
    MenuEndGameBoosters* open() {
        enter("testland", 4, 0);
        MenuEndGameBoosters* panel = MenuEndGameBoosters::create(nullptr);
        stage->addToGuiLayer(panel, 1);
        return panel;
    }
};

TEST_F(MenuEndGameBoostersTest, OffersPricedBoostersOnTheirGridPlaces) {
    MenuEndGameBoosters* panel = open();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getBoosterItem("pp"), nullptr) << "a booster without a price";
    for (const GVButton* button : {panel->getPlayButton(), panel->getCloseButton()}) {
        EXPECT_FALSE(focus_test::highlightHidesFace(button));
    }
    struct Case {
        const char* name;
        Vec2 at;
        int qty;
        bool greyed;
    };
    // The places form two columns and two rows, 94 apart in both directions: x is 90 or 184, y is
    // 104 or 198.
    for (const Case& c : {Case{"xp", Vec2(90, 104), 2, false},
                          Case{"resources", Vec2(184, 104), 0, true},
                          Case{"power", Vec2(90, 198), 0, false},  // never had: not greyed
                          Case{"lives", Vec2(184, 198), 1, false}}) {
        SCOPED_TRACE(c.name);
        UIButtonConfirm* item = panel->getBoosterItem(c.name);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->getPosition(), c.at);
        EXPECT_EQ(item->getQty(), c.qty);
        EXPECT_EQ(item->isGreyed(), c.greyed);
        const engine::backend::ProgramState* shading = item->getBody()->getProgramState();
        ASSERT_NE(shading, nullptr);
        // Compares two booleans, so the test fails both when a greyed item lacks the grey shader
        // and when a normal item has it.
        EXPECT_EQ(shading->getProgram()->getProgramType() == engine::backend::ProgramType::GRAY_SCALE,
                  c.greyed);
        EXPECT_EQ(item->getData().at("title").asString(),
                  "UI_TOOLTIP_BOOSTER_" + GVUtils::toUpperCase(c.name) + "_TITLE");
    }
}

// A booster the player never had (its button counts it as none), or whose
// stock ran out, cannot be taken.
TEST_F(MenuEndGameBoostersTest, ABoosterWithoutStockCannotBeSwitchedOn) {
    MenuEndGameBoosters* panel = open();
    for (const char* name : {"power", "resources"}) {
        SCOPED_TRACE(name);
        UIButtonConfirm* item = panel->getBoosterItem(name);
        // Two clicks are what switches a stocked booster on: the first arms it, the second
        // activates it. Here the item must still be idle after both.
        item->click();
        item->click();
        EXPECT_EQ(item->getState(), UIButtonConfirm::Idle);
    }
    EXPECT_TRUE(panel->getSelectedBoosters().empty());
}

// Stock shown on the buttons is traced by hand: xp goes from 2 to 1 when it becomes active and
// back to 2 when it is switched off, which leaves lives as the only selection.
TEST_F(MenuEndGameBoostersTest, PlayActivatesOnlyWhatIsStillSwitchedOn) {
    MenuEndGameBoosters* panel = open();
    UIButtonConfirm* xp = panel->getBoosterItem("xp");
    UIButtonConfirm* lives = panel->getBoosterItem("lives");
    xp->click();
    EXPECT_EQ(xp->getState(), UIButtonConfirm::Armed);
    lives->click();
    EXPECT_EQ(xp->getState(), UIButtonConfirm::Idle) << "arming one disarms the others";
    // Arming lives has just put xp back to idle, so xp needs both clicks again to become active.
    xp->click();
    xp->click();
    EXPECT_EQ(xp->getState(), UIButtonConfirm::Active);
    EXPECT_EQ(xp->getQty(), 1);
    lives->click();
    lives->click();
    // An active item needs a single click to switch off, and the unit it had taken returns to its
    // count.
    xp->click();
    EXPECT_EQ(xp->getState(), UIButtonConfirm::Idle);
    EXPECT_EQ(xp->getQty(), 2);
    EXPECT_EQ(panel->getSelectedBoosters(), std::vector<std::string>{"lives"});
    EXPECT_TRUE(GameBoosters::getInstance()->getActiveBoosters().empty())
        << "nothing is written before play";

    panel->onPlayTouch(nullptr, kEnded);
    EXPECT_EQ(GameBoosters::getInstance()->getActiveBoosters(), std::vector<std::string>{"lives"});
    director->mainLoop(1.0f / 60.0f);  // the new scene runs from the next frame
    auto* again = dynamic_cast<GVGameplayScene*>(director->getRunningScene());
    ASSERT_NE(again, nullptr);
    // The stage is replayed in a new scene object with the same index, not resumed in the old one.
    EXPECT_NE(again, stage);
    EXPECT_EQ(again->getStageIndex(), 4);
}

TEST_F(MenuEndGameBoostersTest, ATouchOutsideClosesWithoutTouchingTheBoosters) {
    MenuEndGameBoosters* panel = open();
    // Lives is switched on first, so that closing the panel has a selection to throw away.
    panel->getBoosterItem("lives")->click();
    panel->getBoosterItem("lives")->click();
    engine::Touch touch;
    const Vec2 inside = panel->getPanel()->convertToWorldSpace(Vec2(5, 5));
    // The point is worked out in the panel's own space, turned into world space and then into view
    // coordinates, which is what the touch is given.
    Vec2 view = director->convertToUI(inside);
    touch.setTouchInfo(0, view.x, view.y);
    panel->onCoverTouch(&touch);
    EXPECT_EQ(gui->getChildByName("MenuEndGameBoosters"), panel);
    // A point 30 units beyond the panel's lower left corner counts as outside, while (5, 5) just
    // within it did not close the panel.
    view = director->convertToUI(panel->getPanel()->convertToWorldSpace(Vec2(-30, -30)));
    touch.setTouchInfo(0, view.x, view.y);
    panel->onCoverTouch(&touch);
    // Looks the panel up by name instead of using its pointer, which may no longer be valid once
    // the panel has closed.
    EXPECT_EQ(gui->getChildByName("MenuEndGameBoosters"), nullptr);
    EXPECT_TRUE(GameBoosters::getInstance()->getActiveBoosters().empty());
    EXPECT_EQ(director->getRunningScene(), stage);
}

// An idle item takes the new stock: xp shows 2 + 3 = 5. An active one keeps its state and count:
// lives took its single unit and still shows 0, although 8 more were added.
TEST_F(MenuEndGameBoostersTest, NewStockRefreshesTheItemsNotSwitchedOn) {
    MenuEndGameBoosters* panel = open();
    UIButtonConfirm* xp = panel->getBoosterItem("xp");
    UIButtonConfirm* lives = panel->getBoosterItem("lives");
    xp->click();
    lives->click();
    // This first click on lives also disarms xp, so xp is idle by the time the new stock is
    // announced.
    lives->click();
    GameBoosters::getInstance()->addBoosterQuantity("xp", 3);
    GameBoosters::getInstance()->addBoosterQuantity("lives", 8);
    director->getEventDispatcher()->dispatchCustomEvent("update_currencies");
    EXPECT_EQ(xp->getState(), UIButtonConfirm::Idle);
    EXPECT_EQ(xp->getQty(), 5);
    EXPECT_EQ(lives->getState(), UIButtonConfirm::Active);
    EXPECT_EQ(lives->getQty(), 0);
}

// 0.9 x 1.2 on a tablet-sized screen, 1.2 on a phone.
TEST_F(MenuEndGameBoostersTest, ThePanelIsSmallerOnALargeScreen) {
    // Each case installs its own view and puts null back afterwards, so the test relies on
    // starting without one.
    ASSERT_EQ(director->getOpenGLView(), nullptr);
    const float dpi = static_cast<float>(engine::Device::getDPI());
    ASSERT_GT(dpi, 0.0f);
    struct Case {
        const char* name;
        float width;
        float height;
        float scale;
    };
    // Sizes are given in inches times the device's DPI, so the result doesn't depend on the
    // machine. 8 by 6 inches has a 10 inch diagonal and gives 0.9 x 1.2 = 1.08; 4 by 2 is about
    // 4.5 inches and gives 1.2.
    for (const Case& c : {Case{"10 inches", 8 * dpi, 6 * dpi, 1.08f},
                          Case{"a phone", 4 * dpi, 2 * dpi, 1.2f}}) {
        SCOPED_TRACE(c.name);
        director->setOpenGLView(test::CountingView::create(c.width, c.height));
        MenuEndGameBoosters* panel = MenuEndGameBoosters::create(nullptr);
        ASSERT_NE(panel, nullptr);
        EXPECT_FLOAT_EQ(panel->getPanel()->getScale(), c.scale);
        // This panel is never added to a layer, so the shared focus controller is reset by hand
        // before the next case builds another.
        GVFocusController::getInstance()->reset();
        director->setOpenGLView(nullptr);
    }
}

// A tap on a booster with stock explains it above the booster; a tap on one
// without stock, or switching one on, puts the explanation away.
TEST_F(MenuEndGameBoostersTest, ATapExplainsTheBooster) {
    // The tooltip settings are shared by the whole process. The copy is taken before they are
    // replaced, and the destructor puts it back even if an ASSERT leaves the test early.
    struct Restore {
        ValueMap saved = GameSettings::getInstance()->tooltipSettings;
        ~Restore() { GameSettings::getInstance()->tooltipSettings = saved; }
    } restore;
    const ValueMap font{{"name", Value("DejaVuSans-Bold.ttf")}, {"size", Value(13)}};
    // Set before the panel is opened, because the panel already has its tooltip when open()
    // returns.
    GameSettings::getInstance()->tooltipSettings = ValueMap{
        {"tooltip_briefing_booster", Value(ValueMap{{"title_text", Value(ValueMap{{"font", Value(font)}})},
                                                    {"main_text", Value(ValueMap{{"font", Value(font)}})}})}};
    MenuEndGameBoosters* panel = open();
    GVUITooltip* tooltip = panel->getTooltip();
    ASSERT_NE(tooltip, nullptr);
    EXPECT_FALSE(tooltip->isVisible());

    UIButtonConfirm* xp = panel->getBoosterItem("xp");
    xp->click();
    EXPECT_TRUE(tooltip->isVisible());
    ASSERT_NE(tooltip->getTitleLabel(), nullptr);
    EXPECT_EQ(tooltip->getTitleLabel()->getString(),
              GVUtils::getLocalizedString("UI_TOOLTIP_BOOSTER_XP_TITLE"));
    EXPECT_EQ(tooltip->getMainLabel()->getString(),
              GVUtils::getLocalizedString("UI_TOOLTIP_BOOSTER_XP_DESC"));
    // The item's position is in the panel's space, so the panel converts it, which takes in the
    // panel's scale. The tooltip then stands 40 units above that point.
    const Vec2 item = panel->getPanel()->convertToWorldSpace(xp->getPosition());
    EXPECT_EQ(tooltip->getPosition(), item + Vec2(0, 40));

    // No frame runs between this click and the check, so the tooltip must be hidden directly, not
    // by a fade. The click also disarms xp, even though resources itself can't be armed.
    panel->getBoosterItem("resources")->click();
    EXPECT_FALSE(tooltip->isVisible()) << "no stock: hidden at once";
    EXPECT_EQ(xp->getState(), UIButtonConfirm::Idle);

    panel->getBoosterItem("lives")->click();
    EXPECT_EQ(tooltip->getTitleLabel()->getString(),
              GVUtils::getLocalizedString("UI_TOOLTIP_BOOSTER_LIVES_TITLE"));
    // The second click activates lives. Unlike the case above, the tooltip goes by an animation
    // here, so frames have to run before it is checked.
    panel->getBoosterItem("lives")->click();
    frames(0.3f);
    EXPECT_FALSE(tooltip->isVisible()) << "switched on: faded away";
}

// The play button shows nothing round its caption but its own face, in every
// language: an arrow under the caption stood out round its letters.
TEST_F(MenuEndGameBoostersTest, ThePlayButtonShowsNothingButItsCaptionOnItsFaceInEveryLanguage) {
    // One canvas serves all languages; the panel is moved to (534, 300), half of its 1068 by 600
    // size.
    render_test::Canvas canvas(1068, 600);
    test::forEachLanguage([&](const std::string& table) {
        SCOPED_TRACE(table);
        // A new stage and panel are opened for each language and left again at the end of the
        // pass, so each caption is built with that language's table in use.
        MenuEndGameBoosters* panel = open();
        ASSERT_NE(panel, nullptr);
        frames(0.5f);
        GVButton* play = panel->getPlayButton();
        ASSERT_NE(play, nullptr);
        engine::Label* caption = nullptr;
        // The button gives no direct access to its caption here, so it is searched for among the
        // direct children by type; if there were several labels, the last would be taken.
        for (engine::Node* child : play->getChildren()) {
            if (auto* label = dynamic_cast<engine::Label*>(child)) caption = label;
        }
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->getString(), GVUtils::getLocalizedString("UI_BRIEFING_BUTTON_PLAY"));
        // The canvas draws the panel alone, in its parent's space, moved to
        // the canvas's middle.
        panel->setPosition(534, 300);
        const render_test::Bytes pixels = canvas.frame(panel);
        // The caption is passed in along with the button, so that its own letters can be told
        // apart from pixels that belong to neither it nor the face; not one such pixel is
        // accepted.
        EXPECT_EQ(end_stage_test::strayPixelsOnFace(canvas, pixels, panel->getParent(), play, caption), 0)
            << caption->getString();
        leave();
    });
}

}  // namespace
