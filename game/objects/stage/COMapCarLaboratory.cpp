/*
 * Drives a map car along a list of moves, over and over, with a random pause before each run. A
 * run is built as one sequence of legs that ends by putting the car back, fading it in and
 * scheduling the next run. A second sequence beside it fades the car out towards the end of the
 * drive.
 */
#include "game/objects/stage/COMapCarLaboratory.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/base/Log.h"
#include "engine/base/ValueLookup.h"
#include "game/uikit/GVUtils.h"

using engine::Value;
using engine::valueAt;
using engine::ValueMap;
using engine::Vec2;

COMapCarLaboratory* COMapCarLaboratory::create(ValueMap record, const Vec2& position,
                                               GVTarget* target, GVGameObject* source) {
    return createInstance<COMapCarLaboratory>(record, position, target, source);
}

bool COMapCarLaboratory::init(ValueMap record, Vec2 position, GVTarget* target,
                              GVGameObject* sourceObject) {
    if (!GVCommonObject::init(std::move(record), position, target, sourceObject)) return false;
    speed = valueAt(data, "speed").asFloat();
    // The length of each leg is divided by this value to get its time.
    if (speed <= 0.0f) {
        engine::log("map_car_laboratory: \"speed\" must be above 0; no car placed");
        return false;
    }
    setSpriteFrame("asst_car_laboratory.png");
    scheduleNextRun();
    return true;
}

void COMapCarLaboratory::scheduleNextRun() {
    const float wait = GVUtils::randomFloat(valueAt(data, "cooldown_min").asFloat(),
                                            valueAt(data, "cooldown_max").asFloat());
    runAction(GVUtils::createDelayedCall([this] { execAction(); }, wait));
}

void COMapCarLaboratory::execAction() {
    // Moves are relative, so the start is kept for the jump back at the end of the run.
    startPosition = getPosition();
    std::vector<engine::FiniteTimeAction*> steps;
    float total = 0.0f;
    for (const Value& entry : engine::vectorOf(valueAt(data, "moves"))) {
        const ValueMap& move = engine::mapOf(entry);
        // Scaled with the car, so the route keeps its proportions to the picture.
        const Vec2 offset =
            GVUtils::vec2FromValueMap(engine::mapOf(valueAt(move, "position"))) * getScale();
        if (valueAt(move, "flip").asBool()) {
            // Toggles before its leg, and the new facing lasts until the next entry with a flip.
            steps.push_back(engine::CallFunc::create([this] { setFlippedX(!isFlippedX()); }));
        }
        const float leg = offset.length() / speed;
        steps.push_back(engine::MoveBy::create(leg, offset));
        // At a speed of 50, legs of 300 and 100 points take 6 and 2 seconds, a total of 8.
        total += leg;
    }
    steps.push_back(engine::CallFunc::create([this] {
        setFlippedX(false);
        setPosition(startPosition);
    }));
    steps.push_back(engine::FadeIn::create(kFadeTime));
    // Scheduled as the last step, so the next pause starts only after this run's sequence is
    // through.
    steps.push_back(engine::CallFunc::create([this] { scheduleNextRun(); }));
    // Starts the fade-out kFadeTime before the last leg ends, so the car vanishes as it arrives.
    // For a shorter drive the delay is held at 0.
    runAction(engine::Sequence::create(engine::DelayTime::create(std::max(total - kFadeTime, 0.0f)),
                                       engine::FadeOut::create(kFadeTime), nullptr));
    runAction(engine::Sequence::create(steps));
}
