/*
 * Checks the panel that describes a chosen object, and the banner that announces finished quests.
 * The panel tests hand it a unit whose info map they write themselves, then read the labels, icons
 * and life bar it builds from that map and the GUI settings. One fixture writes small settings of
 * its own, while a derived one loads the shipped files and measures whether the parts keep apart.
 * The settings are global and read when a stage is entered or an object is shown, so they are put
 * in place first. Slides, the eased life bar and the banner's queue are followed by stepping
 * frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "NotificationTestSupport.h"
#include "engine/2d/ProgressTimer.h"
#include "engine/platform/FileUtils.h"
#include "engine/text/Label.h"
#include "engine/ui/Scale9Sprite.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/hud/GVGameInfo.h"
#include "game/hud/UIGameAchivements.h"
#include "game/meta/GameDifficulty.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"
#include "game/units/GVUnitFactory.h"
#include "tests/game/GameArtScale.h"

namespace {

using namespace notification_test;
using engine::Vec2;

// A unit whose info the test writes; the stage's GUI layer holds it, as
// the stage holds its units.
class InfoUnit : public GVUnit {
public:
    // The creating reference is given up to autorelease, so the holder's child list is what keeps
    // the unit alive. It is hidden because only its info matters here.
    static InfoUnit* make(engine::Node* holder) {
        auto* unit = new InfoUnit();
        unit->initWithData(ValueMap{}, Vec2());
        unit->autorelease();
        unit->setVisible(false);
        holder->addChild(unit);
        return unit;
    }
    // Returns a copy at each call. A change to `info` therefore reaches the panel only when it
    // reads again, through `setObject` or the info event.
    ValueMap getInfoData() override { return info; }
    ValueMap info;
};

class InfoPanelTest : public NotificationTest {
protected:
    // Runs after the base set-up and before any stage is entered, so the panel finds these
    // settings when it needs them.
    void SetUp() override {
        NotificationTest::SetUp();
        // The order under "data" sets the slots: for an enemy, damage is slot 0 and skulls slot 1,
        // which the tests use as plain indices. A tower has damage alone and no life bar entry.
        ValueMap types{
            {"enemy", Value(ValueMap{{"has_life_bar", Value(true)},
                                     {"data", Value(ValueVector{Value("damage"), Value("skulls")})},
                                     {"show_button_notification", Value(true)}})},
            {"tower", Value(ValueMap{{"back_image", Value("top_info_towers_background.png")},
                                     {"data", Value(ValueVector{Value("damage")})}})}};
        ValueMap data{{"damage", Value(ValueMap{{"icon", Value("gui_bottom_info_icon_damage.png")},
                                                {"emptyValue", Value("NONE")}})},
                      {"skulls", Value(ValueMap{{"icon", Value("gui_bottom_info_icon_skulls.png")}})}};
        ValueMap positions{{"first_position", Value(xy(150, 12))},
                           {"distance_icon_text", Value(16)}, {"distance_stats", Value(30)}};
        // The same positions serve panels with and without a life bar, as the tests on these
        // settings read values rather than places.
        GameSettings::getInstance()->guiIngameSettings["bottom_info"] =
            ValueMap{{"types", Value(types)}, {"data", Value(data)},
                     {"data_positions", Value(positions)},
                     {"data_positions_without_lifebar", Value(positions)}};
    }
    // The factor is set after entering, over whatever the stage gave the panel, so the expected
    // damage does not hang on the difficulty settings.
    GVGameInfo* panelFor(const std::string& world, int stageNumber) {
        enter(world, stageNumber, 20);
        GVGameInfo* panel = gui->getInfoPanel();
        panel->setDifficultyFactor(1.25f);
        return panel;
    }
    // The tests use army 0 for enemies and 1 for the player's own side. An `initHealth` of 0
    // stands for an object that cannot die, and damage is fixed at 10 to 14.
    static ValueMap info(int army, const std::string& type, int health, int initHealth,
                         int skulls = 1) {
        return ValueMap{
            {"basic_info", Value(ValueMap{{"army", Value(army)}, {"type", Value(type)},
                                          {"display_name", Value("Grunt")}})},
            {"health", Value(health)}, {"initHealth", Value(initHealth)},
            {"skulls", Value(skulls)},
            {"damage", Value(ValueMap{{"min", Value(10)}, {"max", Value(14)}})}};
    }
};

TEST_F(InfoPanelTest, EnemyDamageCarriesTheStageDifficultyAndTowersDoNot) {
    GVGameInfo* panel = panelFor("testland", 1);
    struct Case {
        int army;
        const char* type;
        const char* damage;
    };
    // With the factor of 1.25 an enemy's 10 and 14 become 12.5 and 17.5, shown as 13 and 18. The
    // tower keeps its own numbers under the same factor.
    for (const Case& c : {Case{0, "enemy", "13-18"}, Case{1, "tower", "10-14"}}) {
        SCOPED_TRACE(c.type);
        InfoUnit* unit = InfoUnit::make(gui);
        unit->info = info(c.army, c.type, 30, 120);
        panel->setObject(unit);
        EXPECT_EQ(panel->getStatLabel(0)->getString(), c.damage);
    }
    // The panel lets go of the unit before the stage that holds it is torn down.
    panel->setObject(nullptr);
}

// The panel takes the stage's eased damage multiplier, not the health one.
TEST_F(InfoPanelTest, TheDifficultyFactorIsTheStagesDamageMultiplier) {
    GameDifficulty* difficulty = GameDifficulty::getInstance();
    // The difficulty object is shared by the whole process, so its settings are kept and put back
    // at the end. The check in between is an expectation, which lets the test run on to that line
    // even when it fails.
    const ValueMap saved = difficulty->getSettings();
    auto normal = [](float factor) {
        return Value(ValueMap{{"defaults", Value(ValueMap{{"NORMAL", Value(factor)}})}});
    };
    // The two multipliers differ on purpose: were the health one taken, the panel would show 3
    // instead of 1.25.
    difficulty->setSettings({{"health_modifier", normal(3.0f)}, {"damage_modifier", normal(1.25f)}});
    // Done before entering, so the stage works out its factor from the settings just written.
    difficulty->reset();
    enter("testland", 1, 20);
    EXPECT_FLOAT_EQ(gui->getInfoPanel()->getDifficultyFactor(), 1.25f);
    difficulty->setSettings(saved);
}

TEST_F(InfoPanelTest, TheLifeBarFollowsHealthAndAnImmortalShowsFull) {
    GVGameInfo* panel = panelFor("testland", 1);
    InfoUnit* unit = InfoUnit::make(gui);
    // Health is 5 but the initial health is 0: the panel must not divide by it, and shows the word
    // and a full bar.
    unit->info = info(0, "enemy", 5, 0);
    panel->setObject(unit);
    EXPECT_EQ(panel->getHealthLabel()->getString(), GVUtils::getLocalizedString("IMMORTAL"));
    EXPECT_FLOAT_EQ(panel->getLifeBar()->getPercentage(), 100.0f);

    unit->info = info(0, "enemy", 30, 120);
    // Giving the same unit again makes the panel read its info afresh. The bar goes straight to 30
    // / 120 = 25 percent, without easing.
    panel->setObject(unit);
    EXPECT_EQ(panel->getHealthLabel()->getString(), "30/120");
    EXPECT_FLOAT_EQ(panel->getLifeBar()->getPercentage(), 25.0f);

    unit->info = info(0, "enemy", 60, 120);
    // The event carries the unit, and for the shown one the bar eases from 25 to 50 percent. After
    // 0.12 s it is on its way, between 30 and 45, and by 0.27 s it has arrived.
    director->getEventDispatcher()->dispatchCustomEvent("on_info_changed", unit);
    frames(0.12f);
    EXPECT_GT(panel->getLifeBar()->getPercentage(), 30.0f);
    EXPECT_LT(panel->getLifeBar()->getPercentage(), 45.0f);
    frames(0.15f);
    EXPECT_FLOAT_EQ(panel->getLifeBar()->getPercentage(), 50.0f);
    EXPECT_EQ(panel->getHealthLabel()->getString(), "60/120");
}

// An object leaving play through the stage leaves the panel only when the
// panel shows it.
TEST_F(InfoPanelTest, TheStageTakesOffThePanelOnlyTheObjectItShows) {
    GVGameInfo* panel = panelFor("testland", 1);
    InfoUnit* shown = InfoUnit::make(gui);
    shown->info = info(0, "enemy", 30, 120);
    InfoUnit* other = InfoUnit::make(gui);
    panel->setObject(shown);
    // Dropping another unit must leave the panel alone; otherwise each enemy that dies would clear
    // the panel of the one being looked at.
    stage->dropFromInfoPanel(other);
    EXPECT_EQ(panel->getShownObject(), shown);
    stage->dropFromInfoPanel(shown);
    EXPECT_EQ(panel->getShownObject(), nullptr);
}

TEST_F(InfoPanelTest, EndlessSkullsShowTheInfinityMark) {
    GVGameInfo* panel = panelFor("testland", 1);
    InfoUnit* unit = InfoUnit::make(gui);
    // A count of 999 is shown as endless: the number's label is hidden and the one child of the
    // icon appears in its place.
    unit->info = info(0, "enemy", 30, 120, 999);
    panel->setObject(unit);
    EXPECT_FALSE(panel->getStatLabel(1)->isVisible());
    // An assertion, since the next line reads the first child and would go past the end of an
    // empty list.
    ASSERT_EQ(panel->getStatIcon(1)->getChildren().size(), 1u);
    EXPECT_TRUE(panel->getStatIcon(1)->getChildren()[0]->isVisible());
}

TEST_F(InfoPanelTest, TheInfoButtonShowsWhereTheWorldHasPolaroidsButNotOnTheFirstWastelandStage) {
    // Both worlds are entered at stage 1 with the same enemy, so only the world can make the
    // difference.
    for (const auto& [world, shown] : {std::pair<const char*, bool>{"testland", true},
                                       std::pair<const char*, bool>{"wasteland", false}}) {
        SCOPED_TRACE(world);
        GVGameInfo* panel = panelFor(world, 1);
        InfoUnit* unit = InfoUnit::make(gui);
        unit->info = info(0, "enemy", 30, 120);
        panel->setObject(unit);
        ASSERT_NE(panel->getInfoButton(), nullptr);
        EXPECT_EQ(panel->getInfoButton()->isVisible(), shown);
        // The small button takes touches 8 points around it.
        EXPECT_FLOAT_EQ(panel->getInfoButton()->getHitAreaPadding().width, 16.0f);
        EXPECT_FLOAT_EQ(panel->getInfoButton()->getHitAreaPadding().height, 16.0f);
        // Cleared before leaving, as the next pass enters another world with a new panel.
        panel->setObject(nullptr);
        leave();
    }
}

TEST_F(InfoPanelTest, ThePanelSlidesInAndTheQuestBannerMakesRoom) {
    GVGameInfo* panel = panelFor("testland", 1);
    UIGameAchivements* banner = gui->getQuestBanner();
    // Read before the panel opens; the 40 points the banner gives way are counted from here.
    const Vec2 home = banner->getHomePosition();
    InfoUnit* unit = InfoUnit::make(gui);
    unit->info = info(0, "enemy", 30, 120);
    panel->setObject(unit);
    EXPECT_TRUE(panel->isVisible());
    // At 0.06 s the banner is still on its way down, at 0.14 s it has reached its lower place, and
    // by 0.24 s the panel too has come to rest.
    frames(0.06f);
    EXPECT_GT(banner->getBackground()->getPositionY(), home.y - 40.0f);
    frames(0.08f);
    EXPECT_FLOAT_EQ(banner->getBackground()->getPositionY(), home.y - 40.0f);
    frames(0.1f);
    EXPECT_EQ(panel->getPosition(), panel->getShownPosition());

    // Showing nothing slides the panel out, hides it and lets the banner go back up.
    panel->setObject(nullptr);
    frames(0.25f);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FLOAT_EQ(banner->getBackground()->getPositionY(), home.y);
}

// --- The shipped layout ---

// The panel laid out by the game's own settings: each kind of object keeps
// its name, life bar, picture, stats and info button apart and inside the
// panel.
class ShippedInfoPanelTest : public InfoPanelTest {
protected:
    void SetUp() override {
        InfoPanelTest::SetUp();
        // Replaces all of the small settings the base class has just written, so this has to
        // follow its set-up.
        GameSettings::getInstance()->guiIngameSettings =
            engine::FileUtils::getInstance()->getValueMapFromFile(
                fnd::sourceTreePath() + "/bundle/gui_ingame_settings.plist");
        // The panel's art and the enemies' pictures, which their panels show.
        test::reloadSheet(fnd::sourceTreePath() + "/bundle/GV4/Sprites/HD/notifications.plist");
    }
    // The picture the shipped units' settings give an enemy's panel.
    static std::string shippedPicture(const std::string& unit) {
        // Follows enemies, the unit, its info and then the picture's name, and gives an empty
        // string as soon as one step is not there. The references below point into this local map,
        // so the result is returned as a string of its own.
        const ValueMap units = engine::FileUtils::getInstance()->getValueMapFromFile(
            fnd::sourceTreePath() + "/bundle/units_settings.plist");
        const auto enemies = units.find("enemies");
        if (enemies == units.end()) return "";
        const ValueMap& records = enemies->second.asValueMap();
        const auto record = records.find(unit);
        if (record == records.end()) return "";
        const ValueMap& data = record->second.asValueMap();
        const auto info = data.find("info");
        if (info == data.end()) return "";
        const ValueMap& fields = info->second.asValueMap();
        const auto picture = fields.find("display_bottom_image");
        return picture == fields.end() ? "" : picture->second.asString();
    }
    // The node and its visible children, drawn boxes in the panel's space.
    static engine::Rect boxIn(engine::Node* node, engine::Node* panel) {
        const engine::Size size = node->getContentSize();
        engine::Rect box = corners(node, panel, engine::Rect(0, 0, size.width, size.height));
        // Grows the box by each visible child, and through the recursion by their children too: a
        // node from 0 to 10 with a child from 8 to 25 gives 0 to 25. A hidden child is left out
        // with everything under it.
        for (engine::Node* child : node->getChildren()) {
            if (!child->isVisible()) continue;
            const engine::Rect inner = boxIn(child, panel);
            const float x0 = std::min(box.getMinX(), inner.getMinX());
            const float y0 = std::min(box.getMinY(), inner.getMinY());
            box = engine::Rect(x0, y0, std::max(box.getMaxX(), inner.getMaxX()) - x0,
                               std::max(box.getMaxY(), inner.getMaxY()) - y0);
        }
        return box;
    }
    static engine::Rect corners(engine::Node* node, engine::Node* panel, const engine::Rect& own) {
        // Two opposite corners go through world space into the panel's space, which takes in the
        // scale of every parent. The smaller corner and the absolute difference keep the box
        // positive when a node is mirrored.
        const Vec2 a = panel->convertToNodeSpace(node->convertToWorldSpace(own.origin));
        const Vec2 b = panel->convertToNodeSpace(
            node->convertToWorldSpace(own.origin + Vec2(own.size.width, own.size.height)));
        return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x),
                            std::abs(b.y - a.y));
    }
    // Boxes may share up to half a point and still count as apart. With one ending at 10, a
    // neighbour starting at 9.6 passes, as 9.6 is not below 9.5, and one starting at 9 overlaps.
    static bool overlap(const engine::Rect& a, const engine::Rect& b) {
        return a.getMinX() < b.getMaxX() - 0.5f && b.getMinX() < a.getMaxX() - 0.5f &&
               a.getMinY() < b.getMaxY() - 0.5f && b.getMinY() < a.getMaxY() - 0.5f;
    }
};

TEST_F(ShippedInfoPanelTest, NameStatsPictureAndButtonKeepApartInsideThePanel) {
    const ValueMap damage{{"min", Value(12)}, {"max", Value(18)}};
    struct Case {
        const char* what;
        ValueMap info;
    };
    // The kinds differ in which parts they show, so the loop below asks each part whether it is
    // visible and does not expect a fixed set.
    const Case cases[] = {
        {"a tower with a long name",
         ValueMap{{"basic_info", Value(ValueMap{{"type", Value("tower")}, {"army", Value(1)},
                                                {"display_name", Value("Machine gunner")}})},
                  {"damage", Value(damage)}, {"range", Value(320)}, {"cooldown", Value(1.0f)}}},
        {"an armoured enemy with its picture",
         ValueMap{{"basic_info", Value(ValueMap{{"type", Value("enemy")}, {"army", Value(0)},
                                                {"display_name", Value("Grunt chief")},
                                                {"display_bottom_image", Value(shippedPicture("grunt"))}})},
                  {"health", Value(80)}, {"initHealth", Value(80)}, {"damage", Value(damage)},
                  {"armor_0", Value(40)}, {"skulls", Value(2)}}},
        {"a soldier", ValueMap{{"basic_info", Value(ValueMap{{"type", Value("soldier")},
                                                             {"army", Value(1)},
                                                             {"display_name", Value("Spearman")}})},
                               {"health", Value(80)}, {"initHealth", Value(100)},
                               {"damage", Value(damage)}, {"armor_0", Value(20)},
                               {"respawn", Value(10)}}},
        {"a card", ValueMap{{"basic_info", Value(ValueMap{{"type", Value("card")},
                                                          {"display_name", Value("Reinforcement")}})},
                            {"card_cooldown", Value(12.0f)}}},
    };
    GVGameInfo* panel = panelFor("testland", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InfoUnit* unit = InfoUnit::make(gui);
        unit->info = c.info;
        panel->setObject(unit);
        engine::Node* back = panel->getBackground();
        const engine::Size size = back->getContentSize();
        // All boxes are in the space of the background, so they can be compared with each other
        // and with its size.
        std::vector<std::pair<std::string, engine::Rect>> parts{
            {"name", boxIn(panel->getNameLabel(), back)}};
        if (panel->getLifeBar()->isVisible()) parts.emplace_back("life bar", boxIn(panel->getLifeBar(), back));
        if (panel->getPicture()->isVisible()) {
            parts.emplace_back("picture", boxIn(panel->getPicture(), back));
            // The entry just added is the picture's. A minimum height catches a picture that was
            // not found, whose box would be too small to collide with anything.
            EXPECT_GT(parts.back().second.size.height, 20.0f) << "the picture is not drawn";
            EXPECT_FLOAT_EQ(panel->getPicture()->getScale(), 1.0f) << "the picture is drawn as it is";
        }
        if (panel->getInfoButton()->isVisible())
            parts.emplace_back("info button", boxIn(panel->getInfoButton(), back));
        // Counted so that a panel without any stats fails, when it would otherwise pass with
        // nothing to overlap.
        int stats = 0;
        for (int slot = 0; slot < GVGameInfo::kSlots; ++slot) {
            if (!panel->getStatIcon(slot)->isVisible()) continue;
            ++stats;
            parts.emplace_back("icon " + std::to_string(slot), boxIn(panel->getStatIcon(slot), back));
            // A stat can show its icon alone; an empty label has no text that could collide.
            if (!panel->getStatLabel(slot)->getString().empty())
                parts.emplace_back("stat " + std::to_string(slot), boxIn(panel->getStatLabel(slot), back));
        }
        EXPECT_GT(stats, 0) << "no stats";
        for (size_t i = 0; i < parts.size(); ++i) {
            const engine::Rect& box = parts[i].second;
            EXPECT_TRUE(box.getMinX() >= -0.5f && box.getMaxX() <= size.width + 0.5f &&
                        box.getMinY() >= -0.5f && box.getMaxY() <= size.height + 0.5f)
                << parts[i].first << " leaves the panel";
            // Starting after `i` compares each pair once and no part with itself.
            for (size_t j = i + 1; j < parts.size(); ++j) {
                EXPECT_FALSE(overlap(box, parts[j].second))
                    << parts[i].first << " overlaps " << parts[j].first;
            }
        }
    }
    panel->setObject(nullptr);
}

// A brute on the panel shows its own blow, not the grunt's, and its armour
// in the pips of the armour row.
TEST_F(ShippedInfoPanelTest, TheBruteShowsItsOwnDamageAndItsArmour) {
    GameSettings* settings = GameSettings::getInstance();
    const ValueMap savedUnits = settings->unitsSettings;
    // The shipped file is resolved first, as the units' definitions are not used in their raw
    // form.
    settings->unitsSettings = GameSettings::resolveUnitDefinitions(
        engine::FileUtils::getInstance()->getValueMapFromFile(fnd::sourceTreePath() +
                                                              "/bundle/units_settings.plist"),
        "units_settings.plist");
    GVGameInfo* panel = panelFor("testland", 1);
    struct Shown {
        std::string damage;
        int pips = 0;
    };
    // Puts a new unit of the given type on the panel and copies out what it shows. A unit that
    // cannot be made gives an empty damage text, which the assertions further down turn into a
    // failure.
    auto show = [&](const std::string& type) {
        Shown shown;
        GVUnit* unit = GVUnitFactory::getInstance()->createUnit(type, nullptr, 0, 0, 0, 1, Vec2());
        if (unit == nullptr) return shown;
        panel->setObject(unit);
        for (int slot = 0; slot < GVGameInfo::kSlots; ++slot) {
            engine::Sprite* icon = panel->getStatIcon(slot);
            if (!icon->isVisible()) continue;
            // The damage is read from slot 0 only; other slots are searched for pips.
            if (slot == 0) shown.damage = panel->getStatLabel(slot)->getString();
            for (engine::Node* holder : icon->getChildren()) {
                // Pips sit two levels below the icon, inside a holder, and only lit ones are
                // visible, so their number is the tier shown.
                for (engine::Node* pip : holder->getChildren()) shown.pips += pip->isVisible() ? 1 : 0;
            }
        }
        panel->setObject(nullptr);
        return shown;
    };
    const Shown grunt = show("grunt");
    const Shown brute = show("grunt_brute");
    // Put back before the assertions: a failing one leaves the test at once, and later tests would
    // otherwise run on the shipped units.
    settings->unitsSettings = savedUnits;
    ASSERT_FALSE(grunt.damage.empty());
    ASSERT_FALSE(brute.damage.empty());
    EXPECT_NE(brute.damage, grunt.damage);
    EXPECT_EQ(grunt.pips, 0);
    EXPECT_EQ(brute.pips, 1) << "an armour of 20 is the first tier";
}

// --- The quest banner ---

class QuestBannerTest : public NotificationTest {};

TEST_F(QuestBannerTest, DescriptionsAreFilledAsTextInPlaceholderOrder) {
    struct Case {
        const char* format;
        const char* text;
    };
    // The unit's name and the number go where their placeholders stand, whichever comes first, and
    // one without a placeholder is dropped. Other percent signs stay as text: "100% of" and "%n"
    // come out unchanged, where a printf-style call would try to act on them.
    for (const Case& c : {Case{"Kill %d %s", "Kill 12 GRUNTS"}, Case{"%s: %d down", "GRUNTS: 12 down"},
                          Case{"Only %d", "Only 12"}, Case{"100% of %s %n", "100% of GRUNTS %n"},
                          Case{"x", "x"}}) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(UIGameAchivements::fillDescription(c.format, "GRUNTS", 12), c.text);
    }
}

TEST_F(QuestBannerTest, CompletionsPlayOneAfterTheOtherAndInactiveQuestsShowNothing) {
    enter("testland", 1, 20);
    UIGameAchivements* banner = gui->getQuestBanner();
    UIGameAchivements::Quest quest;
    // The keys have no translation and read as themselves, so the title is "First"; the unit's
    // name is upper-cased on its way into the text.
    quest.titleKey = "First";
    quest.descriptionKey = "Kill %d %s";
    quest.unitNameKey = "grunts";
    quest.target = 5;
    quest.icon = "quest_icon_0001";
    UIGameAchivements::Quest inactive = quest;
    inactive.active = false;
    // An inactive quest is turned away at once: it neither shows nor takes a place in the queue.
    banner->showQuestCompleted(inactive);
    EXPECT_FALSE(banner->isShowing());
    EXPECT_EQ(banner->getQueueSize(), 0u);

    UIGameAchivements::Quest second = quest;
    second.titleKey = "Second";
    // Both are announced before any frame runs, so the second has to wait for the whole run of the
    // first.
    banner->showQuestCompleted(quest);
    banner->showQuestCompleted(second);
    frames(0.05f);
    EXPECT_EQ(banner->getTitleLabel()->getString(), "First");
    EXPECT_EQ(banner->getTextLabel()->getString(), "Kill 5 GRUNTS");
    EXPECT_TRUE(banner->getBackground()->isVisible());
    EXPECT_EQ(banner->getContent()->getOpacity(), 0);  // 0.5 s wait
    frames(0.6f);
    EXPECT_EQ(banner->getContent()->getOpacity(), 255);  // 0.1 s fade in, 3.1 s hold
    // 3.65 s in all by now. The hold lasts until 0.5 + 0.1 + 3.1 = 3.7 s, so the content is still
    // opaque.
    frames(3.0f);
    EXPECT_EQ(banner->getContent()->getOpacity(), 255);
    // At 4.35 s the fade out, which ends at 4.3 s, is over. The first title is still set, as the
    // pause runs on to 4.8 s.
    frames(0.7f);  // 0.6 s fade out, then a 0.5 s pause
    EXPECT_EQ(banner->getContent()->getOpacity(), 0);
    EXPECT_EQ(banner->getTitleLabel()->getString(), "First");
    // 4.85 s, just past that pause, so the second quest has taken over the banner.
    frames(0.5f);
    EXPECT_EQ(banner->getTitleLabel()->getString(), "Second");
    // Longer than the 4.8 s that one announcement takes, so the second one ends as well and the
    // emptied queue hides the background.
    frames(5.0f);
    EXPECT_FALSE(banner->isShowing());
    EXPECT_EQ(banner->getQueueSize(), 0u);
    EXPECT_FALSE(banner->getBackground()->isVisible());
}

}  // namespace
