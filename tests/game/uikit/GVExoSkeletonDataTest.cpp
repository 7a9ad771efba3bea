/*
 * Checks how a value map becomes the parts, animations and frames of a skeleton asset, and how
 * that asset is cached and looked up. Data runs from the map into a GVExoSkeletonDataAsset, from
 * there into a GVExoSkeletonData that holds the current pose, and in two tests on into a node that
 * is made or drawn. Tests that need the sprite sheet load a fixture skeleton, while the conversion
 * tests pass hand-made values to static functions. The sprite frame cache, the director and the
 * skeleton cache are reached through getInstance, so what a test changes there outlasts its own
 * variables.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkeletonTestSupport.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/base/Value.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "game/uikit/GVExoSkeletonData.h"
#include "game/uikit/GVExoSkeletonDataAsset.h"
#include "game/uikit/GVExoSkeletonDataCache.h"
#include "game/uikit/GVExoSkeletonNode.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// Gives these tests their own suite name on top of the shared sheet set-up. The SkeletonConversion
// tests do without it, as the static functions they call need no sheet.
class SkeletonDataTest : public skeleton_test::SheetTest {};

// Folding looks at neighbours in the list: the second A adds its duration to the frame kept before
// it, giving 0.3, but the A after B starts a new frame. Four source frames become three, and the
// total stays 0.3 + 0.1 + 0.1 = 0.5.
TEST_F(SkeletonDataTest, FixtureFoldsRepeatedFramesIntoTheLastKeptOne) {
    GVExoSkeletonDataAsset* asset = loadFixture();
    ASSERT_NE(asset, nullptr);
    ASSERT_EQ(asset->getAnimations().size(), 3u);
    const GVExoSkeletonAnimation* walk = asset->getAnimations()[0];
    EXPECT_EQ(walk->name, "walk");
    // A, A (only duration and attach-point indices differ), B, A.
    ASSERT_EQ(walk->frames.size(), 3u);
    EXPECT_FLOAT_EQ(walk->frames[0]->duration, 0.3f);
    EXPECT_FLOAT_EQ(walk->frames[1]->duration, 0.1f);
    EXPECT_FLOAT_EQ(walk->frames[2]->duration, 0.1f);
    EXPECT_FLOAT_EQ(walk->totalDuration, 0.5f);
    // Both folded frames carry "step", yet it is listed once: folding adds up durations but does
    // not append the events again.
    EXPECT_EQ(walk->frames[0]->events, std::vector<std::string>{"step"});
    // Distinct consecutive frames stay apart.
    EXPECT_EQ(asset->getAnimations()[1]->frames.size(), 3u);
}

TEST_F(SkeletonDataTest, FixtureConvertsPartsAlphasMatricesAndAttachPoses) {
    GVExoSkeletonDataAsset* asset = loadFixture();
    ASSERT_NE(asset, nullptr);
    // "missing" has no image in the sheet and is left out.
    ASSERT_EQ(asset->getParts().size(), 2u);
    const GVExoSkeletonPart& body = asset->getParts()[0];
    EXPECT_EQ(body.imageName, "body.png");
    // 20 x 10 points halved by the scale compensation, centred on (0, 0).
    ASSERT_EQ(body.positions.size(), 4u);
    // The order of the corners is not assumed. The extremes start far beyond the part's
    // coordinates and close in on the quad: 20 x 0.5 = 10 wide and 10 x 0.5 = 5 high, half of it
    // on either side of 0.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const auto& p : body.positions) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    EXPECT_FLOAT_EQ(minX, -5.0f);
    EXPECT_FLOAT_EQ(maxX, 5.0f);
    EXPECT_FLOAT_EQ(minY, -2.5f);
    EXPECT_FLOAT_EQ(maxY, 2.5f);
    EXPECT_EQ(body.indices.size(), 6u);
    // The arm (8 x 4, offset (6, -4)) is centred on (6, 4): y is negated.
    const GVExoSkeletonPart& arm = asset->getParts()[1];
    // Corners 0 and 3 lie diagonally opposite, so their sum is twice the centre: 12 / 2 = 6 and 8
    // / 2 = 4.
    EXPECT_FLOAT_EQ(arm.positions[0].x + arm.positions[3].x, 12.0f);
    EXPECT_FLOAT_EQ(arm.positions[0].y + arm.positions[3].y, 8.0f);

    const GVExoSkeletonAnimationFrame* a = asset->getAnimations()[0]->frames[0];
    EXPECT_EQ(a->partIndices, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(a->alphas, (std::vector<int32_t>{127, 255}));
    // [1, 0, 0, 1, 10, 20] is a translation by (10, -20).
    engine::Vec3 origin;
    // Transforming the origin cancels the scale and rotation numbers and leaves the translation
    // alone.
    a->matrices[0].transformPoint(engine::Vec3(0, 0, 0), &origin);
    EXPECT_FLOAT_EQ(origin.x, 10.0f);
    EXPECT_FLOAT_EQ(origin.y, -20.0f);
    // Attach points given as 3, 1, 2 are kept as 1, 2, 3.
    ASSERT_EQ(a->attachPoses.size(), 3u);
    EXPECT_EQ(a->attachPoses[0].name, "head");
    EXPECT_EQ(a->attachPoses[1].name, "hand");
    EXPECT_EQ(a->attachPoses[2].name, "tail");

    // An unresolved part keeps its slot as -1 instead of being removed, so part indices and alphas
    // still line up by position.
    const GVExoSkeletonAnimationFrame* b = asset->getAnimations()[0]->frames[1];
    // "ghost" names no part; alpha -0.5 is 0 and an absent alpha 255.
    EXPECT_EQ(b->partIndices, (std::vector<int32_t>{1, -1}));
    EXPECT_EQ(b->alphas, (std::vector<int32_t>{0, 255}));
}

TEST(SkeletonConversion, AlphaBecomesAClampedTruncatedByte) {
    const struct {
        Value alpha;
        int32_t byte;
    } cases[] = {{Value(1.2f), 255}, {Value(-0.5f), 0}, {Value(0.5f), 127},
                 {Value(), 255},     {Value(1), 255},   {Value(0.0f), 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(GVExoSkeletonDataAsset::convertAlpha(c.alpha), c.byte)
            << c.alpha.getDescription();
    }
}

TEST(SkeletonConversion, MatrixFlipsTheYAxis) {
    // x' = a x + c y + tx and y' = b x + d y + ty, read with y pointing down.
    const ValueVector numbers{Value(2.0f), Value(3.0f),  Value(5.0f),
                              Value(7.0f), Value(11.0f), Value(13.0f)};
    const engine::Mat4 m = GVExoSkeletonDataAsset::convertMatrix(Value(numbers));
    engine::Vec3 p;
    // With y pointing up, (1, 1) is (1, -1) to the formula above: x' = 2 - 5 + 11 = 8 and y' = 3 -
    // 7 + 13 = 9, which flips back to -9. The flip leaves z as it was.
    m.transformPoint(engine::Vec3(1, 1, 4), &p);
    EXPECT_FLOAT_EQ(p.x, 2 - 5 + 11);
    EXPECT_FLOAT_EQ(p.y, -3 + 7 - 13);
    EXPECT_FLOAT_EQ(p.z, 4);
    // A short matrix keeps the identity's numbers for the rest.
    const engine::Mat4 shortMatrix =
        GVExoSkeletonDataAsset::convertMatrix(Value(ValueVector{Value(2.0f)}));
    // The one number given scales x by 2. The y scale stays 1 and the translation 0, so (1, 1)
    // goes to (2, 1).
    shortMatrix.transformPoint(engine::Vec3(1, 1, 0), &p);
    EXPECT_FLOAT_EQ(p.x, 2);
    EXPECT_FLOAT_EQ(p.y, 1);
}

// Part lists are compared entry by entry, so another order, a shorter list or a different alpha
// byte keeps two frames apart. Order has to count because parts are drawn in list order, later
// ones on top.
TEST(SkeletonConversion, FramesDifferingInOrderOrAlphaAreNotFolded) {
    const auto part = [](const char* name, float alpha) {
        return Value(ValueMap{{"name", Value(name)},
                              {"alpha", Value(alpha)},
                              {"matrix", Value(ValueVector(6, Value(1.0f)))}});
    };
    // No duration is set, as it has no say in whether two frames are the same.
    const auto frame = [](ValueVector parts) {
        return ValueMap{{"parts", Value(parts)},
                        {"events", Value(ValueVector{})},
                        {"attachPoints", Value(ValueVector{})}};
    };
    const ValueMap ab = frame({part("a", 1), part("b", 1)});
    EXPECT_TRUE(GVExoSkeletonDataAsset::isSameFrame(ab, frame({part("a", 1), part("b", 1)})));
    EXPECT_FALSE(GVExoSkeletonDataAsset::isSameFrame(ab, frame({part("b", 1), part("a", 1)})));
    EXPECT_FALSE(GVExoSkeletonDataAsset::isSameFrame(ab, frame({part("a", 1), part("b", 0.5f)})));
    EXPECT_FALSE(GVExoSkeletonDataAsset::isSameFrame(ab, frame({part("a", 1)})));
    // Alphas that give the same byte count as equal.
    EXPECT_TRUE(GVExoSkeletonDataAsset::isSameFrame(ab, frame({part("a", 1.5f), part("b", 1)})));
}

// A later screen may unload the sheet while the skeleton stays cached: a
// node made from it afterwards still binds a live texture.
TEST_F(SkeletonDataTest, ACachedSkeletonKeepsItsTextureWhenItsSheetIsUnloaded) {
    GVExoSkeletonDataAsset* asset = loadFixture();
    ASSERT_NE(asset, nullptr);
    engine::Texture2D* texture = asset->getTexture();
    ASSERT_NE(texture, nullptr);
    // These three calls drop the other holders of the texture: the sheet's frames, the texture
    // cache and whatever still waits in the pool. The asset is used after the pool is emptied, so
    // something besides the pool must hold it as well.
    engine::SpriteFrameCache::destroyInstance();
    engine::Director::getInstance()->getTextureCache()->removeAllTextures();
    engine::PoolManager::getInstance()->getCurrentPool()->clear();  // the loader's scratch sprite
    ASSERT_EQ(asset->getTexture(), texture);
    EXPECT_GE(texture->getReferenceCount(), 1u);
    EXPECT_NE(texture->getBackendTexture(), nullptr);
    EXPECT_NE(makeNode(asset), nullptr);
}

TEST_F(SkeletonDataTest, CacheKeysByFileNameAndReplacesOldAssets) {
    // The key keeps the folder and loses the _animations.plist ending, even when the ending is
    // doubled. A name without that ending is its own key.
    EXPECT_EQ(GVExoSkeletonDataCache::keyForFileName("units/hero_animations.plist"), "units/hero");
    EXPECT_EQ(GVExoSkeletonDataCache::keyForFileName("a_animations.plist_animations.plist"), "a");
    EXPECT_EQ(GVExoSkeletonDataCache::keyForFileName("plain.plist"), "plain.plist");

    GVExoSkeletonDataCache* cache = GVExoSkeletonDataCache::getInstance();
    GVExoSkeletonDataAsset* first = GVExoSkeletonDataAsset::create();
    GVExoSkeletonDataAsset* second = GVExoSkeletonDataAsset::create();
    // Keeps first alive, and its count readable, after the cache has let go of it. The release at
    // the end of the test balances this call.
    first->retain();
    cache->add(first, "replaced");
    EXPECT_EQ(first->getReferenceCount(), 3u);  // ours, the pool's, the cache's
    cache->add(second, "replaced");
    EXPECT_EQ(first->getReferenceCount(), 2u);
    EXPECT_EQ(cache->find("replaced"), second);
    cache->remove("replaced");
    // Removing a key that is already gone must do nothing.
    cache->remove("replaced");
    EXPECT_EQ(cache->find("replaced"), nullptr);
    first->release();
}

// The look-up is case-sensitive and answers -1 when nothing matches, so the result needs a check
// before it is used as an index.
TEST_F(SkeletonDataTest, AnimationLookUpFindsTheFirstExactName) {
    GVExoSkeletonData* data = GVExoSkeletonData::create();
    ASSERT_TRUE(data->initWithAsset(loadFixture()));
    EXPECT_EQ(data->findAnimationIndex("walk"), 0);
    EXPECT_EQ(data->findAnimationIndex("idle"), 1);
    EXPECT_EQ(data->findAnimationIndex("Walk"), -1);
    EXPECT_EQ(data->findAnimationIndex(""), -1);
    // The initial pose is frame 0 of animation 0.
    EXPECT_EQ(data->getPartIndices(), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(data->getAttachPoses().size(), 3u);
}

// Files that break the format's limits load without a crash into a
// skeleton that draws what it can.
TEST_F(SkeletonDataTest, MalformedFilesLoadSafely) {
    // Even the usable entries leave fields out: this part has just a name, and the frame below has
    // a one-number matrix and no events or attach points.
    const ValueMap goodPart{{"name", Value("body")}};
    const ValueMap goodFrame{
        {"duration", Value(0.1f)},
        {"parts", Value(ValueVector{Value(ValueMap{
                      {"name", Value("body")}, {"matrix", Value(ValueVector{Value(1.0f)})}})})}};
    // Each row holds the counts expected after loading. The 3 among the parts is skipped for not
    // being a map, but an animation without frames still counts, so having an animation does not
    // imply having a frame 0.
    const struct {
        const char* name;
        ValueMap root;
        size_t parts;
        size_t animations;
    } cases[] = {
        {"empty root", {}, 0, 0},
        {"parts not an array", {{"parts", Value("body")}, {"animations", Value(7)}}, 0, 0},
        {"part entries not maps",
         {{"parts", Value(ValueVector{Value(3), Value(goodPart)})},
          {"partScaleCompensation", Value(-2)}},
         1,
         0},
        {"animation without frames",
         {{"parts", Value(ValueVector{Value(goodPart)})},
          {"animations", Value(ValueVector{Value(ValueMap{{"name", Value("x")}})})}},
         1,
         1},
        {"frame without lists and a short matrix",
         {{"parts", Value(ValueVector{Value(goodPart)})},
          {"animations",
           Value(ValueVector{Value(ValueMap{
               {"name", Value("x")},
               {"frames", Value(ValueVector{Value(goodFrame), Value(7), Value(goodFrame)})}})})}},
         1,
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GVExoSkeletonDataAsset* asset = GVExoSkeletonDataAsset::create();
        asset->loadFromValueMap(c.root);
        EXPECT_EQ(asset->getParts().size(), c.parts);
        EXPECT_EQ(asset->getAnimations().size(), c.animations);
        GVExoSkeletonNode* node = makeNode(asset);
        ASSERT_NE(node, nullptr);
        // This frame exists in the last row alone; in the others the call is out of range, like
        // the two after it. Drawing then has to cope with an empty pose.
        node->showFrame(0, 0);
        node->showFrame(5, 9);
        node->showFrame(-1, -1);
        frame(node);
    }
}

}  // namespace
