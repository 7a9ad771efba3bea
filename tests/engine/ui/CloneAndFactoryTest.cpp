/*
 * Checks how layout parameters and widgets are copied, how a widget holds its parameters, and how
 * widgets are made from a class name. The objects come from create or clone and are left to the
 * autorelease pool, so the tests release nothing themselves. Reference counts follow from that: 1
 * means that only the pool holds the object, 2 that a widget holds it too. Copies are compared by
 * value and, for parameters, by address as well, since a copy must not be the source object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/ObjectFactory.h"
#include "engine/base/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/LayoutParameter.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

namespace {

using engine::Size;
using engine::Vec2;
using engine::ui::LayoutParameter;
using engine::ui::LinearLayoutParameter;
using engine::ui::Margin;
using engine::ui::RelativeLayoutParameter;
using engine::ui::Widget;

class CloneTest : public testing::Test {
protected:
    // Drops the pool's references after each test, which deletes every pooled object that nothing
    // else retains. Until then the raw pointers in a test stay valid.
    void TearDown() override { engine::PoolManager::getInstance()->getCurrentPool()->clear(); }
};

// Copying between different parameter types carries over only what both have, here the margin. The
// linear parameter keeps the gravity it had before the copy.
TEST_F(CloneTest, ParametersCopyWhatTheirClassesShare) {
    auto* linear = LinearLayoutParameter::create();
    linear->setGravity(LinearLayoutParameter::LinearGravity::CENTER_VERTICAL);
    auto* relative = RelativeLayoutParameter::create();
    relative->setMargin(Margin(1, 2, 3, 4));
    relative->setAlignment(7);
    relative->setRelativeName("me");
    relative->setRelativeToWidgetName("other");
    // Set so that the check on the copy means something: a flag left at false could not show that
    // clone skips it.
    relative->setPlaced(true);

    linear->copyPropertiesFrom(relative);
    EXPECT_TRUE(linear->getMargin().equals(Margin(1, 2, 3, 4)));
    EXPECT_EQ(linear->getGravity(), LinearLayoutParameter::LinearGravity::CENTER_VERTICAL)
        << "a relative parameter has no gravity to give";

    auto* copy = dynamic_cast<RelativeLayoutParameter*>(relative->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, relative);
    EXPECT_TRUE(copy->getMargin().equals(Margin(1, 2, 3, 4)));
    EXPECT_EQ(copy->getAlignment(), 7);
    EXPECT_EQ(copy->getRelativeName(), "me");
    EXPECT_EQ(copy->getRelativeToName(), "other");
    EXPECT_FALSE(copy->isPlaced()) << "placement belongs to a layout pass";

    // A clone made by the linear class itself does carry the gravity.
    auto* linearCopy = dynamic_cast<LinearLayoutParameter*>(linear->clone());
    ASSERT_NE(linearCopy, nullptr);
    EXPECT_EQ(linearCopy->getGravity(), LinearLayoutParameter::LinearGravity::CENTER_VERTICAL);
}

// A widget has one slot per parameter type and remembers which type was set last. The call without
// an argument answers for that type, so it returns relative first and then second.
TEST_F(CloneTest, WidgetsKeepOneParameterPerType) {
    Widget* widget = Widget::create();
    auto* first = LinearLayoutParameter::create();
    auto* second = LinearLayoutParameter::create();
    auto* relative = RelativeLayoutParameter::create();
    // Passing null to a widget without parameters is allowed and leaves it without one.
    widget->setLayoutParameter(nullptr);
    EXPECT_EQ(widget->getLayoutParameter(), nullptr);
    widget->setLayoutParameter(first);
    widget->setLayoutParameter(relative);
    EXPECT_EQ(widget->getLayoutParameter(), relative);
    // Replaces first, which has the same type, and leaves the relative parameter in its own slot.
    widget->setLayoutParameter(second);
    EXPECT_EQ(widget->getLayoutParameter(), second);
    EXPECT_EQ(widget->getLayoutParameter(LayoutParameter::Type::RELATIVE), relative);
    // The count of first went from 1 at creation to 2 in the widget and back to 1 on replacement.
    // second is held by the pool and the widget, which makes 2.
    EXPECT_EQ(first->getReferenceCount(), 1u) << "the replaced parameter is released";
    EXPECT_EQ(second->getReferenceCount(), 2u);
}

TEST_F(CloneTest, AClonedWidgetHasItsOwnParametersPropertiesAndWidgetChildren) {
    Widget* widget = Widget::create();
    widget->setUseRendererSize(false);
    widget->setContentSize(Size(120, 40));
    widget->setTouchEnabled(true);
    widget->setName("source");
    widget->setHitAreaPadding(10, 10);
    // Flip and scale are set together because the copy has to report them apart: flipped, and a
    // scale of 2 rather than -2.
    widget->setFlippedX(true);
    widget->setScaleX(2);
    int clicks = 0;
    widget->addClickEventListener([&](engine::Ref*) { ++clicks; });
    auto* parameter = LinearLayoutParameter::create();
    parameter->setMargin(Margin(5, 6, 7, 8));
    parameter->setGravity(LinearLayoutParameter::LinearGravity::RIGHT);
    widget->setLayoutParameter(parameter);
    // Two children go in, but only the widget is cloned, so the copy has a count of 1.
    widget->addChild(Widget::create());
    widget->addChild(engine::Node::create());  // not a widget: not cloned

    Widget* copy = widget->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getName(), "source");
    EXPECT_TRUE(copy->isTouchEnabled());
    EXPECT_TRUE(copy->isSwallowTouches()) << "a fresh listener";
    EXPECT_TRUE(copy->getContentSize().equals(Size(120, 40)));
    EXPECT_TRUE(copy->isFlippedX());
    EXPECT_FLOAT_EQ(copy->getScaleX(), 2);
    EXPECT_TRUE(copy->getHitAreaPadding().equals(Size::ZERO)) << "padding is not copied";
    EXPECT_EQ(copy->getChildrenCount(), 1u);

    auto* copied = dynamic_cast<LinearLayoutParameter*>(copy->getLayoutParameter());
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, parameter);
    EXPECT_TRUE(copied->getMargin().equals(Margin(5, 6, 7, 8)));
    EXPECT_EQ(copied->getGravity(), LinearLayoutParameter::LinearGravity::RIGHT);
    // Changing the source afterwards shows that the copy has a parameter of its own; a shared one
    // would lose its margin here.
    parameter->setMargin(Margin());
    EXPECT_TRUE(copied->getMargin().equals(Margin(5, 6, 7, 8)));
}

TEST_F(CloneTest, TheFactoryCreatesWidgetsByClassName) {
    // The description is listed apart from the class name because the two can differ: Text
    // describes itself as "Label". The class check is a plain function pointer, which works
    // because the lambdas capture nothing.
    struct Case {
        const char* className;
        const char* description;
        bool (*isRightClass)(engine::Ref*);
    };
    const std::vector<Case> cases = {
        {"Button", "Button",
         [](engine::Ref* r) { return dynamic_cast<engine::ui::Button*>(r) != nullptr; }},
        {"CheckBox", "CheckBox",
         [](engine::Ref* r) { return dynamic_cast<engine::ui::CheckBox*>(r) != nullptr; }},
        {"Slider", "Slider",
         [](engine::Ref* r) { return dynamic_cast<engine::ui::Slider*>(r) != nullptr; }},
        {"Text", "Label",
         [](engine::Ref* r) { return dynamic_cast<engine::ui::Text*>(r) != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        const auto* type = engine::ObjectFactory::getInstance()->findType(c.className);
        ASSERT_NE(type, nullptr);
        // A registered type can be built through either of two members; creator is used when it is
        // set, creatorFunction otherwise.
        engine::Ref* made = type->creator ? type->creator() : type->creatorFunction();
        ASSERT_NE(made, nullptr);
        EXPECT_TRUE(c.isRightClass(made));
        auto* widget = dynamic_cast<Widget*>(made);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->getDescription(), c.description);
        // A count of 1 is the pool's own reference, so whoever calls the factory must retain the
        // widget to keep it.
        EXPECT_EQ(made->getReferenceCount(), 1u) << "autoreleased";
    }
}

}  // namespace
