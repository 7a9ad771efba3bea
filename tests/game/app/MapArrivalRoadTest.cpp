#include <algorithm>
#include <memory>

#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/ui/Scale9Sprite.h"
#include "game/meta/CardManager.h"
#include "game/meta/DeckTutorial.h"
#include "game/meta/GameCampaign.h"
#include "game/meta/GameDifficulty.h"
#include "game/screens/deck/VLUIMapDeckBuilder.h"
#include "game/screens/deck/VLUIMapDeckBuilderItem.h"
#include "game/screens/dialogue/DialogueSystem.h"
#include "game/screens/frontend/MapScene.h"
#include "game/screens/frontend/TransitionClouds.h"
#include "game/screens/frontend/UIMapDifficulty.h"
#include "game/screens/frontend/UIMapDifficultyItem.h"
#include "game/screens/map/MapLayerUI.h"
#include "game/screens/map/MapUIFlag.h"
#include "game/screens/map/NewCardScreenPopup.h"
#include "game/screens/popups/RateMeDialogPopup.h"
#include "game/screens/popups/UIMapStageBriefing.h"
#include "game/uikit/GVUITooltip.h"
#include "game/uikit/GVUtils.h"
#include "tests/game/app/FrontEndRoad.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;
using test::countNear;

// The campaign map's arrival in the game on the sample bundle: the first
// visit's clouds and the lesson that points at the next stage.
class MapArrivalRoadTest : public test::FrontEndRoadTest {
protected:
    static MapScene* runningMap(double seconds) {
        MapScene* map = nullptr;
        runUntil(seconds, [&] { return (map = dynamic_cast<MapScene*>(running())) != nullptr; });
        return map;
    }
    // The mean of the red, green and blue of the pixels within `radius`.
    static double brightness(const CapturedFrame& frame, const Vec2& at, int radius) {
        double sum = 0;
        int count = 0;
        const int cx = int(at.x), cy = frame.height - int(at.y);
        for (int y = std::max(cy - radius, 0); y < std::min(cy + radius, frame.height); ++y) {
            for (int x = std::max(cx - radius, 0); x < std::min(cx + radius, frame.width); ++x) {
                const unsigned char* p = &frame.rgba[size_t(y * frame.width + x) * 4];
                sum += (p[0] + p[1] + p[2]) / 3.0;
                ++count;
            }
        }
        return count > 0 ? sum / count : 0;
    }
    // Pixels of a flag's red pennant, which flies above and right of the
    // flag's foot at `foot`, however deep a shade over it: red well above
    // green and blue (the map's sand is yellow and brown under any shade).
    static int countPennant(const CapturedFrame& frame, const Vec2& foot) {
        int found = 0;
        const int cx = int(foot.x) + 8, cy = frame.height - int(foot.y) - 40;
        for (int y = std::max(cy - 24, 0); y < std::min(cy + 24, frame.height); ++y) {
            for (int x = std::max(cx - 24, 0); x < std::min(cx + 24, frame.width); ++x) {
                const unsigned char* p = &frame.rgba[size_t(y * frame.width + x) * 4];
                found += p[0] >= 35 && p[0] > 3 * std::max(p[1], p[2]) ? 1 : 0;
            }
        }
        return found;
    }
    // A rect of `space`'s coordinates in world points.
    static engine::Rect worldRect(engine::Node* space, const engine::Rect& r) {
        const Vec2 low = space->convertToWorldSpace(Vec2(r.getMinX(), r.getMinY()));
        const Vec2 high = space->convertToWorldSpace(Vec2(r.getMaxX(), r.getMaxY()));
        return engine::Rect(low, engine::Size(high.x - low.x, high.y - low.y));
    }
    // The lesson's bubble, in world points, as the player sees it: inside
    // the window and off `keepClear` (what it asks the player to tap).
    static void expectBubbleClear(const engine::Rect& keepClear) {
        GVUITooltip* bubble = DeckTutorial::getInstance()->getTooltip();
        ASSERT_TRUE(bubble != nullptr && bubble->isVisible() && bubble->getBox() != nullptr) << "no lesson bubble";
        const engine::Rect b = bubble->getBox()->getBoundingBox();
        const Vec2 low = bubble->convertToWorldSpace(Vec2(b.getMinX(), b.getMinY()));
        const Vec2 high = bubble->convertToWorldSpace(Vec2(b.getMaxX(), b.getMaxY()));
        const engine::Size window = engine::Director::getInstance()->getWinSize();
        EXPECT_GE(low.x, 0.0f);
        EXPECT_GE(low.y, 0.0f);
        EXPECT_LE(high.x, window.width);
        EXPECT_LE(high.y, window.height);
        const bool apart = high.x <= keepClear.getMinX() || keepClear.getMaxX() <= low.x ||
                           high.y <= keepClear.getMinY() || keepClear.getMaxY() <= low.y;
        EXPECT_TRUE(apart) << "the bubble covers what it asks for";
    }
    static CapturedFrame capture() {
        FrameCapture capturing;
        launch_.host->runTurns(1);
        return capturing.wait();
    }
};

TEST_F(MapArrivalRoadTest, ANewSavesFirstMapVisitOpensThroughTheClouds) {
    GameSave* save = GameSave::getInstance();
    ASSERT_TRUE(save->resetSlot(1));
    ASSERT_TRUE(save->getTutorialFirstMap()) << "a new save has not seen the map";
    save->setSavePending(true);
    save->save();

    ASSERT_TRUE(chooseSlot(1));
    MapScene* map = runningMap(15);
    ASSERT_NE(map, nullptr);
    bool clouds = false;
    for (engine::Node* child : map->getChildren()) clouds = clouds || dynamic_cast<TransitionClouds*>(child) != nullptr;
    EXPECT_TRUE(clouds) << "the map opens through the clouds";
    EXPECT_TRUE(map->areCloudsRunning());
    EXPECT_FALSE(save->getTutorialFirstMap()) << "only the first visit";
    ASSERT_TRUE(runUntil(5, [&] { return map->getMapLayerUI()->isHudShown(); })) << "the HUD comes back after them";
    launch_.host->runTurns(100);
    for (engine::Node* child : map->getChildren()) EXPECT_EQ(dynamic_cast<TransitionClouds*>(child), nullptr);
}

// A suite of its own, from a title screen of its own.
class StageFourWinRoadTest : public MapArrivalRoadTest {};

// As a new player meets it: three stages won with eight stars, the fourth
// won with three more, and the ninth star opens the quake tower's card. The
// stage's dialogue plays over the map with its flags standing, the card is
// announced after it, then the won flag completes and the HUD comes back.
TEST_F(StageFourWinRoadTest, TheFourthStageWonPlaysItsDialogueOverTheFlagsThenAnnouncesTheCardAndCompletesTheFlag) {
    ASSERT_TRUE(seasonSlotOne(3));
    ValueVector levels;
    for (const auto& [stage, stars] : {std::pair{1, 3}, {2, 3}, {3, 2}}) {
        levels.emplace_back(ValueMap{{"level_world", Value("wasteland")},
                                     {"level_index", Value(stage)},
                                     {"stars", Value(stars)}});
    }
    GameCampaign::getInstance()->load({{"levels", Value(levels)}});
    // The cards the first three stages opened were announced then.
    for (const char* card : {"tower_firetrucker", "card_reinforcement_melee", "tower_sniper"}) {
        CardManager::getInstance()->addShownCard(card);
    }
    GameSave::getInstance()->setSavePending(true);
    GameSave::getInstance()->save();
    ASSERT_TRUE(chooseSlot(1));
    MapScene* map = arriveAtMap(20, [](MapScene* m) { return m->getFlag(4) != nullptr && m->getFlag(4)->isSelectable(); });
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(find<NewCardScreenPopup>(map), nullptr) << "eight stars open no card";
    map = winStageFromMap(map, 4);
    ASSERT_NE(map, nullptr) << "the won stage returns to the map";
    EXPECT_EQ(map->getStage(), 4);
    // Shared with the listener, which outlives the test if it stops early.
    auto enabled = std::make_shared<int>(0);
    engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
    engine::EventListenerCustom* listener =
        events->addCustomEventListener(MapLayerUI::kEnableFlagsEvent, [enabled](engine::EventCustom*) { ++*enabled; });

    DialogueSystem* dialogue = DialogueSystem::getInstance();
    ASSERT_TRUE(runUntil(8, [&] { return dialogue->isActive() && dialogue->getCover() != nullptr; }))
        << "\"complete_stage4\" plays";
    EXPECT_EQ(dialogue->getLines().size(), 2u);
    EXPECT_FALSE(map->getMapLayerUI()->isHudShown());
    {
        // The map under the dialogue keeps its flags: the won stage's in the
        // window, its red pennant drawn (the walk stopped at the first flag,
        // off screen, while the card waited).
        launch_.host->runTurns(30);
        const CapturedFrame frame = capture();
        ASSERT_FALSE(frame.empty());
        for (int stage = 1; stage <= 4; ++stage) {
            SCOPED_TRACE("stage " + std::to_string(stage));
            MapUIFlag* flag = map->getFlag(stage);
            ASSERT_NE(flag, nullptr);
            EXPECT_TRUE(flag->isVisible());
            EXPECT_FALSE(flag->isAnimating()) << "at rest while the dialogue plays";
        }
        const engine::Vec2 won = map->getFlag(4)->getParent()->convertToWorldSpace(map->getFlag(4)->getPosition());
        const engine::Size window = engine::Director::getInstance()->getWinSize();
        EXPECT_TRUE(engine::Rect(0, 0, window.width, window.height).containsPoint(won));
        EXPECT_GT(countPennant(frame, won), 20) << "the won stage's flag at " << won.x << ", " << won.y;
    }
    ASSERT_TRUE(readDialogue(2)) << "a tap a line ends the dialogue";

    NewCardScreenPopup* announcement = nullptr;
    ASSERT_TRUE(runUntil(10, [&] {
        announcement = find<NewCardScreenPopup>(map);
        return announcement != nullptr && announcement->isReady();
    })) << "the card is announced after the dialogue";
    EXPECT_EQ(announcement->getAnnouncedName(), "card_tower_quake");
    EXPECT_FALSE(map->getFlag(4)->isAnimating()) << "the completion waits for the announcement";
    tap(engine::Vec2(534, 300));
    ASSERT_TRUE(runUntil(3, [&] { return find<NewCardScreenPopup>(map) == nullptr; })) << "a tap closes it";

    // A rate prompt due comes between them, and is declined.
    RateMeDialogPopup* prompt = nullptr;
    if (runUntil(3, [&] { return (prompt = find<RateMeDialogPopup>(map->getMapLayerUI())) != nullptr; })) {
        launch_.host->runTurns(60);
        tap(worldCentre(prompt->getCloseButton()));
    }
    // With no rate prompt due the completion may be over by the time the
    // prompt's wait ends: the flags taking taps again tell it has played.
    ASSERT_TRUE(runUntil(10, [&] {
        return *enabled >= 1 && !map->getFlag(4)->isAnimating() && map->getMapLayerUI()->isHudShown();
    })) << "then the flag completes and the HUD comes back";
    int lit = 0;
    for (engine::Node* star : map->getFlag(4)->getStars()) lit += star->isVisible() ? 1 : 0;
    EXPECT_EQ(lit, 3) << "three stars won";
    EXPECT_NE(map->getFlag(5), nullptr) << "the stage the win opens";
    EXPECT_GE(*enabled, 1) << "the flags take taps again";
    events->removeEventListener(listener);
}

// The second stage won by a new player brings the deck lesson on the
// arrival that follows, with a card to teach: the fire truck the win
// unlocks is announced, stays out of the deck's free tower slots, and is the
// card the lesson points at once the deck screen opens. Nothing the sample
// plays after that win holds the lesson back to a later arrival, where its
// end would point at the third flag, a stage won.
class StageTwoWinRoadTest : public MapArrivalRoadTest {};

TEST_F(StageTwoWinRoadTest, TheSecondStageWonAnnouncesTheFireTruckAndTheDeckLessonTeachesIt) {
    ASSERT_TRUE(seasonSlotOne(1));
    GameSave::getInstance()->setTutorialDeckViewed(false);
    GameSave::getInstance()->setSavePending(true);
    GameSave::getInstance()->save();
    ASSERT_TRUE(chooseSlot(1));
    MapScene* map = arriveAtMap(20, [](MapScene* m) { return m->getFlag(2) != nullptr && m->getFlag(2)->isSelectable(); });
    ASSERT_NE(map, nullptr);
    DeckTutorial* lesson = DeckTutorial::getInstance();
    EXPECT_FALSE(lesson->isActive()) << "the deck lesson waits for the second stage";
    CardManager* cards = CardManager::getInstance();
    const ValueVector startingDeck = cards->getDeck();
    ASSERT_EQ(std::count(startingDeck.begin(), startingDeck.end(), Value("card_tower_locked")), 2);
    map = winStageFromMap(map, 2);
    ASSERT_NE(map, nullptr) << "the won stage returns to the map";
    EXPECT_EQ(map->getStage(), 2);
    EXPECT_FALSE(DialogueSystem::getInstance()->isActive());

    NewCardScreenPopup* announcement = nullptr;
    ASSERT_TRUE(runUntil(10, [&] {
        announcement = find<NewCardScreenPopup>(map);
        return announcement != nullptr && announcement->isReady();
    })) << "the win announces a card";
    EXPECT_EQ(announcement->getAnnouncedName(), "tower_firetrucker");
    tap(Vec2(534, 300));
    ASSERT_TRUE(runUntil(3, [&] { return find<NewCardScreenPopup>(map) == nullptr; })) << "a tap closes it";
    EXPECT_EQ(cards->getDeck(), startingDeck) << "the announcement leaves the free slots to the lesson";
    // The rate prompt due after the second win comes next and hides the HUD.
    // However long the player takes to decline it, the lesson points at
    // nothing meanwhile, and then at the deck button back on the screen.
    RateMeDialogPopup* prompt = nullptr;
    ASSERT_TRUE(runUntil(3, [&] { return (prompt = find<RateMeDialogPopup>(map->getMapLayerUI())) != nullptr; }))
        << "the second win asks for a rating";
    launch_.host->runTurns(300);
    EXPECT_FALSE(map->getMapLayerUI()->isHudShown());
    EXPECT_LT(lesson->getStep(), 2) << "the lesson points at the deck button hidden under the prompt";
    tap(worldCentre(prompt->getCloseButton()));

    ASSERT_TRUE(runUntil(15, [&] { return lesson->isActive() && lesson->isDeckTutorial() && !lesson->isWaitingDelay(); }))
        << "the deck lesson starts on this arrival";
    EXPECT_TRUE(map->getMapLayerUI()->isHudShown());
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    const Vec2 aim = lesson->getTarget();
    EXPECT_TRUE(engine::Rect(0, 0, window.width, window.height).containsPoint(aim))
        << "the lesson points off the screen, at (" << aim.x << ", " << aim.y << ")";
    EXPECT_LT(aim.distance(buttonCentre(map->getMapLayerUI()->getButton(MapLayerUI::Deck))), 1.0f)
        << "the lesson points away from the deck button";
    auto* screen = openFromHud<VLUIMapDeckBuilder>(map->getMapLayerUI(), MapLayerUI::Deck);
    ASSERT_NE(screen, nullptr) << "the deck button the lesson points at opens the deck";
    ASSERT_TRUE(runUntil(2, [&] { return lesson->getStep() == 3; })) << "the lesson finds its card";
    VLUIMapDeckBuilderItem* truck = nullptr;
    for (VLUIMapDeckBuilderItem* item : screen->getCollectionItems()) {
        if (item->getCardKey() == "tower_firetrucker") truck = item;
    }
    ASSERT_NE(truck, nullptr) << "the fire truck waits in the collection";
    EXPECT_EQ(lesson->getTarget(), screen->getItemScreenPosition(truck)) << "the hand points at the fire truck";
}

// The program is launched once per suite: the lesson's visit starts from a
// title screen of its own.
class MapLessonRoadTest : public MapArrivalRoadTest {};

TEST_F(MapLessonRoadTest, WithTheFirstStageWonTheLessonPointsAtTheSecondFlag) {
    GameSave* save = GameSave::getInstance();
    ASSERT_TRUE(save->resetSlot(1));
    save->markAllTutorialsViewed();
    save->setTutorialNextStageViewed(false);
    GameCampaign::getInstance()->load(
        {{"levels", Value(ValueVector{Value(ValueMap{{"level_world", Value("wasteland")},
                                                     {"level_index", Value(1)},
                                                     {"stars", Value(3)}}),
                                      Value(ValueMap{{"level_world", Value("wasteland")},
                                                     {"level_index", Value(2)},
                                                     {"stars", Value(0)}})})}});
    save->setSavePending(true);
    save->save();

    ASSERT_TRUE(chooseSlot(1));
    MapScene* map = runningMap(15);
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(runUntil(20, [&] { return map->getMapLayerUI()->isHudShown() && map->getFlag(2) != nullptr; }));
    MapUIFlag* flag = map->getFlag(2);
    const Vec2 flagPoint = flag->getParent()->convertToWorldSpace(flag->getPosition());
    // Far from the flag, on the other half of the screen.
    const Vec2 far(flagPoint.x < 534 ? 900 : 150, 300);
    const CapturedFrame before = capture();
    ASSERT_FALSE(before.empty());

    DeckTutorial* lesson = DeckTutorial::getInstance();
    ASSERT_TRUE(runUntil(6, [&] { return lesson->isWaitingStageTwo(); })) << "the next-stage lesson starts";
    EXPECT_EQ(lesson->getTarget(), flagPoint);
    launch_.host->runTurns(70);
    ASSERT_NE(lesson->getHand(), nullptr);
    const CapturedFrame after = capture();
    ASSERT_FALSE(after.empty());
    expectBubbleClear(worldRect(flag, GVUtils::getObjectBoundingRect(flag)));
    // The hand's finger reaches the flag it points at.
    EXPECT_GT(countNear(after, flagPoint, 40, 250, 214, 178), 40) << "the hand";
    EXPECT_LT(brightness(after, far, 30), brightness(before, far, 30) * 0.7) << "the screen is darkened";
    EXPECT_GT(brightness(after, flagPoint + Vec2(30, -15), 8), brightness(before, flagPoint + Vec2(30, -15), 8) * 0.8)
        << "the spotlight leaves the flag lit";

    // The lesson goes on as the player follows it: the flag's briefing
    // brings the difficulty screen, a level picked points at play, and play
    // ends the lesson for good.
    tap(flagPoint + Vec2(0, 8));
    MapLayerUI* hud = map->getMapLayerUI();
    // The difficulty screen comes over everything on the HUD.
    const auto difficultyScreen = [hud]() -> UIMapDifficulty* {
        for (engine::Node* child : hud->getChildren()) {
            if (auto* screen = dynamic_cast<UIMapDifficulty*>(child)) return screen;
        }
        return nullptr;
    };
    UIMapDifficulty* difficulty = nullptr;
    ASSERT_TRUE(runUntil(3, [&] { return (difficulty = difficultyScreen()) != nullptr; }))
        << "the briefing, once in, opens the difficulty screen";
    EXPECT_TRUE(lesson->isWaitingDifficulty());
    UIMapDifficultyItem* normal = difficulty->getItem(GameDifficulty::getInstance()->getDifficulty());
    ASSERT_NE(normal, nullptr);
    launch_.host->runTurns(30);
    tap(worldCentre(normal));
    ASSERT_TRUE(runUntil(2, [&] { return lesson->isWaitingPlay(); })) << "a level picked points at play";
    ASSERT_TRUE(runUntil(2, [&] { return difficultyScreen() == nullptr; })) << "the difficulty screen leaves";
    UIMapStageBriefing* briefing = topMenu<UIMapStageBriefing>(hud);
    ASSERT_NE(briefing, nullptr) << "the briefing stays under it";
    EXPECT_EQ(lesson->getTarget(), worldCentre(briefing->getPlayButton()));
    launch_.host->runTurns(30);
    tap(worldCentre(briefing->getPlayButton()));
    EXPECT_FALSE(lesson->isActive()) << "play ends the lesson";
    EXPECT_TRUE(save->getTutorialNextStageViewed()) << "and it is not shown again";
}

}  // namespace
