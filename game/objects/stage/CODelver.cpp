/*
 * Puts a unit on the stage together with a hidden touch object that sets it off. The init step
 * builds the unit, hangs it in the configured layer and keeps a weak reference to it. A later
 * touch goes through that reference to start the unit's skill, then takes the touch object out of
 * the game while the unit stays in its layer.
 */
#include "game/objects/stage/CODelver.h"

#include "engine/base/Log.h"
#include "engine/base/ValueLookup.h"
#include "game/core/GVStage.h"
#include "game/skillcore/GVSkill.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"
#include "game/units/GVUnitFactory.h"

using engine::valueAt;
using engine::ValueMap;

CODelver* CODelver::create(ValueMap record, const engine::Vec2& position, GVTarget* target,
                           GVGameObject* source) {
    return createInstance<CODelver>(record, position, target, source);
}

bool CODelver::init(ValueMap record, engine::Vec2 position, GVTarget* target,
                    GVGameObject* source) {
    if (!GVCOTouch::init(record, position, target, source)) return false;
    const std::string type = valueAt(data, "unit").asString();
    GVUnit* unit = GVUnitFactory::getInstance()->createUnit(type, nullptr, 1, 0, 1, 1, position);
    if (unit == nullptr) {
        engine::log("Guest character: no unit \"%s\"; the spot stays empty", type.c_str());
    } else if (engine::Node* layer = GVUtils::getLayerByName(valueAt(data, "layer").asString())) {
        layer->addChild(unit, unit->getLocalZOrder());
        // Set only once the unit has a parent. With no unit or no layer it stays null, and onTouch
        // then returns before the skill and the removal.
        delverUnit = unit;
    } else {
        engine::log("Guest character: no layer \"%s\" for \"%s\"",
                    valueAt(data, "layer").asString().c_str(), type.c_str());
    }
    setVisible(false);
    // The hidden body still gives the spot its area: pose it on its first
    // picture so that touches find it.
    if (hasAnimation("idle")) showAnimationFrame("idle", 0);
    return true;
}

void CODelver::onTouch() {
    GVCOTouch::onTouch();
    GVUnit* unit = delverUnit.get();
    if (unit == nullptr) return;
    if (GVSkill* skill = unit->getSkill("on_touch_skill")) {
        skill->start();
    } else {
        engine::log("Guest character: \"%s\" has no \"on_touch_skill\"", unit->getName().c_str());
    }
    // Reached with or without the skill, so a spot whose unit is still there reacts to one touch.
    removeFromGame();
}

GVUnit* CODelver::getDelverUnit() const {
    return delverUnit.get();
}
