// Spawns a skill leaves for later outlive its owner's own animations
// restarting, and go when the owner stops acting: its skills cancelled,
// stunned, killed or taken out of play.
#include "MovementTestSupport.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/skillcore/GVSkill.h"

namespace movement_test {
namespace {

class PendingSpawnsTest : public MovementTest {};

TEST_F(PendingSpawnsTest, PendingSpawnsGoWhenTheOwnerStopsActing) {
    for (const OwnerEvent& event : ownerEvents()) {
        SCOPED_TRACE(event.name);
        // A walker whose passive spawner casts on its own tick and drops
        // its object 0.3 s later.
        const ValueMap spawner{{"key", Value("passive_spawner")},
                               {"action_time", Value(0.3f)},
                               {"object", Value(fxProbe())},
                               {"cooldown", Value(100)},
                               {"first_cooldown_clear", Value(true)}};
        GVUnit* owner = make(ValueMap{{"health", Value(100)},
                                      {"walk_type", Value(1)},
                                      {"skills", Value(ValueVector{Value(spawner)})}},
                             0, 0, 1, level_test::nodePoint(0, 20));
        owner->setPathPosition(gvDataPath{0, 0, 20});
        owner->retain();
        layer->addUnitToLayer(owner);
        effects.clear();
        auto* skill = dynamic_cast<GVSkill*>(owner->getSkillBaseByKey("passive_spawner"));
        ASSERT_NE(skill, nullptr);
        // Started by the owner's own tick: its cooldown runs from then.
        for (int step = 0; step < 30 && skill->getCooldownRemaining() < 1.0f; ++step) {
            runFor(GVGameplayScene::FIXED_STEP);
        }
        ASSERT_GT(skill->getCooldownRemaining(), 1.0f) << "the cast has begun";
        EXPECT_TRUE(effects.empty());
        event.happen(owner);
        runFor(0.6f);
        EXPECT_EQ(effects.size(), event.stops ? 0u : 1u);
        if (owner->getParent() != nullptr) owner->remove(false);
        owner->release();
    }
}

}  // namespace
}  // namespace movement_test
