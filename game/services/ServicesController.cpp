/*
 * Creates the platform services, owns them and drives them from one scheduled poll. The scheduler
 * calls update, which passes the time step to each service that is available and not suspended;
 * the services then handle their own requests. The single instance is made on first use and lasts
 * until destroyInstance.
 */
#include "game/services/ServicesController.h"

#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "game/services/Service.h"
#include "game/services/ServiceAchievementsApple.h"
#include "game/services/ServiceCloudSaveApple.h"

#ifndef VELMORA_CLOUD_CONTAINER
// Used only when the build defines no container of its own.
#define VELMORA_CLOUD_CONTAINER "iCloud.com.velmora.game"
#endif

namespace {
ServicesController* sharedController = nullptr;
constexpr const char* kScheduleKey = "ServicesController";
}  // namespace

ServicesController* ServicesController::getInstance() {
    if (sharedController == nullptr) sharedController = new ServicesController();
    return sharedController;
}

void ServicesController::destroyInstance() {
    // The pointer is cleared after the delete, so a service that asks for the controller during
    // its shutdown still gets this one, not a new one.
    delete sharedController;
    sharedController = nullptr;
}

ServicesController::ServicesController() {
    // None while the program shuts down.
    if (auto* director = engine::Director::getInstance()) {
        director->getScheduler()->schedule([this](float dt) { update(dt); }, this, kPollInterval, false, kScheduleKey);
    }
}

ServicesController::~ServicesController() {
    // The scheduled function captures this object, so it is removed before the services go.
    if (auto* director = engine::Director::getInstance()) director->getScheduler()->unschedule(kScheduleKey, this);
    for (Service* service : services_) {
        service->shutdown();
        delete service;
    }
}

const char* ServicesController::cloudContainer() {
    return VELMORA_CLOUD_CONTAINER;
}

void ServicesController::createServices() {
    auto* achievements = new ServiceAchievementsApple();
    // A named map is needed because init takes a non-const reference.
    engine::ValueMap none;
    if (achievements->init(none)) {
        addService(achievements);
    } else {
        // A service that did not initialise is not registered, so getService returns null for its
        // type.
        delete achievements;
    }
    auto* cloud = new ServiceCloudSaveApple();
    engine::ValueMap params{{"container_name", engine::Value(cloudContainer())}};
    if (cloud->init(params)) {
        addService(cloud);
    } else {
        delete cloud;
    }
}

void ServicesController::addService(Service* service) {
    if (service) services_.push_back(service);
}

Service* ServicesController::getService(int type) {
    for (Service* service : services_) {
        if (service->getType() == type) return service;
    }
    return nullptr;
}

void ServicesController::update(float dt) {
    // A callback may register a service: walk by index over a stable count.
    const size_t count = services_.size();
    // A service added during this walk waits for the next poll; the second bound ends the walk if
    // the list shrinks.
    for (size_t i = 0; i < count && i < services_.size(); ++i) {
        Service* service = services_[i];
        // Bit 0 of the status suspends a service: 1 and 3 are skipped, 2 is polled.
        if (!service->isAvailable() || (service->getStatus() & 1) != 0) continue;
        service->update(dt);
    }
}
