// The sample's wasteland stages won through the end-of-stage menu: what a
// campaign win pays and to which cards, then a stage replayed as a mission.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "PlayedStageFixture.h"
#include "engine/base/Log.h"
#include "engine/base/ValueLookup.h"
#include "engine/platform/FileUtils.h"
#include "game/meta/GameNotifications.h"
#include "game/save/GameSave.h"
#include "game/screens/frontend/StageChests.h"
#include "game/services/AlertController.h"
#include "game/uikit/focus/GVFocusController.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using played_stage_test::bundleSettings;

class StageRewards : public played_stage_test::PlayedStageTest {};

TEST_F(StageRewards, AFirstWinPaysTheStageAndAMissionReplayRecordsItsMedal) {
    // The starting deck's six cards and the first stage's hero share the
    // stage's 120 XP: 17 copies each (120 / 7, the rest dropped); two of
    // them share the 20 extra copies. The two
    // wooden chests of stars 1 and 2 give 30 coins, 2 plutonium and 3
    // archer copies each; the stage adds 5 plutonium.
    std::vector<std::string> sharing;
    for (const Value& card : engine::vectorOf(engine::valueAt(cards->getSettings(), "deck"))) {
        if (!CardManager::isPlaceholder(card.asString())) sharing.push_back(card.asString());
    }
    sharing.push_back("card_epic_mad_marc");
    ASSERT_EQ(sharing.size(), 7u);
    struct Before {
        int copies, toMax;
    };
    std::map<std::string, Before> before;
    for (const std::string& card : sharing) before[card] = {cards->getTotalCopies(card), cards->getCopiesToMaxLevel(card)};

    ASSERT_NO_FATAL_FAILURE(winFirstStage({}, 7, [this] { return campaign->getStageStars("wasteland", 1) > 0; }));
    EXPECT_EQ(campaign->getStageStars("wasteland", 1), 2);
    EXPECT_EQ(currencies->getXp(), 120);
    EXPECT_EQ(currencies->getPlutonium(), 5 + 2 * 2);
    int extraCards = 0;
    int coinsForCopies = 0;
    for (const std::string& card : sharing) {
        SCOPED_TRACE(card);
        const int base = 17 + (card == "card_tower_archer" ? 6 : 0);
        const int gained = cards->getTotalCopies(card) - before[card].copies;
        // Copies past a card's last level are paid in coins.
        const bool extra = gained > std::min(base, before[card].toMax);
        const int granted = base + (extra ? 10 : 0);
        EXPECT_EQ(gained, std::min(granted, before[card].toMax));
        coinsForCopies += cards->getCopiesValueInCoins(card, granted - gained);
        extraCards += extra;
    }
    EXPECT_EQ(extraCards, 2);
    EXPECT_EQ(currencies->getCoins(), 2 * 30 + coinsForCopies);

    // The same stage as its first mission, at the current difficulty.
    const ValueMap mission = challenges->getWorldMissions("wasteland").front().asValueMap();
    ASSERT_EQ(engine::valueAt(mission, "stage").asInt(), 1);
    const int plutonium = currencies->getPlutonium();
    const int id = engine::valueAt(mission, "id").asInt();
    // What the mission's card hands the stage.
    ValueMap challenge = engine::valueAt(mission, "data").asValueMap();
    challenge["challenge_id"] = id;
    challenge["challenge_mode"] = engine::valueAt(mission, "mode");
    challenge["plutonium"] = engine::valueAt(mission, "plutonium");
    ASSERT_NO_FATAL_FAILURE(winFirstStage(challenge, 10, [this, id] { return challenges->getChallengeResult("wasteland", id) > 0; }));
    const int bit = GameChallenges::getDifficultyBit(GameDifficulty::getInstance()->getDifficulty());
    EXPECT_NE(bit, 0);
    EXPECT_EQ(challenges->getChallengeResult("wasteland", id), bit);
    EXPECT_EQ(currencies->getPlutonium(), plutonium + engine::valueAt(mission, "plutonium").asInt());
    EXPECT_EQ(campaign->getStageStars("wasteland", 1), 2) << "a mission leaves the campaign's stars";
}

// A win's copies go to the cards the hand was dealt: on the first stage the
// starting deck and the hero it lends, whatever the player holds; later the
// player's deck and hero, on the third stage with the harpooners it lends a
// player who has not won them. Placeholders and cards at their last level
// take no share.
TEST_F(StageRewards, TheCardsOfTheHandPlayedShareTheWin) {
    // The harpooners come with the first star won, so a new player has not
    // won them yet.
    ValueMap settings = cards->getSettings();
    settings["cards"].asValueMap()["tactic_harpooners"].asValueMap()["stars_needed"] = 1;
    cards->setSettings(settings);
    ASSERT_FALSE(cards->isCardUnlocked("tactic_harpooners"));
    const std::string maxed = "card_tower_archer";
    cards->load({{"cards", Value(ValueMap{{maxed, Value(ValueMap{{"level", Value(cards->getMaxLevel(maxed))},
                                                                 {"purchased", Value(1)}})}})}});
    cards->setDeck(ValueVector{Value(maxed), Value("card_tower_outpost"), Value("card_tower_locked"),
                               Value("card_unit_spearman"), Value("card_reinforcement_melee")});
    cards->setEquippedHero("card_hero_aster");
    const std::set<std::string> deck{"card_tower_outpost", "card_unit_spearman", "card_reinforcement_melee"};
    const auto with = [&deck](std::initializer_list<const char*> more) {
        std::set<std::string> names = deck;
        names.insert(more.begin(), more.end());
        return names;
    };
    struct Case {
        const char* name;
        int stage;
        std::set<std::string> sharing;
    };
    const Case cases[] = {
        {"the first stage", 1,
         {"card_tower_barracks", "card_unit_soldier", "card_squad_guards", "card_rain_of_fire",
          "card_tactic_cluster_strike", "card_epic_mad_marc"}},
        {"a later stage", 2, with({"card_hero_aster"})},
        {"the third stage", 3, with({"card_hero_aster", "tactic_harpooners"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        campaign->load({});
        ASSERT_NO_FATAL_FAILURE(winStage(c.stage, {}, 10, [this, &c] { return campaign->getStageStars("wasteland", c.stage) > 0; }));
        EXPECT_EQ(sharingCards(), c.sharing);
    }
}

// An XP booster switched on before a stage multiplies the XP its win pays.
TEST_F(StageRewards, TheXpBoosterOfTheStagePlayedMultipliesItsXp) {
    GameBoosters* boosters = GameBoosters::getInstance();
    boosters->setSettings(bundleSettings("boosters_settings.plist"));
    const float multiplier = boosters->getBoosterConfig("xp").at("xp_multiplier").asFloat();
    ASSERT_GT(multiplier, 1.0f);
    const float promised = campaign->getStageRewardsPreview("wasteland", 2).at("xp").asFloat();
    for (const bool boosted : {false, true}) {
        SCOPED_TRACE(boosted ? "the XP booster on" : "no booster");
        campaign->load({});
        currencies->load({});
        boosters->clearActiveBoosters(true);
        if (boosted) {
            boosters->addBoosterQuantity("xp", 1);
            ASSERT_EQ(boosters->setActiveBooster("xp", 1), 1);
        }
        ASSERT_NO_FATAL_FAILURE(winStage(2, {}, 10, [this] { return campaign->getStageStars("wasteland", 2) > 0; }));
        EXPECT_EQ(currencies->getXp(), static_cast<int>(promised * (boosted ? multiplier : 1.0f)));
        EXPECT_EQ(boosters->getBoosterQuantity("xp"), 0) << "the booster's unit is used";
    }
}

// The end of a stage records its result and then saves the slot, once,
// after the last record; nothing is written before the menu's cover has
// come in. What the slot holds is read back by the systems that saved it.
TEST_F(StageRewards, TheEndOfAStageIsSavedOnceAfterItsLastRecord) {
    GameDifficulty* difficulty = GameDifficulty::getInstance();
    const int bit = GameChallenges::getDifficultyBit(difficulty->getDifficulty());
    const int earlierBit = bit == 8 ? 4 : 8;
    // The first stage, whose first stars pay chests, and its mission.
    constexpr int kStage = 1;
    const ValueMap mission = challenges->getWorldMissions("wasteland").front().asValueMap();
    ASSERT_EQ(engine::valueAt(mission, "stage").asInt(), kStage);
    const int id = engine::valueAt(mission, "id").asInt();
    // What the mission's card hands the stage.
    ValueMap missionData = engine::valueAt(mission, "data").asValueMap();
    missionData["challenge_id"] = id;
    missionData["plutonium"] = engine::valueAt(mission, "plutonium");
    struct Case {
        const char* name;
        bool mission;
        int lives;
        // Losses on record, stars counted as missed, the mission's result,
        // the plutonium paid.
        int losses, missedStars, result, plutonium;
        bool starsWon;
    };
    // Won before, a mission pays its prize times the retry multiplier.
    const int retryPrize = static_cast<int>(challenges->getRetryMultiplier() * engine::valueAt(mission, "plutonium").asFloat());
    const Case cases[] = {
        {"a lost campaign stage", false, 0, 1, 3, 0, 0, false},
        {"a lost mission", true, 0, 1, 0, 0, 0, false},
        {"a won mission completed before", true, 6, 0, 0, earlierBit | bit, retryPrize, false},
        {"a won campaign stage", false, 10, 0, 0, 0, 0, true},
    };
    // The stars a loss misses count toward offering a harder game from the
    // first stage on, and are never cleared here.
    const ValueMap difficultySettings = difficulty->getSettings();
    difficulty->setSettings({{"dynamic_difficulty", Value(ValueMap{{"popup_increase_wasteland_minimum_stage", Value(1)}})}});
    // A first win brings the rating prompt 5 points nearer from the first stage on.
    GameNotifications* notifications = GameNotifications::getInstance();
    const ValueMap notificationSettings = notifications->getSettings();
    notifications->setSettings({{"rate_app_unlock_stage", Value(0)}, {"ratemepopup_firstwin_points", Value(5)}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        campaign->load({});
        currencies->load({});
        difficulty->load(savedDifficulty);
        challenges->load({});
        // No new card and no deck played yet.
        cards->load({{"used_decks", Value(ValueVector{})}});
        if (c.result != 0) challenges->setChallengeResult("wasteland", id, earlierBit);
        const int cleared = GameSave::getInstance()->getClearedStages();
        const int ratePoints = GameSave::getInstance()->getRatemePoints();
        ASSERT_NO_FATAL_FAILURE(playStage(kStage, c.mission ? missionData : ValueMap{}));
        stage->setNewCardsData(ValueMap{{"1", Value("tower_machinegunner")}});
        GameSave::getInstance()->setSavePending(true);
        GameSave::getInstance()->save();
        const ValueMap earlier = slotOnDisk();
        const std::string before = engine::valueAt(earlier, "rev_id").asString();
        ASSERT_FALSE(before.empty());

        endPlayedStage(c.lives, [] { return true; });
        ASSERT_FALSE(menu->isMenuCreated());
        EXPECT_EQ(engine::valueAt(slotOnDisk(), "rev_id").asString(), before) << "saved before the cover came in";
        for (int frame = 0; frame < 120 && !menu->isMenuCreated(); ++frame) frames(1);
        ASSERT_TRUE(menu->isMenuCreated());
        const ValueMap slot = slotOnDisk();
        const std::string saved = engine::valueAt(slot, "rev_id").asString();
        EXPECT_NE(saved, before) << "not saved";
        frames(30);
        EXPECT_EQ(engine::valueAt(slotOnDisk(), "rev_id").asString(), saved) << "saved once";

        // What the slot holds, taken back by the systems.
        campaign->load(engine::mapOf(engine::valueAt(slot, "campaign")));
        challenges->load(engine::mapOf(engine::valueAt(slot, "missions")));
        currencies->load(engine::mapOf(engine::valueAt(slot, "currencies")));
        difficulty->load(engine::mapOf(engine::valueAt(slot, "difficulty")));
        const ValueMap& losses = engine::mapOf(engine::valueAt(engine::mapOf(engine::valueAt(slot, "difficulty")),
                                                               "dynamic_difficulty_losses"));
        const ValueMap& inWorld = engine::mapOf(engine::valueAt(losses, "wasteland"));
        const std::string key = std::to_string(kStage);
        const Value& lossCount = c.mission ? engine::valueAt(engine::mapOf(engine::valueAt(engine::mapOf(engine::valueAt(inWorld, "challenges")), key)),
                                                             std::to_string(id))
                                           : engine::valueAt(inWorld, key);
        EXPECT_EQ(lossCount.asInt(), c.losses);
        EXPECT_EQ(difficulty->save().at("increase_difficulty_missed_stars").asInt() -
                      savedDifficulty.at("increase_difficulty_missed_stars").asInt(),
                  c.missedStars);
        EXPECT_EQ(challenges->getChallengeResult("wasteland", id), c.result);
        if (!c.starsWon) { EXPECT_EQ(currencies->getPlutonium(), c.plutonium); }
        EXPECT_EQ(campaign->getStageStars("wasteland", kStage) > 0, c.starsWon);
        const ValueMap& cardsSaved = engine::mapOf(engine::valueAt(slot, "cards"));
        EXPECT_EQ(engine::vectorOf(engine::valueAt(cardsSaved, "used_decks")).size(), 1u) << "the deck played";
        const ValueVector given{Value("tower_machinegunner")};
        EXPECT_EQ(engine::vectorOf(engine::valueAt(cardsSaved, "new_cards")) == given, c.starsWon);
        EXPECT_EQ(engine::vectorOf(engine::valueAt(cardsSaved, "auto_equip_cards")) == given, c.starsWon);
        EXPECT_EQ(engine::valueAt(slot, "cleared_stages").asInt(), cleared + (c.starsWon ? 1 : 0));
        EXPECT_EQ(engine::valueAt(slot, "rateme_points").asInt(), ratePoints + (c.starsWon ? 5 : 0));
        // The chests of the stars won wait for the map.
        EXPECT_EQ(stage_chests::take().size(), c.starsWon ? static_cast<size_t>(campaign->getStageStars("wasteland", kStage)) : 0u);
        GVFocusController::getInstance()->reset();
    }
    notifications->setSettings(notificationSettings);
    difficulty->setSettings(difficultySettings);
    GameSave::getInstance()->setRatemePoints(0);
}

std::vector<std::string>* gEndLog = nullptr;

// A victory whose save could not be written is not logged as saved: the
// player is told, and the change stays pending for the next save.
TEST_F(StageRewards, AVictoryWhoseSaveFailedIsNotLoggedAsSavedAndThePlayerIsTold) {
    // A folder path through a plain file: nothing can be written under it.
    const std::string blocked = saves.write("blocked", "") + "/";
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "the save fails" : "the save is written");
        campaign->load({});
        AlertController::getInstance()->clearPendingAlert();
        ASSERT_NO_FATAL_FAILURE(playStage(2, {}));
        if (fails) engine::FileUtils::getInstance()->setWritablePath(blocked);
        std::vector<std::string> lines;
        gEndLog = &lines;
        engine::setLogForwarder([](const char* line) { gEndLog->emplace_back(line); });
        endPlayedStage(10, [this] { return menu != nullptr && menu->isMenuCreated(); });
        engine::setLogForwarder(nullptr);
        gEndLog = nullptr;
        engine::FileUtils::getInstance()->setWritablePath(saves.str());
        const auto said = [&lines](const std::string& text) {
            return std::any_of(lines.begin(), lines.end(), [&text](const std::string& line) {
                return line.find(text) != std::string::npos;
            });
        };
        EXPECT_EQ(said("MenuEndGame: the victory is saved"), !fails);
        EXPECT_EQ(said("MenuEndGame: the victory is not saved yet"), fails);
        EXPECT_EQ(GameSave::getInstance()->isSavePending(), fails);
        const AlertController* alerts = AlertController::getInstance();
        ASSERT_EQ(alerts->hasPendingAlert(), fails);
        if (fails) { EXPECT_EQ(engine::valueAt(alerts->getPendingAlert(), "text_key").asString(), "SAVE_FAILED_MESSAGE"); }
        // Written at the next save, once the folder takes it again.
        GameSave::getInstance()->save();
        EXPECT_FALSE(GameSave::getInstance()->isSavePending());
        AlertController::getInstance()->clearPendingAlert();
        GVFocusController::getInstance()->reset();
    }
}

}  // namespace
