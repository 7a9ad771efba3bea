/*
 * Drives the confirmation pop-up of a paused stage from each of its entry points: its own buttons,
 * a touch on the cover, the back key, ad events and the options menu. A test enters a stage, opens
 * the pop-up on the GUI layer and calls a handler or dispatches an event, then looks at what is
 * left: the running scene, the loading layer, the active boosters and a count of close callbacks.
 * Restarting and answering ad events take effect on a later frame, so those tests step the
 * director first. Boosters and focus live in singletons, which tests set up or reset around their
 * stages.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "CaptionFace.h"
#include "EndStageTestSupport.h"
#include "FocusHighlightSupport.h"
#include "TapSupport.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventKeyboard.h"
#include "engine/base/Touch.h"
#include "engine/text/Label.h"
#include "game/hud/GameMenuPauseConfirm.h"
#include "game/hud/MenuEndGameBoosters.h"
#include "game/screens/frontend/GVLoadingLayer.h"
#include "game/screens/options/VLOptionsGeneral.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVUtils.h"
#include "tests/game/LabelFit.h"

namespace {

using end_stage_test::Value;
using end_stage_test::ValueMap;
using engine::Vec2;

// Given to the yes and no handlers as the touch's event type; the tests call these handlers
// directly, with no sender.
constexpr int kEnded = 2;

// Entering and leaving a stage, and the `stage`, `gui` and `director` used below, come from the
// base fixture; this class adds the pop-up and the count of its closings.
class GameMenuPauseConfirmTest : public end_stage_test::EndStageTest {
protected:
    // The close callback captures the fixture, so a menu must not run it after the test object is
    // gone. Each closing adds one to `closed`, which lets a test tell a single call from a
    // repeated one.
    GameMenuPauseConfirm* open(const std::string& configuration) {
        GameMenuPauseConfirm* menu = GameMenuPauseConfirm::create(
            configuration, [this] { ++closed; });
        stage->addToGuiLayer(menu, 1);
        return menu;
    }
    // Looks only at the direct children of the running scene and returns the first match. Null
    // means that no loading layer is up, which one test relies on to show that nothing was left.
    GVLoadingLayer* loadingLayer() const {
        for (engine::Node* child : director->getRunningScene()->getChildren()) {
            if (auto* layer = dynamic_cast<GVLoadingLayer*>(child)) return layer;
        }
        return nullptr;
    }
    // Taps the cover at a point of the window.
    void tapCover(GameMenuPauseConfirm* menu, const Vec2& world) {
        // A touch stores view coordinates, so the world point is converted back before it is
        // stored. The handler is called straight away, without the event dispatcher.
        engine::Touch touch;
        const Vec2 inView = director->convertToUI(world);
        touch.setTouchInfo(0, inView.x, inView.y);
        menu->onCoverTouch(&touch);
    }
    // Starts at zero for each test, since the framework builds a new fixture object every time,
    // and adds up over all menus that one test opens.
    int closed = 0;
};

// Takes the first label among the direct children. A button without one gives an empty string,
// which then fails the comparison with the expected text.
std::string captionOf(engine::Node* button) {
    for (engine::Node* child : button->getChildren()) {
        if (auto* label = dynamic_cast<engine::Label*>(child)) return label->getString();
    }
    return {};
}

TEST_F(GameMenuPauseConfirmTest, EachConfigurationHasItsTitleAndButtons) {
    enter("testland", 2, 5);
    struct Case {
        const char* configuration;
        const char* title;
        bool twoButtons;
    };
    // The ads question has a yes button alone, and its title uses a text key where the other two
    // use title keys.
    for (const Case& c : {Case{"restart", "UI_INGAME_PAUSE_CONFIRM_TITLE_RESTART", true},
                          Case{"exit", "UI_INGAME_PAUSE_CONFIRM_TITLE_EXIT", true},
                          Case{"ads", "UI_INGAME_PAUSE_CONFIRM_TEXT_EXIT", false}}) {
        SCOPED_TRACE(c.configuration);
        GameMenuPauseConfirm* menu = open(c.configuration);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->getTitle()->getString(), GVUtils::getLocalizedString(c.title));
        EXPECT_EQ(menu->getNoButton() != nullptr, c.twoButtons);
        const float width = menu->getBackground()->getContentSize().width;
        // Beside a no button, yes stands 87 points right of the middle at height 25. Alone it is
        // centred at height 5: in a panel 300 wide that is x = 237 against x = 150.
        EXPECT_EQ(menu->getYesButton()->getPosition(),
                  c.twoButtons ? Vec2(width * 0.5f + 87, 25) : Vec2(width * 0.5f, 5));
        // Its buttons stand within the panel's width.
        for (GVButton* button : {menu->getYesButton(), menu->getNoButton()}) {
            // The ads configuration has no no button, so the list holds a null there.
            if (button == nullptr) continue;
            // The position is taken as the button's middle, so half the width reaches to either
            // side.
            const float half = button->getContentSize().width / 2;
            EXPECT_GE(button->getPositionX() - half, 0.0f);
            EXPECT_LE(button->getPositionX() + half, width);
            // Focused, the button still shows its face and caption.
            EXPECT_FALSE(focus_test::highlightHidesFace(button));
        }
        // The yes and no buttons, and the focus frame round either, stand
        // clear of the panel's bottom edge.
        for (GVButton* button : {c.twoButtons ? menu->getYesButton() : nullptr, menu->getNoButton()}) {
            if (button == nullptr) continue;
            EXPECT_GT(button->getPositionY() - button->getContentSize().height / 2, 0.0f);
            // The frame is usually larger than the face, so it gets its own check; a button
            // without a frame is let through.
            if (const engine::Sprite* frame = button->getFocusSprite()) {
                EXPECT_GT(button->getPositionY() - frame->getContentSize().height / 2, 0.0f);
            }
        }
        if (c.twoButtons) {
            // Only the no caption is upper-cased.
            EXPECT_EQ(captionOf(menu->getYesButton()),
                      GVUtils::getLocalizedString("UI_INGAME_PAUSE_CONFIRM_YES"));
            EXPECT_EQ(captionOf(menu->getNoButton()),
                      GVUtils::toUpperCase(GVUtils::getLocalizedString("INGAME_OPTIONS_NO")));
        }
        // Closes this menu before the next is opened and runs the callback, so three
        // configurations give a count of exactly 3.
        menu->hide();
    }
    EXPECT_EQ(closed, 3);
}

TEST_F(GameMenuPauseConfirmTest, RestartBuildsTheSameStageKeepingTheBotAndClearingBoosters) {
    // Compared as a whole map further down, so a lost, changed or added key on the restarted stage
    // would show.
    const ValueMap challenge{{"challenge_id", Value(12)}, {"plutonium", Value(25)}};
    enter("testland", 2, 5, challenge);
    // Set on the old stage only; the new one can have it just by taking it over.
    stage->setBotMode(true);
    // The type has to be known and a quantity owned before one can be made active. With a lives
    // booster active and a free power booster marked, the restart has two separate records to
    // clear.
    GameBoosters::getInstance()->setSettings({{"types", Value(ValueMap{{"lives", Value(ValueMap())}})}});
    GameBoosters::getInstance()->addBoosterQuantity("lives", 2);
    GameBoosters::getInstance()->setActiveBooster("lives", 1);
    GameBoosters::getInstance()->markBoosterFree("power");
    GameMenuPauseConfirm* menu = open("restart");
    ASSERT_NE(menu, nullptr);
    menu->onYesTouch(nullptr, kEnded);
    director->mainLoop(1.0f / 60.0f);  // the new scene runs from the next frame
    auto* again = dynamic_cast<GVGameplayScene*>(director->getRunningScene());
    ASSERT_NE(again, nullptr);
    // The same world and index would also be found on the old stage, so the pointer has to differ
    // for this to be a restart.
    EXPECT_NE(again, stage);
    EXPECT_EQ(again->getWorldName(), "testland");
    EXPECT_EQ(again->getStageIndex(), 2);
    EXPECT_EQ(again->getChallengeData(), challenge);
    EXPECT_TRUE(again->isBotMode());
    EXPECT_TRUE(GameBoosters::getInstance()->getActiveBoosters().empty());
    EXPECT_FALSE(GameBoosters::getInstance()->isBoosterFree("power"));
}

TEST_F(GameMenuPauseConfirmTest, QuittingHandsTheLoadingLayerTheStageAndAnyChallenge) {
    struct Case {
        const char* name;
        ValueMap challenge;
        ValueMap params;
    };
    // The expected parameters are compared whole. A campaign stage must therefore carry neither
    // the menu nor the challenge id, while a challenge carries both.
    const Case cases[] = {
        {"a challenge", ValueMap{{"challenge_id", Value(12)}},
         ValueMap{{"world", Value("testland")}, {"level", Value(3)}, {"menu", Value("missions")},
                  {"challenge_id", Value(12)}}},
        {"a campaign stage", {}, ValueMap{{"world", Value("testland")}, {"level", Value(3)}}},
    };
    // Set up once for both passes: two boosters are owned, and each pass makes one active.
    GameBoosters::getInstance()->setSettings({{"types", Value(ValueMap{{"lives", Value(ValueMap())}})}});
    GameBoosters::getInstance()->addBoosterQuantity("lives", 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enter("testland", 3, 5, c.challenge);
        // The result is the number made active. Without this assertion, a booster that never
        // became active would let the check for an empty list pass for nothing.
        ASSERT_EQ(GameBoosters::getInstance()->setActiveBooster("lives", 1), 1);
        GameMenuPauseConfirm* menu = open("exit");
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->getTitle()->getString(),
                  GVUtils::getLocalizedString("UI_INGAME_PAUSE_CONFIRM_TITLE_EXIT"));
        menu->onYesTouch(nullptr, kEnded);
        // No frame is run in between: the loading layer hangs on the running scene as soon as the
        // yes handler returns.
        GVLoadingLayer* loading = loadingLayer();
        ASSERT_NE(loading, nullptr);
        EXPECT_EQ(loading->getFromScene(), kSceneGameplay);
        EXPECT_EQ(loading->getToScene(), kSceneMap);
        EXPECT_EQ(loading->getParams(), c.params);
        EXPECT_TRUE(GameBoosters::getInstance()->getActiveBoosters().empty());
        // The focus controller outlives the stage, so it is cleared before the stage goes and the
        // next pass starts without the contexts of this one.
        GVFocusController::getInstance()->reset();
        leave();
    }
}

// The rewarded-ad outcome may arrive on a platform thread; the restart
// waits for the main thread's next update.
TEST_F(GameMenuPauseConfirmTest, AnAdRewardFromAWorkerThreadRestartsOnTheMainThread) {
    enter("testland", 2, 5);
    // No button is touched here. The open ads question itself listens for the reward event.
    ASSERT_NE(open("ads"), nullptr);
    // The lambda captures nothing and reaches the dispatcher through the director's singleton, as
    // a platform callback would.
    std::thread worker([] {
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("vl_ad_reward");
    });
    // Joining first means the dispatch is over when the scene is checked, so the next expectation
    // does not race with the worker.
    worker.join();
    EXPECT_EQ(director->getRunningScene(), stage) << "nothing happens off the main thread";
    // Two frames are run: one lets the main thread pick up the waiting reward, the other lets the
    // new scene take over.
    director->mainLoop(1.0f / 60.0f);
    director->mainLoop(1.0f / 60.0f);
    auto* again = dynamic_cast<GVGameplayScene*>(director->getRunningScene());
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, stage);
}

TEST_F(GameMenuPauseConfirmTest, AdErrorsTakeTheAdAlertAwayWhenThereIsOne) {
    enter("testland", 2, 5);
    ASSERT_NE(open("ads"), nullptr);
    // At this point there is no alert to take away, so the event and the frame after it must cope
    // with finding none.
    director->getEventDispatcher()->dispatchCustomEvent("vl_ad_closed");
    director->mainLoop(1.0f / 60.0f);
    engine::Node* alert = engine::Node::create();
    alert->setName("ad_alert");
    // The node comes autoreleased from its factory; as a child of the GUI layer it lives on
    // through the frames.
    gui->addChild(alert);
    director->getEventDispatcher()->dispatchCustomEvent("vl_ad_error");
    // Still there right after the dispatch, although this is the main thread: the removal waits
    // for the next update in every case.
    EXPECT_NE(gui->getChildByName("ad_alert"), nullptr);
    director->mainLoop(1.0f / 60.0f);
    EXPECT_EQ(gui->getChildByName("ad_alert"), nullptr);
    // A failed ad earns no restart, so the old stage goes on.
    EXPECT_EQ(director->getRunningScene(), stage);
}

TEST_F(GameMenuPauseConfirmTest, ATouchOutsideHidesAndRunsTheCloseCallback) {
    enter("testland", 2, 5);
    GameMenuPauseConfirm* menu = open("restart");
    ASSERT_NE(menu, nullptr);
    // Points in the panel's own space: (2, 2) lies just inside its lower left corner, while (-40,
    // -40) further down lies outside on both axes.
    const Vec2 inside = menu->getBackground()->convertToWorldSpace(Vec2(2, 2));
    tapCover(menu, inside);
    // The cover gets touches over the panel as well, so the handler has to tell the two apart; a
    // touch inside neither hides the menu nor runs the callback.
    EXPECT_EQ(gui->getChildByName("GameMenuPauseConfirm"), menu);
    EXPECT_EQ(closed, 0);
    tapCover(menu, menu->getBackground()->convertToWorldSpace(Vec2(-40, -40)));
    EXPECT_EQ(gui->getChildByName("GameMenuPauseConfirm"), nullptr);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(director->getRunningScene(), stage);
    // The no button closes too.
    GameMenuPauseConfirm* again = open("exit");
    // A second menu on the same stage, which takes the running count from 1 to 2.
    again->onNoTouch(nullptr, kEnded);
    EXPECT_EQ(gui->getChildByName("GameMenuPauseConfirm"), nullptr);
    EXPECT_EQ(closed, 2);
}

// Escape (or a controller's back button) in the confirmation's context is a
// close request: the pop-up hides as its no button would.
TEST_F(GameMenuPauseConfirmTest, TheBackKeyClosesIt) {
    enter("testland", 2, 5);
    GameMenuPauseConfirm* menu = open("exit");
    ASSERT_NE(menu, nullptr);
    GVFocusController* focus = GVFocusController::getInstance();
    // Opening the pop-up has made its own context the current one. If the press went to the
    // context below, the key would act on whatever lies under the question.
    ASSERT_EQ(focus->getCurrentContext(), "confirm");
    EXPECT_TRUE(focus->dispatchPress(focus->getCurrentContext(),
                                     int32_t(engine::EventKeyboard::KeyCode::KEY_ESCAPE), 0));
    EXPECT_EQ(gui->getChildByName("GameMenuPauseConfirm"), nullptr);
    EXPECT_EQ(closed, 1);
    // The question was about leaving, yet the back key only closes it: no loading layer means that
    // it was not taken for a yes.
    EXPECT_EQ(loadingLayer(), nullptr);
}

// The options menu of a paused stage offers leaving and restarting, each
// through the confirmation; a second tap waits for the confirmation already
// open.
TEST_F(GameMenuPauseConfirmTest, ThePausePopUpOpensTheConfirmationOfItsChoice) {
    // Declared outside the loop, so it lasts for both stages and is undone after the last one has
    // been left.
    gameplay_test::ScopedScreen screen(director);
    struct Case {
        const char* choice;
        int button;
    };
    for (const Case& c : {Case{"exit", 0}, Case{"restart", 1}}) {
        SCOPED_TRACE(c.choice);
        enter("testland", 2, 5);
        stage->setPlaying(true);
        stage->showOptionsIfIdle();
        auto* pause = dynamic_cast<VLOptionsGeneral*>(gui->getChildByName("GameMenuOptions"));
        ASSERT_NE(pause, nullptr);
        EXPECT_EQ(pause->getMode(), "ingame");
        director->mainLoop(0.5f);  // the menu has faded in
        // Children come in the order in which they are kept, so index 0 is the leave button and
        // index 1 the restart button, as the cases count them.
        std::vector<GVButton*> buttons;
        for (engine::Node* child : pause->getPageLayers().front()->getChildren()) {
            if (auto* button = dynamic_cast<GVButton*>(child)) buttons.push_back(button);
        }
        ASSERT_GE(buttons.size(), 2u) << "leave and restart come first";
        GVButton* button = buttons[size_t(c.button)];
        // Local coordinates start at the node's lower left corner, so half the size is the middle
        // whatever the anchor point.
        const Vec2 centre = button->convertToWorldSpace(
            Vec2(button->getContentSize().width / 2, button->getContentSize().height / 2));
        gameplay_test::tapAt(director, centre);
        auto* confirm = dynamic_cast<GameMenuPauseConfirm*>(gui->getChildByName("GameMenuPauseConfirm"));
        ASSERT_NE(confirm, nullptr);
        EXPECT_EQ(confirm->getConfiguration(), c.choice);
        // The same choice again (by key: a tap would land on the question).
        if (c.button == 0) {
            pause->onExitStage();
        } else {
            pause->onRestartStage();
        }
        int confirmations = 0;
        for (engine::Node* child : gui->getChildren()) {
            // A match counts as 1, so a second pop-up under the same name would give 2, where a
            // lookup by name would find just one and miss it.
            confirmations += child->getName() == "GameMenuPauseConfirm";
        }
        EXPECT_EQ(confirmations, 1);
        GVFocusController::getInstance()->reset();
        leave();
    }
}

// Restarting from the pause menu offers the boosters first when one can be
// taken along, except on the first stage and on challenge stages.
TEST_F(GameMenuPauseConfirmTest, RestartOffersTheBoostersOnlyWhenOneCanBeTakenAlong) {
    gameplay_test::ScopedScreen screen(director);
    GameBoosters* boosters = GameBoosters::getInstance();
    boosters->setSettings({{"types", Value(ValueMap{{"lives", Value(ValueMap{})},
                                                    {"xp", Value(ValueMap{})}})}});
    struct Case {
        const char* name;
        int stageNumber;
        int livesOwned;
        ValueMap challenge;
        const char* opened;
    };
    // Each of the last three rows changes one thing against the first: nothing owned, the first
    // stage, or a challenge. Any one of these is enough to go straight to the confirmation.
    const Case cases[] = {
        {"a booster owned", 2, 1, {}, "MenuEndGameBoosters"},
        {"nothing to offer", 2, 0, {}, "GameMenuPauseConfirm"},
        {"the first stage", 1, 1, {}, "GameMenuPauseConfirm"},
        {"a challenge", 2, 1, {{"challenge_id", Value(3)}}, "GameMenuPauseConfirm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Loading sets the owned quantity for this row alone. The second row depends on it: the
        // booster of the first row must not still be there.
        boosters->load({{"boosters", Value(ValueMap{{"lives", Value(ValueMap{{"qty", Value(c.livesOwned)}})}})}});
        enter("testland", c.stageNumber, 5, c.challenge);
        stage->setPlaying(true);
        stage->showOptionsIfIdle();
        auto* pause = dynamic_cast<VLOptionsGeneral*>(gui->getChildByName("GameMenuOptions"));
        ASSERT_NE(pause, nullptr);
        pause->onRestartStage();
        pause->onRestartStage();
        // Two counts are kept: `opened` shows that the right pop-up came, `popups` that no second
        // one of either kind came with it.
        int opened = 0, popups = 0;
        for (engine::Node* child : gui->getChildren()) {
            opened += child->getName() == c.opened;
            popups += child->getName() == "MenuEndGameBoosters" ||
                      child->getName() == "GameMenuPauseConfirm";
        }
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(popups, 1) << "a second tap waits for the first pop-up";
        GVFocusController::getInstance()->reset();
        leave();
    }
}

// The question's yes and no buttons show nothing round their captions but
// their own face, in every language: a tick and a cross under the captions
// stood out round "Sí", "لا" and "نعم" as pale spikes.
TEST_F(GameMenuPauseConfirmTest, TheAnswersShowNothingButTheirCaptionsOnTheirFacesInEveryLanguage) {
    enter("testland", 2, 5);
    render_test::Canvas canvas(1068, 600);
    // An assertion inside the lambda returns from the lambda alone, so a failure ends the pass for
    // that language and the others are still tried.
    test::forEachLanguage([&](const std::string& table) {
        SCOPED_TRACE(table);
        GameMenuPauseConfirm* menu = open("restart");
        ASSERT_NE(menu, nullptr);
        // Half a second of frames goes by before the picture is taken, so that the menu is not
        // caught while it is still opening.
        frames(0.5f);
        // The canvas draws the menu alone, in its parent's space, moved to
        // the canvas's middle.
        menu->setPosition(534, 300);
        const render_test::Bytes pixels = canvas.frame(menu);
        // The restart question always has both answers, so a null is a failure here and is not
        // skipped.
        for (GVButton* button : {menu->getYesButton(), menu->getNoButton()}) {
            ASSERT_NE(button, nullptr);
            engine::Label* caption = nullptr;
            for (engine::Node* child : button->getChildren()) {
                if (auto* label = dynamic_cast<engine::Label*>(child)) caption = label;
            }
            ASSERT_NE(caption, nullptr);
            // The caption is handed over along with the button, so that its own pixels can be told
            // from stray ones on the face.
            EXPECT_EQ(end_stage_test::strayPixelsOnFace(canvas, pixels, menu->getParent(), button, caption), 0)
                << caption->getString();
        }
        // Taken off without `hide`, so the close callback does not run; the next language then
        // opens its menu on an empty place.
        menu->removeFromParent();
    });
}

}  // namespace
