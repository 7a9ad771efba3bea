/*
 * Checks how a node's displayed opacity combines its own value with its parent's. The first test
 * runs a table of parent and node settings with followParentOpacity on or off; the second checks
 * that a node ignoring its parent still passes its own opacity down to its child.
 */
#include <gtest/gtest.h>

#include "engine/2d/Node.h"
#include "game/uikit/NodeFocusOpacityParent.h"

namespace {

struct Case {
    const char* name;
    bool parentCascades;
    uint8_t parentOpacity;
    uint8_t ownOpacity;
    bool follow;
    // Expected result: 100 * 200 / 255 is 78.4, so 78 when following a cascading parent, otherwise
    // the node's own 200.
    uint8_t displayed;
};

TEST(NodeFocusOpacityParent, DisplayedOpacityFollowsTheParentOnlyWhenAsked) {
    const Case cases[] = {
        {"follows a fading parent", true, 128, 255, true, 128},
        {"keeps its own", true, 128, 255, false, 255},
        {"product truncated", true, 100, 200, true, 78},
        {"own opacity kept when not following", true, 100, 200, false, 200},
        {"parent that does not cascade", false, 100, 200, true, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Node* parent = engine::Node::create();
        parent->setCascadeOpacityEnabled(c.parentCascades);
        NodeFocusOpacityParent* node = NodeFocusOpacityParent::create();
        ASSERT_NE(node, nullptr);
        // Following is the default, so it is checked before the row overwrites it.
        EXPECT_TRUE(node->followParentOpacity);
        node->followParentOpacity = c.follow;
        parent->addChild(node);
        node->setOpacity(c.ownOpacity);
        // Set last, so the change must reach a node already attached.
        parent->setOpacity(c.parentOpacity);
        EXPECT_EQ(node->getDisplayedOpacity(), c.displayed);
    }
}

TEST(NodeFocusOpacityParent, ItsChildrenStillFollowIt) {
    engine::Node* parent = engine::Node::create();
    parent->setCascadeOpacityEnabled(true);
    NodeFocusOpacityParent* node = NodeFocusOpacityParent::create();
    node->followParentOpacity = false;
    // Cascading to children is separate from following the parent.
    node->setCascadeOpacityEnabled(true);
    engine::Node* child = engine::Node::create();
    node->addChild(child);
    parent->addChild(node);
    node->setOpacity(200);
    parent->setOpacity(50);
    EXPECT_EQ(node->getDisplayedOpacity(), 200);
    // Following the grandparent's 50 as well would give about 39.
    EXPECT_EQ(child->getDisplayedOpacity(), 200);
    // Without a parent the node shows its own opacity.
    NodeFocusOpacityParent* alone = NodeFocusOpacityParent::create();
    alone->setOpacity(90);
    EXPECT_EQ(alone->getDisplayedOpacity(), 90);
}

}  // namespace
