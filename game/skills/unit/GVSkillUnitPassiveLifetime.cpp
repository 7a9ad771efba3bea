/*
 * Ends a unit's life without a fight: the unit is taken out of play, plays an exit built from
 * actions, and is then announced and removed by endLifetime. The end comes through the normal
 * skill start, or through countShot and addHealing, which queue this same skill once their totals
 * reach the limit. The record's keys choose the exit in start: "animation" comes first, then
 * "action_time", and otherwise a short walk away. The crash variant replaces start with a fall but
 * shares the steps around it. The other skills and the pets hear of the death before the removal
 * or, in the animation exit, after it.
 */
#include "game/skills/unit/GVSkillUnitPassiveLifetime.h"

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "game/bullets/GVHealingCredit.h"
#include "game/core/GVGameplayActions.h"
#include "game/uikit/GVRetainedList.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/level/PathAndLane.h"
#include "game/objects/GVCommonObject.h"
#include "game/objects/GVSkillUnitMeleeEffects.h"
#include "game/settings/GameSettings.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skillcore/GVSkillServices.h"
#include "game/skills/unit/GVSkillUnitPet.h"
#include "game/towers/GVTower.h"
#include "game/uikit/GVActionSoundFadeOut.h"
#include "game/uikit/GVFadeActions.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using skill_record::get;
using skill_record::has;

VELMORA_DEFINE_SKILL_CREATE(GVSkillUnitPassiveLifetime)
VELMORA_DEFINE_SKILL_CREATE(GVSkillUnitMayday)

namespace {

// A null object gives null, so callers can pass getOwner() unchecked and test only the result.
GVUnit* asUnit(GVGameObject* object) { return dynamic_cast<GVUnit*>(object); }

engine::FiniteTimeAction* call(std::function<void()> body) {
    return engine::CallFunc::create(std::move(body));
}

}  // namespace

void GVSkillUnitPassiveLifetime::loadLevelValues() {
    GVSkill::loadLevelValues();
    if (has(data, "shoots_limit")) {
        shootsLimit = GVUtils::getIntForLevel(level, get(data, "shoots_limit"));
        // Without a walk of its own for the end, only the shots end the life.
        if (!has(data, "shoots_alternate_walk_anim")) type = GVSkillTypeManual;
    }
    maxHealing = GVUtils::getIntForLevel(level, get(data, "max_healing"));
}

bool GVSkillUnitPassiveLifetime::canStart() {
    if (!GVSkill::canStart()) return false;
    // With "cast_only_on_bases" set, the life can end only while the stage is between waves;
    // without a stage it cannot end at all.
    if (!skill_record::boolOr(data, "cast_only_on_bases", false)) return true;
    const GVStage* scene = GVStage::current();
    return scene != nullptr && scene->isPreWave();
}

void GVSkillUnitPassiveLifetime::startSkillOnEnd() {
    GVGameObject* self = getOwner();
    const Value& onEnd = get(data, "skill_on_end");
    if (self == nullptr || !skill_record::isMap(onEnd) || !has(onEnd.asValueMap(), "id")) return;
    GVSkill* other = self->getSkill(get(onEnd.asValueMap(), "id").asString());
    // Both callers run this before they queue the lifetime itself, so the other skill gets its
    // turn ahead of the exit that takes the unit out of play.
    if (other != nullptr && other->canStart()) self->startOrQueueSkill(other);
}

void GVSkillUnitPassiveLifetime::countShot() {
    ++shotsFired;
    // A limit below 1 means no limit. With a limit of 3, the first two shots return here and the
    // third ends the life.
    if (shootsLimit < 1 || shotsFired < shootsLimit) return;
    GVGameObject* self = getOwner();
    // Shots fired while the exit is waiting in the queue must not queue it again or start the
    // "skill_on_end" skill a second time.
    if (self == nullptr || self->isSkillQueued(this)) return;
    startSkillOnEnd();
    if (has(data, "shoots_alternate_walk_anim")) {
        // Written into the skill's own record, where start reads it later. A life that ends by
        // cooldown before the limit is reached keeps the original walk.
        data["walk_animation"] = get(data, "shoots_alternate_walk_anim");
    }
    self->startOrQueueSkill(this);
}

void creditHealing(GVGameObject* healer, int amount) {
    if (healer == nullptr) return;
    // The skill is looked up by its key and then by type, so a healer without a limited life is
    // simply ignored.
    if (auto* life = dynamic_cast<GVSkillUnitPassiveLifetime*>(healer->getSkillByKey("lifetime"))) {
        life->addHealing(amount);
    }
}

void GVSkillUnitPassiveLifetime::addHealing(int amount) {
    // Amounts add up over the whole life: with a maximum of 100, a heal of 60 returns below, and a
    // further 50 makes 110 and starts the end.
    healingDone += amount;
    if (healingDone < maxHealing) return;
    GVGameObject* self = getOwner();
    if (self == nullptr) return;
    startSkillOnEnd();
    self->startOrQueueSkill(this);
}

void GVSkillUnitPassiveLifetime::takeOutOfPlay() {
    GVUnit* unit = asUnit(getOwner());
    if (unit == nullptr) return;
    unit->setActive(false);
    unit->setCanBeSelectedRecursive(false);
    // Marks the unit as removed while its node stays to play the exit; the actual removal is the
    // remove call in endLifetime.
    unit->setRemoved(true);
    unit->stopWalking();
    unit->setActiveSkill(this);
    unit->setCanUseSkills(false);
    unit->clearQueuedSkills();
    unit->releaseBlock();
    unit->removeAllModifiers();
    if (unit->getHealthBar() != nullptr) unit->setHealthBarVisible(false);
    unit->deselect();
    // Both start methods call takeOutOfPlay before they run any exit action, as this stop would
    // otherwise end the exit and the life would never finish.
    unit->stopActions();
}

void GVSkillUnitPassiveLifetime::stopLoopSound() {
    if (!has(data, "loopSoundId")) return;
    const int id = get(data, "loopSoundId").asInt();
    GVSkillSoundPlayer* player = GVSkillServices::getSoundPlayer();
    // A negative id stands for no playing sound.
    if (player != nullptr && id >= 0) player->stopSound(id);
}

void GVSkillUnitPassiveLifetime::scheduleEndUnit() {
    GVGameObject* self = getOwner();
    const Value& spawn = get(data, "spawn_unit");
    if (self == nullptr || !skill_record::isMap(spawn)) return;
    // The delay runs on the linked node, apart from the unit's own actions. A missing
    // "action_time" counts as 0.
    scheduleOn(self->getLinkedNode(), skill_record::floatOr(spawn.asValueMap(), "action_time", 0.0f),
               [this] { spawnEndUnit(); });
}

void GVSkillUnitPassiveLifetime::cancelPendingGameplayAction() {
    GVGameplayActions* actions = GVGameplayActions::getInstance();
    // Cancels only an action that belongs to this unit; one that is pending for another object is
    // left alone.
    if (actions != nullptr && actions->isOwner(getOwner())) actions->cancelAction(true);
}

void GVSkillUnitPassiveLifetime::tellSkillsOfDeath(bool flag) {
    GVGameObject* self = getOwner();
    if (self == nullptr) return;
    const GVRetainedList<GVSkill> skills = self->getSkills();
    // Works on a held copy of the list, so a skill may change the unit's skills in its onDeath.
    // The returned values are ignored: no skill can veto this end.
    for (GVSkill* skill : skills) skill->onDeath(flag);
    // The pets end with the life, whatever their skill does at a death.
    if (auto* unit = asUnit(self)) {
        const std::vector<GVPetKeeper*> keepers = unit->getPetSkills();
        for (GVPetKeeper* keeper : keepers) {
            if (auto* pets = dynamic_cast<GVSkillUnitPet*>(keeper)) pets->killPets();
        }
    }
}

void GVSkillUnitPassiveLifetime::endLifetimeThenTellSkills() {
    GVGameObject* self = getOwner();
    if (self == nullptr) return;
    // The removal empties the unit's skill and pet lists: what is told of
    // the death afterwards is taken (and held) before it.
    const GVRetainedList<GVSkill> skills = self->getSkills();
    GVRetainedList<GVSkillUnitPet> petSkills;
    if (auto* unit = asUnit(self)) {
        for (GVPetKeeper* keeper : unit->getPetSkills()) {
            if (auto* pets = dynamic_cast<GVSkillUnitPet*>(keeper)) petSkills.push_back(pets);
        }
    }
    // From here on the unit may have lost its skills and pets, so the loops below use only the two
    // lists taken above.
    endLifetime();
    for (GVSkill* skill : skills) skill->onDeath(false);
    for (GVSkillUnitPet* pets : petSkills) pets->killPets();
}

void GVSkillUnitPassiveLifetime::start() {
    GVUnit* unit = asUnit(getOwner());
    if (unit == nullptr) return;
    takeOutOfPlay();
    stopLoopSound();
    if (has(data, "fx")) createFx("fx");
    scheduleEndUnit();
    cancelPendingGameplayAction();

    // The steps run one after another and each is optional except the last. An animation of 2
    // seconds, a delay of 1 and a fade of 0.5 remove the unit after 3.5 seconds; if the animation
    // cannot be made, the remaining steps still end the life.
    if (has(data, "animation")) {
        std::vector<engine::FiniteTimeAction*> steps;
        if (auto* animate = dynamic_cast<engine::FiniteTimeAction*>(
                unit->createAnimateAction(get(data, "animation").asString()))) {
            steps.push_back(animate);
        }
        if (has(data, "delay_after_animation")) {
            steps.push_back(engine::DelayTime::create(get(data, "delay_after_animation").asFloat()));
        }
        if (has(data, "fadeout_after_animation")) {
            steps.push_back(GVFadeOut::create(get(data, "fadeout_after_animation").asFloat()));
        }
        steps.push_back(call(guardCall([this] { endLifetimeThenTellSkills(); })));
        unit->runAction(engine::Sequence::create(steps));
        if (engine::Sprite* shadow = unit->getShadowSprite()) shadow->setVisible(false);
        if (skill_record::isMap(get(data, "animation_sound"))) {
            playSound(get(data, "animation_sound").asValueMap());
        }
        return;
    }
    if (has(data, "action_time")) {
        const float delay = get(data, "action_time").asFloat();
        scheduleOn(unit, delay, [this] { endLifetime(); });
        // Here the skills hear of the death now, while the removal waits. The flag tells them
        // whether any time passes: a delay of 1.5 gives true, 0 gives false.
        tellSkillsOfDeath(delay != 0.0f);
        return;
    }
    const float distance = skill_record::floatOr(data, "walk_distance", kWalkDistance);
    const float duration = skill_record::floatOr(data, "duration", kWalkDuration);
    // Turned first, so the unit leaves in the direction opposite to the one it was facing.
    unit->setFlippedX(!unit->isFlippedX());
    const std::string walk =
        has(data, "walk_animation") ? get(data, "walk_animation").asString() : std::string("walk");
    if (auto* animate = dynamic_cast<engine::ActionInterval*>(unit->createAnimateAction(walk))) {
        unit->runAction(engine::RepeatForever::create(animate));
    }
    // The sign follows the new direction: a unit that was not flipped is flipped now and by
    // default moves 24 points to the left in 0.26 seconds.
    const float signedDistance = unit->isFlippedX() ? -distance : distance;
    unit->runAction(GVFadeOut::create(duration));
    // The fade and the move run side by side for the same duration; only this sequence ends the
    // life.
    unit->runAction(engine::Sequence::create(engine::MoveBy::create(duration, Vec2(signedDistance, 0.0f)),
                                             call(guardCall([this] { endLifetime(); }))));
    if (engine::Sprite* shadow = unit->getShadowSprite()) shadow->runAction(GVFadeOut::create(duration));
    // The unit's own loop fades with it, on the node its stop leaves alone.
    if (const int loop = unit->getLoopSoundHandle(); loop >= 0 && unit->getLinkedNode() != nullptr) {
        unit->getLinkedNode()->runAction(GVActionSoundFadeOut::create(loop, duration));
    }
    tellSkillsOfDeath(duration != 0.0f);
}

void GVSkillUnitPassiveLifetime::endLifetime() {
    GVUnit* unit = asUnit(getOwner());
    if (unit == nullptr) return;
    // Keeps the unit alive through the event and the removal, either of which may release it.
    unit->retain();
    if (has(data, "fx_on_destroy")) createFx("fx_on_destroy");
    // Sent before the removal, so that listeners receive a unit that is still in place.
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
        "event_unit_end_lifetime", unit);
    unit->remove(false);
    unit->release();
}

void GVSkillUnitPassiveLifetime::createFx(const char* key) {
    GVGameObject* self = getOwner();
    if (self == nullptr || !skill_record::isMap(get(data, key))) return;
    ValueMap record = get(data, key).asValueMap();
    // The changes below go into this resolved copy and leave the skill's record as it was for the
    // next effect.
    ValueMap resolved = GameSettings::getInstance()->resolveDefinition(record, level);
    if (!has(resolved, "layer")) resolved["layer"] = "entities";
    resolved["flip"] = self->isFlippedX();
    const ValueMap custom = getCustomData();
    // Effects receive only the "items" part of the custom data, whereas createHit passes on the
    // whole map.
    if (!custom.empty() && has(custom, "items")) resolved["stats_data"] = get(custom, "items");
    const auto make = [resolved](Vec2 at) { GVStage::createCommonObject(resolved, at); };
    if (has(resolved, "add_delay")) {
        // The position is taken now, so a delayed effect appears where the unit stood when the
        // effect was asked for, even if it has walked on.
        const Vec2 at = self->getPosition();
        scheduleOn(self, get(resolved, "add_delay").asFloat(), [make, at] { make(at); });
    } else {
        make(self->getPosition());
    }
}

void GVSkillUnitPassiveLifetime::spawnEndUnit() {
    GVUnit* unit = asUnit(getOwner());
    GVLayerEntities* layer = GVLayerEntities::current();
    const Value& spawn = get(data, "spawn_unit");
    if (unit == nullptr || layer == nullptr || !skill_record::isMap(spawn)) return;
    const ValueMap& record = spawn.asValueMap();
    const std::string type = get(record, "unit").asString();
    if (skill_record::boolOr(record, "walk_type_on_path", false)) {
        // The follow-up unit joins the same path and lane at the node the old one had reached,
        // instead of standing free at its position.
        const gvDataPath place = unit->getPathPosition(false, 0);
        layer->spawnUnit(type, packPathAndLane(place.path, place.subpath), place.node,
                         unit->getArmyType(), 0, true, 0, 0.0f, 0.0f, false, "spawn");
        return;
    }
    const Vec2 at = unit->getTargetPosition();
    GVUnit* spawned =
        layer->spawnFreeUnit(type, unit->getArmyType(), true, 0, "spawn", level, at.x, at.y);
    if (spawned == nullptr) return;
    if (skill_record::boolOr(record, "set_parent_unit", false)) spawned->setHolder(unit->getHolder());
    if (skill_record::boolOr(record, "add_to_tower", false)) {
        if (GVTower* tower = unit->getOwnerTower()) {
            // The link has to be made on both sides: the unit knows its tower, and the tower lists
            // the unit.
            spawned->setOwnerTower(tower);
            tower->addUnit(spawned);
        }
    }
}

// --- mayday ---

void GVSkillUnitMayday::start() {
    GVUnit* unit = asUnit(getOwner());
    if (unit == nullptr) return;
    takeOutOfPlay();
    stopLoopSound();
    if (has(data, "fx")) createFx("fx");
    if (auto* animate = dynamic_cast<engine::ActionInterval*>(
            unit->createAnimateAction(get(data, "animation_start").asString()))) {
        unit->runAction(engine::RepeatForever::create(animate));
    }
    // Remembered before the fall moves the unit; the landing step puts it back here.
    const Vec2 start = unit->getPosition();
    const float fall = skill_record::floatOr(data, "fall_duration", 0.0f);
    if (engine::Sprite* shadow = unit->getShadowSprite()) {
        shadow->runAction(engine::MoveBy::create(fall, Vec2(0.0f, kFallHeight)));
    }
    const Value& spawn = get(data, "spawn_unit");
    const float spawnDelay =
        skill_record::isMap(spawn) ? skill_record::floatOr(spawn.asValueMap(), "action_time", 0.0f)
                                   : 0.0f;
    // With a fall of 0.5 seconds and a spawn delay of 1, the hit comes at 0.5 and the new unit at
    // 1.5, directly followed by the end. The spawn must precede endLifetime because it reads the
    // owner's position, army, holder and tower.
    unit->runAction(engine::Sequence::create(
        engine::MoveBy::create(fall, Vec2(0.0f, -kFallHeight)),
        call(guardCall([this, start] {
            GVUnit* self = asUnit(getOwner());
            if (self == nullptr) return;
            self->setVisible(false);
            // Restored while the unit is hidden and before createHit, which works from the owner's
            // target position, as does a free spawn later.
            self->setPosition(start);
            if (skill_record::isMap(get(data, "hit"))) createHit(get(data, "hit").asValueMap());
        })),
        engine::DelayTime::create(spawnDelay), call(guardCall([this] { spawnEndUnit(); })),
        call(guardCall([this] { endLifetime(); }))));
    cancelPendingGameplayAction();
}

void GVSkillUnitMayday::createHit(const ValueMap& record) {
    GVGameObject* self = getOwner();
    if (self == nullptr) return;
    ValueMap copy = record;
    ValueMap resolved = GameSettings::getInstance()->resolveDefinition(copy, level);
    resolved["army_type"] = self->getArmyType();
    Vec2 at = self->getTargetPosition();
    // The offset is read as whole numbers from the record as given, not from the resolved copy: a
    // target at (100, 50) with x 10 and no y gives (110, 50).
    if (skill_record::isMap(get(record, "offset"))) {
        const ValueMap& offset = get(record, "offset").asValueMap();
        at += Vec2(static_cast<float>(skill_record::intOr(offset, "x", 0)),
                   static_cast<float>(skill_record::intOr(offset, "y", 0)));
    }
    resolved["level"] = level;
    const ValueMap custom = getCustomData();
    if (!custom.empty()) resolved["stats_data"] = custom;
    GVStage* stage = GVStage::current();
    GVGameObject* object = stage != nullptr ? stage->createCommonObjectWithOwner(resolved, at, nullptr, self) : nullptr;
    if (object == nullptr) return;
    // An object that was already placed during creation keeps its layer; only one without a parent
    // is added to "entities".
    if (object->getParent() == nullptr) {
        engine::Node* layer = GVUtils::getLayerByName("entities");
        if (layer == nullptr) return;
        layer->addChild(object);
    }
    melee_effects::applyColorGrading(object);
}
