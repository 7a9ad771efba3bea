/*
 * Drives the run loop from a clock that its own code moves, so turns pass without real waiting,
 * and records what the application asks of the platform.
 */
#include "system/uikit/HeadlessHost.h"

#include "system/uikit/MediaTime.h"

namespace uik {

HeadlessHost::HeadlessHost(HostDescription description, double startTime)
    : Host(std::move(description)), now_(startTime) {
    // The media clock now reads this object's time, so the destructor must clear it before the
    // object goes.
    setMediaClock([](void* self) { return static_cast<HeadlessHost*>(self)->now_; }, this);
}

HeadlessHost::~HeadlessHost() {
    clearMediaClock(this);
}

int HeadlessHost::runTurns(int count) {
    int turns = 0;
    while (turns < count && turn()) ++turns;
    // The turn that answers false is not counted, even if the application ended partway through
    // it.
    return turns;
}

void HeadlessHost::showWindow(Window& /*window*/) {
    windowShown_ = true;
}

bool HeadlessHost::openURL(const std::string& url) {
    // Recorded even when the answer is false.
    openedURLs_.push_back(url);
    return browserPresent_;
}

double HeadlessHost::waitForRefresh() {
    now_ += refreshDuration();
    return now_;
}

void HeadlessHost::pumpEvents() {
    // Events posted while handling others wait for the next call.
    std::deque<HostEvent> events;
    events.swap(queue_);
    for (const HostEvent& event : events) handle(event);
}

}  // namespace uik
