#include "game/meta/CardManager.h"

CardManager* CardManager::getInstance() {
    static CardManager* instance = new CardManager();
    return instance;
}

