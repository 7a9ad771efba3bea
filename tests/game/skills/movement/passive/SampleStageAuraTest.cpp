// The sample stage played headless with the wave-3 shaman: the grunts
// within its haste aura walk faster, and a grunt that outpaces it loses
// the haste at the next pulse that finds it out of reach.
#include <gtest/gtest.h>

#include "SampleStageFixture.h"
#include "game/units/GVUnit.h"

namespace {

class SampleStageAura : public sample_stage::StageTest {
protected:
    // Without their entrance, so the aura's first pulse finds them in place.
    GVUnit* enemy(const std::string& type, int node) { return StageTest::enemy(type, node, false); }
};

TEST_F(SampleStageAura, GruntsNearTheShamanWalkFasterUntilTheyLeaveItsAura) {
    GVUnit* shaman = enemy("shaman", 30);
    GVUnit* near = enemy("grunt", 31);
    GVUnit* far = enemy("grunt", 8);
    ASSERT_NE(shaman, nullptr);
    ASSERT_NE(near, nullptr);
    ASSERT_NE(far, nullptr);

    // The stage's own speed factor, which the aura multiplies.
    const float plain = far->getSpeedFactor();
    // The first pulse comes once the aura's cooldown has run out.
    for (int i = 0; i < 90 && near->getSpeedFactor() == plain; ++i) frame();
    EXPECT_FLOAT_EQ(near->getSpeedFactor(), plain * 1.5f) << "within the aura";
    EXPECT_FLOAT_EQ(far->getSpeedFactor(), plain) << "out of its reach";
    EXPECT_FLOAT_EQ(shaman->getSpeedFactor(), plain) << "not on itself";

    // The hastened grunt draws away until a pulse finds it out of reach.
    int frames = 0;
    for (; frames < 60 * 20 && near->getSpeedFactor() != plain; ++frames) frame();
    EXPECT_FLOAT_EQ(near->getSpeedFactor(), plain) << "after " << frames << " frames";
    EXPECT_GT(near->getPosition().distance(shaman->getPosition()), 60.0f);
}

}  // namespace
