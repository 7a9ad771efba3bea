/*
 * Builds the card collection from the settings map, holds the player's state of each card, and
 * turns both into a save section and back. Settings come first: setSettings fills the tables and
 * the starting deck, then buildCollection walks the starting list and the pools and gives each
 * card a fresh record. load then lays saved records over that collection, while resetCollection
 * rebuilds it for a new game from the same settings. The tuning getters read settings_ at each
 * call, so new settings take effect at once. Levels are stored uncapped; a running challenge
 * lowers them only when getCardLevel is asked.
 */
#include "game/meta/CardManager.h"

#include <algorithm>
#include <utility>

#include "engine/base/Director.h"
#include "engine/base/SaturatingCast.h"
#include "engine/base/ValueLookup.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "game/save/GameSave.h"
#include "game/save/SavedSections.h"
#include "game/uikit/GVUtils.h"

using engine::mapOf;
using engine::Value;
using engine::ValueMap;
using engine::valueAt;
using engine::ValueVector;
using engine::vectorOf;

namespace {

// setSettings and resetCollection both fall back to this hero. The initialiser of equippedHero_ in
// the header repeats the name and must change with it.
constexpr const char* kDefaultHero = "card_epic_mad_marc";


// The function-local static is built on first use, so a source can be installed before any
// CardManager exists. Until then it holds an empty function, which challengeCap tests for.
CardManager::ChallengeDataSource& challengeDataSource() {
    static CardManager::ChallengeDataSource source;
    return source;
}

std::vector<std::string> textsOf(const Value& list) {
    std::vector<std::string> texts;
    for (const Value& entry : vectorOf(list)) texts.push_back(entry.asString());
    return texts;
}

ValueVector listOf(const std::vector<std::string>& texts) {
    ValueVector list;
    for (const std::string& text : texts) list.emplace_back(text);
    return list;
}

}  // namespace

// The first call creates the manager and registers it with the slot sections under "cards",
// handing over resetCollection as its reset; later calls return the same object.
CardManager* CardManager::getInstance() {
    static CardManager* instance =
        SavedSections::addSystem("cards", new CardManager(), &CardManager::resetCollection);
    return instance;
}

// Without the settings file the catalogue and the deck stay empty until setSettings is called.
CardManager::CardManager() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!files->fullPathForFilename("card_settings.plist").empty()) {
        setSettings(files->getValueMapFromFile("card_settings.plist"));
    }
}

// Replaces the player's state along with the tables, so a saved section has to be loaded after
// this call, not before. The list of played cards is left alone.
void CardManager::setSettings(const ValueMap& settings) {
    settings_ = settings;
    goldAmountMultiplier_ = 1.0f;
    deck_.clear();
    cardStates_.clear();
    catalogue_.clear();
    newCards_.clear();
    shownCards_.clear();
    usedDecks_.clear();
    autoEquipCards_.clear();
    poolOrigins_.clear();
    equippedHero_ = kDefaultHero;
    lessAmountChances_ = vectorOf(valueAt(settings_, "less_amount_card_chance"));
    // Percentages become fractions here: a setting of 25 is kept as 0.25.
    chanceLessXpCard_ = valueAt(settings_, "chance_less_xp_card").asFloat() / 100.0f;
    chanceNewCard_ = valueAt(settings_, "chance_new_card").asFloat() / 100.0f;
    rarityPrices_ = mapOf(valueAt(settings_, "cards_rarity_prices"));
    // The deck must be in place before buildCollection, because addToCatalogue asks isInDeck to
    // decide the first copy.
    deck_ = vectorOf(valueAt(settings_, "deck"));
    buildCollection(false);
}

void CardManager::buildCollection(bool newGame) {
    for (const Value& card : vectorOf(valueAt(settings_, "cards_init_collection"))) {
        const std::string name = card.asString();
        if (isPlaceholder(name)) continue;
        addToCatalogue(name, true, newGame);
        // A new game leaves where cards are won as it was.
        if (!newGame) poolOrigins_[name] = ValueMap{{"world", Value("")}, {"stage", Value(0)}};
    }
    // The pools run second, so for a card that is also in the starting collection the pool's pass
    // rewrites the state record and, outside a new game, replaces the blank origin with the pool's
    // world and stage.
    for (const Value& pool : vectorOf(valueAt(settings_, "pool_cards"))) {
        const ValueMap& record = mapOf(pool);
        for (const Value& card : vectorOf(valueAt(record, "cards"))) {
            const std::string name = card.asString();
            if (isPlaceholder(name)) continue;
            addToCatalogue(name, false, newGame);
            if (!newGame) {
                poolOrigins_[name] = ValueMap{{"world", Value(valueAt(record, "world").asString())},
                                              {"stage", Value(valueAt(record, "stage").asInt())}};
            }
        }
    }
}

// Overwrites any record the card already has. A starting card that is in the deck begins with one
// copy; a starting card outside the deck and a pool card begin with none. "usage_count" is written
// for a new game only, so otherwise a fresh record lacks the key.
void CardManager::addToCatalogue(const std::string& card, bool starting, bool newGame) {
    catalogue_.push_back(card);
    const int level = getInitialLevel(card);
    ValueMap& state = cardStates_[card];
    state["level"] = level;
    state["xp"] = starting && isInDeck(card) ? 1 : 0;
    state["purchased"] = 0;
    if (newGame) state["usage_count"] = 0;
    state["skill_1_level"] = 0;
    state["skill_2_level"] = 0;
    state["winned"] = false;
    // A missing or empty "level_points" gives 0 directly, so the lookup by level is made only when
    // there is something to look in.
    const Value& points = valueAt(getCardData(card), "level_points");
    state["points"] = points.getType() == Value::Type::NONE ||
                              (points.getType() == Value::Type::VECTOR && points.asValueVector().empty())
                          ? 0
                          : GVUtils::getIntForLevel(level, points);
}

// The result refers into settings_, so it must not be held across a call to setSettings.
const ValueMap& CardManager::getCardData(const std::string& card) const {
    return mapOf(valueAt(mapOf(valueAt(settings_, "cards")), card));
}

// The hero flag is tested before the type, so a hero of type 5 answers "hero" and not "tower".
std::string CardManager::getCardKind(const std::string& card) const {
    const ValueMap& definition = getCardData(card);
    if (valueAt(mapOf(valueAt(definition, "info")), "is_hero").asBool()) return "hero";
    return isTowerType(valueAt(definition, "type").asInt()) ? "tower" : "tactic";
}

int CardManager::getInitialLevel(const std::string& card) const {
    const ValueMap& levels = mapOf(valueAt(settings_, "cards_init_level"));
    // Presence is tested, not the value, so an entry of 0 counts as the card's own level and does
    // not fall through to its type's.
    if (levels.count(card) != 0) return valueAt(levels, card).asInt();
    // The starting level knows towers and tactics only: a hero starts as
    // a tactic.
    const char* type = isTowerType(valueAt(getCardData(card), "type").asInt()) ? "tower" : "tactic";
    if (levels.count(type) != 0) return valueAt(levels, type).asInt();
    return 1;
}

std::string CardManager::getCardRarity(const std::string& card) const {
    const Value& rarity = valueAt(getCardData(card), "rarity");
    return rarity.getType() == Value::Type::NONE ? "common" : rarity.asString();
}

bool CardManager::isPlaceholder(const std::string& card) {
    return card == "card_tower_locked" || card == "card_tactic_locked";
}

bool CardManager::isTowerType(int type) { return type >= 5 && type <= 7; }

// Origins survive resetCollection, which is why a new game need not write them again. A card found
// only in the starting collection has stage 0.
ValueMap CardManager::getPoolOrigin(const std::string& card) const {
    const auto found = poolOrigins_.find(card);
    return found == poolOrigins_.end() ? ValueMap{} : found->second;
}

// Looks up with find, since operator[] would insert a record for an unknown card and save would
// then write it. The reference ends with the record, when the states are cleared.
const ValueMap& CardManager::stateOf(const std::string& card) const {
    const auto found = cardStates_.find(card);
    return found == cardStates_.end() ? engine::emptyValueMap : found->second;
}

ValueMap CardManager::getCardState(const std::string& card) const { return stateOf(card); }

std::vector<std::string> CardManager::getUnlockedCards() const {
    std::vector<std::string> unlocked;
    for (const std::string& card : catalogue_) {
        // The catalogue can list a card twice, so the result is searched first; this also spares
        // the unlock test for a repeat.
        if (std::find(unlocked.begin(), unlocked.end(), card) == unlocked.end() && isCardUnlocked(card)) {
            unlocked.push_back(card);
        }
    }
    return unlocked;
}

// Repeats in the catalogue are kept, unlike in getUnlockedCards; the same holds for the non-hero
// list, which is the rest of the catalogue.
std::vector<std::string> CardManager::getCollectionHeroCards() const {
    std::vector<std::string> heroes;
    for (const std::string& card : catalogue_) {
        if (valueAt(mapOf(valueAt(getCardData(card), "info")), "is_hero").asBool()) heroes.push_back(card);
    }
    return heroes;
}

std::vector<std::string> CardManager::getCollectionNonHeroCards() const {
    const std::vector<std::string> heroes = getCollectionHeroCards();
    std::vector<std::string> others;
    for (const std::string& card : catalogue_) {
        if (std::find(heroes.begin(), heroes.end(), card) == heroes.end()) others.push_back(card);
    }
    return others;
}

// --- In-play tuning ---

float CardManager::getNewCardCooldown(const std::string& card) const {
    // Any value the card sets itself wins, even 0; the shared setting is used only when the key is
    // absent. getFirstCooldownMultiplier follows the same rule.
    const Value& own = valueAt(getCardData(card), "fh_cooldown");
    if (own.getType() != Value::Type::NONE) return own.asFloat();
    return valueAt(settings_, "fh_new_card_cooldown").asFloat();
}

float CardManager::getFirstCooldownMultiplier(const std::string& card) const {
    const Value& own = valueAt(getCardData(card), "first_cooldown_multiplier");
    if (own.getType() != Value::Type::NONE) return own.asFloat();
    return valueAt(settings_, "first_cooldown_multiplier").asFloat();
}

engine::Rect CardManager::getExclusionZone() const {
    const Value& setting = valueAt(settings_, "exclusion_zone");
    if (setting.getType() == Value::Type::NONE) return {};
    const ValueMap& zone = mapOf(setting);
    engine::Director* director = engine::Director::getInstance();
    engine::Rect base = director->getSafeAreaRect();
    // Only the lower edge of this rectangle is used below. With rounded corners it starts at 0, so
    // the zone keeps its plain height; otherwise a safe area starting at 34 turns a height of 100
    // into 134.
    if (GVUtils::hasRoundedCorners()) {
        const engine::GLView* view = director->getOpenGLView();
        base = engine::Rect(engine::Vec2(0, 0), view != nullptr ? view->getFrameSize() : engine::Size());
    }
    const float width = valueAt(zone, "width").asFloat();
    const float height = valueAt(zone, "height").asFloat();
    // Centres the zone: a visible width of 1000 and a zone width of 400 put its left edge at 300.
    return engine::Rect(director->getVisibleSize().width * 0.5f - width * 0.5f, 0.0f, width,
                        base.getMinY() + height);
}

// The fraction is dropped: 15 gold at a factor of 1.5 gives 22. The amount is widened to double
// first, so the multiplication itself cannot overflow an int.
int CardManager::getGoldAmount() const {
    // Both numbers come from data: the product is kept within an int.
    return engine::truncateSaturating<int>(
        static_cast<double>(valueAt(settings_, "gold_amount").asInt()) * goldAmountMultiplier_);
}

int CardManager::getDiscardCost() const { return valueAt(settings_, "discard_cost").asInt(); }

float CardManager::getOilCooldown() const { return valueAt(settings_, "oil_cooldown").asFloat(); }

float CardManager::getGoldCooldown() const { return valueAt(settings_, "gold_cooldown").asFloat(); }

// Sets the factor instead of multiplying it, so repeated calls do not compound.
void CardManager::applyGoldAmountMultiplier() {
    goldAmountMultiplier_ = valueAt(settings_, "gold_amount_multiplier").asFloat();
}

int CardManager::getGoldMultiplierWaveOffset() const {
    return valueAt(settings_, "gold_amount_multiplier_wave_offset").asInt();
}

float CardManager::getGoldChestTime() const { return valueAt(settings_, "gold_chest_time").asFloat(); }

float CardManager::getGoldChestAmount() const {
    return valueAt(settings_, "gold_chest_amount").asFloat();
}

int CardManager::getChestsPerWave() const { return valueAt(settings_, "chests_per_wave").asInt(); }

// --- The slot section ---

ValueMap CardManager::save() const {
    // Writes the stored records, so a level capped by a challenge never reaches the save. The
    // catalogue and the origins are left out because the settings rebuild them.
    ValueMap states;
    for (const auto& [card, state] : cardStates_) states[card] = state;
    ValueVector used;
    for (const ValueVector& deck : usedDecks_) used.emplace_back(deck);
    return ValueMap{{"cards", Value(std::move(states))},
                    {"deck", Value(deck_)},
                    {"used_decks", Value(used)},
                    {"new_cards", Value(listOf(newCards_))},
                    {"new_cards_already_shown", Value(listOf(shownCards_))},
                    {"auto_equip_cards", Value(listOf(autoEquipCards_))},
                    {"hero_equipped", Value(equippedHero_)}};
}

// Expects a collection already built from the settings: cards the section does not name keep their
// present records.
void CardManager::load(const ValueMap& section) {
    for (const auto& [card, saved] : mapOf(valueAt(section, "cards"))) {
        const ValueMap& record = mapOf(saved);
        // Creates a record for a saved card the catalogue does not hold, so its progress is
        // carried into the next save.
        ValueMap& state = cardStates_[card];
        // A starting level raised since the save lifts the saved card to it.
        state["level"] = std::max(valueAt(record, "level").asInt(), getInitialLevel(card));
        // For these keys absence is carried over too: a key missing from the save is erased, so
        // the default from addToCatalogue does not stand in for it.
        for (const char* key : {"xp", "purchased", "usage_count", "points"}) {
            if (engine::isPresent(record, key)) {
                state[key] = valueAt(record, key);
            } else {
                state.erase(key);
            }
        }
        state["skill_1_level"] = valueAt(record, "skill_1_level").asInt();
        state["skill_2_level"] = valueAt(record, "skill_2_level").asInt();
        state["winned"] = valueAt(record, "winned").asBool();
    }
    // A deck naming a card the settings no longer define is not taken.
    const ValueMap& defined = mapOf(valueAt(settings_, "cards"));
    const Value& savedDeck = valueAt(section, "deck");
    const ValueVector& deck = vectorOf(savedDeck);
    // One undefined card rejects the whole deck, and the present one stays. The locked slots pass
    // without a definition, and an empty list passes as well, so a saved empty deck is taken.
    const bool known = std::all_of(deck.begin(), deck.end(), [&defined](const Value& card) {
        return defined.count(card.asString()) != 0 || isPlaceholder(card.asString());
    });
    if (savedDeck.getType() == Value::Type::VECTOR && known) deck_ = deck;
    newCards_ = textsOf(valueAt(section, "new_cards"));
    shownCards_ = textsOf(valueAt(section, "new_cards_already_shown"));
    autoEquipCards_ = textsOf(valueAt(section, "auto_equip_cards"));
    usedDecks_.clear();
    for (const Value& used : vectorOf(valueAt(section, "used_decks"))) usedDecks_.push_back(vectorOf(used));
    // Without a saved hero the one already equipped stays.
    if (engine::isPresent(section, "hero_equipped")) {
        equippedHero_ = valueAt(section, "hero_equipped").asString();
    }
}

void CardManager::resetCollection() {
    cardStates_.clear();
    catalogue_.clear();
    shownCards_.clear();
    autoEquipCards_.clear();
    newCards_.clear();
    equippedHero_ = kDefaultHero;
    // Set before buildCollection, which gives the starting cards in this deck their first copy.
    deck_ = vectorOf(valueAt(settings_, "deck"));
    for (const Value& card : deck_) {
        const std::string name = card.asString();
        // The starting deck's cards count as already shown, except this one, which is left off the
        // list along with the locked slots.
        if (!isPlaceholder(name) && name != "card_tactic_explosivekeg") shownCards_.push_back(name);
    }
    buildCollection(true);
}

// Replaces the previous source; passing an empty function lifts every cap.
void CardManager::setChallengeDataSource(ChallengeDataSource source) {
    challengeDataSource() = std::move(source);
}

// `cap` is written only when the answer is true, so callers must test the result before using it.
bool CardManager::challengeCap(const char* key, int& cap) {
    const ChallengeDataSource& source = challengeDataSource();
    if (!source) return false;
    // Kept in a local because the source returns the map by value and the lookups below read from
    // it.
    const ValueMap challenge = source();
    if (valueAt(challenge, "challenge_id").asInt() == 0 || !engine::isPresent(challenge, key)) {
        return false;
    }
    // A cap of 0 that is present still applies; only a missing key means no cap.
    cap = valueAt(challenge, key).asInt();
    return true;
}

// With a cap of 8, a stored level of 12 reads as 8 and a stored 5 stays 5. The record itself is
// not changed.
int CardManager::getCardLevel(const std::string& card) const {
    const int level = storedLevel(card);
    int cap = 0;
    return challengeCap("cap_level", cap) ? std::min(level, cap) : level;
}

int CardManager::storedLevel(const std::string& card) const {
    return valueAt(stateOf(card), "level").asInt();
}
