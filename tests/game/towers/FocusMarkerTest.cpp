/*
 * Builds a focus marker on a target from a small configuration and checks which sprites it makes,
 * where it stands and when it shows. Position is read after lateUpdate, which places the marker by
 * its target. A second marker, with an empty configuration, has no sprites at all.
 */
#include <gtest/gtest.h>

#include "TowerTestSupport.h"
#include "game/core/GVFocusMarker.h"

namespace towers_test {
namespace {

TEST_F(TowerTest, AFocusMarkerFollowsItsTargetWithTheSpritesItHas) {
    GVGameObject* target = GVGameObject::create();
    target->setPosition(100, 100);
    const ValueMap offset{{"x", Value(0)}, {"y", Value(10)}};
    GVFocusMarker* marker = GVFocusMarker::create(
        ValueMap{{"entity", Value("marker.png")}, {"position_offset", Value(offset)}}, target);
    ASSERT_NE(marker, nullptr);
    ASSERT_NE(marker->getEntity(), nullptr);
    // The configuration names an entity sprite alone, so the entity also serves as the marker
    // node.
    EXPECT_EQ(marker->getDecal(), nullptr);
    EXPECT_EQ(marker->getMarkerNode(), marker->getEntity());
    EXPECT_EQ(marker->getEntity()->getParent(), layer);
    marker->lateUpdate(GVGameplayScene::FIXED_STEP);
    // "position_offset" (0, 10) stands the marker 9 units below the target.
    EXPECT_EQ(marker->getEntity()->getPosition(), Vec2(100, 91));
    marker->setVisible(false);
    EXPECT_FALSE(marker->isVisible());
    marker->setVisible(true);
    EXPECT_TRUE(marker->isVisible());

    GVFocusMarker* empty = GVFocusMarker::create(ValueMap{}, target);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getMarkerNode(), nullptr);
    EXPECT_FALSE(empty->isVisible());
    // With no marker node to move, the update must still run through.
    empty->lateUpdate(GVGameplayScene::FIXED_STEP);
}

}  // namespace
}  // namespace towers_test
