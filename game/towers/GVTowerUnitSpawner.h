#pragma once

#include <string>

// What a tower asks of a skill that puts units of its choice on the path
// (the mercenaries tower hires through one): which unit to send next and
// how many of its units may stand at once (0: no limit). The skill starts
// through its own manual trigger.
class GVTowerUnitSpawner {
public:
    virtual ~GVTowerUnitSpawner() = default;
    virtual void setMaxUnits(int count) = 0;
    virtual void setUnitKey(const std::string& unit) = 0;
};
