/*
 * Plays sprite-frame animations on a real sprite and checks which frame is visible at given times,
 * which events are sent and what stop, reverse and the animation cache do. The fixture cuts four
 * frames from one texture, captures log lines and can listen for frame-displayed events; shown()
 * translates the sprite's state back into a frame index. Tests drive an Animate either with step,
 * in seconds, or with update, in progress from 0 to 1. The dispatcher, log forwarder and cache
 * outlive a single test, so TearDown resets them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "RendererTestSupport.h"
#include "engine/2d/Animate.h"
#include "engine/2d/Animation.h"
#include "engine/2d/AnimationCache.h"
#include "engine/2d/AnimationFrame.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/base/Director.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/base/Log.h"
#include "engine/renderer/Texture2D.h"

namespace {

using engine::Animate;
using engine::Animation;
using engine::AnimationCache;
using engine::AnimationFrame;
using engine::Rect;
using engine::Sprite;
using engine::SpriteFrame;
using engine::Value;
using engine::ValueMap;

// The log forwarder lambda captures nothing, so it reaches the running fixture's lines through
// this pointer, which is valid only between SetUp and TearDown.
std::vector<std::string>* logLines = nullptr;

// Sprites and frames cut from one 64 x 16 texture: frame i is the 16 x 16
// square at x = 16 i.
class AnimateTest : public render_test::GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        std::vector<uint8_t> pixels(64 * 16 * 4, 255);
        texture = new engine::Texture2D();
        texture->initWithData(pixels.data(), int32_t(pixels.size()),
                              engine::backend::PixelFormat::RGBA8888,
                              engine::backend::PixelFormat::RGBA8888, 64, 16,
                              engine::Size(64, 16));
        for (int i = 0; i < 4; ++i) {
            frames.push_back(SpriteFrame::createWithTexture(texture, Rect(16.0f * i, 0, 16, 16),
                                                            false, engine::Vec2(),
                                                            engine::Size(16, 16)));
        }
        // Frame 3 is not part of threeFrames, so a sprite still showing it has not been touched by
        // the animation.
        sprite = Sprite::createWithSpriteFrame(frames[3]);
        logLines = &lines;
        engine::setLogForwarder([](const char* line) { logLines->push_back(line); });
    }
    void TearDown() override {
        if (listener != nullptr) dispatcher()->removeEventListener(listener);
        dispatcher()->setEnabled(wasEnabled);
        // The forwarder goes before logLines is cleared; in the other order a line logged in
        // between would be written through a null pointer.
        engine::setLogForwarder(nullptr);
        logLines = nullptr;
        AnimationCache::destroyInstance();
        texture->release();
        GpuTest::TearDown();
    }

    static engine::EventDispatcher* dispatcher() {
        return engine::Director::getInstance()->getEventDispatcher();
    }

    // Hears the frame-displayed events until the test ends.
    void listen(const std::function<void(engine::EventCustom*)>& callback) {
        // The previous setting is read before enabling, so that TearDown can put it back.
        wasEnabled = dispatcher()->isEnabled();
        dispatcher()->setEnabled(true);
        listener = engine::EventListenerCustom::create(Animate::FRAME_DISPLAYED_EVENT, callback);
        dispatcher()->addEventListenerWithFixedPriority(listener, 1);
    }

    // Frames 0, 1, 2 lasting 1, 2 and 1 units; frame 1 carries user info.
    Animation* threeFrames(float delayPerUnit, unsigned loops) {
        // Only frame 1 gets a non-empty map, and only that frame is expected to send a displayed
        // event. The units add up to 4, so a delay of 0.1 makes a loop of 0.4 s.
        ValueMap info;
        info["sound"] = Value("step");
        return Animation::create({AnimationFrame::create(frames[0], 1, ValueMap()),
                                  AnimationFrame::create(frames[1], 2, info),
                                  AnimationFrame::create(frames[2], 1, ValueMap())},
                                 delayPerUnit, loops);
    }

    // The index of the frame the sprite shows, or -1.
    int shown() const {
        // Returns the first match. The reverse test relies on isFrameDisplayed also accepting a
        // clone of the frame, not just the same object.
        for (size_t i = 0; i < frames.size(); ++i) {
            if (sprite->isFrameDisplayed(frames[i])) return int(i);
        }
        return -1;
    }

    engine::Texture2D* texture = nullptr;
    std::vector<SpriteFrame*> frames;
    Sprite* sprite = nullptr;
    std::vector<std::string> lines;
    engine::EventListenerCustom* listener = nullptr;
    bool wasEnabled = false;
};

TEST_F(AnimateTest, FramesChangeAtTheirSplitTimesInEveryLoop) {
    // 0.4 s a loop, two loops; frame 1 shows from 0.1 s to 0.3 s of each.
    Animate* animate = Animate::create(threeFrames(0.1f, 2));
    ASSERT_NE(animate, nullptr);
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.8f);

    int events = 0;
    listen([&](engine::EventCustom* event) {
        auto* info = static_cast<AnimationFrame::DisplayedEventInfo*>(event->getUserData());
        EXPECT_EQ(info->target, sprite);
        EXPECT_EQ(info->userInfo->at("sound").asString(), "step");
        // The sprite must already show the new frame when the event arrives.
        EXPECT_EQ(shown(), 1);
        ++events;
    });

    struct Step {
        float time;  // seconds since the start
        int frame;
        int events;  // frame-displayed events so far
    };
    // Frame 1 starts after 1 of 4 units and frame 2 after 3 of 4. At 0.55 s the second loop is
    // 0.15 s old, past its 0.1 s split, so frame 1 shows again and the second event is counted.
    // The first entry is at time 0 because the first step starts the clock and drops its delta.
    const std::vector<Step> steps = {
        {0.0f, 0, 0},  {0.05f, 0, 0}, {0.15f, 1, 1}, {0.25f, 1, 1}, {0.35f, 2, 1},
        // Second loop: back to the first frame.
        {0.45f, 0, 1}, {0.55f, 1, 2}, {0.75f, 2, 2},
        // Past the end: the last frame stays.
        {0.9f, 2, 2},
    };
    animate->startWithTarget(sprite);
    float now = 0.0f;
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.time << " s");
        // step takes the time since the previous call, so the absolute times of the table are
        // turned into differences.
        animate->step(s.time - now);
        now = s.time;
        EXPECT_EQ(shown(), s.frame);
        EXPECT_EQ(events, s.events);
    }
    EXPECT_TRUE(animate->isDone());
}

TEST_F(AnimateTest, OneLongStepShowsEveryPassedFrame) {
    Animate* animate = Animate::create(threeFrames(0.1f, 1));
    int events = 0;
    listen([&](engine::EventCustom*) { ++events; });
    animate->startWithTarget(sprite);
    // Jumps from the start to the end in one call. Frame 1 is passed on the way and must still
    // send its event, although frame 2 is what remains visible.
    animate->update(1.0f);
    EXPECT_EQ(shown(), 2);
    EXPECT_EQ(animate->getCurrentFrameIndex(), 2u);
    EXPECT_EQ(events, 1);
}

TEST_F(AnimateTest, StopRestoresTheOriginalFrameOnlyWhenAsked) {
    for (const bool restore : {false, true}) {
        SCOPED_TRACE(restore);
        // The earlier pass leaves the sprite on frame 2. Without this reset the second pass would
        // take frame 2 as the original and restore that instead of 3.
        sprite->setSpriteFrame(frames[3]);
        Animation* animation = threeFrames(0.1f, 1);
        animation->setRestoreOriginalFrame(restore);
        Animate* animate = Animate::create(animation);
        animate->startWithTarget(sprite);
        animate->update(1.0f);
        EXPECT_EQ(shown(), 2);
        animate->stop();
        EXPECT_EQ(shown(), restore ? 3 : 2);
    }
}

TEST_F(AnimateTest, ReversePlaysClonesBackwardsWithTheirTiming) {
    // Delays of 1, 2 and 3 units differ, so a reversal that swapped the pictures but not their
    // timing would be caught. Together they make 6 units of 0.1 s, or 0.6 s.
    Animation* animation = Animation::create(
        {AnimationFrame::create(frames[0], 1, ValueMap()),
         AnimationFrame::create(frames[1], 2, ValueMap()),
         AnimationFrame::create(frames[2], 3, ValueMap())},
        0.1f, 1);
    animation->setRestoreOriginalFrame(true);
    Animate* reversed = Animate::create(animation)->reverse();
    ASSERT_NE(reversed, nullptr);
    const auto& copies = reversed->getAnimation()->getFrames();
    ASSERT_EQ(copies.size(), 3u);
    EXPECT_TRUE(reversed->getAnimation()->getRestoreOriginalFrame());
    EXPECT_FLOAT_EQ(reversed->getDuration(), 0.6f);
    const float units[3] = {3, 2, 1};
    for (int i = 0; i < 3; ++i) {
        // Compares pointers: the reversed animation must hold its own sprite frames, not share
        // those of the source.
        EXPECT_NE(copies[size_t(i)]->getSpriteFrame(), frames[size_t(2 - i)]);
        EXPECT_FLOAT_EQ(copies[size_t(i)]->getDelayUnits(), units[i]);
    }
    // The last frame of the original shows first, for half the loop.
    reversed->startWithTarget(sprite);
    // Reversed, the splits lie at 3/6 = 0.5 and 5/6 = 0.83 of the loop. Progress 0.4 is still in
    // the first copy, frame 2, and 0.6 is in the second, frame 1.
    reversed->update(0.4f);
    EXPECT_EQ(shown(), 2);
    reversed->update(0.6f);
    EXPECT_EQ(shown(), 1);
}

TEST_F(AnimateTest, NullAnimationIsRefusedWithAMessage) {
    EXPECT_EQ(Animate::create(nullptr), nullptr);
    ASSERT_EQ(lines.size(), 1u);
    // Searches for the text instead of comparing whole lines, so a prefix or line ending added by
    // the logger does not matter.
    EXPECT_NE(lines[0].find("Animate::initWithAnimation: argument Animation must be non-nullptr"),
              std::string::npos);
}

TEST_F(AnimateTest, AnimationsAreBuiltFrameByFrame) {
    Animation* animation = Animation::create();
    for (int i = 0; i < 3; ++i) animation->addSpriteFrame(frames[size_t(i)]);
    animation->setDelayPerUnit(0.5f);
    // Each added sprite frame counts as one delay unit: 3 units of 0.5 s give 1.5 s.
    EXPECT_FLOAT_EQ(animation->getTotalDelayUnits(), 3);
    EXPECT_FLOAT_EQ(animation->getDuration(), 1.5f);
    EXPECT_EQ(animation->getLoops(), 1u);

    // A frame added after the action started has no split time and is
    // never shown by it.
    Animate* animate = Animate::create(animation);
    // Added after Animate::create but before startWithTarget, which shows that the split times are
    // already fixed at creation.
    animation->addSpriteFrame(frames[3]);
    animate->startWithTarget(sprite);
    animate->update(1.0f);
    EXPECT_EQ(shown(), 2);
}

TEST_F(AnimateTest, CacheStoresReplacesAndForgetsByName) {
    AnimationCache* cache = AnimationCache::getInstance();
    Animation* first = threeFrames(0.1f, 1);
    Animation* second = threeFrames(0.2f, 1);
    // Our own reference keeps the animation valid after the cache replaces it, so its count can
    // still be read: 3 falls to 2 when the cache lets go.
    first->retain();
    cache->addAnimation(first, "walk");
    EXPECT_EQ(cache->getAnimation("walk"), first);
    EXPECT_EQ(first->getReferenceCount(), 3u);  // ours, the pool's, the cache's
    cache->addAnimation(second, "walk");
    EXPECT_EQ(cache->getAnimation("walk"), second);
    EXPECT_EQ(first->getReferenceCount(), 2u);
    first->release();

    // A sprite shows a frame of a cached animation by index.
    sprite->setDisplayFrameWithAnimationName("walk", 1);
    EXPECT_EQ(shown(), 1);
    // Unknown names and indexes leave the sprite as it is.
    sprite->setDisplayFrameWithAnimationName("run", 0);
    // Index 3 is one past the last of the three frames.
    sprite->setDisplayFrameWithAnimationName("walk", 3);
    sprite->setDisplayFrameWithAnimationName("", 0);
    EXPECT_EQ(shown(), 1);

    // Removing an empty or absent name must leave the stored entry alone.
    cache->removeAnimation("");
    cache->removeAnimation("absent");
    EXPECT_EQ(cache->getAnimation("walk"), second);
    cache->removeAnimation("walk");
    EXPECT_EQ(cache->getAnimation("walk"), nullptr);
}

}  // namespace
