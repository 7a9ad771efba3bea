#include "game/meta/GameNotifications.h"

#include <ctime>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "game/services/LocalNotifications.h"
#include "game/uikit/GVUtils.h"

namespace {

const engine::ValueMap* mapAt(const engine::ValueMap& map, const char* key) {
    const auto found = map.find(key);
    if (found == map.end() || found->second.getType() != engine::Value::Type::MAP) return nullptr;
    return &found->second.asValueMap();
}

std::string textAt(const engine::ValueMap& map, const char* key) {
    const auto found = map.find(key);
    return found == map.end() ? std::string() : found->second.asString();
}

}  // namespace

GameNotifications* GameNotifications::getInstance() {
    static GameNotifications* instance = new GameNotifications();
    return instance;
}

GameNotifications::GameNotifications()
    : settings_(engine::FileUtils::getInstance()->getValueMapFromFile("notification_settings.plist")) {}

bool GameNotifications::isLocalPushEnabled() const {
    const engine::ValueMap* push = mapAt(settings_, "local_push_settings");
    if (push == nullptr) return false;
    const auto enabled = push->find("local_push_enabled");
    return enabled != push->end() && enabled->second.asBool();
}

void GameNotifications::scheduleBackgroundNotifications() { scheduleArcadeNotifications(false); }

void GameNotifications::scheduleArcadeNotifications(bool debug) {
    cancelAllLocalNotifications();
    const engine::ValueMap* list =
        mapAt(settings_, debug ? "arcade_local_push_settings_debug" : "arcade_local_push_settings");
    if (list == nullptr) return;
    const auto enabled = list->find("local_push_enabled");
    if (enabled == list->end() || !enabled->second.asBool()) return;
    const auto entries = list->find("push_message_configurations");
    if (entries == list->end() || entries->second.getType() != engine::Value::Type::VECTOR) return;
    for (const engine::Value& value : entries->second.asValueVector()) {
        if (value.getType() != engine::Value::Type::MAP) continue;
        const engine::ValueMap& entry = value.asValueMap();
        const std::string identifier = textAt(entry, "identifier");
        const std::string title = GVUtils::getLocalizedString(textAt(entry, "title"));
        const std::string body = GVUtils::getLocalizedString(textAt(entry, "body"));
        const auto interval = entry.find("interval_seconds");
        if (interval != entry.end() && interval->second.getType() != engine::Value::Type::NONE) {
            scheduleLocalNotification(identifier, title, body, static_cast<double>(interval->second.asInt()));
            continue;
        }
        const std::string date = textAt(entry, "date");
        std::tm local{};
        const char* end = strptime(date.c_str(), "%Y-%m-%d_%H:%M:%S", &local);
        if (end == nullptr || *end != '\0') {
            engine::log("GameNotifications: \"%s\" has no interval and no valid date", identifier.c_str());
            continue;
        }
        scheduleLocalNotificationAt(identifier, title, body, local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                    local.tm_hour, local.tm_min, local.tm_sec);
    }
}

namespace {

int intAt(const engine::ValueMap& map, const char* key) {
    const auto found = map.find(key);
    return found == map.end() ? 0 : found->second.asInt();
}

}  // namespace

int GameNotifications::getRateAppUnlockStage() const {
    return intAt(settings_, "rate_app_unlock_stage");
}

int GameNotifications::getRateFirstWinPoints() const {
    return intAt(settings_, "ratemepopup_firstwin_points");
}

int GameNotifications::getRateReplayPoints() const {
    return intAt(settings_, "ratemepopup_replay_points");
}
