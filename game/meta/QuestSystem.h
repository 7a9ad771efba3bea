#pragma once

#include "game/save/SavedSection.h"

// Quests; slot section "quests", whose "quests" list holds {"title", "progress", "claimed"}.
class QuestSystem : public SavedSection {
public:
    static QuestSystem* getInstance();

private:
    QuestSystem() = default;
    engine::ValueMap newGameSection() const override;
};
