#pragma once

#include "game/meta/SavedSection.h"

// The card collection; its slot section is "cards", which holds "cards": card key to {"xp", "level"}.
class CardManager : public SavedSection {
public:
    static CardManager* getInstance();

private:
    CardManager() = default;
};
