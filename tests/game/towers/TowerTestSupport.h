#pragma once

#include <string>

#include "UnitTestSupport.h"
#include "game/towers/GVSkillTowerBaseAbility.h"
#include "game/towers/GVTower.h"
#include "game/towers/GVTowerFactory.h"

namespace towers_test {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;

// An ability whose start always succeeds and is counted.
class CountingAbility : public GVSkillTowerBaseAbility {
public:
    bool startAbility() override {
        ++uses;
        return true;
    }
    int uses = 0;
};

// A tower that counts how often its menu opens.
class MenuTower : public GVTower {
public:
    void showTowerMenu() override { ++menus; }
    int menus = 0;
};

// The unit fixture's scene, with the tower kinds of these tests registered
// and the tower settings replaced by the test's own.
class TowerTest : public units_test::UnitTest {
protected:
    void SetUp() override {
        UnitTest::SetUp();
        GameSettings* settings = GameSettings::getInstance();
        savedTowers = settings->towersSettings;
        settings->towersSettings = ValueMap{};
        settings->unitsSettings["t"] = ValueMap{{"health", Value(10)}, {"speed", Value(40.0f)}};
        GVSkillFactory::getInstance()->registerSkill("test_ability",
                                                     [] { return new CountingAbility(); });
        GVTowerFactory::getInstance()->registerCreator("menu_tower",
                                                       &createBasicInstance<MenuTower>);
    }
    void TearDown() override {
        GameSettings::getInstance()->towersSettings = savedTowers;
        UnitTest::TearDown();
    }

    // A tower of `type` built at `position` and put into the entities layer.
    template <typename T = GVTower>
    T* build(const std::string& type, const ValueMap& definition, Vec2 position = Vec2(300, 300),
             Vec2 rally = Vec2(300, 200)) {
        GVTower* tower =
            GVTowerFactory::getInstance()->createTower(type, definition, 0, 1, position, rally);
        if (tower != nullptr) layer->addTowerUncounted(tower);
        return dynamic_cast<T*>(tower);
    }

    ValueMap savedTowers;
};

}  // namespace towers_test
