/*
 * Drives the fade, number, sound and brightness actions by hand and checks what they do to plain
 * nodes and to game objects. The fixture installs hooks that recognise FakeGameObject, hand out
 * the body the test filled in and record each "amount". run() starts an action and feeds it
 * progress values, with a check after each. The hooks and the sound control are global, so
 * TearDown clears them.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "RendererTestSupport.h"
#include "SkeletonTestSupport.h"
#include "engine/2d/Sprite.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Texture2D.h"
#include "engine/text/Label.h"
#include "game/uikit/GVActionBrightness.h"
#include "game/uikit/GVActionNumberIncrement.h"
#include "game/uikit/GVActionSoundFadeOut.h"
#include "game/uikit/GVExoSkeletonNode.h"
#include "game/uikit/GVFadeActions.h"
#include "game/uikit/GVGameObjectHooks.h"
#include "game/uikit/GVNodeAnimatedByLayers.h"
#include "system/foundation/SourceTree.h"

namespace {

// Stands in for a game object: its body is whatever the test sets.
class FakeGameObject : public engine::Node {
public:
    static FakeGameObject* make() {
        auto* object = new FakeGameObject();
        object->autorelease();
        return object;
    }
    GVGameObjectBody body;
    std::vector<float> amounts;
};

class CustomActionsTest : public skeleton_test::SheetTest {
protected:
    void SetUp() override {
        SheetTest::SetUp();
        // The first hook tells whether a node is a game object and fills the body only if given a
        // pointer for it. The second expects a node the first has accepted.
        GVGameObjectHooks::install(
            [](engine::Node* node, GVGameObjectBody* body) {
                auto* object = dynamic_cast<FakeGameObject*>(node);
                if (object != nullptr && body != nullptr) *body = object->body;
                return object != nullptr;
            },
            [](engine::Node* node, const std::string& name, float value) {
                if (name == "amount") static_cast<FakeGameObject*>(node)->amounts.push_back(value);
            });
    }
    void TearDown() override {
        GVGameObjectHooks::install(nullptr, nullptr);
        // The sound callbacks hold references to a test's locals, so they must not stay installed
        // after it ends.
        GVActionSoundFadeOut::setSoundControl({});
        SheetTest::TearDown();
    }

    // Runs the action on the target through the given progress values.
    template <typename Check>
    void run(engine::ActionInterval* action, engine::Node* target, const std::vector<float>& times,
             Check check) {
        // update() is called directly, not step(), so t is the fraction done, 0 to 1, whatever
        // duration the action was created with.
        action->startWithTarget(target);
        for (float t : times) {
            action->update(t);
            check(t);
        }
    }
};

TEST_F(CustomActionsTest, FadeToFromTheCurrentOpacity) {
    engine::Sprite* sprite = engine::Sprite::create();
    // Half-way from 255 to 128 is 191.5, and the fraction is dropped. Looking up by float works
    // because run gets the same literals.
    const std::map<float, int> expected{{0.0f, 255}, {0.5f, 191}, {1.0f, 128}};
    run(GVFadeTo::create(128, 0.5f), sprite, {0.0f, 0.5f, 1.0f},
        [&](float t) { EXPECT_EQ(sprite->getOpacity(), expected.at(t)) << t; });
    sprite->setOpacity(100);
    // On a plain sprite a fade-in continues from the current opacity, here 100, not from 0.
    run(GVFadeIn::create(1.0f), sprite, {0.5f}, [&](float) {
        EXPECT_EQ(sprite->getOpacity(), 177);  // 100 + 155 / 2
    });
}

TEST_F(CustomActionsTest, FadesOnLayeredObjectsFadeEachLayerOnly) {
    FakeGameObject* object = FakeGameObject::make();
    GVNodeAnimatedByLayers* layers = GVNodeAnimatedByLayers::create();
    engine::Animation* none = nullptr;
    layers->initWithAnimations({{none, none}}, 0.5f, 0.5f);
    object->addChild(layers);
    object->body.animationKind = 0;
    object->body.layeredBody = layers;
    object->setOpacity(200);
    run(GVFadeOut::create(1.0f), object, {0.5f}, [&](float) {
        // From the object's own opacity, 200, half-way to 0.
        for (engine::Sprite* layer : layers->getLayerSprites()) EXPECT_EQ(layer->getOpacity(), 100);
        // The object's own opacity only supplies the start value; fading it too would darken the
        // layers twice.
        EXPECT_EQ(object->getOpacity(), 200);
    });
}

TEST_F(CustomActionsTest, FadesOnSkeletonObjectsMoveTheOpacityFactor) {
    FakeGameObject* object = FakeGameObject::make();
    GVExoSkeletonNode* skeleton = makeNode(loadFixture());
    object->addChild(skeleton);
    object->body.animationKind = 4;
    object->body.exoSkeleton = skeleton;

    // A factor other than 1 shows that the fade scales what it finds: 0.6 becomes 0.3 half-way,
    // while the object's opacity goes from 200 to 100.
    skeleton->setOpacityFactor(0.6f);
    object->setOpacity(200);
    run(GVFadeOut::create(1.0f), object, {0.0f, 0.5f, 1.0f}, [&](float t) {
        EXPECT_FLOAT_EQ(skeleton->getOpacityFactor(), 0.6f * (1 - t));
        EXPECT_EQ(object->getOpacity(), int(200 * (1 - t)));
    });
    // A fade-in always starts from transparent.
    object->setOpacity(200);
    run(GVFadeIn::create(1.0f), object, {0.0f, 1.0f}, [&](float t) {
        EXPECT_FLOAT_EQ(skeleton->getOpacityFactor(), t);
        EXPECT_EQ(object->getOpacity(), int(255 * t));
    });
}

TEST_F(CustomActionsTest, NumberIncrementCountsInPlainDigits) {
    engine::Label* label = engine::Label::create();
    // The value is cut, not rounded: 0.0015 of 1000 is 1.5 and shows "1". The last entry shows
    // that thousands get no separator.
    const std::map<float, std::string> expected{
        {0.0f, "0"}, {0.0015f, "1"}, {0.5f, "500"}, {1.0f, "1000"}};
    run(GVActionNumberIncrement::create(0, 1000, 1.0f), label, {0.0f, 0.0015f, 0.5f, 1.0f},
        [&](float t) { EXPECT_EQ(label->getString(), expected.at(t)); });
    // Counting down across zero: 10 + (-30) * 0.5 = -5.
    run(GVActionNumberIncrement::create(10, -20, 1.0f), label, {0.5f},
        [&](float) { EXPECT_EQ(label->getString(), "-5"); });
    // Any other target is left alone.
    engine::Sprite* sprite = engine::Sprite::create();
    run(GVActionNumberIncrement::create(0, 5, 1.0f), sprite, {1.0f}, [](float) {});
}

TEST_F(CustomActionsTest, SoundFadeLowersTheVolumeAndStopsAtTheEnd) {
    struct Sounds {
        std::map<int, float> volume;
        std::vector<int> stopped;
    } sounds;
    // Sound 7 plays at 0.8. Sound 9 has volume 0, which the action takes as ended; the getter
    // below gives 0 for an unknown id as well.
    sounds.volume = {{7, 0.8f}, {9, 0.0f}};
    GVActionSoundFadeOut::setSoundControl(
        {[&](int id) { return sounds.volume.count(id) ? sounds.volume[id] : 0.0f; },
         [&](int id, float v) { sounds.volume[id] = v; },
         [&](int id) { sounds.stopped.push_back(id); }});
    engine::Node* anyNode = engine::Sprite::create();
    run(GVActionSoundFadeOut::create(7, 1.0f), anyNode, {0.5f, 1.0f}, [&](float t) {
        // Half-way the volume is 0.8 * 0.5 = 0.4 and the sound still runs; the stop comes at
        // progress 1.
        if (t < 1.0f) {
            EXPECT_FLOAT_EQ(sounds.volume[7], 0.4f);
            EXPECT_TRUE(sounds.stopped.empty());
        } else {
            EXPECT_EQ(sounds.stopped, std::vector<int>{7});
        }
    });
    // A sound that already ended is stopped on the first step.
    run(GVActionSoundFadeOut::create(9, 1.0f), anyNode, {0.0f}, [&](float) {
        EXPECT_EQ(sounds.stopped, (std::vector<int>{7, 9}));
    });
}

TEST_F(CustomActionsTest, NoneOfTheActionsCopiesOrReverses) {
    engine::ActionInterval* actions[] = {GVFadeIn::create(1),
                                         GVFadeOut::create(1),
                                         GVFadeTo::create(1, 1),
                                         GVActionBrightness::create(1, 0, 1),
                                         GVActionNumberIncrement::create(0, 1, 1),
                                         GVActionSoundFadeOut::create(1, 1)};
    // Both calls give null for each of these actions, so a caller must not use either result
    // unchecked.
    for (engine::ActionInterval* action : actions) {
        EXPECT_EQ(action->clone(), nullptr);
        EXPECT_EQ(action->reverse(), nullptr);
    }
}

// The flash mixes the sprite towards white by "amount": drawn at the start,
// half-way and the end of a 1 -> 0 flash of a red sprite.
TEST_F(CustomActionsTest, BrightnessFlashesThroughTheColourMixShader) {
    engine::FileUtils::getInstance()->addSearchPath(fnd::sourceTreePath() + "/bundle");
    // Four bytes per pixel, all zero at first; setting the first and last of each gives opaque
    // red.
    render_test::Bytes red(4 * 4 * 4, 0);
    for (size_t i = 0; i < red.size(); i += 4) red[i] = red[i + 3] = 255;
    engine::Texture2D* texture = render_test::makeTexture(4, 4, red);
    engine::Sprite* sprite = engine::Sprite::createWithTexture(texture);
    texture->release();
    // Scaled to 16 by 16 around (16, 16), the sprite covers 8 to 24 on both axes, so the sampled
    // pixel lies well inside.
    sprite->setScale(4.0f);
    sprite->setPosition(16, 16);
    GVActionBrightness* flash = GVActionBrightness::create(1.0f, 0.0f, 1.0f);
    flash->startWithTarget(sprite);
    ASSERT_NE(sprite->getProgramState(), nullptr);
    const struct {
        float t;
        render_test::Pixel pixel;
    } steps[] = {
        {0.0f, {255, 255, 255, 255}}, {0.5f, {255, 128, 128, 255}}, {1.0f, {255, 0, 0, 255}}};
    // Red stays at 255 throughout; at 0.5 green and blue rise from 0 to about 128, within the
    // tolerance of 3.
    for (const auto& s : steps) {
        flash->update(s.t);
        EXPECT_TRUE(render_test::near(at(frame(sprite), 16, 16), s.pixel, 3)) << s.t;
    }

    // On a game object the amount goes through the object's uniform setter.
    FakeGameObject* object = FakeGameObject::make();
    run(GVActionBrightness::create(1.0f, 0.0f, 1.0f), object, {0.0f, 0.5f, 1.0f}, [](float) {});
    // Three values for three updates: starting the action sends none.
    EXPECT_EQ(object->amounts, (std::vector<float>{1.0f, 0.5f, 0.0f}));
}

}  // namespace
