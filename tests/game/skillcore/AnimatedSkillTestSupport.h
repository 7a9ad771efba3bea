/*
 * Gives tests of animated skills a scene, an owner with short animations of known length, and a
 * skill that records when it acts and finishes. SetUp fills the engine's frame and animation
 * caches and then makes the owner whose record names those animations. A skill made through the
 * fixture writes to the fixture's log and reads its clock, which advances as the Director's frames
 * are run, so a test can then ask for the order and times of events. The caches and search paths
 * are shared by the process, so TearDown empties or restores them.
 */
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "GameplayTestSupport.h"
#include "engine/2d/Animation.h"
#include "engine/2d/AnimationCache.h"
#include "engine/2d/SpriteFrameCache.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillUnitAnimation.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"
#include "tests/game/uikit/AnimationTestSupport.h"

namespace animated_skill_test {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;

// An animated skill that logs its actions and finishes with the time they
// happened, and opens the fields the tests set.
class AnimatedSkill : public GVSkillUnitAnimation {
public:
    AnimatedSkill() = default;
    static AnimatedSkill* make(GVGameObject* owner, ValueMap record) {
        AnimatedSkill* skill = createSkillObject<AnimatedSkill>(owner, std::move(record));
        skill->retain();  // frames drain the autorelease pool; the fixture releases
        return skill;
    }
    // Replaces the inherited action without calling it. The count and the log entry come before
    // the hook, so the hook already sees this action included.
    void execAction() override {
        ++actions;
        // The clock is read whenever a log is set, so the two pointers must be set together.
        if (log) log->emplace_back("action", *clock);
        if (onAction) onAction(this);
    }
    void finish() override {
        ++finishes;
        if (log) log->emplace_back("finish", *clock);
        // The base runs last, so the finish is logged ahead of whatever it sets off.
        GVSkillUnitAnimation::finish();
    }

    using GVSkill::cooldownRemaining;
    using GVSkill::maxTargets;
    using GVSkill::retarget;
    using GVSkill::targetLost;
    using GVSkillUnitAnimation::actionTime;
    using GVSkillUnitAnimation::sideIndex;
    using GVSkillUnitAnimation::variantSuffix;

    int actions = 0;
    int finishes = 0;
    std::vector<std::pair<std::string, float>>* log = nullptr;
    const float* clock = nullptr;
    std::function<void(AnimatedSkill*)> onAction;
};

// A gameplay scene with an owner object whose frame animations have known
// lengths: "cast" 4 frames, "loop" 2, "end" 2, "first" 3, each frame 0.1 s.
class AnimatedSkillTest : public gameplay_test::GameplayTest {
public:
    // At this length "cast" lasts 0.4 s, "first" 0.3 s, and "loop" and "end" 0.2 s each.
    static constexpr float kFrame = 0.1f;

    // The animations record that gives an object the test animations.
    static ValueMap animationItems() {
        ValueVector items;
        for (const auto& entry : kAnimations) {
            items.emplace_back(
                ValueMap{{"key", Value(entry.first)}, {"name", Value(cacheName(entry.first))}});
        }
        return ValueMap{{"items", Value(items)}};
    }

protected:
    void SetUp() override {
        GameplayTest::SetUp();
        savedPaths = engine::FileUtils::getInstance()->getSearchPaths();
        std::vector<std::string> names;
        // Animations take their frames from the start of this list, so it must be as long as the
        // longest one, now the 4 frames of "cast".
        for (int i = 1; i <= 4; ++i) names.push_back(animation_test::frameName("anim_skill", i));
        animation_test::loadSheet(dir, names);
        for (const auto& [key, frames] : kAnimations) {
            engine::Animation* animation = engine::Animation::create();
            animation->setDelayPerUnit(kFrame);
            for (int i = 0; i < frames; ++i) {
                animation->addSpriteFrame(
                    engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(
                        names[size_t(i)]));
            }
            engine::AnimationCache::getInstance()->addAnimation(animation, cacheName(key));
        }
        owner = makeOwner();
        scene->addChild(owner);
    }
    void TearDown() override {
        // Balances the retain in make(), while the owner is still in the scene.
        for (AnimatedSkill* skill : made) skill->release();
        for (const auto& entry : kAnimations) {
            engine::AnimationCache::getInstance()->removeAnimation(cacheName(entry.first));
        }
        scene->removeAllChildren();
        drain();
        engine::SpriteFrameCache::destroyInstance();
        engine::FileUtils::getInstance()->setSearchPaths(savedPaths);
        GameplayTest::TearDown();
    }

    static GVGameObject* makeOwner() {
        GVGameObject* object = GVGameObject::create();
        object->initAnimations(animationItems());
        return object;
    }

    // Without an object to sit on, the skill goes to the fixture's owner. It is kept in the list
    // so that TearDown releases it.
    AnimatedSkill* skill(ValueMap record, GVGameObject* on = nullptr) {
        AnimatedSkill* made_ = AnimatedSkill::make(on ? on : owner, std::move(record));
        made_->log = &log;
        made_->clock = &now;
        made.push_back(made_);
        return made_;
    }
    // Runs the Director's frames (actions included) for `seconds`.
    void runFor(float seconds) {
        const float step = 1.0f / 60.0f;
        // Adding a half rounds to the nearest frame: 0.1 s is 6 frames, even if the float quotient
        // falls just below 6.
        const int steps = static_cast<int>(seconds / step + 0.5f);
        for (int i = 0; i < steps; ++i) {
            director->mainLoop(step);
            // The clock moves after the frame, so an event is stamped with the time its frame
            // began; one in the very first frame reads 0.
            now += step;
        }
    }
    // The names logged, in order.
    std::vector<std::string> events() const {
        std::vector<std::string> names;
        for (const auto& entry : log) names.push_back(entry.first);
        return names;
    }
    // The time of the n-th event of that name (counted from 0).
    float timeOf(const std::string& name, int n = 0) const {
        for (const auto& entry : log) {
            // The count drops only on a matching name, because the right side is skipped
            // otherwise. For n = 1 the first match lowers it to 0 and the second is returned; too
            // few matches give -1.
            if (entry.first == name && n-- == 0) return entry.second;
        }
        return -1.0f;
    }

    // Adding, naming and removing the cached animations must all go through this one spelling.
    static std::string cacheName(const std::string& key) { return "anim_skill_" + key; }

    static inline const std::vector<std::pair<std::string, int>> kAnimations = {
        {"cast", 4}, {"loop", 2}, {"end", 2}, {"first", 3}};

    test::TempDir dir;
    std::vector<std::string> savedPaths;
    GVGameObject* owner = nullptr;
    std::vector<AnimatedSkill*> made;
    std::vector<std::pair<std::string, float>> log;
    float now = 0.0f;
};

}  // namespace animated_skill_test
