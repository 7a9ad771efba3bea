#pragma once

#include <deque>
#include <string>
#include <vector>

#include "system/uikit/Host.h"

namespace uik {

// A host without a window or display. Its clock stands still until a turn
// moves it on by one refresh; events are queued with `post` and handled at
// the start of the next turn, as a real host handles what came in while it
// waited for the display.
class HeadlessHost : public Host {
public:
    // `startTime` is the host time before the first refresh.
    explicit HeadlessHost(HostDescription description = {}, double startTime = 1000.0);
    ~HeadlessHost() override;

    bool isHeadless() const override { return true; }

    double now() const { return now_; }
    // Lets time pass without a refresh (a slow frame, a long sleep).
    void advanceClock(double seconds) { now_ += seconds; }

    void post(HostEvent event) { queue_.push_back(std::move(event)); }
    // Handles the queued events now, without a refresh.
    void processEvents() { pumpEvents(); }
    // `count` turns of the run loop; stops early when the application ends.
    // Answers how many turns ran.
    int runTurns(int count);

    // What the application asked of the platform.
    const std::vector<std::string>& openedURLs() const { return openedURLs_; }
    // A desktop without a browser: the addresses asked for are kept, and
    // none opens.
    void setBrowserPresent(bool present) { browserPresent_ = present; }
    bool isTextInputActive() const { return textInputActive_; }
    bool isScreenSaverEnabled() const { return screenSaverEnabled_; }
    bool isWindowShown() const { return windowShown_; }

    void showWindow(Window& window) override;
    void setTextInputActive(bool active) override { textInputActive_ = active; }
    void setScreenSaverEnabled(bool enabled) override { screenSaverEnabled_ = enabled; }
    bool openURL(const std::string& url) override;

protected:
    double waitForRefresh() override;
    void pumpEvents() override;

private:
    double now_;
    std::deque<HostEvent> queue_;
    std::vector<std::string> openedURLs_;
    bool browserPresent_ = true;
    bool textInputActive_ = false;
    bool screenSaverEnabled_ = true;
    bool windowShown_ = false;
};

}  // namespace uik
