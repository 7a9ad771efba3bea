/*
 * Tests the alert that leads the player to the missions, in its open and its locked form. A test
 * picks the number of won stages, openAfter builds a map from it and asks the map for the alert,
 * and touches go to the alert's handlers or through a real tap. With six stages won the action
 * button swaps the alert for the missions menu; with five it shows a tooltip and the alert stays.
 */
#include "game/screens/popups/UIAlertGoToMissions.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/ui/Scale9Sprite.h"
#include "game/screens/map/VLUIMapMissions.h"
#include "game/settings/GameSettings.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVUITooltip.h"
#include "tests/game/screens/BoostersTestSupport.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using TouchType = engine::ui::Widget::TouchEventType;

// Each test chooses its own progress, so the map is made in openAfter and not in SetUp.
class UIAlertGoToMissionsTest : public test::BoostersTest {
protected:
    void SetUp() override {
        BoostersTest::SetUp();
        addFrames({{"shop_big_container.png", 0, 0, 100, 100},
                   {"card_info_equip_button_0001.png", 0, 0, 120, 40},
                   {"card_info_equip_button_0003.png", 0, 0, 120, 40},
                   {"skill_info_tooltip_0001.png", 0, 60, 60, 60}});
        // Copied before the entry below is added, so that TearDown can put the shared settings
        // back as they were.
        savedTooltips = GameSettings::getInstance()->tooltipSettings;
        const ValueMap text{{"font", Value(ValueMap{{"name", Value("DejaVuSans-Bold.ttf")}, {"size", Value(13)}})}};
        GameSettings::getInstance()->tooltipSettings["tooltip_boosters_unlock_missions"] =
            ValueMap{{"title_text", Value(text)}, {"main_text", Value(text)}};
    }
    void TearDown() override {
        GameSettings::getInstance()->tooltipSettings = savedTooltips;
        BoostersTest::TearDown();
    }
    // The map after `won` stages of the first world, with the alert open.
    UIAlertGoToMissions* openAfter(int won) {
        std::vector<std::pair<int, int>> stages;
        // Stages count from 1: openAfter(5) sets the pairs (1, 1) to (5, 1).
        for (int stage = 1; stage <= won; ++stage) stages.emplace_back(stage, 1);
        // The progress must be set before the map is shown and the alert opened, since the alert
        // is already locked or open when it is returned.
        setStages(stages);
        map = showMap();
        if (map == nullptr) return nullptr;
        map->showGoToMissionsAlert();
        // The map does not return the alert it opens, so it is searched for by type on the HUD.
        // Null means no map or no alert, and the tests assert on it.
        for (engine::Node* child : map->getMapLayerUI()->getChildren()) {
            if (auto* alert = dynamic_cast<UIAlertGoToMissions*>(child)) return alert;
        }
        return nullptr;
    }
    // Hands the cover's handler a touch at a point of the panel's space, converted to world and
    // then to view coordinates.
    void coverTouch(UIAlertGoToMissions* alert, const Vec2& inPanel) {
        const Vec2 world = alert->getContainer()->convertToWorldSpace(inPanel);
        const Vec2 inView = director->convertToUI(world);
        finger.setTouchInfo(0, inView.x, inView.y);
        alert->onCoverTouch(&finger);
    }

    MapScene* map = nullptr;
    ValueMap savedTooltips;
};

TEST_F(UIAlertGoToMissionsTest, SixWonStagesOpenTheMissionsFiveShowTheLock) {
    UIAlertGoToMissions* open = openAfter(6);
    ASSERT_NE(open, nullptr);
    EXPECT_FALSE(open->areMissionsLocked());
    // The tooltip explains the lock, so an alert with open missions has none.
    EXPECT_EQ(open->getTooltip(), nullptr);
    open->onActionTouch(open->getActionButton(), TouchType::ENDED);
    EXPECT_EQ(open->getParent(), nullptr) << "the alert goes";
    // Refers to the first map's menu stack and has to be read before openAfter below replaces the
    // map.
    const auto& stack = map->getMapLayerUI()->getMenuStack();
    ASSERT_FALSE(stack.empty());
    EXPECT_NE(dynamic_cast<VLUIMapMissions*>(stack.back()), nullptr) << "the missions open";

    // A second map is built in the same test, now one stage short of the six that open the
    // missions.
    UIAlertGoToMissions* locked = openAfter(5);
    ASSERT_NE(locked, nullptr);
    EXPECT_TRUE(locked->areMissionsLocked());
    GVUITooltip* tooltip = locked->getTooltip();
    ASSERT_NE(tooltip, nullptr);
    EXPECT_FALSE(tooltip->isVisible());
    locked->onActionTouch(locked->getActionButton(), TouchType::ENDED);
    EXPECT_TRUE(tooltip->isVisible());
    EXPECT_EQ(locked->getParent(), map->getMapLayerUI()) << "a locked button only explains";
    // Two presses, one on each alert: the locked button sounds like the open one.
    EXPECT_EQ(played("vl_sfx_confirmaction"), 2);
}

TEST_F(UIAlertGoToMissionsTest, TheCoverCountsAStripRightOfThePanelAsInside) {
    UIAlertGoToMissions* alert = openAfter(5);
    ASSERT_NE(alert, nullptr);
    ASSERT_NE(alert->getTooltip(), nullptr);
    // Shown by hand, so that the touch inside has something to hide.
    alert->getTooltip()->show(false);
    // The strip's edge lies between 403 and 407 in the panel's x: the first touch hides the
    // tooltip and leaves the alert open, the second closes it.
    coverTouch(alert, Vec2(403, 100));
    run(0.3f);
    EXPECT_FALSE(alert->getTooltip()->isVisible()) << "a touch inside hides the tooltip";
    EXPECT_EQ(alert->getParent(), map->getMapLayerUI());
    coverTouch(alert, Vec2(407, 100));
    EXPECT_EQ(alert->getParent(), nullptr) << "a touch outside closes the alert";
}

// A quick tap ends before the button's press has scaled it: the press still
// running must not keep the button alive once the alert is gone.
TEST_F(UIAlertGoToMissionsTest, AnAlertClosedByAQuickTapLeavesNothingBehind) {
    UIAlertGoToMissions* alert = openAfter(5);
    ASSERT_NE(alert, nullptr);
    GVButton* close = alert->getCloseButton();
    ASSERT_NE(close, nullptr);
    // The test takes its own reference before the tap, because closing the alert lets go of the
    // button and the count is read afterwards.
    close->retain();
    const engine::Size size = close->getContentSize();
    // Half the button's size is its centre in its own space. This tap goes through the touch
    // handling instead of calling a handler, so that the button's press really starts.
    tapAt(close->convertToWorldSpace(Vec2(size.width / 2, size.height / 2)));
    EXPECT_EQ(alert->getParent(), nullptr) << "the close button closes the alert";
    // Time for the press to end and drop its hold on the button. A count above 1 after that means
    // something still keeps it.
    run(0.5f);
    EXPECT_EQ(close->getReferenceCount(), 1u) << "only this test holds the button";
    close->release();
}

}  // namespace
