#pragma once

#include <functional>
#include <set>
#include <string>

#include "GameplayTestSupport.h"
#include "engine/base/Value.h"
#include "engine/base/ValueLookup.h"
#include "engine/platform/FileUtils.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/hud/GVLayerGUI.h"
#include "game/hud/MenuEndGame.h"
#include "game/meta/CardManager.h"
#include "game/meta/GameBoosters.h"
#include "game/meta/GameCampaign.h"
#include "game/meta/GameChallenges.h"
#include "game/meta/GameCurrencies.h"
#include "game/meta/GameDifficulty.h"
#include "game/meta/GameRewards.h"
#include "game/meta/GameWorlds.h"
#include "game/save/GameSave.h"
#include "game/screens/frontend/StageChests.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/focus/GVFocusController.h"
#include "tests/support/TempDir.h"

namespace played_stage_test {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

inline ValueMap bundleSettings(const char* name) { return engine::FileUtils::getInstance()->getValueMapFromFile(name); }

// A new player on the sample's settings, saved into a folder of the test's
// own, playing the sample's stages to their end; everything is put back
// afterwards.
class PlayedStageTest : public gameplay_test::SampleStageTest {
protected:
    void SetUp() override {
        SampleStageTest::SetUp();
        addWastelandStages();
        engine::FileUtils::getInstance()->setWritablePath(saves.str());
        savedCardSettings = cards->getSettings();
        savedCards = cards->save();
        savedCurrencies = currencies->save();
        savedCampaign = campaign->save();
        savedMissions = challenges->save();
        savedWorlds = worlds->getWorldsConfig();
        savedWorldsSection = worlds->save();
        savedStarsConfig = campaign->getStarsConfig();
        savedDifficulty = GameDifficulty::getInstance()->save();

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
    }
    void TearDown() override {
        leaveStage();
        // The stage's source stays installed after it; the plain scene left
        // running is a stage too.
        GameCampaign::setRunningStageSource(nullptr);
        GameBoosters::getInstance()->clearActiveBoosters(true);
        GameBoosters::getInstance()->setSettings({});
        GameRewards::getInstance()->setSettings({});
        GVFocusController::getInstance()->reset();
        stage_chests::take();
        GameDifficulty::getInstance()->load(savedDifficulty);
        challenges->load(savedMissions);
        // The selected world goes back with the list: a world of the
        // sample's selected here would outlive a list that no longer holds it.
        worlds->setWorldsConfig(savedWorlds);
        worlds->load(savedWorldsSection);
        campaign->setStarsConfig(savedStarsConfig);
        campaign->setPrizeSettings({});
        campaign->load(savedCampaign);
        currencies->load(savedCurrencies);
        cards->setSettings(savedCardSettings);
        cards->load(savedCards);
        engine::FileUtils::getInstance()->setWritablePath("");
        SampleStageTest::TearDown();
    }

    // Plays the first stage, won with `lives` left, until its end-of-stage
    // menu has recorded the win (`recorded`).
    void winFirstStage(const ValueMap& challenge, int lives, const std::function<bool()>& recorded) {
        winStage(1, challenge, lives, recorded);
    }
    // The same for wasteland stage `number`; `menu` is its end-of-stage menu.
    // No lives left: the last one is lost, and the stage with it. A
    // `recorded` that always holds stops at the frame the menu comes.
    void winStage(int number, const ValueMap& challenge, int lives, const std::function<bool()>& recorded) {
        ASSERT_NO_FATAL_FAILURE(playStage(number, challenge));
        endPlayedStage(lives, recorded);
    }
    // Plays the stage until its first frame is drawn.
    void playStage(int number, const ValueMap& challenge, const std::string& world = "wasteland") {
        leaveStage();
        menu = nullptr;
        GVUtils::seedRandom(7);
        stage = GVGameplayScene::createForStage(world, number, challenge);
        ASSERT_NE(stage, nullptr);
        stage->retain();
        director->replaceScene(stage);
        frames(1);
        ASSERT_NE(stage->getLayerGUI(), nullptr);
    }
    void endPlayedStage(int lives, const std::function<bool()>& recorded) {
        GVLayerGUI* gui = stage->getLayerGUI();
        if (lives > 0) {
            gui->addLives(lives - gui->getLives());
            stage->winStage();
        } else {
            gui->addLives(1 - gui->getLives());
            stage->updateLives(-1, 0.0f, false);
        }
        // The menu comes, then fills in once its cover has faded in.
        for (int frame = 0; frame < 120 && (menu == nullptr || !recorded()); ++frame) {
            frames(1);
            menu = dynamic_cast<MenuEndGame*>(gui->getChildByName("MenuEndGame"));
        }
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(recorded());
    }
    // The current slot as it is on disk.
    static ValueMap slotOnDisk() {
        GameSave* save = GameSave::getInstance();
        return save->readSlot(save->getCurrentSlot());
    }
    // The cards the menu shows taking a share of the win's copies.
    std::set<std::string> sharingCards() const {
        std::set<std::string> names;
        for (const auto& entry : menu->getUpgradeCards()) names.insert(entry.first);
        return names;
    }

    CardManager* cards = CardManager::getInstance();
    GameCurrencies* currencies = GameCurrencies::getInstance();
    GameCampaign* campaign = GameCampaign::getInstance();
    GameChallenges* challenges = GameChallenges::getInstance();
    GameWorlds* worlds = GameWorlds::getInstance();
    test::TempDir saves;
    MenuEndGame* menu = nullptr;
    ValueMap savedCardSettings, savedCards, savedCurrencies, savedCampaign, savedMissions, savedStarsConfig,
        savedDifficulty, savedWorldsSection;
    ValueVector savedWorlds;
};

}  // namespace played_stage_test
