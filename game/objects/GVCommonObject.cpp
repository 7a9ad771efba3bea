/*
 * Builds the common part of a stage object from its record and undoes it when the object leaves.
 * `init` joins the scene's list, sets the level, lets the subclass configure itself, then takes
 * over target and source and applies looks and sounds. While the object is listed, `forgetObject`
 * lets go of others that leave play. `cleanup` stops the loops it started and gives up its place
 * in the list; `destroy` announces a name first and then removes the object.
 */
#include "game/objects/GVCommonObject.h"

#include <algorithm>
#include <vector>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/Log.h"
#include "engine/base/ValueLookup.h"
#include "game/core/GVStage.h"
#include "game/skillcore/GVSkillServices.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::valueAt;
using engine::ValueMap;

namespace {

// Only floating-point values pass, so a "scale" stored as an integer or a string leaves the node's
// scale as it was.
bool isReal(const Value& value) {
    return value.getType() == Value::Type::FLOAT || value.getType() == Value::Type::DOUBLE;
}

}  // namespace

GVCommonObject* GVCommonObject::create(ValueMap record, const engine::Vec2& position,
                                       GVTarget* target, GVGameObject* source) {
    return createInstance<GVCommonObject>(record, position, target, source);
}

GVCommonObject::~GVCommonObject() {
    if (target) target->release();
}

bool GVCommonObject::init(ValueMap record, engine::Vec2 position, GVTarget* targetRecord,
                          GVGameObject* sourceObject) {
    if (!initWithData(record, position)) return false;
    // Joining the list comes before `configure` and before the rest of a subclass's `init`, any of
    // which may still fail; createInstance therefore takes the object off the list again when
    // `init` returns false.
    if (!valueAt(data, "map_prop").asBool()) {
        if (GVStage* scene = GVStage::current()) {
            scene->registerGameObject(this);
            inObjectList_ = true;
        }
    }
    // The level has to be known before `configure`, where subclasses use it to pick per-level
    // figures. A record without one counts as level 1.
    const Value& levelValue = valueAt(data, "level");
    level = engine::isPresent(levelValue) ? levelValue.asInt() : 1;
    configure(data);
    setTarget(targetRecord);
    source = sourceObject;

    setFlippedX(valueAt(data, "flipped_x").asBool());
    setFlippedY(valueAt(data, "flipped_y").asBool());
    // The random flips can only switch a flip on. An object already flipped by "flipped_x" stays
    // flipped whatever the draw.
    if (valueAt(data, "random_flipped_x").asBool() && GVUtils::randomSign() == 1) {
        setFlippedX(true);
    }
    if (valueAt(data, "random_flipped_y").asBool() && GVUtils::randomSign() == 1) {
        setFlippedY(true);
    }
    initRotation();

    if (const Value& scale = valueAt(data, "scale"); isReal(scale)) setScale(scale.asFloat());
    // Applied after "scale", so it replaces that value rather than multiplying it: 0.8 gives a
    // scale drawn between 0.8 and 1.
    if (const Value& scale = valueAt(data, "random_object_scale"); isReal(scale)) {
        setScale(GVUtils::randomFloat(scale.asFloat(), 1.0f));
    }
    if (const Value& opacity = valueAt(data, "opacity"); engine::isPresent(opacity)) {
        // Only the low byte is kept: 255 stays 255, while 256 becomes 0.
        setOpacity(static_cast<uint8_t>(opacity.asInt() & 0xff));
    }
    if (const Value& opacity = valueAt(data, "random_opacity"); engine::isPresent(opacity)) {
        // The draw stays an opacity whatever the file's lower end (or NaN).
        const float drawn = GVUtils::randomFloat(opacity.asFloat(), 255.0f);
        // NaN fails the comparison with 0 and so becomes 0, which keeps the cast to a byte
        // defined.
        setOpacity(static_cast<uint8_t>(drawn >= 0.0f ? std::min(drawn, 255.0f) : 0.0f));
    }
    if (const Value& sound = valueAt(data, "init_sound"); engine::isPresent(sound)) {
        if (sound.getType() == Value::Type::MAP) {
            playSounds(sound.asValueMap());
        } else {
            engine::log("Common object: \"init_sound\" is not a sound description");
        }
    }
    if (const Value& name = valueAt(data, "event_destroy_name"); engine::isPresent(name)) {
        setEventDestroyName(name.asString());
    }
    return true;
}

// Type 0 turns the object to around -90 degrees: a draw of 0.5 gives -80 - 10 = -90. Type 1 takes
// a range, a full random turn when the range has no "min", or a fixed angle when there is no range
// map. For "min" 10 and "max" 30, a draw of 0.25 gives 15. With another type, or none, the
// rotation is left alone.
void GVCommonObject::initRotation() {
    const Value& type = valueAt(data, "rotation_type");
    if (!engine::isPresent(type)) return;
    if (type.asInt() == 0) {
        setRotation(-80.0f - 20.0f * GVUtils::randomUnit());
    } else if (type.asInt() == 1) {
        const Value& random = valueAt(data, "common_object_rotation_random");
        if (random.getType() == Value::Type::MAP) {
            const ValueMap& range = random.asValueMap();
            const Value& min = valueAt(range, "min");
            if (engine::isPresent(min)) {
                const float from = min.asFloat();
                const float to = valueAt(range, "max").asFloat();
                setRotation(from + (to - from) * GVUtils::randomUnit());
            } else {
                setRotation(360.0f * GVUtils::randomUnit());
            }
        } else {
            setRotation(valueAt(data, "common_object_rotation").asFloat());
        }
    }
}

float GVCommonObject::activate(ValueMap /*config*/) {
    return 0.0f;
}

void GVCommonObject::onSpawnerEvent(const std::string& /*name*/) {}

void GVCommonObject::setTarget(GVTarget* record) {
    if (record == target) return;
    // The new record is retained before the old one is released, in case the old one holds the
    // last reference to it.
    if (record) record->retain();
    if (target) target->release();
    target = record;
}

void GVCommonObject::destroy() {
    if (!eventDestroyName.empty()) {
        // Listeners get a copy of the name that lives for the dispatch only.
        std::vector<char> name(eventDestroyName.begin(), eventDestroyName.end());
        // Listeners receive a bare character pointer with no length, so the name needs its
        // terminator.
        name.push_back('\0');
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("destroy_object",
                                                                                   name.data());
    }
    // Removal comes after the dispatch, so listeners run while the object is still in place.
    removeSelf();
}

void GVCommonObject::playSounds(const ValueMap& sound) {
    // A "sounds" list takes precedence over an "id" in the same map. Entries are played by
    // recursion, so an entry may hold a list of its own, and a malformed entry is logged without
    // stopping the others.
    if (const Value& list = valueAt(sound, "sounds"); engine::isPresent(list)) {
        if (list.getType() != Value::Type::VECTOR) {
            engine::log("Common object: \"sounds\" is not a list");
            return;
        }
        for (const Value& entry : list.asValueVector()) {
            if (entry.getType() == Value::Type::MAP) {
                playSounds(entry.asValueMap());
            } else {
                engine::log("Common object: a \"sounds\" entry is not a sound description");
            }
        }
        return;
    }
    const Value& id = valueAt(sound, "id");
    if (!engine::isPresent(id)) {
        engine::log("Common object: a sound description has no \"id\"");
        return;
    }
    const std::string name = id.asString();
    if (const Value& delay = valueAt(sound, "delay"); engine::isPresent(delay)) {
        // A delayed sound dies with the object's actions at clean-up.
        runAction(engine::Sequence::create(
            engine::DelayTime::create(delay.asFloat()), engine::CallFunc::create([name] {
                // The name is captured by value because the record may be gone when the delay
                // ends; the player is looked up only then, for the same reason.
                if (GVSkillSoundPlayer* sounds = GVSkillServices::getSoundPlayer()) {
                    sounds->playSound(name);
                }
            }),
            nullptr));
        return;
    }
    GVSkillSoundPlayer* sounds = GVSkillServices::getSoundPlayer();
    const int played = sounds != nullptr ? sounds->playSound(name) : -1;
    const bool loops = valueAt(sound, "loop").asBool();
    // A sound that doesn't loop resets the field to -1, but loops already started stay in
    // `startedLoops_`. After loops 5 and 7 and then a plain sound, the field is -1 and the list
    // still holds 5 and 7.
    loopingSoundId = loops ? played : -1;
    if (loops && played >= 0) startedLoops_.push_back(played);
}

void GVCommonObject::stopStartedLoops() {
    // Subclasses can write `loopingSoundId` directly, so an id missing from the list is added
    // before everything is stopped. Clearing both afterwards makes a second call harmless.
    if (loopingSoundId >= 0 && std::find(startedLoops_.begin(), startedLoops_.end(),
                                         loopingSoundId) == startedLoops_.end()) {
        startedLoops_.push_back(loopingSoundId);
    }
    if (GVSkillSoundPlayer* sounds = GVSkillServices::getSoundPlayer()) {
        for (int id : startedLoops_) sounds->stopSound(id);
    }
    startedLoops_.clear();
    loopingSoundId = -1;
}

void GVCommonObject::stopLoopingSound() {
    stopStartedLoops();
}

void GVCommonObject::leaveObjectList() {
    if (!inObjectList_) return;
    // The flag drops before the scene is called, so a nested or later call returns early and the
    // object is removed only once.
    inObjectList_ = false;
    if (GVStage* scene = GVStage::current()) scene->removeGameObject(this);
}

void GVCommonObject::cleanup() {
    stopStartedLoops();
    GVGameObject::cleanup();
    // The list holds a reference that may be the last one, so leaving it is the final step;
    // nothing here touches the object afterwards.
    leaveObjectList();
}

void GVCommonObject::forgetObject(GVGameObject* object) {
    GVGameObject::forgetObject(object);
    if (object == nullptr || !object->hasLiveHandles()) return;
    // The record is shared, not copied, so clearing the object in it is seen by every other holder
    // of that record. `source` and `caller` may be the same object, hence the separate checks.
    if (target) target->clearIfObject(object);
    if (source.is(object)) source.reset();
    if (caller.is(object)) caller.reset();
}
