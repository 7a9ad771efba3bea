#pragma once

#include <string>

#include "GameplayTestSupport.h"
#include "SampleStageSupport.h"
#include "engine/base/Vector.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/level/GVLayerEntities.h"
#include "game/level/PathAndLane.h"
#include "game/units/GVUnit.h"

namespace sample_stage {

// The sample stage "testland" 1 as the running scene with its art, for
// tests that put enemies of their own on its road and watch them.
class StageTest : public gameplay_test::SampleStageTest {
protected:
    void SetUp() override {
        SampleStageTest::SetUp();
        loadStageArt();
        ASSERT_NO_FATAL_FAILURE(enterStage(1));
        layer = stage->getLayerEntities();
        ASSERT_NE(layer, nullptr);
    }
    void TearDown() override {
        kept.clear();
        SampleStageTest::TearDown();
    }

    // An enemy of the wave army entering at `node` of lane 0, kept alive
    // for the test; with runSpawnSkill its "spawn" skill starts.
    GVUnit* enemy(const std::string& type, int node, bool runSpawnSkill = true) {
        GVUnit* unit = layer->spawnUnit(type, packPathAndLane(0, 0), node, 0, 0, runSpawnSkill, 0,
                                        0.0f, 0.0f, false, "spawn");
        if (unit != nullptr) kept.pushBack(unit);
        return unit;
    }
    void frame() { director->mainLoop(1.0f / 60.0f); }

    GVLayerEntities* layer = nullptr;
    engine::Vector<GVUnit*> kept;
};

}  // namespace sample_stage
