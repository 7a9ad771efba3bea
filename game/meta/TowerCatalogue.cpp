/*
 * Holds the tower groups and specials of the "towers" settings under numeric ids. An id is the
 * position of a tower's text key in kTowerKeys, found by getTowerId. The constructor loads the
 * settings file and passes its record to setSettings, which rebuilds the three maps together, so
 * they describe the same settings.
 */
#include "game/meta/TowerCatalogue.h"

#include <array>

#include "engine/base/Log.h"
#include "engine/base/ValueLookup.h"
#include "engine/platform/FileUtils.h"

using engine::mapOf;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::valueAt;

namespace {

// The order is the id: "GV4_TOWER_ICE_BLOCK" is the last of 20 keys and so 19. Inserting or moving
// a key changes the ids after it.
constexpr std::array kTowerKeys{
    "GV4_TOWER_SHADOW_ARCHERS",   "GV4_TOWER_ORC_DENTS",       "GV4_TOWER_ROCKET_RIDERS",
    "GV4_TOWER_INFERNAL_ACOLYTE", "GV4_TOWER_GOBLIRANGS",      "GV4_TOWER_DARK_KNIGHTS",
    "GV4_TOWER_MELTING_FURNACE",  "GV4_TOWER_SPIRIT_MAUSOLEUM", "GV4_TOWER_BONE_FLINGERS",
    "GV4_TOWER_GRIM_CEMETERY",    "GV4_TOWER_ORC_SHAMAN",      "GV4_TOWER_BLAZING_WATCHER",
    "GV4_TOWER_WAR_ZEPELLING",    "GV4_TOWER_ROTTEN_FOREST",   "GV4_TOWER_WICKED_SISTERS",
    "GV4_TOWER_ELITE_HARASSERS",  "GV4_TOWER_DEEP_DEVILS_REEF", "GV4_TOWER_MERCENARY_TROLL_HUT",
    "GV4_TOWER_SPIDER_NEST",      "GV4_TOWER_ICE_BLOCK",
};

// A missing entry or one of another type reads as an empty list, so callers can loop without a
// check.
const ValueVector& listAt(const ValueMap& map, const char* key) {
    static const ValueVector kEmpty;
    const Value& value = valueAt(map, key);
    return value.getType() == Value::Type::VECTOR ? value.asValueVector() : kEmpty;
}

}  // namespace

TowerCatalogue* TowerCatalogue::getInstance() {
    static TowerCatalogue* instance = new TowerCatalogue();
    return instance;
}

TowerCatalogue::TowerCatalogue() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // Without the file all three maps stay empty.
    if (files->fullPathForFilename("metagame_settings.plist").empty()) return;
    setSettings(mapOf(valueAt(files->getValueMapFromFile("metagame_settings.plist"), "towers")));
}

int32_t TowerCatalogue::getTowerId(const std::string& key) const {
    for (size_t id = 0; id < kTowerKeys.size(); ++id) {
        if (key == kTowerKeys[id]) return static_cast<int32_t>(id);
    }
    return -1;
}

void TowerCatalogue::setSettings(const ValueMap& towers) {
    settings_ = towers;
    groups_.clear();
    specials_.clear();
    states_.clear();
    ValueVector positions;
    for (const Value& entry : listAt(towers, "tower_groups")) {
        if (entry.getType() != Value::Type::MAP) continue;
        const std::string type = valueAt(entry.asValueMap(), "type").asString();
        const int32_t id = getTowerId(type);
        groups_[id] = entry.asValueMap();
        states_[id] = ValueMap{{"key", Value(type)},        {"selected", Value(false)}, {"position", Value(-1)},
                               {"new", Value(false)},       {"purchased", Value(false)}};
        // A type listed twice leaves one group and one state but appears twice in the positions.
        positions.emplace_back(type);
    }
    // Copied, changed and written back so that other "ui" keys survive; only "positions" is
    // replaced.
    ValueMap ui = mapOf(valueAt(settings_, "ui"));
    ui["positions"] = Value(positions);
    settings_["ui"] = Value(ui);
    for (const Value& entry : listAt(towers, "tower_specials")) {
        if (entry.getType() != Value::Type::MAP) continue;
        const ValueMap& special = entry.asValueMap();
        if (special.find("type") == special.end()) {
            engine::log("TowerCatalogue: a tower special has no \"type\"; left out");
            continue;
        }
        specials_[getTowerId(valueAt(special, "type").asString())] = special;
    }
}

bool TowerCatalogue::isActionUnlocked(const std::string&) const { return true; }
