#pragma once

// A skill that gives its owner unit gains with each level. Gains given while
// the unit is still being built wait: the unit asks for them once its own
// stats are read.
class GVUnitLevelGains {
public:
    virtual ~GVUnitLevelGains() = default;
    // Gives the gains of the current level unless they were given already.
    virtual void applyPendingGains() = 0;
};
