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
    ValueMap newerLater =
        slotWith({Value(level("forest", 1, 3))}, "tablet", kLater, "install-tablet");
    newerLater["save_version"] = Value(2);
    const struct {
        const char* name;
        ValueMap cloud;
    } cases[] = {
        // Another device of a newer version saved later still.
        {"cloud newer and later", newerLater},
        // A copy this version could play.
        {"cloud valid", slotWith({Value(level("forest", 1, 3))}, "tablet", kLater, "install-tablet")},
    };
    startCloud();
    ValueMap newer = slotWith({Value(level("forest", 1, 1))}, "future");
    newer["save_version"] = Value(2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(GVSaveFiles::writeSlotFile(2, newer));
        otherDeviceWrites(2, c.cloud);
        ASSERT_EQ(GameSave::compareSlots(newer, cloudCopy(2)), GameSave::CompareTakeCloud);

        SaveSlotsCloudSync sync;
        sync.sync(true, nullptr);
        pump();
        EXPECT_EQ(GVSaveFiles::readSlotFile(2).at("rev_id").asString(), "future");
        EXPECT_FALSE(std::filesystem::exists(writable.str() + "slot_2.bak.plist"));
    }
}

TEST_F(SaveTest, ANewGameKeepsEachDamagedSlotAsideUnderItsOwnBackup) {
    // Two different damaged saves, one after the other: the second must not
    // take the first one's place (the same bytes are kept only once).
    int stars = 0;
    for (const char* backup : {"slot_1.bak.plist", "slot_1.bak.2.plist"}) {
        SCOPED_TRACE(backup);
        ValueMap damaged = slotWith({Value(level("forest", 1, ++stars))});
        damaged.erase("install_id");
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

// A cloud copy with no usable save: text that is no dictionary, and a
// dictionary that lacks a slot's keys.
std::vector<std::string> damagedCloudTexts() {
    ValueMap keyless = slotWith({Value(level("forest", 2, 3))}, "tablet", kLater);
    keyless.erase("rev_id");
    return {"{\"campaign\": {\"levels\": [", valueMapToJson(keyless)};
}

TEST_F(SaveTest, ANewGameOverASaveDamagedHereAndInTheCloudKeepsBothAndLeavesTheCloudCopy) {
    startCloud();
    const std::vector<std::string> damaged = damagedCloudTexts();
    for (int slot = 1; slot <= 2; ++slot) {
        const std::string& cloudBytes = damaged[size_t(slot - 1)];
        SCOPED_TRACE(cloudBytes);
        const std::string name = writable.str() + "slot_" + std::to_string(slot);
        writable.write("slot_" + std::to_string(slot) + ".plist", "damaged here");
        otherDeviceWrites(slot, cloudBytes);
        SaveSlotsCloudSync sync;
        sync.sync(true, nullptr);
        pump();
        ValueMap local;
        ASSERT_EQ(save->readSlotChecked(slot, local), GameSave::Invalid);
        ASSERT_EQ(GameSave::compareSlots(local, cloudService()->getCachedSlot(slot)),
                  GameSave::CompareUndecided);

        ASSERT_TRUE(save->startOverDamagedSlot(slot));
        pump();
        // Progress made in the new game, saved once the first push is back.
        GameCampaign::getInstance()->load({{"levels", Value(ValueVector{Value(level("forest", 0, 1))})}});
        save->setSavePending(true);
        save->save();
        pump();
        EXPECT_EQ(readBytes(name + ".bak.plist"), "damaged here");
        EXPECT_EQ(readBytes(name + ".cloud.bak"), cloudBytes);
        EXPECT_FALSE(std::filesystem::exists(name + ".cloud.bak.2"));
        EXPECT_EQ(GameSave::readSlotMeta(GVSaveFiles::readSlotFile(slot)), GameSave::Valid);
        EXPECT_EQ(cloudText(slot), cloudBytes) << "the new game is not pushed over the cloud copy";
    }

    // The next launch of the game still leaves it alone.
    ServicesController::destroyInstance();
    KCloudKit::shared()->resetForTesting();
    save->resetForTesting();
    save->loadConfig(true);
    startCloud();
    SaveSlotsCloudSync sync;
    sync.sync(true, nullptr);
    pump();
    save->setCurrentSlot(1);
    save->load();
    save->setSavePending(true);
    save->save();
    pump();
    EXPECT_EQ(cloudText(1), damaged[0]);
    EXPECT_FALSE(std::filesystem::exists(writable.str() + "slot_1.cloud.bak.2"));
}

TEST_F(SaveTest, WhenOnlyOneCopyIsDamagedTheOtherWinsAndTheDamagedBytesAreKept) {
    startCloud();
    // Slot 1 is damaged here, slot 2 in the cloud.
    writable.write("slot_1.plist", "damaged here");
    const ValueMap ahead = slotWith({Value(level("forest", 1, 3))}, "tablet", kLater, "install-tablet");
    otherDeviceWrites(1, ahead);
    ASSERT_TRUE(GVSaveFiles::writeSlotFile(2, slotWith({Value(level("forest", 0, 2))}, "here")));
    const std::string cloudBytes = damagedCloudTexts()[0];
    otherDeviceWrites(2, cloudBytes);

    SaveSlotsCloudSync sync;
    sync.sync(true, nullptr);
    pump();
    EXPECT_EQ(GVSaveFiles::readSlotFile(1).at("rev_id").asString(), "tablet");
    EXPECT_EQ(readBytes(writable.str() + "slot_1.bak.plist"), "damaged here");
    EXPECT_EQ(GVSaveFiles::readSlotFile(2).at("rev_id").asString(), "here");

    // Playing slot 2 pushes it over the damaged copy, whose bytes stay here.
    save->setCurrentSlot(2);
    save->load();
    save->setSavePending(true);
    save->save();
    pump();
    EXPECT_EQ(cloudCopy(2).at("rev_id").asString(), save->getRevId());
    EXPECT_EQ(readBytes(writable.str() + "slot_2.cloud.bak"), cloudBytes);
    EXPECT_FALSE(AlertController::getInstance()->hasPendingAlert());
}

}  // namespace
}  // namespace test
