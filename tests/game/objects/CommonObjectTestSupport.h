#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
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

// A four-frame animation of the sample bundle's effects sheet (frames
// `prefix` + "0001.png" to "0004.png") lasting `length` seconds, in the
// animation cache under `name` for as long as it lives.
class CachedAnimation {
public:
    CachedAnimation(std::string name, const std::string& prefix, float length)
        : name_(std::move(name)) {
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
            "GV4/Sprites/HD/testland-effects.plist");
        engine::Animation* animation = engine::Animation::create();
        animation->setDelayPerUnit(length / 4.0f);
        for (int i = 1; i <= 4; ++i) {
            animation->addSpriteFrame(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(
                prefix + "000" + std::to_string(i) + ".png"));
        }
        engine::AnimationCache::getInstance()->addAnimation(animation, name_);
    }
    ~CachedAnimation() { engine::AnimationCache::getInstance()->removeAnimation(name_); }
    CachedAnimation(const CachedAnimation&) = delete;
    CachedAnimation& operator=(const CachedAnimation&) = delete;

    // The record form of one animation of a body: `as` plays this one.
    Value item(const char* as) const {
        return Value(ValueMap{{"key", Value(as)}, {"name", Value(name_)}});
    }

private:
    std::string name_;
};

// The effects sheet's explosion as a 0.5 s "boom" animation.
class BoomAnimation : public CachedAnimation {
public:
    static constexpr float kLength = 0.5f;

    BoomAnimation() : CachedAnimation("objects_test_boom", "explosion_run_", kLength) {}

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
