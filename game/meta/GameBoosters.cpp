/*
 * Tracks booster units and timers, and turns them into effects for a stage. Only the inventory is
 * written by save(); the switched-on keys, the free marks and the stage's effects live in memory.
 * Selection costs nothing: setActiveBooster just checks that a unit or a free mark exists, and
 * applyActiveBoosters takes the unit when the stage starts. Per-card timers go another way, as
 * enableStageBoosters copies those still running into the stage's effect list, which
 * isBoosterApplied reads. Settings must come before a loaded slot, because setSettings clears the
 * inventory.
 */
#include "game/meta/GameBoosters.h"

#include <algorithm>
#include <utility>

#include "engine/base/SaturatingCast.h"
#include "engine/base/ValueLookup.h"
#include "game/meta/MetaClock.h"
#include "game/save/GameSave.h"
#include "game/save/SavedSections.h"

using engine::Value;
using engine::ValueMap;

namespace {

const char* const kMainBoosters[] = {"power", "lives", "xp", "resources"};
const char* const kCardEffects[] = {"hero_respawn_cooldown", "tactics_cooldown", "tower_extra_spawn"};

bool isMainBooster(const std::string& name) {
    return std::find(std::begin(kMainBoosters), std::end(kMainBoosters), name) !=
           std::end(kMainBoosters);
}

// Times are kept as doubles: whole seconds past 2038 stay exact.
int64_t timeAt(const ValueMap& map, const char* key) {
    return engine::truncateSaturating<int64_t>(engine::valueAt(map, key).asDouble());
}

void saveNow() {
    GameSave* save = GameSave::getInstance();
    save->setSavePending(true);
    save->save();
}

// Kept outside the object so that the static setStageTarget works without an instance. Both
// functions start empty, hence the checks in applyActiveBoosters.
GameBoosters::StageTarget& stageTarget() {
    static GameBoosters::StageTarget target;
    return target;
}

}  // namespace

GameBoosters* GameBoosters::getInstance() {
    static GameBoosters* instance =
        SavedSections::addSystem("boosters", new GameBoosters(), &GameBoosters::reset);
    return instance;
}

void GameBoosters::setSettings(const ValueMap& settings) {
    types_ = engine::mapOf(engine::valueAt(settings, "types"));
    tutorialGift_ = engine::mapOf(engine::valueAt(settings, "tutorial_gift"));
    inventory_.clear();
    // Zero entries make the names known: adding units, switching on and starting timers all refuse
    // a name that has no entry. Suffixed keys are not made here; addBoosterTime or load brings
    // them in.
    for (const auto& [name, config] : types_) inventory_[name] = ValueMap{{"qty", Value(0)}};
}

ValueMap GameBoosters::getBoosterConfig(const std::string& name) const {
    return engine::mapOf(engine::valueAt(types_, name));
}

ValueMap GameBoosters::getActiveBoosterConfig(const std::string& name, const std::string& suffix) const {
    if (!engine::valueAt(activeBoosters_, name + suffix).asBool()) return {};
    return getBoosterConfig(name);
}

// Null stands for both a missing key and a value that is not a map. The pointer leads into the
// inventory itself.
const ValueMap* GameBoosters::entry(const std::string& key) const {
    const auto found = inventory_.find(key);
    if (found == inventory_.end() || found->second.getType() != Value::Type::MAP) return nullptr;
    return &found->second.asValueMap();
}

int GameBoosters::getBoosterQuantity(const std::string& name, const std::string& suffix) const {
    const ValueMap* stock = entry(name + suffix);
    return stock == nullptr ? -1 : engine::valueAt(*stock, "qty").asInt();
}

void GameBoosters::addBoosterQuantity(const std::string& name, int amount, const std::string& suffix) {
    const auto found = inventory_.find(name + suffix);
    if (found == inventory_.end()) return;
    if (found->second.getType() != Value::Type::MAP) found->second = ValueMap();
    ValueMap& stock = found->second.asValueMap();
    stock["qty"] = std::max(0, stock["qty"].asInt() + amount);
    saveNow();
}

int GameBoosters::setActiveBooster(const std::string& name, int value, const std::string& suffix) {
    const std::string key = name + suffix;
    if (inventory_.find(key) == inventory_.end()) return 0;
    // Switching off needs nothing owned: a booster switched on for free, or
    // whose last unit went meanwhile, must still be switched off.
    if (value != 0 && getBoosterQuantity(name, suffix) <= 0 && !isBoosterFree(name, suffix)) return 0;
    activeBoosters_[key] = value != 0;
    return value;
}

bool GameBoosters::isBoosterFree(const std::string& name, const std::string& suffix) const {
    return engine::valueAt(freeBoosters_, name + suffix).asBool();
}

// Only the mark is set: the booster still has to be switched on, and setActiveBooster refuses a
// key the inventory lacks.
void GameBoosters::markBoosterFree(const std::string& name, const std::string& suffix) {
    freeBoosters_[name + suffix] = true;
}

void GameBoosters::clearActiveBoosters(bool alsoFree) {
    activeBoosters_.clear();
    if (alsoFree) freeBoosters_.clear();
}

std::vector<std::string> GameBoosters::getActiveBoosters() const {
    std::vector<std::string> keys;
    for (const auto& [key, on] : activeBoosters_) {
        // A switched-off key stays in the map with false, so the value has to be tested.
        if (on.asBool()) keys.push_back(key);
    }
    return keys;
}

std::vector<std::string> GameBoosters::getActiveMainBoosters() const {
    std::vector<std::string> keys = getActiveBoosters();
    keys.erase(std::remove_if(keys.begin(), keys.end(), [](const std::string& key) { return !isMainBooster(key); }),
               keys.end());
    return keys;
}

bool GameBoosters::hasMainBoosterAvailable() const {
    for (const auto& [name, config] : types_) {
        if (!isMainBooster(name)) continue;
        if (getBoosterQuantity(name) > 0 || !getRemainingTimeText(name).empty()) return true;
    }
    return false;
}

bool GameBoosters::canOfferBoosters() const {
    for (const char* name : {"xp", "power", "lives"}) {
        if (types_.count(name) == 0) continue;
        if (getBoosterQuantity(name) > 0 || !getRemainingTimeText(name).empty()) return true;
    }
    return false;
}

void GameBoosters::addBoosterTime(const std::string& name, int seconds, const std::string& suffix) {
    const auto base = inventory_.find(name);
    if (base == inventory_.end()) return;
    Value& slot = inventory_[name + suffix];
    if (slot.getType() != Value::Type::MAP) {
        slot = base->second.getType() == Value::Type::MAP ? base->second : Value(ValueMap());
    }
    ValueMap& timer = slot.asValueMap();
    const int64_t now = MetaClock::now();
    const int64_t maxTime = engine::valueAt(getBoosterConfig(name), "max_time").asInt();
    const int64_t interval = timeAt(timer, "interval");
    const bool running = engine::isPresent(timer, "startTime") && now < timeAt(timer, "startTime") + interval;
    if (running) {
        // The start stays and the interval is stretched. Say start 1000, interval 600, now 1300
        // and max_time 3600: adding 900 leaves 1200, so the interval becomes 1500. Adding 6000
        // would leave 6300, so the interval becomes 3600 + 1300 - 1000 = 3900 and exactly 3600
        // remain.
        const int64_t start = timeAt(timer, "startTime");
        const int64_t left = start + interval + seconds - now;
        timer["interval"] = static_cast<double>(left > maxTime ? maxTime + now - start : interval + seconds);
    } else {
        timer["startTime"] = static_cast<double>(now);
        timer["interval"] = static_cast<double>(std::min<int64_t>(seconds, maxTime));
    }
    saveNow();
}

int64_t GameBoosters::secondsLeft(const std::string& key) const {
    const ValueMap* timer = entry(key);
    if (timer == nullptr || !engine::isPresent(*timer, "startTime") || !engine::isPresent(*timer, "interval")) {
        return 0;
    }
    return timeAt(*timer, "interval") + timeAt(*timer, "startTime") - MetaClock::now();
}

std::string GameBoosters::getRemainingTimeText(const std::string& name, const std::string& suffix) const {
    const int64_t left = secondsLeft(name + suffix);
    if (left <= 0) return "";
    // Under a minute still reads as "1m", since an empty text means no timer. Otherwise the
    // minutes round down: 3599 gives "59m" and 7500 gives "2h 5m".
    if (left < 60) return "1m";
    if (left < 3600) return std::to_string(left / 60) + "m";
    return std::to_string(left / 3600) + "h " + std::to_string(left % 3600 / 60) + "m";
}

void GameBoosters::setStageTarget(StageTarget target) { stageTarget() = std::move(target); }

void GameBoosters::applyActiveBoosters() {
    const StageTarget& stage = stageTarget();
    // getActiveBoosters returns a separate list, so the loop may write to activeBoosters_. Each
    // key already carries its suffix and is passed as the name.
    for (const std::string& key : getActiveBoosters()) {
        // A booster acts only when paid for: a unit taken now, or free. One
        // switched on whose units went meanwhile gives the stage nothing.
        if (!isBoosterFree(key)) {
            if (getBoosterQuantity(key) <= 0) {
                // With one unit, the first start takes it; a restart finds 0 and switches the
                // booster off here.
                activeBoosters_[key] = false;
                continue;
            }
            addBoosterQuantity(key, -1);
        }
        const ValueMap config = getActiveBoosterConfig(key);
        const Value& xp = engine::valueAt(config, "xp_multiplier");
        if (engine::isPresent(xp) && stage.setXpMultiplier) stage.setXpMultiplier(xp.asFloat());
        const Value& damage = engine::valueAt(config, "enemies_damage_multiplier");
        if (engine::isPresent(damage) && stage.setEnemiesDamageMultiplier) {
            stage.setEnemiesDamageMultiplier(damage.asFloat());
        }
    }
    // A free mark pays for one stage start; unless marked again, the same booster needs a unit on
    // a restart.
    freeBoosters_.clear();
}

void GameBoosters::enableStageBoosters(const std::string& suffix) {
    for (const char* effect : kCardEffects) {
        // Timers are read once, here: an effect lasts until clearStageBoosters even if its timer
        // ends during the stage. Calls for several suffixes add up, as nothing is cleared first.
        if (!getRemainingTimeText(effect, suffix).empty()) stageEffects_.push_back(effect + suffix);
    }
}

bool GameBoosters::isBoosterApplied(const std::string& suffix, const std::string& effect) const {
    return std::find(stageEffects_.begin(), stageEffects_.end(), effect + suffix) != stageEffects_.end();
}

void GameBoosters::giveTutorialGift() {
    for (const auto& [name, amount] : tutorialGift_) {
        // A gift for a name without an inventory entry is dropped by addBoosterQuantity.
        if (amount.asInt() != 0) addBoosterQuantity(name, amount.asInt());
    }
}

ValueMap GameBoosters::save() const { return {{"boosters", Value(inventory_)}}; }

void GameBoosters::load(const ValueMap& section) {
    for (const auto& [key, savedValue] : engine::mapOf(engine::valueAt(section, "boosters"))) {
        const ValueMap& saved = engine::mapOf(savedValue);
        Value& stock = inventory_[key];
        if (stock.getType() != Value::Type::MAP) stock = ValueMap();
        for (const char* field : {"qty", "startTime", "interval"}) {
            // All three fields are overwritten, also when the saved entry lacks one. Keys the
            // settings do not name, such as per-card timers, are created.
            stock.asValueMap()[field] = engine::valueAt(saved, field);
        }
    }
}

void GameBoosters::reset() {
    for (auto& [key, stock] : inventory_) {
        if (stock.getType() != Value::Type::MAP) stock = ValueMap();
        // Keys are kept so the names stay known. A start and an interval of 0 put the timer's end
        // far in the past, so none runs.
        for (const char* field : {"qty", "startTime", "interval"}) stock.asValueMap()[field] = 0;
    }
}
