#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TowerShotTestSupport.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "game/core/GVWeak.h"
#include "game/level/GVHolderCache.h"
#include "game/skills/tower/SkillTowerSquadSpawn.h"
#include "game/units/GVSquad.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;
using tower_test::point;

// The fixture's tower beside its long straight path (y 300), with a squad
// skill whose spawn ring has been laid out.
class TowerSquadSpawn : public tower_test::TowerTest {
protected:
    void SetUp() override {
        TowerTest::SetUp();
        GameSettings::getInstance()->unitsSettings["rat"] =
            ValueMap{{"health", Value(30)}, {"speed", Value(60)}};
        // The reach of the tower's holder over the path.
        layer->addHolderCache(GVHolderCache::create(tower->getRangeCenter()));
        layer->computeHolderCaches();
        tower->refreshHolderCache();
        // Where and when each unit joins the tower.
        joinListener = director->getEventDispatcher()->addCustomEventListener(
            "gv_event_unit_added_to_tower", [this](engine::EventCustom* event) {
                auto* unit = static_cast<GVUnit*>(event->getUserData());
                joined.push_back(Joined{unit->getPosition(), clock});
            });
    }
    void TearDown() override {
        director->getEventDispatcher()->removeEventListener(joinListener);
        TowerTest::TearDown();
    }

    // Frames of the Director, counting the time.
    void runFor(float seconds) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += 1.0f / 60.0f) {
            frame();
            clock += 1.0f / 60.0f;
        }
    }

    struct Joined {
        Vec2 at;
        float time;
    };
    std::vector<Joined> joined;
    float clock = 0.0f;
    engine::EventListenerCustom* joinListener = nullptr;

    template <typename Skill>
    ranged_test::Open<Skill>* squadSkill(ValueMap record) {
        record["level"] = 1;
        record["range"] = 300;
        if (!record.count("cooldown")) record["cooldown"] = 5.0f;
        auto* skill = keep(ranged_test::Open<Skill>::make(tower, record));
        skill->addDecoration(0.0f, 0.0f);
        EXPECT_FALSE(skill->getSpawnRingPoints().empty());
        return skill;
    }

    static ValueMap ratRecord() {
        return ValueMap{{"key", Value("mouseketer_rat_spawn")},
                        {"unit", Value("rat")},
                        {"max_units", Value(3)},
                        {"spawn_position_offset",
                         Value(ValueVector{point(0, 0), point(4, 0), point(8, 0)})}};
    }

    // Readies and starts the skill when its start test holds.
    template <typename Skill>
    bool cast(Skill* skill) {
        skill->ready();
        if (!skill->canStart()) return false;
        skill->start();
        return true;
    }

    // The tower's units whose name is `type`, in joining order.
    std::vector<GVUnit*> unitsOf(const std::string& type) const {
        std::vector<GVUnit*> found;
        GVRetainedList<GVUnit> all = tower->getUnits();
        for (GVUnit* unit : all) {
            if (unit->getName() == type) found.push_back(unit);
        }
        return found;
    }

    static void kill(GVUnit* unit) { unit->instakill(false, false, {}); }
};

// One rat alive of three: the refill brings two, 0.1 s and 0.2 s after the
// start, at the squad's rally point plus the next offsets (0, 1, 2, 0 over
// the starts). Rats on their way count: a second start meanwhile brings no
// more.
TEST_F(TowerSquadSpawn, RatsRefillTheSquadOneAfterAnother) {
    auto* skill = squadSkill<SkillTowerMouseketerRatsSpawn>(ratRecord());
    ASSERT_TRUE(cast(skill));
    EXPECT_FALSE(cast(skill)) << "three rats are on their way";
    runFor(0.35f);
    std::vector<GVUnit*> rats = unitsOf("rat");
    ASSERT_EQ(rats.size(), 3u);
    ASSERT_EQ(joined.size(), 3u);
    GVSquad* squad = skill->getSquad();
    ASSERT_NE(squad, nullptr);
    EXPECT_EQ(squad->getName(), "speaker_rat_squad");
    EXPECT_TRUE(squad->isClampedToRange()) << "rallied only inside the tower's range";
    EXPECT_EQ(skill->getSquadUnitCount(), 3);
    EXPECT_EQ(joined[1].at - joined[0].at, Vec2(4, 0));
    EXPECT_EQ(joined[2].at - joined[0].at, Vec2(8, 0));
    EXPECT_FALSE(cast(skill)) << "the squad is full";

    kill(rats[0]);
    kill(rats[1]);
    EXPECT_EQ(skill->getSquadUnitCount(), 1);
    // The player moved the squad to a node of the path.
    const Vec2 rally = level_test::nodePoint(0, 50);
    squad->setRallyPoint(rally);

    joined.clear();
    const float start = clock;
    ASSERT_TRUE(cast(skill));
    EXPECT_FALSE(cast(skill)) << "a cooldown shorter than the spacing never overfills";
    runFor(0.5f);
    ASSERT_EQ(joined.size(), 2u);
    EXPECT_NEAR(joined[0].time - start, 0.1f, 0.02f);
    EXPECT_NEAR(joined[1].time - start, 0.2f, 0.02f);
    EXPECT_EQ(joined[0].at, rally) << "offset 0 again";
    EXPECT_EQ(joined[1].at, rally + Vec2(4, 0));
    EXPECT_EQ(skill->getSquad(), squad);
    EXPECT_EQ(skill->getSquadUnitCount(), 3);
}

// Once the whole squad is lost, the next refill forms a new squad where
// the old one last stood.
TEST_F(TowerSquadSpawn, AWholeSquadLostComesBackWhereItStood) {
    ValueMap record = ratRecord();
    record["max_units"] = 1;
    auto* skill = squadSkill<SkillTowerMouseketerRatsSpawn>(record);
    ASSERT_TRUE(cast(skill));
    runFor(0.15f);
    GVSquad* first = skill->getSquad();
    ASSERT_NE(first, nullptr);
    // Once the first squad is gone its memory may hold the next one: the
    // handle tells them apart where the address cannot.
    GVWeak<GVSquad> firstSquad = first;
    const Vec2 rally = level_test::nodePoint(0, 60);
    first->setRallyPoint(rally);
    skill->canStart();  // notes the rally point, as every tick does
    kill(unitsOf("rat").front());
    EXPECT_EQ(skill->getSquad(), nullptr);
    EXPECT_EQ(skill->getLastRallyPoint(), rally);

    joined.clear();
    ASSERT_TRUE(cast(skill));
    runFor(0.15f);
    ASSERT_NE(skill->getSquad(), nullptr);
    EXPECT_FALSE(firstSquad.is(skill->getSquad()));
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_EQ(joined[0].at, rally + Vec2(4, 0)) << "the offsets go on in turn";
}

// The road closed (no node to stand on): the cast brings no one, and no
// rat is counted as on its way.
TEST_F(TowerSquadSpawn, NoPathNodeMeansNoRat) {
    auto* skill = squadSkill<SkillTowerMouseketerRatsSpawn>(ratRecord());
    layer->getPath(0)->setActive(false);
    ASSERT_TRUE(cast(skill));
    runFor(0.5f);
    EXPECT_TRUE(unitsOf("rat").empty());
    EXPECT_TRUE(cast(skill)) << "nothing is counted as on its way";
}

// The nuclear squad: a projectile per missing unit, none while they fly;
// what lands joins through the tower. A special unit configured: the
// first start sacrifices the weakest once, and the one missing comes back
// by the special projectile; later refills use the plain one.
TEST_F(TowerSquadSpawn, NuclearSpawnSacrificesOnceAndSendsTheSpecialProjectile) {
    const ValueMap record{{"key", Value("nuclear_spawn")},
                          {"max_units", Value(2)},
                          {"shoot_position", point(0, 40)},
                          {"proyectile", Value(ranged_test::arrow({{"kind", Value("plain")}}))},
                          {"special_proyectile", Value(ranged_test::arrow({{"kind", Value("special")}}))}};
    auto* skill = squadSkill<SkillTowerNuclearSpawn>(record);
    const auto kinds = [&] {
        std::vector<std::string> found;
        for (GVBullet* bullet : projectiles()) found.push_back(bullet->getData()["kind"].asString());
        return found;
    };
    ASSERT_TRUE(cast(skill));
    EXPECT_EQ(kinds(), (std::vector<std::string>{"plain", "plain"}));
    EXPECT_FALSE(cast(skill)) << "two projectiles in flight";
    for (GVBullet* bullet : projectiles()) bullet->removeFromParentAndCleanup(true);

    // What the projectiles made joins through the tower.
    std::vector<GVUnit*> blobs;
    for (int health : {30, 10}) {
        GVUnit* unit = GVUnitFactory::getInstance()->createUnit("rat", tower, 1, 0, 0, 1,
                                                                Vec2(400, 300));
        layer->addUnitToLayer(unit);
        unit->setActive(true);
        unit->setHealth(health);
        tower->addUnit(unit);
        blobs.push_back(unit);
    }
    ASSERT_NE(skill->getSquad(), nullptr);
    EXPECT_EQ(skill->getSquad()->getName(), "blob");
    EXPECT_EQ(skill->getSquadUnitCount(), 2);
    EXPECT_FALSE(cast(skill));

    skill->getData()["special_unit"] = ValueMap{{"id", Value("rat_king")}};
    skill->ready();
    ASSERT_TRUE(skill->canStart()) << "the sacrifice restarts the skill at once";
    EXPECT_TRUE(blobs[1]->isDead()) << "the weakest goes";
    EXPECT_FALSE(blobs[0]->isDead());
    EXPECT_EQ(skill->getSquadUnitCount(), 1);
    skill->start();
    EXPECT_EQ(kinds(), (std::vector<std::string>{"special"}));
    EXPECT_FALSE(skill->isSpecialAvailable());
    for (GVBullet* bullet : projectiles()) bullet->removeFromParentAndCleanup(true);

    kill(blobs[0]);
    ASSERT_TRUE(cast(skill)) << "the sacrifice came only once";
    EXPECT_EQ(kinds(), (std::vector<std::string>{"plain", "plain"}));
}

}  // namespace
