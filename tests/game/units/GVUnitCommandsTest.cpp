// Touch and move commands: the drag that starts a rally, the samples a
// move takes along its line, and selection.
#include "UnitTestSupport.h"
#include "engine/base/Touch.h"
#include "game/core/GVGameplayActions.h"
#include "game/modifiers/GVModifier.h"
#include "game/modifiers/GVModifierFactory.h"
#include "game/units/GVOwnerTower.h"

namespace units_test {
namespace {

using level_test::nodePoint;
using level_test::pathRecord;

// A touch that began at `start` and is now at `now` (world points: the
// tests run without a view).
struct TestTouch {
    // The order of the calls matters: the first fixes the start point and the second, with the
    // same id, only moves the current one. Swapped, the drag would run backwards.
    TestTouch(Vec2 start, Vec2 now) {
        touch.setTouchInfo(0, start.x, start.y);
        touch.setTouchInfo(0, now.x, now.y);
    }
    engine::Touch touch;
};

class GVUnitCommandsTest : public UnitTest {
protected:
    void SetUp() override {
        UnitTest::SetUp();
        loadPaths({pathRecord(60)});
    }
    void TearDown() override {
        // The pending action lives in a singleton and would carry over into the next test. It is
        // cleared while the objects of the base fixture still exist.
        GVGameplayActions::getInstance()->clear();
        UnitTest::TearDown();
    }
    // A movable soldier with a 40 x 40 touch box around its feet.
    GVUnit* soldier(Vec2 at, ValueMap record = {}) {
        // These keys are written over the caller's record, so every soldier made here is movable
        // whatever a test passes in.
        record["speed"] = 60;
        record["can_be_moved"] = true;
        record["touch_offset"] =
            ValueMap{{"width", Value(ValueMap{{"left", Value(20)}, {"right", Value(20)}})},
                     {"height", Value(ValueMap{{"up", Value(20)}, {"down", Value(20)}})}};
        GVUnit* unit = make(std::move(record), 1, 0, 1, at);
        layer->addUnitToLayer(unit);
        return unit;
    }
};

TEST_F(GVUnitCommandsTest, ADragOfMoreThanTenPointsEntersRallyMode) {
    const Vec2 at = nodePoint(0, 20);
    // The limit is strict: a drag of exactly 10 is still a tap, and 10.5 starts the rally along
    // with its line.
    struct Case {
        const char* name;
        float distance;
        bool rally;
    } cases[] = {
        {"exactly 10", 10.0f, false},
        {"10.5", 10.5f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVUnit* unit = soldier(at);
        TestTouch drag(at, at + Vec2(0, c.distance));
        unit->onTouchMoved(&drag.touch, nullptr);
        EXPECT_EQ(unit->isRallyMode(), c.rally);
        EXPECT_EQ(unit->isRallyLineShown(), c.rally);
        unit->remove(false);
    }

    // A paused unit takes no drags.
    GVUnit* paused = soldier(at);
    paused->pause();
    // A drag of 30 is well past the limit, so the pause alone keeps the unit out of rally mode.
    TestTouch drag(at, at + Vec2(0, 30));
    paused->onTouchMoved(&drag.touch, nullptr);
    EXPECT_FALSE(paused->isRallyMode());
}

TEST_F(GVUnitCommandsTest, ReleasingARallyDragSendsTheUnit) {
    const Vec2 at = nodePoint(0, 20);
    const Vec2 drop = nodePoint(0, 26);
    // A cancelled touch has to finish the rally just as a release does, so both passes share the
    // same expectations.
    for (bool cancelled : {false, true}) {
        SCOPED_TRACE(cancelled);
        GVUnit* unit = soldier(at);
        TestTouch drag(at, drop);
        unit->onTouchMoved(&drag.touch, nullptr);
        ASSERT_TRUE(unit->isRallyMode());
        if (cancelled) {
            unit->onTouchCancelled(&drag.touch, nullptr);
        } else {
            unit->onTouchEnded(&drag.touch, nullptr);
        }
        EXPECT_FALSE(unit->isRallyMode());
        EXPECT_FALSE(unit->isRallyLineShown());
        EXPECT_TRUE(unit->isMoving());
        // Only a changed home point is asked for, because the move picks a sample along the line,
        // which need not be the drop point itself.
        EXPECT_NE(unit->getHomePoint(), at);
        unit->remove(false);
    }
}

TEST_F(GVUnitCommandsTest, AMoveTakesTheFarthestOfTenSamplesOnAPath) {
    const Vec2 at = nodePoint(0, 10);
    // The step is a tenth of the distance cut to a whole number, 95 / 10 = 9, so the last sample
    // ends 5 short of the tap. A unit allowed off the path skips the sampling and gets the exact
    // point.
    struct Case {
        const char* name;
        bool offPathAllowed;
        Vec2 tap, destination;
    } cases[] = {
        // 95 away: steps of 9, samples at 9, 18, ... 90.
        {"along the path", false, at + Vec2(95, 0), at + Vec2(90, 0)},
        {"off the path, allowed to stand there", true, at + Vec2(0, 1000), at + Vec2(0, 1000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVUnit* unit =
            soldier(at, {{"can_change_idle_position_out_path", Value(c.offPathAllowed)}});
        EXPECT_TRUE(unit->performActionAt(1, {}, c.tap));
        // Home and destination must move together, as the home point is where the unit belongs
        // after the walk.
        EXPECT_EQ(unit->getHomePoint(), c.destination);
        EXPECT_EQ(unit->getDestination(), c.destination);
        unit->remove(false);
    }
    GVUnit* unit = soldier(at);
    EXPECT_FALSE(unit->performActionAt(1, {}, at + Vec2(0, 1000))) << "no sample on a path";
    // A refused move changes nothing: the old home point stays.
    EXPECT_EQ(unit->getHomePoint(), at);
}

// A tower as its soldiers see it: a reach of 100 around its centre.
class RangeTower : public GVGameObject, public GVOwnerTower {
public:
    // The tower is handed out autoreleased, so a caller that needs it beyond the current pool has
    // to retain it.
    static RangeTower* make(Vec2 centre) {
        auto* tower = new RangeTower();
        tower->init();
        tower->autorelease();
        tower->centre = centre;
        return tower;
    }
    GVTower* asTower() override { return nullptr; }
    int getAttackRange() const override { return 100; }
    Vec2 getRangeCenter() const override { return centre; }
    const Vec2& getRallyPoint() const override { return centre; }
    bool hasRallyAction() const override { return false; }
    void attachUnitToDoor(GVUnit*) override {}

private:
    // Serves as both range centre and rally point. The rally getter returns a reference to it,
    // valid only while the tower lives.
    Vec2 centre;
};

TEST_F(GVUnitCommandsTest, ATowersSoldierWithoutASquadIsSentNoFartherThanTheTowersRange) {
    const Vec2 at = nodePoint(0, 10);
    RangeTower* tower = RangeTower::make(at);
    // The test keeps its own reference while the unit points at the tower, and gives it back only
    // after the unit is removed.
    tower->retain();
    GVUnit* unit = soldier(at);
    unit->setOwnerTower(tower);
    // 95 away: samples every 9 points; the range ellipse is 100 wide, so
    // 45 is the farthest inside it.
    EXPECT_TRUE(unit->performActionAt(1, {}, at + Vec2(95, 0)));
    // The fifth sample, 45, lies inside the half width of 50; the sixth, 54, lies outside. The
    // later ones on the path are passed over as well.
    EXPECT_EQ(unit->getHomePoint(), at + Vec2(45, 0));
    unit->remove(false);
    tower->release();
}

TEST_F(GVUnitCommandsTest, SelectingAMovableSoldierMakesTheNextTapItsMove) {
    GVUnit* unit = soldier(nodePoint(0, 10));
    unit->select();
    EXPECT_TRUE(unit->isSelected());
    // Selecting registers the unit as owner of a pending action of type 1, the same number the
    // move tests hand to performActionAt.
    EXPECT_TRUE(GVGameplayActions::getInstance()->isOwner(unit));
    EXPECT_EQ(GVGameplayActions::getInstance()->getType(), 1);
    unit->deselect();
    EXPECT_FALSE(unit->isSelected());

    // A tap on the unit (not a drag) selects it through the scene.
    TestTouch tap(unit->getPosition(), unit->getPosition());
    // Clears the pending action first, so the touch below is judged as a fresh tap. Its start and
    // end are equal, so it cannot count as a drag.
    GVGameplayActions::getInstance()->clear();
    unit->onTouchEnded(&tap.touch, nullptr);
    EXPECT_EQ(scene->getSelectedObject(), unit);
}

// A status effect that refuses selection, as a blocking one does on the
// touch that frees its target.
class RefusingModifier : public GVModifier {
public:
    // This one answer is the whole difference from a plain status effect.
    bool allowsSelection() override { return false; }
};

TEST_F(GVUnitCommandsTest, ATapDoesNotSelectAUnitWhoseStatusEffectRefuses) {
    // The factory builds effects by key, so the test class has to be registered before
    // applyModifier can create it.
    GVModifierFactory::getInstance()->registerModifier(
        "refuse_selection", [](GVGameObject* t, ValueMap d, GVGameObject* s) {
            return createBasicInstance<RefusingModifier>(t, std::move(d), s);
        });
    GVUnit* unit = soldier(nodePoint(0, 10));
    GVModifierFactory::getInstance()->applyModifier(
        unit, ValueMap{{"key", Value("refuse_selection")}, {"duration", Value(10.0f)}}, 1, 0,
        GVModifierFactory::kNoArmy, nullptr);
    // The effect already exists by now, so the key can go; it would otherwise stay in the
    // singleton for later tests.
    GVModifierFactory::getInstance()->unregisterModifier("refuse_selection");
    // Makes sure the effect is really on the unit, so that a failure below points at the tap and
    // not at the setup.
    ASSERT_NE(unit->getModifierById("refuse_selection", true), nullptr);
    // Starts from an empty selection, so the null at the end speaks for this tap.
    scene->setSelectedObject(nullptr);
    GVGameplayActions::getInstance()->clear();
    TestTouch tap(unit->getPosition(), unit->getPosition());
    unit->onTouchEnded(&tap.touch, nullptr);
    EXPECT_EQ(scene->getSelectedObject(), nullptr);
}

}  // namespace
}  // namespace units_test
