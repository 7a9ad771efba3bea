/*
 * Builds two stage objects whose behaviour comes from their record and runs as actions on the
 * object itself. The eruption starts two independent timelines in init: one plays, fades and
 * removes it, the other calls erupt() after a delay. The cloud loops through callbacks instead:
 * driftToEnd() moves it and then calls restartDrift(), which puts it back and calls driftToEnd()
 * again. Both read their settings from data, so the base init has to succeed first.
 */
#include "game/objects/GVCOEruptionAndCloud.h"

#include <algorithm>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/base/Log.h"
#include "engine/base/SaturatingCast.h"
#include "engine/base/ValueLookup.h"
#include "game/objects/CommonObjectSupport.h"
#include "game/core/GVStage.h"
#include "game/uikit/GVFadeActions.h"
#include "game/uikit/GVUtils.h"

using engine::Value;
using engine::valueAt;
using engine::ValueMap;
using engine::Vec2;

namespace {

// A missing or non-map point gives an empty map, so callers can look up coordinates without
// checking the type themselves.
ValueMap pointRecord(const ValueMap& data, const char* key) {
    const Value& point = valueAt(data, key);
    return point.getType() == Value::Type::MAP ? point.asValueMap() : ValueMap{};
}

}  // namespace

// --- GVCOEruption ------------------------------------------------------------

GVCOEruption* GVCOEruption::create(ValueMap record, const Vec2& position, GVTarget* target,
                                   GVGameObject* source) {
    return createInstance<GVCOEruption>(record, position, target, source);
}

bool GVCOEruption::init(ValueMap record, Vec2 position, GVTarget* target,
                        GVGameObject* sourceObject) {
    if (!GVCommonObject::init(std::move(record), position, target, sourceObject)) return false;
    const Value& animations = valueAt(data, "animations");
    if (animations.getType() == Value::Type::MAP) initAnimations(animations.asValueMap());
    engine::FiniteTimeAction* run = common_objects::animateOnce(this, "run");
    if (run == nullptr) {
        // Nothing to play: the fade follows at once.
        run = engine::DelayTime::create(0.0f);
    } else {
        showAnimationFrame("run", 0);
    }
    runAction(engine::Sequence::create(run, GVFadeOut::create(valueAt(data, "fadeout").asFloat()),
                                       engine::RemoveSelf::create(), nullptr));
    // This runs beside the sequence above, and removal cancels it: with a run of 1 s and a fadeout
    // of 0.5 s, a delay_eruption of 2 never reaches erupt().
    runAction(
        GVUtils::createDelayedCall([this] { erupt(); }, valueAt(data, "delay_eruption").asFloat()));
    return true;
}

void GVCOEruption::erupt() {
    const Value& eruption = valueAt(data, "eruption");
    if (eruption.getType() != Value::Type::MAP) {
        engine::log("Eruption: no \"eruption\" record to create");
        return;
    }
    // The record as it stands, at this object's level, on the layer it names.
    ValueMap record = eruption.asValueMap();
    // The record is a copy, so setting the level here leaves data unchanged.
    record["level"] = level;
    GVStage::createCommonObject(record, getPosition());
}

// --- GVCOMovingCloud ---------------------------------------------------------

GVCOMovingCloud* GVCOMovingCloud::create(ValueMap record, const Vec2& position, GVTarget* target,
                                         GVGameObject* source) {
    return createInstance<GVCOMovingCloud>(record, position, target, source);
}

bool GVCOMovingCloud::init(ValueMap record, Vec2 position, GVTarget* target,
                           GVGameObject* sourceObject) {
    if (!GVCommonObject::init(std::move(record), position, target, sourceObject)) return false;
    if (const Value& frame = valueAt(data, "single_frame"); engine::isPresent(frame)) {
        setSpriteFrame(frame.asString());
    }
    driftToEnd(firstDriftTime());
    return true;
}

// Only x counts. With end 1000, reset -200 and duration 60 the span is 1200; a cloud placed at x
// 400 has 600 left and gets 30 s. A leftward drift works too, because both differences are then
// negative and the ratio stays positive.
float GVCOMovingCloud::firstDriftTime() const {
    const float duration = valueAt(data, "duration").asFloat();
    const int endX = valueAt(pointRecord(data, "end_position"), "x").asInt();
    const int resetX = valueAt(pointRecord(data, "reset_position"), "x").asInt();
    const int span = endX - resetX;
    // Without a span there is nothing to scale by: a whole drift. Past the
    // end point the first move is immediate.
    if (span == 0) return duration;
    const int left = engine::truncateSaturating<int>(static_cast<float>(endX) - getPositionX());
    // The ratio turns negative once the cloud is past the end, hence the clamp. A cloud placed
    // before the reset point gets more than a full duration, which keeps the speed equal.
    return std::max(0.0f, duration * static_cast<float>(left) / static_cast<float>(span));
}

// Each leg is a new sequence rather than one repeated action, because the first leg usually has a
// different length from the later ones.
void GVCOMovingCloud::driftToEnd(float seconds) {
    const Vec2 end = GVUtils::vec2FromValueMap(pointRecord(data, "end_position"));
    runAction(engine::Sequence::create(engine::MoveTo::create(seconds, end),
                                       engine::CallFunc::create([this] { restartDrift(); }),
                                       nullptr));
}

void GVCOMovingCloud::restartDrift() {
    setPosition(GVUtils::vec2FromValueMap(pointRecord(data, "reset_position")));
    driftToEnd(valueAt(data, "duration").asFloat());
}
