/*
 * Runs the console's texture commands against a real texture cache and checks that their effect
 * waits for the main thread. A command's callback is called directly with one end of a socket
 * pair, and the scheduler is then stepped by hand to run the work it queued. Looking at the
 * replies or the cache before and after that step separates queueing from execution.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "RendererTestSupport.h"
#include "engine/base/Console.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

namespace {

using engine::Console;
using engine::Director;

// The Director's console and texture cache, with a client on one end of a
// socket pair and one small texture in the cache.
class ConsoleTextureTest : public render_test::GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
        const unsigned char pixels[2 * 2 * 4] = {};
        auto* image = new engine::Image();
        ASSERT_TRUE(image->initWithRawData(pixels, sizeof(pixels), 2, 2, 8, false));
        ASSERT_NE(cache()->addImage(image, "/console_probe"), nullptr);
        // Drops the test's own reference; the cache keeps the texture under its key.
        image->release();
    }
    void TearDown() override {
        cache()->removeAllTextures();
        ::close(fds[0]);
        ::close(fds[1]);
        GpuTest::TearDown();
    }

    static engine::TextureCache* cache() { return Director::getInstance()->getTextureCache(); }

    // The sub-command's name is also the argument string its callback receives. A failed assertion
    // leaves this helper, not the calling test.
    void run(const std::string& name, const std::string& sub = "") {
        const Console::Command* command = Director::getInstance()->getConsole()->getCommand(name);
        ASSERT_NE(command, nullptr);
        if (!sub.empty()) command = command->getSubCommand(sub);
        ASSERT_NE(command, nullptr);
        command->getCallback()(fds[0], sub);
    }

    // Reads without blocking until nothing is waiting, so an empty string means that no reply has
    // been sent yet.
    std::string replies() {
        std::string text;
        char buffer[4096];
        for (ssize_t got; (got = ::recv(fds[1], buffer, sizeof(buffer), MSG_DONTWAIT)) > 0;)
            text.append(buffer, size_t(got));
        return text;
    }

    // A step of zero seconds runs the queued functions without advancing time.
    static void mainThreadWork() { Director::getInstance()->getScheduler()->update(0.0f); }

    int fds[2] = {-1, -1};
};

TEST_F(ConsoleTextureTest, TextureRepliesWithTheCacheInfoOnTheMainThread) {
    run("texture");
    EXPECT_EQ(replies(), "");
    mainThreadWork();
    const std::string text = replies();
    // The reply ends with the console's prompt, \"> \".
    EXPECT_EQ(text, cache()->getCachedTextureInfo() + "> ");
    EXPECT_NE(text.find("\"/console_probe\""), std::string::npos) << text;
}

TEST_F(ConsoleTextureTest, FlushEmptiesTheCacheOnTheMainThread) {
    run("texture", "flush");
    EXPECT_NE(cache()->getTextureForKey("/console_probe"), nullptr);
    mainThreadWork();
    EXPECT_EQ(cache()->getTextureForKey("/console_probe"), nullptr);
    // Flushing sends nothing back, not even a prompt.
    EXPECT_EQ(replies(), "");
}

}  // namespace
