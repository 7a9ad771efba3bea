// The sample units' timed casts act before their animation ends: a unit
// that walks on (or idles) after a cast restarts its animation, which stops
// whatever the cast still had pending, its action among them.
#include <gtest/gtest.h>

#include <string>

#include "SampleStageFixture.h"
#include "engine/2d/Action.h"
#include "engine/base/Value.h"
#include "game/settings/GameSettings.h"
#include "game/skillcore/GVSkill.h"
#include "game/skillcore/GVSkillUnitAnimation.h"
#include "game/uikit/GVRetainedList.h"
#include "game/units/GVUnit.h"
#include "game/units/GVUnitFactory.h"

namespace {

using engine::ValueMap;

using SampleUnitCasts = sample_stage::StageTest;

bool holds(const ValueMap& record, const char* key) { return record.count(key) != 0; }

// A cast of one animation (none when the record names none) with its
// action a time after the start.
bool isTimedSingleCast(const ValueMap& record) {
    for (const char* other : {"angle_animation", "animation_random", "use_idle_animation",
                              "use_current_angle_animation", "animation_loop", "loop_time",
                              "loop_duration"}) {
        if (holds(record, other)) return false;
    }
    return holds(record, "action_time");
}

TEST_F(SampleUnitCasts, EveryTimedCastActsBeforeItsAnimationEnds) {
    int casts = 0;
    for (const auto& [type, record] : GameSettings::getInstance()->unitsSettings) {
        if (record.getType() != engine::Value::Type::MAP) continue;
        GVUnit* unit = GVUnitFactory::getInstance()->createUnit(type, nullptr, 0, 0, 0, 1,
                                                                engine::Vec2(400, 300));
        if (unit == nullptr) continue;
        for (GVSkill* skill : unit->getSkills()) {
            auto* cast = dynamic_cast<GVSkillUnitAnimation*>(skill);
            if (cast == nullptr || !isTimedSingleCast(skill->getBaseData())) continue;
            const auto start = skill->getBaseData().find("animation_start");
            const std::string name =
                start != skill->getBaseData().end() ? start->second.asString() : std::string();
            SCOPED_TRACE(type + " casting \"" + name + "\"");
            ++casts;
            // Without an animation the cast ends at once.
            float length = 0.0f;
            if (!name.empty()) {
                auto* animation =
                    dynamic_cast<engine::FiniteTimeAction*>(unit->createAnimateAction(name));
                ASSERT_NE(animation, nullptr) << "the cast animation exists";
                length = animation->getDuration();
            }
            EXPECT_LE(cast->getActionTime(), length);
        }
    }
    // The summoner's summon, the grunt chief's taunt, the final boss's
    // second wave and the chainer's grab are among them.
    EXPECT_GE(casts, 4);
}

}  // namespace
