#include "game/settings/GameSettings.h"
#include "game/uikit/GVNodeAnimatedByLayers.h"
#include "game/uikit/GVUtils.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "game/settings/SettingsSupport.h"
#include "system/foundation/PropertyList.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using settings::get;
using settings::getMap;
using settings::has;

namespace {

// Top-level entries of a units or towers file that are not groups of
// definitions and go into the resolved map as they stand.
constexpr const char* kPassThroughKeys[] = {"holder", "default_config", "xp", "settings",
                                            "holder_types"};

bool isPassThroughKey(const std::string& key) {
    for (const char* passThrough : kPassThroughKeys) {
        if (key == passThrough) return true;
    }
    return false;
}

// The file's top-level dictionary. The store must stay usable with a file
// missing or broken, so either only costs a log line and an empty map.
ValueMap loadSettingsFile(const char* file, const char* member) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(file);
    if (path.empty()) {
        engine::log("GameSettings: %s is missing; %s stays empty", file, member);
        return ValueMap();
    }
    ValueMap map = files->getValueMapFromFile(file);
    if (map.empty()) {
        // An empty dictionary is a valid file; anything else that reads as
        // empty is not.
        const auto root = fnd::propertyListFromFile(path);
        if (!root || root->type() != fnd::Object::Type::Dictionary) {
            engine::log("GameSettings: %s is not a property list dictionary; %s stays empty", file,
                        member);
        }
    }
    return map;
}

// The definition `derived` completed from its base: the base's entries with
// the derived ones written over them, except that "skills" lists are
// concatenated (the base's first) and "animations" dictionaries merged.
ValueMap deriveDefinition(const ValueMap& base, const ValueMap& derived) {
    ValueMap merged = base;
    for (const auto& [key, value] : derived) {
        if (key == "skills") {
            const Value& baseSkills = get(base, "skills");
            ValueVector skills;
            if (baseSkills.getType() == Value::Type::VECTOR) skills = baseSkills.asValueVector();
            if (value.getType() == Value::Type::VECTOR) {
                const auto& own = value.asValueVector();
                skills.insert(skills.end(), own.begin(), own.end());
            }
            merged["skills"] = std::move(skills);
        } else if (key == "animations") {
            const ValueMap& own =
                value.getType() == Value::Type::MAP ? value.asValueMap() : engine::emptyValueMap;
            merged["animations"] = GVUtils::mergeValueMaps(own, getMap(base, "animations"));
        } else {
            merged[key] = value;
        }
    }
    return merged;
}

}  // namespace

GameSettings* GameSettings::getInstance() {
    static GameSettings instance;
    // Particle layers of layered animations take their presets from the
    // commons settings, through the store the game shares; the store keeps
    // the animation files the UI kit loads.
    static const bool presetsLinked = [] {
        GVNodeAnimatedByLayers::setPresetLookup([](const std::string& key) {
            // The definition is a copy: keep it while its "high" entry is read.
            engine::ValueMap definition = instance.getDefinition(key, 0);
            const engine::Value& high = definition["high"];
            return high.getType() == engine::Value::Type::MAP ? high.asValueMap()
                                                              : engine::ValueMap();
        });
        GVUtils::setAnimationFileSink([](const std::string& file, const engine::ValueMap& plist) {
            instance.animationCache[file] = plist;
        });
        return true;
    }();
    (void)presetsLinked;
    return &instance;
}

GameSettings::GameSettings() {
    towersSettings = resolveUnitDefinitions(
        loadSettingsFile("towers_settings.plist", "towersSettings"), "towers_settings.plist");
    commonsSettings = loadSettingsFile("commons_settings.plist", "commonsSettings");
    unitsSettings = resolveUnitDefinitions(
        loadSettingsFile("units_settings.plist", "unitsSettings"), "units_settings.plist");
    powerSettings = loadSettingsFile("power_settings.plist", "powerSettings");
    debugSettings = loadSettingsFile("debug_settings.plist", "debugSettings");
    tooltipSettings = loadSettingsFile("tooltip_settings.plist", "tooltipSettings");
    gameModesSettings = loadSettingsFile("game_modes_settings.plist", "gameModesSettings");
    guiIngameSettings = loadSettingsFile("gui_ingame_settings.plist", "guiIngameSettings");
    statsLocSettings = loadSettingsFile("stats_loc_settings.plist", "statsLocSettings");
    pvpSettings = loadSettingsFile("pvp_settings.plist", "pvpSettings");
}

void GameSettings::prepareForLevel() {
    // The gameplay scene calls this as it starts; nothing is loaded per
    // stage, as every file was read at construction.
}

ValueMap GameSettings::resolveUnitDefinitions(const ValueMap& file, const std::string& source) {
    const char* from = source.empty() ? "settings" : source.c_str();
    ValueMap result;
    for (const auto& [key, value] : file) {
        if (isPassThroughKey(key)) result[key] = value;
    }
    // Groups in sorted order: where two groups define the same name, the
    // first group in that order keeps it.
    for (const std::string& groupName : settings::sortedKeys(file)) {
        if (groupName == "examples" || isPassThroughKey(groupName)) continue;
        const Value& groupValue = get(file, groupName);
        if (groupValue.getType() != Value::Type::MAP) {
            engine::log("GameSettings: %s: top-level entry \"%s\" is not a group; skipped", from,
                        groupName.c_str());
            continue;
        }
        const ValueMap& group = groupValue.asValueMap();
        for (const std::string& name : settings::sortedKeys(group)) {
            if (result.find(name) != result.end()) {
                engine::log("GameSettings: %s: \"%s\" in group \"%s\" is defined before; skipped",
                            from, name.c_str(), groupName.c_str());
                continue;
            }
            const Value& definition = get(group, name);
            if (definition.getType() != Value::Type::MAP ||
                !has(definition.asValueMap(), "base_unit")) {
                result[name] = definition;
                continue;
            }
            const ValueMap& derived = definition.asValueMap();
            const std::string baseName = get(derived, "base_unit").asString();
            // Bases come from the file as written, never from a definition
            // already resolved, so inheritance is exactly one level deep.
            const Value& base = get(group, baseName);
            if (base.getType() != Value::Type::MAP) {
                engine::log(
                    "GameSettings: %s: \"%s\" names base_unit \"%s\", which group \"%s\" lacks; "
                    "left out",
                    from, name.c_str(), baseName.c_str(), groupName.c_str());
                continue;
            }
            result[name] = deriveDefinition(base.asValueMap(), derived);
        }
    }
    return result;
}

ValueMap GameSettings::resolveDefinition(ValueMap& record, int level) const {
    const Value type = get(record, "type");
    record["level"] = level;
    if (type.getType() == Value::Type::NONE) return record;
    return GVUtils::mergeValueMaps(record, getMap(commonsSettings, type.asString()));
}

ValueMap GameSettings::getDefinition(const std::string& name, int level) const {
    ValueMap definition = getMap(commonsSettings, name);
    definition["level"] = level;
    return definition;
}

const ValueMap& GameSettings::armySettings(bool qorvathSide) const {
    const ValueMap& armies = getMap(getMap(gameModesSettings, "tower_defense"), "army_settings");
    // Units pick their own defaults when they are made (by army number); this
    // look-up answers by side, and the other side is "ostmark".
    return getMap(armies, qorvathSide ? "qorvath" : "ostmark");
}

int GameSettings::getArmyWalkType(bool qorvathSide) const {
    return get(armySettings(qorvathSide), "walk_type").asInt();
}

int GameSettings::getArmyBlockType(bool qorvathSide) const {
    return get(armySettings(qorvathSide), "block_type").asInt();
}
