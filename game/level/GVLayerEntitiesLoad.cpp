// The level load of the entities layer: the level files, their checks and
// the level set-up (wave list, holders, music, listed objects).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/2d/LayerGradient.h"
#include "engine/2d/Node.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/TMXObjectGroup.h"
#include "engine/2d/TMXTiledMap.h"
#include "engine/base/Color.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/Log.h"
#include "engine/base/SaturatingCast.h"
#include "engine/base/ValueLookup.h"
#include "engine/platform/FileUtils.h"
#include "game/core/GVCommonObjectMaker.h"
#include "game/core/GVGameObject.h"
#include "game/core/GVStage.h"
#include "game/level/AStarGridGenerator.h"
#include "game/level/GVAStar.h"
#include "game/level/GVGenericSpawner.h"
#include "game/level/GVLayerEntities.h"
#include "game/level/GVWaveList.h"
#include "game/core/PanZoomLayer.h"
#include "game/meta/CardManager.h"
#include "game/settings/GameSettings.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/TowerGrid.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;

namespace {

// A key whose value is NONE counts as absent, so an empty entry in a level file gets the same
// default as a missing one.
bool has(const ValueMap& map, const char* key) {
    const auto it = map.find(key);
    return it != map.end() && it->second.getType() != Value::Type::NONE;
}

using engine::valueAt;

bool isMap(const Value& value) { return value.getType() == Value::Type::MAP; }
bool isVector(const Value& value) { return value.getType() == Value::Type::VECTOR; }

// The result refers into the given map, or to the shared empty map when the key is absent or holds
// another type. It must not outlive that map. A wrong type therefore reads as an empty map, and
// callers need no branch of their own.
const ValueMap& mapAt(const ValueMap& map, const char* key) {
    const Value& value = valueAt(map, key);
    return isMap(value) ? value.asValueMap() : engine::emptyValueMap;
}

// The list twin of mapAt: a missing or mistyped list comes back empty, so a loop over it runs zero
// times.
const ValueVector& vectorAt(const ValueMap& map, const char* key) {
    const Value& value = valueAt(map, key);
    return isVector(value) ? value.asValueVector() : engine::emptyValueVector;
}

// A file that is not found gives an empty map and no error here. For the paths and data files
// LevelChecker then rejects the level, because their required lists are missing. The grid file and
// the metagame settings may be absent: the grid is then empty and the multipliers keep their
// values.
ValueMap readFile(const std::string& name) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(name);
    if (path.empty()) return {};
    return files->getValueMapFromFile(path);
}

// Tests that both keys are there, not what they hold; for lane nodes withinReach judges the
// numbers afterwards.
bool isPoint(const Value& value) {
    return isMap(value) && has(value.asValueMap(), "x") && has(value.asValueMap(), "y");
}

// Stage maps are a few thousand points across; a node much farther out (or
// not a number) is damage, and the grids it becomes would be far too large.
constexpr float kMapReach = 1.0e6f;

// One entry of a wave sends at most this many units (the campaign's send a
// few dozen); a count past it would spawn, and mark for chests, without end.
constexpr int kMaxWaveEntryUnits = 1000;

// Both tests are written as "inside the limit" so that NaN, which fails every ordered comparison,
// is refused too. An x of 1000000 still passes, 1000001 does not.
bool withinReach(const ValueMap& point) {
    const float x = valueAt(point, "x").asFloat();
    const float y = valueAt(point, "y").asFloat();
    return std::abs(x) <= kMapReach && std::abs(y) <= kMapReach;
}

// The four level files of a stage.
struct LevelFiles {
    // The common start of the level's file names: world "swamp" and level 3 give "swamp_level3",
    // to which "_data.plist" and the others are appended.
    std::string base;
    ValueMap data;
    // Holds the campaign file after the scene's challenge data has been laid over it.
    ValueMap campaign;
    ValueMap paths;
    ValueMap grid;
    // The key of the holder list in data and of the matching overrides in campaign. It is "towers"
    // unless the campaign names another under "key_towers_data".
    std::string towersKey;
};

// Every check on data that the load would otherwise take without testing.
// Logs the first fault found, with its file and key.
class LevelChecker {
public:
    // Keeps a reference, so the files must outlive the checker. loadLevel uses it as a temporary
    // inside one expression.
    explicit LevelChecker(const LevelFiles& files) : files_(files) {}

    // checkPaths must come first: it sets pathCount_, against which checkCampaign and
    // checkDataKeys test their path numbers. The && chain stops at the first failure, so one bad
    // level logs one message.
    bool check(const engine::TMXTiledMap* map) {
        return checkPaths() && checkHolders() && checkCampaign() && checkDataKeys() &&
               checkMap(map);
    }

private:
    // Returns false at all times, so that a check can log and give up in a single return
    // statement.
    bool fail(const std::string& file, const std::string& key, const char* problem) {
        engine::log("Level %s: %s, key \"%s\": %s; the level is not loaded", files_.base.c_str(),
                    file.c_str(), key.c_str(), problem);
        return false;
    }

    // Three lanes are the minimum because the holder caches read lanes 0, 1 and 2 of a path. The
    // lanes must be equally long because a node number found on lane 0 is used to index the other
    // two. An empty list of paths passes and leaves pathCount_ at 0, which makes every path number
    // fail later.
    bool checkPaths() {
        const std::string file = files_.base + "_paths.plist";
        const Value& paths = valueAt(files_.paths, "paths");
        if (!isVector(paths)) return fail(file, "paths", "missing or not a list");
        pathCount_ = static_cast<int>(paths.asValueVector().size());
        for (const Value& record : paths.asValueVector()) {
            // A record that is not a map yields an empty Value and so fails the same test as a
            // missing lane list. The conditional produces a temporary, which the const reference
            // keeps alive until the end of the iteration.
            const Value& lanes = isMap(record) ? valueAt(record.asValueMap(), "subpaths") : Value();
            if (!isVector(lanes) || lanes.asValueVector().size() < 3) {
                return fail(file, "subpaths", "a path has fewer than three lanes");
            }
            size_t nodes = 0;
            bool first = true;
            for (const Value& lane : lanes.asValueVector()) {
                if (!isVector(lane)) return fail(file, "subpaths", "a lane is not a list");
                for (const Value& point : lane.asValueVector()) {
                    if (!isPoint(point)) return fail(file, "subpaths", "a node has no x and y");
                    if (!withinReach(point.asValueMap())) {
                        return fail(file, "subpaths", "a node lies far off every map");
                    }
                }
                const size_t count = lane.asValueVector().size();
                // The first lane sets the expected count and each later one is compared with the
                // lane before it. Lanes of 40, 40 and 39 nodes fail at the third; a longer lane
                // fails just the same.
                if (!first && count != nodes) {
                    return fail(file, "subpaths", "a lane is shorter than the others");
                }
                nodes = count;
                first = false;
            }
        }
        return true;
    }

    // Checks the list that towersKey selects, so a challenge that switches to another list has
    // that one tested. An empty list passes; a holder lacking a position, rally point or type
    // rejects the whole level.
    bool checkHolders() {
        const std::string file = files_.base + "_data.plist";
        const Value& holders = valueAt(files_.data, files_.towersKey.c_str());
        if (!isVector(holders)) return fail(file, files_.towersKey, "missing or not a list");
        for (const Value& holder : holders.asValueVector()) {
            if (!isMap(holder)) return fail(file, files_.towersKey, "a holder is not a map");
            const ValueMap& entry = holder.asValueMap();
            if (!isPoint(valueAt(entry, "position"))) {
                return fail(file, files_.towersKey + ".position", "a holder has no position");
            }
            if (!isPoint(valueAt(entry, "rally_point"))) {
                return fail(file, files_.towersKey + ".rally_point",
                            "a holder has no rally point");
            }
            if (!has(entry, "type")) return fail(file, files_.towersKey + ".type", "a holder has no type");
        }
        return true;
    }

    // Runs on the campaign after the challenge data has been merged in, so replaced waves are
    // checked as well. Subwaves and spawns that are not maps are passed over here and do not fail
    // the level.
    bool checkCampaign() {
        const std::string file = files_.base + "_campaign.plist";
        const Value& waves = valueAt(files_.campaign, "waves");
        if (!isVector(waves)) return fail(file, "waves", "missing or not a list");
        // The key is required even when a level has no custom spawners; an empty map is enough.
        if (!isMap(valueAt(files_.campaign, "custom_spawners"))) {
            return fail(file, "custom_spawners", "missing or not a map");
        }
        for (const Value& wave : waves.asValueVector()) {
            const ValueVector& subwaves =
                isMap(wave) ? vectorAt(wave.asValueMap(), "subwaves") : engine::emptyValueVector;
            for (const Value& subwave : subwaves) {
                if (!isMap(subwave)) continue;
                const int path = valueAt(subwave.asValueMap(), "path_index").asInt();
                if (path < 0 || path >= pathCount_) {
                    return fail(file, "waves.subwaves.path_index", "names no path");
                }
                for (const Value& spawn : vectorAt(subwave.asValueMap(), "spawns")) {
                    // The limit itself is allowed: 1000 units pass, 1001 reject the level.
                    if (isMap(spawn) && valueAt(spawn.asValueMap(), "cant").asInt() > kMaxWaveEntryUnits) {
                        return fail(file, "waves.subwaves.spawns.cant",
                                    "more units than a wave entry can send");
                    }
                }
            }
        }
        // The bounds are optional, but once given they need all four keys, since loadLevel builds
        // the rectangle from them without testing again. Bounds that are not a map read as empty
        // and fail at "x".
        if (has(files_.campaign, "pan_bounds")) {
            const ValueMap& bounds = mapAt(files_.campaign, "pan_bounds");
            for (const char* key : {"x", "y", "width", "height"}) {
                if (!has(bounds, key)) return fail(file, std::string("pan_bounds.") + key, "missing");
            }
        }
        return true;
    }

    bool checkDataKeys() {
        const std::string file = files_.base + "_data.plist";
        // loadLevel uses these numbers directly as indices into paths_, so one outside the range
        // has to be stopped here.
        for (const Value& index : vectorAt(files_.data, "paths_inactive")) {
            const int path = index.asInt();
            if (path < 0 || path >= pathCount_) return fail(file, "paths_inactive", "names no path");
        }
        for (const auto& [key, value] : mapAt(files_.data, "paths_scale")) {
            // The keys are path numbers written as text. With three paths "2" is accepted and "3"
            // rejects the level.
            const int path = std::atoi(key.c_str());
            if (path < 0 || path >= pathCount_ || !isMap(value)) {
                return fail(file, "paths_scale", "names no path");
            }
        }
        const ValueMap& back = mapAt(files_.data, "back_color");
        // The colour comes in two shapes: one plain colour, or a map with "start" and "end". The
        // presence of "start" chooses the second shape here and in loadLevel, so both places must
        // keep using the same key.
        if (has(back, "start") && !isMap(valueAt(back, "end"))) {
            return fail(file, "back_color.end", "missing beside \"start\"");
        }
        return true;
    }

    bool checkMap(const engine::TMXTiledMap* map) {
        // Without a tile map there is nothing to test and the check passes; only a map that lacks
        // the group fails the level.
        if (map != nullptr && map->getObjectGroup("holders") == nullptr) {
            return fail("tile map", "holders", "the map has no object group of that name");
        }
        return true;
    }

    const LevelFiles& files_;
    // Set by checkPaths. While it is 0 the range tests refuse every path number.
    int pathCount_ = 0;
};

// A point of a map with "x" and "y".
Vec2 pointOf(const Value& value) {
    // Anything but a map becomes the origin, so optional points need no test by the caller.
    return isMap(value) ? GVUtils::vec2FromValueMap(value.asValueMap()) : Vec2::ZERO;
}

// A colour component, clamped to a byte; a value outside (or not a number)
// is logged with its file and key.
uint8_t colorByte(const ValueMap& map, const char* component, const std::string& file,
                  const std::string& key) {
    // The cast drops the fraction, so 127.9 gives 127. Out of range, 300 gives 255 and -4 gives 0.
    // NaN fails both comparisons, reaches the log, and ends as 0 because it is not greater than
    // 255 either.
    const float value = valueAt(map, component).asFloat();
    if (value >= 0.0f && value <= 255.0f) return static_cast<uint8_t>(value);
    engine::log("Level: %s, key \"%s.%s\": %g is not a colour component 0-255; %s", file.c_str(),
                key.c_str(), component, static_cast<double>(value),
                value > 255.0f ? "255 is used" : "0 is used");
    return value > 255.0f ? 255 : 0;
}

// Alpha is fixed at 255, so an alpha in the level file has no effect.
engine::Color4B colorOf(const ValueMap& map, const std::string& file, const std::string& key) {
    return engine::Color4B(colorByte(map, "r", file, key), colorByte(map, "g", file, key),
                           colorByte(map, "b", file, key), 255);
}

// The first of the maps that has the key gives the float.
bool firstFloat(std::initializer_list<const ValueMap*> maps, const char* key, float& out) {
    // The order of the list is the order of priority. When no map has the key, out is left
    // untouched, so a caller can pass a field that already holds its default.
    for (const ValueMap* map : maps) {
        if (has(*map, key)) {
            out = valueAt(*map, key).asFloat();
            return true;
        }
    }
    return false;
}

}  // namespace

engine::TMXTiledMap* GVLayerEntities::stageMap() const {
    GVStage* scene = GVStage::current();
    return scene != nullptr ? scene->getTileMap() : nullptr;
}

// With no scene or no tile map a size of 1068 by 600 stands in, so that callers can still compute
// with it.
engine::Size GVLayerEntities::stageMapSize() const {
    const engine::TMXTiledMap* map = stageMap();
    return map != nullptr ? map->getContentSize() : engine::Size(1068.0f, 600.0f);
}

// Reads the files, checks them, then applies them step by step to the scene and this layer. A
// false return comes before the first change to either, so a rejected level leaves both as they
// were. After the check the steps depend on each other's order; the notes below say where.
bool GVLayerEntities::loadLevel(const std::string& world, int level) {
    GVStage* scene = GVStage::current();
    if (scene == nullptr) {
        engine::log("Level %s %d: no gameplay scene runs; the level is not loaded", world.c_str(),
                    level);
        return false;
    }
    LevelFiles files;
    files.base = world + "_level" + std::to_string(level);
    files.data = readFile(files.base + "_data.plist");
    files.campaign = readFile(files.base + "_campaign.plist");
    // Challenge values replace whole campaign entries; nested maps are not merged. This must
    // happen before towersKey is read and before the check, so that a challenge can choose another
    // holder list and its values are tested like the file's own.
    for (const auto& [key, value] : scene->getChallengeData()) files.campaign[key] = value;
    files.paths = readFile(files.base + "_paths.plist");
    files.grid = readFile(files.base + "_grid.plist");
    files.towersKey = has(files.campaign, "key_towers_data")
                          ? valueAt(files.campaign, "key_towers_data").asString()
                          : "towers";
    // The code below indexes paths and reads holder and wave entries on the strength of this
    // check, so it must stay ahead of them.
    if (!LevelChecker(files).check(stageMap())) return false;

    ValueMap& data = files.data;
    ValueMap& campaign = files.campaign;
    scene->setCostTowersMultiplier(has(campaign, "cost_towers_multiplier")
                                       ? valueAt(campaign, "cost_towers_multiplier").asFloat()
                                       : 1.0f);
    scene->setTacticsCooldownMultiplier(
        has(campaign, "cooldown_tactics_multiplier")
            ? valueAt(campaign, "cooldown_tactics_multiplier").asFloat()
            : 1.0f);
    // The mode is set before the event goes out, so listeners can already read it. It also has to
    // precede loadPaths, setupLevel and placeObjects, which depend on the mode.
    if (has(campaign, "challenge_mode")) {
        scene->setChallengeMode(valueAt(campaign, "challenge_mode").asString());
        getEventDispatcher()->dispatchCustomEvent("on_challenge_mode");
    }
    if (has(data, "color_grading")) scene->applyColorGrading(valueAt(data, "color_grading").asInt());
    if (has(data, "mode_props")) modeProps_ = vectorAt(data, "mode_props");

    const ValueVector pathRecords = vectorAt(files.paths, "paths");
    const ValueVector holders = vectorAt(data, files.towersKey.c_str());
    const ValueVector overrides = vectorAt(campaign, files.towersKey.c_str());
    // A grid in the campaign replaces the one from the grid file entirely; the two are not
    // combined.
    const ValueVector gridCells = has(campaign, "grid") ? vectorAt(campaign, "grid")
                                                        : vectorAt(files.grid, "grid");

    terrainType_ = valueAt(data, "terrain").asInt();
    // Numbers from 5 up are resolved by the world's name: a terrain of 7 in "swamp" becomes 1. In
    // a world not listed here the number stays as the file gives it.
    if (terrainType_ >= 5) {
        if (world == "wasteland") terrainType_ = 0;
        else if (world == "swamp") terrainType_ = 1;
        else if (world == "overgrown") terrainType_ = 2;
        else if (world == "order") terrainType_ = 3;
    }
    const ValueMap music = mapAt(data, "music");
    if (has(data, "ambience_sounds")) {
        ambienceSounds_ = vectorAt(data, "ambience_sounds");
        for (Value& entry : ambienceSounds_) {
            if (!isMap(entry)) continue;
            ValueMap& sound = entry.asValueMap();
            // Each sound gets its own random first cooldown between its two limits. It is written
            // into the layer's list, not back into the level data.
            sound["cooldown"] = GVUtils::randomFloat(valueAt(sound, "cooldown_min").asFloat(),
                                                     valueAt(sound, "cooldown_max").asFloat());
        }
    }

    const ValueMap metagame = readFile("metagame_settings.plist");
    float value = 0.0f;
    // If neither the level nor the metagame settings give a value, the scene's setter is not
    // called and its current multiplier stays.
    if (firstFloat({&data, &metagame}, "gold_multiplier", value)) scene->setGoldMultiplier(value);
    // Here the campaign outranks the level data: with 0.5 in the campaign and 2 in the data, 0.5
    // is used.
    if (firstFloat({&campaign, &data, &metagame}, "ability_cooldown_multiplier", value)) {
        scene->setAbilityCooldownMultiplier(value);
    }

    // Must precede the steps below that read paths_: defense points, the hero's position, path
    // scales and inactive paths.
    loadPaths(pathRecords, scene->getChallengeMode() == "inverted_paths");
    setupLevel(campaign);

    const engine::Size mapSize = stageMapSize();
    // The generator is created even from an empty grid, while the A* search is set up only when
    // there are cells. gridCellsEmpty_ records which case holds.
    setGridGenerator(AStarGridGenerator::create(gridCells, mapSize));
    gridCellsEmpty_ = gridCells.empty();
    if (!gridCellsEmpty_) setAStar(GVAStar::create(gridCells));
    // TowerGrid is created either way, from an empty list if need be, so this flag is what tells a
    // level with its own grid from one without.
    dataHasTowerGrid_ = has(data, "tower_grid");
    setTowerGrid(TowerGrid::create(vectorAt(data, "tower_grid"), mapSize));
    createHolders(holders, overrides);
    if (has(campaign, "uncount_waves"))
        uncountedWaves_ = valueAt(campaign, "uncount_waves").asInt();
    scene->createWaveFlags(
        mapAt(data, "waveFlagNoShow"),
        has(data, "flags_distance") ? valueAt(data, "flags_distance").asInt() : 10);

    hasDefensePointImage_ = has(data, "defense_point_image");
    if (hasDefensePointImage_) {
        placeDefensePoints(valueAt(data, "defense_point_image").asString(),
                           mapAt(data, "defense_point_offset"));
    }
    if (!music.empty()) setMusic(music);
    if (has(data, "objects")) {
        placeObjects(vectorAt(data, "objects"));
        // A listed object may stand on the top or the decals layer as well.
        segments_.createDecos(
            {GVUtils::getLayerByName("top"), this, GVUtils::getLayerByName("decals")});
    }
    // Objects are placed in the order level data, tile map, campaign, so a challenge's objects
    // join their layers after the level's own.
    placeMapObjects();
    if (has(campaign, "objects")) placeObjects(vectorAt(campaign, "objects"));

    scene->setSouls(has(data, "souls") ? valueAt(data, "souls").asInt() : 0);
    if (has(data, "hero_position")) {
        defaultHeroPosition_ = pointOf(valueAt(data, "hero_position"));
    } else {
        // The paths must be loaded by now. The position is taken from lanes that have not yet been
        // changed by "paths_scale" below.
        deriveHeroPosition();
    }
    pathsWidth_ = mapAt(data, "paths_width");
    if (has(data, "paths_scale")) applyPathsScale(mapAt(data, "paths_scale"));
    for (const Value& index : vectorAt(data, "paths_inactive")) {
        paths_[static_cast<size_t>(index.asInt())]->setActive(false);
    }
    // Comes after the scaling and the switching off of paths; run earlier, it would work from
    // paths that are still about to change.
    buildTowerAndPathGrids();

    if (has(data, "back_color")) {
        const ValueMap& back = mapAt(data, "back_color");
        // With a single colour both ends read the same map and the gradient is one flat colour.
        // The key passed along changes with the shape, so a logged bad component names the entry
        // it came from.
        const bool ends = has(back, "start");
        const std::string file = files.base + "_data.plist";
        engine::LayerGradient* gradient = engine::LayerGradient::create(
            colorOf(ends ? mapAt(back, "start") : back, file, ends ? "back_color.start" : "back_color"),
            colorOf(ends ? mapAt(back, "end") : back, file, ends ? "back_color.end" : "back_color"));
        if (has(back, "height")) {
            gradient->setContentSize(
                engine::Size(gradient->getContentSize().width, valueAt(back, "height").asFloat()));
        }
        if (has(back, "offset_y")) {
            // The offset is added to the position the gradient was created with, in whole points.
            gradient->setPositionY(gradient->getPositionY() +
                                   static_cast<float>(valueAt(back, "offset_y").asInt()));
        }
        scene->setBackgroundGradient(gradient);
        // The negative order draws the gradient behind the scene's children of order 0 and above.
        scene->asNode()->addChild(gradient, -1);
    }
    if (has(data, "snow")) {
        if (valueAt(data, "snow").getType() == Value::Type::MAP) {
            scene->createSnow(mapAt(data, "snow"));
        } else {
            engine::log("%s_data.plist: \"snow\" is not a dictionary; no snow", files.base.c_str());
        }
    }
    scene->setTutorial(valueAt(data, "tutorial").asBool());
    if (has(campaign, "pan_bounds")) {
        const ValueMap& bounds = mapAt(campaign, "pan_bounds");
        scene->setPanBounds(engine::Rect(static_cast<float>(valueAt(bounds, "x").asInt()),
                                         static_cast<float>(valueAt(bounds, "y").asInt()),
                                         static_cast<float>(valueAt(bounds, "width").asInt()),
                                         static_cast<float>(valueAt(bounds, "height").asInt())));
    }
    // The level data outranks the campaign. The pointer refers into one of those maps, or to the
    // shared empty map, so it stays valid for the rest of this method. Null means that neither
    // gives a position, and the camera gets the plain default.
    const ValueMap* camera = has(data, "camera_position")       ? &mapAt(data, "camera_position")
                             : has(campaign, "camera_position") ? &mapAt(campaign, "camera_position")
                                                                : nullptr;
    if (PanZoomLayer* pan = scene->getPanZoomLayer()) {
        if (camera != nullptr) {
            const float x = valueAt(*camera, "x").asFloat();
            const float y = valueAt(*camera, "y").asFloat();
            pan->setCameraPosition(valueAt(*camera, "top").asBool(),
                                   valueAt(*camera, "bottom").asBool(), x, y);
        } else {
            pan->setCameraPosition(false, false, 0.0f, 0.0f);
        }
    }

    // Oil falls back to a fixed 100, unlike the gold amount and the cooldowns below, which fall
    // back to the card settings.
    oilAmount_ = has(data, "oil_amount") ? valueAt(data, "oil_amount").asInt() : 100;
    // What the level leaves out, the card settings give.
    const CardManager* cards = CardManager::getInstance();
    goldAmount_ = has(data, "gold_amount") ? valueAt(data, "gold_amount").asInt() : cards->getGoldAmount();
    oilCooldown_ = has(data, "oil_cooldown") ? valueAt(data, "oil_cooldown").asFloat() : cards->getOilCooldown();
    goldCooldown_ =
        has(data, "gold_cooldown") ? valueAt(data, "gold_cooldown").asFloat() : cards->getGoldCooldown();
    // These five pass the fields themselves as the output, so a multiplier found in neither map
    // keeps the value the field had before the load.
    firstFloat({&data, &metagame}, "enemy_damage_multiplier", enemyDamageMultiplier_);
    firstFloat({&data, &metagame}, "enemy_health_multiplier", enemyHealthMultiplier_);
    firstFloat({&data, &metagame}, "tower_range_multiplier", towerRangeMultiplier_);
    firstFloat({&data, &metagame}, "allies_speed_multiplier", alliesSpeedMultiplier_);
    firstFloat({&data, &metagame}, "enemies_speed_multiplier", enemiesSpeedMultiplier_);
    modifiersOnInit_ = vectorAt(data, "modifiers_on_init");
    return true;
}

// Each entry names a path by its key and a run of nodes over which the lane scale goes from
// "from_scale" to "to_scale". With "start_node" 10 and "nodes" 5 the range passed on is 10 to 15.
void GVLayerEntities::applyPathsScale(const ValueMap& scales) {
    for (const auto& [key, entry] : scales) {
        const int path = std::atoi(key.c_str());
        // Tested against paths_ itself, the vector indexed below; a bad entry is logged and
        // skipped while the others still apply.
        if (path < 0 || static_cast<size_t>(path) >= paths_.size() || !isMap(entry)) {
            engine::log("Paths scale \"%s\": names no path; skipped", key.c_str());
            continue;
        }
        const ValueMap& scale = entry.asValueMap();
        const int start = valueAt(scale, "start_node").asInt();
        // Summed wide: both numbers come from the file; the path keeps the
        // range within its nodes.
        const int64_t end = int64_t{start} + valueAt(scale, "nodes").asInt();
        // The clamp brings the wide sum back into an int: a start of 2147483647 with 10 nodes
        // gives 2147483647 instead of wrapping to a negative end.
        paths_[static_cast<size_t>(path)]->interpolateLanes(
            start, static_cast<int>(std::clamp<int64_t>(end, INT32_MIN, INT32_MAX)),
            valueAt(scale, "from_scale").asFloat(), valueAt(scale, "to_scale").asFloat());
    }
}

// Starts from a visible node of path 0 and moves the hero up to eight nodes towards the start of
// the path. If no such node exists, the hero gets the origin and the load goes on.
void GVLayerEntities::deriveHeroPosition() {
    const gvDataPath place = findVisiblePathNode(0, true, false);
    if (!place.isValid()) {
        engine::log("No usable node of path 0 lies on the screen; the hero stands at (0, 0)");
        defaultHeroPosition_ = Vec2::ZERO;
        return;
    }
    GVStage* scene = GVStage::current();
    int node = place.node;
    // Tries the farthest node first. From node 20 it tests 12, then 13, up to 19, and takes the
    // first that is not blocked; if all are blocked, node 20 stays. From node 3 the negative
    // candidates are skipped, leaving 0, 1 and 2.
    for (int back = 8; back >= 1; --back) {
        const int candidate = place.node - back;
        if (candidate < 0) continue;
        const bool blocked = scene != nullptr ? scene->isPathNodeBlocked(0, candidate, true)
                                              : isPathNodeBlocked(0, candidate, true);
        if (!blocked) {
            node = candidate;
            break;
        }
    }
    defaultHeroPosition_ = getPathNodePosition(0, node);
}

// Builds the wave list, the spawners and the scene's starting values from the campaign. The
// callbacks are connected before parse, and the chest gold is worked out after it because it needs
// the wave count. The scene callbacks hold the bare scene pointer, so the list must not call them
// once that scene is gone. Without a scene the waves and spawners are still set up, and the rest
// is skipped.
void GVLayerEntities::setupLevel(ValueMap& campaign) {
    GVStage* scene = GVStage::current();
    waveList_ = std::make_unique<GVWaveList>();
    if (scene != nullptr) {
        waveList_->setLaunchWaveCallback([scene] { scene->onWaveLaunched(); });
        waveList_->setWavesFinishedCallback([scene] { scene->onAllWavesSpawned(); });
        waveList_->setShowFlagCallback([scene](float duration) { scene->showWaveFlags(duration); });
        waveList_->setPayCallback([scene](int gold, int oil) {
            scene->addGold(gold, true);
            scene->addOil(oil);
        });
        waveList_->setLaunchRequestCallback([scene] { scene->launchNextWave(); });
        waveList_->setPreWaveCallback([scene] { scene->showPreWave(); });
    }
    waveList_->setEnemiesAliveQuery([this] { return hasUnitsAlive(); });
    waveList_->setSpawnCallback([this](const GVWaveSpawnOrder& order) {
        // A spawner that has been set takes over the whole order, so the wave multipliers below
        // are not applied to its units here.
        if (waveSpawner_) {
            waveSpawner_(order);
            return;
        }
        // Wave units are enemies walking forward from the node's point, and
        // start their "spawn" skill.
        GVUnit* unit = spawnUnit(order.unitType, order.pathAndLane, order.node, 0, 0, true,
                                 order.gems, 0.0f, 0.0f, false, "spawn");
        // spawnUnit may yield no unit; the multipliers are then skipped and the wave goes on.
        if (unit != nullptr) applyWaveMultipliers(unit);
    });
    // The scene gets the number first and the wave list then reads it back from the scene, so both
    // work with the same value. With no scene the list gets 0 chests.
    if (scene != nullptr) scene->setChestsPerWave(CardManager::getInstance()->getChestsPerWave());
    waveList_->setChestsPerWave(scene != nullptr ? scene->getChestsPerWave() : 0);
    waveList_->parse(vectorAt(campaign, "waves"));
    if (scene != nullptr) {
        // Has to follow parse, since the share depends on how many waves the list now holds.
        const int chestGold = GVStage::shareChestGold(
            CardManager::getInstance()->getGoldChestAmount(), static_cast<int>(waveList_->getWaveCount()));
        scene->setChestGoldPerWave(chestGold);
        // A wave's chest gold is shared by its carriers.
        const int chests = scene->getChestsPerWave();
        // Whole-number division: 100 gold for 3 chests gives each carrier 33, and the remainder is
        // dropped. The test also keeps a level with 0 chests from dividing by zero.
        waveList_->setCarrierGold(chests > 0 ? chestGold / chests : 0);
    }
    setupCustomSpawners(mapAt(campaign, "custom_spawners"));
    if (scene == nullptr) return;

    // The product is cut to a whole number: a booster of 1.5 on 75 gold gives 112. The saturating
    // cast holds an oversized product at the limit of int, where a plain cast would be undefined.
    scene->addGold(engine::truncateSaturating<int>(scene->getBoosterGoldMultiplier() *
                                    static_cast<float>(valueAt(campaign, "gold").asInt())),
                   true);
    const int oil = valueAt(campaign, "oil").asInt();
    // A negative amount counts as 0, so the campaign cannot take oil away at the start.
    scene->addOil(oil < 1 ? 0 : oil);
    // Set even when the key is missing, so that a multiplier left from before does not carry on;
    // the health multiplier below works the same way.
    scene->setEnemySpeedMultiplier(has(campaign, "speed_enemies_multiplier")
                                       ? valueAt(campaign, "speed_enemies_multiplier").asFloat()
                                       : 1.0f);
    scene->setEnemyHealthMultiplier(has(campaign, "health_enemies_multiplier")
                                        ? valueAt(campaign, "health_enemies_multiplier").asFloat()
                                        : 1.0f);
    scene->setIntroCutscene(valueAt(campaign, "intro_cutscene").asBool());
    // Dialogues and new cards belong to the plain level; a challenge leaves them unset. This
    // relies on loadLevel having set the mode before calling here.
    if (scene->getChallengeMode().empty()) {
        scene->setLevelDialogues(mapAt(campaign, "dialogues"));
        scene->setNewCardsData(mapAt(campaign, "ingame_new_cards"));
    }
    if (scene->isBotMode()) {
        // Without its settings the bot refuses, and the player plays.
        if (engine::Node* bot = scene->createBotPlayer()) {
            setBotController(bot);
            addChild(bot);
        } else {
            scene->setBotMode(false);
        }
    }
}

// The new controller is retained before the old one is released. If both are the same object with
// a single reference, the reverse order would destroy it before it is stored. Passing null just
// lets go of the current one.
void GVLayerEntities::setMegaSpawnerController(GVMegaGenericSpawnerController* controller) {
    if (controller) controller->retain();
    engine::safeRelease(megaSpawner_);
    megaSpawner_ = controller;
}

// The layer holds the controller twice, through its own reference and as a child. If create gives
// nothing, megaSpawner_ is null afterwards and no group is added.
void GVLayerEntities::setupCustomSpawners(const ValueMap& record) {
    setMegaSpawnerController(GVMegaGenericSpawnerController::create(record));
    if (megaSpawner_ == nullptr) return;
    addChild(megaSpawner_);
    megaSpawner_->addSpawnerController("group1", GVGenericSpawnerController::create());
}

// Each track is replaced only if the level names it, so a level with just "battle" keeps the
// current pre-battle music.
void GVLayerEntities::setMusic(const ValueMap& music) {
    if (has(music, "battle")) battleMusic_ = valueAt(music, "battle").asString();
    if (has(music, "preBattle")) preBattleMusic_ = valueAt(music, "preBattle").asString();
}

// Marks the exit of each active, non-secondary path. The method walks lane 0 back from its end to
// the last node on the map, then goes six nodes further in: if node 40 is the last one inside, the
// marker stands at node 34. The offset for that path, if there is one, is added at the end.
void GVLayerEntities::placeDefensePoints(const std::string& frameName, const ValueMap& offsets) {
    GVStage* scene = GVStage::current();
    if (scene == nullptr) return;
    constexpr int kNodesBeforeExit = 6;
    constexpr float kSharedExitDistance = 15.0f;
    const engine::Size mapSize = stageMapSize();
    std::vector<Vec2> placed;
    for (size_t c = 0; c < paths_.size(); ++c) {
        const GVPath& path = *paths_[c];
        if (!path.isActive() || path.isSecondary()) continue;
        const GVLanePtr lane = path.getLane(0);
        if (!lane) continue;
        int last = static_cast<int>(lane->size()) - 1;
        // The index test comes first, so an empty lane, or one that lies wholly outside, ends at
        // -1 without reading a node.
        while (last >= 0 && GVUtils::getOutsideSide((*lane)[static_cast<size_t>(last)].x,
                                                    (*lane)[static_cast<size_t>(last)].y,
                                                    mapSize) != "inside") {
            --last;
        }
        if (last < 0) continue;
        if (last < kNodesBeforeExit) {
            engine::log("Defense point of path %zu: its last node on the map is node %d, fewer "
                        "than %d nodes in; none placed",
                        c, last, kNodesBeforeExit);
            continue;
        }
        Vec2 point = (*lane)[static_cast<size_t>(last - kNodesBeforeExit)];
        // Paths that leave by the same exit give points close together. The first path in order
        // gets the marker, and a later one less than 15 points away gets none.
        const bool shared = std::any_of(placed.begin(), placed.end(), [&](const Vec2& other) {
            return other.distance(point) < kSharedExitDistance;
        });
        if (shared) continue;
        // The sprite serves to look up the frame and is not added to the scene itself. All markers
        // use the same picture, so a missing one ends the method instead of being logged again for
        // each path.
        engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName(frameName);
        GVGameObject* marker = picture ? GVGameObject::create() : nullptr;
        if (marker == nullptr) {
            engine::log("Defense points: no picture \"%s\"; none placed", frameName.c_str());
            return;
        }
        marker->setSpriteFrame(picture->getSpriteFrame());
        // Offsets are keyed by the path's number as text, so an entry "2" moves the marker of path
        // 2 and no other.
        const auto offset = offsets.find(std::to_string(c));
        if (offset != offsets.end()) point += pointOf(offset->second);
        marker->setPosition(point);
        scene->addDecal(marker);
        placed.push_back(point);
    }
}

// Serves the level's list and the campaign's. An entry is a unit, a defense flag or a common
// object; units and common objects can then be hooked to level events. An entry that yields no
// object is skipped and the rest still load.
void GVLayerEntities::placeObjects(const ValueVector& objects) {
    GVStage* scene = GVStage::current();
    for (const Value& entryValue : objects) {
        if (!isMap(entryValue)) continue;
        // A copy, so resolving the definition below works on this entry alone and leaves the
        // caller's list as it is.
        ValueMap entry = entryValue.asValueMap();
        const std::string type = valueAt(entry, "type").asString();
        GVGameObject* object = nullptr;
        if (valueAt(entry, "is_unit").asBool()) {
            object = createListedUnit(type, valueAt(entry, "army_type").asInt(),
                                      valueAt(entry, "walk_direction").asInt(),
                                      pointOf(valueAt(entry, "position")));
            if (object == nullptr) continue;
            // Without "add_on_init" the unit exists but stands on no layer yet; the end of the
            // loop takes care of keeping it.
            if (valueAt(entry, "add_on_init").asBool()) {
                const std::string layerName =
                    has(entry, "layer") ? valueAt(entry, "layer").asString() : std::string();
                engine::Node* layer = GVUtils::getLayerByName(layerName);
                if (layer == nullptr) {
                    engine::log("Listed unit \"%s\": no layer \"%s\"; placed on the entities layer",
                                type.c_str(), layerName.c_str());
                    layer = this;
                }
                layer->addChild(object);
            }
        } else if (type == "defense_flag") {
            // A flag entry makes two objects and places them itself, so the event hooks at the end
            // of the loop are skipped for it.
            createDefenseFlag(entry);
            continue;
        } else {
            const ValueMap data = GameSettings::getInstance()->resolveDefinition(entry, 0);
            // In a challenge an object is left out only when its definition says "add_on_missions"
            // is false; one that lacks the key is placed as usual.
            if (scene != nullptr && !scene->getChallengeMode().empty() &&
                has(data, "add_on_missions") && !valueAt(data, "add_on_missions").asBool()) {
                continue;
            }
            object = makeCommonObject(data, pointOf(valueAt(entry, "position")), nullptr, nullptr);
            if (object == nullptr) continue;
            if (has(data, "layer")) {
                const std::string layerName = valueAt(data, "layer").asString();
                engine::Node* layer = GVUtils::getLayerByName(layerName);
                if (layer == nullptr) {
                    engine::log("Listed object \"%s\": no layer \"%s\"; placed on the entities layer",
                                type.c_str(), layerName.c_str());
                    layer = this;
                }
                layer->addChild(object, valueAt(data, "z").asInt());
            } else {
                addChild(object);
            }
        }
        // The event keys are read from the list entry, not from the resolved definition. One
        // object may answer to several events.
        const bool onWaves = valueAt(entry, "run_on_waves").asBool();
        const bool noMoreEnemies = valueAt(entry, "run_no_more_enemies").asBool();
        const bool onLevelStart = valueAt(entry, "run_on_level_start").asBool();
        if (onWaves) addEventListener("on_wave", object);
        if (noMoreEnemies) addEventListener("on_no_more_enemies", object);
        if (onLevelStart) addEventListener("on_level_start", object);
        // A unit without a parent has no layer to hold it, so the list keeps it for the event it
        // waits for. Common objects have been given a layer by now and do not come in here.
        if (object->getParent() == nullptr && (onWaves || noMoreEnemies || onLevelStart)) {
            listedUnitsOffStage_.pushBack(object);
        }
    }
}

// Unlike other entries, a flag has a list of points under "position" and a list of names under
// "layer". The first point goes with the first layer, the second with the second, and further
// points are ignored.
void GVLayerEntities::createDefenseFlag(const ValueMap& entry) {
    const ValueVector& points = vectorAt(entry, "position");
    const ValueVector& layers = vectorAt(entry, "layer");
    if (points.size() < 2) {
        engine::log("Defense flag: \"position\" needs two points; none placed");
        return;
    }
    ValueMap record = entry;
    const ValueMap data = GameSettings::getInstance()->resolveDefinition(record, 0);
    for (size_t i = 0; i < 2; ++i) {
        GVGameObject* flag = makeCommonObject(data, pointOf(points[i]), nullptr, nullptr);
        // If one flag cannot be made, the other is still placed.
        if (flag == nullptr) continue;
        engine::Node* layer = this;
        // With fewer than two layer names both flags go on the entities layer, even if one name is
        // given.
        if (layers.size() >= 2) {
            const std::string layerName = layers[i].asString();
            layer = GVUtils::getLayerByName(layerName);
            if (layer == nullptr) {
                engine::log("Defense flag: no layer \"%s\"; placed on the entities layer",
                            layerName.c_str());
                layer = this;
            }
        }
        layer->addChild(flag);
    }
}
