#include "system/uikit/DisplayLink.h"

#include <algorithm>

namespace uik {

RunLoop& RunLoop::mainRunLoop() {
    static RunLoop loop;
    return loop;
}

void RunLoop::refresh(double timestamp, double duration) {
    // A target may invalidate links (its own too) or add new ones: fire the
    // links present now that are still present when their turn comes.
    const std::vector<DisplayLink*> links = links_;
    for (DisplayLink* link : links) {
        if (std::find(links_.begin(), links_.end(), link) != links_.end()) {
            link->fire(timestamp, duration);
        }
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
    runLoop.links_.push_back(this);
    refreshesSinceFire_ = 0;
}

void DisplayLink::invalidate() {
    if (runLoop_ == nullptr) return;
    std::erase(runLoop_->links_, this);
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
