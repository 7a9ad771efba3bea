// The missions menu, its mission cards and the trophy road: loading the
// cards in batches, the scroll to a mission, the header, closing; a card's
// looks, medals, tooltips and launch; the road's grants and its bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/2d/ActionManager.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/text/Label.h"
#include "engine/ui/Layout.h"
#include "game/meta/CardManager.h"
#include "game/meta/GameChallenges.h"
#include "game/screens/frontend/GVLoadingLayer.h"
#include "game/screens/map/NewCardScreenPopup.h"
#include "game/screens/map/VLUIMapMissions.h"
#include "game/screens/map/VLUIMapMissionsItem.h"
#include "game/settings/GameSettings.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVUITooltip.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/VLListViewOneTouch.h"
#include "system/foundation/SourceTree.h"
#include "tests/game/screens/BoostersTestSupport.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;
using TouchType = engine::ui::Widget::TouchEventType;

// Builds the missions menu on a running map scene and checks its cards, tooltips, launch data,
// reward grants and progress bar. The fixture puts missions into the GameChallenges singleton and
// writes the road to a settings file, so a test sets both, along with any wins, before it calls
// open(). Results, cards and settings live in singletons that outlast a test, which is why they
// are emptied or put back afterwards. The last test does without the fixture and checks the
// bundle's own data. The constant below is the number of list entries that rows() skips before the
// first row of cards.
constexpr int kHeaderEntries = 3;

// A medal's picture follows the highest bit of the result, its text the
// exact value: mixed values read as bronze.
TEST(VLUIMapMissionsNamesTest, MedalsFollowTheHighestBitAndTheLevelCapTakesOnlyItsNumber) {
    // Worked case: 5 is 4 | 1, so its highest bit 4 picks the gold picture. The text goes by the
    // whole number, no medal text belongs to 5, and the bronze one is used.
    struct Case {
        int result;
        const char* frame;
        const char* text;
    } medals[] = {
        {1, "asst_missions_medals_bronze.png", "MISSION_BADGE_BRONZE_DESC"},
        {2, "asst_missions_medals_silver.png", "MISSION_BADGE_SILVER_DESC"},
        {3, "asst_missions_medals_silver.png", "MISSION_BADGE_BRONZE_DESC"},
        {4, "asst_missions_medals_gold.png", "MISSION_BADGE_GOLD_DESC"},
        {5, "asst_missions_medals_gold.png", "MISSION_BADGE_BRONZE_DESC"},
        {8, "asst_missions_medals_elite.png", "MISSION_BADGE_ELITE_DESC"},
        {15, "asst_missions_medals_elite.png", "MISSION_BADGE_BRONZE_DESC"},
    };
    for (const Case& c : medals) {
        SCOPED_TRACE(c.result);
        EXPECT_EQ(VLUIMapMissionsItem::getMedalFrame(c.result), c.frame);
        EXPECT_EQ(VLUIMapMissionsItem::getMedalDescription(c.result), GVUtils::localize(c.text));
    }
    // The same mode has two pictures: 0 as the second argument gives the plain icon and 4 the one
    // ending in _2.
    EXPECT_EQ(VLUIMapMissionsItem::getModeIconName("ONE_TOWER", 0), "asst_missions_icon_onetower.png");
    EXPECT_EQ(VLUIMapMissionsItem::getModeIconName("ONE_TOWER", 4), "asst_missions_icon_onetower_2.png");
    EXPECT_EQ(VLUIMapMissionsItem::getModeDescription("NO_SUCH_MODE"), GVUtils::localize(""));

    // Only the first %d takes the number and %% shrinks to one percent sign; other conversions, a
    // second %d and a lone % at the end stay as written. The format comes from translated text,
    // and printf would make %s and %n use arguments that were never passed.
    struct Format {
        const char* format;
        const char* text;
    } formats[] = {
        {"Cards up to level %d", "Cards up to level 7"},
        {"%s %d %n %d", "%s 7 %n %d"},
        {"100%% at %d", "100% at 7"},
        {"ends with %", "ends with %"},
    };
    for (const Format& f : formats) {
        EXPECT_EQ(VLUIMapMissions::formatLevelCap(f.format, 7), f.text) << f.format;
    }
}

// The map of a six-stage wasteland with the missions and the trophy road
// each test sets; the cards' art as plain frames of their sizes.
class VLUIMapMissionsTest : public test::BoostersTest {
protected:
    void SetUp() override {
        BoostersTest::SetUp();
        ValueVector flags = chainOfFlags(6);
        // Stage numbers start at 1 while the flags are indexed from 0, so flag 0 becomes stage 1
        // and flag 5 stage 6.
        for (size_t i = 0; i < flags.size(); ++i) flags[i].asValueMap()["stage_number"] = int(i + 1);
        setWorld(flags);
        std::vector<Frame> frames = {
            {"asst_missions_bg.png", 0, 0, 500, 140},
            {"asst_missions_bg2.png", 0, 0, 500, 140},
            {"asst_missions_bggray.png", 0, 0, 500, 140},
            {"asst_missions_button_basic.png", 0, 0, 120, 44},
            {"asst_missions_button_2.png", 0, 0, 120, 44},
            {"asst_missions_button_3.png", 0, 0, 120, 44},
            {"asst_missions_icon_hardcore.png", 0, 0, 56, 56},
            {"asst_missions_icon_hardcore_2.png", 0, 0, 56, 56},
            {"tutorial_power_tooltip.png", 0, 0, 60, 60},
            {"menues_back_button.png", 0, 0, 60, 60},
            {"menues_back_button_hover.png", 0, 0, 60, 60},
            {"asst_missions_header_wasteland.png", 0, 0, 980, 130},
            {"asst_missions_header_underground.png", 0, 0, 980, 130},
            {"Base_bar_progress.png", 0, 0, 560, 36},
            {"progress_bar.png", 0, 0, 100, 24},
            {"base_amarilla_rewards_random0001.png", 0, 0, 90, 96},
            {"base_amarilla_rewards_random0002.png", 0, 0, 90, 96},
        };
        for (const char* medal : {"bronze", "silver", "gold", "elite"}) {
            frames.push_back({std::string("asst_missions_medals_") + medal + ".png", 0, 0, 52, 60});
        }
        addFrames(frames);
        // The copy has to be taken before the tooltip_missions entry is replaced two lines below,
        // because TearDown restores the whole map from it.
        savedTooltips = GameSettings::getInstance()->tooltipSettings;
        const ValueMap text{{"font", Value(ValueMap{{"name", Value("DejaVuSans-Bold.ttf")}, {"size", Value(13)}})}};
        GameSettings::getInstance()->tooltipSettings["tooltip_missions"] = ValueMap{{"main_text", Value(text)}};
        // Each test starts with no results, three missions and an empty road. A test that needs
        // something else overrides these before it opens the menu.
        challenges->load({});
        setMissions(3);
        setRoad({});
    }
    // The singletons are reset here because they outlive the fixture; results or tooltip settings
    // left behind would show up in the next test. The base class is torn down last, the reverse of
    // SetUp.
    void TearDown() override {
        challenges->load({});
        challenges->setSettings({});
        GameSettings::getInstance()->tooltipSettings = savedTooltips;
        BoostersTest::TearDown();
    }

    // Builds one mission as the settings hold it. The id, world and stage arguments overwrite
    // whatever extra has under those keys, while mode and data are filled in only when extra lacks
    // them, so a test can pass its own. The default cap_level of 4 is the number the header test
    // expects.
    static ValueMap record(int id, int stage, ValueMap extra = {}) {
        extra["id"] = id;
        extra["world"] = "wasteland";
        extra["stage"] = stage;
        if (extra.count("mode") == 0) extra["mode"] = "hard_mode";
        if (extra.count("data") == 0) extra["data"] = ValueMap{{"cap_level", Value(4)}};
        return extra;
    }
    // `count` missions on the six stages in turn.
    void setMissions(int count, const std::string& world = "wasteland") {
        ValueVector list;
        // The stages wrap around after six: mission 6 is on stage 6, mission 7 on stage 1 again
        // and mission 14 on stage 2.
        for (int id = 1; id <= count; ++id) list.emplace_back(record(id, (id - 1) % 6 + 1));
        setMissionList(list, world);
    }
    void setMissionList(const ValueVector& list, const std::string& world = "wasteland") {
        // The card test's rewards come from these numbers: a mission without its own plutonium
        // pays 25, and one already won pays 25 * 0.5 = 12.5, shown as 12.
        challenges->setSettings({{"missions", Value(ValueMap{{world, Value(list)}})},
                                 {"plutonium_default", Value(25)},
                                 {"retry_multiplier", Value(0.5f)},
                                 {"trophy_road_default_reward",
                                  Value(ValueMap{{"type", Value("random_booster_pack")}, {"qty", Value(1)}})}});
    }
    // The road's rewards of the wasteland, in the settings file the menu reads.
    void setRoad(const ValueVector& rewards) {
        // The road goes through a real file because the menu reads it from there, not from the
        // settings given to GameChallenges. Keys and values are pasted in without escaping, so
        // they must not contain characters that have a meaning in XML, such as & or <.
        std::string xml =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
            "<key>trophy_road_default_reward</key><dict><key>type</key><string>random_booster_pack</string>"
            "<key>qty</key><integer>1</integer></dict><key>trophy_road</key><dict><key>wasteland</key><dict>"
            "<key>rewards</key><array>";
        for (const Value& reward : rewards) {
            xml += "<dict>";
            for (const auto& [key, value] : reward.asValueMap()) {
                xml += "<key>" + key + "</key>";
                // A value is written either as a string or as an integer, so a reward may hold
                // only these two kinds; a nested map or a fraction has no form here.
                xml += value.getType() == Value::Type::STRING ? "<string>" + value.asString() + "</string>"
                                                              : "<integer>" + value.asString() + "</integer>";
            }
            xml += "</dict>";
        }
        settings.write("challenges_settings.plist", xml + "</array></dict></dict></dict></plist>\n");
    }
    // One step of the road: missions is the number of wins that reaches it, not the id of a
    // mission.
    static Value boosters(int missions, int qty = 2) {
        return Value(ValueMap{{"missions", Value(missions)}, {"type", Value("random_booster_pack")},
                              {"qty", Value(qty)}});
    }
    // Stores the same result for each id, always in the wasteland. The bits are medal values, so
    // the default 1 is a bronze and 1 | 4 a bronze and a gold together.
    void win(std::initializer_list<int> ids, int bits = 1) {
        for (int id : ids) challenges->setChallengeResult("wasteland", id, bits);
    }
    // The map is shown on the first call and kept, so one test can close a menu and open the next
    // on the same map. A null menu is returned without being pushed, which leaves the check to the
    // caller.
    VLUIMapMissions* open(int missionId = 0) {
        if (map == nullptr) map = showMap();
        VLUIMapMissions* menu = VLUIMapMissions::create(missionId);
        if (menu != nullptr) map->getMapLayerUI()->pushMenu(menu, 0);
        return menu;
    }
    // The list's rows of cards, each as the x of its cards.
    static std::vector<std::vector<float>> rows(VLUIMapMissions* menu) {
        std::vector<std::vector<float>> out;
        const auto& entries = menu->getListView()->getItems();
        for (size_t i = kHeaderEntries; i < entries.size(); ++i) {
            std::vector<float> xs;
            for (engine::Node* child : entries[i]->getChildren()) {
                // Only mission cards are counted, so an entry without them, such as the closing
                // spacer, still appears as an empty row and the tests can tell that it has been
                // added.
                if (dynamic_cast<VLUIMapMissionsItem*>(child) != nullptr) xs.push_back(child->getPositionX());
            }
            out.push_back(xs);
        }
        return out;
    }
    // A card with no menu behind it, put straight on the map, so one record can be examined
    // without building a list. It always lands at the same place, so a test that makes several
    // removes each before the next.
    VLUIMapMissionsItem* loneCard(const ValueMap& mission) {
        if (map == nullptr) map = showMap();
        VLUIMapMissionsItem* item = VLUIMapMissionsItem::create(nullptr);
        item->loadMission(mission);
        item->setPosition(300, 300);
        map->addChild(item, 100);
        return item;
    }
    // The map enters under a loading layer of its own: count them.
    int loadingLayers() const {
        int layers = 0;
        for (engine::Node* child : director->getRunningScene()->getChildren()) {
            layers += dynamic_cast<GVLoadingLayer*>(child) != nullptr ? 1 : 0;
        }
        return layers;
    }
    // A finger down on the play button and up `away` points to its right.
    void pressPlay(VLUIMapMissionsItem* item, float away) {
        GVButton* play = item->getPlayButton();
        // Touches are sent in world coordinates, so the point 10 points in from the button's
        // corner is converted first; the distance to the release is then added in world space.
        const Vec2 from = play->convertToWorldSpace(Vec2(10, 10));
        touch(engine::EventTouch::EventCode::BEGAN, from);
        touch(engine::EventTouch::EventCode::ENDED, from + Vec2(away, 0));
    }

    // The same instance the menu works on, so a test can prepare results through it and afterwards
    // read back what the menu granted.
    GameChallenges* challenges = GameChallenges::getInstance();
    // Null until the first open() or loneCard(); a test that uses it directly must have called one
    // of them before.
    MapScene* map = nullptr;
    ValueMap savedTooltips;
};

// ---- The list ----

TEST_F(VLUIMapMissionsTest, MissionsLoadTenAtOnceThenARowOfTwoEveryStep) {
    // Cards per row; the closing spacer is an empty row.
    struct Case {
        // Ten cards are made when the menu opens, and the spacer follows only when none are
        // pending. With 10 missions that is five rows and the spacer at once. With 11 it is five
        // rows and one card pending; the next step adds a row with that single card and then the
        // spacer.
        int missions;
        std::vector<size_t> atOnce;
        size_t pendingAtOnce;
        std::vector<size_t> afterStep;
    } cases[] = {
        {3, {2, 1, 0}, 0, {2, 1, 0}},
        {10, {2, 2, 2, 2, 2, 0}, 0, {2, 2, 2, 2, 2, 0}},
        {11, {2, 2, 2, 2, 2}, 1, {2, 2, 2, 2, 2, 1, 0}},
    };
    const auto counts = [](VLUIMapMissions* menu) {
        std::vector<size_t> out;
        for (const auto& row : rows(menu)) out.push_back(row.size());
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missions);
        setMissions(c.missions);
        VLUIMapMissions* menu = open();
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(menu->isReady());
        EXPECT_EQ(counts(menu), c.atOnce);
        EXPECT_EQ(menu->getPendingCount(), c.pendingAtOnce);
        // The first frame starts the step's wait; two more pass its 0.033 s.
        frames(3, 0.02f);
        EXPECT_EQ(counts(menu), c.afterStep);
        ASSERT_EQ(menu->getItems().size(), size_t(c.missions));
        // Two cards 13 points apart around the middle; a lone card on the left.
        const float width = menu->getListView()->getContentSize().width;
        // The step from one card to its neighbour is the card's width plus the gap. With a card of
        // 500, a gap of 13 and a list 1000 wide, the step is 513 and the two x values are 243.5
        // and 756.5. A lone card takes the first of them instead of the middle.
        const float step = menu->getItems()[0]->getContentSize().width + VLUIMapMissions::kRowGap;
        for (const auto& row : rows(menu)) {
            if (!row.empty()) { EXPECT_FLOAT_EQ(row[0], (width - step) / 2); }
            if (row.size() > 1) { EXPECT_FLOAT_EQ(row[1], (width + step) / 2); }
        }
        menu->hide();
        // Gives the closed menu time to go before the next case opens its own on the same map.
        run(0.5f);
    }
}

TEST_F(VLUIMapMissionsTest, AMissionIdScrollsToItsRowAfterTheLastBatchUnlessARewardWasGranted) {
    // Fourteen missions leave four pending after the first ten, which is two more steps. Mission
    // 13 sits in the seventh and last row, so its row does not exist yet when the menu opens.
    setMissions(14);
    win({1, 2});
    setRoad({boosters(2)});
    struct Case {
        int id;
        bool granted;
        bool scrolls;
    } cases[] = {{0, false, false}, {13, true, false}, {13, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The menu compares the wins with this stored count. With 0 the two wins are new and reach
        // the step at 2, so a reward is granted; with 2 nothing has changed since the last visit.
        challenges->setLastMissionWinned("wasteland", c.granted ? 0 : 2);
        VLUIMapMissions* menu = open(c.id);
        EXPECT_EQ(menu->isRewardGranted(), c.granted);
        EXPECT_FALSE(menu->getListView()->isAutoScrolling()) << "cards are still to come";
        run(0.1f);
        EXPECT_EQ(menu->getPendingCount(), 0u);
        // The row of the wanted mission is found even when a reward was granted; only the scroll
        // to it is left out, so the two are checked separately.
        EXPECT_EQ(menu->getFocusRow() != nullptr, c.id != 0);
        EXPECT_EQ(menu->getListView()->isAutoScrolling(), c.scrolls);
        menu->hide();
        run(0.5f);
    }
}

TEST_F(VLUIMapMissionsTest, TheHeaderNamesTheWorldAndItsLevelCapAndAnUnknownWorldIsUnderground) {
    VLUIMapMissions* menu = open();
    EXPECT_EQ(menu->getTitleLabel()->getString(), GVUtils::localize("UI_INFO_WASTELAND"));
    ASSERT_NE(menu->getLevelCapLabel(), nullptr);
    EXPECT_EQ(menu->getLevelCapLabel()->getString(),
              VLUIMapMissions::formatLevelCap(GVUtils::localize("UI_INFO_MISSION_LEVEL_CAP"), 4));
    EXPECT_FLOAT_EQ(menu->getHeader()->getContentSize().width, 980);

    EXPECT_EQ(VLUIMapMissions::getHeaderFrame("order"), "asst_missions_header_mountain.png");
    EXPECT_EQ(VLUIMapMissions::getHeaderFrame("moon"), "asst_missions_header_underground.png");
    EXPECT_EQ(VLUIMapMissions::getHeaderTitleKey("moon"), "UI_INFO_UNDERGROUND");
    // The menu takes its world from the current selection, so the world must be switched before
    // open(). No missions are set for this one, and the menu must still be created.
    GameWorlds::getInstance()->setSelectedWorld("moon");
    VLUIMapMissions* moon = open();
    ASSERT_NE(moon, nullptr);
    EXPECT_EQ(moon->getTitleLabel()->getString(), GVUtils::localize("UI_INFO_UNDERGROUND"));
}

TEST_F(VLUIMapMissionsTest, AWorldWithoutMissionsOrRoadShowsAnEmptyListAndBar) {
    // The empty list goes to another world, so the selected wasteland has no entry at all under
    // missions.
    setMissionList({}, "swamp");
    settings.write("challenges_settings.plist",
                   "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict></dict></plist>\n");
    VLUIMapMissions* menu = open();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->getItems().empty());
    EXPECT_EQ(menu->getLevelCapLabel(), nullptr);
    // With no missions the share of wins would be 0 / 0. The comparison with 0 also fails for a
    // NaN, so it shows that the bar does not carry the result of such a division.
    EXPECT_FLOAT_EQ(menu->getProgressBar()->getScaleX(), 0);
    EXPECT_EQ(rows(menu).size(), 2u) << "an empty row and the closing spacer";
}

// A world that has missions but no road in the settings is a fault of the
// data, and says so.
TEST_F(VLUIMapMissionsTest, AWorldWithMissionsButNoRoadSaysSoInTheLog) {
    setMissions(3);
    settings.write("challenges_settings.plist",
                   "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict></dict></plist>\n");
    // The forwarder is a lambda that captures nothing, and it can reach this vector only because
    // it is static. Being static, it also keeps its lines when the test is repeated in one
    // process, hence the clear().
    static std::vector<std::string> lines;
    lines.clear();
    const engine::LogForwarder previous = engine::setLogForwarder([](const char* line) { lines.emplace_back(line); });
    VLUIMapMissions* menu = open();
    // Restored before the first assertion, because a failing ASSERT leaves the function at once
    // and would keep the forwarder in place for later tests.
    engine::setLogForwarder(previous);
    ASSERT_NE(menu, nullptr);
    EXPECT_FLOAT_EQ(menu->getProgressBar()->getScaleX(), 0);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("no trophy road for \"wasteland\"") != std::string::npos;
    }));
}

TEST_F(VLUIMapMissionsTest, BackPressedTwiceClosesOnce) {
    int* closed = count(VLUIMapMissions::kMenuClosedEvent);
    VLUIMapMissions* menu = open();
    GVButton* back = menu->getBackButton();
    ASSERT_NE(back, nullptr);
    run(0.5f);
    const Vec2 centre = back->convertToWorldSpace(Vec2(30, 30));
    // Three requests to close arrive in a row, two taps and a direct hide(), with no time run in
    // between by the test itself. The closed event must still be sent once, and the menu must
    // leave the stack.
    tapAt(centre);
    tapAt(centre);
    menu->hide();
    run(0.5f);
    EXPECT_EQ(*closed, 1);
    EXPECT_TRUE(map->getMapLayerUI()->getMenuStack().empty());
}

// ---- The cards ----

TEST_F(VLUIMapMissionsTest, ACardShowsItsStageLockedOpenOrWon) {
    // Stages 1 and 2 are completed, stage 3 is not, and stage 9 lies beyond the six on the map.
    // Mission 2 holds 1 | 4 = 5, so its card shows the gold medal.
    setStages({{1, 3}, {2, 1}});
    win({2}, 1 | 4);
    struct Case {
        const char* name;
        ValueMap mission;
        bool locked;
        const char* background;
        const char* description;
        const char* reward;
        const char* play;
        const char* medal;
    } cases[] = {
        {"stage not completed", record(3, 3), true, "asst_missions_bggray.png", "UNLOCK_MISSION_AT_STAGE", "", "",
         ""},
        {"stage the world lacks", record(4, 9), true, "asst_missions_bggray.png", "UNLOCK_MISSION_AT_STAGE", "", "",
         ""},
        {"never won, default pay", record(1, 1), false, "asst_missions_bg.png", "HARD_MODE", "25", "UI_INFO_PLAY",
         ""},
        {"won before", record(2, 2, {{"plutonium", Value(25)}}), false, "asst_missions_bg2.png", "HARD_MODE", "12",
         "BUTTON_RETRY", "asst_missions_medals_gold.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VLUIMapMissionsItem* item = loneCard(c.mission);
        const int layers = loadingLayers();
        EXPECT_EQ(item->isLocked(), c.locked);
        EXPECT_EQ(item->getBackgroundFrame(), c.background);
        const std::string description = item->getDescriptionLabel()->getString();
        // A search that may match only at position 0 tests for a prefix. It is enough here because
        // a locked card adds the stage number to its text, which is compared in full further down.
        EXPECT_EQ(description.rfind(GVUtils::localize(c.description), 0), 0u) << description;
        // A locked card has no reward label and no play label, so a null label is read as an empty
        // text and matches the empty entries of the table.
        EXPECT_EQ(item->getRewardLabel() ? item->getRewardLabel()->getString() : "", c.reward);
        EXPECT_EQ(item->getPlayLabel() ? item->getPlayLabel()->getString() : "",
                  *c.play ? GVUtils::localize(c.play) : "");
        EXPECT_EQ(item->getPlayButton()->isEnabled(), !c.locked);
        EXPECT_EQ(item->getMedalButton() != nullptr, *c.medal != 0);
        if (c.locked) {
            // A stage the world lacks has no number of its own: 1.
            EXPECT_EQ(description, GVUtils::localize("UNLOCK_MISSION_AT_STAGE") + " " +
                                       (c.mission.at("stage").asInt() == 3 ? "3" : "1"));
            item->onLockButtonTouch(item->getPlayButton(), TouchType::ENDED);
            EXPECT_EQ(loadingLayers(), layers) << "the lock does nothing";
        }
        EXPECT_EQ(item->getModeButton()->getName(), c.locked ? "unavailable icon" : "available icon");
        item->removeFromParent();
    }
    // The record says hard_mode in small letters; the card gives its mode in capitals, the form
    // used in the keys of the translated texts.
    EXPECT_EQ(loneCard(record(5, 2))->getMode(), "HARD_MODE");
}

TEST_F(VLUIMapMissionsTest, TooltipsToggleOnASecondTapAndCloseWhenAnotherCardOpensOne) {
    setStages({{1, 3}});
    win({1}, 5);
    // Two cards of one menu are needed, since a card from loneCard() has no menu through which
    // another card's tooltip could be closed.
    VLUIMapMissions* menu = open();
    run(0.1f);
    ASSERT_GE(menu->getItems().size(), 2u);
    VLUIMapMissionsItem* first = menu->getItems()[0];
    VLUIMapMissionsItem* second = menu->getItems()[1];
    ASSERT_NE(first->getTooltip(), nullptr);
    first->onModeIconTouch(nullptr, TouchType::ENDED);
    EXPECT_TRUE(first->getTooltip()->isVisible());
    EXPECT_EQ(first->getTooltip()->getMainLabel()->getString(),
              GVUtils::upperCaseAccentedLetters(GVUtils::toUpperCase(GVUtils::localize("MISSION_MODE_DESC_HARD_MODE"))));
    first->onMedalTouch(nullptr, TouchType::ENDED);
    // The wait lets a closing tooltip finish, so being visible now means that the text was swapped
    // and the tooltip stayed open.
    run(0.5f);
    EXPECT_TRUE(first->getTooltip()->isVisible()) << "the medal's text replaces the mode's";
    // Won on two difficulties (5): the gold picture with the bronze text.
    EXPECT_EQ(first->getTooltip()->getMainLabel()->getString(),
              GVUtils::toUpperCase(GVUtils::localize("MISSION_BADGE_BRONZE_DESC")));
    first->onMedalTouch(nullptr, TouchType::ENDED);
    run(0.5f);
    EXPECT_FALSE(first->getTooltip()->isVisible()) << "a second tap closes it";

    first->onModeIconTouch(nullptr, TouchType::ENDED);
    // Mission 2 is on stage 2, which is not completed here, so this also shows that a locked card
    // explains its mode.
    second->onModeIconTouch(nullptr, TouchType::ENDED);
    run(0.5f);
    EXPECT_FALSE(first->getTooltip()->isVisible());
    EXPECT_TRUE(second->getTooltip()->isVisible());
}

TEST_F(VLUIMapMissionsTest, PlayLaunchesTheStageWithTheChallengeButADragDoesNot) {
    // Stage 2 must be completed, or the card would be locked and its play button disabled.
    setStages({{2, 3}});
    VLUIMapMissionsItem* item = loneCard(record(7, 2, {{"mode", Value("only_towers")}}));
    const int layers = loadingLayers();
    pressPlay(item, 60);
    EXPECT_EQ(loadingLayers(), layers) << "a release 60 points away is a drag";
    // The same button is pressed again after the drag, so a rejected release must not leave it
    // unusable. The limit between a tap and a drag lies somewhere from 30 to 60 points.
    pressPlay(item, 30);
    EXPECT_EQ(loadingLayers(), layers + 1);

    const ValueMap plain = VLUIMapMissionsItem::buildLaunchMap(record(7, 2, {{"mode", Value("only_towers")}}));
    // The whole map is compared, so an extra key fails as well: a record without lives, plutonium
    // or reward must not produce entries for them. The mission's data is the base of
    // challenge_data, and its mode and id are added under new names.
    EXPECT_EQ(plain, (ValueMap{{"level", Value(2)},
                               {"world", Value("wasteland")},
                               {"openDoor", Value(true)},
                               {"challenge_data", Value(ValueMap{{"cap_level", Value(4)},
                                                                 {"challenge_mode", Value("only_towers")},
                                                                 {"challenge_id", Value(7)},
                                                                 {"challenge_energy", Value(0)}})}}));
    // The optional fields appear once the record has them: lives becomes challenge_lives,
    // plutonium keeps its name, and the xp inside reward is lifted out as challenge_xp.
    const ValueMap full = VLUIMapMissionsItem::buildLaunchMap(
        record(7, 2, {{"lives", Value(5)}, {"plutonium", Value(40)}, {"reward", Value(ValueMap{{"xp", Value(9)}})}}));
    const ValueMap challenge = full.at("challenge_data").asValueMap();
    EXPECT_EQ(challenge.at("challenge_lives").asInt(), 5);
    EXPECT_EQ(challenge.at("plutonium").asInt(), 40);
    EXPECT_EQ(challenge.at("challenge_xp").asInt(), 9);
}

// ---- The trophy road ----

TEST_F(VLUIMapMissionsTest, TheFirstOpeningGrantsAtOnceThenShowsTheClaimsOnTheBar) {
    setMissions(10);
    win({1, 2, 3});
    // Three wins out of ten reach the step at 2 but not the one at 5, so exactly one reward is due
    // and the bar ends at 3 / 10 = 0.3.
    setRoad({boosters(2), boosters(5)});
    VLUIMapMissions* menu = open();
    EXPECT_TRUE(menu->isRewardGranted());
    // Claimed rewards are stored under the step's number of missions written as a string. They are
    // checked before any time has run: grant and save do not wait for the bar, so closing the menu
    // early loses nothing.
    EXPECT_EQ(challenges->getTrophyRewards("wasteland").count("2"), 1u) << "granted while the menu is built";
    EXPECT_EQ(challenges->getTrophyRewards("wasteland").count("5"), 0u);
    EXPECT_EQ(challenges->getLastMissionWinned("wasteland"), 3);
    EXPECT_FALSE(GameSave::getInstance()->isSavePending()) << "and saved";
    engine::Sprite* bar = menu->getProgressBar();
    engine::Sprite* idleChest = menu->getChestAt(2);
    EXPECT_FLOAT_EQ(bar->getScaleX(), 0);

    // The bar moves in stretches, first to the step at 2 / 10 = 0.2 and then on to 0.3. After 1.5
    // s it is half way along the first; by 2.05 s it has arrived, and the chest and its sound
    // follow; 2 s later it stands at the final count.
    run(1.5f);
    EXPECT_NEAR(bar->getScaleX(), 0.1f, 0.02f) << "half way to 2 / 10";
    EXPECT_EQ(played(VLUIMapMissions::kRoadSound), 1);
    run(0.55f);
    EXPECT_FLOAT_EQ(bar->getScaleX(), 0.2f);
    EXPECT_NE(menu->getChestAt(2), idleChest) << "the chest turned claimed";
    EXPECT_EQ(sounds.back(), "vl_sfx_ui_booster_buy");
    run(2.0f);
    EXPECT_FLOAT_EQ(bar->getScaleX(), 0.3f);
    EXPECT_FALSE(menu->getProgressMaxEffect()->isVisible());
    menu->hide();
    run(0.5f);

    // Taken before the second opening, so that the whole set of claims can be compared and not
    // just the one step.
    const ValueMap granted = challenges->getTrophyRewards("wasteland");
    VLUIMapMissions* again = open();
    EXPECT_FALSE(again->isRewardGranted());
    EXPECT_EQ(challenges->getTrophyRewards("wasteland"), granted) << "nothing granted twice";
    EXPECT_FLOAT_EQ(again->getProgressBar()->getScaleX(), 0.3f) << "drawn at once";
    EXPECT_EQ(again->getActionManager()->getNumberOfRunningActionsInTarget(again->getProgressBar()), 0u);
    EXPECT_NE(again->getChestAt(2), nullptr);
}

TEST_F(VLUIMapMissionsTest, LostResultsDrawTheBarAtTheLastCountAndLowerIt) {
    setMissions(10);
    win({1});
    // The stored count of 4 is higher than the single win that is left. The bar shows 4 / 10 = 0.4
    // on this visit and the stored count drops to 1. The step at 2 is not granted, because the
    // actual wins decide and not the old count.
    challenges->setLastMissionWinned("wasteland", 4);
    setRoad({boosters(2)});
    VLUIMapMissions* menu = open();
    EXPECT_FALSE(menu->isRewardGranted());
    EXPECT_FLOAT_EQ(menu->getProgressBar()->getScaleX(), 0.4f);
    EXPECT_EQ(challenges->getLastMissionWinned("wasteland"), 1);
    EXPECT_TRUE(challenges->getTrophyRewards("wasteland").empty());
}

TEST_F(VLUIMapMissionsTest, WinningEveryMissionShowsTheMaxEffect) {
    setMissions(3);
    // All three wins are new and the road from SetUp is empty, so the bar gets to 3 / 3 = 1
    // without passing a chest. The effect therefore depends on the wins alone and not on any
    // reward.
    win({1, 2, 3});
    VLUIMapMissions* menu = open();
    run(2.5f);
    EXPECT_TRUE(menu->getProgressMaxEffect()->isVisible());
    EXPECT_FLOAT_EQ(menu->getProgressBar()->getScaleX(), 1);
    menu->hide();
    run(0.5f);

    // On the second visit no win is new, so the bar is full from the start and the effect comes
    // after a short delay instead of after the bar's movement.
    VLUIMapMissions* again = open();
    EXPECT_FALSE(again->getProgressMaxEffect()->isVisible());
    run(0.4f);
    EXPECT_TRUE(again->getProgressMaxEffect()->isVisible()) << "shown 0.3 s after opening";
    EXPECT_FLOAT_EQ(again->getProgressBar()->getScaleX(), 1);
}

TEST_F(VLUIMapMissionsTest, OnlyTheLastGrantsCardIsAnnouncedThroughTheMapsAnnouncementSlot) {
    const auto unlock = [](int missions, const char* card) {
        return Value(ValueMap{{"missions", Value(missions)}, {"type", Value("unlock_card")}, {"card", Value(card)}});
    };
    // With four wins both steps are reached in one visit. Only the last grant counts for the
    // announcement: boosters after an unlock leave nothing to announce, and of two unlocks the
    // first is passed over.
    struct Case {
        const char* name;
        ValueVector road;
        const char* announced;  // null: no announcement
    } cases[] = {
        {"an unlock, then boosters", {unlock(2, "card_road_first"), boosters(4)}, nullptr},
        {"two unlocks", {unlock(2, "card_road_first"), unlock(4, "card_road_second")}, "card_road_second"},
    };
    CardManager* cards = CardManager::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The grants unlock cards in a singleton, so its state is kept and loaded again at the end
        // of each case. Otherwise card_road_first would already be unlocked when the second case
        // starts.
        const ValueMap savedCards = cards->save();
        // Clears the wins and the claimed steps of the case before; a step at 2 that was already
        // claimed would not be granted again.
        challenges->load({});
        setMissions(6);
        win({1, 2, 3, 4});
        setRoad(c.road);
        VLUIMapMissions* menu = open();
        // One stretch of the bar takes up to about 2 s, as the test of the first opening shows, so
        // both steps and the announcement fit into this time.
        run(5.5f);
        NewCardScreenPopup* popup = nullptr;
        for (engine::Node* child : director->getRunningScene()->getChildren()) {
            // The popup hangs on the running scene and not on the menu, so it is looked for among
            // the scene's children.
            if (auto* found = dynamic_cast<NewCardScreenPopup*>(child)) popup = found;
        }
        if (c.announced == nullptr) {
            EXPECT_EQ(popup, nullptr);
        } else {
            ASSERT_NE(popup, nullptr);
            EXPECT_EQ(popup->getAnnouncedName(), c.announced);
            // No name may be waiting either: a first unlock queued behind the second would still
            // be shown later.
            EXPECT_TRUE(popup->getPendingNames().empty());
            EXPECT_EQ(map->getNewCardPopup(), popup) << "the map's input contexts advance it";
        }
        menu->hide();
        run(0.5f);
        cards->load(savedCards);
    }
}

}  // namespace

namespace {

// The bundle's campaign: every world with stages on its map has missions on
// those stages and a trophy road whose steps its missions can reach (the
// swamp's menu showed an empty bar of 0/0).
TEST(SampleMissionsBundleTest, EveryWorldWithStagesHasMissionsAndAReachableTrophyRoad) {
    auto* files = engine::FileUtils::getInstance();
    const std::string bundle = fnd::sourceTreePath() + "/bundle/";
    const ValueMap meta = files->getValueMapFromFile(bundle + "metagame_settings.plist");
    const ValueMap challenges = files->getValueMapFromFile(bundle + "challenges_settings.plist");
    // These are assertions that stop the test, because at() below throws on a key that is not
    // there.
    ASSERT_EQ(challenges.count("missions"), 1u);
    ASSERT_EQ(challenges.count("trophy_road"), 1u);
    const ValueMap& missions = challenges.at("missions").asValueMap();
    const ValueMap& roads = challenges.at("trophy_road").asValueMap();
    int worlds = 0;
    for (const Value& value : meta.at("worlds").asValueVector()) {
        const ValueMap& world = value.asValueMap();
        // A world without a map, or with a map that has no flags, has no stages to play and needs
        // neither missions nor a road.
        if (world.count("map") == 0 || world.at("map").asValueMap().count("flags") == 0) continue;
        const std::string key = world.at("key").asString();
        SCOPED_TRACE(key);
        ++worlds;
        // Each flag is one stage and stages count from 1, so with 6 flags a mission may name the
        // stages 1 to 6.
        const size_t stages = world.at("map").asValueMap().at("flags").asValueVector().size();
        ASSERT_EQ(missions.count(key), 1u) << "no missions";
        const ValueVector& list = missions.at(key).asValueVector();
        ASSERT_FALSE(list.empty());
        for (const Value& mission : list) {
            const ValueMap& record = mission.asValueMap();
            // The record repeats the world it is listed under, and the launch map carries a world
            // next to the stage, so the two must agree for a card to start the right stage.
            EXPECT_EQ(record.at("world").asString(), key);
            EXPECT_GE(record.at("stage").asInt(), 1);
            EXPECT_LE(record.at("stage").asInt(), static_cast<int>(stages)) << "a mission on a stage the map lacks";
        }
        ASSERT_EQ(roads.count(key), 1u) << "no trophy road";
        const ValueVector& steps = roads.at(key).asValueMap().at("rewards").asValueVector();
        ASSERT_FALSE(steps.empty());
        // A step counts wins, and a world can give no more wins than it has missions: with 12
        // missions a step at 12 can be reached and one at 13 never.
        for (const Value& step : steps) {
            EXPECT_LE(step.asValueMap().at("missions").asInt(), static_cast<int>(list.size()))
                << "a step more missions away than the world has";
        }
    }
    // Guards against passing on an empty loop: if the worlds were all skipped, none of the checks
    // above would have run.
    EXPECT_GE(worlds, 2);
}

}  // namespace
