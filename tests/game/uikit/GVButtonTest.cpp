/*
 * Checks how buttons and check boxes build their focus highlight, resize it, and react to touches
 * and mouse moves. The fixture writes a small sprite sheet to a temporary directory and loads it
 * into the shared frame cache, so the tests can name frames without bundled art; its teardown
 * empties that cache and the texture cache. Most tests walk a table of cases and build a fresh
 * widget under the fixture's root for each. Tests that send input first put that root into a
 * running scene.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/EventMouse.h"
#include "engine/renderer/TextureCache.h"
#include "engine/ui/Scale9Sprite.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVCheckbox.h"
#include "tests/engine/2d/SpriteSheetSupport.h"
#include "tests/game/uikit/FocusTestSupport.h"

namespace {

using engine::Rect;
using engine::Size;
using engine::Vec2;
using Source = engine::ui::Button::TextureSource;

// Frames of one white sheet: a 40 x 20 button, a 16 x 16 button highlight,
// 20 x 20 check-box images and a 10 x 10 check-box highlight.
struct Frame {
    const char* name;
    const char* rect;
    const char* size;
};
// The rectangles do not overlap and must stay inside the 64 x 64 picture that SetUp draws: the
// furthest edges are x = 50 and y = 60. Each size equals its rectangle's, so with a zero offset
// the frames count as untrimmed and a sprite's content size is the size given here.
const Frame kFrames[] = {
    {"btn_normal.png", "{{0,0},{40,20}}", "{40,20}"},
    {"btn_focus.png", "{{0,20},{16,16}}", "{16,16}"},
    {"box_bg.png", "{{0,40},{20,20}}", "{20,20}"},
    {"box_cross.png", "{{20,40},{20,20}}", "{20,20}"},
    {"box_focus.png", "{{40,40},{10,10}}", "{10,10}"},
};

class GVButtonTest : public test::FocusTest {
protected:
    void SetUp() override {
        test::FocusTest::SetUp();
        // Sprite frames need their texture, which needs the GPU.
        render_test::ensureGpu();
        // Four bytes a pixel, 64 × 64 × 4 = 16384 in all. The picture is one solid colour because
        // the tests measure sizes and never look at what is drawn.
        render_test::Bytes rows;
        for (int i = 0; i < 64 * 64; ++i) rows.insert(rows.end(), {255, 255, 255, 255});
        sheet.write("widgets.png", sprite_test::bytesToString(
                                       render_test::makePng(64, 64, 6 /* RGBA */, 8, rows)));
        std::vector<sprite_test::FrameXml> frames;
        for (const Frame& f : kFrames) {
            frames.emplace_back(
                f.name, sprite_test::key("frame", f.rect) + sprite_test::key("offset", "{0,0}") +
                            sprite_test::key("sourceSize", f.size) + "<key>rotated</key><false/>");
        }
        // The sheet names its texture by bare file name, so the picture has to lie in the same
        // directory and be written before the sheet is loaded below.
        const std::string plist = sheet.write(
            "widgets.plist",
            sprite_test::sheetXml(frames, "<key>format</key><integer>2</integer>" +
                                              sprite_test::key("textureFileName", "widgets.png")));
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist);
    }

    // The frame cache is a singleton and would carry these frames into the next test. The GPU is
    // waited for first, since a texture must not be released while submitted work may still read
    // it; the frames, which refer to the texture, go before the texture cache is emptied.
    void TearDown() override {
        test::FocusTest::TearDown();
        render_test::waitForGpu();
        engine::SpriteFrameCache::destroyInstance();
        director->getTextureCache()->removeAllTextures();
    }

    // A 40 x 20 button of sprite frames centred on (x, y) of the root.
    GVButton* button(const std::string& focusImage, float x = 300, float y = 300,
                     bool markerFromNormal = false, const std::string& normal = "btn_normal.png") {
        GVButton* made =
            GVButton::create(normal, "", "", focusImage, 3, Source::SPRITE_FRAME, markerFromNormal);
        made->setPosition(x, y);
        root->addChild(made);
        return made;
    }

    // A finger down and up at a world point of the running scene, sent as
    // the window sends it: twice as many pixels, rows from the top.
    void tap(float x, float y) {
        // Begin and end carry the same id, which makes them one finger's touch. The counts of 1
        // let the addresses of single variables stand in for arrays.
        intptr_t id = 1;
        const engine::Vec2 inView = director->convertToUI(engine::Vec2(x, y));
        float wx = inView.x * 2;
        float wy = inView.y * 2;
        director->getOpenGLView()->handleTouchesBegin(1, &id, &wx, &wy);
        director->getOpenGLView()->handleTouchesEnd(1, &id, &wx, &wy);
    }

    void mouseMove(float x, float y) {
        // Unlike tap, this hands the position straight to the dispatcher, with no flip of the rows
        // and no doubling to pixels.
        engine::EventMouse move(engine::EventMouse::MouseEventType::MOUSE_MOVE);
        move.setCursorPosition(x, y);
        director->getEventDispatcher()->dispatchEvent(&move);
    }

    // A fixture's members are destroyed after TearDown, so this directory object outlives the
    // cached frames and textures read from its files.
    test::TempDir sheet;
};

TEST_F(GVButtonTest, HighlightComesFromTheNormalImageOrANineSliceBackground) {
    struct Case {
        const char* name;
        std::string normal;
        std::string focusImage;
        bool markerFromNormal;
        bool hasHighlight;
        bool nineSlice;
    };
    // Without a focus image there is no highlight, even when the marker flag is set. With one, the
    // flag picks a copy of the normal image, but an empty normal image leaves nothing to copy and
    // the nine-slice background is used instead.
    const Case cases[] = {
        {"no focus image", "btn_normal.png", "", true, false, false},
        {"marker from the normal image", "btn_normal.png", "btn_focus.png", true, true, false},
        {"nine-slice background", "btn_normal.png", "btn_focus.png", false, true, true},
        {"no normal image to copy", "", "btn_focus.png", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVButton* made = button(c.focusImage, 300, 300, c.markerFromNormal, c.normal);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->getDescription(), "GVButton");
        EXPECT_TRUE(made->isBackgroundFitsSize());
        EXPECT_TRUE(made->isCascadeOpacityEnabled());
        engine::Sprite* highlight = made->getFocusSprite();
        EXPECT_EQ(highlight != nullptr, c.hasHighlight);
        EXPECT_EQ(made->getFocusBackground() != nullptr, c.nineSlice);
        if (highlight == nullptr) continue;
        EXPECT_EQ(highlight->getParent(), made);
        // The same number that the button helper passes to create.
        EXPECT_EQ(highlight->getLocalZOrder(), 3);
        EXPECT_FALSE(highlight->isVisible());
        if (c.nineSlice) {
            EXPECT_EQ(highlight, made->getFocusBackground());
            EXPECT_TRUE(highlight->getContentSize().equals(Size(16, 16)));
        } else {
            // The normal image grown around the button: 30 points across,
            // m = 30, k = 1.15 + 35 × 0.05 / 25 = 1.22, growth 6.6 points.
            EXPECT_EQ(highlight->getName(), "focus_mode_marker");
            // The growth of 6.6 points is added to both sides rather than scaled with them, which
            // gives an even rim of 3.3 points all round. The two factors therefore differ: 46.6 /
            // 40 = 1.165 across and 26.6 / 20 = 1.33 down.
            EXPECT_NEAR(highlight->getScaleX(), 46.6f / 40.0f, 1e-4);
            EXPECT_NEAR(highlight->getScaleY(), 26.6f / 20.0f, 1e-4);
        }
    }
}

TEST_F(GVButtonTest, NineSliceBackgroundFollowsTheButtonsSizeAndInsets) {
    for (bool fits : {true, false}) {
        SCOPED_TRACE(fits ? "fits the size" : "keeps its size");
        GVButton* made = button("btn_focus.png");
        // The button has to take the size set below instead of its image's 40 x 20; the expected
        // centre (50, 30) is half of 100 x 60.
        made->setUseRendererSize(false);
        made->setBackgroundFitsSize(fits);
        engine::ui::Scale9Sprite* background = made->getFocusBackground();
        // Copied before the resize, as the case that keeps its size compares against it. The
        // background is still 16 x 16 here, although fitting is on by default.
        const Size before = background->getContentSize();
        made->setContentSize(Size(100, 60));
        EXPECT_TRUE(background->getContentSize().equals(fits ? Size(100, 60) : before));
        EXPECT_EQ(background->getPosition(), Vec2(50, 30));
    }
    GVButton* made = button("btn_focus.png");
    // The 8 x 6 centre starting at (4, 4) ends at (12, 10), inside both the 40 x 20 normal image
    // and the 16 x 16 background, so one rectangle suits both.
    made->setCapInsets(Rect(4, 4, 8, 6));
    EXPECT_TRUE(
        made->getFocusBackground()->getCapInsets().equals(made->getCapInsetsNormalRenderer()));
    EXPECT_TRUE(made->getCapInsetsNormalRenderer().equals(Rect(4, 4, 8, 6)));
}

TEST_F(GVButtonTest, HitAreaReplacesTheImageForTouches) {
    runRootInScene();
    struct Case {
        const char* name;
        Rect hitArea;
        Vec2 tapAt;
        bool clicked;
    };
    // The button covers (280, 290) to (320, 310).
    const Case cases[] = {
        {"image, no hit area", Rect(), {315, 305}, true},
        {"beside the image, no hit area", Rect(), {200, 300}, false},
        {"inside a small hit area", Rect(0, 0, 10, 10), {285, 295}, true},
        {"image outside a small hit area", Rect(0, 0, 10, 10), {315, 305}, false},
        {"outside the image, inside a large hit area",
         Rect(-100, -100, 240, 220),
         {200, 300},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVButton* made = button("");
        made->setHitArea(c.hitArea);
        bool clicked = false;
        made->addClickEventListener([&clicked](engine::Ref*) { clicked = true; });
        tap(c.tapAt.x, c.tapAt.y);
        EXPECT_EQ(clicked, c.clicked);
        // The listener holds a reference to this round's local flag, and the next button stands on
        // the same spot. Removing this one keeps a later tap from reaching it.
        made->removeFromParent();
    }
}

TEST_F(GVButtonTest, MouseOverTheHighlightFocusesTheButton) {
    runRootInScene();
    controller->setRootView(root, nullptr, false);
    struct Case {
        const char* name;
        std::string focusImage;
        bool hoverDisabled;
        bool focused;
    };
    const Case cases[] = {
        {"with a highlight", "btn_focus.png", false, true},
        {"without a highlight nothing listens", "", false, false},
        {"hover turned off", "btn_focus.png", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The highlight made from the normal image covers the button.
        GVButton* made = button(c.focusImage, 300, 300, true);
        // Set before the move, because focus is decided while the event is dispatched.
        made->setHoverBlocked(c.hoverDisabled);
        mouseMove(300, 300);
        EXPECT_EQ(GVFocus::getFocused() == made, c.focused);
        if (c.focused) {
            EXPECT_TRUE(made->getFocusSprite()->isVisible());
        }
        made->removeFromParent();
    }
}

TEST_F(GVButtonTest, CheckboxMarkerIsItsFocusImageOrItsBackgroundEnlarged) {
    struct Case {
        const char* name;
        std::string focusImage;
        Size markerImage;
        // For the 10 x 10 image the distance is 65 - 10 = 55, so the scale is 1.2 + 0.11 = 1.31;
        // for the 20 x 20 background it is 45, giving 1.29. Smaller images are enlarged by a
        // larger factor.
        float scale;  // 1.2 raised by the sizes' distance below 65 points
    };
    const Case cases[] = {
        {"focus image", "box_focus.png", Size(10, 10), 1.2f + 55 * 0.05f / 25},
        {"background instead", "", Size(20, 20), 1.2f + 45 * 0.05f / 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVCheckbox* box =
            GVCheckbox::create("box_bg.png", "", "box_cross.png", "", "", c.focusImage);
        ASSERT_NE(box, nullptr);
        root->addChild(box);
        EXPECT_EQ(box->getDescription(), "GVCheckbox");
        engine::Sprite* marker = box->getMarkerSprite();
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(box->getFocusSprite(), marker);
        EXPECT_EQ(marker->getParent(), box);
        // Below zero, so the marker is drawn behind the box, where a button's highlight lies in
        // front.
        EXPECT_EQ(marker->getLocalZOrder(), -1);
        EXPECT_FALSE(marker->isVisible());
        // Enlarging works through the scale alone; the content size stays that of the image, which
        // shows which of the two images was used.
        EXPECT_TRUE(marker->getContentSize().equals(c.markerImage));
        EXPECT_NEAR(marker->getScaleX(), c.scale, 1e-4);
        EXPECT_NEAR(marker->getScaleY(), c.scale, 1e-4);
    }
}

}  // namespace
