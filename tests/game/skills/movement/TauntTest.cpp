// Taunts: the order of the lines, the switch to the battle lines at the
// first wave, too few lines, and a bubble kept inside the screen's right
// edge.
#include "MovementTestSupport.h"
#include "game/skills/movement/GVSkillUnitTaunt.h"

namespace movement_test {
namespace {

class TauntTest : public MovementTest {
protected:
    // Puts the taunt on a new unit, with key and type written over anything in `extra`. The result
    // is null if the unit has no taunt skill of this class.
    GVSkillUnitTaunt* taunt(ValueMap extra) {
        extra["key"] = "taunt";
        extra["type"] = 2;
        GVUnit* unit = unitAt(0, Vec2(100, 300), {Value(extra)});
        return dynamic_cast<GVSkillUnitTaunt*>(unit->getSkillByKey("taunt"));
    }
    static ValueVector keys(std::initializer_list<const char*> names) {
        ValueVector list;
        for (const char* name : names) list.emplace_back(name);
        return list;
    }
    // The lines shown by `casts` casts.
    static std::vector<int> shown(GVSkillUnitTaunt* skill, int casts) {
        // The index is read after each cast, so each entry is the line that cast has just shown.
        std::vector<int> order;
        for (int i = 0; i < casts; ++i) {
            skill->execAction();
            order.push_back(skill->getLineIndex());
        }
        return order;
    }
};

TEST_F(TauntTest, LinesInTurnThenBattleLinesFromTheFirstWave) {
    GVSkillUnitTaunt* skill = taunt({{"text", Value(keys({"A", "B", "C"}))},
                                     {"text_battle", Value(keys({"X", "Y"}))}});
    ASSERT_NE(skill, nullptr);
    EXPECT_EQ(shown(skill, 4), (std::vector<int>{0, 1, 2, 0}));
    // The wave number travels as text in a writable array, since the event carries a plain
    // pointer.
    char second[] = "2";
    dispatch("gv_event_next_wave", second);
    EXPECT_EQ(skill->getLineCount(), 3) << "only the first wave switches";
    char first[] = "1";
    dispatch("gv_event_next_wave", first);
    EXPECT_EQ(skill->getLineCount(), 2);
    // The last line shown before the switch had index 0, so starting again at 0 proves that the
    // switch resets the turn.
    EXPECT_EQ(shown(skill, 3), (std::vector<int>{0, 1, 0}));
}

TEST_F(TauntTest, RandomLinesNeverRepeatAndFewLinesNeverHang) {
    GVSkillUnitTaunt* many = taunt({{"text", Value(keys({"A", "B", "C"}))}, {"random_text", Value(true)}});
    const std::vector<int> order = shown(many, 30);
    for (size_t i = 1; i < order.size(); ++i) EXPECT_NE(order[i], order[i - 1]);
    // A single line has to repeat, as there is no other to draw. With no lines at all the index
    // stays at -1.
    EXPECT_EQ(shown(taunt({{"text", Value(keys({"A"}))}, {"random_text", Value(true)}}), 2),
              (std::vector<int>{0, 0}));
    EXPECT_EQ(shown(taunt({{"random_text", Value(true)}}), 2), (std::vector<int>{-1, -1}));
}

// The shift is the overflow plus the margin of 20: 1100 - 1024 + 20 = 96. A bubble that just
// touches the edge is not moved.
TEST_F(TauntTest, BubblePastTheRightEdgeEndsTwentyPointsInside) {
    struct Case {
        float right, width, shift;
    } cases[] = {{1100.0f, 1024.0f, 96.0f}, {1024.0f, 1024.0f, 0.0f}, {-50.0f, 1024.0f, 0.0f}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(GVSkillUnitTaunt::rightOverflowShift(c.right, c.width), c.shift) << c.right;
    }
}

}  // namespace
}  // namespace movement_test
