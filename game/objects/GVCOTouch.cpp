/*
 * Turns finger lifts over a stage object into counted taps, and gives the objects built on it
 * helpers for chaining actions. `init` registers the listener, `touch` filters its events and
 * raises the count, and the virtual `onTouch` decides what a tap does. The helpers answer null for
 * a missing animation and `runSteps` drops such nulls, so a subclass can list its steps without
 * checking them one by one. COTouchSpawnUnit adds no state of its own and only overrides
 * `onTouch`.
 */
#include "game/objects/GVCOTouch.h"

#include <functional>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerTouchAllAtOnce.h"
#include "engine/base/Log.h"
#include "engine/base/ValueLookup.h"
#include "game/core/GVStage.h"
#include "game/level/GVPath.h"
#include "game/uikit/GVUtils.h"

using engine::Value;
using engine::valueAt;
using engine::ValueMap;

bool GVCOTouch::init(ValueMap record, engine::Vec2 position, GVTarget* target,
                     GVGameObject* source) {
    // The base init comes first, because the reads of `data` below depend on it.
    if (!GVCommonObject::init(record, position, target, source)) return false;
    touchEnabled = true;
    setTouchCount(0);
    const Value& animations = valueAt(data, "animations");
    if (engine::isPresent(animations) && !valueAt(data, "not_animation_on_touch").asBool()) {
        if (animations.getType() == Value::Type::MAP) {
            initAnimations(animations.asValueMap());
        } else {
            engine::log("Touch object: \"animations\" is not a map; the body is left bare");
        }
    }
    auto* listener = engine::EventListenerTouchAllAtOnce::create();
    using std::placeholders::_1;
    using std::placeholders::_2;
    // The callbacks hold a plain `this`, so the listener must not outlive the object; registering
    // it against this node ties the two together.
    listener->onTouchesEnded = std::bind(&GVCOTouch::touch, this, _1, _2);
    listener->onTouchesCancelled = std::bind(&GVCOTouch::touch, this, _1, _2);
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    touchListener = listener;
    return true;
}

void GVCOTouch::touch(const std::vector<engine::Touch*>& touches, engine::Event* event) {
    if (touches.empty()) return;
    if (!hitTest(touches.front(), event, false, false, 0, false)) return;
    // The field is read directly, so overriding `isTouchEnabled` alone would not block taps.
    if (!touchEnabled) return;
    // Raised before `onTouch`, which therefore sees 1 on the first tap.
    setTouchCount(getTouchCount() + 1);
    onTouch();
}

engine::FiniteTimeAction* GVCOTouch::animate(const std::string& name) {
    if (name.empty()) return nullptr;
    return dynamic_cast<engine::FiniteTimeAction*>(createAnimateAction(name));
}

engine::Action* GVCOTouch::loopForever(const std::string& name, bool shifted) {
    if (name.empty()) return nullptr;
    engine::Action* once =
        shifted ? createAnimateActionAtRandomFrame(name, 0) : createAnimateAction(name);
    // RepeatForever needs an action with a duration; the cast gives null for another kind and for
    // a missing animation.
    auto* interval = dynamic_cast<engine::ActionInterval*>(once);
    return interval ? engine::RepeatForever::create(interval) : nullptr;
}

// Stops nothing that already runs, so a caller replacing an animation calls `stopAllActions`
// first. The steps {null, call} become a sequence of the call alone, which is how a follow-up
// still runs when its animation is missing.
engine::Action* GVCOTouch::runSteps(const std::vector<engine::FiniteTimeAction*>& steps) {
    std::vector<engine::FiniteTimeAction*> present;
    for (engine::FiniteTimeAction* step : steps) {
        if (step) present.push_back(step);
    }
    if (present.empty()) return nullptr;
    return runAction(engine::Sequence::create(present));
}

engine::FiniteTimeAction* GVCOTouch::call(std::function<void()> function) {
    return engine::CallFunc::create(std::move(function));
}

void GVCOTouch::playSoundList(const std::string& key) {
    const Value& list = valueAt(data, key);
    if (list.getType() != Value::Type::VECTOR) return;
    for (const Value& entry : list.asValueVector()) {
        if (entry.getType() == Value::Type::MAP) playSounds(entry.asValueMap());
    }
}

// --- COTouchSpawnUnit ----------------------------------------------------------

COTouchSpawnUnit* COTouchSpawnUnit::create(ValueMap record, const engine::Vec2& position,
                                           GVTarget* target, GVGameObject* source) {
    return createInstance<COTouchSpawnUnit>(record, position, target, source);
}

void COTouchSpawnUnit::onTouch() {
    GVStage* scene = GVStage::current();
    // The tap has already been counted here, even though no unit comes of it.
    if (scene == nullptr) return;
    const engine::Vec2 at = getAnchorWorldPosition();
    const gvDataPath place = scene->findNearestPathNode(at, 10, false, 25, false, true);
    // A stage without a usable node has nowhere to send the unit.
    if (place.path < 0 || place.node < 0) return;
    scene->spawnUnitAt(valueAt(data, "unit").asString(), place.path, place.node,
                       valueAt(data, "army").asInt(), valueAt(data, "walk_dir").asInt(), at.x,
                       at.y);
}
