/*
 * Drives the pending-alert flow from end to end: a test queues an alert in AlertController, lets
 * frames run, and then looks among the scene's direct children for the pop-up or dialog that was
 * put up. It answers on that node and reads the result from the scene (a loading layer or none),
 * from the controller (nothing pending) or from the slot itself. The controller is one shared
 * instance, so the fixture empties it before and after a test. Time has to run between queuing and
 * looking, because the alert comes up during the frames and not inside the call that sets it.
 */
#include <gtest/gtest.h>

#include "game/screens/frontend/MapScene.h"
#include "game/screens/popups/UIAlertPopup.h"
#include "game/screens/saves/AlertPresenter.h"
#include "game/screens/saves/ReconciliationDialog.h"
#include "game/uikit/GVUtils.h"
#include "tests/game/screens/AlertPopupPress.h"
#include "tests/game/screens/saves/SaveSlotsTestSupport.h"

namespace {

using engine::Value;
using engine::ValueMap;
using test::slotMap;

class AlertPresenterTest : public test::SaveSlotsTest {
protected:
    // The alert is cleared before the presenter is installed, so one left by an earlier test in
    // the same process cannot come up in this one.
    void SetUp() override {
        SaveSlotsTest::SetUp();
        AlertController::getInstance()->clearPendingAlert();
        alert_presenter::install();
    }
    // Runs even when a test stopped at a failed ASSERT, so a half-finished case leaves nothing
    // pending for the next.
    void TearDown() override {
        AlertController::getInstance()->clearPendingAlert();
        SaveSlotsTest::TearDown();
    }
    // The campaign map, which shows an alert whenever one is pending.
    MapScene* showMap() {
        dropLoadingLayers();
        MapScene* map = MapScene::create(0, false, "", {});
        // gtest's ASSERT macros need a function returning void, so a failed create is handed back
        // as null and the callers assert on it.
        if (map == nullptr) return nullptr;
        director->replaceScene(map);
        frame();
        return map;
    }
    // What the presenter shows, at its depth: the map has pop-ups of its own.
    template <typename T>
    static T* shownOn(engine::Node* scene) {
        for (engine::Node* child : scene->getChildren()) {
            auto* found = dynamic_cast<T*>(child);
            if (found != nullptr && child->getLocalZOrder() == alert_presenter::kAlertZ) return found;
        }
        return nullptr;
    }
    // The way back to the title screen a restart starts; the map's own
    // opening doors lead nowhere.
    static GVLoadingLayer* loadingOn(engine::Node* scene) {
        for (engine::Node* child : scene->getChildren()) {
            auto* found = dynamic_cast<GVLoadingLayer*>(child);
            if (found != nullptr && found->getToScene() == kSceneMainMenu) return found;
        }
        return nullptr;
    }
};

// The stage's own wait for its menus to close is the stage tests' to show.
TEST_F(AlertPresenterTest, ARestartWaitsPastTheTitleScreenThenEitherButtonRestartsFromTheMap) {
    for (const bool confirm : {true, false}) {
        SCOPED_TRACE(confirm ? "OK" : "close");
        titleScreen();
        AlertController::getInstance()->setRestartAlert("RESTART_DIALOG_REMOTE_NEWER");
        // Twice the 0.6 seconds that are enough on the map below, so a missing pop-up is not just
        // a matter of too little time.
        run(1.2f);
        EXPECT_EQ(shownOn<UIAlertPopup>(menu), nullptr) << "the title screen shows none";
        // Not shown must not mean dropped: the map below has to find this same alert without it
        // being set again.
        EXPECT_TRUE(AlertController::getInstance()->hasPendingAlert());

        MapScene* map = showMap();
        ASSERT_NE(map, nullptr);
        run(0.6f);
        UIAlertPopup* popup = shownOn<UIAlertPopup>(map);
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(popup->isForceConfirm());
        EXPECT_EQ(popup->getTextLabel()->getString(), GVUtils::getLocalizedString("RESTART_DIALOG_REMOTE_NEWER"));
        // The alert is used up by being shown, not by being answered: no button has been pressed
        // yet.
        EXPECT_FALSE(AlertController::getInstance()->hasPendingAlert());

        alert_popup_test::answer(popup, confirm);
        GVLoadingLayer* loading = loadingOn(map);
        ASSERT_NE(loading, nullptr);
        EXPECT_EQ(loading->getFromScene(), kSceneMap);
        EXPECT_EQ(loading->getToScene(), kSceneMainMenu);
        EXPECT_TRUE(loading->getParams().empty());
    }
}

TEST_F(AlertPresenterTest, ANoticeShowsAsOneButtonAlertAndOnlyCloses) {
    MapScene* map = showMap();
    ASSERT_NE(map, nullptr);
    // Set after the map is up, the reverse of the restart test, so an alert that arrives while the
    // scene runs is covered too.
    AlertController::getInstance()->setNoticeAlert("SAVE_SLOT_DAMAGED_MESSAGE");
    run(0.6f);
    UIAlertPopup* popup = shownOn<UIAlertPopup>(map);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getTextLabel()->getString(), GVUtils::getLocalizedString("SAVE_SLOT_DAMAGED_MESSAGE"));
    EXPECT_EQ(popup->getCancelButton(), nullptr);
    EXPECT_FALSE(popup->isForceConfirm());
    // The same closing answer leads to a loading layer on a restart alert; on a notice it must
    // not.
    alert_popup_test::answer(popup, false);
    EXPECT_EQ(loadingOn(map), nullptr);
    run(0.6f);
    EXPECT_EQ(shownOn<UIAlertPopup>(map), nullptr);
}

// A save notice tells the detail it carries (which save came back); it
// shows on the title screen too, where nothing is paused.
TEST_F(AlertPresenterTest, ASaveNoticeTellsItsDetailAndShowsOnTheTitleScreen) {
    titleScreen();
    AlertController::getInstance()->setNoticeAlert("SAVE_SLOT_RESTORED_MESSAGE", "2026-12-19 18:00:00");
    run(0.6f);
    UIAlertPopup* popup = shownOn<UIAlertPopup>(menu);
    ASSERT_NE(popup, nullptr);
    // Only the detail is looked for, so the sentence around it can be reworded or translated
    // without breaking the test.
    EXPECT_NE(popup->getTextLabel()->getString().find("2026-12-19 18:00:00"), std::string::npos)
        << popup->getTextLabel()->getString();
    alert_popup_test::answer(popup, true);
    EXPECT_EQ(shownOn<UIAlertPopup>(menu), nullptr);
    EXPECT_FALSE(AlertController::getInstance()->hasPendingAlert());
}

TEST_F(AlertPresenterTest, AConflictShowsTheChoiceAndTakingTheCloudCopyRestarts) {
    for (const bool keepLocal : {true, false}) {
        SCOPED_TRACE(keepLocal ? "keep" : "take");
        writeSlot(1, slotMap("valid", "here"));
        MapScene* map = showMap();
        ASSERT_NE(map, nullptr);
        // The alert's own local copy has a rev_id that is not in the slot, so the last check can
        // tell the sources apart: "later" means the slot was left as it stood, "cloud" that the
        // remote copy was written.
        AlertController::getInstance()->setReconciliationAlert(1, slotMap("valid", "stale"),
                                                               slotMap("valid", "cloud"));
        // The game saved again after the conflict was found.
        writeSlot(1, slotMap("valid", "later"));
        run(0.6f);
        ReconciliationDialog* dialog = shownOn<ReconciliationDialog>(map);
        ASSERT_NE(dialog, nullptr);
        AlertController::getInstance()->setRestartAlert("RESTART_DIALOG_REMOTE_NEWER");
        run(1.0f);
        EXPECT_EQ(shownOn<UIAlertPopup>(map), nullptr) << "one alert at a time";
        keepLocal ? dialog->onLocalChosen(SaveSlotItem::kLocalCopy)
                  : dialog->onRemoteChosen(SaveSlotItem::kCloudCopy);
        EXPECT_EQ(GameSave::getInstance()->readSlot(1).at("rev_id").asString(),
                  keepLocal ? "later" : "cloud");
        // Only replacing the slot under the running map calls for a restart; keeping the local
        // copy leaves the map as it is.
        EXPECT_EQ(loadingOn(map) != nullptr, !keepLocal);
        // The restart alert queued behind the dialog may still be waiting and would come up on the
        // next pass's map.
        AlertController::getInstance()->clearPendingAlert();
    }
}

TEST_F(AlertPresenterTest, TheDialogTakesOnePickAndEmptyCopiesAreNotWritten) {
    writeSlot(1, slotMap("valid", "here"));
    std::vector<bool> picks;
    ReconciliationDialog* dialog = keep(ReconciliationDialog::create(
        1, slotMap("valid", "here"), ValueMap(), [&](bool local) { picks.push_back(local); }));
    scene->addChild(dialog);
    run(1.2f);
    EXPECT_EQ(texts(dialog->getRemoteCard()->getContent())
                  .count(GVUtils::getLocalizedString("SLOT_NEW_GAME")),
              1u);
    touch(20, 20);  // on the cover
    EXPECT_NE(dialog->getParent(), nullptr) << "the cover does not close it";
    // The remote card goes first, so one accepted pick reads {false}; were the second tap counted
    // too, it would read {false, true}.
    tapNode(dialog->getRemoteCard());
    tapNode(dialog->getLocalCard());
    EXPECT_EQ(picks, std::vector<bool>{false});
    EXPECT_EQ(GameSave::getInstance()->readSlot(1).at("rev_id").asString(), "here")
        << "nothing written";
    EXPECT_TRUE(cloud->pushes.empty());
}

}  // namespace
