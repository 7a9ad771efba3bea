/*
 * Checks how GVUtils turns animation definitions and plist files into cached animations, and how
 * it removes, copies and displays them. The fixture loads a sheet of small frames, and the tests
 * register definitions directly or write plists to a temporary directory and load them. Results
 * are read back from the shared animation, skeleton and sprite frame caches, which outlive a
 * single test, so TearDown has to empty what the tests put there. Frames are compared by pointer
 * where the sheet's own objects are expected, and by rectangle where copies are.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AnimationTestSupport.h"
#include "engine/2d/Animation.h"
#include "engine/2d/AnimationCache.h"
#include "engine/2d/AnimationFrame.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "game/settings/GameSettings.h"
#include "game/uikit/GVExoSkeletonDataCache.h"
#include "game/uikit/GVUtils.h"

namespace {

using animation_test::frameName;
using animation_test::frames;
using animation_test::layers;
using engine::Animation;
using engine::AnimationCache;
using engine::SpriteFrameCache;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// Sprite frames spark_0001..0008, walk1_0001..0002, walk2_..., walk3_...
// and a still "rock.png" in the frame cache, on the GPU.
class AnimationFileTest : public render_test::GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        // Copied before the sheet is loaded, so that TearDown can put the list back as it was
        // before the test.
        savedPaths = engine::FileUtils::getInstance()->getSearchPaths();
        std::vector<std::string> names;
        // Only numbers 1 to 8 exist, and the tests count on that end: a walk towards larger
        // numbers finds no frame after 8.
        for (int i = 1; i <= 8; ++i) names.push_back(frameName("spark", i));
        for (int layer = 1; layer <= 3; ++layer) {
            for (int i = 1; i <= 2; ++i)
                names.push_back(frameName("walk" + std::to_string(layer), i));
        }
        names.push_back("rock.png");
        animation_test::loadSheet(dir, names);
    }
    void TearDown() override {
        // The animation cache is shared by the whole process, so an animation left here would
        // satisfy a later test's lookup by the same name. A new test that registers another name
        // has to add it to this list.
        for (const char* name : {"spark", "back", "rock", "walk1", "walk2", "walk3", "other"}) {
            AnimationCache::getInstance()->removeAnimation(name);
        }
        SpriteFrameCache::destroyInstance();
        engine::FileUtils::getInstance()->setSearchPaths(savedPaths);
        GpuTest::TearDown();
    }

    // Hands out the object held by the cache, which is what makes a comparison of pointers
    // meaningful.
    static engine::SpriteFrame* sheetFrame(const std::string& name) {
        return SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    }
    // The sprite frames of an animation, by identity against the sheet.
    static std::vector<engine::SpriteFrame*> framesOf(const Animation* animation) {
        std::vector<engine::SpriteFrame*> list;
        for (const auto* frame : animation->getFrames()) list.push_back(frame->getSpriteFrame());
        return list;
    }

    test::TempDir dir;
    std::vector<std::string> savedPaths;
};

// The distance between the two numbers sets how many frames there are, and counting goes upward
// from the first. From 5 to 2 that is 3 steps, so 4 frames: 5, 6, 7 and 8.
TEST_F(AnimationFileTest, DefinitionsBuildNumberedFramesCountingUpward) {
    struct Case {
        const char* what;
        Value definition;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"one to three",
         frames("spark", 1, 3),
         {frameName("spark", 1), frameName("spark", 2), frameName("spark", 3)}},
        {"five down to two counts up from five",
         frames("spark", 5, 2),
         {frameName("spark", 5), frameName("spark", 6), frameName("spark", 7),
          frameName("spark", 8)}},
        {"both zero is the still named by the prefix", frames("rock.png", 0, 0), {"rock.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case registers under the same key, so the new animation has to replace the one from
        // the case before.
        GVUtils::registerFrameAnimations(ValueMap{{"spark", c.definition}});
        const Animation* animation = AnimationCache::getInstance()->getAnimation("spark");
        ASSERT_NE(animation, nullptr);
        std::vector<engine::SpriteFrame*> expected;
        for (const std::string& name : c.expected) expected.push_back(sheetFrame(name));
        EXPECT_EQ(framesOf(animation), expected);
        // Each frame lasts 0.033 seconds, so the four frames of the second case take 0.132. The
        // tolerance absorbs float rounding.
        EXPECT_NEAR(animation->getDuration(), 0.033 * double(c.expected.size()), 1e-6);
    }
}

TEST_F(AnimationFileTest, LayeredDefinitionCachesOneAnimationPerLayerWithSoundsOnTheFirst) {
    // Frames 1 to 2 on layers 1 to 3. The layer number is appended to the name, which gives walk1,
    // walk2 and walk3 with two frames each.
    ValueMap definition = layers("walk", 1, 2, 1, 3).asValueMap();
    const ValueMap config{{"sound", Value("vl_sfx_step")}};
    // The frame number of a sound is an index from 0, so 1 means the second frame. The entry must
    // be added before the definition is copied into the map below.
    definition["sounds"] =
        ValueVector{Value(ValueMap{{"frame", Value(1)}, {"config", Value(config)}}),
                    // A frame the animation lacks is left alone.
                    Value(ValueMap{{"frame", Value(9)}, {"config", Value(config)}})};
    const ValueMap animations{{"walk", Value(definition)}, {"other", frames("spark", 1, 1)}};
    GVUtils::registerFrameAnimations(animations);

    AnimationCache* cache = AnimationCache::getInstance();
    for (int layer = 1; layer <= 3; ++layer) {
        SCOPED_TRACE(layer);
        const Animation* animation = cache->getAnimation("walk" + std::to_string(layer));
        ASSERT_NE(animation, nullptr);
        const std::string stem = "walk" + std::to_string(layer);
        EXPECT_EQ(framesOf(animation),
                  (std::vector<engine::SpriteFrame*>{sheetFrame(frameName(stem, 1)),
                                                     sheetFrame(frameName(stem, 2))}));
        // The sound's config ends up as the user info of that one frame on the first layer. The
        // other layers stay empty, or the same step would be announced three times.
        EXPECT_EQ(animation->getFrames()[1]->getUserInfo(), layer == 1 ? config : ValueMap{});
        EXPECT_TRUE(animation->getFrames()[0]->getUserInfo().empty());
    }
    // A layered definition leaves nothing under its bare name.
    EXPECT_EQ(cache->getAnimation("walk"), nullptr);

    // Removal works from the definitions, so the layer range in the map is what leads to the three
    // cached names. The animation "other" is not in this map and has to survive.
    GVUtils::removeFrameAnimations(ValueMap{{"walk", Value(definition)}});
    for (const char* name : {"walk1", "walk2", "walk3"})
        EXPECT_EQ(cache->getAnimation(name), nullptr);
    EXPECT_NE(cache->getAnimation("other"), nullptr);
}

// A loader that followed includes without noting the files it has already met would never return
// from this pair. Unloading walks the same loop and needs the same care.
TEST_F(AnimationFileTest, IncludesLoadAndUnloadTogetherEvenInALoop) {
    // main includes itself and back; back includes main again.
    animation_test::writePlist(
        dir, "main_animations.plist",
        ValueMap{{"animations", Value(ValueMap{{"spark", frames("spark", 1, 3)}})},
                 {"includes", Value(ValueMap{{"main_animations.plist", Value(true)},
                                             {"back_animations.plist", Value(true)}})}});
    animation_test::writePlist(
        dir, "back_animations.plist",
        ValueMap{{"animations", Value(ValueMap{{"back", frames("spark", 4, 5)}})},
                 {"includes", Value(ValueMap{{"main_animations.plist", Value(true)},
                                             {"hero_a_animations.plist", Value(true)}})}});
    // The "parts" entry marks a skeleton file: its data goes to the skeleton cache, under the file
    // name without the animations suffix.
    animation_test::writePlist(
        dir, "hero_a_animations.plist",
        ValueMap{{"parts", Value(ValueVector{})}, {"animations", Value(ValueVector{})}});

    // Only the main file is named. The other two are reached through includes, hero_a at the
    // second level.
    GVUtils::loadAnimationFile("main_animations.plist");
    AnimationCache* cache = AnimationCache::getInstance();
    EXPECT_NE(cache->getAnimation("spark"), nullptr);
    EXPECT_NE(cache->getAnimation("back"), nullptr);
    EXPECT_NE(GVExoSkeletonDataCache::getInstance()->find("hero_a"), nullptr);
    // A reference, not a copy, so the check after unloading sees the current content of the
    // settings.
    const ValueMap& stored = GameSettings::getInstance()->animationCache;
    for (const char* file :
         {"main_animations.plist", "back_animations.plist", "hero_a_animations.plist"}) {
        EXPECT_EQ(stored.count(file), 1u) << file;
    }

    // Unloading the main file also has to take back what its includes registered, down to the
    // skeleton data.
    GVUtils::unloadAnimationFile("main_animations.plist");
    EXPECT_EQ(cache->getAnimation("spark"), nullptr);
    EXPECT_EQ(cache->getAnimation("back"), nullptr);
    EXPECT_EQ(GVExoSkeletonDataCache::getInstance()->find("hero_a"), nullptr);
    // The records stay with the settings for bodies built from them.
    EXPECT_EQ(stored.count("back_animations.plist"), 1u);
}

// Both calls have to come through without the file. The unload runs although its load registered
// nothing.
TEST_F(AnimationFileTest, MissingFileLeavesNothingRegistered) {
    GVUtils::loadAnimationFile("absent_animations.plist");
    GVUtils::unloadAnimationFile("absent_animations.plist");
    EXPECT_EQ(GVExoSkeletonDataCache::getInstance()->find("absent"), nullptr);
}

// The log forwarder below is a lambda without captures, so it reaches the test's list of lines
// through this pointer. It is set only while that test runs.
std::vector<std::string>* gAnimationLog = nullptr;

// Numbers of a damaged file that would overflow the frame walk, or make it
// walk millions of frames, leave the one animation out and name the file and
// the key; the load goes on with the rest of the file.
TEST_F(AnimationFileTest, OutOfRangeNumbersLeaveTheAnimationOutNamingFileAndKey) {
    // The largest 32-bit int: a loop that runs up to and including it cannot get past it without
    // overflowing.
    constexpr int kMax = 2147483647;
    struct Case {
        const char* what;
        Value definition;
        const char* key;
    };
    // The key is the entry the log line has to blame. When both numbers are out of range, as in
    // the first case, the first one is named. A hundred million frames would not overflow, so that
    // case shows there is a limit on size as well. The smallest int is written as a subtraction
    // because its digits alone do not fit an int.
    const std::vector<Case> cases = {
        {"first frame at the largest int", frames("spark", kMax, kMax), "fromIndex"},
        {"last frame at the largest int", frames("spark", 1, kMax), "toIndex"},
        {"a hundred million frames", frames("spark", 0, 100000000), "toIndex"},
        {"negative first frame", frames("spark", -2147483647 - 1, 2), "fromIndex"},
        {"layers up to the largest int", layers("walk", 1, 2, 1, kMax), "layerEnd"},
        {"negative first layer", layers("walk", 1, 2, -5, 2), "layerStart"},
    };
    std::vector<std::string> lines;
    gAnimationLog = &lines;
    engine::setLogForwarder([](const char* line) { gAnimationLog->emplace_back(line); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied for each case, or a line from an earlier case could pass for this one's.
        lines.clear();
        animation_test::writePlist(
            dir, "damaged_animations.plist",
            ValueMap{{"animations", Value(ValueMap{{"broken", c.definition},
                                                   {"other", frames("spark", 1, 2)}})}});
        GVUtils::loadAnimationFile("damaged_animations.plist");
        AnimationCache* cache = AnimationCache::getInstance();
        EXPECT_EQ(cache->getAnimation("broken"), nullptr);
        // A plain definition would be cached under the bare key and a layered one under the key
        // plus its layer number, so both names have to be absent.
        EXPECT_EQ(cache->getAnimation("broken1"), nullptr);
        ASSERT_NE(cache->getAnimation("other"), nullptr);
        EXPECT_EQ(cache->getAnimation("other")->getFrames().size(), 2u);
        // File and key have to stand in the same line. The quotes around the key keep a mere
        // mention of the word in other text from matching.
        const bool named = std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find("damaged_animations.plist") != std::string::npos &&
                   line.find(std::string("\"") + c.key + "\"") != std::string::npos;
        });
        EXPECT_TRUE(named) << (lines.empty() ? "no log line" : lines.front());
        // Also removes "other", so finding it in the next case proves that this case's file was
        // really loaded.
        GVUtils::unloadAnimationFile("damaged_animations.plist");
    }
    // The forwarder goes first: it writes through the pointer, which must stay set for as long as
    // lines can arrive.
    engine::setLogForwarder(nullptr);
    gAnimationLog = nullptr;
}

// Called directly, the frame walk itself stays in the four-digit frame numbers.
TEST_F(AnimationFileTest, FrameWalkStopsAtTheLastFrameNumber) {
    // Registration refuses such numbers, but a direct call still returns an animation, here one
    // without frames, and not null.
    const Animation* reversed = GVUtils::createFrameAnimation("spark", 2147483647, 1);
    ASSERT_NE(reversed, nullptr);
    EXPECT_TRUE(reversed->getFrames().empty());
    const Animation* wide = GVUtils::createFrameAnimation("spark", 7, 2147483647);
    ASSERT_NE(wide, nullptr);
    // Only 7 and 8 are on the sheet. The range above them adds nothing and must not take
    // noticeable time.
    EXPECT_EQ(wide->getFrames().size(), 2u);
}

// Only the full ending "_animations.plist" is cut off; a name without it comes back unchanged,
// extension included. No sheet or cache is needed, hence no fixture.
TEST(SkeletonKey, IsTheNameBeforeTheAnimationsSuffix) {
    EXPECT_EQ(GVUtils::skeletonKeyForFile("hero_a_animations.plist"), "hero_a");
    EXPECT_EQ(GVUtils::skeletonKeyForFile("hero_a.plist"), "hero_a.plist");
}

TEST_F(AnimationFileTest, CloneStartsAtTheFrameAndWrapsAround) {
    Animation* four = GVUtils::createFrameAnimation("spark", 1, 4);
    // Translates a copy into the positions its frames had in the original, so a rotation reads as
    // a list such as 2, 3, 0, 1. This works because no two of the four frames cut the same
    // rectangle.
    const auto order = [&](const Animation* copy) {
        std::vector<int> numbers;
        const auto original = framesOf(four);
        for (const auto* frame : copy->getFrames()) {
            // Frames are clones: compare the rectangles they cut.
            for (size_t i = 0; i < original.size(); ++i) {
                if (original[i]->getRectInPixels().equals(
                        frame->getSpriteFrame()->getRectInPixels())) {
                    numbers.push_back(int(i));
                }
            }
        }
        return numbers;
    };
    EXPECT_EQ(order(GVUtils::cloneAnimationFromFrame(four, 2)), (std::vector<int>{2, 3, 0, 1}));
    // The start wraps around the frame count in both directions: 6 becomes 6 - 4 = 2, and -1
    // becomes the last frame, 3.
    EXPECT_EQ(order(GVUtils::cloneAnimationFromFrame(four, 6)), (std::vector<int>{2, 3, 0, 1}));
    EXPECT_EQ(order(GVUtils::cloneAnimationFromFrame(four, -1)), (std::vector<int>{3, 0, 1, 2}));
    EXPECT_NEAR(GVUtils::cloneAnimationFromFrame(four, 2)->getDuration(), four->getDuration(),
                1e-6);

    // A random start comes from the game's seeded generator.
    GVUtils::seedRandom(77);
    // A start of 0 does not mean the first frame but a random one, so the result can only be
    // compared with a second run from the same seed.
    const std::vector<int> first = order(GVUtils::cloneAnimationFromFrame(four, 0));
    GVUtils::seedRandom(77);
    EXPECT_EQ(order(GVUtils::cloneAnimationFromFrame(four, 0)), first);
    ASSERT_EQ(first.size(), 4u);
    // Wherever the random start falls, the next frame still follows in order, with 0 after 3.
    EXPECT_EQ((first[0] + 1) % 4, first[1]);

    // With a single frame the random start has one choice, and the copy has to show that same
    // frame.
    Animation* one = GVUtils::createFrameAnimation("spark", 3, 3);
    const Animation* still = GVUtils::cloneAnimationFromFrame(one, 0);
    ASSERT_EQ(still->getFrames().size(), 1u);
    EXPECT_TRUE(still->getFrames()[0]->getSpriteFrame()->getRectInPixels().equals(
        sheetFrame(frameName("spark", 3))->getRectInPixels()));
}

TEST_F(AnimationFileTest, ShowFrameSetsTheSpriteFrameAndIgnoresFramesOutside) {
    Animation* animation = GVUtils::createFrameAnimation("spark", 1, 3);
    engine::Sprite* sprite = engine::Sprite::create();
    // The index counts from 0, so 2 is the third frame, spark 3.
    GVUtils::showAnimationFrame(sprite, animation, 2);
    EXPECT_EQ(sprite->getSpriteFrame(), sheetFrame(frameName("spark", 3)));
    // Index 3 is one past the end: the sprite keeps the frame it had.
    GVUtils::showAnimationFrame(sprite, animation, 3);
    EXPECT_EQ(sprite->getSpriteFrame(), sheetFrame(frameName("spark", 3)));
}

TEST_F(AnimationFileTest, CachedAnimationsKeepPlacesForMissingNames) {
    GVUtils::registerFrameAnimations(ValueMap{{"walk", layers("walk", 1, 2, 1, 2)}});
    // Asks for walk1 to walk3 while only two are registered. The missing one leaves a null in its
    // place, so index i still stands for layer 1 + i and callers have to check each entry.
    const auto list = GVUtils::getCachedAnimations("walk", 1, 3);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_NE(list[0], nullptr);
    EXPECT_NE(list[1], nullptr);
    EXPECT_EQ(list[2], nullptr);
    // A range that ends before it starts gives an empty list.
    EXPECT_TRUE(GVUtils::getCachedAnimations("walk", 2, 1).empty());
}

}  // namespace
