#include <gtest/gtest.h>

#include <vector>

#include "GameplayTestSupport.h"
#include "engine/2d/Node.h"
#include "game/gameplay/core/GVGameObject.h"
#include "game/level/GVLayerEntities.h"
#include "game/towers/GVLayerArmies.h"

namespace {

// The entities layer draws nearer things over farther ones: lower on the
// screen is nearer, a game object is placed by its ground point (its height
// above the ground taken off), and things on the same ground keep the order
// they were added in.
class DrawOrderTest : public gameplay_test::GameplayTest {};

TEST_F(DrawOrderTest, NearerGroundDrawsOverFartherAndTiesKeepTheirOrder) {
    GVLayerEntities* layer = GVLayerArmies::create();
    scene->addChild(layer);

    engine::Node* far = engine::Node::create();
    far->setPosition(0.0f, 300.0f);
    // Stands at 250 but flies 200 over its ground: its ground is at 50.
    GVGameObject* flier = GVGameObject::create();
    flier->setPosition(0.0f, 250.0f);
    flier->setHeight(200.0f);
    engine::Node* middle = engine::Node::create();
    middle->setPosition(0.0f, 100.0f);
    engine::Node* tieFirst = engine::Node::create();
    tieFirst->setPosition(10.0f, 100.0f);
    engine::Node* near = engine::Node::create();
    near->setPosition(0.0f, -20.0f);
    for (engine::Node* node : std::vector<engine::Node*>{near, middle, flier, far, tieFirst}) {
        layer->addChild(node);
    }

    layer->lateUpdate(0.0f);
    EXPECT_EQ(far->getLocalZOrder(), 0);
    EXPECT_EQ(middle->getLocalZOrder(), 1);
    EXPECT_EQ(tieFirst->getLocalZOrder(), 2);
    EXPECT_EQ(flier->getLocalZOrder(), 3);
    EXPECT_EQ(near->getLocalZOrder(), 4);

    // Moving past another swaps them; the next frame settles it.
    near->setPosition(0.0f, 400.0f);
    layer->lateUpdate(0.0f);
    EXPECT_EQ(near->getLocalZOrder(), 0);
    EXPECT_EQ(flier->getLocalZOrder(), 4);
}

}  // namespace
