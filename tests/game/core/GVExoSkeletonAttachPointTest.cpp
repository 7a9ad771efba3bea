#include <gtest/gtest.h>

#include <string>

#include "engine/2d/Scene.h"
#include "engine/text/Label.h"
#include "game/core/GVExoSkeletonAttachPoint.h"
#include "game/core/GVExoSkeletonAttachPointLabel.h"
#include "game/uikit/GVExoSkeletonData.h"
#include "game/uikit/GVExoSkeletonDataCache.h"
#include "game/uikit/GVExoSkeletonNode.h"
#include "tests/game/gameplay/GameplayTestSupport.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;

constexpr const char* kSkeleton = "attach_point_test";

Value matrix(float a, float d, float tx, float ty) {
    return Value(ValueVector{Value(a), Value(0), Value(0), Value(d), Value(tx), Value(ty)});
}

// "pose": frame 0 holds "hand" at [1, 0, 0, 1, 10, 20] with alpha 0.5,
// frame 1 only "head", frame 2 "hand" scaled by (2, 3).
void loadSkeleton() {
    const auto point = [](const char* name, Value m, float alpha) {
        return Value(ValueMap{{"name", Value(name)}, {"matrix", m}, {"alpha", Value(alpha)}});
    };
    const auto frame = [](Value points) {
        return Value(ValueMap{{"duration", Value(0.1f)},
                              {"parts", Value(ValueVector{})},
                              {"attachPoints", points}});
    };
    const ValueVector frames{
        frame(Value(ValueVector{point("hand", matrix(1, 1, 10, 20), 0.5f)})),
        frame(Value(ValueVector{point("head", matrix(1, 1, 0, 0), 1.0f)})),
        frame(Value(ValueVector{point("hand", matrix(2, 3, 0, 0), 1.0f)}))};
    GVUtils::registerExoSkeletonData(
        ValueMap{{"parts", Value(ValueVector{})},
                 {"animations", Value(ValueVector{Value(ValueMap{{"name", Value("pose")},
                                                                 {"frames", Value(frames)}})})}},
        kSkeleton);
}

GVExoSkeletonNode* makeBody() {
    GVExoSkeletonData* data = GVExoSkeletonData::create();
    data->initWithAsset(GVExoSkeletonDataCache::getInstance()->find(kSkeleton));
    return GVExoSkeletonNode::create(data);
}

class AttachPointTest : public gameplay_test::GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        loadSkeleton();
        body = makeBody();
        ASSERT_NE(body, nullptr);
        scene->addChild(body);
    }
    // Shows a frame and runs one frame of the scene's passes (a stage's
    // update, scheduled once a level is loaded) and of the scheduler.
    void show(int frame) {
        body->showFrame(frame, 0);
        scene->update(1.0f / 60.0f);
        director->mainLoop(1.0f / 60.0f);
    }

    GVExoSkeletonNode* body = nullptr;
};

TEST_F(AttachPointTest, FollowsThePoseInTheScenesLatePassAndHidesWithoutIt) {
    // The flag governs only showing again: an attach point is made visible,
    // and one not visible by default keeps what it had once hidden.
    struct Case {
        const char* name;
        bool visibleByDefault;
        bool shownAgainWithPose;
    };
    const Case cases[] = {{"visible by default", true, true},
                          {"not visible by default", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVExoSkeletonAttachPoint* point =
            GVExoSkeletonAttachPoint::create(body, "hand", c.visibleByDefault, true);
        ASSERT_NE(point, nullptr);
        body->addChild(point);
        EXPECT_TRUE(point->isVisible());

        show(0);
        // The transform applied to (1, 1), not the bare translation.
        EXPECT_EQ(point->getPosition(), Vec2(11, -19));
        EXPECT_EQ(point->getOpacity(), 127);
        EXPECT_TRUE(point->isVisible());
        show(1);  // the frame has "head" only
        EXPECT_FALSE(point->isVisible());
        show(2);
        EXPECT_EQ(point->isVisible(), c.shownAgainWithPose);
        EXPECT_EQ(point->getOpacity(), 255);
        point->removeFromParent();
    }
}

TEST_F(AttachPointTest, OnTheCampaignMapOrWhenAskedItUpdatesItself) {
    // In a stage, asked not to be updated by the scene.
    GVExoSkeletonAttachPoint* own = GVExoSkeletonAttachPoint::create(body, "hand", true, false);
    body->addChild(own);
    EXPECT_FALSE(own->joinsLateUpdateList());
    body->showFrame(0, 0);
    // A new timer starts counting on its first frame and fires from the next.
    director->mainLoop(1.0f / 60.0f);
    director->mainLoop(1.0f / 60.0f);
    EXPECT_EQ(own->getPosition(), Vec2(11, -19));

    // On the campaign map, although asked to be updated by the scene.
    engine::Scene* map = engine::Scene::create();
    map->setName("MapScene");
    director->replaceScene(map);
    director->mainLoop(1.0f / 60.0f);
    ASSERT_EQ(director->getRunningScene(), map);
    GVExoSkeletonNode* mapBody = makeBody();
    map->addChild(mapBody);
    GVExoSkeletonAttachPoint* onMap = GVExoSkeletonAttachPoint::create(mapBody, "hand", true, true);
    mapBody->addChild(onMap);
    EXPECT_FALSE(onMap->joinsLateUpdateList());
    mapBody->showFrame(2, 0);
    director->mainLoop(1.0f / 60.0f);
    director->mainLoop(1.0f / 60.0f);
    EXPECT_EQ(onMap->getPosition(), Vec2(2, 3));  // [2, 0, 0, 3, 0, 0] applied to (1, 1)
}

TEST_F(AttachPointTest, ALabelShowsOnceItsPoseIsFoundAndTakesItsScale) {
    gameplay_test::BundleSearchPaths bundle;
    auto* label = GVExoSkeletonAttachPointLabel::create(
        "Hello", engine::Color3B(0, 0, 0), GVUtils::getFontPath("numbers-bold"), 18, body,
        "hand", engine::Size(100, 18), 0, Vec2(0.5f, 0.5f));
    ASSERT_NE(label, nullptr);
    ASSERT_NE(label->getLabel(), nullptr);
    scene->addChild(label);
    EXPECT_FALSE(label->getLabel()->isVisible());
    director->mainLoop(1.0f / 60.0f);  // no frame shown yet: no pose
    EXPECT_FALSE(label->getLabel()->isVisible());

    show(0);
    EXPECT_TRUE(label->getLabel()->isVisible());
    EXPECT_EQ(label->getPosition(), Vec2(11, -19));
    show(2);
    EXPECT_FLOAT_EQ(label->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(label->getScaleY(), 3.0f);
    show(1);
    EXPECT_FALSE(label->isVisible());
}

}  // namespace
