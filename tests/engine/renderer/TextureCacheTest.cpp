/*
 * Exercises the texture cache end to end on real image files: loading at once, loading through the
 * background loader, nine-patch caps, the debug listing and shutdown. Each fixture test gets its
 * own cache and a temporary directory of small images on the search path. An asynchronous request
 * is decoded away from the test and delivered only when the Director's scheduler is updated, so
 * tests queue requests and then pump frames until their callbacks have run. The last three tests
 * cover how the loader thread ends: on request, with its cache, with a Director restart and at
 * process exit.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "RendererTestSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "tests/support/TempDir.h"

namespace {

using engine::Texture2D;
using engine::TextureCache;
using engine::backend::PixelFormat;
using render_test::Bytes;

// The pixel buffer holds four bytes per pixel, all set to `value`, so alpha equals the colour
// channels. The encoded file is returned as a string because that is what TempDir::write is given
// here.
std::string pngFile(uint32_t width, uint32_t height, uint8_t value) {
    const Bytes png = render_test::makePng(width, height, PNG_COLOR_TYPE_RGBA, 8,
                                           Bytes(size_t(width) * height * 4, value));
    return std::string(png.begin(), png.end());
}

// A 5 x 5 nine-patch image: its middle pixel of the top row and of the left
// column mark the stretchable band.
std::string ninePatchFile() {
    // All pixels start white and are then made fully transparent. Only pixel 2 (row 0, column 2)
    // and pixel 10 (row 2, column 0) become opaque black, which makes a stretch band one pixel
    // wide and one pixel high.
    Bytes pixels(5 * 5 * 4, 255);
    for (int i = 0; i < 25; ++i) pixels[size_t(i) * 4 + 3] = 0;
    for (int at : {2, 2 * 5}) {
        for (int c = 0; c < 3; ++c) pixels[size_t(at) * 4 + size_t(c)] = 0;
        pixels[size_t(at) * 4 + 3] = 255;
    }
    const Bytes png = render_test::makePng(5, 5, PNG_COLOR_TYPE_RGBA, 8, pixels);
    return std::string(png.begin(), png.end());
}

// A cache of its own over a directory of small images on the search path;
// asynchronous deliveries run through the Director's scheduler.
class TextureCacheTest : public render_test::GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        dir.write("a.png", pngFile(2, 2, 10));
        dir.write("b.png", pngFile(4, 4, 20));
        dir.write("dot.9.png", ninePatchFile());
        // The name is nothing but the nine-patch suffix. Its content is a proper nine-patch image,
        // so a test can show that the name decides.
        dir.write(".9.png", ninePatchFile());
        dir.write("bad.png", "not an image");
        engine::FileUtils::getInstance()->setSearchPaths({dir.str()});
        cache = new TextureCache();
    }
    // The cache goes first, while the search path and the GPU set-up it worked with are still in
    // place. The search paths and the default pixel format are global, so they are put back for
    // later tests.
    void TearDown() override {
        cache->release();
        engine::FileUtils::getInstance()->setSearchPaths({});
        Texture2D::setDefaultAlphaPixelFormat(PixelFormat::RGBA8888);
        GpuTest::TearDown();
    }

    // The name is appended directly, so dir.str() has to end with a separator.
    std::string full(const std::string& name) const { return dir.str() + name; }

    // Runs frames of the scheduler until `done` (bounded, so that a fault
    // fails the test instead of hanging it).
    void runUntil(const std::function<bool()>& done) {
        engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Each pass delivers what is ready and then sleeps a millisecond to give the loader time
        // to work. The steady clock keeps the 20-second limit independent of changes to the system
        // time.
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            scheduler->update(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(done()) << "the loads were not delivered";
    }

    test::TempDir dir;
    TextureCache* cache = nullptr;
};

TEST_F(TextureCacheTest, SynchronousLoadsAreCachedByFullPath) {
    Texture2D* texture = cache->addImage("a.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelFormat(), PixelFormat::RGBA8888);
    EXPECT_EQ(texture->getPath(), full("a.png"));
    EXPECT_EQ(cache->addImage("a.png"), texture);
    EXPECT_EQ(cache->addImage(full("a.png")), texture);
    EXPECT_EQ(cache->getTextureForKey("a.png"), texture) << "a short name finds its full path";
    EXPECT_EQ(cache->getTextureFilePath(texture), full("a.png"));
    // addImage hands out a borrowed pointer: a caller that wants the texture to outlive its
    // removal from the cache must retain it.
    EXPECT_EQ(texture->getReferenceCount(), 1u) << "the cache holds the only reference";

    EXPECT_EQ(cache->addImage("missing.png"), nullptr);
    EXPECT_EQ(cache->addImage("bad.png"), nullptr);
    EXPECT_EQ(cache->getTextureForKey("bad.png"), nullptr);

    auto* image = new engine::Image();
    const uint8_t pixel[4] = {1, 2, 3, 4};
    ASSERT_TRUE(image->initWithRawData(pixel, 4, 1, 1, 8));
    Texture2D* keyed = cache->addImage(image, "generated");
    ASSERT_NE(keyed, nullptr);
    // A key already in use returns the stored texture, so the image is not turned into a second
    // one.
    EXPECT_EQ(cache->addImage(image, "generated"), keyed);
    image->release();

    cache->removeTextureForKey("a.png");
    EXPECT_EQ(cache->getTextureForKey("a.png"), nullptr);
    // Only "generated" is left. The count also shows that the missing and the unreadable file left
    // no entry behind.
    EXPECT_EQ(cache->getDescription(), "<TextureCache | Number of textures = 1>");
    cache->removeAllTextures();
    EXPECT_EQ(cache->getTextureForKey("generated"), nullptr);
}

// Two requests for one file, one for another and one for a broken file are queued together.
// Callbacks are recorded with their thread, so order, sharing and thread can all be checked
// afterwards.
TEST_F(TextureCacheTest, AsyncRequestsForOneFileShareOneTextureAndCallBackInOrderOnTheMainThread) {
    const auto mainThread = std::this_thread::get_id();
    struct Call {
        std::string name;
        Texture2D* texture;
        bool onMainThread;
    };
    std::vector<Call> calls;
    const auto record = [&](const char* name) {
        return [&calls, name, mainThread](Texture2D* texture) {
            calls.push_back({name, texture, std::this_thread::get_id() == mainThread});
        };
    };
    cache->addImageAsync("a.png", record("a first"));
    cache->addImageAsync("a.png", record("a second"));
    cache->addImageAsync("b.png", record("b"));
    cache->addImageAsync("bad.png", record("bad"));
    EXPECT_TRUE(calls.empty()) << "nothing is delivered before the scheduler runs";

    runUntil([&] { return calls.size() == 4; });
    // A failed ASSERT inside runUntil returns only from that helper, so the size is checked again
    // here before `calls` is indexed.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].name, "a first");
    EXPECT_EQ(calls[1].name, "a second");
    EXPECT_EQ(calls[2].name, "b");
    EXPECT_EQ(calls[3].name, "bad");
    for (const Call& call : calls) EXPECT_TRUE(call.onMainThread) << call.name;
    ASSERT_NE(calls[0].texture, nullptr);
    EXPECT_EQ(calls[1].texture, calls[0].texture);
    EXPECT_EQ(calls[2].texture->getPixelsWide(), 4);
    EXPECT_EQ(calls[3].texture, nullptr);
    EXPECT_EQ(cache->getTextureForKey("a.png"), calls[0].texture);
    EXPECT_EQ(cache->getTextureForKey("bad.png"), nullptr);

    // Clearing the pool drops the autoreleased references left over from loading; what remains is
    // the single reference of the cache.
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(calls[0].texture->getReferenceCount(), 1u);
}

TEST_F(TextureCacheTest, RequestsForCachedOrMissingFilesCallBackBeforeReturning) {
    Texture2D* cached = cache->addImage("a.png");
    std::vector<Texture2D*> received;
    // No scheduler update follows: the callback has to run inside addImageAsync itself, and a
    // missing file reports null in the same way.
    cache->addImageAsync("a.png", [&](Texture2D* texture) { received.push_back(texture); });
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], cached);
    cache->addImageAsync("missing.png", [&](Texture2D* texture) { received.push_back(texture); });
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[1], nullptr);
    EXPECT_FALSE(cache->isLoadingThreadRunning()) << "nothing needed the loader";
}

TEST_F(TextureCacheTest, UnboundRequestsStillCacheTheirTextureButCallNothing) {
    std::vector<std::string> calls;
    cache->addImageAsync("a.png", [&](Texture2D*) { calls.push_back("a"); });
    // Requested by full path, so that path is the key an unbind would have to name.
    cache->addImageAsync(full("b.png"), [&](Texture2D*) { calls.push_back("b"); });
    cache->unbindImageAsync("a.png");
    cache->unbindImageAsync("b.png");  // not the key b was requested with

    // Deliveries keep the order of the requests, so once b has called back, a has been handled too
    // and its silence means something.
    runUntil([&] { return !calls.empty(); });
    EXPECT_EQ(calls, std::vector<std::string>{"b"});
    EXPECT_NE(cache->getTextureForKey("a.png"), nullptr);
}

TEST_F(TextureCacheTest, TheDefaultPixelFormatIsTakenAtRequestTime) {
    Texture2D::setDefaultAlphaPixelFormat(PixelFormat::RGBA4444);
    Texture2D* delivered = nullptr;
    cache->addImageAsync("a.png", [&](Texture2D* texture) { delivered = texture; });
    // The default changes back before any delivery. The texture must still follow the 4444 format
    // that was set when the request was made, which is reported as MTL_ABGR4.
    Texture2D::setDefaultAlphaPixelFormat(PixelFormat::RGBA8888);

    runUntil([&] { return delivered != nullptr; });
    EXPECT_EQ(delivered->getPixelFormat(), PixelFormat::MTL_ABGR4);
}

TEST_F(TextureCacheTest, OnlyNinePatchNamesGetCapInsets) {
    struct Case {
        const char* name;
        bool ninePatch;
    };
    for (const Case& c : {Case{"dot.9.png", true}, Case{"a.png", false}, Case{".9.png", false}}) {
        Texture2D* texture = cache->addImage(c.name);
        ASSERT_NE(texture, nullptr) << c.name;
        EXPECT_EQ(texture->isContain9PatchInfo(), c.ninePatch) << c.name;
    }
    Texture2D* delivered = nullptr;
    // With the cache emptied, the request has to go through the loader instead of being answered
    // from the first part's texture.
    cache->removeAllTextures();
    cache->addImageAsync("dot.9.png", [&](Texture2D* texture) { delivered = texture; });
    runUntil([&] { return delivered != nullptr; });
    EXPECT_TRUE(delivered->isContain9PatchInfo());
}

// The marks are read in pixels; the texture keeps its caps in points of the
// Director's content scale.
TEST_F(TextureCacheTest, NinePatchCapsAreInPointsOfTheDirectorsScale) {
    engine::Director* director = engine::Director::getInstance();
    const float oldScale = director->getContentScaleFactor();
    for (float scale : {1.0f, 2.0f}) {
        director->setContentScaleFactor(scale);
        // Caps are worked out when the texture is made, so the entry from the previous scale must
        // go before loading again.
        cache->removeAllTextures();
        Texture2D* texture = cache->addImage("dot.9.png");
        ASSERT_NE(texture, nullptr);
        const engine::Rect caps = texture->getSpriteFrameCapInset(nullptr);
        // The mark sits at pixel 2 and is one pixel long. At scale 1 the caps are 2, 2, 1, 1; at
        // scale 2 they are 1, 1, 0.5, 0.5.
        EXPECT_TRUE(caps.equals(
            engine::Rect(2.0f / scale, 2.0f / scale, 1.0f / scale, 1.0f / scale)))
            << "scale " << scale << ": " << caps.origin.x << "," << caps.origin.y << " "
            << caps.size.width << "x" << caps.size.height;
    }
    // The Director is shared by all tests, so its scale is restored.
    director->setContentScaleFactor(oldScale);
}

TEST_F(TextureCacheTest, CachedTextureInfoListsEveryTextureAndTheTotal) {
    EXPECT_EQ(cache->getCachedTextureInfo(),
              "TextureCache dumpDebugInfo: 0 textures, for 0 KB (0.00 MB)\n");

    auto* image = new engine::Image();
    // 1024 * 1024 pixels of 4 bytes are 4,194,304 bytes, which gives round figures in the listing:
    // 4096 KB and 4.00 MB.
    const Bytes pixels(1024 * 1024 * 4, 0);
    ASSERT_TRUE(image->initWithRawData(pixels.data(), int64_t(pixels.size()), 1024, 1024, 8));
    Texture2D* texture = cache->addImage(image, "big");
    image->release();
    ASSERT_NE(texture, nullptr);

    char id[32];
    // The listing prints the backend texture's address, which differs from run to run, so the
    // expected text is built from the live pointer.
    std::snprintf(id, sizeof(id), "%p", static_cast<void*>(texture->getBackendTexture()));
    EXPECT_EQ(cache->getCachedTextureInfo(),
              "\"big\" rc=1 id=" + std::string(id) +
                  " 1024 x 1024 @ 32 bpp => 4096 KB\n"
                  "TextureCache dumpDebugInfo: 1 textures, for 4096 KB (4.00 MB)\n");
}

TEST_F(TextureCacheTest, TheLoaderThreadIsJoinedByWaitForQuitAndWhenTheCacheGoes) {
    Texture2D* delivered = nullptr;
    cache->addImageAsync("a.png", [&](Texture2D* texture) { delivered = texture; });
    runUntil([&] { return delivered != nullptr; });
    EXPECT_TRUE(cache->isLoadingThreadRunning()) << "the loader sleeps until it is told to quit";
    cache->waitForQuit();
    EXPECT_FALSE(cache->isLoadingThreadRunning());

    // A cache released with its loader running and loads still pending.
    auto* other = new TextureCache();
    bool called = false;
    other->addImageAsync("a.png", [&](Texture2D*) { called = true; });
    other->addImageAsync("b.png", [&](Texture2D*) { called = true; });
    other->release();
    // Gives the scheduler a chance to run any delivery the released cache might have left behind;
    // `called` must stay false.
    engine::Director::getInstance()->getScheduler()->update(0.0f);
    EXPECT_FALSE(called) << "pending loads of a cache that is gone are dropped";
}

TEST_F(TextureCacheTest, RestartingTheDirectorStopsItsLoaderBeforeTheFilesGo) {
    engine::Director* director = engine::Director::getInstance();
    TextureCache* old = director->getTextureCache();
    // The restart replaces the Director's cache. This extra reference keeps the old one alive so
    // that it can still be asked about its thread.
    old->retain();
    bool called = false;
    old->addImageAsync(full("a.png"), [&](Texture2D*) { called = true; });
    ASSERT_TRUE(old->isLoadingThreadRunning());

    director->restartDirector();
    EXPECT_FALSE(old->isLoadingThreadRunning());
    EXPECT_NE(director->getTextureCache(), old);
    EXPECT_NE(director->getTextureCache(), nullptr);
    old->release();
    (void)called;
    // The purge made new file utilities.
    engine::FileUtils::getInstance()->setSearchPaths({dir.str()});
}

TEST(TextureCacheExitTest, TheLoaderThreadIsJoinedWhenTheProcessEnds) {
    // The threadsafe style runs the child process from the start of the program instead of only
    // forking, which matters in a test that starts threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child process never releases its cache, so the loader must be stopped by exit handling
    // alone. Exit handlers run in reverse order of registration, so the one registered here sees
    // the state left by those added after it: it ends the process with 3 if the loader still runs
    // and with 0 otherwise. `leaked` is static because that handler reads it after the block has
    // ended.
    EXPECT_EXIT(
        {
            static TextureCache* leaked = nullptr;
            // Registered first, so it runs after everything registered later.
            std::atexit([] { _exit(leaked && leaked->isLoadingThreadRunning() ? 3 : 0); });
            leaked = new TextureCache();
            {
                test::TempDir files;
                files.write("a.png", pngFile(2, 2, 1));
                leaked->addImageAsync(files.str() + "a.png", [](Texture2D*) {});
            }
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
