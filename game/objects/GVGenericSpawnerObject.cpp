/*
 * Dresses a stage structure from its record and plays its reaction when an event activates it.
 * `init` sets the looks from the base's `data`, and `activate` later reads that same record for
 * the run animation, the sounds and the paths to open. Both read it through `find`, so a missing
 * entry skips its step or falls back to a plain default.
 */
#include "game/objects/GVGenericSpawnerObject.h"

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/base/InitAndAutorelease.h"
#include "game/core/GVStage.h"
#include "game/objects/GVCommonObjectFactory.h"
#include "game/uikit/GVUtils.h"

namespace {

// An entry of type NONE counts as missing, so callers test a single pointer. It points into the
// map and lasts no longer than the entry does.
const engine::Value* find(const engine::ValueMap& map, const char* key) {
    auto it = map.find(key);
    return it == map.end() || it->second.getType() == engine::Value::Type::NONE ? nullptr
                                                                                : &it->second;
}

}  // namespace

GVGenericSpawnerObject* GVGenericSpawnerObject::create(engine::ValueMap record,
                                                       const engine::Vec2& position,
                                                       GVTarget* target, GVGameObject* source) {
    return createInstance<GVGenericSpawnerObject>(record, position, target, source);
}

bool GVGenericSpawnerObject::init(engine::ValueMap record, engine::Vec2 position, GVTarget* target,
                                  GVGameObject* sourceObject) {
    if (!GVCommonObject::init(record, position, target, sourceObject)) return false;
    const engine::Value* animations = find(data, "animations");
    initAnimations(animations && animations->getType() == engine::Value::Type::MAP
                       ? animations->asValueMap()
                       : engine::ValueMap{});
    // A "single_frame" wins over "idle": with both in the record, the idle animation is not run.
    if (const engine::Value* frame = find(data, "single_frame")) {
        setSpriteFrame(frame->asString());
    } else if (engine::Action* idle = createAnimateAction("idle")) {
        runAction(idle);
    }
    return true;
}

float GVGenericSpawnerObject::activate(engine::ValueMap /*config*/) {
    if (engine::Action* run = createAnimateAction("run")) runAction(run);
    if (const engine::Value* sounds = find(data, "play_sounds");
        sounds && sounds->getType() == engine::Value::Type::VECTOR) {
        for (const engine::Value& sound : sounds->asValueVector()) {
            if (sound.getType() == engine::Value::Type::MAP) playSounds(sound.asValueMap());
        }
    }
    if (const engine::Value* paths = find(data, "activate_paths");
        paths && paths->getType() == engine::Value::Type::VECTOR) {
        const engine::ValueVector list = paths->asValueVector();
        const engine::Value* delay = find(data, "activate_paths_delay");
        // The list is captured by copy because the call fires after this method has returned. The
        // stage is looked up only at that moment, and nothing opens if there is none.
        runAction(engine::Sequence::create(
            engine::DelayTime::create(delay ? delay->asFloat() : 0.0f),
            engine::CallFunc::create([list] {
                if (GVStage* scene = GVStage::current()) scene->activatePaths(list);
            })));
    }
    // The path delay is not part of the answer: an "action_time" of 2 with a path delay of 5 still
    // answers 2.
    const engine::Value* actionTime = find(data, "action_time");
    return actionTime ? actionTime->asFloat() : 0.0f;
}
