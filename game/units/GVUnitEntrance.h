#pragma once

// A unit's entrance into the stage (the skill units carry under the id
// "spawn"), as the unit sees it: a unit that takes another's place may play
// its entrance again.
class GVUnitEntrance {
public:
    virtual ~GVUnitEntrance() = default;
    // Plays the entrance now.
    virtual void startEntrance() = 0;
};
