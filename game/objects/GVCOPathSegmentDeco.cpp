/*
 * Path decorations that switch between an off and an on look. The shared init loads the name,
 * animations and still frame from the record; the two kinds build on it and override turnOn and
 * turnOff, which activate and deactivate call. One swaps looping animations, the other pulses its
 * opacity. Both work through actions on the object itself, and turning off clears them all before
 * the off look starts.
 */
#include "game/objects/GVCOPathSegmentDeco.h"

#include <cstdint>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/base/Log.h"
#include "engine/base/ValueLookup.h"
#include "game/objects/CommonObjectSupport.h"

using engine::isPresent;
using engine::Value;
using engine::valueAt;
using engine::ValueMap;
using engine::Vec2;

bool GVCOPathSegmentDeco::init(ValueMap record, Vec2 position, GVTarget* target,
                               GVGameObject* sourceObject) {
    if (!GVCommonObject::init(std::move(record), position, target, sourceObject)) return false;
    // The name is what a path stretch finds the decoration by, so it has to come from the record.
    setName(valueAt(data, "name").asString());
    if (const Value& animations = valueAt(data, "animations");
        animations.getType() == Value::Type::MAP) {
        initAnimations(animations.asValueMap());
    }
    // Applied after the animations, so a record may hold both keys.
    if (const Value& frame = valueAt(data, "single_frame"); isPresent(frame)) {
        setSpriteFrame(frame.asString());
    }
    return true;
}

// --- GVCOPathSegmentDecoAnim -------------------------------------------------

GVCOPathSegmentDecoAnim* GVCOPathSegmentDecoAnim::create(ValueMap record, const Vec2& position,
                                                         GVTarget* target, GVGameObject* source) {
    return createInstance<GVCOPathSegmentDecoAnim>(record, position, target, source);
}

bool GVCOPathSegmentDecoAnim::init(ValueMap record, Vec2 position, GVTarget* target,
                                   GVGameObject* sourceObject) {
    if (!GVCOPathSegmentDeco::init(std::move(record), position, target, sourceObject)) {
        return false;
    }
    // The base init must have loaded the animations by now. The result is ignored: without an
    // "idle" animation the decoration just stays still.
    loop("idle");
    return true;
}

// Takes the one-shot animation and repeats it without end, which needs an interval action. The
// cast gives null for a missing action or another kind, and the return comes before
// stopAllActions, so a failed call does not disturb the running loop.
bool GVCOPathSegmentDecoAnim::loop(const std::string& name) {
    auto* once = dynamic_cast<engine::ActionInterval*>(common_objects::animateOnce(this, name));
    if (once == nullptr) return false;
    stopAllActions();
    runAction(engine::RepeatForever::create(once));
    return true;
}

void GVCOPathSegmentDecoAnim::turnOn() {
    // Without its "on" animation the decoration keeps showing what it shows.
    if (!loop(valueAt(data, "animation_name").asString())) {
        engine::log("Path decoration \"%s\": no animation \"%s\" to loop while on",
                    getName().c_str(), valueAt(data, "animation_name").asString().c_str());
    }
}

// Stops first, unlike turnOn: loop() stops nothing when "idle" is missing, and the "on" animation
// would then go on playing.
void GVCOPathSegmentDecoAnim::turnOff() {
    stopAllActions();
    loop("idle");
}

// --- GVCOPathSegmentDecoGlow -------------------------------------------------

GVCOPathSegmentDecoGlow* GVCOPathSegmentDecoGlow::create(ValueMap record, const Vec2& position,
                                                         GVTarget* target, GVGameObject* source) {
    return createInstance<GVCOPathSegmentDecoGlow>(record, position, target, source);
}

bool GVCOPathSegmentDecoGlow::init(ValueMap record, Vec2 position, GVTarget* target,
                                   GVGameObject* sourceObject) {
    if (!GVCOPathSegmentDeco::init(std::move(record), position, target, sourceObject)) {
        return false;
    }
    setVisible(false);
    return true;
}

// One full pulse takes twice "fade_time": from 80 to 200 and back with 0.5 lasts one second. The
// opacity is set to the low end first so that the first rise starts there. Both ends are cast to 8
// bits, so the data must stay within 0 to 255.
void GVCOPathSegmentDecoGlow::turnOn() {
    const auto low = static_cast<uint8_t>(valueAt(data, "fade_min").asInt());
    const auto high = static_cast<uint8_t>(valueAt(data, "fade_max").asInt());
    const float half = valueAt(data, "fade_time").asFloat();
    setVisible(true);
    setOpacity(low);
    runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::FadeTo::create(half, high), engine::FadeTo::create(half, low), nullptr)));
}

// The pulse never ends by itself and would work against the fade, so it is stopped first. The fade
// starts from whatever opacity the pulse had reached.
void GVCOPathSegmentDecoGlow::turnOff() {
    stopAllActions();
    runAction(
        engine::Sequence::create(engine::FadeOut::create(valueAt(data, "fade_time").asFloat()),
                                 engine::Hide::create(), nullptr));
}
