#pragma once

#include <string>
#include <utility>

#include "AnimatedMovementSupport.h"
#include "LayerTargetQueries.h"

namespace close_in_test {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;

// The unit stage with timed one-frame animations, for the heroes' close-in
// casts: a hero of the allies' army carrying one skill, and plain enemies
// standing off the path.
class CloseInSkillTest : public movement_test::AnimatedMovementTest {
protected:
    void SetUp() override {
        AnimatedMovementTest::SetUp();
        skill_test::installLayerTargetQueries(layer);
    }
    void TearDown() override {
        GVSkillTargetQueries::install({});
        AnimatedMovementTest::TearDown();
    }
    // A hero at `at` whose only skill is `skill` (started by the test, never
    // by the tick); `unit` adds to the hero's record.
    GVUnit* hero(ValueMap skill, Vec2 at = Vec2(100.0f, 300.0f), ValueMap unit = {}) {
        skill["type"] = 2;
        skill["cooldown_override"] = true;
        if (!skill.count("level")) skill["level"] = 1;
        if (!unit.count("health")) unit["health"] = 300;
        return unitAt(1, at, ValueVector{Value(skill)}, std::move(unit));
    }
    GVUnit* enemyAt(Vec2 at, int health = 100) {
        return unitAt(0, at, {}, ValueMap{{"health", Value(health)}});
    }
    template <typename T>
    static T* skillOf(GVUnit* owner) {
        T* found = nullptr;
        for (GVSkill* skill : owner->getSkills()) {
            if (found == nullptr) found = dynamic_cast<T*>(skill);
        }
        return found;
    }
};

}  // namespace close_in_test
