/*
 * Checks how a Layout passes keyboard focus between its children for a given direction, layout
 * type and loop setting. For each table row a layout with three named widgets is put in the scene,
 * one of them is focused, and a single step is taken from it. The focused widget is static state
 * of Widget, not of the layout, so the starting focus is set and confirmed anew for each row.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetTestSupport.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Widget.h"

namespace {

using engine::ui::Layout;
using engine::ui::Widget;
using Direction = Widget::FocusDirection;

// A layout of three focusable widgets "a", "b" and "c", in that order.
class LayoutFocusTest : public widget_test::TouchSceneTest {
protected:
    Layout* makeLayout(Layout::Type type) {
        Layout* layout = Layout::create();
        layout->setLayoutType(type);
        for (const char* name : {"a", "b", "c"}) {
            Widget* widget = Widget::create();
            widget->setName(name);
            widget->setFocusEnabled(true);
            layout->addChild(widget);
        }
        scene->addChild(layout);
        return layout;
    }
    static Widget* child(Layout* layout, const std::string& name) {
        return static_cast<Widget*>(layout->getChildByName(name));
    }
    static std::string focusedName() {
        Widget* focused = Widget::getFocusedWidget();
        return focused != nullptr ? focused->getName() : "none";
    }
};

TEST_F(LayoutFocusTest, TheArrowsOfTheLayoutsAxisWalkItsChildren) {
    struct Case {
        const char* name;
        Layout::Type type;
        bool loop;
        const char* from;
        Direction direction;
        const char* disabled;
        const char* expected;
    };
    // With "b" disabled, DOWN from "a" ends on "c": the search goes on past a child that can't
    // take focus instead of stopping there.
    const Case cases[] = {
        {"down to the next", Layout::Type::VERTICAL, false, "a", Direction::DOWN, "", "b"},
        {"up to the previous", Layout::Type::VERTICAL, false, "b", Direction::UP, "", "a"},
        {"a child without focus is passed over", Layout::Type::VERTICAL, false, "a",
         Direction::DOWN, "b", "c"},
        {"the last stays without loop", Layout::Type::VERTICAL, false, "c", Direction::DOWN, "",
         "c"},
        {"the last wraps with loop", Layout::Type::VERTICAL, true, "c", Direction::DOWN, "", "a"},
        {"the first wraps back with loop", Layout::Type::VERTICAL, true, "a", Direction::UP, "",
         "c"},
        {"right in a row", Layout::Type::HORIZONTAL, false, "a", Direction::RIGHT, "", "b"},
        {"left wraps in a looping row", Layout::Type::HORIZONTAL, true, "a", Direction::LEFT, "",
         "c"},
        {"an absolute layout keeps the focus", Layout::Type::ABSOLUTE, false, "a",
         Direction::DOWN, "", "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Layout* layout = makeLayout(c.type);
        layout->setLoopFocus(c.loop);
        if (*c.disabled != '\0') child(layout, c.disabled)->setFocusEnabled(false);
        Widget* from = child(layout, c.from);
        from->dispatchFocusChange(Widget::getFocusedWidget(), from);
        // The start is asserted first, so that a wrong result below can be blamed on the step and
        // not on the focus it began with.
        ASSERT_EQ(focusedName(), c.from);

        Widget* next = from->findNextFocusTarget(c.direction, from);
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->getName(), c.expected);
        // The search does more than answer a widget: it also moves the focus. Both the returned
        // widget and the focused one are therefore compared with the expected name.
        EXPECT_EQ(focusedName(), c.expected);
        // The rows share one scene, and their widgets share the names "a", "b" and "c", so the
        // layout is taken out before the next row adds its own.
        layout->removeFromParentAndCleanup(true);
    }
}

}  // namespace
