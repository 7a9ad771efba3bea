// Blocking and move commands on the sample stage: its own paths, layers and
// feedback objects.
#include <algorithm>

#include "UnitStageSupport.h"

namespace units_test {
namespace {

using engine::Value;
using engine::ValueMap;
using engine::Vec2;

const ValueMap kEnemy{{"health", Value(100)},
                      {"speed", Value(120)},
                      {"walk_type", Value(1)},
                      {"block_type", Value(1)}};
const ValueMap kSoldier{{"health", Value(100)},      {"speed", Value(60)},
                        {"walk_type", Value(0)},     {"block_type", Value(0)},
                        {"block_range", Value(100)}, {"can_be_moved", Value(true)}};

class StageUnitTest : public UnitStageTest {
protected:
    void steps(int count) {
        for (int i = 0; i < count; ++i) stage->fixedUpdate(GVGameplayScene::FIXED_STEP * 1.001f);
    }
    engine::Node* topLayer() const { return stage->getStageLayer("top"); }
    engine::Node* decals() const { return stage->getStageLayer("decals"); }
    static int countNamed(engine::Node* parent, const std::string& name) {
        const auto& children = parent->getChildren();
        return static_cast<int>(
            std::count_if(children.begin(), children.end(),
                          [&](engine::Node* n) { return n->getName() == name; }));
    }
};

TEST_F(StageUnitTest, ASoldierOnThePathStopsAWalkingEnemy) {
    const int middle = pathLength() / 2;
    GVUnit* soldier = place(kSoldier, 1, pathPoint(middle));
    GVUnit* enemy = place(kEnemy, 0, pathPoint(0));
    enemy->setPathPosition(gvDataPath{0, 0, 0});
    enemy->updatePathMarginFlag();
    const int lives = stage->getLives();

    int frames = 0;
    while (enemy->getPartner() == nullptr && frames < 60 * 120) {
        steps(1);
        ++frames;
    }
    ASSERT_EQ(enemy->getPartner(), soldier) << "after " << frames << " frames";
    steps(120);
    const Vec2 held = enemy->getPosition();
    const int node = enemy->getNodeIndex();
    steps(120);
    EXPECT_TRUE(soldier->isFighting());
    EXPECT_LT(enemy->getPosition().distance(held), 0.01f) << "the enemy stays where it was stopped";
    EXPECT_EQ(enemy->getNodeIndex(), node);
    EXPECT_LT(enemy->getPosition().distance(soldier->getHomePoint()), 100.0f);
    EXPECT_EQ(stage->getLives(), lives);
}

TEST_F(StageUnitTest, AMoveOffEveryPathShowsTheErrorAndPlaysTheOutOfReachSound) {
    const Vec2 start = pathPoint(pathLength() / 2);
    GVUnit* soldier = place(kSoldier, 1, start);
    // Far beyond the stage: no sample on the way lies on a path.
    const Vec2 away = start + Vec2(0, 5000);
    EXPECT_FALSE(soldier->performActionAt(1, {}, away));
    EXPECT_EQ(soldier->getHomePoint(), start);
    EXPECT_EQ(countNamed(topLayer(), "error_feedback"), 1);
    EXPECT_EQ(stage->sounds, std::vector<std::string>{"vl_sfx_outofreach_op-004_v1"});

    // Along the path the move goes through, with its confirmation decal.
    const Vec2 ahead = pathPoint(pathLength() / 2 + 4);
    EXPECT_TRUE(soldier->performActionAt(1, {}, ahead));
    EXPECT_NE(soldier->getHomePoint(), start);
    EXPECT_EQ(countNamed(decals(), "confirm_feedback_movement"), 1);
    EXPECT_EQ(stage->sounds.size(), 1u);
}

}  // namespace
}  // namespace units_test
