/*
 * Scatters objects around a centre point and then removes itself. Once started, spawnAll asks
 * findCentre for the middle, spawnInRange works out the points and queues a delayed spawnObject
 * for each, and a fixed timer ends the spawner. The queued calls are actions of the spawner, so
 * the delays have to fit within its lifetime.
 */
#include "game/objects/GVCOSpawnOnRange.h"

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/base/Log.h"
#include "engine/base/ValueLookup.h"
#include "game/core/GVStage.h"
#include "game/objects/CommonObjectSupport.h"
#include "game/settings/GameSettings.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::isPresent;
using engine::Value;
using engine::valueAt;
using engine::ValueMap;
using engine::Vec2;

namespace {

constexpr float kLookAhead = 2.0f;
constexpr float kLifetime = 2.5f;
constexpr int kAngleStep = 48;
constexpr int kIrregularExtra = 5;
constexpr int kWidthShrink = -5;

}  // namespace

GVCOSpawnOnRange* GVCOSpawnOnRange::create(ValueMap record, const Vec2& position, GVTarget* target,
                                           GVGameObject* source) {
    return createInstance<GVCOSpawnOnRange>(record, position, target, source);
}

bool GVCOSpawnOnRange::init(ValueMap record, Vec2 position, GVTarget* target,
                            GVGameObject* sourceObject) {
    if (!GVCommonObject::init(std::move(record), position, target, sourceObject)) return false;
    // The animation's length is not used here: the lifetime is fixed by kLifetime, whether the
    // animation is shorter or longer.
    common_objects::playRunOnce(this, data);
    // The bounds are read after the start is decided: a spawner without
    // "delay" draws every object's delay from 0..0 and spawns them together.
    if (isPresent(data, "delay")) {
        runAction(
            GVUtils::createDelayedCall([this] { spawnAll(); }, valueAt(data, "delay").asFloat()));
    } else {
        spawnAll();
    }
    minDelay_ = valueAt(data, "min_delay").asFloat();
    maxDelay_ = isPresent(data, "max_delay") ? valueAt(data, "max_delay").asFloat() : 2.0f;
    return true;
}

// Falls back to the spawner's own position when the target, the stage or a valid predicted place
// is lacking.
Vec2 GVCOSpawnOnRange::findCentre() {
    GVTarget* target = getTarget();
    GVStage* scene = GVStage::current();
    if (target == nullptr || scene == nullptr) return getPosition();
    // The prediction is read from the target's cache on the next line, so this call with the
    // look-ahead time has to come first.
    target->update(kLookAhead);
    const gvDataPath& place = target->getCachedPredictedPathPosition();
    if (!place.isValid()) return getPosition();
    // Without "use_target_subpath" the centre is on lane 0, whichever lane the target walks on.
    const int lane = valueAt(data, "use_target_subpath").asBool() ? place.subpath : 0;
    return scene->getPathNodePosition(place.path, lane, place.node);
}

void GVCOSpawnOnRange::spawnAll() {
    const Vec2 centre = findCentre();
    const int amount = isPresent(data, "amount") ? valueAt(data, "amount").asInt() : 1;
    spawnInRange(amount, valueAt(data, "range").asInt(), valueAt(data, "offset").asInt(),
                 kAngleStep, centre);
    runAction(GVUtils::createDelayedCall([this] { removeSelf(); }, kLifetime));
}

// In the irregular mode the 48 degree step passes a full turn at the ninth object: 8 * 48 = 384,
// which falls 24 degrees past the first, between it and the second. Larger counts therefore fill
// gaps and do not pile up on the same angles.
void GVCOSpawnOnRange::spawnInRange(int count, int range, int offset, int angleStep,
                                    const Vec2& centre) {
    int angle = GVUtils::randomInt(-15, 15);
    // Also protects the division below from a count of zero.
    if (count <= 0) return;
    // Integer division: 7 objects give steps of 51 degrees, which leaves the last gap 3 degrees
    // wider than the others.
    const int evenStep = 360 / count;
    const bool even = valueAt(data, "spawn_in_elipse").asBool();
    for (int i = 0; i < count; ++i) {
        int width = range;
        // About three in four irregular objects leave the exact ring: range 100 and offset 10 give
        // widths from 95 to 110. The even mode keeps the width at range.
        if (GVUtils::randomUnit() < 0.75f && !even) {
            width = range + GVUtils::randomInt(kWidthShrink, offset);
        }
        // The ring is flattened to 0.7 of its width and cut to a whole number, so a width of 95
        // gives a height of 66. The call below takes height before width.
        const int height = static_cast<int>(0.7f * static_cast<float>(width));
        const Vec2 point = GVUtils::pointOnEllipse(angle, height, width, centre);
        const float delay = GVUtils::randomFloat(minDelay_, maxDelay_);
        runAction(GVUtils::createDelayedCall([this, point] { spawnObject(point); }, delay));
        if (even) {
            angle += evenStep;
        } else {
            angle += angleStep;
            if (GVUtils::randomUnit() < 0.25f) angle += kIrregularExtra;
        }
    }
}

void GVCOSpawnOnRange::spawnObject(const Vec2& point) {
    ValueMap description;
    if (const Value& object = valueAt(data, "object"); object.getType() == Value::Type::MAP) {
        description = object.asValueMap();
    } else if (object.getType() == Value::Type::VECTOR && !object.asValueVector().empty()) {
        const engine::ValueVector& choices = object.asValueVector();
        const Value& pick = choices[static_cast<size_t>(
            GVUtils::randomInt(0, static_cast<int>(choices.size()) - 1))];
        // A list gives one random entry per object. A drawn entry that is not a map leaves the
        // description empty, and that object is logged and dropped.
        if (pick.getType() == Value::Type::MAP) description = pick.asValueMap();
    }
    if (description.empty()) {
        engine::log("Spawn in range: no \"object\" to spawn");
        return;
    }
    const ValueMap resolved = GameSettings::getInstance()->resolveDefinition(description, level);
    GVCommonObject* object = common_objects::placeInLayer(
        resolved, valueAt(description, "layer").asString(), point, nullptr, "Spawn in range");
    if (object == nullptr) return;
    if (const Value& scale = valueAt(data, "scale_object"); isPresent(scale)) {
        // The scale is drawn between "scale_object" and 1, so 0.8 gives sizes from 0.8 to full.
        object->setScale(GVUtils::randomFloat(scale.asFloat(), 1.0f));
    }
    if (valueAt(data, "flip_object").asBool() && GVUtils::randomUnit() < 0.5f) {
        object->setFlippedX(true);
    }
}
