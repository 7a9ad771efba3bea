#pragma once

#include <gtest/gtest.h>

#include <string>

#include "GameplayTestSupport.h"
#include "PathFixtures.h"
#include "engine/base/Value.h"
#include "game/level/GVLayerEntities.h"
#include "game/towers/GVLayerArmies.h"
#include "game/hud/GVLayerGUI.h"
#include "game/meta/CardManager.h"
#include "game/meta/GameDifficulty.h"
#include "game/modifiers/GVModifierFactory.h"
#include "game/settings/GameSettings.h"
#include "game/units/GVUnit.h"
#include "game/units/GVUnitFactory.h"

namespace units_test {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;

// Difficulty settings whose every multiplier at NORMAL (the level of a new
// game) is `health` for enemies' health and 1 for allies' damage.
inline void setEnemyHealthFactor(float health) {
    auto table = [](float factor) {
        return Value(ValueMap{{"defaults", Value(ValueMap{{"NORMAL", Value(factor)}})}});
    };
    GameDifficulty::getInstance()->reset();
    GameDifficulty::getInstance()->setSettings(
        ValueMap{{"health_modifier", table(health)}, {"damage_modifier", table(1.0f)}});
}

// A running gameplay scene with an entities layer (its paths loaded by the
// test), a HUD with 20 lives, and settings whose army defaults differ by
// side: enemies ("valdren") walk paths and block as type 1, allies
// ("qorvath") walk free and block as type 0.
class UnitTest : public gameplay_test::GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        GameSettings* settings = GameSettings::getInstance();
        savedUnits = settings->unitsSettings;
        savedModes = settings->gameModesSettings;
        settings->unitsSettings = ValueMap{};
        settings->gameModesSettings = ValueMap{
            {"tower_defense",
             Value(ValueMap{{"army_settings",
                             Value(ValueMap{
                                 {"valdren", Value(ValueMap{{"walk_type", Value(1)},
                                                            {"block_type", Value(1)}})},
                                 {"qorvath", Value(ValueMap{{"walk_type", Value(0)},
                                                            {"block_type", Value(0)}})}})}})}};
        layer = GVLayerArmies::create();
        scene->addChild(layer);
        scene->setLayerEntities(layer);
        gui = GVLayerGUI::create();
        scene->addChild(gui);
        scene->setLayerGUI(gui);
        gui->addLives(20);
    }
    void TearDown() override {
        GameSettings* settings = GameSettings::getInstance();
        settings->unitsSettings = savedUnits;
        settings->gameModesSettings = savedModes;
        setEnemyHealthFactor(1.0f);
        CardManager::getInstance()->setSettings(ValueMap{{"gold_amount_multiplier", Value(1.0f)}});
        CardManager::getInstance()->applyGoldAmountMultiplier();
        scene->setLayerEntities(nullptr);
        scene->setLayerGUI(nullptr);
        GameplayTest::TearDown();
    }

    void loadPaths(std::initializer_list<ValueMap> records) {
        ValueVector list;
        for (const auto& record : records) list.emplace_back(record);
        layer->loadPaths(list, false);
    }

    // A plain unit from `record`, not yet placed.
    GVUnit* make(ValueMap record, int army = 0, int walkDirection = 0, int level = 1,
                 Vec2 position = Vec2(0.0f, 300.0f)) {
        return GVUnitFactory::getInstance()->createUnitWithConfig(
            "grunt", std::move(record), nullptr, army, 0, walkDirection, level, position);
    }

    // Stuns `unit` for `seconds` as a stage's stun effect does.
    static void stunUnit(GVUnit* unit, float seconds) {
        GVModifierFactory::getInstance()->applyModifiers(
            unit, Value(ValueMap{{"key", Value("stun")}, {"duration", Value(seconds)}}), 1,
            GVModifierFactory::kSkipTargetRules, GVModifierFactory::kNoArmy, nullptr);
    }

    // A unit walking lane 0 of path 0 from `node`, in the layer.
    GVUnit* walker(ValueMap record, int node, int army = 0, int walkDirection = 0) {
        GVUnit* unit = make(std::move(record), army, walkDirection, 1, level_test::nodePoint(0, node));
        unit->setPathPosition(gvDataPath{0, 0, node});
        layer->addChild(unit);
        return unit;
    }

    // Runs `count` fixed steps of the scene.
    void steps(int count) {
        for (int i = 0; i < count; ++i) scene->fixedUpdate(GVGameplayScene::FIXED_STEP * 1.001f);
    }

    GVLayerEntities* layer = nullptr;
    GVLayerGUI* gui = nullptr;
    ValueMap savedUnits;
    ValueMap savedModes;
};

}  // namespace units_test
