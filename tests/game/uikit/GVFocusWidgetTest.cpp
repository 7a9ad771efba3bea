/*
 * Drives focus handling with real widgets instead of plain focus items: clicking them, offering
 * them to a directional search, focusing them directly, and steering a slider with arrow keys. The
 * fixture adds buttons below root, which comes from the base fixture, as does the controller that
 * searches and moves the focus. The two table-driven cases reset the controller and empty root at
 * the end of a row, so widgets from one row cannot be found in the next. The click cases collect
 * strings in a log, so the order and number of calls are checked along with their content.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/CheckBox.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVCheckbox.h"
#include "game/uikit/GVSlider.h"
#include "tests/game/uikit/FocusTestSupport.h"

namespace {

using test::FocusItem;
using Log = std::vector<std::string>;

// Focus items that are widgets: game buttons without images, which need no
// textures.
class GVFocusWidgetTest : public test::FocusTest {
protected:
    // The parent holds the new button once it is added, so callers need not release it. A null
    // parent means root, and x and y are relative to whichever parent is used.
    GVButton* addButton(float x, float y, engine::Node* parent = nullptr) {
        GVButton* made =
            GVButton::create("", "", "", "", 0, engine::ui::Button::TextureSource::FILE);
        made->setPosition(x, y);
        (parent ? parent : root)->addChild(made);
        return made;
    }
};

TEST_F(GVFocusWidgetTest, ClickWithoutAClickFunctionEndsLikeATap) {
    GVButton* button = addButton(0, 0);
    Log log;
    button->addTouchEventListener([&log](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        log.push_back("touch " + std::to_string(static_cast<int>(type)));
    });
    button->addClickEventListener([&log](engine::Ref*) { log.push_back("click"); });
    button->click();
    // One touch entry is expected, and it comes before the click: click() reports the release
    // alone, with no earlier touch events.
    EXPECT_EQ(log, (Log{"touch 2", "click"}));
    EXPECT_FALSE(button->isHighlighted());

    // A click function of the item's own replaces the release.
    log.clear();
    button->setOnClick([&log](GVFocus*) { log.push_back("own"); });
    button->click();
    // Both listeners are still registered, so an entry from either would show up here.
    EXPECT_EQ(log, (Log{"own"}));

    // A check box toggles and reports it, as under a finger.
    auto* box = GVCheckbox::create("", "", "", "", "", "");
    ASSERT_NE(box, nullptr);
    root->addChild(box);
    box->setSelected(false);
    box->addEventListener([&log](engine::Ref*, engine::ui::CheckBox::EventType type) {
        log.push_back("box " + std::to_string(static_cast<int>(type)));
    });
    // The log still holds "own" from the step before, and the two clicks must be read on their
    // own. The first click selects the box and reports 0, the second clears it and reports 1,
    // which leaves it unselected.
    log.clear();
    box->click();
    box->click();
    EXPECT_EQ(log, (Log{"box 0", "box 1"}));
    EXPECT_FALSE(box->isSelected());
}

TEST_F(GVFocusWidgetTest, ClickMayRemoveTheButtonItPresses) {
    GVButton* button = addButton(0, 0);
    bool clicked = false;
    button->addClickEventListener([&clicked](engine::Ref* sender) {
        clicked = true;
        static_cast<GVButton*>(sender)->removeFromParent();  // the last reference
    });
    // Gives up the pool's reference from create(), so root's is the last one and the listener
    // really destroys the button in the middle of click(). Without the drain the button would
    // outlive its removal and the case would prove nothing.
    test::drainAutoreleasePool();
    button->click();
    EXPECT_TRUE(clicked);
    EXPECT_TRUE(root->getChildren().empty());
}

TEST_F(GVFocusWidgetTest, ClosedWidgetsAndWhatTheyHoldAreNoCandidates) {
    struct Case {
        const char* name;
        std::function<void(engine::ui::Widget*)> close;
        bool closed;
    };
    const Case cases[] = {
        {"open", [](engine::ui::Widget*) {}, false},
        {"disabled", [](engine::ui::Widget* w) { w->setEnabled(false); }, true},
        {"kept out of focus", [](engine::ui::Widget* w) { w->setFocusEnabled(false); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FocusItem* origin = add(0, 0, "origin");
        GVButton* button = addButton(100, 100);
        // Straight to the right of the origin at distance 100, so nearer than the item at 300.
        // When the button is closed, the search has to pass over this child too and reach the far
        // item.
        FocusItem* inside = add(0, -100, "inside", button);  // (100, 0) in the world
        FocusItem* far = add(300, 0, "far");
        // An extra item outside the view, above the origin.
        GVButton* extra = addButton(0, 300);
        // root holds the only lasting reference, so the extra button needs one of its own before
        // it leaves root. The release at the end of the row balances it.
        extra->retain();
        extra->removeFromParent();
        controller->setRootView(root, origin, false);
        controller->addExtraRoot(extra);
        c.close(button);
        c.close(extra);

        EXPECT_EQ(controller->findInDirection(origin, GVFocus::kRight),
                  c.closed ? static_cast<GVFocus*>(far) : inside);
        EXPECT_EQ(controller->isCandidate(button), !c.closed);
        EXPECT_EQ(controller->isCandidate(extra), !c.closed);

        // The reset comes before the release, because the controller was given this button as an
        // extra root and the release may destroy it.
        controller->reset();
        extra->release();
        root->removeAllChildren();
    }
}

TEST_F(GVFocusWidgetTest, WidgetTakesTheFocusOnlyWhenEnabledAndShown) {
    struct Case {
        const char* name;
        bool enabled;
        bool visible;
        bool canTake;
    };
    const Case cases[] = {
        {"enabled and shown", true, true, true},
        {"disabled", false, true, false},
        {"hidden", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVButton* button = addButton(0, 0);
        // Allowed items are candidates as they are, so only the item's own
        // test refuses the widget.
        controller->setRestrictToAllowedItems(true);
        controller->addAllowedItem(button);
        button->setEnabled(c.enabled);
        button->setVisible(c.visible);
        EXPECT_TRUE(controller->isCandidate(button));
        EXPECT_EQ(button->canTakeFocus(), c.canTake);
        // Focusing it directly does not ask.
        button->focus();
        // Holds for the disabled and the hidden row as well, so a caller that cares has to ask
        // canTakeFocus() first.
        EXPECT_EQ(GVFocus::getFocused(), button);
        controller->reset();
        root->removeAllChildren();
    }
}

}  // namespace

namespace {

// Left and right adjust a focused slider and keep the focus on it; up and
// down still leave it.
TEST_F(GVFocusWidgetTest, ArrowsStepAFocusedSliderSidewaysAndLeaveItVertically) {
    GVSlider* slider = GVSlider::create();
    ASSERT_NE(slider, nullptr);
    slider->setPosition(0, 0);
    root->addChild(slider);
    slider->setStep(10);
    slider->setPercent(50);
    // A real target to the right, so the slider does not keep the focus merely for lack of a
    // neighbour.
    FocusItem* beside = add(200, 0, "beside");
    FocusItem* below = add(0, -200, "below");
    controller->setRootView(root, slider, false);
    ASSERT_EQ(GVFocus::getFocused(), slider);

    std::vector<int> percents;
    // Key 26 steps down and 27 steps up, by the step of 10: 50 becomes 40, then 50, then 60.
    for (int key : {26, 27, 27}) {
        controller->handleNavigationKey(key);
        percents.push_back(slider->getPercent());
    }
    EXPECT_EQ(percents, (std::vector<int>{40, 50, 60}));
    EXPECT_EQ(GVFocus::getFocused(), slider) << "the neighbour at the right is not taken";
    EXPECT_FALSE(beside->isFocused());

    // Key 29 moves down, towards the item at y -200, and must leave the percentage at 60.
    controller->handleNavigationKey(29);
    EXPECT_EQ(GVFocus::getFocused(), below);
    EXPECT_EQ(slider->getPercent(), 60);
}

}  // namespace
