/*
 * Extends the movement fixture so that tests can time skills by animation length. SetUp notes the
 * engine's search paths and then loads a sheet holding a single frame. A test calls
 * `animations(...)` to build one-frame animations from that frame, and puts the returned record
 * under "animations" in a unit's record. The animations are cached under names noted in `cached`,
 * which TearDown uses to take them out again before it restores the paths.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "MovementTestSupport.h"
#include "engine/2d/Animation.h"
#include "engine/2d/AnimationCache.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/platform/FileUtils.h"
#include "tests/game/uikit/AnimationTestSupport.h"
#include "tests/support/TempDir.h"

namespace movement_test {

// The movement fixture with one-frame animations of chosen lengths: a unit
// made with `animations(...)` in its record plays them by key.
class AnimatedMovementTest : public MovementTest {
protected:
    void SetUp() override {
        MovementTest::SetUp();
        // Read before loadSheet runs, so TearDown goes back to the paths that held before the
        // sheet was loaded.
        savedPaths = engine::FileUtils::getInstance()->getSearchPaths();
        frame = animation_test::frameName("movement_unit", 1);
        animation_test::loadSheet(dir, {frame});
    }
    void TearDown() override {
        for (const std::string& name : cached) engine::AnimationCache::getInstance()->removeAnimation(name);
        MovementTest::TearDown();
        engine::SpriteFrameCache::destroyInstance();
        engine::FileUtils::getInstance()->setSearchPaths(savedPaths);
    }
    // The "animations" record of a body whose animation `key` lasts the
    // given seconds.
    Value animations(std::initializer_list<std::pair<const char*, float>> lengths) {
        ValueVector items;
        for (const auto& [key, seconds] : lengths) {
            engine::Animation* animation = engine::Animation::create();
            // With a single frame the animation is one delay unit long, so its length is the
            // delay: 10.0f gives ten seconds.
            animation->setDelayPerUnit(seconds);
            animation->addSpriteFrame(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame));
            const std::string name = std::string("movement_unit_") + key;
            engine::AnimationCache::getInstance()->addAnimation(animation, name);
            cached.push_back(name);
            items.emplace_back(ValueMap{{"key", Value(key)}, {"name", Value(name)}});
        }
        return Value(ValueMap{{"items", Value(items)}});
    }

    test::TempDir dir;
    std::string frame;
    std::vector<std::string> cached;
    std::vector<std::string> savedPaths;
};

}  // namespace movement_test
