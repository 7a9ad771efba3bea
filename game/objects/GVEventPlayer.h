#pragma once

// What a controller asks of an object that reacts as if it had been touched:
// the touchable stage objects implement it beside their node base, so a
// controller can make any of them play its reaction without knowing its kind.
class GVEventPlayer {
public:
    virtual ~GVEventPlayer() = default;
    virtual void playEvent() = 0;
};
