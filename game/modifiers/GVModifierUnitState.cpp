/*
 * Switches parts of a unit's presence off when a modifier starts and back on when it ends. In the
 * first four classes init() runs the base init first, so that unit and workingData can be read,
 * and a missing unit still counts as a successful start. Their remove() undoes the change before
 * the base remove, and only while the removed flag is not yet set. The trapped variant hangs on
 * the stun's start and end instead, and handles the unit's return to view apart from the restoring
 * of its flags.
 */
#include "game/modifiers/GVModifierUnitState.h"

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/Sprite.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/level/GVPath.h"
#include "game/modifiers/GVModifierHooks.h"
#include "game/modifiers/GVModifierValues.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"

using engine::ValueMap;
using modifier_values::get;
using modifier_values::has;

namespace {

// Every other modifier of the unit goes, except those whose id the
// description keeps.
void removeOtherModifiers(GVUnit* unit, const ValueMap& workingData, GVModifier* self) {
    // An absent "modifiers_not_remove" reads as an empty list, so no id is kept. The calling
    // modifier passes itself along because it must outlast this sweep.
    unit->removeModifiers(modifier_values::vectorOf(get(workingData, "modifiers_not_remove")),
                          self);
}

// Clears the scene's selection when it is the unit; true when it was.
bool deselectUnit(GVUnit* unit) {
    GVStage* scene = GVStage::current();
    // A missing stage or another selected object changes nothing, and the false tells the caller
    // that the unit was not the selected one.
    if (scene == nullptr || scene->getSelectedObject() != unit) return false;
    scene->setSelectedObject(nullptr);
    unit->deselect();
    return true;
}

}  // namespace

// --- Inactive ---

bool GVModifierUnitInactive::init(GVGameObject* targetObject, ValueMap data,
                                  GVGameObject* sourceObject) {
    if (!GVModifier::init(targetObject, std::move(data), sourceObject)) return false;
    GVUnit* u = unit.get();
    // The modifier starts even without a unit, which is why remove() tests the pointer again.
    if (u == nullptr) return true;
    u->setActive(false);
    u->cancelAllSkills(true);
    u->setCanUseSkills(false);
    // Touch goes off only when the unit was selected at this moment; otherwise its touch setting
    // is left alone here.
    if (deselectUnit(u)) u->setTouchable(false);
    removeOtherModifiers(u, workingData, this);
    return true;
}

void GVModifierUnitInactive::remove() {
    if (GVUnit* u = unit.get(); u != nullptr && !removed) {
        u->setTouchable(true);
        u->setActive(true);
        u->setCanUseSkills(true);
    }
    GVModifier::remove();
}

// --- Invisible ---

bool GVModifierUnitInvisible::init(GVGameObject* targetObject, ValueMap data,
                                   GVGameObject* sourceObject) {
    if (!GVModifier::init(targetObject, std::move(data), sourceObject)) return false;
    GVUnit* u = unit.get();
    if (u == nullptr) return true;
    u->setVisible(false);
    removeOtherModifiers(u, workingData, this);
    return true;
}

void GVModifierUnitInvisible::remove() {
    // A unit that died while invisible stays hidden, so its body does not pop into view when the
    // modifier ends.
    if (GVUnit* u = unit.get(); u != nullptr && !removed && !u->isDead()) u->setVisible(true);
    GVModifier::remove();
}

// --- Hide shadow ---

bool GVModifierUnitHideShadow::init(GVGameObject* targetObject, ValueMap data,
                                    GVGameObject* sourceObject) {
    if (!GVModifier::init(targetObject, std::move(data), sourceObject)) return false;
    // A unit may have no shadow sprite, so both the hiding and the showing look it up afresh and
    // skip a null one.
    if (GVUnit* u = unit.get(); u != nullptr && u->getShadowSprite() != nullptr) {
        u->getShadowSprite()->setVisible(false);
    }
    return true;
}

void GVModifierUnitHideShadow::remove() {
    if (GVUnit* u = unit.get(); u != nullptr && !removed && u->getShadowSprite() != nullptr) {
        u->getShadowSprite()->setVisible(true);
    }
    GVModifier::remove();
}

// --- Change node ---

bool GVModifierUnitChangeNode::init(GVGameObject* targetObject, ValueMap data,
                                    GVGameObject* sourceObject) {
    if (!GVModifier::init(targetObject, std::move(data), sourceObject)) return false;
    GVUnit* u = unit.get();
    if (u == nullptr) return true;
    // A given location wins. Without one the unit's present place is recorded, and remove() later
    // swaps only its node for "to" or "from".
    if (has(workingData, "datapath")) {
        const GVPathLocation at =
            GVUtils::pathLocationFromValueMap(modifier_values::mapOf(get(workingData, "datapath")));
        pathIndex = at.path;
        laneIndex = at.subpath;
        nodeIndex = at.node;
    } else {
        const gvDataPath at = u->getPathPosition(false, 0);
        pathIndex = at.path;
        laneIndex = at.subpath;
        nodeIndex = at.node;
    }
    // Saved even without "stop_movement", because remove() writes it back in both cases.
    savedWalkType = u->getWalkType();
    if (get(workingData, "stop_movement").asBool()) {
        u->setWalkType(GVUnit::WalkStationary);
        u->stopWalking();
    }
    // Set last, once the place and walk type are filled in; remove() moves the unit only when it
    // finds this flag.
    applied = true;
    return true;
}

namespace {

// Each lookup that fails makes the next one null, so a missing layer, path or lane gives false. A
// lane of 40 points accepts nodes 0 to 39.
bool isNodeOnLane(GVStage* scene, int path, int lane, int node) {
    GVLayerEntities* layer = scene->getLayerEntities();
    const std::shared_ptr<GVPath> onPath = layer != nullptr ? layer->getPath(path) : nullptr;
    const GVLanePtr points = onPath != nullptr && lane >= 0 ? onPath->getLane(lane) : nullptr;
    return points != nullptr && node >= 0 && node < static_cast<int>(points->size());
}

}  // namespace

// Puts the unit at its new place and sets it walking again. With "to" 12, a unit walking forward
// is set down on node 11 and given path position 12; one walking back with "from" 12 is set down
// on node 13. With "datapath" only the path position changes, not the spot where it stands.
void GVModifierUnitChangeNode::remove() {
    GVUnit* u = unit.get();
    if (!removed && applied && u != nullptr) {
        // Cleared before the unit is touched, so a nested remove() cannot move it a second time.
        applied = false;
        gvDataPath place{pathIndex, laneIndex, nodeIndex};
        bool moved = true;
        if (has(workingData, "datapath")) {
            // The unit keeps its own lane and walks from where it stands.
            place.subpath = u->getLane();
        } else {
            const bool back = u->getWalkDirection() == 1;
            const char* key = back ? "from" : "to";
            place.node = get(workingData, key).asInt();
            // It comes in from the neighbouring node on the side it walks
            // from; a node that is not on the lane leaves it where it is.
            const int from = back ? place.node + 1 : place.node - 1;
            GVStage* scene = GVStage::current();
            // The key is tested here because an absent one would still have given place.node a
            // number above.
            if (!has(workingData, key) || scene == nullptr ||
                !isNodeOnLane(scene, pathIndex, laneIndex, from)) {
                moved = false;
            } else {
                u->setPosition(scene->getPathNodePosition(pathIndex, laneIndex, from));
            }
        }
        if (moved) u->setPathPosition(place);
        // Restored even when the move was refused, otherwise a unit held by "stop_movement" would
        // stay stationary after the modifier is gone.
        u->setWalkType(savedWalkType);
        u->walkOnPath(25, 0, true, 50, false, false);
    }
    GVModifier::remove();
}

// --- Trapped ---

void ModifierUnitTrapped::startStun() {
    GVModifierStun::startStun();
    GVUnit* u = unit.get();
    if (u == nullptr) return;
    u->setActive(false);
    u->setTouchable(false);
    // Read before it is overwritten, so a unit that was already untargetable is still so when
    // endStun() restores it.
    savedCanBeTargeted = u->canBeTargeted();
    u->setCanBeTargeted(false);
    deselectUnit(u);
    if (u->isInMelee(false)) {
        GVModifierHooks& hooks = GVModifierHooks::get();
        if (hooks.releaseBlock) hooks.releaseBlock(u);
    }
    const float delay =
        has(workingData, "hide_delay") ? get(workingData, "hide_delay").asFloat() : 0.0033f;
    auto* hide =
        engine::Sequence::create({engine::DelayTime::create(delay), engine::Hide::create()});
    // The tag lets showUnit() cancel a hiding that has not happened yet.
    hide->setTag(kHideTag);
    u->runAction(hide);
    removeOtherModifiers(u, workingData, this);
}

void ModifierUnitTrapped::endStun() {
    // Read before the base call, which may change the flag; without a stun that was applied there
    // is nothing here to undo.
    const bool wasApplied = stunApplied;
    GVModifierStun::endStun();
    GVUnit* u = unit.get();
    if (u == nullptr || !wasApplied) return;
    u->setActive(true);
    u->setTouchable(true);
    u->setCanBeTargeted(savedCanBeTargeted);
    // Freed before its time, the unit is shown at once (a dead one stays
    // hidden): left hidden, an active enemy would walk and fight unseen.
    if (!shown && !u->isDead()) showUnit(0.0f);
}

// Stops the pending hiding before it plans the showing. With a "hide_delay" of 2 and a release
// after 1 second, the hiding would otherwise still run a second later and leave a free unit
// unseen. Setting shown keeps endStun() from showing the unit at once when a delay was asked for.
void ModifierUnitTrapped::showUnit(float delay) {
    GVUnit* u = unit.get();
    if (u == nullptr) return;
    shown = true;
    u->stopActionByTag(kHideTag);
    if (delay > 0.0f) {
        u->runAction(
            engine::Sequence::create({engine::DelayTime::create(delay), engine::Show::create()}));
    } else {
        u->setVisible(true);
    }
}

void ModifierUnitTrapped::customRemove() {
    // Keeps this object alive through the base call, which may drop the last other reference to
    // it.
    retain();
    GVUnit* u = unit.get();
    // Planned before the base's end, which may remove the modifier at once.
    if (u != nullptr && !u->isDead()) {
        showUnit(has(workingData, "end_visible_delay")
                     ? get(workingData, "end_visible_delay").asFloat()
                     : 0.0f);
    }
    GVModifierStun::customRemove();
    release();
}
