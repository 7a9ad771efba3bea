/*
 * Plays a small hand-built skeleton through GVExoSkeletonAnimate and checks which frames show and
 * which callbacks fire: forwards, reversed, looped and from a random start. makeAsset writes each
 * frame's number into its matrix, make() binds an action to the current node, and shownFrame() and
 * calls then tell what happened. Attach poses are checked separately at the end.
 */
#include <gtest/gtest.h>

#include <vector>

#include "SkeletonTestSupport.h"
#include "engine/2d/ActionComposite.h"
#include "game/uikit/GVExoSkeletonAnimate.h"
#include "game/uikit/GVExoSkeletonData.h"
#include "game/uikit/GVExoSkeletonDataAsset.h"
#include "game/uikit/GVExoSkeletonNode.h"
#include "game/uikit/GVUtils.h"

namespace {

engine::Value matrixWithTx(float tx) {
    engine::ValueVector m{1.0f, 0.0f, 0.0f, 1.0f, tx, 0.0f};
    return engine::Value(m);
}

// A skeleton of one part whose frames differ by the x of their matrix,
// which is the frame number: the shown frame can be read off the pose.
GVExoSkeletonDataAsset* makeAsset(const std::vector<float>& durations) {
    engine::ValueVector frames;
    for (size_t i = 0; i < durations.size(); ++i) {
        engine::ValueMap part{{"name", engine::Value("dot")}, {"matrix", matrixWithTx(float(i))}};
        frames.push_back(engine::Value(
            engine::ValueMap{{"duration", engine::Value(durations[i])},
                             {"parts", engine::Value(engine::ValueVector{engine::Value(part)})},
                             {"events", engine::Value(engine::ValueVector{})},
                             {"attachPoints", engine::Value(engine::ValueVector{})}}));
    }
    engine::ValueMap root{
        {"partScaleCompensation", engine::Value(1)},
        {"parts", engine::Value(engine::ValueVector{
                      engine::Value(engine::ValueMap{{"name", engine::Value("dot")}})})},
        {"animations", engine::Value(engine::ValueVector{engine::Value(engine::ValueMap{
                           {"name", engine::Value("run")}, {"frames", engine::Value(frames)}})})}};
    GVExoSkeletonDataAsset* asset = GVExoSkeletonDataAsset::create();
    asset->loadFromValueMap(root);
    return asset;
}

class SkeletonAnimateTest : public skeleton_test::SheetTest {
protected:
    void SetUp() override {
        SheetTest::SetUp();
        node = makeNode(makeAsset({0.1f, 0.2f, 0.1f}));
        ASSERT_NE(node, nullptr);
    }

    // Element 12 of the column-major matrix is its x translation, where matrixWithTx put the frame
    // number.
    int shownFrame() const { return int(node->getData()->getMatrices().at(0).m[12]); }

    GVExoSkeletonAnimate* make(bool randomStart = false) {
        GVExoSkeletonAnimate* action = GVExoSkeletonAnimate::create();
        GVFrameCallbackMap callbacks;
        // Frames 0 to 3 cover the longest asset used here; callbacks beyond an asset's last frame
        // do not fire.
        for (int i = 0; i < 4; ++i) {
            callbacks[i] = [this](engine::Node* target, int frame) {
                EXPECT_EQ(target, node);
                calls.push_back(frame);
            };
        }
        // The action is bound to the node held now, and the callbacks compare their target with
        // it, so a test that wants another skeleton must replace node before calling make().
        action->initWithCallbacks("run", node, callbacks, randomStart);
        return action;
    }

    GVExoSkeletonNode* node = nullptr;
    std::vector<int> calls;
};

TEST_F(SkeletonAnimateTest, SplitTimesFollowTheFrameDurations) {
    GVExoSkeletonAnimate* action = make();
    EXPECT_FLOAT_EQ(action->getDuration(), 0.4f);
    // A split time is the frame's start divided by the total: 0 / 0.4 = 0, 0.1 / 0.4 = 0.25 and
    // 0.3 / 0.4 = 0.75.
    ASSERT_EQ(action->getSplitTimes().size(), 3u);
    EXPECT_FLOAT_EQ(action->getSplitTimes()[0], 0.0f);
    EXPECT_FLOAT_EQ(action->getSplitTimes()[1], 0.25f);
    EXPECT_FLOAT_EQ(action->getSplitTimes()[2], 0.75f);

    action->startWithTarget(node);
    // A frame begins exactly at its split time, so 0.75 already counts as frame 2.
    action->update(0.75f);
    EXPECT_EQ(calls, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(shownFrame(), 2);
}

TEST_F(SkeletonAnimateTest, EveryFramePassedInOneStepGetsItsCallback) {
    GVExoSkeletonAnimate* action = make();
    action->startWithTarget(node);
    action->update(0.2f);
    EXPECT_EQ(calls, (std::vector<int>{0}));
    // The step from 0.2 to 0.8 passes both 0.25 and 0.75, so two callbacks fire in one update.
    action->update(0.8f);
    EXPECT_EQ(calls, (std::vector<int>{0, 1, 2}));
    action->update(1.0f);
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(SkeletonAnimateTest, ReversedActionsShowFramesBackwardsInTheForwardSlots) {
    GVExoSkeletonAnimate* reversed = make()->reverse();
    ASSERT_NE(reversed, nullptr);
    EXPECT_TRUE(reversed->isReversed());
    // reverse() does not toggle: reversing a reversed action gives a reversed one again.
    EXPECT_TRUE(reversed->reverse()->isReversed());
    reversed->startWithTarget(node);
    const struct {
        float t;
        int frame;
    } steps[] = {{0.0f, 2}, {0.2f, 2}, {0.25f, 1}, {0.7f, 1}, {0.75f, 0}};
    for (const auto& s : steps) {
        reversed->update(s.t);
        EXPECT_EQ(shownFrame(), s.frame) << "t = " << s.t;
    }
    // Callbacks go by the number of the frame shown, not by the slot, so they fire from 2 down to
    // 0.
    EXPECT_EQ(calls, (std::vector<int>{2, 1, 0}));
}

TEST_F(SkeletonAnimateTest, RandomStartSkipsEarlierFramesOnlyInTheFirstPass) {
    node = makeNode(makeAsset({0.1f, 0.1f, 0.1f, 0.1f}));
    // Find a seed whose draw starts at frame 2.
    GVExoSkeletonAnimate* action = nullptr;
    // Seeding before each make() fixes its draw; the assertion after the loop fails if no seed
    // gave 2.
    for (uint32_t seed = 1; seed < 200; ++seed) {
        GVUtils::seedRandom(seed);
        action = make(true);
        if (action->getStartFrame() == 2) break;
    }
    ASSERT_EQ(action->getStartFrame(), 2);
    engine::Action* loop = engine::RepeatForever::create(action);
    loop->startWithTarget(node);
    loop->step(0.0f);  // resumes at frame 2's start time
    EXPECT_EQ(shownFrame(), 2);
    EXPECT_EQ(calls, (std::vector<int>{2}));
    // Frame 2 begins at 0.2 s of 0.4 s, so this reaches 0.3 s and frame 3. The next step reaches
    // 0.45 s, which is 0.05 s into the second pass, where frame 0 is no longer skipped.
    loop->step(0.1f);
    loop->step(0.15f);  // the action ends and the repeat starts it from frame 0
    EXPECT_EQ(calls, (std::vector<int>{2, 3, 0}));
}

TEST_F(SkeletonAnimateTest, CallbacksFireOncePerLoop) {
    engine::Action* loop = engine::RepeatForever::create(make());
    loop->startWithTarget(node);
    // The steps add up to 0.85 s. Frame 1 begins 0.1 s into each 0.4 s loop, so at 0.1 s and 0.5
    // s; a third call would need 0.9 s.
    for (int i = 0; i < 17; ++i) loop->step(0.05f);  // a little over two loops
    int framesOne = 0;
    for (int frame : calls) framesOne += frame == 1;
    EXPECT_EQ(framesOne, 2);
}

TEST_F(SkeletonAnimateTest, MissingAnimationGivesANoOpOfNoDuration) {
    GVExoSkeletonAnimate* action = GVExoSkeletonAnimate::create();
    action->initWithAnimation("fly", node, true);
    EXPECT_EQ(action->getDuration(), 0.0f);
    EXPECT_EQ(action->getFrameCount(), 0);
    action->startWithTarget(node);
    action->step(0.1f);
    EXPECT_TRUE(action->isDone());
    EXPECT_EQ(shownFrame(), 0);
    EXPECT_NE(action->reverse(), nullptr);
}

TEST_F(SkeletonAnimateTest, ZeroDurationShowsEveryFrameAtOnce) {
    node = makeNode(makeAsset({0.0f, 0.0f}));
    GVExoSkeletonAnimate* action = make();
    action->startWithTarget(node);
    // With a total of 0 there is no time to spread the frames over, so a single step of 0 passes
    // them all in order and ends the action.
    action->step(0.0f);
    EXPECT_EQ(calls, (std::vector<int>{0, 1}));
    EXPECT_TRUE(action->isDone());
}

TEST(SkeletonAttachPose, PositionIsTheTransformOfTheUnitCorner) {
    const struct {
        std::vector<float> matrix;
        engine::Vec2 position;
        engine::Vec2 scale;
    } cases[] = {
        {{1, 0, 0, 1, 10, 20}, {11, -19}, {1, 1}},
        {{2, 0, 0, 3, 0, 0}, {2, 3}, {2, 3}},
        {{0, 1, -1, 0, 0, 0}, {1, -1}, {1, 1}},
    };
    // The corner is (1, 1), and the conversion flips y by negating the second, third and sixth
    // numbers: the first case gives x = 1 + 10 = 11 and y = 1 - 20 = -19. The third case is a
    // quarter turn with zeros on its diagonal, yet its scale is still 1 by 1.
    for (const auto& c : cases) {
        engine::ValueVector numbers(c.matrix.begin(), c.matrix.end());
        GVExoSkeletonAttachPose pose;
        pose.transform = GVExoSkeletonDataAsset::convertMatrix(engine::Value(numbers));
        EXPECT_FLOAT_EQ(pose.getAttachPosition().x, c.position.x);
        EXPECT_FLOAT_EQ(pose.getAttachPosition().y, c.position.y);
        EXPECT_FLOAT_EQ(pose.getAttachScale().x, c.scale.x);
        EXPECT_FLOAT_EQ(pose.getAttachScale().y, c.scale.y);
    }
}

TEST_F(SkeletonAnimateTest, AttachPosesAreFoundByNameInTheCurrentFrame) {
    GVExoSkeletonNode* hero = makeNode(loadFixture());
    ASSERT_NE(hero, nullptr);
    const GVExoSkeletonAttachPose* head = hero->getData()->findAttachPose("head");
    ASSERT_NE(head, nullptr);
    EXPECT_FLOAT_EQ(head->getAttachPosition().x, 11);
    EXPECT_FLOAT_EQ(head->getAttachPosition().y, -19);
    EXPECT_EQ(hero->getData()->findAttachPose("foot"), nullptr);
    // Poses belong to the frame shown, so they must be looked up again after a frame change, and
    // the result may be null.
    hero->showFrame(1, 0);  // a frame without attach points
    EXPECT_EQ(hero->getData()->findAttachPose("head"), nullptr);
}

}  // namespace
