/*
 * Carries out the play of a card or power at a point on the stage, from the first check to the
 * cooldown. performActionAt asks whether the cast is allowed, lets a running tutorial lesson
 * refuse it, then casts, spends a power-up and consumes the card. castAt chooses by type among
 * units, squads, objects, projectiles, the hero's ultimate and towers, and most of these read the
 * card's definition and scale with its level. The last part runs the cooldown, where the ready
 * flag, the bar and its running action have to change together.
 */
#include "game/powers/GVPower.h"

#include <cmath>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionProgressTimer.h"
#include "engine/2d/ProgressTimer.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/Log.h"
#include "engine/base/ValueLookup.h"
#include "engine/text/Label.h"
#include "game/bullets/GVBullet.h"
#include "game/bullets/GVBulletFactory.h"
#include "game/core/GVGameplayActions.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/level/GVPath.h"
#include "game/meta/CardManager.h"
#include "game/meta/GameTutorial.h"
#include "game/meta/PowerUpInventory.h"
#include "game/objects/GVCommonObject.h"
#include "game/objects/GVCommonObjectFactory.h"
#include "game/powers/GVPowerControllerReinforcement.h"
#include "game/settings/GameSettings.h"
#include "game/skillcore/GVSkill.h"
#include "game/units/GVSquad.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"
#include "game/units/GVUnitFactory.h"
#include "game/uikit/GVUITooltip.h"
#include "game/uikit/GVUtils.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;
using engine::mapOf;
using engine::valueAt;
using engine::vectorOf;

namespace {

constexpr int kSquadSpreadAngle = 120;
// Over the portrait, the frames and the cooldown veil.
constexpr int kPowerUpCounterZ = 20;

// A key that is present but holds an empty value counts as absent.
bool has(const ValueMap& map, const char* key) {
    return valueAt(map, key).getType() != Value::Type::NONE;
}

void errorFeedback(GVStage* scene, const Vec2& point) {
    if (scene == nullptr) return;
    scene->createTopObject("error_feedback", point.x, point.y);
    scene->playSound("vl_sfx_outofreach_op-004_v1");
}

}  // namespace

// Other kinds of action are turned down without feedback, so the caller can tell that nothing was
// played.
bool GVPower::performActionAt(int actionType, const ValueMap& /*params*/, const Vec2& point) {
    if (actionType != GVGameplayActions::Power) return false;
    return performActionAt(point);
}

// The point is a copy that canCastAt and the lesson may move, and every later step uses the moved
// point. Nothing is spent or consumed until both have agreed. castAt returns nothing, so true
// means that the play was accepted.
bool GVPower::performActionAt(Vec2 point) {
    GVStage* scene = GVStage::current();
    // Reset on each try, so the flag speaks for the latest play and not for an earlier refusal.
    lessonRefusedPlay = false;
    if (!canCastAt(point)) {
        errorFeedback(scene, point);
        return false;
    }
    // Every way of playing a card (a drop, a click, a key) then asks the
    // running lesson, which may snap a play near its target onto the target.
    // Mended: not isBlockingPlay, which the tactic and keg steps keep on while awaiting this drop.
    GameTutorial* tutorial = GameTutorial::getInstance();
    lessonRefusedPlay = scene != nullptr && scene->isTutorial() && tutorial->isActive() &&
                        !tutorial->onPlayCard(point, powerId);
    if (lessonRefusedPlay) {
        errorFeedback(scene, point);
        return false;
    }
    castAt(point);
    spendPowerUp();
    const Value& confirm = valueAt(getData(), "show_confirm");
    // The mark is shown unless the definition turns it off; a missing key means yes.
    const bool showConfirm = confirm.getType() == Value::Type::NONE || confirm.asBool();
    if (showConfirm && scene != nullptr) scene->createDecalObject("confirm_feedback", point.x, point.y);
    consume();
    return true;
}

void GVPower::initPowerUp() {
    const ValueMap& definition = getData();
    powerUpId = PowerUpInventory::getInstance()->getPowerUpId(valueAt(definition, "power_up_type").asString());
    infinite = valueAt(definition, "infinite").asBool();
    if (!isConsumable()) return;
    const engine::Size size = getContentSize();
    // The count sits 18 units in from the right and top edges: on a card of 100 by 140 its centre
    // is at (82, 122).
    powerUpCounter = GVUtils::createLabel(
        std::to_string(PowerUpInventory::getInstance()->getPowerUpAmount(powerUpId)),
        GVUtils::getFontPath("Freeroad Regular.ttf"), 22, engine::Color3B::WHITE, engine::Size(),
        size.width - 18.0f, size.height - 18.0f, 0.5f, 0.5f);
    if (powerUpCounter == nullptr) return;
    powerUpCounter->enableOutline(engine::Color4B::BLACK, 2);
    addChild(powerUpCounter, kPowerUpCounterZ);
}

void GVPower::spendPowerUp() {
    if (!isConsumable()) return;
    PowerUpInventory* inventory = PowerUpInventory::getInstance();
    inventory->addPowerUpAmount(powerUpId, -1);
    // Reads the amount back from the inventory, so the label shows what is really held. The
    // spending itself does not depend on the label.
    if (powerUpCounter != nullptr) powerUpCounter->setString(std::to_string(inventory->getPowerUpAmount(powerUpId)));
}

// The base refuses just one case, a hero's ultimate with no hero ready for it. The point comes by
// reference so that an override can correct it before the cast.
bool GVPower::canCastAt(Vec2& /*point*/) {
    if (type == HeroUltimate) return heroReadyForUltimate() != nullptr;
    return true;
}

void GVPower::castAt(Vec2 point) {
    switch (type) {
        case Unit: castUnit(point); break;
        case Squad: castSquad(point); break;
        case Objects: castObjects(point); break;
        case Projectile: castProjectile(point); break;
        case HeroUltimate: castHeroUltimate(point); break;
        case 5:
        case 6:
        case 7:
        case TowerAddOn: buildTowerAt(point.x, point.y); break;
        default: break;
    }
    // Runs after each type of cast, including a type with no case above.
    if (hasCooldown) startCooldown(cooldownTime, 100.0f);
}

void GVPower::castUnit(Vec2 point) {
    const ValueMap& definition = getData();
    const std::string unitKey = valueAt(definition, "unit").asString();
    // A missing direction reads as 0.
    const int walkDirection = valueAt(definition, "walk_direction").asInt();
    GVUnit* unit = GVUnitFactory::getInstance()->createUnit(unitKey, nullptr, getArmyType(), 0,
                                                            walkDirection, level, point);
    if (unit == nullptr) {
        engine::log("Card %s: no unit \"%s\" to bring", powerId.c_str(), unitKey.c_str());
        return;
    }
    // The card's skills go in before the unit joins the layer and before "spawn" is looked up, so
    // a spawn skill that the card brings can be found.
    unit->setSkillList(CardManager::getInstance()->getCardSkillsData(powerId, false));
    GVStage* scene = GVStage::current();
    GVLayerEntities* entities = scene ? scene->getLayerEntities() : nullptr;
    if (entities == nullptr) return;
    // A unit dropped off the path is told to walk back to it, unless the definition says that it
    // does not stand away from it.
    if (!valueAt(definition, "not_is_away_from_path").asBool()) {
        unit->setRejoinPath(true);
        unit->walkOnPath(25, 0, false, 50, false, false);
    }
    // A limit below 1 means that the card has none, so its units need no counting.
    if (quantityLimit < 1) {
        entities->addUnitToLayer(unit);
    } else {
        entities->addCountedUnit(unit);
    }
    // Started last, when the unit has its skills and is in the layer.
    if (GVSkill* spawn = unit->getSkill("spawn")) spawn->start();
}

void GVPower::castSquad(Vec2 point) {
    // The squad stays on the map with its soldiers: each soldier holds its
    // squad, and the last one to leave takes the squad with it. A squad with
    // no soldiers would be a card paid for nothing.
    const ValueMap& definition = getData();
    // A copy, because the next line changes it and the definition has to stay as it was for the
    // next cast.
    ValueMap config = mapOf(valueAt(definition, "squad"));
    config["destroy_if_empty"] = false;
    GVSquad* squad = GVSquad::create(config, point);
    GVStage* scene = GVStage::current();
    GVLayerEntities* entities = scene ? scene->getLayerEntities() : nullptr;
    if (squad == nullptr || entities == nullptr) return;
    squad->setCardKey(powerId);
    squad->setCounted(quantityLimit > 0);
    // "units" names each soldier and wins when it is not empty. Otherwise "unit" is repeated
    // "count" times, or 3 times without a count: a "unit" alone gives three soldiers of the same
    // kind.
    ValueVector names = vectorOf(valueAt(definition, "units"));
    if (names.empty() && has(definition, "unit")) {
        const int count = has(definition, "count") ? valueAt(definition, "count").asInt() : 3;
        for (int i = 0; i < count; ++i) names.emplace_back(valueAt(definition, "unit"));
    }
    const ValueVector skills = CardManager::getInstance()->getCardSkillsData(powerId, false);
    for (const Value& name : names) {
        GVUnit* unit = GVUnitFactory::getInstance()->createUnit(name.asString(), nullptr, 1, 0, 0,
                                                                level, point);
        // A name that cannot be made costs the squad one soldier and not the whole cast.
        if (unit == nullptr) continue;
        // Soldiers of a squad card count under the card, so its limit holds.
        unit->setName(powerId);
        unit->setSkillList(skills);
        squad->addUnit(unit);
        if (quantityLimit > 0) {
            entities->addCountedUnit(unit);
        } else {
            entities->addUnitToLayer(unit);
        }
    }
    if (squad->getUnits().empty()) {
        engine::log("Card %s: its squad has no soldiers", powerId.c_str());
        return;
    }
    entities->addChild(squad);
    // Each soldier on a place of its own around the point, as every squad
    // spreads its soldiers.
    squad->distributeUnits(point, kSquadSpreadAngle, Vec2::ZERO, false, true, true);
}

// "object" may be one map or a list of maps; entries of another type are passed over.
void GVPower::castObjects(Vec2 point) {
    const Value& objects = valueAt(getData(), "object");
    if (objects.getType() == Value::Type::MAP) {
        createPowerObject(objects.asValueMap(), point);
        return;
    }
    for (const Value& entry : vectorOf(objects)) {
        if (entry.getType() == Value::Type::MAP) createPowerObject(entry.asValueMap(), point);
    }
}

// Builds the object in stages: computed stats go in first, then the card's upgrades, and the
// result is resolved for the level. The map is taken by value, so these changes do not reach the
// definition.
void GVPower::createPowerObject(ValueMap objectData, Vec2 point) {
    const ValueMap& definition = getData();
    if (has(definition, "stats_data")) {
        const ValueMap& stats = mapOf(valueAt(definition, "stats_data"));
        objectData["stats_data"] = GameSettings::computeStatValues(stats, level, false);
        // The definition can also carry "items" to be merged into the object's data, level by
        // level of the nested maps.
        if (valueAt(stats, "items_merge_inside").asBool()) {
            objectData = GVUtils::mergeValueMapsInside(mapOf(valueAt(stats, "items")), objectData);
        }
    }
    const ValueVector skills = CardManager::getInstance()->getCardSkillsData(powerId, false);
    applyCardUpgrades(objectData, skills);
    // The factory gets the resolved map, but the offset and the layer below are read from
    // objectData, so upgrades can change them while resolving does not.
    ValueMap resolved = GameSettings::getInstance()->resolveDefinition(objectData, level);
    Vec2 offset;
    if (has(objectData, "offset_location")) {
        offset = GVUtils::vec2FromValueMap(mapOf(valueAt(objectData, "offset_location")));
    }
    // The offset moves the object and not its target: a cast at (100, 50) with an offset of (0,
    // 20) puts the object at (100, 70), aimed at (100, 50).
    GVCommonObject* object = GVCommonObjectFactory::getInstance()->createObject(
        resolved, engine::Vec2(point.x + offset.x, point.y + offset.y),
        GVTarget::createWithPosition(point, false), nullptr);
    if (object == nullptr) {
        engine::log("Card %s: its object could not be made", powerId.c_str());
        return;
    }
    engine::Node* layer = GVUtils::getLayerByName(valueAt(objectData, "layer").asString());
    // Falls back on the entities layer when the named one is not found.
    if (layer == nullptr) {
        GVStage* scene = GVStage::current();
        layer = scene ? scene->getStageLayer("entities") : nullptr;
    }
    if (layer != nullptr) layer->addChild(object);
    for (const Value& entry : skills) {
        const std::string key = valueAt(mapOf(entry), "key").asString();
        // A card skill that this object does not have is passed over, since one list serves all of
        // the card's objects.
        if (GVSkill* skill = object->getSkill(key)) skill->applyUnlock();
    }
    // A limited card's reinforcements count against its limit as one squad
    // under the card's id, with the card's skills and level.
    auto* reinforcement = dynamic_cast<GVPowerControllerReinforcement*>(object);
    GVSquad* squad = reinforcement ? reinforcement->getSquad() : nullptr;
    if (quantityLimit > 0 && squad != nullptr) {
        squad->setName(powerId);
        squad->setCardKey(powerId);
        squad->setUnitsSkillList(skills);
        if (GVStage* scene = GVStage::current(); scene && scene->getLayerEntities()) {
            scene->getLayerEntities()->countSquad(squad);
        }
        squad->setUnitsLevel(level);
    }
}

// Merges into the data, in the order of the skill list, the upgrade that each skill unlocks, so a
// later upgrade works on the result of the earlier ones. Data stays untouched when the card has no
// upgrade table.
void GVPower::applyCardUpgrades(ValueMap& data, const ValueVector& skills) const {
    const ValueMap& unlockable = mapOf(valueAt(getOriginalData(), "objects_unlockable_skills"));
    if (unlockable.empty()) return;
    const bool inside = valueAt(unlockable, "merge_inside").asBool();
    for (const Value& entry : skills) {
        const Value& upgrade = valueAt(unlockable, valueAt(mapOf(entry), "key").asString());
        // The table holds the "merge_inside" flag beside the upgrades, so anything that is not a
        // map is skipped.
        if (upgrade.getType() != Value::Type::MAP) continue;
        data = inside ? GVUtils::mergeValueMapsInside(upgrade.asValueMap(), data)
                      : GVUtils::mergeValueMapsById(upgrade.asValueMap(), data);
    }
}

// Works out two points: where the projectile lands, which may be moved onto a path, and where it
// starts, which is based on the played point. Upgrades are merged first, so they can change both.
void GVPower::castProjectile(Vec2 point) {
    const ValueMap& definition = getData();
    ValueMap bulletData = mapOf(valueAt(definition, "proyectile"));
    applyCardUpgrades(bulletData, CardManager::getInstance()->getCardSkillsData(powerId, false));
    GVStage* scene = GVStage::current();
    Vec2 target = point;
    if (valueAt(bulletData, "destiny_center_path").asBool() && scene != nullptr) {
        const gvDataPath nearest = scene->findNearestPathNode(point, 10, false, 25, false, true);
        // With no path node near enough, the played point remains the target.
        if (nearest.isValid()) {
            target = scene->getPathNodePosition(nearest.path, nearest.subpath, nearest.node);
        }
    }
    Vec2 start = point;
    if (valueAt(bulletData, "from_sky").asBool()) {
        // Starts 50 units more than a window's height above the played point: with a window 768
        // high, a play at y 200 starts at y 1018.
        start.y += engine::Director::getInstance()->getWinSize().height + 50.0f;
    }
    if (has(bulletData, "init_position_offset")) {
        start += GVUtils::vec2FromValueMap(mapOf(valueAt(bulletData, "init_position_offset")));
    }
    if (has(definition, "stats_data")) {
        const ValueMap& statsData = mapOf(valueAt(definition, "stats_data"));
        const ValueMap stats = GameSettings::computeStatValues(statsData, level, false);
        bulletData["stats_data"] = statsData;
        bulletData["level"] = level;
        // Old damage values are removed first, so that a fixed damage and a range from different
        // sources cannot stand side by side. A computed "damage" wins; without it the range is
        // used.
        bulletData.erase("damage");
        bulletData.erase("damage_min");
        bulletData.erase("damage_max");
        if (has(stats, "damage")) {
            bulletData["damage"] = valueAt(stats, "damage").asInt();
        } else {
            bulletData["damage_min"] = valueAt(stats, "damage_min").asInt();
            bulletData["damage_max"] = valueAt(stats, "damage_max").asInt();
        }
    }
    GVBullet* bullet = GVBulletFactory::getInstance()->createBullet(
        bulletData, start, GVTarget::createWithPosition(target, false), nullptr, level);
    if (bullet == nullptr) {
        engine::log("Card %s: its projectile could not be made", powerId.c_str());
        return;
    }
    if (scene != nullptr) scene->addToTopLayer(bullet, 0);
}

void GVPower::castHeroUltimate(Vec2 point) {
    // The event carries the address of a local variable, so a listener has to read or copy the
    // point before the dispatch returns.
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("gv_hero_ultimate",
                                                                               &point);
}

// Gives the hero only if it is alive, still on the stage and has an "ultimate" skill that can
// start now. canCastAt and startHeroUltimateAt both ask here, so they apply the same conditions.
GVUnit* GVPower::heroReadyForUltimate() {
    GVStage* scene = GVStage::current();
    GVLayerEntities* entities = scene ? scene->getLayerEntities() : nullptr;
    GVUnit* hero = entities ? entities->getHero() : nullptr;
    if (hero == nullptr || hero->isDead() || hero->isRemoved()) return nullptr;
    GVSkill* ultimate = hero->getSkill("ultimate");
    if (ultimate == nullptr || !ultimate->canStart()) return nullptr;
    return hero;
}

bool GVPower::startHeroUltimateAt(const Vec2& point) {
    GVUnit* hero = heroReadyForUltimate();
    if (hero == nullptr) return false;
    // Needs no null check, because the hero was returned on the strength of this skill.
    GVSkill* ultimate = hero->getSkill("ultimate");
    // Set before the start, so the skill has its target when it begins.
    ultimate->setActionTarget(GVTarget::createWithPosition(point, false));
    ultimate->start();
    return true;
}

void GVPower::setReady() {
    ready = true;
    if (readyMark) readyMark->setVisible(true);
}

void GVPower::clearReady() {
    ready = false;
    if (readyMark) readyMark->setVisible(false);
}

// Empties the bar from the given percentage to 0 in the given time and then makes the power ready.
// The percentage lets a shortened cooldown begin part of the way down.
void GVPower::startCooldown(float seconds, float fromPercent) {
    clearReady();
    if (cooldownBar == nullptr) return;
    // Drops the sequence of an earlier cooldown as well, so its ending cannot make the power ready
    // too soon.
    cooldownBar->stopAllActions();
    cooldownBar->setVisible(true);
    cooldownAction = engine::ProgressFromTo::create(seconds, fromPercent, 0.0f);
    cooldownBar->runAction(engine::Sequence::create(
        cooldownAction, engine::CallFunc::create([this] { endCooldown(); }), nullptr));
}

void GVPower::endCooldown() {
    setReady();
    // The action is over; null tells reduceCooldown that there is nothing left to shorten.
    cooldownAction = nullptr;
    if (cooldownBar) cooldownBar->setVisible(false);
}

GVPower::GVPower() = default;
GVPower::~GVPower() = default;

void GVPower::setTooltip(GVUITooltip* value) { tooltip.reset(value); }

void GVPower::closeTooltip() {
    if (!tooltip) return;
    // Taken before the reset below, and the callback holds this pointer and not the power, so
    // hiding can finish after the power has let go of the tooltip.
    GVUITooltip* open = tooltip.get();
    // The callback runs as an action of the tooltip, so it dies with it.
    open->hide(true, [open] { open->setVisible(false); });
    tooltip.reset();
}

// Replaces the running cooldown with a shorter one. Does nothing when the power is ready or no
// cooldown action is running.
void GVPower::reduceCooldown(float seconds) {
    if (ready || !hasCooldown || cooldownBar == nullptr || cooldownAction == nullptr) return;
    const float percent = cooldownBar->getPercentage();
    const float duration = cooldownAction->getDuration();
    if (duration <= 0.0f) return;
    // Both results are cut to whole seconds. For a 20-second cooldown begun at 100 percent, with
    // the bar at 55, 11 seconds are left; taking off 4.5 gives 6.5, cut to 6, and the bar goes on
    // from 30 percent.
    const float left = std::trunc(duration - (100.0f - percent) * duration / 100.0f);
    // A cut longer than the time left gives 0, and startCooldown still runs, so the power becomes
    // ready by the usual way.
    const float rest = std::max(0.0f, std::trunc(left - seconds));
    // The percentage and duration were read above, before the action that supplied them is
    // stopped.
    cooldownBar->stopAllActions();
    cooldownAction = nullptr;
    startCooldown(rest, 100.0f * rest / duration);
}
