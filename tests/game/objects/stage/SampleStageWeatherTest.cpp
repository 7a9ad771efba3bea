/*
 * Runs a sand storm on a full stage and checks both its play and its look. SetUp enters the stage,
 * shortens the storm's timings, adds the storm and two clouds to the top layer and counts
 * "twister_eat" events. The test draws a calm frame first, launches a wave, steps until a twister
 * has moved and eaten, and then draws again to compare the two pictures. The calm frame has to be
 * taken before the wave, since it is the reference for the tint.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "GameplayTestSupport.h"
#include "RendererTestSupport.h"
#include "engine/2d/LayerColor.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/objects/GVCommonObjectFactory.h"
#include "game/objects/stage/COSandStormController.h"
#include "game/objects/stage/COSandstormCloud.h"
#include "game/objects/stage/COTwister.h"
#include "game/settings/GameSettings.h"
#include "game/uikit/GVUtils.h"
#include "tests/engine/base/DirectorTestSupport.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::Vec2;

// The sample stage with the sample sand storm on its top layer, set to
// start at once, and two of its clouds over the sky.
class SampleStageWeather : public gameplay_test::SampleStageTest {
protected:
    void SetUp() override {
        SampleStageTest::SetUp();
        for (const char* sheet : {"GV4/Sprites/HD/testland-units.plist",
                                  "GV4/Sprites/HD/testland-effects.plist", "GV4/Sprites/HD/weather.plist"}) {
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        }
        for (const char* file : {"grunt_animations.plist", "twister_animations.plist"}) {
            GVUtils::loadAnimationFile(file);
        }
        // The wrapper is needed because a fatal assertion inside a helper returns from that helper
        // only; without it SetUp would go on without a stage.
        ASSERT_NO_FATAL_FAILURE(enterStage(1));
        ValueMap record = GameSettings::getInstance()->getDefinition("sand_storm", 1);
        // With no cooldown the storm need not wait out a calm. Its 60 seconds outlast the 30
        // seconds the test steps at most, so it is still active when the test looks at it.
        record["cooldown_min"] = 0.0f;
        record["cooldown_max"] = 0.0f;
        record["first_object_cooldown"] = 1.0f;
        record["object_cooldown"] = 3.0f;
        record["duration"] = 60.0f;
        engine::Node* top = GVUtils::getLayerByName("top");
        ASSERT_NE(top, nullptr);
        storm = dynamic_cast<COSandStormController*>(
            GVCommonObjectFactory::getInstance()->createObject(record, Vec2::ZERO, nullptr,
                                                               nullptr));
        ASSERT_NE(storm, nullptr);
        top->addChild(storm);
        for (const Vec2& at : {cloudAt, Vec2(800, 520)}) {
            GVCommonObject* cloud = GVCommonObjectFactory::getInstance()->createObject(
                GameSettings::getInstance()->getDefinition("sand_storm_cloud", 1), at, nullptr,
                nullptr);
            ASSERT_NE(cloud, nullptr);
            top->addChild(cloud);
        }
        // The clouds are not handed to the storm here; the count shows that it knows of both once
        // they are on the layer.
        ASSERT_EQ(storm->getClouds().size(), 2u);
        eats = director->getEventDispatcher()->addCustomEventListener(
            "twister_eat", [this](engine::EventCustom*) { ++eaten; });
    }
    void TearDown() override {
        // The listener captures this fixture, so it is taken off the dispatcher before the fixture
        // goes away.
        director->getEventDispatcher()->removeEventListener(eats);
        SampleStageTest::TearDown();
    }

    // The stage drawn on a screen of its design size.
    render_test::Bytes draw(render_test::Canvas& canvas) {
        auto* view = test::CountingView::create(1068, 600);
        view->setDesignResolutionSize(1068, 600, engine::GLView::ResolutionPolicy::SHOW_ALL);
        // The view is attached only while the frame is drawn; the pixels are copied out before it
        // is detached.
        director->setOpenGLView(view);
        render_test::Bytes pixels = canvas.frame(stage);
        director->setOpenGLView(nullptr);
        return pixels;
    }
    // How far a pixel's colour moved toward sand from one frame to another.
    static int sandier(const render_test::Pixel& before, const render_test::Pixel& after) {
        // The result is 1 or 0, not a distance, so the caller can add it up. Channel 0 is compared
        // with 236 and channel 2 with 129, and one of them coming closer is enough: channel 0
        // going from 100 to 150 cuts its gap from 136 to 86 and gives 1.
        return std::abs(after[0] - 236) < std::abs(before[0] - 236) ||
                       std::abs(after[2] - 129) < std::abs(before[2] - 129)
                   ? 1
                   : 0;
    }

    const Vec2 cloudAt{300, 520};
    COSandStormController* storm = nullptr;
    engine::EventListenerCustom* eats = nullptr;
    int eaten = 0;
};

TEST_F(SampleStageWeather, AStormInTheFirstWaveSendsATwisterThatEatsGruntsUnderASandySky) {
    render_test::Canvas canvas(1068, 600);
    const render_test::Bytes calm = draw(canvas);
    stage->launchNextWave();
    COTwister* twister = nullptr;
    Vec2 twisterStart;
    bool moved = false;
    // Both conditions must be met to stop early, as a twister may eat before it has gone 20
    // points, or the other way round.
    for (int frame = 0; frame < 60 * 30 && (eaten == 0 || !moved); ++frame) {
        director->mainLoop(1.0f / 60.0f);
        for (engine::Node* child : stage->getLayerEntities()->getChildren()) {
            if (auto* found = dynamic_cast<COTwister*>(child); found != nullptr && twister == nullptr) {
                // Held, as it leaves the stage once it has run the road.
                twister = found;
                twister->retain();
                twisterStart = found->getPosition();
            }
        }
        // Once true, this stays true, so a twister that leaves the stage later does not undo it.
        moved = moved || (twister != nullptr && twister->getParent() != nullptr &&
                          twister->getPosition().distance(twisterStart) > 20.0f);
    }
    const bool twisterSent = twister != nullptr;
    // Released before the assertions, because a failing ASSERT returns at once and would skip the
    // release. The flag above keeps the answer.
    engine::safeRelease(twister);
    ASSERT_TRUE(storm->isStormActive());
    ASSERT_TRUE(twisterSent) << "the storm sent a twister";
    EXPECT_TRUE(moved) << "the twister runs the road";
    EXPECT_GE(eaten, 1) << "the twister ate a grunt";

    // The sand tint pulses over the whole screen and the clouds have come in.
    ASSERT_GT(storm->getTintLayer()->getOpacity(), 40);
    ASSERT_EQ(storm->getClouds()[0]->getOpacity(), 255);
    const render_test::Bytes stormy = draw(canvas);
    int tinted = 0;
    int samples = 0;
    // The grid has 9 rows and 26 columns, 234 samples, so more than 175 must have turned sandier.
    // The margin leaves room for things that moved between the two frames.
    for (int y = 20; y < 380; y += 40) {
        for (int x = 20; x < 1060; x += 40) {
            ++samples;
            tinted += sandier(canvas.at(calm, x, y), canvas.at(stormy, x, y));
        }
    }
    EXPECT_GT(tinted, samples * 3 / 4) << "the screen turned sandy";
    // Where the camera stands decides where on the screen the cloud shows.
    const Vec2 onScreen = GVUtils::getLayerByName("top")->convertToWorldSpace(cloudAt);
    const render_test::Pixel cloud = canvas.at(stormy, int(onScreen.x), int(onScreen.y));
    EXPECT_NEAR(cloud[0], 204, 30);
    EXPECT_NEAR(cloud[1], 158, 30);
    EXPECT_NEAR(cloud[2], 107, 30);
}

}  // namespace
