// The sample stage's pack leader and the barracks soldiers' drones, played
// headless: the leader comes with its pups beside it and takes them with it
// when the archer kills it; the soldiers' drones go for the grunts near
// them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "GameplayTestSupport.h"
#include "SampleStageSupport.h"
#include "SampleStageWithSoldiers.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/level/GVLayerEntities.h"
#include "game/level/GVPath.h"
#include "game/skills/unit/GVSkillUnitAttackFollowing.h"
#include "game/skills/unit/GVSkillUnitPet.h"
#include "game/skills/unit/GVSkillUnitPetDrons.h"
#include "game/towers/GVTower.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

namespace {

using engine::Vec2;

class SampleStagePetsAndDrones : public sample_stage::StageWithSoldiersTest {
protected:
    // The node of lane 0 of the road closest to `point`.
    int roadNodeNear(const Vec2& point) const {
        const auto lane = layer->getPath(0)->getLane(0);
        int best = 0;
        for (int n = 0; n < static_cast<int>(lane->size()); ++n) {
            if ((*lane)[n].distance(point) < (*lane)[best].distance(point)) best = n;
        }
        return best;
    }
};

TEST_F(SampleStagePetsAndDrones, PackLeaderComesWithItsPupsAndTakesThemWhenItFalls) {
    // The holder closest to the road, and the road node in front of it.
    GVTower* holder = nullptr;
    float closest = 1e9f;
    for (GVTower* spot : layer->getTowers()) {
        const Vec2 point = layer->getPath(0)->getLane(0)->at(roadNodeNear(spot->getRangeCenter()));
        const Vec2 d = point - spot->getRangeCenter();
        if (std::hypot(d.x, d.y / 0.7f) < closest) {
            closest = std::hypot(d.x, d.y / 0.7f);
            holder = spot;
        }
    }
    ASSERT_NE(holder, nullptr);
    const int near = roadNodeNear(holder->getRangeCenter());
    GVUnit* leader = layer->spawnUnit("pack_leader", 0, std::max(5, near - 25), 0, 0, false, 0,
                                      0.0f, 0.0f, false, "");
    ASSERT_NE(leader, nullptr);
    leader->retain();
    auto* pack = dynamic_cast<GVSkillUnitPet*>(leader->getSkillByKey("pet"));
    ASSERT_NE(pack, nullptr);
    const GVRetainedList<GVUnit> pups = pack->getPets();
    ASSERT_EQ(pups.size(), 2u) << "the pups come with the leader";

    // They come beside it, on its army's side.
    for (GVUnit* pup : pups) {
        EXPECT_LT(pup->getPosition().distance(leader->getPosition()), 20.0f);
        EXPECT_EQ(pup->getArmyType(), 0);
    }

    // The archer's arrows bring the leader down, and the pups with it.
    ASSERT_NE(sample_stage::buildOn(layer, holder, "archer_tower"), nullptr);
    const float t = runUntil([leader] { return leader->isDead(); }, 40.0f);
    EXPECT_TRUE(leader->isDead()) << "the archer never killed the leader";
    EXPECT_LT(t, 40.0f);
    for (GVUnit* pup : pups) EXPECT_TRUE(pup->isDead());
    leader->release();
}

TEST_F(SampleStagePetsAndDrones, BarracksSoldiersDronesGoForTheGruntsNearThem) {
    GVTower* barracks = sample_stage::buildOn(layer, layer->getTowers().at(1), "barracks_tower");
    ASSERT_NE(barracks, nullptr);
    // Built, out through the door, at the rally point, and their drones made.
    auto dronesOut = [barracks] {
        GVRetainedList<GVUnit> soldiers = barracks->getUnits();
        int count = 0;
        for (GVUnit* soldier : soldiers) {
            if (auto* drons = dynamic_cast<GVSkillUnitPetDrons*>(soldier->getSkillByKey("drons"))) {
                count += static_cast<int>(drons->getPetList().size());
            }
        }
        return count;
    };
    runUntil([&] { return dronesOut() >= 4; }, 15.0f);
    ASSERT_GE(dronesOut(), 4);

    const Vec2 rally = barracks->getRallyPoint();
    const int node = roadNodeNear(rally);
    std::vector<GVUnit*> grunts;
    for (int offset : {-4, 4}) {
        GVUnit* grunt =
            layer->spawnUnit("grunt", 0, node + offset, 0, 0, false, 0, 0.0f, 0.0f, false, "");
        ASSERT_NE(grunt, nullptr);
        grunts.push_back(grunt);
    }
    runUntil([] { return false; }, 0.2f);

    int assigned = 0;
    GVRetainedList<GVUnit> soldiers = barracks->getUnits();
    for (GVUnit* soldier : soldiers) {
        auto* drons = dynamic_cast<GVSkillUnitPetDrons*>(soldier->getSkillByKey("drons"));
        if (drons == nullptr) continue;
        for (GVUnit* drone : drons->getPetList()) {
            GVTarget* record = drons->getAssignment(drone);
            if (record == nullptr) continue;
            EXPECT_TRUE(record->getObject() == grunts[0] || record->getObject() == grunts[1]);
            auto* follow =
                dynamic_cast<GVSkillUnitAttackFollowing*>(drone->getSkillByKey("dron_follow"));
            ASSERT_NE(follow, nullptr);
            EXPECT_EQ(follow->getTarget(), record);
            ++assigned;
        }
    }
    EXPECT_GE(assigned, 4) << "every drone near the grunts takes one";
}

}  // namespace
