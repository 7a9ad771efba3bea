/*
 * Fires bullets of type "ray" at a unit and checks the rhythm, the size and the side effects of
 * their repeated hits. The timing tests go through blowTimes, which moves the ray one fixed step
 * at a time and notes when the fixture's list of blows grows. The other tests drive the ray
 * themselves and read the patient's health, the area hits, the list of objects made or the shape
 * of the beam.
 */
#include "FlightTestSupport.h"
#include "game/bullets/GVBulletRay.h"

namespace bullets_test {
namespace {

using Ray = FlightTest;

ValueMap ray(ValueMap extra) {
    extra["type"] = "ray";
    return extra;
}

// Adds a step-by-step timing of blows to the fixture. The times are returned; whether the ray had
// left by the end is kept in removedAtEnd.
class RayTicks : public Ray {
protected:
    // Flies the ray on an enemy 100 units away for `seconds`, noting the
    // time of every blow.
    std::vector<float> blowTimes(const ValueMap& record, float seconds) {
        GVUnit* unit = enemy(Vec2(100, 0));
        GVBullet* bullet = create(ray(record), Vec2::ZERO, GVTarget::createWithObject(unit));
        // The ASSERT macros return without a value, so they cannot be used in a function that
        // returns a vector. This check records the failure and the next line leaves.
        EXPECT_NE(bullet, nullptr);
        if (bullet == nullptr) return {};
        bullet->retain();
        std::vector<float> times;
        const float dt = GVGameplayScene::FIXED_STEP;
        // The time starts at one step because it names the moment reached after the fly below. The
        // loop ends early once the ray has left.
        for (float t = dt; t < seconds && bullet->isInitialised(); t += dt) {
            const size_t before = blows.size();
            fly(bullet, dt);
            // Several blows within one step give a single entry, so the result counts steps with a
            // blow, not blows.
            if (blows.size() > before) times.push_back(t);
        }
        // This is read before the release, which may free the bullet.
        removedAtEnd = !bullet->isInitialised();
        bullet->release();
        return times;
    }
    bool removedAtEnd = false;
};

TEST_F(RayTicks, PlainRaySplitsItsDamageOverItsDuration) {
    const std::vector<float> times = blowTimes(
        ValueMap{{"duration", Value(2)}, {"hit_time", Value(0.5f)}, {"damage", Value(30)}}, 2.5f);
    // Ticks 0.5 s apart in a ray of 2 s fall at about 0.5, 1.0 and 1.5 s; the moment at 2 s is the
    // ray's end and brings no blow.
    ASSERT_EQ(times.size(), 3u);
    EXPECT_GE(times[0], 0.5f);
    EXPECT_LT(times[0], 0.55f) << "the first tick comes in the first step after the hit time";
    // A blow is only noticed at the end of a step, so the gap between two of them needs a margin.
    EXPECT_NEAR(times[1] - times[0], 0.5f, 0.04f);
    // The three ticks share the record's 30 damage: 30 / 3 = 10 each.
    for (const Blow& blow : blows) EXPECT_EQ(blow.amount, 10);
    EXPECT_TRUE(removedAtEnd) << "the ray ends at 2 s";
}

TEST_F(Ray, HealingCountsTowardsTheShootersLimitedLife) {
    GVUnit* healer = enemy(Vec2(-50, 0),
                           ValueMap{{"skills", Value(ValueVector{Value(ValueMap{
                                                   {"key", Value("lifetime")},
                                                   {"cooldown", Value(100.0f)},
                                                   {"max_healing", Value(10)},
                                                   {"action_time", Value(0.5f)}})})}});
    GVUnit* patient = enemy(Vec2(100, 0));
    patient->setHealth(50);
    GVBullet* bullet = create(ray(ValueMap{{"duration", Value(5)},
                                           {"hit_time", Value(0.1f)},
                                           {"heal_over_time", Value(true)},
                                           {"tick_time", Value(0.2f)},
                                           {"heal_points", Value(5)}}),
                              Vec2::ZERO, GVTarget::createWithObject(patient), healer);
    ASSERT_NE(bullet, nullptr);
    bullet->retain();
    // Flying one step at a time lets the loop stop in the step in which the healer becomes
    // inactive, before a further tick can heal. The 90 steps only keep a failing run from going on
    // forever.
    for (int step = 0; step < 90 && healer->isActive(); ++step) fly(bullet, GVGameplayScene::FIXED_STEP);
    EXPECT_FALSE(healer->isActive()) << "its life ends once it has healed 10";
    // Two ticks of 5 use up the limit of 10, so the health goes from 50 to 60 and no further.
    EXPECT_EQ(patient->getHealth(), 60);
    bullet->release();
}

TEST_F(RayTicks, DamageOnFirstHitTicksOnce) {
    // Ticks every 0.2 s would fit several times into 1 s. With "damage_on_first_hit" there is one
    // blow, and it carries the whole 30 instead of a share.
    const std::vector<float> times = blowTimes(ValueMap{{"duration", Value(1)},
                                                        {"hit_time", Value(0.2f)},
                                                        {"damage", Value(30)},
                                                        {"damage_on_first_hit", Value(true)}},
                                               1.5f);
    ASSERT_EQ(times.size(), 1u);
    EXPECT_GE(times[0], 0.2f);
    EXPECT_LT(times[0], 0.25f);
    EXPECT_EQ(blows[0].amount, 30);
}

TEST_F(RayTicks, UpgradeTicksRaiseTheMultiplierByBlocksUpToTheLastEntry) {
    // "live_forever" stands in for a duration, so the 1.2 s given to blowTimes bound the flight.
    // They leave room for the nine ticks of 0.1 s that are compared.
    blowTimes(ValueMap{{"live_forever", Value(true)},
                       {"damage_over_time", Value(true)},
                       {"tick_time", Value(0.1f)},
                       {"damage", Value(10)},
                       {"upgrade_ticks", Value(3)},
                       {"tick_multiplier", Value(ValueVector{Value(1), Value(1.5f), Value(2)})}},
              1.2f);
    std::vector<int> amounts;
    for (const Blow& blow : blows) amounts.push_back(blow.amount);
    ASSERT_GE(amounts.size(), 9u);
    // How many blows fit into 1.2 s is not the point here, so only the first nine, three blocks of
    // three, are kept.
    amounts.resize(9);
    // Every three ticks the next multiplier applies: 10 x 1 = 10, 10 x 1.5 = 15, 10 x 2 = 20.
    EXPECT_EQ(amounts, (std::vector<int>{10, 10, 10, 15, 15, 15, 20, 20, 20}));
}

// An area ray that waits for its hit time leaves its first-contact decal at
// once, then shows its hit effects and decal with its first area hit, and
// with "hit_first_time" never again.
TEST_F(Ray, AreaRayShowsItsHitEffectsOnceWhenItStarts) {
    GVUnit* unit = enemy(Vec2(100, 0));
    GVBullet* bullet = create(ray(ValueMap{{"duration", Value(1)},
                                           {"hit_time", Value(0.2f)},
                                           {"area_ray", Value(true)},
                                           {"damage_area", Value(40)},
                                           {"damage", Value(5)},
                                           {"hit_first_time", Value(true)},
                                           {"hit", Value(probe("effect"))},
                                           {"decal", Value(probe("decal"))}}),
                              Vec2::ZERO, GVTarget::createWithObject(unit));
    ASSERT_NE(bullet, nullptr);
    made.clear();  // the beam's own objects at the target
    fly(bullet, 0.1f);
    EXPECT_EQ(made, (std::vector<std::string>{"decal"})) << "first contact, before the hit time";
    EXPECT_TRUE(areas.empty());
    // This flight ends at 0.6 s, past several hit times of 0.2 s but within the ray's 1 s, so a
    // repeated effect would show up in the list.
    fly(bullet, 0.5f);
    EXPECT_FALSE(areas.empty());
    // The list was not cleared again: its first entry is the decal of the first contact, the other
    // two come with the first area hit.
    EXPECT_EQ(made, (std::vector<std::string>{"decal", "effect", "decal"}));
}

TEST_F(Ray, StretchesToItsTargetAndDraws) {
    GVUnit* unit = enemy(Vec2(100, 0));
    GVBullet* bullet = create(ray(ValueMap{{"duration", Value(1)}, {"fixed_content_width", Value(4)}}),
                              Vec2::ZERO, GVTarget::createWithObject(unit));
    ASSERT_NE(bullet, nullptr);
    // With the anchor in the middle of the left edge, scaling in x stretches the beam away from
    // its start and leaves the start in place.
    EXPECT_EQ(bullet->getAnchorPoint(), Vec2(0.0f, 0.5f));
    // The beam starts at the origin, so the length of the hit position is the distance to cover.
    // Divided by the fixed width of 4 it gives the scale; a distance of 100 would need 25.
    EXPECT_NEAR(bullet->getScaleX(), unit->getHitPosition().length() / 4.0f, 1e-3f);
    fly(bullet, 0.3f);
    ASSERT_TRUE(bullet->isInitialised());
    // The stretch is taken back, so the draw check runs on the beam at its unscaled width.
    bullet->setScaleX(1.0f);
    EXPECT_TRUE(drawsAtItsPosition(bullet));
}

}  // namespace
}  // namespace bullets_test
