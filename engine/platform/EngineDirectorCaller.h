#pragma once

#include <memory>

namespace uik {
class DisplayLink;
}

namespace engine {

// The frame driver: turns each refresh of the display into one call of the
// Director's main loop with the time since the previous frame, only while
// the application is active. One shared instance; main thread only.
class EngineDirectorCaller {
public:
    static EngineDirectorCaller* sharedDirectorCaller();
    // Stops the loop and deletes the shared instance; the next
    // sharedDirectorCaller makes a fresh one.
    static void destroy();

    // (Re)starts the display link at the current interval.
    void startMainLoop();
    void stopMainLoop();
    // Sets the interval to trunc(seconds × 60) refreshes and (re)starts the
    // display link. Intervals below one refresh run at every refresh.
    void setAnimationInterval(double seconds);
    // Starts the clock of the next delta one interval before now.
    void initLastDisplayTime();

    int interval() const { return interval_; }
    void setInterval(int interval) { interval_ = interval; }
    bool isAppActive() const { return isAppActive_; }
    bool isRunning() const { return displayLink_ != nullptr; }
    double lastDisplayTime() const { return lastDisplayTime_; }

private:
    EngineDirectorCaller();
    ~EngineDirectorCaller();

    void appDidBecomeActive();
    void appDidBecomeInactive();
    void doCaller(uik::DisplayLink& displayLink);

    std::unique_ptr<uik::DisplayLink> displayLink_;
    int interval_ = 1;
    bool isAppActive_ = false;
    double lastDisplayTime_ = 0;
};

}  // namespace engine
