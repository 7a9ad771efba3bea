#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "GameplayTestSupport.h"
#include "engine/2d/Node.h"
#include "game/core/GVGameObject.h"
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

// The pass remembers last frame's order to sort little; objects coming,
// going, moving and renumbered by hand between frames must still give the
// order a full sort gives, whether or not the frame's drawing sorted the
// children in between.
TEST_F(DrawOrderTest, ChildrenComingAndGoingBetweenFramesKeepTheFullSortsOrder) {
    GVLayerEntities* layer = GVLayerArmies::create();
    scene->addChild(layer);

    uint32_t seed = 7;
    const auto next = [&seed](uint32_t range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % range;
    };
    // Few distinct heights, so that many children share a ground point.
    const auto add = [&]() {
        const float y = static_cast<float>(next(12) * 10);
        if (next(2) == 0) {
            engine::Node* node = engine::Node::create();
            node->setPosition(0.0f, y);
            layer->addChild(node, static_cast<int>(next(3)));
            return;
        }
        GVGameObject* object = GVGameObject::create();
        object->setPosition(0.0f, y);
        object->setHeight(static_cast<float>(next(3) * 10));
        layer->addChild(object, static_cast<int>(next(3)));
    };
    const auto groundOf = [](engine::Node* node) {
        const auto* object = dynamic_cast<GVGameObject*>(node);
        return node->getPositionY() - (object ? object->getHeight() : 0.0f);
    };
    for (int i = 0; i < 40; ++i) add();

    for (int frame = 0; frame < 60; ++frame) {
        const std::vector<engine::Node*> children = layer->getChildren();
        std::vector<engine::Node*> expected = children;
        std::stable_sort(expected.begin(), expected.end(),
                         [&](engine::Node* a, engine::Node* b) { return groundOf(a) > groundOf(b); });
        layer->lateUpdate(0.0f);
        for (size_t i = 0; i < expected.size(); ++i) {
            ASSERT_EQ(expected[i]->getLocalZOrder(), static_cast<int>(i))
                << "frame " << frame << ", place " << i;
        }

        // Between frames: some move, some leave, some come, one is renumbered.
        for (engine::Node* child : std::vector<engine::Node*>(layer->getChildren())) {
            if (next(8) == 0) child->setPositionY(static_cast<float>(next(12) * 10));
        }
        for (int leaving = static_cast<int>(next(4)); leaving > 0; --leaving) {
            const std::vector<engine::Node*>& now = layer->getChildren();
            now[next(static_cast<uint32_t>(now.size()))]->removeFromParent();
        }
        drain();
        for (int coming = static_cast<int>(next(4)); coming > 0; --coming) add();
        if (next(3) == 0) {
            const std::vector<engine::Node*>& now = layer->getChildren();
            now[next(static_cast<uint32_t>(now.size()))]->setLocalZOrder(static_cast<int>(next(5)));
        }
        // The frame's drawing sorts the children every other frame.
        if (frame % 2 == 0) layer->sortAllChildren();
    }
}

}  // namespace
