/*
 * Thunder, fog, map clouds and sandstorms are run frame by frame, and their opacities and
 * positions are compared with values worked out from their records. The fixture loads the weather
 * sheet for each test and drops it again afterwards. Random waits are removed by giving equal
 * minimum and maximum values, and random positions are checked against the range they may fall in.
 * Strikes and storms also depend on the phase, so some tests switch between building and fighting
 * midway.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "WeatherTestSupport.h"
#include "engine/2d/LayerColor.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrameCache.h"
#include "game/objects/stage/COMapCloudsController.h"
#include "game/objects/stage/CORainThunder.h"
#include "game/objects/stage/COSandStormController.h"
#include "game/objects/stage/COSandstormCloud.h"
#include "game/objects/stage/COSwampFog.h"
#include "tests/game/GameArtScale.h"

namespace {

using namespace weather_test;

class SceneryTest : public WeatherTest {
protected:
    void SetUp() override {
        // The base set-up comes first so that the sheet is read under the fixture's scale; the
        // tear-down goes the other way round.
        WeatherTest::SetUp();
        test::reloadSheet(kSheet);
    }
    // The sheet was read at this fixture's scale of one pixel a point: a
    // later test reading it at the game's scale would get these frames.
    void TearDown() override {
        engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kSheet);
        WeatherTest::TearDown();
    }
    static constexpr const char* kSheet = "GV4/Sprites/HD/weather.plist";
    void frame() { run(1.0f / 60.0f); }
};

// Opacities one after another, without repeats.
std::vector<int> squeezed(const std::vector<int>& values) {
    std::vector<int> out;
    for (int v : values) {
        // Drops a value only when it equals the one just before it: 200, 200, 0, 0, 126 becomes
        // 200, 0, 126, while a value that comes back later is kept.
        if (out.empty() || out.back() != v) out.push_back(v);
    }
    return out;
}

TEST_F(SceneryTest, ALightningStrikeFlickersAtItsPeakOpacity) {
    // A wait of 100 s keeps the thunder's own strikes out of the test, so the one started by hand
    // is the only one seen.
    auto* thunder = dynamic_cast<CORainThunder*>(place(
        ValueMap{{"key", Value("rain_thunder")}, {"delay_min", Value(100.0f)},
                 {"delay_max", Value(100.0f)}, {"layer_white_opacity", Value(200)}},
        Vec2::ZERO));
    ASSERT_NE(thunder, nullptr);
    thunder->strike();
    // Sampled before any frame runs, since the first flash is already at its full 200 when the
    // strike begins.
    std::vector<int> seen{thunder->getFlashLayer()->getOpacity()};
    for (int i = 0; i < 24; ++i) {
        frame();
        seen.push_back(thunder->getFlashLayer()->getOpacity());
    }
    const std::vector<int> steps = squeezed(seen);
    // Guards the iterators below: three opening values are skipped, and there must be more behind
    // them to search for the peak.
    ASSERT_GE(steps.size(), 6u);
    EXPECT_EQ(std::vector<int>(steps.begin(), steps.begin() + 3), (std::vector<int>{200, 0, 126}));
    // The search starts after the opening 200, 0, 126, or it would find the first flash and not
    // the second.
    const auto peak = std::max_element(steps.begin() + 3, steps.end());
    // Frames sample the fade at steps, so its top of 200 may fall between two of them; anything
    // above 150 shows that the fade went past 126.
    EXPECT_GT(*peak, 150) << "the fade back up to 200";
    EXPECT_LE(*peak, 200);
    // Back to 126 at once, then a fade down to nothing.
    ASSERT_NE(peak + 1, steps.end());
    EXPECT_LE(*(peak + 1), 126);
    EXPECT_GT(*(peak + 1), 60);
    // From here on no value may rise again, which rules out a third flash.
    EXPECT_TRUE(std::is_sorted(peak + 1, steps.end(), std::greater<>()));
    EXPECT_EQ(steps.back(), 0);
}

TEST_F(SceneryTest, StrikesInTheBuildPhaseShowOnlyTheGradingButKeepComing) {
    auto* thunder = dynamic_cast<CORainThunder*>(place(
        ValueMap{{"key", Value("rain_thunder")},
                 {"delay_min", Value(0.5f)},
                 {"delay_max", Value(0.5f)},
                 {"layer_color_grading",
                  Value(ValueMap{{"color", Value(ValueMap{{"r", Value(10)}, {"g", Value(200)},
                                                          {"b", Value(30)}})},
                                 {"z", Value(4)},
                                 {"opacity", Value(90)}})}},
        Vec2::ZERO));
    ASSERT_NE(thunder->getGradingLayer(), nullptr);
    EXPECT_EQ(thunder->getGradingLayer()->getParent(), top);
    EXPECT_EQ(thunder->getGradingLayer()->getOpacity(), 0);
    buildPhase();
    int brightest = 0;
    // 40 frames last about 0.67 s, longer than the fixed wait of 0.5 s, so a strike falls due
    // within the loop.
    for (int i = 0; i < 40; ++i) {
        frame();
        brightest = std::max<int>(brightest, thunder->getFlashLayer()->getOpacity());
    }
    EXPECT_EQ(brightest, 0);
    EXPECT_EQ(thunder->getGradingLayer()->getOpacity(), 90);
    fight(1);
    for (int i = 0; i < 40; ++i) {
        frame();
        brightest = std::max<int>(brightest, thunder->getFlashLayer()->getOpacity());
    }
    // The record gives no white opacity, so the flash peaks at 255. As the brightest value was
    // still 0 after the build phase, this one comes from the fight.
    EXPECT_EQ(brightest, 255) << "the next strike came and flashed";
}

TEST_F(SceneryTest, ARemovedThunderDropsItsFlashAndFadesItsGrading) {
    auto* thunder = dynamic_cast<CORainThunder*>(place(
        ValueMap{{"key", Value("rain_thunder")},
                 {"layer_color_grading",
                  Value(ValueMap{{"color", Value(ValueMap{{"r", Value(10)}})},
                                 {"opacity", Value(90)}})}},
        Vec2::ZERO));
    engine::LayerColor* flash = thunder->getFlashLayer();
    engine::LayerColor* grading = thunder->getGradingLayer();
    // Both layers are retained because the removal takes them off their parents, and their parent
    // is still asked for afterwards.
    flash->retain();
    grading->retain();
    run(0.05f);
    ASSERT_EQ(grading->getOpacity(), 90);
    thunder->removeFromParentAndCleanup(true);
    // The flash goes within the removal itself, while the grading stays on its parent to finish
    // its fade without the thunder.
    EXPECT_EQ(flash->getParent(), nullptr);
    EXPECT_EQ(grading->getParent(), top);
    run(0.25f);
    EXPECT_GT(grading->getOpacity(), 0);
    EXPECT_LT(grading->getOpacity(), 90);
    // The fade is partly done at 0.25 s and must be over, with the layer gone, by 0.6 s.
    run(0.35f);
    EXPECT_EQ(grading->getParent(), nullptr);
    flash->release();
    grading->release();
}

TEST_F(SceneryTest, FogDriftsFromTheLeftEndOfItsWay) {
    struct Case {
        int distance;
        float originX;
    };
    // The origin lies half the distance left of 500, halved in whole numbers: 201 / 2 gives 100,
    // so both cases start at 400 and not at 399.5.
    for (const Case& c : {Case{200, 400.0f}, Case{201, 400.0f}}) {
        auto* fog = dynamic_cast<COSwampFog*>(place(
            ValueMap{{"key", Value("swamp_fog")}, {"distance", Value(c.distance)},
                     {"duration", Value(20.0f)}},
            Vec2(500, 250)));
        ASSERT_NE(fog, nullptr);
        frame();
        ASSERT_TRUE(fog->hasStarted());
        EXPECT_EQ(fog->getOrigin(), Vec2(c.originX, 250));
        // The first pass may start anywhere along the way, so only its limits are checked, for
        // example 400 to 600 for a distance of 200.
        EXPECT_GE(fog->getPositionX(), c.originX);
        EXPECT_LE(fog->getPositionX(), c.originX + static_cast<float>(c.distance));
    }
}

// A pass that starts 50 points along a 200-point way of 20 s lasts 15 s and
// fades out during its last second; the next starts at the left end.
TEST_F(SceneryTest, AFogPassFadesOutInItsLastSecondAndTheNextStartsAtTheOrigin) {
    auto* fog = dynamic_cast<COSwampFog*>(place(
        ValueMap{{"key", Value("swamp_fog")}, {"distance", Value(200)}, {"duration", Value(20.0f)}},
        Vec2(500, 250)));
    frame();
    // Ends the pass the fog started by itself, which would otherwise move it along with the new
    // one; opacity and position are then set to known values.
    fog->stopAllActions();
    fog->setOpacity(255);
    fog->setPosition(Vec2(450, 250));
    // The way runs from 400 to 600 at 200 / 20 = 10 points a second, so the 150 points left from
    // 450 take 15 s.
    fog->drift(15.0f);
    // Stops just short of 14 s, where the fade begins. By then the fog has moved 139 points, to
    // about 589.
    run(13.9f);
    EXPECT_EQ(fog->getOpacity(), 255);
    EXPECT_NEAR(fog->getPositionX(), 450 + 150 * 13.9f / 15.0f, 1.0f);
    run(0.5f);
    EXPECT_GT(fog->getOpacity(), 0);
    EXPECT_LT(fog->getOpacity(), 255);
    // Reaches 15.1 s in all, so the next pass is about 0.1 s old and only about a point away from
    // 400.
    run(0.7f);
    EXPECT_LT(fog->getPositionX(), 420.0f) << "back at the left end";
    EXPECT_GT(fog->getOpacity(), 0) << "fading in again";
}

TEST_F(SceneryTest, ZeroSizedSceneryIsRefused) {
    const std::vector<ValueMap> records = {
        {{"key", Value("swamp_fog")}, {"distance", Value(0)}, {"duration", Value(20.0f)}},
        {{"key", Value("map_clouds_controller")}, {"distance", Value(1000.0f)},
         {"duration", Value(3.9f)}, {"rows", Value(2)}},
    };
    for (const ValueMap& record : records) {
        EXPECT_EQ(place(record, Vec2(500, 250)), nullptr) << record.at("key").asString();
    }
}

TEST_F(SceneryTest, MapCloudsStartOneInEachSlotOfTheBand) {
    const ValueMap record{{"key", Value("map_clouds_controller")},
                          {"distance", Value(1000.0f)},
                          {"duration", Value(100.0f)},
                          {"rows", Value(3)},
                          {"rows_distance", Value(40.0f)},
                          {"min_scale", Value(1.0f)},
                          {"max_scale", Value(1.0f)},
                          {"cloud_sprite", Value("sand_storm_cloud.png")}};
    auto* clouds = dynamic_cast<COMapCloudsController*>(place(record, Vec2(500, 800)));
    ASSERT_NE(clouds, nullptr);
    // Three slots of about 323.3 points: 0 to 323.3, then to 646.7, then to 970.
    const float step = 970.0f / 3.0f;
    // The offsets are random, so 20 draws are checked against the slots; the small margin allows
    // for float rounding.
    for (int draw = 0; draw < 20; ++draw) {
        const std::vector<float> offsets = clouds->drawOffsets();
        ASSERT_EQ(offsets.size(), 3u);
        for (size_t k = 0; k < 3; ++k) {
            EXPECT_GE(offsets[k], step * static_cast<float>(k) - 0.01f);
            EXPECT_LE(offsets[k], step * static_cast<float>(k + 1) + 0.01f);
        }
    }
    const size_t before = layer->getChildrenCount();
    run(0.05f);
    std::vector<float> xs;
    std::vector<float> ys;
    for (engine::Node* child : layer->getChildren()) {
        // The clouds are plain nodes on the layer, so leaving out game objects separates them from
        // the controller and other objects.
        if (dynamic_cast<GVGameObject*>(child) == nullptr) {
            xs.push_back(child->getPositionX());
            ys.push_back(child->getPositionY());
        }
    }
    ASSERT_EQ(layer->getChildrenCount() - before, 3u);
    ASSERT_EQ(xs.size(), 3u);
    // Sorting the two lists apart gives up which x belongs to which y; the checks need one cloud
    // in each slot and one in each row, not a fixed pairing.
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    for (size_t k = 0; k < 3; ++k) {
        // The margin of one point covers the drift since the start: 1000 points in 100 s is 10 a
        // second, or 0.5 in 0.05 s.
        EXPECT_GE(xs[k], step * static_cast<float>(k) - 1.0f) << k;
        EXPECT_LE(xs[k], step * static_cast<float>(k + 1) + 1.0f) << k;
        EXPECT_FLOAT_EQ(ys[k], 300.0f + 40.0f * static_cast<float>(k));
    }
}

TEST_F(SceneryTest, SandStormCloudsAndTintShowDuringStormsOnly) {
    auto* storm = dynamic_cast<COSandStormController*>(GVCommonObjectFactory::getInstance()->createObject(
        ValueMap{{"key", Value("sand_storm_controller")},
                 {"cooldown_min", Value(0.5f)},
                 {"cooldown_max", Value(0.5f)},
                 {"duration", Value(3.0f)},
                 {"clouds_fade_in", Value(0.5f)},
                 {"clouds_fade_out", Value(0.5f)}},
        Vec2::ZERO, nullptr, nullptr));
    ASSERT_NE(storm, nullptr);
    // The controller must be on the stage before the cloud is placed, since the cloud joins it on
    // being created.
    top->addChild(storm);
    auto* cloud = dynamic_cast<COSandstormCloud*>(
        place(ValueMap{{"key", Value("sand_storm_cloud")},
                       {"single_frame", Value("sand_storm_cloud.png")}},
              Vec2(300, 500)));
    ASSERT_NE(cloud, nullptr);
    ASSERT_EQ(storm->getClouds(), std::vector<COSandstormCloud*>{cloud});
    ASSERT_EQ(storm->getTintLayer()->getParent(), top);
    run(0.1f);
    EXPECT_EQ(cloud->getOpacity(), 0);
    EXPECT_EQ(storm->getTintLayer()->getOpacity(), 0);
    // At about 1.6 s the wait of 0.5 s and the fade-in of 0.5 s are over, and the storm, due to
    // last until about 3.5 s, is still on.
    run(1.5f);
    ASSERT_TRUE(storm->isStormActive());
    EXPECT_EQ(cloud->getOpacity(), 255);
    EXPECT_GT(storm->getTintLayer()->getOpacity(), 30);
    buildPhase();
    // The build phase cuts the storm short; 0.6 s is enough for the fade-out of 0.5 s, and the
    // storm's own end is still more than a second away.
    run(0.6f);
    EXPECT_FALSE(storm->isStormActive());
    EXPECT_EQ(cloud->getOpacity(), 0);
    EXPECT_EQ(storm->getTintLayer()->getOpacity(), 0);
}

TEST_F(SceneryTest, ACloudWithoutAControllerStaysHidden) {
    auto* cloud = place(ValueMap{{"key", Value("sand_storm_cloud")},
                                 {"single_frame", Value("sand_storm_cloud.png")}},
                        Vec2(300, 500));
    // The cloud is created even with no controller to join; it simply stays at opacity 0, because
    // showing it is the controller's part.
    ASSERT_NE(cloud, nullptr);
    run(0.1f);
    EXPECT_EQ(cloud->getOpacity(), 0);
}

}  // namespace
