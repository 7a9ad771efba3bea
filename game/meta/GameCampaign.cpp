#include "game/meta/GameCampaign.h"

GameCampaign* GameCampaign::getInstance() {
    static GameCampaign* instance = new GameCampaign();
    return instance;
}

engine::ValueMap GameCampaign::newGameSection() const {
    return {{"levels", engine::Value(engine::ValueVector())}};
}

int GameCampaign::getStageStars(const std::string& world, int stage) const {
    const auto levels = getSection().find("levels");
    if (levels == getSection().end() || levels->second.getType() != engine::Value::Type::VECTOR) {
        return 0;
    }
    for (const engine::Value& entry : levels->second.asValueVector()) {
        if (entry.getType() != engine::Value::Type::MAP) continue;
        engine::ValueMap record = entry.asValueMap();
        if (record["level_world"].asString() == world && record["level_index"].asInt() == stage) {
            return record["stars"].asInt();
        }
    }
    return 0;
}

namespace {

// An absent setting reads as 0, as every absent data key does.
int readSetting(const engine::ValueMap& settings, const char* key) {
    const auto found = settings.find(key);
    return found == settings.end() ? 0 : found->second.asInt();
}

}  // namespace

int GameCampaign::getLivesForThreeStars() const {
    return readSetting(settings_, "lives_three_stars");
}

int GameCampaign::getLivesForTwoStars() const { return readSetting(settings_, "lives_two_stars"); }
