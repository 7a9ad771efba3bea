// Local notifications that fall due while the application runs reach its
// delegate, as the phone hands them to a foreground application. The main
// run loop looks at the store at every refresh: a look costs one file status
// while nothing changed and nothing is due.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "system/foundation/Object.h"
#include "system/uikit/Application.h"
#include "system/uikit/DisplayLink.h"
#include "system/usernotifications/NotificationCenter.h"

namespace un {

namespace {

// 2001-01-01 00:00:00 UTC, from which property-list dates count.
constexpr double kReferenceDateEpoch = 978307200.0;

double wallClock() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

fnd::Object notificationObject(const NotificationRequest& request) {
    return fnd::Object::dictionary({
        {"identifier", fnd::Object::string(request.identifier)},
        {"title", fnd::Object::string(request.title)},
        {"body", fnd::Object::string(request.body)},
        {"fireDate", fnd::Object::date(request.trigger.dateComponents.toEpoch() - kReferenceDateEpoch)},
    });
}

class Delivery {
public:
    static Delivery& shared() {
        // The run loop is made first so that it outlives the link.
        uik::RunLoop::mainRunLoop();
        static Delivery delivery;
        return delivery;
    }

    void watch(const std::string& storePath) {
        if (storePath != storePath_) {
            storePath_ = storePath;
            known_ = false;
        }
        if (!link_) {
            link_ = uik::DisplayLink::displayLinkWithTarget([this](uik::DisplayLink&) { look(); });
            link_->addToRunLoop(uik::RunLoop::mainRunLoop());
        }
    }

private:
    void look() {
        uik::Application& application = uik::Application::sharedApplication();
        if (application.delegate() == nullptr || application.applicationState() != uik::ApplicationState::Active) {
            return;
        }
        std::error_code error;
        const auto written = std::filesystem::last_write_time(storePath_, error);
        if (error) return;  // no store, nothing pending
        const auto size = std::filesystem::file_size(storePath_, error);
        NotificationCenter center(storePath_);
        // Two writes within one tick of the file system's clock share a
        // time: the size, and a fresh read every second, catch those.
        const double now = wallClock();
        if (!known_ || written != written_ || size != size_ || now - readAt_ >= 1.0) {
            known_ = true;
            written_ = written;
            size_ = size;
            readAt_ = now;
            earliest_ = std::numeric_limits<double>::infinity();
            if (center.notificationSettings().authorizationStatus != AuthorizationStatus::Authorized) return;
            for (const NotificationRequest& request : center.pendingRequests()) {
                earliest_ = std::min(earliest_, request.trigger.dateComponents.toEpoch());
            }
        }
        if (now < earliest_) return;
        const std::vector<NotificationRequest> due = center.takeRequestsDueAt(now);
        // The store was rewritten: the next look reads it again.
        known_ = false;
        for (const NotificationRequest& request : due) {
            application.deliverLocalNotification(notificationObject(request));
        }
    }

    std::string storePath_;
    std::unique_ptr<uik::DisplayLink> link_;
    bool known_ = false;
    std::filesystem::file_time_type written_{};
    std::uintmax_t size_ = 0;
    double readAt_ = 0;
    double earliest_ = std::numeric_limits<double>::infinity();
};

}  // namespace

void NotificationCenter::deliverDueRequestsToApplication() const { Delivery::shared().watch(storePath_); }

}  // namespace un
