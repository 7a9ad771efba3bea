/*
 * Drives a cluster strike by hand: landings are reported to the skill directly, and the tests then
 * look at the bullets in the top layer and at whether the owner has left the scene. The fixture
 * builds strikes through the factory and holds references, so that skill and owner can still be
 * read after the removal. The primary count is set before the first report because the number of
 * reports to wait for depends on it: primaries plus primaries times amount, as in 3 + 3 * 4 = 15.
 */
#include <cmath>
#include <set>
#include <vector>

#include "SkillTestSupport.h"
#include "game/bullets/GVBullet.h"
#include "game/level/GVStageLayers.h"
#include "game/skillcore/GVSkillClusterStrikeSpread.h"
#include "game/skillcore/GVSkillFactory.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

namespace skill_test {
namespace {

using engine::Value;
using engine::ValueMap;
using engine::Vec2;

// A strike whose secondaries are real bullets in the scene's top layer.
class ClusterTest : public SkillTest {
protected:
    void SetUp() override {
        SkillTest::SetUp();
        owner->retain();  // to look at it after the strike removed it
        top = GVLayerTop::create();
        scene->addChild(top);
        scene->setLayerTop(top);
    }
    void TearDown() override {
        // The scene lets go of the layer before the base fixture takes the scene down. Each retain
        // made in SetUp and in strike() is paired with one release here.
        scene->setLayerTop(nullptr);
        for (GVSkill* made : strikes) made->release();
        owner->release();
        SkillTest::TearDown();
    }

    // Builds a strike through the factory and keeps it until TearDown. The record is a copy, so
    // the key and the default projectile added here do not reach the caller. A test that needs its
    // own projectile passes "proyectile" and that one is kept.
    GVSkillClusterStrikeSpread* strike(ValueMap record, int primaries) {
        record["key"] = "cluster_spread";
        if (!record.count("proyectile")) {
            record["proyectile"] = ValueMap{{"type", Value("self_guided")}, {"step", Value(600)}};
        }
        auto* made = dynamic_cast<GVSkillClusterStrikeSpread*>(
            GVSkillFactory::getInstance()->create(owner, record));
        // The reference covers reads made after the owner has left the scene, such as the received
        // count at the end of a strike.
        made->retain();
        strikes.push_back(made);
        made->setPrimaryCount(primaries);
        return made;
    }
    // The aim records of the bullets in the top layer not reported yet.
    std::vector<GVTarget*> secondaries() {
        // A bullet stays in the layer after its landing is reported by hand, so the reported set
        // is what separates the landed ones from those still out. Children that are not bullets
        // are skipped.
        std::vector<GVTarget*> records;
        for (engine::Node* child : scene->getStageLayer("top")->getChildren()) {
            auto* bullet = dynamic_cast<GVBullet*>(child);
            if (bullet && !reported.count(bullet->getTarget()))
                records.push_back(bullet->getTarget());
        }
        return records;
    }
    size_t bulletCount() { return scene->getStageLayer("top")->getChildren().size(); }
    // Lands the first unreported secondary by handing its own aim record back to the strike. At
    // least one must still be out, since front() on an empty vector is undefined.
    void reportSecondary(GVSkillClusterStrikeSpread* s) {
        GVTarget* record = secondaries().front();
        reported.insert(record);
        s->receiveProyectil(record);
    }
    // A primary needs no bullet here: a target record at the landing point is enough for the
    // strike to count it and burst there.
    static void reportPrimary(GVSkillClusterStrikeSpread* s, Vec2 at = Vec2(50, 60)) {
        s->receiveProyectil(GVTarget::createWithPosition(at, false));
    }
    // Relies on the reference taken in SetUp, without which the removal could destroy the owner
    // before this reads it.
    bool ownerRemoved() const { return owner->getParent() == nullptr; }

    GVLayerTop* top = nullptr;
    std::vector<GVSkill*> strikes;
    std::set<GVTarget*> reported;
};

TEST_F(ClusterTest, PrimariesBurstAndTheLastLandingRemovesTheOwner) {
    GVSkillClusterStrikeSpread* s = strike({{"amount", Value(4)}, {"ratio", Value(10)}}, 3);
    for (int i = 1; i <= 3; ++i) {
        reportPrimary(s, Vec2(100.0f * i, 40));
        EXPECT_EQ(bulletCount(), size_t(4 * i));
        EXPECT_EQ(s->getSpreadCentre(), Vec2(100.0f * i, 40));
    }
    // Reports 4 to 14 land eleven of the twelve secondaries, so the count stands at 14 of 15 and
    // the owner must still be there.
    for (int report = 4; report < 15; ++report) reportSecondary(s);
    EXPECT_FALSE(ownerRemoved()) << "one secondary is still out";
    reportSecondary(s);
    EXPECT_EQ(s->getReceivedCount(), 15);
    EXPECT_TRUE(ownerRemoved());
}

// Reports are counted, not told apart: a secondary landing before the last
// primary bursts where it landed, and the late primary bursts nothing.
TEST_F(ClusterTest, TheFirstReportsBurstWhicheverProjectileMadeThem) {
    GVSkillClusterStrikeSpread* s = strike({{"amount", Value(2)}, {"ratio", Value(10)}}, 2);
    reportPrimary(s);
    GVTarget* early = secondaries().front();
    reported.insert(early);
    s->receiveProyectil(early);
    EXPECT_EQ(s->getSpreadCentre(), early->getHitPosition());
    EXPECT_EQ(bulletCount(), 4u);
    reportPrimary(s, Vec2(300, 300));
    EXPECT_EQ(bulletCount(), 4u) << "a third report bursts nothing";
    EXPECT_NE(s->getSpreadCentre(), Vec2(300, 300));
    // Three reports are in and three of the four secondaries are out. These two make five, and the
    // one after them makes six, which is 2 + 2 * 2.
    for (int i = 0; i < 2; ++i) reportSecondary(s);
    EXPECT_FALSE(ownerRemoved());
    reportSecondary(s);
    EXPECT_TRUE(ownerRemoved()) << "six reports: two primaries and four secondaries";
}

// With no secondaries to wait for, the primaries alone complete the count. A primary count of 0 is
// already complete at the first report, and a dummy bursts nothing although its record has an
// amount.
TEST_F(ClusterTest, OwnerGoesWhenTheCountIsCompleteWithoutBursts) {
    const struct {
        const char* what;
        ValueMap record;
        int primaries;
        int removedAtReport;
    } cases[] = {
        {"no amount", {}, 2, 2},
        {"primary count never set", {{"amount", Value(3)}}, 0, 1},
        {"dummy", {{"amount", Value(3)}, {"dummy", Value(true)}}, 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case ended with the owner removed, so it goes back into the scene before
        // the next strike is built.
        if (owner->getParent() == nullptr) scene->addChild(owner);
        GVSkillClusterStrikeSpread* s = strike(c.record, c.primaries);
        for (int report = 1; report < c.removedAtReport; ++report) reportPrimary(s);
        EXPECT_FALSE(ownerRemoved());
        reportPrimary(s);
        EXPECT_TRUE(ownerRemoved());
        EXPECT_EQ(bulletCount(), 0u);
    }
}

TEST_F(ClusterTest, SecondariesThatNeverLandTimeOut) {
    GVSkillClusterStrikeSpread* s = strike({{"amount", Value(2)}, {"ratio", Value(10)}}, 1);
    reportPrimary(s);
    EXPECT_EQ(bulletCount(), 2u);
    // Stops 0.2 seconds short of the timeout, then runs 0.4 more to end 0.2 past it, so the result
    // does not hang on the exact frame that crosses the limit.
    runFor(GVSkillClusterStrikeSpread::kLandingTimeout - 0.2f);
    EXPECT_FALSE(ownerRemoved());
    runFor(0.4f);
    EXPECT_TRUE(ownerRemoved());
}

// The step is 360 / amount cut to whole degrees: 360 / 7 = 51.43 gives 51. Seven points then span
// 6 * 51 = 306 degrees, and the gap back to the first is 54.
TEST_F(ClusterTest, BurstPointsWalkAnEllipseInWholeDegrees) {
    const struct {
        int amount;
        int step;
    } cases[] = {{4, 90}, {7, 51}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        GVSkillClusterStrikeSpread* s =
            strike({{"amount", Value(c.amount)}, {"ratio", Value(10)}}, 1);
        // Seeding twice with the same number lets the test draw the start angle that
        // computeSpreadTargets will draw. The strike is built before the seeding, so anything
        // drawn during its creation cannot shift the sequence.
        GVUtils::seedRandom(11);
        const int start = static_cast<int>(GVUtils::randomUnit() * 360.0f);
        GVUtils::seedRandom(11);
        const std::vector<GVTarget*> points = s->computeSpreadTargets();
        ASSERT_EQ(points.size(), size_t(c.amount));
        for (int k = 0; k < c.amount; ++k) {
            // 20 wide and 14 high; angle 0 at the bottom, 90 at the right.
            const double radians = (start + k * c.step - 90) * M_PI / 180.0;
            // No landing was reported, so the points lie around (0, 0). With a start of 0, the
            // first is at -90 degrees, which is (0, -7).
            const Vec2 point = points[size_t(k)]->getPosition();
            EXPECT_NEAR(point.x, 10.0 * std::cos(radians), 1e-3) << k;
            EXPECT_NEAR(point.y, 7.0 * std::sin(radians), 1e-3) << k;
        }
    }
}

// Damage from the item replaces the projectile's own damage keys as a group instead of merging
// with them. With only damage_min 3 in the item, the projectile's damage 7 disappears and
// damage_max becomes 0, not the old 9.
TEST_F(ClusterTest, ItemStatsDecideTheSecondariesDamage) {
    const ValueMap ownDamage{{"type", Value("self_guided")},
                             {"step", Value(600)},
                             {"damage", Value(7)},
                             {"damage_min", Value(5)},
                             {"damage_max", Value(9)}};
    const struct {
        const char* what;
        ValueMap itemProjectile;
        ValueMap expected;
    } cases[] = {
        {"fixed damage", {{"damage", Value(50)}}, {{"damage", Value(50)}}},
        {"a range, and heal points",
         {{"damage_min", Value(3)}, {"heal_points", Value(4)}},
         {{"damage_min", Value(3)}, {"damage_max", Value(0)}, {"heal_points", Value(4)}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (owner->getParent() == nullptr) scene->addChild(owner);
        // Five primaries keep one report far from completing the count, so the owner is not
        // removed while the record is examined.
        GVSkillClusterStrikeSpread* s = strike(
            {{"amount", Value(2)}, {"ratio", Value(10)}, {"proyectile", Value(ownDamage)}}, 5);
        const ValueMap items{{"proyectile", Value(c.itemProjectile)}};
        s->setCustomData(ValueMap{{"items", Value(items)}});
        reportPrimary(s);
        const ValueMap& projectile = s->getData().at("proyectile").asValueMap();
        for (const char* key : {"damage", "damage_min", "damage_max", "heal_points"}) {
            const auto wanted = c.expected.find(key);
            if (wanted == c.expected.end()) {
                EXPECT_EQ(projectile.count(key), 0u) << key;
            } else {
                ASSERT_EQ(projectile.count(key), 1u) << key;
                EXPECT_EQ(projectile.at(key).asInt(), wanted->second.asInt()) << key;
            }
        }
        EXPECT_EQ(projectile.at("stats_data").asValueMap().count("proyectile"), 1u);
        // Bullets and owner are cleared away so that the next case starts from an empty layer.
        scene->getStageLayer("top")->removeAllChildren();
        owner->removeFromParent();
    }
}

}  // namespace
}  // namespace skill_test
