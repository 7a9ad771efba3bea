/*
 * Checks a tower skill that shoots through the archers attached to the tower: which aim it picks
 * from the target's angle, how it holds the archers during a cast, and when that cast ends. Each
 * test attaches its archers first, then builds the skill with a shared record that it may extend.
 * Angle tests set a bare point as target and call computeAngle directly, while cast tests place an
 * enemy and step frames. The archers list lets a test check hold, skill use and mirroring on the
 * same units the tower carries.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "TowerShotTestSupport.h"
#include "game/skillcore/GVSkillFactory.h"
#include "game/skills/tower/GVSkillTowerWarmongerArcherSpecialRange.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;
using Special = ranged_test::Open<GVSkillTowerWarmongerArcherSpecialRange>;

// Reaches the game object's own attaching, as the tower's construction
// does for the units it carries.
struct Attaching : GVGameObject {
    using GVGameObject::addAttachedUnit;
};

// The tower fixture; each test attaches its archers to the tower.
class TowerArcherSpecial : public tower_test::TowerTest {
protected:
    // Places archers 20 apart at height 340, so a count of 2 gives x = 290 and 310. The using
    // declaration in Attaching makes &Attaching::addAttachedUnit a pointer to a GVGameObject
    // member, which is why it can be called on the tower although the tower is no Attaching.
    void addArchers(int count) {
        for (int i = 0; i < count; ++i) {
            // A frame body, which can be mirrored.
            const ValueMap body{{"items", Value(ValueVector{})}};
            GVUnit* archer = make({{"health", Value(100)}, {"animations", Value(body)}}, 1, 0, 1,
                                  Vec2(290 + 20 * i, 340));
            layer->addUnitToLayer(archer);
            (tower->*(&Attaching::addAttachedUnit))(archer);
            archers.push_back(archer);
        }
    }

    Special* special(ValueMap extra = {}) {
        const ValueMap aims{{"up", Value(ValueMap{})},
                            {"down", Value(ValueMap{})},
                            {"lateral", Value(ValueMap{})}};
        // The two wait times differ on purpose for timing checks: 0.5 seconds for up against 0.1
        // for down. This record has no "angles" entry; a test that wants a table passes it through
        // extra.
        ValueMap record{{"key", Value("warmonger_archer_special")},
                        {"id", Value("special")},
                        {"level", Value(1)},
                        {"range", Value(400)},
                        {"cooldown", Value(0)},
                        {"angle_animation", Value(aims)},
                        {"action_time_up", Value(0.5f)},
                        {"action_time_down", Value(0.1f)},
                        {"shoot_position", Value(ValueMap{{"up", tower_test::point(0, 40)},
                                                          {"down", tower_test::point(0, 10)},
                                                          {"lateral", tower_test::point(20, 20)}})},
                        {"proyectile", Value(ranged_test::arrow())}};
        return makeSkill<GVSkillTowerWarmongerArcherSpecialRange>(record, extra);
    }

    // Aims `skill` at the point `degrees` from the tower's anchor.
    void aimAt(Special* skill, int degrees) {
        // The trigonometric functions take radians. With 90 degrees the offset is about (0, 100),
        // straight above the anchor, and 100 stays well inside the range of 400.
        const double r = degrees * M_PI / 180.0;
        const Vec2 at = tower->getAnchorWorldPosition() +
                        Vec2(static_cast<float>(100 * std::cos(r)), static_cast<float>(100 * std::sin(r)));
        GVTarget* point = GVTarget::createWithPosition(at, false);
        skill->setTarget(point);
    }

    std::vector<GVUnit*> archers;
};

TEST_F(TowerArcherSpecial, TheAngleChoosesTheAim) {
    // Pairs next to a limit pin it down: 35 is still lateral but 36 is up, and 335 is still
    // lateral but 334 is down.
    const struct {
        int degrees;
        const char* aim;
    } cases[] = {{90, "up"},        {270, "down"},     {35, "lateral"},  {145, "lateral"},
                 {210, "lateral"},  {335, "lateral"},  {36, "up"},       {334, "down"}};
    addArchers(2);
    Special* skill = special();
    for (const auto& c : cases) {
        aimAt(skill, c.degrees);
        skill->computeAngle();
        EXPECT_EQ(skill->getAim(), c.aim) << c.degrees;
    }
}

// An angle table with a "Left" name mirrors both archers; a table that
// misses the angle keeps the previous aim.
TEST_F(TowerArcherSpecial, ATableNameWithLeftMirrorsTheArchers) {
    // The single row covers 100 to 260 degrees, so an enemy on the left matches it, while the
    // later aim at 10 degrees matches no row.
    const ValueVector table{Value(ValueMap{{"from", Value(100)}, {"to", Value(260)},
                                           {"animation", Value("lateralLeft")}})};
    addArchers(2);
    Special* skill = special({{"angles", Value(table)}});
    enemyAt(Vec2(200, 300));
    ASSERT_TRUE(cast(skill));
    EXPECT_EQ(skill->getAim(), "lateralLeft");
    for (GVUnit* archer : archers) EXPECT_TRUE(archer->isFlippedX());
    aimAt(skill, 10);
    skill->computeAngle();
    EXPECT_EQ(skill->getAim(), "lateralLeft");
}

// Up waits "action_time_up"; the cast ends when the arrow reports back,
// and the archers get their attacks back.
TEST_F(TowerArcherSpecial, AnUpShotWaitsAndEndsOnTheReport) {
    addArchers(2);
    enemyAt(Vec2(300, 360));
    Special* skill = special();
    ASSERT_TRUE(cast(skill));
    EXPECT_EQ(skill->getAim(), "up");
    for (GVUnit* archer : archers) {
        EXPECT_TRUE(archer->isHeld());
        EXPECT_FALSE(archer->canUseSkills());
    }
    // 0.4 seconds is short of the 0.5 wait, so no arrow exists yet; the next 0.15 brings the total
    // to 0.55 and the arrow is out.
    framesFor(0.4f);
    EXPECT_TRUE(projectiles().empty());
    framesFor(0.15f);
    ASSERT_EQ(projectiles().size(), 1u);
    framesFor(1.0f);
    EXPECT_EQ(tower->getActiveSkill(), skill) << "it waits for the arrow";
    // The report is made by hand with a null projectile, so ending the cast must not depend on
    // reading the arrow.
    skill->receiveProyectil(nullptr);
    framesFor(0.1f);
    EXPECT_EQ(tower->getActiveSkill(), nullptr);
    for (GVUnit* archer : archers) {
        EXPECT_FALSE(archer->isHeld());
        EXPECT_TRUE(archer->canUseSkills());
    }
}

// One archer alone never starts the shot, and stays held.
TEST_F(TowerArcherSpecial, OneArcherNeverStarts) {
    addArchers(1);
    // With an enemy placed and the skill made ready, the missing second archer is what the refusal
    // is meant to show.
    enemyAt(Vec2(360, 300));
    Special* skill = special();
    skill->ready();
    EXPECT_FALSE(skill->canStart());
    EXPECT_TRUE(archers.front()->isHeld());
    EXPECT_FALSE(archers.front()->canUseSkills());
}

TEST_F(TowerArcherSpecial, TheRegistryBuildsIt) {
    // A failed creation also fails this check, because dynamic_cast of a null pointer gives null.
    ValueMap record{{"key", Value("warmonger_archer_special")}, {"range", Value(200)}};
    EXPECT_NE(dynamic_cast<GVSkillTowerWarmongerArcherSpecialRange*>(
                  GVSkillFactory::getInstance()->create(tower, record)),
              nullptr);
}

}  // namespace
