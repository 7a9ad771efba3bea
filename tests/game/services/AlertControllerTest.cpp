/*
 * Puts restart, conflict and notice alerts into the shared AlertController and checks which of
 * them wait, which replace another and in what order they are shown. A poll offers an alert to the
 * presenter, whose answer decides its fate: Done removes it, Wait keeps it for a later poll. The
 * controller outlives a test, so the fixture clears it before and after.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/services/AlertController.h"

namespace {

using engine::Value;
using engine::ValueMap;

class AlertControllerTest : public ::testing::Test {
protected:
    void SetUp() override { alerts->clearPendingAlert(); }
    void TearDown() override {
        alerts->clearPendingAlert();
        alerts->setPresenter(nullptr);
    }

    // Offers alerts to a presenter that shows each (or waits) and records
    // what it saw, one poll at a time.
    std::vector<std::string> showAll(bool canShow = true) {
        std::vector<std::string> shown;
        alerts->setPresenter([&](const ValueMap& alert) {
            // Refused before anything is recorded, so an empty result means that nothing was
            // shown.
            if (!canShow) return AlertController::Presented::Wait;
            // Sums an alert up as type, slot and the local copy's mark, for example
            // "reconciliation 1 c".
            std::string what = alert.at("type").asString();
            if (alert.count("slot_index"))
                what += " " + std::to_string(alert.at("slot_index").asInt());
            if (alert.count("local_data"))
                what += " " + alert.at("local_data").asValueMap().at("v").asString();
            shown.push_back(what);
            return AlertController::Presented::Done;
        });
        // More polls than a test has alerts waiting, so one shown twice would appear in the
        // result.
        for (int i = 0; i < 6; ++i) alerts->update(AlertController::kPollInterval);
        // The presenter refers to locals of this call and must be gone before it returns.
        alerts->setPresenter(nullptr);
        return shown;
    }
    static ValueMap copy(const char* v) { return {{"v", Value(v)}}; }

    AlertController* alerts = AlertController::getInstance();
};

TEST_F(AlertControllerTest, ARestartIsNotReplacedByALaterConflictAndGoesFirst) {
    alerts->setReconciliationAlert(2, copy("a"), copy("b"));
    alerts->setRestartAlert("RESTART_DIALOG_REMOTE_NEWER");
    alerts->setReconciliationAlert(1, copy("c"), copy("d"));
    EXPECT_EQ(alerts->getPendingAlert().at("type").asString(), "restart");
    EXPECT_TRUE(alerts->getPendingAlert().at("force_confirm").asBool());
    // The conflicts of both slots survive the restart and come out as slot 1, then slot 2,
    // although slot 2 was reported first.
    EXPECT_EQ(showAll(),
              (std::vector<std::string>{"restart", "reconciliation 1 c", "reconciliation 2 a"}));
    EXPECT_FALSE(alerts->hasPendingAlert());
}

TEST_F(AlertControllerTest, ALaterConflictOfTheSameSlotReplacesTheEarlier) {
    alerts->setReconciliationAlert(1, copy("first"), copy("x"));
    alerts->setReconciliationAlert(1, copy("second"), copy("y"));
    EXPECT_EQ(showAll(), std::vector<std::string>{"reconciliation 1 second"});
}

TEST_F(AlertControllerTest, AnAlertWaitsWhileTheSceneCannotShowIt) {
    alerts->setNoticeAlert("SAVE_SLOT_DAMAGED_MESSAGE");
    EXPECT_TRUE(showAll(false).empty());
    EXPECT_TRUE(alerts->hasPendingAlert());
    EXPECT_EQ(showAll(), std::vector<std::string>{"notice"});
}

// A notice offered by a store beside the save waits only when no other
// notice does; a save's notice takes the place of a waiting offer.
TEST_F(AlertControllerTest, AnOfferedNoticeNeverReplacesAWaitingOne) {
    const auto waiting = [this] { return alerts->getPendingAlert().at("text_key").asString(); };
    alerts->setNoticeAlert("SAVE_FAILED_MESSAGE", "why");
    alerts->offerNoticeAlert("ACHIEVEMENTS_SAVE_FAILED_MESSAGE", "why");
    EXPECT_EQ(waiting(), "SAVE_FAILED_MESSAGE");
    // Just one notice is shown: the refused offer was dropped, not queued behind the other.
    EXPECT_EQ(showAll(), std::vector<std::string>{"notice"});

    // Nothing is waiting after showAll(), so this time the offer is taken.
    alerts->offerNoticeAlert("OPTIONS_SAVE_FAILED_MESSAGE", "why");
    EXPECT_EQ(waiting(), "OPTIONS_SAVE_FAILED_MESSAGE");
    alerts->setNoticeAlert("SAVE_FAILED_MESSAGE", "why");
    EXPECT_EQ(waiting(), "SAVE_FAILED_MESSAGE");
    EXPECT_EQ(showAll(), std::vector<std::string>{"notice"});
}

}  // namespace
