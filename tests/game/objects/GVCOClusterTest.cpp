/*
 * Fires "cluster" objects at a unit on a straight path and reads back which path nodes their
 * projectiles are aimed at. The object turns the target's place into a row of strikes and puts the
 * projectiles in the top layer, where projectiles() collects them and struckNodes() converts their
 * targets to node numbers. Tests that fire several times empty that layer in between, as all
 * projectiles found there are counted. The last test leaves clusters aside and compares a defense
 * point with an animated effect.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "AreaObjectTestSupport.h"
#include "PathFixtures.h"
#include "game/bullets/GVBullet.h"
#include "game/level/GVStageLayers.h"
#include "game/objects/GVCOCluster.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

namespace {

using namespace objects_test;

// A straight path of 100 nodes (see PathFixtures.h) and a top layer that
// receives the strikes' projectiles.
class ClusterObjectTest : public AreaObjectTest {
protected:
    void SetUp() override {
        AreaObjectTest::SetUp();
        loadPaths({level_test::pathRecord(100)});
        top = GVLayerTop::create();
        scene->addChild(top);
        scene->setLayerTop(top);
    }
    void TearDown() override {
        // The scene lets go of the layer before the base fixture takes the stage down.
        scene->setLayerTop(nullptr);
        AreaObjectTest::TearDown();
    }

    // Strikes fire at the first step, before their projectiles land.
    static ValueMap cluster(ValueMap settings, ValueMap extra = {}) {
        settings.emplace("delay_max", Value(0.0f));
        // The 5 s flight keeps the projectiles in the top layer when the tests look, one frame
        // after firing.
        settings.emplace("proyectile", Value(ValueMap{{"type", Value("point_to_point")},
                                                      {"move_duration", Value(5.0f)},
                                                      {"damage_min", Value(1)},
                                                      {"damage_max", Value(2)}}));
        extra.emplace("key", Value("cluster"));
        extra.emplace("single_frame", Value("cluster.png"));
        extra.emplace("destroy_with_duration", Value(2.0f));
        extra.emplace("cluster", Value(settings));
        return extra;
    }
    // Fires at a unit standing on node `node` of the middle lane.
    GVCommonObject* fireAt(int node, const ValueMap& record) {
        GVUnit* unit = walker({}, node);
        GVTarget* target = GVTarget::createWithObject(unit);
        // The object's own place stays the same, so a change in the struck nodes comes from the
        // target or the settings.
        return place(record, Vec2(300, 500), target);
    }
    std::vector<GVBullet*> projectiles() const {
        std::vector<GVBullet*> out;
        for (engine::Node* child : top->getChildren()) {
            if (auto* bullet = dynamic_cast<GVBullet*>(child)) out.push_back(bullet);
        }
        return out;
    }
    // The path nodes the projectiles are aimed at, in node order.
    std::vector<int> struckNodes() const {
        std::vector<int> nodes;
        for (GVBullet* bullet : projectiles()) {
            // Nodes lie 8 apart along x, so a target at x 320 is node 40; rounding absorbs float
            // error. The y is left out, so the lane does not matter.
            nodes.push_back(static_cast<int>(std::lround(bullet->getTarget()->getPosition().x / 8.0f)));
        }
        std::sort(nodes.begin(), nodes.end());
        return nodes;
    }

    GVLayerTop* top = nullptr;
};

TEST_F(ClusterObjectTest, StrikesAreLaidAlongThePathAroundTheTarget) {
    struct Case {
        const char* name;
        int quantity;
        int nodes;
        int target;
        ValueMap flags;
        std::vector<int> struck;
    };
    // Without flags the first strike lies quantity * nodes / 2 before the target, in whole
    // numbers: 40 - 15 / 2 = 33, then steps of 5 give 38 and 43. Around the target it is (quantity
    // - 1) * nodes / 2, so 40 - 5 = 35. With "inverse" as well, the row starts that far past the
    // target, at 45.
    const Case cases[] = {
        {"around the target", 3, 5, 40, ValueMap{{"around_target", Value(true)}}, {35, 40, 45}},
        {"behind the target", 3, 5, 40, {}, {33, 38, 43}},
        {"inverse, around",
         3,
         5,
         40,
         ValueMap{{"around_target", Value(true)}, {"inverse", Value(true)}},
         {45, 50, 55}},
        {"odd span rounds down", 2, 3, 50, {}, {47, 50}},
        {"no strikes", 0, 5, 40, {}, {}},
    };
    for (const Case& c : cases) {
        ValueMap settings = c.flags;
        settings["quantity"] = c.quantity;
        settings["nodes"] = c.nodes;
        ASSERT_NE(fireAt(c.target, cluster(settings)), nullptr) << c.name;
        run(1.0f / 60.0f);
        EXPECT_EQ(struckNodes(), c.struck) << c.name;
        // Otherwise the next case would count these projectiles too.
        top->removeAllChildren();
    }
}

// Placed by the target's position alone, the strike goes to the first node
// within reach from the path's start (10 with "high_precision", else 25;
// nodes lie 8 apart), not to the nearest one.
TEST_F(ClusterObjectTest, APositionOnlyStrikeTakesTheFirstNodeWithinReach) {
    struct Case {
        bool precise;
        // The target on node 40 is 24 from node 37 and 32 from node 36, so a reach of 25 stops at
        // 37. With a reach of 10 it stops at 39, which is 8 away.
        int struck;
    } cases[] = {{false, 37}, {true, 39}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.precise);
        // A single strike around the target is not shifted, so the struck node is the very node
        // that the search found.
        ValueMap settings{{"quantity", Value(1)},
                          {"nodes", Value(5)},
                          {"around_target", Value(true)},
                          {"use_only_position", Value(true)},
                          {"high_precision", Value(c.precise)}};
        ASSERT_NE(fireAt(40, cluster(settings)), nullptr);
        run(1.0f / 60.0f);
        EXPECT_EQ(struckNodes(), std::vector<int>{c.struck});
        top->removeAllChildren();
    }
}

TEST_F(ClusterObjectTest, StrikesOnBlockedNodesAreSkipped) {
    // The strikes would fall on 89, 93 and 97; the path's last nodes are
    // blocked, so only the first is fired.
    ASSERT_NE(fireAt(95, cluster(ValueMap{{"quantity", Value(3)}, {"nodes", Value(4)}})), nullptr);
    run(1.0f / 60.0f);
    // The row starts at 95 - 12 / 2 = 89. Nodes 93 and 97 do exist on a path of 100, so they are
    // dropped for being blocked, not for lying past the end.
    EXPECT_EQ(struckNodes(), (std::vector<int>{89}));
}

TEST_F(ClusterObjectTest, ClusterStatsReplaceTheProjectileDamage) {
    const ValueMap stats{{"cluster", Value(ValueMap{{"damage", Value(50)}})}};
    ASSERT_NE(fireAt(40, cluster(ValueMap{{"quantity", Value(2)}, {"nodes", Value(4)}},
                                 ValueMap{{"stats_data", Value(stats)}})),
              nullptr);
    run(1.0f / 60.0f);
    const std::vector<GVBullet*> fired = projectiles();
    // With no projectiles the loop below would pass without checking anything.
    ASSERT_EQ(fired.size(), 2u);
    for (GVBullet* bullet : fired) {
        const ValueMap& record = bullet->getData();
        // The stats' 50 stands in for the range of 1 to 2 that cluster() puts in the projectile's
        // record.
        EXPECT_EQ(record.at("damage").asInt(), 50);
    }
}

// A defense point lives and leaves as the same record under
// "fx_with_animation" does.
TEST_F(ClusterObjectTest, ADefensePointPlaysAsAnAnimatedEffect) {
    // One builder for both, so the two objects differ in nothing but the key.
    const auto record = [](const char* key) {
        return ValueMap{{"key", Value(key)},
                        {"single_frame", Value("flag.png")},
                        {"destroy_with_duration", Value(0.5f)},
                        {"fadeout", Value(0.2f)}};
    };
    GVCommonObject* point = place(record("defense_point"), Vec2(100, 100));
    GVCommonObject* effect = place(record("fx_with_animation"), Vec2(100, 100));
    ASSERT_NE(dynamic_cast<GVCODefensePoint*>(point), nullptr);
    // One frame at a time for 1 s, which outlasts the 0.5 s life and the 0.2 s fade. place()
    // retains both objects, so they can still be read after they leave the layer.
    for (int frame = 0; frame < 60; ++frame) {
        run(1.0f / 60.0f);
        ASSERT_EQ(removed(point), removed(effect)) << "frame " << frame;
        ASSERT_EQ(point->getOpacity(), effect->getOpacity()) << "frame " << frame;
    }
    // Two objects that both stayed for good would also have matched on each frame.
    EXPECT_TRUE(removed(point));
}

}  // namespace
