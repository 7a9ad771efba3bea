/*
 * Checks, copies and small building steps that keep no state between calls. Values of an
 * unexpected type are not treated as errors: a non-list holds no name, and a description that is
 * neither map nor list comes back unchanged. Steps that can fail report it through null or a
 * negative number, so callers must test the result.
 */
#include "game/objects/CommonObjectSupport.h"

#include "engine/2d/Action.h"
#include "engine/base/Log.h"
#include "engine/base/ValueLookup.h"
#include "game/core/GVStage.h"
#include "game/objects/GVCommonObject.h"
#include "game/objects/GVCommonObjectFactory.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"

using engine::Value;

namespace common_objects {

bool listsName(const Value& list, const std::string& name) {
    if (list.getType() != Value::Type::VECTOR) return false;
    for (const Value& entry : list.asValueVector()) {
        if (entry.getType() == Value::Type::STRING && entry.asString() == name) return true;
    }
    return false;
}

// The description is taken by value, so the caller's own data stays as it was. List entries that
// are not maps are passed over, and an existing "stats_data" is overwritten.
Value withStats(Value description, const Value& stats) {
    if (description.getType() == Value::Type::MAP) {
        description.asValueMap()["stats_data"] = stats;
    } else if (description.getType() == Value::Type::VECTOR) {
        for (Value& entry : description.asValueVector()) {
            if (entry.getType() == Value::Type::MAP) entry.asValueMap()["stats_data"] = stats;
        }
    }
    return description;
}

bool reaches(const AreaRules& rules, GVUnit* unit) {
    if (unit == nullptr) return false;
    if (rules.excludeHero && unit->isHero()) return false;
    // With no flying rule set, flyers go on to the range test; only a rule that is present and
    // reads false shuts them out.
    if (rules.flying.getType() != Value::Type::NONE && unit->isFlying() && !rules.flying.asBool()) {
        return false;
    }
    const engine::Vec2 point = rules.targetHit ? unit->getHitPosition()
                                               : unit->getAnchorWorldPosition();
    return GVUtils::isInsideRange(rules.centre, point, 0.0f, rules.range, engine::Vec2::ZERO);
}

}  // namespace common_objects

namespace common_objects {

GVCommonObject* placeInLayer(const engine::ValueMap& resolved, const std::string& layerName,
                             const engine::Vec2& point, GVGameObject* source, const char* owner) {
    // Looked up before the object is made, so a missing layer never leaves an object without a
    // parent.
    engine::Node* layer = GVUtils::getLayerByName(layerName);
    if (layer == nullptr) {
        engine::log("%s: no stage layer \"%s\"; its object is dropped", owner, layerName.c_str());
        return nullptr;
    }
    GVCommonObject* object =
        GVCommonObjectFactory::getInstance()->createObject(resolved, point, nullptr, source);
    if (object == nullptr) {
        engine::log("%s: its object \"%s\" could not be made", owner,
                    engine::valueAt(resolved, "key").asString().c_str());
        return nullptr;
    }
    layer->addChild(object);
    return object;
}

}  // namespace common_objects

namespace common_objects {

engine::FiniteTimeAction* animateOnce(GVGameObject* object, const std::string& name) {
    // The cast also turns an action without a finite length into null, since callers need a
    // duration.
    return dynamic_cast<engine::FiniteTimeAction*>(object->createAnimateAction(name));
}

float playRunOnce(GVGameObject* object, const engine::ValueMap& data) {
    const Value& animations = engine::valueAt(data, "animations");
    if (animations.getType() != Value::Type::MAP) return -1.0f;
    // Must come before animateOnce(), which looks "run" up on the object.
    object->initAnimations(animations.asValueMap());
    engine::FiniteTimeAction* run = animateOnce(object, "run");
    if (run == nullptr) return 0.0f;
    // Puts the first frame up at once instead of waiting for the action's first step.
    object->showAnimationFrame("run", 0);
    object->runAction(run);
    return run->getDuration();
}

}  // namespace common_objects
