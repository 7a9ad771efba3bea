#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameplayTestSupport.h"
#include "engine/base/Value.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/level/GVLayerEntities.h"
#include "game/level/GVPath.h"
#include "game/meta/GameCampaign.h"
#include "game/meta/GameChallenges.h"
#include "game/units/GVHealthBar.h"
#include "game/units/GVUnit.h"
#include "game/units/GVUnitFactory.h"
#include "game/units/GVUnitSelector.h"

namespace units_test {

// The sample bundle's first stage, loaded and running after its asset
// groups, with every stage layer; units are made from the test's own records.
class UnitStageTest : public gameplay_test::GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        bundlePaths.emplace();
        gameplay_test::loadStageAssetGroups();
        GameCampaign::getInstance()->reset();
        GameChallenges::getInstance()->reset();
        stage = GVGameplayScene::createForStage("testland", 1, {});
        ASSERT_NE(stage, nullptr);
        stage->retain();
        director->replaceScene(stage);
        director->mainLoop(1.0f / 60.0f);
        layer = stage->getLayerEntities();
        ASSERT_NE(layer, nullptr);
        ASSERT_GT(layer->getPathCount(), 0);
    }
    void TearDown() override {
        if (stage != nullptr) gameplay_test::dropStage(director, scene, stage);
        bundlePaths.reset();
        GameplayTest::TearDown();
    }

    // The point of node `node` of lane 0 of path 0.
    engine::Vec2 pathPoint(int node) const { return (*layer->getPath(0)->getLane(0))[node]; }
    int pathLength() const { return static_cast<int>(layer->getPath(0)->getLane(0)->size()); }

    // A unit of `army` made from `record` at `at`, in play.
    GVUnit* place(engine::ValueMap record, int army, const engine::Vec2& at) {
        GVUnit* unit = GVUnitFactory::getInstance()->createUnitWithConfig(
            "grunt", std::move(record), nullptr, army, 0, 0, 1, at);
        layer->addUnitToLayer(unit);
        return unit;
    }
    // Runs the stage's frames for `seconds`.
    void run(float seconds) {
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) director->mainLoop(1.0f / 60.0f);
    }

    std::optional<gameplay_test::BundleSearchPaths> bundlePaths;
    GVGameplayScene* stage = nullptr;
    GVLayerEntities* layer = nullptr;
};

}  // namespace units_test
