#pragma once

#include <string>
#include <vector>

#include "engine/base/Value.h"

// The campaign's worlds: the "worlds" list of "metagame_settings.plist" (a
// world's number is its position from 1), the world selected on the map and
// the world whose unlock the map has still to reveal. Its slot section is
// "worlds". Main thread only.
class GameWorlds {
public:
    static GameWorlds* getInstance();

    engine::ValueVector getWorldsConfig() const { return worlds_; }
    // Selects the list's first world when none is selected yet.
    void setWorldsConfig(const engine::ValueVector& worlds);

    // The first entry whose "key" is `world`; empty when none is.
    engine::ValueMap getWorldData(const std::string& world) const;
    engine::ValueMap getSelectedWorldData() const { return getWorldData(selectedWorld_); }
    std::string getSelectedWorld() const { return selectedWorld_; }
    // Not checked against the list; marks the save pending.
    void setSelectedWorld(const std::string& world);

    // Flag `stage` (from 1) of the world's "map" "flags": debug flags keep
    // their positions. Empty for an unknown world or a stage outside them.
    engine::ValueMap getStageFlag(const std::string& world, int stage) const;
    engine::ValueMap getSelectedWorldStageFlag(int stage) const;
    // The flags without "debug"; 0 for an unknown world.
    int getStageCount(const std::string& world) const;
    int getMaxStars(const std::string& world) const { return getStageCount(world) * 3; }
    // The stars all the listed worlds can give.
    int getCampaignMaxStars() const;
    // Position from 1 in the list; 0 when it is not listed.
    int getWorldNumber(const std::string& world) const;

    // The first world, then every world named in "unlock_world" by a stage
    // that holds stars, each once, in the order first met. Its length is the
    // reward tier.
    std::vector<std::string> getUnlockedWorlds() const;
    bool isWorldUnlocked(const std::string& world) const;

    // When the stage's flag names a world in "unlock_world", that world
    // becomes the new world the map is to reveal; marks the save pending.
    void markNewWorld(const std::string& world, int stage);
    std::string getNewWorld() const { return newWorld_; }
    // Does not mark the save pending: the map saves itself.
    void setNewWorld(const std::string& world) { newWorld_ = world; }

    // --- The slot section ---
    engine::ValueMap save() const;
    void load(const engine::ValueMap& section);
    // A new game: the first world selected, no new world.
    void reset();

private:
    GameWorlds();
    const engine::ValueMap* findWorld(const std::string& world) const;
    std::string firstWorldKey() const;

    std::string selectedWorld_;
    engine::ValueVector worlds_;
    std::string newWorld_;
};
