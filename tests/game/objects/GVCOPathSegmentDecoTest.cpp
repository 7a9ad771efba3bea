/*
 * Checks decorations that path segments switch on and off, first alone and then through the
 * segments that own them. The early tests call activate() and deactivate() directly and watch
 * visibility, opacity or the displayed frame as time runs. The later ones let a segment look its
 * decorations up by name, then move units along a path and expect the decoration to follow whether
 * the stretch holds any. Decorations have to be placed before createDecos() is called, since it
 * searches the layers for them.
 */
#include <gtest/gtest.h>

#include <string>

#include "AnimatedAreaTestSupport.h"
#include "PathFixtures.h"
#include "engine/2d/SpriteFrameCache.h"
#include "game/core/GVStage.h"
#include "game/level/GVPathSegment.h"
#include "game/objects/GVCOPathSegmentDeco.h"

namespace objects_test {
namespace {

class PathSegmentDecoTest : public AnimatedAreaTest {
protected:
    CachedAnimation burning{"objects_test_burning", "burning_floor_run_", 0.4f};

    static ValueMap glow() {
        return ValueMap{{"key", Value("path_segment_deco_glow")},
                        {"name", Value("glow_a")},
                        {"single_frame", Value("effect_glow.png")},
                        {"fade_min", Value(60)},
                        {"fade_max", Value(255)},
                        {"fade_time", Value(0.5f)}};
    }
    // The record holds animations named "idle" and "on" whatever is passed; `onName` only says
    // which one to play while on, so an unknown name leaves the sign without one.
    ValueMap sign(const char* onName = "on") const {
        return ValueMap{
            {"key", Value("path_segment_deco_anim")},
            {"name", Value("sign_a")},
            {"animation_name", Value(onName)},
            {"animations",
             Value(ValueMap{
                 {"items",
                  Value(ValueVector{
                      BoomAnimation::animations("idle").asValueMap().at("items").asValueVector()[0],
                      burning.item("on")})}})}};
    }
    // The unit reaches `node` of lane 0 of path 0, as a walker does.
    static void standAt(GVUnit* unit, int node) {
        // The position is set first because the registration receives nothing but the unit and has
        // to find the node from it.
        unit->setPathPosition(gvDataPath{0, 0, node});
        GVStage::current()->registerUnitOnPathSegments(unit);
    }
    // Accepts any of the frames 0001 to 0004, so a check does not depend on where in its loop the
    // animation stands.
    static bool shows(GVGameObject* object, const std::string& prefix) {
        for (int i = 1; i <= 4; ++i) {
            if (object->isFrameDisplayed(
                    engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(
                        prefix + "000" + std::to_string(i) + ".png"))) {
                return true;
            }
        }
        return false;
    }
};

// On: visible, pulsing 60 -> 255 -> 60 once a second. Off: gone 0.5 s later.
TEST_F(PathSegmentDecoTest, AGlowPulsesWhileOnAndFadesAwayWhenOff) {
    auto* deco = dynamic_cast<GVCOPathSegmentDeco*>(place(glow(), Vec2(50, 50)));
    ASSERT_NE(deco, nullptr);
    EXPECT_EQ(deco->getName(), "glow_a");
    EXPECT_FALSE(deco->isVisible());
    deco->activate();
    EXPECT_TRUE(deco->isVisible());
    EXPECT_EQ(deco->getOpacity(), 60);
    struct Check {
        float after;
        int opacity;
    };
    // The waits add up to 0.5, 1, 1.25 and 2 s. At 1.25 s the glow is halfway up again: (60 + 255)
    // / 2 = 157.5, hence 158.
    for (const Check& c :
         {Check{0.5f, 255}, Check{0.5f, 60}, Check{0.25f, 158}, Check{0.75f, 60}}) {
        run(c.after);
        EXPECT_NEAR(deco->getOpacity(), c.opacity, 12) << clock / 60.0f << " s";
    }
    deco->deactivate();
    run(0.4f);
    EXPECT_TRUE(deco->isVisible());
    run(0.15f);
    EXPECT_FALSE(deco->isVisible());
}

// The sign loops "idle" while off and its "on" animation while on.
TEST_F(PathSegmentDecoTest, AnAnimatedSignLoopsItsOnAnimationWhileOn) {
    auto* deco = dynamic_cast<GVCOPathSegmentDeco*>(place(sign(), Vec2(50, 50)));
    ASSERT_NE(deco, nullptr);
    // The second round checks that the sign went back to "idle" after being switched off.
    for (int cycle = 0; cycle < 2; ++cycle) {
        run(1.3f);
        EXPECT_TRUE(shows(deco, "explosion_run_"));
        deco->activate();
        run(1.3f);
        EXPECT_TRUE(shows(deco, "burning_floor_run_"));
        deco->deactivate();
    }
    // Without its "on" animation it keeps looping "idle".
    auto* plain = dynamic_cast<GVCOPathSegmentDeco*>(place(sign("missing"), Vec2(50, 50)));
    plain->activate();
    run(1.3f);
    EXPECT_TRUE(shows(plain, "explosion_run_"));
}

// A segment finds its decorations by name, and only decorations.
TEST_F(PathSegmentDecoTest, ASegmentFindsItsDecorationsByName) {
    place(glow(), Vec2(50, 50));
    GVCommonObject* other =
        place({{"key", Value("smoke")}, {"single_frame", Value("smoke_puff.png")}}, Vec2(0, 0));
    // Bears a name the segment asks for but is plain smoke, so it must not be picked up. With
    // "none" matching nothing, one of the three names is left.
    other->setName("sign_a");
    ValueMap record{{"start", Value(2)},
                    {"end", Value(5)},
                    {"path", Value(0)},
                    {"decos", Value(ValueVector{Value("glow_a"), Value("sign_a"), Value("none")})}};
    GVPathSegment segment(record);
    segment.createDecos({layer});
    ASSERT_EQ(segment.getDecorations().size(), 1u);
    EXPECT_EQ(segment.getDecorations()[0]->getName(), "glow_a");
}

// A stretch with a modifier lights its decorations with its first unit and
// darkens them when its last one walks out, or leaves the game inside it.
TEST_F(PathSegmentDecoTest, AStretchTurnsItsDecorationsOnWhileItHoldsUnits) {
    ValueMap stretch = level_test::segment(10, 20);
    stretch["is_ilegal"] = false;
    ValueMap modifier = probe().asValueMap();
    // The id lets the test look the modifier up on the unit later.
    modifier["id"] = "lit";
    stretch["modifier"] = modifier;
    stretch["decos"] = ValueVector{Value("glow_a")};
    loadPaths(
        {level_test::pathRecord(100, level_test::withSegments(level_test::zone(0, 0), {stretch}))});
    auto* deco = dynamic_cast<GVCOPathSegmentDeco*>(place(glow(), Vec2(50, 50)));
    layer->getPathSegmentController().createDecos({layer});
    GVPathSegmentController& segments = layer->getPathSegmentController();

    // Both start short of the stretch, which runs from node 10 to 20, so the decoration has to be
    // dark at first.
    GVUnit* first = walker({{"health", Value(10)}}, 5);
    GVUnit* second = walker({{"health", Value(10)}}, 8);
    EXPECT_FALSE(deco->isVisible());
    for (const int node : {12, 13}) standAt(first, node);
    EXPECT_TRUE(deco->isVisible());
    EXPECT_EQ(timesApplied(first), 1) << "the modifier once, however many nodes";
    standAt(second, 11);
    standAt(first, 21);
    // The first unit is now at node 21, past the end, while the second is at 11, so one is left to
    // keep the light on.
    segments.update<GVUnit>(0.0f);
    EXPECT_EQ(segments.getSegments()[0].getUnitCount(), 1u);
    EXPECT_EQ(first->getModifierById("lit", false), nullptr) << "ended on leaving";
    // Twice the 0.5 s fade, so a decoration wrongly switched off would be gone by now.
    run(1.0f);
    EXPECT_TRUE(deco->isVisible());
    // A unit taken out of the game reaches no further node, so the segment has to notice its
    // absence in update().
    second->removeFromGame();
    segments.update<GVUnit>(0.0f);
    run(0.6f);
    EXPECT_FALSE(deco->isVisible()) << "a unit gone inside the stretch has left it";
}

}  // namespace
}  // namespace objects_test
