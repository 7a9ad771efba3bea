#pragma once

class GVTarget;

// The side of the magnetron's stone that the tower skill talks to: it is
// handed the enemies to draw in, then told to start drawing them.
class GVMagnetronAttractor {
public:
    virtual ~GVMagnetronAttractor() = default;
    // Keeps the record (retained).
    virtual void addAttractionTarget(GVTarget* record) = 0;
    virtual void attractTargets() = 0;
};
