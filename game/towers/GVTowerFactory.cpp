/*
 * Turns a tower type and its definition into a configured, autoreleased tower. `createTower` lays
 * the definition over the default settings, stamps type and army on the result, picks a frame for
 * a holder, and hands the configuration to the creator registered for the type or to the plain
 * `GVTower` one. The table is filled by the constructor, so it is ready before the first lookup.
 */
#include "game/towers/GVTowerFactory.h"

#include "game/settings/GameSettings.h"
#include "game/towers/GVTowerDarkArmyBlazingWatcher.h"
#include "game/towers/GVTowerMercenaries.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;

namespace {

const ValueMap& mapIn(const ValueMap& map, const char* key) {
    const auto it = map.find(key);
    // The fallback is a shared map, not a local, so the returned reference stays valid.
    return it != map.end() && it->second.getType() == Value::Type::MAP ? it->second.asValueMap()
                                                                       : engine::emptyValueMap;
}

}  // namespace

GVTowerFactory* GVTowerFactory::getInstance() {
    static GVTowerFactory* factory = new GVTowerFactory();
    return factory;
}

void GVTowerFactory::initTable() {
    // Every other type builds a plain tower.
    towerCreators["dark_army_blazing_watcher"] = &createBasicInstance<GVTowerDarkArmyBlazingWatcher>;
    towerCreators["ray_tower"] = &createBasicInstance<GVTowerDarkArmyBlazingWatcher>;
    towerCreators["junk_bar"] = &createBasicInstance<GVTowerMercenaries>;
}

// For example, {a: {x: 1, y: 2}, b: 3} overlaid with {a: {y: 5}, b: 4} gives {a: {x: 1, y: 5}, b:
// 4}. A map meeting a plain value, or the reverse, is replaced whole.
ValueMap GVTowerFactory::layOver(const ValueMap& base, const ValueMap& over) {
    ValueMap merged = base;
    for (const auto& [key, value] : over) {
        auto it = merged.find(key);
        if (value.getType() == Value::Type::MAP && it != merged.end() &&
            it->second.getType() == Value::Type::MAP) {
            ValueMap inner = it->second.asValueMap();
            for (const auto& [innerKey, innerValue] : value.asValueMap())
                inner[innerKey] = innerValue;
            it->second = std::move(inner);
        } else {
            merged[key] = value;
        }
    }
    return merged;
}

void GVTowerFactory::getHolderFrameName(ValueMap& config, gvTerrainType terrain) {
    const ValueMap holderTypes = mapIn(GameSettings::getInstance()->towersSettings, "holder_types");
    std::string kind = terrain == 1 ? "swamp" : "wasteland";
    // Indexing adds an empty "blocked" entry when there is none, so the configuration has the key
    // afterwards.
    if (config["blocked"].asBool()) kind += "_blocked";
    const auto it = holderTypes.find(kind);
    config["single_frame"] = it != holderTypes.end() ? it->second.asString() : std::string();
}

GVTower* GVTowerFactory::createTower(const std::string& type, const ValueMap& definition,
                                     gvTerrainType terrain, int armyType, const Vec2& position,
                                     const Vec2& rallyPoint) {
    ValueMap config =
        layOver(mapIn(GameSettings::getInstance()->towersSettings, "default_config"), definition);
    // Written after the merge, so a "type" or "army_type" in the definition cannot override the
    // arguments.
    config["type"] = type;
    config["army_type"] = armyType;
    if (config["is_holder"].asBool()) getHolderFrameName(config, terrain);
    const auto creator = towerCreators.find(type);
    if (creator != towerCreators.end())
        return creator->second(config, terrain, position, rallyPoint);
    return createBasicInstance<GVTower>(config, terrain, position, rallyPoint);
}
