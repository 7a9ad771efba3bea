/*
 * Checks the textures behind the text system on a real GPU: glyph pages rendered from a TrueType
 * font, and images loaded for character maps. Glyph pages are followed from the font atlas through
 * the texture to the bytes read back from the GPU. Images must come from the Director's texture
 * cache, so the same name gives the same object there.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <string>

#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/text/FontAtlas.h"
#include "engine/text/FontAtlasCache.h"
#include "engine/text/FontTextures.h"
#include "engine/text/TrueTypeConfig.h"
#include "tests/engine/renderer/RendererTestSupport.h"
#include "tests/support/TempDir.h"

namespace {

using engine::FontAtlas;
using engine::FontAtlasCache;
using engine::Texture2D;
using engine::TrueTypeConfig;
using PixelFormat = engine::backend::PixelFormat;
using render_test::Bytes;

// A system font, so the machine running the tests must have it installed at this path.
const char* const kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The fonts' textures as the engine makes them: real textures on the GPU.
class FontTexturesTest : public render_test::GpuTest {
protected:
    // The atlases hold GPU textures, so they are purged before the base class takes its set-up
    // down.
    void TearDown() override {
        FontAtlasCache::purge();
        render_test::GpuTest::TearDown();
    }
};

TEST_F(FontTexturesTest, TrueTypePagesBecomeA8TexturesHoldingThePageBytes) {
    FontAtlas* atlas = FontAtlasCache::getTTFAtlas(TrueTypeConfig(kDejaVuSans, 24));
    ASSERT_NE(atlas, nullptr);
    ASSERT_TRUE(atlas->prepareLetters(U"Velmora glyphs"));
    Texture2D* page = atlas->getTexture(0);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getPixelFormat(), PixelFormat::A8);
    EXPECT_FALSE(page->hasPremultipliedAlpha());
    // One reference means that nothing besides the atlas's own hold keeps the page alive.
    EXPECT_EQ(page->getReferenceCount(), 1u);
    ASSERT_NE(page->getBackendTexture(), nullptr);
    EXPECT_EQ(engine::FontTextures::getInstance()->getBackendTexture(page),
              page->getBackendTexture());
    const engine::Size size = engine::FontTextures::getInstance()->getContentSizeInPixels(page);
    EXPECT_EQ(size.width, float(page->getPixelsWide()));
    EXPECT_EQ(size.height, float(page->getPixelsHigh()));

    // These are the bytes of the current page, compared below with texture 0. That works while the
    // letters fit on one page, so the text has to stay short.
    const Bytes expected(atlas->getCurrentPageData(),
                         atlas->getCurrentPageData() + atlas->getCurrentPageDataSize());
    // A8 has one byte per pixel, so the byte count equals width times height.
    ASSERT_EQ(expected.size(), size_t(page->getPixelsWide()) * size_t(page->getPixelsHigh()));
    // At least one byte must be non-zero; otherwise two blank pages would pass the comparison
    // below.
    EXPECT_NE(std::count(expected.begin(), expected.end(), 0), std::ptrdiff_t(expected.size()));
    EXPECT_EQ(render_test::readBack(page), expected);
}

TEST_F(FontTexturesTest, OutlinedPagesAreRgba) {
    TrueTypeConfig config(kDejaVuSans, 24);
    // The outline alone changes the page format: the same font and size without it gives A8 above.
    config.outlineSize = 2;
    FontAtlas* atlas = FontAtlasCache::getTTFAtlas(config);
    ASSERT_NE(atlas, nullptr);
    ASSERT_TRUE(atlas->prepareLetters(U"Ab"));
    ASSERT_NE(atlas->getTexture(0), nullptr);
    EXPECT_EQ(atlas->getTexture(0)->getPixelFormat(), PixelFormat::RGBA8888);
}

TEST_F(FontTexturesTest, ImagesComeFromTheDirectorsTextureCache) {
    test::TempDir dir;
    const Bytes rows(4 * 2 * 4, 0xff);
    const Bytes png = render_test::makePng(4, 2, PNG_COLOR_TYPE_RGBA, 8, rows);
    dir.write("chars.png", std::string(png.begin(), png.end()));
    engine::FileUtils::getInstance()->setSearchPaths({dir.str()});

    auto* textures = engine::FontTextures::getInstance();
    Texture2D* image = textures->addImage("chars.png");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image, engine::Director::getInstance()->getTextureCache()->addImage("chars.png"));
    EXPECT_EQ(textures->getContentSizeInPixels(image).width, 4.0f);
    EXPECT_EQ(textures->addImage("missing.png"), nullptr);

    // The texture is removed by its path, and the pointer must not be used afterwards. The search
    // path is reset too, because FileUtils is shared and the directory disappears with this test.
    engine::Director::getInstance()->getTextureCache()->removeTextureForKey(image->getPath());
    engine::FileUtils::getInstance()->setSearchPaths({});
}

}  // namespace
