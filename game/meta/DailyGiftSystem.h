#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "game/save/SavedSection.h"

// Daily gifts; slot section "daily_gifts_new". The gifts reset at every
// local midnight.
class DailyGiftSystem : public SavedSection {
public:
    // Seconds since the epoch.
    using Clock = std::function<int64_t()>;

    static DailyGiftSystem* getInstance();

    // The gift settings; "unlock_stage" is the number of completed first-world
    // stages from which the gifts are offered.
    void setSettings(const engine::ValueMap& settings) { settings_ = settings; }
    int getUnlockStage() const;
    // Whether a gift's time has come and it waits to be claimed.
    bool isGiftReady() const;

    // The next local midnight after `now`.
    static int64_t getNextResetTime(int64_t now);
    // The time left to the next reset in at most two units ("5h 3m", "0s"),
    // the unit letters upper case when asked.
    std::string getResetCountdownText(bool upperCase) const;
    static std::string formatCountdown(int64_t seconds, bool upperCase);

    // The wall clock, replaced by tests; empty restores it.
    void setClock(Clock clock) { clock_ = std::move(clock); }
    int64_t now() const;

private:
    DailyGiftSystem() = default;

    engine::ValueMap settings_;
    Clock clock_;
};
