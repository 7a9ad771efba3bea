#pragma once

#include <functional>

#include "GameplayTestSupport.h"
#include "SampleStageSupport.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/level/GVLayerEntities.h"

namespace sample_stage {

// The sample stage "testland" 1 as the running scene, with its art (the
// barracks soldiers' animations among it), for tests that watch soldiers on
// it.
class StageWithSoldiersTest : public gameplay_test::SampleStageTest {
protected:
    void SetUp() override {
        SampleStageTest::SetUp();
        loadStageArt();
        ASSERT_NO_FATAL_FAILURE(enterStage(1));
        layer = stage->getLayerEntities();
        ASSERT_NE(layer, nullptr);
        ASSERT_GE(layer->getTowers().size(), 2u);
    }
    // Runs the stage until `done` holds, at most `seconds`; `each` after
    // every frame with the time run so far. The time taken.
    float runUntil(const std::function<bool()>& done, float seconds,
                   const std::function<void(float)>& each = nullptr) {
        constexpr float frame = 1.0f / 60.0f;
        float t = 0.0f;
        while (t < seconds - 1e-4f && !done()) {
            director->mainLoop(frame);
            t += frame;
            if (each) each(t);
        }
        return t;
    }

    GVLayerEntities* layer = nullptr;
};

}  // namespace sample_stage
