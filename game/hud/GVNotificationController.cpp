#include "game/hud/GVNotificationController.h"

GVNotificationController* GVNotificationController::getInstance() {
    static GVNotificationController* instance = new GVNotificationController();
    return instance;
}

// --- Tips ---

bool GVNotificationController::isTipShown(const std::string& tip) const {
    const auto tips = notifications_.find("tips");
    if (tips == notifications_.end() || tips->second.getType() != engine::Value::Type::MAP)
        return false;
    const engine::ValueMap& shown = tips->second.asValueMap();
    const auto found = shown.find(tip);
    return found != shown.end() && found->second.asBool();
}

void GVNotificationController::setTipShown(const std::string& tip) {
    engine::Value& tips = notifications_["tips"];
    if (tips.getType() != engine::Value::Type::MAP) tips = engine::Value(engine::ValueMap{});
    tips.asValueMap()[tip] = engine::Value(true);
}

void GVNotificationController::setNotification(const std::string& key, const engine::Value& value) {
    notifications_[key] = value;
}

