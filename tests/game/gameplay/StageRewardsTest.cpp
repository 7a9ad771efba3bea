// The sample's first wasteland stage won through the end-of-stage menu:
// what the campaign win pays, then the same stage replayed as a mission.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "GameplayTestSupport.h"
#include "engine/base/ValueLookup.h"
#include "engine/platform/FileUtils.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/hud/EndStageServices.h"
#include "game/hud/GVLayerGUI.h"
#include "game/meta/CardManager.h"
#include "game/meta/GameCampaign.h"
#include "game/meta/GameChallenges.h"
#include "game/meta/GameCurrencies.h"
#include "game/meta/GameDifficulty.h"
#include "game/meta/GameRewards.h"
#include "game/meta/GameWorlds.h"
#include "game/uikit/GVUtils.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// The menu records into the meta-game systems but writes no slot.
class NoSaveServices : public EndStageServices {
public:
    void save() override {}
    bool hasMainBoosterAvailable() override { return false; }
};

ValueMap bundleSettings(const char* name) { return engine::FileUtils::getInstance()->getValueMapFromFile(name); }

// A new player on the sample's settings; everything is put back afterwards.
class StageRewards : public gameplay_test::SampleStageTest {
protected:
    void SetUp() override {
        SampleStageTest::SetUp();
        addWastelandStages();
        savedCardSettings = cards->getSettings();
        savedCards = cards->save();
        savedCurrencies = currencies->save();
        savedCampaign = campaign->save();
        savedMissions = challenges->save();
        savedWorlds = worlds->getWorldsConfig();
        savedStarsConfig = campaign->getStarsConfig();

        const ValueMap metagame = bundleSettings("metagame_settings.plist");
        cards->setSettings(bundleSettings("card_settings.plist"));
        cards->resetCollection();
        worlds->setWorldsConfig(engine::vectorOf(engine::valueAt(metagame, "worlds")));
        campaign->setStarsConfig(engine::mapOf(engine::valueAt(metagame, "stars_config")));
        campaign->setPrizeSettings(metagame);
        campaign->load({});
        currencies->load({});
        challenges->setSettings(bundleSettings("challenges_settings.plist"));
        challenges->load({});
        GameRewards::getInstance()->setSettings(bundleSettings("rewards_settings.plist"));
        EndStageServices::install(&services);
    }
    void TearDown() override {
        leaveStage();
        EndStageServices::install(nullptr);
        GameCampaign::setRunningStageSource(nullptr);
        GameRewards::getInstance()->setSettings({});
        challenges->load(savedMissions);
        worlds->setWorldsConfig(savedWorlds);
        campaign->setStarsConfig(savedStarsConfig);
        campaign->setPrizeSettings({});
        campaign->load(savedCampaign);
        currencies->load(savedCurrencies);
        cards->setSettings(savedCardSettings);
        cards->load(savedCards);
        SampleStageTest::TearDown();
    }

    // Plays the first stage, won with `lives` left, until its end-of-stage
    // menu has recorded the win (`recorded`).
    void winFirstStage(const ValueMap& challenge, int lives, const std::function<bool()>& recorded) {
        leaveStage();
        GVUtils::seedRandom(7);
        stage = GVGameplayScene::createForStage("wasteland", 1, challenge);
        ASSERT_NE(stage, nullptr);
        stage->retain();
        director->replaceScene(stage);
        frames(1);
        GVLayerGUI* gui = stage->getLayerGUI();
        ASSERT_NE(gui, nullptr);
        gui->addLives(lives - gui->getLives());
        stage->winStage();
        // The menu fills in once its cover has faded in.
        for (int frame = 0; frame < 120 && !recorded(); ++frame) frames(1);
        ASSERT_NE(gui->getChildByName("MenuEndGame"), nullptr);
        ASSERT_TRUE(recorded());
    }

    CardManager* cards = CardManager::getInstance();
    GameCurrencies* currencies = GameCurrencies::getInstance();
    GameCampaign* campaign = GameCampaign::getInstance();
    GameChallenges* challenges = GameChallenges::getInstance();
    GameWorlds* worlds = GameWorlds::getInstance();
    NoSaveServices services;
    ValueMap savedCardSettings, savedCards, savedCurrencies, savedCampaign, savedMissions, savedStarsConfig;
    ValueVector savedWorlds;
};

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

}  // namespace
