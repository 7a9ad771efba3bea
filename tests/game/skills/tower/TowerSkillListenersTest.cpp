// Skills that follow their tower's units through events: once a skill is
// gone, the events it listened to no longer reach it, while its tower lives
// on. A listener left behind calls into freed memory (the sanitizer build
// reports it).
#include <gtest/gtest.h>

#include <string>

#include "AbilityTestSupport.h"
#include "engine/base/EventDispatcher.h"
#include "game/skillcore/GVSkill.h"
#include "game/skillcore/GVSkillFactory.h"
#include "game/towers/GVTower.h"

namespace {

using engine::Value;
using engine::ValueMap;

class TowerSkillListeners : public ability_test::AbilityTest {};

TEST_F(TowerSkillListeners, ASkillGoneBeforeItsTowerHearsNoMoreEvents) {
    struct Case {
        const char* key;
        ValueMap extra;
    };
    const Case cases[] = {
        {"spawn_on_path", {{"max_units", Value(2)}}},
        {"multiple_spawn_on_path", {{"max_units", Value(2)}, {"use_rally", Value(true)}}},
        {"necromancer_tower", {{"spawn_type", Value("unit")}}},
        {"tower_necromancer_miasma", {{"spawn_type", Value("unit")}}},
        {"mind_control", {{"max_units", Value(2)}}},
        {"unit_spawner", {{"unit_type", Value("unit")}}},
        {"spawn_unit_on_target", {{"unit_type", Value("unit")}}},
    };
    GVUnit* unit = enemyAt(engine::Vec2(300, 300));
    unit->setHolder(tower);
    engine::EventDispatcher* events = director->getEventDispatcher();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ValueMap record = c.extra;
        record["key"] = c.key;
        record["level"] = 1;
        record["range"] = 300;
        record["spawn_position_offset"] = tower_test::point(0, -20);
        GVSkill* skill = GVSkillFactory::getInstance()->create(tower, record);
        ASSERT_NE(skill, nullptr);
        drain();  // the skill was autoreleased: it is gone now
        for (const char* event : {"gv_event_unit_death", "event_unit_end_lifetime", "twister_eat",
                                  "gv_event_on_spawn_end"}) {
            events->dispatchCustomEvent(event, unit);
        }
    }
}

}  // namespace
