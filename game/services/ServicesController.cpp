#include "game/services/ServicesController.h"

#include "engine/platform/FileUtils.h"
#include "game/services/ServiceCloudSave.h"
#include "system/cloudkit/Database.h"

namespace {
ServicesController* sharedController = nullptr;
}  // namespace

ServicesController* ServicesController::getInstance() {
    if (sharedController == nullptr) sharedController = new ServicesController();
    return sharedController;
}

void ServicesController::destroyInstance() {
    delete sharedController;
    sharedController = nullptr;
}

void ServicesController::createServices(const std::string& container) {
    std::string directory = engine::FileUtils::getInstance()->getWritablePath();
    if (!directory.empty() && directory.back() != '/') directory += '/';
    directory += "cloudkit/" + (container.empty() ? std::string("default") : container);
    addService(std::make_unique<ServiceCloudSave>(std::make_unique<ck::Database>(directory)));
}

void ServicesController::addService(std::unique_ptr<Service> service) {
    if (service) services_.push_back(std::move(service));
}

Service* ServicesController::getService(int type) const {
    for (const auto& service : services_) {
        if (service->getType() == type) return service.get();
    }
    return nullptr;
}
