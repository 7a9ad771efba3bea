#include "game/meta/GameCampaign.h"

#include "engine/base/Log.h"
#include "game/meta/GameWorlds.h"
#include "game/save/GameSave.h"
#include "game/save/SavedSections.h"

GameCampaign* GameCampaign::getInstance() {
    static GameCampaign* instance = SavedSections::add("campaign", new GameCampaign());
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

void GameCampaign::completeWorld(const std::string& world) { completeWorldsUpTo(world, 2); }

void GameCampaign::completeWorldHalf(const std::string& world) { completeWorldsUpTo(world, 1); }

void GameCampaign::completeWorldsUpTo(const std::string& world, int last) {
    const int number = GameWorlds::getInstance()->getWorldNumber(world);
    if (number == 0) {
        engine::log("GameCampaign: no world \"%s\" to complete", world.c_str());
        return;
    }
    engine::Value& held = getSection()["completed_worlds"];
    if (held.getType() != engine::Value::Type::MAP) held = engine::Value(engine::ValueMap());
    engine::ValueMap& completed = held.asValueMap();
    const engine::ValueVector& worlds = GameWorlds::getInstance()->getWorldsList();
    for (int i = 0; i < number; ++i) {
        if (worlds[i].getType() != engine::Value::Type::MAP) continue;
        const auto key = worlds[i].asValueMap().find("key");
        if (key == worlds[i].asValueMap().end()) continue;
        completed[key->second.asString()] = engine::Value(i + 1 == number ? last : 2);
    }
    GameSave::getInstance()->markAllTutorialsViewed();
    GameSave::getInstance()->setSavePending(true);
}

int GameCampaign::getWorldCompletion(const std::string& world) const {
    const auto held = getSection().find("completed_worlds");
    if (held == getSection().end() || held->second.getType() != engine::Value::Type::MAP) return 0;
    const auto found = held->second.asValueMap().find(world);
    return found == held->second.asValueMap().end() ? 0 : found->second.asInt();
}
