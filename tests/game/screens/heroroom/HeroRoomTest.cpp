/*
 * Exercises the hero room from the map's own button to its closing, against a catalogue of heroes
 * that the tests write themselves. The fixture swaps in sample art, texts, worlds and sound hooks,
 * and open() wins three stages, shows the map and clicks through to the room. Tests set up cards
 * and saved state in the shared CardManager and GameBoosters singletons first, then tap nodes and
 * compare what the room shows with what those managers hold. Because the singletons outlive a
 * test, TearDown empties or restores what SetUp and the tests replaced.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/platform/FileUtils.h"
#include "engine/text/Label.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Scale9Sprite.h"
#include "game/meta/CardManager.h"
#include "game/meta/DeckTutorial.h"
#include "game/meta/GameBoosters.h"
#include "game/meta/MetaClock.h"
#include "game/save/GameSave.h"
#include "game/screens/GVMenuObject.h"
#include "game/screens/deck/PowerUpDescriptionPopUp.h"
#include "game/screens/deck/VLUIMapDeckBuilderPowerUp.h"
#include "game/screens/heroroom/UIMapHeroRoom.h"
#include "game/screens/heroroom/UIMapHeroRoomScrollPortrait.h"
#include "game/screens/map/MapUIFlag.h"
#include "game/settings/GameSettings.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVExoSkeletonNode.h"
#include "game/uikit/GVSoundHooks.h"
#include "game/uikit/GVUtils.h"
#include "tests/game/screens/MapTestSupport.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;

// Names the type, so that nested braces inside a Value(...) become a vector rather than leaving
// the constructor to be guessed.
ValueVector list(std::initializer_list<Value> values) { return ValueVector(values); }

// The points are the cost of each successive level, so {1, 2, 3} asks 1 for the first and 3 for
// the third. Three ids are made whatever the number of costs; they double as text keys, as in
// "strike_1", which the skill pop-up's title is checked against.
ValueMap skill(const std::string& key, std::vector<int> points) {
    ValueVector costs;
    for (int p : points) costs.emplace_back(p);
    return {{"key", Value(key)},
            {"points", Value(costs)},
            {"sprite", Value("powerup_fire_arrows.png")},
            {"id", Value(list({Value(key + "_1"), Value(key + "_2"), Value(key + "_3")}))}};
}

// A hero of the sample sheet's pictures; `extra` adds its unlock condition.
ValueMap hero(const std::string& picture, ValueMap extra = {}) {
    // Level 1 brings no skill points and each later level lists two, which is why tests set level
    // 2 when they want two points to spend. The picture number also forms the sound name, so
    // picture "0002" is heard as "hero_choose_0002".
    ValueMap card{{"type", Value(4)},
                  {"rarity", Value("epic")},
                  {"unit", Value("hero_unit")},
                  {"small_icon_new", Value("small_portraits_heros" + picture + ".png")},
                  {"icon_new", Value("big_portraits_heros" + picture + ".png")},
                  {"sound_choose", Value("hero_choose_" + picture)},
                  {"level_points", Value(list({Value(0), Value(2), Value(2), Value(2), Value(2)}))},
                  {"skills_upgrades_limit", Value(2)},
                  {"base_skill", Value(skill("presence", {1}))},
                  {"unlockable_skills", Value(list({Value(skill("strike", {1, 2, 3})), Value(skill("guard", {3, 3, 3}))}))},
                  {"info", Value(ValueMap{{"is_hero", Value(true)}, {"display_name", Value("HERO_NAME_CAPTAIN")}})}};
    // Entries in `extra` overwrite the defaults of the same key, so a test can replace a whole
    // base_skill as well as add a condition. Without any condition the hero sorts last in the hero
    // order.
    for (const auto& [key, value] : extra) card[key] = value;
    return card;
}

// The first number belongs to level 2, since level 1 needs no copies. levels({10, 20}) gives "2"
// an xp of 10 and "3" an xp of 20. The table's last key is thus the highest level that copies can
// reach.
ValueMap levels(std::initializer_list<int> copies) {
    ValueMap table;
    int level = 2;
    for (int xp : copies) table[std::to_string(level++)] = ValueMap{{"xp", Value(xp)}, {"coins", Value(0)}};
    return table;
}

// The hero room on the campaign map, over the sample bundle's art, texts and
// tooltip styles, on a catalogue of heroes each test writes; the worlds are
// the wasteland and the swamp, six stages each; sounds are recorded.
class HeroRoomTest : public test::MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        const std::string bundle = fnd::sourceTreePath() + "/bundle/";
        std::vector<std::string> paths = engine::FileUtils::getInstance()->getSearchPaths();
        // The sample folders go after the paths already there, so a file found in an earlier
        // folder still wins.
        for (const char* folder : {"animations/", "localization/"}) paths.push_back(bundle + folder);
        engine::FileUtils::getInstance()->setSearchPaths(paths);
        // Done after the search paths are set, so that texts looked up from here on can be found
        // in the sample localization folder.
        GVUtils::resetLocalization();
        // The map's common sheets and the room's own, as the map loads them.
        for (const char* sheet :
             {"end-stage.plist", "map-hud.plist", "map-popups.plist", "deck-builder.plist", "hero-room.plist"}) {
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        }
        GameSettings* settings = GameSettings::getInstance();
        savedTooltips = settings->tooltipSettings;
        // A freshly constructed GameSettings serves as the source of the default tooltip styles.
        // The singleton's current ones are saved first for TearDown.
        const GameSettings bundled;
        settings->tooltipSettings = bundled.tooltipSettings;
        ValueVector worlds;
        for (const char* world : {"wasteland", "swamp"}) {
            // The index starts at 0 but stage numbers start at 1, so the six flags are numbered 1
            // to 6, matching the stage_needed values in the hero cards.
            ValueVector flags = chainOfFlags(6);
            for (size_t stage = 0; stage < flags.size(); ++stage) {
                flags[stage].asValueMap()["stage_number"] = int(stage) + 1;
            }
            worlds.emplace_back(ValueMap{{"key", Value(world)}, {"map", Value(ValueMap{{"flags", Value(flags)}})}});
        }
        GameWorlds::getInstance()->setWorldsConfig(worlds);
        // install() hands back the hooks it replaces, which are kept for TearDown. The recording
        // hook captures the fixture, so it must not stay installed after the test.
        soundsBefore = GVSoundHooks::install({[this](const std::string& name) { sounds.push_back(name); }, {}, {}});
        heroChanges = director->getEventDispatcher()->addCustomEventListener(
            UIMapHeroRoom::kChangeHeroEvent, [this](engine::EventCustom*) { ++changes; });
    }
    void TearDown() override {
        // Everything here that needs the director or the singletons runs before MapTest::TearDown,
        // and the listener goes first because its callback writes to this fixture.
        director->getEventDispatcher()->removeEventListener(heroChanges);
        // The game's sound engine hears the later cases again.
        GVSoundHooks::install(std::move(soundsBefore));
        GameBoosters::getInstance()->setSettings({});
        CardManager::getInstance()->setSettings({});
        GameSettings::getInstance()->tooltipSettings = savedTooltips;
        GVUtils::resetLocalization();
        MapTest::TearDown();
    }

    // Three heroes: "h_main" (equipped), "h_other" (unlocked) and
    // "h_third", with the level table given.
    void setHeroes(ValueMap cards, ValueMap levelTable = levels({10, 20, 30, 40})) {
        // The starting collection lists each card given, so locked heroes also get a portrait in
        // the room; being in the collection and being unlocked are separate things.
        ValueVector names;
        for (const auto& [name, card] : cards) names.emplace_back(name);
        CardManager* manager = CardManager::getInstance();
        // The same level table is filed under both "epic" and "hero", so the copies needed are the
        // same whichever of the two rarities the manager looks up.
        manager->setSettings({{"cards", Value(cards)},
                              {"cards_init_collection", Value(names)},
                              {"cards_rarity_progression",
                               Value(ValueMap{{"epic", Value(levelTable)}, {"hero", Value(levelTable)}})}});
        // Announced already: the map greets no new hero.
        for (const auto& [name, card] : cards) manager->addShownCard(name);
    }
    // Needing zero stars leaves all three unlocked whatever the stages won. The hero is equipped
    // after the catalogue is set, as h_main has to exist there first. A loop that calls this again
    // starts with h_main equipped once more.
    void setStandardHeroes() {
        setHeroes({{"h_main", Value(hero("0001", {{"stars_needed", Value(0)}}))},
                   {"h_other", Value(hero("0002", {{"stars_needed", Value(0)}}))},
                   {"h_third", Value(hero("0003", {{"stars_needed", Value(0)}}))}});
        CardManager::getInstance()->setEquippedHero("h_main");
    }
    // The card's saved state: level and copies.
    void setCardState(const std::string& card, int level, int copies) {
        // The record also names the equipped hero, read back from the manager just before. Call
        // this after setEquippedHero(), or the loaded record will carry the earlier choice.
        CardManager::getInstance()->load(
            {{"cards", Value(ValueMap{{card, Value(ValueMap{{"level", Value(level)}, {"xp", Value(copies)}})}})},
             {"hero_equipped", Value(CardManager::getInstance()->getEquippedHero())}});
    }
    // The map with three stages won, and the room opened by the HUD's
    // hero-room button.
    UIMapHeroRoom* open(const std::function<void()>& beforeOpening = {}) {
        // Returns null when the map, its button or the room is missing, so tests assert on the
        // result. `beforeOpening` runs when the map is already up and the room is not, which is
        // the moment for changes that the room should notice but the map's start should not.
        setStages({{1, 3}, {2, 3}, {3, 3}});
        MapScene* map = showMap();
        if (map == nullptr) return nullptr;
        run(0.5f);
        if (beforeOpening) beforeOpening();
        GVButton* button = map->getMapLayerUI()->getButton(MapLayerUI::HeroRoom);
        // ADD_FAILURE is used because the ASSERT macros return void and cannot stand in a function
        // that returns a pointer.
        if (button == nullptr || !button->isVisible()) {
            ADD_FAILURE() << "no hero-room button";
            return nullptr;
        }
        static_cast<GVFocus*>(button)->click();
        const auto& stack = map->getMapLayerUI()->getMenuStack();
        // The cast yields null if some other menu is on top, so a pop-up opened in the room's
        // place fails the test rather than being taken for the room.
        UIMapHeroRoom* room = stack.empty() ? nullptr : dynamic_cast<UIMapHeroRoom*>(stack.back());
        run(0.6f);
        return room;
    }
    UIMapHeroRoomScrollPortrait* portraitOf(UIMapHeroRoom* room, const std::string& key) {
        // Compares by hero key rather than by position, so tests do not depend on how the strip is
        // sorted. Returns null when the hero has no portrait.
        for (UIMapHeroRoomScrollPortrait* portrait : room->getPortraits()) {
            if (portrait->getHeroKey() == key) return portrait;
        }
        return nullptr;
    }
    static Vec2 centreOf(engine::Node* node) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
    }
    void tap(engine::Node* node) {
        // The centre is worked out again for the release, so the finger stays on the node even if
        // the press moves or scales it. The extra frame lets the result of the tap settle before
        // it is read.
        touch(Finger::Down, centreOf(node));
        touch(Finger::Up, centreOf(node));
        frame();
    }
    static bool shows(engine::Sprite* sprite, const std::string& frameName) {
        return sprite->isFrameDisplayed(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName));
    }
    // The hero respawn booster with `seconds` left on the clock `now`.
    static GameBoosters* startRespawnBooster(int64_t& now, int seconds) {
        // The source reads the caller's variable by reference, so `now` must live until the source
        // is replaced; tests that use it set the source to null before they return. Time on this
        // clock stands still until the test changes `now`, however long run() takes.
        MetaClock::setSource([&now] { return now; });
        GameBoosters* boosters = GameBoosters::getInstance();
        boosters->setSettings(
            {{"types", Value(ValueMap{{UIMapHeroRoom::kRespawnBooster, Value(ValueMap{{"max_time", Value(7200)}})}})}});
        boosters->addBoosterTime(UIMapHeroRoom::kRespawnBooster, seconds, "hero_unit");
        return boosters;
    }
    // Counts exact names over the whole test so far; the record is not emptied between steps.
    int played(const std::string& name) const { return int(std::count(sounds.begin(), sounds.end(), name)); }

    std::vector<std::string> sounds;
    GVSoundHooks::Calls soundsBefore;
    // Counts the change-hero events, so a test can tell one announcement from two, or from none.
    int changes = 0;
    engine::EventListenerCustom* heroChanges = nullptr;
    ValueMap savedTooltips;
};

// ---- The hero order ----

TEST_F(HeroRoomTest, HeroOrderIsOneTotalOrderWhateverTheInput) {
    setHeroes({{"h_open", Value(hero("0001", {{"stars_needed", Value(0)}}))},
               {"h_w2s5", Value(hero("0001", {{"world_needed", Value("swamp")}, {"stage_needed", Value(5)}}))},
               {"h_w2s3", Value(hero("0001", {{"world_needed", Value("swamp")}, {"stage_needed", Value(3)}}))},
               {"h_w1s4", Value(hero("0001", {{"world_needed", Value("wasteland")}, {"stage_needed", Value(4)}}))},
               {"h_s35", Value(hero("0001", {{"stars_needed", Value(35)}}))},
               {"h_s20", Value(hero("0001", {{"stars_needed", Value(20)}}))},
               {"h_none", Value(hero("0001"))}});
    // Heroes open from the start come first, then those needing stars by rising count, then those
    // needing a stage, and last the one with no condition. The swamp follows the wasteland because
    // the worlds are configured that way, although it comes first in the alphabet.
    const std::vector<std::string> expected = {"h_open", "h_s20", "h_s35", "h_w1s4", "h_w2s3", "h_w2s5", "h_none"};

    struct Case {
        const char* a;
        const char* b;
        bool less;
    };
    // Pairs are checked in both directions, and the last one compares a hero with itself. A
    // comparison that called an element less than itself would break the strict ordering that
    // std::sort requires, and sorting could then misbehave.
    const Case cases[] = {
        {"h_open", "h_none", true},  {"h_open", "h_w1s4", true},  {"h_none", "h_open", false},
        {"h_w2s3", "h_w2s5", true},  {"h_w2s5", "h_w2s3", false}, {"h_w1s4", "h_w2s3", true},
        {"h_w1s4", "h_w2s5", true},  {"h_s20", "h_s35", true},    {"h_s35", "h_s20", false},
        {"h_s35", "h_none", true},   {"h_none", "h_s20", false},  {"h_w2s3", "h_w2s3", false},
    };
    for (const Case& c : cases) EXPECT_EQ(UIMapHeroRoom::heroOrderLess(c.a, c.b), c.less) << c.a << " < " << c.b;

    std::vector<std::string> input = expected;
    // The fixed seed makes a failing round come up again on the next run. Each round shuffles the
    // previous result further, and all twenty must end in the same sequence.
    std::mt19937 shuffle(7);
    for (int round = 0; round < 20; ++round) {
        std::shuffle(input.begin(), input.end(), shuffle);
        EXPECT_EQ(UIMapHeroRoom::sortHeroes(input), expected) << "round " << round;
    }
}

// ---- Opening, choosing, equipping, resetting ----

TEST_F(HeroRoomTest, OpensOnTheEquippedHeroAndChoosingAnotherFlashesAndDropsItsNewMark) {
    setStandardHeroes();
    // The new mark is set between the map's start and the room's opening, so h_other enters the
    // room still marked and choosing it has something to remove.
    UIMapHeroRoom* room = open([] { CardManager::getInstance()->addNewCard("h_other"); });
    ASSERT_NE(room, nullptr);
    ASSERT_EQ(room->getPortraits().size(), 3u);
    UIMapHeroRoomScrollPortrait* main = portraitOf(room, "h_main");
    EXPECT_EQ(room->getSelectedPortrait(), main);
    EXPECT_TRUE(main->getSelectionFrame()->isVisible());
    EXPECT_TRUE(main->getEquippedFrame()->isVisible());
    EXPECT_FALSE(room->getLight()->isVisible());
    // Choosing and equipping are separate states: the room opens with both on h_main, so the
    // button has nothing to offer and is disabled.
    EXPECT_EQ(room->getSelectButton()->getTitleText(), GVUtils::localize("BUTTON_EQUIPPED"));
    EXPECT_FALSE(room->getSelectButton()->isEnabled());

    UIMapHeroRoomScrollPortrait* other = portraitOf(room, "h_other");
    tap(other->getIcon());
    EXPECT_EQ(room->getSelectedPortrait(), other);
    EXPECT_FALSE(main->getSelectionFrame()->isVisible());
    // The equipped frame must stay on h_main while the selection moves, because a tap on a
    // portrait chooses a hero without equipping it.
    EXPECT_TRUE(main->getEquippedFrame()->isVisible());
    EXPECT_TRUE(room->getLight()->isVisible());
    // tap() has already run a frame, so the light may have begun to fade; a range is accepted
    // instead of one exact opacity.
    EXPECT_GE(room->getLight()->getOpacity(), 150);
    EXPECT_LE(room->getLight()->getOpacity(), 204);
    EXPECT_FALSE(CardManager::getInstance()->isNewCard("h_other"));
    // The flash is short: after 0.1333 s and one more frame it must be hidden, not merely
    // transparent.
    run(0.1333f);
    frame();
    EXPECT_FALSE(room->getLight()->isVisible());
    EXPECT_EQ(room->getSelectButton()->getTitleText(), GVUtils::localize("BUTTON_EQUIP"));
}

// The hero-room lesson points at its hero's portrait; without that hero in
// the collection it ends, and the room can be left.
TEST_F(HeroRoomTest, TheLessonPointsAtItsHeroOrEndsWhenTheHeroIsMissing) {
    for (const bool listed : {true, false}) {
        SCOPED_TRACE(listed ? "listed" : "missing");
        DeckTutorial::resetInstanceForTesting();
        // The lesson looks for "card_lena". The second pass gives the same place in the catalogue
        // to another key, so the lesson finds no portrait to point at.
        const std::string lessonHero = listed ? "card_lena" : "h_other";
        setHeroes({{"h_main", Value(hero("0001", {{"stars_needed", Value(0)}}))},
                   {lessonHero, Value(hero("0002", {{"stars_needed", Value(0)}}))}});
        CardManager::getInstance()->setEquippedHero("h_main");
        GameSave::getInstance()->setTutorialHeroRoomViewed(false);
        std::vector<std::pair<int, int>> stages;
        // Eight stages are won here, where open() sets three, and the map then runs four seconds
        // so that the lesson can reach the step that points at the button. This is why the test
        // does not use open().
        for (int n = 1; n <= 8; ++n) stages.push_back({n, 3});
        setStages(stages);
        MapScene* map = showMap();
        ASSERT_NE(map, nullptr);
        run(4.0f);
        DeckTutorial* lesson = DeckTutorial::getInstance();
        ASSERT_EQ(lesson->getStep(), 23) << "the hand on the hero-room button";
        static_cast<GVFocus*>(map->getMapLayerUI()->getButton(MapLayerUI::HeroRoom))->click();
        const auto& stack = map->getMapLayerUI()->getMenuStack();
        auto* room = stack.empty() ? nullptr : dynamic_cast<UIMapHeroRoom*>(stack.back());
        ASSERT_NE(room, nullptr);
        run(0.6f);
        if (listed) {
            EXPECT_EQ(lesson->getStep(), 24) << "the hand on the lesson's hero";
            // The listed pass ends with the room open and the lesson active. The next pass starts
            // over with a reset tutorial and a new map.
            continue;
        }
        // Ending early also has to record the lesson as viewed, otherwise the save would still
        // count it as outstanding.
        EXPECT_FALSE(lesson->isActive());
        EXPECT_TRUE(GameSave::getInstance()->getTutorialHeroRoomViewed());
        room->hide();
        run(0.6f);
        EXPECT_TRUE(stack.empty()) << "the room closes";
    }
}

TEST_F(HeroRoomTest, EquippingMarksOnlyTheChosenHeroTellsTheGameOnceAndSavesOnClose) {
    setStandardHeroes();
    UIMapHeroRoom* room = open();
    ASSERT_NE(room, nullptr);
    UIMapHeroRoomScrollPortrait* other = portraitOf(room, "h_other");
    tap(other->getIcon());
    run(0.4f);
    // Choosing the portrait may have asked for a save, so the flag is cleared here and the later
    // check answers for equipping alone.
    GameSave::getInstance()->setSavePending(false);
    tap(room->getSelectButton());

    EXPECT_EQ(changes, 1);
    EXPECT_EQ(CardManager::getInstance()->getEquippedHero(), "h_other");
    // One comparison covers both directions: the chosen portrait must show the frame and the
    // others must not, so a frame left on h_main fails too.
    for (UIMapHeroRoomScrollPortrait* portrait : room->getPortraits()) {
        EXPECT_EQ(portrait->getEquippedFrame()->isVisible(), portrait == other) << portrait->getHeroKey();
    }
    EXPECT_EQ(played("vl_sfx_equipcard"), 1);
    EXPECT_EQ(played("hero_choose_0002"), 1);
    EXPECT_EQ(room->getSelectButton()->getTitleText(), GVUtils::localize("BUTTON_EQUIPPED"));
    EXPECT_TRUE(GameSave::getInstance()->isSavePending());

    // The save is written when hiding starts, not when the fade ends, so the pending flag is
    // already down before any time runs. The second hide() must do no harm.
    room->hide();
    room->hide();
    EXPECT_FALSE(GameSave::getInstance()->isSavePending());
    run(0.5f);
    EXPECT_TRUE(GVUtils::getMapScene()->getMapLayerUI()->getMenuStack().empty());
}

TEST_F(HeroRoomTest, ResetReturnsBothSkillsToZeroAndRefundsTheirPoints) {
    setStandardHeroes();
    setCardState("h_main", 4, 0);
    CardManager* cards = CardManager::getInstance();
    // Read before any points are spent, as the amount the reset has to give back. One level of
    // strike costs 1 and one of guard costs 3, so 4 points are out when the room opens.
    const int earned = cards->getAvailableSkillPoints("h_main");
    cards->setSkillLevel("h_main", 1, "strike");
    cards->setSkillLevel("h_main", 1, "guard");
    // Guards against an empty test: if the skills had cost nothing, the refund below would pass
    // without a reset.
    ASSERT_LT(cards->getAvailableSkillPoints("h_main"), earned);
    UIMapHeroRoom* room = open();
    ASSERT_NE(room, nullptr);

    tap(room->getResetButton());
    EXPECT_EQ(cards->getSkillLevel("h_main", "strike"), 0);
    EXPECT_EQ(cards->getSkillLevel("h_main", "guard"), 0);
    EXPECT_EQ(cards->getAvailableSkillPoints("h_main"), earned);
    EXPECT_EQ(room->getSkillPointsLabel()->getString(), std::to_string(earned));
    EXPECT_EQ(played("vl_sfx_reset_op1_v1"), 1);
}

TEST_F(HeroRoomTest, ATapChoosesUnlessTheStripMovedFurtherThanThirtyPoints) {
    struct Case {
        float drag;
        bool chooses;
    };
    for (const Case c : {Case{30.0f, true}, Case{31.0f, false}}) {
        setStandardHeroes();
        UIMapHeroRoom* room = open();
        ASSERT_NE(room, nullptr);
        // The strip is moved by hand, as a drag of the list would.
        room->getPortraitList()->setTouchEnabled(false);
        UIMapHeroRoomScrollPortrait* other = portraitOf(room, "h_other");
        // The release is aimed at the icon's new place after the strip has moved, so the finger is
        // over the same portrait both times. The distance moved is then the one difference between
        // the passes: 30 points still choose, 31 do not.
        touch(Finger::Down, centreOf(other->getIcon()));
        engine::Node* inner = room->getPortraitList()->getInnerContainer();
        inner->setPosition(inner->getPosition() + Vec2(c.drag, 0));
        touch(Finger::Up, centreOf(other->getIcon()));
        frame();
        EXPECT_EQ(room->getSelectedPortrait() == other, c.chooses) << c.drag;
        room->hide();
        run(0.5f);
    }
}

// ---- Stats ----

TEST_F(HeroRoomTest, StatTextsFollowTheStatRules) {
    const Value damage12(ValueMap{{"min", Value(12)}, {"max", Value(12)}});
    const Value damage1014(ValueMap{{"min", Value(10)}, {"max", Value(14)}});
    const auto damage = [](int low, int high) { return Value(ValueMap{{"min", Value(low)}, {"max", Value(high)}}); };
    struct ValueCase {
        const char* key;
        Value value;
        std::string text;
    };
    // Equal ends collapse to one number. A factor shows what it adds to 1, so 1.25 reads 25%.
    // Speed 3.2 reads 4, which means rounding up and not to the nearest; the multiplier's 1.5
    // reads 2 either way.
    const ValueCase values[] = {
        {"damage", damage12, "12"},
        {"damage", damage1014, "10-14"},
        {"factor", Value(1.25f), "25%"},
        {"multiplier", Value(1.5f), "x 2"},
        {"speed", Value(3.2f), "4"},
        {"amount", Value(3), "3"},
    };
    for (const ValueCase& c : values) EXPECT_EQ(UIMapHeroRoom::getStatValueText(c.key, c.value), c.text) << c.key;

    const std::string seconds = GVUtils::localize("SECONDS_ABBREVIATION");
    // The trailing dot is part of the key: shorter cooldowns take this text, longer ones take the
    // key without the dot.
    const std::string secondsStop = GVUtils::localize("SECONDS_ABBREVIATION.");
    struct GainCase {
        const char* key;
        Value current;
        Value next;
        std::string text;
    };
    // Both ends are subtracted separately: from 12-12 to 15-17 gives 15 - 12 = 3 and 17 - 12 = 5,
    // so "+3-5". From 10-14 to 14-18 both differences are 4 and still appear as "+4-4", as the
    // damage itself is a range. No change gives an empty text, and so does a cooldown that shrinks
    // by half a second.
    const GainCase gains[] = {
        {"damage", damage12, damage(15, 15), "+3"},
        {"damage", damage12, damage(15, 17), "+3-5"},
        {"damage", damage1014, damage(14, 18), "+4-4"},
        {"damage", damage12, damage(12, 12), ""},
        {"cooldown", Value(3.0f), Value(2.0f), "-1" + secondsStop},
        {"cooldown", Value(1.5f), Value(1.0f), ""},
        // A longer cooldown reads with a plus and the amount.
        {"cooldown", Value(2.0f), Value(3.0f), "+1" + seconds},
        {"max_targets", Value(2), Value(3), "+ 1"},
        {"max_targets", Value(2), Value(2), ""},
        {"multiplier_2", Value(1.0f), Value(2.0f), "+ x1"},
    };
    for (const GainCase& c : gains) {
        EXPECT_EQ(UIMapHeroRoom::getStatUpgradeText(c.key, c.current, c.next), c.text) << c.key;
    }
}

TEST_F(HeroRoomTest, FourSlotsTakeTheFixedStatsInOrderAndPlaceholdersFillTheRest) {
    setStandardHeroes();
    UIMapHeroRoom* room = open();
    ASSERT_NE(room, nullptr);
    const auto damage = Value(ValueMap{{"min", Value(5)}, {"max", Value(8)}});
    // Five stats are offered for four slots. The result follows the room's fixed order and not the
    // order given here, and duration, which finds no slot left, is dropped.
    room->showStats({{"duration", Value(4.0f)},
                     {"range", Value(200)},
                     {"cooldown", Value(2.0f)},
                     {"health", Value(120)},
                     {"damage", damage}},
                    false);
    EXPECT_EQ(room->getStatKeys(), (std::vector<std::string>{"health", "damage", "cooldown", "range"}));
    EXPECT_TRUE(room->getStatPlaceholders().empty());

    // damage_area stands where damage would, and bounces follows the stats of fixed rank. Three
    // stats leave one slot, which a placeholder takes below the last button; y grows upward, so
    // its value is the smaller one.
    room->showStats({{"health", Value(120)}, {"damage_area", damage}, {"bounces", Value(2)}}, false);
    EXPECT_EQ(room->getStatKeys(), (std::vector<std::string>{"health", "damage_area", "bounces"}));
    ASSERT_EQ(room->getStatPlaceholders().size(), 1u);
    EXPECT_LT(room->getStatPlaceholders()[0]->getPositionY(), room->getStatButtons()[2]->getPositionY());
}

TEST_F(HeroRoomTest, AStatIconNamedByAPictureFileTakesTheLinesOwnNumber) {
    // A unit's record names its stage picture ("icon_damage.png") where the
    // room wants an icon number; a number given there is kept, and a line
    // of no fixed row without either shows no icon.
    setStandardHeroes();
    UIMapHeroRoom* room = open();
    ASSERT_NE(room, nullptr);
    room->showStats({{"damage", Value(ValueMap{{"min", Value(5)}, {"max", Value(8)}})},
                     {"range", Value(200)},
                     {"speed", Value(70)},
                     {"icons", Value(ValueMap{{"damage", Value("icon_damage.png")},
                                              {"range", Value("0017")},
                                              {"speed", Value("icon_speed.png")}})}},
                    false);
    ASSERT_EQ(room->getStatKeys(), (std::vector<std::string>{"damage", "range", "speed"}));
    // The icon has no name to search by, so it is recognised by its place: half the button's
    // height from the left and from the bottom. Moving the icon in the room would make this return
    // null.
    const auto iconOf = [](GVButton* button) -> engine::Sprite* {
        const float middle = button->getContentSize().height / 2;
        for (engine::Node* child : button->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            if (sprite != nullptr && sprite->getPosition() == Vec2(middle, middle)) return sprite;
        }
        return nullptr;
    };
    // The damage file name is no number, so the row's own 0004 is used. The range keeps the 0017
    // it was given. Speed has neither a number nor a fixed row, so no sprite is expected.
    const char* const expected[] = {"hero_room_info_stats0004.png", "hero_room_info_stats0017.png", nullptr};
    for (size_t i = 0; i < 3; ++i) {
        engine::Sprite* icon = iconOf(room->getStatButtons()[i]);
        if (expected[i] == nullptr) {
            EXPECT_EQ(icon, nullptr) << room->getStatKeys()[i];
            continue;
        }
        ASSERT_NE(icon, nullptr) << expected[i];
        EXPECT_TRUE(shows(icon, expected[i])) << expected[i];
    }
}

TEST_F(HeroRoomTest, TheHealthBoosterRaisesTheShownHealth) {
    setStandardHeroes();
    GameBoosters* boosters = GameBoosters::getInstance();
    boosters->setSettings({{"types", Value(ValueMap{{"units_hp", Value(ValueMap{{"allies_hp_multiplier", Value(1.25f)},
                                                                                 {"max_time", Value(7200)}})}})}});
    boosters->addBoosterTime("units_hp", 600);
    // The booster must be running before the room opens; with no time left the shown health would
    // stay at 120 and the test would fail for the wrong reason.
    ASSERT_FALSE(boosters->getRemainingTimeText("units_hp").empty());
    UIMapHeroRoom* room = open();
    ASSERT_NE(room, nullptr);
    room->showStats({{"health", Value(120)}, {"max_hp_target", Value(40)}}, false);
    ASSERT_EQ(room->getStatButtons().size(), 2u);
    // Finds the label by node name, so the room has to keep "stat_value" on it, and the cast
    // relies on that child being a Label.
    const auto valueOf = [](GVButton* button) {
        return static_cast<engine::Label*>(button->getChildByName("stat_value"));
    };
    // 120 times 1.25 is 150. The second stat also has hp in its key but must stay at 40, not 50,
    // because the booster applies to health alone.
    EXPECT_EQ(valueOf(room->getStatButtons()[0])->getString(), "150");
    const engine::Color4B boosted = valueOf(room->getStatButtons()[0])->getTextColor();
    // The channels are copied into int vectors so that a failure prints readable numbers; alpha is
    // left out of the comparison.
    EXPECT_EQ(std::vector<int>({boosted.r, boosted.g, boosted.b}), std::vector<int>({100, 255, 100}));
    EXPECT_EQ(valueOf(room->getStatButtons()[1])->getString(), "40");
    EXPECT_EQ(room->getBoosterHearts().size(), 1u);
}

// ---- Skills ----

TEST_F(HeroRoomTest, SkillsAreArmedByAFirstTapAndBoughtByASecond) {
    setStandardHeroes();
    setCardState("h_main", 2, 0);  // two points
    UIMapHeroRoom* room = open();
    ASSERT_NE(room, nullptr);
    const auto& items = room->getSkillItems();
    ASSERT_EQ(items.size(), 3u);
    // The items share one height but are not evenly spaced: the gaps are 117 and 122 points, so
    // the positions are listed rather than calculated.
    const float y = room->getSkillsContainer()->getContentSize().height / 2 - 15;
    const float xs[] = {50, 167, 289};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(items[i]->getPositionX(), xs[i]);
        EXPECT_FLOAT_EQ(items[i]->getPositionY(), y);
    }
    run(0.3f);

    VLUIMapDeckBuilderPowerUp* strike = items[1];
    VLUIMapDeckBuilderPowerUp* guard = items[2];
    tap(guard->getBody());  // costs 3 of the 2 points
    // A skill that cannot be paid for is not even armed, so a second tap could not buy it either.
    EXPECT_FALSE(guard->isSelected());
    EXPECT_EQ(CardManager::getInstance()->getSkillLevel("h_main", "guard"), 0);

    // The first tap spends nothing: the level stays 0 while the pop-up opens. The title is the
    // text of the level about to be bought, the first, hence "strike_1".
    tap(strike->getBody());
    EXPECT_TRUE(strike->isSelected());
    EXPECT_EQ(CardManager::getInstance()->getSkillLevel("h_main", "strike"), 0);
    EXPECT_TRUE(room->getSkillPopUp()->isShown());
    EXPECT_EQ(room->getSkillPopUp()->getTitleText(), GVUtils::localize("strike_1"));
    // The same tap on an armed skill buys it: one of the two points pays for level 1, and the
    // pop-up closes with the purchase.
    tap(strike->getBody());
    EXPECT_EQ(CardManager::getInstance()->getSkillLevel("h_main", "strike"), 1);
    EXPECT_FALSE(room->getSkillPopUp()->isShown());
}

// The portrait's badge lasts while the hero has a skill to pay for, and the
// respawn booster's clock while the booster runs.
TEST_F(HeroRoomTest, ThePortraitsBadgeAndClockLastWhatTheyShow) {
    int64_t now = 1000000;
    GameBoosters* boosters = startRespawnBooster(now, 2);
    // Two points: one level of strike, then nothing is affordable.
    setHeroes({{"h_main", Value(hero("0001", {{"stars_needed", Value(0)}, {"base_skill", Value(skill("presence", {5}))}}))},
               {"h_other", Value(hero("0002", {{"stars_needed", Value(0)}}))}});
    CardManager::getInstance()->setEquippedHero("h_main");
    setCardState("h_main", 2, 0);
    UIMapHeroRoom* room = open();
    ASSERT_NE(room, nullptr);
    UIMapHeroRoomScrollPortrait* main = portraitOf(room, "h_main");
    UIMapHeroRoomScrollPortrait* other = portraitOf(room, "h_other");
    ASSERT_NE(main, nullptr);
    ASSERT_NE(other, nullptr);
    // h_main has two points at level 2 and can pay for strike. h_other has no saved level of its
    // own, so it has no points and no badge.
    EXPECT_NE(main->getAlertBadge(), nullptr) << "points to spend";
    EXPECT_EQ(other->getAlertBadge(), nullptr) << "no points";
    ASSERT_NE(main->getClock(), nullptr) << "the booster runs";

    // The first strike level costs 1 of the 2 points. The point left cannot pay for the next
    // strike level at 2, guard at 3 or the presence raised to 5, so the badge has to go even
    // though a point remains.
    VLUIMapDeckBuilderPowerUp* strike = room->getSkillItems()[1];
    tap(strike->getBody());
    tap(strike->getBody());
    ASSERT_EQ(CardManager::getInstance()->getSkillLevel("h_main", "strike"), 1);
    EXPECT_EQ(main->getAlertBadge(), nullptr) << "the last point buys nothing";

    // Two clocks move here: `now` decides how much booster time is left, while run() gives the
    // portrait a chance to look again. After one second of the two the clock stays; after three it
    // must be gone.
    now += 1;
    run(1.05f);
    EXPECT_NE(main->getClock(), nullptr) << "a second left";
    now += 2;
    run(1.05f);
    EXPECT_EQ(main->getClock(), nullptr) << "the time ran out";
    EXPECT_EQ(other->getClock(), nullptr);

    // The booster and the time source are shared by later tests, and the source refers to this
    // test's local `now`, so both are cleared before returning.
    boosters->clearActiveBoosters(true);
    MetaClock::setSource(nullptr);
}

// The clock's hand and flame are skeletons, which draw their own alphas:
// they must fade with the room rather than linger over the map.
TEST_F(HeroRoomTest, TheBoosterClocksSkeletonsFadeAwayWithTheRoom) {
    const std::vector<std::string> art = {"daily_gift_reloj_animations.plist", "daily_gift_relojfire_animations.plist"};
    // The animation files are loaded before the room is built, as its clock makes its skeletons
    // from them, and are unloaded again at the end.
    for (const std::string& file : art) GVUtils::loadAnimationFile(file);
    int64_t now = 1000000;
    GameBoosters* boosters = startRespawnBooster(now, 600);
    setStandardHeroes();
    UIMapHeroRoom* room = open();
    ASSERT_NE(room, nullptr);
    // The hand on the room's clock, its flame behind it.
    std::vector<GVMenuObject*> bodies;
    // Walks down from the clock: at each node it takes the last child that is a GVMenuObject,
    // notes it, and goes on inside it until there is none. The hand is found first and the flame
    // within it, so two bodies are expected.
    for (engine::Node* node = room->getBoosterClock(); node != nullptr;) {
        GVMenuObject* found = nullptr;
        for (engine::Node* child : node->getChildren()) {
            if (auto* object = dynamic_cast<GVMenuObject*>(child)) found = object;
        }
        if (found != nullptr) bodies.push_back(found);
        node = found;
    }
    ASSERT_EQ(bodies.size(), 2u);
    for (GVMenuObject* body : bodies) {
        // A body without a skeleton would have no opacity to follow, so its presence is asserted
        // before the factor is read.
        ASSERT_NE(body->getExoSkeleton(), nullptr) << body->getSkeletonKey();
        EXPECT_FLOAT_EQ(body->getExoSkeleton()->getOpacityFactor(), 1.0f) << body->getSkeletonKey() << " shown";
    }
    room->hide();
    // Read at 0.35 s, when the fade is complete but the bodies still exist. The further 0.2 s
    // below lets the closing finish before the animation files are unloaded.
    run(0.35f);
    for (GVMenuObject* body : bodies) {
        EXPECT_FLOAT_EQ(body->getExoSkeleton()->getOpacityFactor(), 0.0f) << body->getSkeletonKey() << " faded";
    }
    run(0.2f);
    boosters->clearActiveBoosters(true);
    MetaClock::setSource(nullptr);
    for (const std::string& file : art) GVUtils::unloadAnimationFile(file);
}

TEST_F(HeroRoomTest, ASkillPastTheUpgradeLimitIsOnlySelected) {
    setStandardHeroes();
    setCardState("h_main", 5, 0);
    // Level 3 is the last of strike's three costs and already above the card's upgrade limit of 2.
    // Two taps must neither buy a further level nor leave the skill armed.
    CardManager::getInstance()->setSkillLevel("h_main", 3, "strike");
    UIMapHeroRoom* room = open();
    ASSERT_NE(room, nullptr);
    VLUIMapDeckBuilderPowerUp* strike = room->getSkillItems()[1];
    // Confirms that the item took the level from the manager; at a lower level the taps below
    // could be an ordinary purchase.
    ASSERT_EQ(strike->getLevel(), 3);
    tap(strike->getBody());
    tap(strike->getBody());
    EXPECT_FALSE(strike->isSelected());
    EXPECT_EQ(CardManager::getInstance()->getSkillLevel("h_main", "strike"), 3);
}

// ---- The card panel ----

TEST_F(HeroRoomTest, TheCopiesBarFillsTowardTheNextLevel) {
    setStandardHeroes();
    // The standard table asks 10 copies for level 2, so 7 copies fill 7 / 10 = 0.7 of the bar and
    // are too few for a level-up.
    setCardState("h_main", 1, 7);
    UIMapHeroRoom* room = open();
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->getCopiesLabel()->getString(), "7/10");
    EXPECT_NEAR(room->getBarFill()->getScaleX(), 0.7f, 0.01f);
    EXPECT_FALSE(room->getChargedBar()->isVisible());
    EXPECT_TRUE(shows(room->getLevelBadge(), "card_info_card_level_0001.png"));
    EXPECT_EQ(room->getLevelUps(), 0);

    // Copies won while the room is open: the bar eases to its new share
    // over 0.3 s.
    CardManager::getInstance()->addCardAmount("h_main", 2);
    // The number changes at once while the bar follows. Going from 0.7 to 0.9, it has to be
    // strictly between the two after 0.15 s and at its end after 0.35 s.
    EXPECT_EQ(room->getCopiesLabel()->getString(), "9/10");
    run(0.15f);
    EXPECT_GT(room->getBarFill()->getScaleX(), 0.71f);
    EXPECT_LT(room->getBarFill()->getScaleX(), 0.89f);
    run(0.2f);
    EXPECT_NEAR(room->getBarFill()->getScaleX(), 0.9f, 0.01f);
}

TEST_F(HeroRoomTest, EnoughCopiesLevelTheHeroUpOncePerCheck) {
    // Every level needs 10 copies, so a refresh inside a level-up, before
    // the copies are taken, would find enough for another.
    setHeroes({{"h_main", Value(hero("0001", {{"stars_needed", Value(0)}}))}}, levels({10, 10, 10, 10}));
    CardManager::getInstance()->setEquippedHero("h_main");
    // Opening shows the hero with copies for one level: the refreshes the
    // level-up causes and the bar update after opening start no second.
    setCardState("h_main", 1, 12);
    UIMapHeroRoom* room = open();
    ASSERT_NE(room, nullptr);
    CardManager* cards = CardManager::getInstance();
    // 12 copies against the 10 needed give one level and leave 12 - 10 = 2. Opening the room is
    // enough to start the level-up; no tap is involved.
    EXPECT_EQ(room->getLevelUps(), 1);
    EXPECT_EQ(cards->getCardLevel("h_main"), 2);
    EXPECT_EQ(cards->getCardXp("h_main"), 2);
    EXPECT_EQ(played("vl_sfx_upgradecard"), 1);
    EXPECT_EQ(room->getCopiesLabel()->getString(), "2/10");

    // What the panel shows when the next level-up begins.
    setCardState("h_main", 2, 15);
    // The panel is inspected inside the event, because by the time refreshCardPanel() returns it
    // already shows the new level. `seen` keeps the first event's picture from being overwritten
    // by a later one.
    bool seen = false;
    bool charged = false;
    bool fullBadge = false;
    auto* listener = engine::EventListenerCustom::create("on_level_card_change", [&](engine::EventCustom*) {
        if (seen) return;
        seen = true;
        charged = room->getChargedBar()->isVisible();
        fullBadge = shows(room->getLevelBadge(), "card_info_card_level_0002.png");
    });
    director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, -1);
    room->refreshCardPanel(true);
    // The callback refers to local variables of this test, so it is removed as soon as the refresh
    // is over.
    director->getEventDispatcher()->removeEventListener(listener);
    EXPECT_TRUE(charged);
    EXPECT_TRUE(fullBadge);
    // The counter runs on from the level-up at opening, so 2 means one more. 15 copies less the 10
    // needed leave 5 at level 3.
    EXPECT_EQ(room->getLevelUps(), 2);
    EXPECT_EQ(cards->getCardLevel("h_main"), 3);
    EXPECT_EQ(cards->getCardXp("h_main"), 5);
}

TEST_F(HeroRoomTest, TheSelectButtonTellsWhatUnlocksALockedHero) {
    setHeroes({{"h_main", Value(hero("0001", {{"stars_needed", Value(0)}}))},
               {"h_stage", Value(hero("0002", {{"world_needed", Value("wasteland")}, {"stage_needed", Value(4)}}))},
               {"h_stars", Value(hero("0003", {{"stars_needed", Value(30)}}))}});
    CardManager::getInstance()->setEquippedHero("h_main");
    // Level 5 is the last in the standard table, so there is no next number of copies to show: the
    // label changes to the maximum text and the charged bar is displayed.
    setCardState("h_main", 5, 0);
    UIMapHeroRoom* room = open();
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->getCopiesLabel()->getString(), GVUtils::localize("MAX_CARDS"));
    EXPECT_TRUE(room->getChargedBar()->isVisible());

    tap(portraitOf(room, "h_stage")->getIcon());
    EXPECT_TRUE(room->getLockText()->isVisible());
    // open() wins stages 1 to 3, so stage 4 of the wasteland and the 30 stars asked of the other
    // hero are both still ahead.
    EXPECT_EQ(room->getLockText()->getString(), GVUtils::localize("UI_DECK_UNLOCK_AT_STAGE") + " 4");
    EXPECT_FALSE(room->getLockGroup()->isVisible());
    // The button's own title is emptied because the lock text is shown in its place; leaving both
    // would print one over the other.
    EXPECT_EQ(room->getSelectButton()->getTitleText(), "");
    ASSERT_NE(room->getUnlockTooltip(), nullptr);
    EXPECT_FALSE(room->getUnlockTooltip()->isVisible());
    // On a locked hero the same button explains instead of equipping: the tooltip appears and no
    // change event is sent.
    tap(room->getSelectButton());
    EXPECT_TRUE(room->getUnlockTooltip()->isVisible());
    EXPECT_EQ(changes, 0);

    tap(portraitOf(room, "h_stars")->getIcon());
    // The two conditions use different displays, text for a stage and a group with a number for
    // stars, and going from one hero to the other has to hide the first while showing the second.
    EXPECT_FALSE(room->getLockText()->isVisible());
    EXPECT_TRUE(room->getLockGroup()->isVisible());
    EXPECT_EQ(room->getStarsLabel()->getString(), "30");
    EXPECT_NE(portraitOf(room, "h_stars")->getLock(), nullptr);
    EXPECT_EQ(portraitOf(room, "h_main")->getLock(), nullptr);
}

// The description's and the unlock text's letter sizes follow the
// language: Italian, Spanish and their neighbours in the list differ.
TEST_F(HeroRoomTest, TextSizesFollowTheLanguage) {
    struct Case {
        int language;
        float description;
        float lockText;
    };
    // The columns are the language number, the description size and the unlock text size. Language
    // 2 alone shrinks the unlock text and 6 alone the description, so sizes assigned one language
    // too early or too late would show.
    const Case cases[] = {{0, 19, 20}, {2, 19, 18}, {3, 19, 20}, {4, 19, 20}, {6, 18, 20}};
    for (const Case& c : cases) {
        GameSave::getInstance()->setLanguage(c.language);
        // A new room is opened for each language, after the setting has changed, and is closed
        // again before the next pass.
        UIMapHeroRoom* room = open();
        ASSERT_NE(room, nullptr) << c.language;
        EXPECT_FLOAT_EQ(room->getDescriptionLabel()->getTrueTypeConfig().fontSize, c.description)
            << "language " << c.language;
        EXPECT_FLOAT_EQ(room->getLockText()->getTrueTypeConfig().fontSize, c.lockText)
            << "language " << c.language;
        room->hide();
        run(0.6f);
    }
    // The language is kept in the save singleton, so it is set back for whichever test runs next.
    GameSave::getInstance()->setLanguage(0);
}

// The select button has the focus frame a keyboard or a controller moves
// onto, and the unlock text keeps its language's lift when the room opens.
TEST_F(HeroRoomTest, TheSelectButtonCarriesItsFocusFrameAndTheUnlockTextItsLift) {
    setStandardHeroes();
    for (const auto& [language, lift] : {std::pair{0, 0.0f}, std::pair{11, 2.0f}, std::pair{14, 4.0f}}) {
        GameSave::getInstance()->setLanguage(language);
        UIMapHeroRoom* room = open();
        ASSERT_NE(room, nullptr);
        GVButton* select = room->getSelectButton();
        ASSERT_NE(select->getFocusSprite(), nullptr);
        // The frame is a child of the button, so its centre is given in the button's own
        // coordinates: half the width and half the height.
        EXPECT_EQ(select->getFocusSprite()->getParent(), select);
        EXPECT_EQ(select->getFocusSprite()->getPosition(),
                  Vec2(select->getContentSize().width / 2, select->getContentSize().height / 2));
        // The lift is what remains after the button's middle is subtracted from the text's y: none
        // for language 0, 2 points for 11 and 4 for 14.
        EXPECT_FLOAT_EQ(room->getLockText()->getPositionY() - select->getContentSize().height / 2, lift)
            << "language " << language;
        if (language == 0) {
            // Scripts of their own take their own face.
            EXPECT_NE(room->getCopiesLabel()->getTrueTypeConfig().fontFile.find("Freeroad-Black.ttf"),
                      std::string::npos);
        }
        room->hide();
        run(0.6f);
    }
    GameSave::getInstance()->setLanguage(0);
}

TEST_F(HeroRoomTest, TheBoosterDescriptionIsThePercentageTakenOff) {
    // The text states the reduction, not what is left. A multiplier of 0.5 reads 50 either way, so
    // 0.25 is the telling case: 1 - 0.25 gives 75, where the remaining share would be 25.
    for (const auto& [multiplier, percent] : {std::pair{0.5f, "50"}, std::pair{0.25f, "75"}}) {
        GameBoosters::getInstance()->setSettings(
            {{"types", Value(ValueMap{{UIMapHeroRoom::kRespawnBooster,
                                       Value(ValueMap{{"hero_respawn_cooldown_multiplier", Value(multiplier)}})}})}});
        // A static call, so the text depends on the booster settings alone and needs no open room.
        const std::string text = UIMapHeroRoom::boosterDescription();
        EXPECT_NE(text.find(percent), std::string::npos) << text;
        // The translated text is filled, never read as a format.
        EXPECT_NE(text.find("%"), std::string::npos) << text;
    }
}

TEST_F(HeroRoomTest, WhileItIsOpenThePointerCannotFocusTheMapsFlags) {
    setStandardHeroes();
    UIMapHeroRoom* room = open();
    ASSERT_NE(room, nullptr);
    MapScene* map = GVUtils::getMapScene();
    // Flags are picked out by type among the layer's children, and their number is checked to be
    // above zero, as a layer without flags would otherwise pass unnoticed.
    auto flagsHoverable = [&](bool expected) {
        int flags = 0;
        for (engine::Node* child : map->getFlagsLayer()->getChildren()) {
            if (auto* flag = dynamic_cast<MapUIFlag*>(child)) {
                ++flags;
                EXPECT_EQ(flag->isHoverEnabled(), expected) << "stage " << flag->getStage();
            }
        }
        EXPECT_GT(flags, 0);
    };
    flagsHoverable(false);
    // Hovering has to return as soon as the room starts to hide; no time is run before the second
    // check.
    room->hide();
    flagsHoverable(true);
}

}  // namespace
