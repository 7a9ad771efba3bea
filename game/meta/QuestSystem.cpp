#include "game/meta/QuestSystem.h"

QuestSystem* QuestSystem::getInstance() {
    static QuestSystem* instance = new QuestSystem();
    return instance;
}

engine::ValueMap QuestSystem::newGameSection() const {
    return {{"quests", engine::Value(engine::ValueVector())}};
}
