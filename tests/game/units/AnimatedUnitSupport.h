/*
 * Prepares seven frame animations in the shared AnimationCache, so that tests can play and time a
 * unit's body animations. The set-up loads a sheet of three named frames, builds each table entry
 * from the first of those frames and stores it under a prefixed cache name; animations() hands the
 * same names to a unit's config, and run() then lets time pass. The caches and search paths
 * outlive a test, so the teardown undoes what the set-up changed.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "UnitTestSupport.h"
#include "engine/2d/Animation.h"
#include "engine/2d/AnimationCache.h"
#include "engine/2d/SpriteFrameCache.h"
#include "tests/game/uikit/AnimationTestSupport.h"

namespace units_test {

// Units with a body of frame animations of known lengths, 0.1 s a frame:
// "idle" and "walk" 2 frames, "walkStart" and "walkEnd" 3, "deathLoop" 2,
// "death" 3, "lvlDown" 2.
class AnimatedUnitTest : public UnitTest {
protected:
    void SetUp() override {
        UnitTest::SetUp();
        // Saved before the sheet is loaded, so the teardown can put back the list as it stood.
        savedPaths = engine::FileUtils::getInstance()->getSearchPaths();
        std::vector<std::string> names;
        for (int i = 1; i <= 3; ++i) names.push_back(animation_test::frameName("animated_unit", i));
        animation_test::loadSheet(dir, names);
        for (const auto& [key, frames] : kAnimations) {
            engine::Animation* animation = engine::Animation::create();
            animation->setDelayPerUnit(0.1f);
            // Counts in kAnimations index `names`, so none may exceed the three frames loaded
            // above.
            for (int i = 0; i < frames; ++i) {
                animation->addSpriteFrame(
                    engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(
                        names[size_t(i)]));
            }
            engine::AnimationCache::getInstance()->addAnimation(animation, cacheName(key));
        }
    }
    void TearDown() override {
        for (const auto& entry : kAnimations) {
            engine::AnimationCache::getInstance()->removeAnimation(cacheName(entry.first));
        }
        UnitTest::TearDown();
        engine::SpriteFrameCache::destroyInstance();
        engine::FileUtils::getInstance()->setSearchPaths(savedPaths);
    }
    // The "animations" record of the test body.
    static Value animations() {
        ValueVector items;
        for (const auto& entry : kAnimations) {
            items.emplace_back(
                ValueMap{{"key", Value(entry.first)}, {"name", Value(cacheName(entry.first))}});
        }
        return Value(ValueMap{{"items", Value(items)}});
    }
    // Runs the Director's frames (actions included) for `seconds`.
    void run(float seconds) {
        // Adding 0.5 before the cast rounds to the nearest frame: 0.35 s gives 21.5, so 21 frames.
        const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
        for (int i = 0; i < frames; ++i) director->mainLoop(1.0f / 60.0f);
    }

    static std::string cacheName(const std::string& key) { return "animated_unit_" + key; }
    inline static const std::vector<std::pair<std::string, int>> kAnimations = {
        {"idle", 2},      {"walk", 2},  {"walkStart", 3}, {"walkEnd", 3},
        {"deathLoop", 2}, {"death", 3}, {"lvlDown", 2}};
    test::TempDir dir;
    std::vector<std::string> savedPaths;
};

}  // namespace units_test
