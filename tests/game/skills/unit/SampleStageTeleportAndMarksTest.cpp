// The sample stage played headless: the barracks' soldiers, sent far, fade
// out and come back at their new places without walking there; a marker
// near them puts its marks under them half a second apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

#include "GameplayTestSupport.h"
#include "SampleStageSupport.h"
#include "SampleStageWithSoldiers.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/level/GVPath.h"
#include "game/core/GVGameObject.h"
#include "game/towers/GVTower.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"

namespace {

using engine::Vec2;

class SampleStageTeleportAndMarks : public sample_stage::StageWithSoldiersTest {
protected:
    // The road node of lane 0 whose distance from `point` is closest to
    // `distance`.
    int roadNodeAtDistance(const Vec2& point, float distance) const {
        const auto lane = layer->getPath(0)->getLane(0);
        int best = 0;
        auto miss = [&](int n) { return std::abs((*lane)[n].distance(point) - distance); };
        for (int n = 0; n < static_cast<int>(lane->size()); ++n) {
            if (miss(n) < miss(best)) best = n;
        }
        return best;
    }
    GVRetainedList<GVUnit> soldiersOf(GVTower* tower) const { return tower->getUnits(); }
    static bool isMark(GVGameObject* object) {
        const engine::ValueMap& record = object->getOriginalData();
        const auto frame = record.find("single_frame");
        return frame != record.end() && frame->second.getType() == engine::Value::Type::STRING &&
               frame->second.asString() == "soldier_mark.png";
    }
};

TEST_F(SampleStageTeleportAndMarks, SoldiersSentFarTeleportAndAMarkerMarksThemHalfASecondApart) {
    GVTower* barracks = sample_stage::buildOn(layer, layer->getTowers().at(1), "barracks_tower");
    ASSERT_NE(barracks, nullptr);
    // Built, out through the door and standing at the rally point.
    auto standing = [&] {
        const GVRetainedList<GVUnit> soldiers = soldiersOf(barracks);
        bool ready = soldiers.size() == 3;
        for (GVUnit* soldier : soldiers) {
            ready = ready && soldier->isActive() && !soldier->isMoving() && soldier->isVisible();
        }
        return ready;
    };
    runUntil(standing, 20.0f);
    ASSERT_TRUE(standing());

    const Vec2 from = barracks->getRallyPoint();
    const int node = roadNodeAtDistance(from, 300.0f);
    const Vec2 to = layer->getPath(0)->getLane(0)->at(static_cast<size_t>(node));
    ASSERT_NEAR(to.distance(from), 300.0f, 20.0f);
    const GVRetainedList<GVUnit> soldiers = soldiersOf(barracks);
    std::vector<Vec2> starts;
    for (GVUnit* soldier : soldiers) starts.push_back(soldier->getPosition());
    ASSERT_TRUE(barracks->performActionAt(1, {{"range", engine::Value(2000)}}, to));

    // Seen only where they stood or where they end; hidden in between.
    std::vector<bool> vanished(soldiers.size(), false);
    std::vector<Vec2> seenAway(soldiers.size(), Vec2::ZERO);
    auto watch = [&](float) {
        for (size_t i = 0; i < soldiers.size(); ++i) {
            if (!soldiers[i]->isVisible()) {
                vanished[i] = true;
                continue;
            }
            const Vec2 at = soldiers[i]->getPosition();
            if (at.distance(starts[i]) > 5.0f && at.distance(to) > 60.0f) seenAway[i] = at;
        }
    };
    auto arrived = [&] {
        for (GVUnit* soldier : soldiers) {
            if (soldier->getPosition().distance(to) > 60.0f || !soldier->isVisible() || !soldier->isActive()) {
                return false;
            }
        }
        return true;
    };
    const float took = runUntil(arrived, 3.0f, watch);
    EXPECT_TRUE(arrived()) << "not all at the new rally point after " << took << " s";
    EXPECT_LT(took, 2.0f) << "walking 300 would take five seconds";
    for (size_t i = 0; i < soldiers.size(); ++i) {
        EXPECT_TRUE(vanished[i]) << "soldier " << i;
        EXPECT_EQ(seenAway[i], Vec2::ZERO) << "soldier " << i << " seen on the way";
        EXPECT_EQ(soldiers[i]->getHomePoint(), soldiers[i]->getPosition());
    }

    // A marker on the road just before them.
    GVUnit* marker = layer->spawnUnit("marker", 0, std::max(5, node - 4), 0, 0, false, 0, 0.0f, 0.0f, false, "");
    ASSERT_NE(marker, nullptr);
    engine::Node* decals = GVUtils::getLayerByName("decals");
    ASSERT_NE(decals, nullptr);
    std::set<engine::Node*> seen;
    std::vector<float> times;
    std::vector<Vec2> places;
    auto marks = [&](float t) {
        for (engine::Node* child : decals->getChildren()) {
            auto* object = dynamic_cast<GVGameObject*>(child);
            if (object == nullptr || !isMark(object) || !seen.insert(child).second) continue;
            times.push_back(t);
            places.push_back(child->getPosition());
        }
    };
    runUntil([&] { return times.size() >= 3; }, 8.0f, marks);
    ASSERT_GE(times.size(), 2u) << "the marker marked no two soldiers";
    for (size_t i = 1; i < times.size(); ++i) EXPECT_NEAR(times[i] - times[i - 1], 0.5f, 0.05f);
    // Each under its own soldier, where it stood when it was chosen (the
    // soldiers may have stepped toward the marker since).
    for (size_t i = 0; i < places.size(); ++i) {
        float nearest = 1e9f;
        for (GVUnit* soldier : soldiers) nearest = std::min(nearest, soldier->getPosition().distance(places[i]));
        EXPECT_LT(nearest, 40.0f) << "a mark under no soldier";
        for (size_t j = 0; j < i; ++j) EXPECT_GT(places[i].distance(places[j]), 5.0f) << "two marks on one soldier";
    }
}

}  // namespace
