#include <filesystem>

#include "game/save/GVSaveFiles.h"
#include "game/services/SaveSlotsCloudSync.h"
#include "tests/game/save/SaveTestSupport.h"

namespace test {
namespace {

// Far in the future, so the other device's save is the later one.
constexpr double kLater = 4.0e9;

TEST_F(SaveTest, TheTitleScreenSyncTakesACopyFurtherAheadFromAnotherDeviceKeepingABackup) {
    startCloud();
    GameCampaign::getInstance()->load(
        {{"levels", Value(ValueVector{Value(level("forest", 1, 1))})}});
    save->setSavePending(true);
    save->save();
    pump();
    const std::string localRev = save->getRevId();
    const ValueMap ahead = slotWith({Value(level("forest", 1, 3)), Value(level("desert", 1, 2))},
                                    "tablet", kLater, "install-tablet");
    otherDeviceWrites(1, ahead);

    SaveSlotsCloudSync sync;
    sync.sync(true, nullptr);
    pump();
    EXPECT_EQ(sync.getStatus(), 0);
    EXPECT_EQ(GVSaveFiles::readSlotFile(1).at("rev_id").asString(), "tablet");
    EXPECT_EQ(GVSaveFiles::readPlist("slot_1.bak").at("rev_id").asString(), localRev);
    // The current slot's systems hold it at once; no dialog is asked for.
    EXPECT_EQ(GameCampaign::getInstance()->save(), ahead.at("campaign").asValueMap());
    EXPECT_FALSE(AlertController::getInstance()->hasPendingAlert());
}

TEST_F(SaveTest, TheSyncNeverReplacesASlotOfANewerGameVersion) {
    startCloud();
    ValueMap newer = slotWith({Value(level("forest", 1, 1))}, "future");
    newer["save_version"] = Value(2);
    ASSERT_TRUE(GVSaveFiles::writeSlotFile(2, newer));
    // Another device of a newer version saved later still.
    ValueMap newerLater =
        slotWith({Value(level("forest", 1, 3))}, "tablet", kLater, "install-tablet");
    newerLater["save_version"] = Value(2);
    otherDeviceWrites(2, newerLater);
    ASSERT_EQ(GameSave::compareSlots(newer, cloudCopy(2)), GameSave::CompareTakeCloud);

    SaveSlotsCloudSync sync;
    sync.sync(true, nullptr);
    pump();
    EXPECT_EQ(GVSaveFiles::readSlotFile(2).at("rev_id").asString(), "future");
    EXPECT_FALSE(std::filesystem::exists(writable.str() + "slot_2.bak.plist"));
}

TEST_F(SaveTest, ANewGameKeepsEachDamagedSlotAsideUnderItsOwnBackup) {
    ValueMap damaged = slotWith({Value(level("forest", 1, 1))});
    damaged.erase("install_id");
    for (const char* backup : {"slot_1.bak.plist", "slot_1.bak.2.plist"}) {
        SCOPED_TRACE(backup);
        ASSERT_TRUE(GVSaveFiles::writeSlotFile(1, damaged));
        const std::string bytes = readBytes(slotPath());
        ASSERT_TRUE(save->resetSlot(1));
        EXPECT_EQ(readBytes(writable.str() + backup), bytes);
        EXPECT_EQ(GameSave::readSlotMeta(GVSaveFiles::readSlotFile(1)), GameSave::Valid);
        EXPECT_TRUE(save->getNewGameFlag());
    }
    // Loading the saved game is no new game.
    save->load();
    EXPECT_FALSE(save->getNewGameFlag());
}

}  // namespace
}  // namespace test
