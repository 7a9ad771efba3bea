/*
 * Takes a timed area effect through start, loop and end by means of actions that run on the object
 * itself. configure turns level-dependent data into the plain numbers that later steps read, and
 * init enters either the start animation or the loop. goLoop arms the end timer, the visuals, the
 * side effects and the ticks; goEnd removes the object after an end animation, after a fade or at
 * once. onTick and scheduleNextTick keep the ticks going under a tag of their own. The ended flag
 * makes goEnd act once and can also stop further ticks from being armed.
 */
#include "game/objects/GVCOWithLoopAnimation.h"

#include <utility>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "engine/base/ValueLookup.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/modifiers/GVModifierFactory.h"
#include "game/objects/CommonObjectSupport.h"
#include "game/objects/GVCommonObject.h"
#include "game/settings/GameSettings.h"
#include "game/uikit/GVActionSoundFadeOut.h"
#include "game/uikit/GVFadeActions.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"

using engine::isPresent;
using engine::Value;
using engine::valueAt;
using engine::ValueMap;
using engine::Vec2;

namespace {

// The loop phase replaces only the start sequence and a tick already armed;
// what a subclass arms meanwhile (a portal's first pass, its end) stays.
constexpr int kStartSequenceTag = 0x10a1;
// Kept apart from the start sequence's tag because "tick_on_start" lets both run at the same time.
constexpr int kTickTag = 0x10a2;

engine::Action* tagged(engine::Action* action, int tag) {
    action->setTag(tag);
    return action;
}

// Sequences take only actions of finite length, so anything else, null included, becomes null here
// and the callers leave that step out.
engine::FiniteTimeAction* finite(engine::Action* action) {
    return dynamic_cast<engine::FiniteTimeAction*>(action);
}

}  // namespace

GVCOWithLoopAnimation* GVCOWithLoopAnimation::create(ValueMap record, const Vec2& position,
                                                     GVTarget* target, GVGameObject* source) {
    return createInstance<GVCOWithLoopAnimation>(record, position, target, source);
}

GVCOWithLoopAnimation::~GVCOWithLoopAnimation() = default;

void GVCOWithLoopAnimation::configure(const ValueMap& /*record*/) {
    // The three ways to get a duration exclude one another and are tried in this order. With
    // "duration_max" the value is drawn once for this object between the two bounds for its level.
    if (isPresent(data, "duration_max")) {
        data["duration"] =
            GVUtils::randomFloat(GVUtils::getFloatForLevel(level, valueAt(data, "duration_min")),
                                 GVUtils::getFloatForLevel(level, valueAt(data, "duration_max")));
    } else if (isPresent(data, "multiplier_duration_level")) {
        const float m = valueAt(data, "multiplier_duration_level").asFloat();
        const float duration = GVUtils::getFloatForLevel(level, valueAt(data, "duration"));
        // Level 1 keeps the base value. At level 3 with a multiplier of 0.5, a duration of 4
        // becomes 4 * (1 + 0.5 * 2) = 8 seconds.
        data["duration"] = duration * (1.0f + m * static_cast<float>(level - 1));
    } else {
        data["duration"] = GVUtils::getFloatForLevel(level, valueAt(data, "duration"));
    }
    if (isPresent(data, "max_units")) {
        data["max_units"] = GVUtils::getIntForLevel(level, valueAt(data, "max_units"));
    }
    // Stats data comes last so that its "duration" and "range" replace whatever was worked out
    // above.
    if (customData.empty()) return;
    const std::string name =
        isPresent(data, "id") ? valueAt(data, "id").asString() : valueAt(data, "key").asString();
    const Value& items = valueAt(customData, "items");
    // When the stats data has an "items" map the entry is searched only there; otherwise the name
    // is looked up directly in the stats data.
    const Value& entry = items.getType() == Value::Type::MAP ? valueAt(items.asValueMap(), name)
                                                            : valueAt(customData, name);
    if (entry.getType() != Value::Type::MAP) return;
    for (const char* key : {"duration", "range"}) {
        const Value& value = valueAt(entry.asValueMap(), key);
        if (isPresent(value)) data[key] = GVUtils::getFloatForLevel(level, value);
    }
}

bool GVCOWithLoopAnimation::init(ValueMap record, Vec2 position, GVTarget* target,
                                 GVGameObject* sourceObject) {
    if (!GVCommonObject::init(std::move(record), position, target, sourceObject)) return false;
    // The animations must be set up before the start and loop code below asks for one by name.
    // "single_frame" counts only when there is no animations map.
    if (const Value& animations = valueAt(data, "animations");
        animations.getType() == Value::Type::MAP) {
        initAnimations(animations.asValueMap());
    } else if (const Value& frame = valueAt(data, "single_frame"); isPresent(frame)) {
        setSpriteFrame(frame.asString());
    }
    if (isPresent(data, "animation_start")) {
        playStartAnimation();
    } else {
        startWithoutAnimation();
    }
    tickTime = valueAt(data, "tick_time").asFloat();
    targetHit = valueAt(data, "target_hit").asBool();
    targetArmy = valueAt(data, "target_army").asInt();
    if (const Value& adjust = valueAt(data, "target_center_adjust");
        adjust.getType() == Value::Type::MAP) {
        targetCenterAdjust = GVUtils::vec2FromValueMap(adjust.asValueMap());
    }
    maxUnits = valueAt(data, "max_units").asInt();
    notTickOnFadeout = valueAt(data, "not_tick_on_fadeout").asBool();
    // Stands last because offerUnits and areaRules need the army, hit and centre settings read
    // above. It does not wait for a start animation: units are served while the object is being
    // set up.
    applyInitModifiers();
    return true;
}

// The wait is an untagged action on this object. The stops by tag in goLoop therefore leave it
// alone, while stopAllActions in goEnd cancels it together with its call.
void GVCOWithLoopAnimation::after(float seconds, std::function<void()> call) {
    runAction(engine::Sequence::create(engine::DelayTime::create(seconds),
                                       engine::CallFunc::create(std::move(call)), nullptr));
}

void GVCOWithLoopAnimation::playStartAnimation() {
    const std::string name = valueAt(data, "animation_start").asString();
    std::vector<engine::FiniteTimeAction*> steps;
    // With an unknown name the sequence holds nothing but the call to goLoop, so the object still
    // reaches its loop.
    if (hasAnimation(name)) {
        // Shows the first frame right away, so that no other frame is seen until the sequence
        // takes its first step.
        showAnimationFrame(name, 0);
        if (engine::FiniteTimeAction* animate = finite(createAnimateAction(name))) {
            steps.push_back(animate);
        }
    }
    steps.push_back(engine::CallFunc::create([this] { goLoop(); }));
    runAction(tagged(engine::Sequence::create(steps), kStartSequenceTag));
    if (valueAt(data, "tick_on_start").asBool()) startTicking();
}

void GVCOWithLoopAnimation::startWithoutAnimation() {
    goLoop();
    if (const Value& fadein = valueAt(data, "fadein"); isPresent(fadein)) {
        // Read before it is cleared, so an object whose opacity is 128 fades in to 128 and not to
        // full.
        const uint8_t opacity = getOpacity();
        setOpacity(0);
        runAction(GVFadeTo::create(opacity, fadein.asFloat()));
    }
    if (const Value& scale = valueAt(data, "scale"); scale.getType() == Value::Type::MAP) {
        const ValueMap& grow = scale.asValueMap();
        // Despite the "scale_factor" the final size is always normal: a factor of 0.2 with a
        // duration of 0.5 grows from a fifth to full size in half a second.
        setScale(valueAt(grow, "scale_factor").asFloat());
        runAction(engine::ScaleTo::create(valueAt(grow, "duration").asFloat(), 1.0f));
    }
}

void GVCOWithLoopAnimation::goLoop() {
    stopAllActionsByTag(kStartSequenceTag);
    // With "tick_on_start" a tick may still be pending here. It is dropped and startTicking below
    // arms a new one; without the stop two chains would run side by side and apply the modifier
    // twice as often.
    stopAllActionsByTag(kTickTag);
    const Value& destroyOnEnd = valueAt(data, "destroy_on_end");
    // A missing key counts as true. Only an explicit false leaves out the end timer, and the loop
    // then goes on until something else calls goEnd or removes the object.
    if (!isPresent(destroyOnEnd) || destroyOnEnd.asBool()) {
        after(valueAt(data, "duration").asFloat(), [this] { goEnd(); });
    }
    if (isPresent(data, "animations")) {
        const Value& subtype = valueAt(data, "loop_subtype");
        const std::string name = isPresent(subtype) ? subtype.asString() : "run";
        after(valueAt(data, "delay").asFloat(), [this, name] {
            if (auto* loop = dynamic_cast<engine::ActionInterval*>(createAnimateAction(name))) {
                runAction(engine::RepeatForever::create(loop));
            }
        });
    }
    if (const Value& rotate = valueAt(data, "rotate_anim"); rotate.getType() == Value::Type::MAP) {
        const ValueMap& spin = rotate.asValueMap();
        const std::string frame = valueAt(spin, "single_frame").asString();
        if (engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame) != nullptr) {
            // Lets the opacity of this object reach the child; without it a fade would leave the
            // rotating sprite fully visible.
            setCascadeOpacityEnabled(true);
            engine::Sprite* child = engine::Sprite::createWithSpriteFrameName(frame);
            addChild(child);
            // The squash is set on the parent while the child turns, so the flattening keeps its
            // direction. At 0.7 a round sprite 100 wide spins inside an ellipse 70 high.
            setScaleY(valueAt(spin, "scale_y").asFloat());
            child->runAction(engine::RepeatForever::create(engine::RotateBy::create(
                valueAt(spin, "duration").asFloat(), valueAt(spin, "angle").asFloat())));
        } else {
            engine::log("Loop effect: no sprite frame \"%s\" to rotate", frame.c_str());
        }
    }
    startTicking();
    if (isPresent(data, "tick_fx_time")) tickFx();
    if (const Value& fx = valueAt(data, "fx_loop"); fx.getType() == Value::Type::MAP) {
        spawnLoopFx(fx.asValueMap());
    } else if (fx.getType() == Value::Type::VECTOR) {
        // Walks a copy, so a change to data during a spawn cannot invalidate the iteration.
        const engine::ValueVector list = fx.asValueVector();
        for (const Value& entry : list) {
            if (entry.getType() == Value::Type::MAP) spawnLoopFx(entry.asValueMap());
        }
    }
}

void GVCOWithLoopAnimation::spawnLoopFx(ValueMap record) {
    // The object is built from the resolved definition, but "position" and "end_with_loop" are
    // read from the record as passed in, so they have to be written there.
    ValueMap definition = GameSettings::getInstance()->resolveDefinition(record, level);
    if (!customData.empty()) definition["stats_data"] = customData;
    Vec2 at = getPosition();
    if (const Value& offset = valueAt(record, "position"); offset.getType() == Value::Type::MAP) {
        at += GVUtils::vec2FromValueMap(offset.asValueMap());
    }
    GVStage* stage = GVStage::current();
    auto* fx = dynamic_cast<GVCommonObject*>(
        stage != nullptr ? stage->createCommonObjectWithOwner(definition, at, nullptr, source.get()) : nullptr);
    if (fx == nullptr) return;
    // The object may come back already placed in a layer. A node can have only one parent, so it
    // is added here only when it has none.
    if (fx->getParent() == nullptr) {
        engine::Node* layer = GVUtils::getLayerByName("entities");
        if (layer == nullptr) return;
        layer->addChild(fx);
    }
    if (valueAt(record, "end_with_loop").asBool()) {
        endWithLoopFx.push_back(fx);
    }
}

void GVCOWithLoopAnimation::tickFx() {
    if (const Value& fx = valueAt(data, "fx_tick"); fx.getType() == Value::Type::MAP) {
        spawnLoopFx(fx.asValueMap());
    }
    // The effect is spawned before the wait, so the first one comes with the start of the loop.
    // This chain runs on through a fade-out and stops when goEnd clears all actions for an end
    // animation.
    after(valueAt(data, "tick_fx_time").asFloat(), [this] { tickFx(); });
}

void GVCOWithLoopAnimation::startTicking() {
    if (isPresent(data, "modifier_tick")) scheduleNextTick();
}

void GVCOWithLoopAnimation::scheduleNextTick() {
    // Checked when the next tick is armed, so the flag ends the chain after goEnd but does not
    // cancel a tick that is already waiting.
    if (notTickOnFadeout && ended) return;
    runAction(tagged(engine::Sequence::create(engine::DelayTime::create(tickTime),
                                              engine::CallFunc::create([this] { onTick(); }), nullptr),
                     kTickTag));
}

void GVCOWithLoopAnimation::offerUnits(const std::string& key, int most) {
    GVStage* scene = GVStage::current();
    GVLayerEntities* entities = scene ? scene->getLayerEntities() : nullptr;
    if (entities == nullptr) return;
    const int army = GVLayerEntities::getTargetArmy(getArmyType(), targetArmy);
    // The callback holds key by reference and must not outlive this call.
    entities->countUnits(
        army, most, [this, &key](GVUnit* unit) { return applyModifierToUnit(unit, key); },
        nullptr, false);
}

void GVCOWithLoopAnimation::onTick() {
    offerUnits("modifier_tick", maxUnits);
    scheduleNextTick();
}

void GVCOWithLoopAnimation::applyInitModifiers() {
    if (!isPresent(data, "modifier_init")) return;
    const Value& most = valueAt(data, "max_units");
    // Without "max_units" the initial modifier is offered to one unit only; an explicit 0 lifts
    // the limit.
    offerUnits("modifier_init", isPresent(most) ? most.asInt() : 1);
}

common_objects::AreaRules GVCOWithLoopAnimation::areaRules(const char* rangeKey,
                                                           const char* flyingKey) const {
    return {getPosition() + targetCenterAdjust,
            static_cast<float>(valueAt(data, rangeKey).asInt()), targetHit,
            valueAt(data, "exclude_hero").asBool(), valueAt(data, flyingKey)};
}

bool GVCOWithLoopAnimation::applyModifierToUnit(GVUnit* unit, const std::string& key) {
    if (!common_objects::reaches(areaRules("range", "flying"), unit)) return false;
    // Works on a copy, so the stats data is merged afresh for each unit and the description in
    // data stays as it was.
    Value description = valueAt(data, key);
    if (!customData.empty()) {
        description = common_objects::withStats(std::move(description), Value(customData));
    }
    GVModifierFactory::getInstance()->applyModifiers(unit, description, level, 0,
                                                     GVModifierFactory::kNoArmy, source.get());
    return true;
}

void GVCOWithLoopAnimation::goEnd() {
    if (ended) return;
    // Set before the removals and actions below, so a second call made meanwhile returns at once.
    ended = true;
    // Moving the list out leaves the loop with a local one that nothing called during a removal
    // can change.
    const GVRetainedList<GVCommonObject> effects = std::move(endWithLoopFx);
    for (GVCommonObject* fx : effects) fx->removeFromParentAndCleanup(true);
    const Value& fadeSound = valueAt(data, "fadeout_sound");
    const auto fadeSoundAfter = [this, &fadeSound](float length) {
        if (!isPresent(fadeSound) || loopingSoundId < 0) return;
        const float f = fadeSound.asFloat();
        const int soundId = loopingSoundId;
        // Times the sound to fall silent together with the visuals: for a length of 2 seconds and
        // a sound fade of 0.5 it waits 1.5 seconds first.
        runAction(engine::Sequence::create(engine::DelayTime::create(length - f),
                                           GVActionSoundFadeOut::create(soundId, f), nullptr));
    };
    if (const Value& end = valueAt(data, "animation_end"); isPresent(end)) {
        // Ends the loop, the ticks and every pending call, so the end animation plays alone. The
        // sound fade has to be started after this, or it would be cancelled too.
        stopAllActions();
        const std::string name = end.asString();
        std::vector<engine::FiniteTimeAction*> steps;
        float length = 0.0f;
        if (hasAnimation(name)) {
            showAnimationFrame(name, 0);
            if (engine::FiniteTimeAction* animate = finite(createAnimateAction(name))) {
                length = animate->getDuration();
                steps.push_back(animate);
            }
        }
        steps.push_back(engine::CallFunc::create([this] { removeSelf(); }));
        runAction(engine::Sequence::create(steps));
        fadeSoundAfter(length);
    } else if (const Value& fade = valueAt(data, "fadeout"); isPresent(fade)) {
        // Nothing is stopped in this branch: the loop animation and tickFx go on while the object
        // fades, and so do the ticks unless "not_tick_on_fadeout" is set.
        const float seconds = fade.asFloat();
        runAction(engine::Sequence::create(GVFadeOut::create(seconds),
                                           engine::CallFunc::create([this] { removeSelf(); }),
                                           nullptr));
        fadeSoundAfter(seconds);
    } else {
        removeSelf();
    }
}
