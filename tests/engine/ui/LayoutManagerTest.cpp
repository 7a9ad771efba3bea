/*
 * Checks where a Layout puts its children under the vertical, horizontal and relative types, and
 * which kind of layout parameter it gives them. Most tests follow one path: build a layout and
 * widgets, add the widgets, change their parameters, call forceDoLayout() and compare positions.
 * Adding has to come before the parameters are touched, because the container supplies them.
 * Positions are those of the widget's anchor with y running upwards, so a widget with a centre
 * anchor lies half its size in from its edges.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutParameter.h"

namespace {

using engine::Node;
using engine::Size;
using engine::Vec2;
using engine::ui::Layout;
using engine::ui::LinearLayoutParameter;
using engine::ui::Margin;
using engine::ui::RelativeLayoutParameter;
using engine::ui::Widget;
using Gravity = LinearLayoutParameter::LinearGravity;

class LayoutManagerTest : public testing::Test {
protected:
    void TearDown() override { engine::PoolManager::getInstance()->getCurrentPool()->clear(); }

    Layout* layout(Layout::Type type, const Size& size) {
        Layout* l = Layout::create();
        l->setContentSize(size);
        l->setLayoutType(type);
        return l;
    }
    static Widget* widget(const Size& size, const Vec2& anchor) {
        Widget* w = Widget::create();
        w->setContentSize(size);
        w->setAnchorPoint(anchor);
        return w;
    }
    // The cast is unchecked. It holds for a widget that is already the child of a vertical or
    // horizontal layout; before that the parameter may be null or of another kind.
    static LinearLayoutParameter* linear(Widget* w) {
        return static_cast<LinearLayoutParameter*>(w->getLayoutParameter());
    }
    // As with linear(), the widget must already be in a layout of the matching type, here a
    // relative one.
    static RelativeLayoutParameter* relative(Widget* w) {
        return static_cast<RelativeLayoutParameter*>(w->getLayoutParameter());
    }
};

TEST_F(LayoutManagerTest, VerticalStacksFromTheTopAndMarginsPushTheNextWidget) {
    struct Case {
        const char* name;
        Margin first;
        Vec2 firstAt;
        Vec2 secondAt;
    };
    // Without margins the first centre is at 300 - 25 = 275 and the second widget's top at 250, so
    // its centre is at 225. A bottom margin of 5 lowers that top to 245 and the centre to 220.
    // Left margins act on their own widget alone: the first moves to 57 while the second stays at
    // 50.
    for (const Case& c : {Case{"no margins", Margin(), Vec2(50, 275), Vec2(50, 225)},
                          Case{"top margin", Margin(0, 10, 0, 0), Vec2(50, 265), Vec2(50, 215)},
                          Case{"bottom margin", Margin(0, 0, 0, 5), Vec2(50, 275), Vec2(50, 220)},
                          Case{"left margin", Margin(7, 0, 30, 0), Vec2(57, 275), Vec2(50, 225)}}) {
        SCOPED_TRACE(c.name);
        Layout* l = layout(Layout::Type::VERTICAL, Size(200, 300));
        Widget* a = widget(Size(100, 50), Vec2(0.5f, 0.5f));
        Widget* b = widget(Size(100, 50), Vec2(0.5f, 0.5f));
        l->addChild(a);
        l->addChild(b);
        linear(a)->setMargin(c.first);
        l->forceDoLayout();
        EXPECT_EQ(a->getPosition(), c.firstAt);
        EXPECT_EQ(b->getPosition(), c.secondAt);
    }
}

TEST_F(LayoutManagerTest, GravityPlacesAcrossTheLine) {
    struct Case {
        const char* name;
        Layout::Type type;
        Gravity gravity;
        Vec2 at;
    };
    // Layout 200 x 100, widget 40 x 20 anchored at (0, 0).
    for (const Case& c : {
             // Gravity acts across the direction of stacking. In a vertical layout x is 200 - 40 =
             // 160 at the right and (200 - 40) / 2 = 80 in the centre, while y stays at 100 - 20 =
             // 80. Gravity along the line has no effect.
             Case{"vertical none", Layout::Type::VERTICAL, Gravity::NONE, Vec2(0, 80)},
             Case{"vertical right", Layout::Type::VERTICAL, Gravity::RIGHT, Vec2(160, 80)},
             Case{"vertical centre", Layout::Type::VERTICAL, Gravity::CENTER_HORIZONTAL,
                  Vec2(80, 80)},
             Case{"vertical ignores bottom", Layout::Type::VERTICAL, Gravity::BOTTOM, Vec2(0, 80)},
             Case{"horizontal none", Layout::Type::HORIZONTAL, Gravity::NONE, Vec2(0, 80)},
             Case{"horizontal bottom", Layout::Type::HORIZONTAL, Gravity::BOTTOM, Vec2(0, 0)},
             Case{"horizontal centre", Layout::Type::HORIZONTAL, Gravity::CENTER_VERTICAL,
                  Vec2(0, 40)},
             Case{"horizontal ignores right", Layout::Type::HORIZONTAL, Gravity::RIGHT,
                  Vec2(0, 80)},
         }) {
        SCOPED_TRACE(c.name);
        Layout* l = layout(c.type, Size(200, 100));
        Widget* w = widget(Size(40, 20), Vec2());
        l->addChild(w);
        linear(w)->setGravity(c.gravity);
        l->forceDoLayout();
        EXPECT_EQ(w->getPosition(), c.at);
    }
}

TEST_F(LayoutManagerTest, HorizontalLinesUpAndSkipsNodesThatAreNotWidgets) {
    Layout* l = layout(Layout::Type::HORIZONTAL, Size(300, 100));
    Widget* a = widget(Size(40, 20), Vec2());
    Node* plain = Node::create();
    // An odd position that the layout would hardly produce itself, so that finding it unchanged
    // shows the node was left alone.
    plain->setPosition(Vec2(3, 4));
    Widget* b = widget(Size(40, 20), Vec2(0.5f, 0.5f));
    l->addChild(a);
    l->addChild(plain);
    l->addChild(b);
    linear(a)->setMargin(Margin(5, 0, 10, 0));
    l->forceDoLayout();
    // The first widget takes 5..45 and its right margin reaches 55. The plain node takes up no
    // room, so the second widget's centre is at 55 + 20 = 75.
    EXPECT_EQ(a->getPosition(), Vec2(5, 80));
    EXPECT_EQ(plain->getPosition(), Vec2(3, 4));
    // The next left is the first widget's right edge plus its right margin.
    EXPECT_EQ(b->getPosition(), Vec2(75, 90));
}

TEST_F(LayoutManagerTest, ContainerGivesChildrenTheParameterKindOfItsType) {
    Layout* absolute = layout(Layout::Type::ABSOLUTE, Size(10, 10));
    Widget* w = widget(Size(1, 1), Vec2());
    absolute->addChild(w);
    // An absolute layout places nothing, so its children get no parameter. Changing the type
    // afterwards has to supply one to children already present.
    EXPECT_EQ(w->getLayoutParameter(), nullptr);
    absolute->setLayoutType(Layout::Type::RELATIVE);
    EXPECT_NE(dynamic_cast<RelativeLayoutParameter*>(w->getLayoutParameter()), nullptr);
    absolute->setLayoutType(Layout::Type::VERTICAL);
    auto* first = dynamic_cast<LinearLayoutParameter*>(w->getLayoutParameter());
    ASSERT_NE(first, nullptr);
    absolute->setLayoutType(Layout::Type::HORIZONTAL);
    // Both linear types use the same kind of parameter, so the switch keeps the very same object
    // and doesn't replace it.
    EXPECT_EQ(w->getLayoutParameter(), first);
}

TEST_F(LayoutManagerTest, RelativeAlignmentToTheParent) {
    struct Case {
        int alignment;
        Vec2 at;
    };
    // Parent 200 x 100; widget 20 x 10 anchored (0.5, 0.5); margins l1 t2 r3 b4.
    for (const Case& c : {Case{0, Vec2(11, 93)}, Case{1, Vec2(11, 93)}, Case{2, Vec2(100, 93)},
                          Case{3, Vec2(187, 93)}, Case{4, Vec2(11, 50)}, Case{5, Vec2(100, 50)},
                          Case{6, Vec2(187, 50)}, Case{7, Vec2(11, 9)}, Case{8, Vec2(100, 9)},
                          Case{9, Vec2(187, 9)}, Case{22, Vec2(0, 0)}}) {
        // At the left x is 1 + 10 = 11, at the right 200 - 3 - 10 = 187; at the top y is 100 - 2 -
        // 5 = 93, at the bottom 4 + 5 = 9. A centred axis ignores the margins. 0 behaves like 1,
        // and 22, which is past the values used for siblings below, leaves the widget at (0, 0)
        // without margins or anchor offset.
        SCOPED_TRACE(c.alignment);
        Layout* l = layout(Layout::Type::RELATIVE, Size(200, 100));
        Widget* w = widget(Size(20, 10), Vec2(0.5f, 0.5f));
        l->addChild(w);
        relative(w)->setAlignment(c.alignment);
        relative(w)->setMargin(Margin(1, 2, 3, 4));
        l->forceDoLayout();
        EXPECT_EQ(w->getPosition(), c.at);
    }
}

TEST_F(LayoutManagerTest, RelativeAlignmentToASibling) {
    struct Case {
        int alignment;
        Vec2 at;
    };
    // R: left 100, bottom 50, 60 x 40 (anchor 0). Widget 20 x 10 anchored
    // (0.5, 0.5); margins l1 t2 r3 b4.
    for (const Case& c :
         {Case{10, Vec2(111, 99)}, Case{11, Vec2(130, 99)}, Case{12, Vec2(147, 99)},
          Case{13, Vec2(87, 83)}, Case{14, Vec2(87, 70)}, Case{15, Vec2(87, 59)},
          Case{16, Vec2(171, 83)}, Case{17, Vec2(171, 70)}, Case{18, Vec2(171, 59)},
          Case{19, Vec2(111, 43)}, Case{20, Vec2(130, 43)}, Case{21, Vec2(147, 43)}}) {
        // R spans 100..160 by 50..90. Above it y is 90 + 4 + 5 = 99, below it 50 - 2 - 5 = 43; to
        // its left x is 100 - 3 - 10 = 87, to its right 160 + 1 + 10 = 171. Along the shared side
        // the widget lines up with R's edges or centre: for 12, x is 160 - 3 - 10 = 147.
        SCOPED_TRACE(c.alignment);
        Layout* l = layout(Layout::Type::RELATIVE, Size(300, 200));
        Widget* w = widget(Size(20, 10), Vec2(0.5f, 0.5f));
        Widget* r = widget(Size(60, 40), Vec2());
        // The sibling is listed after the widget: placed in the second pass.
        l->addChild(w);
        l->addChild(r);
        relative(r)->setRelativeName("r");
        // 7 is the bottom left of the parent, so with a (0, 0) anchor the left and bottom margins
        // become R's position directly.
        relative(r)->setAlignment(7);
        relative(r)->setMargin(Margin(100, 0, 0, 50));
        relative(w)->setAlignment(c.alignment);
        relative(w)->setRelativeToWidgetName("r");
        relative(w)->setMargin(Margin(1, 2, 3, 4));
        l->forceDoLayout();
        EXPECT_EQ(r->getPosition(), Vec2(100, 50));
        EXPECT_EQ(w->getPosition(), c.at);
    }
}

TEST_F(LayoutManagerTest, RelativeReferencesThatNeverResolveLeaveWidgetsUnplaced) {
    Layout* l = layout(Layout::Type::RELATIVE, Size(300, 200));
    Widget* a = widget(Size(10, 10), Vec2());
    Widget* b = widget(Size(10, 10), Vec2());
    Widget* self = widget(Size(10, 10), Vec2());
    Widget* missing = widget(Size(10, 10), Vec2());
    for (Widget* w : {a, b, self, missing}) {
        // The starting position marks a widget as untouched: one that is never placed must still
        // be at (33, 44) after the layout.
        w->setPosition(Vec2(33, 44));
        l->addChild(w);
    }
    // "a" waits for "b" and "b" for "a", while "self" waits for itself. The layout has to give up
    // on such references, or forceDoLayout() would not return.
    relative(a)->setRelativeName("a");
    relative(a)->setRelativeToWidgetName("b");
    relative(a)->setAlignment(10);
    relative(b)->setRelativeName("b");
    relative(b)->setRelativeToWidgetName("a");
    relative(b)->setAlignment(19);
    relative(self)->setRelativeName("self");
    relative(self)->setRelativeToWidgetName("self");
    relative(self)->setAlignment(16);
    relative(missing)->setRelativeToWidgetName("nobody");
    relative(missing)->setAlignment(18);
    relative(missing)->setMargin(Margin(5, 0, 0, 6));
    l->forceDoLayout();
    EXPECT_EQ(a->getPosition(), Vec2(33, 44));
    EXPECT_EQ(b->getPosition(), Vec2(33, 44));
    EXPECT_EQ(self->getPosition(), Vec2(33, 44));
    // The flag has to agree with the unchanged position, since a sibling that refers to this
    // widget could otherwise be placed against a spot it was never given.
    EXPECT_FALSE(relative(self)->isPlaced());
    // No sibling of that name: (0, 0) plus the margins.
    EXPECT_EQ(missing->getPosition(), Vec2(5, 6));
}

}  // namespace
