#pragma once

#include <vector>

#include "game/uikit/GVRetainedList.h"

class GVUnit;

// A skill that keeps pets for its owner unit, as the unit sees it. The unit
// lists each keeper that registers with it and holds it while listed: the
// pets come along when the unit is sent to a new rally point.
class GVPetKeeper {
public:
    virtual ~GVPetKeeper() = default;
    // Sends the pets to points around (x, y).
    virtual void arrangePets(float x, float y) = 0;
    // Whether the keeper is at work: casting, or its pets already made.
    virtual bool isRunning() const = 0;
    // Makes the pets now (a lesson of the tutorial wants them out).
    virtual void startPets() = 0;
    // The pets made so far, in list order (not retained for the caller).
    virtual const std::vector<GVUnit*>& getPetList() const = 0;
    // The skill as reference-counted: what a list holds a keeper through.
    virtual engine::Ref* keeperRef() = 0;
};

// Holds one reference on `keeper` in `list`.
inline void holdKeeper(GVRetainedList<GVPetKeeper>& list, GVPetKeeper* keeper) {
    list.add(keeper, keeper->keeperRef());
}

// Runs `order` on each keeper of `petSkills` (a unit's list or a copy of
// it), held: an order to a pet may take keepers off the lists.
template <typename Keepers, typename Order>
void orderPets(const Keepers& petSkills, Order order) {
    GVRetainedList<GVPetKeeper> held;
    held.reserve(petSkills.size());
    for (GVPetKeeper* skill : petSkills) holdKeeper(held, skill);
    for (GVPetKeeper* skill : held) order(skill);
}
