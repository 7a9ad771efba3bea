#include "game/skills/special/GVSkillHeroAsterBite.h"

#include <vector>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionEase.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "game/core/GVGameObject.h"
#include "game/core/GVStage.h"
#include "game/modifiers/GVModifierFactory.h"
#include "game/objects/GVSkillUnitMeleeEffects.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skills/special/SpecialSkillReads.h"
#include "game/uikit/GVExoSkeletonNode.h"
#include "game/uikit/GVNodeAnimatedByLayers.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using skill_record::get;
using skill_record::has;

namespace {

// The body stops this far above the ground to bite.
constexpr float kBiteHeight = 17.0f;
constexpr float kDiveTime = 0.033f;
constexpr float kHoldTime = 0.2f;
constexpr float kClimbTime = 0.25f;
constexpr float kEndDelay = 0.083f;
constexpr float kReturnTime = 0.1f;
// Tag of the body's dive, so that an end that comes before the climb is
// over can stop it.
constexpr int kDiveTag = 0x6269;

GVUnit* asUnit(GVGameObject* object) { return dynamic_cast<GVUnit*>(object); }

}  // namespace

VELMORA_DEFINE_SKILL_CREATE(GVSkillHeroAsterBite)

bool GVSkillHeroAsterBite::isValidTarget(GVUnit* unit) {
    GVGameObject* self = getOwner();
    if (self == nullptr || !GVSkill::isValidTarget(unit)) return false;
    return GVUtils::isInsideRange(self->getPosition(), unit->getPosition(), 0.0f,
                                  static_cast<float>(getRange()), Vec2());
}

bool GVSkillHeroAsterBite::canStart() { return GVSkill::canStart() && findTargets(); }

void GVSkillHeroAsterBite::loadLevelValues() {
    GVSkill::loadLevelValues();
    if (has(data, "damage")) {
        damageMin = damageMax = GVUtils::getIntForLevel(level, get(data, "damage"));
    } else {
        damageMin = has(data, "damage_min") ? GVUtils::getIntForLevel(level, get(data, "damage_min")) : 0;
        damageMax = has(data, "damage_max") ? GVUtils::getIntForLevel(level, get(data, "damage_max")) : 0;
    }
    const Value& stats = get(data, "stats_data");
    const Value* chance = &get(data, "instakill_chance");
    if (skill_record::isMap(stats) && has(stats.asValueMap(), "instakill_chance")) {
        chance = &get(stats.asValueMap(), "instakill_chance");
    }
    instakillChance = chance->getType() == Value::Type::NONE ? 0.0f : GVUtils::getFloatForLevel(level, *chance);
}

engine::Node* GVSkillHeroAsterBite::getBodyNode() const {
    GVGameObject* self = getOwner();
    if (self == nullptr) return nullptr;
    if (self->getExoSkeleton() != nullptr) return self->getExoSkeleton();
    if (self->getLayeredBody() != nullptr) return self->getLayeredBody();
    return self;
}

void GVSkillHeroAsterBite::start() {
    GVGameObject* self = getOwner();
    if (self == nullptr) return;
    GVSkill::start();
    started = true;
    GVUnit* targetUnit = target != nullptr ? target->getObject() : nullptr;
    if (targetUnit != nullptr && self->getPositionX() > targetUnit->getPositionX()) {
        self->setFlippedX(true);
    }
    std::vector<engine::FiniteTimeAction*> steps;
    special_skill::appendTimed(steps, self->createAnimateAction(get(data, "animation_start").asString()));
    steps.push_back(engine::CallFunc::create(guardCall([this] { execAction(); })));
    // The offsets are read before the sequence can run its first step.
    diveOffset = Vec2(0.0f, self->getHeight());
    startPosition = self->getPosition();
    self->runAction(engine::Sequence::create(steps));
    if (has(data, "modifiers_on_init") && targetUnit != nullptr) applyModifiersOnInit(targetUnit);
}

Value GVSkillHeroAsterBite::modifiersWithItems() {
    Value descriptions = get(data, "modifiers_on_init");
    const ValueMap custom = getCustomData();
    const Value& items = get(custom, "items");
    if (!skill_record::isMap(items)) return descriptions;
    if (skill_record::isMap(descriptions)) {
        descriptions.asValueMap()["stats_data"] = items;
    } else if (skill_record::isList(descriptions)) {
        for (Value& entry : descriptions.asValueVector()) {
            if (skill_record::isMap(entry)) entry.asValueMap()["stats_data"] = items;
        }
    }
    return descriptions;
}

bool GVSkillHeroAsterBite::canApplyModifiers(GVUnit* unit) {
    GVGameObject* self = getOwner();
    if (unit == nullptr || self == nullptr) return false;
    if (unit != self && !unit->isActive()) return false;
    if (unit->isDead() || unit->isFlying()) return false;
    if (!unit->hasAllowedKeys(get(data, "modifiers_on_init"))) return false;
    if (!has(data, "modifier_range")) return true;
    return GVUtils::isInsideRange(self->getPosition(), unit->getPosition(),
                                  static_cast<float>(skill_record::intOr(data, "modifier_min_range", 0)),
                                  static_cast<float>(get(data, "modifier_range").asInt()), Vec2());
}

void GVSkillHeroAsterBite::applyModifiersOnInit(GVUnit* unit) {
    if (!canApplyModifiers(unit)) return;
    GVGameObject* self = getOwner();
    // The modifiers keep their first level whatever the skill's level.
    GVModifierFactory::getInstance()->applyModifiers(unit, modifiersWithItems(), 1, 0,
                                                     self->getArmyType(), self);
}

void GVSkillHeroAsterBite::execAction() {
    GVGameObject* self = getOwner();
    if (self == nullptr) return;
    self->hideModifierEffects();
    GVUnit* unit = asUnit(self);
    engine::Sprite* shadow = unit != nullptr ? unit->getShadowSprite() : nullptr;
    if (shadow != nullptr) {
        dropShadowCopy();
        GVGameObject* copy = GVGameObject::create();
        if (copy != nullptr) {
            if (shadow->getSpriteFrame() != nullptr) copy->setSpriteFrame(shadow->getSpriteFrame());
            copy->setAnchorPoint(shadow->getAnchorPoint());
            copy->setPosition(startPosition);
            engine::Node* decals = GVUtils::getLayerByName("decals");
            if (decals == nullptr) decals = self->getParent();
            if (decals != nullptr) decals->addChild(copy);
            shadowCopy = copy;
        }
        shadow->setVisible(false);
    }

    std::vector<engine::FiniteTimeAction*> steps;
    special_skill::appendTimed(steps, self->createAnimateAction(get(data, "animation_bite").asString()));
    steps.push_back(engine::DelayTime::create(kEndDelay));
    special_skill::appendTimed(steps, self->createAnimateAction(get(data, "animation_end").asString()));
    steps.push_back(engine::CallFunc::create(guardCall([this] { finish(); })));
    self->runAction(engine::Sequence::create(steps));

    const float drop = kBiteHeight - diveOffset.y;
    if (engine::Node* body = getBodyNode()) {
        if (body != self) bodyRest = body->getPosition();
        auto* dive = engine::Sequence::create(
            engine::MoveBy::create(kDiveTime, Vec2(0.0f, drop)),
            engine::CallFunc::create(guardCall([this] { bite(); })),
            engine::DelayTime::create(kHoldTime),
            engine::EaseIn::create(engine::MoveBy::create(kClimbTime, Vec2(0.0f, -drop)), 2.0f));
        dive->setTag(kDiveTag);
        body->runAction(dive);
    }
}

bool GVSkillHeroAsterBite::rollInstakill() {
    GVUnit* unit = target != nullptr ? target->getObject() : nullptr;
    if (unit == nullptr || !target->isTargetAlive() || unit->isBoss() || unit->isWarlord()) {
        return false;
    }
    return GVUtils::randomUnit() < instakillChance;
}

void GVSkillHeroAsterBite::bite() {
    if (target == nullptr || !target->isTargetAlive()) return;
    GVUnit* unit = target->getObject();
    if (unit == nullptr) return;
    const GVUnit::DamageCallback report = [this](GVUnit* hit, int amount) {
        onDamageReceived(hit, amount);
    };
    if (rollInstakill()) {
        unit->dieWithDeathConfig("fx_unit_explode", report);
    } else {
        unit->receiveDamage(GVUtils::randomInt(damageMin, damageMax), 0, 0, report, getOwner(), 0.0f);
    }
    spawnBiteFx();
}

void GVSkillHeroAsterBite::spawnBiteFx() {
    const Value& fx = get(data, "fx");
    if (skill_record::isMap(fx)) melee_effects::place(melee_effects::resolve(fx, level), startPosition);
}

void GVSkillHeroAsterBite::dropShadowCopy() {
    if (GVGameObject* copy = shadowCopy.get()) copy->removeFromParent();
    shadowCopy = nullptr;
}

void GVSkillHeroAsterBite::removeInitModifiers() {
    if (!skill_record::boolOr(data, "remove_modifiers_on_finish", false)) return;
    if (!has(data, "modifiers_on_init") || target == nullptr || !target->isTargetAlive()) return;
    if (GVUnit* unit = target->getObject()) unit->removeModifiersById(get(data, "modifiers_on_init"));
}

void GVSkillHeroAsterBite::restoreLook() {
    started = false;
    GVGameObject* self = getOwner();
    if (self == nullptr) return;
    self->showModifierEffects();
    if (GVUnit* unit = asUnit(self); unit != nullptr && unit->getShadowSprite() != nullptr) {
        unit->showShadow();
    }
    dropShadowCopy();
    removeInitModifiers();
}

void GVSkillHeroAsterBite::finish() {
    GVGameObject* self = getOwner();
    if (self == nullptr) return;
    restoreLook();
    // A body of frames is the owner itself: a cast shorter than the climb
    // ends it here, or the owner's next cast would stop it halfway up.
    if (getBodyNode() == self && self->getActionByTag(kDiveTag) != nullptr) {
        self->stopAllActionsByTag(kDiveTag);
        self->setPosition(startPosition);
    }
    engine::Node* linked = self->getLinkedNode();
    if (linked == nullptr) linked = self;
    linked->runAction(engine::MoveTo::create(kReturnTime, startPosition));
    GVSkill::finish();
}

void GVSkillHeroAsterBite::cancelActiveCustom() {
    if (!started) return;
    engine::Node* body = getBodyNode();
    restoreLook();
    GVGameObject* self = getOwner();
    if (self == nullptr || body == nullptr) return;
    // The cancel stopped the owner's actions; a separate body still dives.
    if (body != self) {
        body->stopAllActions();
        body->setPosition(bodyRest);
    }
    self->setPosition(startPosition);
}

bool GVSkillHeroAsterBite::onDeath(bool /*flag*/) {
    if (started) restoreLook();
    return true;
}
