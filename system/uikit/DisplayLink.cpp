#include "system/uikit/DisplayLink.h"

#include <algorithm>

namespace uik {

RunLoop& RunLoop::mainRunLoop() {
    static RunLoop loop;
    return loop;
}

void RunLoop::refresh(double timestamp, double duration) {
    // A target may invalidate links (its own too) or add new ones: fire the
    // links present now that are still present when their turn comes. Links
    // go by serial, as a new link may reuse a dead one's address.
    std::vector<unsigned long> serials;
    for (const Entry& entry : links_) serials.push_back(entry.serial);
    for (unsigned long serial : serials) {
        auto found = std::find_if(links_.begin(), links_.end(),
                                  [serial](const Entry& entry) { return entry.serial == serial; });
        if (found != links_.end()) found->link->fire(timestamp, duration);
    }
}

std::unique_ptr<DisplayLink> DisplayLink::displayLinkWithTarget(Target target) {
    return std::unique_ptr<DisplayLink>(new DisplayLink(std::move(target)));
}

DisplayLink::~DisplayLink() {
    invalidate();
}

void DisplayLink::addToRunLoop(RunLoop& runLoop) {
    if (runLoop_ == &runLoop) return;
    invalidate();
    runLoop_ = &runLoop;
    runLoop.links_.push_back(RunLoop::Entry{runLoop.nextSerial_++, this});
    refreshesSinceFire_ = 0;
}

void DisplayLink::invalidate() {
    if (runLoop_ == nullptr) return;
    std::erase_if(runLoop_->links_,
                  [this](const RunLoop::Entry& entry) { return entry.link == this; });
    runLoop_ = nullptr;
}

void DisplayLink::fire(double timestamp, double duration) {
    timestamp_ = timestamp;
    duration_ = duration;
    if (paused_) return;
    if (++refreshesSinceFire_ < frameInterval_) return;
    refreshesSinceFire_ = 0;
    // The target may destroy this link: call a copy and touch nothing after.
    const Target target = target_;
    if (target) target(*this);
}

}  // namespace uik
