/*
 * Calls `hit()` directly, mostly without flying the bullet, and checks who is hurt, by how much,
 * and which effects and further bullets follow. Hits on a single unit are recorded in `blows`,
 * area hits in `areas`, unit death effects in `deaths` and created probe objects in `made`.
 * Services such as unit search, spawning and tower multipliers are replaced by small callbacks
 * where a test needs them.
 */
#include "BulletTestSupport.h"
#include "game/core/GVStage.h"
#include "game/uikit/GVUtils.h"

namespace bullets_test {
namespace {

class Hits : public BulletTest {
protected:
    // A single-target homing bullet at `from`, aimed at the unit.
    GVBullet* shot(GVUnit* unit, Vec2 from, ValueMap extra = {},
                   GVGameObject* shooter = nullptr) {
        extra["type"] = "self_guided";
        // This makes the hit strike the aimed unit alone. Bullets made without it in the tests
        // below deal an area hit instead.
        extra["towards_unit"] = true;
        if (!extra.count("damage")) extra["damage"] = 10;
        return create(extra, from, GVTarget::createWithObject(unit), shooter);
    }
};

// The bound is strict: 29.9 hits and exactly 30 does not. The distance is measured to the unit's
// hit position, so the bullet is placed relative to that point.
TEST_F(Hits, ReachesTheUnitOnlyWithinThirtyOfItsHitPoint) {
    struct Case {
        float distance;
        bool hits;
    };
    for (const Case& c : {Case{29.9f, true}, Case{30.0f, false}}) {
        blows.clear();
        GVUnit* unit = enemy(Vec2(200, 100));
        GVBullet* bullet = shot(unit, unit->getHitPosition() + Vec2(c.distance, 0));
        bullet->hit();
        EXPECT_EQ(blows.size(), c.hits ? 1u : 0u) << "at " << c.distance;
    }
}

// The bullet sits right on the hit point, so distance cannot be the cause of a miss. Forty seeds
// give the random draw many chances to let one through.
TEST_F(Hits, MissChanceOneAlwaysMisses) {
    GVUnit* unit = enemy(Vec2(200, 100));
    for (int seed = 0; seed < 40; ++seed) {
        GVUtils::seedRandom(seed);
        shot(unit, unit->getHitPosition(), ValueMap{{"miss_chance", Value(1)}})->hit();
    }
    EXPECT_TRUE(blows.empty());
}

// Chance 1 makes the draw certain, so only the unit's flags decide. A spared unit still takes the
// ordinary blow, and a killed one takes none. "plain" merely stands in for a key that sets neither
// flag.
TEST_F(Hits, InstakillSparesBossesAndWarlords) {
    struct Case {
        const char* key;
        bool killed;
    };
    for (const Case& c : {Case{"plain", true}, Case{"is_boss", false}, Case{"is_warlord", false}}) {
        blows.clear();
        deaths.clear();
        GVUnit* unit = enemy(Vec2(200, 100), ValueMap{{c.key, Value(true)}});
        shot(unit, unit->getHitPosition(), ValueMap{{"instakill_chance", Value(1)}})->hit();
        EXPECT_EQ(deaths, c.killed ? std::vector<std::string>{"fx_unit_explode"}
                                   : std::vector<std::string>{})
            << c.key;
        EXPECT_EQ(blows.size(), c.killed ? 0u : 1u) << c.key;
    }
}

// 10 * 1.25 = 12.5 is cut to 12, and 12 * 1.25 = 15. Without the cut in between, 12.5 * 1.25 =
// 15.625 would round to 16, so the 15 also proves the order of the two steps.
TEST_F(Hits, ShooterFactorTruncatesThenTowerMultiplierRounds) {
    GVUnit* unit = enemy(Vec2(200, 100));
    gameplay_test::ProbeObject* shooter = gameplay_test::ProbeObject::make();
    shooter->setDamageFactor(1.25f);
    EXPECT_EQ(shot(unit, Vec2::ZERO, {}, shooter)->getDamageMax(), 12);

    gameplay_test::ProbeObject* tower = gameplay_test::ProbeObject::make();
    shooter->setHolder(tower);
    GVBulletServices::get().holderDamageMultiplier = [tower](GVGameObject* holder) {
        return holder == tower ? 1.25f : 1.0f;
    };
    GVBullet* bullet = shot(unit, unit->getHitPosition(), {}, shooter);
    EXPECT_EQ(bullet->getDamageMin(), 15);
    EXPECT_EQ(bullet->getDamageMax(), 15);
    bullet->hit();
    ASSERT_EQ(blows.size(), 1u);
    EXPECT_EQ(blows[0].amount, 15);
    // The blow is credited to the shooter, even though its tower raised the damage.
    EXPECT_EQ(blows[0].source, shooter);
}

// The bullet is still at the origin when it hits, so the centre must come from its destination.
// Level 2 picks the second radius, 60; levels count from 1.
TEST_F(Hits, AreaBulletHitsAroundItsDestination) {
    GVTarget* target = GVTarget::createWithPosition(Vec2(100, 50), false);
    GVBullet* bullet = create(ValueMap{{"type", Value("self_guided")},
                                       {"damage_area", Value(ValueVector{Value(40), Value(60)})},
                                       {"damage_min", Value(5)},
                                       {"damage_max", Value(9)}},
                              Vec2::ZERO, target, nullptr, 2);
    bullet->hit();
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0].radius, 60) << "the level's entry";
    EXPECT_EQ(areas[0].centre, Vec2(100, 50));
    EXPECT_EQ(areas[0].damageMin, 5);
    EXPECT_EQ(areas[0].damageMax, 9);
    EXPECT_TRUE(areas[0].explodeUnits);
    // The record sets no limit, and -1 is what the area call then receives.
    EXPECT_EQ(areas[0].maxCount, -1);
}

// For a flying target the air effect replaces the ground one and the decal is left out. On the
// ground the effect is made before the decal, and the comparison keeps that order.
TEST_F(Hits, FlyingTargetGetsNoDecalsAndUsesAirEffects) {
    struct Case {
        bool flying;
        std::vector<std::string> made;
    };
    for (const Case& c : {Case{false, {"ground_fx", "decal"}}, Case{true, {"air_fx"}}}) {
        made.clear();
        GVTarget* target = GVTarget::createWithPosition(Vec2(100, 50), c.flying);
        create(ValueMap{{"type", Value("self_guided")},
                        {"hit", Value(probe("ground_fx"))},
                        {"hit_air", Value(probe("air_fx"))},
                        {"decal", Value(probe("decal"))}},
               Vec2::ZERO, target)
            ->hit();
        EXPECT_EQ(made, c.made) << (c.flying ? "flying" : "on the ground");
    }
}

TEST_F(Hits, ADecalWithoutALayerLiesOnTheEntitiesLayer) {
    engine::Node* entities = GVUtils::getLayerByName("entities");
    ASSERT_NE(entities, nullptr);
    // Counted before the bullet is made; the only lasting addition to this layer must be the
    // decal.
    const size_t before = entities->getChildrenCount();
    create(ValueMap{{"type", Value("self_guided")}, {"decal", Value(probe("decal"))}}, Vec2::ZERO,
           GVTarget::createWithPosition(Vec2(100, 50), false))
        ->hit();
    ASSERT_EQ(made, std::vector<std::string>{"decal"});
    EXPECT_EQ(entities->getChildrenCount(), before + 1);
}

// The splash takes its subtype from the unit's blood_type, not from the hit record, which only
// asks for blood with blood_hit. It is placed at the bullet, which here stands on the unit's hit
// point.
TEST_F(Hits, ABloodHitSplashesTheUnitsOwnBloodWhereTheShotLands) {
    GVUnit* unit = enemy(Vec2(200, 100), ValueMap{{"blood_type", Value("green")}});
    ValueMap blood = probe("blood");
    blood["blood_hit"] = true;
    GVBullet* bullet = shot(unit, unit->getHitPosition(), ValueMap{{"hit", Value(blood)}});
    const size_t before = layer->getChildrenCount();
    bullet->hit();
    EXPECT_EQ(made, std::vector<std::string>{"blood"});
    // The size check comes first because the next line takes the newest child to be the splash.
    ASSERT_EQ(layer->getChildrenCount(), before + 1);
    auto* splash = dynamic_cast<GVGameObject*>(layer->getChildren().back());
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->getData()["subtype"].asString(), "green");
    EXPECT_EQ(splash->getPosition(), unit->getHitPosition());
}

// A decal with a unit_type asks the spawn service for a unit at the destination instead of making
// an effect. The bullet then has to record its shooter on whatever unit the service answers.
TEST_F(Hits, AUnitLeftByADecalKnowsTheShooterItCameFrom) {
    gameplay_test::ProbeObject* shooter = gameplay_test::ProbeObject::make();
    GVUnit* placed = enemy(Vec2(300, 300));
    std::string askedType;
    Vec2 askedAt;
    // The callback keeps references to this test's locals, so it may only be called while the test
    // runs.
    GVBulletServices::get().spawnUnit = [&](const std::string& type, int, const std::string&,
                                            const Vec2& at) {
        askedType = type;
        askedAt = at;
        return placed;
    };
    GVTarget* target = GVTarget::createWithPosition(Vec2(100, 50), false);
    create(ValueMap{{"type", Value("self_guided")},
                    {"decal", Value(ValueMap{{"unit_type", Value("imp")}})}},
           Vec2::ZERO, target, shooter)
        ->hit();
    EXPECT_EQ(askedType, "imp");
    EXPECT_EQ(askedAt, Vec2(100, 50));
    EXPECT_EQ(placed->getSpawnedBy(), shooter);
}

// The first hit plus three bounces strike four of the six units. Chance 1 and range 1000, against
// a row only 200 long, leave the maximum as the one thing that can stop the chain.
TEST_F(Hits, BounceChainStopsAfterItsMaximum) {
    std::vector<GVUnit*> units;
    for (int i = 0; i < 6; ++i) units.push_back(enemy(Vec2(100.0f + 40.0f * i, 100)));
    // Offers the units in a fixed order and answers the first the filter accepts. The bullet's own
    // filter must therefore turn down the units already hit, or the chain would go back to the
    // first.
    GVBulletServices::get().findUnit = [&units](int, const std::function<bool(GVUnit*)>& filter) {
        for (GVUnit* unit : units) {
            if (filter(unit)) return GVTarget::createWithObject(unit);
        }
        // The cast gives both returns the same type, which the lambda needs because its return
        // type is deduced.
        return static_cast<GVTarget*>(nullptr);
    };
    const ValueMap bounce{{"max", Value(3)}, {"chance", Value(1)}, {"range_max", Value(1000)}};
    GVBullet* bullet = shot(units[0], units[0]->getHitPosition(),
                            ValueMap{{"bounce", Value(bounce)}});
    std::vector<GVUnit*> struck;
    // Six rounds are more than the four expected, so a chain that runs on shows up as extra units.
    for (int round = 0; round < 6 && bullet; ++round) {
        const size_t before = scene->getGameObjects().size();
        GVUnit* unit = bullet->getTarget()->getObject();
        struck.push_back(unit);
        // Puts each bullet on its target in place of a flight, so that it is within reach when it
        // hits.
        bullet->setPosition(unit->getHitPosition());
        bullet->hit();
        const auto& objects = scene->getGameObjects();
        // A new bullet is added at the end of the scene's list. If the list has not grown, the
        // chain is over and the loop ends.
        bullet = objects.size() > before ? dynamic_cast<GVBullet*>(objects.back()) : nullptr;
        if (bullet) {
            EXPECT_EQ(bullet->getBounceCount(), round + 1);
        }
    }
    EXPECT_EQ(struck, (std::vector<GVUnit*>{units[0], units[1], units[2], units[3]}))
        << "three further bullets, each at a unit not hit before";
}

// The ranges are widths, not radii: 120 is refused although it is below 200. The results fit half
// the ranges, so along x a unit must lie between 25 and 100 from the bullet: 60 does, 20 is too
// near and 120 too far.
TEST_F(Hits, BounceRangeIsARingOfEllipses) {
    GVUnit* first = enemy(Vec2(0, 0));
    GVBullet* bullet = shot(first, first->getHitPosition(),
                            ValueMap{{"bounce", Value(ValueMap{{"chance", Value(1)},
                                                               {"range_min", Value(50)},
                                                               {"range_max", Value(200)}})}});
    // Puts the bullet at the origin so that each case's x is its distance from the bullet.
    bullet->setPosition(Vec2::ZERO);
    struct Case {
        float x;
        bool accepted;
    };
    for (const Case& c : {Case{60, true}, Case{20, false}, Case{120, false}}) {
        EXPECT_EQ(bullet->canBounceTo(enemy(Vec2(c.x, 0))), c.accepted) << c.x;
    }
    EXPECT_FALSE(bullet->canBounceTo(first)) << "the unit it flies at";
}

}  // namespace
}  // namespace bullets_test
