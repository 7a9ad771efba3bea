/*
 * Brings a dead unit back after a wait, in two variants. In the base one, canStart admits the dead
 * owner, start arms a countdown, update runs it down, and respawn plays the return before
 * finishRespawn puts the unit back in play. The partner variant keeps its own clock: start puts
 * another unit in the owner's place, and timed calls lead through respawn, spawnWalker and
 * onWalkerArrived to finishRespawn. In the base, squad rules can turn a respawn into a removal,
 * both when the wait begins and when it ends. Later steps fetch owner and partner again, since
 * either may be gone.
 */
#include "game/skills/unit/GVSkillUnitRespawn.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionInterval.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/Animation.h"
#include "engine/2d/Node.h"
#include "engine/2d/Sprite.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/meta/CardManager.h"
#include "game/meta/GameBoosters.h"
#include "game/objects/GVCommonObject.h"
#include "game/objects/GVSkillUnitMeleeEffects.h"
#include "game/settings/GameSettings.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/towers/GVTower.h"
#include "game/towers/GVTowerDoor.h"
#include "game/uikit/GVFadeActions.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"
#include "game/units/GVSquad.h"
#include "game/units/GVUnitSelector.h"
#include "game/units/GVUnitFactory.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using skill_record::boolOr;
using skill_record::floatOr;
using skill_record::get;
using skill_record::has;

namespace {

// Whether a unit of the squad is alive; an empty squad has none.
bool hasLivingMember(const GVSquad* squad) {
    // Held in one local so that begin and end belong to the same vector.
    const std::vector<GVUnit*> soldiers = squad->getUnits();
    return std::any_of(soldiers.begin(), soldiers.end(),
                       [](const GVUnit* soldier) { return !soldier->isDead(); });
}

// Runs `action` on `owner` from the owner's linked node, so the owner's own
// action stops do not cut it.
void runFromLinkedNode(GVGameObject* owner, engine::FiniteTimeAction* action) {
    engine::Node* linked = owner->getLinkedNode();
    if (linked == nullptr) {
        owner->runAction(action);
        return;
    }
    // The linked node runs the action while TargetedAction applies it to the owner.
    linked->runAction(engine::TargetedAction::create(owner, action));
}

}  // namespace

GVSkillUnitRespawn* GVSkillUnitRespawn::create(GVGameObject* owner, ValueMap record) {
    return createSkillObject<GVSkillUnitRespawn>(owner, std::move(record));
}

GVSkillUnitRespawn::~GVSkillUnitRespawn() {
    // Clears the unit's pointer only while it still names this skill; another respawn skill may
    // have been registered since.
    if (GVUnit* unit = getOwnerAsUnit(); unit && unit->getRespawnSkill() == this) {
        unit->setRespawnSkill(nullptr);
    }
}

// Null both without an owner and when the owner is not a unit, so callers test it before use.
GVUnit* GVSkillUnitRespawn::getOwnerAsUnit() const {
    return dynamic_cast<GVUnit*>(getOwner());
}

bool GVSkillUnitRespawn::isStageHero() const {
    GVUnit* unit = getOwnerAsUnit();
    if (unit == nullptr) return false;
    // The hero's skills are made with the unit, before the stage marks it
    // its hero: the unit's type tells it first.
    const std::string heroUnit = CardManager::getInstance()->getEquippedHeroUnit();
    if (!heroUnit.empty() && unit->getName() == heroUnit) return true;
    GVStage* scene = GVStage::current();
    GVLayerEntities* layer = scene ? scene->getLayerEntities() : nullptr;
    return unit->isHero() || (layer != nullptr && layer->getHero() == unit);
}

bool GVSkillUnitRespawn::inSquad() const {
    GVUnit* unit = getOwnerAsUnit();
    // With "not_use_squad" set, the unit counts as having no squad: it respawns alone, even when
    // its squadmates are all dead.
    return unit != nullptr && unit->getSquad() != nullptr && !boolOr(data, "not_use_squad", false);
}

bool GVSkillUnitRespawn::squadHasFallen() const {
    // inSquad is asked first because it proves both the owner and its squad non-null before they
    // are followed.
    return inSquad() && !hasLivingMember(getOwnerAsUnit()->getSquad());
}

bool GVSkillUnitRespawn::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    // Without this the countdown in update would stand still once the dead owner's skills are off.
    updateWhileDisabled = true;
    if (GVUnit* unit = getOwnerAsUnit()) {
        unit->setRespawnSkill(this);
        // The body has to outlast the death, since respawn works on this same unit; finishRespawn
        // lifts this after the last allowed return.
        unit->setKeepCorpse(true);
    }
    time = static_cast<float>(GVUtils::getIntForLevel(level, get(data, "time")));
    if (isStageHero()) {
        GameBoosters* boosters = GameBoosters::getInstance();
        const std::string effect = "hero_respawn_cooldown";
        if (boosters->isBoosterApplied(ownerObject->getName(), effect)) {
            const ValueMap config = boosters->getBoosterConfig(effect);
            // Scaled once, at init, so countdown, hero card and stats all see the boosted value:
            // 20 with a multiplier of 0.75 becomes 15.
            time *= get(config, "hero_respawn_cooldown_multiplier").asFloat();
        }
    }
    forcePreSpawn = boolOr(data, "force_pre_spawn", false);
    const Value& sound = get(data, "respawn_sound");
    respawnSound = skill_record::isMap(sound) ? sound.asValueMap() : ValueMap{};
    respawnCount = 0;
    return true;
}

void GVSkillUnitRespawn::update(float dt) {
    GVSkill::update(dt);
    // Made dummy (its unit's owner took it along in death), it respawns
    // nobody.
    if (!pending || dummy) return;
    countdown -= dt;
    // The call is virtual and clears pending itself, so an overshoot (0.01 left, a step of 0.016)
    // still triggers a single respawn.
    if (countdown <= 0.0f) respawn();
}

// More than a query: for a fallen squad it removes the body and disables the skill, so call it
// only when a start is really meant.
bool GVSkillUnitRespawn::canStart() {
    GVUnit* unit = getOwnerAsUnit();
    if (unit == nullptr || !unit->isDead() || !unit->isDeathAnimationFinished()) return false;
    if (!inSquad()) return true;
    if (!enabled) return false;
    // In a squad of three with two members already counting down, the third death finds nobody
    // alive and its body goes here. The other two are removed by the same test in respawn when
    // their countdowns end.
    if (!squadHasFallen()) return true;
    unit->removeAfterDeath();
    enabled = false;
    return false;
}

void GVSkillUnitRespawn::start() {
    GVSkill::start();
    GVGameObject* ownerObject = getOwner();
    if (ownerObject == nullptr) return;
    // Stays 0 for owners without frame animations or without the named one; the object below then
    // lasts the whole respawn time.
    float animationLength = 0.0f;
    if (has(data, "animation") && ownerObject->getAnimationKind() == GVGameObject::KindFrames) {
        if (engine::Animation* animation =
                ownerObject->getFrameAnimation(get(data, "animation").asString())) {
            animationLength = animation->getDuration();
        }
    }
    if (has(data, "fade")) {
        runFromLinkedNode(ownerObject, GVFadeOut::create(get(data, "fade").asFloat()));
    }
    if (skill_record::isMap(get(data, "object"))) {
        ValueMap description = get(data, "object").asValueMap();
        // The object goes before the countdown ends, by the length of the return animation: a time
        // of 15 and an animation of 1.2 give it 13.8.
        description["duration"] = Value(time - animationLength);
        const Vec2 offset = melee_effects::pointOf(get(description, "offset"));
        const Vec2 local = GVUtils::offsetFromAnchor(ownerObject, offset.x, offset.y);
        // On the layer the record names, at the owner's point; one that
        // names none rides on the owner.
        const bool onLayer = has(description, "layer");
        // World space is the common ground between owner and layer; it is converted to the
        // parent's space below. An object riding on the owner keeps the local point.
        const Vec2 at = onLayer ? ownerObject->convertToWorldSpace(local) : local;
        GVStage* stage = GVStage::current();
        if (GVGameObject* object = stage != nullptr ? stage->createCommonObjectWithOwner(
                                                          description, at, nullptr, ownerObject)
                                                    : nullptr) {
            // No parent means the stage did not place the object on a layer, so the owner takes it
            // as a child.
            if (object->getParent() == nullptr) {
                ownerObject->addChild(object);
            } else {
                object->setPosition(object->getParent()->convertToNodeSpace(at));
            }
        }
    }
    countdown = time;
    // From here update counts down, and onDeathFinished will not start a second wait.
    pending = true;
    if (isStageHero()) {
        if (GVStage* scene = GVStage::current()) scene->startHeroCardCooldown(time);
    }
}

// Calls the base start directly, which leaves out this class's countdown, fade and object. In the
// partner variant no partner is spawned either, so its respawn normally brings the owner back on
// the spot.
bool GVSkillUnitRespawn::manualTrigger() {
    GVSkill::start();
    respawn();
    return true;
}

void GVSkillUnitRespawn::onDeathFinished() {
    const GVGameObject* ownerObject = getOwner();
    // These tests come before canStart because of its side effects: a wait already running or
    // another active skill must not lead to the body being removed.
    if (pending || ownerObject == nullptr || ownerObject->getActiveSkill() != nullptr) return;
    if (canStart()) start();
}

bool GVSkillUnitRespawn::onDeath(bool /*withAnimation*/) {
    onOwnerDeath();
    return true;
}

ValueMap GVSkillUnitRespawn::getStatsInfo() {
    return ValueMap{{"respawn", Value(time)}};
}

void GVSkillUnitRespawn::respawn() {
    // Cleared before the early returns, so update does not come back here on its next step
    // whatever happens below.
    pending = false;
    GVUnit* unit = getOwnerAsUnit();
    if (unit == nullptr) return;
    // Asked again because squadmates may have died during the countdown, after canStart had let
    // this unit through.
    if (squadHasFallen()) {
        unit->removeAfterDeath();
        return;
    }
    // The last step may take this skill off its owner.
    retain();
    unit->setVisible(true);
    unit->setStateValue("canSpawnOnDeath", 1);
    if (boolOr(data, "walk_effect", false)) {
        float distance = floatOr(data, "walk_distance", 24.0f);
        const float seconds = floatOr(data, "duration", 0.26f);
        if (GVUtils::randomSign() > 0) {
            const bool mirrored = !unit->isFlippedX();
            unit->setFlippedX(mirrored);
            // The sign follows the new facing whatever sign the record uses: a mirrored unit walks
            // towards smaller x, an unmirrored one towards larger x.
            distance = mirrored ? -std::fabs(distance) : std::fabs(distance);
        }
        unit->setOpacity(0);
        // Steps back by the distance that MoveBy then covers, so the unit ends where it fell: at x
        // 100 with a distance of -24 it starts at 124 and walks left to 100.
        unit->setPositionX(unit->getPositionX() - distance);
        const std::string walk =
            has(data, "walk_animation") ? get(data, "walk_animation").asString() : "walk";
        // The loop has no end of its own; the walk is timed by `seconds`, which the fade, the move
        // and the scheduled finish share. Without a usable animation the unit still slides in and
        // finishes.
        if (auto* cycle = dynamic_cast<engine::ActionInterval*>(unit->createAnimateAction(walk))) {
            unit->runAction(engine::RepeatForever::create(cycle));
        }
        unit->runAction(GVFadeIn::create(seconds));
        if (engine::Sprite* shadow = unit->getShadowSprite()) {
            // The shadow is a sprite of its own and has to be faded along with the unit.
            shadow->setOpacity(0);
            shadow->runAction(GVFadeIn::create(seconds));
        }
        unit->runAction(engine::MoveBy::create(seconds, Vec2(distance, 0.0f)));
        scheduleOn(unit, seconds, [this] { finishRespawn(); });
    } else if (has(data, "animation")) {
        if (boolOr(data, "set_visible_on_animation_start", false)) {
            unit->setVisible(true);
            unit->runAction(GVFadeIn::create(floatOr(data, "fade_on_animation", 0.0f)));
        }
        if (boolOr(data, "run_respawn_fx", false)) {
            const ValueMap fx = GameSettings::getInstance()->getDefinition("respawn_fx", 1);
            melee_effects::place(fx, unit->getTargetPosition());
        }
        auto* animate = dynamic_cast<engine::FiniteTimeAction*>(
            unit->createAnimateAction(get(data, "animation").asString()));
        // Stays 0 when the animation cannot be made, so the finish is still scheduled and the unit
        // is not left waiting.
        float length = 0.0f;
        if (animate != nullptr) {
            length = animate->getDuration();
            unit->runAction(animate);
        }
        scheduleOn(unit, length, [this] { finishRespawn(); });
    } else {
        finishRespawn();
    }
    // On the branch without effects finishRespawn has already run and may have removed this skill;
    // only the retain above keeps respawnSound readable here.
    playSound(respawnSound);
    // Balances the retain and may destroy this object, so nothing may touch a member after it.
    release();
}

void GVSkillUnitRespawn::finishRespawn() {
    GVUnit* unit = getOwnerAsUnit();
    if (unit == nullptr) return;
    // Removing the skill below drops the owner's reference; the steps after
    // it still read this skill's data.
    retain();
    const Value& parts = get(data, "invisible_parts");
    if (skill_record::isList(parts)) {
        for (const Value& part : parts.asValueVector()) unit->maskBodyPart(part.asString());
    }
    if (has(data, "max_respawns")) {
        ++respawnCount;
        // The return that reaches the limit is still carried out: with a limit of 3, the third one
        // completes, but the skill leaves the unit and the next death is final.
        if (respawnCount == get(data, "max_respawns").asInt()) {
            unit->setRespawnSkill(nullptr);
            unit->setKeepCorpse(false);
            // The steps below use the local `unit` pointer, so they do not depend on this skill
            // still having an owner.
            unit->removeSkill(this);
        }
    }
    // Undoes the fade-out from start. A record with "fade_on_animation" is left out because
    // respawn handles that fade with the animation.
    if (has(data, "fade") && !has(data, "fade_on_animation")) {
        runFromLinkedNode(unit, GVFadeIn::create(0.03f));
    }
    // Another skill may be the active one by now, and it must keep its place.
    if (unit->getActiveSkill() == this) unit->setActiveSkill(nullptr);
    GVTower* tower = unit->getOwnerTower();
    // A tower with a door takes over the return, so the pets and forcePreSpawn below do not apply.
    // This path needs its own release to balance the retain.
    if (tower != nullptr && tower->hasSkillWithKey("door")) {
        unit->respawnFromTower(false);
        release();
        return;
    }
    if (boolOr(data, "create_pets", false)) {
        for (GVSkill* skill : unit->getSkillsByKey("pet")) {
            if (!skill->isDummy()) unit->startOrQueueSkill(skill);
        }
    }
    if (forcePreSpawn) {
        unit->respawnFromTower(true);
    } else {
        unit->respawn();
    }
    release();
}

// --- The partner respawn ---

GVSkillUnitRespawnToPartner* GVSkillUnitRespawnToPartner::create(GVGameObject* owner,
                                                                 ValueMap record) {
    return createSkillObject<GVSkillUnitRespawnToPartner>(owner, std::move(record));
}

// Expect null: the reference is empty until spawnPartner succeeds, after onWalkerArrived, and once
// removeTarget has dropped the partner.
GVUnit* GVSkillUnitRespawnToPartner::getPartnerUnit() const {
    return dynamic_cast<GVUnit*>(partner.get());
}

void GVSkillUnitRespawnToPartner::start() {
    // The base start of GVSkill, not that of GVSkillUnitRespawn: pending stays false, so the
    // countdown in update never runs for this variant.
    GVSkill::start();
    GVGameObject* ownerObject = getOwner();
    if (ownerObject == nullptr) return;
    if (has(data, "body")) leaveBody();
    spawnPartner();
    // Scheduled even if no partner could be made; respawn then brings the owner back in place.
    scheduleOn(ownerObject, time, [this] { respawn(); });
}

void GVSkillUnitRespawnToPartner::leaveBody() {
    GVGameObject* ownerObject = getOwner();
    GVStage* scene = GVStage::current();
    const Value& description = get(data, "body");
    if (ownerObject == nullptr || scene == nullptr || !skill_record::isMap(description)) return;
    const ValueMap& body = description.asValueMap();
    GVGameObject* remains = GVGameObject::create();
    remains->setSpriteFrame(get(body, "fixed_frame").asString());
    remains->setAnchorPoint(ownerObject->getAnchorPoint());
    remains->setPosition(ownerObject->getPosition());
    remains->setFlippedX(ownerObject->isFlippedX());
    scene->asNode()->addChild(remains, 0);
    // The remains are a separate object because the owner itself gets hidden; they leave the scene
    // by themselves once faded.
    remains->runAction(engine::Sequence::create(GVFadeOut::create(get(body, "fadeout").asFloat()),
                                                engine::RemoveSelf::create(true), nullptr));
}

void GVSkillUnitRespawnToPartner::spawnPartner() {
    GVUnit* unit = getOwnerAsUnit();
    GVStage* scene = GVStage::current();
    GVLayerEntities* layer = scene ? scene->getLayerEntities() : nullptr;
    if (unit == nullptr || layer == nullptr) return;
    GVTower* tower = unit->getOwnerTower();
    GVUnit* standIn = GVUnitFactory::getInstance()->createUnit(
        get(data, "unit").asString(), tower, unit->getArmyType(), 0, 0, 1, unit->getPosition());
    if (standIn == nullptr) return;
    layer->addUnitToLayer(standIn, nullptr);
    if (tower != nullptr) {
        // The partner holds the owner's place in the tower's crew; the
        // owner stays tied to the tower until it comes back.
        tower->addUnit(standIn);
        tower->removeUnit(unit);
        tower->addCreatedObject(unit);
    }
    standIn->setFlippedX(unit->isFlippedX());
    // Hidden rather than removed, because the timers that bring the owner back are scheduled on
    // it. The selector is hidden separately, and onWalkerArrived shows both again.
    unit->setVisible(false);
    if (GVUnitSelector* marker = unit->getSelector()) marker->setVisible(false);
    partner = standIn;
}

void GVSkillUnitRespawnToPartner::respawn() {
    pending = false;
    GVUnit* unit = getOwnerAsUnit();
    if (unit == nullptr) return;
    GVUnit* standIn = getPartnerUnit();
    GVTower* tower = unit->getOwnerTower();
    // Without a partner to relieve or a tower to come out of, the owner
    // comes back where it stands.
    if (standIn == nullptr || tower == nullptr) {
        onWalkerArrived();
        return;
    }
    // Its own position becomes the rally point, so the partner has nowhere to go. It must stay put
    // from here on, since spawnWalker takes its goal from where the partner stands.
    standIn->moveToRally(false, false, standIn->getPosition());
    if (!standIn->isInMelee(false)) standIn->releaseBlock();
    standIn->setCanUseSkills(false);
    standIn->cancelAllSkills(true);
    standIn->stopWalking();
    // Flipped when left of the tower, say at x 80 with the tower at 120. The walker and the
    // returning owner use the same test, so all three face alike.
    standIn->setFlippedX(standIn->getPositionX() < tower->getPositionX());
    standIn->runIdleAnimation();
    // The wait gives the door time to open; a tower without a door skill waits just as long.
    scheduleOn(unit, get(data, "delay_spawn_door").asFloat(), [this] { spawnWalker(); });
    if (auto* door = dynamic_cast<GVTowerDoor*>(tower->getSkillByKey("door"))) {
        door->setOpenRequested(true);
    }
}

void GVSkillUnitRespawnToPartner::spawnWalker() {
    GVUnit* unit = getOwnerAsUnit();
    GVUnit* standIn = getPartnerUnit();
    GVTower* tower = unit ? unit->getOwnerTower() : nullptr;
    GVStage* scene = GVStage::current();
    if (unit == nullptr) return;
    // The partner or the tower may have gone during the delay; the owner then returns without a
    // walker.
    if (standIn == nullptr || tower == nullptr || scene == nullptr) {
        onWalkerArrived();
        return;
    }
    GVGameObject* walker = GVGameObject::create();
    if (skill_record::isMap(get(data, "animations"))) {
        walker->initAnimations(get(data, "animations").asValueMap());
    }
    if (auto* cycle = dynamic_cast<engine::ActionInterval*>(walker->createAnimateAction("walk"))) {
        walker->runAction(engine::RepeatForever::create(cycle));
    }
    walker->setPosition(tower->getPosition() + Vec2(0.0f, 1.0f));
    const bool mirrored = standIn->getPositionX() < tower->getPositionX();
    walker->setFlippedX(mirrored);
    Vec2 offset = melee_effects::pointOf(get(data, "offset"));
    // The offset is written for an unflipped partner: with x 10 and a mirrored partner at 80, the
    // walker heads for 70.
    if (mirrored) offset.x = -offset.x;
    const Vec2 goal = standIn->getPosition() + offset;
    if (has(data, "anchor")) walker->setAnchorPoint(melee_effects::pointOf(get(data, "anchor")));
    const float speed = get(data, "speed").asFloat();
    // Travel time from distance and speed, so 150 at a speed of 50 takes 3 seconds. A speed of 0
    // or less would break the division and gives an instant arrival.
    const float seconds = speed > 0.0f ? walker->getPosition().distance(goal) / speed : 0.0f;
    scene->asNode()->addChild(walker, 0);
    tower->addCreatedObject(walker);
    // The arrival reaches this skill only while it is still on its owner.
    scheduleOn(walker, seconds, [this] { onWalkerArrived(); });
    walker->runAction(engine::Sequence::create(engine::MoveTo::create(seconds, goal),
                                               engine::RemoveSelf::create(true), nullptr));
}

// Also the fallback when there is no partner or tower; the owner then keeps its own position and
// facing.
void GVSkillUnitRespawnToPartner::onWalkerArrived() {
    GVUnit* unit = getOwnerAsUnit();
    if (unit == nullptr) return;
    if (GVUnit* standIn = getPartnerUnit()) {
        // Position and facing are taken over before the partner is removed, as they are read from
        // it.
        unit->setPosition(standIn->getPosition());
        if (GVTower* tower = unit->getOwnerTower()) {
            unit->setFlippedX(standIn->getPositionX() < tower->getPositionX());
        }
        standIn->remove(false);
    }
    partner.reset();
    unit->setVisible(true);
    if (GVUnitSelector* marker = unit->getSelector()) marker->setVisible(true);
    auto* animate = dynamic_cast<engine::FiniteTimeAction*>(unit->createAnimateAction("respawn"));
    float length = 0.0f;
    if (animate != nullptr) {
        length = animate->getDuration();
        unit->runAction(animate);
    }
    scheduleOn(unit, length, [this] { finishRespawn(); });
}

// Replaces the base version without calling it, so respawn limits, invisible parts, the closing
// fade, the door and the pets play no part in this variant.
void GVSkillUnitRespawnToPartner::finishRespawn() {
    GVUnit* unit = getOwnerAsUnit();
    if (unit == nullptr) return;
    unit->respawn();
    // The partner respawn was the owner's running skill; let the others go.
    if (unit->getActiveSkill() == this) unit->setActiveSkill(nullptr);
    // spawnPartner took the owner off the crew, but where no partner was made it may still be
    // listed; removing and then adding it covers both cases.
    if (GVTower* tower = unit->getOwnerTower()) {
        tower->removeUnit(unit);  // never listed twice
        tower->addUnit(unit);
        unit->setRallyPoint(tower->getRallyPoint());
        unit->setHomePoint(tower->getRallyPoint());
        unit->moveToRally(false, false, tower->getRallyPoint());
    }
}

void GVSkillUnitRespawnToPartner::removeTarget(GVGameObject* object) {
    GVSkill::removeTarget(object);
    // Once the partner is dropped here, the pending steps find null and bring the owner back
    // without it.
    if (object != nullptr && partner.get() == object) partner.reset();
}
