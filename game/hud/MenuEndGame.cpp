#include "game/hud/MenuEndGame.h"

#include "engine/base/InitAndAutorelease.h"
#include "game/meta/GameCampaign.h"

MenuEndGame* MenuEndGame::create(const Result& result) {
    return engine::initAndAutorelease(
        new MenuEndGame(), [&](MenuEndGame* menu) { return menu->initWithResult(result); });
}

bool MenuEndGame::initWithResult(const Result& result) {
    if (!engine::Layer::init()) return false;
    setName("MenuEndGame");
    result_ = result;
    recordProgress();
    return true;
}

void MenuEndGame::recordProgress() const {
    if (!result_.won) return;
    GameCampaign* campaign = GameCampaign::getInstance();
    engine::ValueMap& section = campaign->getSection();
    if (section["levels"].getType() != engine::Value::Type::VECTOR) {
        section["levels"] = engine::ValueVector();
    }
    engine::ValueVector& levels = section["levels"].asValueVector();
    for (engine::Value& entry : levels) {
        if (entry.getType() != engine::Value::Type::MAP) continue;
        engine::ValueMap& record = entry.asValueMap();
        if (record["level_world"].asString() != result_.world ||
            record["level_index"].asInt() != result_.stage) {
            continue;
        }
        // A replay never takes stars away.
        if (record["stars"].asInt() < result_.stars) record["stars"] = result_.stars;
        return;
    }
    engine::ValueMap record;
    record["level_world"] = result_.world;
    record["level_index"] = result_.stage;
    record["stars"] = result_.stars;
    levels.emplace_back(record);
}
