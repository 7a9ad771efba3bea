#pragma once

#include <vector>

class GVUnit;

// A skill that keeps pets, as the effects that raise units for it see it.
class GVPetAdopter {
public:
    virtual ~GVPetAdopter() = default;
    // Adopts units as pets at the skill's level and marks the pets created.
    virtual void addPets(const std::vector<GVUnit*>& units) = 0;
};
