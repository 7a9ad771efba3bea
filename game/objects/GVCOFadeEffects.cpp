/*
 * Runs three kinds of sprite effect whose timing is laid out as action sequences on the object,
 * with the settings read from the record in data. The decal picks a frame name in init and leaves
 * the hold, fade and removal to showFrame(), called at once or after a delay. The scaling effect
 * starts its animation, scale and fade side by side, and uses the lengths returned by
 * runScaleSteps() and runFade() to time its removal. The fade loop has no end of its own:
 * fadeCycle() schedules itself again as its last step.
 */
#include "game/objects/GVCOFadeEffects.h"

#include <algorithm>
#include <cstdint>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionEase.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/base/Log.h"
#include "engine/base/ValueLookup.h"
#include "game/uikit/GVFadeActions.h"
#include "game/uikit/GVUtils.h"

using engine::isPresent;
using engine::Value;
using engine::valueAt;
using engine::ValueMap;
using engine::Vec2;

namespace {

// Used only for a scale given as a single map with "ease_out" set; steps in a list are not eased.
constexpr float kScaleEaseRate = 2.0f;

// Presence decides, not the value: an explicit 0 in the record is kept and does not give way to
// the fallback.
float floatOr(const ValueMap& map, const char* key, float fallback) {
    const Value& value = valueAt(map, key);
    return isPresent(value) ? value.asFloat() : fallback;
}

// Keeps the low eight bits, so values outside 0 to 255 wrap instead of clamping: 256 becomes 0 and
// 300 becomes 44.
uint8_t opacityOf(const Value& value) {
    return static_cast<uint8_t>(value.asInt() & 0xff);
}

}  // namespace

// --- GVCOWithAnimationAndFadeOut ---------------------------------------------

GVCOWithAnimationAndFadeOut* GVCOWithAnimationAndFadeOut::create(ValueMap record,
                                                                 const Vec2& position,
                                                                 GVTarget* target,
                                                                 GVGameObject* source) {
    return createInstance<GVCOWithAnimationAndFadeOut>(record, position, target, source);
}

bool GVCOWithAnimationAndFadeOut::init(ValueMap record, Vec2 position, GVTarget* target,
                                       GVGameObject* sourceObject) {
    if (!GVCommonObject::init(record, position, target, sourceObject)) return false;
    const Value subtype = valueAt(data, "subtype");
    // Both times must be stored before showFrame() runs, and without "delay_appear" it runs inside
    // this init.
    holdTime_ = valueAt(data, "delay").asFloat();
    fadeTime_ = valueAt(data, "fadeout").asFloat();
    // A subtype takes precedence over "single_frame". If its table is missing, the decal is still
    // created, without a frame, and still runs its hold and fade.
    if (isPresent(subtype)) {
        const Value& frames = valueAt(data, "multi_frame");
        if (frames.getType() == Value::Type::MAP) {
            frameName_ = valueAt(frames.asValueMap(), subtype.asString()).asString();
        } else {
            engine::log("Decal: no \"multi_frame\" to look the subtype \"%s\" up in",
                        subtype.asString().c_str());
        }
    } else if (isPresent(data, "single_frame")) {
        frameName_ = valueAt(data, "single_frame").asString();
    } else {
        // With neither a subtype nor a frame there is nothing to show, so creation fails.
        return false;
    }
    // The hold starts when the frame appears, not at creation: delay_appear 1, delay 2 and fadeout
    // 0.5 remove the decal after 3.5 s.
    if (const Value& appear = valueAt(data, "delay_appear"); isPresent(appear)) {
        runAction(engine::Sequence::create(engine::DelayTime::create(appear.asFloat()),
                                           engine::CallFunc::create([this] { showFrame(); }),
                                           nullptr));
    } else {
        showFrame();
    }
    return true;
}

void GVCOWithAnimationAndFadeOut::showFrame() {
    // An empty name (a subtype the table lacks) leaves the decal blank.
    if (!frameName_.empty()) setSpriteFrame(frameName_);
    runAction(engine::Sequence::create(
        engine::DelayTime::create(holdTime_), engine::FadeOut::create(fadeTime_),
        engine::CallFunc::create([this] { removeSelf(); }), nullptr));
}

// --- GVCOWithAnimationScaleFadeOut -------------------------------------------

GVCOWithAnimationScaleFadeOut* GVCOWithAnimationScaleFadeOut::create(ValueMap record,
                                                                     const Vec2& position,
                                                                     GVTarget* target,
                                                                     GVGameObject* source) {
    return createInstance<GVCOWithAnimationScaleFadeOut>(record, position, target, source);
}

bool GVCOWithAnimationScaleFadeOut::init(ValueMap record, Vec2 position, GVTarget* target,
                                         GVGameObject* sourceObject) {
    if (!GVCommonObject::init(record, position, target, sourceObject)) return false;
    const float appear = valueAt(data, "delay_to_appear").asFloat();
    // Collects the part of the lifetime that comes before the scale and fade allowance: the delay
    // to appear, then the length of the animation if one could be created.
    float endBase = 0.0f;
    if (isPresent(data, "delay_to_appear")) {
        // Hidden at once and shown by its own sequence. The animation, scale and fade each add the
        // same delay to their start, so they begin together with the appearance.
        setVisible(false);
        runAction(engine::Sequence::create(engine::DelayTime::create(appear),
                                           engine::Show::create(), nullptr));
        endBase = appear;
    }
    if (const Value& animations = valueAt(data, "animations");
        animations.getType() == Value::Type::MAP) {
        initAnimations(animations.asValueMap());
        const std::string name =
            isPresent(data, "subtype") ? valueAt(data, "subtype").asString() : "run";
        // A null result means no playable action under that name. The object then keeps its other
        // timelines and adds no animation time. "single_frame" is not consulted in this branch.
        if (auto* animate = dynamic_cast<engine::FiniteTimeAction*>(createAnimateAction(name))) {
            showAnimationFrame(name, 0);
            endBase += animate->getDuration();
            runAction(
                engine::Sequence::create(engine::DelayTime::create(appear), animate, nullptr));
        }
    } else if (const Value& frame = valueAt(data, "single_frame"); isPresent(frame)) {
        setSpriteFrame(frame.asString());
    }
    const float scaleLength = runScaleSteps(appear);
    const float fadeLength = runFade(appear);
    // The longer of the two lengths is added after the animation, although both start with it.
    // With appear 0.5, animation 1, scale 0.8 and fade 1.2, removal comes at 0.5 + 1 + 1.2 = 2.7
    // s.
    runAction(engine::Sequence::create(
        engine::DelayTime::create(endBase + std::max(scaleLength, fadeLength)),
        engine::CallFunc::create([this] { removeSelf(); }), nullptr));
    return true;
}

// Accepts "scale" as one map or as a list of maps; other types start nothing and return 0. The
// returned length leaves out the delay to appear, because init already counts it in endBase.
float GVCOWithAnimationScaleFadeOut::runScaleSteps(float appear) {
    const Value& scale = valueAt(data, "scale");
    // "factor" serves both axes unless an axis has its own key: factor 1.5 with factorY 1 scales
    // to 1.5 across and 1 down.
    const auto scaleTo = [](const ValueMap& step) {
        const float factor = valueAt(step, "factor").asFloat();
        return engine::ScaleTo::create(valueAt(step, "duration").asFloat(),
                                       floatOr(step, "factorX", factor),
                                       floatOr(step, "factorY", factor));
    };
    if (scale.getType() == Value::Type::MAP) {
        const ValueMap& step = scale.asValueMap();
        // The starting scale is set immediately, not after the delays, so it is in place when the
        // object becomes visible. An axis without a key starts at 1.
        setScaleX(floatOr(step, "initX", 1.0f));
        setScaleY(floatOr(step, "initY", 1.0f));
        engine::ActionInterval* action = scaleTo(step);
        if (valueAt(step, "ease_out").asBool()) {
            action = engine::EaseOut::create(action, kScaleEaseRate);
        }
        const float delay = valueAt(step, "delay").asFloat();
        runAction(
            engine::Sequence::create(engine::DelayTime::create(appear + delay), action, nullptr));
        return delay + valueAt(step, "duration").asFloat();
    }
    if (scale.getType() != Value::Type::VECTOR) return 0.0f;
    float length = 0.0f;
    for (const Value& entry : scale.asValueVector()) {
        // Entries that are not maps are skipped and add nothing to the length.
        if (entry.getType() != Value::Type::MAP) continue;
        const ValueMap& step = entry.asValueMap();
        if (const Value& init = valueAt(step, "init_scale"); isPresent(init)) {
            setScale(init.asFloat());
        }
        const float delay = valueAt(step, "delay").asFloat();
        runAction(engine::Sequence::create(engine::DelayTime::create(appear + delay), scaleTo(step),
                                           nullptr));
        length += delay + valueAt(step, "duration").asFloat();
    }
    return length;
}

// Here "fadeout" has to be a map; with a plain number, no fade starts, the opacity stays untouched
// and the length is 0.
float GVCOWithAnimationScaleFadeOut::runFade(float appear) {
    const Value& fadeValue = valueAt(data, "fadeout");
    if (fadeValue.getType() != Value::Type::MAP) return 0.0f;
    const ValueMap& fade = fadeValue.asValueMap();
    setOpacity(isPresent(fade, "init") ? opacityOf(valueAt(fade, "init")) : 255);
    const float delay = valueAt(fade, "delay").asFloat();
    const float duration = valueAt(fade, "duration").asFloat();
    // An object of the skeleton kind fades through GVFadeOut, which takes only the duration, so
    // "final" has no effect on it. Other kinds go to the "final" opacity.
    engine::FiniteTimeAction* action =
        getAnimationKind() == KindExoSkeleton
            ? static_cast<engine::FiniteTimeAction*>(GVFadeOut::create(duration))
            : engine::FadeTo::create(duration, opacityOf(valueAt(fade, "final")));
    runAction(engine::Sequence::create(engine::DelayTime::create(appear + delay), action, nullptr));
    return delay + duration;
}

// --- GVCOFadeLoop ------------------------------------------------------------

GVCOFadeLoop* GVCOFadeLoop::create(ValueMap record, const Vec2& position, GVTarget* target,
                                   GVGameObject* source) {
    return createInstance<GVCOFadeLoop>(record, position, target, source);
}

bool GVCOFadeLoop::init(ValueMap record, Vec2 position, GVTarget* target,
                        GVGameObject* sourceObject) {
    if (!GVCommonObject::init(record, position, target, sourceObject)) return false;
    if (const Value& frame = valueAt(data, "single_frame"); isPresent(frame)) {
        setSpriteFrame(frame.asString());
    }
    // Set before the start delay, so the sprite waits at its initial opacity until the first
    // cycle.
    setOpacity(opacityOf(valueAt(data, "init_opacity")));
    // The lambda calls fadeCycle() virtually, so a subclass that overrides it also replaces the
    // first cycle.
    runAction(GVUtils::createDelayedCall([this] { fadeCycle(); },
                                         valueAt(data, "delay_start").asFloat()));
    return true;
}

// Goes to "opacity_start", waits, goes to "opacity_mid", waits, then calls itself. "init_opacity"
// matters only for the first fade; later cycles start from "opacity_mid". With fades of 1 s and
// waits of 0.5 s, a cycle lasts 3 s.
void GVCOFadeLoop::fadeCycle() {
    runAction(engine::Sequence::create(
        engine::FadeTo::create(valueAt(data, "duration_fade_start").asFloat(),
                               opacityOf(valueAt(data, "opacity_start"))),
        engine::DelayTime::create(valueAt(data, "delay_mid").asFloat()),
        engine::FadeTo::create(valueAt(data, "duration_fade_mid").asFloat(),
                               opacityOf(valueAt(data, "opacity_mid"))),
        engine::DelayTime::create(valueAt(data, "delay_restart").asFloat()),
        engine::CallFunc::create([this] { fadeCycle(); }), nullptr));
}
