// Jet-pack launches: the bounds of the flight's length, the clock that
// starts at 1, the landing on the target, exhaust only on the way up, the
// status effects a launch keeps, a cancelled jump, and records that would
// give flights of no length.
#include <filesystem>
#include <optional>

#include "MovementTestSupport.h"
#include "engine/renderer/backend/ProgramCache.h"
#include "engine/renderer/backend/ProgramState.h"
#include "game/skills/movement/GVSkillUnitLaunch.h"
#include "game/uikit/GVAssetGroups.h"
#include "system/foundation/SourceTree.h"
#include "tests/support/TempDir.h"

namespace movement_test {
namespace {

// Tests build a soldier with a jet-pack record and send it off with `sendTo`. The flight is
// measured in clock units rather than seconds: its length is the distance divided by "t_interval",
// held within "t_min" and "t_max".
class LaunchTest : public MovementTest {
protected:
    // A soldier standing at (100, 300) whose launches use `jetpack`.
    GVUnit* soldier(ValueMap jetpack, ValueMap extra = {}) {
        extra["key"] = "launch_movement";
        extra["jetpack"] = jetpack;
        return unitAt(1, Vec2(100, 300), {Value(extra)},
                      ValueMap{{"speed", Value(30)}, {"health", Value(100)}});
    }
    // With g left at 0 the flight is a straight line at even speed, which makes places on the way
    // easy to work out; a negative g bends it into an arc.
    static ValueMap tuning(float interval, float tMin, float tMax, float g = 0.0f) {
        return ValueMap{{"t_interval", Value(interval)}, {"t_min", Value(tMin)},
                        {"t_max", Value(tMax)},          {"g", Value(g)},
                        {"step", Value(6.0f)}};
    }
    static GVSkillUnitLaunch* launchOf(GVUnit* unit) {
        return skillOf<GVSkillUnitLaunch>(unit, "launch_movement");
    }
    // The launch begins within these calls: tests find the soldier in flight right afterwards,
    // without a step.
    static void sendTo(GVUnit* unit, const Vec2& point) {
        unit->setHomePoint(point);
        unit->walkToPoint(point);
    }
};

TEST_F(LaunchTest, FlightLengthIsClampedByTheMaximumThenTheMinimum) {
    struct Case {
        float distance, tMin, tMax, length;
    } cases[] = {{40, 2, 8, 4}, {400, 2, 8, 8}, {10, 2, 8, 2}, {400, 9, 8, 9}, {10, 9, 8, 9}};
    for (const Case& c : cases) {
        GVUnit* unit = soldier(tuning(10.0f, c.tMin, c.tMax));
        EXPECT_FLOAT_EQ(launchOf(unit)->flightLengthFor(c.distance), c.length) << c.distance;
    }
}

TEST_F(LaunchTest, FirstStepShowsTheClockAtOneAndTheJumpEndsOnTheTarget) {
    GVUnit* unit = soldier(tuning(10.0f, 1.0f, 10.0f));
    const float height = unit->getHeight();
    sendTo(unit, Vec2(140, 300));  // T = 4, g = 0: 10 points a clock unit
    ASSERT_TRUE(launchOf(unit)->isInFlight());
    EXPECT_FALSE(unit->isActive());
    steps(1);
    // From x = 100 at 10 points a clock unit, a clock of 1 gives 110; a clock starting at 0 would
    // still show 100.
    EXPECT_NEAR(unit->getPositionX(), 110.0f, 1e-3f) << "P(1), not P(0)";
    // Runs until the skill ends by itself; the bound makes a jump that never lands fail the next
    // check instead of hanging.
    for (int i = 0; i < 120 && unit->getActiveSkill() != nullptr; ++i) steps(1);
    EXPECT_EQ(unit->getActiveSkill(), nullptr);
    EXPECT_EQ(unit->getPosition(), Vec2(140, 300));
    EXPECT_FLOAT_EQ(unit->getHeight(), height);
    EXPECT_TRUE(unit->isActive());
}

TEST_F(LaunchTest, ExhaustOnlyWhileClimbing) {
    struct Case {
        const char* name;
        Vec2 target;
        float g;
        bool puffs;
    } cases[] = {{"arc", Vec2(180, 300), -2.0f, true}, {"straight down", Vec2(140, 100), 0.0f, false}};
    for (const Case& c : cases) {
        effects.clear();
        ValueMap jetpack = tuning(10.0f, 4.0f, 8.0f, c.g);
        jetpack["particle"] = ValueMap{{"object", Value(fxProbe())}};
        GVUnit* unit = soldier(jetpack);
        sendTo(unit, c.target);
        for (int i = 0; i < 120 && unit->getActiveSkill() != nullptr; ++i) steps(1);
        EXPECT_EQ(!effects.empty(), c.puffs) << c.name;
    }
}

// Puffs are drawn in the stage's colours like the units they trail.
TEST_F(LaunchTest, ExhaustPuffsWearTheStagesColourGrading) {
    // The shader folder has to be searchable before setupShaders loads from it.
    gameplay_test::BundleSearchPaths shaders({"shaders/"});
    GVAssetGroups::getInstance()->setupShaders();
    test::TempDir art;
    // The picture's content does not matter here. It is copied under the name
    // wasteland_night_units.png, and its folder is added to the search paths before
    // applyColorGrading(1), which has to end with a grading sprite.
    std::filesystem::copy_file(fnd::sourceTreePath() + "/bundle/GV4/Sprites/HD/invisible_button.png",
                               art.path() / "wasteland_night_units.png");
    engine::FileUtils::getInstance()->addSearchPath(art.str());
    scene->applyColorGrading(1);
    ASSERT_NE(scene->getColorGradingSprite(), nullptr);
    const engine::backend::Program* grading =
        engine::backend::ProgramCache::getInstance()->getCustomProgram("colorGrading");
    ASSERT_NE(grading, nullptr);

    ValueMap jetpack = tuning(10.0f, 4.0f, 8.0f, -2.0f);
    jetpack["particle"] = ValueMap{{"object", Value(ValueMap{{"key", Value("exhaust_puff")}})}};
    GVUnit* unit = soldier(jetpack);
    sendTo(unit, Vec2(180, 300));
    // Looks early in the jump, while the soldier is still climbing and leaving exhaust.
    steps(3);
    int puffs = 0;
    for (engine::Node* child : layer->getChildren()) {
        // The soldier and children that are not GVCommonObjects are passed over, which leaves the
        // puffs.
        if (child == unit || dynamic_cast<GVCommonObject*>(child) == nullptr) continue;
        ++puffs;
        ASSERT_NE(child->getProgramState(), nullptr);
        EXPECT_EQ(child->getProgramState()->getProgram(), grading);
    }
    // Without this the loop would pass even if no puff had been made.
    EXPECT_GT(puffs, 0);
    scene->applyColorGrading(0);
}

TEST_F(LaunchTest, ListedStatusEffectsSurviveTheLaunch) {
    // Two effects go on in the same way and only "kept" is listed, so the list alone explains why
    // one stays and the other goes.
    GVUnit* unit = soldier(tuning(10.0f, 1.0f, 10.0f),
                           {{"modifiers_not_remove", Value(ValueVector{Value("kept")})}});
    GVModifierFactory::getInstance()->applyModifiers(unit, Value(probe("kept")), 1,
                                                     GVModifierFactory::kSkipTargetRules,
                                                     GVModifierFactory::kNoArmy, nullptr);
    GVModifierFactory::getInstance()->applyModifiers(unit, Value(probe("lost")), 1,
                                                     GVModifierFactory::kSkipTargetRules,
                                                     GVModifierFactory::kNoArmy, nullptr);
    sendTo(unit, Vec2(160, 300));
    EXPECT_TRUE(unit->hasModifierWithAnyId(ValueVector{Value("kept")}));
    EXPECT_FALSE(unit->hasModifierWithAnyId(ValueVector{Value("lost")}));
}

TEST_F(LaunchTest, ShortMoveWalksAndCancelledJumpLandsOnItsTarget) {
    // The move is 30 points, under the minimum of 50, so no launch starts and the order to walk
    // stands.
    GVUnit* walkerUnit = soldier(tuning(10.0f, 1.0f, 10.0f), {{"min_distance", Value(50)}});
    sendTo(walkerUnit, Vec2(130, 300));
    EXPECT_EQ(walkerUnit->getActiveSkill(), nullptr);
    EXPECT_EQ(walkerUnit->getDestination(), Vec2(130, 300)) << "walked normally";

    GVUnit* unit = soldier(tuning(10.0f, 1.0f, 10.0f, -2.0f));
    const float height = unit->getHeight();
    sendTo(unit, Vec2(180, 300));
    // The jump is 80 points and so 8 clock units long; ten steps leave it in the air, with its
    // height changed by the arc.
    steps(10);
    ASSERT_TRUE(launchOf(unit)->isInFlight());
    // Cancelling finishes the jump at once: the soldier is put on the target at its old height and
    // the shadow copy goes, with no step in between.
    unit->cancelAllSkills(true);
    EXPECT_FALSE(launchOf(unit)->isInFlight());
    EXPECT_EQ(unit->getPosition(), Vec2(180, 300));
    EXPECT_FLOAT_EQ(unit->getHeight(), height);
    EXPECT_EQ(launchOf(unit)->getShadowCopy(), nullptr);
    EXPECT_TRUE(unit->isActive());
}

TEST_F(LaunchTest, BoundsThatGiveFlightsOfNoLengthAreRefused) {
    struct Case {
        float tMin, tMax;
        bool made;
    } cases[] = {{0, 0, false}, {-1, 0, false}, {0, 5, true}, {2, 0, true}};
    for (const Case& c : cases) {
        ValueMap record{{"jetpack", Value(tuning(10.0f, c.tMin, c.tMax))}};
        EXPECT_EQ(GVSkillUnitLaunch::create(nullptr, record) != nullptr, c.made) << c.tMin << " " << c.tMax;
    }
}

}  // namespace
}  // namespace movement_test
