/*
 * Plays a unit's arrival as actions on the unit itself and closes it through one common end. start
 * marks the unit as spawning, settles it on its path and picks one entrance by the record's keys;
 * a timed entrance ends in finishCall, which calls the virtual finish. The base finish puts the
 * unit back in play, applies the record's closing effects and sends the event. The parachute
 * variant replaces start, uses finish for its landing and then joins the base finish.
 */
#include "game/skills/movement/spawning/GVSkillUnitSpawn.h"

#include <vector>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionEase.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/Log.h"
#include "engine/base/SaturatingCast.h"
#include "game/core/GVStage.h"
#include "game/objects/GVSkillUnitMeleeEffects.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillPlacedObjects.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/towers/GVTower.h"
#include "game/uikit/GVFadeActions.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using skill_record::boolOr;
using skill_record::floatOr;
using skill_record::get;
using skill_record::has;
using skill_record::intOr;

namespace {

constexpr float kWalkInDistance = 24.0f;
constexpr float kWalkInDuration = 0.26f;
constexpr float kFallEaseRate = 2.0f;

std::string stringOr(const ValueMap& map, const char* key, const std::string& fallback) {
    return has(map, key) ? get(map, key).asString() : fallback;
}

// Puts a landing shadow on the ground: in the decals layer, or under the
// unit where the stage has none.
bool addShadow(engine::Sprite* shadow, GVUnit* unit) {
    GVStage* scene = GVStage::current();
    engine::Node* ground = scene != nullptr ? scene->getStageLayer("decals") : nullptr;
    // The unit's parent serves as ground when there is no stage or no decals layer. With no parent
    // either, the shadow is not attached and the caller gives it up.
    if (ground == nullptr) ground = unit->getParent();
    if (ground == nullptr) return false;
    // Among the unit's siblings the shadow goes one step below it: a unit at order 12 gets its
    // shadow at 11. In a separate layer the order is 0.
    ground->addChild(shadow, ground == unit->getParent() ? unit->getLocalZOrder() - 1 : 0);
    return true;
}

// The owner's animation looped for ever; null when it has no such animation.
engine::Action* loopAnimation(GVGameObject* owner, const std::string& name) {
    // RepeatForever needs an action with a duration, so the cast turns both a missing animation
    // and an action of another kind into null.
    auto* once = dynamic_cast<engine::ActionInterval*>(owner->createAnimateAction(name));
    return once != nullptr ? engine::RepeatForever::create(once) : nullptr;
}

}  // namespace

GVSkillUnitSpawn* GVSkillUnitSpawn::create(GVGameObject* owner, ValueMap record) {
    return createSkillObject<GVSkillUnitSpawn>(owner, std::move(record));
}

GVUnit* GVSkillUnitSpawn::ownerAsUnit() const {
    return dynamic_cast<GVUnit*>(getOwner());
}

std::function<void()> GVSkillUnitSpawn::finishCall() {
    // finish is virtual, so for a parachute unit this call starts the landing and not the common
    // end.
    return guardCall([this] { finish(); });
}

bool GVSkillUnitSpawn::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    // An entrance runs once, when the spawning code starts it; the tick
    // would start it again and again.
    if (!has(data, "type")) setManualType();
    activeOnSpawn = boolOr(data, "active_on_spawn", false);
    distribute = boolOr(data, "distribute", false);
    // A "spawn_sound" that is not a map leaves spawnSound empty, which start treats as silence.
    if (skill_record::isMap(get(data, "spawn_sound"))) {
        spawnSound = get(data, "spawn_sound").asValueMap();
    }
    // From here on a record without these two keys means an offset of 10 and a random subpath; the
    // values in the class declaration differ and hold until this point.
    spawnNodesOffset = intOr(data, "spawn_nodes_offset", 10);
    randomSubpath = boolOr(data, "random_subpath", true);
    return true;
}

void GVSkillUnitSpawn::start() {
    GVUnit* unit = ownerAsUnit();
    if (unit == nullptr) return;
    // Held: a plain entrance ends inside this call, and its end may kill
    // the unit.
    unit->retain();
    retain();
    GVSkill::start();
    const bool atPathHead = unit->getNodeIndex() <= 1;
    // "not_sound_on_init" silences just the units at the head of the path: at node 0 or 1 there is
    // no sound, at node 2 it plays even with the key set.
    if (!(boolOr(data, "not_sound_on_init", false) && atPathHead) && !spawnSound.empty()) {
        playSound(spawnSound);
    }
    unit->setSpawning(true);
    // A negative path index marks a walker with no path yet. One that already has a path keeps its
    // place on it.
    if (unit->getWalkType() == GVUnit::WalkPath && unit->getPathIndex() < 0) {
        unit->setRejoinPath(true);
        unit->walkOnPath(10, spawnNodesOffset, false, 50, randomSubpath, false);
    }
    if (!unit->isInMelee(false)) unit->headForCurrentNode();
    if (!activeOnSpawn) unit->setActive(false);
    unit->hideModifierEffects();
    runTriggeredSkills();
    float objectDelay = 0.0f;
    // "object_delay" counts only together with "object", and only the animation entrance makes use
    // of it.
    if (has(data, "object")) {
        skill_objects::place(get(data, "object"), unit->getAnchorWorldPosition());
        objectDelay = floatOr(data, "object_delay", 0.0f);
    }
    // The first match wins, in the order animation, walk-in, drop-in, plain. A record with both
    // "animation" and "drop_in_effect" plays the animation and ignores the drop.
    if (has(data, "animation")) {
        runAnimationEntrance(unit, objectDelay);
    } else if (boolOr(data, "walk_effect", false)) {
        runWalkIn(unit);
    } else if (!boolOr(data, "drop_in_effect", false)) {
        runPlainEntrance(unit);
    } else {
        runDropIn(unit);
    }
    // This has to follow the entrance: runAnimationEntrance stops the unit's actions, so a delayed
    // effect queued earlier would be lost.
    tryToAddFx();
    // The skill may be gone after this release, so the last line goes through the local pointer
    // and touches no member.
    release();
    unit->release();
}

void GVSkillUnitSpawn::runAnimationEntrance(GVUnit* unit, float objectDelay) {
    // The ground shadow stays hidden for the whole entrance; finish shows it again.
    if (engine::Sprite* shadow = unit->getShadowSprite()) shadow->setVisible(false);
    unit->stopActions();
    const std::string name = get(data, "animation").asString();
    // The pose starts at once, outside the sequence. With "single_frame" it is the only use of the
    // animation, and the entrance then ends right after the optional delay.
    if (engine::Action* pose = unit->createAnimateAction(name)) unit->runAction(pose);
    std::vector<engine::FiniteTimeAction*> steps;
    // With an "object_delay" of 0.5 the unit is hidden for half a second while the placed object
    // shows, and then appears and plays its animation.
    if (objectDelay > 0.0f) {
        steps.push_back(engine::Hide::create());
        steps.push_back(engine::DelayTime::create(objectDelay));
        steps.push_back(engine::Show::create());
    }
    if (!boolOr(data, "single_frame", false)) {
        // The sequence gets an action of its own, because the one created for the pose is already
        // running on the unit.
        if (auto* once = dynamic_cast<engine::FiniteTimeAction*>(unit->createAnimateAction(name))) {
            steps.push_back(once);
        }
    }
    steps.push_back(engine::CallFunc::create(finishCall()));
    unit->runAction(engine::Sequence::create(steps));
}

void GVSkillUnitSpawn::runWalkIn(GVUnit* unit) {
    float distance = floatOr(data, "walk_distance", kWalkInDistance);
    const float duration = floatOr(data, "duration", kWalkInDuration);
    // The random sign decides whether the unit is mirrored. If that leaves it flipped, the
    // distance turns negative and it comes in from the other side.
    if (GVUtils::randomSign() == 1) {
        unit->setFlippedX(!unit->isFlippedX());
        if (unit->isFlippedX()) distance = -distance;
    }
    unit->setOpacity(0);
    // The unit is shifted back by the distance and then moved forward by it, so it ends where it
    // was placed: from x 100 with distance 24 it starts at 76, with -24 at 124.
    unit->setPositionX(unit->getPositionX() - distance);
    if (engine::Action* loop = loopAnimation(unit, stringOr(data, "walk_animation", "walk"))) {
        unit->runAction(loop);
    }
    unit->runAction(GVFadeIn::create(duration));
    unit->runAction(engine::Sequence::create(
        std::vector<engine::FiniteTimeAction*>{engine::MoveBy::create(duration, Vec2(distance, 0.0f)),
                                               engine::CallFunc::create(finishCall())}));
    // The shadow is faded separately with the same duration, so that it appears together with the
    // unit.
    if (engine::Sprite* shadow = unit->getShadowSprite()) {
        shadow->setOpacity(0);
        shadow->runAction(GVFadeIn::create(duration));
    }
}

void GVSkillUnitSpawn::runPlainEntrance(GVUnit* unit) {
    // Without "action_time" the entrance ends here, still inside start, which is why start holds
    // the unit and the skill.
    if (!has(data, "action_time")) {
        finish();
        return;
    }
    unit->runAction(GVUtils::createDelayedCall(finishCall(), get(data, "action_time").asFloat()));
    // The unit stays unseen for the waiting time; finish makes it visible again.
    unit->setVisible(false);
}

void GVSkillUnitSpawn::addDropShadow(GVUnit* unit, float duration) {
    const std::string frame = get(data, "shadow").asString();
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    if (sprite == nullptr) {
        engine::log("GVSkillUnitSpawn: no shadow frame \"%s\"", frame.c_str());
        return;
    }
    const float mult = floatOr(data, "shadow_scale_y_mult", 1.0f);
    const float initScale = floatOr(data, "shadow_scale_init", 0.0f);
    const float endScale = floatOr(data, "shadow_scale_end", 0.0f);
    // The unit must still be at its landing place when this runs, as the shadow is put at its
    // present position.
    sprite->setPosition(unit->getPosition());
    sprite->setOpacity(kShadowStartOpacity);
    // The multiplier flattens the shadow by the same ratio at both ends: an end scale of 1 with a
    // multiplier of 0.5 gives 1 wide and 0.5 high.
    sprite->setScale(initScale, initScale * mult);
    if (!addShadow(sprite, unit)) return;
    sprite->runAction(GVFadeTo::create(255, duration));
    // The shadow removes itself once the fall time is over, so no pointer to it is kept.
    sprite->runAction(engine::Sequence::create(std::vector<engine::FiniteTimeAction*>{
        engine::ScaleTo::create(duration, endScale, endScale * mult), engine::RemoveSelf::create()}));
}

void GVSkillUnitSpawn::runDropIn(GVUnit* unit) {
    const int height = intOr(data, "height", 0);
    const float duration = floatOr(data, "duration", 0.0f);
    // Read before the height is overwritten below; the landing step puts it back.
    const float rememberedHeight = unit->getHeight();
    // The shadow comes before the unit is raised. Two lines further down the unit's position is
    // already in the air, and the shadow would be placed there.
    if (has(data, "shadow")) addDropShadow(unit, duration);
    unit->setOpacity(0);
    // Raised by the height and later moved down by the same amount: with 200, a unit placed at y
    // 300 starts at 500 and lands at 300 again.
    unit->setPositionY(unit->getPositionY() + static_cast<float>(height));
    unit->setHeight(static_cast<float>(height));
    if (engine::Action* loop = loopAnimation(unit, stringOr(data, "animation_drop_in", ""))) {
        // The tags let the landing steps stop the loop and the swing by themselves, leaving the
        // unit's other actions running.
        loop->setTag(kFallLoopTag);
        unit->runAction(loop);
    }
    unit->runAction(GVFadeIn::create(floatOr(data, "fade_in_time", 0.0f)));
    if (has(data, "drop_in_swivel")) {
        const int angle = get(data, "drop_in_swivel").asInt() * GVUtils::randomSign();
        const float half = floatOr(data, "drop_in_swivel_duration", 0.0f) / 2.0f;
        // Starting half the angle to one side centres the swing: 30 starts at -15, turns to 15 and
        // back. The halving is done on whole numbers, so 15 starts at -7 and reaches 8.
        unit->setRotation(static_cast<float>(-(angle / 2)));
        engine::Action* swing = engine::RepeatForever::create(engine::Sequence::create(
            std::vector<engine::FiniteTimeAction*>{
                engine::RotateBy::create(half, static_cast<float>(angle)),
                engine::RotateBy::create(half, static_cast<float>(-angle))}));
        swing->setTag(kSwingTag);
        unit->runAction(swing);
    }
    std::vector<engine::FiniteTimeAction*> steps;
    steps.push_back(engine::EaseOut::create(
        engine::MoveBy::create(duration, Vec2(0.0f, -static_cast<float>(height))), kFallEaseRate));
    steps.push_back(engine::CallFunc::create(guardCall([this, rememberedHeight] {
        // The callbacks fetch the unit again when they run and do nothing if there is none, so
        // they don't rely on the pointer from the start of the fall.
        GVUnit* landed = ownerAsUnit();
        if (landed == nullptr) return;
        landed->setHeight(static_cast<float>(engine::truncateSaturating<int>(rememberedHeight)));
        landed->stopActionByTag(kSwingTag);
        // Stopping the swing leaves the unit at whatever angle it had reached, so the rotation is
        // reset by hand.
        landed->setRotation(0.0f);
    })));
    if (has(data, "animation_drop_in_end")) {
        steps.push_back(engine::CallFunc::create(guardCall([this] {
            GVUnit* landed = ownerAsUnit();
            if (landed == nullptr) return;
            landed->stopActionByTag(kFallLoopTag);
            if (engine::Action* end =
                    landed->createAnimateAction(get(data, "animation_drop_in_end").asString())) {
                // The end animation runs as a separate action, so the sequence does not wait for
                // it: the next step ends the entrance while it is still playing.
                landed->runAction(end);
            }
        })));
    }
    steps.push_back(engine::CallFunc::create(finishCall()));
    unit->runAction(engine::Sequence::create(steps));
}

void GVSkillUnitSpawn::tryToAddFx() {
    const Value& fx = get(data, "fx");
    // An empty map or list counts as no effect, so no action is queued for it.
    const bool usable = (skill_record::isMap(fx) && !fx.asValueMap().empty()) ||
                        (skill_record::isList(fx) && !fx.asValueVector().empty());
    GVUnit* unit = ownerAsUnit();
    if (!usable || unit == nullptr) return;
    const float delay = floatOr(data, "fx_delay", 0.0f);
    if (delay <= 0.0f) {
        // Without a delay the effect appears where the unit is at this moment. The delayed branch
        // asks for the position when the time is up, and so follows a unit that has moved.
        melee_effects::spawnFromValue(fx, level, false, unit->getTargetPosition());
        return;
    }
    unit->runAction(engine::Sequence::create(std::vector<engine::FiniteTimeAction*>{
        engine::DelayTime::create(delay), engine::CallFunc::create(guardCall([this] {
            if (GVUnit* owner = ownerAsUnit()) {
                melee_effects::spawnFromValue(get(data, "fx"), level, false, owner->getTargetPosition());
            }
        }))}));
}

void GVSkillUnitSpawn::finish() {
    GVUnit* unit = ownerAsUnit();
    if (unit == nullptr) return;
    // The damage, the death and the event listeners below may each drop the unit or this skill, so
    // both are held until the last line.
    unit->retain();
    retain();
    unit->setSpawning(false);
    // With "active_on_spawn" start never took the unit out of play, so there is nothing to
    // restore.
    if (!activeOnSpawn) unit->setActive(true);
    if (engine::Sprite* shadow = unit->getShadowSprite()) shadow->setVisible(true);
    if (!unit->isVisible()) unit->setVisible(true);
    unit->showModifierEffects();
    if (distribute) {
        if (GVTower* tower = unit->getOwnerTower()) tower->distributeUnits(0, 0.0f, 0.0f);
    }
    if (boolOr(data, "resume_on_finish", false)) unit->walkOnPath(25, 0, true, 50, false, false);
    GVSkill::finish();
    if (has(data, "damage_on_finish")) {
        const int damage = get(data, "damage_on_finish").asInt();
        // Cleared before the damage is dealt, so a further finish, even one reached from inside
        // receiveDamage, finds 0 and deals nothing.
        data["damage_on_finish"] = 0;
        if (damage > 0) unit->receiveDamage(damage, 3, 0, nullptr, nullptr, 0.0f);
    }
    // The damage above may already have killed the unit; the check keeps it from dying a second
    // time.
    if (boolOr(data, "dead_on_finish", false) && !unit->isDead()) {
        unit->setHealth(0);
        unit->markDamagedRecently();
        unit->die(true, true, true, true);
    }
    // The event goes out last, when the unit's state is settled. It is sent for a unit that has
    // just died too, so listeners can't take it to be alive.
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
        "gv_event_on_spawn_end", unit);
    release();
    unit->release();
}

// --- Parachute ---

SkillUnitSpawnParachute* SkillUnitSpawnParachute::create(GVGameObject* owner, ValueMap record) {
    return createSkillObject<SkillUnitSpawnParachute>(owner, std::move(record));
}

SkillUnitSpawnParachute::~SkillUnitSpawnParachute() {
    // Applies when the skill goes before the landing, since finish gives up the shadow and clears
    // the pointer.
    if (shadow != nullptr) shadow->release();
}

bool SkillUnitSpawnParachute::init(GVGameObject* ownerObject, ValueMap record) {
    // Calls GVSkill::init and not the init of GVSkillUnitSpawn, so activeOnSpawn and distribute
    // stay false and spawnSound stays empty whatever the record says.
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    if (!has(data, "type")) setManualType();
    if (floatOr(data, "speed", 0.0f) <= 0.0f) {
        engine::log("SkillUnitSpawnParachute: \"speed\" must be above 0");
        return false;
    }
    // Taken here because start overwrites the height with the drop height. The fraction is cut
    // off: 12.7 is restored as 12.
    savedHeight = engine::truncateSaturating<int>(ownerObject->getHeight());
    return true;
}

float SkillUnitSpawnParachute::getFallTime() const {
    // A speed of 200 gives a fall of 600 / 200 = 3 seconds. init has refused a speed of 0 or less,
    // so the division holds.
    return kDropHeight / floatOr(data, "speed", 1.0f);
}

void SkillUnitSpawnParachute::start() {
    GVUnit* unit = ownerAsUnit();
    if (unit == nullptr) return;
    GVSkill::start();
    unit->setSpawning(true);
    unit->setActive(false);
    unit->setHeight(kDropHeight);
    // The landing point must be read before the unit is lifted. A unit placed at y 120 starts at
    // 720 and falls back to 120.
    const Vec2 landing = unit->getPosition();
    unit->setPositionY(landing.y + kDropHeight);
    unit->stopActions();
    if (engine::Action* loop = loopAnimation(unit, stringOr(data, "animation_air", ""))) {
        unit->runAction(loop);
    }
    const float fallTime = getFallTime();
    // The fall is already under way before the shadow is looked at, so a missing "shadow" key or
    // frame leaves the entrance itself intact.
    unit->runAction(engine::Sequence::create(std::vector<engine::FiniteTimeAction*>{
        engine::MoveTo::create(fallTime, landing), engine::CallFunc::create(finishCall())}));
    if (!has(data, "shadow")) return;
    const std::string frame = get(data, "shadow").asString();
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    if (sprite == nullptr) {
        engine::log("SkillUnitSpawnParachute: no shadow frame \"%s\"", frame.c_str());
        return;
    }
    sprite->setPosition(landing);
    sprite->setOpacity(0);
    // The shadow is fully visible halfway down: after 1.5 seconds of a 3 second fall.
    sprite->runAction(GVFadeIn::create(fallTime / 2.0f));
    if (!addShadow(sprite, unit)) return;
    // A repeated start gives up the hold on the former shadow before taking the new one, so the
    // skill holds one at most.
    if (shadow != nullptr) shadow->release();
    shadow = sprite;
    shadow->retain();
}

void SkillUnitSpawnParachute::finish() {
    GVUnit* unit = ownerAsUnit();
    if (unit == nullptr) return;
    unit->setHeight(static_cast<float>(savedHeight));
    const Value& onLand = get(data, "ap_anim_on_land");
    if (skill_record::isList(onLand)) {
        for (const Value& entry : onLand.asValueVector()) {
            if (!skill_record::isMap(entry)) continue;
            const ValueMap& map = entry.asValueMap();
            // An entry needs both the child's id and the animation's name; one without them is
            // logged and the rest still run.
            if (!has(map, "id") || !has(map, "anim_name")) {
                engine::log("SkillUnitSpawnParachute: \"ap_anim_on_land\" entry skipped");
                continue;
            }
            unit->runChildAnimation(get(map, "id").asString(), get(map, "anim_name").asString(),
                                    boolOr(map, "loop", false));
        }
    }
    unit->runChildAnimation("parachute", "out", false);
    // Ends the looped air animation, which would otherwise run on beneath the landing.
    unit->stopActions();
    std::vector<engine::FiniteTimeAction*> steps;
    // Without a landing animation the sequence holds just the closing call, and the entrance ends
    // without a wait.
    if (auto* landing = dynamic_cast<engine::FiniteTimeAction*>(
            unit->createAnimateAction(stringOr(data, "animation_landing", "")))) {
        steps.push_back(landing);
    }
    // The common end of an entrance (its keys and "gv_event_on_spawn_end"),
    // with the unit back in play first.
    steps.push_back(engine::CallFunc::create(guardCall([this] {
        if (GVUnit* landed = ownerAsUnit()) landed->setActive(true);
        // Names the base class on purpose: a plain finish() would come back to this override and
        // start the landing again.
        GVSkillUnitSpawn::finish();
    })));
    unit->runAction(engine::Sequence::create(steps));
    if (shadow != nullptr) {
        shadow->runAction(engine::Sequence::create(std::vector<engine::FiniteTimeAction*>{
            GVFadeOut::create(kShadowFadeOut), engine::RemoveSelf::create()}));
        // The layer still holds the sprite until RemoveSelf takes it out, so the skill can let go
        // now. The cleared pointer keeps the destructor from releasing it twice.
        shadow->release();
        shadow = nullptr;
    }
}
