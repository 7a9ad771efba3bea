/*
 * Plans the game's local reminders from "notification_settings.plist", along two separate paths.
 * The arcade path cancels what is scheduled and then registers each usable entry of its list, by
 * interval or by calendar date. The other path turns game state (stages, energy, gifts, shop) into
 * candidate reminders and hands the bridge just one of them, chosen by priority, next to those of
 * type 5, which skip the contest. The remaining getters read single numbers from the same
 * settings.
 */
#include "game/meta/GameNotifications.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <optional>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "game/meta/Bridges.h"
#include "game/meta/DailyGiftSystem.h"
#include "game/meta/GameCampaign.h"
#include "game/meta/GameCurrencies.h"
#include "game/meta/GameShopDeals.h"
#include "game/meta/MetaClock.h"
#include "game/services/LocalNotifications.h"
#include "game/uikit/GVUtils.h"

namespace {

// Null stands for a missing key and for a value of another type alike. The pointer leads into
// `map` itself, so it is good only while that map stays unchanged.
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

// The settings are read once, here; each later call works on this copy.
GameNotifications::GameNotifications()
    : settings_(engine::FileUtils::getInstance()->getValueMapFromFile("notification_settings.plist")) {}

// Counts as off when either the section or the flag is missing.
bool GameNotifications::isLocalPushEnabled() const {
    const engine::ValueMap* push = mapAt(settings_, "local_push_settings");
    if (push == nullptr) return false;
    const auto enabled = push->find("local_push_enabled");
    return enabled != push->end() && enabled->second.asBool();
}

void GameNotifications::scheduleBackgroundNotifications() { scheduleArcadeNotifications(false); }

void GameNotifications::scheduleArcadeNotifications(bool debug) {
    // Cancelling comes before the checks, so a missing or disabled list ends with nothing
    // scheduled, and a repeated call does not pile up the same entries.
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
        // An interval takes precedence: when one is present, the entry's date is not even read.
        if (interval != entry.end() && interval->second.getType() != engine::Value::Type::NONE) {
            scheduleLocalNotification(identifier, title, body, static_cast<double>(interval->second.asInt()));
            continue;
        }
        const std::string date = textAt(entry, "date");
        const int64_t when = GVUtils::parseDateTime(date);
        // A negative stamp means the date could not be used. Only this entry is dropped; the ones
        // after it are still scheduled.
        if (when < 0) {
            engine::log("GameNotifications: \"%s\" has no interval and no valid date", identifier.c_str());
            continue;
        }
        // Back into calendar fields, so a stamp past the end of its month
        // names the day it means.
        const std::time_t moment = static_cast<std::time_t>(when);
        std::tm local{};
        localtime_r(&moment, &local);
        // std::tm counts years from 1900 and months from 0, so December 2030 is held as 130 and 11
        // and passed on as 2030 and 12.
        scheduleLocalNotificationAt(identifier, title, body, local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                    local.tm_hour, local.tm_min, local.tm_sec);
    }
}

namespace {

// A missing key and a written 0 look the same here; where the difference matters, ask has() first.
int intAt(const engine::ValueMap& map, const char* key) {
    const auto found = map.find(key);
    return found == map.end() ? 0 : found->second.asInt();
}

bool has(const engine::ValueMap& map, const char* key) {
    const auto found = map.find(key);
    return found != map.end() && found->second.getType() != engine::Value::Type::NONE;
}

// A localized text of a key drawn from `options`; `missing` when there is
// none to draw.
std::string drawText(const engine::ValueMap& entry, const char* options, const char* missing) {
    const auto found = entry.find(options);
    if (found == entry.end() || found->second.getType() != engine::Value::Type::VECTOR ||
        found->second.asValueVector().empty()) {
        return GVUtils::getLocalizedString(missing);
    }
    const engine::ValueVector& keys = found->second.asValueVector();
    // With three keys the range asked for is 0 to 2. The check for an empty list above keeps it
    // from becoming 0 to -1.
    const int index = GVUtils::randomInt(0, static_cast<int>(keys.size()) - 1);
    return GVUtils::getLocalizedString(keys[static_cast<size_t>(index)].asString());
}

// Seconds until the earliest daily gift's countdown ends.
int64_t secondsToFirstGift(int64_t now) {
    // The result is negative once a countdown has ended: a start of 400 and a length of 500 at
    // time 1000 give -100. The caller raises such values to the entry's minimum cooldown.
    const auto& gifts = DailyGiftSystem::getInstance()->getGifts();
    if (gifts.empty()) return 0;
    int64_t earliest = INT64_MAX;
    for (const DailyGift& gift : gifts) earliest = std::min(earliest, gift.countdownStart + gift.countdownLength);
    return earliest - now;
}

// The seconds of a progress reminder of `type`, or nothing when its
// condition does not hold.
std::optional<int64_t> reminderSeconds(const engine::ValueMap& entry, int type) {
    const int stages = GameCampaign::getInstance()->getCompletedStages("wasteland");
    GameShopDeals* shop = GameShopDeals::getInstance();
    switch (type) {
        case 0:
            if (stages < 2) return std::nullopt;
            // A chest still waiting is worth a reminder at once; one already taken is announced
            // for the moment the shop resets.
            return shop->isFreeChestTaken() ? shop->getSecondsToReset() : 0;
        case 1:
            // Without a threshold in the entry the reminder is planned whatever the energy is.
            if (has(entry, "energy_threshold") &&
                GameCurrencies::getInstance()->getEnergy() > intAt(entry, "energy_threshold")) {
                return std::nullopt;
            }
            return GameCurrencies::getInstance()->getSecondsToFullEnergy();
        case 2:
            if (stages < 4) return std::nullopt;
            return secondsToFirstGift(MetaClock::now());
        case 4:
            if (stages < 2) return std::nullopt;
            return shop->getSecondsToReset();
        // These two types yield no reminder, whereas a type not listed here goes to the default
        // and becomes a candidate with no wait of its own.
        case 3:
        case 7:
            return std::nullopt;
        default:
            return 0;
    }
}

// Milliseconds, kept within what the record's field holds.
int toMilliseconds(int64_t seconds) {
    // The product is formed in 64 bits and clamped before the cast. The limit is a little under 25
    // days: 30 days would be 2592000000 and become 2147483647.
    return static_cast<int>(std::clamp<int64_t>(seconds * 1000, 0, INT32_MAX));
}

}  // namespace

void GameNotifications::scheduleLocalNotifications() {
    const engine::ValueMap* push = mapAt(settings_, "local_push_settings");
    if (push == nullptr) return;
    const auto configurations = push->find("push_message_configurations");
    if (configurations == push->end() || configurations->second.getType() != engine::Value::Type::VECTOR) return;
    BridgeNative* bridge = BridgeNative::getInstance();
    // Comes after the checks above, so settings without a usable list return before the slots are
    // touched.
    bridge->clearNotificationSlots();
    std::vector<LocalNotification> candidates;
    for (const engine::Value& value : configurations->second.asValueVector()) {
        const engine::ValueMap* entry = value.getType() == engine::Value::Type::MAP ? &value.asValueMap() : nullptr;
        // The first incomplete entry ends the reading, so the order of the list matters: entries
        // after it are not looked at, those before it still compete.
        if (entry == nullptr || !has(*entry, "title_options") || !has(*entry, "text_options") ||
            !has(*entry, "priority") || !has(*entry, "min_cooldown")) {
            break;
        }
        const int type = intAt(*entry, "type");
        const int minCooldown = intAt(*entry, "min_cooldown");
        LocalNotification notification;
        notification.priority = intAt(*entry, "priority");
        notification.type = type;
        // Depends on no game state: it goes straight to the bridge with its cooldown as the delay,
        // and can be scheduled alongside the winner chosen below.
        if (type == 5) {
            notification.title = drawText(*entry, "title_options", "MISSING_TITLE");
            notification.text = drawText(*entry, "text_options", "MISSING_TEXT");
            notification.delay = toMilliseconds(minCooldown);
            bridge->scheduleNotification(notification);
            continue;
        }
        const std::optional<int64_t> seconds = reminderSeconds(*entry, type);
        if (!seconds) continue;
        notification.title = drawText(*entry, "title_options", "MISSING_TITLE");
        notification.text = drawText(*entry, "text_options", "MISSING_TEXT");
        // The cooldown is a lower bound: 100 seconds to go with a cooldown of 3600 gives 3600000
        // milliseconds.
        notification.delay = toMilliseconds(std::max<int64_t>(*seconds, minCooldown));
        candidates.push_back(notification);
    }
    // The pick below indexes the list at 0 at the least, so it needs one candidate.
    if (candidates.empty()) return;
    size_t best = 0;
    int bestPriority = 0;
    for (size_t i = 0; i < candidates.size(); ++i) {
        // A higher priority takes over outright, an equal one about half the time. With priorities
        // 2, 5 and 5 the second replaces the first, and the third then replaces the second on a
        // draw above 0.5. When all are below 0, the first stays.
        if (candidates[i].priority > bestPriority) {
            best = i;
            bestPriority = candidates[i].priority;
        } else if (candidates[i].priority == bestPriority && GVUtils::randomFloat(0.0f, 1.0f) > 0.5f) {
            best = i;
        }
    }
    bridge->scheduleNotification(candidates[best]);
}

// This getter and the ones after it read the top level of the settings, not the push sections, and
// give 0 for a missing key.
int GameNotifications::getUnlockFcmStage() const { return intAt(settings_, "unlock_fcm_stage"); }

int GameNotifications::getRateAppUnlockStage() const {
    return intAt(settings_, "rate_app_unlock_stage");
}

int GameNotifications::getRateMeFirstWinPoints() const {
    return intAt(settings_, "ratemepopup_firstwin_points");
}

int GameNotifications::getRateMeReplayPoints() const {
    return intAt(settings_, "ratemepopup_replay_points");
}

int GameNotifications::getRateMePointsNeeded() const {
    return intAt(settings_, "ratemepopup_points_needed");
}
