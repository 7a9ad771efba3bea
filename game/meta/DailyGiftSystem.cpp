#include "game/meta/DailyGiftSystem.h"

#include "game/app/SavedSections.h"

DailyGiftSystem* DailyGiftSystem::getInstance() {
    static DailyGiftSystem* instance = SavedSections::add("daily_gifts_new", new DailyGiftSystem());
    return instance;
}

