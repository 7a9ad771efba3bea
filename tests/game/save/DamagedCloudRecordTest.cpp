#include <filesystem>
#include <fstream>

#include "game/save/GVSaveFiles.h"
#include "game/services/SaveSlotsCloudSync.h"
#include "tests/game/save/SaveTestSupport.h"

namespace test {
namespace {

// A record file the cloud store itself cannot read is the slot's damaged
// cloud copy: the sync still answers, the damaged bytes are kept on the
// device before anything replaces them, and a new game over a save damaged
// on both sides leaves the cloud file alone.
TEST_F(SaveTest, ADamagedCloudRecordIsTheSlotsDamagedCopyAndItsBytesAreKept) {
    startCloud();
    const std::string cut = R"({"recordName":"slot_1","recordType":"slot","fie)";
    auto damageRecord = [&](int slot) {
        std::ofstream(cloudDirectory() + "/slot_" + std::to_string(slot) + ".json", std::ios::binary) << cut;
    };
    // Slot 1 is damaged on both sides; slot 2 only in the cloud.
    writable.write("slot_1.plist", "damaged here");
    damageRecord(1);
    ASSERT_TRUE(GVSaveFiles::writeSlotFile(2, slotWith({Value(level("forest", 0, 2))}, "here")));
    damageRecord(2);

    SaveSlotsCloudSync sync;
    sync.sync(true, nullptr);
    pump();
    EXPECT_LT(sync.getStatus(), SaveSlotsCloudSync::kCloudUnavailableStatus);
    ValueMap local;
    ASSERT_EQ(save->readSlotChecked(1, local), GameSave::Invalid);
    EXPECT_EQ(GameSave::compareSlots(local, cloudService()->getCachedSlot(1)), GameSave::CompareUndecided);

    ASSERT_TRUE(save->startOverDamagedSlot(1));
    pump();
    save->setSavePending(true);
    save->save();
    pump();
    const std::string one = writable.str() + "slot_1";
    EXPECT_EQ(readBytes(one + ".bak.plist"), "damaged here");
    EXPECT_EQ(readBytes(one + ".cloud.bak"), cut);
    EXPECT_EQ(readBytes(cloudDirectory() + "/slot_1.json"), cut) << "the new game is not pushed over it";

    // Slot 2's good save replaces its damaged record once the bytes are kept.
    save->setCurrentSlot(2);
    save->load();
    save->setSavePending(true);
    save->save();
    pump();
    EXPECT_EQ(readBytes(writable.str() + "slot_2.cloud.bak"), cut);
    EXPECT_EQ(cloudCopy(2).at("rev_id").asString(), save->getRevId());
}

}  // namespace
}  // namespace test
