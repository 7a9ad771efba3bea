/*
 * Plays effects and music from the definitions in a sound list, by name. playSound sends group
 * names through pickGroupSound, which chooses a member, and the rest straight to playSingle, which
 * works out file, volume and profile. The music profile goes to a single music track; other sounds
 * become effects whose ids are kept in trackedEffectIds_, with further tables for unique sounds
 * and instance limits. onSoundFinished cleans these tables when a sound ends by itself. Mute flags
 * and volume factors are kept apart for effects and music.
 */
#include "game/sound/GVGameSoundEngine.h"
#include "game/uikit/GVActionSoundFadeOut.h"
#include "game/uikit/GVSoundHooks.h"

#include <algorithm>
#include <utility>

#include "engine/platform/FileUtils.h"
#include "game/save/GameSave.h"
#include "game/uikit/GVUtils.h"

namespace {

using engine::AudioEngine;
using engine::Value;
using engine::ValueMap;

constexpr const char* kGroupPrefix = "group_";
constexpr const char* kDefaultProfile = "fx";
// The profile alone decides that a sound is music: playSingle compares its name with this one.
constexpr const char* kMusicProfile = "music";

// The entry of `map` under `key`, or null; never inserts.
const Value* find(const ValueMap& map, const std::string& key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

// An entry of another type counts as missing. The result points into the given map and lasts no
// longer than that entry.
const ValueMap* findMap(const ValueMap& map, const std::string& key) {
    const Value* value = find(map, key);
    return value != nullptr && value->getType() == Value::Type::MAP ? &value->asValueMap() : nullptr;
}

// A missing section gives an empty map, so the engine can still be built and simply knows no such
// sounds.
ValueMap section(const ValueMap& root, const char* key) {
    const ValueMap* map = findMap(root, key);
    return map != nullptr ? *map : ValueMap();
}

}  // namespace

namespace {

// The hooks below capture nothing and read this pointer at each call, without a null check.
GVGameSoundEngine* sharedEngine = nullptr;

// The UI kit and the save game sit below the sound engine: they reach the
// shared engine through the calls it hands them when it is made.
void connectLowerLayers() {
    // Sound fades run as node actions in the UI kit.
    GVActionSoundFadeOut::setSoundControl(
        {[](int id) { return sharedEngine->getSoundVolume(id); },
         [](int id, float volume) { sharedEngine->setSoundVolume(id, volume); },
         [](int id) { sharedEngine->stopSound(id); }});
    // Asset groups preload and unload sound lists; button effects play sounds.
    GVSoundHooks::install({[](const std::string& name) { sharedEngine->playSound(name); },
                           [](const std::string& list) { sharedEngine->preloadSounds(list); },
                           [](const std::string& list) { sharedEngine->unloadSounds(list); }});
    // The player's audio options are kept by the save game.
    GameSave::AudioSink options;
    options.musicMuted = [](bool muted) {
        // The save game states the wanted state, but the engine can only toggle. Without the
        // comparison, reporting the same state twice would flip it back.
        if (sharedEngine->isMusicMuted() != muted) sharedEngine->toggleMusic();
    };
    options.fxMuted = [](bool muted) {
        if (sharedEngine->isEffectsMuted() != muted) sharedEngine->toggleEffects();
    };
    options.musicVolume = [](float factor) { sharedEngine->setMusicVolumeFactor(factor); };
    options.fxVolume = [](float factor) { sharedEngine->setEffectsVolumeFactor(factor); };
    GameSave::setAudioSink(std::move(options));
}

}  // namespace

GVGameSoundEngine* GVGameSoundEngine::getInstance() {
    if (sharedEngine == nullptr) {
        sharedEngine = new GVGameSoundEngine(
            engine::FileUtils::getInstance()->getValueMapFromFile("sounds.plist"));
        // Connected only after sharedEngine is set, because the hooks go through it.
        connectLowerLayers();
    }
    return sharedEngine;
}

// Null until getInstance has been called; this one does not load the sound list.
GVGameSoundEngine* GVGameSoundEngine::getInstanceIfCreated() {
    return sharedEngine;
}

GVGameSoundEngine::GVGameSoundEngine(const ValueMap& soundsPlist)
    : sounds_(GVUtils::flattenValueMap(section(soundsPlist, "sounds"))),
      groups_(GVUtils::flattenValueMap(section(soundsPlist, "groups"))),
      self_(std::make_shared<GVGameSoundEngine*>(this)) {
    for (const auto& [name, value] : section(soundsPlist, "profiles")) {
        engine::AudioProfile profile;
        profile.name = name;
        if (value.getType() == Value::Type::MAP) {
            if (const Value* max = find(value.asValueMap(), "max_instances")) {
                // A negative count becomes 0, which means no limit. Cast directly, -1 would turn
                // into 4294967295.
                profile.maxInstances = static_cast<uint32_t>(std::max(0, max->asInt()));
            }
        }
        profiles_.push_back(profile);
    }
}

// self_ is emptied before anything is stopped, so finish and preload callbacks that AudioEngine
// still holds find no engine and do nothing.
GVGameSoundEngine::~GVGameSoundEngine() {
    *self_ = nullptr;
    for (int audioId : trackedEffectIds_) AudioEngine::stop(audioId);
    if (musicId_ != AudioEngine::INVALID_AUDIO_ID) AudioEngine::stop(musicId_);
}

int64_t GVGameSoundEngine::now() const {
    // A clock that has been set replaces the system time; both count in milliseconds, as the group
    // delays expect.
    return clock_ ? clock_() : GVUtils::currentTimeMillis();
}

engine::AudioEngine::FinishCallback GVGameSoundEngine::finishCallback() {
    // Only a weak reference travels with the callback, so a sound that outlasts the engine neither
    // keeps self_ alive nor reaches a deleted object.
    std::weak_ptr<GVGameSoundEngine*> self = self_;
    return [self](int audioId, const std::string& filePath) {
        if (auto engine = self.lock(); engine && *engine) (*engine)->onSoundFinished(audioId, filePath);
    };
}

// ---- Effects -------------------------------------------------------------

int GVGameSoundEngine::playSound(const std::string& name) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The prefix stays on the name, since the groups are keyed with it.
    if (name.rfind(kGroupPrefix, 0) == 0) return playGroup(name);
    return playSingle(name, "");
}

void GVGameSoundEngine::triggerSound(const std::string& name) {
    playSound(name);
}

int GVGameSoundEngine::playGroup(const std::string& groupName) {
    std::string profileOverride;
    const std::string member = pickGroupSound(groupName, &profileOverride);
    // Empty for an unknown group, a group without members, or one still within its delay.
    if (member.empty()) return AudioEngine::INVALID_AUDIO_ID;
    return playSingle(member, profileOverride);
}

// Picking changes state: it restarts the group's delay and moves an iterating group on. Both
// happen even if the chosen sound then fails to play, for example because effects are muted.
std::string GVGameSoundEngine::pickGroupSound(const std::string& groupName,
                                              std::string* profileOverride) {
    const ValueMap* group = findMap(groups_, groupName);
    if (group == nullptr) return "";
    const Value* members = find(*group, "sounds");
    if (members == nullptr || members->getType() != Value::Type::VECTOR ||
        members->asValueVector().empty()) {
        return "";
    }

    const Value* delay = find(*group, "delay_time");
    if (delay != nullptr && delay->asFloat() > 0.0f) {
        const Value* sharedKey = find(*group, "delay_time_group");
        // Groups that name the same "delay_time_group" share one time stamp, so playing one also
        // holds back the others.
        const std::string key = sharedKey != nullptr ? sharedKey->asString() : groupName;
        const int64_t current = now();
        auto last = groupDelayTimes_.find(key);
        if (last != groupDelayTimes_.end()) {
            // If the clock was set back, the negative difference becomes a huge unsigned number
            // and the group may play, instead of staying silent until the clock catches up.
            const auto elapsed = static_cast<uint64_t>(current - last->second);
            // A delay of 0.5 is 500 ms: a request after 500 ms is still refused, one after 501 ms
            // plays.
            if (elapsed <= static_cast<uint64_t>(delay->asFloat() * 1000.0f)) return "";
        }
        // Refused requests do not get here, so asking repeatedly does not prolong the delay.
        groupDelayTimes_[key] = current;
    }

    if (const Value* profile = find(*group, "profile")) *profileOverride = profile->asString();

    const auto& list = members->asValueVector();
    const int count = static_cast<int>(list.size());
    int index = 0;
    const Value* iterate = find(*group, "iterate");
    if (iterate != nullptr && iterate->asBool()) {
        auto position = groupPositions_.find(groupName);
        // An iterating group begins at a random member and then goes round in order: with 3
        // members and a start at 1 it plays 1, 2, 0, 1.
        index = position != groupPositions_.end() ? position->second
                                                  : GVUtils::randomInt(0, count - 1);
        index = std::clamp(index, 0, count - 1);  // the list may have changed length
        groupPositions_[groupName] = index + 1 == count ? 0 : index + 1;
    } else {
        index = GVUtils::randomInt(0, count - 1);
    }
    return list[static_cast<size_t>(index)].asString();
}

std::string GVGameSoundEngine::getSoundFilePath(const ValueMap& definition) const {
    // The caller must have checked that "file" exists, as the result of find is used without a
    // test.
    const std::string file = find(definition, "file")->asString();
    // "ext" is written without a dot: "hit" and "ogg" give "hit.ogg". The default extension is
    // appended as it is and has to bring its own dot.
    if (const Value* ext = find(definition, "ext")) return file + "." + ext->asString();
    return file + defaultExtension_;
}

float GVGameSoundEngine::pickVolume(const ValueMap& definition) const {
    // A fixed "volume" wins over a range. "volume_min" alone acts as a fixed volume, while
    // "volume_max" alone is ignored and gives 1.
    if (const Value* volume = find(definition, "volume")) return volume->asFloat();
    if (const Value* low = find(definition, "volume_min")) {
        const Value* high = find(definition, "volume_max");
        return GVUtils::randomFloat(low->asFloat(), high != nullptr ? high->asFloat() : low->asFloat());
    }
    return 1.0f;
}

// The group's override comes first, then the sound's own profile, then the default. The result
// points into profiles_, which a later call may extend, so it is meant for immediate use and not
// for keeping.
const engine::AudioProfile* GVGameSoundEngine::findProfile(const ValueMap& definition,
                                                           const std::string& profileOverride) {
    std::string name = profileOverride;
    if (name.empty()) {
        if (const Value* own = find(definition, "profile")) name = own->asString();
    }
    if (name.empty()) name = kDefaultProfile;
    for (const auto& profile : profiles_) {
        if (profile.name == name) return &profile;
    }
    // A profile the plist forgot plays without a limit of its own.
    profiles_.push_back(engine::AudioProfile{name, 0, 0.0});
    return &profiles_.back();
}

int GVGameSoundEngine::playSingle(const std::string& name, const std::string& profileOverride) {
    const ValueMap* definition = findMap(sounds_, name);
    if (definition == nullptr || find(*definition, "file") == nullptr) {
        return AudioEngine::INVALID_AUDIO_ID;
    }
    const std::string filePath = getSoundFilePath(*definition);
    const Value* loopValue = find(*definition, "loop");
    const bool loop = loopValue != nullptr && loopValue->asBool();
    const float volume = pickVolume(*definition);
    const engine::AudioProfile* profile = findProfile(*definition, profileOverride);

    if (profile->name == kMusicProfile) {
        // The name is kept because onSoundFinished replays the track by it. Callers get the
        // invalid id for music, which is controlled through the music methods and not through
        // stopSound.
        musicName_ = name;
        playMusic(volume, filePath, loop, *profile);
        return AudioEngine::INVALID_AUDIO_ID;
    }

    // The mere presence of the key counts, whatever its value.
    const bool unique = find(*definition, "unique_instance") != nullptr;
    if (unique) {
        auto record = uniqueRecords_.find(filePath);
        if (record != uniqueRecords_.end()) {
            // A second request for a sound already playing starts nothing: it adds a user and
            // returns the same id. After two plays, the first stopSound only lowers the count to 1
            // and the second ends the sound.
            ++record->second.second;
            return record->second.first;
        }
    }

    const int audioId = playEffect(filePath, loop, volume, profile);
    // Nothing is recorded for a sound that did not start, so the tables below hold ids that were
    // really given out.
    if (audioId == AudioEngine::INVALID_AUDIO_ID) return AudioEngine::INVALID_AUDIO_ID;

    if (unique) {
        uniqueRecords_[filePath] = {audioId, 1};
        uniqueIds_[audioId] = filePath;
    }

    if (const Value* limit = find(*definition, "limit_instances")) {
        auto list = instanceLists_.find(filePath);
        if (list == instanceLists_.end()) {
            instanceLists_[filePath] = {audioId};
        } else {
            auto& ids = list->second;
            // With a limit of 2 and ids 7 and 9 listed, a new id 12 stops 7 and leaves 9 and 12.
            // The new sound is already playing when the oldest is stopped.
            if (ids.size() >= static_cast<uint32_t>(limit->asInt()) && !ids.empty()) {
                const int oldest = ids.front();
                // Taken out here because stopSound does not touch the instance lists.
                ids.erase(ids.begin());
                stopSound(oldest);
            }
            ids.push_back(audioId);
        }
    }

    // This limit is shared by different files, so the entries pair each id with its path. A group
    // name that is not defined sets no limit.
    if (const Value* groupName = find(*definition, "limit_instances_group")) {
        const std::string group = groupName->asString();
        if (const ValueMap* groupDefinition = findMap(groups_, group)) {
            auto list = groupLists_.find(group);
            if (list == groupLists_.end()) {
                groupLists_[group] = {{filePath, audioId}};
            } else {
                auto& entries = list->second;
                const Value* limit = find(*groupDefinition, "limit_instances");
                // Without a limit in the group the cap is 0, and every new sound replaces the
                // oldest one listed.
                const uint32_t cap = static_cast<uint32_t>(limit != nullptr ? limit->asInt() : 0);
                if (entries.size() >= cap && !entries.empty()) {
                    const int oldest = entries.front().second;
                    entries.erase(entries.begin());
                    stopSound(oldest);
                }
                entries.emplace_back(filePath, audioId);
            }
            // The finish callback brings only the path, and this table leads from it to the
            // group's list.
            fileGroups_[filePath] = group;
        }
    }
    return audioId;
}

int GVGameSoundEngine::playEffect(const std::string& filePath, bool loop, float volume,
                                  const engine::AudioProfile* profile) {
    if (effectsMuted_) return AudioEngine::INVALID_AUDIO_ID;
    // The player's factor is applied on top of the sound's volume: 0.5 at a factor of 0.8 starts
    // at 0.4.
    const int audioId = AudioEngine::play2d(filePath, loop, volume * effectsFactor_, profile);
    if (audioId == AudioEngine::INVALID_AUDIO_ID) return AudioEngine::INVALID_AUDIO_ID;
    // This is the one place where ids become tracked. Stopping, pausing and volume changes for
    // effects rely on that list.
    trackedEffectIds_.push_back(audioId);
    AudioEngine::setFinishCallback(audioId, finishCallback());
    return audioId;
}

void GVGameSoundEngine::stopSound(int audioId) {
    if (audioId == AudioEngine::INVALID_AUDIO_ID) return;
    auto unique = uniqueIds_.find(audioId);
    if (unique != uniqueIds_.end()) {
        auto record = uniqueRecords_.find(unique->second);
        // Other users still need the unique sound, so it keeps playing and its records stay.
        if (record != uniqueRecords_.end() && --record->second.second > 0) return;
        if (record != uniqueRecords_.end()) uniqueRecords_.erase(record);
        uniqueIds_.erase(unique);
    }
    // Only tracked effects are stopped: an id that has already ended is ignored, and so is the
    // music's, which is not in this list.
    auto tracked = std::find(trackedEffectIds_.begin(), trackedEffectIds_.end(), audioId);
    if (tracked != trackedEffectIds_.end()) {
        trackedEffectIds_.erase(tracked);
        AudioEngine::stop(audioId);
    }
}

void GVGameSoundEngine::forgetUnique(int audioId) {
    auto unique = uniqueIds_.find(audioId);
    if (unique == uniqueIds_.end()) return;
    // The path is the key into uniqueRecords_ and lives in the entry erased next, so this order
    // matters.
    uniqueRecords_.erase(unique->second);
    uniqueIds_.erase(unique);
}

void GVGameSoundEngine::onSoundFinished(int audioId, const std::string& filePath) {
    // The file type decides the branch. A music track in one of these two formats is therefore not
    // restarted from here.
    const bool effectFile = filePath.find(".caf") != std::string::npos ||
                            filePath.find(".ogg") != std::string::npos;
    if (effectFile) {
        std::erase(trackedEffectIds_, audioId);
        if (auto list = instanceLists_.find(filePath); list != instanceLists_.end()) {
            std::erase(list->second, audioId);
        }
        if (auto group = fileGroups_.find(filePath); group != fileGroups_.end()) {
            if (auto list = groupLists_.find(group->second); list != groupLists_.end()) {
                // Path and id must both match, since the group's list mixes several files.
                std::erase(list->second, std::make_pair(filePath, audioId));
            }
        }
    } else if (audioId == musicId_) {
        // Music of a file type that does not loop seamlessly is started
        // again whenever it ends.
        musicId_ = AudioEngine::INVALID_AUDIO_ID;
        // musicId_ is already cleared, so playMusic does not try to stop the ended track. Going
        // through playSound reads the definition again, including a random volume if it has one.
        playSound(musicName_);
        return;
    }
    // A unique sound that ended is gone for all its users: the next play
    // starts it again.
    forgetUnique(audioId);
}

// Effects only; the music has its own id and plays on. The unique records go too, or later plays
// would be answered with stopped ids.
void GVGameSoundEngine::stopAllSounds() {
    for (int audioId : trackedEffectIds_) AudioEngine::stop(audioId);
    trackedEffectIds_.clear();
    uniqueIds_.clear();
    uniqueRecords_.clear();
}

void GVGameSoundEngine::pauseAllSounds() {
    // Only effects playing now are paused; one started afterwards is heard as usual.
    for (int audioId : trackedEffectIds_) AudioEngine::pause(audioId);
}

void GVGameSoundEngine::resumeAllSounds() {
    for (int audioId : trackedEffectIds_) AudioEngine::resume(audioId);
}

float GVGameSoundEngine::getSoundVolume(int audioId) const {
    if (std::find(trackedEffectIds_.begin(), trackedEffectIds_.end(), audioId) ==
        trackedEffectIds_.end()) {
        // An ended or unknown id reads as silent.
        return 0.0f;
    }
    return AudioEngine::getVolume(audioId);
}

void GVGameSoundEngine::setSoundVolume(int audioId, float volume) {
    if (std::find(trackedEffectIds_.begin(), trackedEffectIds_.end(), audioId) ==
        trackedEffectIds_.end()) {
        // A fade may outlast its sound, so a late volume change is dropped quietly.
        return;
    }
    AudioEngine::setVolume(audioId, volume * effectsFactor_);
}

void GVGameSoundEngine::toggleEffects() {
    effectsMuted_ = !effectsMuted_;
    // Unmuting restarts nothing; effects are heard again from their next play.
    if (!effectsMuted_) return;
    for (int audioId : trackedEffectIds_) AudioEngine::stop(audioId);
    trackedEffectIds_.clear();
    // The unique sounds were stopped with the rest, and their records would
    // otherwise answer later plays with a dead id: once unmuted, the next
    // play of a looping ambience starts it afresh.
    uniqueIds_.clear();
    uniqueRecords_.clear();
}

void GVGameSoundEngine::setEffectsVolumeFactor(float factor) {
    // Effects already playing keep their volume. The factor counts from the next play or
    // setSoundVolume call.
    effectsFactor_ = factor;
}

// ---- Music ---------------------------------------------------------------

void GVGameSoundEngine::playMusic(float volume, const std::string& filePath, bool loop,
                                  const engine::AudioProfile& profile) {
    // There is one music track at a time, so the previous one ends before the new one starts.
    if (musicId_ != AudioEngine::INVALID_AUDIO_ID) AudioEngine::stop(musicId_);
    // Muted music still runs, at volume 0, so that toggleMusic can make it audible at the point it
    // has reached.
    const float startVolume = musicMuted_ ? 0.0f : musicFactor_ * volume;
    musicId_ = AudioEngine::play2d(filePath, loop, startVolume, &profile);
    musicFile_ = filePath;
    // Both volumes are stored without the player's factor. The base keeps the track's own volume
    // for unmuting, while musicVolume_ follows later changes.
    musicBaseVolume_ = volume;
    musicVolume_ = volume;
    AudioEngine::setFinishCallback(musicId_, finishCallback());
}

void GVGameSoundEngine::stopMusic() {
    if (musicId_ == AudioEngine::INVALID_AUDIO_ID) return;
    AudioEngine::stop(musicId_);
    // The file is also dropped from the audio cache, so the next play has to load it again.
    AudioEngine::uncache(musicFile_);
    musicId_ = AudioEngine::INVALID_AUDIO_ID;
    musicBaseVolume_ = 0.0f;
    musicVolume_ = 0.0f;
    musicName_.clear();
}

void GVGameSoundEngine::toggleMusic() {
    musicMuted_ = !musicMuted_;
    // The flag has changed even without a track, and the next playMusic will start silent or
    // audible accordingly.
    if (musicId_ == AudioEngine::INVALID_AUDIO_ID) return;
    if (musicMuted_) {
        AudioEngine::setVolume(musicId_, 0.0f);
        musicVolume_ = 0.0f;
    } else {
        // With the factor: the base volume alone would ignore the player's
        // music volume option until its next change.
        AudioEngine::setVolume(musicId_, musicBaseVolume_ * musicFactor_);
        musicVolume_ = musicBaseVolume_;
    }
}

void GVGameSoundEngine::setMusicVolume(float volume) {
    AudioEngine::setVolume(musicId_, musicFactor_ * volume);
    // The base volume stays untouched, so muting and unmuting returns to the track's own volume
    // and not to this one.
    musicVolume_ = volume;
}

void GVGameSoundEngine::setMusicVolumeFactor(float factor) {
    musicFactor_ = factor;
    // Computed from the unscaled volume, so repeated changes do not add up: 0.8 at a factor of 0.5
    // gives 0.4, and a factor of 1 brings back 0.8.
    AudioEngine::setVolume(musicId_, musicVolume_ * factor);
}

// ---- Sound lists ---------------------------------------------------------

namespace {

ValueMap readSoundList(const std::string& listFile) {
    auto* files = engine::FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(listFile);
    // A list file that cannot be found acts as an empty list, so there is nothing to preload or
    // unload.
    if (path.empty()) return ValueMap();
    return files->getValueMapFromFile(path);
}

}  // namespace

void GVGameSoundEngine::preloadSounds(const std::string& listFile) {
    std::weak_ptr<GVGameSoundEngine*> self = self_;
    // Only the keys of the list matter. They are looked up among single sounds, so a name that is
    // not one of those is skipped.
    for (const auto& [name, unused] : readSoundList(listFile)) {
        if (isSoundPreloaded(name)) continue;
        const ValueMap* definition = findMap(sounds_, name);
        if (definition == nullptr || find(*definition, "file") == nullptr) continue;
        const std::string filePath = getSoundFilePath(*definition);
        GVUtils::log("game_load_assets", "sound: " + filePath);
        AudioEngine::preload(filePath, [self](bool) {
            // Counts finished requests; whether loading succeeded is not looked at.
            if (auto engine = self.lock(); engine && *engine) (*engine)->onSoundPreloaded();
        });
        // Noted when requested, not when loaded, so a second list naming the same sound does not
        // ask for it again in the meantime.
        preloadedNames_.push_back(name);
    }
    preloaded_ = true;
}

void GVGameSoundEngine::onSoundPreloaded() {
    ++preloadCount_;
}

void GVGameSoundEngine::unloadSounds(const std::string& listFile) {
    for (const auto& [name, unused] : readSoundList(listFile)) {
        const ValueMap* definition = findMap(sounds_, name);
        if (definition == nullptr || find(*definition, "file") == nullptr) continue;
        const std::string filePath = getSoundFilePath(*definition);
        GVUtils::log("game_unload_assets_single_sound", filePath);
        // This applies to every defined sound in the list, whether or not it was preloaded by
        // name.
        AudioEngine::uncache(filePath);
        // Without this, preloadSounds would take the name for loaded and skip it the next time.
        std::erase(preloadedNames_, name);
    }
    preloadCount_ = 0;
    preloaded_ = false;
}

bool GVGameSoundEngine::isSoundPreloaded(const std::string& name) const {
    return std::find(preloadedNames_.begin(), preloadedNames_.end(), name) != preloadedNames_.end();
}
