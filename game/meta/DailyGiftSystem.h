#pragma once

#include "game/save/SavedSection.h"

// Daily gifts; slot section "daily_gifts_new".
class DailyGiftSystem : public SavedSection {
public:
    static DailyGiftSystem* getInstance();

private:
    DailyGiftSystem() = default;
};
