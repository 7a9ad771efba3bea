/*
 * Runs the visuals of an object from its data record and keeps them going by letting one action
 * sequence start the next. init reads the settings and hands over to startAnimating, which takes
 * one of three courses: a loop after a random delay, a chain of pause-and-loop cycles, or a plain
 * loop with optional fade-in and blink. Ticking is a second, independent chain: scheduleTick
 * waits, tick offers modifiers to units and then calls scheduleTick again. Both chains use fields
 * and data that init fills, so they start only after the values they need have been read.
 */
#include "game/objects/GVCOWithForeverAnimation.h"

#include <utility>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/base/SaturatingCast.h"
#include "engine/base/ValueLookup.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/modifiers/GVModifierFactory.h"
#include "game/objects/CommonObjectSupport.h"
#include "game/uikit/GVFadeActions.h"
#include "game/uikit/GVExoSkeletonNode.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"

using engine::isPresent;
using engine::Value;
using engine::valueAt;
using engine::ValueMap;
using engine::Vec2;

namespace {

// Tag of the idle loop that plays during a pause.
constexpr int kIdleTag = 1;

}  // namespace

GVCOWithForeverAnimation* GVCOWithForeverAnimation::create(ValueMap record, const Vec2& position,
                                                           GVTarget* target,
                                                           GVGameObject* source) {
    return createInstance<GVCOWithForeverAnimation>(record, position, target, source);
}

// A missing or non-map "animations" yields one shared empty map, so callers can look up keys
// without a check and the returned reference stays valid.
const ValueMap& GVCOWithForeverAnimation::animationSettings() const {
    static const ValueMap none;
    const Value& animations = valueAt(data, "animations");
    return animations.getType() == Value::Type::MAP ? animations.asValueMap() : none;
}

bool GVCOWithForeverAnimation::init(ValueMap record, Vec2 position, GVTarget* target,
                                    GVGameObject* sourceObject) {
    if (!GVCommonObject::init(std::move(record), position, target, sourceObject)) return false;
    tickTime = valueAt(data, "tick_time").asFloat();
    targetArmy = valueAt(data, "target_army").asInt();
    if (const Value& adjust = valueAt(data, "target_center_adjust");
        adjust.getType() == Value::Type::MAP) {
        targetCenterAdjust = GVUtils::vec2FromValueMap(adjust.asValueMap());
    }
    maxUnits = valueAt(data, "max_units").asInt();
    targetHit = valueAt(data, "target_hit").asBool();
    if (isPresent(data, "animations")) {
        // With "create_animations_on_init" set the call here is skipped, and the animations must
        // already exist when startAnimating asks for them by name.
        if (!valueAt(data, "create_animations_on_init").asBool()) {
            initAnimations(animationSettings());
        }
        startAnimating();
    } else if (const Value& frame = valueAt(data, "single_frame"); isPresent(frame)) {
        setSpriteFrame(frame.asString());
    }
    setFlippedX(valueAt(data, "flipped_x").asBool());
    setFlippedY(valueAt(data, "flipped_y").asBool());
    // Ticking is armed last because scheduleTick uses tickTime, and the ticks need the army,
    // centre and unit limit read above.
    if (isPresent(data, "modifier_tick")) scheduleTick();
    return true;
}

// Gives null when the created action is not an interval action, since only those can go under
// Repeat or RepeatForever. The callers test for null and then play nothing.
engine::ActionInterval* GVCOWithForeverAnimation::animateOnce(const std::string& name) {
    return dynamic_cast<engine::ActionInterval*>(createAnimateAction(name));
}

void GVCOWithForeverAnimation::startAnimating() {
    // This setting wins over the others: the pause cycle, fade-in and blink below are not reached.
    // With 2.0 the loop starts somewhere between 0 and 2 seconds from now.
    if (const Value& most = valueAt(data, "animation_random_max_delay"); isPresent(most)) {
        runAction(engine::Sequence::create(
            engine::DelayTime::create(GVUtils::randomFloat(0.0f, most.asFloat())),
            engine::CallFunc::create([this] {
                if (engine::ActionInterval* loop = createLoopAction()) {
                    runAction(engine::RepeatForever::create(loop));
                }
            }),
            nullptr));
        return;
    }
    if (isPresent(animationSettings(), "max_delay")) {
        // Plays "idle" once beside the first pause. With "idle_loop" set, runIdleCycle starts a
        // repeating idle itself, and one started here as well would run against it.
        if (valueAt(data, "start_on_idle").asBool() && !valueAt(data, "idle_loop").asBool()) {
            if (engine::ActionInterval* idle = animateOnce("idle")) runAction(idle);
        }
        runIdleCycle();
        return;
    }
    if (const Value& fadein = valueAt(data, "fadein"); isPresent(fadein)) {
        setOpacity(0);
        runAction(GVFadeIn::create(fadein.asFloat()));
    }
    if (const Value& fade = valueAt(data, "fade_sequence"); fade.getType() == Value::Type::MAP) {
        runBlink(fade.asValueMap());
    }
    if (engine::ActionInterval* loop = createLoopAction()) {
        runAction(engine::RepeatForever::create(loop));
    }
}

// Draws the animation name anew on each call. An empty "subtype" list falls back to "run"; a list
// of three gives an index from 0 to 2.
engine::ActionInterval* GVCOWithForeverAnimation::createLoopAction() {
    std::string name = "run";
    if (const Value& subtype = valueAt(data, "subtype"); subtype.getType() == Value::Type::VECTOR) {
        const engine::ValueVector& names = subtype.asValueVector();
        if (!names.empty()) {
            const int pick = GVUtils::randomInt(0, static_cast<int>(names.size()) - 1);
            name = names[static_cast<size_t>(pick)].asString();
        }
    } else if (isPresent(subtype)) {
        name = subtype.asString();
    }
    // Copies of one prop side by side should not move in step.
    if (valueAt(animationSettings(), "random_shift").asBool()) {
        return dynamic_cast<engine::ActionInterval*>(createAnimateActionAtRandomFrame(name, 0));
    }
    return animateOnce(name);
}

float GVCOWithForeverAnimation::getCycleDelay() const {
    const ValueMap& animations = animationSettings();
    // The lower bound is read in whole seconds.
    const float least = static_cast<float>(valueAt(animations, "min_delay").asInt());
    return GVUtils::randomFloat(least, valueAt(animations, "max_delay").asFloat());
}

// Builds one cycle that ends by calling this method again. A RepeatForever would fix the random
// choices, while a fresh sequence draws a new delay, repeat count and subtype each time.
void GVCOWithForeverAnimation::runIdleCycle() {
    std::vector<engine::FiniteTimeAction*> steps{engine::DelayTime::create(getCycleDelay())};
    if (valueAt(data, "start_on_idle").asBool() && valueAt(data, "idle_loop").asBool()) {
        if (engine::ActionInterval* idle = animateOnce("idle")) {
            engine::Action* looping = engine::RepeatForever::create(idle);
            // The tag lets the step after the pause stop this endless idle without touching the
            // cycle's own sequence. Otherwise idle and loop would play over each other.
            looping->setTag(kIdleTag);
            runAction(looping);
            steps.push_back(engine::CallFunc::create([this] { stopActionByTag(kIdleTag); }));
        }
    }
    if (engine::ActionInterval* loop = createLoopAction()) {
        const Value& least = valueAt(data, "loop_min");
        // With "loop_min" 2 and "loop_max" 4 the loop plays two to four times. A draw of 0 leaves
        // it out, so the next pause follows directly.
        const int times = isPresent(least)
                              ? GVUtils::randomInt(least.asInt(), valueAt(data, "loop_max").asInt())
                              : 1;
        if (times > 0) steps.push_back(engine::Repeat::create(loop, static_cast<unsigned>(times)));
    }
    steps.push_back(engine::CallFunc::create([this] { runIdleCycle(); }));
    runAction(engine::Sequence::create(steps));
}

void GVCOWithForeverAnimation::runBlink(const ValueMap& fade) {
    const auto between = [&fade](const char* low, const char* high) {
        return GVUtils::randomFloat(valueAt(fade, low).asFloat(), valueAt(fade, high).asFloat());
    };
    setOpacity(0);
    // A skeletal body draws by its own factor, which the fades drive.
    if (GVExoSkeletonNode* body = getExoSkeleton()) body->setOpacityFactor(0.0f);
    const float transition = valueAt(fade, "transition").asFloat();
    const float outDelay = between("out_min_delay", "out_max_delay");
    // With "from_fade_in" 0.6 the peak lies between 153 and 255. It is drawn once, like both
    // delays, so one object repeats the same blink while its neighbours differ.
    const int peak = engine::truncateSaturating<int>(
        GVUtils::randomFloat(valueAt(fade, "from_fade_in").asFloat() * 255.0f, 255.0f));
    const float inDelay = between("in_min_delay", "in_max_delay");
    // With delays of 2 and 3 seconds and a transition of 0.5 a blink takes 6 seconds: 2 hidden,
    // 0.5 rising, 3 at the peak and 0.5 fading.
    runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(outDelay), GVFadeTo::create(peak, transition),
        engine::DelayTime::create(inDelay), GVFadeOut::create(transition), nullptr)));
}

void GVCOWithForeverAnimation::scheduleTick() {
    runAction(engine::Sequence::create(engine::DelayTime::create(tickTime),
                                       engine::CallFunc::create([this] { tick(); }), nullptr));
}

void GVCOWithForeverAnimation::tick() {
    if (GVLayerEntities* entities = GVLayerEntities::current()) {
        entities->countUnits(GVLayerEntities::getTargetArmy(getArmyType(), targetArmy), maxUnits,
                             [this](GVUnit* unit) { return applyTickModifiers(unit); }, nullptr,
                             false);
    }
    // Armed again even when there was no entity layer, so a missing layer costs one tick and does
    // not end the chain.
    scheduleTick();
}

bool GVCOWithForeverAnimation::applyTickModifiers(GVUnit* unit) {
    return applyModifiersToUnit(unit, "modifier_tick");
}

bool GVCOWithForeverAnimation::applyModifiersToUnit(GVUnit* unit, const std::string& key) {
    // Built anew for each unit from the current position, so the area follows the object if it
    // moves.
    const common_objects::AreaRules rules{getPosition() + targetCenterAdjust,
                                          static_cast<float>(valueAt(data, "range").asInt()),
                                          targetHit, valueAt(data, "exclude_hero").asBool(),
                                          valueAt(data, "flying")};
    if (!common_objects::reaches(rules, unit)) return false;
    GVModifierFactory::getInstance()->applyModifiers(unit, valueAt(data, key), level, 0,
                                                     GVModifierFactory::kNoArmy, source.get());
    return true;
}
