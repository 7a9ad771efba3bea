/*
 * Keeps the list of worlds read from the settings and answers questions about it by key: a world's
 * record, its stage flags, its number and its star maximum. The first getInstance registers the
 * save section and lends GameSave the list and the numbering. Unlocked worlds are not stored: they
 * are worked out from the campaign's stars on each request. Only the selected world and the new
 * world go into the slot, so load and reset leave the list alone.
 */
#include "game/meta/GameWorlds.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/ValueLookup.h"
#include "engine/platform/FileUtils.h"
#include "game/meta/GameCampaign.h"
#include "game/save/GameSave.h"
#include "game/save/SavedSections.h"

using engine::mapOf;
using engine::Value;
using engine::ValueMap;
using engine::valueAt;
using engine::ValueVector;
using engine::vectorOf;

GameWorlds* GameWorlds::getInstance() {
    static GameWorlds* instance = [] {
        auto* worlds = SavedSections::addSystem("worlds", new GameWorlds(), &GameWorlds::reset);
        // The written return type matters: without it the lambda would return a copy of the list
        // instead of a reference to the live one.
        GameSave::setWorldListSource([worlds]() -> const ValueVector& { return worlds->worlds_; });
        GameSave::setWorldNumberSource(
            [worlds](const std::string& key) { return worlds->getWorldNumber(key); });
        return worlds;
    }();
    return instance;
}

GameWorlds::GameWorlds() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!files->fullPathForFilename("metagame_settings.plist").empty()) {
        worlds_ = vectorOf(valueAt(files->getValueMapFromFile("metagame_settings.plist"), "worlds"));
    }
    if (worlds_.empty()) engine::log("GameWorlds: the settings list no \"worlds\"");
    // Has to follow the reading above, since the first key is taken from worlds_; with an empty
    // list the selection stays empty until setWorldsConfig fills it.
    selectedWorld_ = firstWorldKey();
}

namespace {

// The list is returned by reference, so callers pass a record that stays alive while they read it,
// as the entries of worlds_ do.
const ValueVector& flagsOf(const ValueMap& world) {
    return vectorOf(valueAt(mapOf(valueAt(world, "map")), "flags"));
}

bool isDebugFlag(const Value& flag) { return engine::isPresent(mapOf(flag), "debug"); }

}  // namespace

// The pointer leads into worlds_ and must not be kept across setWorldsConfig, which replaces the
// list. An entry without a "key" is passed over, so it cannot match even an empty name.
const ValueMap* GameWorlds::findWorld(const std::string& world) const {
    for (const Value& entry : worlds_) {
        const ValueMap& record = mapOf(entry);
        if (engine::isPresent(record, "key") && valueAt(record, "key").asString() == world) return &record;
    }
    return nullptr;
}

std::string GameWorlds::firstWorldKey() const {
    return worlds_.empty() ? std::string() : valueAt(mapOf(worlds_.front()), "key").asString();
}

void GameWorlds::setWorldsConfig(const ValueVector& worlds) {
    worlds_ = worlds;
    // A selection already made is kept even when the new list lacks it. The list is replaced first
    // because firstWorldKey reads it.
    if (selectedWorld_.empty()) selectedWorld_ = firstWorldKey();
}

ValueMap GameWorlds::getWorldData(const std::string& world) const {
    const ValueMap* record = findWorld(world);
    return record != nullptr ? *record : ValueMap();
}

void GameWorlds::setSelectedWorld(const std::string& world) {
    selectedWorld_ = world;
    GameSave::getInstance()->setSavePending(true);
}

ValueMap GameWorlds::getStageFlag(const std::string& world, int stage) const {
    const ValueMap* record = findWorld(world);
    if (record == nullptr) return {};
    const ValueVector& flags = flagsOf(*record);
    // Checked before the subtraction and the cast: stage 0 would otherwise become a huge index.
    // With 5 flags, stages 1 to 5 pass and stage 5 reads index 4, while 0 and 6 give an empty map.
    if (stage < 1 || stage > static_cast<int>(flags.size())) return {};
    return mapOf(flags[static_cast<size_t>(stage - 1)]);
}

ValueMap GameWorlds::getSelectedWorldStageFlag(int stage) const { return getStageFlag(selectedWorld_, stage); }

int GameWorlds::getStageCount(const std::string& world) const {
    const ValueMap* record = findWorld(world);
    if (record == nullptr) return 0;
    const ValueVector& flags = flagsOf(*record);
    // With 12 flags of which 2 are debug this gives 10, so getMaxStars gives 30, yet getStageFlag
    // still accepts stages up to 12. The count is therefore not the highest valid stage number.
    return static_cast<int>(std::count_if(flags.begin(), flags.end(), [](const Value& flag) { return !isDebugFlag(flag); }));
}

int GameWorlds::getCampaignMaxStars() const {
    int total = 0;
    for (const Value& entry : worlds_) total += getMaxStars(valueAt(mapOf(entry), "key").asString());
    return total;
}

int GameWorlds::getWorldNumber(const std::string& world) const {
    for (size_t i = 0; i < worlds_.size(); ++i) {
        const ValueMap& record = mapOf(worlds_[i]);
        if (engine::isPresent(record, "key") && valueAt(record, "key").asString() == world) {
            // Index 2, the third entry, gives world number 3, which leaves 0 free to mean that the
            // world is not listed.
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

std::vector<std::string> GameWorlds::getUnlockedWorlds() const {
    std::vector<std::string> unlocked;
    // A world named by two won stages is listed twice, and counts twice in
    // the reward tier (the list's length).
    auto add = [&unlocked](const std::string& world) { unlocked.push_back(world); };
    // Without this return an empty list would still yield one entry, the empty key.
    if (worlds_.empty()) return unlocked;
    add(firstWorldKey());
    const GameCampaign* campaign = GameCampaign::getInstance();
    for (const Value& entry : worlds_) {
        const ValueMap& world = mapOf(entry);
        const std::string key = valueAt(world, "key").asString();
        const ValueVector& flags = flagsOf(world);
        for (size_t i = 0; i < flags.size(); ++i) {
            const Value& named = valueAt(mapOf(flags[i]), "unlock_world");
            // The stars are looked up under the world that holds the flag, not the one it names.
            // The stage number is the flag's index plus one, as in getStageFlag, so debug flags
            // count in the numbering here too.
            if (engine::isPresent(named) && campaign->getStageStars(key, static_cast<int>(i) + 1) > 0) {
                add(named.asString());
            }
        }
    }
    return unlocked;
}

// Builds the whole list again on each call, so a caller asking about several worlds does better to
// fetch getUnlockedWorlds once.
bool GameWorlds::isWorldUnlocked(const std::string& world) const {
    const std::vector<std::string> unlocked = getUnlockedWorlds();
    return std::find(unlocked.begin(), unlocked.end(), world) != unlocked.end();
}

void GameWorlds::markNewWorld(const std::string& world, int stage) {
    // Held in a local because `named` refers to a value inside it.
    const ValueMap flag = getStageFlag(world, stage);
    const Value& named = valueAt(flag, "unlock_world");
    if (!engine::isPresent(named)) return;
    newWorld_ = named.asString();
    GameSave::getInstance()->setSavePending(true);
}

ValueMap GameWorlds::save() const {
    return {{"world_selected", Value(selectedWorld_)}, {"new_world", Value(newWorld_)}};
}

void GameWorlds::load(const ValueMap& section) {
    selectedWorld_ = valueAt(section, "world_selected").asString();
    // Without a selected world the map has nothing to show: the campaign
    // starts over from its first world instead.
    if (selectedWorld_.empty()) {
        engine::log("GameWorlds: the saved worlds name no selected world; the first is selected");
        selectedWorld_ = firstWorldKey();
    }
    newWorld_ = valueAt(section, "new_world").asString();
}

void GameWorlds::reset() {
    selectedWorld_ = firstWorldKey();
    newWorld_.clear();
}
