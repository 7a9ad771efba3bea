#include "game/hud/GVNotificationController.h"

GVNotificationController* GVNotificationController::getInstance() {
    static GVNotificationController* instance = new GVNotificationController();
    return instance;
}

void GVNotificationController::setNotification(const std::string& key, const engine::Value& value) {
    notifications_[key] = value;
}
