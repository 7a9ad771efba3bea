/*
 * Drives the shared Director one mainLoop at a time and checks scene switches, pausing, frame
 * deltas, autorelease timing, projections, matrix stacks and what a purge destroys. The main
 * fixture gives the Director a counting view and one log; scenes, frame-event listeners and a
 * scheduled callback append to that log, so a whole frame's order can be compared in one
 * assertion. The Director outlives a single test, so TearDown restarts it to drop state before the
 * next one. The shutdown tests use a separate fixture and run in a death-test child, because
 * ending the Director exits the process.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/2d/Animation.h"
#include "engine/2d/AnimationCache.h"
#include "engine/2d/Camera.h"
#include "engine/base/AsyncTaskPool.h"
#include "engine/base/Configuration.h"
#include "engine/base/Console.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/base/Scheduler.h"
#include "engine/base/Value.h"
#include "engine/platform/FileUtils.h"
#include "engine/text/FontAtlas.h"
#include "engine/text/FontAtlasCache.h"
#include "engine/text/TrueTypeConfig.h"
#include "tests/engine/base/DirectorTestSupport.h"
#include "system/foundation/SourceTree.h"

namespace {

using engine::Director;
using engine::Mat4;
using engine::Vec2;
using Stack = engine::Director::MatrixStackType;

// The size of the window in the fixture and in the view of the shutdown test. Expected numbers
// below derive from it: the centre (534, 300) is half of each side.
constexpr float kWidth = 1068.0f;
constexpr float kHeight = 600.0f;
// Deltas are compared exactly with this float, so pass this constant to mainLoop rather than a
// rounded literal.
constexpr float kFrame = 1.0f / 60.0f;

// The order here has no effect, since the log follows the order of dispatch. The exact-log tests
// do depend on the contents: adding or dropping a name changes what they must expect.
const char* const kFrameEvents[] = {
    Director::EVENT_BEFORE_UPDATE,
    Director::EVENT_AFTER_UPDATE,
    Director::EVENT_BEFORE_DRAW,
    Director::EVENT_AFTER_VISIT,
    Director::EVENT_AFTER_DRAW,
    Director::EVENT_BEFORE_SET_NEXT_SCENE,
    Director::EVENT_AFTER_SET_NEXT_SCENE,
    Director::EVENT_PROJECTION_CHANGED,
    Director::EVENT_RESET,
};

// Compares the sixteen elements exactly, without a tolerance. That works because the tests compare
// copied matrices and products with the identity, which involve no rounding.
bool same(const Mat4& a, const Mat4& b) {
    return std::equal(a.m, a.m + 16, b.m);
}

// Switches the console's log forwarding as its "debugmsg" command does.
void setForwarding(engine::Console* console, bool on) {
    const char* word = on ? "on" : "off";
    // Calls the subcommand's callback directly instead of sending a command line, so the switch
    // has happened when this returns and the next log call already sees it.
    console->getCommand("debugmsg")->getSubCommand(word)->getCallback()(-1, word);
}

// Counts its destruction; used to see when the autorelease pool lets go.
class Probe : public engine::Ref {
public:
    explicit Probe(bool* destroyed) : destroyed_(destroyed) {}
    ~Probe() override { *destroyed_ = true; }

private:
    // Not owned. The destructor writes through it, so the flag must outlive the probe, even when
    // the probe is destroyed later by the pool.
    bool* destroyed_;
};

// Reaches the Director's start-up settings step, which only the Director
// itself runs.
struct DefaultsAccess : Director {
    // Naming the member through the derived class satisfies protected access, yet the resulting
    // pointer has the type of a Director member. It can therefore be applied to a plain Director
    // without a cast, and no DefaultsAccess object is needed.
    static void apply(Director* director) { (director->*&DefaultsAccess::setDefaultValues)(); }
};

class DirectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        director = Director::getInstance();
        view = test::CountingView::create(kWidth, kHeight);
        view->log = &log;
        director->setOpenGLView(view);
        // Sets the projection explicitly, so a test does not depend on the configuration or on
        // what an earlier test chose.
        director->setProjection(Director::Projection::_3D);
        // Discards whatever set-up itself logged, so that tests can compare the log from its first
        // entry.
        log.clear();
    }

    void TearDown() override {
        // The view's end() appends to the log through this pointer, and the log dies with the
        // fixture. Detaching it first keeps a view that ends during or after the restart away from
        // the vector.
        view->log = nullptr;
        // Leaves the paused state before restarting, so that neither it nor the slower interval
        // can carry over into the next test.
        if (director->isPaused()) director->resume();
        // Releases the scenes, drops every listener and timer, and starts over.
        director->restartDirector();
        // Objects that no frame has released still wait in the pool. Clearing it here destroys
        // them while the log their callbacks point to still exists.
        test::drainAutoreleasePool();
    }

    // Logs the name of every frame event the Director dispatches.
    void recordFrameEvents() {
        // The listeners capture the fixture, so they must not outlive it; the restart in TearDown
        // removes them.
        for (const char* name : kFrameEvents) {
            director->getEventDispatcher()->addCustomEventListener(
                name, [this](engine::EventCustom* event) { log.push_back(event->getEventName()); });
        }
    }

    // Counts the per-frame callbacks the scheduler runs and their deltas.
    void recordUpdates() {
        // The fixture pointer is the timer's key, which is why a test can stop a timer of its own
        // with unscheduleUpdate(this). Its "update" entry falls between the before-update and
        // after-update events.
        director->getScheduler()->schedulePerFrame(
            [this](float dt) {
                log.push_back("update");
                deltas.push_back(dt);
            },
            this, 0, false);
    }

    // The scene is autoreleased. Unless the Director or the test retains it, the pointer is dead
    // once a frame has been drawn.
    test::RecordingScene* scene(const char* name) {
        return test::RecordingScene::create(name, &log);
    }

    Director* director = nullptr;
    test::CountingView* view = nullptr;
    // Shared by the view, the recording scenes, the frame listeners and the timer, so entries from
    // different sources show their relative order.
    std::vector<std::string> log;
    std::vector<float> deltas;
};

using Log = std::vector<std::string>;

TEST_F(DirectorTest, ReplacingTwiceInOneFrameCleansUpTheFirstAndEntersOnlyTheSecond) {
    test::RecordingScene* old = scene("old");
    director->runWithScene(old);
    director->mainLoop(kFrame);
    ASSERT_EQ(director->getRunningScene(), old);

    test::RecordingScene* a = scene("A");
    test::RecordingScene* b = scene("B");
    // The test's own references keep both scenes alive after the Director and the pool let go.
    // Without them the reference counts at the end would be read from destroyed objects.
    a->retain();
    old->retain();
    recordFrameEvents();
    log.clear();

    director->replaceScene(a);
    director->replaceScene(b);
    // A never entered, so it gets a cleanup but no exit calls, and it gets it inside the second
    // replaceScene rather than in the next frame.
    EXPECT_EQ(log, Log{"A.cleanup"});
    EXPECT_EQ(director->getRunningScene(), old) << "the switch waits for the next frame";

    log.clear();
    director->mainLoop(kFrame);
    // The switch happens after the update and before the visit. The old scene finishes leaving
    // before B enters, and B is drawn in the same frame, so no frame is left without a scene.
    EXPECT_EQ(log, (Log{"director_before_update", "director_after_update", "director_before_draw",
                        "director_before_set_next_scene", "old.onExitTransitionDidStart",
                        "old.onExit", "old.cleanup", "B.onEnter", "B.onEnterTransitionDidFinish",
                        "director_after_set_next_scene", "B.visit", "director_after_visit",
                        "director_after_draw"}));
    EXPECT_EQ(director->getRunningScene(), b);

    // The Director let go of both scenes it no longer shows.
    EXPECT_EQ(a->getReferenceCount(), 1u);
    EXPECT_EQ(old->getReferenceCount(), 1u);
    a->release();
    old->release();
}

TEST_F(DirectorTest, ReplacingWithThePendingSceneChangesNothing) {
    director->runWithScene(scene("old"));
    director->mainLoop(kFrame);
    test::RecordingScene* next = scene("next");
    director->replaceScene(next);
    // The count includes references held by the pool and the Director, so the test compares it
    // with itself later instead of with a fixed number.
    const uint32_t references = next->getReferenceCount();
    log.clear();

    // Treated as an ordinary replacement, this call would clean up the very scene that is about to
    // be shown.
    director->replaceScene(next);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(next->getReferenceCount(), references);
}

// Before the first frame there is no running scene yet; a second scene must
// still replace the waiting one instead of piling up on the scene stack.
TEST_F(DirectorTest, ReplacingTheFirstSceneBeforeItIsDrawnLetsItGo) {
    test::RecordingScene* first = scene("first");
    // Read before the test retains the scene, so it covers just what creation left. The later
    // check adds one for the test's own retain.
    const uint32_t references = first->getReferenceCount();
    first->retain();
    director->runWithScene(first);
    director->replaceScene(scene("second"));
    EXPECT_EQ(log, Log{"first.cleanup"});
    EXPECT_EQ(first->getReferenceCount(), references + 1) << "only the test's own references";

    director->mainLoop(kFrame);
    // The log still starts with the cleanup from before the frame. No exit entries follow, because
    // the first scene was never entered.
    EXPECT_EQ(log, (Log{"first.cleanup", "second.onEnter", "second.onEnterTransitionDidFinish",
                        "second.visit"}));
    first->release();
}

// A scene left behind may be destroyed by the switch itself; whatever its
// destruction asks of the Director, the running scene is already the new one.
TEST_F(DirectorTest, AReplacedSceneIsNoLongerRunningWhileItIsDestroyed) {
    struct Leaving : engine::Scene {
        // Must be set before the scene is destroyed, since the destructor writes through it
        // without a check.
        engine::Scene** report = nullptr;
        ~Leaving() override { *report = engine::Director::getInstance()->getRunningScene(); }
    };
    engine::Scene* seen = nullptr;
    // Deliberately not autoreleased. After the release below, the Director holds the last
    // reference, so the switch itself destroys the scene and not the pool at the end of the frame.
    auto* leaving = new Leaving();
    leaving->init();
    leaving->report = &seen;
    director->runWithScene(leaving);
    leaving->release();
    // Makes the scene the running one. Without this frame the replacement would drop a waiting
    // scene, which is a different path.
    director->mainLoop(kFrame);
    test::RecordingScene* next = scene("next");
    director->replaceScene(next);
    director->mainLoop(kFrame);
    // The destructor ran in the middle of the switch, so this shows that the running scene was
    // changed before the old one was released.
    EXPECT_EQ(seen, next);
}

TEST_F(DirectorTest, APausedDirectorDrawsButDoesNotUpdate) {
    director->runWithScene(scene("s"));
    director->mainLoop(kFrame);
    const float interval = director->getAnimationInterval();
    recordFrameEvents();
    recordUpdates();
    log.clear();

    director->pause();
    // A second pause must not save the paused interval as the one to restore. If it did, resume
    // would bring back 0.25 instead of the original value.
    director->pause();
    EXPECT_FLOAT_EQ(director->getAnimationInterval(), 0.25f);
    director->mainLoop(kFrame);
    EXPECT_EQ(log, (Log{"director_before_draw", "s.visit", "director_after_visit",
                        "director_after_draw"}));
    // One swap comes from the frame before the pause and one from the paused frame, so a paused
    // Director still presents.
    EXPECT_EQ(view->swaps, 2);

    log.clear();
    director->resume();
    EXPECT_FLOAT_EQ(director->getAnimationInterval(), interval)
        << "two pauses and one resume restore the interval set before the first pause";
    director->mainLoop(kFrame);
    // The time spent paused is not handed to the timers: the first delta is 0 although mainLoop
    // was given a full frame.
    EXPECT_EQ(director->getDeltaTime(), 0.0f) << "the first frame after resuming";
    EXPECT_EQ(log, (Log{"director_before_update", "update", "director_after_update",
                        "director_before_draw", "s.visit", "director_after_visit",
                        "director_after_draw"}));
    director->mainLoop(kFrame);
    // Two entries for three frames: the paused one ran no update, the first after resuming got 0,
    // and the next got the delta that was passed.
    EXPECT_EQ(deltas, (std::vector<float>{0.0f, kFrame}));
}

TEST_F(DirectorTest, FrameDeltas) {
    struct Case {
        const char* name;
        // Runs just before the tested frame; null means that nothing is done first.
        std::function<void(Director*)> before;
        float passed;
        float expected;
    };
    // The delta is zero right after a start, negative values are raised to zero and large ones
    // pass through: 0.5 becomes 0 after startAnimation, -0.25 becomes 0 and 5 stays 5.
    const Case cases[] = {
        {"first frame after startAnimation", [](Director* d) { d->startAnimation(); }, 0.5f, 0.0f},
        {"negative delta from the frame driver", nullptr, -0.25f, 0.0f},
        {"a long stall is not capped", nullptr, 5.0f, 5.0f},
        {"an ordinary frame", nullptr, kFrame, kFrame},
    };
    recordUpdates();
    director->mainLoop(kFrame);  // the frame after start-up
    // The cases share one Director and run in order, so the zero delta caused by startAnimation
    // must be used up by its own frame.
    for (const Case& c : cases) {
        if (c.before) c.before(director);
        // Leaves only the tested frame's callback in the list, so the comparison below also shows
        // that the timer ran exactly once.
        deltas.clear();
        director->mainLoop(c.passed);
        EXPECT_EQ(director->getDeltaTime(), c.expected) << c.name;
        EXPECT_EQ(deltas, std::vector<float>{c.expected}) << c.name;
    }
}

TEST_F(DirectorTest, ObjectsAutoreleasedDuringAFrameLiveUntilItIsDrawn) {
    bool destroyed = false;
    // The probe is created during the update, so it has to survive the rest of that same frame,
    // including the drawing.
    director->getScheduler()->schedulePerFrame(
        [&](float) {
            if (!destroyed) (new Probe(&destroyed))->autorelease();
        },
        this, 0, false);
    bool seenAliveAfterDraw = false;
    // Samples the flag at the after-draw event. Together with the check after mainLoop this places
    // the clearing of the pool between that event and the return.
    director->getEventDispatcher()->addCustomEventListener(
        Director::EVENT_AFTER_DRAW, [&](engine::EventCustom*) { seenAliveAfterDraw = !destroyed; });

    director->mainLoop(kFrame);
    EXPECT_TRUE(seenAliveAfterDraw);
    EXPECT_TRUE(destroyed);

    // A stopped Director draws nothing and leaves the pool alone.
    bool parked = false;
    director->getScheduler()->unscheduleUpdate(this);
    director->stopAnimation();
    (new Probe(&parked))->autorelease();
    // A stopped loop must not count as a frame, so the total is remembered and compared after it.
    const unsigned int frames = director->getTotalFrames();
    director->mainLoop(kFrame);
    EXPECT_FALSE(parked);
    EXPECT_EQ(director->getTotalFrames(), frames);
    // Once started again, a single frame clears the pool, and the probe left waiting by the
    // stopped loop goes with it.
    director->startAnimation();
    director->mainLoop(kFrame);
    EXPECT_TRUE(parked);
}

TEST_F(DirectorTest, AFrameCallsTheViewHooks) {
    director->runWithScene(scene("s"));
    // Counts are compared as differences, so calls made to the view before this frame do not
    // matter.
    const int polls = view->polls;
    const int swaps = view->swaps;
    director->mainLoop(kFrame);
    EXPECT_EQ(view->polls, polls + 1);
    EXPECT_EQ(view->swaps, swaps + 1);
    // Every push of the frame was popped.
    EXPECT_TRUE(same(director->getMatrix(Stack::MATRIX_STACK_MODELVIEW), Mat4::IDENTITY));
}

TEST_F(DirectorTest, StartUpSettingsFollowTheConfiguration) {
    struct Case {
        // Null stands for a configuration with nothing stored.
        const char* key;
        engine::Value value;
        std::function<void(Director*)> check;
    };
    // Unusable values fall back to the defaults: a rate of 0 gives 1/60 second instead of a
    // division by zero, and the unknown projection "4d" gives 3D. A rate of 30 gives 1/30 second.
    const Case cases[] = {
        {nullptr, engine::Value(),
         [](Director* d) {
             EXPECT_FLOAT_EQ(d->getAnimationInterval(), 1.0f / 60.0f);
             EXPECT_FALSE(d->isDisplayStats());
             EXPECT_EQ(d->getProjection(), Director::Projection::_3D);
         }},
        {"engine.fps", engine::Value(30),
         [](Director* d) { EXPECT_FLOAT_EQ(d->getAnimationInterval(), 1.0f / 30.0f); }},
        {"engine.fps", engine::Value(0),
         [](Director* d) { EXPECT_FLOAT_EQ(d->getAnimationInterval(), 1.0f / 60.0f); }},
        {"engine.display_fps", engine::Value(true),
         [](Director* d) { EXPECT_TRUE(d->isDisplayStats()); }},
        {"engine.gl.projection", engine::Value("2d"),
         [](Director* d) { EXPECT_EQ(d->getProjection(), Director::Projection::_2D); }},
        {"engine.gl.projection", engine::Value("custom"),
         [](Director* d) { EXPECT_EQ(d->getProjection(), Director::Projection::CUSTOM); }},
        {"engine.gl.projection", engine::Value("4d"),
         [](Director* d) { EXPECT_EQ(d->getProjection(), Director::Projection::_3D); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key ? c.key : "nothing stored");
        // Drops the key stored by the previous case, so that each case sees its own setting and
        // defaults for the rest.
        engine::Configuration::destroyInstance();
        if (c.key) engine::Configuration::getInstance()->setValue(c.key, c.value);
        DefaultsAccess::apply(director);
        c.check(director);
    }
    // Applies the defaults once more from an empty configuration, so the settings of the last case
    // do not stay in the shared Director.
    engine::Configuration::destroyInstance();
    DefaultsAccess::apply(director);
}

TEST_F(DirectorTest, ThreeDimensionalProjectionCentresTheWindow) {
    // 519.615 is 300 times the square root of 3: the distance from which a vertical field of view
    // of 60 degrees spans exactly 600 units.
    EXPECT_NEAR(director->getZEye(), 519.615f, 0.01f);
    // The centre is the one point that flipping the vertical axis leaves in place: 600 - 300 =
    // 300. The point below does move, from y 50 to 550.
    const Vec2 centre = director->convertToUI(Vec2(534, 300));
    EXPECT_NEAR(centre.x, 534.0f, 0.01f);
    EXPECT_NEAR(centre.y, 300.0f, 0.01f);
    const Vec2 back = director->convertToGL(Vec2(100, 50));
    EXPECT_NEAR(back.x, 100.0f, 0.01f);
    EXPECT_NEAR(back.y, kHeight - 50.0f, 0.01f);
}

TEST_F(DirectorTest, TwoDimensionalProjectionFlipsTheVerticalAxis) {
    director->setProjection(Director::Projection::_2D);
    // The origin maps to (0, 600) in both directions, because each conversion subtracts y from the
    // window height.
    const Vec2 gl = director->convertToGL(Vec2(0, 0));
    EXPECT_NEAR(gl.x, 0.0f, 1e-3f);
    EXPECT_NEAR(gl.y, kHeight, 1e-3f);
    const Vec2 ui = director->convertToUI(Vec2(0, 0));
    EXPECT_NEAR(ui.x, 0.0f, 1e-3f);
    EXPECT_NEAR(ui.y, kHeight, 1e-3f);
    EXPECT_EQ(director->getProjection(), Director::Projection::_2D);
}

TEST_F(DirectorTest, AViewIsTakenOnceAndAZeroWindowKeepsTheProjection) {
    int changes = 0;
    director->getEventDispatcher()->addCustomEventListener(
        Director::EVENT_PROJECTION_CHANGED, [&](engine::EventCustom*) { ++changes; });

    director->setOpenGLView(view);
    EXPECT_EQ(changes, 0) << "setting the same view again does nothing";

    test::CountingView* empty = test::CountingView::create(0, 0);
    director->setOpenGLView(empty);
    EXPECT_EQ(director->getWinSize().width, 0.0f);
    // A copy, not a reference, so that it keeps the old values if the call below changes the top
    // of the stack.
    const Mat4 projection = director->getMatrix(Stack::MATRIX_STACK_PROJECTION);
    // With a zero window the request is dropped as a whole: no event, no new matrix, and the
    // reported projection stays 3D.
    director->setProjection(Director::Projection::_2D);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(director->getProjection(), Director::Projection::_3D);
    EXPECT_TRUE(same(director->getMatrix(Stack::MATRIX_STACK_PROJECTION), projection));
    EXPECT_EQ(director->getVisibleSize().width, 0.0f);
    EXPECT_EQ(director->convertToGL(Vec2(10, 20)), Vec2(10, 20)) << "a touch on a sizeless view stays a number";

    // No frame has run since set-up, so the pool still holds its reference to this view and the
    // pointer is valid even after it was replaced. Returning to a sized view announces one
    // projection change.
    director->setOpenGLView(view);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(director->getWinSize().width, kWidth);
    EXPECT_EQ(director->getVisibleSize().height, kHeight);
}

TEST_F(DirectorTest, MatrixStacks) {
    // Differs from the identity in two elements, 5 and 6, so it is easily told apart from what the
    // stacks held before.
    const Mat4 shift(1, 0, 0, 5, 0, 1, 0, 6, 0, 0, 1, 0, 0, 0, 0, 1);
    for (Stack type : {Stack::MATRIX_STACK_MODELVIEW, Stack::MATRIX_STACK_PROJECTION,
                       Stack::MATRIX_STACK_TEXTURE}) {
        SCOPED_TRACE(static_cast<int>(type));
        // Copied, because a reference to the top could show the values loaded later.
        const Mat4 before = director->getMatrix(type);
        director->pushMatrix(type);
        director->loadMatrix(type, Mat4::IDENTITY);
        director->multiplyMatrix(type, shift);
        // The identity times the shift is the shift itself, so an exact comparison holds.
        EXPECT_TRUE(same(director->getMatrix(type), shift));
        director->popMatrix(type);
        EXPECT_TRUE(same(director->getMatrix(type), before));
    }

    // An unknown stack changes nothing and reads as the model-view stack.
    const auto unknown = static_cast<Stack>(7);
    // The model-view stack must hold something other than the identity here. Otherwise an unknown
    // load that wrongly reached this stack would go unnoticed.
    director->loadMatrix(Stack::MATRIX_STACK_MODELVIEW, shift);
    director->pushMatrix(unknown);
    director->loadMatrix(unknown, Mat4::IDENTITY);
    director->popMatrix(unknown);
    EXPECT_TRUE(same(director->getMatrix(unknown), shift));
    // The Director is shared, so the stack is put back to the identity.
    director->loadMatrix(Stack::MATRIX_STACK_MODELVIEW, Mat4::IDENTITY);
}

// A tree a hundred nodes deep: each pop gives back the matrix pushed before,
// a reference to a top read earlier still reads it after deeper pushes, and
// pops beyond the bottom keep the bottom.
TEST_F(DirectorTest, ADeepModelViewStackGivesBackEveryMatrixInOrder) {
    constexpr auto kModelView = Stack::MATRIX_STACK_MODELVIEW;
    constexpr int kDepth = 100;
    // Marks a level with its own number, i and -i, so a matrix returned from the wrong depth
    // cannot compare equal.
    const auto shifted = [](int i) {
        return Mat4(1, 0, 0, float(i), 0, 1, 0, float(-i), 0, 0, 1, 0, 0, 0, 0, 1);
    };
    const Mat4 bottom = director->getMatrix(kModelView);
    const Mat4* early = nullptr;
    for (int i = 1; i <= kDepth; ++i) {
        // Rotates through the three ways to push. Here the argument refers to the stack's own top,
        // so growing the storage must not invalidate it before it is copied. For i = 3 the push
        // must yield level 2, which is then overwritten with level 3.
        if (i % 3 == 0) {
            // The top pushed as the new top's value.
            director->pushMatrix(kModelView, director->getMatrix(kModelView));
            ASSERT_TRUE(same(director->getMatrix(kModelView), shifted(i - 1))) << i;
            director->loadMatrix(kModelView, shifted(i));
        } else if (i % 3 == 1) {
            director->pushMatrix(kModelView, shifted(i));
        } else {
            director->pushMatrix(kModelView);
            director->loadMatrix(kModelView, shifted(i));
        }
        // Taken at level 3, so the 97 pushes that follow must not move this element in memory.
        if (i == 3) early = &director->getMatrix(kModelView);
    }
    ASSERT_NE(early, nullptr);
    EXPECT_TRUE(same(*early, shifted(3)));
    for (int i = kDepth; i >= 1; --i) {
        ASSERT_TRUE(same(director->getMatrix(kModelView), shifted(i))) << i;
        director->popMatrix(kModelView);
    }
    EXPECT_TRUE(same(director->getMatrix(kModelView), bottom));
    // Two pops more than there were pushes: the bottom matrix must stay, since reading the top
    // always needs an element.
    director->popMatrix(kModelView);
    director->popMatrix(kModelView);
    EXPECT_TRUE(same(director->getMatrix(kModelView), bottom));
    // And the stack grows again over the storage it kept.
    for (int i = 1; i <= kDepth; ++i) director->pushMatrix(kModelView, shifted(i));
    EXPECT_TRUE(same(director->getMatrix(kModelView), shifted(kDepth)));
    for (int i = 1; i <= kDepth; ++i) director->popMatrix(kModelView);
    EXPECT_TRUE(same(director->getMatrix(kModelView), bottom));
}

TEST_F(DirectorTest, ContentScaleFactorScalesTheWindowInPixels) {
    director->setContentScaleFactor(2.0f);
    EXPECT_EQ(director->getWinSizeInPixels().width, 2 * kWidth);
    // Puts the factor back to 1, after which pixels and window units agree again; with 2 the width
    // was 2136 pixels.
    director->setContentScaleFactor(1.0f);
    EXPECT_EQ(director->getWinSizeInPixels().height, kHeight);
}

// The Director sends the file utilities' off-thread work to the task pool
// and brings the answers back through its scheduler.
TEST_F(DirectorTest, OffThreadFileWorkRunsOnTheTaskPoolAndAnswersOnTheMainThread) {
    const std::thread::id mainThread = std::this_thread::get_id();
    bool answered = false;
    bool exists = false;
    std::thread::id answerThread;
    engine::FileUtils::getInstance()->isFileExist(fnd::sourceTreePath() + "/CMakeLists.txt",
                                                  [&](bool found) {
                                                      answered = true;
                                                      exists = found;
                                                      answerThread = std::this_thread::get_id();
                                                  });
    // Even if the pool has already finished, the answer is merely queued until an update on this
    // thread delivers it.
    EXPECT_FALSE(answered) << "the answer waits for a scheduler update";
    // Bounded at 10000 rounds of about a millisecond, so a lost answer fails the test instead of
    // hanging it.
    for (int i = 0; i < 10000 && !answered; ++i) {
        // A delta of zero advances no timer but still runs the functions that other threads have
        // handed over.
        director->getScheduler()->update(0.0f);
        if (!answered) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(answered);
    EXPECT_TRUE(exists);
    EXPECT_EQ(answerThread, mainThread);
}

// A file task that is running when the Director is purged finishes before
// the file utilities it works through are destroyed.
TEST_F(DirectorTest, PurgeWaitsForARunningFileTaskBeforeDestroyingTheFileUtilities) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // The two promises fix the interleaving: the first tells the test that the task is running,
    // the second tells the task that the purge has begun.
    std::promise<void> started;
    std::promise<void> purging;
    // A shared future can be copied into the task's closure, which a plain future cannot.
    std::shared_future<void> purgingSeen = purging.get_future().share();
    bool found = false;
    // A promise can be set only once. The purge also drops this listener, so the restart in
    // TearDown does not set it a second time.
    director->getEventDispatcher()->addCustomEventListener(
        Director::EVENT_RESET, [&](engine::EventCustom*) { purging.set_value(); });
    engine::AsyncTaskPool::getInstance()->enqueue(
        engine::AsyncTaskPool::TaskType::TASK_IO, nullptr, nullptr, [&, files, purgingSeen] {
            started.set_value();
            purgingSeen.wait();
            // Leaves a purge that destroyed the file utilities first the time
            // to do so, which the address sanitizer then reports.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            found = files->isFileExist(fnd::sourceTreePath() + "/CMakeLists.txt");
        });
    // Without this wait the task might still be queued when the purge starts, and the test would
    // not cover a running one.
    started.get_future().wait();
    director->restartDirector();
    // The worker writes this variable without a lock. Reading it here relies on the purge having
    // waited for the task to finish.
    EXPECT_TRUE(found);
}

// Font atlases hold textures of the texture cache the purge replaces, so the
// purge empties the font caches too.
TEST_F(DirectorTest, PurgeEmptiesTheFontCaches) {
    // Needs this font file on the machine; if no atlas can be made, the assertion below stops the
    // test.
    engine::FontAtlas* atlas = engine::FontAtlasCache::getTTFAtlas(
        engine::TrueTypeConfig("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 12));
    ASSERT_NE(atlas, nullptr);
    // Shows that the cache held something, without which finding it empty after the purge would
    // prove nothing.
    ASSERT_FALSE(engine::FontAtlasCache::getAtlases().empty());
    director->restartDirector();
    EXPECT_TRUE(engine::FontAtlasCache::getAtlases().empty());
}

// Cached animations hold sprite frames of the textures the purge lets go.
TEST_F(DirectorTest, PurgeDestroysTheAnimationCache) {
    engine::Animation* animation = engine::Animation::create();
    // Keeps the animation alive after the cache and the pool release it, so its count can be read;
    // the expected 1 is this reference.
    animation->retain();
    engine::AnimationCache::getInstance()->addAnimation(animation, "walk");
    director->restartDirector();
    EXPECT_EQ(animation->getReferenceCount(), 1u);
    // The lookup goes through a newly obtained cache, which must not know the name any more.
    EXPECT_EQ(engine::AnimationCache::getInstance()->getAnimation("walk"), nullptr);
    animation->release();
}

TEST_F(DirectorTest, LogLinesReachTheConsoleWhileItForwards) {
    engine::Console* console = director->getConsole();
    ASSERT_NE(console, nullptr);
    // The console may already hold lines from earlier work, so the expected list is built on top
    // of this copy.
    const std::vector<std::string> earlier = console->getDebugStrings();
    setForwarding(console, true);
    engine::log("to the console %d", 7);
    setForwarding(console, false);
    engine::log("not queued");
    std::vector<std::string> expected = earlier;
    // The log call ends the line with a newline of its own. Comparing whole lists also proves that
    // the line logged after switching off was not queued.
    expected.push_back("to the console 7\n");
    EXPECT_EQ(console->getDebugStrings(), expected);
}

// --- Shutting down ---
//
// Ending the Director ends the process, so these run in a child process.

class DirectorShutdownTest : public ::testing::Test {
protected:
    // This style starts the test program afresh for the child instead of only forking, so the
    // child does not inherit a process whose other threads are gone.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// Everything written to standard output goes to the death test's capture,
// fully buffered, so that only a flush before the end makes it visible.
void captureBufferedStdout() {
    dup2(STDERR_FILENO, STDOUT_FILENO);
    // Static because the stream keeps using the buffer after this function returns, up to the end
    // of the process.
    static char buffer[1 << 16];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof(buffer));
}

// Writes, when destroyed, whether a Director is reachable then.
struct TeardownWitness {
    ~TeardownWitness() {
        // During teardown getInstance must answer null rather than create a new Director, and the
        // written line shows which of the two happened.
        engine::log("teardown sees %s", Director::getInstance() ? "a director" : "no director");
    }
};

void endTheDirector() {
    captureBufferedStdout();
    std::vector<std::string> log;
    Director* director = Director::getInstance();
    test::CountingView* view = test::CountingView::create(kWidth, kHeight);
    director->setOpenGLView(view);
    // With forwarding on, lines logged during the shutdown also take the path through the console.
    setForwarding(director->getConsole(), true);
    director->runWithScene(test::RecordingScene::create("s", &log));
    director->mainLoop(kFrame);

    // A listener that survives the purge goes only with the dispatcher,
    // which the Director's destructor releases.
    auto witness = std::make_shared<TeardownWitness>();
    director->getEventDispatcher()->addCustomEventListener("event_come_to_background",
                                                           [witness](engine::EventCustom*) {});
    // Leaves the listener's closure as the only owner, so the witness is destroyed exactly when
    // that listener is.
    witness.reset();
    // The second counted frame, which gives the "2 frames" in the expected output.
    director->mainLoop(kFrame);

    // Only requests the end. The next line still runs, and the mainLoop after it does the purge
    // and exits.
    director->end();
    std::printf("ending after %u frames\n", director->getTotalFrames());
    director->mainLoop(kFrame);
    std::printf("still running\n");
    std::fflush(stdout);
    // Reached only if the loop returned. Code 3 then fails the test, which expects 0, and the
    // quick exit skips static destructors.
    std::_Exit(3);
}

TEST_F(DirectorShutdownTest, EndPurgesAtTheNextLoopAndExitsCleanly) {
    // A dot need not match a newline, hence the alternation that spans the lines between the two
    // messages.
    EXPECT_EXIT(endTheDirector(), ::testing::ExitedWithCode(0),
                "ending after 2 frames\n(.|\n)*teardown sees no director");
}

void endWithoutAView() {
    captureBufferedStdout();
    Director* director = Director::getInstance();
    // The null log turns recording off, as nothing in this child reads it.
    director->runWithScene(test::RecordingScene::create("s", nullptr));
    director->mainLoop(kFrame);
    director->end();
    director->mainLoop(kFrame);
}

TEST_F(DirectorShutdownTest, EndWithoutAViewStillExits) {
    // The empty pattern accepts any output; what counts is that the process exits with 0 instead
    // of returning from the function.
    EXPECT_EXIT(endWithoutAView(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
