#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/base/EventKeyboard.h"
#include "game/uikit/GVButton.h"
#include "tests/support/VirtualPad.h"
#include "tests/game/uikit/FocusTestSupport.h"

namespace {

// The whole path from an SDL virtual game controller and keyboard events to a
// focus move and a press of a game button: SDL -> platform controller ->
// engine controller events -> the controller's listeners -> bindings -> the
// button's click callback.
class GVFocusSdlTest : public test::FocusTest {
protected:
    void TearDown() override {
        pad.detach();
        test::FocusTest::TearDown();
    }

    void key(engine::EventKeyboard::KeyCode code, bool down) {
        engine::EventKeyboard event(code, down);
        director->getEventDispatcher()->dispatchEvent(&event);
    }

    GVButton* addButton(float x, float y, const std::string& name) {
        GVButton* made =
            GVButton::create("", "", "", "", 0, engine::ui::Button::TextureSource::FILE);
        made->setPosition(x, y);
        made->setName(name);
        root->addChild(made);
        return made;
    }

    test::VirtualPad pad;
};

TEST_F(GVFocusSdlTest, ControllerAndKeysMoveTheFocusAndPressTheButton) {
    GVButton* play = addButton(0, 0, "play");
    GVButton* options = addButton(200, 0, "options");
    std::string pressed;
    for (GVButton* button : {play, options}) {
        button->addClickEventListener([&pressed](engine::Ref* clicked) {
            pressed += static_cast<GVButton*>(clicked)->getName() + ";";
        });
    }
    controller->setRootView(root, play, true);
    step(1.0 / 60);  // attaches the input listeners
    ASSERT_TRUE(controller->isInputListenersAttached());
    ASSERT_TRUE(pad.attach()) << test::VirtualPad::error();
    ASSERT_TRUE(controller->isGameControllerConnected());

    pad.press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_EQ(GVFocus::getFocused(), options);
    pad.press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(pressed, "options;");
    EXPECT_EQ(controller->getInputMode(), GVFocusController::kInputController);

    key(engine::EventKeyboard::KEY_ARROW_LEFT, true);
    key(engine::EventKeyboard::KEY_ARROW_LEFT, false);
    EXPECT_EQ(GVFocus::getFocused(), play);
    key(engine::EventKeyboard::KEY_RETURN, true);
    key(engine::EventKeyboard::KEY_RETURN, false);
    EXPECT_EQ(pressed, "options;play;");
    EXPECT_EQ(controller->getInputMode(), GVFocusController::kInputKeyboard);

    // The left stick, polled by the update.
    pad.setAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    step(1.0 / 60);
    EXPECT_EQ(GVFocus::getFocused(), options);
}

}  // namespace
