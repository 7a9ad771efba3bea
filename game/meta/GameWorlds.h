#pragma once

#include <string>
#include <vector>

#include "game/save/SavedSection.h"

// The campaign's worlds: the list of worlds in campaign order (records with
// "key"), and the slot section "worlds".
class GameWorlds : public SavedSection {
public:
    static GameWorlds* getInstance();

    const engine::ValueVector& getWorldsList() const { return worlds_; }
    void setWorldsList(engine::ValueVector worlds) { worlds_ = std::move(worlds); }
    // 1-based position of the world in the list; 0 when it is not listed.
    int getWorldNumber(const std::string& key) const;
    // The first world, and each later one whose predecessor the campaign
    // has completed in full, in campaign order.
    std::vector<std::string> getUnlockedWorldKeys() const;
    // The selected world (the section's "current_world"), else the first of
    // the list; empty when there is none.
    std::string getCurrentWorld() const;
    // The selected world's record of the list; empty when it is not listed.
    engine::ValueMap getSelectedWorldData() const;
    // The flag record of a stage ("map" -> "flags"[stage - 1]); empty for a
    // world that is not listed or a stage outside its flags.
    engine::ValueMap getStageFlag(const std::string& world, int stage) const;
    // The world's flags without a "debug" entry; 0 for a world not listed.
    int getStageCount(const std::string& world) const;
    bool isWorldUnlocked(const std::string& world) const;
    // A newly unlocked world the map has still to show (the section's
    // "new_world"); empty when none.
    std::string getNewWorld() const;
    void setNewWorld(const std::string& world);

private:
    GameWorlds() = default;
    engine::ValueVector worlds_;
};
