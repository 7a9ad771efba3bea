/*
 * Gives notification tests a stage whose shared state starts clear and is put back afterwards.
 * SetUp copies three settings maps, clears the singletons the tests touch and only then opens the
 * screen; TearDown closes the screen and the stage before it restores the maps. The helpers write
 * straight into the live GameSettings maps, so they need no cleanup of their own and work only
 * between SetUp and TearDown.
 */
#pragma once

#include <string>

#include "EndStageTestSupport.h"
#include "TapSupport.h"
#include "game/hud/GVNotificationController.h"
#include "game/settings/GameSettings.h"

namespace notification_test {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

inline ValueMap xy(float x, float y) { return ValueMap{{"x", Value(x)}, {"y", Value(y)}}; }

// A bare stage of "testland" 1 with the HUD, the sample art, and settings
// the test writes: units, tips and the panel layout. The announcement
// record, the pop-up flag and the save's pending flag start clear and are
// cleared again at the end.
class NotificationTest : public end_stage_test::EndStageTest {
protected:
    void SetUp() override {
        EndStageTest::SetUp();
        GameSettings* settings = GameSettings::getInstance();
        // Whole maps are copied, so the restore removes entries a test added and also brings back
        // those it overwrote.
        savedUnits = settings->unitsSettings;
        savedTooltips = settings->tooltipSettings;
        savedGui = settings->guiIngameSettings;
        clearRecord();
        screen.emplace(director);
    }
    void TearDown() override {
        // The settings go back only after the screen and the stage are gone, so whatever runs
        // while these close still finds the entries the test added.
        screen.reset();
        leave();
        clearRecord();
        GameSettings* settings = GameSettings::getInstance();
        settings->unitsSettings = savedUnits;
        settings->tooltipSettings = savedTooltips;
        settings->guiIngameSettings = savedGui;
        EndStageTest::TearDown();
    }
    // Runs at both ends of a test, so a test does not depend on how an earlier one left these
    // singletons.
    static void clearRecord() {
        GVNotificationController* controller = GVNotificationController::getInstance();
        controller->resetShownRecord();
        controller->clearButtons();
        controller->setTooltipOpen(false);
        controller->forgetTipsTable();
        GameSave::getInstance()->setSavePending(false);
    }
    // An enemy record with a button picture from the sample art.
    static void addEnemy(const std::string& key, const ValueMap& extra = {}) {
        ValueMap record{{"speed", Value(10)},
                        {"info", Value(ValueMap{{"display_name", Value("Grunt")},
                                                {"type", Value("enemy")}})},
                        {"notification", Value(ValueMap{{"button_image", Value("notification_grunt.png")},
                                                        {"polaroid_frame", Value(1)}})}};
        // Extras are written last and replace whole top-level keys: an extra "info" drops the
        // default display_name and type instead of merging with them.
        for (const auto& [name, value] : extra) record[name] = value;
        GameSettings::getInstance()->unitsSettings[key] = record;
    }
    static void addTip(const std::string& key) {
        // Overwrites any tip already stored under the key. The animation stands at (200, 100), the
        // middle of the 400 by 200 container.
        GameSettings::getInstance()->tooltipSettings[key] = ValueMap{
            {"button_image", Value("notification_tip_relocate_tower.png")},
            {"notification",
             Value(ValueMap{{"container", Value(ValueMap{{"image", Value("notification_tip_panel.png")},
                                                         {"width", Value(400)},
                                                         {"height", Value(200)}})},
                            {"close_position", Value(xy(20, 20))},
                            {"animation_file", Value("tip_relocate_tower")},
                            {"animation_file_game_controller", Value("tip_relocate_tower_controller")},
                            {"animation_position", Value(xy(200, 100))}})}};
    }
    // Optional so that it can be built after the base SetUp and destroyed before the base
    // TearDown.
    std::optional<gameplay_test::ScopedScreen> screen;
    ValueMap savedUnits, savedTooltips, savedGui;
};

}  // namespace notification_test
