/*
 * Keeps star records by world and stage, and answers questions about unlocked stages, completed
 * stages and star totals from them. A record's existence means the stage is unlocked, and stars
 * above 0 mean it is completed. Results enter through setLevelCompleted, which announces gains by
 * events, refreshes the cards and marks the save as pending. The methods that complete whole or
 * half worlds go through it too, walking the worlds list and each map's flags. Stages count from
 * 1, while the flags list counts from 0.
 */
#include "game/meta/GameCampaign.h"

#include <algorithm>
#include <functional>

#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/Log.h"
#include "engine/base/ValueLookup.h"
#include "engine/platform/FileUtils.h"
#include "game/meta/CardManager.h"
#include "game/meta/GameCurrencies.h"
#include "game/meta/GameWorlds.h"
#include "game/save/GameSave.h"
#include "game/save/SavedSections.h"

using engine::mapOf;
using engine::Value;
using engine::ValueMap;
using engine::valueAt;
using engine::ValueVector;
using engine::vectorOf;

GameCampaign* GameCampaign::getInstance() {
    static GameCampaign* instance =
        SavedSections::addSystem("campaign", new GameCampaign(), &GameCampaign::reset);
    return instance;
}

GameCampaign::GameCampaign() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // Without the settings file, the prize and star settings stay as they were constructed.
    if (files->fullPathForFilename("metagame_settings.plist").empty()) return;
    const ValueMap settings = files->getValueMapFromFile("metagame_settings.plist");
    setPrizeSettings(settings);
    starsConfig_ = mapOf(valueAt(settings, "stars_config"));
}

namespace {

void dispatch(const std::string& event, void* data = nullptr) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(event, data);
}

// The keys of the worlds list, in campaign order.
std::vector<std::string> worldKeys() {
    std::vector<std::string> keys;
    for (const Value& entry : GameWorlds::getInstance()->getWorldsConfig()) {
        keys.push_back(valueAt(mapOf(entry), "key").asString());
    }
    return keys;
}

// The result may refer into `world`, so the caller must keep that map alive.
const ValueVector& flagsOf(const ValueMap& world) {
    return vectorOf(valueAt(mapOf(valueAt(world, "map")), "flags"));
}

// The presence of "debug" decides; whether its value is true or false is not read.
bool isDebugFlag(const Value& flag) { return engine::isPresent(mapOf(flag), "debug"); }

}  // namespace

// The pointer leads into records_, so use it before records are added or cleared.
GameCampaign::StageRecord* GameCampaign::findRecord(const std::string& world, int stage) {
    for (StageRecord& record : records_) {
        if (record.stage == stage && record.world == world) return &record;
    }
    return nullptr;
}

const GameCampaign::StageRecord* GameCampaign::findRecord(const std::string& world, int stage) const {
    return const_cast<GameCampaign*>(this)->findRecord(world, stage);
}

void GameCampaign::setLevelCompleted(const std::string& world, int stage, int stars) {
    // Read before any record changes; the comparison further down needs the old total.
    const int totalBefore = getTotalStars();
    int gain = 0;
    bool matched = false;
    for (StageRecord& record : records_) {
        if (record.stage != stage || record.world != world) continue;
        matched = true;
        // Going from 2 to 3 stars stores 2 as the previous result and gains 1. A lower result is
        // stored too, but its negative gain sends no star event.
        record.prevStars = record.stars;
        record.stars = stars;
        gain = stars - record.prevStars;
    }
    if (!matched) {
        records_.push_back({world, stage, stars, 0});
        gain = stars;
    }
    if (gain > 0) {
        int worldStars = getWorldStars(world);
        // Listeners get the address of a local, good only during the dispatch; they must copy the
        // number.
        dispatch("new_stars_" + world, &worldStars);
    }
    // getTotalStars counts only worlds in the worlds list, so a gain elsewhere does not refresh
    // the cards.
    if (getTotalStars() > totalBefore) CardManager::getInstance()->updateNewCards();
    dispatch("on_set_level_completed");
    GameSave::getInstance()->setSavePending(true);
}

void GameCampaign::unlockStage(const std::string& world, int stage) {
    // An existing record is left alone, so unlocking a finished stage again keeps its stars.
    if (findRecord(world, stage) != nullptr) return;
    records_.push_back({world, stage, 0, 0});
    GameSave::getInstance()->setSavePending(true);
}

bool GameCampaign::isStageUnlocked(const std::string& world, int stage) const {
    return findRecord(world, stage) != nullptr;
}

int GameCampaign::getStageStars(const std::string& world, int stage) const {
    const StageRecord* record = findRecord(world, stage);
    return record != nullptr ? record->stars : 0;
}

int GameCampaign::getWorldStars(const std::string& world) const {
    int stars = 0;
    for (const StageRecord& record : records_) {
        if (record.world == world) stars += record.stars;
    }
    return stars;
}

int GameCampaign::getCompletedStages(const std::string& world) const {
    int count = 0;
    // Each comparison adds 0 or 1; stages merely unlocked hold 0 stars and are not counted.
    for (const StageRecord& record : records_) count += record.world == world && record.stars > 0;
    return count;
}

int GameCampaign::getTotalStars() const {
    int total = 0;
    for (const std::string& world : worldKeys()) total += getWorldStars(world);
    return total;
}

void GameCampaign::completeWholeWorld(const std::string& world) {
    // Held in a local so that `flags` has something to refer to while the results are stored.
    const ValueMap data = GameWorlds::getInstance()->getWorldData(world);
    const ValueVector& flags = flagsOf(data);
    for (size_t i = 0; i < flags.size(); ++i) {
        // The flag at index 0 is stage 1. Debug flags are skipped but keep their place in the
        // numbering.
        if (!isDebugFlag(flags[i])) setLevelCompleted(world, static_cast<int>(i) + 1, 3);
    }
}

void GameCampaign::completeWorldsUpTo(const std::string& world) {
    const std::vector<std::string> keys = worldKeys();
    // Checked first: with an unknown key the loop below would never stop early and would complete
    // every world.
    if (std::find(keys.begin(), keys.end(), world) == keys.end()) {
        engine::log("GameCampaign: no world \"%s\" to complete", world.c_str());
        return;
    }
    for (const std::string& key : keys) {
        completeWholeWorld(key);
        if (key == world) break;
    }
    GameSave::getInstance()->markAllTutorialsViewed();
}

void GameCampaign::completeHalfOfWorld(const std::string& world) {
    const std::vector<std::string> keys = worldKeys();
    if (std::find(keys.begin(), keys.end(), world) == keys.end()) {
        engine::log("GameCampaign: no world \"%s\" to complete", world.c_str());
        return;
    }
    for (const std::string& key : keys) {
        if (key != world) {
            completeWholeWorld(key);
            continue;
        }
        // A copy this time, since the world's data may be a temporary that is gone after this
        // statement.
        const ValueVector flags = flagsOf(GameWorlds::getInstance()->getWorldData(world));
        int half = GameWorlds::getInstance()->getStageCount(world) / 2;
        // The stages by their depth from stage 1 along "unlock_levels",
        // visited depth first: a stage reached along two routes is listed
        // once per route. A route that leads back to a stage already on it
        // (a cycle) ends there.
        std::vector<std::vector<int>> byDepth;
        std::vector<int> route;
        std::function<void(int, size_t)> visit = [&](int stage, size_t depth) {
            if (stage < 1 || stage > static_cast<int>(flags.size())) return;
            if (std::find(route.begin(), route.end(), stage) != route.end()) return;
            const Value& flag = flags[static_cast<size_t>(stage - 1)];
            if (isDebugFlag(flag)) return;
            // If stage 1 opens 2 and 3, and both open 4, the rows become {1}, {2, 3} and {4, 4}.
            if (byDepth.size() < depth) byDepth.resize(depth);
            byDepth[depth - 1].push_back(stage);
            route.push_back(stage);
            for (const Value& opened : vectorOf(valueAt(mapOf(flag), "unlock_levels"))) {
                visit(opened.asInt(), depth + 1);
            }
            // Taken off again so that only the current path blocks a stage, and a second route can
            // list it.
            route.pop_back();
        };
        visit(1, 1);
        bool done = false;
        // Shallow stages go first. With 10 stages, half starts at 5 and drops by one per listed
        // stage; at the fifth it is 1, which is below 2, so both loops end.
        for (const std::vector<int>& stages : byDepth) {
            for (int stage : stages) {
                setLevelCompleted(world, stage, 3);
                if (half < 2) {
                    done = true;
                    break;
                }
                --half;
            }
            if (done || half < 1) break;
        }
        break;
    }
    GameSave::getInstance()->markAllTutorialsViewed();
}

ValueMap GameCampaign::save() const {
    ValueVector levels;
    for (const StageRecord& record : records_) {
        levels.emplace_back(ValueMap{{"level_index", Value(record.stage)},
                                     {"level_world", Value(record.world)},
                                     {"stars", Value(record.stars)},
                                     {"prevStars", Value(record.prevStars)}});
    }
    return {{"levels", Value(levels)}};
}

void GameCampaign::load(const ValueMap& section) {
    // The slot replaces everything in memory; a section without "levels" leaves the campaign
    // empty.
    records_.clear();
    const Value& levels = valueAt(section, "levels");
    if (engine::isPresent(levels) && levels.getType() != Value::Type::VECTOR) {
        engine::log("GameCampaign: the saved \"levels\" is not a list; no stage is kept");
    }
    for (const Value& entry : vectorOf(levels)) {
        if (entry.getType() != Value::Type::MAP) {
            engine::log("GameCampaign: a saved stage that is not a record is left out");
            continue;
        }
        const ValueMap& level = entry.asValueMap();
        records_.push_back({valueAt(level, "level_world").asString(), valueAt(level, "level_index").asInt(),
                            valueAt(level, "stars").asInt(), valueAt(level, "prevStars").asInt()});
    }
}

void GameCampaign::reset() {
    records_.clear();
    // Sent after the clearing, so a listener that asks for stars gets 0.
    dispatch("on_stars_change");
}
