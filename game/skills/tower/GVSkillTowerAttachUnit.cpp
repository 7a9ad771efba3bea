#include "game/skills/tower/GVSkillTowerAttachUnit.h"

#include <string>

#include "engine/2d/Layer.h"
#include "engine/2d/Sprite.h"
#include "game/core/GVStage.h"
#include "game/skillcore/GVSkillAnimationReads.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/towers/GVTower.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"
#include "game/units/GVUnitFactory.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using skill_animation::mapAt;
using skill_animation::stringAt;
using skill_record::get;
using skill_record::has;

namespace {

constexpr int kDefaultFormationWidth = 50;

}  // namespace

VELMORA_DEFINE_SKILL_CREATE(GVSkillTowerAttachUnit)

GVTower* GVSkillTowerAttachUnit::getTower() const { return dynamic_cast<GVTower*>(getOwner()); }

bool GVSkillTowerAttachUnit::countIsShared() const {
    GVTower* tower = getTower();
    return tower != nullptr && has(tower->getData(), "unit_max");
}

bool GVSkillTowerAttachUnit::init(GVGameObject* owner, ValueMap record) {
    if (!GVSkill::init(owner, std::move(record))) return false;
    attachedCount = 0;
    GVTower* tower = getTower();
    unitMax = countIsShared() ? get(tower->getData(), "unit_max").asInt()
                              : skill_record::intOr(data, "unit_max", 0);
    const Value& sprites = get(data, "spawn_sprites");
    if (tower != nullptr && skill_record::isList(sprites)) {
        for (const Value& entry : sprites.asValueVector()) {
            if (!skill_record::isMap(entry)) continue;
            const ValueMap& record = entry.asValueMap();
            engine::Sprite* sprite =
                engine::Sprite::createWithSpriteFrameName(stringAt(record, "sprite"));
            if (sprite == nullptr) continue;
            sprite->setPosition(GVUtils::vec2FromValueMap(mapAt(record, "position")));
            if (has(record, "anchor")) {
                sprite->setAnchorPoint(GVUtils::vec2FromValueMap(mapAt(record, "anchor")));
            }
            tower->addChild(sprite);
            attachSprites.push_back(sprite);
        }
    }
    const Value& positions = get(data, "spawn_positions");
    if (skill_record::isList(positions)) {
        for (const Value& entry : positions.asValueVector()) {
            if (skill_record::isMap(entry)) {
                attachPositions.push_back(GVUtils::vec2FromValueMap(entry.asValueMap()));
            }
        }
    }
    return true;
}

bool GVSkillTowerAttachUnit::canAttachUnit() {
    if (countIsShared()) return get(getTower()->getData(), "units_attached").asInt() < unitMax;
    return attachedCount < unitMax;
}

Vec2 GVSkillTowerAttachUnit::takeCreationPoint(GVTower* tower) {
    if (attachPositions.empty()) return tower->getRallyPoint();
    const Vec2 world = tower->convertToWorldSpace(attachPositions.front());
    attachPositions.erase(attachPositions.begin());
    GVStage* scene = GVStage::current();
    engine::Node* container = scene ? scene->getWorldContainer() : nullptr;
    return container ? container->convertToNodeSpace(world) : world;
}

void GVSkillTowerAttachUnit::levelUp() {
    GVSkill::levelUp();
    GVTower* tower = getTower();
    if (tower == nullptr) return;
    if (!canAttachUnit()) {
        tower->levelUpSkillOnUnits(stringAt(data, "unit_skill"));
        return;
    }
    const Vec2 point = takeCreationPoint(tower);
    GVUnit* unit = GVUnitFactory::getInstance()->createUnit(
        stringAt(data, "unit_type"), tower, tower->getArmyType(), 0, 0, 1, point);
    if (unit != nullptr) {
        unit->setHomePoint(tower->getRallyPoint());
        if (GVStage* scene = GVStage::current()) {
            scene->addUnitToLayer(unit, nullptr);
        }
        tower->addUnit(unit);
        if (tower->getUnitCount() > 1) {
            tower->setFormationRadius(skill_record::intOr(data, "distribute_width",
                                                          kDefaultFormationWidth));
            tower->distributeUnits(0, 0.0f, 0.0f);
        }
        if (GVSkill* spawn = unit->getSkill("spawn")) {
            spawn->manualTrigger();
        } else if (GVSkill* respawn = unit->getSkill("respawn")) {
            unit->setActive(false);
            respawn->manualTrigger();
        }
    }
    if (!attachSprites.empty()) {
        attachSprites.front()->removeFromParentAndCleanup(true);
        attachSprites.erase(attachSprites.begin());
    }
    addToCount(1);
}

void GVSkillTowerAttachUnit::detachUnit() { addToCount(-1); }

void GVSkillTowerAttachUnit::addToCount(int delta) {
    if (!countIsShared()) {
        attachedCount += delta;
        return;
    }
    ValueMap& towerData = getTower()->getData();
    attachedCount = get(towerData, "units_attached").asInt() + delta;
    towerData["units_attached"] = attachedCount;
}
