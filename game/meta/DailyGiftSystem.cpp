#include "game/meta/DailyGiftSystem.h"

#include "game/save/SavedSections.h"

DailyGiftSystem* DailyGiftSystem::getInstance() {
    static DailyGiftSystem* instance = SavedSections::add("daily_gifts_new", new DailyGiftSystem());
    return instance;
}

