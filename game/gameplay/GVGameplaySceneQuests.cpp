// What the quests see of a running stage: its units and its quest banner.

#include "engine/base/Director.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/hud/UIGameAchivements.h"
#include "game/hud/GVLayerGUI.h"
#include "game/meta/QuestSystem.h"
#include "game/units/GVUnit.h"

void GVGameplayScene::installQuestHooks() {
    // The unit events carry the GVUnit they are about.
    QuestSystem::setUnitReader([](void* data) {
        const auto* unit = static_cast<const GVUnit*>(data);
        return QuestSystem::UnitFacts{unit->getName(), unit->getArmyType(), unit->getKillerName()};
    });
    QuestSystem::setStageNotice([](const Quest& quest) {
        auto* running = dynamic_cast<GVGameplayScene*>(engine::Director::getInstance()->getRunningScene());
        if (running != nullptr) running->showQuestCompleted(quest);
    });
}

void GVGameplayScene::showQuestCompleted(const Quest& quest) {
    GVLayerGUI* gui = getLayerGUI();
    if (gui == nullptr) return;
    UIGameAchivements::Quest notice;
    notice.titleKey = quest.title;
    notice.descriptionKey = quest.description;
    notice.unitNameKey = quest.displayName.empty() ? quest.unitName : quest.displayName;
    notice.target = quest.target;
    notice.icon = quest.icon;
    notice.active = quest.active;
    gui->showQuestCompleted(notice);
}
