/*
 * Exercises how modifiers attach to units, age, show effects and leave, chiefly through a counting
 * probe registered with the modifier factory. The fixture's hooks record damage, spawns, sounds
 * and walking orders instead of carrying them out, so tests read results from its fields or from
 * the unit's data. Descriptions go in through the factory, time then passes by stepping the
 * target's modifiers, and effect actions run separately on the director's scheduler. The freeze
 * test also draws the unit and compares pixels.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RendererTestSupport.h"
#include "UnitTestSupport.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "game/modifiers/GVModifier.h"
#include "game/modifiers/GVModifierFactory.h"
#include "game/modifiers/GVModifierHooks.h"
#include "engine/base/Scheduler.h"
#include "game/uikit/GVUtils.h"
#include "system/foundation/SourceTree.h"

namespace {

using namespace units_test;

// Counts its updates; registered under "probe".
class ProbeModifier : public GVModifier {
public:
    // Rises only for updates the base class lets through: a modifier that is marked dummy, or
    // whose time runs out in its first step, stays at 0.
    void update() override { ++updates; }
    int updates = 0;
};

// The factory entry and the hooks are global, and several hook lambdas capture this fixture.
// Tear-down therefore has to replace them while the fixture still exists, or a modifier in a later
// test would call into a destroyed object.
class ModifierTest : public UnitTest {
protected:
    void SetUp() override {
        UnitTest::SetUp();
        GVModifierFactory::getInstance()->registerModifier(
            "probe", [](GVGameObject* t, ValueMap d, GVGameObject* s) {
                return createBasicInstance<ProbeModifier>(t, std::move(d), s);
            });
        GVModifierHooks hooks;
        hooks.receiveDamage = [this](GVUnit*, int amount, int type, int, GVGameObject*, int) {
            blows.push_back({amount, type});
            return true;
        };
        hooks.damageArea = [this](GVUnit*, const ValueMap&, int) { ++areaDamages; };
        hooks.spawnOnDeath = [this](GVUnit*, const ValueMap&, int) { ++spawns; };
        hooks.playSound = [this](const std::string&) { return nextSoundId++; };
        hooks.stopSound = [this](int id) { stopped.push_back(id); };
        hooks.setWalkState = [](GVUnit* u, int kind, int direction, int block) {
            u->getData()["walk_state"] = ValueVector{Value(kind), Value(direction), Value(block)};
        };
        hooks.setCostsLives = [](GVUnit* u, bool costs) { u->getData()["costs_lives"] = costs; };
        GVModifierHooks::install(hooks);
    }
    void TearDown() override {
        GVModifierHooks::install({});
        GVModifierFactory::getInstance()->unregisterModifier("probe");
        UnitTest::TearDown();
    }
    // Takes army before flags, whereas the factory takes flags before army, so the two change
    // places in the call. The result says whether the rest of a vector may go on, not whether this
    // modifier attached; for that a test has to look at the unit.
    bool apply(GVGameObject* target, ValueMap d, int level = 1, int army = 2, int flags = 0) {
        return GVModifierFactory::getInstance()->applyModifier(target, std::move(d), level, flags,
                                                                army, nullptr);
    }
    // Looks the probe up by id because applying yields only a bool. apply receives a copy of the
    // map, so the id is still here for the lookup. A second call with the same id would refresh
    // the older probe and return it, so tests that put several probes on one unit give them
    // distinct ids.
    ProbeModifier* probeOn(GVGameObject* target, ValueMap d) {
        d["key"] = "probe";
        if (d.count("id") == 0) d["id"] = "p";
        apply(target, d);
        return static_cast<ProbeModifier*>(target->getModifierById(d["id"].asString(), true));
    }
    void stepAll(GVGameObject* target, int count, float dt = GVGameplayScene::FIXED_STEP) {
        target->setDeltaTime(dt);
        for (int i = 0; i < count; ++i) target->updateModifiers();
    }

    std::vector<std::pair<int, int>> blows;
    int areaDamages = 0;
    int spawns = 0;
    int nextSoundId = 7;
    std::vector<int> stopped;
};

ValueMap probe(ValueMap extra = {}) {
    extra["key"] = "probe";
    return extra;
}

// --- Application rules ---

TEST_F(ModifierTest, ApplicationRules) {
    // result and attached are separate because a modifier can be left off while its vector goes
    // on: a stun on a boss returns true yet leaves nothing on the unit.
    struct Case {
        const char* name;
        ValueMap unit;
        ValueMap description;
        int army;
        bool result;    // false: the rest of a vector stops
        bool attached;
        std::function<void(GVUnit*)> prepare;
    };
    // Seven rows are refused with false, two (stun on boss, custom fill missing) are skipped with
    // true, and three attach. The unit counts as a "grunt", so excluding grunts turns the probe
    // away, and so does admitting only orcs.
    const Case cases[] = {
        {"immune", {{"is_modifier_immune", Value(true)}}, probe(), 2, false, false, nullptr},
        {"inactive", {}, probe(), 2, false, false, [](GVUnit* u) { u->setActive(false); }},
        {"inactive forced", {}, probe({{"force_on_inactive", Value(true)}}), 2, true, true,
         [](GVUnit* u) { u->setActive(false); }},
        {"dead", {{"health", Value(0)}}, probe(), 2, false, false, nullptr},
        {"boss excluded", {{"is_boss", Value(true)}}, probe({{"exclude_boss", Value(true)}}), 2,
         false, false, nullptr},
        {"stun on boss", {{"is_boss", Value(true)}}, ValueMap{{"key", Value("stun")}}, 2, true,
         false, nullptr},
        {"excluded type", {}, probe({{"excludes_targets", Value(ValueVector{Value("grunt")})}}), 2,
         false, false, nullptr},
        {"not included", {}, probe({{"includes_targets", Value(ValueVector{Value("orc")})}}), 2,
         false, false, nullptr},
        {"target army 2 from army 0", {}, probe({{"target_army", Value(2)}}), 0, false, false, nullptr},
        {"target army 2 from no army", {}, probe({{"target_army", Value(2)}}), 2, true, true, nullptr},
        {"custom fill missing", {}, probe({{"custom_fills", Value(ValueMap{{"wet", Value(true)}})}}),
         2, true, false, nullptr},
        {"custom fill held", {}, probe({{"custom_fills", Value(ValueMap{{"wet", Value(true)}})}}), 2,
         true, true, [](GVUnit* u) { u->setStateValue("wet", 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ValueMap record = c.unit;
        // Health is filled in only where a row gives none, so the dead row keeps its 0.
        if (record.count("health") == 0) record["health"] = 100;
        GVUnit* unit = make(record);
        if (c.prepare) c.prepare(unit);
        EXPECT_EQ(apply(unit, c.description, 1, c.army), c.result);
        EXPECT_EQ(unit->getModifiers().size(), c.attached ? 1u : 0u);
        unit->removeAllModifiers();
    }
}

// An unmet armour condition skips the modifier but still returns true. With a limit of 30, greater
// refuses 30 and takes 31, while less takes 30 and refuses 31. A limit of 0 counts as a real limit
// and must not be read as an absent one.
TEST_F(ModifierTest, ArmourConditions) {
    struct Case {
        const char* name;
        ValueMap armour;
        int armourValue;
        bool attached;
    };
    const Case cases[] = {
        {"greater is strict", {{"greater", Value(30)}}, 30, false},
        {"greater above", {{"greater", Value(30)}}, 31, true},
        {"less admits equal", {{"less", Value(30)}}, 30, true},
        {"less above", {{"less", Value(30)}}, 31, false},
        {"equal", {{"equal", Value(0)}}, 0, true},
        {"not equal", {{"equal", Value(0)}}, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVUnit* unit = make({{"health", Value(100)}, {"armor", Value(c.armourValue)}});
        EXPECT_TRUE(apply(unit, probe({{"unit_conditions",
                                        Value(ValueMap{{"armor", Value(c.armour)}})}})));
        EXPECT_EQ(unit->getModifiers().size(), c.attached ? 1u : 0u);
        unit->removeAllModifiers();
    }
}

// Each seed is used twice: the first draw shows the roll, and reseeding makes the application draw
// the same number. That works only while the chance check is the first random draw made in
// applying; an earlier draw would shift the sequence. The bound is inclusive, so a roll of exactly
// 0.5 attaches the probe.
TEST_F(ModifierTest, ChanceAppliesOnFiftyOneOfAHundredRolls) {
    GVUnit* unit = make({{"health", Value(100)}});
    int applied = 0;
    for (uint32_t seed = 0; seed < 2000; ++seed) {
        GVUtils::seedRandom(seed);
        const float roll = GVUtils::randomUnit();
        GVUtils::seedRandom(seed);
        apply(unit, probe({{"chance", Value(0.5f)}}));
        const bool on = unit->hasModifierWithId("probe");
        EXPECT_EQ(on, roll <= 0.5f) << roll;
        applied += on;
        unit->removeAllModifiers();
    }
    EXPECT_GT(applied, 0);
}

// Applying an id that is already present changes the existing probe instead of adding another, so
// the pointer taken once serves throughout. The duration list is picked by level, counted from 1:
// 2.0 at level 1 and 3.0 at level 2.
TEST_F(ModifierTest, DuplicatesRefreshRaiseOrKeepAndAreCounted) {
    GVUnit* unit = make({{"health", Value(100)}});
    const ValueMap d = probe({{"id", Value("s")}, {"duration", Value(ValueVector{Value(2.0f), Value(3.0f)})}});
    apply(unit, d, 1);
    ProbeModifier* first = static_cast<ProbeModifier*>(unit->getModifierById("s", true));
    stepAll(unit, 30);
    apply(unit, d, 1);
    EXPECT_FLOAT_EQ(first->getRemaining(), 2.0f) << "same level restarts the duration";
    apply(unit, d, 2);
    EXPECT_EQ(first->getLevel(), 2);
    EXPECT_FLOAT_EQ(first->getRemaining(), 3.0f);
    stepAll(unit, 30);
    const float left = first->getRemaining();
    apply(unit, d, 1);
    EXPECT_EQ(first->getLevel(), 2) << "a lower level leaves it";
    EXPECT_FLOAT_EQ(first->getRemaining(), left);
    EXPECT_EQ(unit->countModifiersWithId("s"), 1);

    // Up to three copies may coexist. The list offers four, so the fourth is refused with false
    // and the entry behind it is not tried.
    ValueMap many = probe({{"id", Value("m")}, {"allow_duplicates", Value(true)},
                           {"duplicates_number", Value(3)}});
    const ValueVector list{Value(many), Value(many), Value(many), Value(many), Value(probe({{"id", Value("after")}}))};
    GVModifierFactory::getInstance()->applyModifiers(unit, Value(list), 1, 0, 2, nullptr);
    EXPECT_EQ(unit->countModifiersWithId("m"), 3);
    EXPECT_FALSE(unit->hasModifierWithId("after")) << "the refusal ends the vector";
}

// --- Lifetimes ---

TEST_F(ModifierTest, Lifetimes) {
    GVUnit* unit = make({{"health", Value(100)}});
    // The level in the description wins over the level 1 that apply passes, so the second
    // duration, 3.0, is taken.
    ProbeModifier* levelled = probeOn(unit, {{"id", Value("a")}, {"level", Value(2)},
                                             {"duration", Value(ValueVector{Value(2.0f), Value(3.0f), Value(4.0f)})}});
    EXPECT_FLOAT_EQ(levelled->getRemaining(), 3.0f);
    ProbeModifier* endless = probeOn(unit, {{"id", Value("b")}});
    ProbeModifier* dummy = probeOn(unit, {{"id", Value("d")}, {"dummy", Value(true)}, {"duration", Value(0.1f)}});
    ProbeModifier* brief = probeOn(unit, {{"id", Value("c")}, {"duration", Value(0.001f)}});
    brief->retain();
    stepAll(unit, 1);
    EXPECT_EQ(brief->updates, 0);
    EXPECT_TRUE(brief->isRemoved());
    brief->release();
    // Together with the first step this makes 1 + 185 = 186 steps, a little over 3 s: enough to
    // end the levelled probe, while the endless one has counted an update for every step.
    stepAll(unit, 60 * 3 + 5);
    EXPECT_FALSE(unit->hasModifierWithId("a"));
    EXPECT_TRUE(unit->hasModifierWithId("b"));
    EXPECT_EQ(endless->updates, 60 * 3 + 6);
    EXPECT_TRUE(unit->hasModifierWithId("d"));
    EXPECT_EQ(dummy->updates, 0);
}

// A second remove must do nothing, or the area damage and the spawn on death would each run twice.
// The probe is retained so that the second call still has a live object to act on.
TEST_F(ModifierTest, RemoveRunsOnceAndAStoppedEndRemoves) {
    GVUnit* unit = make({{"health", Value(100)}});
    ValueMap death{{"area_damage", Value(ValueMap{{"damage", Value(10)}})},
                   {"spawn", Value(ValueMap{{"type", Value("imp")}})}};
    ProbeModifier* m = probeOn(unit, {{"on_unit_death", Value(death)}});
    m->retain();
    unit->getData()["health"] = 0;
    unit->readStats();
    ASSERT_TRUE(unit->isDead());
    m->remove();
    m->remove();
    EXPECT_EQ(areaDamages, 1);
    EXPECT_EQ(spawns, 1);
    m->release();

    GVUnit* other = make({{"health", Value(100)}});
    ProbeModifier* dummy = probeOn(other, {{"dummy", Value(true)}});
    // A dummy receives no updates that could finish an ending, so customRemove has to detach it at
    // once.
    dummy->customRemove();
    EXPECT_TRUE(other->getModifiers().empty()) << "not left ending for ever";
}

// --- Effects ---

TEST_F(ModifierTest, EffectsScaleReplaceAndFollow) {
    const ValueMap effect{{"scaleX", Value(1.0f)}};
    // The unit's modifier_size sets the scale of an effect: 0 shrinks it to 0.7, 1 leaves it alone
    // and 2 doubles it.
    for (const auto& [size, factor] : std::vector<std::pair<int, float>>{{0, 0.7f}, {1, 1.0f}, {2, 2.0f}}) {
        GVUnit* unit = make({{"health", Value(100)}, {"modifier_size", Value(size)}});
        ProbeModifier* m = probeOn(unit, {{"effects", Value(ValueVector{Value(ValueMap{})})}});
        ASSERT_EQ(m->getEffects().size(), 1u);
        EXPECT_FLOAT_EQ(m->getEffects()[0]->getScaleX(), factor) << size;
    }
    GVUnit* big = make({{"health", Value(100)}, {"modifier_size", Value(2)}});
    // The entry for size 2 takes the place of the whole effect record and is not merged into it.
    // Only z is left, so the effect hangs on the unit itself and there is no follower.
    const ValueMap sized{{"layer", Value("entities")},
                         {"effect_to_size", Value(ValueMap{{"2", Value(ValueMap{{"z", Value(4)}})}})}};
    ProbeModifier* m = probeOn(big, {{"effects", Value(ValueVector{Value(sized)})}});
    ASSERT_EQ(m->getEffects().size(), 1u);
    EXPECT_TRUE(m->getFollowers().empty()) << "the outer \"layer\" no longer applies";
    EXPECT_EQ(m->getEffects()[0]->getParent(), big);

    GVUnit* walker = make({{"health", Value(100)}});
    layer->addChild(walker);
    const ValueMap follows{{"layer", Value("entities")}};
    const ValueMap stays{{"layer", Value("entities")}, {"move_position", Value(false)}};
    ProbeModifier* f = probeOn(walker, {{"effects", Value(ValueVector{Value(follows), Value(stays)})}});
    ASSERT_EQ(f->getFollowers().size(), 2u);
    walker->setPosition(Vec2(40, 50));
    stepAll(walker, 1);
    EXPECT_EQ(f->getFollowers()[0]->getPosition(), walker->getTargetPosition());
    EXPECT_NE(f->getFollowers()[1]->getPosition(), walker->getTargetPosition());
}

TEST_F(ModifierTest, AnEffectAtTheCentreStandsOnItsTargetsModifierPoint) {
    GVUnit* unit = make({{"health", Value(100)},
                         {"modifier_position", Value(ValueMap{{"x", Value(3)}, {"y", Value(20)}})}});
    layer->addChild(unit);
    unit->setPosition(Vec2(200, 300));
    // This point is in the unit's own space. An effect that is a child of the unit uses it
    // directly, while one in a layer needs it converted, or the unit's position of (200, 300)
    // would be lost.
    const Vec2 local = unit->getModifierPoint();
    struct Case {
        const char* name;
        ValueMap effect;
        Vec2 expected;
    } cases[] = {
        {"carried by the unit", {}, local},
        {"in a layer", {{"layer", Value("entities")}}, unit->convertToWorldSpace(local)},
    };
    for (const Case& c : cases) {
        ProbeModifier* m = probeOn(unit, {{"id", Value(c.name)}, {"effects", Value(ValueVector{Value(c.effect)})}});
        ASSERT_EQ(m->getEffects().size(), 1u) << c.name;
        EXPECT_EQ(m->getEffects()[0]->getPosition(), c.expected) << c.name;
    }
}

TEST_F(ModifierTest, EffectsTurnWithTheirUnitWhenTheModifierAsks) {
    GVUnit* unit = make({{"health", Value(100)}});
    // The offset is mirrored with the unit: -12 when flipped and 12 after turning back. Without
    // can_flip_fx the effect keeps the x it was created with, which is why that value is read
    // before the first flip.
    const ValueMap effect{{"x_on_flipped", Value(12)}};
    ProbeModifier* turning = probeOn(unit, {{"id", Value("a")}, {"can_flip_fx", Value(true)},
                                            {"effects", Value(ValueVector{Value(effect)})}});
    ProbeModifier* fixed = probeOn(unit, {{"id", Value("b")}, {"effects", Value(ValueVector{Value(effect)})}});
    ASSERT_EQ(turning->getEffects().size(), 1u);
    ASSERT_EQ(fixed->getEffects().size(), 1u);
    const float fixedX = fixed->getEffects()[0]->getPositionX();

    unit->setFlippedX(true);
    EXPECT_FLOAT_EQ(turning->getEffects()[0]->getPositionX(), -12.0f);
    EXPECT_FLOAT_EQ(fixed->getEffects()[0]->getPositionX(), fixedX);
    unit->setFlippedX(false);
    EXPECT_FLOAT_EQ(turning->getEffects()[0]->getPositionX(), 12.0f);
}

// Ending has two stages: a modifier step uses up the 0.01 s duration and begins the ending, then
// the scheduler runs the fades. The 0.2 s tick completes the 0.1 s fade but not the 0.5 s one, and
// that first completion removes the modifier, dropping both effects and stopping both sounds.
TEST_F(ModifierTest, FirstEndAnimationRemovesAndLoopSoundsAllStop) {
    // In the layer, so the effects' actions run with the scheduler.
    GVUnit* unit = make({{"health", Value(100)}});
    layer->addChild(unit);
    const ValueMap a{{"fade_out", Value(0.1f)}, {"sound_loop", Value(ValueMap{{"id", Value("x")}})},
                     {"animation_loop", Value("none")}};
    const ValueMap b{{"fade_out", Value(0.5f)}, {"sound_loop", Value(ValueMap{{"id", Value("y")}})},
                     {"animation_loop", Value("none")}};
    ProbeModifier* m = probeOn(unit, {{"duration", Value(0.01f)}, {"effects", Value(ValueVector{Value(a), Value(b)})}});
    m->retain();
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    scheduler->update(0.0f);
    EXPECT_EQ(m->getLoopSoundIds(), (std::vector<int>{7, 8})) << "each effect started its loop";
    stepAll(unit, 1);
    EXPECT_TRUE(m->isEnding());
    EXPECT_TRUE(unit->hasModifierWithId("p"));
    // The fades start on the first tick and run on the next ones.
    scheduler->update(0.0f);
    scheduler->update(0.2f);
    EXPECT_FALSE(unit->hasModifierWithId("p")) << "removed when the first end sequence finished";
    EXPECT_TRUE(m->getEffects().empty()) << "the slower fade is cut short";
    EXPECT_EQ(stopped, (std::vector<int>{7, 8}));
    m->release();
}

// --- Freeze tint ---

// A 4 x 4 unit body of one colour drawn at the middle of a 32-pixel canvas:
// the pixel at its centre. The renderer draws into the drawable again
// afterwards, as the scene's frames expect.
render_test::Pixel drawnBody(GVUnit* unit) {
    render_test::Pixel pixel;
    {
        // The canvas lives only in this block. The pixel is copied out, the GPU is waited for and
        // the render target is set back before the canvas is destroyed, so nothing still draws
        // into it.
        render_test::Canvas canvas(32, 32);
        unit->setPosition(16, 16);
        pixel = canvas.at(canvas.frame(unit), 16, 16);
        render_test::waitForGpu();
        render_test::renderer()->setRenderTarget(engine::RenderTargetFlag::COLOR, nullptr,
                                                 nullptr, nullptr);
    }
    return pixel;
}

TEST_F(ModifierTest, FreezeShaderTintsTheUnitPaleBlueUntilRemoved) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::vector<std::string> savedPaths = files->getSearchPaths();
    files->addSearchPath(fnd::sourceTreePath() + "/bundle/");
    struct Case {
        const char* name;
        uint8_t grey;
        // The unit's own colour keeps a weight of 0.35. For white that is about 89 in each
        // channel, so in the red value of 180 the other 91 come from the ice blue.
        render_test::Pixel frozen;  // mix(colour, ice blue by brightness, 0.65)
    };
    const Case cases[] = {
        {"white", 255, {180, 222, 255, 255}},
        {"grey", 128, {109, 138, 161, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Texture2D* texture =
            render_test::makeTexture(1, 1, {c.grey, c.grey, c.grey, 255});
        GVUnit* unit = make({{"health", Value(100)}});
        unit->setTexture(texture);
        texture->release();
        unit->setTextureRect(engine::Rect(0, 0, 1, 1));
        unit->setScale(4.0f);
        const render_test::Pixel plain = drawnBody(unit);
        ASSERT_TRUE(render_test::near(plain, {c.grey, c.grey, c.grey, 255}));

        ProbeModifier* frozen = probeOn(
            unit, {{"effects", Value(ValueVector{Value(ValueMap{{"add_freeze_shader", Value(true)}})})}});
        EXPECT_TRUE(frozen->getEffects().empty()) << "the tint is no effect object";
        const render_test::Pixel tinted = drawnBody(unit);
        EXPECT_TRUE(render_test::near(tinted, c.frozen, 3));
        EXPECT_GT(tinted[2], tinted[1]);
        EXPECT_GT(tinted[1], tinted[0]);

        frozen->remove();
        EXPECT_TRUE(render_test::near(drawnBody(unit), plain)) << "removal restores the picture";
    }
    files->setSearchPaths(savedPaths);
}

// --- Instant damage and army swap ---

TEST_F(ModifierTest, InstantDamageDealsItsRangeAndIsNeverKept) {
    // This modifier acts while it is being applied, so no step is run. One fixed blow of 50 and
    // forty drawn from 10 to 20, both ends allowed, make the 41 recorded.
    GVUnit* unit = make({{"health", Value(100)}});
    EXPECT_TRUE(apply(unit, {{"key", Value("instant_damage")}, {"damage", Value(50)}, {"damage_type", Value(1)}}));
    for (int i = 0; i < 40; ++i) {
        apply(unit, {{"key", Value("instant_damage")}, {"damage_min", Value(10)}, {"damage_max", Value(20)}});
    }
    EXPECT_TRUE(unit->getModifiers().empty());
    ASSERT_EQ(blows.size(), 41u);
    EXPECT_EQ(blows[0], (std::pair<int, int>{50, 1}));
    for (size_t i = 1; i < blows.size(); ++i) {
        EXPECT_GE(blows[i].first, 10);
        EXPECT_LE(blows[i].first, 20);
    }
}

// The swap turns army 1 into 0 and 0 into 1, and removal turns it back. The soldier is given walk
// kind 1 with block 1; the hero gets kind 3 and its own position as destination, so it has nowhere
// left to walk.
TEST_F(ModifierTest, ArmySwap) {
    GVUnit* soldier = make({{"health", Value(100)}}, 1);
    apply(soldier, {{"key", Value("swap_army")}, {"change_direction", Value(true)}});
    EXPECT_EQ(soldier->getArmyType(), 0);
    EXPECT_TRUE(soldier->getData()["costs_lives"].asBool());
    EXPECT_EQ(soldier->getData()["walk_state"].asValueVector()[0].asInt(), 1);
    EXPECT_EQ(soldier->getData()["walk_state"].asValueVector()[2].asInt(), 1);
    soldier->removeAllModifiers();
    EXPECT_EQ(soldier->getArmyType(), 1);

    GVUnit* hero = make({{"health", Value(100)}, {"walk_type", Value(1)}}, 0);
    hero->setHero(true);
    apply(hero, {{"key", Value("swap_army")}});
    EXPECT_EQ(hero->getArmyType(), 1);
    EXPECT_EQ(hero->getData()["walk_state"].asValueVector()[0].asInt(), 3);
    EXPECT_EQ(hero->getDestination(), hero->getPosition());
}

}  // namespace
