#include "game/meta/GameTutorialTowerSkill.h"

GameTutorialTowerSkill* GameTutorialTowerSkill::getInstance() {
    static GameTutorialTowerSkill instance;
    return &instance;
}

void GameTutorialTowerSkill::setActive(bool active) {
    active_ = active;
    if (active) textIndex_ = 0;
    if (!active) skillMenuStep_ = false;
}

void GameTutorialTowerSkill::completeSkillStep() {
    if (!isAtSkillMenuStep()) return;
    skillMenuStep_ = false;
    nextTooltipText();
}

void GameTutorialTowerSkill::nextTooltipText() {
    if (active_) ++textIndex_;
}
