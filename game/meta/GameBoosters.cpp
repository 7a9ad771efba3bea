#include "game/meta/GameBoosters.h"

#include <ctime>

#include "game/save/GameSave.h"
#include "game/save/SavedSections.h"

GameBoosters* GameBoosters::getInstance() {
    static GameBoosters* instance = SavedSections::add("boosters", new GameBoosters());
    return instance;
}

int GameBoosters::setActiveBooster(const std::string& name, int value, const std::string& suffix) {
    activeBoosters_[name + suffix] = value != 0;
    return value;
}

std::vector<std::string> GameBoosters::getActiveBoosters() const {
    std::vector<std::string> names;
    for (const auto& [name, active] : activeBoosters_) {
        if (active.asBool()) names.push_back(name);
    }
    return names;
}

engine::ValueMap GameBoosters::getBoosterData(const std::string& name) const {
    const auto found = types_.find(name);
    if (found == types_.end() || found->second.getType() != engine::Value::Type::MAP) return {};
    return found->second.asValueMap();
}

int GameBoosters::getQuantity(const std::string& name) const {
    const auto boosters = getSection().find("boosters");
    if (boosters == getSection().end() || boosters->second.getType() != engine::Value::Type::MAP) {
        return 0;
    }
    const engine::ValueMap& stock = boosters->second.asValueMap();
    const auto entry = stock.find(name);
    if (entry == stock.end() || entry->second.getType() != engine::Value::Type::MAP) return 0;
    const engine::ValueMap& record = entry->second.asValueMap();
    const auto qty = record.find("qty");
    return qty == record.end() ? 0 : qty->second.asInt();
}

GameBoosters::StageFactors GameBoosters::applyActiveBoosters() {
    StageFactors factors;
    for (const std::string& name : getActiveBoosters()) {
        const engine::ValueMap data = getBoosterData(name);
        const auto xp = data.find("xp_multiplier");
        if (xp != data.end() && xp->second.getType() != engine::Value::Type::NONE) factors.xpMultiplier *= xp->second.asFloat();
        const auto damage = data.find("enemies_damage_multiplier");
        if (damage != data.end() && damage->second.getType() != engine::Value::Type::NONE) {
            factors.enemyDamageMultiplier *= damage->second.asFloat();
        }
        // Stock never goes below zero, whatever the slot held.
        const int left = getQuantity(name) - 1;
        stockRecord(name)["qty"] = left < 0 ? 0 : left;
    }
    activeBoosters_.clear();
    return factors;
}

bool GameBoosters::isBoosterApplied(const std::string& id, const std::string& effect) const {
    for (const std::string& key : {effect, effect + id}) {
        const auto found = activeBoosters_.find(key);
        if (found != activeBoosters_.end() && found->second.asBool()) return true;
    }
    return false;
}

namespace {

const engine::ValueMap* stockEntry(const engine::ValueMap& section, const std::string& name) {
    const auto boosters = section.find("boosters");
    if (boosters == section.end() || boosters->second.getType() != engine::Value::Type::MAP) {
        return nullptr;
    }
    const auto entry = boosters->second.asValueMap().find(name);
    if (entry == boosters->second.asValueMap().end() ||
        entry->second.getType() != engine::Value::Type::MAP) {
        return nullptr;
    }
    return &entry->second.asValueMap();
}

}  // namespace

int GameBoosters::getBoosterQuantity(const std::string& name, const std::string& suffix) const {
    const engine::ValueMap* entry = stockEntry(getSection(), name + suffix);
    if (entry == nullptr) return -1;
    const auto qty = entry->find("qty");
    return qty == entry->end() ? 0 : qty->second.asInt();
}

std::string GameBoosters::getRemainingTimeText(const std::string& name,
                                               const std::string& suffix) const {
    const engine::ValueMap* entry = stockEntry(getSection(), name + suffix);
    if (entry == nullptr) return "";
    const auto end = entry->find("end_time");
    if (end == entry->end()) return "";
    const double left = end->second.asDouble() - static_cast<double>(std::time(nullptr));
    if (left <= 0) return "";
    const long minutes = static_cast<long>(left / 60.0);
    return std::to_string(minutes / 60) + "h " + std::to_string(minutes % 60) + "m";
}

bool GameBoosters::hasUsableBoosters() const {
    for (const char* name : {"power", "lives", "xp"}) {
        if (getBoosterQuantity(name) > 0) return true;
        // A text of three characters ("0h ") is a timer that has run out.
        const size_t length = getRemainingTimeText(name).size();
        if (length != 0 && length != 3) return true;
    }
    return false;
}

void GameBoosters::clearActiveBoosters(bool alsoSecond) {
    activeBoosters_.clear();
    if (alsoSecond) secondBoosters_.clear();
}

engine::ValueMap& GameBoosters::stockRecord(const std::string& key) {
    engine::ValueMap& section = getSection();
    if (section["boosters"].getType() != engine::Value::Type::MAP) section["boosters"] = engine::ValueMap();
    engine::Value& record = section["boosters"].asValueMap()[key];
    if (record.getType() != engine::Value::Type::MAP) record = engine::ValueMap();
    return record.asValueMap();
}

void GameBoosters::addBoosterQuantity(const std::string& name, int quantity, const std::string& suffix) {
    engine::ValueMap& record = stockRecord(name + suffix);
    const auto qty = record.find("qty");
    record["qty"] = (qty == record.end() ? 0 : qty->second.asInt()) + quantity;
    GameSave::getInstance()->setSavePending(true);
}
