#pragma once

class GVUnit;

// The door a tower's units leave it through, as the tower and its units'
// skills see it: units queue to come out at the next opening, and an
// opening can be asked for with nobody waiting.
class GVTowerDoor {
public:
    virtual ~GVTowerDoor() = default;
    virtual void setOpenRequested(bool value) = 0;
    // Appends the unit (retained) to the queue; it waits for the next
    // opening.
    virtual void queueUnit(GVUnit* unit) = 0;
};
