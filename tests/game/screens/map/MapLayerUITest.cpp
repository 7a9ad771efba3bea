/*
 * Plays the world map's HUD in a real map scene and checks its buttons, badges, menu stack,
 * countdown and tutorial tooltips. A test usually prepares the shared managers first, then builds
 * the map for a number of won stages, then taps or sends events and reads the result from the HUD.
 * The managers are singletons that outlive a test, so tests that swap card, quest or mission data
 * put settings or state back at their end. Time passes only through run(), which is why a check
 * with no run() before it demands an immediate effect.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/2d/ActionManager.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventKeyboard.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/base/ValueLookup.h"
#include "engine/platform/FileUtils.h"
#include "engine/text/Label.h"
#include "engine/ui/Scale9Sprite.h"
#include "game/core/GVExoSkeletonAttachPointLabel.h"
#include "game/meta/CardManager.h"
#include "game/meta/GameChallenges.h"
#include "game/meta/QuestSystem.h"
#include "game/screens/GVMenuObject.h"
#include "game/screens/frontend/GVLoadingLayer.h"
#include "game/screens/frontend/MapNewCardNotification.h"
#include "game/screens/frontend/UIMapDailyGift.h"
#include "game/screens/heroroom/UIMapHeroRoom.h"
#include "game/screens/map/VLUIMapMissions.h"
#include "game/screens/options/VLOptionsGeneral.h"
#include "game/screens/popups/UIMapAlertIcon.h"
#include "game/screens/popups/UIMapStageBriefing.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVExoSkeletonNode.h"
#include "game/uikit/GVSkeletonFiles.h"
#include "game/uikit/GVUITooltip.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/focus/GVFocusController.h"
#include "system/foundation/SourceTree.h"
#include "tests/game/screens/MapTestSupport.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;
using Button = MapLayerUI::ButtonId;

class MapLayerUITest : public test::MapTest {
protected:
    // The map with `completed` first-world stages won, its HUD back.
    MapLayerUI* hudAfter(int completed) {
        // Stages are numbered from 1: hudAfter(2) sets {1, 3} and {2, 3}, and hudAfter(0) an empty
        // list. They are set before the map is shown, so the HUD is built from them.
        std::vector<std::pair<int, int>> stages;
        for (int n = 1; n <= completed; ++n) stages.push_back({n, 3});
        setStages(stages);
        MapScene* map = showMap();
        // A map that failed to show gives null, which a caller can assert on before it touches the
        // HUD.
        if (map == nullptr) return nullptr;
        run(0.6f);
        return map->getMapLayerUI();
    }
    // Counts a custom event while the test runs.
    int* count(const char* event) {
        // Each counter has its own heap cell, because the listener and the caller both keep its
        // address and a growing vector of plain ints would move them.
        counters.push_back(std::make_unique<int>(0));
        int* counter = counters.back().get();
        listeners.push_back(director->getEventDispatcher()->addCustomEventListener(
            event, [counter](engine::EventCustom*) { ++*counter; }));
        return counter;
    }
    void TearDown() override {
        // The listeners go before the base tears down, and before the counters they write to are
        // destroyed with the fixture.
        for (auto* listener : listeners) director->getEventDispatcher()->removeEventListener(listener);
        MapTest::TearDown();
    }
    // One stroke of the back key: pressed, then released.
    void tapEscape() {
        engine::EventKeyboard down(engine::EventKeyboard::KeyCode::KEY_ESCAPE, true);
        director->getEventDispatcher()->dispatchEvent(&down);
        engine::EventKeyboard up(engine::EventKeyboard::KeyCode::KEY_ESCAPE, false);
        director->getEventDispatcher()->dispatchEvent(&up);
    }

    // A tap on a HUD button; true when a menu opened over the HUD (it is
    // closed again at once).
    bool opens(MapLayerUI* hud, Button id) {
        GVButton* button = hud->getButton(id);
        // A hidden button gives false without any tap, the same answer as a button that was tapped
        // and refused. A caller that must tell the two apart has to check the visibility itself.
        if (button == nullptr || !button->isVisible()) return false;
        const engine::Size size = button->getContentSize();
        // The button's middle is converted to world coordinates, so the tap lands on it wherever
        // the HUD has laid it out.
        const Vec2 at = button->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
        touch(at.x, at.y);
        if (hud->getMenuStack().empty()) return false;
        // Closing one menu may uncover or open another, so the top of the stack is read afresh
        // each time. Three tries bound the loop should a menu refuse to close; the check after it
        // then fails the test, while the result still tells that a menu opened.
        for (int tries = 0; tries < 3 && !hud->getMenuStack().empty(); ++tries) {
            hud->getMenuStack().back()->hide();
            run(0.6f);
        }
        EXPECT_TRUE(hud->getMenuStack().empty()) << "the menu closed again";
        return true;
    }

    std::vector<std::unique_ptr<int>> counters;
    std::vector<engine::EventListenerCustom*> listeners;
};

TEST_F(MapLayerUITest, TheButtonsComeWithTheFirstWorldsProgress) {
    // A deckX or heroX of 0 means that the position is not checked in that row.
    struct Case {
        int completed;
        std::vector<Button> shown;
        float deckX, heroX;
    };
    // With two stages won the deck stands alone at 534. From three on the hero room joins it and
    // the pair spreads evenly around that place: 479 and 589 are each 55 away.
    const Case cases[] = {
        {0, {Button::DailyGifts}, 0, 0},
        {2, {Button::DailyGifts, Button::Deck}, 534, 0},
        {3, {Button::DailyGifts, Button::Deck, Button::HeroRoom}, 479, 589},
        {4, {Button::DailyGifts, Button::Deck, Button::HeroRoom, Button::Maps, Button::Quests, Button::Encyclopedia}, 479, 589},
        {6, {Button::DailyGifts, Button::Deck, Button::HeroRoom, Button::Maps, Button::Quests, Button::Encyclopedia, Button::Missions}, 479, 589},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("completed stages: " + std::to_string(c.completed));
        MapLayerUI* hud = hudAfter(c.completed);
        ASSERT_NE(hud, nullptr);
        // Every id is visited, not just the listed ones, so a button that shows too early fails as
        // well. Buttons that are not yet due exist all the same and are merely invisible.
        for (int id = 0; id < MapLayerUI::ButtonCount; ++id) {
            ASSERT_NE(hud->getButton(Button(id)), nullptr);
            const bool expected = std::find(c.shown.begin(), c.shown.end(), Button(id)) != c.shown.end();
            EXPECT_EQ(hud->getButton(Button(id))->isVisible(), expected) << "button " << id;
        }
        if (c.deckX > 0) { EXPECT_FLOAT_EQ(hud->getButton(Button::Deck)->getPositionX(), c.deckX); }
        if (c.heroX > 0) {
            EXPECT_FLOAT_EQ(hud->getButton(Button::HeroRoom)->getPositionX(), c.heroX);
        }
    }
}

TEST_F(MapLayerUITest, TheEncyclopediaTitleStaysOnScreen) {
    // The buttons' own pictures: the title is laid out against the icon's width.
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    // The kit's sheet is taken out first and put back last, so that for a name both sheets carry,
    // the HUD's own picture is loaded before the kit's. All of this comes before the HUD is built.
    cache->removeSpriteFramesFromFile(sheet.str() + "kit.plist");
    cache->addSpriteFramesWithFile("GV4/Sprites/HD/map-hud.plist");
    cache->addSpriteFramesWithFile(sheet.str() + "kit.plist");
    MapLayerUI* hud = hudAfter(4);
    ASSERT_NE(hud, nullptr);
    GVButton* button = hud->getButton(Button::Encyclopedia);
    ASSERT_TRUE(button != nullptr && button->isVisible());
    engine::Label* title = button->getTitleRenderer();
    ASSERT_NE(title, nullptr);
    // Both edges of the title's box are taken through world space, since the title is placed
    // relative to its button and the screen's edges are not.
    const float left = title->convertToWorldSpace(Vec2(0, 0)).x;
    const float right = title->convertToWorldSpace(Vec2(title->getContentSize().width, 0)).x;
    const float visibleLeft = director->getVisibleOrigin().x;
    const float visibleRight = visibleLeft + director->getVisibleSize().width;
    EXPECT_GE(left, visibleLeft);
    // Half a unit of slack on the right allows for rounding in the layout.
    EXPECT_LE(right, visibleRight + 0.5f) << "the title's box runs past the right edge";
}

TEST_F(MapLayerUITest, OnlyTheTopMenuShowsAndTheHudWaitsForTheLast) {
    MapLayerUI* hud = hudAfter(4);
    ASSERT_TRUE(hud->isHudShown());
    // Counting starts before the menus are pushed, so an event sent too early, while opening or
    // when only the upper menu closes, would spoil the zero below.
    int* enabled = count(MapLayerUI::kEnableFlagsEvent);
    VLUIMapMissions* first = VLUIMapMissions::create();
    UIMapDailyGift* second = UIMapDailyGift::create();
    hud->pushMenu(first, 0);
    hud->pushMenu(second, 0);
    EXPECT_FALSE(hud->isHudShown());
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(first->getParent(), hud) << "hidden, not removed";

    // Menus close from the top down: hiding the second one must bring back the first, and only the
    // empty stack brings back the HUD.
    second->hide();
    run(0.5f);
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(hud->isHudShown()) << "a menu is still open";
    EXPECT_EQ(*enabled, 0);

    first->hide();
    run(0.5f);
    EXPECT_TRUE(hud->isHudShown());
    EXPECT_EQ(*enabled, 1) << "the flags take taps again";
    EXPECT_TRUE(hud->getMenuStack().empty());
}

TEST_F(MapLayerUITest, ASuppressedCloseLeavesTheHudHiddenOnce) {
    MapLayerUI* hud = hudAfter(4);
    // Both rounds use the same HUD, and the suppressed close comes first. The second round then
    // proves that the suppression held for that one close and does not keep the HUD away for good.
    for (bool suppress : {true, false}) {
        SCOPED_TRACE(suppress);
        hud->pushMenu(VLUIMapMissions::create(), 0);
        hud->closeTopMenu(suppress);
        run(0.5f);
        EXPECT_TRUE(hud->getMenuStack().empty());
        EXPECT_EQ(hud->isHudShown(), !suppress);
    }
}

TEST_F(MapLayerUITest, TheBackKeyClosesMenusOpensOptionsAndWaitsForANewWorld) {
    MapLayerUI* hud = hudAfter(4);
    hud->pushMenu(VLUIMapMissions::create(), 0);
    tapEscape();
    run(0.5f);
    EXPECT_TRUE(hud->getMenuStack().empty()) << "the top menu closed";

    tapEscape();
    // There is no run() after the key, so the options must be on the stack as soon as the key
    // event has been handled.
    ASSERT_EQ(hud->getMenuStack().size(), 1u);
    EXPECT_NE(dynamic_cast<VLOptionsGeneral*>(hud->getMenuStack().back()), nullptr)
        << "with no menu open, the options";
    tapEscape();
    run(0.4f);
    EXPECT_TRUE(hud->getMenuStack().empty());
    EXPECT_TRUE(hud->isHudShown()) << "the options hand the HUD back when they close";

    // With the stack empty the key would open the options, as it did above. The view named
    // "new_map" on top of the focus must stop that, so the stack stays empty.
    GVFocusController::getInstance()->pushViewWithContext("new_map", hud, nullptr, false);
    tapEscape();
    EXPECT_TRUE(hud->getMenuStack().empty()) << "a world unlock holds the focus";
}

TEST_F(MapLayerUITest, ANewDayRefreshesTheAlertsOnceHoweverTheCountdownRead) {
    // The clock starts three seconds before a reset, R. The ticks then fall at R - 3, which reads
    // "3s", at R + 2, the first one in the new day, and at R + 3, which is still that day.
    int64_t now = DailyGiftSystem::getNextResetTime(1'000'000'000) - 3;
    // The source reads the local variable by reference, so adding to it moves the game's clock
    // with no real waiting.
    MetaClock::setSource([&now] { return now; });
    // The daily reset is taken anew from the pinned clock.
    DailyGiftSystem::getInstance()->setSettings({});
    MapLayerUI* hud = hudAfter(0);
    // The counter is attached after the map has been built, so refreshes sent while building it
    // are not counted.
    int* refreshes = count(MapLayerUI::kRefreshAlertsEvent);
    hud->dailyGiftLabelUpdate(1);
    EXPECT_EQ(hud->getDailyGiftCountdownLabel()->getString(), "3s");
    // The next tick comes late: the label never reads "0s".
    now += 5;
    hud->dailyGiftLabelUpdate(1);
    run(0.1f);
    // The tick jumped over the moment of zero, so the refresh must hang on the day having changed
    // and not on the countdown reaching 0.
    EXPECT_EQ(*refreshes, 1);
    now += 1;
    hud->dailyGiftLabelUpdate(1);
    run(0.1f);
    EXPECT_EQ(*refreshes, 1) << "the same day refreshes nothing more";
}

TEST_F(MapLayerUITest, TheCountdownShowsAtMostTwoUnits) {
    // Worked out: 90061 is 86400 + 3600 + 60 + 1, one of each unit, and only the day and the hour
    // are read. 18180 is 5 * 3600 + 3 * 60. 79350 is 22 * 3600 + 150, so two whole minutes show
    // and the 30 seconds are dropped. A unit of zero is left out, as in "1h", except when nothing
    // else is left, as in "0s".
    struct Case {
        int64_t seconds;
        bool upper;
        const char* text;
    };
    // With hours the seconds never show: 22 hours and 59 seconds read "22h",
    // and the minutes come back from the first whole one.
    const Case cases[] = {{90061, false, "1d 1h"},   {18180, false, "5h 3m"},   {18180, true, "5H 3M"},
                          {3600, false, "1h"},       {79259, false, "22h"},     {79350, false, "22h 2m"},
                          {61, false, "1m 1s"},      {59, false, "59s"},        {0, false, "0s"}};
    for (const Case& c : cases) {
        EXPECT_EQ(DailyGiftSystem::formatCountdown(c.seconds, c.upper), c.text) << c.seconds;
    }
}

TEST_F(MapLayerUITest, ANotificationShownTwiceFadesInOnce) {
    // The badge's skeleton, as the map's asset group loads it.
    loadSkeletonFiles({MapNewCardNotification::kSkeleton});
    MapNewCardNotification* note = MapNewCardNotification::create(false);
    ASSERT_NE(note, nullptr);
    scene->addChild(note);
    EXPECT_FALSE(note->isShown());
    // The caption rides the badge's "newcard" point and shows with it.
    ASSERT_NE(note->getLabel(), nullptr);
    EXPECT_NE(dynamic_cast<GVExoSkeletonAttachPointLabel*>(note->getLabel()->getParent()), nullptr);
    EXPECT_EQ(note->getLabel()->getOpacity(), 0);
    note->show();
    run(1.0f);
    ASSERT_TRUE(note->isShown());
    EXPECT_EQ(note->getLabel()->getOpacity(), 255);
    // The number of running actions is the measure here: a second show() that started the fade or
    // the loop again would change it.
    const size_t running = director->getActionManager()->getNumberOfRunningActionsInTarget(note);
    note->show();
    EXPECT_EQ(director->getActionManager()->getNumberOfRunningActionsInTarget(note), running) << "already visible: nothing changes";
    // Nothing runs between hide() and the checks, so hiding has to take the caption's opacity to 0
    // and stop the actions at once, without a fade.
    note->hide();
    EXPECT_FALSE(note->isShown());
    EXPECT_EQ(note->getLabel()->getOpacity(), 0);
    EXPECT_EQ(director->getActionManager()->getNumberOfRunningActionsInTarget(note), 0u) << "hiding stops the loop too";
    // The animation file was loaded for this test, so it is unloaded again and later tests do not
    // find it.
    GVUtils::unloadAnimationFile(std::string(MapNewCardNotification::kSkeleton) +
                                  "_animations.plist");
}

TEST_F(MapLayerUITest, TheNotificationsCaptionRidesTheBadgesAttachPoint) {
    // The badge's skeleton as the bundle carries it.
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // The search paths are global. They are saved here and set back as soon as the file is loaded,
    // so that the bundle's folder does not serve other lookups, those of the map below included.
    const std::vector<std::string> paths = files->getSearchPathsAsGiven();
    files->addSearchPath(fnd::sourceTreePath() + "/bundle/animations/");
    GVUtils::loadAnimationFile(std::string(MapNewCardNotification::kSkeleton) +
                                "_animations.plist");
    files->setSearchPaths(paths);
    // The map is built after the skeleton has been loaded, because the badges are created along
    // with the HUD and need the skeleton by then.
    MapLayerUI* hud = hudAfter(1);
    for (MapNewCardNotification* note : {hud->getDeckNotification(), hud->getHeroNotification()}) {
        ASSERT_NE(note, nullptr);
        ASSERT_NE(note->getExoSkeleton(), nullptr);
        engine::Label* caption = note->getLabel();
        ASSERT_NE(caption, nullptr);
        auto* point = dynamic_cast<GVExoSkeletonAttachPointLabel*>(caption->getParent());
        ASSERT_NE(point, nullptr) << "the caption sits on the skeleton's \"newcard\" point, not at the badge's centre";
        // The caption's parent must be the very point that the badge hands out, and that point a
        // direct child of the badge. The chain is badge, attach point, label.
        EXPECT_EQ(point, note->getCaption());
        EXPECT_EQ(point->getParent(), note);
        EXPECT_FLOAT_EQ(note->getScale(), 0.8f);
    }
}

TEST_F(MapLayerUITest, TheNotificationsCaptionFollowsTheLanguage) {
    struct Case {
        bool hero;
        int language;
        const char* key;
    };
    const Case cases[] = {{false, 1, "MAP_NEW_CARD"}, {true, 0, "MAP_NEW_HERO"},
                          {false, 7, "CARD_NEW"},     {true, 14, "CARD_NEW"}};
    // Languages 0 and 1 take a key that tells a hero from a card. Languages 7 and 14 give
    // "CARD_NEW", tried once for a card and once for a hero, so there the hero flag makes no
    // difference.
    for (const Case& c : cases) {
        EXPECT_STREQ(MapNewCardNotification::captionKey(c.hero, c.language), c.key)
            << c.hero << " " << c.language;
    }
}

TEST_F(MapLayerUITest, ClosingTheBriefingOpensTheFlagsAgain) {
    MapLayerUI* hud = hudAfter(1);
    UIMapStageBriefing* briefing = UIMapStageBriefing::create(1, true);
    hud->pushMenu(briefing, 0);
    // The briefing is closed through its own hide(), not through the HUD, so the HUD has to learn
    // of it from the menu.
    briefing->hide();
    run(0.4f);
    EXPECT_FALSE(hud->isStageBriefingOpen());
    EXPECT_TRUE(hud->isHudShown());
}

TEST_F(MapLayerUITest, ANewWorldLightsTheMapsButtonAndItsBadge) {
    MapLayerUI* hud = hudAfter(4);
    UIMapAlertIcon* badge = hud->getBadge(Button::Maps);
    ASSERT_NE(badge, nullptr);
    // The badge must be dark beforehand, otherwise its being visible afterwards would prove
    // nothing.
    EXPECT_FALSE(badge->isVisible());
    hud->highlightMapsButton();
    EXPECT_TRUE(badge->isVisible());
    EXPECT_GT(director->getActionManager()->getNumberOfRunningActionsInTarget(badge), 0u);
    const std::vector<GVFocus*>& focus = GVFocusController::getInstance()->getFocusStack();
    ASSERT_FALSE(focus.empty());
    // The button has to be on top of the focus stack, which is its last element. It is compared as
    // the GVFocus that the stack holds.
    EXPECT_EQ(focus.back(), static_cast<GVFocus*>(hud->getButton(Button::Maps)));
}

TEST_F(MapLayerUITest, TheQuestsButtonTellsWhenEverySkillIsLearnt) {
    // One card that is earned, with two levels to learn in each skill.
    CardManager* cards = CardManager::getInstance();
    const ValueMap savedSettings = cards->getSettings();
    const ValueMap savedCards = cards->save();
    // Only the "cards" entry is replaced in this copy; the other settings stay as they were.
    ValueMap settings = savedSettings;
    settings["cards"] = ValueMap{
        {"card_skilled", Value(ValueMap{{"stars_needed", Value(3)}, {"skills_upgrades_limit", Value(1)}})}};
    cards->setSettings(settings);
    // Both skills get the same level. With a limit of 1, level 1 still leaves one to learn and
    // level 2 is the last.
    const auto learnt = [](int level) {
        return ValueMap{{"cards", Value(ValueMap{{"card_skilled", Value(ValueMap{{"skill_1_level", Value(level)},
                                                                                  {"skill_2_level", Value(level)}})}})}};
    };
    // An empty list demands that the event is not sent at all; {1} demands exactly one event
    // carrying the value 1.
    struct Case {
        const char* name;
        ValueMap cards;
        std::vector<int> heard;
    } cases[] = {{"a skill still to learn", learnt(1), {}}, {"every skill learnt", learnt(2), {1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cards are loaded before the map is built, and the listener is in place by then too,
        // so an event from either the building or the tap is heard.
        cards->load(c.cards);
        std::vector<int> heard;
        auto* listener = director->getEventDispatcher()->addCustomEventListener(
            MapLayerUI::kAllSkillsMaxedEvent,
            [&](engine::EventCustom* e) { heard.push_back(*static_cast<int*>(e->getUserData())); });
        MapLayerUI* hud = hudAfter(6);
        EXPECT_TRUE(opens(hud, Button::Quests));
        EXPECT_EQ(heard, c.heard);
        // The listener writes to a vector local to this round, so it must go before the round
        // ends.
        director->getEventDispatcher()->removeEventListener(listener);
    }
    cards->setSettings(savedSettings);
    cards->load(savedCards);
}

TEST_F(MapLayerUITest, BadgesMarkAQuestToClaimAndSkillsToLearn) {
    CardManager* cards = CardManager::getInstance();
    QuestSystem* quests = QuestSystem::getInstance();
    const ValueMap savedSettings = cards->getSettings();
    const ValueMap savedCards = cards->save();
    const ValueMap savedQuests = quests->getSettings();
    // A tower and a hero, each earning a point a level, with skills costing one.
    const auto card = [](bool hero) {
        ValueMap skill1{{"key", Value("s1")}, {"points", Value(ValueVector{Value(1)})}};
        ValueMap skill2{{"key", Value("s2")}, {"points", Value(ValueVector{Value(1)})}};
        ValueMap definition{{"type", Value(hero ? 4 : 5)},
                            {"level_points", Value(1)},
                            {"skills_upgrades_limit", Value(1)},
                            {"unlockable_skills", Value(ValueVector{Value(skill1), Value(skill2)})}};
        if (hero) definition["info"] = ValueMap{{"is_hero", Value(true)}};
        return Value(definition);
    };
    ValueMap settings = savedSettings;
    settings["cards"] = ValueMap{{"card_tower_s", card(false)}, {"card_hero_s", card(true)}};
    cards->setSettings(settings);
    // The single quest has 10 as its goal, the one entry of "vars", which is the progress given
    // below to a finished quest.
    quests->setSettings({{"quests", Value(ValueVector{Value(ValueMap{{"title", Value("Win missions")},
                                                                     {"description", Value("Win %d missions")},
                                                                     {"event", Value("win_mission")},
                                                                     {"reward_type", Value("coins")},
                                                                     {"reward_amount", Value(5)},
                                                                     {"vars", Value(ValueVector{Value(10)})}})})}});
    // A card at level 1 has earned one point and a skill costs one. With skill 1 at level 1 that
    // point is gone; with both skills at 0 it still waits to be spent.
    const auto owned = [](bool spent) {
        return Value(ValueMap{{"level", Value(1)},
                              {"purchased", Value(1)},
                              {"skill_1_level", Value(spent ? 1 : 0)},
                              {"skill_2_level", Value(0)}});
    };
    // The first three flags set the scene and the last three are the badges expected, in the order
    // quests, deck, hero room. Each row after the first lights one badge, so a mix-up between them
    // would show.
    struct Case {
        const char* name;
        bool towerPoints, heroPoints, questDone;
        bool quests, deck, heroRoom;
    } cases[] = {
        {"nothing waits", false, false, false, false, false, false},
        {"a quest at its goal", false, false, true, true, false, false},
        {"a tower with a point to spend", true, false, false, false, true, false},
        {"a hero with a point to spend", false, true, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The flags say that points wait, while owned() asks whether they are spent, hence the
        // negation.
        cards->load({{"cards", Value(ValueMap{{"card_tower_s", owned(!c.towerPoints)},
                                              {"card_hero_s", owned(!c.heroPoints)}})}});
        // The quests are set up anew for each row, before the progress is changed and before the
        // map is built, so the HUD sees the finished quest from its start.
        quests->init();
        if (c.questDone) quests->getQuests().front()->progress = 10;
        MapLayerUI* hud = hudAfter(6);
        ASSERT_NE(hud, nullptr);
        EXPECT_EQ(hud->getBadge(Button::Quests)->isVisible(), c.quests);
        EXPECT_EQ(hud->getBadge(Button::Deck)->isVisible(), c.deck);
        EXPECT_EQ(hud->getBadge(Button::HeroRoom)->isVisible(), c.heroRoom);
        if (c.questDone) {
            // The claim announces the change; the badge goes with the quest.
            quests->claimQuest(quests->getQuests().front());
            // No frame runs after the claim, so the badge has to go out while the claim is being
            // handled.
            EXPECT_FALSE(hud->getBadge(Button::Quests)->isVisible());
        }
    }
    // The settings come back before init(), in the same order as at the start of the test.
    quests->setSettings(savedQuests);
    quests->init();
    cards->setSettings(savedSettings);
    cards->load(savedCards);
}

TEST_F(MapLayerUITest, TheMissionsButtonCountsWonMissionsAndTheHeroButtonShowsTheEquippedHero) {
    // The frames are added before the map is built, so the HUD finds them by name when it lays out
    // its buttons.
    addFrames({{"map_gui_icons_bar.png", 0, 0, 80, 20},
               {"map_gui_mission_icon.png", 0, 0, 20, 20},
               {"map_gui_icons_0013.png", 10, 10, 100, 100}});
    GameChallenges* challenges = GameChallenges::getInstance();
    // The wasteland has four missions and the swamp two. Of the wasteland's three results below,
    // the scores 3 and 1 count as won and the 0 does not, which gives "2/4". Counting the swamp in
    // would read "3/6".
    challenges->setSettings({{"missions", Value(ValueMap{{"wasteland", Value(ValueVector(4, Value(ValueMap())))},
                                                         {"swamp", Value(ValueVector(2, Value(ValueMap())))}})}});
    challenges->load({{"wasteland", Value(ValueVector{Value(ValueMap{{"id", Value(1)}, {"score", Value(3)}}),
                                                      Value(ValueMap{{"id", Value(2)}, {"score", Value(0)}}),
                                                      Value(ValueMap{{"id", Value(3)}, {"score", Value(1)}})})},
                      {"swamp", Value(ValueVector{Value(ValueMap{{"id", Value(1)}, {"score", Value(1)}})})}});
    MapLayerUI* hud = hudAfter(6);
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(hud->getMissionsCountLabel(), nullptr);
    EXPECT_EQ(hud->getMissionsCountLabel()->getString(), "2/4") << "the map's own world only";

    const std::string savedHero = CardManager::getInstance()->getEquippedHero();
    CardManager::getInstance()->setEquippedHero("card_viper");
    // Setting the hero alone does not tell the HUD in this test; the event does, and the picture
    // must have changed by the time the dispatch returns.
    director->getEventDispatcher()->dispatchCustomEvent(UIMapHeroRoom::kChangeHeroEvent);
    engine::SpriteFrame* viper =
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("map_gui_icons_0013.png");
    GVButton* heroRoom = hud->getButton(Button::HeroRoom);
    ASSERT_NE(heroRoom, nullptr);
    EXPECT_TRUE(heroRoom->getRendererNormal()->isFrameDisplayed(viper));
    ASSERT_NE(heroRoom->getFocusSprite(), nullptr);
    // The focused state draws a sprite of its own, so it has to take the new hero's picture as
    // well.
    EXPECT_TRUE(heroRoom->getFocusSprite()->isFrameDisplayed(viper));
    CardManager::getInstance()->setEquippedHero(savedHero);
    challenges->reset();
    challenges->setSettings({{"missions", Value(ValueMap())}});
}

TEST_F(MapLayerUITest, TheEncyclopediaMarksItsTooltipSeenOnlyOnceItWasShown) {
    addFrames({{"tutorial_power_tooltip.png", 0, 0, 60, 40}, {"tutorial_power_tooltip_arrow.png", 0, 0, 20, 20}});
    GameSave* save = GameSave::getInstance();
    // This keeps the tooltip back at first: with the upgrade lesson not yet seen, opening the
    // encyclopedia must not use up its tooltip.
    save->setTutorialDeckUpgradeViewed(false);
    MapLayerUI* hud = hudAfter(6);
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(opens(hud, Button::Encyclopedia));
    EXPECT_FALSE(save->getTutorialMapTooltipEncyclopedia()) << "no tooltip was shown yet";

    // Once the upgrade lesson is seen the tooltip comes with the HUD's return.
    save->setTutorialDeckUpgradeViewed(true);
    // Opening and closing the deck is only a means to hide the HUD and bring it back, which is
    // when the tooltip appears. The encyclopedia is tapped after that, now with the tooltip on it.
    EXPECT_TRUE(opens(hud, Button::Deck));
    EXPECT_TRUE(opens(hud, Button::Encyclopedia));
    EXPECT_TRUE(save->getTutorialMapTooltipEncyclopedia());
    // Its text takes the tutorial tooltip's style of the tooltip settings.
    GVUITooltip* shown = nullptr;
    // The tooltip is a child of the button it points at, so it is looked for there by its type.
    for (engine::Node* child : hud->getButton(Button::Encyclopedia)->getChildren())
        if (auto* tooltip = dynamic_cast<GVUITooltip*>(child)) shown = tooltip;
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(shown->getMainLabel(), nullptr);
    const engine::TrueTypeConfig font = shown->getMainLabel()->getTrueTypeConfig();
    // The name is searched for within the path, since the folder in front of it does not matter.
    EXPECT_NE(font.fontFile.find("DejaVuSans-Bold.ttf"), std::string::npos) << font.fontFile;
    EXPECT_FLOAT_EQ(font.fontSize, 13);
    EXPECT_EQ(shown->getMainLabel()->getHorizontalAlignment(), engine::TextHAlignment::LEFT);
}

TEST_F(MapLayerUITest, TheSkillUpgradeLessonKeepsTheHeroRoomTooltipAndNewCardNotesBack) {
    addFrames({{"tutorial_power_tooltip.png", 0, 0, 60, 40}, {"tutorial_power_tooltip_arrow.png", 0, 0, 20, 20}});
    loadSkeletonFiles({MapNewCardNotification::kSkeleton});
    CardManager* cards = CardManager::getInstance();
    const ValueMap savedCards = cards->save();
    // Tooltips are counted by type among the button's children, as the button has other children
    // too.
    const auto tooltips = [](GVButton* button) {
        return std::count_if(button->getChildren().begin(), button->getChildren().end(),
                             [](engine::Node* child) { return dynamic_cast<GVUITooltip*>(child) != nullptr; });
    };
    for (const bool lesson : {false, true}) {
        SCOPED_TRACE(lesson ? "under the skill-upgrade lesson" : "no lesson");
        // Each round starts with no lesson and with the hero room's tooltip not yet seen, so the
        // first round cannot decide the outcome of the second.
        DeckTutorial::resetInstanceForTesting();
        GameSave::getInstance()->setTutorialMapTooltipHeroRoom(false);
        MapLayerUI* hud = hudAfter(3);
        ASSERT_NE(hud, nullptr);
        // The card and the lesson both come after the map has been built, so the explicit call to
        // showUnlockTooltips() below is what meets them.
        cards->addNewCard("card_new_tower");
        if (lesson) DeckTutorial::getInstance()->setLessonForTesting(DeckTutorial::SkillUpgrade, 1);
        // Building the HUD may already have put a tooltip on the button, so the check looks for
        // one more than before and not for a fixed number.
        const long before = tooltips(hud->getButton(Button::HeroRoom));
        hud->showUnlockTooltips(false);
        run(1.0f);
        EXPECT_EQ(tooltips(hud->getButton(Button::HeroRoom)) > before, !lesson);
        EXPECT_EQ(hud->getDeckNotification()->isShown(), !lesson);
        // The new card is a tower, so the hero's note must stay hidden in both rounds.
        EXPECT_FALSE(hud->getHeroNotification()->isShown()) << "no new hero";
    }
    DeckTutorial::resetInstanceForTesting();
    cards->load(savedCards);
    GVUtils::unloadAnimationFile(std::string(MapNewCardNotification::kSkeleton) +
                                  "_animations.plist");
}

TEST_F(MapLayerUITest, UnderALessonOnlyTheButtonsItLeavesFreeOpenTheirMenus) {
    // `start` is a plain function pointer, so the lambdas in the table cannot capture anything.
    // `step` is where the lesson must stand before the taps, and `free` lists the buttons it lets
    // through.
    struct Case {
        const char* name;
        int completed;
        bool heroRoomLesson;
        void (*start)();
        int step;
        std::vector<Button> free;
    };
    const std::vector<Button> all = {Button::Missions, Button::Quests, Button::DailyGifts, Button::Encyclopedia,
                                     Button::Deck,     Button::HeroRoom, Button::Maps};
    // The 30 s delay keeps the world selector's lesson at step 1 for the whole row, when no button
    // is free; with no delay it is at step 28 after 0.1 s. The hero room's row starts nothing
    // itself, because its lesson comes with the map.
    const Case cases[] = {
        {"the world selector's lesson, pausing", 4, false,
         [] { DeckTutorial::getInstance()->showMapSelection(30.0f, 0); }, 1, {}},
        {"the world selector's lesson, at the maps button", 4, false,
         [] { DeckTutorial::getInstance()->showMapSelection(0.0f, 0); }, 28, {Button::Maps}},
        {"the boosters lesson", 4, false, [] { DeckTutorial::getInstance()->startBoosterTutorial(400, 300); }, 25,
         {Button::Deck}},
        {"the hero room's lesson, at its button", 8, true, [] {}, 23, {Button::HeroRoom}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeckTutorial::resetInstanceForTesting();
        // This is set before the map is built. For the other rows the hero room's lesson counts as
        // seen, so it cannot get in the way of theirs.
        GameSave::getInstance()->setTutorialHeroRoomViewed(!c.heroRoomLesson);
        MapLayerUI* hud = hudAfter(c.completed);
        ASSERT_NE(hud, nullptr);
        c.start();
        // The hero room's lesson needs time to reach its button by itself, the others have been
        // started directly.
        run(c.heroRoomLesson ? 4.0f : 0.1f);
        ASSERT_EQ(DeckTutorial::getInstance()->getStep(), c.step);
        // The refused buttons first: a free one may move the lesson on (the
        // maps button ends it).
        for (Button id : all) {
            if (std::find(c.free.begin(), c.free.end(), id) == c.free.end()) {
                // A button that is still hidden passes here without a tap: with four stages won
                // the missions button is one of these, as it only shows in the row for six.
                EXPECT_FALSE(opens(hud, id)) << "button " << id;
            }
        }
        // The step is read again before any free button is tapped, since from then on it may
        // rightly change.
        EXPECT_EQ(DeckTutorial::getInstance()->getStep(), c.step) << "no refused tap moves the lesson";
        for (Button id : c.free) EXPECT_TRUE(opens(hud, id)) << "button " << id;
        if (c.step == 28) {
            EXPECT_FALSE(DeckTutorial::getInstance()->isActive()) << "the maps button ends the lesson";
        }
    }
}

}  // namespace
