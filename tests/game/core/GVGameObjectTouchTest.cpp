/*
 * Checks which touches count as a hit on a game object and what a hit sets off. Plain boxes cover
 * the padded bounds, the drag limit, the choice between start and current location, and the
 * stopping of the event; layered bodies cover layers that are closed to touch. A touch-counting
 * skill, registered with the skill factory before a box is built, shows whether the object passed
 * the hit on to its skills. The layered tests also write animation files to a temporary folder and
 * change global caches and search paths, which their TearDown puts back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameplayTestSupport.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/EventTouch.h"
#include "engine/base/Touch.h"
#include "engine/platform/FileUtils.h"
#include "game/uikit/GVNodeAnimatedByLayers.h"
#include "game/uikit/GVUtils.h"
#include "tests/game/uikit/AnimationTestSupport.h"

namespace {

using engine::Rect;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;
using gameplay_test::GameplayTest;
using gameplay_test::ProbeObject;
using gameplay_test::ProbeSkill;

// A skill that counts the touches its owner reports.
class TouchSkill : public ProbeSkill {
public:
    void onTouch(const engine::Vec2& /*point*/) override { ++touches; }
    int touches = 0;
};

// A touch that began at `start` and is now at `now` (world points: the
// tests run without a view).
struct TestTouch {
    TestTouch(Vec2 start, Vec2 now) {
        // Both calls are needed: the first fixes the start location and the second moves only the
        // current one. The drag check and the start-location option depend on that difference.
        touch.setTouchInfo(0, start.x, start.y);
        touch.setTouchInfo(0, now.x, now.y);
    }
    engine::Touch touch;
};

class TouchTest : public GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        // Has to run before makeBox(), whose record names this key; the cast in touchesOf() relies
        // on the same registration.
        GVSkillFactory::getInstance()->registerSkill("touch_probe",
                                                     [] { return new TouchSkill(); });
    }

    // A 40 x 20 body from (0, 0), touch margins 6 left, 2 right, 4 up, 1 down
    // and one touch-counting skill.
    ProbeObject* makeBox() {
        ValueMap record = gameplay_test::withSkills(
            {gameplay_test::skill("t", 1, {{"key", Value("touch_probe")}})});
        record["touch_offset"] =
            ValueMap{{"width", Value(ValueMap{{"left", Value(6)}, {"right", Value(2)}})},
                     {"height", Value(ValueMap{{"up", Value(4)}, {"down", Value(1)}})}};
        ProbeObject* box = ProbeObject::make(record, false);
        // With the anchor at the lower left corner, the object's position is the corner of the
        // body, so touch points can be read directly as box coordinates.
        box->setAnchorPoint(Vec2::ZERO);
        box->setTextureRect(Rect(0, 0, 40, 20));
        return box;
    }
    static int touchesOf(ProbeObject* object) {
        // The cast is unchecked: it holds because makeBox() builds skill "t" from the
        // "touch_probe" key. Use it on objects from makeBox() alone.
        return static_cast<TouchSkill*>(object->getSkill("t"))->touches;
    }
};

TEST_F(TouchTest, PaddedBodyDragLimitAndStartLocation) {
    struct Case {
        const char* what;
        Vec2 start, now;
        bool checkDrag;
        int margin;
        bool useStart;
        bool hit;
    };
    // With the extra margin of 3 the hit area runs from -(6 + 3) = -9 to 40 + 2 + 3 = 45 across
    // and from -(1 + 3) = -4 to 20 + 4 + 3 = 27 up, edges included. The dragged cases end inside
    // the body at x 35 or 34.9, so the drag limit alone decides them: a distance of 30 is already
    // too far.
    const std::vector<Case> cases = {
        {"inside", {10, 10}, {10, 10}, true, 0, false, true},
        // Margins add up: 6 + 3 on the left, 2 + 3 on the right.
        {"left edge of both margins", {-9, 5}, {-9, 5}, false, 3, false, true},
        {"past the left edge", {-9.5f, 5}, {-9.5f, 5}, false, 3, false, false},
        {"left margin alone", {-6, 5}, {-6, 5}, false, 0, false, true},
        {"left without the extra margin", {-7, 5}, {-7, 5}, false, 0, false, false},
        {"right edge", {45, 5}, {45, 5}, false, 3, false, true},
        {"past the right edge", {45.5f, 5}, {45.5f, 5}, false, 3, false, false},
        {"top edge", {5, 27}, {5, 27}, false, 3, false, true},
        {"bottom edge", {5, -4}, {5, -4}, false, 3, false, true},
        {"past the bottom edge", {5, -4.5f}, {5, -4.5f}, false, 3, false, false},
        {"dragged exactly 30", {5, 5}, {35, 5}, true, 0, false, false},
        {"dragged 30 without the drag check", {5, 5}, {35, 5}, false, 0, false, true},
        {"dragged just under 30", {5, 5}, {34.9f, 5}, true, 0, false, true},
        {"started inside, now outside", {5, 5}, {80, 5}, false, 0, true, true},
        {"started outside, now inside", {80, 5}, {5, 5}, false, 0, true, false},
        {"now outside", {5, 5}, {80, 5}, false, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new box for each case starts the touch count at 0, which the 1 or 0 expected below
        // relies on.
        ProbeObject* box = makeBox();
        TestTouch touch(c.start, c.now);
        EXPECT_EQ(box->hitTest(&touch.touch, nullptr, false, c.checkDrag, c.margin, c.useStart),
                  c.hit);
        // Only a hit tells the skills.
        EXPECT_EQ(touchesOf(box), c.hit ? 1 : 0);
    }
}

TEST_F(TouchTest, HitStopsTheEventOnlyWhenAsked) {
    ProbeObject* box = makeBox();
    TestTouch inside({10, 10}, {10, 10});
    for (bool stop : {false, true}) {
        SCOPED_TRACE(stop);
        engine::EventTouch event;
        EXPECT_TRUE(box->hitTest(&inside.touch, &event, stop, true, 0, false));
        EXPECT_EQ(event.isStopped(), stop);
    }
    // Both hits reached the skill, so telling the skills does not depend on whether the event is
    // stopped.
    EXPECT_EQ(touchesOf(box), 2);

    engine::EventTouch missed;
    TestTouch outside({80, 80}, {80, 80});
    EXPECT_FALSE(box->hitTest(&outside.touch, &missed, true, true, 0, false));
    // Even with stopping asked for, a miss must leave the event running for other listeners.
    EXPECT_FALSE(missed.isStopped());
}

TEST_F(TouchTest, MovedObjectIsTestedInItsOwnSpace) {
    ProbeObject* box = makeBox();
    box->setPosition(100, 50);
    scene->addChild(box);
    // With the box at (100, 50), this point is (10, 5) in its own space and inside. The second
    // touch, at world (10, 5), becomes (-90, -45) and misses.
    TestTouch onIt({110, 55}, {110, 55});
    TestTouch atOrigin({10, 5}, {10, 5});
    EXPECT_TRUE(box->hitTest(&onIt.touch, nullptr, false, true, 0, false));
    EXPECT_FALSE(box->hitTest(&atOrigin.touch, nullptr, false, true, 0, false));
}

// Layered bodies: a two-layer body whose layers show 4 x 4 frames centred
// on the object at (100, 100).
class LayeredTouchTest : public TouchTest {
protected:
    void SetUp() override {
        TouchTest::SetUp();
        // Taken before the sheet is loaded, so that TearDown can restore the paths as they were.
        savedPaths = engine::FileUtils::getInstance()->getSearchPaths();
        animation_test::loadSheet(
            dir, {animation_test::frameName("bat1", 1), animation_test::frameName("bat2", 1)});
        GVUtils::registerFrameAnimations(
            ValueMap{{"bat_fly", animation_test::layers("bat", 1, 1, 1, 2)}});
    }
    void TearDown() override {
        // The registered animations and the sprite frame cache outlive the test, so both are
        // emptied here or later tests would find the bat's frames.
        GVUtils::removeFrameAnimations(
            ValueMap{{"bat_fly", animation_test::layers("bat", 1, 1, 1, 2)}});
        engine::SpriteFrameCache::destroyInstance();
        engine::FileUtils::getInstance()->setSearchPaths(savedPaths);
        TouchTest::TearDown();
    }
    GVGameObject* makeBat(const ValueVector& disabledLayers) {
        animation_test::writePlist(
            dir, "flyer_animations.plist",
            ValueMap{{"animations",
                      Value(ValueMap{{"bat_fly", animation_test::layers("bat", 1, 1, 1, 2)}})},
                     {"disabledTouchLayers", Value(disabledLayers)}});
        // Each case rewrites the same file name, so the file is loaded again before the bat reads
        // it. The animation is stored as "bat_fly" but shown as "fly".
        GVUtils::loadAnimationFile("flyer_animations.plist");
        GVGameObject* bat = GVGameObject::create();
        bat->loadAnimationsFromData("flyer_animations.plist");
        bat->showAnimationFrame("fly", 0);
        bat->setPosition(100, 100);
        scene->addChild(bat);
        return bat;
    }

    test::TempDir dir;
    std::vector<std::string> savedPaths;
};

TEST_F(LayeredTouchTest, DisabledLayersAreSkipped) {
    struct Case {
        const char* what;
        ValueVector disabled;
        bool hit;
    };
    // Disabled layers are numbered from 0, although the frame names count from bat1: Value(0)
    // closes the first layer.
    const std::vector<Case> cases = {
        {"every layer touchable", {}, true},
        {"first layer disabled: the second is hit", {Value(0)}, true},
        {"every layer disabled", {Value(0), Value(1)}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GVGameObject* bat = makeBat(c.disabled);
        // Makes sure both layers exist, so that a miss in the last case comes from disabling them
        // and not from an empty body.
        ASSERT_EQ(bat->getLayeredBody()->getLayerSprites().size(), 2u);
        TestTouch centre({100, 100}, {100, 100});
        EXPECT_EQ(bat->hitTest(&centre.touch, nullptr, false, true, 0, false), c.hit);
        // The frames reach from 98 to 102 around the centre, so x 110 is outside both layers
        // whichever are disabled.
        TestTouch beside({110, 100}, {110, 100});
        EXPECT_FALSE(bat->hitTest(&beside.touch, nullptr, false, true, 0, false));
    }
}

}  // namespace
