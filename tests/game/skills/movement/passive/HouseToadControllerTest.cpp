// The house toad: asleep until its wave, then awake; the first tap runs its
// one-time skill, the others its touch skill.
#include "MovementTestSupport.h"
#include "game/skills/movement/passive/GVSkillUnitHouseToadController.h"

namespace movement_test {
namespace {

// The toad carries plain dummy skills in place of its real ones, plus the controller under test.
// Input reaches the controller in two ways, as a wave event sent to the whole game or as a direct
// onTouch call. What it chose is read from the unit's active skill and from the dummy flag of the
// eating skill. A running skill blocks further taps, so tests finish it by hand before the next
// one.
class HouseToadControllerTest : public MovementTest {
protected:
    // Takes the record by value and fills in key, id and type, so a test passes just the settings
    // it is about.
    GVUnit* toad(ValueMap controller) {
        controller["key"] = "house_toad_controller";
        controller["id"] = "controller";
        controller["type"] = 2;
        // A cooldown that runs out, so that a manual trigger may start it.
        const auto manual = [](const char* id) {
            return Value(ValueMap{{"key", Value("dummy")},
                                  {"id", Value(id)},
                                  {"type", Value(2)},
                                  {"cooldown", Value(0.05f)}});
        };
        ValueMap eat{{"key", Value("dummy")}, {"id", Value("house_toad_eat")}, {"type", Value(2)}};
        GVUnit* unit = unitAt(0, Vec2(100, 300),
                              {manual("anim_wake_up"), Value(eat), manual("lick"), manual("croak"),
                               Value(controller)});
        // Marks the eating skill as switched off, the state of a sleeping toad. Waking clears this
        // flag, which lets the tests see it.
        unit->getSkill("house_toad_eat")->setDummy(true);
        return unit;
    }
    static void wave(int number) {
        // The event carries the wave number as text. The buffer lives until this function returns,
        // which is enough because the checks right after the call rely on it having been handled.
        std::string text = std::to_string(number);
        dispatch("gv_event_next_wave", text.data());
    }
};

TEST_F(HouseToadControllerTest, WakesAtItsWaveOnly) {
    GVUnit* unit = toad({{"enable_on_wave", Value(3)}});
    wave(1);
    wave(2);
    EXPECT_EQ(unit->getActiveSkill(), nullptr);
    EXPECT_TRUE(unit->getSkill("house_toad_eat")->isDummy());
    wave(3);
    EXPECT_EQ(unit->getActiveSkill(), unit->getSkill("anim_wake_up"));
    EXPECT_FALSE(unit->getSkill("house_toad_eat")->isDummy());
    // Puts the toad back to sleep by hand: no active skill and eating switched off. If wave 4 woke
    // it again, both checks below would fail, so the wave number must match exactly and not merely
    // be reached.
    unit->getActiveSkill()->finish();
    unit->getSkill("house_toad_eat")->setDummy(true);
    wave(4);
    EXPECT_EQ(unit->getActiveSkill(), nullptr);
    EXPECT_TRUE(unit->getSkill("house_toad_eat")->isDummy());
}

TEST_F(HouseToadControllerTest, FirstTapRunsTheOneTimeSkillLaterTapsTheTouchSkill) {
    GVUnit* unit = toad({{"one_time_skill_id", Value("lick")}, {"skill_on_touch", Value("croak")}});
    GVSkill* controller = unit->getSkill("controller");
    runFor(0.1f);  // cooldowns run out
    std::vector<std::string> ran;
    // Three taps are needed: the second shows the change to the touch skill, the third that it
    // stays there.
    for (int tap = 0; tap < 3; ++tap) {
        controller->onTouch(Vec2::ZERO);
        GVSkill* running = unit->getActiveSkill();
        ASSERT_NE(running, nullptr) << tap;
        ran.push_back(running->getId());
        controller->onTouch(Vec2::ZERO);  // ignored while a skill runs
        EXPECT_EQ(unit->getActiveSkill(), running);
        // Frees the unit for the next tap, which would otherwise be ignored like the one above.
        running->finish();
    }
    EXPECT_EQ(ran, (std::vector<std::string>{"lick", "croak", "croak"}));
}

TEST_F(HouseToadControllerTest, WithoutOneTimeSkillEveryTapRunsTheTouchSkill) {
    // With no "one_time_skill_id" there is nothing to use up first, so the very first tap already
    // goes to the touch skill.
    GVUnit* unit = toad({{"skill_on_touch", Value("croak")}});
    unit->getSkill("controller")->onTouch(Vec2::ZERO);
    ASSERT_NE(unit->getActiveSkill(), nullptr);
    EXPECT_EQ(unit->getActiveSkill()->getId(), "croak");
}

}  // namespace
}  // namespace movement_test
