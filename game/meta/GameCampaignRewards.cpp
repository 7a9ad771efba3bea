// The prizes of a won stage and their preview.
#include <algorithm>
#include <cmath>
#include <random>

#include "engine/base/SaturatingCast.h"
#include "engine/base/ValueLookup.h"
#include "game/meta/CardManager.h"
#include "game/meta/GameCampaign.h"
#include "game/meta/GameCurrencies.h"
#include "game/meta/GameRewards.h"
#include "game/meta/GameWorlds.h"

using engine::isPresent;
using engine::mapOf;
using engine::Value;
using engine::ValueMap;
using engine::valueAt;
using engine::ValueVector;
using engine::vectorOf;

namespace {

GameCampaign::RunningStageSource& runningStageSource() {
    static GameCampaign::RunningStageSource source;
    return source;
}

std::optional<GameCampaign::RunningStage> runningStage() {
    const GameCampaign::RunningStageSource& source = runningStageSource();
    return source ? source() : std::nullopt;
}

// The "level_rewards" entry of a stage: empty for a world without rewards
// or a stage outside its list.
ValueMap stageRewardsEntry(const std::string& world, int stage) {
    for (const Value& entry : GameWorlds::getInstance()->getWorldsConfig()) {
        const ValueMap& record = mapOf(entry);
        if (valueAt(record, "key").asString() != world) continue;
        const ValueVector& list = vectorOf(valueAt(record, "level_rewards"));
        if (stage < 1 || stage > static_cast<int>(list.size())) return {};
        return mapOf(list[static_cast<size_t>(stage - 1)]);
    }
    return {};
}

// The level the collection holds, which a challenge's level cap does not
// lower.
int storedLevel(const CardManager& cards, const std::string& card) {
    return valueAt(cards.getCardState(card), "level").asInt();
}

// Copies shared out: the nearest whole number, halves away from zero.
int shareOf(float total, size_t cards) { return engine::truncateSaturating<int>(std::round(total / static_cast<float>(cards))); }

// The part of the XP prize the briefing previews with `held` stars already
// on the stage: all of it for a stage never won, the replay factor at 3
// stars, and each star held a third of the way between. A win pays the
// whole replay factor once the stage holds any star.
float xpFactor(float replayFactor, int held) {
    if (held <= 0) return 1.0f;
    if (held >= 3) return replayFactor;
    return std::fma(static_cast<float>(3 - held), (1.0f - replayFactor) / 3.0f, replayFactor);
}

}  // namespace

void GameCampaign::setPrizeSettings(const ValueMap& metagame) {
    extraXpCards_ = valueAt(metagame, "extra_xp_cards").asInt();
    const Value& factor = valueAt(metagame, "default_prize_factor_plutonium");
    defaultPlutoniumFactor_ = isPresent(factor) ? factor.asFloat() : 1.0f;
}

void GameCampaign::setRunningStageSource(RunningStageSource source) { runningStageSource() = std::move(source); }

std::vector<std::string> GameCampaign::getCardsForStageXp(const std::string& world, int stage) const {
    const CardManager* cards = CardManager::getInstance();
    ValueVector list = cards->getDeck();
    if (const std::optional<RunningStage> running = runningStage()) {
        // The first stage is played with the starting deck whatever the
        // player's deck holds.
        if (world == "wasteland" && stage == 1 && valueAt(running->challenge, "challenge_id").asInt() == 0) {
            list = vectorOf(valueAt(cards->getSettings(), "deck"));
        }
        const Value harpooners("tactic_harpooners");
        if (world == "wasteland" && stage == 3 && running->harpoonersTrial &&
            std::find(list.begin(), list.end(), harpooners) == list.end()) {
            list.push_back(harpooners);
        }
        if (!running->heroCard.empty()) list.emplace_back(running->heroCard);
    } else {
        list.emplace_back(cards->getEquippedHero());
    }
    std::vector<std::string> names;
    for (const Value& entry : list) {
        const std::string card = entry.asString();
        // A challenge's level cap says nothing of whether copies still count.
        if (!CardManager::isPlaceholder(card) && storedLevel(*cards, card) < cards->getMaxLevel(card)) names.push_back(card);
    }
    return names;
}

ValueMap GameCampaign::giveStageRewards(const std::string& world, int stage, int stars) {
    const std::optional<RunningStage> running = runningStage();
    const float multiplier = running ? running->xpMultiplier : 1.0f;
    const int prev = getStageStars(world, stage);
    const ValueMap entry = stageRewardsEntry(world, stage);
    ValueMap rewards;

    ValueVector chests;
    const ValueVector& chestTypes = vectorOf(valueAt(entry, "chests"));
    for (int i = prev; i < stars && i < static_cast<int>(chestTypes.size()); ++i) {
        chests.emplace_back(GameRewards::getInstance()->openChest(chestTypes[static_cast<size_t>(i)].asString(), 1));
    }
    rewards["chests"] = chests;

    const ValueMap& prizes = mapOf(valueAt(entry, "prizes"));
    if (!prizes.empty()) {
        CardManager* cards = CardManager::getInstance();
        GameCurrencies* currencies = GameCurrencies::getInstance();
        const float factor = prev == 0 ? 1.0f : valueAt(prizes, "prize_factor_xp").asFloat();
        std::vector<std::string> sharing = getCardsForStageXp(world, stage);
        ValueMap upgrades;
        if (isPresent(prizes, "xp")) {
            const float xp = multiplier * (factor * valueAt(prizes, "xp").asFloat());
            currencies->addXp(engine::truncateSaturating<int>(xp));
            rewards["xp"] = xp;
            for (const std::string& card : sharing) {
                const int oldLevel = cards->getCardLevel(card);
                const int oldXp = cards->getCardXp(card);
                cards->addCardAmount(card, shareOf(xp, sharing.size()));
                upgrades[card] = ValueMap{{"isUpgrade", Value(oldLevel < cards->getCardLevel(card))},
                                          {"oldXp", Value(oldXp)},
                                          {"oldLvl", Value(oldLevel)}};
            }
            rewards["upgradeCards"] = upgrades;
        }
        if (isPresent(prizes, "extra_xp")) {
            const float extra = multiplier * (factor * valueAt(prizes, "extra_xp").asFloat());
            rewards["extra_xp"] = extra;
            if (!sharing.empty()) {
                // A generator of its own, seeded afresh: the game's seeded
                // source stays on its course.
                std::mt19937 shuffler(std::random_device{}());
                std::shuffle(sharing.begin(), sharing.end(), shuffler);
                // A setting of 0 (or none) still gives the extra copies to one card.
                const size_t count = std::min(sharing.size(), static_cast<size_t>(std::max(extraXpCards_, 1)));
                for (size_t i = 0; i < count; ++i) {
                    const int before = cards->getCardLevel(sharing[i]);
                    const int copiesBefore = cards->getCardXp(sharing[i]);
                    cards->addCardAmount(sharing[i], shareOf(extra, count));
                    ValueMap upgrade = mapOf(valueAt(upgrades, sharing[i]));
                    if (!valueAt(upgrade, "isUpgrade").asBool()) {
                        upgrade["isUpgrade"] = before < cards->getCardLevel(sharing[i]);
                    }
                    // A card that took no share of the XP is shown from
                    // where it stood before its extra copies.
                    if (!isPresent(upgrade, "oldLvl")) {
                        upgrade["oldLvl"] = before;
                        upgrade["oldXp"] = copiesBefore;
                    }
                    upgrades[sharing[i]] = upgrade;
                }
                rewards["upgradeCards"] = upgrades;
            }
        }
        if (isPresent(prizes, "plutonium")) {
            const float plutonium = plutoniumFactor(prizes, prev) * valueAt(prizes, "plutonium").asFloat();
            currencies->addPlutonium(engine::truncateSaturating<int>(plutonium), "");
            rewards["plutonium"] = plutonium;
        }
        if (sharing.empty() && isPresent(prizes, "xp")) {
            rewards["xp"] = 0;
            rewards["extra_xp"] = 0;
        }
    }

    if (prev < stars) setLevelCompleted(world, stage, stars);
    if (stars >= 1 && prev == 0) GameWorlds::getInstance()->markNewWorld(world, stage);
    return rewards;
}

float GameCampaign::plutoniumFactor(const ValueMap& prizes, int heldStars) const {
    if (heldStars == 0) return 1.0f;
    const Value& factor = valueAt(prizes, "prize_factor_plutonium");
    return isPresent(factor) ? factor.asFloat() : defaultPlutoniumFactor_;
}

ValueMap GameCampaign::getStageRewardsPreview(const std::string& world, int stage) const {
    const ValueMap entry = stageRewardsEntry(world, stage);
    const int won = getStageStars(world, stage);
    ValueMap preview;
    ValueVector chests;
    const ValueVector& list = vectorOf(valueAt(entry, "chests"));
    for (int i = won; i < 3 && i < static_cast<int>(list.size()); ++i) chests.push_back(list[static_cast<size_t>(i)]);
    preview["chests"] = chests;

    const ValueMap& prizes = mapOf(valueAt(entry, "prizes"));
    const auto number = [&prizes](const char* key) { return valueAt(prizes, key).asFloat(); };
    const auto blended = [won](float factor) { return xpFactor(factor, won); };
    if (isPresent(prizes, "xp")) preview["xp"] = blended(number("prize_factor_xp")) * number("xp");
    if (isPresent(prizes, "coins")) preview["coins"] = blended(number("prize_factor_coins")) * number("coins");
    if (isPresent(prizes, "plutonium")) preview["plutonium"] = plutoniumFactor(prizes, won) * number("plutonium");
    if (isPresent(prizes, "extra_xp")) preview["extra_xp"] = blended(number("prize_factor_xp")) * number("extra_xp");
    return preview;
}
