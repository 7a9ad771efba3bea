// The sample bundle's rubble thing and recycler on the sample stage, played
// headless beside an archer tower: the rubble falls to stone, stands up
// whole and dies for good the next time; a recycler consumes fallen rubble.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "SampleStageWithSoldiers.h"
#include "engine/base/Director.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "game/level/GVPath.h"
#include "game/level/PathAndLane.h"
#include "game/skills/special/SkillRubbleThing.h"
#include "game/units/GVUnit.h"

namespace {

// Gathers the final deaths by listening to the stage's own event, and holds a reference to each
// enemy it spawns, so that a test can still query a unit after it has left play.
class SampleStageRubble : public sample_stage::StageWithSoldiersTest {
protected:
    void SetUp() override {
        StageWithSoldiersTest::SetUp();
        // The events' user data is stored as bare pointers, which are only compared with known
        // units and never followed.
        deathListener = engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            "gv_event_unit_death", [this](engine::EventCustom* event) { deaths.push_back(event->getUserData()); });
    }
    // The listener captures `this`, so it is removed before the fixture goes away. The kept units
    // are let go before the base class takes the stage down.
    void TearDown() override {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(deathListener);
        kept.clear();
        StageWithSoldiersTest::TearDown();
    }
    // An archer on the holder nearest the road, past its first 40 nodes;
    // the node nearest to it.
    int archerBesideTheRoad() {
        // Compares every holder with every node from 40 on and keeps the closest pair. Leaving out
        // the first 40 nodes also leaves room to spawn enemies 8 nodes earlier on the road.
        const GVLane& road = *layer->getPath(0)->getLane(0);
        GVTower* best = nullptr;
        int bestNode = -1;
        float bestDistance = 1e9f;
        for (GVTower* holder : layer->getTowers()) {
            for (size_t n = 40; n < road.size(); ++n) {
                const engine::Vec2 d = road[n] - holder->getRangeCenter();
                // Measures on an ellipse whose height is 0.7 of its width: 70 points straight up
                // count as 100, as much as 100 points sideways.
                const float distance = std::hypot(d.x, d.y / 0.7f);
                if (distance < bestDistance) {
                    bestDistance = distance;
                    best = holder;
                    bestNode = static_cast<int>(n);
                }
            }
        }
        // `best` stays null if there are no holders or the road has 40 nodes or fewer. That, like
        // a failed build, gives -1, which the test rejects before it uses the node.
        if (best == nullptr || sample_stage::buildOn(layer, best, "archer_tower") == nullptr) return -1;
        return bestNode;
    }
    GVUnit* enemy(const std::string& type, int node) {
        GVUnit* unit = layer->spawnUnit(type, packPathAndLane(0, 0), node, 0, 0, false, 0, 0.0f, 0.0f, false, "spawn");
        // Without this reference the pointer could dangle once the unit dies and leaves the stage,
        // yet the tests go on asking it for its state.
        if (unit != nullptr) kept.pushBack(unit);
        return unit;
    }
    static bool petrified(const GVUnit* unit) { return unit->hasStateValue("petrified", 1); }
    int deathsOf(const GVUnit* unit) const {
        return static_cast<int>(std::count(deaths.begin(), deaths.end(), static_cast<const void*>(unit)));
    }

    engine::EventListenerCustom* deathListener = nullptr;
    std::vector<void*> deaths;
    engine::Vector<GVUnit*> kept;
};

TEST_F(SampleStageRubble, RubbleFallsStandsUpWholeAndIsConsumedByARecycler) {
    const int node = archerBesideTheRoad();
    ASSERT_GE(node, 0);

    // The archer brings the rubble down; it stands up whole and falls for
    // good the next time.
    GVUnit* rubble = enemy("rubble_thing", node - 8);
    // Spawned 8 nodes before the archer's nearest node, so the rubble walks towards the tower.
    ASSERT_NE(rubble, nullptr);
    const int fullHealth = rubble->getMaxHealth();
    bool fell = false, stoodUp = false, wholeOnStanding = false, deadWhileUp = false;
    // The wait ends with the first announced death, or after 60 s. The second function watches the
    // unit on the way and notes each stage in order: fallen, standing, dead.
    runUntil([&] { return deathsOf(rubble) > 0; }, 60.0f, [&](float) {
        if (petrified(rubble)) {
            fell = true;
        } else if (fell && !stoodUp && rubble->getActiveSkill() == nullptr && !rubble->isDead()) {
            // Standing counts only once the petrified state is gone and no skill is active any
            // more. Health is read on that first occasion alone, since later arrows would lower
            // it.
            stoodUp = true;
            wholeOnStanding = rubble->getHealth() == fullHealth && rubble->getMaxHealth() == fullHealth;
        }
        if (deathsOf(rubble) > 0) deadWhileUp = stoodUp && !petrified(rubble);
    });
    EXPECT_TRUE(fell);
    EXPECT_TRUE(stoodUp);
    EXPECT_TRUE(wholeOnStanding) << "back to " << fullHealth << " health";
    // The fall to stone sends no death event, so the count is 1 although the rubble was brought
    // down twice.
    EXPECT_EQ(deathsOf(rubble), 1) << "one death, the last";
    EXPECT_TRUE(deadWhileUp);

    // Fresh rubble falls; a recycler coming up behind consumes it.
    GVUnit* heap = enemy("rubble_thing", node - 8);
    ASSERT_NE(heap, nullptr);
    runUntil([&] { return petrified(heap); }, 30.0f);
    ASSERT_TRUE(petrified(heap));
    const int heapNode = heap->getNodeIndex();
    // Spawned 6 nodes behind the place where the heap lies, so it comes up on the heap as it
    // walks.
    GVUnit* recycler = enemy("recycler", heapNode - 6);
    ASSERT_NE(recycler, nullptr);
    bool consumed = false, stoodAgain = false;
    runUntil([&] { return deathsOf(heap) > 0; }, 15.0f, [&](float) {
        if (heap->hasStateValue("isConsumed", 1)) consumed = true;
        // The `isDead` check matters because a dead heap that has lost its petrified state has not
        // stood up.
        if (!petrified(heap) && !heap->isDead()) stoodAgain = true;
    });
    EXPECT_TRUE(consumed);
    EXPECT_FALSE(stoodAgain) << "consumed rubble never stands up";
    EXPECT_EQ(deathsOf(heap), 1) << "the consume finishes it";
}

}  // namespace
