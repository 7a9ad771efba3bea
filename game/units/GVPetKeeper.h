#pragma once

// A skill that keeps pets for its owner unit, as the unit sees it. The unit
// lists each keeper that registers with it and holds it while listed: the
// pets come along when the unit is sent to a new rally point, and those
// walking beside it leave the stage with it.
class GVPetKeeper {
public:
    virtual ~GVPetKeeper() = default;
    // Sends the pets to points around (x, y).
    virtual void arrangePets(float x, float y) = 0;
    // The pets walking beside the owner leave the stage with it.
    virtual void removeFollowers() = 0;
    // One reference more or less on the skill: what keeps a listed keeper
    // alive while its owner holds it.
    virtual void retainKeeper() = 0;
    virtual void releaseKeeper() = 0;
};
