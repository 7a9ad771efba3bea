#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Value.h"

// The game's one entry point for sound. Sounds are played by the names of
// "sounds.plist"; the engine applies the game's rules (groups picked in turn
// or at random under shared minimum delays, unique instances shared by
// several users, instance limits per file and per group), plays one music at
// a time and keeps the player's mute switches and volume factors.
// Main thread only.
class GVGameSoundEngine final {
public:
    static GVGameSoundEngine* getInstance();
    // The shared engine when start-up has made it, else null: the options
    // apply to it without bringing the audio device up as a side effect.
    static GVGameSoundEngine* getInstanceIfCreated();

    // An engine on the root map of a sounds plist ("sounds", "groups",
    // "profiles"); the shared one reads "sounds.plist".
    explicit GVGameSoundEngine(const engine::ValueMap& soundsPlist);
    ~GVGameSoundEngine();
    GVGameSoundEngine(const GVGameSoundEngine&) = delete;
    GVGameSoundEngine& operator=(const GVGameSoundEngine&) = delete;

    virtual bool isPreloaded() const { return preloaded_; }
    virtual void setPreloaded(bool preloaded) { preloaded_ = preloaded; }

    // Effects. The id answered is the audio engine's, or -1.
    int playSound(const std::string& name);
    void triggerSound(const std::string& name);
    void stopSound(int audioId);
    void stopAllSounds();
    void pauseAllSounds();
    // Effects paused by pauseAllSounds play on from where they were.
    void resumeAllSounds();
    float getSoundVolume(int audioId) const;
    void setSoundVolume(int audioId, float volume);

    // Music.
    void playMusic(float volume, const std::string& filePath, bool loop,
                   const engine::AudioProfile& profile);
    void stopMusic();
    void toggleMusic();
    bool isMusicMuted() const { return musicMuted_; }
    float getMusicVolume() const { return musicVolume_; }
    void setMusicVolume(float volume);
    void setMusicVolumeFactor(float factor);
    int getMusicId() const { return musicId_; }

    // The effects switch and factor.
    void toggleEffects();
    bool isEffectsMuted() const { return effectsMuted_; }
    void setEffectsVolumeFactor(float factor);

    // Sound lists: plists whose keys are sound names.
    void preloadSounds(const std::string& listFile);
    void unloadSounds(const std::string& listFile);
    bool isSoundPreloaded(const std::string& name) const;
    int getPreloadCount() const { return preloadCount_; }

    // The clock of the groups' delays, in milliseconds (the wall clock
    // unless replaced; an empty function restores it).
    void setClock(std::function<int64_t()> clock) { clock_ = std::move(clock); }

private:
    int playGroup(const std::string& groupName);
    std::string pickGroupSound(const std::string& groupName, std::string* profileOverride);
    int playSingle(const std::string& name, const std::string& profileOverride);
    int playEffect(const std::string& filePath, bool loop, float volume,
                   const engine::AudioProfile* profile);
    std::string getSoundFilePath(const engine::ValueMap& definition) const;
    float pickVolume(const engine::ValueMap& definition) const;
    const engine::AudioProfile* findProfile(const engine::ValueMap& definition,
                                            const std::string& profileOverride);
    void onSoundFinished(int audioId, const std::string& filePath);
    void onSoundPreloaded();
    void forgetUnique(int audioId);
    engine::AudioEngine::FinishCallback finishCallback();
    int64_t now() const;

    engine::ValueMap sounds_;
    engine::ValueMap groups_;
    std::list<engine::AudioProfile> profiles_;  // stable addresses for the audio engine
    std::string defaultExtension_ = ".caf";

    std::map<std::string, int> groupPositions_;
    std::map<std::string, int64_t> groupDelayTimes_;
    std::vector<int> trackedEffectIds_;
    std::map<std::string, std::pair<int, int>> uniqueRecords_;  // path -> (id, play count)
    std::map<int, std::string> uniqueIds_;
    std::map<std::string, std::vector<int>> instanceLists_;
    std::map<std::string, std::vector<std::pair<std::string, int>>> groupLists_;
    std::map<std::string, std::string> fileGroups_;

    int musicId_ = engine::AudioEngine::INVALID_AUDIO_ID;
    std::string musicFile_;
    std::string musicName_;
    float musicBaseVolume_ = 0.0f;
    float musicVolume_ = 0.0f;
    bool musicMuted_ = false;
    bool effectsMuted_ = false;
    float musicFactor_ = 1.0f;
    float effectsFactor_ = 1.0f;

    std::vector<std::string> preloadedNames_;
    int preloadCount_ = 0;
    bool preloaded_ = false;

    std::function<int64_t()> clock_;
    // Callbacks handed to the audio engine hold this weakly, so that one
    // arriving after the engine is gone does nothing.
    std::shared_ptr<GVGameSoundEngine*> self_;
};
