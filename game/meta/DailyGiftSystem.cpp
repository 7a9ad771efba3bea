/*
 * Draws the gifts on offer, times their unlocking and keeps them in the save. A draw turns the
 * definitions of the settings into candidates, drops those without a fitting card, without weight
 * left or still cooling down, and picks one by weight; if none remains, the pool is refilled and
 * the draw repeated. gifts_ holds what is offered, recentlyClaimedGifts_ the weight and cooldown
 * left for each gift key, and the two must stay in step. For the first gifts the order is a
 * cooldown step, the draw, its registration and then the slot. Saved values are laid over gifts
 * already drawn, so settings have to come before a load.
 */
#include "game/meta/DailyGiftSystem.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "engine/base/SaturatingCast.h"
#include "engine/base/ValueLookup.h"
#include "game/meta/CardManager.h"
#include "game/meta/GameBoosters.h"
#include "game/meta/GameRewards.h"
#include "game/meta/MetaClock.h"
#include "game/save/GameSave.h"
#include "game/save/SavedSections.h"
#include "game/uikit/GVUtils.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::valueAt;

namespace {

constexpr int kGiftsOnOffer = 3;
// The name also goes into the saved bookkeeping through registerGift. After a rename, canYield
// would take old XP entries for global boosters and call them drawable even with no card left to
// level.
const char* const kXpGiftType = "instant_xp";

// Which cards a gift type may go to; a global booster goes to none.
struct CardRule {
    bool heroes = false;
    bool others = false;
    CardManager::CardPredicate predicate;
};

// Tactic and Tower are told apart by a definition's "on_tower" flag. Hero ignores that flag and
// changes the name under which the timer is looked up.
enum class Placement { Tactic, Tower, Hero };

// A card-bound booster qualifies while no timer of its effect runs for the
// card (for a hero, for its unit).
CardManager::CardPredicate noTimer(const char* effect, Placement placement) {
    // The lambda keeps the `effect` pointer, not a copy of the text, so callers must pass a string
    // that outlives the predicate, such as the literals used below.
    return [effect, placement](const std::string& card, ValueMap definition) {
        if (placement == Placement::Hero) {
            return GameBoosters::getInstance()->getRemainingTimeText(effect, valueAt(definition, "unit").asString()).empty();
        }
        // The flag has to agree with the placement: Tower refuses a card without "on_tower",
        // Tactic refuses one with it.
        if (valueAt(definition, "on_tower").asBool() != (placement == Placement::Tower)) return false;
        return GameBoosters::getInstance()->getRemainingTimeText(effect, card).empty();
    };
}

// False means that the type is bound to no card, and `rule` is then left untouched. Any type not
// named here counts as a global booster, so a new card-bound booster needs its own branch, or its
// gift would be offered without a card.
bool cardRuleFor(const std::string& type, CardRule& rule) {
    if (type == kXpGiftType) {
        // Copies can go to heroes and other cards alike, as long as the card is below its last
        // level.
        rule = {true, true, [](const std::string& card, const ValueMap&) {
                    const CardManager* cards = CardManager::getInstance();
                    return cards->getCardLevel(card) < cards->getMaxLevel(card);
                }};
    } else if (type == "booster_tactics_cooldown") {
        rule = {false, true, noTimer("tactics_cooldown", Placement::Tactic)};
    } else if (type == "booster_towers_spawn") {
        rule = {false, true, noTimer("tower_extra_spawn", Placement::Tower)};
    } else if (type == "booster_hero_respawn") {
        rule = {true, false, noTimer("hero_respawn_cooldown", Placement::Hero)};
    } else {
        return false;
    }
    return true;
}

// An empty name means that no card fits the rule; makeCandidate and refreshXpGifts test for it.
std::string pickCard(const CardRule& rule) {
    return CardManager::getInstance()->getRandomCard(false, rule.heroes, rule.others, rule.predicate);
}

std::string giftType(const ValueMap& definition) {
    const Value& booster = valueAt(definition, "booster_type");
    return engine::isPresent(booster) ? booster.asString() : kXpGiftType;
}

int64_t readTime(const Value& text) { return GVUtils::parseDateTime(text.asString()); }

// Older saves hold the unlock second as a 32-bit integer, which a plist
// reads back signed: a time past 2038 comes back negative. Only -1 ("at
// once") is a real negative time.
int64_t savedSeconds(const Value& value) {
    // save() writes the seconds as a double, which takes this path; the integer path below serves
    // the older form.
    if (value.getType() != Value::Type::INTEGER) return engine::truncateSaturating<int64_t>(value.asDouble());
    const int seconds = value.asInt();
    // A stored -2147483648 becomes 2147483648, the first second past the signed 32-bit range,
    // while -1 stays -1.
    return seconds >= -1 ? seconds : int64_t{static_cast<uint32_t>(seconds)};
}

}  // namespace

DailyGiftSystem* DailyGiftSystem::getInstance() {
    // The local static builds and registers the system once, at the first call. Nothing the
    // constructor runs may call getInstance() again, because re-entering the initialisation of a
    // local static is undefined behaviour.
    static DailyGiftSystem* instance =
        SavedSections::addSystem("daily_gifts_new", new DailyGiftSystem(), &DailyGiftSystem::reset);
    return instance;
}

DailyGiftSystem::DailyGiftSystem() {
    // Three slots from the start, so that a slot loads over them even before
    // the settings came (they stay empty without definitions).
    multiplierStartTime_ = MetaClock::now();
    drawFirstGifts();
}

const ValueVector& DailyGiftSystem::definitions() const { return engine::vectorOf(valueAt(settings_, "gifts")); }

// All bookkeeping is cleared before the draw at the end, because drawing reads it: a leftover
// cooldown or offer would hold back gifts of the new settings.
void DailyGiftSystem::setSettings(const ValueMap& settings) {
    settings_ = settings;
    rewardMultipliers_.clear();
    for (const Value& factor : engine::vectorOf(valueAt(settings_, "reward_multiplier"))) {
        rewardMultipliers_.push_back(factor.asFloat());
    }
    // -1 lies before any current time, so the next getResetTime() works out a new midnight.
    nextResetTime_ = -1;
    hasSeenAllGifts_ = false;
    recentlyClaimedGifts_.clear();
    multiplierStartTime_ = MetaClock::now();
    gifts_.clear();
    drawFirstGifts();
}

// Only appends, so callers empty gifts_ first. An empty gift is stored too, which keeps the number
// of slots at three for load() to fill.
void DailyGiftSystem::drawFirstGifts() {
    for (int i = 0; i < kGiftsOnOffer; ++i) {
        // The step comes before the draw and sees the gifts already pushed. It thereby also puts
        // the keys in their shared cooldowns on hold, so the second and third gift do not repeat
        // what an earlier one blocks.
        advanceCooldowns();
        const DailyGift gift = generateGift(false);
        registerGift(gift);
        gifts_.push_back(gift);
    }
}

int DailyGiftSystem::getUnlockStage() const { return valueAt(settings_, "unlock_stage").asInt(); }

ValueMap DailyGiftSystem::getBoosterGiftsKeys() const {
    return engine::mapOf(valueAt(settings_, "booster_gifts_keys"));
}

// The comparison is strict: a gift with unlock time 1000 is still locked at second 1000 and opens
// at 1001. The default of -1 is open at once.
bool DailyGiftSystem::isGiftUnlocked(const DailyGift& gift) const { return gift.unlockTime < MetaClock::now(); }

bool DailyGiftSystem::isAnyGiftUnlocked() const {
    return std::any_of(gifts_.begin(), gifts_.end(), [this](const DailyGift& gift) { return isGiftUnlocked(gift); });
}

// The hourly price counts the time to the common daily reset, not to the unlock time of one gift.
// With 5400 seconds left at 10 per hour it is 15. With 60 seconds left the quotient is about 0.17,
// which is rounded up to 1, and the lower bound keeps it at 1 even when no time is left.
int DailyGiftSystem::getSpeedupCost() {
    if (!valueAt(settings_, "use_speedup_cost_by_hour").asBool()) return valueAt(settings_, "speedup_cost").asInt();
    const double seconds = static_cast<double>(getResetTime() - MetaClock::now());
    const double perHour = valueAt(settings_, "speedup_cost_by_hour").asDouble();
    return std::max(1, engine::truncateSaturating<int>(std::ceil(seconds * perHour / 3600.0)));
}

// Not const, because a reset time that has passed is replaced here. Until then each call returns
// the same second, so gifts drawn during one day unlock together.
int64_t DailyGiftSystem::getResetTime() {
    if (nextResetTime_ < MetaClock::now()) nextResetTime_ = getNextResetTime(MetaClock::now());
    return nextResetTime_;
}

int64_t DailyGiftSystem::getNextResetTime(int64_t now) {
    // By the calendar: on a day of 25 hours, now + 24 h can still be today.
    const std::time_t at = static_cast<std::time_t>(now);
    std::tm local{};
    localtime_r(&at, &local);
    local.tm_hour = 0;
    local.tm_min = 0;
    local.tm_sec = 0;
    // The day may run past the end of the month, as mktime carries it over: on 31 December the
    // 32nd becomes 1 January.
    local.tm_mday += 1;
    // -1 lets mktime find out whether summer time holds at that midnight; the flag copied from
    // `now` would be an hour off when the clocks change in between.
    local.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&local));
}

std::string DailyGiftSystem::getResetCountdownText(bool upperCase) {
    return formatCountdown(getResetTime() - MetaClock::now(), upperCase);
}

// 18180 seconds split into 0 days, 5 hours, 3 minutes and 0 seconds, which gives "5h 3m". The
// second unit is the direct neighbour or nothing: 3605 seconds give "1h", because the minutes are
// 0 and the 5 seconds are dropped. Negative input counts as 0.
std::string DailyGiftSystem::formatCountdown(int64_t seconds, bool upperCase) {
    if (seconds < 0) seconds = 0;
    const char* units = upperCase ? "DHMS" : "dhms";
    const int64_t parts[4] = {seconds / 86400, seconds % 86400 / 3600, seconds % 3600 / 60, seconds % 60};
    // Stays at the seconds when no larger unit is above zero, so even 0 yields a text.
    int first = 3;
    for (int i = 0; i < 3; ++i) {
        if (parts[i] > 0) {
            first = i;
            break;
        }
    }
    std::string text = std::to_string(parts[first]) + units[first];
    if (first < 3 && parts[first + 1] > 0) {
        // Appended piece by piece: GCC 12's optimiser warns falsely on a
        // literal added to a temporary string.
        text += ' ';
        text += std::to_string(parts[first + 1]);
        text += units[first + 1];
    }
    return text;
}

// The index is clamped at both ends. With factors 1, 1.5 and 2, index 5 gives 2 and index -1 gives
// 1; without factors the reward stays unchanged.
float DailyGiftSystem::getRewardMultiplier(const DailyGift& gift) const {
    if (rewardMultipliers_.empty()) return 1.0f;
    const size_t last = rewardMultipliers_.size() - 1;
    return rewardMultipliers_[std::min(static_cast<size_t>(std::max(0, gift.rewardMultiplierIndex)), last)];
}

// The period runs from the last restart of the multipliers, not from midnight.
// resetRewardMultipliers() sets both the indices and this start, so the two begin together.
bool DailyGiftSystem::isMultiplierPeriodOver() const {
    return MetaClock::now() >= multiplierStartTime_ + multiplierPeriod_;
}

void DailyGiftSystem::resetRewardMultipliers() {
    for (DailyGift& gift : gifts_) gift.rewardMultiplierIndex = 0;
    multiplierStartTime_ = MetaClock::now();
}

// The pointer leads into gifts_ and is valid until that vector or the slot changes; use it at once
// and do not store it.
const DailyGift* DailyGiftSystem::offerHolding(const std::string& key) const {
    const auto found = std::find_if(gifts_.begin(), gifts_.end(), [&key](const DailyGift& gift) {
        return gift.giftKey == key || std::any_of(gift.sharedCooldown.begin(), gift.sharedCooldown.end(),
                                                  [&key](const Value& shared) { return shared.asString() == key; });
    });
    return found == gifts_.end() ? nullptr : &*found;
}

void DailyGiftSystem::advanceCooldowns() {
    const int firstTime = valueAt(settings_, "cooldown_first_time").asInt();
    for (auto& [key, entry] : recentlyClaimedGifts_) {
        if (const DailyGift* offered = offerHolding(key)) {
            if (entry.getType() != Value::Type::MAP) entry = ValueMap();
            // While a gift is on offer, its own key and its shared ones are set back to the full
            // cooldown at each step, so the countdown starts when it leaves the offer. Until the
            // pool has run dry once, the common first-time value is used instead of the gift's
            // own.
            entry.asValueMap()["cooldown"] = hasSeenAllGifts_ ? offered->baseCooldown : firstTime;
        } else if (entry.getType() == Value::Type::MAP) {
            ValueMap& record = entry.asValueMap();
            // With a cooldown of 2, the first step after the gift has left makes it 1 and the
            // second makes it 0, when it may be drawn again. The count runs on below zero, which
            // is why the readers test for greater than 0.
            record["cooldown"] = record["cooldown"].asInt() - 1;
        }
    }
}

// `gift` is overwritten from the start, so after a false result it is half filled and must not be
// used. The card is picked anew at each call, so two calls for the same definition can differ.
bool DailyGiftSystem::makeCandidate(const ValueMap& definition, DailyGift& gift) {
    gift = DailyGift();
    gift.countdownStart = MetaClock::now();
    gift.time = valueAt(definition, "time").asInt();
    gift.countdownLength = gift.time;
    gift.description = valueAt(definition, "description_key").asString();
    gift.firstTimeGift = valueAt(definition, "first_time_gift").asBool() &&
                         GameSave::getInstance()->getTutorialFirstDailyGiftExperience();
    const std::string type = giftType(definition);
    CardRule rule;
    const bool cardBound = cardRuleFor(type, rule);
    if (type == kXpGiftType) {
        const ValueVector& amounts = engine::vectorOf(valueAt(definition, "xp_amount"));
        if (amounts.empty()) return false;
        // The amount depends on the player's current reward tier and is fixed in the gift at the
        // draw.
        gift.xp = GVUtils::getIntFromVector(GameRewards::getInstance()->getRewardTier(), amounts);
    } else {
        gift.booster = type;
    }
    if (cardBound) {
        gift.card = pickCard(rule);
        if (gift.card.empty()) return false;
    }
    gift.baseCooldown = valueAt(definition, "cooldown").asInt();
    // This is what registerGift writes into the record; baseCooldown is kept beside it for the
    // later steps of advanceCooldowns.
    gift.cooldown = hasSeenAllGifts_ ? gift.baseCooldown : valueAt(settings_, "cooldown_first_time").asInt();
    gift.giftKey = valueAt(definition, "gift_key").asString();
    gift.sharedCooldown = engine::vectorOf(valueAt(definition, "shared_cooldown"));
    return true;
}

DailyGift DailyGiftSystem::generateGift(bool withUnlockTime) {
    if (definitions().empty()) return DailyGift();
    // A refill that succeeds lets some definition be drawn again; the bound
    // only guards settings where none can be (every weight 0).
    const size_t attempts = definitions().size() + 2;
    for (size_t attempt = 0; attempt < attempts; ++attempt) {
        // Rebuilt in each attempt, since refillPool may have changed weights and cooldowns in the
        // meantime.
        std::vector<DailyGift> candidates;
        for (const Value& definitionValue : definitions()) {
            const ValueMap& definition = engine::mapOf(definitionValue);
            DailyGift gift;
            if (!makeCandidate(definition, gift)) continue;
            // The lookup adds an empty entry for a key not seen before. refillPool depends on
            // that: it turns such entries into full records and passes over keys without one.
            const Value& entry = recentlyClaimedGifts_[gift.giftKey];
            const bool recorded = entry.getType() == Value::Type::MAP;
            // A recorded gift is weighed by what is left of its weight, an unrecorded one by the
            // full weight of its definition.
            gift.weight = valueAt(recorded ? entry.asValueMap() : definition, "weight").asInt();
            const bool onCooldown = recorded && valueAt(entry.asValueMap(), "cooldown").asInt() > 0;
            if (gift.weight > 0 && !onCooldown) candidates.push_back(gift);
        }
        if (!candidates.empty()) {
            std::vector<float> weights;
            for (const DailyGift& gift : candidates) weights.push_back(static_cast<float>(gift.weight));
            DailyGift gift = candidates[GVUtils::pickWeightedIndex(weights, true)];
            if (withUnlockTime) gift.unlockTime = getResetTime();
            return gift;
        }
        // Set before the refill, because the cooldown steps in there already have to use the
        // gifts' own cooldowns instead of the first-time one.
        hasSeenAllGifts_ = true;
        if (!refillPool()) break;
    }
    DailyGift gift = fallbackGift();
    // An empty gift keeps -1, as callers recognise it by its missing key and do not offer it in
    // place of another.
    if (withUnlockTime && !gift.giftKey.empty()) gift.unlockTime = getResetTime();
    return gift;
}

// Cooldowns and used-up weights are ignored on purpose of always having something to offer, so the
// result may equal a gift that is already on offer.
DailyGift DailyGiftSystem::fallbackGift() {
    std::vector<DailyGift> globals;
    std::vector<float> weights;
    for (const Value& definitionValue : definitions()) {
        const ValueMap& definition = engine::mapOf(definitionValue);
        CardRule rule;
        // Leaves out XP gifts, which have no "booster_type", and boosters bound to a card, for
        // which `rule` is filled but not needed.
        if (!engine::isPresent(definition, "booster_type") || cardRuleFor(giftType(definition), rule)) continue;
        DailyGift gift;
        if (!makeCandidate(definition, gift)) continue;
        gift.weight = std::max(0, valueAt(definition, "weight").asInt());
        globals.push_back(gift);
        weights.push_back(static_cast<float>(gift.weight));
    }
    if (globals.empty()) return DailyGift();
    return globals[GVUtils::pickWeightedIndex(weights, true)];
}

// Asks whether a fitting card exists at this moment without drawing one. The answer changes with
// card levels and running timers, so it is not stored.
bool DailyGiftSystem::canYield(const std::string& type) const {
    CardRule rule;
    if (!cardRuleFor(type, rule)) return true;
    return CardManager::getInstance()->hasRandomCard(false, rule.heroes, rule.others, rule.predicate);
}

// Restores the weights first and then walks the cooldowns forward until some entry is free. The
// steps taken stay in the bookkeeping, so after true the next attempt in generateGift finds that
// entry off cooldown.
bool DailyGiftSystem::refillPool() {
    int longest = valueAt(settings_, "cooldown_first_time").asInt();
    for (const Value& definitionValue : definitions()) {
        const ValueMap& definition = engine::mapOf(definitionValue);
        longest = std::max(longest, valueAt(definition, "cooldown").asInt());
        const auto found = recentlyClaimedGifts_.find(valueAt(definition, "gift_key").asString());
        if (found == recentlyClaimedGifts_.end()) continue;
        if (found->second.getType() != Value::Type::MAP) {
            // Cooldown 0 makes a gift that was considered but never offered available at once.
            found->second = ValueMap{{"cooldown", Value(0)}, {"type", Value(giftType(definition))}};
        }
        found->second.asValueMap()["weight"] = valueAt(definition, "weight");
    }
    for (const auto& [key, entry] : recentlyClaimedGifts_) {
        // A loaded record can hold a longer cooldown than the present settings, and the walk has
        // to be long enough for it as well.
        longest = std::max(longest, valueAt(engine::mapOf(entry), "cooldown").asInt());
    }
    // Every step brings each waiting entry one draw nearer; past the longest
    // cooldown a walk that finds nothing never will (every card at its last
    // level, every card booster running).
    for (int step = 0; step <= longest + 1; ++step) {
        for (const auto& [key, entry] : recentlyClaimedGifts_) {
            const ValueMap& record = engine::mapOf(entry);
            // An offered key is skipped because every step sets its cooldown back. For a free key
            // with cooldown 3, steps 0 to 2 see 3, 2 and 1, and step 3 sees 0 and can return true.
            if (offerHolding(key) != nullptr || valueAt(record, "cooldown").asInt() > 0) continue;
            if (canYield(valueAt(record, "type").asString())) return true;
        }
        advanceCooldowns();
    }
    return false;
}

// Offering a gift uses up one unit of its weight. A definition of weight 3 is recorded as 3 and
// lowered to 2 at once; after the third offer it is 0, and the gift stays out of the draw until
// refillPool or reset() restores the weight.
void DailyGiftSystem::registerGift(const DailyGift& gift) {
    if (gift.giftKey.empty()) return;
    Value& entry = recentlyClaimedGifts_[gift.giftKey];
    if (entry.getType() != Value::Type::MAP) {
        // The type is stored beside the numbers so that canYield can judge the entry without
        // looking up its definition.
        entry = ValueMap{{"weight", Value(gift.weight)},
                         {"type", Value(gift.xp < 1 ? gift.booster : std::string(kXpGiftType))}};
    }
    ValueMap& record = entry.asValueMap();
    record["weight"] = record["weight"].asInt() - 1;
    record["cooldown"] = gift.cooldown;
}

void DailyGiftSystem::replaceGift(const DailyGift& oldGift, const DailyGift& newGift) {
    // A pool that can yield nothing leaves the slot as it is.
    if (newGift.giftKey.empty()) return;
    for (DailyGift& gift : gifts_) {
        // Booster, card and copies together identify the slot. The return right after the
        // assignment matters if `oldGift` refers to that same slot, since it would then already
        // hold the new values. Recording the new gift is left to the caller.
        if (gift.booster == oldGift.booster && gift.card == oldGift.card && gift.xp == oldGift.xp) {
            gift = newGift;
            return;
        }
    }
}

// First tries to move the copies to another card, which keeps the gift's times and key. Only when
// no card is below its last level is a whole new gift drawn, and if that comes back empty the slot
// stays as it was.
void DailyGiftSystem::refreshXpGifts() {
    CardManager* cards = CardManager::getInstance();
    for (DailyGift& gift : gifts_) {
        if (gift.xp <= 0 || cards->getCardLevel(gift.card) < cards->getMaxLevel(gift.card)) continue;
        CardRule rule;
        cardRuleFor(kXpGiftType, rule);
        const std::string card = pickCard(rule);
        if (!card.empty()) {
            gift.card = card;
            continue;
        }
        const DailyGift fresh = generateGift(false);
        if (!fresh.giftKey.empty()) gift = fresh;
    }
}

// Slots are written in their order, because load() matches them by position. The reset time is
// left out, as getResetTime() can work it out again.
ValueMap DailyGiftSystem::save() const {
    ValueVector gifts;
    for (const DailyGift& gift : gifts_) {
        gifts.emplace_back(ValueMap{
            {"countdown_start_time", Value(GVUtils::formatDateTime(gift.countdownStart))},
            {"reward_multiplier_index", Value(gift.rewardMultiplierIndex)},
            {"first_time_gifts_experience", Value(gift.firstTimeGift)},
            {"booster", Value(gift.booster)},
            {"card", Value(gift.card)},
            {"xp", Value(gift.xp)},
            {"unlock_time", Value(GVUtils::formatDateTime(gift.unlockTime))},
            {"time", Value(gift.time)},
            {"description", Value(gift.description)},
            {"gift_key", Value(gift.giftKey)},
            {"cooldown", Value(gift.cooldown)},
            {"shared_cooldown", Value(gift.sharedCooldown)},
            {"previous_gift_sped_up", Value(gift.previousGiftSpedUp)},
            // Whole seconds as a double: exact well past 2038.
            {"unlocked_time", Value(static_cast<double>(gift.unlockTime))},
        });
    }
    return {{"multiplier_start_time", Value(GVUtils::formatDateTime(multiplierStartTime_))},
            {"has_seen_all_gifts", Value(hasSeenAllGifts_)},
            {"recently_claimed_gifts", Value(recentlyClaimedGifts_)},
            {"gifts", Value(gifts)}};
}

void DailyGiftSystem::load(const ValueMap& section) {
    // A key missing from the section leaves the current value alone, so a save that lacks a field
    // keeps what the fresh draw put there.
    auto present = [](const ValueMap& map, const char* key, auto&& take) {
        const Value& value = valueAt(map, key);
        if (engine::isPresent(value)) take(value);
    };
    present(section, "multiplier_start_time", [this](const Value& v) { multiplierStartTime_ = readTime(v); });
    const ValueVector& saved = engine::vectorOf(valueAt(section, "gifts"));
    // Saved gifts beyond the existing slots are ignored, and slots beyond the saved ones keep
    // their drawn gift. With no slots nothing would load, which is why they are filled as early as
    // the constructor.
    for (size_t i = 0; i < saved.size() && i < gifts_.size(); ++i) {
        const ValueMap& entry = engine::mapOf(saved[i]);
        DailyGift& gift = gifts_[i];
        present(entry, "booster", [&gift](const Value& v) { gift.booster = v.asString(); });
        present(entry, "card", [&gift](const Value& v) { gift.card = v.asString(); });
        present(entry, "xp", [&gift](const Value& v) { gift.xp = v.asInt(); });
        // A reminder after a relaunch counts from the saved draw.
        present(entry, "time", [&gift](const Value& v) { gift.time = gift.countdownLength = v.asInt(); });
        present(entry, "countdown_start_time", [&gift](const Value& v) { gift.countdownStart = readTime(v); });
        present(entry, "gift_key", [&gift](const Value& v) { gift.giftKey = v.asString(); });
        present(entry, "shared_cooldown", [&gift](const Value& v) { gift.sharedCooldown = engine::vectorOf(v); });
        present(entry, "cooldown", [&gift](const Value& v) { gift.cooldown = v.asInt(); });
        present(entry, "description", [&gift](const Value& v) { gift.description = v.asString(); });
        // The exact seconds win over the text, which older saves alone hold.
        present(entry, "unlock_time", [&gift](const Value& v) { gift.unlockTime = readTime(v); });
        present(entry, "unlocked_time", [&gift](const Value& v) { gift.unlockTime = savedSeconds(v); });
        // "reward_multiplier_index" and "first_time_gifts_experience" are
        // written for the record only: a load keeps the drawn gift's own.
        present(entry, "previous_gift_sped_up", [&gift](const Value& v) { gift.previousGiftSpedUp = v.asBool(); });
    }
    // Merges by key: a saved entry replaces the one left by the first draw, and entries the save
    // does not know remain.
    for (const auto& [key, entry] : engine::mapOf(valueAt(section, "recently_claimed_gifts"))) {
        recentlyClaimedGifts_[key] = entry;
    }
    present(section, "has_seen_all_gifts", [this](const Value& v) { hasSeenAllGifts_ = v.asBool(); });
}

// Unlike setSettings(), this keeps the recorded entries and gives them back their full weight and
// no cooldown. That has to happen before drawFirstGifts(), which would otherwise draw by the
// used-up values.
void DailyGiftSystem::reset() {
    multiplierStartTime_ = MetaClock::now();
    gifts_.clear();
    for (const Value& definitionValue : definitions()) {
        const ValueMap& definition = engine::mapOf(definitionValue);
        const auto found = recentlyClaimedGifts_.find(valueAt(definition, "gift_key").asString());
        if (found == recentlyClaimedGifts_.end() || found->second.getType() != Value::Type::MAP) continue;
        found->second.asValueMap()["weight"] = valueAt(definition, "weight");
        found->second.asValueMap()["cooldown"] = 0;
    }
    // Cleared before the draw so that the new gifts take the first-time cooldown again.
    hasSeenAllGifts_ = false;
    drawFirstGifts();
}
