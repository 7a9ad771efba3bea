/*
 * Keeps a running game stage at a chosen load of towers, enemies and arrows, and advances it
 * without drawing. start() loads the art, seeds the random numbers, runs the scene, then builds
 * the towers and the first units; after that the caller alternates step(), which moves the stage
 * on, with keepUp(), which replaces what has died or landed. The spawn and shot counters run on
 * across calls, so replacements continue the same spread over lanes, archers and targets. The
 * counting methods and digest() only read the stage, and stop() gives back the references held on
 * the scene and the towers.
 */
#include "StageAtScale.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/base/Value.h"
#include "engine/base/Vector.h"
#include "engine/platform/FileUtils.h"
#include "game/bullets/GVBullet.h"
#include "game/bullets/GVBulletFactory.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/level/GVLayerEntities.h"
#include "game/level/GVPath.h"
#include "game/settings/GameSettings.h"
#include "game/towers/GVTower.h"
#include "game/uikit/GVAssets.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

namespace stage_scale {
namespace {

using engine::Value;
using engine::ValueMap;
using engine::Vec2;

constexpr const char* kWorld = "testland";
constexpr int kStage = 1;
constexpr const char* kHudSheet = "GV4/Sprites/HD/ingame-hud.plist";
constexpr const char* kStageAssets = "gameScene.common.assets.plist";

// The road lane the holders line and the soldiers rally on.
constexpr size_t kMiddleLane = 1;
// How far a holder stands beside the road.
constexpr float kHolderOffset = 90.0f;
// Where an archer's arrow leaves the tower.
const Vec2 kBowHeight(0.0f, 60.0f);

// A missing key or a value of another type gives a shared empty map, so lookups can be chained
// without checks between them. Otherwise the reference points into the caller's map and lasts no
// longer than that map.
const ValueMap& mapIn(const ValueMap& map, const char* key) {
    static const ValueMap kNone;
    const auto found = map.find(key);
    return found != map.end() && found->second.getType() == Value::Type::MAP
               ? found->second.asValueMap()
               : kNone;
}

// The archer tower's arrow, as its main skill fires it.
ValueMap archerArrow() {
    const ValueMap& tower = mapIn(GameSettings::getInstance()->towersSettings, "archer_tower");
    const auto skills = tower.find("skills");
    if (skills == tower.end() || skills->second.getType() != Value::Type::VECTOR) return {};
    for (const Value& skill : skills->second.asValueVector()) {
        if (skill.getType() != Value::Type::MAP) continue;
        const ValueMap& record = skill.asValueMap();
        const auto id = record.find("id");
        if (id != record.end() && id->second.asString() == "arrows") {
            return mapIn(record, "proyectile");
        }
    }
    // An empty map means that no skill with the id "arrows" was found; fireArrows() then fires
    // nothing.
    return {};
}

Value point(const Vec2& p) { return Value(ValueMap{{"x", Value(p.x)}, {"y", Value(p.y)}}); }

// Both the counts and the choice of targets use this test, so a unit already dying is replaced at
// the next keepUp() and draws no new arrows, even while it is still in the layer's lists.
bool alive(const GVUnit* unit) {
    return unit->isActive() && !unit->isDead() && !unit->isDying();
}

void mix(uint64_t& hash, uint64_t value) {
    // FNV-1a over the value's bytes.
    for (int i = 0; i < 8; ++i) {
        // Takes the bytes lowest first by shifting, so the result does not depend on the machine's
        // byte order. It does depend on the order of the mix() calls.
        hash ^= (value >> (8 * i)) & 0xffu;
        hash *= 1099511628211ull;
    }
}

// Copies the exact bit pattern, so even a difference in the last bit of a coordinate changes the
// digest. The upper 32 bits of the result are zero.
uint64_t bitsOf(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

// Counts the node itself as well, so a node without children gives 1.
int countNodes(const engine::Node* node) {
    int count = 1;
    for (const engine::Node* child : node->getChildren()) count += countNodes(child);
    return count;
}

void drainPool() { engine::PoolManager::getInstance()->getCurrentPool()->clear(); }

// The stage's art, as the program loads it before it starts a stage: the
// world's unit sheet, every unit's animation file, the HUD's sheet with the
// towers' ready arrow, then the asset groups of every stage, of the world
// and of the stage itself (the interface's sheets, the lessons' sheet with
// the drag line, the shine of a moved tower).
void loadStageArt(const std::string& world, int stage) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile("GV4/Sprites/HD/" + world + "-units.plist");
    for (const auto& [name, definition] : GameSettings::getInstance()->unitsSettings) {
        if (definition.getType() != Value::Type::MAP) continue;
        const ValueMap& animations = mapIn(definition.asValueMap(), "animations");
        const auto file = animations.find("animations_file");
        if (file != animations.end()) GVUtils::loadAnimationFile(file->second.asString());
    }
    frames->addSpriteFramesWithFile(kHudSheet);
    GVUtils::loadAnimationFile("ability_arrow_animations.plist");
    const ValueMap groups = files->getValueMapFromFile(files->fullPathForFilename(kStageAssets));
    // For testland and stage 1 the names are "common", "common_testland" and "testland_level_1". A
    // group that the file does not list is skipped.
    for (const std::string& group :
         {std::string("common"), "common_" + world, world + "_level_" + std::to_string(stage)}) {
        if (groups.count(group) != 0) GVAssets::loadAssetGroup(kStageAssets, group);
    }
}

}  // namespace

StageAtScale::~StageAtScale() { stop(); }

// Returns false if the scene cannot be made or has no entity layer. In the second case the scene
// is already retained, and stop() or the destructor releases it.
bool StageAtScale::start(const Scale& scale, uint32_t seed) {
    scale_ = scale;
    loadStageArt(kWorld, kStage);
    // Seeded before the scene is created, so random draws made during its creation already follow
    // the seed.
    GVUtils::seedRandom(seed);
    engine::Director* director = engine::Director::getInstance();
    scene_ = GVGameplayScene::createForStage(kWorld, kStage, {});
    if (scene_ == nullptr) return false;
    scene_->retain();
    if (director->getRunningScene()) {
        director->replaceScene(scene_);
    } else {
        director->runWithScene(scene_);
    }
    director->mainLoop(GVGameplayScene::FIXED_STEP);
    layer_ = scene_->getLayerEntities();
    if (layer_ == nullptr) return false;
    // Enemies that walk out cost lives: the stage has plenty.
    scene_->updateLives(1000000, 0.0f, false);
    buildTowers();
    scene_->launchNextWave();
    spawnEnemies(scale_.enemies);
    // Tops up any shortfall in living enemies and fires the first arrows, which need both the
    // towers and the enemies to be there.
    keepUp();
    return true;
}

void StageAtScale::buildTowers() {
    const GVLane& lane = *layer_->getPath(0)->getLane(kMiddleLane);
    const int nodes = static_cast<int>(lane.size());
    engine::ValueVector holders;
    engine::ValueVector overrides;
    for (int i = 0; i < scale_.towers; ++i) {
        // Spreads the towers evenly and stays clear of both ends: with 100 nodes and 10 towers, i
        // = 3 gives 4 + 276 / 10 = 31 and i = 9 gives 86. On a lane of more than eight nodes the
        // result lies between 4 and nodes - 5, so the neighbours read on the next line exist.
        const int node = 4 + i * (nodes - 8) / std::max(1, scale_.towers);
        const Vec2 along = (lane[node + 1] - lane[node - 1]).getNormalized();
        // Pairs of towers face each other across the road.
        const float side = (i / 2) % 2 == 0 ? kHolderOffset : -kHolderOffset;
        // Swapping the components and negating one turns the road's direction by a quarter turn. A
        // road along (1, 0) gives an offset of (0, 90) for towers 0 and 1, and (0, -90) for towers
        // 2 and 3.
        const Vec2 at = lane[node] + Vec2(-along.y, along.x) * side;
        holders.emplace_back(ValueMap{{"type", Value("holder")},
                                      {"position", point(at)},
                                      {"rally_point", point(lane[node])}});
        // Even numbers become archers and odd ones barracks. fireArrows() relies on this
        // alternation when it takes every second entry of towers_.
        overrides.emplace_back(
            ValueMap{{"tag", Value(i)},
                     {"type", Value(i % 2 == 0 ? "archer_tower" : "barracks_tower")}});
    }
    const size_t before = layer_->getTowers().size();
    layer_->createHolders(holders, overrides);
    const engine::Vector<GVTower*> all = layer_->getTowers();
    // Starts at the old size, so only towers added by this call are kept. Each is retained because
    // towers_ holds plain pointers; stop() releases them.
    for (size_t i = before; i < all.size(); ++i) {
        all.at(i)->retain();
        towers_.push_back(all.at(i));
    }
}

void StageAtScale::spawnEnemies(int count) {
    const int nodes = static_cast<int>(layer_->getPath(0)->getLane(0)->size());
    for (int i = 0; i < count; ++i, ++spawned_) {
        const int64_t lane = spawned_ % 3;
        // Steps by seven nodes and wraps before the last ten: with 100 nodes, the 20th spawn
        // number gives 140 % 90 = 50. The lane must have more than ten nodes.
        const int node = (spawned_ * 7) % (nodes - 10);
        // The lane number sits in the upper 32 bits of the second argument, with 0 in the lower
        // half. The 64-bit type of lane is needed for that shift.
        layer_->spawnUnit("grunt", (lane << 32) | 0, node, 0, 0, false, 0, 0.0f, 0.0f, true, "");
    }
}

void StageAtScale::fireArrows(int count) {
    const ValueMap arrow = archerArrow();
    std::vector<GVTower*> archers;
    for (size_t i = 0; i < towers_.size(); i += 2) archers.push_back(towers_[i]);
    std::vector<GVUnit*> targets;
    for (const engine::Vector<GVUnit*>& list : layer_->getEnemyLists()) {
        for (GVUnit* unit : list) {
            if (alive(unit)) targets.push_back(unit);
        }
    }
    // Also protects the two remainders below, which would divide by zero with no archers or no
    // living targets.
    if (arrow.empty() || archers.empty() || targets.empty()) return;
    for (int i = 0; i < count; ++i, ++fired_) {
        GVTower* tower = archers[static_cast<size_t>(fired_) % archers.size()];
        // A stride of 13 scatters successive shots: with 50 targets, shots 0 to 4 go to targets 0,
        // 13, 26, 39 and 2.
        GVUnit* target = targets[static_cast<size_t>(fired_) * 13 % targets.size()];
        GVBullet* bullet = GVBulletFactory::getInstance()->createBullet(
            arrow, tower->getPosition() + kBowHeight, GVTarget::createWithObject(target), tower,
            1);
        if (bullet != nullptr) scene_->addToTopLayer(bullet, 0);
    }
}

void StageAtScale::step() {
    // The Director's update without its drawing: the scene's passes and the
    // engine's actions, which end every death, fade and effect on the stage.
    engine::Director::getInstance()->getScheduler()->update(GVGameplayScene::FIXED_STEP * 1.001f);
}

// Enemies come first, so that the arrows find targets. A surplus, such as 63 living enemies where
// 50 are wanted, gives a negative difference, which is clamped to zero: nothing is added or
// removed.
void StageAtScale::keepUp() {
    if (scene_ == nullptr) return;
    spawnEnemies(std::max(0, scale_.enemies - countEnemies()));
    fireArrows(std::max(0, scale_.bullets - countBullets()));
    drainPool();
}

// Does nothing when no scene is held, so calling it again, as the destructor may, is harmless.
void StageAtScale::stop() {
    if (scene_ == nullptr) return;
    for (GVTower* tower : towers_) tower->release();
    towers_.clear();
    // Nothing here replaces the scene in the Director, so its updates and actions are stopped
    // before its children are taken away.
    scene_->unscheduleUpdate();
    scene_->stopAllActions();
    scene_->removeAllChildren();
    scene_->release();
    scene_ = nullptr;
    layer_ = nullptr;
    drainPool();
}

// Reads layer_ without a check, as do countSoldiers() and digest(), so start() must have succeeded
// first.
int StageAtScale::countEnemies() const {
    int count = 0;
    for (const engine::Vector<GVUnit*>& list : layer_->getEnemyLists()) {
        count += static_cast<int>(std::count_if(list.begin(), list.end(), alive));
    }
    return count;
}

int StageAtScale::countSoldiers() const {
    int count = 0;
    for (const engine::Vector<GVUnit*>& list : layer_->getAllyLists()) {
        count += static_cast<int>(std::count_if(list.begin(), list.end(), alive));
    }
    return count;
}

int StageAtScale::countBullets() const {
    int count = 0;
    for (GVGameObject* object : scene_->getGameObjects()) {
        const auto* bullet = dynamic_cast<const GVBullet*>(object);
        // An object that is no bullet, or a bullet no longer initialised, is left out, so a
        // finished arrow is replaced even while it is still listed.
        if (bullet != nullptr && bullet->isInitialised()) ++count;
    }
    return count;
}

int StageAtScale::countStageNodes() const {
    engine::Node* world = scene_ != nullptr ? scene_->getWorldContainer() : nullptr;
    return world != nullptr ? countNodes(world) : 0;
}

int StageAtScale::countGameObjects() const {
    return scene_ != nullptr ? static_cast<int>(scene_->getGameObjects().size()) : 0;
}

// Takes in every listed unit, including dying ones that the counts leave out. Enemies come before
// allies and list order matters, so the same units in another order give another value. With no
// units the starting value is returned.
uint64_t StageAtScale::digest() const {
    uint64_t hash = 14695981039346656037ull;
    for (const auto* side : {&layer_->getEnemyLists(), &layer_->getAllyLists()}) {
        for (const engine::Vector<GVUnit*>& list : *side) {
            for (const GVUnit* unit : list) {
                mix(hash, bitsOf(unit->getPositionX()));
                mix(hash, bitsOf(unit->getPositionY()));
                mix(hash, static_cast<uint64_t>(unit->getHealth()));
            }
        }
    }
    return hash;
}

}  // namespace stage_scale
