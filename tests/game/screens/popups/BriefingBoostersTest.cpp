/*
 * Tests the boosters panel by putting it on a real map's HUD and clicking its buttons. SetUp
 * registers frames, tooltip fonts and a tutorial flag before it shows the map; a test then calls
 * open, which writes the owned counts, creates the panel and hangs it on the HUD. Clicks move a
 * button between Idle, Armed and Active, and the tests read the results from the button, the
 * shared tooltip and the GameBoosters singleton. Settings and save data are singletons too, so
 * TearDown puts back what SetUp changed.
 */
#include "game/screens/popups/BriefingBoosters.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/text/Label.h"
#include "game/screens/popups/UIAlertPopup.h"
#include "game/screens/popups/UIButtonConfirm.h"
#include "game/screens/popups/UIMapCurrencies.h"
#include "game/settings/GameSettings.h"
#include "game/uikit/GVUITooltip.h"
#include "game/uikit/GVUtils.h"
#include "tests/game/screens/BoostersTestSupport.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::Vec2;

// A boosters panel on the map's HUD, as a briefing holds it.
class BriefingBoostersTest : public test::BoostersTest {
protected:
    void SetUp() override {
        BoostersTest::SetUp();
        // Each entry gives a frame's name, then x, y, width and height on the sheet. Regions may
        // overlap, since the tests compare positions, texts and states but no pixels.
        addFrames({{"booster_icon.png", 0, 0, 60, 60},
                   {"booster_icon_on.png", 60, 0, 60, 60},
                   {"skill_info_tooltip_0001.png", 0, 60, 60, 60},
                   {"skill_info_tooltip_0001_arrow.png", 60, 60, 20, 20},
                   {"briefing_Buyboosters_01.png", 0, 0, 100, 100},
                   {"briefing_play_button.png", 0, 0, 90, 40}});
        // The copy must be taken before the new entry goes in below, or TearDown would restore the
        // changed settings.
        savedTooltips = GameSettings::getInstance()->tooltipSettings;
        const ValueMap text{{"font", Value(ValueMap{{"name", Value("DejaVuSans-Bold.ttf")}, {"size", Value(13)}})}};
        // The title and the main text share one font description. The entry has to exist before a
        // panel is created, because the panel's tooltip is there as soon as open returns.
        GameSettings::getInstance()->tooltipSettings["tooltip_briefing_booster"] =
            ValueMap{{"title_text", Value(text)}, {"main_text", Value(text)}};
        GameSave::getInstance()->setTutorialMapTooltipBoosters(true);
        map = showMap();
        ASSERT_NE(map, nullptr);
    }
    void TearDown() override {
        // Undone before the base class tears down, so the next fixture starts from the tooltip
        // settings this one found.
        GameSettings::getInstance()->tooltipSettings = savedTooltips;
        GameSave::getInstance()->setTutorialMapTooltipBoosters(false);
        BoostersTest::TearDown();
    }
    // The panel, once the player owns these boosters.
    BriefingBoosters* open(std::initializer_list<std::pair<const char*, int>> owned = {}) {
        // Counts are written before the panel is created, so its buttons start from them. A count
        // changed later reaches the buttons through the update event, as the update test shows.
        for (const auto& [name, quantity] : owned) own(name, quantity);
        BriefingBoosters* panel = BriefingBoosters::create(nullptr);
        // A failed create passes through as null. The tests assert on the result before they use
        // it.
        if (panel != nullptr) {
            panel->setPosition(300, 300);
            map->getMapLayerUI()->addChild(keep(panel));
        }
        return panel;
    }
    // Looks a button up and records a failure when it is missing. It uses EXPECT because ASSERT
    // macros return without a value and do not compile in a function that returns a pointer, so
    // callers still have to check for null before a click.
    UIButtonConfirm* button(BriefingBoosters* panel, const char* name) {
        UIButtonConfirm* found = panel->getButton(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    MapScene* map = nullptr;
    // Holds the whole settings map by value, so edits to the live settings do not reach it.
    ValueMap savedTooltips;
};

TEST_F(BriefingBoostersTest, OneButtonPerBoosterOnSaleOnItsGridPlace) {
    // No booster is owned here, yet four buttons are expected: a button depends on the booster
    // being on sale, not on the player's stock.
    BriefingBoosters* panel = open();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getBoosterButtons().size(), 4u) << "a price of 0 gives no button";
    EXPECT_EQ(panel->getButton("pp"), nullptr);
    struct Case {
        const char* name;
        Vec2 at;
    };
    // The places form a grid of two columns and two rows, 94 points apart both ways: x goes from
    // 194 to 288 and y from 198 down to 104. Power and resources share the upper row, xp and lives
    // the lower one.
    for (const Case& c : {Case{"power", Vec2(194, 198)}, Case{"resources", Vec2(288, 198)},
                          Case{"xp", Vec2(194, 104)}, Case{"lives", Vec2(288, 104)}}) {
        SCOPED_TRACE(c.name);
        UIButtonConfirm* found = button(panel, c.name);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->getPosition(), c.at);
        EXPECT_EQ(found->getParent(), panel->getContainer());
        // The key is built from the upper-case name, so "xp" must carry "UI_BOOSTER_XP_DESC".
        EXPECT_EQ(found->getData().at("desc").asString(), "UI_BOOSTER_" + GVUtils::toUpperCase(c.name) + "_DESC");
    }
}

TEST_F(BriefingBoostersTest, ArmEquipAndTakeOffWithTheTooltipAndTheStore) {
    BriefingBoosters* panel = open({{"xp", 2}, {"power", 1}});
    ASSERT_NE(panel, nullptr);
    UIButtonConfirm* xp = button(panel, "xp");
    UIButtonConfirm* power = button(panel, "power");
    ASSERT_TRUE(xp != nullptr && power != nullptr);
    GVUITooltip* tooltip = panel->getTooltip();
    ASSERT_NE(tooltip, nullptr);
    EXPECT_EQ(tooltip->getParent(), map->getMapLayerUI()) << "the tooltip lives on the HUD";

    // The first click arms the button and shows the tooltip but spends nothing: the label still
    // reads the 2 that are owned.
    xp->click();
    EXPECT_EQ(xp->getState(), UIButtonConfirm::Armed);
    EXPECT_EQ(xp->getQtyLabel()->getString(), "2");
    EXPECT_TRUE(tooltip->isVisible());
    // (194, 104) is xp's place on the grid. The tooltip hangs on the HUD and the button in the
    // panel's container, so both points are taken to world space before they are compared; the
    // tooltip has to be 40 points above the button's position.
    const Vec2 p = panel->getContainer()->convertToWorldSpace(Vec2(194, 104));
    EXPECT_EQ(tooltip->getParent()->convertToWorldSpace(tooltip->getPosition()), p + Vec2(0, 40));

    power->click();
    EXPECT_EQ(power->getState(), UIButtonConfirm::Armed);
    EXPECT_EQ(xp->getState(), UIButtonConfirm::Idle) << "arming one disarms another";
    // Power is armed at this point, so xp needs two clicks: the first arms it again and disarms
    // power, the second equips it. Equipping takes one from the button's count, 2 to 1.
    xp->click();
    xp->click();
    EXPECT_EQ(power->getState(), UIButtonConfirm::Idle);
    EXPECT_EQ(xp->getState(), UIButtonConfirm::Active);
    EXPECT_EQ(xp->getQty(), 1);
    EXPECT_EQ(xp->getPosition(), Vec2(192, 104)) << "an equipped booster sits 2 points left";
    EXPECT_EQ(GameBoosters::getInstance()->getActiveBoosters(), std::vector<std::string>{"xp"});
    // Gives the tooltip time to go away; its visibility is checked after 0.3 seconds, not right
    // after the click.
    run(0.3f);
    EXPECT_FALSE(tooltip->isVisible());

    // A click on an equipped booster takes it off: the count returns from 1 to 2, the 2 point
    // shift is undone and the active list is empty again.
    xp->click();
    EXPECT_EQ(xp->getState(), UIButtonConfirm::Idle);
    EXPECT_EQ(xp->getQty(), 2);
    EXPECT_EQ(xp->getPosition(), Vec2(194, 104));
    EXPECT_TRUE(GameBoosters::getInstance()->getActiveBoosters().empty());
}

TEST_F(BriefingBoostersTest, AnUpdateRefreshesOnlyTheButtonsNotEquipped) {
    BriefingBoosters* panel = open({{"xp", 2}, {"lives", 1}});
    ASSERT_NE(panel, nullptr);
    UIButtonConfirm* xp = button(panel, "xp");
    UIButtonConfirm* lives = button(panel, "lives");
    ASSERT_TRUE(xp != nullptr && lives != nullptr);
    // Two clicks equip xp and one click arms lives, so the update meets one button in each of the
    // two states.
    for (UIButtonConfirm* tapped : {xp, xp, lives}) tapped->click();
    // The new counts go in before the event, so the handler finds them when it refreshes. Lives
    // goes from 1 to 4 and must read 4, while xp keeps the 1 left after equipping although 5 are
    // now owned.
    own("xp", 5);
    own("lives", 4);
    director->getEventDispatcher()->dispatchCustomEvent(UIMapCurrencies::kUpdateEvent);
    EXPECT_EQ(xp->getState(), UIButtonConfirm::Active);
    EXPECT_EQ(xp->getQty(), 1) << "an equipped button keeps its count";
    EXPECT_EQ(lives->getState(), UIButtonConfirm::Idle) << "an armed one is disarmed";
    EXPECT_EQ(lives->getQty(), 4);
    EXPECT_EQ(lives->getQtyLabel()->getString(), "4");
}

TEST_F(BriefingBoostersTest, ABoosterWithNoneLeftOffersTheRefillAndArmsNothing) {
    BriefingBoosters* panel = open({{"resources", 0}, {"power", 1}});
    ASSERT_NE(panel, nullptr);
    UIButtonConfirm* power = button(panel, "power");
    UIButtonConfirm* resources = button(panel, "resources");
    ASSERT_TRUE(power != nullptr && resources != nullptr);
    // Power is armed first to show that a tap on an empty booster also disarms the one armed
    // before it and hides its tooltip.
    for (UIButtonConfirm* tapped : {power, resources}) tapped->click();
    EXPECT_EQ(power->getState(), UIButtonConfirm::Idle);
    EXPECT_EQ(resources->getState(), UIButtonConfirm::Idle);
    EXPECT_FALSE(panel->getTooltip()->isVisible());
    UIAlertPopup* alert = nullptr;
    // The alert is not handed back by the click, so it is looked up by type among the HUD's
    // children.
    for (engine::Node* child : map->getMapLayerUI()->getChildren()) {
        if (auto* found = dynamic_cast<UIAlertPopup*>(child)) alert = found;
    }
    EXPECT_NE(alert, nullptr) << "the refill alert opens on the HUD";

    // During the tutorial the same tap does nothing.
    if (alert != nullptr) alert->removeFromParent();
    // The first alert is removed before this, so an alert found below could only come from the
    // second tap.
    tutorial = true;
    resources->click();
    for (engine::Node* child : map->getMapLayerUI()->getChildren()) {
        EXPECT_EQ(dynamic_cast<UIAlertPopup*>(child), nullptr);
    }
}

}  // namespace
