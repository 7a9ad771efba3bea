/*
 * Creates sprites from base64 text and checks who keeps the texture: the texture cache under a
 * key, or the sprite alone. The input is a small PNG made in memory and encoded by a local helper.
 * Input that yields no image must give a null sprite and leave nothing in the cache.
 */
#include <gtest/gtest.h>

#include <string>

#include "RendererTestSupport.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFromBase64.h"
#include "engine/base/Director.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

namespace {

using engine::Sprite;

std::string toBase64(const render_test::Bytes& bytes) {
    static const char* alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t group = uint32_t(bytes[i]) << 16;
        if (i + 1 < bytes.size()) group |= uint32_t(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) group |= bytes[i + 2];
        for (size_t k = 0; k < 4; ++k) {
            // A group that starts at i yields a digit for k = 0 and one more for each byte
            // present; the rest is padding. The single byte 0x4D makes the group 0x4D0000, whose
            // digits 19 and 16 give "TQ==".
            text += i + k <= bytes.size() ? alphabet[(group >> (18 - 6 * k)) & 63] : '=';
        }
    }
    return text;
}

// A 3 x 2 opaque image.
std::string imageText() {
    return toBase64(render_test::makePng(3, 2, 6, 8, render_test::Bytes(3 * 2 * 4, 200)));
}

class SpriteFromBase64Test : public render_test::GpuTest {
protected:
    void TearDown() override {
        // The texture cache belongs to the Director and outlasts the test, so the key is removed
        // to make the next test decode afresh.
        engine::Director::getInstance()->getTextureCache()->removeTextureForKey("/icon");
        GpuTest::TearDown();
    }
};

TEST_F(SpriteFromBase64Test, CachedSpritesDecodeOncePerKey) {
    const std::string text = imageText();
    Sprite* first = engine::utils::createSpriteFromBase64Cached(text.c_str(), "/icon");
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(first->getContentSize().width, 3);
    engine::Texture2D* texture = first->getTexture();
    EXPECT_EQ(engine::Director::getInstance()->getTextureCache()->getTextureForKey("/icon"),
              texture);
    // The key is enough once cached: the text is not decoded again.
    Sprite* second = engine::utils::createSpriteFromBase64Cached("", "/icon");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getTexture(), texture);

    // A failed decode returns null and must not leave an entry under its key.
    EXPECT_EQ(engine::utils::createSpriteFromBase64Cached("bm90IGFuIGltYWdl", "/other"), nullptr);
    EXPECT_EQ(engine::Director::getInstance()->getTextureCache()->getTextureForKey("/other"),
              nullptr);
}

TEST_F(SpriteFromBase64Test, UncachedSpritesOwnTheirTexture) {
    const std::string text = imageText();
    Sprite* sprite = engine::utils::createSpriteFromBase64(text.c_str());
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getTexture()->getPixelsWide(), 3);
    // A count of one means that the sprite holds the only reference, so the texture goes away with
    // it.
    EXPECT_EQ(sprite->getTexture()->getReferenceCount(), 1u);

    // "not an image", and a text that is no base64 at all.
    EXPECT_EQ(engine::utils::createSpriteFromBase64("bm90IGFuIGltYWdl"), nullptr);
    EXPECT_EQ(engine::utils::createSpriteFromBase64("A="), nullptr);
}

}  // namespace
