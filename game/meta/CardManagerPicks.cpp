// Random card choices: rewards, daily gifts and the trophy road.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/ValueLookup.h"
#include "game/meta/CardManager.h"
#include "game/meta/GameCurrencies.h"
#include "game/uikit/GVUtils.h"


namespace {

std::string uniformPick(const std::vector<std::string>& names) {
    // An empty list has no last index to draw up to, so callers get an empty name and must expect
    // it.
    if (names.empty()) return "";
    return names[static_cast<size_t>(GVUtils::randomInt(0, static_cast<int>(names.size()) - 1))];
}

bool isRandomCandidate(const CardManager& cards, const std::string& card, bool includeLocked,
                       bool allowHeroes, bool allowNonHeroes, const CardManager::CardPredicate& predicate) {
    if (!includeLocked && !cards.isCardUnlocked(card)) return false;
    // Heroes answer to one flag and every other kind to the other; with both flags off nothing
    // qualifies.
    if (!(cards.getCardKind(card) == "hero" ? allowHeroes : allowNonHeroes)) return false;
    // Asked last, so the predicate only sees cards that passed the lock and kind tests. An empty
    // predicate accepts them all.
    return !predicate || predicate(card, cards.getCardData(card));
}

}  // namespace

std::vector<std::string> CardManager::getUnlockedCatalogueCards() const {
    std::vector<std::string> unlocked;
    for (const std::string& card : catalogue_) {
        if (isCardUnlocked(card)) unlocked.push_back(card);
    }
    return unlocked;
}

// An empty kind admits every kind. Cards below their maximum level are preferred; once all are
// maxed the draw falls back to any unlocked one, and the name is empty only if none is unlocked.
std::string CardManager::pickCardOfKind(const std::string& kind) const {
    std::vector<std::string> unlocked;
    std::vector<std::string> upgradable;
    for (const std::string& card : catalogue_) {
        if (!kind.empty() && getCardKind(card) != kind) continue;
        if (!isCardUnlocked(card)) continue;
        unlocked.push_back(card);
        if (getCardLevel(card) < getMaxLevel(card)) upgradable.push_back(card);
    }
    return uniformPick(upgradable.empty() ? unlocked : upgradable);
}

std::string CardManager::getRandomCard(bool includeLocked, bool allowHeroes, bool allowNonHeroes,
                                       const CardPredicate& predicate) const {
    std::vector<std::string> candidates;
    for (const std::string& card : catalogue_) {
        if (isRandomCandidate(*this, card, includeLocked, allowHeroes, allowNonHeroes, predicate)) {
            candidates.push_back(card);
        }
    }
    return uniformPick(candidates);
}

// Applies the same filter as getRandomCard but stops at the first match and draws no random
// number.
bool CardManager::hasRandomCard(bool includeLocked, bool allowHeroes, bool allowNonHeroes,
                                const CardPredicate& predicate) const {
    return std::any_of(catalogue_.begin(), catalogue_.end(), [&](const std::string& card) {
        return isRandomCandidate(*this, card, includeLocked, allowHeroes, allowNonHeroes, predicate);
    });
}

// An empty mode rolls for the weighted draw, "random" forces the plain one and any other text
// forces the weighted one.
std::string CardManager::pickRewardCard(const std::string& rarity, const std::string& mode) const {
    bool weighted = false;
    if (mode.empty()) {
        weighted = GVUtils::randomUnit() < chanceLessXpCard_;
    } else {
        weighted = mode != "random";
    }
    // Locked cards get their own chance only in a weighted draw; a plain draw skips this roll.
    const bool offerLocked = weighted && GVUtils::randomUnit() < chanceNewCard_;

    std::vector<std::string> locked;
    std::vector<std::pair<int, std::string>> owned;
    const GameCurrencies* currencies = GameCurrencies::getInstance();
    for (const std::string& card : catalogue_) {
        if (getCardRarity(card) != rarity || currencies->isCardBlockedUntilClaim(card)) continue;
        const bool unlocked = isCardUnlocked(card);
        if (offerLocked && !unlocked) locked.push_back(card);
        if (!weighted) {
            // The plain draw takes locked cards too, and its count stays 0 because nothing reads
            // it.
            owned.emplace_back(0, card);
        } else if (unlocked) {
            owned.emplace_back(getTotalCopies(card), card);
        }
    }
    // If the roll favoured a new card but none of this rarity is locked, the choice goes on among
    // the unlocked ones.
    if (offerLocked && !locked.empty()) return uniformPick(locked);
    if (owned.empty()) return "";
    if (!weighted) {
        std::vector<std::string> names;
        for (const auto& entry : owned) names.push_back(entry.second);
        return uniformPick(names);
    }

    // Fewest copies first; ties keep the catalogue's order.
    std::stable_sort(owned.begin(), owned.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    const size_t steps = lessAmountChances_.size();
    for (size_t i = 0; i < owned.size() && i < steps; ++i) {
        // The last card is taken without a roll, as nothing is left to pass the choice to.
        if (i + 1 == owned.size()) return owned[i].second;
        // Each chance applies only if the earlier cards were passed over. With chances 50 and 30
        // and three cards, the first gets 50%, the second 15% and the third the remaining 35%.
        if (GVUtils::randomUnit() < lessAmountChances_[i].asFloat() / 100.0f) return owned[i].second;
    }
    // The ladder ran out (or is empty): the next card in line.
    return owned[std::min(steps, owned.size() - 1)].second;
}
