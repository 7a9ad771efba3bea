#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "game/save/GVSaveFiles.h"
#include "game/services/SaveSlotsCloudSync.h"
#include "tests/game/save/SaveTestSupport.h"

namespace test {
namespace {

namespace fs = std::filesystem;

// A cloud record cut short: the cloud holds no usable copy of the slot.
const char* const kCutRecord = R"({"recordName":"slot_1","recordType":"slot","fie)";

int starsInMemory() {
    return GameSave::countStars({{"campaign", Value(GameCampaign::getInstance()->save())}});
}

ValueMap noticeOf(const char* key, const std::string& detail = "") {
    ValueMap notice{{"type", Value("notice")}, {"text_key", Value(key)}};
    if (!detail.empty()) notice["text_detail"] = Value(detail);
    return notice;
}

class LastGoodCopyTest : public SaveTest {
protected:
    std::string previousPath() const { return writable.str() + "slot_1.prev.plist"; }

    // Two saves of slot 1: three stars, then six. Answers the bytes of the
    // first, which the second kept as the slot's previous copy.
    std::string saveTwice() {
        GameCampaign::getInstance()->load({{"levels", Value(ValueVector{Value(level("forest", 1, 3))})}});
        save->setSavePending(true);
        save->save();
        const std::string first = readBytes(slotPath());
        GameCampaign::getInstance()->load(
            {{"levels", Value(ValueVector{Value(level("forest", 1, 3)), Value(level("forest", 2, 3))})}});
        save->setSavePending(true);
        save->save();
        pump();
        return first;
    }

    // Every save file and the slot's cloud record go, as on a new device.
    void clearSaves() {
        for (const auto& entry : fs::directory_iterator(writable.path())) {
            if (entry.path().filename() != "cloudkit") fs::remove_all(entry.path());
        }
        fs::remove(cloudDirectory() + "/slot_1.json");
        AlertController::getInstance()->clearPendingAlert();
    }
};

// The slot and its cloud copy are both damaged: the last good save comes
// back, the player is told from when, and the damage is kept aside apart
// from the good copy.
TEST_F(LastGoodCopyTest, BothCopiesDamagedBringsTheLastGoodSaveBackAndSaysFromWhen) {
    startCloud();
    const struct {
        const char* name;
        std::function<std::string(const std::string& slot)> damage;  // answers the bytes left
        bool folder;
    } cases[] = {
        {"garbage", [](const std::string&) { return std::string("\x13\x37 not a save at all"); }, false},
        {"cut short", [](const std::string& slot) { return slot.substr(0, slot.size() / 2); }, false},
        {"emptied", [](const std::string&) { return std::string(); }, false},
        {"a folder holding a file", nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearSaves();
        const std::string good = saveTwice();
        ASSERT_EQ(readBytes(previousPath()), good) << "a write keeps the save it replaces";
        std::string damaged;
        if (c.folder) {
            fs::remove(slotPath());
            fs::create_directories(slotPath());
            writable.write("slot_1.plist/inside", "kept");
        } else {
            damaged = c.damage(readBytes(slotPath()));
            writable.write("slot_1.plist", damaged);
        }
        std::ofstream(cloudDirectory() + "/slot_1.json", std::ios::binary) << kCutRecord;

        // The game starts again and loads the slot.
        GameCampaign::getInstance()->load({});
        save->load();
        pump();
        EXPECT_EQ(starsInMemory(), 3);
        EXPECT_EQ(readBytes(slotPath()), good);
        EXPECT_FALSE(save->isSlotReadOnly());
        std::string when = GameSave::formatSaveTime(GVSaveFiles::readPlist("slot_1.prev"));
        std::replace(when.begin(), when.end(), '_', ' ');
        EXPECT_EQ(AlertController::getInstance()->getPendingAlert(), noticeOf("SAVE_SLOT_RESTORED_MESSAGE", when));
        // The damage is kept as it was, and never in place of the good copy.
        const std::string kept = writable.str() + "slot_1.bak.plist";
        if (c.folder) {
            EXPECT_EQ(readBytes(kept + "/inside"), "kept");
        } else {
            EXPECT_EQ(readBytes(kept), damaged);
        }
        EXPECT_EQ(readBytes(previousPath()), good);
        // The cloud's damaged copy is mended with the good save at once, its
        // bytes kept aside on the device first. The cloud answers in turns:
        // a refusal of bytes it had not shown here, then the push.
        for (int i = 0; i < 10 && GameSave::countStars(cloudCopy(1)) != 3; ++i) pump();
        EXPECT_EQ(GameSave::countStars(cloudCopy(1)), 3) << "the cloud still holds: " << cloudText(1);
        EXPECT_EQ(readBytes(writable.str() + "slot_1.cloud.bak"), kCutRecord);

        // The slot saves again.
        save->setSavePending(true);
        save->save();
        EXPECT_FALSE(save->isSavePending());
        EXPECT_EQ(GVSaveFiles::readSlotFile(1).at("rev_id").asString(), save->getRevId());
    }
}

// Only a good save is kept as the previous copy, and a copy killed before
// it was whole leaves the earlier one.
TEST_F(LastGoodCopyTest, ThePreviousCopyIsOnlyEverAWholeGoodSave) {
    const std::string good = saveTwice();
    // The next write's copy fails at its rename (the first rename of the
    // save): the slot is written all the same, the previous copy is intact.
    static int renames;
    renames = 0;
    fnd::fileSystemCalls().rename = [](const char* from, const char* to) {
        if (++renames == 1) {
            errno = EIO;
            return -1;
        }
        return ::rename(from, to);
    };
    save->setSavePending(true);
    save->save();
    fnd::resetFileSystemCalls();
    EXPECT_FALSE(save->isSavePending());
    EXPECT_EQ(readBytes(previousPath()), good);

    // A damaged slot file written over (by a copy from the cloud) is not
    // kept as the previous copy.
    writable.write("slot_1.plist", "damaged");
    ASSERT_TRUE(save->adoptCloudCopy(1, slotWith({Value(level("forest", 3, 1))}, "cloud")));
    EXPECT_EQ(readBytes(previousPath()), good);
}

// A save that fails is told once per run of failed saves, and the slot's
// card knows of it until a save succeeds; a write killed mid-way leaves
// the previous save to load.
TEST_F(LastGoodCopyTest, FailedSavesAreToldOncePerRunAndTheOldSaveLoads) {
    GameCurrencies::getInstance()->load({{"plutonium", Value(10)}});
    save->setSavePending(true);
    save->save();
    auto failSync = [] { fnd::fileSystemCalls().fsync = [](int) { errno = EIO; return -1; }; };
    auto saveWith = [&](int plutonium) {
        GameCurrencies::getInstance()->load({{"plutonium", Value(plutonium)}});
        save->setSavePending(true);
        save->save();
    };

    // The player is told why: the folder and the system's reason.
    const std::string failedSync = GVSaveFiles::getSaveDirectory() + ": " + std::strerror(EIO);
    failSync();
    saveWith(20);
    EXPECT_EQ(AlertController::getInstance()->getPendingAlert(), noticeOf("SAVE_FAILED_MESSAGE", failedSync));
    EXPECT_EQ(save->getSlotWriteNote(1), GameSave::SlotWriteNote::NotSaved);
    EXPECT_EQ(save->getSlotWriteNote(2), GameSave::SlotWriteNote::None);
    AlertController::getInstance()->clearPendingAlert();
    saveWith(30);
    EXPECT_FALSE(AlertController::getInstance()->hasPendingAlert()) << "told again in the same run";
    EXPECT_EQ(save->getSlotWriteNote(1), GameSave::SlotWriteNote::NotSaved);
    // Where progress is at stake (a stage's end) it is told again.
    save->remindOfUnsavedProgress();
    EXPECT_EQ(AlertController::getInstance()->getPendingAlert(), noticeOf("SAVE_FAILED_MESSAGE", failedSync));
    AlertController::getInstance()->clearPendingAlert();

    // The game is stopped here: the slot loads as it was last saved.
    fnd::resetFileSystemCalls();
    GameCurrencies::getInstance()->load({});
    save->load();
    EXPECT_EQ(GameCurrencies::getInstance()->getPlutonium(), 10);

    // A save that succeeds ends the run; the next failure is told again.
    saveWith(40);
    EXPECT_EQ(save->getSlotWriteNote(1), GameSave::SlotWriteNote::None);
    save->remindOfUnsavedProgress();
    EXPECT_FALSE(AlertController::getInstance()->hasPendingAlert()) << "nothing to tell once saved";
    failSync();
    saveWith(50);
    fnd::resetFileSystemCalls();
    EXPECT_EQ(AlertController::getInstance()->getPendingAlert(), noticeOf("SAVE_FAILED_MESSAGE", failedSync));

    // A damaged slot whose bytes cannot be kept aside is read-only, and its
    // card says so until they are kept.
    writable.write("slot_2.plist", "damaged");
    ValueMap dict;
    failSync();
    EXPECT_EQ(save->readSlotChecked(2, dict), GameSave::Invalid);
    fnd::resetFileSystemCalls();
    EXPECT_EQ(save->getSlotWriteNote(2), GameSave::SlotWriteNote::ReadOnly);
    EXPECT_EQ(save->readSlotChecked(2, dict), GameSave::Invalid);
    EXPECT_EQ(save->getSlotWriteNote(2), GameSave::SlotWriteNote::None);
}

// A setting the player changes that cannot be written is told with its
// reason, once per run of failed writes; the launch's own bookkeeping
// writes are not the player's to lose.
TEST_F(LastGoodCopyTest, ASettingThatCannotBeWrittenIsToldOncePerRun) {
    const std::string failedSync = GVSaveFiles::getSaveDirectory() + ": " + std::strerror(EIO);
    fnd::fileSystemCalls().fsync = [](int) { errno = EIO; return -1; };
    save->loadConfig(true);
    EXPECT_FALSE(AlertController::getInstance()->hasPendingAlert()) << "the launch's count told";

    save->setOption("user_rated_app", Value(true));
    EXPECT_EQ(AlertController::getInstance()->getPendingAlert(), noticeOf("OPTIONS_SAVE_FAILED_MESSAGE", failedSync));
    AlertController::getInstance()->clearPendingAlert();
    save->setCloudSaveEnabled(false);
    EXPECT_FALSE(AlertController::getInstance()->hasPendingAlert()) << "told again in the same run";

    fnd::resetFileSystemCalls();
    save->setCloudSaveEnabled(true);
    EXPECT_FALSE(AlertController::getInstance()->hasPendingAlert());
    EXPECT_EQ(GVSaveFiles::readConfigFile().at("cloud_save_enabled").asBool(), true);
    fnd::fileSystemCalls().fsync = [](int) { errno = EIO; return -1; };
    save->setCloudSaveEnabled(false);
    EXPECT_EQ(AlertController::getInstance()->getPendingAlert(), noticeOf("OPTIONS_SAVE_FAILED_MESSAGE", failedSync))
        << "a new run of failures is not told";
}

// A folder in the slot's place is moved aside whole, and the slot saves
// again: from its cloud copy where there is one, else as a new game.
TEST_F(LastGoodCopyTest, AFolderInTheSlotsPlaceIsMovedAsideAndTheSlotSavesAgain) {
    for (const bool cloudCopy : {false, true}) {
        SCOPED_TRACE(cloudCopy ? "a good cloud copy" : "no cloud copy");
        fs::create_directories(slotPath(1));
        writable.write("slot_1.plist/inside", "kept");
        startCloud();
        if (cloudCopy) {
            otherDeviceWrites(1, slotWith({Value(level("forest", 1, 3))}, "cloud"));
            SaveSlotsCloudSync sync;
            sync.sync(true, nullptr);
            pump();
        }
        save->load();
        pump();
        EXPECT_EQ(readBytes(writable.str() + "slot_1.bak.plist/inside"), "kept");
        EXPECT_TRUE(fs::is_regular_file(slotPath(1)));
        EXPECT_FALSE(save->isSlotReadOnly());
        EXPECT_EQ(starsInMemory(), cloudCopy ? 3 : 0);
        save->setSavePending(true);
        save->save();
        EXPECT_FALSE(save->isSavePending());
        EXPECT_EQ(save->getSlotWriteNote(1), GameSave::SlotWriteNote::None);

        fs::remove_all(writable.str() + "slot_1.bak.plist");
        fs::remove(slotPath(1));
        fs::remove(writable.str() + "slot_1.prev.plist");
        ServicesController::destroyInstance();
        KCloudKit::shared()->resetForTesting();
    }
}

}  // namespace
}  // namespace test
