// Unit classes of their own: flying units keep one hover loop, the hero
// Dallas sets off his peel-out on every move order, and the decoy plays its
// walk transitions once.
#include "AnimatedUnitSupport.h"
#include "UnitTestSupport.h"
#include "engine/2d/ActionComposite.h"
#include "game/skillcore/GVSkillFactory.h"
#include "game/units/GVUnitFlying.h"
#include "game/units/HeroDallas.h"
#include "game/units/LenaDummy.h"

namespace units_test {
namespace {

using level_test::nodePoint;
using level_test::pathRecord;

// Marks a loop that must not restart: any restart stops the unit's actions.
constexpr int kMarkerTag = 4711;

// Adds a delay that does nothing except carry the tag. Whatever stops all actions of the unit
// takes it away too, so its presence later shows that nothing was restarted. At 100 seconds it
// outlasts the simulated time of every test here and cannot run out by itself.
void mark(GVUnit* unit) {
    auto* marker = engine::DelayTime::create(100.0f);
    marker->setTag(kMarkerTag);
    unit->runAction(marker);
}

// False also for a unit that was never marked, so the answer means something only after a call to
// mark.
bool marked(GVUnit* unit) {
    return unit->getActionByTag(kMarkerTag) != nullptr;
}

class SpecialUnitsTest : public UnitTest {
protected:
    // Builds a unit of any registered type and puts it into the layer. A null from the factory is
    // passed on to the caller. Army 0 is the default, and the hero tests pass 1.
    GVUnit* special(const std::string& type, ValueMap record, int army = 0,
                    Vec2 at = Vec2(100, 300)) {
        GVUnit* unit = GVUnitFactory::getInstance()->createUnitWithConfig(
            type, std::move(record), nullptr, army, 0, 0, 1, at);
        if (unit != nullptr) layer->addUnitToLayer(unit);
        return unit;
    }
};

TEST_F(SpecialUnitsTest, AFlyingUnitKeepsOneHoverLoop) {
    auto* unit = dynamic_cast<GVUnitFlying*>(special("van_bomber", {}));
    ASSERT_NE(unit, nullptr);
    EXPECT_TRUE(unit->isIdleLoopRunning()) << "started by its set-up";
    // Set only after the loop is known to run, so that losing the marker can mean nothing but a
    // restart.
    mark(unit);
    // Stopping, turning and walking on leave the loop alone.
    unit->runWalkAnimation();
    // The unit stands at (100, 300), so this point lies up and to the right and the later (0, 0)
    // down and to the left: it turns both ways while the loop goes on.
    unit->faceTowards(true, 300, 500);
    unit->runIdleAnimation();
    unit->faceTowards(true, 0, 0);
    unit->runWalkAnimation();
    EXPECT_TRUE(marked(unit));
    EXPECT_EQ(unit->getCurrentAnimation(), "idle") << "never a walk animation";

    // Back in play, the next request starts the loop once more, and the
    // one after leaves it alone.
    unit->deactivate(false);
    unit->activate();
    // Activation alone does not bring the loop back; it takes a walk or idle request.
    EXPECT_FALSE(unit->isIdleLoopRunning());
    unit->runWalkAnimation();
    EXPECT_FALSE(marked(unit));
    EXPECT_TRUE(unit->isIdleLoopRunning());
    // The first marker went with the stopped actions, so a new one is needed to watch the
    // restarted loop.
    mark(unit);
    unit->runIdleAnimation();
    EXPECT_TRUE(marked(unit));
}

// Replaces the skill by a probe that counts its starts, then gives one order that fails and one
// that succeeds. Only the second may start the skill and move the home point.
TEST_F(SpecialUnitsTest, DallasSetsOffHisPeelOutOncePerSuccessfulOrder) {
    loadPaths({pathRecord(60)});
    gameplay_test::ProbeSkill* peelOut = nullptr;
    GVSkillFactory::getInstance()->registerSkill("dallas_burning_peel_out",
                                                 [] { return new gameplay_test::ProbeSkill(); });
    const Vec2 at = nodePoint(0, 10);
    GVUnit* hero = special("dallas",
                           gameplay_test::withSkills({ValueMap{
                               {"key", Value("dallas_burning_peel_out")}, {"type", Value(2)}}}),
                           1, at);
    // The factory is shared, so the probe is taken out as soon as the hero has its skill. This
    // stands before the first assertion because a failed one leaves the test and would keep the
    // probe registered for later tests.
    GVSkillFactory::getInstance()->unregisterSkill("dallas_burning_peel_out");
    ASSERT_NE(dynamic_cast<HeroDallas*>(hero), nullptr);
    // Unchecked, but the key was bound to ProbeSkill when the hero was made, and a null stays null
    // for the assertion that follows.
    peelOut =
        static_cast<gameplay_test::ProbeSkill*>(hero->getSkillByKey("dallas_burning_peel_out"));
    ASSERT_NE(peelOut, nullptr);
    peelOut->startable = true;

    EXPECT_FALSE(hero->performActionAt(1, {}, at + Vec2(0, 1000))) << "no sample on a path";
    EXPECT_EQ(peelOut->starts, 0);
    EXPECT_EQ(hero->getHomePoint(), at);

    // 95 away: samples every 9 points, the farthest on the path at 90.
    EXPECT_TRUE(hero->performActionAt(1, {}, at + Vec2(95, 0)));
    EXPECT_EQ(peelOut->starts, 1);
    // The tenth sample lies at 90 and the next would be at 99, past the ordered 95, so the hero's
    // home becomes the sample and not the ordered point.
    EXPECT_EQ(hero->getHomePoint(), at + Vec2(90, 0));

    // A hero without the skill moves all the same.
    GVUnit* plain = special("dallas", {}, 1, at);
    EXPECT_TRUE(plain->performActionAt(1, {}, at + Vec2(95, 0)));
    EXPECT_EQ(plain->getHomePoint(), at + Vec2(90, 0));
}

class LenaDummyTest : public AnimatedUnitTest {
protected:
    // The two transition names must exist among the fixture's animations. Gives null when the
    // factory returns nothing or another type.
    LenaDummy* dummy() {
        GVUnit* unit = GVUnitFactory::getInstance()->createUnitWithConfig(
            "lena_dummy",
            ValueMap{{"animations", animations()},
                     {"animation_walk_start", Value("walkStart")},
                     {"animation_walk_end", Value("walkEnd")}},
            nullptr, 1, 0, 0, 1, Vec2(100, 300));
        if (unit != nullptr) layer->addUnitToLayer(unit);
        return dynamic_cast<LenaDummy*>(unit);
    }
};

// The start transition still plays after 0.2 seconds and has given way to the walk loop by 0.4, so
// its end falls between the two checks.
TEST_F(LenaDummyTest, TransitionsPlayOnceBetweenStandingAndWalking) {
    LenaDummy* unit = dummy();
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->getCurrentAnimation(), "idle");

    unit->runWalkAnimation();
    EXPECT_TRUE(unit->isWalking());
    EXPECT_EQ(unit->getCurrentAnimation(), "walkStart");
    run(0.2f);
    EXPECT_EQ(unit->getCurrentAnimation(), "walkStart");
    run(0.2f);
    EXPECT_EQ(unit->getCurrentAnimation(), "walk");
    // Placed on the walk loop once the transition is over, since the change of animation before it
    // could have removed an earlier marker.
    mark(unit);
    run(0.5f);
    EXPECT_TRUE(marked(unit)) << "the walk loop runs on by itself";

    unit->runIdleAnimation();
    EXPECT_FALSE(unit->isWalking());
    EXPECT_EQ(unit->getCurrentAnimation(), "walkEnd");
    run(0.4f);
    EXPECT_EQ(unit->getCurrentAnimation(), "idle");
    // Standing already: straight to the idle loop.
    unit->runIdleAnimation();
    EXPECT_EQ(unit->getCurrentAnimation(), "idle");
}

// At 0.1 seconds the start transition is still playing, so the second request cuts it short
// instead of starting it again.
TEST_F(LenaDummyTest, ASecondWalkRequestGoesStraightToTheLoop) {
    LenaDummy* unit = dummy();
    ASSERT_NE(unit, nullptr);
    unit->runWalkAnimation();
    run(0.1f);
    unit->runWalkAnimation();
    EXPECT_EQ(unit->getCurrentAnimation(), "walk");
}

// The flag works one way only: a walk request made under it leaves the dummy standing, while a
// stop still gets through and plays the end transition.
TEST_F(LenaDummyTest, ASkillAnimationHoldsOffWalkRequestsButNotStops) {
    LenaDummy* unit = dummy();
    ASSERT_NE(unit, nullptr);
    unit->setInSkillAnimation(true);
    unit->runWalkAnimation();
    EXPECT_FALSE(unit->isWalking());
    EXPECT_EQ(unit->getCurrentAnimation(), "idle");
    unit->setInSkillAnimation(false);
    unit->runWalkAnimation();
    unit->setInSkillAnimation(true);
    unit->runIdleAnimation();
    EXPECT_EQ(unit->getCurrentAnimation(), "walkEnd");
}

}  // namespace
}  // namespace units_test
