/*
 * Checks how a nine-slice sprite turns a cap rectangle into four insets and a centre rectangle,
 * whether its image comes from a file, a sprite frame or another sprite's texture. Cap insets are
 * measured on the untrimmed picture, the centre rectangle on the part the texture really holds, so
 * the two agree until a frame is trimmed. The tests write plain images to disk, build sprites on
 * them and read back geometry, render mode or shader program, without comparing pixels. Textures
 * go through the director's cache, so one prepared there under a path is the one a later load of
 * that path uses.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ImageTestSupport.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/ui/Scale9Sprite.h"

namespace {

using engine::Rect;
using engine::Size;
using engine::Sprite;
using engine::ui::Scale9Sprite;

testing::AssertionResult sameRect(const Rect& actual, const Rect& expected) {
    const float e = 1e-4f;
    if (std::abs(actual.origin.x - expected.origin.x) < e &&
        std::abs(actual.origin.y - expected.origin.y) < e &&
        std::abs(actual.size.width - expected.size.width) < e &&
        std::abs(actual.size.height - expected.size.height) < e) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << "(" << actual.origin.x << ", " << actual.origin.y << ", " << actual.size.width << ", "
           << actual.size.height << ") instead of (" << expected.origin.x << ", "
           << expected.origin.y << ", " << expected.size.width << ", " << expected.size.height
           << ")";
}

// Follows the sprite's program state to its shader program, so a test can tell the variants apart
// without drawing. No pointer on the way is checked: the sprite must already have its program
// state.
engine::backend::ProgramType programOf(const Sprite* sprite) {
    return sprite->getProgramState()->getProgram()->getProgramType();
}

class Scale9SpriteTest : public widget_test::ImageTest {
protected:
    // The rectangle is the stretchable centre (x, y, width, height), not four border widths, and
    // Rect::ZERO asks for thirds. A failed load is recorded with EXPECT_TRUE, as the ASSERT macros
    // return no value and cannot stand in a function that returns one; the test then goes on with
    // the sprite.
    Scale9Sprite* fromFile(const std::string& file, const Rect& insets) {
        Scale9Sprite* sprite = Scale9Sprite::create();
        EXPECT_TRUE(sprite->initWithFile(insets, file));
        return sprite;
    }
};

// An origin outside the image falls back to 0, while a size that overruns the far edge shrinks to
// 1. So x 10 with width 200 on a 90 wide image leaves 90 - 10 - 1 = 79 on the right, and an origin
// of (100, 40) with size 20 x 10 leaves 90 - 20 = 70 and 30 - 10 = 20.
TEST_F(Scale9SpriteTest, InsetsAreKeptOnTheUntrimmedImageAndClamped) {
    const std::string file = plain("wide.png", 90, 30, {255, 255, 255, 255});
    struct Case {
        const char* name;
        Rect given;
        float left, top, right, bottom;
    };
    // The axes are clamped separately: in the too wide case the height of 5 survives, giving 30 -
    // 10 - 5 = 15 at the bottom, and in the too high case the width of 20 does, giving 90 - 10 -
    // 20 = 60 on the right.
    const std::vector<Case> cases = {
        {"zero: the middle third", Rect::ZERO, 30, 10, 30, 10},
        {"fitting", Rect(5, 4, 70, 20), 5, 4, 15, 6},
        {"too wide", Rect(10, 10, 200, 5), 10, 10, 79, 15},
        {"origin beyond the image", Rect(100, 40, 20, 10), 0, 0, 70, 20},
        {"too high", Rect(10, 2, 20, 31), 10, 2, 60, 27},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scale9Sprite* sprite = fromFile(file, c.given);
        EXPECT_FLOAT_EQ(sprite->getInsetLeft(), c.left);
        EXPECT_FLOAT_EQ(sprite->getInsetTop(), c.top);
        EXPECT_FLOAT_EQ(sprite->getInsetRight(), c.right);
        EXPECT_FLOAT_EQ(sprite->getInsetBottom(), c.bottom);
        // The cap rectangle read back is the clamped one, rebuilt from the insets, not the one
        // that was given.
        EXPECT_TRUE(sameRect(sprite->getCapInsets(),
                             Rect(c.left, c.top, 90 - c.left - c.right, 30 - c.top - c.bottom)));
        // Nothing is trimmed off this image, so the centre on the texture needs no shift from the
        // cap insets.
        EXPECT_TRUE(sameRect(sprite->getCenterRect(), sprite->getCapInsets()));
        EXPECT_EQ(sprite->getRenderMode(), Sprite::RenderMode::SLICE9);
    }
}

// With zero insets the thirds are taken of the 90 x 30 picture, not of the 60 x 20 part in the
// texture. The left inset is 30, and as the trimmed part starts 20 into the picture, the centre
// starts at 30 - 20 = 10 on it. Vertically the centre runs from 3 to 13, which leaves 7 of the 20
// rows on its other side.
TEST_F(Scale9SpriteTest, InsetsOfATrimmedFrameMoveOntoTheTrimmedRectangle) {
    const std::string file = plain("sheet.png", 64, 32, {255, 255, 255, 255});
    engine::Texture2D* texture = engine::Director::getInstance()->getTextureCache()->addImage(file);
    ASSERT_NE(texture, nullptr);
    // 60 x 20 shown of a 90 x 30 picture, its centre moved by (5, -2).
    auto* frame = engine::SpriteFrame::createWithTexture(texture, Rect(0, 0, 60, 20), false,
                                                         engine::Vec2(5, -2), Size(90, 30));
    Scale9Sprite* sprite = Scale9Sprite::create();
    ASSERT_TRUE(sprite->initWithSpriteFrame(frame, Rect::ZERO));
    EXPECT_FLOAT_EQ(sprite->getInsetLeft(), 30);
    // Left edge at 15 + 5 on the picture, top edge at 5 - 2.
    EXPECT_TRUE(sameRect(sprite->getCenterRect(), Rect(10, 3, 30, 10)));
}

// A nine-patch carries its own insets, so those passed at loading are ignored. Its border is cut
// off first: the 20 x 20 image shows 18 x 18, and the right inset is counted on that, 18 - 4 - 10
// = 4.
TEST_F(Scale9SpriteTest, NinePatchInsetsReplaceTheGivenOnesAndTrimTheBorder) {
    const std::string file = plain("patch.png", 20, 20, {255, 255, 255, 255});
    engine::Texture2D* texture = engine::Director::getInstance()->getTextureCache()->addImage(file);
    ASSERT_NE(texture, nullptr);
    // A null frame registers the insets for the texture as a whole. This has to come before the
    // sprite is loaded, because loading is where the sprite finds out that it has a nine-patch.
    texture->addSpriteFrameCapInset(nullptr, Rect(4, 4, 10, 10));
    Scale9Sprite* sprite = fromFile(file, Rect(1, 1, 1, 1));
    EXPECT_TRUE(sprite->isNinePatch());
    EXPECT_TRUE(sameRect(sprite->getTextureRect(), Rect(1.3f, 1.3f, 18, 18)));
    EXPECT_TRUE(sameRect(sprite->getCapInsets(), Rect(4, 4, 10, 10)));
    EXPECT_FLOAT_EQ(sprite->getInsetRight(), 4);

    sprite->setCapInsets(Rect(2, 2, 2, 2));  // set later, the insets do apply
    EXPECT_TRUE(sameRect(sprite->getCapInsets(), Rect(2, 2, 2, 2)));
}

// Changing the insets in simple mode must not bring slicing back. They are still stored and
// readable, 90 - 10 - 20 = 60 on the right, and take effect on the centre rectangle once the mode
// returns to SLICE.
TEST_F(Scale9SpriteTest, SimpleModeStoresInsetsThatSliceModeApplies) {
    Scale9Sprite* sprite = fromFile(plain("wide.png", 90, 30, {255, 255, 255, 255}), Rect::ZERO);
    sprite->setSliceMode(Scale9Sprite::SIMPLE);
    EXPECT_EQ(sprite->getRenderMode(), Sprite::RenderMode::QUAD);
    sprite->setCapInsets(Rect(10, 5, 20, 10));
    EXPECT_EQ(sprite->getRenderMode(), Sprite::RenderMode::QUAD);
    EXPECT_FLOAT_EQ(sprite->getInsetRight(), 60);
    sprite->setSliceMode(Scale9Sprite::SLICE);
    EXPECT_EQ(sprite->getRenderMode(), Sprite::RenderMode::SLICE9);
    EXPECT_TRUE(sameRect(sprite->getCenterRect(), Rect(10, 5, 20, 10)));

    // Switching nine-slice drawing off also leaves slice mode, so both the stretch flag and the
    // render mode have to follow.
    sprite->setScale9Enabled(false);
    EXPECT_FALSE(sprite->isStretchEnabled());
    EXPECT_EQ(sprite->getRenderMode(), Sprite::RenderMode::QUAD);
}

// Setting a state the sprite already has must keep the program state object, which is why pointers
// are compared and not just program types. A new object for each call would drop whatever had been
// set on the old one.
TEST_F(Scale9SpriteTest, TheGreyStateSwitchesTheProgramOnce) {
    using engine::backend::ProgramType;
    Scale9Sprite* sprite = fromFile(plain("wide.png", 90, 30, {255, 255, 255, 255}), Rect::ZERO);
    const auto* before = sprite->getProgramState();
    sprite->setState(Scale9Sprite::GRAY);
    const auto* grey = sprite->getProgramState();
    EXPECT_NE(grey, before);
    EXPECT_EQ(programOf(sprite), ProgramType::GRAY_SCALE);
    sprite->setState(Scale9Sprite::GRAY);
    EXPECT_EQ(sprite->getProgramState(), grey);
    sprite->setState(Scale9Sprite::NORMAL);
    EXPECT_EQ(programOf(sprite), ProgramType::POSITION_TEXTURE_COLOR);
    // A number that is neither NORMAL nor GRAY is kept as the state, yet the sprite goes on
    // drawing with the normal program.
    sprite->setState(7);
    EXPECT_EQ(sprite->getState(), 7);
    EXPECT_EQ(programOf(sprite), ProgramType::POSITION_TEXTURE_COLOR);

    // A texture with its alpha apart takes the separate-alpha variants.
    Scale9Sprite* split = fromFile(plain("split.png", 8, 8, {255, 255, 255, 255}), Rect::ZERO);
    auto* cache = engine::Director::getInstance()->getTextureCache();
    split->getTexture()->setAlphaTexture(
        cache->addImage(plain("alpha.png", 8, 8, {255, 0, 0, 255})));
    // The program is checked only after a state change that follows the alpha texture, since the
    // choice between plain and separate-alpha variants depends on the texture as well as on the
    // state.
    split->setState(Scale9Sprite::GRAY);
    EXPECT_EQ(programOf(split), ProgramType::SEPARATE_ALPHA_GRAY);
    split->setState(Scale9Sprite::NORMAL);
    EXPECT_EQ(programOf(split), ProgramType::SEPARATE_ALPHA);
}

// The target starts without an image, so what it shows afterwards comes from the copy alone. The
// content size differs from the 90 x 30 image on purpose: a copy that merely took over the texture
// would end up with the image's own size.
TEST_F(Scale9SpriteTest, ACopyShowsTheSameImageTheSameWay) {
    Scale9Sprite* source =
        fromFile(plain("wide.png", 90, 30, {255, 255, 255, 255}), Rect(10, 5, 20, 10));
    source->setContentSize(Size(200, 60));
    source->setColor(engine::Color3B(10, 20, 30));
    Scale9Sprite* target = Scale9Sprite::create();
    source->copyInto(target);
    EXPECT_EQ(target->getTexture(), source->getTexture());
    EXPECT_TRUE(sameRect(target->getCapInsets(), Rect(10, 5, 20, 10)));
    EXPECT_TRUE(target->getContentSize().equals(Size(200, 60)));
    EXPECT_EQ(target->getColor(), engine::Color3B(10, 20, 30));
    EXPECT_EQ(target->getRenderMode(), Sprite::RenderMode::SLICE9);
}

// Runs the initWithSprite overloads through one table. The rectangle picks a part of the source's
// texture, insets count from that part's edges and not from the texture's, and a zero rectangle
// stands for the whole texture.
TEST_F(Scale9SpriteTest, BuiltFromAnotherSpritesTextureWithInsetsOnTheGivenPart) {
    Sprite* source = Sprite::create(plain("sheet.png", 90, 30, {255, 255, 255, 255}));
    ASSERT_NE(source, nullptr);
    // The insets in the table are symmetric, with left equal to right and top equal to bottom. The
    // cap check below relies on that, so a case with uneven insets would need fields of its own.
    struct Case {
        const char* name;
        std::function<bool(Scale9Sprite*)> build;
        Rect textureRect;
        bool rotated;
        Size untrimmed;
        float left;
        Rect centre;
    };
    // The rotated part is given in its upright size, 30 x 60: it is taller than the 30 high
    // texture and fits only when lying on its side. Its insets and centre are in upright
    // coordinates too.
    const std::vector<Case> cases = {
        {"part, not rotated",
         [&](Scale9Sprite* s) { return s->initWithSprite(source, Rect(0, 0, 60, 30), Rect::ZERO); },
         Rect(0, 0, 60, 30), false, Size(60, 30), 20, Rect(20, 10, 20, 10)},
        {"part, rotated",
         [&](Scale9Sprite* s) {
             return s->initWithSprite(source, Rect(0, 0, 30, 60), true, Rect(5, 5, 20, 50));
         },
         Rect(0, 0, 30, 60), true, Size(30, 60), 5, Rect(5, 5, 20, 50)},
        {"zero rectangle: the whole texture",
         [&](Scale9Sprite* s) { return s->initWithSprite(source, Rect::ZERO, Rect::ZERO); },
         Rect(0, 0, 90, 30), false, Size(90, 30), 30, Rect(30, 10, 30, 10)},
        // 60 x 20 shown of a 90 x 30 picture, its centre moved by (5, -2).
        {"trimmed part",
         [&](Scale9Sprite* s) {
             return s->initWithSprite(source, Rect(0, 0, 60, 20), false, engine::Vec2(5, -2),
                                      Size(90, 30), Rect::ZERO);
         },
         Rect(0, 0, 60, 20), false, Size(90, 30), 30, Rect(10, 3, 30, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scale9Sprite* sprite = Scale9Sprite::create();
        ASSERT_TRUE(c.build(sprite));
        EXPECT_EQ(sprite->getTexture(), source->getTexture());
        EXPECT_TRUE(sameRect(sprite->getTextureRect(), c.textureRect));
        EXPECT_EQ(sprite->isTextureRectRotated(), c.rotated);
        // The top inset is read from the sprite itself, so this line only proves that the vertical
        // values fit together. Their actual size is pinned by the centre rectangle further down.
        EXPECT_TRUE(sameRect(sprite->getCapInsets(),
                             Rect(c.left, sprite->getInsetTop(), c.untrimmed.width - 2 * c.left,
                                  c.untrimmed.height - 2 * sprite->getInsetTop())));
        EXPECT_FLOAT_EQ(sprite->getInsetLeft(), c.left);
        EXPECT_TRUE(sameRect(sprite->getCenterRect(), c.centre));
        // The sprite draws itself, with no inner node, so it has to hand itself out here.
        EXPECT_EQ(sprite->getSpriteNode(), sprite);
    }

    // Without a sprite it keeps no texture but takes the rectangle and insets.
    Scale9Sprite* empty = Scale9Sprite::create();
    ASSERT_TRUE(empty->initWithSprite(nullptr, Rect(0, 0, 12, 6), false, Rect(3, 1, 6, 4)));
    EXPECT_TRUE(sameRect(empty->getCapInsets(), Rect(3, 1, 6, 4)));
    EXPECT_FLOAT_EQ(empty->getInsetRight(), 3);
}

// Both forms of updateWithSprite must drop the old insets of (10, 5, 20, 10) together with the old
// image. Zero insets then mean thirds of the new picture, 40 / 3 from the left, and not that the
// previous ones stay.
TEST_F(Scale9SpriteTest, UpdatingTheImageAppliesTheNewInsets) {
    Sprite* other = Sprite::create(plain("other.png", 40, 20, {255, 255, 255, 255}));
    ASSERT_NE(other, nullptr);
    Scale9Sprite* sprite =
        fromFile(plain("wide.png", 90, 30, {255, 255, 255, 255}), Rect(10, 5, 20, 10));

    EXPECT_TRUE(sprite->updateWithSprite(other, Rect(0, 0, 40, 20), false, Rect(4, 4, 32, 12)));
    EXPECT_EQ(sprite->getTexture(), other->getTexture());
    EXPECT_TRUE(sameRect(sprite->getCenterRect(), Rect(4, 4, 32, 12)));

    EXPECT_TRUE(sprite->updateWithSprite(other, Rect(0, 0, 40, 20), false, engine::Vec2(0, 0),
                                         Size(40, 20), Rect::ZERO));
    EXPECT_FLOAT_EQ(sprite->getInsetLeft(), 40.0f / 3);

    // A frame set with insets replaces the image and takes those insets.
    Scale9Sprite* fromFrame = fromFile(plain("third.png", 30, 30, {0, 0, 0, 255}), Rect::ZERO);
    // The frame is the 40 x 20 one taken from the other sprite, so the far insets are 40 - 2 - 30
    // = 8 and 20 - 3 - 10 = 7. Counted on the 30 x 30 image being replaced they would come out
    // wrong.
    fromFrame->setSpriteFrame(sprite->getSpriteFrame(), Rect(2, 3, 30, 10));
    EXPECT_EQ(fromFrame->getTexture(), other->getTexture());
    EXPECT_FLOAT_EQ(fromFrame->getInsetRight(), 8);
    EXPECT_FLOAT_EQ(fromFrame->getInsetBottom(), 7);
    EXPECT_TRUE(sameRect(fromFrame->getCenterRect(), Rect(2, 3, 30, 10)));
}

// Callers have to check for null, with or without insets: a name not found gives no sprite at all,
// not an empty one.
TEST_F(Scale9SpriteTest, AnUnknownFrameNameGivesNoSprite) {
    EXPECT_EQ(Scale9Sprite::createWithSpriteFrameName("missing.png"), nullptr);
    EXPECT_EQ(Scale9Sprite::createWithSpriteFrameName("missing.png", Rect(1, 1, 1, 1)), nullptr);
}

}  // namespace
