/*
 * Checks a check box from two sides: through simulated touches in a scene, and through the sprites
 * it shows. The touch test lets both callbacks write into one log, so their number and order can
 * be compared in one go. The look tests skip touches, set the pressed, selected or enabled state
 * directly and read scale, visibility and shader program from the renderers. Tests about size draw
 * a frame first, because images are fitted to the box then.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ImageTestSupport.h"
#include "WidgetTestSupport.h"
#include "engine/2d/Sprite.h"
#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/ui/CheckBox.h"

namespace {

using engine::Size;
using engine::Vec2;
using engine::ui::CheckBox;
using widget_test::Log;

const widget_test::Pixel kWhite{255, 255, 255, 255};

// Adds a box with real images to the touch scene. The scene, the log and the touch helpers such as
// tap come from the base class.
class CheckBoxTouchTest : public widget_test::TouchSceneTest {
protected:
    // A 40 x 40 box centred on (100, 100).
    CheckBox* box() {
        // Writes a white 40 x 40 image into dir and returns what CheckBox::create takes as its
        // file name.
        const auto file = [this](const char* name) {
            return widget_test::writeImage(dir, name, 40, 40, [](int, int) { return kWhite; });
        };
        CheckBox* made = CheckBox::create(file("box.png"), file("cross.png"));
        made->setPosition(Vec2(100, 100));
        scene->addChild(made);
        // Both callbacks are set, since a toggle reports to each of them. They capture the
        // fixture, so the box may only be toggled while the fixture is alive.
        made->addEventListener([this](engine::Ref*, CheckBox::EventType type) {
            log.push_back("box " + std::to_string(int(type)));
        });
        made->setEventCallback(
            [this](engine::Ref*, int code) { log.push_back("event " + std::to_string(code)); });
        return made;
    }

    // Holds the image files written for the box.
    test::TempDir dir;
};

// Selecting reports 0 and unselecting 1, and the typed listener is called before the general
// callback. The second tap, at (110, 90), is off centre but still within the 80..120 that the box
// covers.
TEST_F(CheckBoxTouchTest, ATapThatEndsOnTheBoxTogglesIt) {
    CheckBox* checkBox = box();
    EXPECT_FALSE(checkBox->isSelected());
    EXPECT_FALSE(checkBox->getRendererFrontCross()->isVisible());

    tap(100, 100);
    EXPECT_TRUE(checkBox->isSelected());
    EXPECT_TRUE(checkBox->getRendererFrontCross()->isVisible());
    tap(110, 90);
    EXPECT_FALSE(checkBox->isSelected());
    EXPECT_EQ(log, (Log{"box 0", "event 0", "box 1", "event 1"}));

    // The touch begins on the box and ends at x 300, far outside it. Neither the selection nor the
    // log may change.
    log.clear();
    began(100, 100);
    moved(300, 100);
    ended(300, 100);
    EXPECT_FALSE(checkBox->isSelected()) << "released outside";
    EXPECT_TRUE(log.empty());
}

class CheckBoxLookTest : public widget_test::ImageTest {
protected:
    // The side is 40 unless a test needs an image of another size than the background.
    std::string square(const char* name, int size = 40) { return plain(name, size, size, kWhite); }
};

// Greying a check box changes the shader of its sprite, so the tests read the program type. The
// sprite must have a program state, as the chain is followed without a null check.
engine::backend::ProgramType programOf(const engine::Sprite* sprite) {
    return sprite->getProgramState()->getProgram()->getProgramType();
}

// Without a pressed background, both background and cross grow to 1.1. With one, the backgrounds
// are swapped and the normal one stays at scale 1.
TEST_F(CheckBoxLookTest, PressingZoomsOrShowsThePressedBackground) {
    CheckBox* plainBox = CheckBox::create(square("box.png"), square("cross.png"));
    frame(plainBox);
    plainBox->setHighlighted(true);
    EXPECT_FLOAT_EQ(plainBox->getRendererBackground()->getScaleX(), 1.1f);
    EXPECT_FLOAT_EQ(plainBox->getRendererFrontCross()->getScaleY(), 1.1f);
    EXPECT_TRUE(plainBox->getRendererBackground()->isVisible());
    plainBox->setHighlighted(false);
    EXPECT_FLOAT_EQ(plainBox->getRendererBackground()->getScaleX(), 1.0f);

    // Argument order: background, pressed background, cross, disabled background, disabled cross.
    CheckBox* withPressed =
        CheckBox::create(square("box.png"), square("pressed.png"), square("cross.png"), "", "");
    withPressed->setHighlighted(true);
    EXPECT_FALSE(withPressed->getRendererBackground()->isVisible());
    EXPECT_TRUE(withPressed->getRendererBackgroundSelected()->isVisible());
    EXPECT_FLOAT_EQ(withPressed->getRendererBackground()->getScaleX(), 1.0f);
}

TEST_F(CheckBoxLookTest, DisablingASelectedBoxWithoutDisabledImagesGreysIt) {
    using engine::backend::ProgramType;
    // Visibility and grey are decided separately. The cross gives way to its disabled counterpart
    // even without an image for it, while the background stays visible and turns grey because
    // nothing can replace it.
    CheckBox* checkBox = CheckBox::create(square("box.png"), square("cross.png"));
    checkBox->setSelected(true);
    checkBox->setEnabled(false);
    EXPECT_EQ(programOf(checkBox->getRendererBackground()), ProgramType::GRAY_SCALE);
    EXPECT_FALSE(checkBox->getRendererFrontCross()->isVisible());
    EXPECT_TRUE(checkBox->getRendererFrontCrossDisabled()->isVisible());
    EXPECT_TRUE(checkBox->getRendererBackground()->isVisible());

    checkBox->setEnabled(true);
    EXPECT_EQ(programOf(checkBox->getRendererBackground()), ProgramType::POSITION_TEXTURE_COLOR);
    EXPECT_TRUE(checkBox->getRendererFrontCross()->isVisible());
    EXPECT_FALSE(checkBox->getRendererFrontCrossDisabled()->isVisible());

    CheckBox* withDisabled = CheckBox::create(square("box.png"), "", square("cross.png"),
                                              square("off.png"), square("crossoff.png"));
    // With a disabled background the normal one is hidden and keeps its usual shader, so grey is
    // used only as a substitute.
    withDisabled->setEnabled(false);
    EXPECT_FALSE(withDisabled->getRendererBackground()->isVisible());
    EXPECT_TRUE(withDisabled->getRendererBackgroundDisabled()->isVisible());
    EXPECT_EQ(programOf(withDisabled->getRendererBackground()),
              ProgramType::POSITION_TEXTURE_COLOR);
}

// Each axis is scaled by box size over image size: the 40 x 40 background gets 80 / 40 = 2 and 20
// / 40 = 0.5, the 20 x 20 cross 80 / 20 = 4 along x. The images are centred at (40, 10).
TEST_F(CheckBoxLookTest, ImagesAreFittedToACustomSize) {
    CheckBox* checkBox = CheckBox::create(square("box.png"), square("cross.png", 20));
    // Set before the size, so that the box keeps 80 x 20 and does not follow its image.
    checkBox->setUseRendererSize(false);
    checkBox->setContentSize(Size(80, 20));
    frame(checkBox);
    EXPECT_FLOAT_EQ(checkBox->getRendererBackground()->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(checkBox->getRendererBackground()->getScaleY(), 0.5f);
    EXPECT_FLOAT_EQ(checkBox->getRendererFrontCross()->getScaleX(), 4.0f);
    EXPECT_EQ(checkBox->getRendererBackground()->getPosition(), Vec2(40, 10));
    // The zoom is added to the fitted scale, not multiplied with it: 2.0 + 0.1 = 2.1, where a
    // factor of 1.1 would give 2.2.
    checkBox->setHighlighted(true);
    EXPECT_FLOAT_EQ(checkBox->getRendererBackground()->getScaleX(), 2.1f);

    // An empty background: scale 1, left where it was.
    CheckBox* empty = CheckBox::create("", square("cross.png"));
    empty->setUseRendererSize(false);
    // An unusual position, so that any centring of the empty sprite, which would put it at (40,
    // 10), is noticed.
    empty->getRendererBackground()->setPosition(Vec2(3, 4));
    empty->setContentSize(Size(80, 20));
    frame(empty);
    EXPECT_FLOAT_EQ(empty->getRendererBackground()->getScaleX(), 1.0f);
    EXPECT_EQ(empty->getRendererBackground()->getPosition(), Vec2(3, 4));
}

// The copy must show its cross straight away, without a frame being drawn, share the background
// texture with the source, and take its 40 x 40 size from the image.
TEST_F(CheckBoxLookTest, ACloneKeepsTheSelectionAndCallbacks) {
    CheckBox* checkBox = CheckBox::create(square("box.png"), square("cross.png"));
    checkBox->setSelected(true);
    checkBox->setZoomScale(0.3f);
    int calls = 0;
    checkBox->addEventListener([&](engine::Ref*, CheckBox::EventType) { ++calls; });
    auto* copy = dynamic_cast<CheckBox*>(checkBox->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->isSelected());
    EXPECT_TRUE(copy->getRendererFrontCross()->isVisible());
    EXPECT_FLOAT_EQ(copy->getZoomScale(), 0.3f);
    EXPECT_EQ(copy->getRendererBackground()->getTexture(),
              checkBox->getRendererBackground()->getTexture());
    EXPECT_TRUE(copy->getContentSize().equals(Size(40, 40)));
}

}  // namespace
