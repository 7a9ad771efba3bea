/*
 * Plays the road from the title screen into the first stage and checks what two platform services
 * leave on disk. A quest event raised in the running game has to arrive in the achievements file,
 * and sending the game to the background has to leave two reminders in the notifications file.
 * Both files are read back through fresh objects, so the checks do not rely on what the game's own
 * services hold in memory.
 */
#include <chrono>

#include "engine/base/EventDispatcher.h"
#include "game/services/platform/GameCenterW.h"
#include "system/gamekit/AchievementStore.h"
#include "system/usernotifications/NotificationCenter.h"
#include "tests/game/app/FrontEndRoad.h"

namespace {

using PlatformServicesRoadTest = test::FrontEndRoadTest;

// What the meta-game hands over with a completed quest: the record starts
// with its title.
struct CompletedQuest {
    // Has to stay the first member, since the receiver finds the title at the start of the record.
    std::string title;
    int progress = 0;
};

double secondsSince1970() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

TEST_F(PlatformServicesRoadTest, AQuestCompletedInAStageIsReportedAndLeavingFilesTheReminders) {
    MainMenu* menu = titleScreen(8);
    ASSERT_NE(menu, nullptr);
    tap(worldCentre(menu->getStartButton()));
    SaveSlotsMenu* slots = menu->getSaveSlotsMenu();
    ASSERT_NE(slots, nullptr);
    ASSERT_TRUE(runUntil(3, [&] { return !slots->getSlotCard(1)->isLocked(); }));
    tap(worldCentre(slots->getSlotCard(1)));
    GVGameplayScene* stage = nullptr;
    ASSERT_TRUE(runUntil(15, [&] {
        stage = dynamic_cast<GVGameplayScene*>(running());
        return stage != nullptr && stage->getLayerEntities() != nullptr;
    })) << "play starts in the first stage";

    CompletedQuest quest{"ACH_FIRST_BLOOD", 10};
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("quest_completed", &quest);
    launch_.host->runTurns(2);
    // Without this wait the file could be read before the report is in it.
    GameCenterW::shared()->achievementStore().waitUntilIdle();
    const auto reported = gk::AchievementStore(launch_.writable->str() + "achievements.json").storedAchievements();
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].identifier, "ACH_FIRST_BLOOD");
    EXPECT_EQ(reported[0].percentComplete, 100);

    const double before = secondsSince1970();
    launch_.host->post(uik::event::EnterBackground{});
    launch_.host->processEvents();
    const double after = secondsSince1970();
    const auto reminders = un::NotificationCenter(launch_.writable->str() + "notifications.json").pendingRequests();
    ASSERT_EQ(reminders.size(), 2u);
    EXPECT_EQ(reminders[0].identifier, "come_back_daily");
    EXPECT_EQ(reminders[0].title, "Your towers are waiting");
    const un::DateComponents tomorrow = reminders[0].trigger.dateComponents;
    // The game reads the clock somewhere between the two samples, and the components count whole
    // seconds, so either end may match: with 12:00:00.9 before and 12:00:01.1 after, tomorrow's
    // 12:00:00 and 12:00:01 both pass.
    EXPECT_TRUE(tomorrow == un::DateComponents::fromEpoch(before + 86400) ||
                tomorrow == un::DateComponents::fromEpoch(after + 86400));
    EXPECT_EQ(reminders[1].identifier, "new_year_2031");
    EXPECT_EQ(reminders[1].trigger.dateComponents, (un::DateComponents{2031, 1, 1, 10, 0, 0}));
    for (const auto& reminder : reminders) EXPECT_FALSE(reminder.trigger.repeats) << reminder.identifier;

    launch_.host->post(uik::event::EnterForeground{});
    launch_.host->processEvents();
    launch_.host->runTurns(1);
}

}  // namespace
