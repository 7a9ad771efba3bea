/*
 * Pays chests and reward lists to the player and builds the report of what was paid. openChest
 * picks the chest's tier record, rolls its amounts, credits currencies at once and sends card
 * copies through CardTally, which splits them into kept copies and copies paid in coins.
 * grantRewards walks a list, opens chests through openChest and merges their reports into its own
 * totals, so what a chest has already paid is added to the report and never credited again. Both
 * take the new-card list before granting, to tell afterwards which cards are new.
 */
#include "game/meta/GameRewards.h"

#include <algorithm>
#include <ctime>
#include <map>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/SaturatingCast.h"
#include "engine/base/ValueLookup.h"
#include "engine/platform/FileUtils.h"
#include "game/meta/CardManager.h"
#include "game/meta/GameCurrencies.h"
#include "game/meta/GameWorlds.h"
#include "game/save/GameSave.h"
#include "game/uikit/GVUtils.h"

using engine::isPresent;
using engine::mapOf;
using engine::Value;
using engine::ValueMap;
using engine::valueAt;
using engine::ValueVector;
using engine::vectorOf;

namespace {

// A file that is not found gives an empty map, so the settings built from it fall back to zeros
// and empty lists.
ValueMap readSettings(const char* name) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (files->fullPathForFilename(name).empty()) return {};
    return files->getValueMapFromFile(name);
}

int intOrZero(const ValueMap& map, const char* key) {
    return isPresent(map, key) ? valueAt(map, key).asInt() : 0;
}

// Copies granted per card, by card name (so lists come out sorted): those
// the card kept and those the collection paid in coins.
struct CardTally {
    std::map<std::string, int> kept;
    std::map<std::string, int> gold;

    // Grants `copies` of `card`. With `countConverted` the kept count holds
    // every copy, also those paid in coins.
    void grant(const std::string& card, int copies, bool countConverted) {
        // A draw may come back without a card name; such a grant is dropped before it reaches the
        // collection.
        if (card.empty()) return;
        // The answer is the part of the copies that was turned into coins. Of 10 copies with 3
        // turned, kept gets 7 and gold 3; with countConverted kept gets 10 and gold still 3.
        const int converted = CardManager::getInstance()->addCardAmount(card, copies);
        const int kept = countConverted ? copies : copies - converted;
        if (kept > 0) this->kept[card] += kept;
        if (converted > 0) gold[card] += converted;
    }

    static bool contains(const std::vector<std::string>& list, const std::string& card) {
        return std::find(list.begin(), list.end(), card) != list.end();
    }

    // "new": the card entered the new-card list since `newBefore` was taken.
    ValueVector keptList(const std::vector<std::string>& newBefore) const {
        // Read after the grants, so a card counts as new when it is on this list and was not on
        // newBefore. A card that was already waiting there is not flagged again.
        const std::vector<std::string> newAfter = CardManager::getInstance()->getNewCards();
        ValueVector list;
        for (const auto& [card, amount] : kept) {
            const bool fresh = contains(newAfter, card) && !contains(newBefore, card);
            list.emplace_back(ValueMap{{"type", Value(card)}, {"amount", Value(amount)}, {"new", Value(fresh)}});
        }
        return list;
    }

    ValueVector goldList() const {
        ValueVector list;
        for (const auto& [card, amount] : gold) {
            list.emplace_back(ValueMap{{"type", Value(card)}, {"amount", Value(amount)}});
        }
        return list;
    }
};

// Changes the report alone; the caller has credited the currency already. The first amount for a
// key relies on an absent value reading as zero.
void addTotal(ValueMap& result, const char* key, int amount) {
    // Summed wide: a chest's amounts come from data.
    result[key] = engine::truncateSaturating<int>(static_cast<double>(valueAt(result, key).asInt()) + amount);
}

}  // namespace

// Lifts the two numbers of each file out of its map once; a key the file lacks becomes 0.
RewardedAdSettings::RewardedAdSettings(const ValueMap& balloonSettings, const ValueMap& victorySettings)
    : balloon(balloonSettings),
      victory(victorySettings),
      balloonRollChance(intOrZero(balloonSettings, "roll_chance")),
      balloonCooldown(intOrZero(balloonSettings, "cooldown")),
      victoryRollChance(intOrZero(victorySettings, "roll_chance")),
      victoryCooldown(intOrZero(victorySettings, "cooldown")) {}

GameRewards* GameRewards::getInstance() {
    static GameRewards* instance = new GameRewards();
    return instance;
}

GameRewards::GameRewards()
    : adSettings_(readSettings("map_rewarded_ad_balloon_settings.plist"),
                  readSettings("victory_bonus_settings.plist")) {
    setSettings(readSettings("rewards_settings.plist"));
    GameSave* save = GameSave::getInstance();
    // -1 marks a timestamp that was never set. The current time replaces it once; later starts
    // find another value and leave it alone.
    if (save->getBalloonTimestamp() == -1) save->setBalloonTimestamp(static_cast<int32_t>(std::time(nullptr)));
}

// The whole map is kept because getOfferRewards reads "offers" from it on demand. With an empty
// map the method stops early: the offers are gone, but the chests and the level increment of an
// earlier call stay.
void GameRewards::setSettings(const ValueMap& settings) {
    settings_ = settings;
    if (settings.empty()) return;
    if (valueAt(settings, "chests").getType() != Value::Type::MAP) {
        engine::log("GameRewards: the rewards settings have no \"chests\"; no chest can be opened");
    }
    if (!isPresent(settings, "chests_increment_level_default")) {
        engine::log("GameRewards: the rewards settings have no \"chests_increment_level_default\"");
    }
    chests_ = mapOf(valueAt(settings, "chests"));
    chestLevelIncrement_ = valueAt(settings, "chests_increment_level_default").asInt();
}

// Can be 0 when no world is unlocked. The callers clamp it to 1 before they use it as an index.
int GameRewards::getRewardTier() const {
    return static_cast<int>(GameWorlds::getInstance()->getUnlockedWorlds().size());
}

// The cases are tried in order: a plain 5 gives 5, {"min": 10, "max": 20} draws in that range,
// {"min": 10} gives 10, and a map without "min" gives its "amount".
int GameRewards::rollAmount(const Value& entry) const {
    if (entry.getType() != Value::Type::MAP) return entry.asInt();
    const ValueMap& amount = entry.asValueMap();
    if (!isPresent(amount, "min")) return valueAt(amount, "amount").asInt();
    const int low = valueAt(amount, "min").asInt();
    const int high = isPresent(amount, "max") ? valueAt(amount, "max").asInt() : low;
    // Equal or reversed ends give the low one without a draw, so randomInt is called with low
    // below high.
    return low >= high ? low : GVUtils::randomInt(low, high);
}

// Once a tier list is found, the result holds at least "chest_type". An empty map therefore means
// that nothing was opened, and grantRewards relies on that.
ValueMap GameRewards::openChest(const std::string& type, int tier) {
    const ValueMap& chest = mapOf(valueAt(chests_, type));
    const ValueVector& tiers = vectorOf(valueAt(chest, "tiers"));
    if (tiers.empty()) {
        engine::log("GameRewards: no chest \"%s\" with tiers to open", type.c_str());
        return {};
    }
    // Remembered before tier is overwritten, because it also decides further down whether the kept
    // counts include copies paid in coins.
    const bool defaultTier = tier < 1;
    if (defaultTier) tier = getRewardTier();
    // Tiers count from 1 and the list from 0. With three tiers, tier 5 becomes 3 and reads index
    // 2; a reward tier of 0 becomes 1 and reads index 0.
    const ValueMap& record = mapOf(tiers[static_cast<size_t>(std::clamp(tier, 1, static_cast<int>(tiers.size())) - 1)]);

    ValueMap result{{"chest_type", Value(type)}};
    CardManager* cards = CardManager::getInstance();
    // Has to be taken before the first card is granted, or the cards of this chest would already
    // be on it and none would be reported as new.
    const std::vector<std::string> newBefore = cards->getNewCards();
    GameCurrencies* currencies = GameCurrencies::getInstance();
    if (isPresent(record, "coins")) {
        // Rolled once and held, so that the reported amount and the credited one are the same
        // draw.
        const int coins = rollAmount(valueAt(record, "coins"));
        result["coins"] = coins;
        currencies->addCoins(coins);
    }
    if (isPresent(record, "plutonium")) {
        const int plutonium = rollAmount(valueAt(record, "plutonium"));
        result["plutonium"] = plutonium;
        currencies->addPlutonium(plutonium, "");
    }

    CardTally tally;
    // One record both names the card and holds its amount. The copies are rolled before the card
    // is drawn; swapping the two would change what a seeded run gives. A "type" names the card
    // outright, otherwise one is drawn from "rarity".
    const auto grantEntry = [&](const Value& entry) {
        const ValueMap& card = mapOf(entry);
        const int copies = rollAmount(entry);
        const std::string name = isPresent(card, "type")
                                     ? valueAt(card, "type").asString()
                                     : cards->pickRewardCard(valueAt(card, "rarity").asString(), "");
        tally.grant(name, copies, defaultTier);
    };
    const Value& fixed = valueAt(record, "cards");
    // "cards" may be a single record or a list of them; the single record is granted here and a
    // list by the loop below.
    if (fixed.getType() == Value::Type::MAP) grantEntry(fixed);
    for (const Value& entry : vectorOf(fixed)) grantEntry(entry);

    if (isPresent(record, "random_pull")) {
        // Sorted, so that a seeded draw lands on the same rarity every run.
        std::vector<std::pair<std::string, float>> chances;
        for (const auto& [rarity, weight] : mapOf(valueAt(chest, "chances"))) chances.emplace_back(rarity, weight.asFloat());
        std::sort(chances.begin(), chances.end());
        std::vector<float> weights;
        // Built in the order of chances, so an index drawn from weights also fits chances.
        for (const auto& chance : chances) weights.push_back(chance.second);
        // Every pick of one rarity is a copy of the one card first drawn for it.
        std::map<std::string, std::pair<std::string, int>> picked;
        const int total = rollAmount(valueAt(mapOf(valueAt(record, "random_pull")), "total_cards"));
        // Without chances the loop does not start, so no index is drawn from an empty weight list.
        for (int i = 0; i < total && !chances.empty(); ++i) {
            const std::string& rarity = chances[static_cast<size_t>(GVUtils::pickWeightedIndex(weights, false))].first;
            const auto found = picked.find(rarity);
            if (found != picked.end()) {
                // The first pick of a rarity draws its card and later ones only raise the count:
                // picks of common, rare, common end as two copies of one common card and one copy
                // of one rare card.
                ++found->second.second;
                continue;
            }
            const std::string card = cards->pickRewardCard(rarity, "");
            // When no card could be drawn nothing is remembered, so the next pick of this rarity
            // tries again; the copy of this pick is not made up for.
            if (!card.empty()) picked[rarity] = {card, 1};
        }
        // Granted after all the picks, so each card goes to the collection with its full count in
        // one call.
        for (const auto& [rarity, card] : picked) tally.grant(card.first, card.second, defaultTier);
    }

    if (!tally.kept.empty()) result["cards"] = tally.keptList(newBefore);
    if (!tally.gold.empty()) result["cardsGold"] = tally.goldList();
    return result;
}

// Pays the entries in list order and reads the tier once at the start, so all tier-indexed amounts
// of one call use the same tier.
ValueMap GameRewards::grantRewards(const ValueVector& rewards) {
    const int tier = getRewardTier();
    // A list is indexed by tier: [10, 20, 30] gives 20 at tier 2, 30 at tier 5 and 10 at tier 0. A
    // plain value is used as it is; a missing amount or an empty list gives `absent`.
    const auto amountOf = [tier](const ValueMap& entry, int absent) {
        const Value& amount = valueAt(entry, "amount");
        if (amount.getType() != Value::Type::VECTOR) return isPresent(amount) ? amount.asInt() : absent;
        const ValueVector& list = amount.asValueVector();
        if (list.empty()) return absent;
        return list[static_cast<size_t>(std::clamp(tier, 1, static_cast<int>(list.size())) - 1)].asInt();
    };

    CardManager* cards = CardManager::getInstance();
    GameCurrencies* currencies = GameCurrencies::getInstance();
    // Taken before the whole list, so the merged card list flags a card as new whichever entry
    // brought it.
    const std::vector<std::string> newBefore = cards->getNewCards();
    ValueMap result;
    CardTally tally;
    ValueVector chests;
    for (const Value& value : rewards) {
        const ValueMap& entry = mapOf(value);
        const std::string type = valueAt(entry, "type").asString();
        if (type == "coins") {
            const int coins = amountOf(entry, 0);
            currencies->addCoins(coins);
            addTotal(result, "coins", coins);
        } else if (type == "plutonium") {
            const int plutonium = amountOf(entry, 0);
            currencies->addPlutonium(plutonium, "");
            addTotal(result, "plutonium", plutonium);
        } else if (type == "energy") {
            const int energy = amountOf(entry, 0);
            currencies->addEnergy(energy);
            addTotal(result, "energy", energy);
        } else if (type == "chest") {
            const std::string chestType = valueAt(entry, "chest_type").asString();
            result["chest_type"] = chestType;
            // Tier 0 asks for the reward tier and makes the chest count its converted copies among
            // "cards". The subtraction below depends on that; a fixed tier here would take them
            // off twice.
            const ValueMap chest = openChest(chestType, 0);
            if (chest.empty()) continue;
            for (const char* currency : {"coins", "plutonium"}) {
                if (isPresent(chest, currency)) addTotal(result, currency, valueAt(chest, currency).asInt());
            }
            // The chest counted every copy; those paid in coins move over.
            for (const Value& card : vectorOf(valueAt(chest, "cards"))) {
                tally.kept[valueAt(mapOf(card), "type").asString()] += valueAt(mapOf(card), "amount").asInt();
            }
            for (const Value& card : vectorOf(valueAt(chest, "cardsGold"))) {
                const std::string name = valueAt(mapOf(card), "type").asString();
                const int amount = valueAt(mapOf(card), "amount").asInt();
                tally.gold[name] += amount;
                // A chest with 10 copies of a card, 3 of them paid in coins, reports 10 and 3 and
                // leaves 7 kept and 3 in gold here. A card with no kept copy left is dropped from
                // the list.
                if ((tally.kept[name] -= amount) < 1) tally.kept.erase(name);
            }
            // Stored as openChest gave it, so its "cards" still include the copies paid in coins,
            // unlike the merged list.
            chests.emplace_back(chest);
        } else if (type == "card") {
            const std::string rarity = isPresent(entry, "rarity") ? valueAt(entry, "rarity").asString() : "common";
            const std::string card = isPresent(entry, "card") ? valueAt(entry, "card").asString()
                                                              : cards->pickRewardCard(rarity, "");
            // A card entry without an amount grants one copy, whereas a currency entry without one
            // adds nothing.
            tally.grant(card, amountOf(entry, 1), false);
        }
    }
    result["cards"] = tally.keptList(newBefore);
    result["cardsGold"] = tally.goldList();
    result["chests_rewards"] = chests;
    return result;
}

// Each missing level reads as empty, so an unknown offer gives an empty list. Nothing is granted
// here; the caller gets a copy it can hand to grantRewards.
ValueVector GameRewards::getOfferRewards(const std::string& offerId) const {
    const ValueMap& offer = mapOf(valueAt(mapOf(valueAt(settings_, "offers")), offerId));
    return vectorOf(valueAt(offer, "rewards"));
}
