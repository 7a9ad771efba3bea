// The army lists, putting units and towers into play, and the holders'
// towers.
#include "game/towers/GVLayerArmies.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/Director.h"
#include "engine/platform/GLView.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Log.h"
#include "engine/base/Mat4.h"
#include "engine/base/SaturatingCast.h"
#include "engine/base/ValueLookup.h"
#include "game/core/GVStage.h"
#include "game/level/GVHolderCache.h"
#include "game/meta/CardManager.h"
#include "game/settings/GameSettings.h"
#include "game/skillcore/GVSkill.h"
#include "game/towers/GVTower.h"
#include "game/towers/GVTowerFactory.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVSquad.h"
#include "game/units/GVUnit.h"
#include "game/units/GVUnitEntrance.h"
#include "game/units/GVUnitFactory.h"

namespace {

// Posted whenever a counted unit, squad or tower leaves play, so that the
// card hand can re-read its limits.
void postLimitedCard() {
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("vl_limited_card",
                                                                               nullptr);
}

// A counted unit or tower of `name` left play: one fewer, and the card hand
// re-reads its limits.
void uncount(std::map<std::string, int>& counts, const std::string& name) {
    // An unknown name or a count already at 0 is left alone, so a count never drops below zero.
    // The event is posted in either case, and after the decrement, so a listener that reads the
    // counts finds them already lowered.
    const auto found = counts.find(name);
    if (found != counts.end() && found->second > 0) --found->second;
    postLimitedCard();
}

using engine::isPresent;
using engine::Value;
using engine::valueAt;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;

bool isMapValue(const Value& value) { return value.getType() == Value::Type::MAP; }

// Any value that is not a map gives the zero point, so a holder with no usable "rally_point"
// rallies at (0, 0).
Vec2 pointAt(const Value& value) {
    return isMapValue(value) ? GVUtils::vec2FromValueMap(value.asValueMap()) : Vec2::ZERO;
}

}  // namespace

GVLayerArmies* GVLayerArmies::create() {
    return engine::initAndAutorelease(new GVLayerArmies());
}

GVLayerArmies::GVLayerArmies() = default;

GVLayerArmies::~GVLayerArmies() = default;

// A side is a vector of lists indexed by target priority, grown on demand: a first unit of
// priority 3 on an empty side makes lists 0 to 3 and leaves 0 to 2 empty. A negative priority goes
// to list 0.
void GVLayerArmies::addToSide(std::vector<engine::Vector<GVUnit*>>& side, GVUnit* unit) {
    // The unit record keeps the priority within 0..kMaxTargetPriority, so
    // the lists stay few.
    const size_t priority = static_cast<size_t>(std::max(0, unit->getTargetPriority()));
    while (side.size() <= priority) side.emplace_back();
    side[priority].pushBack(unit);
}

// Goes through every list, not just the one of the unit's present priority, so a unit whose
// priority changed after it was added is still found.
bool GVLayerArmies::eraseFromSide(std::vector<engine::Vector<GVUnit*>>& side, GVUnit* unit) {
    bool found = false;
    for (engine::Vector<GVUnit*>& list : side) {
        if (list.eraseObject(unit) > 0) found = true;
    }
    return found;
}

void GVLayerArmies::addAllyUnit(GVUnit* unit) { addToSide(allyLists_, unit); }

void GVLayerArmies::addEnemyUnit(GVUnit* unit) { addToSide(enemyLists_, unit); }

// Army 1 is the ally side and any other army number goes to the enemies. removeUnit and
// moveUnitToOtherSide split the armies the same way, so the three must change together.
void GVLayerArmies::addToArmyList(GVUnit* unit) {
    if (unit == nullptr) return;
    if (unit->getArmyType() == 1) {
        addAllyUnit(unit);
    } else {
        addEnemyUnit(unit);
    }
}

void GVLayerArmies::addUnitToLayer(GVUnit* unit, engine::Node* parent) {
    if (unit == nullptr) return;
    addToArmyList(unit);
    // A unit that already has a parent keeps it, and the parent passed in is then ignored. A null
    // parent means this layer.
    if (unit->getParent() == nullptr) (parent ? parent : this)->addChild(unit);
}

// Gives each enemy that nears the end of its lane out of view an icon at the edge of the safe
// area, with an arrow turned towards the unit. Every other enemy that owns an icon has it hidden,
// so a unit that stops qualifying loses its alert on the next call.
void GVLayerArmies::updateCreepAlerts() {
    // Only the last stretch of a lane raises the alarm.
    constexpr int kAlertNodes = 50;
    GVStage* scene = GVStage::current();
    engine::Node* world = scene ? scene->getStageLayer("gameplay") : nullptr;
    engine::Director* director = engine::Director::getInstance();
    engine::GLView* view = director->getOpenGLView();
    // One world transform for every enemy this frame: the container does
    // not move while the alerts are placed.
    const engine::Mat4 toWorld = world != nullptr ? world->getNodeToWorldTransform() : engine::Mat4();
    const engine::Size screen = view != nullptr ? view->getDesignResolutionSize() : engine::Size();
    for (const engine::Vector<GVUnit*>& list : enemyLists_) {
        for (GVUnit* unit : list) {
            if (unit->getAlertIcon() == nullptr) continue;
            // On a lane of 200 nodes the alert starts at node 151, the first above 200 - 50. On a
            // lane of 40 nodes the limit is -10, so every node from 0 on qualifies. With no
            // gameplay layer or no view the icons are hidden, which also keeps the code below from
            // using either one as null.
            if (world == nullptr || view == nullptr || !unit->isActive() || unit->isDead() ||
                unit->isInPathMargin() || unit->getWalkType() != GVUnit::WalkPath ||
                unit->getNodeIndex() <= unit->getLaneNodeCount() - kAlertNodes) {
                unit->hideOffscreenAlert();
                continue;
            }
            engine::Vec3 placed;
            // The fourth argument, 1, marks a point and not a direction, so that the container's
            // translation counts as well as its scale.
            toWorld.transformVector(unit->getPositionX(), unit->getPositionY(), 0.0f, 1.0f, &placed);
            const engine::Vec2 at(placed.x, placed.y);
            // Tested against the whole design resolution, borders included, while the icon is held
            // inside the safe area. A unit seen between the two therefore has no alert.
            if (at.x >= 0.0f && at.x <= screen.width && at.y >= 0.0f && at.y <= screen.height) {
                unit->hideOffscreenAlert();
                continue;
            }
            const engine::Vec2 edge =
                GVUtils::clampPointToRect(director->getSafeAreaRect(), at.x, at.y);
            unit->getAlertIcon()->setPosition(edge);
            if (GVGameObject* arrow = unit->getAlertArrow()) {
                // Measured from the icon to the unit, then negated and turned into degrees: a unit
                // straight to the right gives 0, one straight above gives -90.
                const float radians = std::atan2(at.y - edge.y, at.x - edge.x);
                arrow->setRotation(-radians * 180.0f / static_cast<float>(M_PI));
            }
            unit->showOffscreenAlert();
        }
    }
}

void GVLayerArmies::createHero() {
    // With a hero already set the call does nothing, so a repeated call cannot bring in a second
    // one.
    if (getHero() != nullptr) return;
    GVStage* scene = GVStage::current();
    if (scene == nullptr) return;
    // The first stage always brings the captain, whatever hero is equipped:
    // its lessons are written for him.
    const bool firstStage = scene->getWorldName() == "wasteland" && scene->getStageIndex() == 1;
    CardManager* cards = CardManager::getInstance();
    const std::string card = firstStage ? "card_epic_mad_marc" : cards->getEquippedHero();
    const std::string type = engine::valueAt(cards->getCardData(card), "unit").asString();
    if (type.empty()) {
        engine::log("Stage: the hero card \"%s\" names no unit; the stage has no hero",
                    card.c_str());
        return;
    }
    engine::Vec2 position = getDefaultHeroPosition();
    // Kept as a local because challengePosition below is a reference into it. The challenge
    // replaces the default position only when its entry is a map.
    const engine::ValueMap challenge = scene->getChallengeData();
    const engine::Value& challengePosition = engine::valueAt(challenge, "hero_position");
    if (challengePosition.getType() == engine::Value::Type::MAP) {
        position = GVUtils::vec2FromValueMap(challengePosition.asValueMap());
    }
    // A card level of 0 or less is raised to 1, so the unit is never asked for below level 1.
    GVUnit* unit = GVUnitFactory::getInstance()->createUnit(
        type, nullptr, 1, 0, 0, std::max(1, cards->getCardLevel(card)), position);
    if (unit == nullptr) return;
    unit->setSkillList(cards->getCardSkillsData(card, false));
    // The card rule of the unit's own set-up misses the first stage's
    // borrowed hero, which would then not be the stage's hero.
    unit->setHero(true);
    // Made before it was the hero, the unit fills its card's bar only now.
    unit->resetHealthBars();
    unit->updateHealthBars();
    setHero(unit);
    addToArmyList(unit);
    if (unit->getParent() == nullptr) addChild(unit);
    // A hero standing on the right half looks left, towards the road.
    if (convertToWorldSpace(position).x > engine::Director::getInstance()->getWinSize().width / 2) {
        unit->setFlippedX(true);
    }
}

// The counted flag set here is what makes removeUnit give the count back. Call it once per unit,
// as each call adds one to the count and one entry to the army list.
void GVLayerArmies::addCountedUnit(GVUnit* unit) {
    if (unit == nullptr) return;
    unit->setCounted(true);
    addToArmyList(unit);
    if (unit->getParent() == nullptr) addChild(unit);
    ++unitCounts_[unit->getName()];
}

// Squads share unitCounts_ with single units but are counted under their card key, one per squad
// whatever its size. The flag makes a second call for the same squad harmless.
void GVLayerArmies::countSquad(GVSquad* squad) {
    if (squad == nullptr || squad->isCounted()) return;
    squad->setCounted(true);
    ++unitCounts_[squad->getCardKey()];
}

void GVLayerArmies::uncountSquad(GVSquad* squad) {
    if (squad == nullptr || !squad->isCounted()) return;
    // Uncounted once: a second release would take the count of another
    // squad of the same card.
    squad->setCounted(false);
    uncount(unitCounts_, squad->getCardKey());
}

void GVLayerArmies::removeUnit(GVUnit* unit) {
    if (unit == nullptr) return;
    // The lists may hold the last references.
    unit->retain();
    if (unit->isCounted()) uncount(unitCounts_, unit->getName());
    // The army type picks the side to search, so it must agree with the list the unit is in. After
    // a change of army, moveUnitToOtherSide restores that agreement.
    eraseFromSide(unit->getArmyType() == 1 ? allyLists_ : enemyLists_, unit);
    if (getHero() == unit) setHero(nullptr);
    unit->removeFromParentAndCleanup(true);
    unit->release();
}

// Call this after the unit's army type has changed: the new type names the side to join, and the
// other side is the one to leave. Counts, parent and position stay as they are.
void GVLayerArmies::moveUnitToOtherSide(GVUnit* unit) {
    if (unit == nullptr) return;
    unit->retain();
    if (unit->getArmyType() == 1) {
        addAllyUnit(unit);
        eraseFromSide(enemyLists_, unit);
        // The alerts follow enemies only: one shown now would stay behind.
        unit->hideOffscreenAlert();
    } else {
        addEnemyUnit(unit);
        eraseFromSide(allyLists_, unit);
    }
    unit->release();
}

int GVLayerArmies::getUnitCount(const std::string& name) const {
    // Looked up with find, since operator[] would add an entry for every name asked about and
    // could not be used in a const method.
    const auto found = unitCounts_.find(name);
    return found == unitCounts_.end() ? 0 : found->second;
}

int GVLayerArmies::getTowerCount(const std::string& name) const {
    const auto found = towerCounts_.find(name);
    return found == towerCounts_.end() ? 0 : found->second;
}

void GVLayerArmies::flipUnitX(GVUnit* unit) {
    if (unit != nullptr) unit->setFlippedX(true);
}

namespace {

// A corpse still in an army list counts only while it acts: a skill will
// bring it back or spawn from it.
bool actsInPlay(GVGameObject* object) {
    if (object->hasLeftGame()) return false;
    // An object that is not a GVUnit counts as in play until it has left the game, as the corpse
    // rules below apply to units only.
    auto* unit = dynamic_cast<GVUnit*>(object);
    if (unit == nullptr || !unit->isDead()) return true;
    return unit->isSpawningOnDeath() || unit->isWaitingForRespawn() ||
           unit->getRespawnSkill() != nullptr;
}

}  // namespace

// Looks at the separately listed objects first, then at the enemy lists; allies are not looked at.
// Corpses count only as actsInPlay allows, which makes this stricter than hasListedEnemies.
bool GVLayerArmies::hasUnitsAlive() {
    dropGoneEntries();
    for (const GVWeak<GVGameObject>& enemy : getListedObjects()) {
        GVGameObject* unit = enemy.get();
        // The entries are weak references, so an object may be gone while its entry remains.
        if (unit == nullptr) continue;
        if (actsInPlay(unit)) return true;
    }
    for (const engine::Vector<GVUnit*>& list : enemyLists_) {
        for (GVUnit* unit : list) {
            if (actsInPlay(unit)) return true;
        }
    }
    return false;
}

// Any listed enemy counts here, corpses included, until it is taken out of its list. Each list has
// to be asked, since addToSide leaves empty ones for unused priorities.
bool GVLayerArmies::hasListedEnemies() const {
    for (const engine::Vector<GVUnit*>& list : enemyLists_) {
        if (!list.empty()) return true;
    }
    return false;
}

void GVLayerArmies::updatePathSegments(float dt) {
    getPathSegmentController().update<GVUnit>(dt);
}

// --- Spawning ---

GVUnit* GVLayerArmies::createUnitOnPath(const std::string& type, int64_t pathAndLane, int node,
                                          int army, int gems, int walkDirection, float x,
                                          float y) {
    // The path index sits in the low 32 bits and the lane index in the high 32: 0x0000000200000005
    // is lane 2 of path 5. A negative lane index is caught below before it can become a huge
    // size_t.
    const int pathIndex = static_cast<int>(pathAndLane & 0xffffffff);
    const int laneIndex = static_cast<int>(pathAndLane >> 32);
    const std::shared_ptr<GVPath> path = getPath(pathIndex);
    const GVLanePtr lane = path && laneIndex >= 0 ? path->getLane(static_cast<size_t>(laneIndex))
                                                  : nullptr;
    if (!lane || lane->empty()) {
        engine::log("GVLayerArmies: no lane %d on path %d for a \"%s\"", laneIndex, pathIndex,
                    type.c_str());
        return nullptr;
    }
    const int last = static_cast<int>(lane->size()) - 1;
    // Needs the check for an empty lane above, as last would otherwise be -1. On a lane of 10
    // nodes, node 12 becomes 9, and the node to head for is min(10, 9) = 9, so the index stays on
    // the lane.
    const int at = std::clamp(node, 0, last);
    // x and y both exactly 0 stand for "not given" and put the unit on its node. If either differs
    // from 0, the pair is used as the position.
    const engine::Vec2 start = (x == 0.0f && y == 0.0f) ? (*lane)[static_cast<size_t>(at)]
                                                        : engine::Vec2(x, y);
    GVUnit* unit = GVUnitFactory::getInstance()->createUnit(type, nullptr, army, gems,
                                                            walkDirection, 1, start);
    if (unit == nullptr) return nullptr;
    // The unit heads for the node after the one it stands on.
    unit->setPathPosition(gvDataPath{pathIndex, laneIndex, std::min(at + 1, last)});
    unit->updatePathMarginFlag();
    getPathSegmentController().registerUnit(unit);
    // The unit is on its path and registered with the segment controller, but not yet entered in
    // an army list here. spawnUnit and spawnUnitAt do that through addUnitToLayer.
    return unit;
}

void GVLayerArmies::startSpawnSkill(GVUnit* unit, const std::string& id) {
    // Only an entrance skill may run as the way a unit comes into play; any
    // other skill under that id is left alone.
    auto* entrance = dynamic_cast<GVUnitEntrance*>(unit->getSkill(id));
    // A null skill casts to null too, so it ends here and the unit comes into play without an
    // entrance.
    if (entrance == nullptr) return;
    unit->setEntrySkill(unit->getSkillBase(id));
    entrance->startEntrance();
}

GVUnit* GVLayerArmies::spawnUnit(const std::string& type, int64_t pathAndLane, int node,
                                   int army, int walkDirection, bool runSpawnSkill, int gems,
                                   float x, float y, bool withoutGold,
                                   const std::string& spawnSkillId) {
    GVUnit* unit = createUnitOnPath(type, pathAndLane, node, army, gems, walkDirection, x, y);
    if (unit == nullptr) return nullptr;
    if (withoutGold) unit->clearGold();
    // The entrance starts before the unit is added to its army list and the layer; spawnFreeUnit
    // does these two steps the other way round.
    if (runSpawnSkill) startSpawnSkill(unit, spawnSkillId);
    addUnitToLayer(unit);
    return unit;
}

// Scales the values the unit has now, so call it once per unit: a second call would multiply them
// again.
void GVLayerArmies::applyWaveMultipliers(GVUnit* unit) {
    GVStage* scene = GVStage::current();
    if (scene == nullptr) return;
    unit->setWalkSpeed(unit->getWalkSpeed() * scene->getWaveEnemySpeedMultiplier());
    const float health = scene->getWaveEnemyHealthMultiplier();
    if (health == 1.0f) return;
    // Maximum and current health are scaled alike, so a wounded unit keeps its share: 80 of 100 at
    // 1.5 becomes 120 of 150. Fractions are cut off, 33 at 1.5 giving 49, and a product beyond the
    // range of int is capped rather than overflowing.
    unit->setMaxHealth(engine::truncateSaturating<int>(static_cast<float>(unit->getMaxHealth()) * health));
    unit->setHealth(engine::truncateSaturating<int>(static_cast<float>(unit->getHealth()) * health));
    unit->resetHealthBars();
}

GVUnit* GVLayerArmies::spawnUnitAt(const std::string& type, int64_t pathAndLane, int node,
                                     int army, int walkDirection, float x, float y) {
    GVUnit* unit = createUnitOnPath(type, pathAndLane, node, army, 0, walkDirection);
    if (unit == nullptr) return nullptr;
    // Set after creation instead of being passed to createUnitOnPath, so that (0, 0) is taken here
    // as a real place. The path position still comes from the node.
    unit->setPosition(x, y);
    startSpawnSkill(unit, "spawn");
    // The unit may stand away from its node, so it is given its skill for returning to the path,
    // if it has one. This comes after the entrance has been started.
    if (GVSkill* walkBack = unit->getReturnToPathSkill()) unit->startOrQueueSkill(walkBack);
    addUnitToLayer(unit);
    return unit;
}

// Makes a level 1 unit and hands it back without calling addUnitToLayer, unlike the spawn methods.
GVGameObject* GVLayerArmies::createListedUnit(const std::string& type, int army,
                                              int walkDirection, const engine::Vec2& position) {
    return GVUnitFactory::getInstance()->createUnit(type, nullptr, army, 0, walkDirection, 1,
                                                    position);
}

// A free unit gets no path position and is not registered with the segment controller, so no lane
// has to exist for it.
GVUnit* GVLayerArmies::spawnFreeUnit(const std::string& type, int army, bool runSpawnSkill,
                                       int walkDirection, const std::string& spawnSkillId,
                                       int level, float x, float y) {
    GVUnit* unit = GVUnitFactory::getInstance()->createUnit(type, nullptr, army, 0, walkDirection,
                                                            level, engine::Vec2(x, y));
    if (unit == nullptr) return nullptr;
    addUnitToLayer(unit);
    if (runSpawnSkill) startSpawnSkill(unit, spawnSkillId);
    return unit;
}

void GVLayerArmies::killUnitsOfArmy(int army, bool withSwapped) {
    // A local list, so a death that changes the army lists does not disturb the loop below.
    engine::Vector<GVUnit*> units = getUnitsOfArmy(army);
    if (army != 3 && withSwapped) {
        // Adds those units of the opposing army that carry the "swap_army" modifier, so units that
        // changed sides die with the army asked for.
        for (GVUnit* unit : getUnitsWithModifier(getOpposingArmy(army), "swap_army")) {
            units.pushBack(unit);
        }
    }
    // No skill may veto these deaths.
    for (GVUnit* unit : units) {
        // Tested at each unit's turn and not while collecting, as an earlier death in this loop
        // may already have brought this one about.
        if (!unit->isDead()) unit->die(true, true, true, false);
    }
}

// --- Towers ---

void GVLayerArmies::addTower(GVTower* tower) {
    if (tower == nullptr) return;
    tower->setCounted(true);
    // The flag and the count belong together: removeTower lowers the count only for a tower with
    // the flag. Towers made by createHolders skip both and so take nothing from the card limits.
    addTowerUncounted(tower);
    ++towerCounts_[tower->getName()];
}

void GVLayerArmies::addTowerUncounted(GVTower* tower) {
    if (tower == nullptr) return;
    towers_.pushBack(tower);
    addChild(tower);
}

// Answers a copy of the list, so a caller can remove towers while looping over it.
engine::Vector<GVTower*> GVLayerArmies::getTowers() const { return towers_; }

// Towers that can equip the card dragged are marked until the drag ends.
void GVLayerArmies::highlightTowersForCard(const std::string& key) {
    for (GVTower* tower : towers_) {
        if (tower->canEquip(key)) tower->disableTower();
    }
}

void GVLayerArmies::clearTowerHighlights() {
    // Enables every tower, not just those that can equip the card, so no record of the marked ones
    // is needed.
    for (GVTower* tower : towers_) tower->enableTower();
}

void GVLayerArmies::removeTower(GVTower* tower) {
    if (tower == nullptr) return;
    // The list and the parent may hold the last references, and the tower is still used after
    // leaving the list.
    tower->retain();
    if (tower->isCounted()) uncount(towerCounts_, tower->getName());
    towers_.eraseObject(tower);
    tower->removeFromParentAndCleanup(true);
    tower->release();
}

// --- Holders ---

void GVLayerArmies::createHolders(const ValueVector& holders, const ValueVector& overrides) {
    const ValueMap& definitions = GameSettings::getInstance()->towersSettings;
    // Pre-built towers have their skills placed once every holder cache is
    // filled; the others placed theirs as they were built.
    std::vector<GVTower*> prebuiltTowers;
    // The index is the holder's identity: overrides name it in "tag" and the tower gets it as its
    // tag. Skipped entries still use up their index, so leaving one out of the data would shift
    // all those after it.
    for (size_t i = 0; i < holders.size(); ++i) {
        if (!isMapValue(holders[i])) continue;
        // A copy, so the type and skills of an override do not reach the caller's data.
        ValueMap data = holders[i].asValueMap();
        bool prebuilt = false;
        for (const Value& overrideValue : overrides) {
            if (!isMapValue(overrideValue)) continue;
            const ValueMap& entry = overrideValue.asValueMap();
            // The first override with a matching tag wins. One without a tag is passed over before
            // its value is read.
            if (!isPresent(entry, "tag") || valueAt(entry, "tag").asInt() != static_cast<int>(i))
                continue;
            data["type"] = valueAt(entry, "type");
            if (isPresent(entry, "skills")) data["skills"] = valueAt(entry, "skills");
            prebuilt = true;
            break;
        }
        const std::string type = valueAt(data, "type").asString();
        if (type == "dummy_holder") continue;
        const ValueMap& definition = engine::mapOf(valueAt(definitions, type));
        if (definition.empty()) {
            engine::log("Holder %zu: no tower definition \"%s\"; skipped", i, type.c_str());
            continue;
        }
        const Vec2 position = pointAt(valueAt(data, "position"));
        const Vec2 rally = pointAt(valueAt(data, "rally_point"));
        // The holder's own terrain goes before the layer's, and a holder that names no army
        // belongs to army 1.
        const int terrain =
            isPresent(data, "terrain") ? valueAt(data, "terrain").asInt() : getTerrainType();
        const int army = isPresent(data, "army") ? valueAt(data, "army").asInt() : 1;
        ValueMap towerData = GVUtils::mergeValueMaps(data, definition);
        if (prebuilt && isMapValue(valueAt(towerData, "soldiers"))) {
            towerData["soldiers"].asValueMap()["swap"] = false;
        }
        // Skipped holders get no cache, so a cache's place in the order need not equal its
        // holder's tag: with a dummy at index 0, the tower tagged 1 has the first cache added
        // here.
        addHolderCache(GVHolderCache::create(position));
        GVTower* tower = GVTowerFactory::getInstance()->createTower(type, towerData, terrain, army,
                                                                    position, rally);
        if (tower == nullptr) continue;
        tower->setTag(static_cast<int>(i));
        addTowerUncounted(tower);
        if (isPresent(data, "level")) tower->setSkillsLevel(valueAt(data, "level").asInt());
        if (prebuilt) {
            // A pre-built tower skips its construction phase. Only the
            // construction skill (type key "build") is one: a skill merely
            // named "build" stays.
            GVSkill* build = tower->getSkill("build");
            if (build != nullptr && build->getKey() == "build") {
                // The construction skill is taken off before the tower is told that building is
                // finished, so it no longer has that skill when onBuildFinished runs.
                tower->removeSkill(build);
                tower->onBuildFinished();
            }
            prebuiltTowers.push_back(tower);
        }
    }
    // Must stay outside the loop, as it needs the caches of all holders, and ahead of the ticks
    // below, which place the pre-built towers' skills.
    computeHolderCaches();
    for (GVTower* tower : prebuiltTowers) tower->tickSkillsPlaced();
}
