/*
 * Checks frame animations made of several layers that must stay in step, and particle layers built
 * from key-value data. LayeredTest draws its frames from one shared texture and encodes layer and
 * frame in the rectangle, so a test can read from a sprite which frame it shows. The actions are
 * driven by hand with update() or step(), without a scheduler. The particle tests check which
 * source supplies a value: the data itself, a preset looked up by key, or the snow emitter's
 * defaults. The preset lookup is state shared by the process, so their fixture saves it and puts
 * it back.
 */
#include <gtest/gtest.h>

#include <vector>

#include "RendererTestSupport.h"
#include "engine/2d/Animation.h"
#include "engine/2d/AnimationFrame.h"
#include "engine/2d/ParticleSystemQuad.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/renderer/Texture2D.h"
#include "game/settings/GameSettings.h"
#include "game/uikit/GVAnimateByLayers.h"
#include "game/uikit/GVAnimateWithCallback.h"
#include "game/uikit/GVNodeAnimatedByLayers.h"
#include "game/uikit/GVUtils.h"

namespace {

using engine::Value;
using engine::ValueMap;

// Frames are told apart by the x of their rectangle: layer L, frame F is
// at x = 10 L + F.
class LayeredTest : public render_test::GpuTest {
protected:
    // The texture is made after the base has set up and released before the base tears down, so it
    // lives wholly inside the base fixture's span.
    void SetUp() override {
        GpuTest::SetUp();
        texture = render_test::makeWhiteTexture();
    }
    void TearDown() override {
        texture->release();
        GpuTest::TearDown();
    }

    // The units are relative frame lengths of 0.1 s each, so {1, 2, 1} makes one loop of 0.4 s. A
    // layer may have at most ten frames, or its x values would run into those of the next layer.
    engine::Animation* makeLayer(int layer, const std::vector<float>& units, unsigned loops = 1) {
        std::vector<engine::AnimationFrame*> frames;
        for (size_t i = 0; i < units.size(); ++i) {
            auto* frame = engine::SpriteFrame::createWithTexture(
                texture, engine::Rect(float(10 * layer + int(i)), 0, 1, 1), false,
                engine::Vec2(0, 0), engine::Size(1, 1));
            frames.push_back(engine::AnimationFrame::create(frame, units[i], {}));
        }
        return engine::Animation::create(frames, 0.1f, loops);
    }

    // The node starts with a single animation, index 0, whose layers share the same units.
    // Animations added later therefore count from 1.
    GVNodeAnimatedByLayers* makeNode(const std::vector<float>& units, int layers = 2) {
        GVNodeAnimatedByLayers::LayerAnimations animation;
        for (int l = 0; l < layers; ++l) animation.push_back(makeLayer(l, units));
        GVNodeAnimatedByLayers* node = GVNodeAnimatedByLayers::create();
        node->initWithAnimations({animation}, 0.5f, 0.0f);
        return node;
    }

    // The frame number each layer sprite shows.
    static std::vector<int> shown(GVNodeAnimatedByLayers* node) {
        std::vector<int> frames;
        for (engine::Sprite* layer : node->getLayerSprites()) {
            // The remainder drops the layer's part of x: layer 1, frame 3 is at 13 and gives 3.
            frames.push_back(int(layer->getSpriteFrame()->getRect().origin.x) % 10);
        }
        return frames;
    }

    engine::Texture2D* texture = nullptr;
};

TEST_F(LayeredTest, BothActionsSplitTimeByDelayUnits) {
    GVNodeAnimatedByLayers* node = makeNode({1, 2, 1});
    GVAnimateByLayers* layered = GVAnimateByLayers::create();
    layered->initWithAnimationIndex(0, node);
    // A split time is the share of the whole at which a frame begins. The units add up to 4, so
    // the frames begin at 0/4, 1/4 and 3/4, and 4 units of 0.1 s last 0.4 s.
    EXPECT_EQ(layered->getSplitTimes(), (std::vector<float>{0.0f, 0.25f, 0.75f}));
    EXPECT_FLOAT_EQ(layered->getDuration(), 0.4f);

    engine::Sprite* sprite = engine::Sprite::create();
    std::vector<int> calls;
    GVAnimateWithCallback* single = GVAnimateWithCallback::create(
        makeLayer(0, {1, 2, 1}), {{1, [&](engine::Node*, int frame) { calls.push_back(frame); }}});
    ASSERT_NE(single, nullptr);
    single->startWithTarget(sprite);
    // The times are progress from 0 to 1, not seconds. They sit on both sides of the splits at
    // 0.25 and 0.75, which shows that a frame starts exactly at its split time.
    const struct {
        float t;
        int frame;
    } steps[] = {{0.0f, 0}, {0.24f, 0}, {0.25f, 1}, {0.74f, 1}, {0.75f, 2}};
    for (const auto& s : steps) {
        single->update(s.t);
        EXPECT_EQ(int(sprite->getSpriteFrame()->getRect().origin.x), s.frame) << s.t;
    }
    // Frame 1 is shown at 0.25 and again at 0.74, but its callback fires only on entering it.
    EXPECT_EQ(calls, (std::vector<int>{1}));
}

TEST_F(LayeredTest, LayeredStepsShowEveryLayerAndFireSkippedCallbacks) {
    GVNodeAnimatedByLayers* node = makeNode({1, 2, 1});
    std::vector<int> calls;
    GVAnimateByLayers* action = GVAnimateByLayers::create();
    action->initWithCallbacks(0, node, {{2, [&](engine::Node* target, int frame) {
                                             EXPECT_EQ(target, node);
                                             calls.push_back(frame);
                                         }}});
    action->startWithTarget(node);
    action->update(0.0f);
    EXPECT_EQ(shown(node), (std::vector<int>{0, 0}));
    action->update(1.0f);  // past frames 1 and 2 at once
    EXPECT_EQ(shown(node), (std::vector<int>{2, 2}));
    // One entry although two layers reach frame 2: the callback belongs to the animation, not to a
    // layer, and it receives the node as its target.
    EXPECT_EQ(calls, (std::vector<int>{2}));
    // A restart plays from frame 0 again.
    action->startWithTarget(node);
    action->update(1.0f);
    EXPECT_EQ(calls, (std::vector<int>{2, 2}));
}

TEST_F(LayeredTest, ShiftedAnimationsKeepTheirLayersInStep) {
    GVNodeAnimatedByLayers* node = makeNode({1, 1, 1, 1});
    // A start of 3 rotates the four frames to 3, 0, 1, 2 in both layers. The result is appended
    // and its index returned, here 1 after the single animation from makeNode().
    const int shifted = node->addShiftedAnimation(0, 3);
    EXPECT_EQ(shifted, 1);
    for (int layer = 0; layer < 2; ++layer) {
        std::vector<int> order;
        for (auto* frame : node->getAnimations()[1][size_t(layer)]->getFrames()) {
            order.push_back(int(frame->getSpriteFrame()->getRect().origin.x) % 10);
        }
        EXPECT_EQ(order, (std::vector<int>{3, 0, 1, 2})) << "layer " << layer;
    }
    // A start of 0 draws one start for all layers, whatever it is.
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        GVUtils::seedRandom(seed);
        const int index = node->addShiftedAnimation(0, 0);
        // The frame comes first and the animation index second. Each round adds another animation,
        // so the index just returned has to be used.
        node->showFrame(0, index);
        const std::vector<int> frames = shown(node);
        EXPECT_EQ(frames[0], frames[1]) << "seed " << seed;
    }
    EXPECT_EQ(node->addShiftedAnimation(99, 1), -1);
}

TEST_F(LayeredTest, FlipsActOnTheLayerSprites) {
    GVNodeAnimatedByLayers* node = makeNode({1, 1});
    node->setFlippedX(true);
    EXPECT_TRUE(node->isFlippedX());
    // The flip must not come from a negative scale on the node, which would mirror its other
    // children as well.
    EXPECT_EQ(node->getScaleX(), 1.0f);
    for (engine::Sprite* layer : node->getLayerSprites()) EXPECT_TRUE(layer->isFlippedX());
}

TEST_F(LayeredTest, OutOfRangeIndicesAndEmptyListsAreSafe) {
    GVNodeAnimatedByLayers* node = makeNode({1, 1});
    // Puts the node in a known state for the calls below to leave alone. They pass a frame past
    // the end, an animation past the end, and then two negative indices.
    node->showFrame(0, 0);
    node->showFrame(5, 0);
    node->showFrame(0, 5);
    node->showFrame(-1, -1);
    EXPECT_EQ(shown(node), (std::vector<int>{0, 0}));

    GVNodeAnimatedByLayers* empty = GVNodeAnimatedByLayers::create();
    EXPECT_TRUE(empty->initWithAnimations({}, 0.5f, 0.5f));
    empty->showFrame(0, 0);
    GVAnimateByLayers* action = GVAnimateByLayers::create();
    action->initWithAnimationIndex(0, empty);
    action->startWithTarget(empty);
    // With no frames there is nothing to play, so a single step has to finish the action.
    // Otherwise a sequence waiting for it would hang.
    action->step(0.1f);
    EXPECT_TRUE(action->isDone());
    // A null animation yields no action at all, so callers have to check the result before they
    // run it.
    EXPECT_EQ(GVAnimateWithCallback::create(nullptr, {}), nullptr);
}

TEST_F(LayeredTest, CallbacksFireOncePerLoopOfTheAnimation) {
    engine::Sprite* sprite = engine::Sprite::create();
    std::vector<int> calls;
    // Two loops of two equal frames put the frame starts at 0, 0.25, 0.5 and 0.75 of the progress.
    // The times below land once in each quarter, and the last one, 1.0, must not fire frame 1
    // again.
    GVAnimateWithCallback* action = GVAnimateWithCallback::create(
        makeLayer(0, {1, 1}, 2), {{0, [&](engine::Node*, int f) { calls.push_back(f); }},
                                  {1, [&](engine::Node*, int f) { calls.push_back(f); }}});
    action->startWithTarget(sprite);
    for (float t : {0.0f, 0.3f, 0.5f, 0.8f, 1.0f}) action->update(t);
    EXPECT_EQ(calls, (std::vector<int>{0, 1, 0, 1}));
}

class ParticleLayerTest : public render_test::GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        // The settings store installs its lookup once per process: later
        // tests find it as this one did.
        GameSettings::getInstance();
        // Read only after the settings store exists, so that the lookup put back later is the one
        // the store installed.
        savedLookup = GVNodeAnimatedByLayers::getPresetLookup();
    }
    void TearDown() override {
        GVNodeAnimatedByLayers::setPresetLookup(savedLookup);
        GpuTest::TearDown();
    }

    GVNodeAnimatedByLayers::PresetLookup savedLookup;
};

TEST_F(ParticleLayerTest, ThePresetIsTheHighEntryOfTheSettingsDefinition) {
    GameSettings* settings = GameSettings::getInstance();
    const ValueMap savedCommons = settings->commonsSettings;
    // The preset sits one level down, under "high". Its 7 particles and life of 2 must reach the
    // emitter although the data names nothing but the key.
    settings->commonsSettings["test_snow"] =
        ValueMap{{"high", Value(ValueMap{{"particles", Value(7)}, {"life", Value(2)}})}};
    engine::ParticleSystemQuad* emitter =
        GVNodeAnimatedByLayers::createParticleLayer({{"key", Value("test_snow")}});
    // Restored before the assertions, because a failing ASSERT leaves the test at once and would
    // leave the added entry behind for other tests.
    settings->commonsSettings = savedCommons;
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(emitter->getTotalParticles(), 7);
    EXPECT_FLOAT_EQ(emitter->getLife(), 2);
}

TEST_F(ParticleLayerTest, DataWinsOverThePresetAndIntegersAreTruncated) {
    // Replaces the process-wide lookup with one that knows a single key and answers any other with
    // an empty map. TearDown() puts the saved one back.
    GVNodeAnimatedByLayers::setPresetLookup([](const std::string& key) {
        return key == "snow_heavy" ? ValueMap{{"life", Value(3)}, {"speed", Value(40)}}
                                   : ValueMap{};
    });
    const ValueMap gravity{{"x", Value(0)}, {"y", Value(-5)}};
    engine::ParticleSystemQuad* emitter =
        GVNodeAnimatedByLayers::createParticleLayer({{"key", Value("snow_heavy")},
                                                     {"particles", Value(50)},
                                                     {"life", Value(5)},
                                                     {"start_size", Value(12.7f)},
                                                     {"gravity", Value(gravity)}});
    ASSERT_NE(emitter, nullptr);
    // Life is given twice, and the data's 5 beats the preset's 3. Speed is only in the preset, so
    // its 40 stands, and the start size of 12.7 is cut to 12, not rounded to 13.
    EXPECT_FLOAT_EQ(emitter->getLife(), 5);
    EXPECT_FLOAT_EQ(emitter->getSpeed(), 40);
    EXPECT_FLOAT_EQ(emitter->getStartSize(), 12);
    EXPECT_EQ(emitter->getGravity(), engine::Vec2(0, -5));
    // Neither the data nor the preset names a position or its spread, so these two come from the
    // layer's own defaults.
    EXPECT_EQ(emitter->getPosVar(), engine::Vec2(562, 0));
    EXPECT_EQ(emitter->getPosition(), engine::Vec2(512, 778));
}

// Incomplete weather data keeps the snow preset's values instead of
// failing the stage.
TEST_F(ParticleLayerTest, IncompleteVectorsKeepTheSnowPreset) {
    // The expected values are read from a real snow emitter instead of being written out, so the
    // test follows the engine's preset.
    engine::ParticleSnow* snow = engine::ParticleSnow::createWithTotalParticles(10);
    const struct {
        const char* name;
        ValueMap data;
    } cases[] = {
        {"no gravity", {{"particles", Value(10)}}},
        {"gravity without y", {{"gravity", Value(ValueMap{{"x", Value(3)}})}}},
        {"gravity not a map", {{"gravity", Value(2)}}},
        {"position_var without x",
         {{"position_var", Value(ValueMap{{"y", Value(4)}})}, {"gravity", Value(ValueMap{})}}},
        {"key without preset", {{"key", Value("nothing")}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::ParticleSystemQuad* emitter = GVNodeAnimatedByLayers::createParticleLayer(c.data);
        ASSERT_NE(emitter, nullptr);
        // A vector is taken whole or not at all: with gravity given as x 3 and no y, the 3 is
        // dropped too and the snow's gravity stays.
        EXPECT_EQ(emitter->getGravity(), snow->getGravity());
        // Only the row that gives a position_var without x is held to the snow's spread; its y of
        // 4 must not be taken either.
        if (c.data.count("position_var") != 0) {
            EXPECT_EQ(emitter->getPosVar(), snow->getPosVar());
        }
    }
}

}  // namespace
