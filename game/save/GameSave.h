#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>

#include "engine/base/Value.h"

// The 22 tutorial flags in slot order: accessor stem, slot key, new-game
// value, and the value markAllTutorialsViewed sets (-1: left as it is).
#define GV_TUTORIAL_FLAGS(X)                                                              \
    X(TutorialIngameViewed, "tutorial_ingame_viewed", false, 1)                           \
    X(TutorialDeckViewed, "tutorial_deck_viewed", false, 1)                               \
    X(TutorialNextStageViewed, "tutorial_next_stage_viewed", false, 1)                    \
    X(TutorialDeckUpgradeViewed, "tutorial_deck_upgrade_viewed", true, 1)                 \
    X(TutorialNewPlayer, "tutorial_new_player", true, 0)                                  \
    X(TutorialFirstMap, "tutorial_first_map", true, 0)                                    \
    X(TutorialIngameTowerSkillViewed, "tutorial_ingame_tower_skill_viewed", false, 1)     \
    X(TutorialDeckSkillViewed, "tutorial_deck_skill_viewed", false, 1)                    \
    X(TutorialHeroRoomViewed, "tutorial_hero_room_viewed", true, 1)                       \
    X(TutorialMapTooltipShop, "tutorial_map_tooltip_shop", false, 1)                      \
    X(TutorialMapTooltipDaily, "tutorial_map_tooltip_daily", false, 1)                    \
    X(TutorialMapTooltipQuest, "tutorial_map_tooltip_quest", false, 1)                    \
    X(TutorialMapTooltipMission, "tutorial_map_tooltip_mission", false, 1)                \
    X(TutorialMapTooltipMap, "tutorial_map_tooltip_map", false, 1)                        \
    X(TutorialMapTooltipMore, "tutorial_map_tooltip_more", false, 1)                      \
    X(TutorialMapTooltipNews, "tutorial_map_tooltip_news", false, 1)                      \
    X(TutorialMapBriefingTooltip, "tutorial_map_briefing_tooltip", true, 1)               \
    X(TutorialMapTooltipOffers, "tutorial_map_tooltip_offers", false, 1)                  \
    X(TutorialFirstDailyGiftExperience, "tutorial_first_daily_gift_experience", true, -1) \
    X(TutorialMapTooltipEncyclopedia, "tutorial_map_tooltip_encyclopedia", false, 1)      \
    X(TutorialMapTooltipBoosters, "tutorial_map_tooltip_boosters", false, 1)              \
    X(TutorialMapTooltipHeroRoom, "tutorial_map_tooltip_hero_room", false, 1)

// The player's persistent state outside the game systems: the device's
// options (the options file "config") and one save slot at a time (a slot
// file with a cloud copy). Systems mark the save pending when their state
// changes; `save` writes the slot only then.
class GameSave {
public:
    enum SlotStatus : int32_t { Valid = 1, Invalid = 2, Empty = 3, Deleted = 4, NewerVersion = 5 };
    enum SlotCompareResult : int32_t {
        CompareUndecided = 0,
        CompareSame = 1,
        CompareCloudDeleted = 2,
        CompareKeepLocal = 3,
        CompareTakeCloud = 4,
        CompareAskPlayer = 6,
    };
    enum ProgressCompareResult : int32_t {
        ProgressInvalid = 0,
        ProgressEqual = 1,
        ProgressOtherDiffers = 2,
        ProgressLocalAhead = 3,
        ProgressCloudAhead = 4,
    };

    // The result code of a push refused because the cloud copy changed.
    static constexpr int kCloudRecordChanged = 9399;
    static constexpr int kTutorialFlagCount = 22;

    static GameSave* getInstance();
    virtual ~GameSave() = default;

    // Accessors, in slot order.
    virtual bool isSavePending() const { return savePending_; }
    virtual void setSavePending(bool pending) { savePending_ = pending; }
#define GV_TUTORIAL_ACCESSORS(stem, key, fresh, viewed)                           \
    virtual bool get##stem() const { return tutorialFlags_[Flag##stem]; }         \
    virtual void set##stem(bool value) { tutorialFlags_[Flag##stem] = value; }
    GV_TUTORIAL_FLAGS(GV_TUTORIAL_ACCESSORS)
#undef GV_TUTORIAL_ACCESSORS
    virtual int32_t getRatemePoints() const { return ratemePoints_; }
    virtual void setRatemePoints(int32_t points) { ratemePoints_ = points; }
    virtual double getLastSaveEpoch() const { return lastSaveEpoch_; }
    virtual void setLastSaveEpoch(double epoch) { lastSaveEpoch_ = epoch; }
    virtual std::string getInstallId() const { return installId_; }
    virtual void setInstallId(const std::string& id) { installId_ = id; }
    virtual std::string getRevId() const { return revId_; }
    virtual void setRevId(const std::string& id) { revId_ = id; }

    // Options.
    void loadConfig(bool deferAudio);
    // Writes the options file; a failure is told to the player once per run
    // of failed writes.
    bool saveConfig();
    engine::Value getOption(const std::string& key) const;
    void setOption(const std::string& key, const engine::Value& value);
    engine::ValueMap getConfig();
    engine::ValueMap getJoystickSettings() const;
    void setJoystickSettings(const engine::ValueMap& settings);

    // Where the audio options take effect. The sound engine sits above the
    // save game, so it installs the sink when it is made; until then the
    // options are only stored.
    struct AudioSink {
        std::function<void(bool muted)> musicMuted;
        std::function<void(bool muted)> fxMuted;
        std::function<void(float factor)> musicVolume;
        std::function<void(float factor)> fxVolume;
    };
    static void setAudioSink(AudioSink sink);
    // How the game's text tables are dropped so that they reload in a new
    // language. They sit above the save game and install it themselves.
    static void setTextReset(std::function<void()> reset);
    // How install and revision ids are made: the game's utilities, above the
    // save game, install their one maker (prefix, milliseconds, "-", a draw).
    static void setIdMaker(std::function<std::string(const std::string& prefix)> maker);

    // Audio options: stored, and passed on to the audio sink.
    bool isMusicMuted() const { return musicMuted_; }
    void setMusicMuted(bool muted);
    bool isFxMuted() const { return fxMuted_; }
    void setFxMuted(bool muted);
    float getMusicVolume() const { return musicVolume_; }
    void setMusicVolume(float volume);
    float getFxVolume() const { return fxVolume_; }
    void setFxVolume(float volume);

    int32_t getLanguage() const { return language_; }
    void setLanguage(int32_t language);
    bool isCloudSaveEnabled() const { return cloudSaveEnabled_; }
    void setCloudSaveEnabled(bool enabled);

    // Counters and flags.
    int32_t getClearedStages() const { return clearedStages_; }
    void addClearedStage() { ++clearedStages_; }
    int32_t getBalloonTimestamp() const { return balloonTimestamp_; }
    void setBalloonTimestamp(int32_t timestamp) { balloonTimestamp_ = timestamp; }
    bool hasUserRatedApp() const { return userRatedApp_; }
    void setUserRatedApp() { userRatedApp_ = true; }
    bool isPrivacyPolicyAccepted() const { return privacyPolicyAccepted_; }
    void markAllTutorialsViewed();
    int32_t getLaunchCount() const { return launchCount_; }

    // Slots.
    int32_t getCurrentSlot() const { return currentSlot_; }
    void setCurrentSlot(int32_t slot) { currentSlot_ = slot; }
    // Writes the current slot when a save is pending, then offers it to the
    // cloud. A failed write keeps the save pending for the next call.
    void save();
    void load();
    // A new game in the slot; false (and nothing written) when the slot holds
    // a save of a newer game version.
    bool resetSlot(int32_t slot);
    // Set by a reset to a new game; the save-slot menu clears it when it
    // starts the first stage.
    bool getNewGameFlag() const { return newGameFlag_ != 0; }
    void setNewGameFlag(bool set) { newGameFlag_ = set ? 1 : 0; }
    engine::ValueMap readSlot(int32_t slot) const;
    // The slot file's state, its dictionary in `dict`; a file that holds no
    // dictionary is damaged (Invalid), not empty. A damaged file's bytes are
    // kept aside (".bak") as soon as they are read, once per damage.
    SlotStatus readSlotChecked(int32_t slot, engine::ValueMap& dict) const;
    // A new game in a damaged slot, once the player agreed to it: the file
    // and a damaged cloud copy are kept aside first, and the new game is not
    // pushed over the cloud copy while that copy stays damaged. False (and
    // nothing replaced) when the slot is not damaged or its file could not
    // be kept.
    bool startOverDamagedSlot(int32_t slot);
    // Writes the slot; the good save it replaces is kept first as the
    // slot's previous copy (one generation).
    bool writeSlot(int32_t slot, const engine::ValueMap& dict);
    // Brings the slot's previous copy back when the slot holds no usable
    // save (damaged, or gone): the damaged file is kept aside first, the
    // systems take the copy when it is the current slot, and the player is
    // told which save came back. False (and nothing changed) when there is
    // no good previous copy or the slot holds a save.
    bool restorePreviousCopy(int32_t slot);
    static SlotStatus readSlotMeta(const engine::ValueMap& dict);
    engine::ValueMap buildSaveMap();
    void restoreSystems(const engine::ValueMap& dict);
    void resetSystems(bool resetTutorials);
    // True while the current slot must not be written (it is of a newer game
    // version, or it is damaged and could not be kept aside).
    bool isSlotReadOnly() const { return slotReadOnly_; }
    // What a slot's card tells beyond its save: nothing, that its latest
    // write failed and nothing was saved since, or that it is left
    // read-only (its file, damaged or of a newer game version, could not be
    // kept aside, so nothing may replace it).
    enum class SlotWriteNote { None, NotSaved, ReadOnly };
    SlotWriteNote getSlotWriteNote(int32_t slot) const;
    // Where progress was just made (a stage's end), tells the player again,
    // with the reason, that the current slot's latest save failed; nothing
    // when it was written.
    void remindOfUnsavedProgress();
    // Why the current slot's latest save failed, or empty when it was written.
    std::string getUnsavedProgressReason() const;

    // Cloud and comparison.
    // The campaign's worlds in order (records with "key"), by which the slot
    // summaries number worlds and count missions. The world list sits above
    // the save game, so it installs the source when it is made; until then
    // no world is listed.
    static void setWorldListSource(std::function<const engine::ValueVector&()> source);
    // The world's number (its 1-based place in that list, 0 when it is not
    // listed), installed by the world list with the list.
    static void setWorldNumberSource(std::function<int(const std::string&)> source);
    void saveSlotToCloud(int32_t slot, bool overwrite);
    void deleteSlot(int32_t slot);
    static SlotCompareResult compareSlots(const engine::ValueMap& local, const engine::ValueMap& cloud);
    static ProgressCompareResult compareProgress(const engine::ValueMap& local, const engine::ValueMap& cloud);
    void onCloudPushConflict(int32_t slot);
    // Makes the cloud copy the slot's file: the file is kept aside first, a
    // slot of a newer game version is never replaced, and the systems in
    // memory take the copy when the slot is the current one. False when
    // nothing was written.
    bool adoptCloudCopy(int32_t slot, const engine::ValueMap& remote);
    static int countCompletedMissions(const engine::ValueMap& dict);
    static int countStars(const engine::ValueMap& dict);
    static int getHighestWorld(const engine::ValueMap& dict);
    static std::string formatSaveTime(const engine::ValueMap& dict);
    static int getMaxWorldNumber(const engine::ValueMap& dict);
    static int getMaxLevelIndexInWorld(const engine::ValueMap& dict, int worldNumber);
    double getLastCloudPushTime() const { return lastCloudPushTime_; }
    // Slots deleted while the cloud could not be told, waiting to be.
    std::set<int32_t> getPendingCloudDeletes() const;

    // Puts every member back to the constructor's values (tests).
    void resetForTesting();

protected:
    GameSave();

private:
    // The sink the audio options go to, or null while they load without it.
    const AudioSink* audioSink() const;
    enum TutorialFlag {
#define GV_TUTORIAL_INDEX(stem, key, fresh, viewed) Flag##stem,
        GV_TUTORIAL_FLAGS(GV_TUTORIAL_INDEX)
#undef GV_TUTORIAL_INDEX
    };

    void resetSystemsInMemory(bool resetTutorials);
    void resetSectionsInNewGameOrder();
    void saveInternal(bool pushToCloud);
    // The options file's write for the game's own bookkeeping (the launch
    // count, the install's id, the slots owed to the cloud): a failure is
    // only logged, the player made no change to lose.
    bool writeConfig();
    void pushPendingCloudDeletes();
    void setPendingCloudDelete(int32_t slot, bool pending);
    // Slot numbers kept in the options file under `key`.
    std::set<int32_t> slotsInOption(const char* key) const;
    void setSlotInOption(const char* key, int32_t slot, bool in);
    // Before a new game replaces a damaged slot: a damaged cloud copy's
    // bytes are kept on the device, this device's view of the copy is
    // dropped and the slot is marked, so that no push of the new game
    // replaces that copy unasked.
    void protectCloudCopyOfDamagedSlot(int32_t slot);
    // Keeps the bytes of the slot's cached cloud copy when it holds no
    // usable save; false only when such bytes could not be kept.
    bool keepDamagedCloudCopy(int32_t slot);
    // False when the push of the slot must not go: its cloud copy is
    // damaged and the slot holds a new game that replaced a damaged save,
    // or that copy's bytes could not be kept.
    bool mayPushOverCloudCopy(int32_t slot);
    void onCloudPushFinished(int32_t slot, int resultCode);
    // After the slot's file was replaced by a good save (a cloud copy, its
    // previous copy): the current slot's systems take it.
    void tookSlotFile(int32_t slot, const engine::ValueMap& dict);

    bool savePending_ = false;
    bool tutorialFlags_[kTutorialFlagCount];
    int32_t ratemePoints_ = -1;
    int32_t balloonTimestamp_ = -1;
    bool musicMuted_ = false;
    bool fxMuted_ = false;
    float musicVolume_ = 1.0f;
    float fxVolume_ = 1.0f;
    bool cloudSaveEnabled_ = true;
    double lastCloudPushTime_ = 0;
    int32_t language_ = 0;
    int32_t clearedStages_ = 0;
    bool userRatedApp_ = false;
    bool claimedPreregisterReward_ = false;
    double lastSaveEpoch_ = 0;
    std::string installId_;
    std::string revId_;
    bool privacyPolicyAccepted_ = false;
    engine::ValueMap onEnterStage_;
    int32_t currentSlot_ = 1;
    int32_t launchCount_ = 0;
    bool launchCounted_ = false;
    engine::ValueMap options_;
    bool deferAudio_ = false;
    engine::ValueMap launchDefaults_;

    bool slotReadOnly_ = false;
    // Slots whose latest write failed; the player was told once per run of
    // failed saves (`saveFailing_` until a save succeeds).
    std::set<int32_t> unsavedSlots_;
    bool saveFailing_ = false;
    // Why the latest failed save failed, as the player is told.
    std::string saveFailure_;
    // Since the options file last failed to be written by `saveConfig`.
    bool configFailing_ = false;
    // Slots seen damaged whose file could not be kept aside.
    mutable std::set<int32_t> unkeptDamage_;
    uint8_t newGameFlag_ = 0;
    // Slots saved while their push was out; pushed again when it ends.
    std::set<int32_t> cloudDirty_;
};
