/*
 * Checks how Texture2D turns images, raw bytes, mipmap chains and text into GPU textures, and
 * which input it refuses. Most tests build their input in memory, initialise a texture, then
 * compare its reported format and size, and often the bytes read back from the GPU, with values
 * worked out by hand. Textures and images are created with `new` and released by the test that
 * made them. Some tests change the Director's content scale or the default text format, which are
 * shared by the process, and set them back before going on.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RendererTestSupport.h"
#include "engine/base/Director.h"
#include "engine/platform/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/backend/Texture.h"
#include "engine/text/FontDefinition.h"
#include "tests/support/TempDir.h"

namespace {

using engine::Image;
using engine::Texture2D;
using engine::backend::PixelFormat;
using render_test::Bytes;

// Answers the image even when decoding fails, since an ASSERT cannot be used in a function that
// returns a value. The caller releases it.
Image* decode(const Bytes& file) {
    auto* image = new Image();
    EXPECT_TRUE(image->initWithImageData(file.data(), int64_t(file.size())));
    return image;
}

// Gives these tests their own suite name; the base fixture also fails any of them that leaves a
// GPU message behind.
class Texture2DTest : public render_test::GpuTest {};

TEST_F(Texture2DTest, ImagesBecomeTexturesInAFormatTheDeviceTakes) {
    struct Case {
        const char* name;
        Bytes file;
        PixelFormat requested;
        PixelFormat expected;
        // The bytes as the GPU holds them, which may differ in size and order from those in the
        // file.
        Bytes readBack;
    };
    // In the RGB5A1 case the file bytes 03 80 form the word 0x8003: red 16, green 0, blue 1, alpha
    // 1 from the top bit down. With alpha moved to the top it is 0x8000 + (16 << 10) + 1 = 0xC001,
    // stored as 01 C0. The 4-4-4-4 words, by contrast, keep their bits and only the format's name
    // changes.
    const Case cases[] = {
        {"RGB888 stays RGB888 at AUTO and gains opaque alpha",
         render_test::makePng(2, 1, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 4, 5, 6}),
         PixelFormat::AUTO,
         PixelFormat::RGB888,
         {1, 2, 3, 255, 4, 5, 6, 255}},
        {"I8 becomes grey RGBA8888",
         render_test::makePng(2, 1, PNG_COLOR_TYPE_GRAY, 8, {10, 200}),
         PixelFormat::AUTO,
         PixelFormat::RGBA8888,
         {10, 10, 10, 255, 200, 200, 200, 255}},
        {"RGBA4444 keeps its words in the device's 4-4-4-4 format",
         render_test::makePvr3(0x0404040461626772ULL, 2, 1, {0x34, 0x12, 0xF0, 0xF0}),
         PixelFormat::AUTO,
         PixelFormat::MTL_ABGR4,
         {0x34, 0x12, 0xF0, 0xF0}},
        {"RGB5A1 words are turned to alpha-high order",
         render_test::makePvr3(0x0105050561626772ULL, 1, 1, {0x03, 0x80}),
         PixelFormat::AUTO,
         PixelFormat::MTL_BGR5A1,
         {0x01, 0xC0}},
        {"A8 stays A8 whatever is asked",
         render_test::makePvr3(0x0000000800000061ULL, 2, 1, {7, 9}),
         PixelFormat::RGBA8888,
         PixelFormat::A8,
         {7, 9}},
        {"RGB888 asked as RGBA8888",
         render_test::makePng(1, 1, PNG_COLOR_TYPE_RGB, 8, {9, 8, 7}),
         PixelFormat::RGBA8888,
         PixelFormat::RGBA8888,
         {9, 8, 7, 255}},
    };
    for (const Case& c : cases) {
        // Adds the case's name to any failure below, which would otherwise point to the same line
        // for every row.
        SCOPED_TRACE(c.name);
        Image* image = decode(c.file);
        auto* texture = new Texture2D();
        ASSERT_TRUE(texture->initWithImage(image, c.requested));
        EXPECT_EQ(texture->getPixelFormat(), c.expected);
        // The wrapper and the backend texture each report a format, and the two must agree.
        EXPECT_EQ(texture->getBackendTexture()->getTextureFormat(), c.expected);
        EXPECT_EQ(texture->getPixelsWide(), image->getWidth());
        EXPECT_EQ(render_test::readBack(texture), c.readBack);
        texture->release();
        image->release();
    }
}

TEST_F(Texture2DTest, AnImageLargerThanTheDeviceTakesIsRefusedButLeavesItsPath) {
    test::TempDir dir;
    // The width is one more than 16384, so the test relies on a device limit below 16385. At one
    // byte a pixel and a single row, the file stays small.
    const Bytes png = render_test::makePng(16385, 1, PNG_COLOR_TYPE_GRAY, 8, Bytes(16385, 50));
    const std::string path = dir.write("wide.png", std::string(png.begin(), png.end()));
    auto* image = new Image();
    // Decoding has to succeed, so that the refusal below comes from the texture and not from the
    // image.
    ASSERT_TRUE(image->initWithImageFile(path));

    auto* texture = new Texture2D();
    EXPECT_FALSE(texture->initWithImage(image, PixelFormat::AUTO));
    // The path is recorded even though the upload is refused, while size and format keep the
    // values of a texture that was never filled.
    EXPECT_EQ(texture->getPath(), path);
    EXPECT_EQ(texture->getPixelsWide(), 0);
    EXPECT_EQ(texture->getPixelFormat(), PixelFormat::AUTO);
    texture->release();
    image->release();
}

// One texture is used for all three attempts, so a refusal must also leave it fit for another
// call. The last attempt passes no data at all for a 1 x 1 A8 level, which needs one byte.
TEST_F(Texture2DTest, UploadsRefuseLevelsShorterThanTheirSize) {
    const uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    auto* texture = new Texture2D();
    // 2 x 2 RGBA8888 needs 16 bytes.
    EXPECT_FALSE(texture->initWithData(bytes, 8, PixelFormat::RGBA8888, PixelFormat::RGBA8888, 2, 2,
                                       engine::Size(2, 2)));
    EXPECT_EQ(texture->getPixelsWide(), 0);
    // Converted uploads are checked against the source: 2 x 2 RGB888 needs 12.
    EXPECT_FALSE(texture->initWithData(bytes, 8, PixelFormat::RGB888, PixelFormat::RGBA8888, 2, 2,
                                       engine::Size(2, 2)));
    EXPECT_FALSE(texture->initWithData(nullptr, 0, PixelFormat::A8, PixelFormat::A8, 1, 1,
                                       engine::Size(1, 1)));
    texture->release();
}

TEST_F(Texture2DTest, MipmapLevelsHalveAndMarkTheTexture) {
    // Each side halves per level, giving 8192, 2048 and 512 bytes. The chain may stop at 16 x 8
    // and need not go down to 1 x 1. The different fill values tell the levels apart when read
    // back.
    std::vector<Bytes> levels = {Bytes(64 * 32 * 4, 10), Bytes(32 * 16 * 4, 20),
                                 Bytes(16 * 8 * 4, 30)};
    engine::MipmapInfo infos[3];
    for (int i = 0; i < 3; ++i) {
        // The infos only point into `levels`, so the vectors must stay alive and unchanged until
        // the upload call returns.
        infos[i].address = levels[size_t(i)].data();
        infos[i].len = int32_t(levels[size_t(i)].size());
    }
    auto* texture = new Texture2D();
    ASSERT_TRUE(
        texture->initWithMipmaps(infos, 3, PixelFormat::RGBA8888, PixelFormat::RGBA8888, 64, 32));
    EXPECT_TRUE(texture->hasMipmaps());
    EXPECT_TRUE(texture->getBackendTexture()->hasMipmaps());
    EXPECT_EQ(texture->getContentSizeInPixels().width, 64.0f);
    // Only level 0 is read, so this also shows that the smaller levels did not overwrite it.
    EXPECT_EQ(render_test::readBack(texture), levels[0]);
    texture->release();
}

// The same object is initialised twice, from 16 bytes at 2 x 2 to 48 bytes at 4 x 3. The backend
// texture must follow the new size, or the larger data would not read back whole.
TEST_F(Texture2DTest, InitialisingAgainAtAnotherSizeResizesTheGpuTexture) {
    const Bytes small(2 * 2 * 4, 40);
    const Bytes large(4 * 3 * 4, 80);
    auto* texture = new Texture2D();
    ASSERT_TRUE(texture->initWithData(small.data(), int32_t(small.size()), PixelFormat::RGBA8888,
                                      PixelFormat::RGBA8888, 2, 2, engine::Size(2, 2)));
    ASSERT_TRUE(texture->initWithData(large.data(), int32_t(large.size()), PixelFormat::RGBA8888,
                                      PixelFormat::RGBA8888, 4, 3, engine::Size(4, 3)));
    EXPECT_EQ(texture->getBackendTexture()->getWidth(), 4u);
    EXPECT_EQ(texture->getBackendTexture()->getHeight(), 3u);
    EXPECT_EQ(render_test::readBack(texture), large);

    // A rectangle replaced in place; a rectangle of no size is refused.
    const Bytes patch = {1, 2, 3, 4};
    // Column 3 of row 2 is the last pixel of the 4 x 3 texture, so an offset that is wrong by one
    // in either direction would show.
    EXPECT_TRUE(texture->updateWithData(patch.data(), 3, 2, 1, 1));
    EXPECT_FALSE(texture->updateWithData(patch.data(), 0, 0, 0, 1));
    const Bytes pixels = render_test::readBack(texture);
    // The pixel starts at byte (2 * 4 + 3) * 4 = 44 and takes the last four of the 48 bytes.
    EXPECT_EQ(Bytes(pixels.begin() + (2 * 4 + 3) * 4, pixels.begin() + (2 * 4 + 3) * 4 + 4), patch);
    texture->release();
}

TEST_F(Texture2DTest, SizesInPointsAlphaTexturesAndCapInsets) {
    const Bytes pixels(200 * 100, 0);
    // The content size passed in is empty, so the sizes checked below come from the 200 x 100
    // pixels.
    auto* texture = new Texture2D();
    ASSERT_TRUE(texture->initWithData(pixels.data(), int32_t(pixels.size()), PixelFormat::A8,
                                      PixelFormat::A8, 200, 100, engine::Size()));
    engine::Director* director = engine::Director::getInstance();
    // The texture itself is unchanged; its size in points is computed on request as pixels divided
    // by the scale, 200 / 2 = 100 and 100 / 2 = 50.
    director->setContentScaleFactor(2.0f);
    EXPECT_EQ(texture->getContentSize().width, 100.0f);
    EXPECT_EQ(texture->getContentSize().height, 50.0f);
    // The scale belongs to the shared Director, so it goes back to 1 before anything else runs.
    // The checks in between are EXPECTs, which do not return early and skip this.
    director->setContentScaleFactor(1.0f);
    EXPECT_EQ(texture->getBitsPerPixelForFormat(), 8u);

    // Passing null is allowed and does not mark the texture as premultiplied; attaching a real
    // alpha texture does.
    texture->setAlphaTexture(nullptr);
    EXPECT_FALSE(texture->hasPremultipliedAlpha());
    Texture2D* alpha = render_test::makeWhiteTexture();
    texture->setAlphaTexture(alpha);
    // The test gives up its reference at once, so the later comparison relies on the one the
    // texture took.
    alpha->release();
    EXPECT_TRUE(texture->hasPremultipliedAlpha());
    EXPECT_TRUE(texture->hasAlphaTexture());
    EXPECT_EQ(texture->getAlphaTexture(), alpha) << "the texture holds its own reference";

    EXPECT_FALSE(texture->isContain9PatchInfo());
    // Insets stored under a null frame become the default, which is what the lookup of `unknown`
    // answers at the end.
    texture->addSpriteFrameCapInset(nullptr, engine::Rect(1, 2, 3, 4));
    // There is no sprite frame at this address. The pointer serves only as a key for the insets
    // and must not be dereferenced.
    auto* frame = reinterpret_cast<engine::SpriteFrame*>(0x10);
    texture->addSpriteFrameCapInset(frame, engine::Rect(5, 6, 7, 8));
    EXPECT_TRUE(texture->isContain9PatchInfo());
    EXPECT_TRUE(texture->getSpriteFrameCapInset(frame).equals(engine::Rect(5, 6, 7, 8)));
    auto* unknown = reinterpret_cast<engine::SpriteFrame*>(0x20);
    EXPECT_TRUE(texture->getSpriteFrameCapInset(unknown).equals(engine::Rect(1, 2, 3, 4)));
    texture->release();
}

TEST_F(Texture2DTest, TextTexturesAreDrawnAtTheContentScaleInTheDefaultFormat) {
    engine::FontDefinition font;
    font.fontName = "DejaVu Sans";
    font.fontSize = 20;
    font.alignment = engine::TextHAlignment::LEFT;
    font.vertAlignment = engine::TextVAlignment::TOP;

    auto* texture = new Texture2D();
    // This first texture, made at scale 1, supplies the height that the scaled one is measured
    // against.
    ASSERT_TRUE(texture->initWithString("Velmora", font));
    EXPECT_EQ(texture->getPixelFormat(), PixelFormat::RGBA8888);
    EXPECT_TRUE(texture->hasPremultipliedAlpha()) << "the text renderer premultiplies";
    const int height = texture->getPixelsHigh();
    EXPECT_GT(height, 0);
    texture->release();

    engine::Director* director = engine::Director::getInstance();
    director->setContentScaleFactor(2.0f);
    // Both settings are process-wide and are restored right after the call. The result is kept in
    // `made` and asserted later, because a failing ASSERT returns and would leave them changed for
    // other tests.
    Texture2D::setDefaultAlphaPixelFormat(PixelFormat::RGBA4444);
    texture = new Texture2D();
    const bool made = texture->initWithString("Velmora", font);
    director->setContentScaleFactor(1.0f);
    Texture2D::setDefaultAlphaPixelFormat(PixelFormat::RGBA8888);
    ASSERT_TRUE(made);
    // Two pixels of slack allow for rounding of the font's measurements: a height of 24 at scale 1
    // needs at least 46 here.
    EXPECT_GE(texture->getPixelsHigh(), height * 2 - 2) << "drawn at twice the size";
    EXPECT_EQ(texture->getPixelFormat(), PixelFormat::MTL_ABGR4)
        << "the device's form of RGBA4444, which it can show";
    const Bytes pixels = render_test::readBack(texture);
    // The 16-bit format takes two bytes a pixel.
    EXPECT_EQ(pixels.size(), size_t(texture->getPixelsWide() * texture->getPixelsHigh() * 2));
    // Passes if at least one byte is not zero, without depending on the exact glyph shapes.
    EXPECT_NE(std::count(pixels.begin(), pixels.end(), 0), std::ptrdiff_t(pixels.size()))
        << "some text shows";
    texture->release();

    struct Case {
        const char* name;
        const char* text;
        int vertical;
    };
    // The first two cases vary the text; the third keeps good text and passes an alignment number
    // that must be refused.
    for (const Case& c : {Case{"null text", nullptr, 0}, Case{"empty text", "", 0},
                          Case{"vertical alignment 5", "Velmora", 5}}) {
        engine::FontDefinition bad = font;
        // The cast is what lets a number with no matching enumerator reach the call.
        bad.vertAlignment = static_cast<engine::TextVAlignment>(c.vertical);
        auto* refused = new Texture2D();
        EXPECT_FALSE(refused->initWithString(c.text, bad)) << c.name;
        // A refused text must leave the texture without a size, as a refused image does.
        EXPECT_EQ(refused->getPixelsWide(), 0) << c.name;
        refused->release();
    }
}

}  // namespace
