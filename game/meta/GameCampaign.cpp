#include "game/meta/GameCampaign.h"

GameCampaign* GameCampaign::getInstance() {
    static GameCampaign* instance = new GameCampaign();
    return instance;
}

engine::ValueMap GameCampaign::newGameSection() const {
    return {{"levels", engine::Value(engine::ValueVector())}};
}
