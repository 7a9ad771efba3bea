/*
 * Runs props that must be tapped several times: early taps play a warm-up, and the tap that
 * reaches the threshold plays the main run. `onTouch` chooses between `playWarmUp` and
 * `playEvent`, and a custom event can call `playEvent` directly, past the count. Both of these
 * stop the object's actions and switch touches off, and a callback at the end of their steps
 * switches them on again. GVCOTouchBreakingBad keeps this scheme but adds two smoke plumes as
 * children, which shake during the warm-up.
 */
#include "game/objects/GVCOTouchWarmUp.h"

#include <vector>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionEase.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/base/ValueLookup.h"
#include "game/sound/GVGameSoundEngine.h"
#include "game/uikit/GVUtils.h"

using engine::Value;
using engine::valueAt;
using engine::ValueMap;
using engine::Vec2;

namespace {

void playSound(const std::string& name) {
    if (name.empty()) return;
    if (GVGameSoundEngine* sound = GVGameSoundEngine::getInstanceIfCreated()) {
        sound->playSound(name);
    }
}

// `name` looped for ever on `object`, when its body has it.
void loopOn(GVGameObject* object, const std::string& name) {
    // The cast of a null action is null, so a body without the animation is left as it is.
    auto* once = dynamic_cast<engine::ActionInterval*>(object->createAnimateAction(name));
    if (once) object->runAction(engine::RepeatForever::create(once));
}

}  // namespace

// --- GVCOMultiObjectTouchOnEvents ----------------------------------------------

GVCOMultiObjectTouchOnEvents* GVCOMultiObjectTouchOnEvents::create(ValueMap record,
                                                                   const Vec2& position,
                                                                   GVTarget* target,
                                                                   GVGameObject* source) {
    return createInstance<GVCOMultiObjectTouchOnEvents>(record, position, target, source);
}

bool GVCOMultiObjectTouchOnEvents::init(ValueMap record, Vec2 position, GVTarget* target,
                                        GVGameObject* source) {
    return initFromData(std::move(record), position, target, source);
}

bool GVCOMultiObjectTouchOnEvents::initFromData(ValueMap record, Vec2 position,
                                                GVTarget* target, GVGameObject* source) {
    // `record` is copied into the base, so the reads below still find it full.
    if (!GVCOTouch::init(record, position, target, source)) return false;
    cooldown = valueAt(record, "cooldown").asFloat();
    if (const Value& name = valueAt(record, "listen_event_name"); engine::isPresent(name)) {
        // The listener's callback skips `onTouch`: it neither checks the threshold nor changes the
        // touch count.
        eventListener = engine::EventListenerCustom::create(
            name.asString(), [this](engine::EventCustom*) { playEvent(); });
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(eventListener, this);
    }
    // The flips and the opening idle animation are applied only when the record names a skeleton.
    if (const Value& skeleton = valueAt(record, "animation_exoskeleton");
        engine::isPresent(skeleton)) {
        initExoSkeleton(skeleton.asString());
        setFlippedX(valueAt(record, "flipped_x").asBool());
        setFlippedY(valueAt(record, "flipped_y").asBool());
        const std::string idle = valueAt(record, "idle_animation_name").asString();
        if (valueAt(record, "start_on_loop").asBool()) {
            if (engine::Action* loop = loopForever(idle)) runAction(loop);
        } else if (engine::FiniteTimeAction* once = animate(idle)) {
            runAction(once);
        }
    }
    if (const Value& v = valueAt(record, "touches_treshold"); engine::isPresent(v)) {
        touchesThreshold = v.asInt();
    }
    if (const Value& v = valueAt(record, "isLoop"); engine::isPresent(v)) isLoop = v.asBool();
    if (const Value& v = valueAt(record, "run_animation_sound"); engine::isPresent(v)) {
        runAnimationSound = v.asString();
        runAnimationSoundDelay = valueAt(record, "run_animation_sound_delay").asFloat();
    }
    if (const Value& v = valueAt(record, "warmup_animation_sound"); engine::isPresent(v)) {
        warmupAnimationSound = v.asString();
        warmupAnimationSoundDelay = valueAt(record, "warmup_animation_sound_delay").asFloat();
    }
    // Starts with a wait, so the idle animation begun above is not cut off at once.
    scheduleIdleRandomAnimation(false);
    return true;
}

// Keeps itself going: with `play` false it only waits, then calls itself with true, which plays
// the animation, waits and calls again. Bounds of 4 and 8 give a new pause between 4 and 8 seconds
// each round. The chain lives in the object's actions, so `stopAllActions` ends it and it has to
// be scheduled afresh afterwards.
void GVCOMultiObjectTouchOnEvents::scheduleIdleRandomAnimation(bool play) {
    const Value& name = valueAt(data, "idleRandomAnimation");
    if (!engine::isPresent(name)) return;
    std::vector<engine::FiniteTimeAction*> steps;
    if (play) {
        // Stops a running idle loop so that it does not play along with the random animation.
        stopAllActions();
        steps.push_back(animate(name.asString()));
    }
    steps.push_back(engine::DelayTime::create(
        GVUtils::randomFloat(valueAt(data, "random_cooldown_min").asFloat(),
                             valueAt(data, "random_cooldown_max").asFloat())));
    steps.push_back(call([this] { scheduleIdleRandomAnimation(true); }));
    runSteps(steps);
}

// The delay runs as an action on this object, so it must be started after any `stopAllActions` in
// the caller, and a later one cancels a sound still waiting.
void GVCOMultiObjectTouchOnEvents::playSoundAfter(const std::string& name, float delay) {
    runAction(GVUtils::createDelayedCall([name] { playSound(name); }, delay));
}

// `then` restores whatever idle behaviour the caller wants, because the stop below ends the idle
// loop and the random idle chain. It runs after touches are back on.
void GVCOMultiObjectTouchOnEvents::playWarmUp(std::function<void()> then) {
    stopAllActions();
    touchEnabled = false;
    runSteps({animate(valueAt(data, "warming_up_animation_name").asString()),
              call([this, then] {
                  setTouchEnabled(true);
                  then();
              })});
    playSoundAfter(warmupAnimationSound, warmupAnimationSoundDelay);
}

void GVCOMultiObjectTouchOnEvents::onTouch() {
    // With a threshold of 3, taps 1 and 2 warm up and tap 3 goes on to the run.
    if (getTouchCount() < touchesThreshold) {
        // Without a warm-up animation the tap is still counted, and touches stay on for the next
        // one.
        if (!engine::isPresent(valueAt(data, "warming_up_animation_name"))) return;
        playWarmUp([this] { scheduleIdleRandomAnimation(false); });
        return;
    }
    // Reset before the random draw, so a losing draw uses up the taps: at a threshold of 3, three
    // more are needed for another chance.
    setTouchCount(0);
    if (valueAt(data, "random_activation").asBool() && GVUtils::randomSign() == -1) return;
    playEvent();
    if (const Value& name = valueAt(data, "dispatch_event_name"); engine::isPresent(name)) {
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
            name.asString(), nullptr);
    }
}

// Reached from a full count or from the listened event, so it cannot assume that the object is
// idle.
void GVCOMultiObjectTouchOnEvents::playEvent() {
    stopAllActions();
    touchEnabled = false;
    std::vector<engine::FiniteTimeAction*> steps;
    const Value& run = valueAt(data, "run_animation_name");
    if (run.getType() == Value::Type::VECTOR) {
        // A list of names is played in order as one run; names the body lacks are dropped by
        // `runSteps`.
        for (const Value& name : run.asValueVector()) steps.push_back(animate(name.asString()));
    } else {
        steps.push_back(animate(run.asString()));
    }
    // Without `isLoop` these steps never switch touches back on, so the prop takes no more taps
    // after the run, though the listened event can still play it.
    if (isLoop) {
        steps.push_back(animate(valueAt(data, "idle_animation_name").asString()));
        // The cooldown begins when the idle animation has ended: an idle of 2 s and a cooldown of
        // 3 s bring touches back 5 s after the run.
        steps.push_back(engine::DelayTime::create(cooldown));
        steps.push_back(call([this] { onCooldownEnd(); }));
    }
    runSteps(steps);
    playSoundAfter(runAnimationSound, runAnimationSoundDelay);
}

// Brings back what `playEvent` stopped: touches, the idle loop if the data asks for one, and the
// random idle chain.
void GVCOMultiObjectTouchOnEvents::onCooldownEnd() {
    setTouchEnabled(true);
    if (valueAt(data, "start_on_loop").asBool()) {
        if (engine::Action* loop = loopForever(valueAt(data, "idle_animation_name").asString())) {
            runAction(loop);
        }
    }
    scheduleIdleRandomAnimation(false);
}

void GVCOMultiObjectTouchOnEvents::cleanup() {
    if (eventListener) {
        getEventDispatcher()->removeEventListener(eventListener);
        // Cleared so that a second cleanup does not remove the same listener again.
        eventListener = nullptr;
    }
    GVCOTouch::cleanup();
}

// --- GVCOTouchBreakingBad ----------------------------------------------------

GVCOTouchBreakingBad* GVCOTouchBreakingBad::create(ValueMap record, const Vec2& position,
                                                   GVTarget* target, GVGameObject* source) {
    return createInstance<GVCOTouchBreakingBad>(record, position, target, source);
}

bool GVCOTouchBreakingBad::initFromData(ValueMap record, Vec2 position, GVTarget* target,
                                        GVGameObject* source) {
    // The parent goes first; the plumes are added only to a prop that was set up successfully.
    if (!GVCOMultiObjectTouchOnEvents::initFromData(record, position, target, source)) {
        return false;
    }
    firstSmoke = makePlume(Vec2(62, -6), 0.8f, Vec2(0, 0));
    secondSmoke = makePlume(Vec2(40, -17), 1.0f, Vec2(0, -2));
    return true;
}

// The loops run on the plume and its burst, not on the prop, so the prop's `stopAllActions` leaves
// the smoke going.
GVGameObject* GVCOTouchBreakingBad::makePlume(const Vec2& at, float scale, const Vec2& burstAt) {
    GVGameObject* plume = GVGameObject::create();
    plume->initExoSkeleton("brbadsmoke");
    loopOn(plume, "smoke");
    GVGameObject* burst = GVGameObject::create();
    burst->initExoSkeleton("smokeburst");
    loopOn(burst, "burst");
    burst->setPosition(burstAt);
    // The order of -1 draws the burst behind its plume. As a child it also takes on the plume's
    // scale and follows its shaking.
    plume->addChild(burst, -1);
    plume->setPosition(at);
    plume->setScale(scale);
    addChild(plume);
    return plume;
}

// The moves add up to zero (-5 + 10 - 10 + 5), so the plume ends where it began after about 0.4 s.
// A change to one of them needs a matching change in another, or the plume would drift with every
// warm-up.
void GVCOTouchBreakingBad::shake(GVGameObject* plume) {
    const auto move = [](float dy) {
        return engine::EaseCubicActionOut::create(engine::MoveBy::create(0.066f, Vec2(0, dy)));
    };
    // The prop runs the action while the plume is what moves, so stopping the prop's actions stops
    // the shake as well.
    runAction(engine::TargetedAction::create(
        plume, engine::Sequence::create(engine::DelayTime::create(0.05f), move(-5.0f),
                                        engine::DelayTime::create(0.016f), move(10.0f),
                                        engine::DelayTime::create(0.066f), move(-10.0f),
                                        move(5.0f), nullptr)));
}

void GVCOTouchBreakingBad::onTouch() {
    if (getTouchCount() < touchesThreshold) {
        if (!engine::isPresent(valueAt(data, "warming_up_animation_name"))) return;
        // Must come before the shakes, since it stops the prop's actions. After the warm-up a
        // single idle animation plays, where the parent schedules its random one.
        playWarmUp([this] { playIdleAnimation(); });
        // The shakes run beside the warm-up, which stopped everything else.
        shake(firstSmoke);
        shake(secondSmoke);
        return;
    }
    playEvent();
    if (const Value& name = valueAt(data, "dispatch_event_name"); engine::isPresent(name)) {
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
            name.asString(), nullptr);
    }
    // The count is still at or above the threshold during the run's start and the dispatch, unlike
    // in the parent, which resets it first.
    setTouchCount(0);
}

void GVCOTouchBreakingBad::playEvent() {
    stopAllActions();
    touchEnabled = false;
    std::vector<engine::FiniteTimeAction*> steps{
        animate(valueAt(data, "run_animation_name").asString())};
    if (isLoop) {
        // The idle animation starts as an action of its own, so the cooldown counts beside it: an
        // idle of 2 s and a cooldown of 3 s bring touches back 3 s after the run, not 5.
        steps.push_back(call([this] { playIdleAnimation(); }));
        steps.push_back(engine::DelayTime::create(cooldown));
        steps.push_back(call([this] { setTouchEnabled(true); }));
    }
    runSteps(steps);
    playSoundAfter(runAnimationSound, runAnimationSoundDelay);
}

// Plays the idle animation once, without repeating it; a body that lacks it shows no change.
void GVCOTouchBreakingBad::playIdleAnimation() {
    if (engine::FiniteTimeAction* idle =
            animate(valueAt(data, "idle_animation_name").asString())) {
        runAction(idle);
    }
}
