/*
 * Checks how a button chooses, scales, greys and draws its images and title when it is normal,
 * pressed or disabled. Many tests switch the state with setHighlighted or setEnabled and then read
 * visibility, scale and state from the renderers; the drawing tests render a frame and compare
 * single pixels. Growth on a press is either set at once or driven by actions, and actions need a
 * running scene and time, which the fixture supplies on request. Other tests cover the size taken
 * from title, image or caller, the clamping of cap insets, and cloning.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ImageTestSupport.h"
#include "engine/2d/ActionManager.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/renderer/Texture2D.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/Scale9Sprite.h"

namespace {

using engine::Rect;
using engine::Size;
using engine::Vec2;
using engine::ui::Button;
using engine::ui::Scale9Sprite;
using render_test::near;
using render_test::Pixel;

const Pixel kBlack{0, 0, 0, 255};
const Pixel kRed{255, 0, 0, 255};
const Pixel kGreen{0, 255, 0, 255};
const Pixel kYellow{255, 255, 0, 255};
const Pixel kBlue{0, 0, 255, 255};
const Pixel kWhite{255, 255, 255, 255};
const Pixel kMagenta{255, 0, 255, 255};

// Gives the tests three 40 x 20 images, each in one colour, and a scene that exists only once a
// test has run actions.
class ButtonTest : public widget_test::ImageTest {
protected:
    void SetUp() override {
        ImageTest::SetUp();
        normal = plain("normal.png", 40, 20, kRed);
        pressed = plain("pressed.png", 40, 20, kGreen);
        disabled = plain("disabled.png", 40, 20, kBlue);
    }
    // Reverses the setup order: the scene leaves its running state before the base class tears
    // down. Tests that never call runActions have no scene to leave.
    void TearDown() override {
        if (scene != nullptr) scene->onExit();
        ImageTest::TearDown();
    }

    // Runs the button's actions: the scene makes it running.
    void runActions(Button* button, float seconds) {
        // Made on the first call and kept for the rest of the test, so a test that runs actions on
        // several buttons puts them all into one scene that is entered once.
        if (scene == nullptr) {
            scene = engine::Scene::create();
            scene->onEnter();
        }
        // A button that already has a parent stays where it is, which allows repeated calls for
        // the same button.
        if (button->getParent() == nullptr) scene->addChild(button);
        auto* actions = engine::Director::getInstance()->getActionManager();
        // Two steps: the first passes no time and lets newly started actions begin, the second
        // moves them on by the whole span.
        actions->update(0);
        actions->update(seconds);
    }

    // What plain returned for each image, passed to Button::create as the image name.
    std::string normal, pressed, disabled;
    // Null until runActions is first called; TearDown relies on that.
    engine::Scene* scene = nullptr;
};

// No actions are run in this test, so setHighlighted itself has to set the scale of 1.1 on image
// and title, and releasing has to set it back to 1.
TEST_F(ButtonTest, WithoutAPressedImageThePressZoomsImageAndTitleAtOnce) {
    Button* button = Button::create(normal);
    button->setTitleText("OK");
    Scale9Sprite* image = button->getRendererNormal();
    engine::Label* title = button->getTitleLabel();

    button->setHighlighted(true);
    EXPECT_FLOAT_EQ(image->getScaleX(), 1.1f);
    EXPECT_FLOAT_EQ(image->getScaleY(), 1.1f);
    EXPECT_FLOAT_EQ(title->getScaleX(), 1.1f);
    EXPECT_TRUE(image->isVisible());
    EXPECT_TRUE(button->getRendererClicked()->isVisible()) << "it holds no image";
    // The renderer node follows the state, not the picture: it is the clicked renderer even though
    // the normal image is the one to be seen.
    EXPECT_EQ(button->getRendererNode(), button->getRendererClicked());

    button->setHighlighted(false);
    EXPECT_FLOAT_EQ(image->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(title->getScaleY(), 1.0f);
    EXPECT_FALSE(button->getRendererClicked()->isVisible());

    // Again the node and the picture differ: the node is the disabled renderer, while the normal
    // image stays visible and is greyed. Enabling has to take the grey state back.
    button->setEnabled(false);
    EXPECT_EQ(image->getState(), Scale9Sprite::GRAY);
    EXPECT_TRUE(image->isVisible());
    EXPECT_EQ(button->getRendererNode(), button->getRendererDisabled());
    button->setEnabled(true);
    EXPECT_EQ(image->getState(), Scale9Sprite::NORMAL);
}

// With the pressed action off, the images are only swapped. With it on, the hidden normal image
// gets its 1.1 at once, while the visible pressed image starts at 1.0 and grows as its action
// runs.
TEST_F(ButtonTest, APressedImageIsSwappedInOrGrownByThePressedAction) {
    for (const bool action : {false, true}) {
        SCOPED_TRACE(action ? "pressed action on" : "pressed action off");
        // A new button for each round, so no scale or running action carries over from the round
        // before.
        Button* button = Button::create(normal, pressed);
        button->setTitleText("OK");
        button->setPressedActionEnabled(action);
        Scale9Sprite* normalImage = button->getRendererNormal();
        Scale9Sprite* pressedImage = button->getRendererClicked();

        button->setHighlighted(true);
        EXPECT_FALSE(normalImage->isVisible());
        EXPECT_TRUE(pressedImage->isVisible());
        EXPECT_FLOAT_EQ(normalImage->getScaleX(), action ? 1.1f : 1.0f);
        EXPECT_FLOAT_EQ(pressedImage->getScaleX(), 1.0f) << "an action grows it over time";
        // After 0.05 seconds the growth has to be complete. The title is checked only after this
        // step.
        runActions(button, 0.05f);
        EXPECT_FLOAT_EQ(pressedImage->getScaleX(), action ? 1.1f : 1.0f);
        EXPECT_FLOAT_EQ(button->getTitleLabel()->getScaleY(), action ? 1.1f : 1.0f);

        // No time passes between the release and the checks, so the scales have to return to 1
        // directly and not through another action.
        button->setHighlighted(false);
        EXPECT_TRUE(normalImage->isVisible());
        EXPECT_FALSE(pressedImage->isVisible());
        EXPECT_FLOAT_EQ(normalImage->getScaleX(), 1.0f);
        EXPECT_FLOAT_EQ(pressedImage->getScaleX(), 1.0f);
        EXPECT_FLOAT_EQ(button->getTitleLabel()->getScaleX(), 1.0f);
    }
}

TEST_F(ButtonTest, TheDisabledLookShowsTheDisabledImageOrGreysTheNormalOne) {
    // Expected look of a disabled button. normalState holds one of the Scale9Sprite state
    // constants and belongs to the normal renderer even when that one is hidden.
    struct Case {
        const char* name;
        std::string normalName, disabledName;
        bool normalShown, disabledShown;
        int32_t normalState;
    };
    const std::vector<Case> cases = {
        {"disabled image", normal, disabled, false, true, Scale9Sprite::NORMAL},
        {"normal image only", normal, "", true, false, Scale9Sprite::GRAY},
        {"no image", "", "", true, false, Scale9Sprite::NORMAL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Button* button = Button::create(c.normalName, "", c.disabledName);
        // Pressed first on purpose: disabling has to hide the clicked renderer and undo the zoom
        // of the press, hence the scale of 1 expected below in each case.
        button->setHighlighted(true);
        button->setEnabled(false);
        EXPECT_EQ(button->getRendererNormal()->isVisible(), c.normalShown);
        EXPECT_EQ(button->getRendererDisabled()->isVisible(), c.disabledShown);
        EXPECT_FALSE(button->getRendererClicked()->isVisible());
        EXPECT_EQ(button->getRendererNormal()->getState(), c.normalState);
        EXPECT_FLOAT_EQ(button->getRendererNormal()->getScaleX(), 1.0f);
    }
}

// Without an image the button takes the size of its label; with one it keeps the image size. In
// both cases the title is centred, so a 40 x 20 image puts it at (20, 10).
TEST_F(ButtonTest, TitlesSizeTheButtonThatHasNoImage) {
    Button* button = Button::create();
    button->setTitleText("");
    EXPECT_EQ(button->getTitleLabel(), nullptr) << "the same (empty) text creates nothing";

    button->setTitleText("Play");
    ASSERT_NE(button->getTitleLabel(), nullptr);
    // No font size was set, so 12 is the default.
    EXPECT_FLOAT_EQ(button->getTitleFontSize(), 12);
    const Size title = button->getTitleLabel()->getContentSize();
    ASSERT_GT(title.width, 0);
    EXPECT_TRUE(button->getContentSize().equals(title));
    EXPECT_EQ(button->getTitleLabel()->getPosition(), Vec2(title.width / 2, title.height / 2));

    Button* withImage = Button::create(normal);
    withImage->setTitleText("Play");
    EXPECT_TRUE(withImage->getContentSize().equals(Size(40, 20))) << "the image decides";
    EXPECT_EQ(withImage->getTitleLabel()->getPosition(), Vec2(20, 10));

    // The colour passed in has no alpha; the label has to end up fully opaque, with alpha 255.
    button->setTitleColor(engine::Color3B(1, 2, 3));
    const engine::Color4B colour = button->getTitleLabel()->getTextColor();
    EXPECT_TRUE(colour.r == 1 && colour.g == 2 && colour.b == 3 && colour.a == 255);
    // A name that matches no font file is taken as the name of a system font, and the label keeps
    // it unchanged.
    button->setTitleFontName("NoSuchFont");
    EXPECT_EQ(button->getTitleLabel()->getFontKind(), engine::Label::FontKind::SYSTEM_FONT);
    EXPECT_EQ(button->getTitleLabel()->getSystemFontName(), "NoSuchFont");
}

// Each axis is clamped by itself. A width of 50 does not fit into 40, so x moves to the middle,
// 20, and the width becomes 1, while y and height stay 5 and 10. A height of 30 in 20 likewise
// gives y 10 and height 1. An image without size yields an all-zero rectangle.
TEST(ClampCapInsetsTest, InsetsShrinkToTheImage) {
    struct Case {
        const char* name;
        Rect insets;
        Size image;
        Rect expected;
    };
    const std::vector<Case> cases = {
        {"fits", Rect(5, 5, 20, 10), Size(40, 20), Rect(5, 5, 20, 10)},
        {"too wide", Rect(5, 5, 50, 10), Size(40, 20), Rect(20, 5, 1, 10)},
        {"too high", Rect(5, 5, 20, 30), Size(40, 20), Rect(5, 10, 20, 1)},
        {"empty image", Rect(5, 5, 20, 10), Size(0, 0), Rect(0, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(engine::ui::clampCapInsets(c.insets, c.image).equals(c.expected));
    }
}

// Slicing and the renderer size exclude each other. Turning slices on stops the button from
// following its image, so 100 x 60 can be set; turning them off drops that size and returns to the
// image's 40 x 20.
TEST_F(ButtonTest, NineSliceDrawingTakesTheCustomSizeAndGivesItBack) {
    Button* button = Button::create(normal);
    // Clamping happens when the insets are set, so the value reads back as zero here, while the
    // same insets fit the 40 x 20 normal image and are kept.
    button->setCapInsetsPressedRenderer(Rect(5, 5, 10, 10));
    EXPECT_TRUE(button->getCapInsetsPressedRenderer().equals(Rect(0, 0, 0, 0)))
        << "no pressed image yet: clamped against a zero size";
    button->setCapInsetsNormalRenderer(Rect(5, 5, 10, 10));

    button->setScale9Enabled(true);
    EXPECT_FALSE(button->isUsingRendererSize());
    EXPECT_TRUE(button->getRendererNormal()->isScale9Enabled());
    EXPECT_TRUE(button->getRendererNormal()->getCapInsets().equals(Rect(5, 5, 10, 10)));
    button->setUseRendererSize(true);
    EXPECT_FALSE(button->isUsingRendererSize()) << "ignored while slices stretch";
    button->setContentSize(Size(100, 60));
    frame(button);  // fits the images before drawing
    EXPECT_TRUE(button->getRendererNormal()->getContentSize().equals(Size(100, 60)));

    button->setScale9Enabled(false);
    EXPECT_TRUE(button->isUsingRendererSize());
    EXPECT_TRUE(button->getContentSize().equals(Size(40, 20)));
}

// A 9 x 9 image cut in 3 x 3 blocks: corners, top and bottom edges, left
// and right edges, centre.
Pixel block(int x, int y, Pixel corner, Pixel horizontal, Pixel vertical, Pixel centre) {
    // Integer division maps 0..2 to block 0, 3..5 to block 1 and 6..8 to block 2. Pixel (4, 1) is
    // in the middle along x only, so it belongs to a horizontal edge.
    const bool midX = x / 3 == 1, midY = y / 3 == 1;
    if (midX && midY) return centre;
    if (midX) return horizontal;
    if (midY) return vertical;
    return corner;
}

// Corners keep their 3 x 3 pixels and the middle takes the rest of 24 x 18, which is 18 x 12. On
// screen the centre then covers x 7..24 and y 10..21, and the probes are placed by these ranges.
TEST_F(ButtonTest, AStretchedNineSliceButtonDrawsItsLooks) {
    const std::string normalFile = image(
        "n9.png", 9, 9, [](int x, int y) { return block(x, y, kRed, kGreen, kYellow, kBlue); });
    const std::string pressedFile = image("p9.png", 9, 9, [](int x, int y) {
        return block(x, y, kWhite, kYellow, kGreen, kMagenta);
    });
    Button* button = Button::create(normalFile, pressedFile);
    // Nearest-pixel sampling keeps the blocks sharp. With linear filtering, neighbouring colours
    // would blend where the image is stretched.
    button->getRendererNormal()->getTexture()->setAliasTexParameters();
    button->getRendererClicked()->getTexture()->setAliasTexParameters();
    // Comes before setContentSize because slicing takes the button off its image size.
    button->setScale9Enabled(true);
    button->setCapInsets(Rect(3, 3, 3, 3));
    button->setContentSize(Size(24, 18));
    button->setPosition(Vec2(16, 16));  // covers x 4..27, y 7..24

    // One screen position with the colour expected there in the normal and in the pressed look.
    struct Probe {
        int x, y;
        Pixel normal, pressed;
    };
    const std::vector<Probe> probes = {
        {5, 8, kRed, kWhite},       // bottom-left corner, kept at 3 x 3
        {26, 23, kRed, kWhite},     // top-right corner
        {16, 8, kGreen, kYellow},   // bottom edge, stretched along x
        {5, 16, kYellow, kGreen},   // left edge, stretched along y
        {16, 16, kBlue, kMagenta},  // centre, stretched both ways
        {3, 16, kBlack, kBlack},    // outside
        {16, 25, kBlack, kBlack},
    };
    // The same positions serve both looks, since a pressed image is swapped in without a zoom and
    // covers the same area.
    for (const bool highlighted : {false, true}) {
        button->setHighlighted(highlighted);
        const auto pixels = frame(button);
        for (const Probe& p : probes) {
            SCOPED_TRACE(testing::Message()
                         << (highlighted ? "pressed " : "normal ") << p.x << ", " << p.y);
            EXPECT_TRUE(near(at(pixels, p.x, p.y), highlighted ? p.pressed : p.normal));
        }
    }

    // The button has no disabled image, so the normal one is drawn in grey. Each grey is the
    // channel weight times 255: 0.0722 * 255 is about 18, and 0.2126 * 255 about 54.
    button->setHighlighted(false);
    button->setEnabled(false);
    const auto grey = frame(button);
    EXPECT_TRUE(near(at(grey, 16, 16), Pixel{18, 18, 18, 255}));  // 0.0722 of full blue
    EXPECT_TRUE(near(at(grey, 5, 8), Pixel{54, 54, 54, 255}));    // 0.2126 of full red
}

// Probes the pixels on both sides of the left edge, which moves from x 6 to x 5 when the width
// grows from 20 to 22 around the same centre.
TEST_F(ButtonTest, WithoutAPressedImageThePressedLookIsTheZoomedNormalImage) {
    Button* button = Button::create(plain("solid.png", 20, 10, kRed));
    button->setScale9Enabled(true);
    button->setContentSize(Size(20, 10));
    button->setPosition(Vec2(16, 16));  // covers x 6..25, y 11..20
    const auto normalLook = frame(button);
    EXPECT_TRUE(near(at(normalLook, 6, 16), kRed));
    EXPECT_TRUE(near(at(normalLook, 5, 16), kBlack));
    button->setHighlighted(true);  // 22 x 11: x 5..26
    const auto pressedLook = frame(button);
    EXPECT_TRUE(near(at(pressedLook, 5, 16), kRed));
    EXPECT_TRUE(near(at(pressedLook, 4, 16), kBlack));
}

// The source gets values that differ from a new button's, so a property that clone leaves out
// shows up. The insets fit the 40 x 20 image (2 + 30 and 2 + 10) and are not changed by clamping.
TEST_F(ButtonTest, AClonedButtonShowsTheSameImagesAndTitle) {
    Button* button = Button::create(normal, pressed);
    button->setScale9Enabled(true);
    button->setCapInsetsNormalRenderer(Rect(2, 2, 30, 10));
    button->setTitleText("Go");
    button->setTitleColor(engine::Color3B(9, 8, 7));
    button->setZoomScale(0.3f);
    button->setPressedActionEnabled(true);

    auto* copy = dynamic_cast<Button*>(button->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->isScale9Enabled());
    // Compares pointers: the copy uses the same texture object and does not load the image again.
    EXPECT_EQ(copy->getRendererNormal()->getTexture(), button->getRendererNormal()->getTexture());
    EXPECT_EQ(copy->getRendererClicked()->getTexture(), button->getRendererClicked()->getTexture());
    EXPECT_TRUE(copy->getCapInsetsNormalRenderer().equals(Rect(2, 2, 30, 10)));
    EXPECT_EQ(copy->getTitleText(), "Go");
    EXPECT_EQ(copy->getTitleColor(), engine::Color3B(9, 8, 7));
    EXPECT_FLOAT_EQ(copy->getZoomScale(), 0.3f);
    EXPECT_TRUE(copy->isPressedActionEnabled());
    EXPECT_TRUE(copy->isTouchEnabled());
}

}  // namespace
