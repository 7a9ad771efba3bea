/*
 * Flips the unit to the other army when the set-up first runs and flips it back on removal if the
 * unit is still alive. The same swapArmy serves both ways: it looks at the army the unit is in now
 * and works out walking, blocking and life cost from that, with no earlier state saved. After each
 * flip the updateUnitArmy hook is told about the unit.
 */
#include "game/modifiers/GVModifierSwapArmy.h"

#include "game/core/GVStage.h"
#include "game/modifiers/GVModifierHooks.h"
#include "game/modifiers/GVModifierValues.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"

using modifier_values::get;

namespace {

// How far along its path a soldier turned enemy is put.
constexpr int kNodesAhead = 10;

}  // namespace

void GVModifierSwapArmy::setupFromData() {
    GVModifier::setupFromData();
    // A change of level runs the set-up again; the unit swaps only once.
    GVUnit* u = unit.get();
    if (u == nullptr || swapped_) return;
    swapped_ = true;
    swapArmy(u);
    GVModifierHooks& hooks = GVModifierHooks::get();
    if (hooks.updateUnitArmy) hooks.updateUnitArmy(u);
}

void GVModifierSwapArmy::remove() {
    GVUnit* u = unit.get();
    if (!removed && swapped_ && u != nullptr && !u->isDead()) {
        swapped_ = false;
        swapArmy(u);
        GVModifierHooks& hooks = GVModifierHooks::get();
        if (hooks.updateUnitArmy) hooks.updateUnitArmy(u);
    }
    GVModifier::remove();
}

void GVModifierSwapArmy::swapArmy(GVUnit* u) {
    if (u == nullptr) return;
    GVModifierHooks& hooks = GVModifierHooks::get();
    // Block and skills are dropped while the unit still counts as a member of its old army.
    if (hooks.releaseBlock) hooks.releaseBlock(u);
    u->cancelAllSkills(true);
    const bool changeDirection = get(workingData, "change_direction").asBool();
    int walkKind = u->getWalkType();
    int walkDirection = u->getWalkDirection();
    int blockType = u->getBlockType();
    // Army 1 is the player's side, so this half makes an enemy and the other half makes a soldier.
    if (u->getArmyType() == 1) {
        u->setArmyType(0);
        if (changeDirection) {
            walkDirection = 0;
            if (hooks.setCostsLives) hooks.setCostsLives(u, true);
        }
        // Block type 2 survives a swap either way; other types become 1 for an enemy and 0 for a
        // soldier.
        if (blockType != 2) blockType = 1;
        if (walkKind == GVUnit::WalkFree || walkKind == GVUnit::WalkRouted) {
            if (hooks.setWalkState) hooks.setWalkState(u, GVUnit::WalkPath, walkDirection, blockType);
            u->setRejoinPath(true);
            u->walkOnPath(25, kNodesAhead, false, 1000, false, false);
        } else {
            // A unit already on a path skips ahead, from node 30 to node 40 for instance, but
            // stays where it is when that node is blocked.
            if (walkKind == GVUnit::WalkPath) {
                const GVStage* scene = GVStage::current();
                const int node = u->getNodeIndex() + kNodesAhead;
                if (scene != nullptr && !scene->isPathNodeBlocked(u->getPathIndex(), node, false)) {
                    u->setPathPosition(u->getPathPosition(false, kNodesAhead));
                }
            }
            if (hooks.setWalkState) hooks.setWalkState(u, walkKind, walkDirection, blockType);
        }
    } else {
        u->setArmyType(1);
        if (walkKind == GVUnit::WalkPath) {
            if (u->isHero()) {
                walkKind = GVUnit::WalkRouted;
            } else if (changeDirection) {
                walkDirection = 1;
                if (hooks.setCostsLives) hooks.setCostsLives(u, false);
            } else {
                walkKind = GVUnit::WalkFree;
            }
            // Its own position becomes its goal, so it does not set off for an older one.
            u->setWalkTarget(u->getPosition());
            u->setDestination(u->getPosition());
        }
        if (blockType != 2) blockType = 0;
        if (hooks.setWalkState) hooks.setWalkState(u, walkKind, walkDirection, blockType);
    }
    // Attached units flip by their own army type. One that is not a GVUnit casts to null and is
    // passed over by the check at the top.
    for (GVGameObject* attached : u->getAttachedUnits()) {
        swapArmy(dynamic_cast<GVUnit*>(attached));
    }
}
