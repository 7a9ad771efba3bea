#include "game/hud/GVNotificationController.h"

#include <algorithm>
#include <utility>

#include "engine/platform/FileUtils.h"
#include "game/save/SavedSections.h"

GVNotificationController* GVNotificationController::getInstance() {
    static GVNotificationController* instance = [] {
        auto* controller = new GVNotificationController();
        SavedSections::Entry section;
        section.key = "notifications";
        section.save = [controller] { return controller->getNotifications(); };
        section.load = [controller](const engine::ValueMap& saved) { controller->load(saved); };
        section.reset = [controller] { controller->reset(); };
        SavedSections::add(std::move(section));
        return controller;
    }();
    return instance;
}

// --- Tips the player has been shown (saved) ---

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

// --- Stage tips ---

namespace {

// The map under `key`, or null when `map` has none there.
const engine::ValueMap* childMap(const engine::ValueMap& map, const std::string& key) {
    const auto found = map.find(key);
    if (found == map.end() || found->second.getType() != engine::Value::Type::MAP) return nullptr;
    return &found->second.asValueMap();
}

}  // namespace

void GVNotificationController::findTip(const std::string& world, int stage, int wave,
                                       const std::string& moment) {
    // An empty table is looked up again: the settings may arrive later.
    if (tipsTable_.empty()) {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        if (!files->fullPathForFilename("gui_ingame_settings.plist").empty()) {
            const engine::ValueMap settings =
                files->getValueMapFromFile("gui_ingame_settings.plist");
            if (const engine::ValueMap* tips = childMap(settings, "notification_tips")) {
                tipsTable_ = *tips;
            }
        }
    }
    const engine::ValueMap* level = childMap(tipsTable_, world);
    if (level) level = childMap(*level, std::to_string(stage));
    if (level) level = childMap(*level, std::to_string(wave));
    if (level == nullptr) return;
    const auto list = level->find(moment);
    if (list == level->end() || list->second.getType() != engine::Value::Type::VECTOR) return;
    for (const engine::Value& key : list->second.asValueVector()) {
        const std::string name = key.asString();
        if (!name.empty() && !wasTipQueued(name)) queuedTips_.push_back(name);
    }
}

bool GVNotificationController::wasTipQueued(const std::string& key) const {
    return std::find(queuedTips_.begin(), queuedTips_.end(), key) != queuedTips_.end();
}

void GVNotificationController::resetTips() {
    tipsTable_.clear();
    queuedTips_.clear();
}
