/*
 * Checks how a LayoutComponent sizes and places the node it is attached to, from edges, margins,
 * stretching and percentages of the parent's size. The first test runs a table of set-ups against
 * a 100 x 80 parent. The second covers an owner without a parent and a refresh that reaches a
 * nested component. Expected positions are those of the owner's centre anchor, so half the owner's
 * size enters the sums.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/2d/Node.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/ui/LayoutComponent.h"

namespace {

using engine::Node;
using engine::Size;
using engine::Vec2;
using engine::ui::LayoutComponent;
using HEdge = LayoutComponent::HorizontalEdge;
using VEdge = LayoutComponent::VerticalEdge;

class LayoutComponentTest : public testing::Test {
protected:
    void TearDown() override { engine::PoolManager::getInstance()->getCurrentPool()->clear(); }

    // A 20 x 10 owner anchored at its centre at (7, 9).
    static Node* owner() {
        Node* node = Node::create();
        node->setAnchorPoint(Vec2(0.5f, 0.5f));
        node->setContentSize(Size(20, 10));
        node->setPosition(7, 9);
        return node;
    }
};

TEST_F(LayoutComponentTest, ARefreshPlacesTheOwnerInsideItsParent) {
    struct Case {
        const char* name;
        std::function<void(LayoutComponent*)> setUp;
        Vec2 position;
        Size size;
    };
    const Case cases[] = {
        {"inactive changes nothing",
         [](LayoutComponent* c) {
             // The percentages give 0.5 x 100 by 0.5 x 80 = 50 x 40 before the component is made
             // inactive, so the size differs from the owner's 20 x 10 although the refresh does
             // nothing.
             c->setUsingPercentContentSize(true);
             c->setPercentContentSize(Vec2(0.5f, 0.5f));
             c->setActiveEnabled(false);
         },
         {7, 9},
         {50, 40}},
        {"percentages alone resize and keep the position",
         [](LayoutComponent* c) {
             c->setUsingPercentContentSize(true);
             c->setPercentContentSize(Vec2(0.5f, 0.25f));
         },
         {7, 9},
         {50, 20}},
        {"centre stretch between margins wider than the parent",
         [](LayoutComponent* c) {
             // The width left over is 100 - 30 - 80 = -10, which is held at 0. With no width the
             // anchor adds nothing, so x is the left margin, 30.
             c->setHorizontalEdge(HEdge::Center);
             c->setStretchWidthEnabled(true);
             c->setLeftMargin(30);
             c->setRightMargin(80);
         },
         {30, 9},
         {0, 10}},
        {"right and top edges keep their distances",
         [](LayoutComponent* c) {
             // x is 100 - 10 - 20 / 2 = 80 and y is 80 - 5 - 10 / 2 = 70.
             c->setHorizontalEdge(HEdge::Right);
             c->setRightMargin(10);
             c->setVerticalEdge(VEdge::Top);
             c->setTopMargin(5);
         },
         {80, 70},
         {20, 10}},
        {"percent only leaves the edges alone",
         [](LayoutComponent* c) {
             // If the edge were applied, x would be 40 + 20 / 2 = 50; the expected 7 shows that it
             // is not.
             c->setHorizontalEdge(HEdge::Left);
             c->setLeftMargin(40);
             c->setPercentOnlyEnabled(true);
         },
         {7, 9},
         {20, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* parent = Node::create();
        parent->setContentSize(Size(100, 80));
        Node* node = owner();
        parent->addChild(node);
        LayoutComponent* component = LayoutComponent::attachTo(node);
        ASSERT_NE(component, nullptr);
        // Attaching again has to find the existing component, or a node could end up with two sets
        // of layout rules.
        EXPECT_EQ(LayoutComponent::attachTo(node), component);
        c.setUp(component);
        // Setting percentages with a parent resizes at once (the inactive
        // case's size); the refresh decides the rest.
        component->refreshLayout();
        EXPECT_EQ(node->getPosition(), c.position);
        EXPECT_TRUE(node->getContentSize().equals(c.size))
            << node->getContentSize().width << " x " << node->getContentSize().height;
    }
}

TEST_F(LayoutComponentTest, WithoutAParentNothingMovesAndChildrenFollowTheirParent) {
    Node* orphan = owner();
    LayoutComponent* alone = LayoutComponent::attachTo(orphan);
    alone->setHorizontalEdge(HEdge::Right);
    alone->setRightMargin(10);
    // A right edge is measured from the parent's width, so without a parent there is nothing to
    // place against and the owner stays put.
    alone->refreshLayout();
    EXPECT_EQ(orphan->getPosition(), Vec2(7, 9));

    Node* parent = Node::create();
    parent->setContentSize(Size(100, 80));
    Node* middle = owner();
    parent->addChild(middle);
    Node* inner = owner();
    middle->addChild(inner);
    LayoutComponent* outer = LayoutComponent::attachTo(middle);
    LayoutComponent* child = LayoutComponent::attachTo(inner);
    child->setUsingPercentContentSize(true);
    child->setPercentContentSize(Vec2(0.5f, 0.5f));
    outer->setUsingPercentContentSize(true);
    outer->setPercentContentSize(Vec2(0.8f, 0.5f));
    // The nested component isn't refreshed by the test itself. Its percentages were set while
    // `middle` was still 20 x 10, so 40 x 20 shows that it was worked out again from the new 80 x
    // 40.
    outer->refreshLayout();
    EXPECT_TRUE(middle->getContentSize().equals(Size(80, 40)));
    EXPECT_TRUE(inner->getContentSize().equals(Size(40, 20)));
}

}  // namespace
