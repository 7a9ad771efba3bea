#pragma once

#include "game/modifiers/GVModifier.h"
#include "game/modifiers/GVModifierStun.h"

// Modifiers that switch a unit's presence in play off for their duration and
// back on at their end.

// Takes the unit out of play: skills off, not counted, deselected. Every
// other modifier of the unit goes, except those named by
// "modifiers_not_remove".
class GVModifierUnitInactive : public GVModifier {
public:
    bool init(GVGameObject* target, engine::ValueMap description, GVGameObject* source) override;
    void remove() override;
};

// Hides the unit (every other modifier goes, as for the inactive one).
class GVModifierUnitInvisible : public GVModifier {
public:
    bool init(GVGameObject* target, engine::ValueMap description, GVGameObject* source) override;
    void remove() override;
};

// Hides only the unit's shadow.
class GVModifierUnitHideShadow : public GVModifier {
public:
    bool init(GVGameObject* target, engine::ValueMap description, GVGameObject* source) override;
    void remove() override;
};

// Holds the unit (standing still with "stop_movement") and at its end puts
// it onto another node of its path: the "datapath" location, or node "to"
// ("from" for a unit walking back) of its own lane.
class GVModifierUnitChangeNode : public GVModifier {
public:
    bool init(GVGameObject* target, engine::ValueMap description, GVGameObject* source) override;
    void remove() override;

private:
    int savedWalkType = 0;
    int pathIndex = -1;
    int laneIndex = -1;
    int nodeIndex = -1;
    bool applied = false;
};

// A stun that also catches the unit: it is hidden (after "hide_delay"),
// untargetable, untouchable and out of play while caught.
class ModifierUnitTrapped : public GVModifierStun {
public:
    // Tag of the delayed hiding, stopped when the unit is freed first.
    static constexpr int kHideTag = 0x7a9;

    void customRemove() override;
    void startStun() override;
    void endStun() override;

private:
    void showUnit(float delay);

    bool savedCanBeTargeted = false;
    // The end of the duration has already planned the unit's return to view.
    bool shown = false;
};
