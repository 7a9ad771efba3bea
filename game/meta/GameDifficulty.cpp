/*
 * Turns the chosen level into health and damage multipliers from the settings, and softens them
 * for a stage the player keeps losing. Stage results feed the loss records; the modifier getters
 * look up the value of the current level and of the one below, and ease() blends the two by the
 * recorded losses. A second pair of counters, wins and missed stars, decides when a higher level
 * is proposed. Changing the level throws both kinds of record away. Changes made through play only
 * mark the save pending, while save() and load() carry the state, but not the settings.
 */
#include "game/meta/GameDifficulty.h"

#include <algorithm>

#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/Log.h"
#include "engine/base/ValueLookup.h"
#include "engine/platform/FileUtils.h"
#include "game/meta/GameCampaign.h"
#include "game/meta/GameWorlds.h"
#include "game/save/GameSave.h"
#include "game/save/SavedSections.h"

using engine::mapOf;
using engine::Value;
using engine::ValueMap;
using engine::valueAt;

namespace {

// Held in a function-local static, so the query can be installed before the GameDifficulty
// instance exists. It is empty until then, and has to be tested before it is called.
GameDifficulty::RevealQuery& revealQuery() {
    static GameDifficulty::RevealQuery query;
    return query;
}

// The shape of the loss records: world, then the stage number as text, then the count. Challenge
// counts sit one map deeper, beside the stages. Two losses on stage 3 of "swamp" and one on
// challenge 4 of its stage 7 read {"swamp": {"3": 2, "challenges": {"7": {"4": 1}}}}.
ValueMap newGameLosses() {
    ValueMap losses;
    for (const char* world : {"wasteland", "swamp", "overgrown", "order", "underground"}) {
        losses[world] = ValueMap{{"challenges", Value(ValueMap())}};
    }
    return losses;
}

// NORMAL falls through to the last line and gives EASY. EASY has nothing below it and gives
// itself.
int32_t lowerLevel(int32_t level) {
    if (level == GameDifficulty::HARD) return GameDifficulty::NORMAL;
    if (level == GameDifficulty::IMPOSSIBLE) return GameDifficulty::HARD;
    return GameDifficulty::EASY;
}

// The map under `key`, made a map when it is anything else.
ValueMap& mapAt(ValueMap& map, const std::string& key) {
    // operator[] adds a missing key, so the reference returned lies inside `map` and writes
    // through it are kept. Use it for writing only; the const readers go through valueAt and
    // mapOf.
    Value& value = map[key];
    if (value.getType() != Value::Type::MAP) value = ValueMap();
    return value.asValueMap();
}

// The least share of a level's multiplier that easing leaves.
constexpr float kLeastEasedShare = 0.1f;

void markSavePending() { GameSave::getInstance()->setSavePending(true); }

}  // namespace

GameDifficulty* GameDifficulty::getInstance() {
    // Construction and registration happen together on the first call, so no caller gets an
    // instance that SavedSections was not handed.
    static GameDifficulty* instance =
        SavedSections::addSystem("difficulty", new GameDifficulty(), &GameDifficulty::reset);
    return instance;
}

GameDifficulty::GameDifficulty() {
    // Needed although the other fields have initial values: losses_ gets its world maps here.
    reset();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // Without the file settings_ stays empty, and lookupModifier then answers 1 for both
    // multipliers.
    if (!files->fullPathForFilename("metagame_settings.plist").empty()) {
        settings_ = mapOf(valueAt(files->getValueMapFromFile("metagame_settings.plist"), "difficulty"));
    }
    for (const char* key : {"health_modifier", "damage_modifier", "dynamic_difficulty"}) {
        if (!engine::isPresent(settings_, key)) engine::log("GameDifficulty: the settings have no \"%s\"", key);
    }
}

void GameDifficulty::setRevealingWorldQuery(RevealQuery query) { revealQuery() = std::move(query); }

std::string GameDifficulty::getDifficultyName(int32_t level) {
    switch (level) {
        case EASY: return "EASY";
        case HARD: return "HARD";
        case IMPOSSIBLE: return "IMPOSSIBLE";
        default: return "NORMAL";
    }
}

// The losses were suffered at the old level, so they must not ease the new one. The early return
// matters for the same reason: choosing the current level again keeps the records.
void GameDifficulty::setDifficulty(int32_t level) {
    if (level == difficulty_) return;
    popupWins_ = 0;
    popupMissedStars_ = 0;
    losses_ = newGameLosses();
    difficulty_ = level;
    if (!wasDynamicDifficultySetByPlayer_) {
        // EASY and IMPOSSIBLE leave the switch as it is, since ease() ignores it at those two
        // levels.
        if (level == NORMAL) dynamicDifficulty_ = true;
        if (level == HARD) dynamicDifficulty_ = false;
    }
    markSavePending();
    // Sent last, so that a listener reading the level, the switch or the counters finds the new
    // values.
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("on_difficulty_change");
}

// Only a real change counts as the player's own choice. From then on setDifficulty leaves the
// switch alone, until reset() or a loaded section clears the flag.
void GameDifficulty::setDynamicDifficulty(bool enabled) {
    if (enabled == dynamicDifficulty_) return;
    dynamicDifficulty_ = enabled;
    wasDynamicDifficultySetByPlayer_ = true;
    markSavePending();
}

bool GameDifficulty::isImpossibleUnlocked() const {
    return GameCampaign::getInstance()->getStageStars("order", 20) > 0;
}

// The most specific entry wins: the unit's, then the world's, then the default. Each step asks for
// this very level, so a unit listed with only "HARD" still takes its world's or the default value
// on "NORMAL".
float GameDifficulty::lookupModifier(const std::string& world, const std::string& unitName,
                                     const char* table, const std::string& levelName) const {
    const Value& held = valueAt(settings_, table);
    // A settings file without the table cannot ease or harden anything:
    // the stage plays as written rather than with no health at all.
    if (held.getType() != Value::Type::MAP) return 1.0f;
    const ValueMap& modifiers = held.asValueMap();
    const Value& byUnit = valueAt(mapOf(valueAt(mapOf(valueAt(modifiers, "enemies")), unitName)), levelName);
    if (engine::isPresent(byUnit)) return byUnit.asFloat();
    const Value& byWorld = valueAt(mapOf(valueAt(mapOf(valueAt(modifiers, "terrains")), world)), levelName);
    if (engine::isPresent(byWorld)) return byWorld.asFloat();
    return valueAt(mapOf(valueAt(modifiers, "defaults")), levelName).asFloat();
}

float GameDifficulty::getBaseHealthModifier(const std::string& world, const std::string& unitName) const {
    return lookupModifier(world, unitName, "health_modifier", getDifficultyName());
}

float GameDifficulty::getBaseDamageModifier(const std::string& world) const {
    return lookupModifier(world, "", "damage_modifier", getDifficultyName());
}

const ValueMap& GameDifficulty::dynamicSettings() const { return mapOf(valueAt(settings_, "dynamic_difficulty")); }

// How far to move toward the lower level: 0 is not at all, 1 is all the way.
float GameDifficulty::getBlendFactor(int32_t losses) const {
    const ValueMap& rules = dynamicSettings();
    const int first = valueAt(rules, "losses_first_threshold").asInt();
    if (losses < first) return 0.0f;
    float factor = 0.0f;
    if (valueAt(rules, "use_interpolation").asBool()) {
        const int levels = valueAt(rules, "difficulty_interpolation_levels").asInt();
        // The + 1 makes the first loss at the threshold count already. With a threshold of 3 and 4
        // levels, 3 losses give 1/4, 6 give 1 and 7 give 1.25.
        factor = levels > 0 ? static_cast<float>(losses - first + 1) / static_cast<float>(levels) : 1.0f;
    } else {
        factor = losses < valueAt(rules, "losses_second_threshold").asInt()
                     ? valueAt(rules, "first_threshold_lerp_value").asFloat()
                     : valueAt(rules, "second_threshold_lerp_value").asFloat();
    }
    // Not capped: a player still losing past the lower level's multiplier
    // keeps getting an easier stage.
    return factor;
}

// Returns `base` untouched unless every condition for easing holds. Both levels' values are passed
// in, so health and damage share the same rules.
float GameDifficulty::ease(float base, float lower, const std::string& world, int stage, int challengeId) const {
    if (!dynamicDifficulty_ || difficulty_ == EASY || difficulty_ == IMPOSSIBLE) return base;
    const ValueMap& rules = dynamicSettings();
    const int32_t losses = getLossCount(world, stage, challengeId);
    if (losses < valueAt(rules, "losses_first_threshold").asInt()) return base;
    // The stars are those of the stage itself, also when a challenge on it is being played.
    if (GameCampaign::getInstance()->getStageStars(world, stage) >= 1 &&
        !valueAt(rules, "adjust_if_already_win").asBool()) {
        return base;
    }
    if (world == "wasteland" && stage < valueAt(rules, "dynamic_difficulty_wasteland_minimum_stage").asInt()) {
        return base;
    }
    const float t = getBlendFactor(losses);
    // Carried on long enough, the blend would reach zero and below: enemies
    // spawning without health, or an army that heals what it hits. It stops
    // at a tenth of the smaller of the two levels' multipliers.
    const float least = kLeastEasedShare * std::min(base, lower);
    // With base 1.5 and lower 1.0, t = 0.5 gives 1.25 and t = 2 gives 0.5. At t = 3 the blend is 0
    // and the floor of 0.1 takes over. Where `lower` is the larger value the result rises with t
    // instead, and nothing limits it.
    return std::max(base * (1.0f - t) + lower * t, least);
}

float GameDifficulty::getHealthModifier(const std::string& world, const std::string& unitName, int stage,
                                        int challengeId) const {
    // Each level is looked up on its own, so one value may come from the unit's entry and the
    // other from the world's or the defaults.
    const float lower = lookupModifier(world, unitName, "health_modifier", getDifficultyName(lowerLevel(difficulty_)));
    return ease(getBaseHealthModifier(world, unitName), lower, world, stage, challengeId);
}

float GameDifficulty::getDamageModifier(const std::string& world, int stage, int challengeId) const {
    const float lower = lookupModifier(world, "", "damage_modifier", getDifficultyName(lowerLevel(difficulty_)));
    return ease(getBaseDamageModifier(world), lower, world, stage, challengeId);
}

int32_t GameDifficulty::getLossCount(const std::string& world, int stage, int challengeId) const {
    const ValueMap& byWorld = mapOf(valueAt(losses_, world));
    const std::string key = std::to_string(stage);
    if (challengeId == 0) return valueAt(byWorld, key).asInt();
    const ValueMap& challenges = mapOf(valueAt(mapOf(valueAt(byWorld, "challenges")), key));
    return valueAt(challenges, std::to_string(challengeId)).asInt();
}

// The new count is worked out before mapAt touches the records. A win stores 0 rather than
// removing the entry, and a challenge's result leaves the stage's own count alone.
void GameDifficulty::recordStageResult(const std::string& world, int stage, int challengeId, bool won) {
    const int32_t count = won ? 0 : getLossCount(world, stage, challengeId) + 1;
    ValueMap& byWorld = mapAt(losses_, world);
    const std::string key = std::to_string(stage);
    if (challengeId == 0) {
        byWorld[key] = count;
    } else {
        mapAt(byWorld, "challenges")[key] = ValueMap{{std::to_string(challengeId), Value(count)}};
    }
    markSavePending();
}

void GameDifficulty::recordIncreasePopupResult(bool won, int32_t missedStars, const std::string& world, int stage) {
    const ValueMap& rules = dynamicSettings();
    if (world == "wasteland" && stage < valueAt(rules, "popup_increase_wasteland_minimum_stage").asInt()) return;
    if (won) ++popupWins_;
    // Missed stars are added after a loss too, while wins grow only on a win.
    popupMissedStars_ += missedStars;
    // Settings without the reset count never clear the counters.
    const Value& resetAt = valueAt(mapOf(valueAt(rules, "increase_popup")), "reset_counter_after_missed_stars");
    // With a reset count of 10, 8 stars missed before and 3 now make 11, so both counters go to 0,
    // including the win just counted.
    if (engine::isPresent(resetAt) && popupMissedStars_ >= resetAt.asInt()) {
        popupWins_ = 0;
        popupMissedStars_ = 0;
    }
    markSavePending();
}

bool GameDifficulty::shouldShowIncreasePopup() const {
    // Calling an empty std::function throws, hence the first test.
    if (revealQuery() && revealQuery()()) return false;
    if (!GameWorlds::getInstance()->getNewWorld().empty()) return false;
    if (difficulty_ == IMPOSSIBLE) return false;
    if (difficulty_ == HARD && !isImpossibleUnlocked()) return false;
    // Settings that do not say how many wins it takes never propose it.
    const Value& needed = valueAt(mapOf(valueAt(dynamicSettings(), "increase_popup")), "stages_to_complete");
    // Asking changes nothing, so the answer stays true for later calls until the counters are
    // cleared or another condition turns against it.
    return engine::isPresent(needed) && popupWins_ >= needed.asInt();
}

void GameDifficulty::resetIncreasePopupCounters() {
    popupWins_ = 0;
    popupMissedStars_ = 0;
    markSavePending();
}

ValueMap GameDifficulty::save() const {
    return {{"difficulty", Value(difficulty_)},
            {"dynamic_difficulty", Value(dynamicDifficulty_)},
            {"was_dynamic_difficulty_set_by_player", Value(wasDynamicDifficultySetByPlayer_)},
            {"increase_difficulty_popup_wins", Value(popupWins_)},
            {"increase_difficulty_missed_stars", Value(popupMissedStars_)},
            {"dynamic_difficulty_losses", Value(losses_)}};
}

// Takes the keys that save() writes; the two must change together. The switch and its flag keep
// their present values when the section lacks them.
void GameDifficulty::load(const ValueMap& section) {
    difficulty_ = valueAt(section, "difficulty").asInt();
    if (engine::isPresent(section, "dynamic_difficulty")) {
        dynamicDifficulty_ = valueAt(section, "dynamic_difficulty").asBool();
    }
    if (engine::isPresent(section, "was_dynamic_difficulty_set_by_player")) {
        wasDynamicDifficultySetByPlayer_ = valueAt(section, "was_dynamic_difficulty_set_by_player").asBool();
    }
    popupWins_ = valueAt(section, "increase_difficulty_popup_wins").asInt();
    popupMissedStars_ = valueAt(section, "increase_difficulty_missed_stars").asInt();
    const Value& losses = valueAt(section, "dynamic_difficulty_losses");
    if (losses.getType() == Value::Type::MAP) {
        losses_ = losses.asValueMap();
    } else if (engine::isPresent(losses)) {
        engine::log("GameDifficulty: the saved loss records are not a map; they are kept as they were");
    }
    // The cast turns a negative level into a huge one, so a single comparison rejects both ends:
    // -1 becomes 4294967295, which is above 3.
    if (static_cast<uint32_t>(difficulty_) > IMPOSSIBLE) difficulty_ = NORMAL;
}

// Leaves settings_ alone, marks no save and sends no event. The constructor relies on it as well.
void GameDifficulty::reset() {
    difficulty_ = NORMAL;
    dynamicDifficulty_ = true;
    wasDynamicDifficultySetByPlayer_ = false;
    popupWins_ = 0;
    popupMissedStars_ = 0;
    losses_ = newGameLosses();
}
