/*
 * Moves a unit four path nodes and one rank at a time, from the place stored by setPlace, each
 * time a removal event names a rank below its own.
 */
#include "game/skills/tower/SkillUnitDoubleTrouble.h"

#include <cstdint>

#include "engine/base/EventCustom.h"
#include "game/level/GVLayerEntities.h"
#include "game/level/PathAndLane.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/units/GVUnit.h"

VELMORA_DEFINE_SKILL_CREATE(SkillUnitDoubleTrouble)

bool SkillUnitDoubleTrouble::init(GVGameObject* ownerObject, engine::ValueMap record) {
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    listeners.listen(ownerObject, "double_trouble_removed_unit",
                     [this](engine::EventCustom* event) { onTowerRemoved(event); });
    return true;
}

void SkillUnitDoubleTrouble::onTowerRemoved(engine::EventCustom* event) {
    auto* unit = dynamic_cast<GVUnit*>(getOwner());
    // The rank is packed into the user data pointer itself, so the pointer is converted to a
    // number and must not be dereferenced.
    const int removedRank = static_cast<int>(reinterpret_cast<intptr_t>(event->getUserData()));
    // Only a strictly lower removed rank moves the unit. With rank 2 at node 10, removing rank 1
    // gives node 14 and rank 1; removing rank 2 changes nothing.
    if (unit == nullptr || !unit->isActive() || unit->isDead() || rank <= removedRank) return;
    nodeIndex += kNodesPerRank;
    rank -= 1;
    GVLayerEntities* layer = GVLayerEntities::current();
    if (layer == nullptr) return;
    const engine::Vec2 point = layer->getPathNodePosition(packPathAndLane(path, lane), nodeIndex);
    unit->setDestination(point);
    // Its new place is also where it returns after a fight.
    unit->setHomePoint(point);
    unit->setPosition(point);
}
