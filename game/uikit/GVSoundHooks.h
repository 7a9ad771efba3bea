#pragma once

#include <functional>
#include <string>

// The game's sound engine as the UI kit's asset loader and button effects
// reach it. The sound engine builds on this library, so it installs the
// calls when it is made; until then they do nothing.
class GVSoundHooks {
public:
    GVSoundHooks() = delete;

    struct Calls {
        std::function<void(const std::string& name)> play;
        // Sound lists: plists whose keys are sound names.
        std::function<void(const std::string& listFile)> preload;
        std::function<void(const std::string& listFile)> unload;
    };
    // Answers the calls it replaces, for a caller that puts them back.
    static Calls install(Calls calls);

    static void play(const std::string& name);
    static void preload(const std::string& listFile);
    static void unload(const std::string& listFile);
};
