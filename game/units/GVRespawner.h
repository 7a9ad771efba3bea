#pragma once

// A skill that brings its dead owner unit back, as the unit sees it.
class GVRespawner {
public:
    virtual ~GVRespawner() = default;
    // The owner's body already lies dead with its death played out (a body
    // that took over a dead unit's place): the wait for its return begins.
    virtual void onDeathFinished() = 0;
};
