/*
 * Plays sounds by name through a GVGameSoundEngine and checks, by the ids it returns, which file
 * plays, how loud it is and whether it is still live. The engine under test is built from sample
 * definitions and reads its time from a clock that the tests move by hand, so delays between
 * sounds are checked without waiting for them. Tests that need other definitions replace the whole
 * engine with one built over an extended list. Music takes a separate path: its id comes from
 * getMusicId() and not from playSound(). The last test works on the shared engine instead and must
 * leave it unloaded.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "engine/audio/AudioEngine.h"
#include "game/sound/GVGameSoundEngine.h"
#include "game/uikit/GVAssets.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/game/sound/SoundTestSupport.h"

namespace {

using engine::AudioEngine;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// Holds the engine under test; the helpers for reading back what was played, and the clock, come
// from the second base.
class GameSoundTest : public ::testing::Test, public test::SoundTest {
protected:
    GameSoundTest() {
        sounds = std::make_unique<GVGameSoundEngine>(samplePlist());
        // The function reads the member each time it is called, so a test moves time forward just
        // by adding milliseconds to clock.
        sounds->setClock([this] { return clock; });
    }

    // An engine over the sample definitions plus some of a test's own.
    void addDefinitions(const ValueMap& extra) {
        // Starts from the full sample list, so the sample sounds stay available; a definition in
        // extra with the same name replaces the sample's.
        ValueMap plist = samplePlist();
        ValueMap& defined = plist["sounds"].asValueMap();
        for (const auto& [name, definition] : extra) defined[name] = definition;
        // The old engine is destroyed here, and with it its record of ids, groups and limits, so
        // call this before playing anything the test still needs. The new engine knows nothing of
        // the test's clock until it is set again on the next line.
        sounds = std::make_unique<GVGameSoundEngine>(plist);
        sounds->setClock([this] { return clock; });
    }

    std::unique_ptr<GVGameSoundEngine> sounds;
};

// Where low equals high the volume is fixed; otherwise any volume within the range is accepted. An
// empty file marks a name that must not play, for which playSound() gives -1.
TEST_F(GameSoundTest, DefinitionsAreFoundInTheirFoldersAndTurnIntoFilesAndVolumes) {
    struct Case {
        const char* name;
        const char* file;  // empty: nothing plays
        float low;
        float high;
    };
    const Case cases[] = {
        {"button_click", "sounds/click.caf", 0.8f, 0.8f},
        {"button_error", "sounds/error.caf", 0.5f, 0.7f},
        {"tower_shot_2", "sounds/shot_2.caf", 0.6f, 0.6f},  // two folders deep
        {"explosion", "sounds/explosion.caf", 0.7f, 1.0f},
        {"no_such_sound", "", 0, 0},
        {"stage", "", 0, 0},                    // a folder is not a sound
        {"my_group_tower_shots", "", 0, 0},      // "group_" counts only in front
    };
    for (const Case& c : cases) {
        const int id = sounds->playSound(c.name);
        if (c.file[0] == '\0') {
            EXPECT_EQ(id, -1) << c.name;
            continue;
        }
        ASSERT_NE(id, -1) << c.name;
        EXPECT_EQ(playedFile(id), c.file);
        // The small slack absorbs float rounding at the ends of the range.
        EXPECT_GE(playedVolume(id), c.low - 1e-6f) << c.name;
        EXPECT_LE(playedVolume(id), c.high + 1e-6f) << c.name;
    }
}

// Six plays go twice around the three members. If the first is shot_2, at index 1, the expected
// order is shot_2, shot_3, shot_1 and the same again; only the start is random.
TEST_F(GameSoundTest, AnIteratedGroupPlaysItsMembersInTurnFromARandomStart) {
    std::vector<std::string> played;
    for (int i = 0; i < 6; ++i) {
        // One more than the group's delay of 500 ms; at exactly 500 the play would be refused.
        clock += 501;
        const int id = sounds->playSound("group_tower_shots");
        ASSERT_NE(id, -1);
        played.push_back(playedFile(id));
    }
    const std::vector<std::string> order = {"sounds/shot_1.caf", "sounds/shot_2.caf",
                                            "sounds/shot_3.caf"};
    // A file that is no member gives 3 here, one past the end. The remainder below turns that into
    // index 0, so the comparison fails cleanly instead of reading outside the list.
    const auto first = std::find(order.begin(), order.end(), played[0]) - order.begin();
    for (size_t i = 0; i < played.size(); ++i) {
        EXPECT_EQ(played[i], order[(static_cast<size_t>(first) + i) % 3]) << i;
    }
}

// The two groups lock each other out: a play of one at 0 ms blocks the other at 300 and itself at
// 500, and 501 is the first moment that is allowed. Refused attempts must not restart the delay,
// or the play at 501 would come only 1 ms after the last attempt and fail too.
TEST_F(GameSoundTest, GroupsWithOneDelayKeyShareTheirClock) {
    ASSERT_NE(sounds->playSound("group_tower_shots"), -1);
    clock += 300;
    EXPECT_EQ(sounds->playSound("group_tower_shots_random"), -1);
    clock += 200;  // exactly 500 ms after the last allowed play
    EXPECT_EQ(sounds->playSound("group_tower_shots"), -1);
    clock += 1;
    const int id = sounds->playSound("group_tower_shots_random");
    ASSERT_NE(id, -1);
    const std::set<std::string> members = {"sounds/shot_1.caf", "sounds/shot_2.caf",
                                           "sounds/shot_3.caf"};
    EXPECT_TRUE(members.count(playedFile(id)));
    // A group without a delay always plays.
    EXPECT_NE(sounds->playSound("group_buttons"), -1);
    EXPECT_NE(sounds->playSound("group_buttons"), -1);
}

// Each further play returns the same id and adds a user, so three plays need three stops before
// the sound ends. After that the name must start a new instance rather than hand out the dead id.
TEST_F(GameSoundTest, AUniqueSoundIsSharedUntilItsLastUserStopsIt) {
    const int id = sounds->playSound("ambience_wind");
    ASSERT_NE(id, -1);
    EXPECT_EQ(sounds->playSound("ambience_wind"), id);
    EXPECT_EQ(sounds->playSound("ambience_wind"), id);
    sounds->stopSound(id);
    sounds->stopSound(id);
    EXPECT_TRUE(isLive(id));
    sounds->stopSound(id);
    EXPECT_FALSE(isLive(id));
    const int again = sounds->playSound("ambience_wind");
    EXPECT_NE(again, -1);
    EXPECT_NE(again, id);
}

// When a shared sound runs out nobody calls stopSound(), so the engine has to forget the id by
// itself. If it did not, the second play would return the finished id and stay silent.
TEST_F(GameSoundTest, AUniqueSoundThatEndsByItselfPlaysAgainWhateverItsFileType) {
    test::writeWav(dir.str() + "chime.wav", test::kMixRate, 1,
                   test::sineSamples(test::kMixRate, 880.0, 2205));
    ValueMap chime;
    chime["file"] = "chime";
    chime["ext"] = "wav";
    chime["unique_instance"] = true;
    addDefinitions({{"chime", Value(chime)}});

    const int first = sounds->playSound("chime");
    ASSERT_TRUE(waitPlaying(first));
    // Twice the 2205 samples written above, so the chime is certain to have run out.
    playOut(4410);
    ASSERT_FALSE(isLive(first));
    EXPECT_EQ(sounds->getSoundVolume(first), 0.0f);
    const int second = sounds->playSound("chime");
    EXPECT_NE(second, -1);
    EXPECT_NE(second, first);
    EXPECT_TRUE(isLive(second));
}

// The third play pushes out the first and the fourth pushes out the second, so the oldest goes
// each time and the newest two stay.
TEST_F(GameSoundTest, APerFileLimitStopsTheOldestInstance) {
    // tower_shot_1 keeps 2 instances of its file.
    const int a = sounds->playSound("tower_shot_1");
    const int b = sounds->playSound("tower_shot_1");
    const int c = sounds->playSound("tower_shot_1");
    EXPECT_FALSE(isLive(a));
    EXPECT_TRUE(isLive(b));
    EXPECT_TRUE(isLive(c));
    sounds->playSound("tower_shot_1");
    EXPECT_FALSE(isLive(b));
}

// A limit of 0 still lets the new sound play and stops the ones before it, so it behaves like a
// limit of 1. A negative limit switches the counting off.
TEST_F(GameSoundTest, ALimitOfNoInstancesKeepsTheNewestAndANegativeOneNeverStops) {
    struct Case {
        int limit;
        size_t kept;  // the newest instances still playing; 0: all of them
    };
    for (const Case& c : {Case{0, 1}, Case{-1, 0}}) {
        ValueMap limited;
        limited["file"] = "sounds/wind";
        // Looping keeps an instance from ending by itself, so one that is no longer live was
        // stopped by the limit.
        limited["loop"] = true;
        limited["limit_instances"] = c.limit;
        addDefinitions({{"limited", Value(limited)}});
        std::vector<int> ids;
        for (int play = 0; play < 3; ++play) {
            ids.push_back(sounds->playSound("limited"));
            ASSERT_NE(ids.back(), -1) << c.limit;
            for (size_t k = 0; k < ids.size(); ++k) {
                // With kept = 1 and three ids only k = 2 passes, since 2 + 1 >= 3 while 1 + 1 is
                // less. A kept of 0 skips the count and expects every id to be live.
                const bool kept = c.kept == 0 || k + c.kept >= ids.size();
                EXPECT_EQ(isLive(ids[k]), kept) << "limit " << c.limit << ", play " << play << ", id " << k;
            }
        }
    }
}

// Two instances each of two files fill the group's limit. The fifth sound has a third file, of
// which nothing plays yet, so its own limit of 2 cannot be the cause: ids[0] stops because it is
// the oldest of the whole group.
TEST_F(GameSoundTest, AGroupLimitCapsEverySoundThatNamesIt) {
    // The three shots count together against group_tower_shots' 4.
    const std::vector<std::string> names = {"tower_shot_2", "tower_shot_3", "tower_shot_2",
                                            "tower_shot_3"};
    std::vector<int> ids;
    // The clock stands still here, and yet all four must play: the group's delay holds for plays
    // of the group's name, not for its sounds played by their own names.
    for (const auto& name : names) ids.push_back(sounds->playSound(name));
    for (int id : ids) EXPECT_TRUE(isLive(id));
    sounds->playSound("tower_shot_1");
    EXPECT_FALSE(isLive(ids[0]));
    for (size_t i = 1; i < ids.size(); ++i) EXPECT_TRUE(isLive(ids[i]));
}

// Muting stops effects outright instead of turning them down, so their ids are dead afterwards.
// The shared wind must be forgotten too, and the refused play while muted must not count as a
// user; otherwise the play after unmuting could return a dead id.
TEST_F(GameSoundTest, MutingEffectsStopsThemAndUnmutingLetsAmbiencesPlayAgain) {
    const int wind = sounds->playSound("ambience_wind");
    const int click = sounds->playSound("button_click");
    sounds->toggleEffects();
    EXPECT_TRUE(sounds->isEffectsMuted());
    EXPECT_FALSE(isLive(wind));
    EXPECT_FALSE(isLive(click));
    EXPECT_EQ(sounds->playSound("button_click"), -1);
    EXPECT_EQ(sounds->playSound("ambience_wind"), -1);
    sounds->toggleEffects();
    const int windAgain = sounds->playSound("ambience_wind");
    EXPECT_NE(windAgain, -1);
    EXPECT_TRUE(isLive(windAgain));
}

TEST_F(GameSoundTest, TheEffectsFactorScalesNewEffectsAndVolumeChanges) {
    sounds->setEffectsVolumeFactor(0.5f);
    const int id = sounds->playSound("button_click");
    // 0.8 from the definition times the factor 0.5.
    EXPECT_FLOAT_EQ(playedVolume(id), 0.4f);
    sounds->setSoundVolume(id, 0.6f);
    // 0.6 * 0.5 = 0.3: for effects the getter gives the volume after the factor, unlike
    // getMusicVolume(), which gives the one before it.
    EXPECT_FLOAT_EQ(sounds->getSoundVolume(id), 0.3f);
    sounds->stopSound(id);
    sounds->setSoundVolume(id, 1.0f);  // no longer tracked
    EXPECT_EQ(sounds->getSoundVolume(id), 0.0f);
}

// Both sounds are known to be playing before the pause, so the state read afterwards can only come
// from pauseAllSounds().
TEST_F(GameSoundTest, PausingAllSoundsPausesEveryPlayingEffect) {
    const int a = sounds->playSound("ambience_wind");
    const int b = sounds->playSound("button_click");
    ASSERT_TRUE(waitPlaying(a));
    ASSERT_TRUE(waitPlaying(b));
    sounds->pauseAllSounds();
    for (int id : {a, b}) {
        EXPECT_EQ(AudioEngine::getInstanceInfo(id)->state, engine::AudioInstanceState::PAUSED);
    }
}

class MusicTest : public GameSoundTest {};

// The sample track has a volume of 0.8, and what is heard is volume times factor: 0.8 * 0.5 = 0.4,
// later 0.8 * 0.25 = 0.2 and 0.4 * 0.25 = 0.1. getMusicVolume() leaves the factor out and gives
// 0.8, except while muted, when it gives 0.
TEST_F(MusicTest, MusicStartsScaledByItsFactorAndUnmutesBackToIt) {
    sounds->setMusicVolumeFactor(0.5f);
    // A result of -1 is no failure for music: the track starts, and its id has to be asked for
    // separately.
    EXPECT_EQ(sounds->playSound("music_main"), -1);
    const int music = sounds->getMusicId();
    ASSERT_NE(music, -1);
    EXPECT_EQ(playedFile(music), "sounds/music_main.ogg");
    EXPECT_FLOAT_EQ(playedVolume(music), 0.4f);
    EXPECT_FLOAT_EQ(sounds->getMusicVolume(), 0.8f);

    sounds->toggleMusic();
    EXPECT_TRUE(sounds->isMusicMuted());
    // The same id is still used after muting, so music is silenced and keeps running, where
    // effects are stopped.
    EXPECT_FLOAT_EQ(playedVolume(music), 0.0f);
    EXPECT_FLOAT_EQ(sounds->getMusicVolume(), 0.0f);
    sounds->toggleMusic();
    EXPECT_FLOAT_EQ(playedVolume(music), 0.4f);
    EXPECT_FLOAT_EQ(sounds->getMusicVolume(), 0.8f);

    sounds->setMusicVolumeFactor(0.25f);
    EXPECT_FLOAT_EQ(playedVolume(music), 0.2f);
    sounds->setMusicVolume(0.4f);
    EXPECT_FLOAT_EQ(playedVolume(music), 0.1f);
    sounds->stopMusic();
}

// Starting a track while muted must still start it, only at volume 0. The factor set in the
// meantime has to be kept as well, so unmuting gives 0.8 * 0.5 = 0.4.
TEST_F(MusicTest, MusicStartedWhileMutedIsSilentUntilUnmuted) {
    sounds->toggleMusic();  // no music yet: only the switch flips
    EXPECT_TRUE(sounds->isMusicMuted());
    sounds->setMusicVolumeFactor(0.5f);
    sounds->playSound("music_main");
    EXPECT_FLOAT_EQ(playedVolume(sounds->getMusicId()), 0.0f);
    sounds->toggleMusic();
    EXPECT_FLOAT_EQ(playedVolume(sounds->getMusicId()), 0.4f);
    sounds->stopMusic();
}

// Playing the track that is already on does not keep it going: the old instance stops and a new
// one begins under a new id. After stopMusic() the id is -1 and the volume 0.
TEST_F(MusicTest, OneTrackPlaysAtATime) {
    sounds->playSound("music_main");
    const int first = sounds->getMusicId();
    sounds->playSound("music_main");
    const int second = sounds->getMusicId();
    EXPECT_NE(first, second);
    EXPECT_FALSE(isLive(first));
    EXPECT_TRUE(isLive(second));
    sounds->stopMusic();
    EXPECT_EQ(sounds->getMusicId(), -1);
    EXPECT_FALSE(isLive(second));
    EXPECT_EQ(sounds->getMusicVolume(), 0.0f);
}

// A wav track has to be started again by the sound engine when it ends, which shows as a new, live
// id. The other track is left to the file type's own looping, so the sound engine must not start a
// second one when it ends.
TEST_F(MusicTest, MusicThatEndsStartsAgainOnlyWhenItsFileTypeCannotLoopItself) {
    test::writeWav(dir.str() + "jingle.wav", test::kMixRate, 1,
                   test::sineSamples(test::kMixRate, 220.0, 2205));
    ValueMap jingle;
    jingle["file"] = "jingle";
    jingle["ext"] = "wav";
    jingle["profile"] = "music";
    ValueMap sting;  // a file type that loops by itself
    sting["file"] = "sounds/shot_1";
    sting["profile"] = "music";
    addDefinitions({{"jingle", Value(jingle)}, {"sting", Value(sting)}});

    struct Case {
        const char* name;
        bool startsAgain;
    };
    for (const Case& c : {Case{"jingle", true}, Case{"sting", false}}) {
        sounds->playSound(c.name);
        const int first = sounds->getMusicId();
        ASSERT_TRUE(waitPlaying(first)) << c.name;
        // Four times the length of the jingle, so it has ended at least once by the next check.
        playOut(8820);
        EXPECT_FALSE(isLive(first)) << c.name;
        const int now = sounds->getMusicId();
        if (c.startsAgain) {
            EXPECT_NE(now, -1) << c.name;
            EXPECT_NE(now, first) << c.name;
            EXPECT_TRUE(isLive(now)) << c.name;
        } else {
            // getMusicId() goes on giving the finished id until stopMusic(), so an id other than
            // -1 does not prove that music is being heard.
            EXPECT_EQ(now, first) << c.name;  // ended, and nothing took its place
        }
        sounds->stopMusic();
    }
}

class SoundListTest : public GameSoundTest {};

// The list names five sounds. Preloading it twice must still count 5, and a single unload must
// undo both, so lists are not counted by user. The second round after the unload shows that the
// sounds are really let go and can be loaded afresh.
TEST_F(SoundListTest, ListsPreloadOnceAndUnloadSoThatTheyLoadAgain) {
    const std::vector<std::string> listed = {"tower_shot_1", "tower_shot_2", "tower_shot_3",
                                             "explosion", "ambience_wind"};
    sounds->preloadSounds("sounds_stage.plist");
    sounds->preloadSounds("sounds_stage.plist");
    EXPECT_TRUE(sounds->isPreloaded());
    for (const auto& name : listed) EXPECT_TRUE(sounds->isSoundPreloaded(name)) << name;
    EXPECT_FALSE(sounds->isSoundPreloaded("not_a_sound"));
    // The names count as preloaded at once, but the number of loaded sounds is waited for, since
    // it may reach 5 only later.
    ASSERT_TRUE(test::waitUntil([&] { return sounds->getPreloadCount() == 5; }));

    sounds->unloadSounds("sounds_stage.plist");
    EXPECT_FALSE(sounds->isPreloaded());
    EXPECT_EQ(sounds->getPreloadCount(), 0);
    for (const auto& name : listed) EXPECT_FALSE(sounds->isSoundPreloaded(name)) << name;

    sounds->preloadSounds("sounds_stage.plist");
    EXPECT_TRUE(test::waitUntil([&] { return sounds->getPreloadCount() == 5; }));
    sounds->unloadSounds("sounds_stage.plist");
    // A missing list changes nothing but the flag.
    sounds->preloadSounds("no_such_list.plist");
    EXPECT_TRUE(sounds->isPreloaded());
    EXPECT_EQ(sounds->getPreloadCount(), 0);
}

// The stage's asset group names its sound list: loading the group preloads
// the list's sounds in the shared engine, and unloading it lets them go.
TEST_F(SoundListTest, TheStageAssetGroupPreloadsItsSoundsInTheSharedEngine) {
    // This is the engine the asset loading talks to, not the fixture's own one in sounds.
    GVGameSoundEngine* shared = GVGameSoundEngine::getInstance();
    ValueMap group = GVAssets::readAssetList("gameScene.common.assets.plist", "common_wasteland");
    ValueMap soundsOnly;  // the group's sheets and animations are no business of the sounds
    soundsOnly["sounds"] = group["sounds"];
    GVAssets::loadAssets(soundsOnly);
    for (const char* name : {"tower_shot_1", "explosion", "ambience_wind"}) {
        EXPECT_TRUE(shared->isSoundPreloaded(name)) << name;
    }
    EXPECT_TRUE(shared->isPreloaded());
    // Checks the release and also cleans up: the shared engine outlives this test, and sounds left
    // preloaded would show up in later ones.
    GVAssets::unloadAssets(soundsOnly);
    EXPECT_FALSE(shared->isSoundPreloaded("tower_shot_1"));
    EXPECT_FALSE(shared->isPreloaded());
}

}  // namespace
