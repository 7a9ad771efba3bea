/*
 * Exercises how a slot's device copy and cloud copy are compared, pushed, adopted and deleted. Two
 * table tests call the comparison functions directly with hand-built slots. The others run the
 * whole path: a save marked pending writes the slot file and sends a push, pump brings the store's
 * answer back to the save game, and the checks then read the slot file, the cloud record and the
 * pending alert. Since the answer arrives only in pump, checks placed before it see the push still
 * out, and those after it see its outcome.
 */
#include <filesystem>
#include <regex>

#include "game/save/GVSaveFiles.h"
#include "game/sound/GVGameSoundEngine.h"
#include "game/uikit/GVUtils.h"
#include "tests/game/save/SaveTestSupport.h"

namespace test {
namespace {

// The slot is taken by value, so the caller's map stays as it was. Two slots built from the same
// levels with different xp differ in their cards and not in their campaign.
ValueMap withCards(ValueMap slot, int xp) {
    slot["cards"] = Value(ValueMap{{"cards", Value(ValueMap{{"archer", Value(ValueMap{{"xp", Value(xp)}, {"level", Value(1)}})}})}});
    return slot;
}

// The expected numbers are compareSlots' own and do not carry over to compareProgress: 2 here is
// the answer to a newer tombstone, while there it means that other sections differ.
TEST(SlotComparison, EveryBranch) {
    // Forest is configured before desert, so a slot with a desert entry can count as further than
    // one with forest alone.
    GameWorlds::getInstance()->setWorldsConfig({Value(ValueMap{{"key", Value("forest")}}),
                                              Value(ValueMap{{"key", Value("desert")}})});
    const ValueVector one{Value(level("forest", 3, 3))};
    // Holds the same forest entry as the slot above plus desert, so the world reached is all that
    // sets the two apart.
    const ValueVector further{Value(level("forest", 3, 3)), Value(level("desert", 0, 1))};
    ValueMap newer = slotWith(one, "n", 50);
    newer["save_version"] = Value(2);
    ValueMap newerLater = newer;
    newerLater["last_save_epoch"] = Value(500.0);
    // The tombstones differ only in their time, 50 and 500, to fall before and after the save time
    // of the live slot they are compared with.
    const ValueMap tombOld{{"deleted", Value(true)}, {"last_save_epoch", Value(50.0)}};
    const ValueMap tombNew{{"deleted", Value(true)}, {"last_save_epoch", Value(500.0)}};
    ValueMap invalid = slotWith(one);
    // One missing required key is enough: a local copy that is valid wins over this one with 3.
    invalid.erase("install_id");

    // Revision is judged before time and progress: with "r" on both sides the answer is 1,
    // although the cloud is further and its time is 900 against 1. With different revisions and a
    // further cloud, time decides: local 100 against cloud 200 gives 4, local 300 against 200
    // gives 6. When only cards differ, a later local copy wins with 3 if both come from one
    // install, and gives 6 if they do not.
    const struct {
        const char* name;
        ValueMap local, cloud;
        int expected;
    } cases[] = {
        {"same rev, any time", slotWith(one, "r", 1), slotWith(further, "r", 900), 1},
        {"equal progress", slotWith(one, "a"), slotWith(one, "b"), 1},
        {"local ahead", slotWith(further, "a"), slotWith(one, "b", 900), 3},
        {"cloud further, local earlier", slotWith(one, "a", 100), slotWith(further, "b", 200), 4},
        {"cloud further, local later", slotWith(one, "a", 300), slotWith(further, "b", 200), 6},
        {"other differs, same install, local later", withCards(slotWith(one, "a", 300), 5),
         withCards(slotWith(one, "b", 200), 6), 3},
        {"other differs, other install", withCards(slotWith(one, "a", 300), 5),
         withCards(slotWith(one, "b", 200, "install-2"), 6), 6},
        {"other differs, local earlier", withCards(slotWith(one, "a", 100), 5),
         withCards(slotWith(one, "b", 200), 6), 6},
        {"cloud tombstone newer", slotWith(one), tombNew, 2},
        {"cloud tombstone older", slotWith(one), tombOld, 3},
        {"cloud newer version", slotWith(one), newer, 6},
        {"cloud invalid", slotWith(one), invalid, 3},
        {"cloud empty", slotWith(one), {}, 3},
        // This version cannot play a newer-version local copy, so the answer
        // is the cloud's; taking it still never replaces that file.
        {"local newer, cloud valid", newer, slotWith(further, "b", 900), 4},
        {"local newer, cloud newer and later", newer, newerLater, 4},
        {"local newer, cloud newer and earlier", newerLater, newer, 3},
        {"local newer, cloud empty", newer, {}, 3},
        {"local missing, cloud valid", {}, slotWith(one), 4},
        {"local invalid, cloud newer", invalid, newer, 4},
        {"local tombstone, cloud empty", tombOld, {}, 0},
    };
    // The row's name goes into the failure message, and EXPECT lets the remaining rows run after a
    // mismatch.
    for (const auto& c : cases) EXPECT_EQ(GameSave::compareSlots(c.local, c.cloud), c.expected) << c.name;
}

// Progress alone is compared here. Many rows give both sides the revision "x" and still expect a
// difference, so the answer must not depend on rev_id.
TEST(SlotComparison, ProgressEveryBranch) {
    GameWorlds::getInstance()->setWorldsConfig({Value(ValueMap{{"key", Value("forest")}}),
                                              Value(ValueMap{{"key", Value("desert")}})});
    // Two stars in forest and one in desert; the summary checks at the end count on this total of
    // 3.
    const ValueVector base{Value(level("forest", 3, 2)), Value(level("desert", 1, 1))};
    // An empty levels argument stands for the base levels, so this helper cannot build a slot
    // without any. The named section is replaced whole.
    auto with = [&](const char* section, ValueMap content, ValueVector levels = {}) {
        ValueMap slot = slotWith(levels.empty() ? base : levels, "x");
        slot[section] = Value(std::move(content));
        return slot;
    };
    const ValueMap plain = slotWith(base, "x");
    ValueMap broken = plain;
    // Without a campaign there is no progress to rank, which is answered with 0 and not with one
    // side being ahead.
    broken.erase("campaign");
    auto missions = [](int score) {
        return ValueMap{{"forest", Value(ValueVector{Value(ValueMap{{"id", Value(1)}, {"score", Value(score)}})})}};
    };
    // Only the claimed flag varies; progress stays 1, so the quests row shows that claiming alone
    // counts as a difference.
    auto quests = [](bool claimed) {
        return ValueMap{{"quests", Value(ValueVector{Value(ValueMap{{"title", Value("q")}, {"progress", Value(1)}, {"claimed", Value(claimed)}})})}};
    };
    auto boosters = [](int qty) {
        return ValueMap{{"boosters", Value(ValueMap{{"bomb", Value(ValueMap{{"qty", Value(qty)}})}})}};
    };
    // World outranks level, and level outranks stars. Forest 9 with 9 stars still loses to a slot
    // that has reached desert, and desert level 2 with 0 stars beats level 1 with 1 star. Where
    // the campaigns are equal, a difference in another section gives 2, which favours neither
    // side.
    const struct {
        const char* name;
        ValueMap local, cloud;
        int expected;
    } cases[] = {
        {"invalid", broken, plain, 0},
        {"equal", plain, plain, 1},
        {"world ahead", plain, slotWith({Value(level("forest", 9, 9))}), 3},
        {"world behind", slotWith({Value(level("forest", 9, 9))}), plain, 4},
        {"level ahead in the last world", slotWith({Value(level("forest", 3, 2)), Value(level("desert", 2, 0))}), plain, 3},
        {"level behind in an earlier world", plain, slotWith({Value(level("forest", 4, 0)), Value(level("desert", 1, 0))}), 4},
        {"stars ahead", slotWith({Value(level("forest", 3, 3)), Value(level("desert", 1, 1))}), plain, 3},
        {"missions", with("missions", missions(1)), with("missions", missions(2)), 2},
        {"cards", withCards(plain, 1), withCards(plain, 2), 2},
        {"quests", with("quests", quests(true)), with("quests", quests(false)), 2},
        {"plutonium", with("currencies", {{"plutonium", Value(3)}}), plain, 2},
        {"boosters", with("boosters", boosters(1)), with("boosters", boosters(2)), 2},
    };
    for (const auto& c : cases) EXPECT_EQ(GameSave::compareProgress(c.local, c.cloud), c.expected) << c.name;

    ValueMap summary = with("missions", missions(3));
    // 2 stars in forest plus 1 in desert.
    EXPECT_EQ(GameSave::countStars(summary), 3);
    // Worlds count from 1 in configured order, so desert, the second, gives 2.
    EXPECT_EQ(GameSave::getHighestWorld(summary), 2);
    EXPECT_EQ(GameSave::countCompletedMissions(summary), 1);
    // A slot without a save time still has to give the player something to read.
    EXPECT_EQ(GameSave::formatSaveTime({}), "?");
}

// The push arrives after the first has come back, not never.
TEST_F(SaveTest, SaveDuringAPushIsPushedWhenItEnds) {
    ServiceCloudSave* cloud = startCloud();
    int pushes = 0;
    // The hook sees other store operations too; only "save" is counted as a push.
    database().setBeforeStoreHook([&](const std::string& op, const std::string&) {
        if (op == "save") ++pushes;
    });
    // The delay keeps the first push out while the second save is made.
    database().setLatency(std::chrono::milliseconds(20));
    save->setSavePending(true);
    save->save();
    GameCurrencies::getInstance()->load({{"plutonium", Value(9)}});
    save->setSavePending(true);
    save->save();  // within 30 s, while the first is out
    database().waitUntilIdle();
    // The store has finished, but its answer has not been delivered yet, so the second push is
    // still held back.
    EXPECT_EQ(pushes, 1);
    pump();
    // Delivering the first answer is what releases the held push.
    EXPECT_EQ(pushes, 2);
    // The time reads 0 when no push is out: here after both have ended, and in the tests below
    // when none was started or one was given up.
    EXPECT_EQ(save->getLastCloudPushTime(), 0);
    // The held push carries the newer state, 9 plutonium, and not what the first one sent.
    EXPECT_EQ(cloud->getCachedSlot(1).at("currencies").asValueMap().at("plutonium").asInt(), 9);
}

// Without an account nothing is sent; the slot goes with its next save once
// the account is there.
TEST_F(SaveTest, NoPushStartsWhileTheCloudIsUnavailable) {
    ServiceCloudSave* cloud = startCloud();
    KCloudKit::shared()->available = false;
    save->setSavePending(true);
    save->save();
    // Checked before pump, so this shows that no request was even started, not that one failed.
    EXPECT_TRUE(cloud->getRequests().empty());
    EXPECT_EQ(save->getLastCloudPushTime(), 0);
    pump();
    EXPECT_TRUE(cloudCopy(1).empty());

    KCloudKit::shared()->available = true;
    // The slot has to be marked pending again, because a save without the mark writes nothing.
    save->setSavePending(true);
    save->save();
    pump();
    EXPECT_EQ(cloudCopy(1).at("rev_id").asString(), save->getRevId());
}

// A push that never answers is given up at the time limit; the save game
// hears of it and the next save pushes at once instead of waiting for a
// callback that will not come.
TEST_F(SaveTest, AbandonedPushFreesTheNextOne) {
    ServiceCloudSave* cloud = startCloud();
    // Long enough for the request to be still open when the clock is moved below.
    database().setLatency(std::chrono::milliseconds(200));
    save->setSavePending(true);
    save->save();
    ASSERT_EQ(cloud->getRequests().size(), 1u);
    // Moving the clock 121 seconds on passes the time limit without waiting for it.
    const double later = ServiceRequest::currentTime() + 121;
    ServiceRequest::setClockForTesting([later] { return later; });
    // Time limits are looked at when the controller polls, so a full poll interval is handed to
    // it.
    ServicesController::getInstance()->update(ServicesController::kPollInterval);
    // The real clock has to be back before the next save, or its request would be timed from the
    // moved one.
    ServiceRequest::setClockForTesting(nullptr);
    EXPECT_TRUE(cloud->getRequests().empty());
    EXPECT_EQ(save->getLastCloudPushTime(), 0);
    // The abandoned push still runs to its end in the store.
    database().waitUntilIdle();

    database().setLatency(std::chrono::milliseconds(0));
    save->setSavePending(true);
    save->save();
    // No pump has run since the save, so the request was started by save itself.
    EXPECT_EQ(cloud->getRequests().size(), 1u);
    pump();
    // The store has seen both pushes by now; the record must hold the later one's revision.
    EXPECT_EQ(cloudCopy(1).at("rev_id").asString(), save->getRevId());
}

TEST_F(SaveTest, CloudAheadFromAnotherDeviceIsAdoptedAfterABackup) {
    ServiceCloudSave* cloud = startCloud();
    save->setSavePending(true);
    save->save();
    pump();

    // The other device reaches a further world and pushes over this one's.
    ValueMap ahead = slotWith({Value(level("desert", 2, 3))}, "tablet", save->getLastSaveEpoch() + 1);
    // The copy is further, and its time is one second past the local save: the case that the
    // comparison table answers with 4, which takes the cloud's copy without asking.
    otherDeviceWrites(1, ahead);
    pump();

    save->setSavePending(true);
    save->save();  // refused: the cloud copy changed
    // Read before pump, because adopting the cloud copy replaces the current revision with
    // "tablet". The backup must carry this one.
    const std::string localRev = save->getRevId();
    pump();
    EXPECT_EQ(GVSaveFiles::readPlist("slot_1.bak").at("rev_id").asString(), localRev);
    EXPECT_EQ(GVSaveFiles::readSlotFile(1).at("rev_id").asString(), "tablet");
    EXPECT_EQ(save->getRevId(), "tablet");
    // Adoption reaches the running game as well as the file; otherwise the next save would write
    // the old campaign back over it.
    EXPECT_EQ(GameCampaign::getInstance()->save(), ahead.at("campaign").asValueMap());
    const auto& alert = AlertController::getInstance()->getPendingAlert();
    EXPECT_EQ(alert.at("type").asString(), "restart");
    EXPECT_EQ(alert.at("text_key").asString(), "RESTART_DIALOG_REMOTE_NEWER");

    // The next save goes over the adopted copy and keeps its progress.
    save->setSavePending(true);
    save->save();
    pump();
    EXPECT_EQ(GVSaveFiles::readSlotFile(1).at("campaign").asValueMap(), ahead.at("campaign").asValueMap());
    // The push is accepted this time, since the save now builds on the revision that the cloud
    // holds.
    EXPECT_EQ(cloud->getCachedSlot(1).at("rev_id").asString(), save->getRevId());
}

TEST_F(SaveTest, MixedProgressAsksThePlayer) {
    startCloud();
    GameCampaign::getInstance()->load({{"levels", Value(ValueVector{Value(level("forest", 1, 1))})}});
    save->setSavePending(true);
    save->save();
    pump();
    // Same campaign, different cards and another install: no side is ahead, which the comparison
    // table answers with 6.
    ValueMap mixed = withCards(slotWith({Value(level("forest", 1, 1))}, "tablet", 1, "install-tablet"), 4);
    otherDeviceWrites(1, mixed);
    pump();
    save->setSavePending(true);
    save->save();
    pump();
    const auto& alert = AlertController::getInstance()->getPendingAlert();
    ASSERT_EQ(alert.at("type").asString(), "reconciliation");
    EXPECT_EQ(alert.at("slot_index").asInt(), 1);
    // The alert carries the whole cloud copy, so the choice can be shown from the alert alone.
    EXPECT_EQ(alert.at("remote_data").asValueMap().at("rev_id").asString(), "tablet");
    // The device's file stays as it was while the question is open.
    EXPECT_NE(GVSaveFiles::readSlotFile(1).at("rev_id").asString(), "tablet");
}

TEST_F(SaveTest, FailedPushLosesNothingOnEitherSide) {
    ServiceCloudSave* cloud = startCloud();
    save->setSavePending(true);
    save->save();
    pump();
    const std::string cloudBytes = readBytes(cloudDirectory() + "/slot_1.json");

    // The record file's rename fails in the middle of the push.
    database().setBeforeStoreHook([](const std::string&, const std::string&) {
        // Replaced from inside the hook, so the fault begins once the store has the push. Set
        // before save, it would break the slot file's own rename too.
        fnd::fileSystemCalls().rename = [](const char*, const char*) { errno = EIO; return -1; };
    });
    GameCurrencies::getInstance()->load({{"plutonium", Value(77)}});
    save->setSavePending(true);
    save->save();
    // The store must be done before the real calls return, or its rename could still succeed.
    database().waitUntilIdle();
    fnd::resetFileSystemCalls();
    database().setBeforeStoreHook(nullptr);
    pump();
    EXPECT_EQ(readBytes(cloudDirectory() + "/slot_1.json"), cloudBytes);
    EXPECT_EQ(GVSaveFiles::readSlotFile(1).at("currencies").asValueMap().at("plutonium").asInt(), 77);
    // A failed push is not reported to the player, because the progress is on the device.
    EXPECT_FALSE(AlertController::getInstance()->hasPendingAlert());

    save->setSavePending(true);
    save->save();
    pump();
    EXPECT_EQ(cloud->getCachedSlot(1).at("currencies").asValueMap().at("plutonium").asInt(), 77);
    EXPECT_NE(readBytes(cloudDirectory() + "/slot_1.json"), cloudBytes);
}

TEST_F(SaveTest, SlotDeletedWhileTheCloudIsAwayStaysDeleted) {
    startCloud();
    save->setSavePending(true);
    save->save();
    pump();
    // The account goes away after the first push, so the cloud holds a live copy that the deletion
    // cannot reach yet.
    database().setAccountStatus(ck::AccountStatus::NoAccount);
    save->deleteSlot(1);
    pump();
    EXPECT_FALSE(GVSaveFiles::slotFileExists(1));
    EXPECT_EQ(save->getPendingCloudDeletes(), std::set<int32_t>{1});
    // The outstanding delete is in the options file as well as in memory, so it does not depend on
    // this process living on.
    EXPECT_EQ(GVSaveFiles::readConfigFile().count("pending_cloud_deletes"), 1u);

    database().setAccountStatus(ck::AccountStatus::Available);
    save->setCurrentSlot(2);
    save->load();  // any later visit tells the cloud
    pump();
    EXPECT_TRUE(save->getPendingCloudDeletes().empty());
    // The record is not removed but replaced by a tombstone, which other devices can compare with
    // their own copy.
    EXPECT_EQ(GameSave::readSlotMeta(cloudCopy(1)), GameSave::Deleted);
}

TEST_F(SaveTest, OptionsLaunchCountInstallIdAndDefaults) {
    GVUtils::seedRandom(41);
    // The first draw after seed 41 is noted, then the seed is set again. If making the id drew
    // from the same stream, the later draw would be a different one.
    const int32_t draw = GVUtils::drawRandom();
    GVUtils::seedRandom(41);
    save->loadConfig(true);
    const std::string id = save->getInstallId();
    EXPECT_TRUE(std::regex_match(id, std::regex("install-[0-9]{13}-[0-9]+"))) << id;
    EXPECT_EQ(GVUtils::drawRandom(), draw) << "making the id leaves the stage's random stream alone";
    save->loadConfig(false);
    // Two loads in one process count as a single launch.
    EXPECT_EQ(save->getOption("launch_count").asInt(), 1);
    EXPECT_EQ(save->getInstallId(), id);
    const ValueMap file = GVSaveFiles::readConfigFile();
    EXPECT_EQ(file.at("launch_count").asInt(), 1);
    EXPECT_EQ(file.at("install_id").asString(), id);

    EXPECT_FALSE(save->isMusicMuted());
    EXPECT_FLOAT_EQ(save->getMusicVolume(), 1.0f);
    EXPECT_TRUE(save->isCloudSaveEnabled());
    EXPECT_EQ(save->getConfig(), (ValueMap{{"fps", Value(60)}, {"fullscreen", Value(false)},
                                           {"vsync", Value(true)}, {"largePointer", Value(false)}}));
    // An unknown option reads as an empty value and does not fail.
    EXPECT_EQ(save->getOption("nothing").getType(), Value::Type::NONE);
    save->setMusicMuted(true);
    save->setFxVolume(0.5f);
    save->setCloudSaveEnabled(false);  // writes the file with the other changes
    const ValueMap after = GVSaveFiles::readConfigFile();
    EXPECT_TRUE(after.at("mute_music").asBool());
    EXPECT_FLOAT_EQ(after.at("volume_fx").asFloat(), 0.5f);
    EXPECT_FALSE(after.at("cloud_save_enabled").asBool());

    // A new process counts its own launch.
    save->resetForTesting();
    save->loadConfig(true);
    // The count goes on from the 1 in the file, and a load without sound counts as a launch too.
    EXPECT_EQ(save->getLaunchCount(), 2);
    EXPECT_EQ(save->getInstallId(), id);
    EXPECT_TRUE(save->isMusicMuted());
}


// The mute switches reach the sound engine once start-up has made it, and a
// load of the options without sound leaves it alone.
TEST_F(SaveTest, OptionsLeaveTheSoundEngineAloneUntilALoadWithSound) {
    // The engine outlives a single test, so an earlier one may have made it; its absence can be
    // demanded only if it was absent here.
    const bool soundExisted = GVGameSoundEngine::getInstanceIfCreated() != nullptr;
    save->setMusicMuted(true);
    save->setFxMuted(true);
    save->setCloudSaveEnabled(true);  // writes the options file
    if (!soundExisted) {
        EXPECT_EQ(GVGameSoundEngine::getInstanceIfCreated(), nullptr)
            << "the options never bring the sound engine up";
    }

    GVGameSoundEngine* sound = GVGameSoundEngine::getInstance();
    ASSERT_NE(sound, nullptr);
    // Whatever an earlier test left, the engine plays both from here.
    if (sound->isMusicMuted()) sound->toggleMusic();
    // The engine offers a toggle and no setter, so the state is asked first; an unconditional call
    // could mute it.
    if (sound->isEffectsMuted()) sound->toggleEffects();
    save->resetForTesting();
    // The argument true loads the options without sound: the muted flags come back from the file
    // while the engine keeps playing.
    save->loadConfig(true);
    EXPECT_TRUE(save->isMusicMuted());
    EXPECT_FALSE(sound->isMusicMuted());
    EXPECT_FALSE(sound->isEffectsMuted());

    save->setMusicMuted(true);
    save->setFxMuted(true);
    EXPECT_FALSE(sound->isMusicMuted()) << "a soundless load holds until the next load";
    EXPECT_FALSE(sound->isEffectsMuted());

    // The load with sound brings the engine in line with the options.
    save->loadConfig(false);
    EXPECT_TRUE(sound->isMusicMuted());
    EXPECT_TRUE(sound->isEffectsMuted());
    // After a load with sound the setters act on the engine at once, with no further load.
    save->setMusicMuted(false);
    save->setFxMuted(false);
    EXPECT_FALSE(sound->isMusicMuted());
    EXPECT_FALSE(sound->isEffectsMuted());
}

}  // namespace
}  // namespace test
