#include "game/meta/DailyGiftSystem.h"

DailyGiftSystem* DailyGiftSystem::getInstance() {
    static DailyGiftSystem* instance = new DailyGiftSystem();
    return instance;
}

