#include "game/meta/GameTutorialTowerSkill.h"

GameTutorialTowerSkill* GameTutorialTowerSkill::getInstance() {
    static GameTutorialTowerSkill instance;
    return &instance;
}

void GameTutorialTowerSkill::setActive(bool active) {
    active_ = active;
    if (active) textIndex_ = 0;
}

void GameTutorialTowerSkill::nextTooltipText() {
    if (active_) ++textIndex_;
}
