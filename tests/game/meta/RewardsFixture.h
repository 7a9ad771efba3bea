#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <utility>

#include "CampaignFixture.h"
#include "engine/base/Value.h"
#include "game/meta/CardManager.h"
#include "game/meta/GameBoosters.h"
#include "game/meta/GameCampaign.h"
#include "game/meta/GameChallenges.h"
#include "game/meta/GameCurrencies.h"
#include "game/meta/GameRewards.h"
#include "game/uikit/GVUtils.h"

namespace rewards_test {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

inline ValueVector list(std::initializer_list<const char*> names) {
    ValueVector values;
    for (const char* name : names) values.emplace_back(name);
    return values;
}

// A card of `type` and `rarity`; `extra` adds to its definition.
inline Value card(int type, const char* rarity, ValueMap extra = {}) {
    extra["type"] = type;
    extra["rarity"] = rarity;
    return Value(extra);
}

// Two common and two rare cards, an epic hero and an epic card won on a
// trophy road; each rises to level 3 with 100 then 200 copies. A copy past
// the last level is worth 2 coins (common), 5 (rare) or 10 (epic). The deck
// holds the commons and the free tactic slot.
inline ValueMap cardSettings() {
    const Value levels(ValueMap{{"2", Value(ValueMap{{"xp", Value(100)}})},
                                {"3", Value(ValueMap{{"xp", Value(200)}})}});
    ValueMap progression;
    for (const char* name : {"archer", "guard", "sniper", "scout", "marc", "quake"}) progression[name] = levels;
    return {
        {"cards", Value(ValueMap{{"archer", card(5, "common")},
                                 {"guard", card(0, "common")},
                                 {"sniper", card(5, "rare")},
                                 {"scout", card(1, "rare")},
                                 {"marc", card(0, "epic", {{"info", Value(ValueMap{{"is_hero", Value(true)}})}})},
                                 {"quake", card(6, "epic", {{"can_be_winned", Value(true)}})}})},
        {"cards_progression", Value(progression)},
        {"cards_rarity_prices", Value(ValueMap{{"common", Value(2)}, {"rare", Value(5)}, {"epic", Value(10)}})},
        {"deck", Value(list({"archer", "guard", "card_tactic_locked"}))},
        {"cards_init_collection", Value(list({"archer", "guard", "sniper", "scout", "marc"}))},
    };
}

// The card collection above with every starting card bought, at level 1
// without copies, "marc" the equipped hero; the campaign's two worlds; no
// stage running.
class RewardsTest : public campaign_test::CampaignTest {
protected:
    void SetUp() override {
        CampaignTest::SetUp();
        cards->setSettings(cardSettings());
        for (const char* name : {"archer", "guard", "sniper", "scout", "marc"}) own(name, 1, 0);
        cards->setEquippedHero("marc");
        GVUtils::seedRandom(7);
    }
    void TearDown() override {
        GameCampaign::getInstance()->setPrizeSettings({});
        rewards->setSettings({});
        GameChallenges::getInstance()->load({});
        GameBoosters::getInstance()->setSettings({});
        CampaignTest::TearDown();
    }

    // The player holds `name`, bought, at `level` with `copies`.
    void own(const std::string& name, int level, int copies) {
        cards->load({{"cards", Value(ValueMap{{name, Value(ValueMap{{"level", Value(level)},
                                                                     {"xp", Value(copies)},
                                                                     {"purchased", Value(1)}})}})}});
    }
    // The copies of a "cards" or "cardsGold" list by card name.
    static std::map<std::string, int> amounts(const Value& entries) {
        std::map<std::string, int> byCard;
        for (const Value& entry : entries.asValueVector()) {
            byCard[entry.asValueMap().at("type").asString()] += entry.asValueMap().at("amount").asInt();
        }
        return byCard;
    }

    GameRewards* rewards = GameRewards::getInstance();
    GameCurrencies* currencies = GameCurrencies::getInstance();
};

}  // namespace rewards_test
