/*
 * Turns skill descriptions into objects on the stage. A description is first resolved at a level,
 * then handed with a point to `GVStage::createCommonObject`, whose null answer callers must
 * expect. `spawnFromValue` chains these steps for one description or a list, and the `GVUtils`
 * entry point at the end forwards to it.
 */
#include "game/objects/GVSkillUnitMeleeEffects.h"

#include "engine/base/ValueLookup.h"
#include "game/core/GVCommonObjectMaker.h"
#include "game/core/GVStage.h"
#include "game/objects/GVCommonObject.h"
#include "game/objects/GVCommonObjectFactory.h"
#include "game/settings/GameSettings.h"
#include "game/uikit/GVUtils.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;

namespace melee_effects {

namespace {

using engine::valueAt;

}  // namespace

ValueMap resolve(const Value& description, int level) {
    // A description that is no map resolves to an empty record.
    if (description.getType() != Value::Type::MAP) return {};
    ValueMap copy = description.asValueMap();
    return GameSettings::getInstance()->resolveDefinition(copy, level);
}

GVGameObject* place(const ValueMap& definition, const Vec2& point) {
    return GVStage::createCommonObject(definition, point);
}

GVGameObject* placeDecal(const ValueMap& definition, const Vec2& point) {
    ValueMap onDecals = definition;
    // Replaces a "layer" the definition already names; the caller's definition stays as it was,
    // since the change is made on a copy.
    onDecals["layer"] = "decals";
    return GVStage::createCommonObject(onDecals, point);
}

void applyColorGrading(GVGameObject* object) { GVStage::gradeColours(object); }

void spawnFromValue(const Value& value, int level, bool flipped, const Vec2& point) {
    if (value.getType() == Value::Type::VECTOR) {
        // Lists may nest: each item comes back through this method with the same level, flip and
        // point.
        for (const Value& item : value.asValueVector()) spawnFromValue(item, level, flipped, point);
        return;
    }
    if (value.getType() != Value::Type::MAP) return;
    // The offset is read from the description itself, before resolving, while "flip_fx" below is
    // read from the resolved definition.
    Vec2 offset = pointOf(valueAt(value.asValueMap(), "center_offset"));
    const ValueMap definition = resolve(value, level);
    // Flipped, an offset of (30, 10) at point (200, 100) places the object at (170, 110) instead
    // of (230, 110).
    if (flipped) offset.x = -offset.x;
    GVGameObject* object = place(definition, point + offset);
    if (object != nullptr && flipped && valueAt(definition, "flip_fx").asBool()) {
        object->setFlippedX(true);
    }
}

void spawnWithChance(const ValueMap& definition, const Vec2& point, float chance) {
    GVUtils::spawnCommonObjectWithChance(definition, point, chance);
}

Vec2 pointOf(const Value& value) {
    if (value.getType() != Value::Type::MAP) return Vec2::ZERO;
    const ValueMap& map = value.asValueMap();
    return Vec2(valueAt(map, "x").asFloat(), valueAt(map, "y").asFloat());
}

}  // namespace melee_effects

void GVUtils::spawnCommonObjectFromValue(const Value& value, int level, bool flipped,
                                         const Vec2& point) {
    melee_effects::spawnFromValue(value, level, flipped, point);
}
