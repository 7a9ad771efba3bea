/*
 * Holds the player's coins, plutonium, XP and energy, and tells the game when they change. The add
 * methods share one pattern: clamp the new amount, store it, send the event, then mark the save
 * pending; energy adds a cap, a refill time stamp and an immediate save. Player level and
 * XP-reward thresholds are not stored but worked out from the XP total and the settings. The
 * claimed flags run parallel to the settings' reward list, so padClaimedFlags follows each change
 * of either.
 */
#include "game/meta/GameCurrencies.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>

#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/SaturatingCast.h"
#include "engine/base/ValueLookup.h"
#include "engine/platform/FileUtils.h"
#include "game/meta/Bridges.h"
#include "game/save/GameSave.h"
#include "game/save/SavedSections.h"

using engine::mapOf;
using engine::Value;
using engine::ValueMap;
using engine::valueAt;
using engine::ValueVector;
using engine::vectorOf;

namespace {

// Callers here pass the address of a local as `data`, so a listener must not keep the pointer
// after the event.
void dispatch(const char* event, void* data = nullptr) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(event, data);
}

int64_t now() { return static_cast<int64_t>(std::time(nullptr)); }

// value + delta, kept from 0 to the int range.
int addClamped(int value, int delta) {
    // The sum is made in 64 bits, as an int could overflow before the clamp. 2147483000 + 1000
    // gives 2147483647, and 30 - 50 gives 0.
    return static_cast<int>(std::clamp<int64_t>(int64_t{value} + delta, 0, INT32_MAX));
}

}  // namespace

GameCurrencies* GameCurrencies::getInstance() {
    static GameCurrencies* instance =
        SavedSections::addSystem("currencies", new GameCurrencies(), &GameCurrencies::reset);
    return instance;
}

GameCurrencies::GameCurrencies() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!files->fullPathForFilename("metagame_settings.plist").empty()) {
        setSettings(files->getValueMapFromFile("metagame_settings.plist"));
    }
    // Needs the settings read above: a new player starts at the cap they give.
    energy_ = getMaxEnergy();
    energyLastUpdate_ = now();
    padClaimedFlags();
}

void GameCurrencies::setSettings(const ValueMap& settings) {
    settings_ = settings;
    // A copy of the "currency" part, which has to be renewed whenever settings_ changes. The
    // energy held is not cut to a new cap here; the next addEnergy or load does that.
    currency_ = mapOf(valueAt(settings_, "currency"));
    padClaimedFlags();
}

int GameCurrencies::getMaxEnergy() const { return valueAt(currency_, "max_energy").asInt(); }

const ValueVector& GameCurrencies::xpRewards() const { return vectorOf(valueAt(settings_, "xp_rewards")); }

void GameCurrencies::padClaimedFlags() {
    // Only ever grows the list. Three saved flags against five rewards gain two false ones;
    // surplus flags are kept.
    if (claimed_.size() < xpRewards().size()) claimed_.resize(xpRewards().size(), false);
}

void GameCurrencies::addCoins(int delta) {
    // A negative delta spends, and a cost above the balance just stops at 0, so a caller must
    // check the balance first. The new amount is stored before the event for listeners to read.
    coins_ = addClamped(coins_, delta);
    dispatch("on_coins_change");
    GameSave::getInstance()->setSavePending(true);
}

void GameCurrencies::addPlutonium(int delta, const std::string& source) {
    plutonium_ = addClamped(plutonium_, delta);
    // An empty source keeps the change out of the analytics, as for stage prizes. The amount is
    // logged without its sign.
    if (!source.empty()) BridgeAnalytics::getInstance()->logPlutonium(source, std::abs(delta));
    dispatch("on_plutonium_change");
    GameSave::getInstance()->setSavePending(true);
}

void GameCurrencies::addXp(int delta) {
    xp_ = addClamped(xp_, delta);
    dispatch("on_xp_change");
    GameSave::getInstance()->setSavePending(true);
}

void GameCurrencies::addEnergy(int delta) {
    const int old = energy_;
    const int cap = getMaxEnergy();
    const int raw = addClamped(old, delta);
    energy_ = std::min(raw, cap);
    // The refill clock starts only when energy leaves the full mark. With a cap of 20, going from
    // 20 to 15 stamps the time; going on from 15 to 10 does not, or each spend would throw away
    // the wait already served.
    if (old == cap && raw < cap) energyLastUpdate_ = now();
    // A gain at full energy ends here, without events or a save.
    if (energy_ == old) return;
    // Listeners get the delta asked for, which can be larger than the change after clamping.
    dispatch("vl_event_energy_change", &delta);
    if (energy_ < old) dispatch("vl_event_energy_spent", &delta);
    GameSave* save = GameSave::getInstance();
    save->setSavePending(true);
    save->save();
    const int threshold = valueAt(currency_, "analytics_no_more_energy").asInt();
    // Logged only on the way down through the threshold: with a threshold of 5, a drop from 7 to 3
    // counts, and a further drop from 3 to 1 does not.
    if (old >= threshold && energy_ < threshold) BridgeAnalytics::getInstance()->logEvent("onNoMoreEnergy");
}

int GameCurrencies::getSecondsToFullEnergy() const {
    // Whole refill intervals only: 3 missing points at 300 seconds each give 900, without taking
    // off the time since the last stamp.
    return (getMaxEnergy() - energy_) * valueAt(currency_, "energy_seconds_update").asInt();
}

ValueMap GameCurrencies::getLevelInfo() const {
    const ValueVector& thresholds = vectorOf(valueAt(currency_, "levels_xp"));
    const size_t n = thresholds.size();
    // Counts the thresholds reached, which must be listed in ascending order. With 100 and 250,
    // 120 XP gives level 2, from 100 to 250. From 250 on it is level 3 with both bounds at 250, so
    // a progress bar must allow for a span of 0.
    size_t k = 0;
    while (k < n && xp_ >= thresholds[k].asInt()) ++k;
    // Without thresholds every total is level 1, with nothing to reach.
    const int reached = k == 0 ? 0 : thresholds[k - 1].asInt();
    const int next = k < n ? thresholds[k].asInt() : reached;
    return ValueMap{{"lvl", Value(static_cast<int>(k) + 1)},
                    {"lvlXp", Value(reached)},
                    {"lvlXpNext", Value(next)}};
}

void GameCurrencies::claimReachedXpRewards() {
    // Held in 64 bits so that the product below cannot overflow.
    const int64_t step = valueAt(settings_, "xp_rewards_reward_threshold").asInt();
    padClaimedFlags();
    for (size_t i = 0; i < xpRewards().size(); ++i) {
        // Reward i is due at i + 1 steps: with a step of 100, 250 XP flags the first two and
        // leaves the third, due at 300. Only flags are set; nothing is paid out here.
        if (xp_ >= step * static_cast<int64_t>(i + 1)) claimed_[i] = true;
    }
}

bool GameCurrencies::isCardBlockedUntilClaim(const std::string& card) const {
    const ValueVector& rewards = xpRewards();
    for (size_t i = 0; i < rewards.size(); ++i) {
        // A reward without a flag counts as unclaimed.
        if (i < claimed_.size() && claimed_[i]) continue;
        const ValueMap& reward = mapOf(valueAt(mapOf(rewards[i]), "reward"));
        const Value& granted = valueAt(reward, "card");
        if (granted.getType() == Value::Type::NONE || granted.asString() != card) continue;
        // An unblocked match does not end the search, as a later unclaimed reward may still block
        // the same card.
        if (valueAt(reward, "blocked_until_claim").asBool()) return true;
    }
    return false;
}

int GameCurrencies::takeShownPlutonium() {
    const int shown = shownPlutonium_;
    // Reading clears the amount: a second call answers -1 until a new one is set.
    shownPlutonium_ = -1;
    return shown;
}

ValueMap GameCurrencies::save() const {
    ValueVector claimed;
    for (const bool flag : claimed_) claimed.emplace_back(flag);
    // Whole seconds: a double holds them exactly, where a float would
    // round the time to 128 s.
    return ValueMap{{"energy", Value(energy_)},
                    {"energy_last_update", Value(static_cast<double>(energyLastUpdate_))},
                    {"coins", Value(coins_)},
                    {"plutonium", Value(plutonium_)},
                    {"xp", Value(xp_)},
                    {"xp_rewards", Value(claimed)}};
}

void GameCurrencies::load(const ValueMap& section) {
    energy_ = valueAt(section, "energy").asInt();
    // Read as a double: the stamp is written as one (see `save`), and an
    // older float stamp reads the same way.
    const double seconds = valueAt(section, "energy_last_update").asDouble();
    // A stamp that is infinite or not a number cannot be converted and becomes 0.
    energyLastUpdate_ = std::isfinite(seconds) ? engine::truncateSaturating<int64_t>(seconds) : 0;
    coins_ = valueAt(section, "coins").asInt();
    plutonium_ = valueAt(section, "plutonium").asInt();
    xp_ = valueAt(section, "xp").asInt();
    claimed_.clear();
    for (const Value& flag : vectorOf(valueAt(section, "xp_rewards"))) claimed_.push_back(flag.asBool());
    padClaimedFlags();
    // Energy saved under a higher cap is cut to the present one. Loading sends no events.
    energy_ = std::min(energy_, getMaxEnergy());
}

void GameCurrencies::reset() {
    // Unlike the padding, this also drops surplus flags and clears those already set.
    claimed_.assign(xpRewards().size(), false);
    // Listeners read the change, as from every add.
    int change = getMaxEnergy() - energy_;
    // The change has to be taken before this line, or it would be 0. All amounts are set before
    // the first event, so no listener sees a half-reset state.
    energy_ = getMaxEnergy();
    energyLastUpdate_ = now();
    coins_ = 0;
    plutonium_ = 0;
    xp_ = 0;
    dispatch("on_coins_change");
    dispatch("on_plutonium_change");
    dispatch("on_xp_change");
    dispatch("vl_event_energy_change", &change);
}
