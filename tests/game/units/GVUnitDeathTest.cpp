// The death sequence: once per death, its event and rewards, the skills'
// veto, the corpse's fade, deferred removal and respawn.
#include "AnimatedUnitSupport.h"
#include "UnitTestSupport.h"

#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "game/objects/GVCommonObject.h"
#include "game/skillcore/GVSkill.h"
#include "game/skillcore/GVSkillFactory.h"

namespace units_test {
namespace {

// Refuses every death it is asked about, whatever the argument. A unit that carries it should stay
// at zero health, with no event and no gold, until something calls die in the form that does not
// ask its skills.
class VetoSkill : public GVSkill {
public:
    bool onDeath(bool) override { return false; }
};

// Each test kills real units in the layer and reads the outcome from three places: the count of
// death events, the gold shown by the gui and the chests among the layer's children. A fresh
// fixture is built for each test, so deathPosts starts at zero each time.
class GVUnitDeathTest : public UnitTest {
protected:
    void SetUp() override {
        UnitTest::SetUp();
        // The callback captures this, so the listener must not outlive the fixture. TearDown takes
        // it out again for that reason.
        deaths = engine::EventListenerCustom::create(
            "gv_event_unit_death", [this](engine::EventCustom*) { ++deathPosts; });
        director->getEventDispatcher()->addEventListenerWithFixedPriority(deaths, 1);
    }
    void TearDown() override {
        // Goes before the base TearDown, while the director is still there to be asked. A listener
        // left behind would count into a destroyed fixture.
        director->getEventDispatcher()->removeEventListener(deaths);
        UnitTest::TearDown();
    }
    // Health and gold are overwritten whatever the caller passes. A hit of 50 therefore kills at
    // once, and one paid death is worth exactly 10 gold.
    GVUnit* victim(ValueMap record = {}) {
        record["health"] = 10;
        record["gold"] = 10;
        GVUnit* unit = make(std::move(record));
        layer->addUnitToLayer(unit);
        return unit;
    }
    // Counts by node name and checks each chest's content on the way. The "3" matches the three
    // gems set by the one test that expects a chest. The check does not stop the loop, so the
    // count is still returned when it fails.
    int chests() const {
        int n = 0;
        for (engine::Node* child : layer->getChildren()) {
            if (child->getName() != "gold_chest") continue;
            ++n;
            EXPECT_EQ(static_cast<GVGameObject*>(child)->getData()["gold"].asString(), "3");
        }
        return n;
    }
    void run(float seconds) {
        // The added half rounds to the nearest frame instead of cutting down: 5.9 s gives 354
        // frames even if the float product lands just under it.
        const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
        for (int i = 0; i < frames; ++i) director->mainLoop(1.0f / 60.0f);
    }

    engine::EventListenerCustom* deaths = nullptr;
    int deathPosts = 0;
};

TEST_F(GVUnitDeathTest, EveryKindOfHitInOneStepPaysOnce) {
    GVUnit* unit = victim();
    // Gems must be set before the killing hit, since the chest is made by the death itself.
    unit->setGems(3);
    int callbacks = 0;
    // Shared by both direct hits and the area strike, so a total of one shows that only the
    // killing hit reports back.
    const auto counted = [&](GVUnit*, int) { ++callbacks; };
    // A bullet, a second bullet in flight, an area strike, a kill-all and
    // an instant kill all land before the corpse goes.
    EXPECT_TRUE(unit->receiveDamage(50, 3, 0, counted, nullptr, 0));
    // The unit is already at zero health, so this hit is refused and its callback stays silent.
    EXPECT_FALSE(unit->receiveDamage(50, 3, 0, counted, nullptr, 0));
    layer->damageUnitsInArea(400, 50, 50, 3, 0, true, Value(), 0, 300, 0, -1, 0, nullptr, false,
                             counted, 1, nullptr, false);
    layer->killUnitsOfArmy(0, false);
    unit->instakill(false, true, nullptr);
    // A direct call on a dead unit must change nothing either. After all of these the totals are
    // still those of one death: one callback, one event, 10 gold and one chest.
    unit->die(true, true, true, true);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(deathPosts, 1);
    EXPECT_EQ(gui->getGold(), 10);
    EXPECT_EQ(chests(), 1);
}

TEST_F(GVUnitDeathTest, NoChestWithoutGems) {
    // Gems are never set here. The event still posts, so the missing chest comes from the gems and
    // not from a missing death.
    victim()->receiveDamage(50, 3, 0, nullptr, nullptr, 0);
    EXPECT_EQ(chests(), 0);
    EXPECT_EQ(deathPosts, 1);
}

TEST_F(GVUnitDeathTest, ASkillVetoStopsTheDeathAtZeroHealth) {
    // The key is needed only while the unit is being built. It is unregistered right after, so
    // other tests cannot meet it, and the unit keeps the skill it was given.
    GVSkillFactory::getInstance()->registerSkill("veto", [] { return new VetoSkill(); });
    GVUnit* unit = victim(gameplay_test::withSkills({ValueMap{{"key", Value("veto")}}}));
    GVSkillFactory::getInstance()->unregisterSkill("veto");
    unit->receiveDamage(50, 3, 0, nullptr, nullptr, 0);
    // 50 damage on 10 health stops at 0 and does not go to -40.
    EXPECT_EQ(unit->getHealth(), 0);
    EXPECT_EQ(deathPosts, 0);
    EXPECT_EQ(gui->getGold(), 0);
    EXPECT_FALSE(unit->isDeathAnnounced());
    // Longer than an ordinary corpse lasts: the default fade is 2.5 s, and the body goes about 0.3
    // s after its fade time.
    run(3.0f);
    EXPECT_EQ(unit->getParent(), layer);  // no corpse fade either
    // The skill may still end the unit without asking.
    unit->die(false, false, false, false);
    // The refused attempt did not use up the one announcement, so this death still posts its
    // event.
    EXPECT_EQ(deathPosts, 1);
}

// What a unit leaves where it falls: each description at the unit's aim
// point plus its offset, mirrored with the unit.
TEST_F(GVUnitDeathTest, DeathEffectsAppearWhereTheUnitFell) {
    const auto effect = [](float dx) {
        return Value(ValueMap{{"center_offset", Value(ValueMap{{"x", Value(dx)}, {"y", Value(5)}})}});
    };
    for (bool flipped : {false, true}) {
        SCOPED_TRACE(flipped ? "flipped" : "facing right");
        GVUnit* unit = victim(ValueMap{{"effects_on_death", Value(ValueVector{effect(10), effect(20)})}});
        // Flipped before the aim point is read and before the death, as both the point and the
        // mirrored offsets may rest on the facing.
        unit->setFlippedX(flipped);
        // Taken while the unit is still alive, so the expected places do not depend on what the
        // death does to it.
        const engine::Vec2 at = unit->getTargetPosition();
        unit->receiveDamage(50, 3, 0, nullptr, nullptr, 0);
        std::vector<engine::Vec2> placed;
        for (engine::Node* child : layer->getChildren()) {
            if (dynamic_cast<GVCommonObject*>(child) != nullptr) placed.push_back(child->getPosition());
        }
        // Only x is mirrored: an offset of (10, 5) becomes (-10, 5) on a flipped unit. The vectors
        // are compared whole, so the effects must also come in the order of the record.
        const float side = flipped ? -1.0f : 1.0f;
        EXPECT_EQ(placed, (std::vector<engine::Vec2>{at + engine::Vec2(10 * side, 5),
                                                      at + engine::Vec2(20 * side, 5)}));
        // Walks a copy, because removeFromParent changes the list of children. Without this
        // clearing, the flipped round would find four effects, two of them from the round before.
        for (engine::Node* child : std::vector<engine::Node*>(layer->getChildren().begin(),
                                                              layer->getChildren().end())) {
            if (dynamic_cast<GVCommonObject*>(child) != nullptr) child->removeFromParent();
        }
    }
}

TEST_F(GVUnitDeathTest, CorpseTurnsRaisableFourSecondsBeforeItsFade) {
    GVUnit* unit = victim(ValueMap{{"fade_time", Value(10.0f)}});
    // Keeps the unit alive after the layer lets go of it, so that the later checks can still read
    // it. The release at the end pairs with this.
    unit->retain();
    unit->die(false, false, false, true);
    // With a fade time of 10 s the corpse turns raisable at 10 - 4 = 6 s. The two runs stop on
    // either side of that, at 5.9 s and 6.1 s.
    run(5.9f);
    EXPECT_FALSE(unit->isRaisable());
    run(0.2f);
    EXPECT_TRUE(unit->isRaisable());
    run(4.15f);  // 10.25 s
    EXPECT_EQ(unit->getParent(), layer);
    // Parent and army list must change together: both still hold the corpse here, and both have
    // dropped it 0.1 s later.
    EXPECT_TRUE(layer->getEnemyLists()[0].contains(unit));
    run(0.1f);  // 10.35 s
    EXPECT_EQ(unit->getParent(), nullptr);
    EXPECT_FALSE(layer->getEnemyLists()[0].contains(unit));
    unit->release();
}

TEST_F(GVUnitDeathTest, NoFadeTimeRemovesWithoutAFade) {
    GVUnit* unit = victim(ValueMap{{"fade_time", Value(0.0f)}});
    unit->retain();
    unit->die(false, false, false, true);
    // Hidden at once, out of the lists a second later.
    EXPECT_FALSE(unit->isVisible());
    // Removal has two stages. The flag is set at once, while the node stays a child of the layer
    // until the delay of about one second is over: still there at 0.9 s, gone at 1.1 s.
    EXPECT_TRUE(unit->isRemoved());
    run(0.9f);
    EXPECT_EQ(unit->getParent(), layer);
    run(0.2f);
    EXPECT_EQ(unit->getParent(), nullptr);
    // It was the only enemy, so its leaving has to empty the enemy side as well.
    EXPECT_FALSE(layer->hasEnemiesLeft());
    unit->release();
}

// A corpse waits in its army list for its fade; the wave list and the
// stage's end count it only while a skill still acts through it.
TEST_F(GVUnitDeathTest, ACorpseCountsAsAliveOnlyWhileItStillActs) {
    // The marks are lambdas without captures, which is what lets them be stored as plain function
    // pointers.
    const struct {
        const char* name;
        void (*mark)(GVUnit*);
        bool counts;
    } cases[] = {
        {"a plain corpse", [](GVUnit*) {}, false},
        {"spawning from its corpse", [](GVUnit* unit) { unit->setSpawningOnDeath(true); }, true},
        {"waiting to respawn", [](GVUnit* unit) { unit->setWaitingForRespawn(true); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GVUnit* unit = victim(ValueMap{{"fade_time", Value(10.0f)}});
        EXPECT_TRUE(layer->hasUnitsAlive());
        unit->die(false, false, false, true);
        // Marked after the death, so the count has to follow the unit's present state and not what
        // held when it died. The long fade keeps the corpse in its list meanwhile.
        c.mark(unit);
        ASSERT_TRUE(layer->getEnemyLists()[0].contains(unit));
        EXPECT_EQ(layer->hasUnitsAlive(), c.counts);
        // Clears the stage for the next case. A corpse that still counts would make hasUnitsAlive
        // true for the plain one too.
        layer->removeUnit(unit);
    }
}

TEST_F(GVUnitDeathTest, RespawnHealsAndAllowsTheNextDeath) {
    GVUnit* unit = victim();
    // Keeps the body, so there is still a unit to respawn.
    unit->setKeepCorpse(true);
    unit->receiveDamage(50, 3, 0, nullptr, nullptr, 0);
    EXPECT_EQ(deathPosts, 1);
    unit->respawn();
    EXPECT_EQ(unit->getHealth(), 10);
    EXPECT_TRUE(unit->isActive());
    // The cleared flag is what lets the second hit count as a new death. That death pays in full
    // again: 10 + 10 = 20 gold.
    EXPECT_FALSE(unit->isDeathAnnounced());
    unit->receiveDamage(50, 3, 0, nullptr, nullptr, 0);
    EXPECT_EQ(deathPosts, 2);
    EXPECT_EQ(gui->getGold(), 20);
}

// Taken out of play for a while: out of the fight, back to its walk (not the
// idle it stood in), its bar hidden; back in play with the bar again.
TEST_F(GVUnitDeathTest, DeactivateTakesTheUnitOutOfPlayOnItsWalk) {
    GVUnit* unit = victim();
    // Starts from idle so that the walk seen after deactivate is a real change.
    unit->runIdleAnimation();
    ASSERT_EQ(unit->getCurrentAnimation(), "idle");
    unit->deactivate(false);
    EXPECT_FALSE(unit->isActive());
    EXPECT_EQ(unit->getCurrentAnimation(), "walk");
    unit->activate();
    EXPECT_TRUE(unit->isActive());
}

TEST_F(GVUnitDeathTest, KillerIsTheSourceOfTheLastHit) {
    GVUnit* unit = victim();
    // Made for the other army. It keeps the helper's default name, which is why the killer is
    // reported as "grunt" and not "archer".
    GVUnit* archer = make(ValueMap{{"health", Value(5)}}, 1);
    // 10 - 3 leaves 7 health, so there is no killer yet and the name stays empty. The hit of 30
    // then kills.
    unit->receiveDamage(3, 3, 0, nullptr, archer, 0);
    EXPECT_EQ(unit->getKillerName(), "");
    unit->receiveDamage(30, 3, 0, nullptr, archer, 0);
    EXPECT_EQ(unit->getKillerName(), "grunt");
}

}  // namespace
}  // namespace units_test

namespace units_test {
namespace {

using GVUnitTransformTest = UnitTest;

TEST_F(GVUnitTransformTest, TheNewUnitTakesThePlaceAndTheChest) {
    loadPaths({level_test::pathRecord(40)});
    // The frog's own gold of 2 differs from the prince's 30, so the result tells whose gold was
    // kept.
    GameSettings::getInstance()->unitsSettings =
        ValueMap{{"frog", Value(ValueMap{{"health", Value(5)}, {"gold", Value(2)}})}};
    GVUnit* prince = walker(ValueMap{{"health", Value(50)}, {"gold", Value(30)}}, 12);
    prince->setGems(4);
    GVUnit* partner = make(ValueMap{{"health", Value(50)}}, 1);
    partner->setPartner(prince);
    prince->setPartner(partner);
    // The same prince is transformed twice. Place, walk type, gems and partner carry over in both
    // rounds, and only the gold follows keepGold.
    for (bool keepGold : {false, true}) {
        GVUnit* frog = prince->transformInto("frog", nullptr, true, keepGold);
        ASSERT_NE(frog, nullptr);
        EXPECT_EQ(frog->getName(), "frog");
        EXPECT_EQ(frog->getNodeIndex(), 12);
        EXPECT_EQ(frog->getWalkType(), GVUnit::WalkPath);
        EXPECT_EQ(frog->getGems(), 4);
        EXPECT_EQ(frog->getGold(), keepGold ? 30 : 2);
        EXPECT_EQ(frog->getPartner(), partner);
        EXPECT_EQ(partner->getPartner(), frog);
        // The transform pointed the partner at the frog. Pointing it back lets the second round
        // start from the same pair.
        partner->setPartner(prince);
    }
}

using GVUnitTransformWhileDyingTest = AnimatedUnitTest;

TEST_F(GVUnitTransformWhileDyingTest, ABodyTurnedDuringItsDeathAnimationStillComesBackInItsTime) {
    // Both records carry this skill, with a delay of one second, so the new body has the means to
    // finish the respawn that the old one began.
    const ValueMap respawn{{"key", Value("respawn")}, {"time", Value(1)}};
    GameSettings::getInstance()->unitsSettings = ValueMap{
        {"veteran", Value(ValueMap{{"health", Value(200)},
                                   {"walk_type", Value(0)},
                                   {"skills", Value(ValueVector{Value(respawn)})}})}};
    GVUnit* soldier = make(ValueMap{{"health", Value(10)},
                                    {"walk_type", Value(0)},
                                    {"animations", animations()},
                                    {"skills", Value(ValueVector{Value(respawn)})}},
                           1);
    layer->addUnitToLayer(soldier);
    soldier->die(true, false, false, true);
    // The case rests on this state. If the animation had already ended, the transform would no
    // longer fall inside it.
    ASSERT_FALSE(soldier->isDeathAnimationFinished()) << "the death still plays";
    GVUnit* veteran = soldier->transformInto("veteran", nullptr, false, false);
    ASSERT_NE(veteran, nullptr);
    layer->addUnitToLayer(veteran);
    // The old body goes while the respawn is still due, so from here on only the veteran can bring
    // it about.
    soldier->remove(false);
    EXPECT_TRUE(veteran->isDead());
    // 1.2 s of fixed steps, a little more than the one second the respawn takes. The veteran
    // begins dead and must then stand up with its own 200 health, not the soldier's 10.
    steps(static_cast<int>(1.2f / GVGameplayScene::FIXED_STEP));
    EXPECT_FALSE(veteran->isDead());
    EXPECT_EQ(veteran->getHealth(), 200);
}

}  // namespace
}  // namespace units_test
