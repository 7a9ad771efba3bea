// Tower cards: the ghost that follows the finger snapped to the build grid,
// and the tower the card builds where it is dropped.

#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/Log.h"
#include "engine/base/ValueLookup.h"
#include "game/core/GVGameplayActions.h"
#include "game/core/GVStage.h"
#include "game/level/GVHolderCache.h"
#include "game/level/GVLayerEntities.h"
#include "game/meta/CardManager.h"
#include "game/meta/GameTutorial.h"
#include "game/objects/GVCommonObject.h"
#include "game/objects/GVCommonObjectFactory.h"
#include "game/powers/GVPowerCard.h"
#include "game/powers/GVPowerController.h"
#include "game/settings/GameSettings.h"
#include "game/towers/GVTower.h"
#include "game/towers/GVTowerFactory.h"
#include "game/towers/TowerGhost.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/focus/GVFocusController.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using engine::mapOf;
using engine::valueAt;

namespace {

// The ghost keeps showing its last usable spot while the finger stays
// closer than this to it.
constexpr float kKeepSpotDistance = 15.0f;
// Absorbs the rounding of the conversions between the layers.
constexpr float kKeepSpotMargin = 1e-3f;

// Returned by value, so each caller works on its own copy. createTowerGhost treats an empty map as
// a tower the settings do not have.
ValueMap towerDefinition(const std::string& key) {
    return mapOf(valueAt(GameSettings::getInstance()->towersSettings, key));
}

// Presence is what counts, not the value: a "custom_range" entry of any type but NONE, even one
// holding false, switches the ghost to its own range display.
bool hasCustomRange(const ValueMap& definition) {
    return valueAt(definition, "custom_range").getType() != Value::Type::NONE;
}

// How far from an empty build spot's centre a dropped card still takes it:
// about the size of the ring the player aims at.
constexpr float kHolderReach = 30.0f;

// The empty build spot (a holder) nearest the map point within reach, or
// null. A holder takes its own footprint of the build grid, so the grid
// alone refuses a tower on it.
GVTower* holderNear(const Vec2& mapPoint) {
    GVStage* scene = GVStage::current();
    GVLayerEntities* entities = scene ? scene->getLayerEntities() : nullptr;
    if (entities == nullptr) return nullptr;
    GVTower* nearest = nullptr;
    // Starting from the reach makes it the limit as well as the first best. The comparison is
    // strict, so a holder exactly 30 away is not taken, and of two equally near the earlier in the
    // list wins. With holders at 12 and 20, the one at 12 is returned.
    float best = kHolderReach;
    for (GVTower* tower : entities->getTowers()) {
        if (tower == nullptr || tower->isRemoved() || tower->getName() != "holder") continue;
        const float distance = tower->getRangeCenter().distance(mapPoint);
        if (distance < best) {
            best = distance;
            nearest = tower;
        }
    }
    return nearest;
}

}  // namespace

void GVPowerCard::createTowerGhost() {
    const ValueMap definition = towerDefinition(towerKey);
    if (definition.empty()) {
        // The log does not end the method: the offset falls back to zero and the ghost is still
        // asked for. It may come back null, which the other ghost methods check for.
        engine::log("Card %s: no tower \"%s\" in the tower settings", powerId.c_str(),
                    towerKey.c_str());
    }
    const Value& offset = valueAt(definition, "position_offset");
    ghostOffset = offset.getType() == Value::Type::MAP ? GVUtils::vec2FromValueMap(offset.asValueMap())
                                                       : Vec2::ZERO;
    towerGhost = TowerGhost::createForPlacement(definition, level);
    // The card keeps its own reference because the ghost leaves the top layer and enters it again;
    // without it, removeTowerGhost would drop the layer's reference and could free the ghost.
    if (towerGhost) towerGhost->retain();
}

// True when a lesson is waiting for a tower drop and the point misses its target; with no such
// lesson nothing is refused. The shift is added after the conversion, so it is measured in the
// decals layer's units.
bool GVPowerCard::lessonRefusesTower(const Vec2& world, const Vec2& shift) {
    GameTutorial* lessons = runningLessons();
    if (lessons == nullptr || !lessons->isWaitingTowerDrop()) return false;
    GVStage* scene = GVStage::current();
    engine::Node* decals = scene ? scene->getStageLayer("decals") : nullptr;
    const Vec2 point = (decals ? decals->convertToNodeSpace(world) : world) + shift;
    return !lessons->isTouchOnTarget(point);
}

// The ghost outlives its time on the map, so its parent, not the pointer alone, tells whether it
// is being shown.
bool GVPowerCard::isGhostOnMap() const { return towerGhost && towerGhost->getParent(); }

// Takes the pointer both as a view point and as a world point. The first call with a detached
// ghost puts it on the map without judging the spot; later calls decide between a usable spot, the
// last one kept, and a refusal.
void GVPowerCard::updateTowerGhost(float viewX, float viewY, float worldX, float worldY) {
    GVStage* scene = GVStage::current();
    engine::Node* top = scene ? scene->getStageLayer("top") : nullptr;
    if (towerGhost == nullptr || top == nullptr) return;
    Vec2 view(viewX, viewY);
    Vec2 lessonShift;
    if (GVFocusController::getInstance()->getInputMode() == GVFocusController::kInputTouch) {
        // View y points down: the target stands the offset below the finger.
        view += dragOffset;
        // The lesson's point is built from worldX and worldY, which the shift of the view point
        // above does not touch, so it gets its own correction.
        lessonShift = -dragOffset;
    }
    const Vec2 world = engine::Director::getInstance()->convertToGL(view);
    engine::Node* map = scene->getStageLayer("background");
    // Two spaces are in use from here on: mapPoint (background layer) serves the build grid and
    // the range centre, while inLayer (top layer) places the ghost itself. They must not be mixed.
    const Vec2 mapPoint = map ? map->convertToNodeSpace(world) : world;
    const Vec2 inLayer = top->convertToNodeSpace(world);
    const bool customRange = hasCustomRange(towerGhost->getData());
    GVGameplayActions::getInstance()->setKeepMenus(true);

    if (!isGhostOnMap()) {
        scene->addToTopLayer(towerGhost, 0);
        towerGhost->setUpdatesSkills(true);
        // Looked up once and kept, since the skill belongs to the card's tower key.
        if (mainSkill.empty()) mainSkill = TowerGhost::findMainSkill(towerDefinition(towerKey));
        towerGhost->setRangeCenter(mapPoint);
        towerGhost->setPosition(ghostOffset + inLayer);
        if (customRange) {
            towerGhost->setCustomRangeDisabled(false);
        } else {
            towerGhost->showSkillRange(mainSkill, level);
        }
    } else {
        // Vec2::ZERO stands for "no spot", here and in lastValidPoint.
        const Vec2 spot = buildSpotAt(mapPoint);
        // The tower lessons accept their own target only.
        const bool refused = lessonRefusesTower(Vec2(worldX, worldY), lessonShift);
        bool valid = false;
        if (!refused && spot != Vec2::ZERO) {
            // This stores the pointer's place, not the snapped spot. With the last good point at
            // (100, 50), a pointer at (110, 50) is 10 away and keeps the spot, while (116, 50)
            // loses it. The keeping branch leaves the point alone, so small steps cannot stretch
            // the distance.
            lastValidPoint = inLayer;
            towerGhost->setRangeCenter(spot);
            towerGhost->setPosition(ghostOffset + inLayer);
            valid = true;
        } else if (!refused && lastValidPoint != Vec2::ZERO &&
                   lastValidPoint.distance(inLayer) < kKeepSpotDistance - kKeepSpotMargin) {
            valid = true;  // the ghost stays on the spot it showed
        }
        if (valid) {
            if (customRange) {
                towerGhost->setCustomRangeDisabled(false);
            } else {
                // Set on each valid update, because a refused one in between swaps the circles and
                // the hue.
                scene->setRangeCircleKinds("range", "range_min");
                towerGhost->setTargetHue(0.3f);
            }
        } else {
            // Forgetting the point means that after a refusal the ghost needs a usable spot again;
            // coming back near the old one is not enough.
            lastValidPoint = Vec2::ZERO;
            if (customRange) {
                towerGhost->setCustomRangeDisabled(true);
            } else {
                scene->setRangeCircleKinds("red_color", "range_min_red");
                towerGhost->setTargetHue(0.0f);
            }
            towerGhost->setRangeCenter(mapPoint);
            towerGhost->setPosition(ghostOffset + inLayer);
        }
        // Reads the centre back from the ghost, since a kept spot differs from mapPoint.
        scene->showGhostRange(true, towerGhost->getRangeCenter());
    }
    // Repeated on each move at little cost: dimHand returns at once when the hand is already
    // dimmed.
    if (GVPowerController* controller = hand()) controller->dimHand(true, 1.0f);
}

// Undoes updateTowerGhost. The menus flag is cleared before the null check, so it is reset even
// for a card without a ghost. The ghost is detached, not destroyed, and can be shown again.
void GVPowerCard::removeTowerGhost() {
    GVGameplayActions::getInstance()->setKeepMenus(false);
    if (towerGhost == nullptr) return;
    if (towerGhost->getParent()) towerGhost->removeFromParentAndCleanup(false);
    towerGhost->setUpdatesSkills(false);
    if (hasCustomRange(towerGhost->getData())) {
        towerGhost->hideCustomRange();
        return;
    }
    if (GVStage* scene = GVStage::current()) {
        scene->hideRange();
        scene->clearShowAffectedModifiers();
    }
}

// The grid is asked first and a holder is the fallback. If the grid refuses a point 20 from a
// holder's centre, that centre is returned; at 35 the answer is ZERO.
Vec2 GVPowerCard::buildSpotAt(const Vec2& mapPoint) const {
    GVStage* scene = GVStage::current();
    if (scene == nullptr) return Vec2::ZERO;
    const Vec2 cell = scene->findTowerPosition(mapPoint);
    if (cell != Vec2::ZERO) return cell;
    GVTower* holder = holderNear(mapPoint);
    return holder ? holder->getRangeCenter() : Vec2::ZERO;
}

void GVPowerCard::buildTowerAt(float x, float y) {
    GVStage* scene = GVStage::current();
    GVLayerEntities* entities = scene ? scene->getLayerEntities() : nullptr;
    if (entities == nullptr) return;
    // A tower built on an empty build spot takes its place: the spot and
    // its ring go, and its footprint passes to the tower.
    GVTower* holder = holderNear(Vec2(x, y));
    // A spot that buildSpotAt took from a holder is its exact centre, so the distance is 0. The
    // tolerance of 1 spares a holder that is merely near: one 20 away from a grid cell is found by
    // holderNear but stays.
    if (holder != nullptr && holder->getRangeCenter().distance(Vec2(x, y)) < 1.0f) holder->destroyTower();
    const ValueMap effect = GameSettings::getInstance()->getDefinition("fx_upgrade_tower", 1);
    if (GVCommonObject* object = GVCommonObjectFactory::getInstance()->createObject(
            effect, engine::Vec2(x, y), nullptr, nullptr)) {
        scene->addToEntitiesLayer(object, 0);
    }
    // One cache per point: building again on the same spot keeps the one already there.
    if (entities->findHolderCacheAt(x, y) == nullptr) {
        GVHolderCache* cache = GVHolderCache::create(Vec2(x, y));
        entities->fillHolderCache(cache);
        entities->addHolderCache(cache);
    }
    GVTower* tower = GVTowerFactory::getInstance()->createTower(
        towerKey, towerDefinition(towerKey), entities->getTerrainType(), 1, Vec2(x, y), Vec2::ZERO);
    if (tower == nullptr) {
        engine::log("Card %s: the tower \"%s\" could not be built", powerId.c_str(),
                    towerKey.c_str());
        return;
    }
    tower->setGoldSpent(cost);
    // The card's level goes to the skills here and to the attached and own units below.
    tower->setSkillsLevel(level);
    tower->setCardUnlocks(CardManager::getInstance()->getCardSkillsData(powerId, true));
    tower->setCardKey(powerId);
    // The attached list holds general game objects, so those that are not units are passed over.
    for (GVGameObject* attached : tower->getAttachedUnits()) {
        if (auto* unit = dynamic_cast<GVUnit*>(attached)) unit->setLevel(level, level);
    }
    for (GVUnit* unit : tower->getUnits()) {
        unit->setLevel(level, level);
    }
    if (quantityLimit > 0) {
        entities->addTower(tower);
    } else {
        entities->addTowerUncounted(tower);
    }
    // Announced last, so that whoever reacts finds the tower with its cost, levels and card key
    // set and already among the entities.
    scene->onTowerBuilt(tower);
    getEventDispatcher()->dispatchCustomEvent("vl_event_build_tower", tower);
}
