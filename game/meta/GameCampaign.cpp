#include "game/meta/GameCampaign.h"

#include <cmath>

#include "engine/base/Log.h"
#include "game/meta/CardManager.h"
#include "game/meta/GameCurrencies.h"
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

const engine::ValueMap* GameCampaign::findLevel(const std::string& world, int stage) const {
    const auto levels = getSection().find("levels");
    if (levels == getSection().end() || levels->second.getType() != engine::Value::Type::VECTOR) {
        return nullptr;
    }
    for (const engine::Value& entry : levels->second.asValueVector()) {
        if (entry.getType() != engine::Value::Type::MAP) continue;
        const engine::ValueMap& record = entry.asValueMap();
        const auto key = record.find("level_world");
        const auto index = record.find("level_index");
        if (key != record.end() && index != record.end() && key->second.asString() == world &&
            index->second.asInt() == stage) {
            return &record;
        }
    }
    return nullptr;
}

int GameCampaign::getStageStars(const std::string& world, int stage) const {
    const engine::ValueMap* record = findLevel(world, stage);
    if (record == nullptr) return 0;
    const auto stars = record->find("stars");
    return stars == record->end() ? 0 : stars->second.asInt();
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

bool GameCampaign::isStageUnlocked(const std::string& world, int stage) const {
    return findLevel(world, stage) != nullptr;
}

void GameCampaign::unlockStage(const std::string& world, int stage) {
    if (isStageUnlocked(world, stage)) return;
    engine::Value& held = getSection()["levels"];
    if (held.getType() != engine::Value::Type::VECTOR) held = engine::ValueVector();
    held.asValueVector().emplace_back(engine::ValueMap{{"level_world", engine::Value(world)},
                                                       {"level_index", engine::Value(stage)},
                                                       {"stars", engine::Value(0)}});
    GameSave::getInstance()->setSavePending(true);
}

int GameCampaign::getCompletedStages(const std::string& world) const {
    const auto levels = getSection().find("levels");
    if (levels == getSection().end() || levels->second.getType() != engine::Value::Type::VECTOR) {
        return 0;
    }
    int count = 0;
    for (const engine::Value& entry : levels->second.asValueVector()) {
        if (entry.getType() != engine::Value::Type::MAP) continue;
        engine::ValueMap record = entry.asValueMap();
        count += record["level_world"].asString() == world && record["stars"].asInt() > 0;
    }
    return count;
}

std::vector<std::string> GameCampaign::getStageXpCards(const std::string& /*world*/,
                                                       int /*stage*/) const {
    const CardManager* cards = CardManager::getInstance();
    std::vector<std::string> names;
    auto take = [&names](const std::string& name) {
        if (name.empty() || name.find("locked") != std::string::npos) return;
        for (const std::string& held : names) {
            if (held == name) return;
        }
        names.push_back(name);
    };
    for (const engine::Value& entry : cards->getDeck()) {
        if (entry.getType() == engine::Value::Type::STRING) {
            take(entry.asString());
        } else if (entry.getType() == engine::Value::Type::MAP) {
            const auto key = entry.asValueMap().find("key");
            if (key != entry.asValueMap().end()) take(key->second.asString());
        }
    }
    take(cards->getEquippedHero());
    return names;
}

engine::ValueMap GameCampaign::giveStageRewards(const std::string& world, int stage, int stars,
                                                float xpMultiplier) {
    const bool wonBefore = getStageStars(world, stage) > 0;
    engine::Value& held = getSection()["levels"];
    if (held.getType() != engine::Value::Type::VECTOR) held = engine::ValueVector();
    engine::ValueMap* record = nullptr;
    for (engine::Value& entry : held.asValueVector()) {
        if (entry.getType() != engine::Value::Type::MAP) continue;
        engine::ValueMap& candidate = entry.asValueMap();
        if (candidate["level_world"].asString() == world &&
            candidate["level_index"].asInt() == stage) {
            record = &candidate;
            break;
        }
    }
    if (record == nullptr) {
        held.asValueVector().emplace_back(engine::ValueMap{{"level_world", engine::Value(world)},
                                                           {"level_index", engine::Value(stage)},
                                                           {"stars", engine::Value(0)}});
        record = &held.asValueVector().back().asValueMap();
    }
    if ((*record)["stars"].asInt() < stars) (*record)["stars"] = stars;

    engine::ValueMap prize;
    const auto prizes = settings_.find("prizes");
    if (prizes != settings_.end() && prizes->second.getType() == engine::Value::Type::MAP) {
        const auto byWorld = prizes->second.asValueMap().find(world);
        if (byWorld != prizes->second.asValueMap().end() &&
            byWorld->second.getType() == engine::Value::Type::MAP) {
            const auto found = byWorld->second.asValueMap().find(std::to_string(stage));
            if (found != byWorld->second.asValueMap().end() &&
                found->second.getType() == engine::Value::Type::MAP) {
                prize = found->second.asValueMap();
            }
        }
    }
    float factor = xpMultiplier;
    if (wonBefore && prize.count("prize_factor_xp")) factor *= prize["prize_factor_xp"].asFloat();
    const int xp = static_cast<int>(std::lround(prize["xp"].asFloat() * factor));
    const int plutonium = prize["plutonium"].asInt();

    engine::ValueMap rewards{{"xp", engine::Value(xp)}, {"plutonium", engine::Value(plutonium)}};
    if (prize.count("extra_xp")) {
        rewards["extra_xp"] = static_cast<int>(std::lround(prize["extra_xp"].asFloat() * factor));
    }
    GameCurrencies* currencies = GameCurrencies::getInstance();
    if (xp != 0) currencies->addXp(xp);
    if (plutonium != 0) currencies->addPlutonium(plutonium, "stage");

    engine::ValueMap upgrades;
    const std::vector<std::string> cards = getStageXpCards(world, stage);
    CardManager* manager = CardManager::getInstance();
    if (xp > 0 && !cards.empty()) {
        const int share = static_cast<int>(std::lround(double(xp) / double(cards.size())));
        for (const std::string& card : cards) {
            engine::ValueMap before = manager->getCardState(card);
            const int oldXp = before["xp"].asInt();
            const int oldLevel = before.count("level") ? before["level"].asInt() : 1;
            manager->addCardAmount(card, share);
            const int newLevel = manager->getCardLevel(card);
            upgrades[card] = engine::ValueMap{{"isUpgrade", engine::Value(newLevel > oldLevel)},
                                              {"oldXp", engine::Value(oldXp)},
                                              {"oldLvl", engine::Value(oldLevel)}};
        }
    }
    rewards["upgradeCards"] = upgrades;
    GameSave::getInstance()->setSavePending(true);
    return rewards;
}

namespace {

// The "level_rewards" entry of a stage: empty for a world without rewards
// or a stage outside its list.
engine::ValueMap stageRewardsEntry(const std::string& world, int stage) {
    for (const engine::Value& entry : GameWorlds::getInstance()->getWorldsList()) {
        if (entry.getType() != engine::Value::Type::MAP) continue;
        const engine::ValueMap& record = entry.asValueMap();
        const auto key = record.find("key");
        if (key == record.end() || key->second.asString() != world) continue;
        const auto rewards = record.find("level_rewards");
        if (rewards == record.end() || rewards->second.getType() != engine::Value::Type::VECTOR) return {};
        const engine::ValueVector& list = rewards->second.asValueVector();
        if (stage < 1 || stage > static_cast<int>(list.size())) return {};
        const engine::Value& found = list[static_cast<size_t>(stage - 1)];
        return found.getType() == engine::Value::Type::MAP ? found.asValueMap() : engine::ValueMap();
    }
    return {};
}

}  // namespace

engine::ValueMap GameCampaign::getStageRewardsPreview(const std::string& world, int stage) const {
    const engine::ValueMap entry = stageRewardsEntry(world, stage);
    const int won = getStageStars(world, stage);
    engine::ValueMap preview;
    engine::ValueVector chests;
    const auto chestList = entry.find("chests");
    if (chestList != entry.end() && chestList->second.getType() == engine::Value::Type::VECTOR) {
        const engine::ValueVector& list = chestList->second.asValueVector();
        for (int i = 0; i < 3 && i < static_cast<int>(list.size()); ++i) {
            if (won <= i) chests.push_back(list[static_cast<size_t>(i)]);
        }
    }
    preview["chests"] = chests;
    const auto prizesFound = entry.find("prizes");
    if (prizesFound == entry.end() || prizesFound->second.getType() != engine::Value::Type::MAP) return preview;
    const engine::ValueMap& prizes = prizesFound->second.asValueMap();
    const auto number = [&](const char* key) {
        const auto found = prizes.find(key);
        return found == prizes.end() ? 0.0f : found->second.asFloat();
    };
    const auto blended = [&](float factor) {
        return won >= 3 ? factor : std::fma(float(3 - won), (1.0f - factor) / 3.0f, factor);
    };
    if (prizes.count("xp")) preview["xp"] = blended(number("prize_factor_xp")) * number("xp");
    if (prizes.count("coins")) preview["coins"] = blended(number("prize_factor_coins")) * number("coins");
    if (prizes.count("plutonium")) {
        const float factor =
            won == 0 ? 1.0f : (prizes.count("prize_factor_plutonium") ? number("prize_factor_plutonium") : 1.0f);
        preview["plutonium"] = factor * number("plutonium");
    }
    if (prizes.count("extra_xp")) preview["extra_xp"] = blended(number("prize_factor_xp")) * number("extra_xp");
    return preview;
}
