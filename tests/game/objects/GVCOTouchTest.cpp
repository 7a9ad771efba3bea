/*
 * Checks how a finger on the screen becomes a counted touch on a GVCOTouch object, and how an
 * object that spawns units answers one. The first tests use a subclass that counts onTouch calls
 * and send whole gestures through the event dispatcher, so hit testing, cancelling and swallowing
 * are exercised together. The spawn tests then look for the units that taps have added to the
 * layer and compare their path place with the node nearest the object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PathFixtures.h"
#include "TouchObjectTestSupport.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "game/level/GVLayerEntities.h"
#include "game/objects/GVCOTouch.h"
#include "game/settings/GameSettings.h"
#include "game/units/GVUnit.h"

namespace objects_test {
namespace {

// A touchable object that counts its `onTouch` calls.
class CountingTouch : public GVCOTouch {
public:
    // Does not call the base version, so a touch here has no effect beyond the count.
    // getTouchCount is kept apart from this, and the tests compare the two.
    void onTouch() override { ++touches; }
    int touches = 0;
};

class TouchBaseTest : public TouchObjectTest {
protected:
    CountingTouch* makeCounting(const Vec2& at = kAt) {
        auto* object = GVCommonObject::createInstance<CountingTouch>(
            ValueMap{{"animations", Value(body())}}, at, nullptr, nullptr);
        EXPECT_NE(object, nullptr);
        object->showAnimationFrame("run", 0);
        object->retain();
        kept.push_back(object);
        layer->addChild(object);
        return object;
    }
};

TEST_F(TouchBaseTest, AFingerLiftedOverTheBodyCountsOnce) {
    struct Case {
        const char* name;
        Vec2 from, to;
        bool cancelled;
        bool enabled;
        int counted;
    };
    // Well outside the body, so each case has one clearly hit and one clearly missed end.
    const Vec2 far = kAt + Vec2(400, 200);
    // Where the finger leaves the screen decides, not where it came down: starting on the body and
    // lifting elsewhere counts 0, and the reverse counts 1. A cancelled touch follows the same
    // rule.
    for (const Case& c : {
             Case{"on and off again", kAt, far, false, true, 0},
             Case{"slid onto it from far away", far, kAt, false, true, 1},
             Case{"cancelled over it", kAt, kAt, true, true, 1},
             Case{"cancelled elsewhere", kAt, far, true, true, 0},
             Case{"touches off", kAt, kAt, false, false, 0},
         }) {
        SCOPED_TRACE(c.name);
        CountingTouch* object = makeCounting();
        object->setTouchEnabled(c.enabled);
        tap(c.from, c.to, c.cancelled);
        EXPECT_EQ(object->touches, c.counted);
        EXPECT_EQ(object->getTouchCount(), c.counted);
        // Removed so that the next case's tap meets only its own object, as all of them stand at
        // the same point.
        object->removeSelf();
    }
}

TEST_F(TouchBaseTest, OnlyTheFirstFingerOfAnEventIsLookedAt) {
    CountingTouch* object = makeCounting();
    engine::Touch second;
    // Puts both fingers down separately, then lifts them in one ENDED event that carries them in
    // order, first and other. The positions are written into the touches in UI coordinates, hence
    // the conversion from the points the tests use.
    const auto lift = [&](const Vec2& first, const Vec2& other) {
        send(Code::BEGAN, first, finger);
        send(Code::BEGAN, other, second);
        const Vec2 a = director->convertToUI(first), b = director->convertToUI(other);
        finger.setTouchInfo(0, a.x, a.y);
        second.setTouchInfo(1, b.x, b.y);
        engine::EventTouch event;
        event.setEventCode(Code::ENDED);
        event.setTouches({&finger, &second});
        director->getEventDispatcher()->dispatchEvent(&event);
    };
    lift(kOff, kAt);
    EXPECT_EQ(object->touches, 0) << "the second finger is not tested";
    lift(kAt, kOff);
    EXPECT_EQ(object->touches, 1);
}

TEST_F(TouchBaseTest, WhatAListenerAboveSwallowsNeverArrives) {
    CountingTouch* object = makeCounting();
    CountingTouch* overlapping = makeCounting(kAt + Vec2(5, 5));
    auto* above = engine::EventListenerTouchOneByOne::create();
    bool swallow = false;
    // Reads swallow by reference, so the same listener lets the first tap through and claims the
    // second.
    above->onTouchBegan = [&swallow](engine::Touch*, engine::Event*) { return swallow; };
    above->setSwallowTouches(true);
    director->getEventDispatcher()->addEventListenerWithFixedPriority(above, -1);

    tap();
    EXPECT_EQ(object->touches, 1) << "a listener above that does not claim the touch";
    EXPECT_EQ(overlapping->touches, 1) << "objects under one finger all count it";
    swallow = true;
    tap();
    EXPECT_EQ(object->touches, 1);
    EXPECT_EQ(overlapping->touches, 1);
    // The callback refers to the local swallow, so the listener must be gone before the test
    // returns.
    director->getEventDispatcher()->removeEventListener(above);
}

class TouchSpawnTest : public TouchObjectTest {
protected:
    void SetUp() override {
        TouchObjectTest::SetUp();
        GameSettings::getInstance()->unitsSettings["walker"] =
            ValueMap{{"health", Value(10)}, {"speed", Value(0)}};
    }
    GVCommonObject* spawner(const Vec2& at) {
        return place(ValueMap{{"key", Value("touch_spawn_object")},
                              {"animations", Value(body())},
                              {"unit", Value("walker")},
                              {"army", Value(0)}},
                     at);
    }
    std::vector<GVUnit*> units() const {
        std::vector<GVUnit*> found;
        for (engine::Node* child : layer->getChildren()) {
            if (auto* unit = dynamic_cast<GVUnit*>(child)) found.push_back(unit);
        }
        return found;
    }
};

TEST_F(TouchSpawnTest, EachTapSendsAUnitFromThePathNodeNearestTheObject) {
    loadPaths({level_test::pathRecord(60)});
    // 40 points above node 20 of lane 0: out of the search radius, so the
    // nearest node answers.
    const Vec2 at = level_test::nodePoint(0, 20) + Vec2(0, 40);
    GVCommonObject* object = spawner(at);
    ASSERT_NE(object, nullptr);
    dynamic_cast<GVCOTouch*>(object)->showAnimationFrame("run", 0);
    // Taps at the object's own point rather than the default one. Each of the ten brings a unit,
    // with no wait between them.
    for (int i = 0; i < 10; ++i) tap(at);
    const std::vector<GVUnit*> spawned = units();
    ASSERT_EQ(spawned.size(), 10u);
    for (GVUnit* unit : spawned) {
        EXPECT_EQ(unit->getPathIndex(), 0);
        EXPECT_EQ(unit->getLane(), 0);
        EXPECT_EQ(unit->getNodeIndex(), 20);
        // The path place comes from node 20, but the unit is not moved onto it: it stands 40
        // points above, at the object.
        EXPECT_EQ(unit->getPosition(), at) << "the unit stands where the object is";
    }
}

TEST_F(TouchSpawnTest, AStageWithoutPathsGetsNoUnit) {
    GVCommonObject* object = spawner(kAt);
    ASSERT_NE(object, nullptr);
    dynamic_cast<GVCOTouch*>(object)->showAnimationFrame("run", 0);
    tap();
    EXPECT_TRUE(units().empty());
    // The touch itself is still counted; only the spawning is skipped when there is no path to put
    // a unit on.
    EXPECT_EQ(dynamic_cast<GVCOTouch*>(object)->getTouchCount(), 1);
}

}  // namespace
}  // namespace objects_test
