/*
 * Builds two tappable props whose behaviour is a chain of actions, where a callback at the end of
 * one animation starts what follows. GVCOTouchEvents keeps its own tap counter and turns touches
 * off while it answers a tap. GVCOTouchOnEvents cycles through wait, appearance and close; it
 * accepts taps from the start of an appearance and acts on them only when it closes. Both rely on
 * the order of steps given to `runSteps` to decide when touches come back.
 */
#include "game/objects/GVCOTouchEvents.h"

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/base/Log.h"
#include "engine/base/ValueLookup.h"
#include "game/uikit/GVUtils.h"

using engine::Value;
using engine::valueAt;
using engine::ValueMap;

namespace {

// An absent key becomes an empty name, for which `animate` and `loopForever` answer null, so the
// animation is simply left out.
std::string stringOr(const ValueMap& data, const char* key) {
    const Value& value = valueAt(data, key);
    return engine::isPresent(value) ? value.asString() : std::string();
}

}  // namespace

// --- GVCOTouchEvents ---------------------------------------------------------

GVCOTouchEvents* GVCOTouchEvents::create(ValueMap record, const engine::Vec2& position,
                                         GVTarget* target, GVGameObject* source) {
    return createInstance<GVCOTouchEvents>(record, position, target, source);
}

bool GVCOTouchEvents::init(ValueMap record, engine::Vec2 position, GVTarget* target,
                           GVGameObject* source) {
    if (!GVCOTouch::init(record, position, target, source)) return false;
    touchesDone = 0;
    const Value& touches = valueAt(data, "touches_for_event");
    touchesForEvent = engine::isPresent(touches) ? touches.asInt() : 1;
    animationOnTouch = stringOr(data, "animation_on_touch");
    animationOnEnd = stringOr(data, "animation_on_end");
    animationIdle = stringOr(data, "animation_idle");
    removeOnEnd = valueAt(data, "remove_on_end").asBool();
    oneTimeEvent = valueAt(data, "one_time_event").asBool();
    // A scale of zero or below is ignored, which keeps the prop from vanishing or being mirrored
    // by its data.
    if (const float scale = valueAt(data, "scale").asFloat(); scale > 0.0f) setScale(scale);
    setFlippedX(valueAt(data, "flipped").asBool());
    // Only this first loop starts at a random frame; the restarts after a tap begin at the first
    // one.
    if (engine::Action* idle = loopForever(animationIdle, true)) runAction(idle);
    // The resting picture is the first frame of the tap animation, or of the end animation when no
    // tap animation is named.
    const std::string& shown = animationOnTouch.empty() ? animationOnEnd : animationOnTouch;
    if (!shown.empty() && hasAnimation(shown)) showAnimationFrame(shown, 0);
    return true;
}

// With "touches_for_event" at 3, taps 1 and 2 play the touch step and tap 3 the end; at 1 or less
// the first tap is already the end. Touches go off at once, so a tap during the answer is not
// counted.
void GVCOTouchEvents::onTouch() {
    ++touchesDone;
    setTouchEnabled(false);
    if (touchesDone < touchesForEvent) {
        playTouchStep();
    } else {
        playTouchEnd();
    }
}

void GVCOTouchEvents::playTouchStep() {
    // The idle loop never finishes by itself and would run along with the tap animation.
    if (!animationIdle.empty()) stopAllActions();
    playSoundList("touch_sound");
    // Touches return only after the animation; without one, the callback is the sole step and they
    // return as soon as it runs.
    runSteps({animate(animationOnTouch), call([this] {
                  setTouchEnabled(true);
                  if (engine::Action* idle = loopForever(animationIdle)) runAction(idle);
              })});
}

void GVCOTouchEvents::playTouchEnd() {
    if (!animationIdle.empty()) stopAllActions();
    playSoundList("end_sound");
    std::vector<engine::FiniteTimeAction*> steps{
        animate(animationOnEnd), call([this] { onAchievementEvent("achievements_on_touch"); })};
    if (removeOnEnd) {
        // Removal is the last step, so the end animation and the achievement event come before it.
        steps.push_back(call([this] { removeSelf(); }));
    } else if (!animationIdle.empty() && !oneTimeEvent) {
        steps.push_back(call([this] {
            if (engine::Action* idle = loopForever(animationIdle)) runAction(idle);
        }));
    }
    runSteps(steps);
    // Reset at once, without waiting for the steps, so `getTouchesDone` answers 0 while the end
    // animation still plays.
    touchesDone = 0;
}

// --- GVCOTouchOnEvents -------------------------------------------------------

GVCOTouchOnEvents* GVCOTouchOnEvents::create(ValueMap record, const engine::Vec2& position,
                                             GVTarget* target, GVGameObject* source) {
    return createInstance<GVCOTouchOnEvents>(record, position, target, source);
}

bool GVCOTouchOnEvents::init(ValueMap record, engine::Vec2 position, GVTarget* target,
                             GVGameObject* source) {
    if (!GVCOTouch::init(record, position, target, source)) return false;
    // The base init switched touches on; they must stay off until the first appearance.
    touchEnabled = false;
    if (engine::isPresent(valueAt(data, "min_cooldown"))) {
        minCooldown = valueAt(data, "min_cooldown").asFloat();
        maxCooldown = valueAt(data, "max_cooldown").asFloat();
    } else {
        // Equal bounds make the random wait a fixed one.
        minCooldown = maxCooldown = valueAt(data, "cooldown").asFloat();
    }
    touchedDuringEvent = false;
    animationOnEvent = stringOr(data, "animation_on_event");
    animationNotTouch = stringOr(data, "animation_not_touch");
    animationEnd = stringOr(data, "animation_end");
    // Created even when the data has no list, because `playEvent` dereferences it without a null
    // check.
    randomPositions = std::make_shared<std::vector<engine::Vec2>>();
    if (const Value& list = valueAt(data, "random_positions"); list.getType() == Value::Type::VECTOR) {
        for (const Value& entry : list.asValueVector()) {
            if (entry.getType() != Value::Type::MAP) {
                engine::log("Pop-up target: a \"random_positions\" entry is not a point; skipped");
                continue;
            }
            randomPositions->push_back(GVUtils::vec2FromValueMap(entry.asValueMap()));
        }
    }
    randomFlip = valueAt(data, "random_flip").asBool();
    if (valueAt(data, "set_first_frame_on_event").asBool()) {
        if (hasAnimation(animationOnEvent)) showAnimationFrame(animationOnEvent, 0);
    } else {
        setVisible(false);
    }
    runSteps({waitThenAppear()});
    return true;
}

// The length of the wait is drawn when the sequence is built, so each cycle gets a new one.
engine::FiniteTimeAction* GVCOTouchOnEvents::waitThenAppear() {
    return engine::Sequence::create(
        engine::DelayTime::create(GVUtils::randomFloat(minCooldown, maxCooldown)),
        call([this] { playEvent(); }), nullptr);
}

void GVCOTouchOnEvents::playEvent() {
    // A wait already pending runs on: a call from elsewhere starts a cycle
    // beside it.
    if (!randomPositions->empty()) {
        // Three points give last = 2, so the index runs from 0 to 2.
        const int last = static_cast<int>(randomPositions->size()) - 1;
        setPosition((*randomPositions)[static_cast<size_t>(GVUtils::randomInt(0, last))]);
    }
    if (randomFlip) setFlippedX(GVUtils::randomInt(0, 1) != 0);
    touchEnabled = true;
    setVisible(true);
    // The length of this animation is the time the player has; the callback after it closes the
    // window.
    runSteps({animate(animationOnEvent), call([this] { onEventAnimationEnd(); })});
}

// Only notes the tap. Several taps in one appearance raise the touch count but lead to a single
// result in `onEventAnimationEnd`.
void GVCOTouchOnEvents::onTouch() {
    touchedDuringEvent = true;
}

void GVCOTouchOnEvents::onEventAnimationEnd() {
    touchEnabled = false;
    std::vector<engine::FiniteTimeAction*> steps;
    if (touchedDuringEvent) {
        // Cleared here so that the next appearance starts as missed until it is tapped.
        touchedDuringEvent = false;
        playSoundList("end_sound");
        steps.push_back(animate(animationEnd));
        steps.push_back(call([this] { onAchievementEvent("achievements_on_touch"); }));
        if (valueAt(data, "remove_on_touch").asBool()) {
            steps.push_back(call([this] { removeSelf(); }));
            runSteps(steps);
            // Leaves before the hide and the new wait are added, since a removed object must not
            // start another cycle.
            return;
        }
    } else {
        steps.push_back(animate(animationNotTouch));
    }
    // Hiding follows the closing animation so that it can be seen; a prop resting on a frame stays
    // visible.
    if (!valueAt(data, "set_first_frame_on_event").asBool()) steps.push_back(engine::Hide::create());
    steps.push_back(waitThenAppear());
    runSteps(steps);
}
