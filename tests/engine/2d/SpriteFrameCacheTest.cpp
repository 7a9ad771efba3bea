/*
 * Loads sprite sheets written to a temporary directory and checks the frames that the cache makes
 * from them. Each test builds a property list from XML fragments, passes its path to the cache and
 * looks the frames up by name. Engine log lines are collected along the way, so that a test can
 * tell a clean load from a refused one. The cache, the log forwarder and the file name lookup are
 * global, so each must be put back before the next test runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SpriteSheetSupport.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Texture2D.h"

namespace {

using engine::Rect;
using engine::Size;
using engine::SpriteFrame;
using engine::SpriteFrameCache;
using engine::Vec2;
using sprite_test::key;
using sprite_test::sheetXml;

// The forwarder lambda captures nothing, so it reaches the running fixture's lines through this
// pointer.
std::vector<std::string>* logLines = nullptr;

class SpriteFrameCacheTest : public render_test::GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        // The texture that the sheets refer to is 16 x 16, which is why tests check for a width of
        // 16 to see that it was really loaded.
        dir.write("sheet.png", sprite_test::bytesToString(sprite_test::coordinatePng(16)));
        // Set before the forwarder is installed, since the lambda dereferences it on every logged
        // line.
        logLines = &lines;
        engine::setLogForwarder([](const char* line) { logLines->push_back(line); });
    }
    void TearDown() override {
        // The forwarder goes first: a line logged after the pointer is cleared would otherwise be
        // written through null. The cache is destroyed after that, while the base fixture is still
        // up, and the next test starts with no frames.
        engine::setLogForwarder(nullptr);
        logLines = nullptr;
        SpriteFrameCache::destroyInstance();
        GpuTest::TearDown();
    }

    // Returns the path to hand to the cache. Tests may reuse a name to write a new sheet in place
    // of the last one.
    std::string writeSheet(const std::string& name, const std::vector<sprite_test::FrameXml>& frames,
                           const std::string& metadata) {
        return dir.write(name, sheetXml(frames, metadata));
    }

    test::TempDir dir;
    std::vector<std::string> lines;
};

void expectRect(const Rect& actual, const Rect& expected) {
    EXPECT_FLOAT_EQ(actual.origin.x, expected.origin.x);
    EXPECT_FLOAT_EQ(actual.origin.y, expected.origin.y);
    EXPECT_FLOAT_EQ(actual.size.width, expected.size.width);
    EXPECT_FLOAT_EQ(actual.size.height, expected.size.height);
}

TEST_F(SpriteFrameCacheTest, EachSheetFormatMakesItsFrames) {
    struct Case {
        int format;
        std::string entries;
        Rect rect;
        bool rotated;
        Vec2 offset;
        Size untrimmed;
    };
    // All four formats describe the same frame: 6 x 8 at (2, 4), offset (1, -2), untrimmed 10 x
    // 12. Format 0 gives a width of -10, which must come out as 10. Format 1 carries a rotated key
    // that has no effect, while format 2 obeys the same key. Format 3 takes the size from
    // spriteSize, so the 99 x 99 in its textureRect must not show up.
    const std::vector<Case> cases = {
        {0,
         "<key>x</key><real>2</real><key>y</key><real>4</real><key>width</key><real>6</real>"
         "<key>height</key><real>8</real><key>offsetX</key><real>1</real><key>offsetY</key>"
         "<real>-2</real><key>originalWidth</key><integer>-10</integer>"
         "<key>originalHeight</key><integer>12</integer>",
         Rect(2, 4, 6, 8), false, Vec2(1, -2), Size(10, 12)},
        {1,
         key("frame", "{{2,4},{6,8}}") + key("offset", "{1,-2}") + key("sourceSize", "{10,12}") +
             "<key>rotated</key><true/>",
         Rect(2, 4, 6, 8), false, Vec2(1, -2), Size(10, 12)},
        {2,
         key("frame", "{{2,4},{6,8}}") + key("offset", "{1,-2}") + key("sourceSize", "{10,12}") +
             "<key>rotated</key><true/>",
         Rect(2, 4, 6, 8), true, Vec2(1, -2), Size(10, 12)},
        {3,
         key("spriteSize", "{6,8}") + key("spriteOffset", "{1,-2}") +
             key("spriteSourceSize", "{10,12}") + key("textureRect", "{{2,4},{99,99}}") +
             "<key>textureRotated</key><true/><key>aliases</key><array/>",
         Rect(2, 4, 6, 8), true, Vec2(1, -2), Size(10, 12)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        // Each format gets a frame name of its own. With a shared name the cache would keep the
        // first frame and the later formats would go untested.
        const std::string name = "f" + std::to_string(c.format) + ".png";
        const std::string plist = writeSheet(
            "format" + std::to_string(c.format) + ".plist", {{name, c.entries}},
            "<key>format</key><integer>" + std::to_string(c.format) + "</integer>" +
                key("textureFileName", "sheet.png"));
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist);
        SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
        ASSERT_NE(frame, nullptr);
        expectRect(frame->getRectInPixels(), c.rect);
        EXPECT_EQ(frame->isRotated(), c.rotated);
        EXPECT_FLOAT_EQ(frame->getOffsetInPixels().x, c.offset.x);
        EXPECT_FLOAT_EQ(frame->getOffsetInPixels().y, c.offset.y);
        EXPECT_FLOAT_EQ(frame->getOriginalSizeInPixels().width, c.untrimmed.width);
        EXPECT_FLOAT_EQ(frame->getOriginalSizeInPixels().height, c.untrimmed.height);
        ASSERT_NE(frame->getTexture(), nullptr);
        EXPECT_EQ(frame->getTexture()->getPixelsWide(), 16);
        // None of the sheets has an anchor entry, so the frame must not claim one.
        EXPECT_FALSE(frame->hasAnchorPoint());
    }
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(lines.empty()) << lines.front();
}

TEST_F(SpriteFrameCacheTest, SheetWithoutUsableTextureLogsAndAddsNothing) {
    // This file exists but holds no image, which separates a decoding failure from a missing file.
    dir.write("corrupt.png", "not an image at all");
    struct Case {
        const char* name;
        std::string metadata;
    };
    // The last case has no metadata, so "broken.plist" leads to "broken.png", which no test
    // writes.
    const std::vector<Case> cases = {
        {"missing texture", key("textureFileName", "absent.png")},
        {"corrupt texture", key("textureFileName", "corrupt.png")},
        // Without metadata the texture is the sheet's name with ".png".
        {"missing default texture", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case must log something itself; a line left from the case before would satisfy the
        // check below.
        lines.clear();
        const std::string plist = writeSheet(
            "broken.plist", {{"a.png", key("frame", "{{0,0},{4,4}}")}}, c.metadata);
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist);
        // The cases share the name "a.png", which works because none of them may leave a frame in
        // the cache.
        EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameByName("a.png"), nullptr);
        EXPECT_FALSE(lines.empty());
    }
}

TEST_F(SpriteFrameCacheTest, TheSheetsTextureNameGoesThroughTheFileNameLookup) {
    // A lookup that renames the texture must reach the sheet's texture too,
    // or the sheet loads nothing.
    engine::FileUtils::getInstance()->setFilenameLookup({{"atlas.png", engine::Value("sheet.png")}});
    const std::string plist = writeSheet("looked-up.plist", {{"a.png", key("frame", "{{0,0},{4,4}}")}},
                                         key("textureFileName", "atlas.png"));
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist);
    // The lookup belongs to the global FileUtils. It is cleared before the first ASSERT, which
    // could end the test early and leave the renaming active for later tests.
    engine::FileUtils::getInstance()->setFilenameLookup({});
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName("a.png");
    ASSERT_NE(frame, nullptr);
    // The width of 16 shows that "atlas.png" was resolved to the sheet's real texture.
    EXPECT_EQ(frame->getTexture()->getPixelsWide(), 16);
}

TEST_F(SpriteFrameCacheTest, CachedFramesAreKeptAndAliasesOutliveRemoval) {
    const std::string meta = "<key>format</key><integer>3</integer>" +
                             key("textureFileName", "sheet.png");
    // Builds the entries of a 4 x 4 format 3 frame with the anchor (0.25, 1). Only the texture
    // rectangle and the aliases vary, so the rectangle tells which sheet a frame came from.
    const auto frame3 = [](const std::string& rect, const std::string& aliases) {
        return key("spriteSize", "{4,4}") + key("spriteOffset", "{0,0}") +
               key("spriteSourceSize", "{4,4}") + key("textureRect", rect) +
               "<key>aliases</key><array>" + aliases + "</array>" + key("anchor", "{0.25,1}");
    };
    const std::string first =
        writeSheet("first.plist", {{"hero.png", frame3("{{0,0},{4,4}}", "<string>h</string>")}},
                   meta);
    const std::string second =
        writeSheet("second.plist", {{"hero.png", frame3("{{8,8},{4,4}}", "")}}, meta);
    auto* cache = SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFile(first);
    SpriteFrame* hero = cache->getSpriteFrameByName("hero.png");
    ASSERT_NE(hero, nullptr);
    EXPECT_TRUE(hero->hasAnchorPoint());
    EXPECT_FLOAT_EQ(hero->getAnchorPoint().x, 0.25f);
    cache->addSpriteFramesWithFile(first);
    // The second sheet also names "hero.png" but places it at (8, 8). The pointer stays the same
    // and the origin stays at 0, so the frame loaded first wins, both for a repeated sheet and for
    // a different one.
    cache->addSpriteFramesWithFile(second);
    EXPECT_EQ(cache->getSpriteFrameByName("hero.png"), hero);
    EXPECT_FLOAT_EQ(hero->getRectInPixels().origin.x, 0.0f);
    // The alias leads to the very same frame object, not to a copy.
    EXPECT_EQ(cache->getSpriteFrameByName("h"), hero);

    // From here on neither the name nor its alias finds a frame. The hero pointer is not used
    // again, since the cache may have held the last reference to it.
    cache->removeSpriteFramesFromFile(first);
    EXPECT_EQ(cache->getSpriteFrameByName("hero.png"), nullptr);
    EXPECT_EQ(cache->getSpriteFrameByName("h"), nullptr);
    EXPECT_EQ(cache->getSpriteFrameByName("unknown"), nullptr);
}

TEST_F(SpriteFrameCacheTest, PolygonFramesReadTheirOutlineAndRefuseMismatchedLists) {
    // The outline has three vertices as x y pairs, so a valid sheet needs three UV pairs and
    // triangle indices from 0 to 2.
    const auto polygon = [](const std::string& uvs, const std::string& triangles) {
        return key("spriteSize", "{10,10}") + key("spriteOffset", "{0,0}") +
               key("spriteSourceSize", "{10,10}") + key("textureRect", "{{0,0},{10,10}}") +
               "<key>aliases</key><array/>" + key("vertices", "0 0 10 0 10 10") +
               key("verticesUV", uvs) + key("triangles", triangles);
    };
    struct Case {
        const char* name;
        std::string entries;
        std::string size;
        bool polygon;
    };
    // Each refused case breaks one rule: two UV pairs for three vertices, an index of 3 where 2 is
    // the highest, or no texture size to divide the UVs by.
    const std::vector<Case> cases = {
        {"good", polygon("0 0 8 0 8 4", "0 1 2"), "{16,16}", true},
        {"short uv list", polygon("0 0 8 0", "0 1 2"), "{16,16}", false},
        {"index past the vertices", polygon("0 0 8 0 8 4", "0 1 3"), "{16,16}", false},
        {"no texture size", polygon("0 0 8 0 8 4", "0 1 2"), "", false},
    };
    int sheet = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lines.clear();
        // The name is built before the counter moves on in the call below, so "poly0.png" belongs
        // to "poly0.plist". New names keep a cached frame from an earlier case out of the result.
        const std::string name = "poly" + std::to_string(sheet) + ".png";
        const std::string plist = writeSheet(
            "poly" + std::to_string(sheet++) + ".plist", {{name, c.entries}},
            "<key>format</key><integer>3</integer>" + key("textureFileName", "sheet.png") +
                (c.size.empty() ? "" : key("size", c.size)));
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist);
        SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
        // A refused outline does not cost the frame itself: it is still made, only without polygon
        // data and with a line in the log.
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->hasPolygonInfo(), c.polygon);
        EXPECT_EQ(lines.empty(), c.polygon);
        if (!c.polygon) continue;
        const engine::PolygonInfo& info = frame->getPolygonInfo();
        ASSERT_EQ(info.getVertCount(), 3u);
        // y turns upward from the bottom of the 10-high picture.
        EXPECT_FLOAT_EQ(info.getVertices()[0].vertices.y, 10);
        EXPECT_FLOAT_EQ(info.getVertices()[1].vertices.y, 10);
        EXPECT_FLOAT_EQ(info.getVertices()[2].vertices.y, 0);
        // UVs are given in texels and divided by the sheet's size of 16 x 16: the last pair, 8 4,
        // becomes 8 / 16 = 0.5 and 4 / 16 = 0.25.
        EXPECT_FLOAT_EQ(info.getVertices()[2].u, 0.5f);
        EXPECT_FLOAT_EQ(info.getVertices()[2].v, 0.25f);
        EXPECT_FLOAT_EQ(info.getRect().size.height, 10);
        // Clones carry the outline in arrays of their own.
        SpriteFrame* copy = frame->clone();
        ASSERT_TRUE(copy->hasPolygonInfo());
        EXPECT_NE(copy->getPolygonInfo().getVertices(), info.getVertices());
        EXPECT_FALSE(copy->hasAnchorPoint());
    }
}

}  // namespace
