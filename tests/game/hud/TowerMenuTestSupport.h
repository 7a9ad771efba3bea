#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameplayTestSupport.h"
#include "engine/2d/ActionManager.h"
#include "engine/base/EventTouch.h"
#include "engine/base/Touch.h"
#include "game/core/GVGameplayActions.h"
#include "game/level/GVLayerEntities.h"
#include "game/towers/GVLayerArmies.h"
#include "game/hud/GVLayerGUI.h"
#include "game/hud/GVLayerIngameGUI.h"
#include "game/meta/CardManager.h"
#include "game/meta/GameTutorialTowerSkill.h"
#include "game/hud/GVNotificationController.h"
#include "game/settings/GameSettings.h"
#include "game/skillcore/GVSkill.h"
#include "game/skillcore/GVSkillFactory.h"
#include "game/towers/GVTower.h"
#include "game/towers/GVTowerFactory.h"
#include "game/uikit/GVPlatform.h"
#include "game/uikit/GVSoundHooks.h"

namespace hud_test {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;

// A skill that keeps the unlock switch a bought power-up level turns on.
class UnlockSkill : public GVSkill {
public:
    void applyUnlock() override { applied = true; }
    bool isUnlockApplied() override { return applied; }
    void removeUnlock() override { applied = false; }
    bool applied = false;
};

// The stage around a tower menu: entities, HUD and in-stage GUI layers on
// a 1068 x 600 screen, the tower, card and tooltip settings of the test,
// and every sound played recorded.
class TowerMenuFixture : public gameplay_test::GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        ownView = gameplay_test::useDesignScreen(director);
        GameSettings* settings = GameSettings::getInstance();
        savedTowers = settings->towersSettings;
        savedTooltips = settings->tooltipSettings;
        savedCards = CardManager::getInstance()->save();
        savedCardSettings = CardManager::getInstance()->getSettings();
        settings->towersSettings =
            ValueMap{{"default_config", Value(ValueMap{{"sell_return", Value(0.5f)}})}};
        GVSkillFactory::getInstance()->registerSkill("unlock_probe",
                                                     [] { return new UnlockSkill(); });
        soundsBefore = GVSoundHooks::install({[this](const std::string& name) { sounds.push_back(name); }, {}, {}});
        GVNotificationController::getInstance()->resetShownRecord();
        layer = GVLayerArmies::create();
        scene->addChild(layer);
        scene->setLayerEntities(layer);
        gui = GVLayerGUI::create();
        scene->addChild(gui, 6);
        scene->setLayerGUI(gui);
        ingame = GVLayerIngameGUI::create();
        scene->addChild(ingame, 5);
        scene->setLayerIngameGUI(ingame);
    }
    void TearDown() override {
        // A move a test started waits for its tap no more.
        GVGameplayActions::getInstance()->cancelAction(false);
        scene->setLayerIngameGUI(nullptr);
        scene->setLayerEntities(nullptr);
        scene->setLayerGUI(nullptr);
        GVSoundHooks::install(std::move(soundsBefore));
        GVSkillFactory::getInstance()->unregisterSkill("unlock_probe");
        GameSettings* settings = GameSettings::getInstance();
        settings->towersSettings = savedTowers;
        settings->tooltipSettings = savedTooltips;
        CardManager::getInstance()->load(savedCards);
        CardManager::getInstance()->setSettings(savedCardSettings);
        GameTutorialTowerSkill::getInstance()->reset();
        GVNotificationController::getInstance()->resetShownRecord();
        GVPlatform::setDeviceProfile(GVPlatform::Profile::Unset);
        GVPlatform::setupDeviceInfo();
        GameplayTest::TearDown();
        if (ownView) director->setOpenGLView(nullptr);
    }

    // A tower of a plain type with these skills, at `at` on the entities
    // layer, bought for `cost` gold.
    GVTower* build(const ValueVector& skills, Vec2 at = Vec2(500, 300), int cost = 70) {
        GVTower* tower = GVTowerFactory::getInstance()->createTower(
            "menu_test_tower", ValueMap{{"skills", Value(skills)}}, 0, 1, at, at - Vec2(0, 80));
        if (tower == nullptr) return nullptr;
        layer->addTowerUncounted(tower);
        tower->setGoldSpent(cost);
        return tower;
    }

    // Runs every action for `seconds` in frames of 1/60 s.
    void run(float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60.0f)
            director->getActionManager()->update(1.0f / 60.0f);
    }

    void send(engine::EventTouch::EventCode code, Vec2 at) {
        gameplay_test::sendTouch(director, finger, code, at);
    }
    void tapAt(Vec2 at, bool cancelled = false) {
        send(engine::EventTouch::EventCode::BEGAN, at);
        send(cancelled ? engine::EventTouch::EventCode::CANCELLED
                       : engine::EventTouch::EventCode::ENDED,
             at);
    }
    // The middle of a node, in world space.
    static Vec2 middleOf(const engine::Node* node) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
    }
    int played(const std::string& name) const {
        int count = 0;
        for (const std::string& sound : sounds) count += sound == name ? 1 : 0;
        return count;
    }

    GVLayerEntities* layer = nullptr;
    GVLayerGUI* gui = nullptr;
    GVLayerIngameGUI* ingame = nullptr;
    std::vector<std::string> sounds;
    // The game's own calls, put back at the end.
    GVSoundHooks::Calls soundsBefore;
    engine::Touch finger;
    bool ownView = false;
    ValueMap savedTowers;
    ValueMap savedTooltips;
    ValueMap savedCards;
    ValueMap savedCardSettings;
};

}  // namespace hud_test
