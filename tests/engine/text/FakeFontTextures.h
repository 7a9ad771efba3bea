/*
 * Keeps textures as plain memory so that font code can run without a graphics device, and installs
 * that replacement around each test. Font code receives opaque handles, which are pointers to the
 * fake objects under another type; tests cast them back to look at pixels, references and uploads.
 * The fake object owns its textures until the test ends, so they can still be examined after the
 * fonts let go of them.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/text/FontAtlasCache.h"
#include "engine/text/FontFNT.h"
#include "engine/text/FontTextures.h"
#include "engine/base/Director.h"

namespace test {

// A texture as the fonts see it: its pixels, reference count and uploads.
struct FakeTexture {
    // Starts at one for whoever created the texture. It is just a number: reaching zero frees
    // nothing, which lets tests check the count afterwards.
    int references = 1;
    bool rgba = false;
    engine::Size size;
    std::vector<unsigned char> pixels;
    int uploads = 0;

    int bytesPerPixel() const { return rgba ? 4 : 1; }
    // Rows follow each other without gaps. In an RGBA page 512 wide, pixel (3, 2) starts at byte
    // (2 * 512 + 3) * 4 = 4108. Known images carry a size but no pixels, so this is for page
    // textures.
    const unsigned char* pixel(int x, int y) const {
        return pixels.data() +
               (static_cast<size_t>(y) * static_cast<size_t>(size.width) + x) * bytesPerPixel();
    }
};

struct Upload {
    FakeTexture* texture;
    int y;
    int rows;
};

// Stands in for the engine's textures and texture cache: pages keep their
// pixels in memory and images are known by path with a size.
class FakeFontTextures : public engine::FontTextures {
public:
    // The result must not be used as a real Texture2D; its one valid use is being cast back by
    // fake().
    static engine::Texture2D* handle(FakeTexture* texture) {
        return reinterpret_cast<engine::Texture2D*>(texture);
    }
    static FakeTexture* fake(engine::Texture2D* texture) {
        return reinterpret_cast<FakeTexture*>(texture);
    }
    static const FakeTexture* fake(const engine::Texture2D* texture) {
        return reinterpret_cast<const FakeTexture*>(texture);
    }

    engine::Texture2D* newPageTexture(const unsigned char* bytes, size_t length, bool rgba,
                                      int width, int height) override {
        auto texture = std::make_unique<FakeTexture>();
        texture->rgba = rgba;
        texture->size = engine::Size(static_cast<float>(width), static_cast<float>(height));
        texture->pixels.assign(bytes, bytes + length);
        EXPECT_EQ(length, static_cast<size_t>(width) * height * (rgba ? 4 : 1));
        // The move empties the local pointer, so the handle is taken from the vector. Growth of
        // the vector moves the owning pointers and not the textures, so earlier handles stay
        // valid.
        textures.push_back(std::move(texture));
        return handle(textures.back().get());
    }

    // Accepts full-width rows and nothing narrower, which makes the write a single copy. A failed
    // ASSERT returns from the function, so a bad range is reported without touching memory.
    void updatePageTexture(engine::Texture2D* texture, const unsigned char* bytes, int x, int y,
                           int width, int height) override {
        FakeTexture* t = fake(texture);
        ASSERT_NE(t, nullptr);
        ASSERT_EQ(x, 0);
        ASSERT_EQ(width, static_cast<int>(t->size.width));
        ASSERT_LE(y + height, static_cast<int>(t->size.height));
        const size_t rowBytes = static_cast<size_t>(width) * t->bytesPerPixel();
        std::memcpy(t->pixels.data() + static_cast<size_t>(y) * rowBytes, bytes,
                    rowBytes * static_cast<size_t>(height));
        ++t->uploads;
        uploads.push_back({t, y, height});
    }

    void retain(engine::Texture2D* texture) override { ++fake(texture)->references; }
    void release(engine::Texture2D* texture) override { --fake(texture)->references; }

    engine::Texture2D* addImage(const std::string& path) override {
        // Counted before the lookup, so failed loads count too.
        ++imageLoads[path];
        const auto found = images.find(path);
        if (found == images.end()) return nullptr;
        return handle(found->second.get());
    }
    // An image the texture cache can load, held by the cache.
    FakeTexture* addKnownImage(const std::string& path, float width, float height) {
        auto texture = std::make_unique<FakeTexture>();
        texture->size = engine::Size(width, height);
        FakeTexture* raw = texture.get();
        images[path] = std::move(texture);
        return raw;
    }

    engine::Size getContentSizeInPixels(const engine::Texture2D* texture) override {
        return fake(texture)->size;
    }
    // Gives back the handle's own address, which lets a test work out cache keys that contain it.
    const void* getBackendTexture(const engine::Texture2D* texture) override { return texture; }
    std::vector<std::unique_ptr<FakeTexture>> textures;
    std::vector<Upload> uploads;
    std::map<std::string, std::unique_ptr<FakeTexture>> images;
    std::map<std::string, int> imageLoads;
};

// Installs the fake textures and a content scale factor of 1, and empties
// the autorelease pool after each test.
class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FontTextures::setInstance(&textures);
        engine::Director::getInstance()->setContentScaleFactor(1.0f);
    }
    void TearDown() override {
        // The order matters: the pool goes first, then both caches, then whatever the purges put
        // into the pool. The fake must stay installed until then, because atlases return their
        // pages through it.
        drainPool();
        engine::FontAtlasCache::purge();
        engine::FontFNT::purgeCache();
        drainPool();
        engine::FontTextures::setInstance(nullptr);
        engine::Director::getInstance()->setContentScaleFactor(1.0f);
    }
    static void drainPool() { engine::PoolManager::getInstance()->getCurrentPool()->clear(); }

    FakeFontTextures textures;
};

// Tests using TrueType fonts need this file to be installed.
inline const char* const kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

}  // namespace test
