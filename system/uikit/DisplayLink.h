#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace uik {

class DisplayLink;

// The loop of the main thread as far as display refreshes go: the host
// calls `refresh` once per refresh of the display, which fires the display
// links added to it.
class RunLoop {
public:
    static RunLoop& mainRunLoop();

    // Host side. `timestamp` is the host time (CACurrentMediaTime) of this
    // refresh, `duration` the time between refreshes.
    void refresh(double timestamp, double duration);
    bool hasDisplayLinks() const { return !links_.empty(); }

private:
    friend class DisplayLink;
    struct Entry {
        unsigned long serial;
        DisplayLink* link;
    };
    std::vector<Entry> links_;
    unsigned long nextSerial_ = 0;
};

// Calls its target once every `frameInterval` refreshes of the display while
// it is in a run loop (CADisplayLink).
class DisplayLink {
public:
    using Target = std::function<void(DisplayLink&)>;

    static std::unique_ptr<DisplayLink> displayLinkWithTarget(Target target);
    ~DisplayLink();
    DisplayLink(const DisplayLink&) = delete;
    DisplayLink& operator=(const DisplayLink&) = delete;

    void addToRunLoop(RunLoop& runLoop);
    // Leaves the run loop for good; the target is not called again.
    void invalidate();

    int frameInterval() const { return frameInterval_; }
    // Intervals below 1 run at every refresh.
    void setFrameInterval(int interval) { frameInterval_ = interval < 1 ? 1 : interval; }
    void setPaused(bool paused) { paused_ = paused; }
    bool isPaused() const { return paused_; }

    // The host time of the refresh that fired the target.
    double timestamp() const { return timestamp_; }
    // Time between refreshes.
    double duration() const { return duration_; }

private:
    explicit DisplayLink(Target target) : target_(std::move(target)) {}
    void fire(double timestamp, double duration);
    friend class RunLoop;

    Target target_;
    RunLoop* runLoop_ = nullptr;
    int frameInterval_ = 1;
    int refreshesSinceFire_ = 0;
    bool paused_ = false;
    double timestamp_ = 0;
    double duration_ = 0;
};

}  // namespace uik
