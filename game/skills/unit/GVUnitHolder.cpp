/*
 * Moves a unit between its holder and the stage by changing its parent node, while the holder link
 * itself stays as it is. Being attached means that the parent is the holder, and both moves test
 * this first, so repeating one does nothing.
 */
#include "game/skills/unit/GVUnitHolder.h"

#include "engine/base/Vec2.h"
#include "game/level/GVLayerEntities.h"
#include "game/units/GVUnit.h"

using engine::Vec2;

namespace unit_holder {

namespace {

// Moves `unit` under `parent`, where it keeps its place on screen; its
// actions keep running.
void reparent(GVUnit* unit, engine::Node* parent) {
    engine::Node* from = unit->getParent();
    // Read before the removal, while the old parent can still convert the position.
    const Vec2 world = from ? from->convertToWorldSpace(unit->getPosition()) : unit->getPosition();
    // Removal gives up the old parent's reference; this one keeps the unit alive until the new
    // parent holds it.
    unit->retain();
    unit->removeFromParentAndCleanup(false);
    unit->setPosition(parent->convertToNodeSpace(world));
    parent->addChild(unit);
    unit->release();
}

}  // namespace

bool isAttached(const GVUnit* unit) {
    const GVGameObject* carrier = unit != nullptr ? unit->getHolder() : nullptr;
    return carrier != nullptr && unit->getParent() == carrier;
}

void detachFromParent(GVUnit* unit) {
    if (!isAttached(unit)) return;
    GVGameObject* carrier = unit->getHolder();
    engine::Node* stage = GVLayerEntities::current();
    // Without an entity layer the unit becomes a sibling of its holder.
    if (stage == nullptr) stage = carrier->getParent();
    if (stage != nullptr) reparent(unit, stage);
}

void attachToParentPoint(GVUnit* unit, const std::string& attachPoint) {
    GVGameObject* carrier = unit != nullptr ? unit->getHolder() : nullptr;
    if (carrier == nullptr || unit->getParent() == carrier) return;
    if (attachPoint.empty()) {
        reparent(unit, carrier);
        return;
    }
    unit->retain();
    unit->removeFromParentAndCleanup(false);
    carrier->addChildToBody(unit, attachPoint);
    unit->release();
}

}  // namespace unit_holder
