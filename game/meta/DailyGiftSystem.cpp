#include "game/meta/DailyGiftSystem.h"

#include <ctime>

#include "game/save/SavedSections.h"
#include "game/uikit/GVUtils.h"

DailyGiftSystem* DailyGiftSystem::getInstance() {
    static DailyGiftSystem* instance = SavedSections::add("daily_gifts_new", new DailyGiftSystem());
    return instance;
}

int DailyGiftSystem::getUnlockStage() const {
    const auto found = settings_.find("unlock_stage");
    return found == settings_.end() ? 0 : found->second.asInt();
}

bool DailyGiftSystem::isGiftReady() const {
    const auto gifts = getSection().find("gifts");
    if (gifts == getSection().end() || gifts->second.getType() != engine::Value::Type::VECTOR) {
        return false;
    }
    const int64_t time = now();
    for (const engine::Value& gift : gifts->second.asValueVector()) {
        if (gift.getType() != engine::Value::Type::MAP) continue;
        const auto unlock = gift.asValueMap().find("unlock_time");
        if (unlock != gift.asValueMap().end() && unlock->second.asDouble() < double(time)) return true;
    }
    return false;
}

int64_t DailyGiftSystem::now() const {
    return clock_ ? clock_() : GVUtils::currentTimeMillis() / 1000;
}

int64_t DailyGiftSystem::getNextResetTime(int64_t now) {
    const std::time_t at = static_cast<std::time_t>(now);
    std::tm local{};
    localtime_r(&at, &local);
    local.tm_hour = 0;
    local.tm_min = 0;
    local.tm_sec = 0;
    local.tm_mday += 1;
    local.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&local));
}

std::string DailyGiftSystem::getResetCountdownText(bool upperCase) const {
    const int64_t time = now();
    return formatCountdown(getNextResetTime(time) - time, upperCase);
}

std::string DailyGiftSystem::formatCountdown(int64_t seconds, bool upperCase) {
    if (seconds < 0) seconds = 0;
    const char* units = upperCase ? "DHMS" : "dhms";
    const int64_t parts[4] = {seconds / 86400, seconds % 86400 / 3600, seconds % 3600 / 60,
                              seconds % 60};
    int first = 3;
    for (int i = 0; i < 3; ++i) {
        if (parts[i] > 0) {
            first = i;
            break;
        }
    }
    std::string text = std::to_string(parts[first]) + units[first];
    if (first < 3 && parts[first + 1] > 0) {
        text += " " + std::to_string(parts[first + 1]) + units[first + 1];
    }
    return text;
}
