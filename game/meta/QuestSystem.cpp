#include "game/meta/QuestSystem.h"

#include "game/save/SavedSections.h"

QuestSystem* QuestSystem::getInstance() {
    static QuestSystem* instance = SavedSections::add("quests", new QuestSystem());
    return instance;
}

engine::ValueMap QuestSystem::newGameSection() const {
    return {{"quests", engine::Value(engine::ValueVector())}};
}
