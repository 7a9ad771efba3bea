/*
 * Checks that GVUtils cuts a window out of a named sprite frame, using two frames on one texture:
 * a plain one and one that is rotated and trimmed. Both go through the same expectations, so the
 * window must come out alike while rotation and offset follow the source frame.
 */
#include <gtest/gtest.h>

#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "game/uikit/GVUtils.h"
#include "tests/game/uikit/UiKitTestSupport.h"

namespace {

using GVUtilsSpriteTest = test::UiKitTest;

// A window of a full-screen picture: the texture rectangle in pixels around
// the point, the frame's rotation and offset, the whole picture as the
// untrimmed size; a frame that does not exist gives nothing.
TEST_F(GVUtilsSpriteTest, AScreenRectangleCutsTheNamedFramesTexture) {
    addFrames({{"picture.png", 0, 0, 128, 128}});
    // A second sheet on the same texture with a rotated, trimmed frame.
    const std::string turned = sprite_test::key("frame", "{{0,0},{64,64}}") +
                               sprite_test::key("offset", "{6,-4}") +
                               sprite_test::key("sourceSize", "{80,70}") + "<key>rotated</key><true/>";
    // The sheet names kit.png as its texture, so that this frame can be compared with
    // picture.png's texture below.
    const std::string plist = sheet.write(
        "turned.plist", sprite_test::sheetXml({{"turned.png", turned}},
                                              "<key>format</key><integer>2</integer>" +
                                                  sprite_test::key("textureFileName", "kit.png")));
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist);
    engine::SpriteFrame* picture = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("picture.png");
    ASSERT_NE(picture, nullptr);

    struct Case {
        const char* frame;
        bool rotated;
        engine::Vec2 offset;
    };
    for (const Case& c : {Case{"picture.png", false, engine::Vec2::ZERO}, Case{"turned.png", true, engine::Vec2(6, -4)}}) {
        SCOPED_TRACE(c.frame);
        engine::Sprite* cut = GVUtils::createSpriteFromScreenRect(c.frame, 300, 200, 394, 420);
        ASSERT_NE(cut, nullptr);
        engine::SpriteFrame* frame = cut->getSpriteFrame();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->getTexture(), picture->getTexture());
        const engine::Rect& window = frame->getRectInPixels();
        // Screen units count double in pixels and the window is centred on the point: 600 - 394 /
        // 2 = 403.
        EXPECT_FLOAT_EQ(window.origin.x, 2 * 300 - 197);
        // Texture rows run downwards, so y is turned over: 1200 - 400 = 800 is the centre row,
        // less half the height of 420 gives 590, the same as 990 - 400.
        EXPECT_FLOAT_EQ(window.origin.y, 990 - 2 * 200);
        // The window keeps its full size though it is larger than the 128 by 128 source frame; it
        // is not clipped.
        EXPECT_FLOAT_EQ(window.size.width, 394);
        EXPECT_FLOAT_EQ(window.size.height, 420);
        EXPECT_EQ(frame->isRotated(), c.rotated);
        EXPECT_FLOAT_EQ(frame->getOffsetInPixels().x, c.offset.x);
        EXPECT_FLOAT_EQ(frame->getOffsetInPixels().y, c.offset.y);
        EXPECT_FLOAT_EQ(frame->getOriginalSizeInPixels().width, 2136);
        EXPECT_FLOAT_EQ(frame->getOriginalSizeInPixels().height, 1200);
    }
    EXPECT_EQ(GVUtils::createSpriteFromScreenRect("absent.png", 300, 200, 394, 420), nullptr);
}

}  // namespace
