/*
 * Moves a sprite along a level line by chained actions rather than by frame steps. The first
 * update that finds the object placed fixes the left end in origin and starts a partial pass;
 * after that drift and restartDrift call each other, and update has nothing more to do.
 */
#include "game/objects/stage/COSwampFog.h"

#include <algorithm>
#include <utility>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/base/Log.h"
#include "engine/base/ValueLookup.h"
#include "game/uikit/GVUtils.h"

using engine::valueAt;
using engine::ValueMap;
using engine::Vec2;

COSwampFog* COSwampFog::create(ValueMap record, const Vec2& position, GVTarget* target,
                               GVGameObject* source) {
    return createInstance<COSwampFog>(record, position, target, source);
}

bool COSwampFog::init(ValueMap record, Vec2 position, GVTarget* target,
                      GVGameObject* sourceObject) {
    if (!GVCommonObject::init(std::move(record), position, target, sourceObject)) return false;
    const int distance = valueAt(data, "distance").asInt();
    const float duration = valueAt(data, "duration").asFloat();
    if (distance <= 0 || duration <= 0.0f) {
        // A pass of no length would divide by zero, or restart every frame.
        engine::log("Swamp fog: \"distance\" %d and \"duration\" %g make no drift; refused",
                    distance, static_cast<double>(duration));
        return false;
    }
    setSpriteFrame("swamp_props_very_big_0004.png");
    return true;
}

void COSwampFog::update(float dt) {
    GVGameObject::update(dt);
    // A position of zero is taken as not placed yet, so the left end is not worked out from it.
    if (started || getPosition() == Vec2::ZERO) return;
    started = true;
    const int distance = valueAt(data, "distance").asInt();
    const float duration = valueAt(data, "duration").asFloat();
    origin = Vec2(getPositionX() - static_cast<float>(distance / 2), getPositionY());
    const int start = GVUtils::randomInt(0, distance);
    setPosition(Vec2(origin.x + static_cast<float>(start), origin.y));
    // The shortened pass keeps the normal speed: with a distance of 400, a duration of 20 and a
    // start at 100, the remaining 300 points take 15 seconds.
    drift(duration * static_cast<float>(distance - start) / static_cast<float>(distance));
}

void COSwampFog::drift(float time) {
    const int distance = valueAt(data, "distance").asInt();
    // Runs alongside the move and ends with it. A time of 15 waits 14 seconds and fades for 1; a
    // time of 0.4 does not wait and fades for 0.4.
    runAction(engine::Sequence::create(engine::DelayTime::create(std::max(time - 1.0f, 0.0f)),
                                       engine::FadeOut::create(std::min(time, 1.0f)), nullptr));
    runAction(engine::Sequence::create(
        engine::MoveTo::create(time, Vec2(origin.x + static_cast<float>(distance), origin.y)),
        engine::CallFunc::create([this] { restartDrift(); }), nullptr));
}

void COSwampFog::restartDrift() {
    setPosition(origin);
    drift(valueAt(data, "duration").asFloat());
    runAction(engine::FadeIn::create(1.0f));
}
