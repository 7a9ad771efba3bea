/*
 * Staged saves are played through the map's arrival, from the scene's first frame to the return of
 * the HUD. Each test prepares stages, worlds, cards, chests or versions, shows the map, lets time
 * run and checks which screen stands and what still waits behind it. The order they hold to is
 * chests, then the won stage's dialogue, then owed cards or the rate prompt, then the flag's
 * completion. The state lives in singletons read as the map is built, so it is set before the map
 * is shown and put back afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "engine/2d/LayerColor.h"
#include "engine/platform/UserDefault.h"
#include "game/meta/AppVersion.h"
#include "game/meta/CardManager.h"
#include "game/meta/DeckTutorial.h"
#include "game/meta/GameDifficulty.h"
#include "game/meta/GameNotifications.h"
#include "game/screens/GVMenuObject.h"
#include "game/screens/dialogue/DialogueSystem.h"
#include "game/screens/frontend/GVLoadingLayer.h"
#include "game/screens/frontend/StageChests.h"
#include "game/screens/frontend/TransitionClouds.h"
#include "game/screens/frontend/UIMapDifficultyIncrease.h"
#include "game/screens/map/NewCardScreenPopup.h"
#include "game/screens/map/UIMapSelection.h"
#include "game/screens/map/VLUIMapMissions.h"
#include "game/screens/popups/RateMeDialogPopup.h"
#include "game/screens/popups/RewardsArt.h"
#include "game/screens/popups/UIAlertPopup.h"
#include "game/screens/popups/UIMapRewardsMenu.h"
#include "game/screens/popups/UIMapUpdateGamePopup.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVExoSkeletonData.h"
#include "game/uikit/GVExoSkeletonDataCache.h"
#include "game/uikit/GVExoSkeletonNode.h"
#include "game/uikit/GVUITooltip.h"
#include "game/uikit/ShadowLayer.h"
#include "tests/game/screens/MapTestSupport.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;

// Finds the direct children of a type, derived types included, in the order of the parent's list.
// Deeper descendants are not searched, and a null parent gives an empty list.
template <typename T>
std::vector<T*> childrenOf(engine::Node* parent) {
    std::vector<T*> found;
    if (parent == nullptr) return found;
    for (engine::Node* child : parent->getChildren()) {
        if (auto* typed = dynamic_cast<T*>(child)) found.push_back(typed);
    }
    return found;
}

class MapArrivalTest : public test::MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        // Kept so that TearDown can restore the settings that this fixture and some tests replace.
        notifications = GameNotifications::getInstance()->getSettings();
        // The rate prompt is never due unless a test says so.
        GameNotifications::getInstance()->setSettings(
            {{"ratemepopup_points_needed", Value(1000)}, {"rate_app_unlock_stage", Value(1)}});
        // With 0 points against the 1000 needed no prompt is due; a test that lowers the need to 0
        // makes it due at once.
        GameSave::getInstance()->setRatemePoints(0);
    }
    void TearDown() override {
        // The dialogue system is a singleton that outlives the map, so it is taken out of the
        // scene before the scene is torn down.
        if (DialogueSystem::getInstance()->getParent() != nullptr) DialogueSystem::getInstance()->removeFromParent();
        // Both versions outlive a test. An outdated pair left behind would put the update prompt
        // over the maps of later tests.
        engine::UserDefault::getInstance()->setStringForKey("minimumVersion", "");
        app_version::setRunningForTesting("");
        GameNotifications::getInstance()->setSettings(notifications);
        CardManager::getInstance()->resetCollection();
        // The announcement's skeletons go with the textures.
        RewardsArt::unload();
        MapTest::TearDown();
    }
    // Settings whose "dialogues" hold one line after stage `stage` of the
    // first world, shown after `delay`.
    void writeDialogue(int stage, float delay) {
        // For stage 4 the lines stand under "complete_stage4" and their delay under
        // "complete_stage4_delay".
        const std::string key = "complete_stage" + std::to_string(stage);
        std::string plist = settingsPlist(0.5f);
        const std::string dialogues =
            "<key>dialogues</key><dict><key>wasteland</key><dict><key>" + key +
            "</key><array><dict><key>focus</key><string>right</string><key>texts</key><array>"
            "<string>DIALOGUE_LINE</string></array><key>speaker_name</key><string>NAME</string></dict></array>"
            "<key>" + key + "_delay</key><real>" + std::to_string(delay) + "</real></dict></dict>";
        // Searching from the back finds the tags that close the outermost dictionary, so the
        // dialogues become one of its own keys. The settings text has to end with exactly these
        // tags.
        plist.insert(plist.rfind("</dict></plist>"), dialogues);
        settings.write("metagame_settings.plist", plist);
    }
    void worldsWithSwamp() {
        // Appends to the worlds already configured, so the swamp comes after the first world and
        // does not replace it.
        ValueVector worlds = GameWorlds::getInstance()->getWorldsConfig();
        worlds.push_back(Value(ValueMap{{"key", Value("swamp")},
                                        {"map", Value(ValueMap{})},
                                        {"name", Value("SWAMP_NAME")},
                                        {"portrait", Value("map.png")}}));
        GameWorlds::getInstance()->setWorldsConfig(worlds);
    }

    ValueMap notifications;
};

TEST_F(MapArrivalTest, ABuildBelowTheMinimumShowsTheUpdatePromptAndNothingElse) {
    // The parts of a version are compared as numbers, from the left. "1.10.0" is newer than
    // "1.9.9" because 10 is more than 9, though plain text would sort it lower, and "1.2.10" stays
    // below "1.3.0" because the second part decides.
    struct Case {
        const char* minimum;
        const char* running;
        bool outdated;
    } cases[] = {{"1.3.0", "1.2.9", true}, {"1.9.9", "1.10.0", false}, {"1.3.0", "1.2.10", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.running) + " against " + c.minimum);
        // The lesson is a singleton, and each case needs it unstarted.
        DeckTutorial::resetInstanceForTesting();
        // The next-stage lesson is made due on purpose: whether it starts shows whether the
        // arrival went on past the version check.
        markMapLessonsSeen(false);
        // With the deck already viewed, the deck's lesson does not come in place of the next
        // stage's.
        GameSave::getInstance()->setTutorialDeckViewed(true);
        setStages({{1, 3}});
        engine::UserDefault::getInstance()->setStringForKey("minimumVersion", c.minimum);
        app_version::setRunningForTesting(c.running);
        MapScene* map = showMap(1, false);
        ASSERT_NE(map, nullptr);
        run(2.5f);
        EXPECT_EQ(childrenOf<UIMapUpdateGamePopup>(map->getMapLayerUI()).size(), c.outdated ? 1u : 0u);
        EXPECT_EQ(DeckTutorial::getInstance()->isActive(), !c.outdated)
            << "the next-stage lesson starts only on an allowed build";
    }
}

TEST_F(MapArrivalTest, AWonStagesDialoguePlaysWithItsDelayThenTheRatePromptThenTheFlagCompletes) {
    // The delay has to be written before the map is shown, and it is long enough to be told apart
    // from a line that starts at once.
    writeDialogue(4, 1.0f);
    // Zero points needed makes the rate prompt due on this arrival.
    GameNotifications::getInstance()->setSettings(
        {{"ratemepopup_points_needed", Value(0)}, {"rate_app_unlock_stage", Value(1)}});
    setStages({{1, 3}, {2, 3}, {3, 3}, {4, 2}, {5, 0}});
    MapScene* map = showMap(4, true);
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->isRatePromptDue());
    EXPECT_EQ(map->getPendingFlagStage(), 4);
    DialogueSystem* dialogue = DialogueSystem::getInstance();
    ASSERT_TRUE(dialogue->isActive());
    EXPECT_EQ(dialogue->getLines().size(), 1u);
    // Checked on both sides of the one-second delay, at 0.9 s and at 1.2 s.
    run(0.9f);
    EXPECT_EQ(dialogue->getCover(), nullptr) << "the line waits for the dialogue's \"_delay\"";
    run(0.3f);
    EXPECT_NE(dialogue->getCover(), nullptr);
    EXPECT_FALSE(map->getFlag(4)->isAnimating()) << "the flag shows available while the dialogue plays";

    // Ends the dialogue as a player would by finishing it; the arrival continues from here.
    dialogue->hide();
    run(1.5f);
    std::vector<RateMeDialogPopup*> prompts = childrenOf<RateMeDialogPopup>(map->getMapLayerUI());
    ASSERT_EQ(prompts.size(), 1u) << "the rate prompt comes before the flag";
    EXPECT_TRUE(map->wasRatePromptShown());
    // The prompt holds the completion back just as the dialogue did.
    EXPECT_FALSE(map->getFlag(4)->isAnimating());
    run(0.5f);
    prompts.front()->onCloseTouch(prompts.front()->getCloseButton(), engine::ui::Widget::TouchEventType::ENDED);
    // The completion waits for the prompt to go, so it is looked for a little later and not right
    // after the touch.
    run(0.6f);
    EXPECT_TRUE(map->getFlag(4)->isAnimating()) << "the completion plays once the prompt closed";
    run(1.0f);
    EXPECT_EQ(childrenOf<RateMeDialogPopup>(map->getMapLayerUI()).size(), 0u) << "shown once";
}

// Cards won on earlier stages and never announced are still owed when a
// stage with a dialogue is won: they are announced after the dialogue, and
// the flags then walk on to every stage and the completion.
TEST_F(MapArrivalTest, CardsOwedAfterAWonStagesDialogueAreAnnouncedAndEveryFlagComes) {
    writeDialogue(4, 0.0f);
    // Added before the map exists, because the list of things to announce is made as the map is
    // created.
    CardManager::getInstance()->addNewCard("card_a");
    setStages({{1, 3}, {2, 3}, {3, 3}, {4, 2}, {5, 0}});
    MapScene* map = showMap(4, true);
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(DialogueSystem::getInstance()->isActive());
    // The dialogue plays over the map with its flags on it: only the won
    // stage's completion waits for what follows.
    for (int stage = 1; stage <= 4; ++stage) EXPECT_NE(map->getFlag(stage), nullptr) << "stage " << stage;
    // A flag for stage 5 at this point would give away the result before the completion has
    // played.
    EXPECT_EQ(map->getFlag(5), nullptr) << "the stage the win opens comes with the completion";
    EXPECT_EQ(map->getPendingFlagStage(), 4);
    run(0.5f);
    DialogueSystem::getInstance()->hide();
    run(0.5f);
    auto* popup = dynamic_cast<NewCardScreenPopup*>(map->getNewCardPopup());
    ASSERT_NE(popup, nullptr) << "the owed card is announced after the dialogue";
    // Taps whenever the announcement is ready and stops once the map has let go of it. At 60
    // frames a second the bound is 20 s, so an announcement that never closes fails the check
    // below instead of hanging.
    for (int i = 0; i < 1200 && map->getNewCardPopup() != nullptr; ++i) {
        if (popup->isReady()) popup->onCoverTouch(nullptr);
        frame();
    }
    ASSERT_EQ(map->getNewCardPopup(), nullptr) << "the announcement closes";
    run(0.5f);
    for (int stage = 1; stage <= 5; ++stage) EXPECT_NE(map->getFlag(stage), nullptr) << "stage " << stage;
    ASSERT_NE(map->getFlag(4), nullptr);
    EXPECT_TRUE(map->getFlag(4)->isAnimating()) << "the won stage's completion plays";
    // The delay is read from the map because it depends on what the arrival plays; the extra
    // second leaves room for the HUD's own way in.
    run(map->getArrivalDelay() + 1.0f);
    EXPECT_TRUE(map->getMapLayerUI()->isHudShown());
}

// The chests a won stage paid are opened on the map before anything else
// of the arrival: the stage's dialogue waits until the rewards are closed.
TEST_F(MapArrivalTest, TheStagesChestsOpenOneAfterTheOtherBeforeTheArrivalGoesOn) {
    writeDialogue(4, 0.0f);
    setStages({{1, 3}, {2, 3}, {3, 3}, {4, 2}, {5, 0}});
    // Queued before the map is shown, since the map takes the chests as it arrives. The two differ
    // in type and content so that their order can be checked.
    stage_chests::queue({Value(ValueMap{{"chest_type", Value("wood")}, {"coins", Value(20)}}),
                         Value(ValueMap{{"chest_type", Value("silver")}, {"plutonium", Value(5)}})});
    MapScene* map = showMap(4, true);
    ASSERT_NE(map, nullptr);
    std::vector<UIMapRewardsMenu*> menus = childrenOf<UIMapRewardsMenu>(map->getMapLayerUI());
    ASSERT_EQ(menus.size(), 1u);
    // The menu is still read after hiding has removed it from its parent, hence the hold on it.
    UIMapRewardsMenu* menu = keep(menus.front());
    EXPECT_TRUE(menu->isPackMode());
    // Taking the chests empties the queue, so a later map would not show them again.
    EXPECT_TRUE(stage_chests::take().empty()) << "the chests are shown once";
    EXPECT_FALSE(DialogueSystem::getInstance()->isActive()) << "the dialogue waits for the chests";

    // Steps single frames until the menu reaches the state, for three seconds at most, and tells
    // whether it got there. A stalled menu therefore fails the assertion and does not hang the
    // test.
    const auto runUntil = [&](RewardMenuState state) {
        for (float t = 0; t < 3 && menu->getState() != state; t += 1.0f / 60) frame();
        return menu->getState() == state;
    };
    const auto tap = [&] { menu->onTouchEnded(nullptr, nullptr); };
    std::vector<GVExoSkeletonDataAsset*> chests;
    // Each chest takes two taps: the first opens it and shows its card, the second sends the card
    // away and brings on the next chest or the recap.
    for (int chest = 0; chest < 2; ++chest) {
        ASSERT_TRUE(runUntil(RewardMenuState::ChestWaiting));
        ASSERT_NE(menu->getChest(), nullptr);
        ASSERT_NE(menu->getChest()->getExoSkeleton(), nullptr);
        // Noted before the tap, while this chest is still the one on show.
        chests.push_back(menu->getChest()->getExoSkeleton()->getData()->getAsset());
        tap();
        ASSERT_TRUE(runUntil(RewardMenuState::CardShown));
        tap();
    }
    GVExoSkeletonDataCache* skeletons = GVExoSkeletonDataCache::getInstance();
    // A "wood" chest is drawn as the wood crate and a "silver" one as the military crate, in the
    // order in which they were queued.
    EXPECT_EQ(chests, (std::vector<GVExoSkeletonDataAsset*>{skeletons->find("wood_crate"), skeletons->find("military_crate")}));
    run(2.0f);
    // One node for the coins of the first chest and one for the plutonium of the second.
    ASSERT_EQ(menu->getRecapNodes().size(), 2u) << "the recap shows the chests' coins and plutonium";
    ASSERT_TRUE(menu->getExitButton()->isEnabled());
    EXPECT_FALSE(DialogueSystem::getInstance()->isActive());
    // Hiding removes the menu and resumes the arrival within the same call, so both can be checked
    // without running a frame.
    menu->hide();
    EXPECT_EQ(menu->getParent(), nullptr);
    EXPECT_TRUE(DialogueSystem::getInstance()->isActive()) << "the arrival goes on once the chests are closed";
}

// The daily gift's first-time tooltip, due after the first win, waits for
// the won chest's screen to go instead of standing grey under its shade.
TEST_F(MapArrivalTest, FirstTimeTooltipsWaitUntilTheWonChestsScreenCloses) {
    // The tooltip's frames have to exist before the map is shown, or its absence further down
    // would say nothing about the waiting.
    addFrames({{"tutorial_power_tooltip.png", 0, 0, 60, 40}, {"tutorial_power_tooltip_arrow.png", 0, 0, 20, 20}});
    // False means not shown yet, which makes the tooltip due.
    GameSave::getInstance()->setTutorialMapTooltipDaily(false);
    setStages({{1, 3}});
    stage_chests::queue({Value(ValueMap{{"chest_type", Value("wood")}, {"coins", Value(20)}})});
    MapScene* map = showMap(1, true);
    ASSERT_NE(map, nullptr);
    MapLayerUI* hud = map->getMapLayerUI();
    std::vector<UIMapRewardsMenu*> menus = childrenOf<UIMapRewardsMenu>(hud);
    ASSERT_EQ(menus.size(), 1u);
    // Held because its parent is read again after it has been hidden.
    UIMapRewardsMenu* menu = keep(menus.front());
    GVButton* gift = hud->getButton(MapLayerUI::DailyGifts);
    ASSERT_TRUE(gift->isVisible());
    // The tooltip hangs on the gift button itself. Being a child is not enough, as it may be there
    // and still hidden.
    const auto giftTooltipShown = [&] {
        for (engine::Node* child : gift->getChildren()) {
            if (auto* tooltip = dynamic_cast<GVUITooltip*>(child); tooltip && tooltip->isVisible()) return true;
        }
        return false;
    };

    const auto runUntil = [&](RewardMenuState state) {
        for (float t = 0; t < 3 && menu->getState() != state; t += 1.0f / 60) frame();
        return menu->getState() == state;
    };
    // A single chest, so one tap opens it, the next dismisses its card, and the recap follows.
    ASSERT_TRUE(runUntil(RewardMenuState::ChestWaiting));
    menu->onTouchEnded(nullptr, nullptr);
    ASSERT_TRUE(runUntil(RewardMenuState::CardShown));
    menu->onTouchEnded(nullptr, nullptr);
    run(2.0f);
    ASSERT_TRUE(menu->getExitButton()->isEnabled());
    // The HUD's return after the win comes while the chest still stands.
    for (int i = 0; i < 100 && !hud->isHudShown(); ++i) run(0.1f);
    ASSERT_TRUE(hud->isHudShown());
    // Confirms the situation under test: the HUD is back while the chest's screen still stands.
    // Without this overlap the next check would prove nothing.
    ASSERT_EQ(menu->getParent(), hud);
    // Time in which a tooltip that did not wait would have appeared.
    run(0.5f);
    EXPECT_FALSE(giftTooltipShown()) << "no tooltip under the chest's shade";

    menu->hide();
    ASSERT_EQ(menu->getParent(), nullptr);
    run(0.5f);
    EXPECT_TRUE(giftTooltipShown()) << "the chest gone, the tooltip shows";
}

// On a build too old to play the update prompt stays for good over the
// map, whose HUD still comes back under it as the arrival scheduled: the
// daily gift's first-time tooltip due then waits under it.
TEST_F(MapArrivalTest, NoFirstTimeTooltipShowsUnderTheUpdatePrompt) {
    addFrames({{"tutorial_power_tooltip.png", 0, 0, 60, 40}, {"tutorial_power_tooltip_arrow.png", 0, 0, 20, 20}});
    // The tooltip is due, so the prompt is what has to keep it away.
    GameSave::getInstance()->setTutorialMapTooltipDaily(false);
    setStages({{1, 3}});
    engine::UserDefault::getInstance()->setStringForKey("minimumVersion", "1.3.0");
    // 1.2.9 is below the minimum of 1.3.0, so this map opens with the update prompt.
    app_version::setRunningForTesting("1.2.9");
    MapScene* map = showMap(1, false);
    ASSERT_NE(map, nullptr);
    MapLayerUI* hud = map->getMapLayerUI();
    ASSERT_EQ(childrenOf<UIMapUpdateGamePopup>(hud).size(), 1u);
    GVButton* gift = hud->getButton(MapLayerUI::DailyGifts);
    ASSERT_TRUE(gift->isVisible());
    // Waits for the HUD up to three seconds, in steps of a tenth.
    for (int i = 0; i < 30 && !hud->isHudShown(); ++i) run(0.1f);
    ASSERT_TRUE(hud->isHudShown()) << "the HUD's return comes under the prompt";
    // The tooltip would be due from the HUD's return, so it gets a full second to appear wrongly.
    run(1.0f);
    for (engine::Node* child : gift->getChildren()) {
        auto* tooltip = dynamic_cast<GVUITooltip*>(child);
        // A child that is not a tooltip casts to null and passes; a hidden tooltip passes as well.
        EXPECT_FALSE(tooltip != nullptr && tooltip->isVisible()) << "a tooltip under the prompt's shade";
    }
}

TEST_F(MapArrivalTest, TheUnlocksListTheCardsInOrderAfterThePendingWorld) {
    worldsWithSwamp();
    CardManager::getInstance()->addNewCard("card_a");
    CardManager::getInstance()->addNewCard("card_b");
    GameWorlds::getInstance()->setNewWorld("swamp");
    // Created but not run, so the list is seen whole, before the arrival begins to take entries
    // from it.
    MapScene* map = keep(MapScene::create(1, true, "", {}));
    ASSERT_NE(map, nullptr);
    // Shown from the back: A, B, then the world.
    EXPECT_EQ(map->getPendingUnlocks(), (std::vector<std::string>{"swamp", "card_b", "card_a"}));
}

TEST_F(MapArrivalTest, ANewSecondWorldOnTheFirstMapHandsOverToTheSelectorLesson) {
    // The second number is the lesson's own delay: 1 s when the player comes back from stage 1,
    // and 4 s when the map opens without a stage played.
    struct Case {
        int stage;
        float lessonDelay;
    } cases[] = {{1, 1.0f}, {0, 4.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("stage " + std::to_string(c.stage));
        DeckTutorial::resetInstanceForTesting();
        // No card may be owed here, so that the world is the one thing left to announce.
        CardManager::getInstance()->resetCollection();
        worldsWithSwamp();
        GameWorlds::getInstance()->setNewWorld("swamp");
        setStages({{1, 3}, {2, 0}});
        MapScene* map = showMap(c.stage, c.stage != 0);
        ASSERT_NE(map, nullptr);
        auto* popup = dynamic_cast<NewCardScreenPopup*>(map->getNewCardPopup());
        ASSERT_NE(popup, nullptr) << "only the world: announced on its own";
        EXPECT_EQ(popup->getAnnouncedName(), "swamp");
        EXPECT_FLOAT_EQ(map->getArrivalDelay(), 0.0f);
        EXPECT_EQ(map->getNewMapPortrait(), nullptr) << "the portrait comes with the picture";
        // The announcement and the portrait become ready independently, so the loop waits for
        // both, for at most 600 frames or ten seconds.
        for (int i = 0; i < 600 && !(popup->isReady() && map->getNewMapPortrait()); ++i) frame();
        ASSERT_TRUE(popup->isReady());
        EXPECT_NE(map->getNewMapPortrait(), nullptr) << "the portrait waits under the announcement";
        popup->onCoverTouch(nullptr);
        run(0.35f);
        DeckTutorial* lesson = DeckTutorial::getInstance();
        // The world leaves the list on a path of its own, and an entry left behind would be
        // announced again.
        EXPECT_TRUE(map->getPendingUnlocks().empty()) << "the world's way empties the list";
        EXPECT_EQ(lesson->getKind(), DeckTutorial::NewMap);
        // The lesson is already chosen but still counting down; nothing of it points at the button
        // yet.
        EXPECT_TRUE(lesson->isWaitingDelay());
        // After a stage five more seconds pass before the button's turn: 1 + 5 = 6 s for stage 1,
        // and plain 4 s for stage 0. The checks fall 0.2 s before that moment and 0.1 s after it,
        // so 5.8 s and 6.1 s in the first case.
        const float toMapsButton = c.lessonDelay + (c.stage > 0 ? 5.0f : 0.0f);
        run(toMapsButton - 0.2f);
        EXPECT_FALSE(lesson->isWaitingMapsButton());
        run(0.3f);
        EXPECT_TRUE(lesson->isWaitingMapsButton());
        EXPECT_EQ(map->getNewMapPortrait(), nullptr) << "the portrait flew and went";
        EXPECT_TRUE(map->getMapLayerUI()->getMenuStack().empty()) << "the selector is the lesson's to open";
    }
}

// A rate prompt due when the first world's end announces the next world
// opens alone; the maps button's lesson begins once it is closed.
TEST_F(MapArrivalTest, TheRatePromptAtTheWorldsEndComesBeforeTheSelectorLesson) {
    // Makes the prompt due, so that it competes with the lesson for the moment after the
    // announcement.
    GameNotifications::getInstance()->setSettings(
        {{"ratemepopup_points_needed", Value(0)}, {"rate_app_unlock_stage", Value(1)}});
    worldsWithSwamp();
    GameWorlds::getInstance()->setNewWorld("swamp");
    setStages({{1, 3}, {2, 0}});
    MapScene* map = showMap(1, true);
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(map->isRatePromptDue());
    auto* popup = dynamic_cast<NewCardScreenPopup*>(map->getNewCardPopup());
    ASSERT_NE(popup, nullptr);
    for (int i = 0; i < 600 && !(popup->isReady() && map->getNewMapPortrait()); ++i) frame();
    ASSERT_TRUE(popup->isReady());
    popup->onCoverTouch(nullptr);
    run(0.35f);
    std::vector<RateMeDialogPopup*> prompts = childrenOf<RateMeDialogPopup>(map->getMapLayerUI());
    ASSERT_EQ(prompts.size(), 1u) << "the prompt follows the announcement";
    DeckTutorial* lesson = DeckTutorial::getInstance();
    // Three seconds are well past the lesson's one-second delay after stage 1, so a lesson that
    // did not wait for the prompt would be active by now.
    run(3.0f);
    EXPECT_FALSE(lesson->isActive()) << "no lesson under the prompt";
    EXPECT_FALSE(map->getMapLayerUI()->isHudShown());

    run(0.5f);
    prompts.front()->onCloseTouch(prompts.front()->getCloseButton(), engine::ui::Widget::TouchEventType::ENDED);
    run(0.35f);
    // The lesson is the same one that follows the announcement directly when no prompt is due.
    EXPECT_EQ(lesson->getKind(), DeckTutorial::NewMap);
    EXPECT_TRUE(lesson->isActive());
    // More than the 1 + 5 = 6 s that the lesson needs to reach the button after a stage.
    run(7.0f);
    EXPECT_TRUE(lesson->isWaitingMapsButton()) << "the lesson points at the maps button";
    EXPECT_EQ(childrenOf<RateMeDialogPopup>(map->getMapLayerUI()).size(), 0u) << "the prompt came once";
}

TEST_F(MapArrivalTest, AStartMenuOpensHalfASecondAfterTheContinuation) {
    // The name travels as the third argument of the map's creation; both menus go through the same
    // timing.
    for (const char* menu : {"map_selection", "missions"}) {
        SCOPED_TRACE(menu);
        MapScene* map = showMap(0, false, menu);
        ASSERT_NE(map, nullptr);
        // The two checks lie around the half second, at 0.4 s and at 0.55 s.
        run(0.4f);
        EXPECT_TRUE(map->getMapLayerUI()->getMenuStack().empty());
        run(0.15f);
        ASSERT_EQ(map->getMapLayerUI()->getMenuStack().size(), 1u);
        GVUIMapMenu* opened = map->getMapLayerUI()->getMenuStack().front();
        if (std::string(menu) == "missions") {
            EXPECT_NE(dynamic_cast<VLUIMapMissions*>(opened), nullptr);
        } else {
            EXPECT_NE(dynamic_cast<UIMapSelection*>(opened), nullptr);
        }
    }
}

// Back from a mission the map's flag of the stage played delays the HUD's
// return past the missions' opening: the HUD stays hidden under them until
// they close.
TEST_F(MapArrivalTest, TheMissionsOpenedOnTheWayBackFromAMissionKeepTheHudHiddenUntilTheyClose) {
    setStages({{1, 3}});
    MapScene* map = showMap(1, true, "missions");
    ASSERT_NE(map, nullptr);
    // The delay must be real: without one the HUD would be back before the missions open, and the
    // case would not arise.
    EXPECT_GT(map->getArrivalDelay(), 0.0f) << "the flag's completion delays the HUD";
    // Just past the half second at which a start menu opens.
    run(0.55f);
    MapLayerUI* hud = map->getMapLayerUI();
    ASSERT_EQ(hud->getMenuStack().size(), 1u);
    GVUIMapMenu* missions = hud->getMenuStack().front();
    // Runs beyond the moment for which the HUD's return was scheduled. That return has to find the
    // open menu and leave the HUD hidden.
    run(map->getArrivalDelay() + 1.0f);
    EXPECT_FALSE(hud->isHudShown()) << "the HUD returns over the open missions";
    // Closing the last menu is now what brings the HUD back, since its scheduled return has
    // already passed.
    missions->hide();
    run(1.0f);
    EXPECT_TRUE(hud->getMenuStack().empty());
    EXPECT_TRUE(hud->isHudShown()) << "closing the missions brings the HUD back";
}

TEST_F(MapArrivalTest, TheHarderDifficultyIsOfferedWithItsCounterResetAndClosesIntoTheMap) {
    GameDifficulty* difficulty = GameDifficulty::getInstance();
    // Restored at the end of this test, because the fixture does not save these settings.
    const ValueMap saved = difficulty->getSettings();
    // One completed stage is enough, so this single win makes the offer due.
    difficulty->setSettings(
        {{"dynamic_difficulty", Value(ValueMap{{"increase_popup", Value(ValueMap{{"stages_to_complete", Value(1)}})}})}});
    // Starts the count from zero, so that wins of earlier tests do not add to it.
    difficulty->resetIncreasePopupCounters();
    setStages({{1, 3}});
    MapScene* map = showMap(1, true);
    ASSERT_NE(map, nullptr);
    // The offer is a child of the map itself and not of the HUD layer, which stays hidden beneath
    // it.
    const std::vector<UIMapDifficultyIncrease*> offers = childrenOf<UIMapDifficultyIncrease>(map);
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_EQ(offers.front()->getLocalZOrder(), INT_MAX);
    EXPECT_EQ(difficulty->getIncreasePopupWins(), 0) << "the counter is reset as the offer opens";
    EXPECT_FALSE(map->getMapLayerUI()->isHudShown());
    offers.front()->hide();
    // The offer's fade, then the flag's completion delay (at most 2.9 s) and
    // the HUD's half second.
    run(4.0f);
    EXPECT_TRUE(map->getMapLayerUI()->isHudShown()) << "closing the offer goes on with the map";
    difficulty->setSettings(saved);
}

TEST_F(MapArrivalTest, TheFirstVisitOpensThroughTheClouds) {
    // True marks the first visit as still to come; the map clears it when it opens, so the clouds
    // are not repeated.
    GameSave::getInstance()->setTutorialFirstMap(true);
    MapScene* map = showMap();
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(childrenOf<TransitionClouds>(map).size(), 1u);
    EXPECT_TRUE(map->areCloudsRunning());
    EXPECT_FALSE(GameSave::getInstance()->getTutorialFirstMap()) << "once";
    // The clouds' own lifetime and a small margin, so the check follows a change of that constant.
    run(TransitionClouds::kLifetime + 0.05f);
    EXPECT_TRUE(childrenOf<TransitionClouds>(map).empty());
    EXPECT_TRUE(map->getMapLayerUI()->isHudShown());
    EXPECT_FALSE(map->areCloudsRunning());
}

TEST_F(MapArrivalTest, TheCloudsPartFadeAndGoAfterOneAndAHalfSeconds) {
    // The clouds remove themselves at the end, and their parent is read after that, so they are
    // held here.
    TransitionClouds* clouds = keep(TransitionClouds::create());
    ASSERT_NE(clouds, nullptr);
    scene->addChild(clouds);
    std::vector<float> starts;
    // Taken before a frame has run, so these are the places from which the clouds set out.
    for (int i = 0; i < 6; ++i) starts.push_back(clouds->getCloud(i)->getPositionX());
    run(1.0f);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE("cloud " + std::to_string(i + 1));
        // The first three clouds leave to the right and the other three to the left, which opens
        // the middle.
        if (i < 3) {
            EXPECT_GT(clouds->getCloud(i)->getPositionX(), starts[size_t(i)]);
        } else {
            EXPECT_LT(clouds->getCloud(i)->getPositionX(), starts[size_t(i)]);
        }
    }
    EXPECT_EQ(clouds->getBackdrop()->getOpacity(), 0) << "the black is gone within half a second";
    // 1.45 s in all, shortly before the end: the clouds are still in the scene, but at 12 of 255
    // or less they are below five percent and hardly seen.
    run(0.45f);
    ASSERT_EQ(clouds->getParent(), scene);
    for (int i = 0; i < 6; ++i) EXPECT_LE(clouds->getCloud(i)->getOpacity(), 12) << "cloud " << i + 1;
    // Passes the one and a half seconds, at 1.55 s.
    run(0.1f);
    EXPECT_EQ(clouds->getParent(), nullptr);
}

TEST_F(MapArrivalTest, WithBothAlertsPendingOnlyTheVersionAlertShows) {
    // Created directly, because both alerts have to be pending before the scene starts to run.
    MapScene* map = MapScene::create(0, false, "", {});
    ASSERT_NE(map, nullptr);
    map->setVersionAlertPending(true);
    map->setCloudAlertPending(true);
    director->replaceScene(map);
    frame();
    const std::vector<UIAlertPopup*> alerts = childrenOf<UIAlertPopup>(map->getMapLayerUI());
    // The cloud alert is dropped from view rather than stacked under the other one.
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts.front()->getLocalZOrder(), INT_MAX) << "the version alert is the topmost";
    // Tells this alert from the question about quitting, which is built from the same class.
    EXPECT_FALSE(alerts.front()->isExitAlert());
}

TEST_F(MapArrivalTest, ClosingTheCloudAlertStillLeavesForTheMainMenu) {
    MapScene* map = MapScene::create(0, false, "", {});
    ASSERT_NE(map, nullptr);
    map->setCloudAlertPending(true);
    director->replaceScene(map);
    frame();
    const std::vector<UIAlertPopup*> alerts = childrenOf<UIAlertPopup>(map->getMapLayerUI());
    ASSERT_EQ(alerts.size(), 1u);
    run(0.5f);
    // The close button is used here, not the confirmation: dismissing the alert has the same
    // result as accepting it.
    alerts.front()->onCloseTouch(alerts.front()->getCloseButton(), engine::ui::Widget::TouchEventType::ENDED);
    const std::vector<GVLoadingLayer*> loading = childrenOf<GVLoadingLayer>(map);
    // The newest layer is the last one. An older one that opened the map may still be among the
    // children, so their number is not checked.
    ASSERT_FALSE(loading.empty());
    EXPECT_EQ(loading.back()->getToScene(), kSceneMainMenu);
}

TEST_F(MapArrivalTest, DuringALessonTheBackKeyAsksToQuitAndASecondPressTakesItBack) {
    setStages({{1, 3}});
    MapScene* map = showMap(1, false);
    ASSERT_NE(map, nullptr);
    // First the case without a lesson, in which the key may do other things but must not ask to
    // quit.
    map->getMapLayerUI()->onBackKey();
    EXPECT_TRUE(childrenOf<UIAlertPopup>(map).empty()) << "outside a lesson the key never asks to quit";
    run(1.0f);
    // Takes away a menu that the key may have opened, before the second half begins.
    map->getMapLayerUI()->closeTopMenu(false);
    run(1.0f);

    // The second half needs a lesson that is due: the state is reset, the lessons are unseen, and
    // the deck is already viewed.
    DeckTutorial::resetInstanceForTesting();
    markMapLessonsSeen(false);
    GameSave::getInstance()->setTutorialDeckViewed(true);
    map = showMap(1, false);
    ASSERT_NE(map, nullptr);
    // The lesson starts within this time; the key's question depends on it being active.
    run(2.5f);
    ASSERT_TRUE(DeckTutorial::getInstance()->isActive());
    map->getMapLayerUI()->onBackKey();
    // The question is a child of the map, unlike the version and cloud alerts, which hang on the
    // HUD layer.
    std::vector<UIAlertPopup*> alerts = childrenOf<UIAlertPopup>(map);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_TRUE(alerts.front()->isExitAlert());
    EXPECT_EQ(alerts.front()->getLocalZOrder(), 8);
    run(0.5f);
    // The same key again: with the question open it withdraws it and does not add a second one.
    map->getMapLayerUI()->onBackKey();
    run(1.0f);
    EXPECT_TRUE(childrenOf<UIAlertPopup>(map).empty()) << "the second press takes the question back";
}

TEST_F(MapArrivalTest, TheLessonsNodesAreForgottenWhenTheMapLeaves) {
    markMapLessonsSeen(false);
    GameSave::getInstance()->setTutorialDeckViewed(true);
    setStages({{1, 3}});
    MapScene* map = showMap(1, false);
    ASSERT_NE(map, nullptr);
    run(2.5f);
    // The lesson is a singleton that points at nodes of the map. Once the map is gone those
    // pointers would dangle, so they have to be null by then.
    DeckTutorial* lesson = DeckTutorial::getInstance();
    // The lesson is stopped in the middle, while its hand and its waiting state are in use.
    ASSERT_TRUE(lesson->isWaitingStageTwo());
    ASSERT_NE(lesson->getHand(), nullptr);
    director->replaceScene(test::StandInScene::create());
    frames(3);
    EXPECT_EQ(lesson->getMap(), nullptr);
    EXPECT_EQ(lesson->getHand(), nullptr);
    EXPECT_EQ(lesson->getSpotlight(), nullptr);
    EXPECT_EQ(lesson->getTooltip(), nullptr);
    // Late reports from screens that outlived the map touch nothing gone.
    lesson->onStageBriefingOpened(Vec2(10, 10));
    lesson->onSelectDifficulty();
    // Gives a step that the reports might have scheduled the time to run.
    run(0.5f);
    lesson->onStagePlay();
    // The report of a started stage ends the lesson even though its map has gone.
    EXPECT_FALSE(lesson->isActive());
}

TEST_F(MapArrivalTest, AMapLessonShowsItsOwnBubbleAloneAndAboveItsSpotlight) {
    addFrames({{"tutorial_power_tooltip.png", 0, 0, 60, 40}, {"tutorial_power_tooltip_arrow.png", 0, 0, 20, 20}});
    // The daily gift's first-time tooltip is due on every one of these maps.
    struct Case {
        const char* lesson;
        int won;
        bool deckSeen;
    };
    // The save picks the lesson: one stage won with the deck already seen leads to the next stage,
    // while two or three won with the deck unseen lead to the deck.
    const Case cases[] = {{"the next stage", 1, true}, {"the deck", 2, false}, {"the deck, a third stage won", 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lesson);
        DeckTutorial::resetInstanceForTesting();
        markMapLessonsSeen(false);
        GameSave::getInstance()->setTutorialDeckViewed(c.deckSeen);
        // Both first-time tooltips are made due again for each case, so they would show if the
        // lesson did not hold them back.
        GameSave::getInstance()->setTutorialMapTooltipDaily(false);
        GameSave::getInstance()->setTutorialMapTooltipHeroRoom(false);
        std::vector<std::pair<int, int>> stages;
        // Stages 1 up to the number won; two won gives {1, 3} and {2, 3}.
        for (int n = 1; n <= c.won; ++n) stages.push_back({n, 3});
        setStages(stages);
        MapScene* map = showMap(c.won, false);
        ASSERT_NE(map, nullptr);
        DeckTutorial* lesson = DeckTutorial::getInstance();
        // Waits for the bubble for at most four seconds, since the lessons do not all start after
        // the same time.
        for (int step = 0; step < 40 && (lesson->getTooltip() == nullptr || !lesson->getTooltip()->isVisible()); ++step) {
            run(0.1f);
        }
        // Leaves time for a competing tooltip to appear beside the bubble before anything is
        // counted.
        run(1.5f);
        GVUITooltip* bubble = lesson->getTooltip();
        ShadowLayer* light = lesson->getSpotlight();
        ASSERT_TRUE(bubble != nullptr && bubble->isVisible()) << "the lesson shows its bubble";
        ASSERT_NE(light, nullptr);

        int others = 0;
        // Goes through the buttons by number, as the first-time tooltips are children of the
        // button they explain.
        for (int id = 0; id < MapLayerUI::ButtonCount; ++id) {
            for (engine::Node* child : map->getMapLayerUI()->getButton(MapLayerUI::ButtonId(id))->getChildren()) {
                if (auto* tooltip = dynamic_cast<GVUITooltip*>(child); tooltip && tooltip->isVisible()) ++others;
            }
        }
        EXPECT_EQ(others, 0) << "no first-time tooltip stands beside the lesson's bubble";

        // Drawn after the spotlight's shade, not shaded by it.
        engine::Node* parent = bubble->getParent();
        // The order in the list of children compares two nodes just when they share a parent.
        ASSERT_EQ(parent, light->getParent());
        // Puts the children into drawing order first; until then the list may still be in the
        // order of their adding.
        parent->sortAllChildren();
        const auto& children = parent->getChildren();
        // A node's place in the sorted list: the larger of two is drawn later and lies on top.
        const auto at = [&](engine::Node* node) { return std::find(children.begin(), children.end(), node) - children.begin(); };
        EXPECT_GT(at(bubble), at(light));
        EXPECT_GT(at(lesson->getHand()), at(bubble)) << "the hand points over the bubble";
    }
    // At the lesson's end the tooltips it held back are still due.
    EXPECT_FALSE(GameSave::getInstance()->getTutorialMapTooltipDaily());
}

}  // namespace
