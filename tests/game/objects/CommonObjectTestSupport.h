#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "GameplayTestSupport.h"
#include "engine/2d/Animation.h"
#include "engine/2d/AnimationCache.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Value.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/objects/GVCommonObject.h"
#include "game/objects/GVCommonObjectFactory.h"
#include "game/uikit/GVUtils.h"

namespace objects_test {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;

// The sample bundle's effects sheet and a four-frame "boom" animation of
// 0.5 s in the animation cache, for as long as it lives.
class BoomAnimation {
public:
    static constexpr float kLength = 0.5f;

    BoomAnimation() {
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
            "sprites/testland-effects.plist");
        engine::Animation* boom = engine::Animation::create();
        boom->setDelayPerUnit(kLength / 4.0f);
        for (int i = 1; i <= 4; ++i) {
            boom->addSpriteFrame(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(
                "explosion_run_000" + std::to_string(i) + ".png"));
        }
        engine::AnimationCache::getInstance()->addAnimation(boom, "objects_test_boom");
    }
    ~BoomAnimation() { engine::AnimationCache::getInstance()->removeAnimation("objects_test_boom"); }
    BoomAnimation(const BoomAnimation&) = delete;
    BoomAnimation& operator=(const BoomAnimation&) = delete;

    // The record form of a body whose animation `as` is the boom.
    static Value animations(const char* as = "run") {
        return Value(ValueMap{
            {"items", Value(ValueVector{Value(ValueMap{{"key", Value(as)},
                                                       {"name", Value("objects_test_boom")}})})}});
    }
};

// A gameplay scene running with the boom animation.
class CommonObjectTest : public gameplay_test::GameplayTest {
protected:
    static constexpr float kBoomLength = BoomAnimation::kLength;

    void SetUp() override {
        GameplayTest::SetUp();
        bundlePaths.emplace();
        boom.emplace();
        GVUtils::seedRandom(11);
    }
    void TearDown() override {
        boom.reset();
        for (GVCommonObject* object : kept) object->release();
        GameplayTest::TearDown();
        bundlePaths.reset();
    }

    // The record form of a body whose "run" animation is the boom.
    static Value boomAnimations() { return BoomAnimation::animations(); }
    // Made through the factory at (100, 100) and added to the scene; kept
    // alive until the test ends, so that a removed object can be looked at.
    GVCommonObject* make(const ValueMap& record) {
        GVCommonObject* object = GVCommonObjectFactory::getInstance()->createObject(
            record, Vec2(100, 100), nullptr, nullptr);
        if (object == nullptr) return nullptr;
        object->retain();
        kept.push_back(object);
        scene->addChild(object);
        return object;
    }
    static bool removed(const engine::Node* object) { return object->getParent() == nullptr; }
    // Runs the Director's frames (actions and fixed steps) for `seconds`.
    void run(float seconds) {
        const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
        for (int i = 0; i < frames; ++i) director->mainLoop(1.0f / 60.0f);
    }
    bool inList(GVGameObject* object) const {
        const auto& list = scene->getGameObjects();
        return std::find(list.begin(), list.end(), object) != list.end();
    }

    std::optional<gameplay_test::BundleSearchPaths> bundlePaths;
    std::optional<BoomAnimation> boom;
    std::vector<GVCommonObject*> kept;
};

}  // namespace objects_test
