#include "system/gamekit/AccessPoint.h"

#include "system/foundation/OperationQueue.h"

namespace gk {

AccessPoint& AccessPoint::shared() {
    static AccessPoint* accessPoint = new AccessPoint();
    return *accessPoint;
}

uik::CGRect AccessPoint::frameInScreenCoordinates() const { return uik::CGRectMake(16, 16, 48, 48); }

void AccessPoint::trigger(std::function<void()> handler) {
    presentingGameCenter_ = true;
    if (handler) fnd::OperationQueue::mainQueue()->addOperation(std::move(handler));
}

void AccessPoint::resetForTesting() { *this = AccessPoint(); }

}  // namespace gk
