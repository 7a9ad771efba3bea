#pragma once

#include <vector>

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
    // One reference more or less on the skill: what keeps a listed keeper
    // alive while its owner holds it.
    virtual void retainKeeper() = 0;
    virtual void releaseKeeper() = 0;
};

// Runs `order` on each pet keeper, held: an order to a pet may take keepers
// off the lists.
template <typename Order>
void orderPets(const std::vector<GVPetKeeper*>& petSkills, Order order) {
    std::vector<GVPetKeeper*> held = petSkills;
    for (GVPetKeeper* skill : held) skill->retainKeeper();
    for (GVPetKeeper* skill : held) order(skill);
    for (GVPetKeeper* skill : held) skill->releaseKeeper();
}
