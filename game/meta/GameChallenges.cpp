/*
 * Keeps each world's mission results as bit sets and hands out the trophy-road rewards. Settings
 * and progress are held apart: setSettings replaces the mission lists and defaults, while load,
 * save and reset touch just the results and the trophy road. Results are reached through
 * resultsOf, which turns a world's key into a slot of results_. claimTrophyReward tries a step,
 * falls back to the default reward when the step cannot be granted, and writes what was really
 * given through setTrophyReward.
 */
#include "game/meta/GameChallenges.h"

#include <algorithm>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/ValueLookup.h"
#include "engine/platform/FileUtils.h"
#include "game/meta/CardManager.h"
#include "game/meta/GameBoosters.h"
#include "game/save/GameSave.h"
#include "game/save/SavedSections.h"
#include "game/uikit/GVUtils.h"

using engine::isPresent;
using engine::mapOf;
using engine::Value;
using engine::ValueMap;
using engine::valueAt;
using engine::ValueVector;
using engine::vectorOf;

namespace {

// A world's position here is its index in results_, so the two must keep the same length. The
// names are also the keys of the slot section: reordering them is harmless to saved games, but a
// renamed world no longer finds its saved results.
constexpr std::array<const char*, 5> kWorlds{"wasteland", "swamp", "overgrown", "order", "underground"};

// False for an empty name, so a pick that found no card leads to the default reward, and false at
// the last level, where more copies would raise nothing.
bool canRise(const std::string& card) {
    const CardManager* cards = CardManager::getInstance();
    return !card.empty() && cards->getCardLevel(card) < cards->getMaxLevel(card);
}

// The copies that take the card to its next level.
int nextLevelCopies(const std::string& card) {
    return valueAt(CardManager::getInstance()->getNextLevelData(card), "xp").asInt();
}

std::string randomBoosterType() {
    static const char* const kTypes[] = {"resources", "xp", "lives", "power"};
    // The bounds are the first and last index of kTypes and have to change with the list.
    return kTypes[GVUtils::randomInt(0, 3)];
}

// Marks `card` won and its unlock as shown, and lists it as new.
void winCard(const std::string& card) {
    CardManager* cards = CardManager::getInstance();
    cards->setCardWon(card, true);
    cards->addShownCard(card);
    cards->addNewCard(card);
}

}  // namespace

GameChallenges* GameChallenges::getInstance() {
    // The static makes the instance and its registration under "missions" happen once, on the
    // first call.
    static GameChallenges* instance =
        SavedSections::addSystem("missions", new GameChallenges(), &GameChallenges::reset);
    return instance;
}

GameChallenges::GameChallenges() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // Without the file the member defaults stay: no missions, 0 lives, 0 plutonium and a retry
    // multiplier of 0.
    if (files->fullPathForFilename("challenges_settings.plist").empty()) return;
    setSettings(files->getValueMapFromFile("challenges_settings.plist"));
}

// A missing map is logged but does not stop the rest from being read. Every setting is
// overwritten, so a second call replaces the first one's values rather than merging with them.
void GameChallenges::setSettings(const ValueMap& settings) {
    if (valueAt(settings, "missions").getType() != Value::Type::MAP) {
        engine::log("GameChallenges: the challenge settings have no \"missions\" map");
    }
    if (valueAt(settings, "trophy_road_default_reward").getType() != Value::Type::MAP) {
        engine::log("GameChallenges: the challenge settings have no \"trophy_road_default_reward\"");
    }
    missions_ = mapOf(valueAt(settings, "missions"));
    defaultReward_ = mapOf(valueAt(settings, "trophy_road_default_reward"));
    defaultLives_ = valueAt(settings, "lives_default").asInt();
    defaultPlutonium_ = valueAt(settings, "plutonium_default").asInt();
    retryMultiplier_ = valueAt(settings, "retry_multiplier").asFloat();
}

// Null for a name outside kWorlds; every caller has to test for it. The pointer leads into
// results_ itself, so writes through it change the stored results.
GameChallenges::Results* GameChallenges::resultsOf(const std::string& world) {
    for (size_t i = 0; i < kWorlds.size(); ++i) {
        if (world == kWorlds[i]) return &results_[i];
    }
    return nullptr;
}

const GameChallenges::Results* GameChallenges::resultsOf(const std::string& world) const {
    // Casting const away lets both overloads share one search; nothing is modified on the way, and
    // the result is const again for the caller.
    return const_cast<GameChallenges*>(this)->resultsOf(world);
}

int GameChallenges::getChallengeResult(const std::string& world, int id) const {
    const Results* results = resultsOf(world);
    if (results == nullptr) return 0;
    const auto found = results->find(id);
    return found == results->end() ? 0 : found->second;
}

void GameChallenges::setChallengeResult(const std::string& world, int id, int bits) {
    Results* results = resultsOf(world);
    if (results == nullptr) return;
    const int held = getChallengeResult(world, id);
    // Stops when every given bit is held already, so a repeated win does not ask for a save. With
    // 5 held (bits 1 and 4), adding 4 ends here, while adding 2 stores 7. Bits are never taken
    // away.
    if ((bits & ~held) == 0) return;
    (*results)[id] = held | bits;
    GameSave::getInstance()->setSavePending(true);
}

int GameChallenges::getDifficultyBit(int difficulty) {
    // The range check also keeps the shift valid. The 0 for any other difficulty adds nothing when
    // passed to setChallengeResult.
    return difficulty >= 0 && difficulty <= 3 ? 1 << difficulty : 0;
}

int GameChallenges::countWonMissions(const std::string& world) const {
    const Results* results = resultsOf(world);
    if (results == nullptr) return 0;
    // Counts stored results, whether or not the settings still list those missions.
    return static_cast<int>(std::count_if(results->begin(), results->end(),
                                          [](const auto& entry) { return isChallengeWon(entry.second); }));
}

ValueVector GameChallenges::getWorldMissions(const std::string& world) const {
    return vectorOf(valueAt(missions_, world));
}

int GameChallenges::getMissionsTotal() const {
    int total = 0;
    // Runs over the worlds the settings name, which need not be those of kWorlds.
    for (const auto& [world, missions] : missions_) total += static_cast<int>(vectorOf(missions).size());
    return total;
}

int GameChallenges::getLastMissionWinned(const std::string& world) const {
    return valueAt(mapOf(valueAt(trophyRoad_, world)), "last_mission_winned").asInt();
}

void GameChallenges::setLastMissionWinned(const std::string& world, int count) {
    // The world's entry is shared with setTrophyReward, and either setter may come first. An entry
    // that is already a map keeps its rewards; only the count is replaced.
    Value& entry = trophyRoad_[world];
    if (entry.getType() != Value::Type::MAP) entry = ValueMap{{"rewards", Value(ValueMap())}};
    entry.asValueMap()["last_mission_winned"] = count;
}

ValueMap GameChallenges::getTrophyRewards(const std::string& world) const {
    return mapOf(valueAt(mapOf(valueAt(trophyRoad_, world)), "rewards"));
}

void GameChallenges::setTrophyReward(const std::string& world, int threshold, const ValueMap& reward) {
    Value& entry = trophyRoad_[world];
    if (entry.getType() != Value::Type::MAP) entry = ValueMap();
    Value& rewards = entry.asValueMap()["rewards"];
    if (rewards.getType() != Value::Type::MAP) rewards = ValueMap();
    // Map keys are text, so threshold 5 is stored under "5". A reward already held there is
    // replaced.
    rewards.asValueMap()[GVUtils::intToString(threshold)] = reward;
}

ValueMap GameChallenges::claimTrophyReward(const std::string& world, const ValueMap& step, int threshold,
                                           bool checkOnly) {
    CardManager* cards = CardManager::getInstance();
    // Starts as a copy of the step and is then amended with what was really granted, such as the
    // card or booster drawn, so the stored record can differ from the settings' step.
    ValueMap stored = step;
    ValueMap result;
    // Stays true for a locked card, a booster pack and any type not handled below; just the steps
    // that raise a card can turn it false.
    bool checked = true;
    bool upgraded = false;
    const std::string type = valueAt(step, "type").asString();
    if (!isPresent(step, "type")) engine::log("GameChallenges: a trophy-road step of %s has no \"type\"", world.c_str());
    if (type == "random_card_xp" || type == "random_card_level") {
        const std::string kind = type == "random_card_xp" ? valueAt(step, "card_type").asString() : "";
        const std::string card = cards->pickCardOfKind(kind);
        // Worked out for `checkOnly` too, as the answer depends on it; the copies are added only
        // on a real grant.
        checked = canRise(card);
        if (!checkOnly && checked) {
            cards->addCardAmount(card, type == "random_card_xp" ? valueAt(step, "xp").asInt() : nextLevelCopies(card));
            stored["card"] = card;
        }
    } else if (type == "unlock_card") {
        const std::string card = valueAt(step, "card").asString();
        if (cards->isCardUnlocked(card)) {
            // The card is owned already, so the step becomes a level for it. At its last level
            // both flags are false and the default reward takes over below.
            checked = upgraded = canRise(card);
            if (!checkOnly && checked) {
                // The record is rewritten from an unlock to a level, so that it tells what the
                // player got.
                stored["type"] = "random_card_level";
                stored["card"] = card;
                cards->addCardAmount(card, nextLevelCopies(card));
            }
        } else if (!checkOnly) {
            winCard(card);
            result["newCard"] = card;
        }
    } else if (type == "random_booster_pack" && !checkOnly) {
        // The type is drawn only on a grant and kept in the record, since the step itself gives
        // just the quantity.
        const std::string booster = randomBoosterType();
        GameBoosters::getInstance()->addBoosterQuantity(booster, valueAt(step, "qty").asInt(), "");
        stored["booster"] = booster;
    }
    if (!checkOnly) {
        // Reached when the card cannot rise, so nothing has been granted yet and the step pays
        // once. The record takes the default's type and quantity; the step's other keys stay in
        // it.
        if (!checked) {
            const std::string booster = randomBoosterType();
            GameBoosters::getInstance()->addBoosterQuantity(booster, valueAt(defaultReward_, "qty").asInt(), "");
            stored["type"] = valueAt(defaultReward_, "type");
            stored["booster"] = booster;
            stored["qty"] = valueAt(defaultReward_, "qty");
        }
        // Every grant is recorded, the default one included. Earlier grants at this threshold are
        // not looked up here: another call without `checkOnly` pays again and replaces the record.
        setTrophyReward(world, threshold, stored);
    }
    result["checked"] = checked;
    result["upgraded"] = upgraded;
    return result;
}

ValueMap GameChallenges::save() const {
    ValueMap section;
    for (size_t i = 0; i < kWorlds.size(); ++i) {
        ValueVector list;
        // Every world gets a list, even an empty one, with its ids in ascending order.
        for (const auto& [id, score] : results_[i]) {
            list.emplace_back(ValueMap{{"id", Value(id)}, {"score", Value(score)}});
        }
        section[kWorlds[i]] = list;
    }
    section["trophy_road"] = trophyRoad_;
    return section;
}

void GameChallenges::load(const ValueMap& section) {
    // Must come first: emplace below does not replace an id already present, so results left from
    // the previous slot would win over the loaded ones.
    reset();
    for (size_t i = 0; i < kWorlds.size(); ++i) {
        for (const Value& entry : vectorOf(valueAt(section, kWorlds[i]))) {
            const ValueMap& record = mapOf(entry);
            results_[i].emplace(valueAt(record, "id").asInt(), valueAt(record, "score").asInt());
        }
    }
    // A section without the key leaves the trophy road empty from the reset.
    if (isPresent(section, "trophy_road")) trophyRoad_ = mapOf(valueAt(section, "trophy_road"));
}

void GameChallenges::reset() {
    for (Results& results : results_) results.clear();
    trophyRoad_.clear();
}
