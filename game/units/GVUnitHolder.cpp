#include "engine/base/Vec2.h"
#include "game/level/GVLayerEntities.h"
#include "game/units/GVUnit.h"

using engine::Vec2;

namespace {

// Moves `unit` under `parent`, where it keeps its place on screen; its
// actions keep running.
void reparent(GVUnit* unit, engine::Node* parent) {
    engine::Node* from = unit->getParent();
    const Vec2 world = from ? from->convertToWorldSpace(unit->getPosition()) : unit->getPosition();
    unit->retain();
    unit->removeFromParentAndCleanup(false);
    unit->setPosition(parent->convertToNodeSpace(world));
    parent->addChild(unit);
    unit->release();
}

}  // namespace

bool GVUnit::isAttachedToHolder() const {
    const GVGameObject* carrier = getHolder();
    return carrier != nullptr && getParent() == carrier;
}

void GVUnit::detachFromParent() {
    if (!isAttachedToHolder()) return;
    engine::Node* stage = GVLayerEntities::current();
    if (stage == nullptr) stage = getHolder()->getParent();
    if (stage == nullptr) return;
    standalonePosition = true;
    reparent(this, stage);
}

void GVUnit::attachToParentPoint(const std::string& attachPoint) {
    GVGameObject* carrier = getHolder();
    if (carrier == nullptr) return;
    // Placed on its holder already (a part made for it): it now reads its
    // place through the holder.
    if (getParent() == carrier && attachPoint.empty()) {
        standalonePosition = false;
        return;
    }
    standalonePosition = false;
    if (attachPoint.empty()) {
        // On the carrier's body (its layered or skeleton node when it has
        // one), where it keeps its place on screen.
        engine::Node* from = getParent();
        const Vec2 world = from ? from->convertToWorldSpace(getPosition()) : getPosition();
        retain();
        removeFromParentAndCleanup(false);
        carrier->addChildToBody(this, "");
        if (engine::Node* body = getParent()) setPosition(body->convertToNodeSpace(world));
        release();
        return;
    }
    retain();
    removeFromParentAndCleanup(false);
    carrier->addChildToBody(this, attachPoint);
    release();
}
