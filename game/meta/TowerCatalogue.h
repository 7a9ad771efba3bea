#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/base/Value.h"

// The tower groups and specials of the "towers" record of
// "metagame_settings.plist", with a selection state per group, and the tower
// menu's question whether an upgrade action is unlocked. Not saved.
class TowerCatalogue {
public:
    static TowerCatalogue* getInstance();

    // Reads "tower_groups" and "tower_specials" anew, keyed by the id of
    // their "type" (-1 for a type outside the table, the later replacing
    // the earlier); "ui" -> "positions" becomes the groups' types in order.
    void setSettings(const engine::ValueMap& towers);

    // The id of a tower text key ("GV4_TOWER_SHADOW_ARCHERS" is 0, ...), -1
    // for a key outside the table.
    int32_t getTowerId(const std::string& key) const;
    // Every action is unlocked.
    bool isActionUnlocked(const std::string& actionKey) const;

    const engine::ValueMap& getSettings() const { return settings_; }
    const std::map<int32_t, engine::ValueMap>& getGroups() const { return groups_; }
    const std::map<int32_t, engine::ValueMap>& getSpecials() const { return specials_; }
    const std::map<int32_t, engine::ValueMap>& getStates() const { return states_; }

private:
    TowerCatalogue();

    engine::ValueMap settings_;
    std::map<int32_t, engine::ValueMap> groups_;
    std::map<int32_t, engine::ValueMap> specials_;
    std::map<int32_t, engine::ValueMap> states_;
};
