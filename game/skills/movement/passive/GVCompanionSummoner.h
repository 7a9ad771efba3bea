#pragma once

class GVUnit;

// A cast that raises a companion boss, as the summoner's pacing sees it.
class GVCompanionSummoner {
public:
    virtual ~GVCompanionSummoner() = default;
    // The companion raised by the last cast; null before one was raised
    // and once it is gone.
    virtual GVUnit* getSpawnedBoss() const = 0;
};
