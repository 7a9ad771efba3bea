/*
 * Runs the rewards menu through its ways of opening: a list of rewards that goes straight to the
 * recap, a single chest opened tap by tap, and a pack of chests opened in turn before one recap.
 * Tests build reward maps with cards(), add the menu with show(), and move it on with tap(), run()
 * and runUntil(), reading its state and its nodes' labels at each step. Where leaving or the world
 * matters, onStage() has to come before show(), because it replaces the scene the menu is added to
 * and installs the host that records exits.
 */
#include "game/screens/popups/UIMapRewardsMenu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/2d/ActionManager.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/platform/FileUtils.h"
#include "engine/text/Label.h"
#include "game/meta/CardManager.h"
#include "game/meta/GameCampaign.h"
#include "game/meta/GameWorlds.h"
#include "game/screens/GVMenuObject.h"
#include "game/screens/popups/RewardsArt.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVExoSkeletonData.h"
#include "game/uikit/GVExoSkeletonDataCache.h"
#include "game/uikit/GVExoSkeletonNode.h"
#include "tests/game/screens/ScreensTestSupport.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;
using State = RewardMenuState;

constexpr const char* kRare = "card_squad_guards";
constexpr const char* kCommon = "card_tower_archer";

// Builds the card list in the shape the reward maps use, one map per card with its type, amount
// and new flag. The order is kept, and the single chest test relies on it for the order in which
// cards land.
Value cards(std::vector<std::tuple<std::string, int, bool>> list) {
    ValueVector out;
    for (const auto& [type, amount, isNew] : list) {
        out.push_back(Value(ValueMap{{"type", Value(type)}, {"amount", Value(amount)}, {"new", Value(isNew)}}));
    }
    return Value(out);
}

// Cards read "x5" and currencies "+50". A missing node or label gives an empty string, so a check
// fails with a readable difference instead of crashing.
std::string amountOf(engine::Node* card) {
    auto* label = card != nullptr ? dynamic_cast<engine::Label*>(card->getChildByName("amount")) : nullptr;
    return label != nullptr ? label->getString() : "";
}

// A stage as the recap sees it.
class RecordingStage : public RewardsStageHost {
public:
    int getStageIndex() const override { return stage; }
    std::string getWorldKey() const override { return world; }
    // Keeps the parameters of each exit instead of changing scenes, so a test can count exits and
    // look at what was passed.
    void exitToMap(const ValueMap& params) override { exits.push_back(params); }
    engine::Node* getHudLayer() const override { return hud; }

    int stage = 1;
    std::string world = "wasteland";
    engine::Node* hud = nullptr;
    std::vector<ValueMap> exits;
};

class UIMapRewardsMenuTest : public test::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        addFrames({{"rewards_popup_button_exit.png", 0, 0, 300, 90}});
        // The value of gold copies in coins is asked of CardManager, which gets the bundle's card
        // settings here.
        CardManager::getInstance()->setSettings(
            engine::FileUtils::getInstance()->getValueMapFromFile("card_settings.plist"));
        updates = director->getEventDispatcher()->addCustomEventListener(
            "update_currencies", [this](engine::EventCustom*) { ++currencyUpdates; });
    }
    void TearDown() override {
        // The listener and the host finder both capture this fixture, so neither may stay
        // registered once the test is over.
        director->getEventDispatcher()->removeEventListener(updates);
        UIMapRewardsMenu::setHostFinder(nullptr);
        // Worlds and campaign are shared by all tests in the process, and one test here fills
        // both, so they are emptied again.
        GameWorlds::getInstance()->setWorldsConfig({});
        GameWorlds::getInstance()->reset();
        GameCampaign::getInstance()->reset();
        // The skeletons' pictures go with the textures.
        RewardsArt::unload();
        ScreensTest::TearDown();
    }

    UIMapRewardsMenu* show(UIMapRewardsMenu* menu) {
        if (menu == nullptr) return nullptr;
        keep(menu);
        // The highest possible int as z-order puts the menu above whatever else the scene holds.
        scene->addChild(menu, 2147483647);
        return menu;
    }
    // Runs frames until the menu waits in `state` (or `limit` seconds pass).
    bool runUntil(UIMapRewardsMenu* menu, State state, float limit = 3) {
        // The state is looked at before each frame, so a menu already in the wanted state uses up
        // no time. The last line looks once more after the final frame.
        for (float t = 0; t < limit; t += 1.0f / 60) {
            if (menu->getState() == state) return true;
            frame();
        }
        return menu->getState() == state;
    }
    // Goes straight to the menu's handler, without a position or the event dispatcher, so taps do
    // not depend on where things are on the screen.
    void tap(UIMapRewardsMenu* menu) { menu->onTouchEnded(nullptr, nullptr); }
    // Follows a stage in a stand-in scene named "stage".
    RecordingStage* onStage() {
        auto* stageScene = test::StandInScene::create("stage");
        director->replaceScene(stageScene);
        frame();
        // From here on show() adds menus to the stage scene.
        scene = stageScene;
        stage.hud = stageScene;
        UIMapRewardsMenu::setHostFinder([this](engine::Scene* running) -> RewardsStageHost* {
            return running->getName() == "stage" ? &stage : nullptr;
        });
        return &stage;
    }

    RecordingStage stage;
    engine::EventListenerCustom* updates = nullptr;
    int currencyUpdates = 0;
};

TEST_F(UIMapRewardsMenuTest, AListMergesItsRewardsAndTurnsGoldCopiesIntoCoins) {
    onStage();
    // The two entries of the same card merge into 3 + 2 = 5 and stay marked as new because one of
    // them is. The gold copies are kept in a list of their own. Coins of 0 are left out, but
    // plutonium of 0 gets its entry.
    const ValueVector rewards = {
        Value(ValueMap{{"cards", cards({{kRare, 3, true}})}, {"coins", Value(0)}, {"plutonium", Value(0)},
                       {"cardsGold", cards({{kRare, 2, false}})}}),
        Value(ValueMap{{"cards", cards({{kRare, 2, false}})}, {"chest_type", Value("wood")}}),
    };
    UIMapRewardsMenu* menu = show(UIMapRewardsMenu::create(rewards, false));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->getRecapList().size(), 2u) << "coins of 0 are not shown";
    EXPECT_EQ(menu->getRecapList()[0].type, kRare);
    EXPECT_EQ(menu->getRecapList()[0].amount, 5);
    EXPECT_TRUE(menu->getRecapList()[0].isNew);
    EXPECT_EQ(menu->getRecapList()[1].type, "plutonium");
    ASSERT_EQ(menu->getGoldRecapList().size(), 1u);
    ASSERT_NE(menu->getChest(), nullptr) << "the second reward's chest is made";
    GVExoSkeletonNode* chest = menu->getChest()->getExoSkeleton();
    ASSERT_NE(chest, nullptr);

    run(0.35f);
    EXPECT_FLOAT_EQ(chest->getOpacityFactor(), 0.0f) << "list mode opens no chest: it is never seen";
    // Two recap entries and the gold card, which comes after them and still shows its number of
    // copies.
    ASSERT_EQ(menu->getRecapNodes().size(), 3u);
    EXPECT_EQ(amountOf(menu->getRecapNodes()[0]), "x5");
    EXPECT_EQ(amountOf(menu->getRecapNodes()[1]), "+0");
    // The menu drops this card when the coins take its place, so the test holds on to it to
    // examine it afterwards.
    engine::Node* goldCard = keep(menu->getRecapNodes()[2]);
    EXPECT_EQ(amountOf(goldCard), "x2");
    // The third card lands 0.45 s + 0.3 s after the page starts.
    run(0.8f);
    ASSERT_EQ(menu->getRecapNodes().size(), 3u);
    // The coins take over the gold card's slot, so the number of nodes stays at three.
    engine::Node* coins = menu->getRecapNodes()[2];
    ASSERT_NE(coins, goldCard);
    engine::Node* icon = goldCard->getChildByName("icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_GT(icon->getActionManager()->getNumberOfRunningActionsInTarget(icon), 0u) << "the icon whitens with its card";
    const int value = CardManager::getInstance()->getCopiesValueInCoins(kRare, 2);
    EXPECT_EQ(amountOf(coins), "+" + std::to_string(value));
    EXPECT_FALSE(coins->isVisible());
    // Hidden and already 1.12 times its final scale, 1.68 instead of 1.5, so that it can appear
    // large and then settle.
    EXPECT_NEAR(coins->getScale(), 1.5f * 1.12f, 1e-3);
    run(0.45f);
    EXPECT_TRUE(coins->isVisible());
    run(1.0f);
    EXPECT_NEAR(coins->getScale(), 1.5f, 1e-3);
    EXPECT_EQ(goldCard->getParent(), nullptr) << "the gold card went away";
}

TEST_F(UIMapRewardsMenuTest, ASingleChestLandsItsCardsTapByTapThenTheRecap) {
    const ValueMap reward{{"chest_type", Value("levelrewards")},
                          {"cards", cards({{kRare, 4, false}, {kCommon, 1, true}})},
                          {"coins", Value(50)}};
    UIMapRewardsMenu* menu = show(UIMapRewardsMenu::create(reward));
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->getChest(), nullptr);
    ASSERT_NE(menu->getChest()->getExoSkeleton(), nullptr);
    EXPECT_EQ(menu->getChest()->getExoSkeleton()->getData()->getAsset(),
              GVExoSkeletonDataCache::getInstance()->find("ammo_crate"));
    run(0.25f);
    EXPECT_EQ(menu->getState(), State::Busy);
    // The chest is still arriving. This tap must be lost, not saved up to open the chest later.
    tap(menu);
    EXPECT_EQ(menu->getCardHolder(), nullptr) << "a tap before the chest waits does nothing";
    ASSERT_TRUE(runUntil(menu, State::ChestWaiting));

    std::vector<std::string> landed;
    // Two cards and the coins, one per tap, with the coins last. The tap that asks for the next
    // card is the one that starts each round.
    for (int card = 0; card < 3; ++card) {
        tap(menu);
        ASSERT_NE(menu->getCardHolder(), nullptr);
        EXPECT_EQ(menu->getState(), State::Busy);
        EXPECT_EQ(menu->getCardHolder()->getPosition(),
                  Vec2(UIMapRewardsMenu::kWidth / 2 - 150, UIMapRewardsMenu::kHeight / 2 + 20));
        landed.push_back(amountOf(menu->getChestCard()));
        engine::Node* holder = menu->getCardHolder();
        frame();
        // One frame after the landing began, a second tap must not skip the card. The holder
        // staying the same object shows that no new card was started.
        tap(menu);
        EXPECT_EQ(menu->getCardHolder(), holder) << "a tap in the landing's first 0.066 s does nothing";
        ASSERT_TRUE(runUntil(menu, State::CardShown, 0.2f));
    }
    EXPECT_EQ(landed, (std::vector<std::string>{"x4", "x1", "+50"}));
    // There is nothing left in the chest, so this tap drops it and starts the recap.
    tap(menu);
    EXPECT_EQ(menu->getChest(), nullptr);
    run(0.3f);
    EXPECT_EQ(menu->getRecapNodes().size(), 3u);
    // The card object still exists, so the check is on its parent, which has to be hidden by now.
    ASSERT_NE(menu->getChestCard(), nullptr);
    EXPECT_FALSE(menu->getChestCard()->getParent()->isVisible())
        << "the chest's last card leaves with its end animation instead of staying behind the recap";
    tap(menu);
    EXPECT_EQ(menu->getState(), State::Busy) << "taps during the recap do nothing";
}

// Every chest the bundle's stages and victory bonus open is one the menu
// shows: a name outside its chest table opens with no chest and no rattle.
TEST_F(UIMapRewardsMenuTest, EveryChestTheBundleGrantsOpensWithAChest) {
    auto* files = engine::FileUtils::getInstance();
    std::vector<std::string> types;
    const ValueMap meta = files->getValueMapFromFile("metagame_settings.plist");
    for (const Value& world : meta.at("worlds").asValueVector()) {
        const ValueMap& entry = world.asValueMap();
        // Both level_rewards and chests are optional, so worlds and stages without them are passed
        // over. Chest types that occur several times are kept and tested each time.
        if (entry.count("level_rewards") == 0) continue;
        for (const Value& stageRewards : entry.at("level_rewards").asValueVector()) {
            const ValueMap& rewards = stageRewards.asValueMap();
            if (rewards.count("chests") == 0) continue;
            for (const Value& chest : rewards.at("chests").asValueVector()) types.push_back(chest.asString());
        }
    }
    const ValueMap bonus = files->getValueMapFromFile("victory_bonus_settings.plist");
    for (const Value& reward : bonus.at("rewards").asValueVector()) {
        const ValueMap& entry = reward.asValueMap();
        if (entry.at("type").asString() == "chest") types.push_back(entry.at("chest_type").asString());
    }
    // Without this the loop below would pass without testing anything if the settings no longer
    // yielded a chest.
    ASSERT_FALSE(types.empty());
    // The table maps chest names to their settings, so a granted name has to be one of its keys.
    const ValueMap chests = files->getValueMapFromFile("rewards_settings.plist").at("chests").asValueMap();
    for (const std::string& type : types) {
        EXPECT_EQ(chests.count(type), 1u) << type << " is not a chest of the rewards settings";
        UIMapRewardsMenu* menu = show(UIMapRewardsMenu::create(ValueMap{{"chest_type", Value(type)}}));
        ASSERT_NE(menu, nullptr);
        EXPECT_NE(menu->getChest(), nullptr) << type << " opens with no chest";
        menu->removeFromParent();
    }
}

TEST_F(UIMapRewardsMenuTest, APackOpensItsChestsInTurnOneSecondApart) {
    // The chests hold 1, 2 and 3 copies of the same card, so the number on a card tells which
    // chest it came from.
    ValueVector chests;
    for (int i = 0; i < 3; ++i) {
        chests.push_back(Value(ValueMap{{"chest_type", Value("wood")},
                                        {"cards", cards({{kCommon, i + 1, false}})},
                                        {"coins", Value(0)}}));
    }
    // The pack's own card entry carries the total, 1 + 2 + 3 = 6, which the recap shows as a
    // single entry.
    const ValueMap reward{{"show_separeted_chests", Value(true)}, {"chest_type", Value("shop1")},
                          {"chests_rewards", Value(chests)}, {"cards", cards({{kCommon, 6, false}})}};
    UIMapRewardsMenu* menu = show(UIMapRewardsMenu::create(reward));
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isPackMode());
    ASSERT_EQ(menu->getRecapList().size(), 1u) << "the recap holds the pack's totals";
    for (int chest = 0; chest < 3; ++chest) {
        SCOPED_TRACE(chest);
        ASSERT_TRUE(runUntil(menu, State::ChestWaiting));
        EXPECT_EQ(menu->getChestIndex(), chest);
        tap(menu);
        ASSERT_TRUE(runUntil(menu, State::CardShown, 0.2f));
        EXPECT_EQ(amountOf(menu->getChestCard()), "x" + std::to_string(chest + 1));
        // Coins of 0 still land as a card while a chest is being emptied, although the recap
        // leaves them out, so each chest here needs this extra tap.
        tap(menu);  // the coins card of 0
        ASSERT_TRUE(runUntil(menu, State::CardShown, 0.2f));
        EXPECT_EQ(amountOf(menu->getChestCard()), "+0");
        tap(menu);
        // After the last chest comes the recap and not another wait.
        if (chest == 2) break;
        // Just short of the 1.0 s pause, so a chest that comes too early would be noticed.
        run(0.95f);
        EXPECT_EQ(menu->getState(), State::Busy) << "the next chest waits 1.0 s";
    }
    run(0.3f);
    ASSERT_EQ(menu->getRecapNodes().size(), 1u);
    EXPECT_EQ(amountOf(menu->getRecapNodes()[0]), "x6");
}

TEST_F(UIMapRewardsMenuTest, ChestsWithoutArtOrContentsStillReachTheRecap) {
    struct Case {
        const char* name;
        ValueMap reward;
        bool cardsFirst;
    };
    // In the first case no chest can be made, so the cards start by themselves and land in the
    // centre. The other two wait for a tap on the chest, and the empty one then has no cards to
    // show.
    const std::vector<Case> cases = {
        {"a chest type the table lacks", ValueMap{{"chest_type", Value("golden")}, {"coins", Value(5)}}, true},
        {"an empty chest", ValueMap{{"chest_type", Value("wood")}}, false},
        {"a pack without chests is one chest",
         ValueMap{{"show_separeted_chests", Value(true)}, {"chest_type", Value("wood")}, {"coins", Value(5)}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UIMapRewardsMenu* menu = show(UIMapRewardsMenu::create(c.reward));
        ASSERT_NE(menu, nullptr);
        EXPECT_FALSE(menu->isPackMode());
        if (c.cardsFirst) {
            ASSERT_TRUE(runUntil(menu, State::CardShown));
            EXPECT_EQ(menu->getChest(), nullptr);
            EXPECT_EQ(menu->getCardHolder()->getPosition().x, UIMapRewardsMenu::kWidth / 2) << "centred";
        } else {
            ASSERT_TRUE(runUntil(menu, State::ChestWaiting));
            tap(menu);
        }
        while (runUntil(menu, State::CardShown, 0.2f)) tap(menu);
        // Time for the recap to put up its nodes. For the empty chest both counts below are 0, so
        // getting this far is what that case tests.
        run(0.3f);
        EXPECT_EQ(menu->getRecapNodes().size(), menu->getRecapList().size());
        menu->removeFromParent();
    }
}

TEST_F(UIMapRewardsMenuTest, SixteenEntriesTakeTwoPagesAndLeavingPostsOneUpdate) {
    RecordingStage* host = onStage();
    host->world = "wasteland";
    host->stage = 20;
    ValueVector rewards;
    for (int i = 0; i < 16; ++i) {
        // Sixteen different card types, because equal ones would merge into one entry and fit on a
        // single page.
        rewards.push_back(Value(ValueMap{{"cards", cards({{"card_" + std::to_string(i), 1, false}})}}));
    }
    UIMapRewardsMenu* menu = show(UIMapRewardsMenu::create(rewards, true));
    ASSERT_NE(menu, nullptr);
    run(0.35f);
    ASSERT_EQ(menu->getRecapNodes().size(), 15u);
    // Index 4 ends the first row and index 14 the third. Four gaps across 400 put the columns 100
    // apart, and two gaps down 240 put the rows 120 apart.
    const Vec2 first = menu->getRecapNodes()[0]->getPosition();
    EXPECT_EQ(menu->getRecapNodes()[4]->getPosition(), first + Vec2(400, 0)) << "five columns";
    EXPECT_EQ(menu->getRecapNodes()[14]->getPosition(), first + Vec2(400, -240)) << "three rows";
    run(3.5f);
    ASSERT_TRUE(menu->getNextButton()->isEnabled());
    EXPECT_FALSE(menu->getExitButton()->isEnabled());
    // With a page still to come the exit button is disabled, and hide() has to respect that too.
    menu->hide();
    EXPECT_EQ(currencyUpdates, 0) << "no leaving before the exit button";

    menu->onNextButton(menu->getNextButton(), static_cast<int>(engine::ui::Widget::TouchEventType::ENDED));
    // The second press arrives while the page is already turning and must not skip ahead or start
    // another turn.
    menu->onNextButton(menu->getNextButton(), static_cast<int>(engine::ui::Widget::TouchEventType::ENDED));
    run(4.1f);
    // The old page is gone but the new one is not up yet. It appears within the next 0.2 s, so
    // turning takes between 4.1 and 4.3 s.
    EXPECT_TRUE(menu->getRecapNodes().empty());
    run(0.2f);
    ASSERT_EQ(menu->getRecapNodes().size(), 1u) << "one tap, one page";
    engine::Node* last = menu->getRecapNodes()[0];
    EXPECT_EQ(amountOf(last), "x1");
    run(1.0f);
    EXPECT_NEAR(last->getScale(), 1.5f, 1e-3);
    ASSERT_TRUE(menu->getExitButton()->isEnabled());

    menu->onExitButton(menu->getExitButton(), static_cast<int>(engine::ui::Widget::TouchEventType::ENDED));
    // Leaving twice must still send one currency update and one exit to the stage.
    menu->hide();
    EXPECT_EQ(currencyUpdates, 1);
    ASSERT_EQ(host->exits.size(), 1u);
    EXPECT_EQ(host->exits[0].at("level").asInt(), 20);
    EXPECT_TRUE(host->exits[0].at("recently_win").asBool());
}

TEST_F(UIMapRewardsMenuTest, AFirstWinOfTheWorldsLastStageOpensTheWorldSelection) {
    RecordingStage* host = onStage();
    struct Case {
        const char* name;
        const char* world;
        int stage;
        bool firstWin;
        bool toSelection;
    };
    const std::vector<Case> cases = {
        {"first win of wasteland 20", "wasteland", 20, true, true},
        {"a replay of wasteland 20", "wasteland", 20, false, false},
        {"another stage", "wasteland", 19, true, false},
        {"swamp 15 with two worlds open", "swamp", 15, true, false},
    };
    // Stage 1 of the first world opens the second.
    const ValueVector flags{Value(ValueMap{{"unlock_world", Value("swamp")}})};
    // The stage's flags sit at index 0 of the world's list and name the world that winning it
    // opens.
    GameWorlds::getInstance()->setWorldsConfig(
        ValueVector{Value(ValueMap{{"key", Value("wasteland")}, {"map", Value(ValueMap{{"flags", Value(flags)}})}}),
                    Value(ValueMap{{"key", Value("swamp")}})});
    // One star on stage 1 counts as a win, so both worlds are open. The assert below makes sure of
    // it, since the swamp case depends on it.
    GameCampaign::getInstance()->load({{"levels", Value(ValueVector{Value(ValueMap{
                                                      {"level_world", Value("wasteland")},
                                                      {"level_index", Value(1)},
                                                      {"stars", Value(1)}})})}});
    ASSERT_EQ(GameWorlds::getInstance()->getUnlockedWorlds().size(), 2u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host->world = c.world;
        host->stage = c.stage;
        // One host serves all the cases, so exits of the previous one would spoil the count.
        host->exits.clear();
        UIMapRewardsMenu* menu = show(UIMapRewardsMenu::create(ValueVector{Value(ValueMap{{"coins", Value(5)}})}, c.firstWin));
        ASSERT_NE(menu, nullptr);
        // A single coins entry fills one page, so the exit button is ready after this short time
        // without any page to turn.
        run(0.9f);
        ASSERT_TRUE(menu->getExitButton()->isEnabled());
        menu->hide();
        ASSERT_EQ(host->exits.size(), 1u);
        const ValueMap& params = host->exits[0];
        EXPECT_EQ(params.count("menu") != 0, c.toSelection);
        // A normal exit passes two parameters, and going to the world selection adds "menu" as a
        // third.
        EXPECT_EQ(params.size(), c.toSelection ? 3u : 2u);
        menu->removeFromParent();
    }
}

}  // namespace
