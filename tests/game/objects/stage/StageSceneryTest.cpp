/*
 * Checks three pieces of stage scenery, each built from a record written in the test: a car on a
 * looping route, a rat that runs on a timer, and a bat that places a unit. The helpers of the
 * weather fixture place the objects, step time and switch between build phase and fight. Each test
 * reads the state of the object, its timer or the layer afterwards, not drawn pixels.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "WeatherTestSupport.h"
#include "engine/platform/GLView.h"
#include "game/objects/stage/COMapCarLaboratory.h"
#include "game/objects/stage/COUndergroundScenery.h"
#include "game/settings/GameSettings.h"
#include "tests/engine/base/DirectorTestSupport.h"

namespace {

using namespace weather_test;

using StageSceneryTest = WeatherTest;

TEST_F(StageSceneryTest, TheCarDrivesItsRouteFadesAndComesBack) {
    struct Case {
        const char* name;
        float scale;
        float at;  // seconds after the run begins
        Vec2 offset;
        bool flipped;
        int opacity;
    };
    // Times follow from a speed of 100 points a second. The first leg of 300 points takes 3
    // seconds and the second of 100 takes 1, so at 3.25 the car is 25 points up the second leg. At
    // 3.75 it is halfway through a fade over the last half second, hence 128. At half scale the
    // legs are 150 and 50 points at the same speed, so 1.75 seconds falls in the middle of the
    // second leg.
    const Case cases[] = {
        {"first leg", 1.0f, 2.0f, Vec2(200, 0), false, 255},
        {"turned about for the second", 1.0f, 3.25f, Vec2(300, 25), true, 255},
        {"fading out", 1.0f, 3.75f, Vec2(300, 75), true, 128},
        {"back, unmirrored, fading in", 1.0f, 4.25f, Vec2(0, 0), false, 128},
        {"waiting again", 1.0f, 5.0f, Vec2(0, 0), false, 255},
        {"half scale: half the way in half the time", 0.5f, 1.75f, Vec2(150, 25), true, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ValueVector moves{
            Value(ValueMap{{"position", Value(level_test::point(Vec2(300, 0)))}}),
            Value(ValueMap{{"position", Value(level_test::point(Vec2(0, 100)))},
                           {"flip", Value(true)}})};
        GVCommonObject* car = place(ValueMap{{"key", Value("map_car_laboratory")},
                                             {"speed", Value(100.0f)},
                                             {"scale", Value(c.scale)},
                                             {"cooldown_min", Value(1.0f)},
                                             {"cooldown_max", Value(1.0f)},
                                             {"moves", Value(moves)}},
                                    Vec2(100, 100));
        ASSERT_NE(car, nullptr);
        // The extra second is the cooldown, whose minimum and maximum are equal so that the start
        // of the run is known.
        run(1.0f + c.at);
        // The run starts a frame or two after its wait.
        EXPECT_NEAR(car->getPosition().x, 100.0f + c.offset.x, 5.0f);
        EXPECT_NEAR(car->getPosition().y, 100.0f + c.offset.y, 5.0f);
        EXPECT_EQ(car->isFlippedX(), c.flipped);
        EXPECT_NEAR(car->getOpacity(), c.opacity, 25);
        car->removeFromParent();
    }
}

TEST_F(StageSceneryTest, ACarWithoutSpeedIsRefused) {
    EXPECT_EQ(place(ValueMap{{"key", Value("map_car_laboratory")}, {"moves", Value(ValueVector{})}},
                    Vec2(100, 100)),
              nullptr);
}

TEST_F(StageSceneryTest, TheRatRunsAlongTheBottomInFightTimeOnly) {
    // The expected range of the rat's x below belongs to this design width of 1080, so the view is
    // set before the rat is placed.
    auto* view = test::CountingView::create(1080, 600);
    view->setDesignResolutionSize(1080, 600, engine::GLView::ResolutionPolicy::SHOW_ALL);
    director->setOpenGLView(view);
    auto* rats = dynamic_cast<COUndergroundRatController*>(
        place(ValueMap{{"key", Value("underground_parallax_rat")},
                       {"cooldown_min", Value(10.0f)},
                       {"cooldown_max", Value(20.0f)}},
              Vec2()));
    ASSERT_NE(rats, nullptr);
    ASSERT_NE(rats->getRat(), nullptr);
    const float first = rats->getRatTimer();
    EXPECT_TRUE(first >= 10.0f && first <= 20.0f);

    buildPhase();
    run(2.0f);
    // Two seconds of build phase leave the timer exactly as it was; the fight below then takes one
    // second off it.
    EXPECT_FLOAT_EQ(rats->getRatTimer(), first);
    fight(2);
    run(1.0f);
    EXPECT_NEAR(rats->getRatTimer(), first - 1.0f, 0.05f);

    float lowest = 2000.0f;
    float highest = 0.0f;
    // The place differs from run to run, so 300 runs are sampled. The bounds must hold for all of
    // them, and the check above 1000 shows that the runs also reach the far end of the range.
    for (int i = 0; i < 300; ++i) {
        rats->runRat();
        const float x = rats->getRat()->getPosition().x;
        lowest = std::min(lowest, x);
        highest = std::max(highest, x);
        EXPECT_EQ(rats->getRat()->getPosition().y, 0.0f);
    }
    EXPECT_GE(lowest, 50.0f);
    EXPECT_LE(highest, 1020.2f + 0.01f);
    EXPECT_GT(highest, 1000.0f);
    director->setOpenGLView(nullptr);
}

TEST_F(StageSceneryTest, TheBatJoinsNoArmy) {
    auto& units = GameSettings::getInstance()->unitsSettings;
    // The unit type is added to settings that outlive the test, so it is erased again on the last
    // line.
    units["scenery_bat"] = ValueMap{{"health", Value(100)}, {"walk_type", Value(0)}};
    GVCommonObject* bat = place(
        ValueMap{{"key", Value("underground_brella_stage_bat")}, {"unit", Value("scenery_bat")}},
        Vec2(200, 200));
    ASSERT_NE(bat, nullptr);
    GVUnit* unit = nullptr;
    for (engine::Node* child : layer->getChildren()) {
        if (auto* found = dynamic_cast<GVUnit*>(child)) unit = found;
    }
    ASSERT_NE(unit, nullptr) << "a record without \"layer\" uses the entities layer";
    EXPECT_EQ(unit->getPosition(), Vec2(200, 200));
    for (int army : {0, 1, 3}) {
        // Inside this loop the name units means the army's list and hides the settings map
        // declared above.
        const auto units = layer->getUnitsOfArmy(army);
        EXPECT_EQ(std::find(units.begin(), units.end(), unit), units.end()) << army;
    }
    // The expectation is on the object itself: it is still created when its layer is not found.
    EXPECT_NE(place(ValueMap{{"key", Value("underground_brella_stage_bat")},
                             {"unit", Value("scenery_bat")},
                             {"layer", Value("nowhere")}},
                    Vec2(200, 200)),
              nullptr)
        << "an unknown layer is logged and places no unit";
    units.erase("scenery_bat");
}

}  // namespace
