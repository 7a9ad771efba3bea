/*
 * Keeps the options and the current slot's progress in memory and carries both to and from disk
 * through GVSaveFiles. The options live in one map: setters change it, and the file follows only
 * when writeConfig or saveConfig runs. A slot is read and classified by readSlotMeta; load then
 * restores it, brings back its previous copy or starts a new game. In the other direction a change
 * sets savePending_, and saveInternal builds the map, writes it and, if asked, pushes it to the
 * cloud after a good write. slotReadOnly_ blocks saving while bytes on disk could not be kept, and
 * load and resetSlot set it afresh for the slot they open.
 */
#include "game/save/GameSave.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/text/Label.h"
#include "game/save/GVSaveFiles.h"
#include "game/save/GVUserAge.h"
#include "game/save/SaveClock.h"
#include "game/save/SavedSections.h"
#include "game/services/AlertController.h"
#include "game/services/SaveSlotsCloudSync.h"
#include "game/services/ServiceCloudSave.h"
#include "system/foundation/Locale.h"

using engine::Value;
using engine::ValueMap;

namespace {

// One flag's key in the save map, its value in a new game, and the value markAllTutorialsViewed
// gives it (0 is false, 1 is true).
struct TutorialFlagInfo {
    const char* key;
    bool newGame;
    int viewed;  // -1: markAllTutorialsViewed leaves it
};

// Row i describes tutorialFlags_[i]. The loops below pair the two by index alone, so the order of
// rows must match the flag constants used as indices.
constexpr TutorialFlagInfo kTutorialFlags[] = {
#define GV_TUTORIAL_INFO(stem, key, fresh, viewed) {key, fresh, viewed},
    GV_TUTORIAL_FLAGS(GV_TUTORIAL_INFO)
#undef GV_TUTORIAL_INFO
};
// Those loops run to kTutorialFlagCount over this table; a shorter table would be read past its
// end.
static_assert(std::size(kTutorialFlags) == GameSave::kTutorialFlagCount);

// Stored in every save and compared by readSlotMeta. Raising it makes a build with a lower number
// treat the new saves as NewerVersion and refuse to load them.
constexpr int kSaveVersion = 1;

// The match is exact: "pt" gives 8, while "pt-BR" would match nothing and give 0. The indices are
// stored in the options file under "language", so renumbering them would change the language of
// existing players.
int32_t languageIndexForCode(const std::string& code) {
    static const struct {
        const char* code;
        int32_t index;
    } table[] = {{"es", 2}, {"de", 3}, {"fr", 4}, {"it", 6}, {"tr", 7}, {"pt", 8}, {"ru", 9},
                 {"ko", 10}, {"ja", 11}, {"zh", 13}, {"ar", 14}, {"nl", 15}};
    for (const auto& entry : table) {
        if (code == entry.code) return entry.index;
    }
    return 0;  // English, and every language without its own texts
}

// Without an Application the first preferred language of the system is used, which relies on that
// list having at least one entry.
std::string systemLanguageCode() {
    if (auto* application = engine::Application::getInstance()) {
        return application->getCurrentLanguageCode();
    }
    return fnd::Locale::languageCode(fnd::Locale::preferredLanguages().front());
}

// Does nothing while there is no Director, so loading and resetting also work without a running
// engine.
void dispatchEvent(const char* name) {
    if (auto* director = engine::Director::getInstance()) {
        director->getEventDispatcher()->dispatchCustomEvent(name);
    }
}

// The sink, the text reset and the id maker are statics outside the object, so they can be
// installed before GameSave exists, and resetForTesting, which replaces only the members, leaves
// them installed.
std::optional<GameSave::AudioSink>& installedAudioSink() {
    static std::optional<GameSave::AudioSink> sink;
    return sink;
}

std::function<void()>& installedTextReset() {
    static std::function<void()> reset;
    return reset;
}

std::function<std::string(const std::string&)>& installedIdMaker() {
    static std::function<std::string(const std::string&)> maker;
    return maker;
}

// The fallback appends the time in milliseconds: "install-" at 1000.5 seconds gives
// "install-1000500". Two calls with one prefix in the same millisecond give the same id.
std::string makeId(const std::string& prefix) {
    if (const auto& maker = installedIdMaker()) return maker(prefix);
    engine::log("GameSave: no id maker installed, the id \"%s\" has no random part",
                prefix.c_str());
    return prefix + std::to_string(static_cast<long long>(SaveClock::nowSeconds() * 1000.0));
}

}  // namespace

// The first call also connects the cloud services to the new object. Their callbacks hold its raw
// pointer, which stays valid because the instance is never deleted.
GameSave* GameSave::getInstance() {
    static GameSave* instance = [] {
        auto* save = new GameSave();
        ServiceCloudSave::setSlotReader([save](int slot) { return save->readSlot(slot); });
        // The comparison result crosses over as a plain int, so the numeric values of
        // compareSlots' result are part of the agreement with the sync code.
        SaveSlotsCloudSync::setSlotStore(
            {[save] { return save->isCloudSaveEnabled(); }, [save](int slot) { return save->readSlot(slot); },
             [](const ValueMap& local, const ValueMap& cloud) { return static_cast<int>(compareSlots(local, cloud)); },
             [save](int slot, const ValueMap& cloud) { save->adoptCloudCopy(slot, cloud); }});
        return save;
    }();
    return instance;
}

GameSave::GameSave() {
    for (int i = 0; i < kTutorialFlagCount; ++i) tutorialFlags_[i] = kTutorialFlags[i].newGame;
    // Assigned directly, not through setLanguage, so the system's language does not enter options_
    // as a stored choice and no text reset runs.
    language_ = languageIndexForCode(systemLanguageCode());
    // 14 is the index of "ar" in the table above; setLanguage makes the same test.
    if (language_ == 14) engine::Label::defaultTextDirection = engine::Label::RIGHT_TO_LEFT;
    launchDefaults_ = {{"fps", Value(60)},
                       {"fullscreen", Value(false)},
                       {"vsync", Value(true)},
                       {"largePointer", Value(false)}};
}

void GameSave::resetForTesting() {
    const GameSave fresh;
    *this = fresh;
}

// ---- Options ----

void GameSave::loadConfig(bool deferAudio) {
    // Must come before the setters below: audioSink() checks it, and when it is true the mute and
    // volume values are stored without being sent to the sound engine.
    deferAudio_ = deferAudio;
    options_ = GVSaveFiles::readConfigFile();
    // A key that is there but holds NONE counts as absent, so the member keeps its present value.
    auto present = [this](const char* key) -> const Value* {
        auto it = options_.find(key);
        return it == options_.end() || it->second.getType() == engine::Value::Type::NONE ? nullptr : &it->second;
    };
    if (const Value* v = present("language")) setLanguage(v->asInt());
    if (const Value* v = present("mute_music")) setMusicMuted(v->asBool());
    if (const Value* v = present("mute_fx")) setFxMuted(v->asBool());
    if (const Value* v = present("volume_music")) setMusicVolume(v->asFloat());
    if (const Value* v = present("volume_fx")) setFxVolume(v->asFloat());
    if (const Value* v = present("cloud_save_enabled")) cloudSaveEnabled_ = v->asBool();

    // Options can be loaded more than once in a run, and launchCounted_ makes only the first load
    // count. A file holding 4 becomes 5 on that load and is written at once.
    if (!launchCounted_) {
        const Value* count = present("launch_count");
        launchCount_ = (count ? count->asInt() : launchCount_) + 1;
        options_["launch_count"] = Value(launchCount_);
        launchCounted_ = true;
        writeConfig();
    }
    // An id already in memory wins over the file. A new one is written immediately, so that the
    // next launch finds it instead of making another.
    if (installId_.empty()) {
        if (const Value* id = present("install_id")) {
            installId_ = id->asString();
        } else {
            installId_ = makeId("install-");
            options_["install_id"] = Value(installId_);
            writeConfig();
        }
    }
    if (const Value* rated = present("user_rated_app")) userRatedApp_ = rated->asBool();
}

// Only logs a failure. loadConfig uses this form, so a failed write at start-up shows the player
// no alert; saveConfig adds the alert.
bool GameSave::writeConfig() {
    if (!GVSaveFiles::writeConfigFile(options_)) {
        engine::log("GameSave: the options file could not be written");
        return false;
    }
    return true;
}

// configFailing_ marks a run of failures: fail, fail, succeed, fail raises two alerts, on the
// first and the last write.
bool GameSave::saveConfig() {
    if (writeConfig()) {
        configFailing_ = false;
        return true;
    }
    // Mends a setting the player changed being lost at the next launch with
    // no word: told with its reason, once per run of failed writes.
    if (!configFailing_) {
        AlertController::getInstance()->offerNoticeAlert("OPTIONS_SAVE_FAILED_MESSAGE", GVSaveFiles::lastWriteProblem());
    }
    configFailing_ = true;
    return false;
}

Value GameSave::getOption(const std::string& key) const {
    auto it = options_.find(key);
    return it == options_.end() ? Value() : it->second;
}

// Writes at once, unlike the audio, language and joystick setters, which wait for a later write.
// It touches only the map: setting "volume_music" here changes neither musicVolume_ nor the sound.
void GameSave::setOption(const std::string& key, const Value& value) {
    options_[key] = value;
    saveConfig();
}

// Saved launch settings win and defaults fill the gaps: a saved {"fps": 30} comes back with fps 30
// and the other defaults beside it. An entry that is not a map counts as empty.
ValueMap GameSave::getConfig() {
    Value& entry = options_["launch"];
    ValueMap launch;
    if (entry.getType() == Value::Type::MAP) launch = entry.asValueMap();
    bool added = false;
    for (const auto& [key, value] : launchDefaults_) {
        if (launch.count(key) == 0) {
            launch[key] = value;
            added = true;
        }
    }
    if (added) {
        // The merged map stays in options_ and reaches the file with the next write; nothing is
        // written here.
        entry = Value(launch);
    } else if (entry.getType() == engine::Value::Type::NONE) {
        // Reached only when there are no defaults to add: this removes the empty entry that
        // operator[] created above.
        options_.erase("launch");
    }
    return launch;
}

ValueMap GameSave::getJoystickSettings() const {
    auto it = options_.find("joystick_settings");
    if (it == options_.end() || it->second.getType() != Value::Type::MAP) return {};
    return it->second.asValueMap();
}

void GameSave::setJoystickSettings(const ValueMap& settings) {
    options_["joystick_settings"] = Value(settings);
}

void GameSave::setMusicMuted(bool muted) {
    if (muted != musicMuted_) {
        musicMuted_ = muted;
        options_["mute_music"] = Value(muted);
    }
    // Sent even when the flag did not change: options loaded before the sound engine existed are
    // loaded again later, and the equal value must still reach it.
    if (const AudioSink* sink = audioSink()) sink->musicMuted(muted);
}

void GameSave::setFxMuted(bool muted) {
    if (muted != fxMuted_) {
        fxMuted_ = muted;
        options_["mute_fx"] = Value(muted);
    }
    if (const AudioSink* sink = audioSink()) sink->fxMuted(muted);
}

void GameSave::setMusicVolume(float volume) {
    musicVolume_ = volume;
    options_["volume_music"] = Value(volume);
    if (const AudioSink* sink = audioSink()) sink->musicVolume(volume);
}

void GameSave::setFxVolume(float volume) {
    fxVolume_ = volume;
    options_["volume_fx"] = Value(volume);
    if (const AudioSink* sink = audioSink()) sink->fxVolume(volume);
}

void GameSave::setAudioSink(AudioSink sink) {
    installedAudioSink() = std::move(sink);
}

void GameSave::setTextReset(std::function<void()> reset) {
    installedTextReset() = std::move(reset);
}

void GameSave::setIdMaker(std::function<std::string(const std::string&)> maker) {
    installedIdMaker() = std::move(maker);
}

const GameSave::AudioSink* GameSave::audioSink() const {
    // Options loaded before the sound engine exists leave it alone; start-up
    // applies them again once it is made.
    auto& sink = installedAudioSink();
    // The pointer leads into the installed optional, so it is for immediate use and must not be
    // kept across a call to setAudioSink.
    return deferAudio_ || !sink ? nullptr : &*sink;
}

void GameSave::setLanguage(int32_t language) {
    if (language == language_) return;
    language_ = language;
    options_["language"] = Value(language);
    // The reset callback already sees the new language_, but the default text direction is still
    // the old one until the next line.
    if (const auto& reset = installedTextReset()) reset();
    engine::Label::defaultTextDirection = language == 14 ? engine::Label::RIGHT_TO_LEFT : 0;
}

void GameSave::setCloudSaveEnabled(bool enabled) {
    cloudSaveEnabled_ = enabled;
    options_["cloud_save_enabled"] = Value(enabled);
    saveConfig();
}

void GameSave::markAllTutorialsViewed() {
    for (int i = 0; i < kTutorialFlagCount; ++i) {
        if (kTutorialFlags[i].viewed >= 0) tutorialFlags_[i] = kTutorialFlags[i].viewed != 0;
    }
    // Only marks the change; it reaches the disk with the next save().
    savePending_ = true;
}

// ---- Slots ----

ValueMap GameSave::readSlot(int32_t slot) const {
    return GVSaveFiles::readSlotFile(slot);
}

// Invalid covers both an unreadable file and a readable dictionary that lacks required keys. A
// missing file comes out as Empty because the callers here pass in an empty map.
GameSave::SlotStatus GameSave::readSlotChecked(int32_t slot, ValueMap& dict) const {
    const auto read = GVSaveFiles::readSlotFileChecked(slot, dict);
    const SlotStatus status = read == GVSaveFiles::ReadResult::Unreadable ? Invalid : readSlotMeta(dict);
    // Damage is kept the moment it is seen, before anything (a new game, a
    // copy from the cloud, a careless tap) can replace the file.
    if (status == Invalid) {
        // Repeating this on each read is cheap in files: bytes already in the backup series are
        // not copied again, and the earlier backup's name is answered.
        if (GVSaveFiles::keepSlotFileAside(slot, ".bak").empty()) {
            engine::log("GameSave: slot %d is damaged and could not be kept aside", slot);
            unkeptDamage_.insert(slot);
        } else {
            unkeptDamage_.erase(slot);
        }
    }
    return status;
}

// With A on disk, writing B leaves A as the previous copy, and writing C then leaves B. The copy
// has to precede the write, which replaces the old bytes. A copy that fails is logged but does not
// stop the new save.
bool GameSave::writeSlot(int32_t slot, const ValueMap& dict) {
    // Mends progress lost to a damaged slot: the good save this write
    // replaces is kept first, one generation back. Only a good save is
    // kept: a damaged file never takes the place of the last good copy.
    ValueMap old;
    if (GVSaveFiles::readSlotFileChecked(slot, old) == GVSaveFiles::ReadResult::Read && readSlotMeta(old) == Valid &&
        !GVSaveFiles::keepPreviousSlotCopy(slot)) {
        engine::log("GameSave: the previous save of slot %d could not be kept", slot);
    }
    return GVSaveFiles::writeSlotFile(slot, dict);
}

// ReadOnly outranks NotSaved when both hold for a slot.
GameSave::SlotWriteNote GameSave::getSlotWriteNote(int32_t slot) const {
    if ((slot == currentSlot_ && slotReadOnly_) || unkeptDamage_.count(slot) > 0) return SlotWriteNote::ReadOnly;
    if (unsavedSlots_.count(slot) > 0) return SlotWriteNote::NotSaved;
    return SlotWriteNote::None;
}

std::string GameSave::getUnsavedProgressReason() const {
    return unsavedSlots_.count(currentSlot_) > 0 ? saveFailure_ : std::string();
}

// Not limited by saveFailing_, so it alerts on each call for as long as the current slot has
// unsaved progress.
void GameSave::remindOfUnsavedProgress() {
    if (unsavedSlots_.count(currentSlot_) == 0) return;
    AlertController::getInstance()->setNoticeAlert("SAVE_FAILED_MESSAGE", saveFailure_);
}

GameSave::SlotStatus GameSave::readSlotMeta(const ValueMap& dict) {
    if (dict.empty()) return Empty;
    auto has = [&dict](const char* key) {
        auto it = dict.find(key);
        return it != dict.end() && it->second.getType() != engine::Value::Type::NONE;
    };
    // Tested before the required keys, because a deletion marker needs only "deleted" and
    // "last_save_epoch" and would otherwise count as Invalid.
    if (has("deleted") && dict.at("deleted").asBool() && has("last_save_epoch")) return Deleted;
    // buildSaveMap writes the last four itself, but "campaign" comes from the registered sections.
    // A save built before that section is registered would read back as Invalid.
    for (const char* key : {"campaign", "save_version", "rev_id", "install_id", "last_save_epoch"}) {
        if (!has(key)) return Invalid;
    }
    // With kSaveVersion at 1, a stored 2 is NewerVersion, while 1 or 0 is Valid.
    if (dict.at("save_version").asInt() > kSaveVersion) return NewerVersion;
    return Valid;
}

// The caller must set revId_ and lastSaveEpoch_ first, as they are copied as they stand. The fixed
// keys are written after the sections, so they win over a section of the same name.
ValueMap GameSave::buildSaveMap() {
    ValueMap map;
    for (const auto& section : SavedSections::all()) map[section.key] = Value(section.save());
    for (int i = 0; i < kTutorialFlagCount; ++i) map[kTutorialFlags[i].key] = Value(tutorialFlags_[i]);
    map["balloon_timestamp"] = Value(balloonTimestamp_);
    map["save_version"] = Value(kSaveVersion);
    // This readable time is not read back by restoreSystems, which takes "last_save_epoch"
    // instead.
    map["timestamp"] = Value(SaveClock::formatDateTime(static_cast<long long>(SaveClock::nowSeconds()),
                                                       "%Y-%m-%d_%H:%M:%S"));
    map["on_enter_stage"] = Value(onEnterStage_);
    map["cleared_stages"] = Value(clearedStages_);
    map["user_rated_app"] = Value(userRatedApp_);
    map["rateme_points"] = Value(ratemePoints_);
    map["claimed_preregister_reward"] = Value(claimedPreregisterReward_);
    map["last_save_epoch"] = Value(lastSaveEpoch_);
    map["install_id"] = Value(installId_);
    map["rev_id"] = Value(revId_);
    map["user_age_consent"] = Value(GVUserAge::getInstance()->save());
    map["accepted_privacy_policy"] = Value(privacyPolicyAccepted_);
    return map;
}

// Overwrites only what the map holds and leaves the rest, so load resets the systems first.
// "install_id" is not taken over: the next save carries this installation's own id.
void GameSave::restoreSystems(const ValueMap& dict) {
    auto find = [&dict](const char* key) -> const Value* {
        auto it = dict.find(key);
        return it == dict.end() || it->second.getType() == engine::Value::Type::NONE ? nullptr : &it->second;
    };
    auto section = [&find](const char* key) -> const ValueMap* {
        const Value* v = find(key);
        return v && v->getType() == Value::Type::MAP ? &v->asValueMap() : nullptr;
    };
    for (const auto& saved : SavedSections::all()) {
        if (auto* s = section(saved.key.c_str())) saved.load(*s);
    }
    for (int i = 0; i < kTutorialFlagCount; ++i) {
        if (const Value* v = find(kTutorialFlags[i].key)) tutorialFlags_[i] = v->asBool();
    }
    if (const Value* v = find("balloon_timestamp")) balloonTimestamp_ = v->asInt();
    if (const Value* v = find("cleared_stages")) clearedStages_ = v->asInt();
    if (auto* s = section("on_enter_stage")) onEnterStage_ = *s;
    // Can only turn the flag on: a slot saved before the rating does not undo a true that came
    // from the options file.
    if (const Value* v = find("user_rated_app"); v && v->asBool()) userRatedApp_ = true;
    if (const Value* v = find("claimed_preregister_reward")) claimedPreregisterReward_ = v->asBool();
    if (const Value* v = find("accepted_privacy_policy")) privacyPolicyAccepted_ = v->asBool();
    if (const Value* v = find("last_save_epoch")) lastSaveEpoch_ = v->asDouble();
    if (const Value* v = find("rev_id")) revId_ = v->asString();
    if (const Value* v = find("rateme_points")) setRatemePoints(v->asInt());
    if (auto* s = section("user_age_consent")) GVUserAge::getInstance()->load(*s);
}

// Changes memory only and does not mark a save as pending itself. userRatedApp_,
// privacyPolicyAccepted_ and the stated age are not touched here, so a new game does not ask for
// them to be cleared.
void GameSave::resetSystemsInMemory(bool resetTutorials) {
    // Stays true only when resetTutorials is false; otherwise the loop at the end gives this flag
    // its table value too.
    tutorialFlags_[FlagTutorialFirstDailyGiftExperience] = true;
    resetSectionsInNewGameOrder();
    onEnterStage_.clear();
    clearedStages_ = 0;
    claimedPreregisterReward_ = false;
    if (resetTutorials) {
        for (int i = 0; i < kTutorialFlagCount; ++i) tutorialFlags_[i] = kTutorialFlags[i].newGame;
    }
}

// A new game resets the systems in this order, whatever order they were
// made in; a system no order names goes after them.
void GameSave::resetSectionsInNewGameOrder() {
    static const char* const kOrder[] = {"currencies", "cards",  "campaign",      "missions",
                                         "quests",     "daily_gifts_new", "shop", "worlds",
                                         "notifications", "difficulty", "boosters"};
    // A copy: a reset that makes another system adds to the live list.
    const std::vector<SavedSections::Entry> sections = SavedSections::all();
    std::vector<bool> done(sections.size(), false);
    for (const char* key : kOrder) {
        for (size_t i = 0; i < sections.size(); ++i) {
            // The search goes on after a match, so several entries with one key are all reset,
            // while done keeps each from being reset twice.
            if (done[i] || sections[i].key != key) continue;
            done[i] = true;
            sections[i].reset();
        }
    }
    // A system first registered during these resets is not in the copy, so it keeps the state it
    // was made with.
    for (size_t i = 0; i < sections.size(); ++i) {
        if (!done[i]) sections[i].reset();
    }
}

// Saves with the cloud push on, so a blank game can reach the cloud; load's path for damaged slots
// avoids this function for that reason. The events go out even when the save fails.
void GameSave::resetSystems(bool resetTutorials) {
    resetSystemsInMemory(resetTutorials);
    savePending_ = true;
    save();
    dispatchEvent("update_currencies");
    dispatchEvent("debug_hide_tutorial_tooltips");
}

void GameSave::save() {
    saveInternal(true);
}

void GameSave::saveInternal(bool pushToCloud) {
    if (!savePending_) return;
    // The pending mark stays set, so the change is not forgotten, only held back.
    if (slotReadOnly_) {
        engine::log("GameSave: slot %d is read-only, not saved", currentSlot_);
        return;
    }
    // Cleared before the map is built, so a change marked while the sections are saving stays
    // pending for the next save.
    savePending_ = false;
    // Both must be set before buildSaveMap copies them. A failed write leaves them in memory, and
    // the next try replaces them.
    revId_ = makeId("");
    lastSaveEpoch_ = SaveClock::nowSeconds();
    if (!writeSlot(currentSlot_, buildSaveMap())) {
        // The old file is intact (writes are atomic); the change stays
        // pending and goes out with the next save. The cloud gets nothing
        // the disk does not have.
        engine::log("GameSave: slot %d could not be written; the progress is not saved, the save "
                    "stays pending for the next try",
                    currentSlot_);
        savePending_ = true;
        // Kept per slot, so the note and the reminder still know about this slot after another one
        // becomes current. A later good write of the slot removes it.
        unsavedSlots_.insert(currentSlot_);
        saveFailure_ = GVSaveFiles::lastWriteProblem();
        // Mends a failed save passing for a saved one: told with its reason, once per run
        // of failed saves, not at every checkpoint.
        if (!saveFailing_) AlertController::getInstance()->setNoticeAlert("SAVE_FAILED_MESSAGE", saveFailure_);
        saveFailing_ = true;
        return;
    }
    saveFailing_ = false;
    unsavedSlots_.erase(currentSlot_);
    if (pushToCloud) saveSlotToCloud(currentSlot_, false);
}

void GameSave::load() {
    // The flag belongs to the slot loaded before; left set, it would block every save of this one.
    slotReadOnly_ = false;
    ValueMap dict;
    const SlotStatus status = readSlotChecked(currentSlot_, dict);
    switch (status) {
        case Valid:
            newGameFlag_ = 0;
            // From a clean state, so that nothing of the slot played before
            // survives in a section this one lacks.
            resetSystemsInMemory(true);
            restoreSystems(dict);
            // Memory now matches the file, so marks set while resetting and restoring are dropped.
            savePending_ = false;
            break;
        case NewerVersion:
        case Invalid: {
            // A damaged file, or one a later version of the game wrote, is
            // moved aside and a new game takes its place; a damaged one's
            // last good save comes back instead when there is one (mends
            // progress lost when the cloud has no usable copy either).
            const bool newer = status == NewerVersion;
            // A newer version's file is not damaged, so the older previous copy is not put in its
            // place; it goes on to the backup below.
            if (!newer && restorePreviousCopy(currentSlot_)) break;
            // For damaged bytes that readSlotChecked has already copied aside, this only removes
            // the slot file and answers that backup's name.
            const std::string backup = GVSaveFiles::backupSlotFile(currentSlot_, ".bak");
            resetSystemsInMemory(true);
            // A folder in the slot's place was already moved aside whole.
            if (backup.empty() && GVSaveFiles::slotPathTaken(currentSlot_)) {
                // Its bytes could not be kept: nothing may replace them.
                engine::log("GameSave: slot %d could not be kept aside; left read-only", currentSlot_);
                // The player can go on with the new game in memory, but saveInternal will refuse
                // to write it over the file.
                slotReadOnly_ = true;
                AlertController::getInstance()->setNoticeAlert(newer ? "SAVE_SLOT_NEWER_VERSION_MESSAGE"
                                                                     : "SAVE_SLOT_DAMAGED_MESSAGE");
                break;
            }
            unkeptDamage_.erase(currentSlot_);
            engine::log("GameSave: slot %d is %s; kept aside, a new game starts", currentSlot_,
                        newer ? "of a newer game version" : "damaged");
            // The cloud copy may hold the progress.
            protectCloudCopyOfDamagedSlot(currentSlot_);
            // The steps of resetSystems, except that the save is not pushed: the blank game must
            // not replace a cloud copy that may be the only progress left.
            newGameFlag_ = 1;
            savePending_ = true;
            saveInternal(false);
            dispatchEvent("update_currencies");
            dispatchEvent("debug_hide_tutorial_tooltips");
            AlertController::getInstance()->setNoticeAlert(newer ? "SAVE_SLOT_NEWER_VERSION_KEPT_MESSAGE"
                                                                 : "SAVE_SLOT_DAMAGED_MESSAGE");
            break;
        }
        case Empty:
            // A slot file gone without a deletion (moved aside when it was
            // not a file) takes its last good save back.
            if (restorePreviousCopy(currentSlot_)) break;
            [[fallthrough]];
        case Deleted:
            // A deleted slot comes straight here, without trying the previous copy, so a deletion
            // is not undone.
            newGameFlag_ = 1;
            resetSystems(true);
            break;
    }
    // Runs after every outcome above, including a slot left read-only.
    pushPendingCloudDeletes();
}

// On false, currentSlot_ already names this slot while the systems still hold what they held
// before; slotReadOnly_ keeps that from being saved over the slot's file.
bool GameSave::resetSlot(int32_t slot) {
    currentSlot_ = slot;
    ValueMap dict;
    // Only the status matters here; the contents are not restored.
    const SlotStatus status = readSlotChecked(slot, dict);
    // A damaged file, or one of a newer game version, is kept aside, under a
    // name no earlier backup took, before the new game replaces it (a folder
    // in the slot's place may have been moved aside whole already).
    if ((status == Invalid || status == NewerVersion) && GVSaveFiles::backupSlotFile(slot, ".bak").empty() &&
        GVSaveFiles::slotPathTaken(slot)) {
        engine::log("GameSave: slot %d could not be kept aside; no new game replaces it", slot);
        slotReadOnly_ = true;
        return false;
    }
    slotReadOnly_ = false;
    unkeptDamage_.erase(slot);
    newGameFlag_ = 1;
    resetSystems(true);
    // True means the new game is in memory. A failed write of it shows through getSlotWriteNote
    // and the alert, not through this answer.
    return true;
}
