// The helpers beside a unit's body: its shadow (with the float's scaling),
// the shadow at death, the idle prefix and the priority alert.
#include "UnitTestSupport.h"
#include "game/uikit/GVUtils.h"

namespace units_test {
namespace {

class GVUnitVisualsTest : public UnitTest {
protected:
    // Advances time through the director's main loop in frames of 1/60 s, which is what moves the
    // shadow's scaling on; the alert test counts its cooldown with steps() instead.
    void run(float seconds) {
        // Adding 0.5 before the cast rounds to the nearest frame: 0.5 s gives 30.5, cut to 30
        // frames.
        const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
        for (int i = 0; i < frames; ++i) director->mainLoop(1.0f / 60.0f);
    }
    // The map is taken by value, so the caller's record stays as it was. A "sprite" key passed in
    // extra is overwritten.
    static ValueMap shadow(ValueMap extra = {}) {
        extra["sprite"] = "";
        return extra;
    }
    // Both offsets are zero, so any change seen comes from the shadow's scale alone. Each leg
    // lasts 0.5 s, the span that the scaling test runs between its checks.
    static ValueMap levitate(float scale, bool downFirst) {
        return ValueMap{{"up", Value(ValueMap{{"x", Value(0)}, {"y", Value(0)}})},
                        {"down", Value(ValueMap{{"x", Value(0)}, {"y", Value(0)}})},
                        {"duration", Value(0.5f)},
                        {"scale_shadow", Value(scale)},
                        {"scale_shadow_down_first", Value(downFirst)}};
    }
};

TEST_F(GVUnitVisualsTest, NoShadowWithoutItsRecordEvenWhenTheUnitLevitates) {
    GVUnit* unit = make(ValueMap{{"levitate", Value(levitate(0.2f, false))}});
    EXPECT_EQ(unit->getShadowSprite(), nullptr);
    // With no shadow sprite, both calls must simply return; reaching the end of the test is the
    // check.
    unit->hideShadowOnDeath();
    unit->showShadow();
}

TEST_F(GVUnitVisualsTest, TheShadowOfAFloatingUnitAlternatesItsScale) {
    struct Case {
        const char* name;
        bool downFirst;
        // Scales at the ends of the first and second legs: 1 + 0.2 = 1.2 and 1 - 0.2 = 0.8,
        // swapped when the shadow shrinks first.
        float first, second;
    } cases[] = {
        {"grow first", false, 1.2f, 0.8f},
        {"shrink first", true, 0.8f, 1.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // "up" (0, 0): the body does not float, but the shadow still scales.
        GVUnit* unit = make(ValueMap{{"shadow", Value(shadow())},
                                     {"levitate", Value(levitate(0.2f, c.downFirst))}});
        layer->addUnitToLayer(unit);
        const Vec2 at = unit->getPosition();
        engine::Sprite* sprite = unit->getShadowSprite();
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getParent(), unit);
        EXPECT_EQ(sprite->getLocalZOrder(), -1);
        run(0.5f);
        // A full swing from 1.2 to 0.8 over 30 frames averages about 0.013 a frame, so the
        // tolerance of 0.02 allows for being roughly one frame off.
        EXPECT_NEAR(sprite->getScale(), c.first, 0.02f);
        run(0.5f);
        EXPECT_NEAR(sprite->getScale(), c.second, 0.02f);
        // The third leg must return to the first scale, which shows that the scaling repeats
        // rather than stopping after one cycle.
        run(0.5f);
        EXPECT_NEAR(sprite->getScale(), c.first, 0.02f);
        EXPECT_EQ(unit->getPosition(), at);
        unit->remove(false);
    }
}

TEST_F(GVUnitVisualsTest, ShadowPlacementAndVisibilityFollowTheRecord) {
    GVUnit* plain = make(ValueMap{{"shadow", Value(shadow({{"start_invisible", Value(true)}}))}});
    ASSERT_NE(plain->getShadowSprite(), nullptr);
    EXPECT_FALSE(plain->getShadowSprite()->isVisible());
    plain->showShadow();
    EXPECT_TRUE(plain->getShadowSprite()->isVisible());

    // A unit flying at a height keeps its shadow on the ground when asked.
    GVUnit* flyer = make(ValueMap{{"shadow", Value(shadow())},
                                  {"height", Value(30.0f)},
                                  {"update_shadow_position", Value(true)}});
    EXPECT_EQ(flyer->getShadowSprite()->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // The height of 30 is taken off again below the anchor, which puts the shadow at ground level.
    EXPECT_EQ(flyer->getShadowSprite()->getPosition(),
              GVUtils::offsetFromAnchor(flyer, 0.0f, -30.0f));
    GVUnit* offset = make(ValueMap{
        {"shadow", Value(shadow({{"offset", Value(ValueMap{{"x", Value(4)}, {"y", Value(-6)}})}}))},
        {"height", Value(30.0f)}});
    // Without "update_shadow_position" the height plays no part: the shadow sits at (4, -6), not
    // (4, -36).
    EXPECT_EQ(offset->getShadowSprite()->getPosition(),
              GVUtils::offsetFromAnchor(offset, 4.0f, -6.0f));
}

TEST_F(GVUnitVisualsTest, DeathHidesTheShadowUnlessTheRecordKeepsIt) {
    struct Case {
        const char* name;
        ValueMap shadowRecord;
        bool visibleAfterDeath;
    } cases[] = {
        {"default", shadow(), false},
        {"kept", shadow({{"hide_on_death", Value(false)}}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVUnit* unit = make(ValueMap{{"shadow", Value(c.shadowRecord)}, {"health", Value(10)}});
        layer->addUnitToLayer(unit);
        unit->receiveDamage(50, 3, 0, nullptr, nullptr, 0);
        // Damage of 50 against 10 health must kill. Without this check the "kept" case would also
        // pass for a unit that survived, since its shadow would still be visible.
        ASSERT_TRUE(unit->isDeathAnnounced());
        EXPECT_EQ(unit->getShadowSprite()->isVisible(), c.visibleAfterDeath);
    }
}

TEST_F(GVUnitVisualsTest, TheIdlePrefixRestartsTheIdleAnimation) {
    GVUnit* unit = make({});
    // The setter alone must switch the animation, as the test never starts the idle itself; the
    // prefix goes straight before "idle".
    unit->setIdlePrefix("frozen");
    EXPECT_EQ(unit->getIdlePrefix(), "frozen");
    EXPECT_EQ(unit->getCurrentAnimation(), "frozenidle");
}

TEST_F(GVUnitVisualsTest, APriorityAlertShowsOncePerCooldown) {
    GameSettings::getInstance()->unitsSettings = ValueMap{
        {"default_config",
         Value(ValueMap{{"alert_priority_cooldown", Value(1.0f)},
                        {"fx", Value(ValueMap{{"fx_alert_priority",
                                               Value(ValueMap{{"type", Value("alert_fx")}})}})}})}};
    // Counts the alert effects still attached to the unit, so the final 2 needs the first effect
    // to remain a child through all 61 steps.
    const auto alerts = [](GVUnit* unit) {
        int n = 0;
        for (engine::Node* child : unit->getChildren()) n += child->getName() == "alert_fx";
        return n;
    };
    GVUnit* ordinary = make({});
    ordinary->showAlertPriority();
    EXPECT_EQ(alerts(ordinary), 0) << "only priority targets alert";

    // A soldier: it stays in play while the steps run.
    GVUnit* unit = make(ValueMap{{"target_priority", Value(1)}}, 1);
    layer->addUnitToLayer(unit);
    unit->showAlertPriority();
    unit->showAlertPriority();
    EXPECT_EQ(alerts(unit), 1);
    steps(30);
    unit->showAlertPriority();
    EXPECT_EQ(alerts(unit), 1) << "half the cooldown";
    // With the earlier 30 this makes 61 steps, one more than the 60 that fill a 1 s cooldown, so
    // rounding in the summed step times cannot leave a remainder.
    steps(31);
    EXPECT_LE(unit->getAlertPriorityCooldown(), 0.0f);
    unit->showAlertPriority();
    EXPECT_EQ(alerts(unit), 2);
}

}  // namespace
}  // namespace units_test
