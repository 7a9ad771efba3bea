/*
 * Exercises the slot file on the device: what a save writes, what a load makes of intact, damaged,
 * newer or missing files, and how resets, backups and failed writes treat the bytes already there.
 * Tests fill the game's systems, save through the save game, and compare the file or the systems
 * afterwards, often by raw bytes so that a silent rewrite shows. The systems are shared
 * singletons, so what one step loads stays until another load or reset replaces it. File faults
 * are injected by replacing entries in a table of file system calls, which has to be reset before
 * the files are checked.
 */
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "game/save/GVSaveFiles.h"
#include "game/save/GVUserAge.h"
#include "tests/game/save/SaveTestSupport.h"

namespace test {
namespace {

// The complete set of top-level keys in a slot file. The save test also compares the sizes, so a
// key added to or dropped from the save has to be changed here too.
const char* const kSlotKeys[] = {
    "campaign", "currencies", "cards", "worlds", "missions", "quests", "daily_gifts_new", "shop",
    "notifications", "difficulty", "boosters", "balloon_timestamp", "save_version", "timestamp",
    "on_enter_stage", "cleared_stages", "user_rated_app", "rateme_points", "claimed_preregister_reward",
    "last_save_epoch", "install_id", "rev_id", "user_age_consent", "accepted_privacy_policy",
    "tutorial_ingame_viewed", "tutorial_deck_viewed", "tutorial_next_stage_viewed",
    "tutorial_deck_upgrade_viewed", "tutorial_new_player", "tutorial_first_map",
    "tutorial_ingame_tower_skill_viewed", "tutorial_deck_skill_viewed", "tutorial_hero_room_viewed",
    "tutorial_map_tooltip_shop", "tutorial_map_tooltip_daily", "tutorial_map_tooltip_quest",
    "tutorial_map_tooltip_mission", "tutorial_map_tooltip_map", "tutorial_map_tooltip_more",
    "tutorial_map_tooltip_news", "tutorial_map_briefing_tooltip", "tutorial_map_tooltip_offers",
    "tutorial_first_daily_gift_experience", "tutorial_map_tooltip_encyclopedia",
    "tutorial_map_tooltip_boosters", "tutorial_map_tooltip_hero_room"};

// Every system gets a section of its own, distinct from the others.
void fillSystems() {
    int n = 0;
    // The counter gives each section a different number, so two sections swapped on save or load
    // would be noticed.
    for (const SavedSections::Entry* s : SaveTest::sections()) s->load({{"marker", Value(++n)}});
    // The campaign gets real level data on top, replacing any marker it was given.
    GameCampaign::getInstance()->load({{"levels", Value(ValueVector{Value(level("forest", 2, 3))})}});
    GVNotificationController::getInstance()->loadShownRecord({{"shop", Value(true)}});
}

TEST_F(SaveTest, SaveWritesEverySectionAndLoadRestoresThem) {
    fillSystems();
    save->setTutorialDeckViewed(true);
    save->setTutorialNewPlayer(false);
    save->setRatemePoints(7);
    save->addClearedStage();
    // The year is kept by its own object and not by the save game, so it shows that the save
    // collects from there too.
    GVUserAge::getInstance()->setUserYear(1990);

    save->setSavePending(true);
    save->save();
    EXPECT_FALSE(save->isSavePending());
    const ValueMap written = GVSaveFiles::readSlotFile(1);
    for (const char* key : kSlotKeys) EXPECT_EQ(written.count(key), 1u) << key;
    // Together with the loop above this rules out extra keys as well as missing ones.
    EXPECT_EQ(written.size(), std::size(kSlotKeys));
    EXPECT_EQ(written.at("save_version").asInt(), 1);
    EXPECT_EQ(written.at("rev_id").asString(), save->getRevId());

    std::vector<ValueMap> before;
    // What each section would save now is the reference for the comparison after the load.
    for (const SavedSections::Entry* s : sections()) before.push_back(s->save());
    const ValueMap notifications = GVNotificationController::getInstance()->getShownRecord();
    // Every section is overwritten first; without this the checks after the load would pass even
    // if it restored nothing.
    for (const SavedSections::Entry* s : sections()) s->load({{"other", Value(1)}});
    save->setTutorialDeckViewed(false);
    save->setRatemePoints(0);

    save->load();
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(sections()[i]->save(), before[i]) << i;
    EXPECT_EQ(GVNotificationController::getInstance()->getShownRecord(), notifications);
    EXPECT_TRUE(save->getTutorialDeckViewed());
    EXPECT_FALSE(save->getTutorialNewPlayer());
    EXPECT_EQ(save->getRatemePoints(), 7);
    EXPECT_EQ(save->getClearedStages(), 1);
    EXPECT_EQ(GVUserAge::getInstance()->getUserYear(), 1990);

    // Nothing pending: the file is not touched.
    const std::string bytes = readBytes(slotPath());
    // The time is compared besides the bytes, since rewriting identical content would leave the
    // bytes equal.
    const auto time = std::filesystem::last_write_time(slotPath());
    save->save();
    EXPECT_EQ(readBytes(slotPath()), bytes);
    EXPECT_EQ(std::filesystem::last_write_time(slotPath()), time);
}

TEST_F(SaveTest, SwitchingSlotsLeavesNothingOfTheOtherSlot) {
    fillSystems();
    // The booster type is declared before any are added, so that slot 1 has a quantity of 2 which
    // could leak into slot 2.
    GameBoosters::getInstance()->setSettings({{"types", Value(ValueMap{{"lives", Value(ValueMap())}})}});
    GameBoosters::getInstance()->addBoosterQuantity("lives", 2);
    save->setSavePending(true);
    save->save();
    // Slot 2 was written by a game that had no boosters section.
    ValueMap other = slotWith({});
    // The key is present but holds no map; the load must still clear the quantity and not skip the
    // section.
    other["boosters"] = Value();
    GVSaveFiles::writeSlotFile(2, other);
    save->setCurrentSlot(2);
    save->load();
    EXPECT_EQ(GameBoosters::getInstance()->getBoosterQuantity("lives"), 0);
    // The settings belong to a shared object and would otherwise reach later tests.
    GameBoosters::getInstance()->setSettings({});
    EXPECT_EQ(GameCurrencies::getInstance()->getPlutonium(), 0);
    EXPECT_TRUE(GVNotificationController::getInstance()->getShownRecord().empty());
    EXPECT_EQ(save->getClearedStages(), 0);
}

TEST_F(SaveTest, ResetKeepsOrResetsTutorialsAndKeepsDeviceValues) {
    save->markAllTutorialsViewed();
    // Set to false so that the reset has something to undo: this flag returns to true even when
    // the tutorials are kept.
    save->setTutorialFirstDailyGiftExperience(false);
    save->setRatemePoints(4);
    // With false, the viewed tutorials survive the reset; with true, further down, they return to
    // their initial state.
    save->resetSystems(false);
    EXPECT_TRUE(save->getTutorialIngameViewed());
    EXPECT_FALSE(save->getTutorialNewPlayer());
    EXPECT_TRUE(save->getTutorialFirstDailyGiftExperience());
    EXPECT_EQ(save->getRatemePoints(), 4);
    // A reset also writes the slot, so the file exists without a separate save.
    EXPECT_TRUE(GVSaveFiles::slotFileExists(1));
    save->resetSystems(true);
    EXPECT_FALSE(save->getTutorialIngameViewed());
    EXPECT_TRUE(save->getTutorialNewPlayer());
    EXPECT_EQ(GVSaveFiles::readSlotFile(1).at("user_age_consent").asValueMap().size(), 2u);
}

// What load makes of each kind of slot file.
TEST_F(SaveTest, LoadJudgesEachKindOfSlotFile) {
    // Written by the real writer into slot 9, away from the slot under test, so that the truncated
    // row is a genuine file cut in half.
    const std::string validBytes = [&] {
        GVSaveFiles::writeSlotFile(9, slotWith({Value(level("forest", 1, 2))}, "valid"));
        return readBytes(writable.str() + "slot_9.plist");
    }();
    ValueMap noRev = slotWith({});
    noRev.erase("rev_id");
    ValueMap newer = slotWith({});
    newer["save_version"] = Value(2);
    const ValueMap tombstone{{"deleted", Value(true)}, {"last_save_epoch", Value(5.0)}};

    // One row gives the bytes found in slot 1 and what load must leave behind. A row with
    // keptAside also expects newGame, because the damaged file is moved away before a fresh one
    // takes its place.
    struct Case {
        const char* name;
        std::string bytes;  // empty: no file
        GameSave::SlotStatus status;
        bool keptAside;     // its bytes moved to slot_1.bak.plist
        bool newGame;       // a fresh slot written in its place
        bool readOnly;
        const char* notice;
    };
    // Gives the bytes of a map as the game would write them, using slot 8 as scratch space.
    auto plist = [&](const ValueMap& map) {
        GVSaveFiles::writeSlotFile(8, map);
        return readBytes(writable.str() + "slot_8.plist");
    };
    // A tombstone or a missing file becomes a new game with no backup and no notice, as nothing
    // playable is lost. An unreadable, incomplete or newer file is kept aside and the player is
    // told. The last row holds a single space, because an empty string in this table means no file
    // at all.
    const Case cases[] = {
        {"valid", validBytes, GameSave::Valid, false, false, false, nullptr},
        {"missing rev_id", plist(noRev), GameSave::Invalid, true, true, false, "SAVE_SLOT_DAMAGED_MESSAGE"},
        {"version 2", plist(newer), GameSave::NewerVersion, true, true, false,
         "SAVE_SLOT_NEWER_VERSION_KEPT_MESSAGE"},
        {"tombstone", plist(tombstone), GameSave::Deleted, false, true, false, nullptr},
        {"empty", "", GameSave::Empty, false, true, false, nullptr},
        {"corrupt", "<?xml version=\"1.0\"?><plist><dict><key>rev", GameSave::Invalid, true, true, false,
         "SAVE_SLOT_DAMAGED_MESSAGE"},
        {"truncated", validBytes.substr(0, validBytes.size() / 2), GameSave::Invalid, true, true, false,
         "SAVE_SLOT_DAMAGED_MESSAGE"},
        {"zero bytes", std::string("\0", 0) + " ", GameSave::Invalid, true, true, false,
         "SAVE_SLOT_DAMAGED_MESSAGE"},
    };
    startCloud();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Slot, backup and alert of the row before are cleared. A leftover backup would push this
        // row's bytes to a numbered name.
        std::filesystem::remove(slotPath());
        std::filesystem::remove(writable.str() + "slot_1.bak.plist");
        AlertController::getInstance()->clearPendingAlert();
        if (!c.bytes.empty()) writable.write("slot_1.plist", c.bytes);
        ValueMap dict;
        GVSaveFiles::readSlotFileChecked(1, dict);
        // Bytes that cannot be parsed leave the map empty, just as a missing file does, so the
        // status cannot tell them apart; the read result can.
        if (c.keptAside && dict.empty()) {
            EXPECT_EQ(GVSaveFiles::readSlotFileChecked(1, dict), GVSaveFiles::ReadResult::Unreadable);
        } else {
            EXPECT_EQ(GameSave::readSlotMeta(dict), c.status);
        }

        save->load();
        pump();
        EXPECT_EQ(std::filesystem::exists(writable.str() + "slot_1.bak.plist"), c.keptAside);
        if (c.keptAside) {
            EXPECT_EQ(readBytes(writable.str() + "slot_1.bak.plist"), c.bytes);
        }
        const ValueMap now = GVSaveFiles::readSlotFile(1);
        if (c.newGame) {
            EXPECT_EQ(GameSave::readSlotMeta(now), GameSave::Valid);
            // The file holds the revision the game is now running with, so the new game was both
            // started and written.
            EXPECT_EQ(now.at("rev_id").asString(), save->getRevId());
        } else if (!c.bytes.empty()) {
            // A valid slot is only read: loading must not rewrite it.
            EXPECT_EQ(readBytes(slotPath()), c.bytes);
        }
        EXPECT_EQ(save->isSlotReadOnly(), c.readOnly);
        const auto& alert = AlertController::getInstance()->getPendingAlert();
        // Rows without a notice compare as empty text, so an unexpected alert fails as well as a
        // missing one.
        EXPECT_EQ(alert.count("text_key") ? alert.at("text_key").asString() : "", c.notice ? c.notice : "");
        // A new game that replaced a damaged file never reaches the cloud.
        if (c.keptAside) {
            EXPECT_FALSE(std::filesystem::exists(cloudDirectory() + "/slot_1.json"));
        }
        // A new game from an empty or deleted slot may have been pushed; its record would be
        // compared with the next row's slot.
        std::filesystem::remove(cloudDirectory() + "/slot_1.json");
    }
    EXPECT_EQ(GameCampaign::getInstance()->save().count("levels"), 1u);
}

TEST_F(SaveTest, ANewerVersionSlotIsKeptAsideWhenItIsResetToo) {
    ValueMap newer = slotWith({Value(level("ice", 9, 3))});
    // A version above the 1 that this game writes, so the slot cannot be played here but may hold
    // real progress.
    newer["save_version"] = Value(3);
    GVSaveFiles::writeSlotFile(1, newer);
    const std::string bytes = readBytes(slotPath());
    // The reset succeeds and still moves the old file away first, as load does.
    EXPECT_TRUE(save->resetSlot(1));
    EXPECT_EQ(readBytes(writable.str() + "slot_1.bak.plist"), bytes);
    EXPECT_EQ(GameSave::readSlotMeta(GVSaveFiles::readSlotFile(1)), GameSave::Valid);
    EXPECT_FALSE(save->isSlotReadOnly());
}

TEST_F(SaveTest, BackupsNeverReplaceEarlierOnes) {
    for (const char* bytes : {"first damage", "second damage", "third damage"}) {
        // Each load moves the damage aside and writes a new game, which the next round overwrites
        // with other damage.
        writable.write("slot_1.plist", bytes);
        save->load();
    }
    EXPECT_EQ(readBytes(writable.str() + "slot_1.bak.plist"), "first damage");
    EXPECT_EQ(readBytes(writable.str() + "slot_1.bak.2.plist"), "second damage");
    EXPECT_EQ(readBytes(writable.str() + "slot_1.bak.3.plist"), "third damage");

    // Bytes from elsewhere (a cloud copy) seen again are kept once.
    for (const char* bytes : {"cloud damage", "cloud damage", "other cloud damage"}) {
        // Three calls leave two files: the second call finds its bytes already kept, and the third
        // gets the suffix .2.
        GVSaveFiles::keepBytesAside(1, ".cloud.bak", bytes);
    }
    EXPECT_EQ(readBytes(writable.str() + "slot_1.cloud.bak"), "cloud damage");
    EXPECT_EQ(readBytes(writable.str() + "slot_1.cloud.bak.2"), "other cloud damage");
    EXPECT_FALSE(std::filesystem::exists(writable.str() + "slot_1.cloud.bak.3"));
}

// A kill at any step of a slot write: each file step fails in turn, and the
// slot still reads as the old save; the player is told (once for the run of
// failures), the save stays pending and the next one writes the new.
TEST_F(SaveTest, FailedSlotWriteKeepsTheOldSlotAndTheSavePending) {
    startCloud();
    save->setSavePending(true);
    save->save();
    pump();
    // Revision and cloud bytes of the last good save; each failing step below must leave both as
    // they are.
    const std::string oldRev = GVSaveFiles::readSlotFile(1).at("rev_id").asString();
    const std::string oldCloud = readBytes(cloudDirectory() + "/slot_1.json");

    // The steps stand in the order a write goes through them. The replaced close still closes the
    // descriptor before it reports the error, so no descriptor leaks.
    const struct {
        const char* step;
        void (*fail)(fnd::FileSystemCalls&);
    } steps[] = {
        {"write", [](fnd::FileSystemCalls& c) { c.write = [](int, const void*, size_t) -> ssize_t { errno = ENOSPC; return -1; }; }},
        {"fsync", [](fnd::FileSystemCalls& c) { c.fsync = [](int) { errno = EIO; return -1; }; }},
        {"close", [](fnd::FileSystemCalls& c) { c.close = [](int fd) { ::close(fd); errno = EIO; return -1; }; }},
        {"rename", [](fnd::FileSystemCalls& c) { c.rename = [](const char*, const char*) { errno = EIO; return -1; }; }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        // Compares addresses, which works because the loop takes each step by reference.
        const bool firstFailure = &step == &steps[0];
        GameCurrencies::getInstance()->load({{"plutonium", Value(50)}});
        save->setSavePending(true);
        // Cleared in each round, so a second notice for the same run of failures would show up.
        AlertController::getInstance()->clearPendingAlert();
        // Installed right before the save, so that no other file work meets the fault.
        step.fail(fnd::fileSystemCalls());
        save->save();
        // The player is told the progress is not saved, and why (the first fault is
        // ENOSPC), at the first failure.
        const ValueMap told{{"type", Value("notice")},
                            {"text_key", Value("SAVE_FAILED_MESSAGE")},
                            {"text_detail", Value(GVSaveFiles::getSaveDirectory() + ": " + std::strerror(ENOSPC))}};
        EXPECT_EQ(AlertController::getInstance()->getPendingAlert(), firstFailure ? told : ValueMap());
        // The real calls return before pump and the reads, which would otherwise run into the same
        // fault.
        fnd::resetFileSystemCalls();
        pump();
        const ValueMap onDisk = GVSaveFiles::readSlotFile(1);
        EXPECT_EQ(GameSave::readSlotMeta(onDisk), GameSave::Valid);
        EXPECT_EQ(onDisk.at("rev_id").asString(), oldRev);
        EXPECT_TRUE(save->isSavePending());
        // Progress that did not reach the device must not reach the cloud either.
        EXPECT_EQ(readBytes(cloudDirectory() + "/slot_1.json"), oldCloud);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(writable.path()),
                                std::filesystem::directory_iterator()),
                  2);  // slot_1.plist and the cloud folder: no temporary file left over
    }
    AlertController::getInstance()->clearPendingAlert();
    // The pending flag is not set again: the one left by the failures has to be enough.
    save->save();
    pump();
    EXPECT_EQ(GVSaveFiles::readSlotFile(1).at("currencies").asValueMap().at("plutonium").asInt(), 50);
    EXPECT_FALSE(save->isSavePending());
    EXPECT_TRUE(AlertController::getInstance()->getPendingAlert().empty());
}

// The temporary files of slot writes killed before their rename go at the
// next start; slots, backups and every other file stay.
TEST_F(SaveTest, StaleSlotTemporariesAreRemovedAndNothingElse) {
    // A stale name is a dot, a slot file name, another dot and six letters or digits.
    const char* const stale[] = {".slot_1.plist.AbC123", ".slot_3.plist.x1y2z3"};
    // Each name misses the pattern in one way: slot 4 and slot 12 lie above the limit of 3, "abc"
    // is too short, "abc-12" has six characters but one is a hyphen, the config file is no slot,
    // and "slot_2.plist.AbC123" lacks the leading dot.
    const char* const kept[] = {"slot_1.plist",          "slot_1.bak.plist",      ".slot_4.plist.abcdef",
                                ".slot_1.plist.abc",     ".slot_1.plist.abc-12",  ".config.plist.abcdef",
                                "slot_2.plist.AbC123",   ".slot_12.plist.abcdef", "notes.txt"};
    for (const char* name : stale) writable.write(name, "cut short");
    for (const char* name : kept) writable.write(name, "kept");
    // The name fits the pattern, as "folder" has six letters, but a directory is not a leftover
    // file and must stay.
    std::filesystem::create_directories(writable.path() / ".slot_2.plist.folder");

    // The argument is the highest slot looked at, and the result counts the files removed: here
    // those of slots 1 and 3.
    EXPECT_EQ(GVSaveFiles::removeStaleSlotTemporaries(3), 2);
    for (const char* name : stale) EXPECT_FALSE(std::filesystem::exists(writable.path() / name)) << name;
    for (const char* name : kept) EXPECT_EQ(readBytes(writable.str() + name), "kept") << name;
    EXPECT_TRUE(std::filesystem::is_directory(writable.path() / ".slot_2.plist.folder"));
}

TEST_F(SaveTest, SaveFilesWriteNothingForAnEmptyMapAndCreateTheDirectory) {
    // Refusing an empty map keeps a failed read that is written back from wiping the file.
    EXPECT_FALSE(GVSaveFiles::writeConfigFile({}));
    EXPECT_FALSE(std::filesystem::exists(writable.str() + "config.plist"));
    // Points the game at a folder that does not exist yet; the write below has to create it.
    engine::FileUtils::getInstance()->setWritablePath(writable.str() + "deeper/");
    EXPECT_TRUE(GVSaveFiles::writeSlotFile(2, {{"a", Value(1)}}));
    EXPECT_TRUE(std::filesystem::exists(writable.str() + "deeper/slot_2.plist"));
    // The returned name has no .plist ending, the form readPlist takes. The backup is a move, so
    // the slot is gone afterwards.
    EXPECT_EQ(GVSaveFiles::backupSlotFile(2, ".bak"), "slot_2.bak");
    EXPECT_FALSE(GVSaveFiles::slotFileExists(2));
    EXPECT_TRUE(GVSaveFiles::readSlotFile(2).empty());
}

TEST_F(SaveTest, UserAgeSectionKeepsAbsentValues) {
    GVUserAge::getInstance()->setUserMonth(4);
    GVUserAge::getInstance()->setUserYear(2001);
    // Only the year is in the map, so the month must stay 4 and not fall back to a default.
    GVUserAge::getInstance()->load({{"user_year", Value(1999)}});
    EXPECT_EQ(GVUserAge::getInstance()->getUserMonth(), 4);
    EXPECT_EQ(GVUserAge::getInstance()->getUserYear(), 1999);
    // Negative values are stored and saved as they are, and the section writes both keys even
    // then.
    GVUserAge::getInstance()->setUserMonth(-1);
    GVUserAge::getInstance()->setUserYear(-1);
    EXPECT_EQ(GVUserAge::getInstance()->save(),
              (ValueMap{{"user_month", Value(-1)}, {"user_year", Value(-1)}}));
}

}  // namespace
}  // namespace test
