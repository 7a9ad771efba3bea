/*
 * Drives a touchable line through its phases: dark, armed, spawning, then dark again after a tap
 * or the last spawn. `activate` starts the phases and queues two delayed calls on the line itself,
 * one that opens the touch window and one that closes it and starts the spawning look. Each phase
 * change goes through `runFirstAnimationThenRepeat`, which stops all actions of its object, so on
 * the line it also drops the delayed calls still pending. The lights and the spawn effect live in
 * scene layers and the hand is a child, all held by weak handles that are tested before use.
 */
#include "game/objects/stage/COAssemblyLine.h"

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/base/Log.h"
#include "engine/base/ValueLookup.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/level/GVGenericSpawner.h"
#include "game/uikit/GVFadeActions.h"
#include "game/uikit/GVUtils.h"

using engine::Value;
using engine::valueAt;
using engine::ValueMap;
using engine::Vec2;

namespace {

// The tag of the wave-tied spawner's wait for placed object i is this plus i.
constexpr int kSpawnerWaitTag = 600;
// Seconds from the start until a tap can cancel.
constexpr float kArmDelay = 1.0f;
// Added to the "wait" that `activate` answers, so the line switches to its spawning look shortly
// before the units leave.
constexpr float kSpawnerLag = 0.333f;

GVGameObject* skeletonObject(const std::string& key) {
    GVGameObject* object = GVGameObject::create();
    object->initExoSkeleton(key);
    return object;
}

}  // namespace

COAssemblyLine* COAssemblyLine::create(ValueMap record, const Vec2& position, GVTarget* target,
                                       GVGameObject* source) {
    return createInstance<COAssemblyLine>(record, position, target, source);
}

bool COAssemblyLine::init(ValueMap record, Vec2 position, GVTarget* target,
                          GVGameObject* source) {
    if (!GVCOTouch::init(record, position, target, source)) return false;
    if (valueAt(data, "show_tutorial_hand").asBool()) {
        GVGameObject* hand = skeletonObject("tutorial_hand");
        hand->setVisible(false);
        addChild(hand);
        hand->setScale(0.5f);
        // Relative to the line, because the hand is its child.
        hand->setPosition(Vec2(-63, 15));
        tutorialHand = hand;
    }
    GVGameObject* lights = skeletonObject("factorylights");
    if (engine::Node* layer = GVUtils::getLayerByName("entities")) {
        layer->addChild(lights);
    } else {
        engine::log("Assembly line: no entities layer for its lights");
    }
    // The lights are no child of the line, so they take its position plus an offset: a line at
    // (400, 300) has them at (400, 309). They are placed once, here.
    lights->setPosition(getPosition() + Vec2(0, 9));
    lights->setVisible(false);
    factoryLights = lights;
    createSpawnFx(data);
    // Taps stay off until the delayed call in `startAssembly` turns them on.
    touchEnabled = false;
    // The touch base built the body already unless told not to; a second
    // build would add a second skeleton.
    if (valueAt(data, "not_animation_on_touch").asBool()) {
        const Value& animations = valueAt(data, "animations");
        if (animations.getType() == Value::Type::MAP) initAnimations(animations.asValueMap());
    }
    if (engine::Action* idle = loopForever("disabled")) runAction(idle);
    return true;
}

void COAssemblyLine::createSpawnFx(const ValueMap& record) {
    const Value& fx = valueAt(record, "spawn_fx");
    if (fx.getType() != Value::Type::MAP) return;
    const ValueMap& description = fx.asValueMap();
    const Value& animations = valueAt(description, "animations");
    if (animations.getType() != Value::Type::MAP) {
        engine::log("Assembly line: \"spawn_fx\" has no \"animations\"; no spawn effect");
        return;
    }
    engine::Node* layer = GVUtils::getLayerByName(valueAt(description, "layer").asString());
    if (layer == nullptr) {
        engine::log("Assembly line: no layer \"%s\" for the spawn effect",
                    valueAt(description, "layer").asString().c_str());
        return;
    }
    // Created only after the animations and the layer are known to exist. Each earlier return
    // leaves `spawnFx` empty, and `onSpawnerEvent` then shows nothing.
    GVGameObject* effect =
        skeletonObject(valueAt(animations.asValueMap(), "exoskeleton_key").asString());
    layer->addChild(effect);
    Vec2 at;
    if (const Value& point = valueAt(record, "position"); point.getType() == Value::Type::MAP) {
        at = GVUtils::vec2FromValueMap(point.asValueMap());
    }
    if (const Value& offset = valueAt(description, "center_offset");
        offset.getType() == Value::Type::MAP) {
        at += GVUtils::vec2FromValueMap(offset.asValueMap());
    }
    // The point comes from the record's "position" plus the effect's own offset: (100, 200) with
    // an offset of (5, -10) gives (105, 190).
    effect->setPosition(at);
    effect->setVisible(false);
    spawnFx = effect;
}

void COAssemblyLine::runFirstAnimationThenRepeat(GVGameObject* object, const std::string& first,
                                                 const std::string& second) {
    if (object == nullptr) return;
    // Stops more than animations: run on the line, it also removes the delayed calls queued by
    // `startAssembly`. Anything that must outlast a phase change has to be queued after this call.
    object->stopAllActions();
    // The callback is stored in an action the object itself runs, so it holds the object weakly; a
    // strong handle would keep the two alive through each other.
    GVWeak<GVGameObject> handle = object;
    auto* loop = engine::CallFunc::create([handle, second] {
        GVGameObject* target = handle.get();
        if (target == nullptr) return;
        auto* once = dynamic_cast<engine::ActionInterval*>(target->createAnimateAction(second));
        if (once) target->runAction(engine::RepeatForever::create(once));
    });
    auto* once = dynamic_cast<engine::FiniteTimeAction*>(object->createAnimateAction(first));
    // When `first` has no animation, the callback runs alone and goes straight to the loop.
    object->runAction(once ? static_cast<engine::Action*>(engine::Sequence::create(once, loop, nullptr))
                           : static_cast<engine::Action*>(loop));
}

float COAssemblyLine::activate(ValueMap /*config*/) {
    startAssembly();
    // A "wait" of 3 answers 3.333, while `startSpawning` is queued for 3 seconds.
    return valueAt(data, "wait").asFloat() + kSpawnerLag;
}

void COAssemblyLine::showTutorialHand() {
    GVGameObject* hand = tutorialHand.get();
    if (hand == nullptr) return;
    hand->setVisible(true);
    // Clears the loop and fade of an earlier start, so that they do not pile up when the line is
    // activated again.
    hand->stopAllActions();
    auto* point = dynamic_cast<engine::ActionInterval*>(hand->createAnimateAction("point"));
    if (point) hand->runAction(engine::RepeatForever::create(point));
    // Set to 0 first so that the half-second fade begins from nothing.
    hand->setOpacity(0);
    hand->runAction(GVFadeIn::create(0.5f));
}

void COAssemblyLine::startAssembly() {
    showTutorialHand();
    if (GVGameObject* lights = factoryLights.get()) {
        lights->setVisible(true);
        runFirstAnimationThenRepeat(lights, "enabledstart", "enabledloop");
    }
    // Has to come before the two delayed calls below, since it stops all actions of the line and
    // would remove them.
    runFirstAnimationThenRepeat(this, "enabledstart", "enabledloop");
    // With a "wait" shorter than this delay the window never opens: at a wait of 0.5,
    // `startSpawning` stops the line's actions before the call due at 1 second can run.
    runAction(GVUtils::createDelayedCall([this] { enableTouch(); }, kArmDelay));
    runAction(GVUtils::createDelayedCall([this] { startSpawning(); },
                                         valueAt(data, "wait").asFloat()));
    if (const Value& sound = valueAt(data, "start_sound"); sound.getType() == Value::Type::MAP) {
        playSounds(sound.asValueMap());
    }
}

void COAssemblyLine::startSpawning() {
    touchEnabled = false;
    runFirstAnimationThenRepeat(this, "spawnstart", "spawnloop");
    runFirstAnimationThenRepeat(factoryLights.get(), "spawnstart", "spawnloop");
    if (GVGameObject* hand = tutorialHand.get()) hand->setVisible(false);
}

void COAssemblyLine::onTouch() {
    GVStage* scene = GVStage::current();
    GVLayerEntities* entities = scene ? scene->getLayerEntities() : nullptr;
    if (GVMegaGenericSpawnerController* spawner =
            entities ? entities->getMegaSpawnerController() : nullptr) {
        // Ends the spawner's wait for this line's entry, so its units are not sent. An
        // "object_spawner_pos" of 2 stops the action tagged 602.
        spawner->stopActionByTag(kSpawnerWaitTag + valueAt(data, "object_spawner_pos").asInt());
    }
    touchEnabled = false;
    // Also cancels the pending `startSpawning`, which would otherwise light the line again once
    // the wait ran out.
    runFirstAnimationThenRepeat(this, "cancel", "disabled");
    runFirstAnimationThenRepeat(factoryLights.get(), "cancel", "disabled");
    if (GVGameObject* hand = tutorialHand.get()) hand->setVisible(false);
    if (const Value& sound = valueAt(data, "disarm_sound"); sound.getType() == Value::Type::MAP) {
        stopLoopingSound();
        playSounds(sound.asValueMap());
    }
}

void COAssemblyLine::onSpawnerEvent(const std::string& name) {
    if (name == "spawnFx") {
        GVGameObject* effect = spawnFx.get();
        if (effect == nullptr) return;
        effect->setVisible(true);
        // Read as a map without a check because the effect exists only if `createSpawnFx` found
        // one there. An absent "animation" falls back to "spawnFx".
        const Value& animation = valueAt(valueAt(data, "spawn_fx").asValueMap(), "animation");
        const std::string played =
            engine::isPresent(animation) ? animation.asString() : std::string("spawnFx");
        if (engine::Action* once = effect->createAnimateAction(played)) effect->runAction(once);
    } else if (name == "finalSpawnEnded") {
        stopSpawning();
    }
}

void COAssemblyLine::stopSpawning() {
    // Plays the closing animation once on the line and its lights, then returns both to the dark
    // loop that `init` began with.
    runFirstAnimationThenRepeat(this, "spawnstop", "disabled");
    runFirstAnimationThenRepeat(factoryLights.get(), "spawnstop", "disabled");
}
