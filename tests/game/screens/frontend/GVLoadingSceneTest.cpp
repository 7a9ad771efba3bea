/*
 * A recorder takes the place of the real asset loading while the loading scene is stepped frame by
 * frame. Each load or unload goes to the fixture's call list, destination factories hand back
 * prepared scenes, and the tests compare the list, the progress bar and the running scene with
 * fixed expectations. The registry of groups, the cards and the worlds are singletons that the
 * loading reads, so a test fills them before it starts the scene. SetUp and TearDown clear them,
 * because one leftover group or deck would change the next test's list. The last test reaches the
 * scene through the door layer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/meta/CardManager.h"
#include "game/meta/GameWorlds.h"
#include "game/screens/QMCoverLayer.h"
#include "game/screens/frontend/GVLoadingLayer.h"
#include "game/screens/frontend/GVLoadingScene.h"
#include "game/screens/frontend/MainMenu.h"
#include "game/settings/GameSettings.h"
#include "game/uikit/GVAssetGroups.h"
#include "tests/game/screens/ScreensTestSupport.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// What one loading step did to one asset group.
struct GroupCall {
    // True for a load, false for an unload.
    bool load;
    std::string plist;
    std::string key;  // "asset_key", else "group_key"

    // Compares member by member, which lets the tests check a whole vector of calls at once, order
    // included.
    bool operator==(const GroupCall&) const = default;
};

class LoadingSceneTest : public test::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        // The action is static and captures this fixture, so TearDown has to clear it before the
        // fixture is destroyed.
        GVLoadingScene::setGroupAction([this](bool load, const ValueMap& record) {
            // Runs before the call is recorded: a hook that finds the list empty knows that it
            // stands before the very first group.
            if (beforeCall) beforeCall();
            const std::string asset = record.at("asset_key").asString();
            calls.push_back({load, record.at("plist").asString(),
                             asset.empty() ? record.at("group_key").asString() : asset});
            // Runs after the call is recorded, so the list's size inside the hook already counts
            // the group being loaded. Unloads do not reach this hook.
            if (load && onLoad) onLoad();
        });
        GVAssetGroups::getInstance()->getGroups().clear();
        GVAssetGroups::getInstance()->resetCurrentGroup();
        CardManager::getInstance()->setSettings({});
        CardManager::getInstance()->resetCollection();
        GameWorlds::getInstance()->reset();
        // The world's key ends up in group names: the map tests expect "map_wasteland" from it.
        GameWorlds::getInstance()->setWorldsConfig(
            ValueVector{Value(ValueMap{{"key", Value("wasteland")}})});
    }
    void TearDown() override {
        GVLoadingScene::setGroupAction(nullptr);
        // The factories are static too and hold pointers or references to a test's locals, which
        // are gone by now.
        GVLoadingScene::setDestinationFactory(kSceneMap, nullptr);
        GVLoadingScene::setDestinationFactory(kSceneGameplay, nullptr);
        GVAssetGroups::getInstance()->getGroups().clear();
        CardManager::getInstance()->setSettings({});
        CardManager::getInstance()->resetCollection();
        GameWorlds::getInstance()->reset();
        GameWorlds::getInstance()->setWorldsConfig({});
        ScreensTest::TearDown();
    }

    // Starts a loading scene as the running scene.
    GVLoadingScene* startLoading(int from, int to, const ValueMap& params = {}) {
        GVLoadingScene* loading = GVLoadingScene::create(from, to, params);
        // A failed creation goes back to the caller as null, before the director is touched.
        if (loading == nullptr) return nullptr;
        director->replaceScene(loading);
        frame();
        return loading;
    }
    // Frames until the loading scene has gone, at most `limit`.
    void finish(int limit = 200) {
        // The cast fails as soon as another scene runs, which ends the loop. The limit keeps a
        // stuck scene from hanging the run, so callers still have to check which scene is running
        // afterwards.
        for (int i = 0; i < limit && dynamic_cast<GVLoadingScene*>(running()) != nullptr; ++i) {
            frame();
        }
    }
    // Parameters of a gameplay change. Without a third argument the challenge data is an empty
    // map, which stands for an ordinary stage.
    static ValueMap stage(const char* world, int level, ValueMap challenge = {}) {
        return ValueMap{{"world", Value(world)},
                        {"level", Value(level)},
                        {"challenge_data", Value(std::move(challenge))}};
    }
    // Reduces group records to short names. A record with an asset key gives that key alone; one
    // without gives its group and group key, so group "cards" with key "card_x" reads
    // "cards/card_x".
    static std::vector<std::string> keys(const ValueVector& groups) {
        std::vector<std::string> out;
        for (const Value& g : groups) {
            const ValueMap& record = g.asValueMap();
            const std::string asset = record.at("asset_key").asString();
            out.push_back(asset.empty() ? record.at("group") .asString() + "/" +
                                              record.at("group_key").asString()
                                        : asset);
        }
        return out;
    }

    std::vector<GroupCall> calls;
    // Optional hooks, empty by default and tested before each call; a test sets the one it needs.
    std::function<void()> onLoad;
    std::function<void()> beforeCall;
};

TEST_F(LoadingSceneTest, FromCodeZeroNothingIsUnloadedAndTheMapGroupsLoadInFourteenSteps) {
    // This group must be neither unloaded nor kept: the registry is expected to hold 14 groups at
    // the end, and 15 would mean that the old one survived.
    GVAssetGroups::getInstance()->getGroups().push_back(
        Value(GVLoadingScene::makeAssetGroup("old.plist", "old", {}, "", "")));
    auto* map = keep(test::StandInScene::create("map"));
    GVLoadingScene::setDestinationFactory(kSceneMap, [map](const ValueMap&) { return map; });
    // Nothing is left behind, so the animation files read so far are kept.
    ValueMap& animationFiles = GameSettings::getInstance()->animationCache;
    animationFiles["kept_animations.plist"] = Value(ValueMap{{"animations", Value(ValueMap{})}});
    GVLoadingScene* loading = startLoading(kSceneNone, kSceneMap);
    ASSERT_NE(loading, nullptr);
    // The bar as each group's step left it.
    std::vector<int> shown;
    // Adds a placeholder that the loop below overwrites with the bar's value once the frame is
    // over. Two groups loaded in one frame would leave a -1 behind and fail the comparison.
    onLoad = [&] { shown.push_back(-1); };
    for (int i = 0; i < 200 && running() == loading; ++i) {
        // A changed count tells that this frame made a step; frames without one leave the list of
        // values alone.
        const size_t before = calls.size();
        frame();
        if (calls.size() != before) shown.back() = loading->getProgress();
    }
    EXPECT_EQ(running(), map);
    EXPECT_EQ(animationFiles.count("kept_animations.plist"), 1u);
    animationFiles.erase("kept_animations.plist");
    for (const GroupCall& call : calls) EXPECT_TRUE(call.load) << "unloaded " << call.key;
    ASSERT_EQ(calls.size(), 14u);
    // Two fixed points, the third call and the last, pin the order without listing all fourteen
    // groups.
    EXPECT_EQ(calls[2], (GroupCall{true, "mapScene.assets.plist", "map_wasteland"}));
    EXPECT_EQ(calls[13], (GroupCall{true, "mapScene.assets.plist", "daily_rewards"}));
    // One group per step, each in a frame of its own, the bar after each.
    const std::vector<int> expected = {7, 14, 21, 28, 35, 42, 50, 57, 64, 71, 78, 85, 92, 100};
    // The bar shows whole percents rounded down: after 1 of 14 groups 100 / 14 = 7.14 gives 7,
    // after 7 it is 50, and after 13 the 92.86 gives 92.
    EXPECT_EQ(shown, expected);
    // The registry now holds what was loaded, for the next change to unload.
    EXPECT_EQ(GVAssetGroups::getInstance()->getGroups().size(), 14u);
}

TEST_F(LoadingSceneTest, FromAnyOtherCodeItUnloadsExactlyTheRegisteredGroupsFirst) {
    // These two play the part of the screen being left, and they are expected to be unloaded in
    // the order of their registration.
    for (const char* key : {"splash", "main_menu"}) {
        GVAssetGroups::getInstance()->getGroups().push_back(Value(
            GVLoadingScene::makeAssetGroup("mainScreenScene.assets.plist", key, {}, "", "")));
    }
    auto* stageScene = keep(test::StandInScene::create("stage"));
    ValueMap seen;
    // Copies the parameters the factory receives, so that they can be compared with those given to
    // the scene.
    GVLoadingScene::setDestinationFactory(kSceneGameplay, [&](const ValueMap& params) {
        seen = params;
        return stageScene;
    });
    // No player deck is set in this test, so the card_a and card_b among the expected calls come
    // from this settings deck.
    CardManager::getInstance()->setSettings(
        ValueMap{{"deck", Value(ValueVector{Value("card_a"), Value("card_b")})}});
    // The animation files the screen left read are forgotten before its
    // groups go.
    ValueMap& animationFiles = GameSettings::getInstance()->animationCache;
    animationFiles["left_animations.plist"] = Value(ValueMap{{"animations", Value(ValueMap{})}});
    // Starts at 1, the failing value, so the check for 0 also fails if the hook never ran.
    size_t filesAtFirstUnload = 1;
    beforeCall = [&] {
        // The list is empty just once, before the unload of "splash"; later calls leave the noted
        // count as it is.
        if (calls.empty()) filesAtFirstUnload = animationFiles.count("left_animations.plist");
    };
    const ValueMap params = stage("wasteland", 1, ValueMap{{"challenge_mode", Value("")}});
    startLoading(kSceneGameplay, kSceneGameplay, params);
    finish();
    EXPECT_EQ(running(), stageScene);
    EXPECT_EQ(filesAtFirstUnload, 0u);
    EXPECT_EQ(seen, params);
    const std::vector<GroupCall> expected = {
        {false, "mainScreenScene.assets.plist", "splash"},
        {false, "mainScreenScene.assets.plist", "main_menu"},
        {true, "gameScene.common.assets.plist", "common_wasteland"},
        {true, "gameScene.common.assets.plist", "common"},
        {true, "gameScene.common.assets.plist", "wasteland_level_1"},
        {true, "gameScene.common.assets.plist", "card_epic_mad_marc"},
        {true, "gameScene.common.assets.plist", "card_a"},
        {true, "gameScene.common.assets.plist", "card_b"},
    };
    // Comparing the full list proves three things together: the unloads come before the loads, the
    // order holds, and no further group is touched.
    EXPECT_EQ(calls, expected);
}

TEST_F(LoadingSceneTest, TheStagesCardGroupsFollowTheTutorialStageTheDeckAndTheHarpooners) {
    CardManager* cards = CardManager::getInstance();
    // The settings' deck and the player's deck hold different cards, so a result shows which of
    // the two was read.
    cards->setSettings(ValueMap{{"deck", Value(ValueVector{Value("card_settings_deck")})}});
    // An empty slot of the deck is one card of the list like the others.
    cards->setDeck(ValueVector{Value("card_player_deck"), Value("card_tower_locked")});
    cards->setEquippedHero("card_hero_player");
    // The challenge deck mixes both forms of an entry, a plain key and a record with a "key"; each
    // has to come out as a card name.
    const ValueMap challengeDeck{
        {"challenge_deck",
         Value(ValueVector{Value("card_x"), Value(ValueMap{{"key", Value("card_y")}})})}};
    struct Case {
        const char* name;
        ValueMap params;
        bool harpoonersOwned;
        std::vector<std::string> cards;
    };
    const Case cases[] = {
        {"first stage: the settings' deck and the tutorial hero", stage("wasteland", 1), false,
         {"cards/card_epic_mad_marc", "cards/card_settings_deck"}},
        {"first stage in a challenge mode: the player's deck",
         stage("wasteland", 1, ValueMap{{"challenge_mode", Value("speed")}}), false,
         {"cards/card_epic_mad_marc", "cards/card_player_deck", "cards/card_tower_locked"}},
        {"third stage while the harpooners are locked", stage("wasteland", 3), false,
         {"cards/card_hero_player", "cards/card_player_deck", "cards/card_tower_locked",
          "cards/tactic_harpooners"}},
        {"third stage once they are owned", stage("wasteland", 3), true,
         {"cards/card_hero_player", "cards/card_player_deck", "cards/card_tower_locked"}},
        {"a challenge deck of keys and records, no harpooners", stage("wasteland", 3, challengeDeck),
         false, {"cards/card_hero_player", "cards/card_x", "cards/card_y"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Bought, a card without conditions is the player's.
        cards->load(ValueMap{{"cards", Value(ValueMap{{"tactic_harpooners",
                                                       Value(ValueMap{{"purchased", Value(c.harpoonersOwned ? 1 : 0)}})}})}});
        // Asks for the list of groups directly. No scene is started, so nothing is loaded here.
        std::vector<std::string> got = keys(GVLoadingScene::addGameplayGroups(c.params));
        // Guards the index and the erase that follow, which need three entries.
        ASSERT_GE(got.size(), 3u);
        // The third group belongs to the level: level 3 gives "wasteland_level_3".
        EXPECT_EQ(got[2], "wasteland_level_" + std::to_string(c.params.at("level").asInt()));
        // With the stage's own three groups removed, the hero, the deck and the harpooners remain,
        // in that order.
        got.erase(got.begin(), got.begin() + 3);
        EXPECT_EQ(got, c.cards);
    }
}

TEST_F(LoadingSceneTest, ABackgroundDuringTheLastStepHoldsTheChangeUntilTheForeground) {
    auto* map = keep(test::StandInScene::create("map"));
    GVLoadingScene::setDestinationFactory(kSceneMap, [map](const ValueMap&) { return map; });
    // Nothing is left behind, so the animation files read so far are kept.
    ValueMap& animationFiles = GameSettings::getInstance()->animationCache;
    animationFiles["kept_animations.plist"] = Value(ValueMap{{"animations", Value(ValueMap{})}});
    GVLoadingScene* loading = startLoading(kSceneNone, kSceneMap);
    ASSERT_NE(loading, nullptr);
    // Requested while the destination does not exist yet, so the loading scene has to remember it
    // and hand it over.
    loading->addVersionAlert();
    onLoad = [&] {
        // The fourteenth load is the map's last, so the app goes to the background between the end
        // of the loading and the building of the map.
        if (calls.size() == 14) loading->setInBackground(true);
    };
    // Far more frames than fourteen steps of one frame need; the scene that still runs is waiting,
    // not loading.
    frames(120);
    EXPECT_EQ(running(), loading) << "built while in the background";
    EXPECT_TRUE(loading->isLoadFinished());
    loading->onAppForeground();
    frame();
    EXPECT_EQ(running(), map);
    EXPECT_TRUE(map->isVersionAlertPending()) << "the request recorded goes to the destination";
    // Nobody asked for the cloud alert, so handing over the version alert must not set this one
    // too.
    EXPECT_FALSE(map->isCloudAlertPending());
}

TEST_F(LoadingSceneTest, ReturningBeforeTheEndOnlyClearsTheMark) {
    auto* map = keep(test::StandInScene::create("map"));
    GVLoadingScene::setDestinationFactory(kSceneMap, [map](const ValueMap&) { return map; });
    // Nothing is left behind, so the animation files read so far are kept.
    ValueMap& animationFiles = GameSettings::getInstance()->animationCache;
    animationFiles["kept_animations.plist"] = Value(ValueMap{{"animations", Value(ValueMap{})}});
    GVLoadingScene* loading = startLoading(kSceneNone, kSceneMap);
    loading->setInBackground(true);
    // At one group per frame, three frames cannot finish fourteen groups, so the return comes in
    // the middle of the loading.
    frames(3);
    loading->onAppForeground();
    EXPECT_FALSE(loading->isInBackground());
    finish();
    EXPECT_EQ(running(), map);
}

TEST_F(LoadingSceneTest, ADestinationThatCannotBeBuiltFallsBackToTheMainMenu) {
    struct Case {
        const char* name;
        int to;
        bool factory;
        bool worlds;
    };
    // Three ways to fail: a map without a world record, a factory that returns null, and a code
    // with no destination.
    const Case cases[] = {
        {"the map's world has no record", kSceneMap, false, false},
        {"the stage fails to build", kSceneGameplay, true, true},
        {"an unknown code", 7, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameWorlds::getInstance()->setWorldsConfig(
            c.worlds ? ValueVector{Value(ValueMap{{"key", Value("wasteland")}})} : ValueVector{});
        GVLoadingScene::setDestinationFactory(
            c.to, c.factory ? [](const ValueMap&) -> GVScene* { return nullptr; }
                            : GVLoadingScene::DestinationFactory());
        // One fixture serves the three cases, so the calls of the case before have to go.
        calls.clear();
        startLoading(kSceneGameplay, c.to, stage("wasteland", 2));
        finish();
        EXPECT_NE(dynamic_cast<MainMenu*>(running()), nullptr);
        // The main menu comes with its own art loaded.
        ASSERT_GE(calls.size(), 2u);
        // Counted from the end, because the number of groups loaded for the failed destination
        // differs from case to case.
        EXPECT_EQ(calls[calls.size() - 2], (GroupCall{true, "mainScreenScene.assets.plist", "splash"}));
        EXPECT_EQ(calls.back(), (GroupCall{true, "mainScreenScene.assets.plist", "main_menu"}));
        EXPECT_EQ(GVAssetGroups::getInstance()->getGroups().size(), 2u)
            << "the next change unloads the main menu's groups";
        // Leaves the main menu, so the next case starts from a plain scene.
        director->replaceScene(test::StandInScene::create());
        frame();
    }
}

TEST_F(LoadingSceneTest, ClosingDoorsLeadToTheLoadingSceneAndOpeningOnesNeverDo) {
    // The fourth argument chooses the direction: false opens the doors, as here, and true closes
    // them, as further down.
    GVLoadingLayer* opening = GVLoadingLayer::create(kSceneNone, kSceneNone, {}, false, true);
    ASSERT_NE(opening, nullptr);
    scene->addChild(opening);
    EXPECT_EQ(opening->getCover()->getOpacity(), 255);
    // Touches pass through opening doors to the screen behind them, while closing doors hold them
    // back.
    EXPECT_TRUE(opening->getCover()->isTouchThrough());
    run(1.0f);
    EXPECT_EQ(running(), scene);
    EXPECT_EQ(opening->getParent(), scene) << "the opening layer stays, transparent";
    EXPECT_EQ(opening->getCover()->getOpacity(), 0);
    EXPECT_EQ(opening->getDoors(), nullptr) << "the doors are gone once open";

    GVLoadingLayer* closing =
        GVLoadingLayer::create(kSceneMainMenu, kSceneMap, ValueMap{{"level", Value(4)}}, true, true);
    // The opening layer is still a child of the scene, so the higher order puts the closing doors
    // over it.
    scene->addChild(closing, 10);
    EXPECT_FALSE(closing->getCover()->isTouchThrough());
    frames(5);
    auto* loading = dynamic_cast<GVLoadingScene*>(running());
    ASSERT_NE(loading, nullptr);
    // Both codes and the parameters have to arrive in the scene just as the layer received them.
    EXPECT_EQ(loading->getFromScene(), kSceneMainMenu);
    EXPECT_EQ(loading->getToScene(), kSceneMap);
    EXPECT_EQ(loading->getParams().at("level").asInt(), 4);
}

}  // namespace
