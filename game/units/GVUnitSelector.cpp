/*
 * Places a marker on its unit at init and copies the unit's position again at each late update,
 * which the constructor's flag asks for.
 */
#include "game/units/GVUnitSelector.h"

#include "engine/base/InitAndAutorelease.h"
#include "game/units/GVUnit.h"

using engine::ValueMap;

GVUnitSelector::GVUnitSelector() {
    joinsLateUpdate = true;
}

GVUnitSelector* GVUnitSelector::create(const ValueMap& config, GVUnit* unit) {
    return engine::initAndAutorelease(new GVUnitSelector(), [&](GVUnitSelector* selector) {
        return selector->init(config, unit);
    });
}

bool GVUnitSelector::init(const ValueMap& config, GVUnit* unit) {
    if (!initWithData(config, engine::Vec2::ZERO)) return false;
    const auto file = config.find("file");
    if (file != config.end() && file->second.getType() == engine::Value::Type::STRING) {
        setSpriteFrame(file->second.asString());
    }
    unit_ = unit;
    // Without a unit the marker stays at the zero position given above.
    if (unit != nullptr) setPosition(unit->getPosition());
    return true;
}

void GVUnitSelector::lateUpdate(float dt) {
    GVGameObject::lateUpdate(dt);
    // Once the unit is gone, the marker stays where it last stood.
    if (GVUnit* unit = unit_.get()) setPosition(unit->getPosition());
}
