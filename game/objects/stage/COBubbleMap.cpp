/*
 * Plays the "run" animation on each child of a decorative object at random intervals.
 * `scheduleBubble` and `bubble` call each other in turn, so every child has an endless chain of
 * its own, independent of the others.
 */
#include "game/objects/stage/COBubbleMap.h"

#include <utility>

#include "engine/2d/ActionInterval.h"
#include "engine/base/ValueLookup.h"
#include "game/uikit/GVUtils.h"

using engine::isPresent;
using engine::Value;
using engine::valueAt;
using engine::ValueMap;
using engine::Vec2;

COBubbleMap* COBubbleMap::create(ValueMap record, const Vec2& position, GVTarget* target,
                                 GVGameObject* source) {
    return createInstance<COBubbleMap>(record, position, target, source);
}

bool COBubbleMap::init(ValueMap record, Vec2 position, GVTarget* target,
                       GVGameObject* sourceObject) {
    if (!GVCommonObject::init(std::move(record), position, target, sourceObject)) return false;
    if (const Value& animations = valueAt(data, "animations");
        animations.getType() == Value::Type::MAP) {
        initAnimations(animations.asValueMap());
    } else if (isPresent(data, "single_frame")) {
        setSpriteFrame(valueAt(data, "single_frame").asString());
    }
    // The only place where chains begin, so a child added later does not bubble.
    for (const auto& child : childObjects) scheduleBubble(child.first);
    return true;
}

void COBubbleMap::scheduleBubble(const std::string& name) {
    const float wait = GVUtils::randomFloat(valueAt(data, "cooldown_min").asFloat(),
                                            valueAt(data, "cooldown_max").asFloat());
    // The name is captured by copy, as the call outlives the reference passed in.
    runAction(GVUtils::createDelayedCall([this, name] { bubble(name); }, wait));
}

void COBubbleMap::bubble(const std::string& name) {
    runChildAnimation(name, "run", true);
    // The next wait is drawn as the animation starts, not when it ends, so the cooldown includes
    // the animation's own length.
    scheduleBubble(name);
}
