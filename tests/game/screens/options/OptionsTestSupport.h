#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "game/save/GameSave.h"
#include "game/screens/options/VLOptionsGeneral.h"
#include "game/services/AlertController.h"
#include "game/uikit/GVUtils.h"
#include "system/foundation/SourceTree.h"
#include "tests/game/screens/ScreensTestSupport.h"
#include "tests/support/TempDir.h"

namespace test {

inline ::testing::AssertionResult sameSize(const engine::Size& actual, const engine::Size& expected) {
    if (actual.equals(expected)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.width << " x " << actual.height << " instead of "
                                         << expected.width << " x " << expected.height;
}

// The options screens on plain frames, with a folder of settings files
// searched before the sample bundle, and touches that can wander off.
class OptionsTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        GameSave::getInstance()->resetForTesting();
        GVUtils::resetLocalization();
        // An alert another test left waiting would cover a map scene.
        AlertController::getInstance()->clearPendingAlert();
        engine::FileUtils::getInstance()->setSearchPaths(
            {settings.str(), fnd::sourceTreePath() + "/bundle/GV4/Sprites/HD/", fnd::sourceTreePath() + "/bundle/",
             fnd::sourceTreePath() + "/bundle/localization/", sheet.str()});
        std::vector<Frame> frames = {
            {"asst_settings_9patch.png", 0, 0, 128, 128},
            {"asst_settings_settings_barra01_appleArcade.png", 0, 0, 100, 43},
            {"asst_settings_settings_barra02_appleArcade.png", 0, 0, 120, 40},
            {"asst_settings_title_box.png", 0, 0, 113, 58},
            {"slot_alert_exit_button.png", 0, 0, 40, 40},
            {"slot_alert_exit_button_hover.png", 0, 0, 44, 44},
            // The two button styles differ in size, so a test can tell
            // which one a button shows.
            {"asst_settings_common_button_0001.png", 0, 0, 170, 80},
            {"asst_settings_common_button_0002.png", 0, 0, 172, 82},
            {"asst_settings_common_button_0003.png", 0, 0, 176, 86},
            {"asst_close_btn.png", 0, 0, 40, 40},
            {"asst_close_btn_hover.png", 0, 0, 40, 40},
            {"credits_logo.png", 0, 0, 100, 60},
        };
        for (int number = 1; number <= 32; ++number) {
            frames.push_back({GVUtils::formatString("settings_lenguages_button_text_00%02d.png", number),
                              0, 0, 100 + number, 20});
        }
        for (const Frame& frame : moreFrames()) frames.push_back(frame);
        addFrames(frames);
    }
    // Frames a test group needs beside the panels' own.
    virtual std::vector<Frame> moreFrames() const { return {}; }
    void TearDown() override {
        GameSave::getInstance()->resetForTesting();
        GVUtils::resetLocalization();
        ScreensTest::TearDown();
    }

    // A finger put down at one world point, moved to a second and lifted
    // there (the 2136 x 1200 frame's pixels, rows from the top).
    void drag(const engine::Vec2& from, const engine::Vec2& to) {
        intptr_t id = 1;
        float x = 0, y = 0;
        const auto toView = [&](const engine::Vec2& world) {
            const engine::Vec2 inView = director->convertToUI(world);
            x = inView.x * 2;
            y = inView.y * 2;
        };
        toView(from);
        director->getOpenGLView()->handleTouchesBegin(1, &id, &x, &y);
        toView(to);
        director->getOpenGLView()->handleTouchesMove(1, &id, &x, &y);
        director->getOpenGLView()->handleTouchesEnd(1, &id, &x, &y);
    }
    // An options menu over the running scene, and the screen `make` opens
    // from it (at z 5).
    template <typename Screen>
    Screen* openFromOptions(Screen* (*make)(VLOptionsGeneral*)) {
        owner = VLOptionsGeneral::create(nullptr, "main", nullptr);
        running()->addChild(owner);
        Screen* screen = make(owner);
        EXPECT_NE(screen, nullptr);
        if (screen == nullptr) return nullptr;
        running()->addChild(screen, 5);
        frame();
        return screen;
    }
    static engine::Vec2 worldCentre(engine::Node* node) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    }

    TempDir settings;
    VLOptionsGeneral* owner = nullptr;
};

}  // namespace test
