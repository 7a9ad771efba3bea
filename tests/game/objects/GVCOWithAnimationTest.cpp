/*
 * Drives the fx_with_animation object through its life and watches its opacity, scale, follow-up
 * effects and removal. The fixture registers a creator under the key "probe", so effects that the
 * tested object spawns leave their names in a list in order of creation. Tests build the object
 * from a record, run the clock to just before and just after a step is due, and compare. The
 * creator holds the fixture's address, so it has to be unregistered before the fixture goes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommonObjectTestSupport.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"

namespace objects_test {
namespace {

// Effects spawned by the effect under test are probes that note the time
// they were made at.
class AnimatedEffectTest : public CommonObjectTest {
protected:
    void SetUp() override {
        CommonObjectTest::SetUp();
        GVCommonObjectFactory::getInstance()->registerObject(
            "probe",
            [this](const ValueMap& record, const Vec2& at, GVTarget* target, GVGameObject* source) {
                // A probe record without a name still counts, as an empty string.
                spawned.push_back(record.count("name") ? record.at("name").asString() : "");
                return GVCommonObject::create(record, at, target, source);
            });
    }
    void TearDown() override {
        // The creator captured this fixture; left in the shared factory, it would write to a
        // destroyed list in a later test.
        GVCommonObjectFactory::getInstance()->registerObject("probe", nullptr);
        CommonObjectTest::TearDown();
    }
    // By default the probe goes to the layer named "parent", where it ends up beside the effect
    // that spawned it.
    static Value probe(const char* name, const char* layer = "parent") {
        return Value(
            ValueMap{{"key", Value("probe")}, {"name", Value(name)}, {"layer", Value(layer)}});
    }

    std::vector<std::string> spawned;
};

// The sequence: the animation, the wait, the fade with the scale side by
// side, the follow-up effect, then the removal, which announces nothing.
TEST_F(AnimatedEffectTest, ItsStepsRunInOrderAndItLeavesSilently) {
    int announced = 0;
    // Counts destroy_object events. The record below sets event_destroy_name, and still the count
    // has to stay at zero.
    auto* listener = engine::EventListenerCustom::create(
        "destroy_object", [&announced](engine::EventCustom*) { ++announced; });
    director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    GVCommonObject* effect =
        make({{"key", Value("fx_with_animation")},
              {"animations", boomAnimations()},
              {"destroy_with_duration", Value(1.0f)},
              {"fadeout", Value(0.5f)},
              {"scale_to", Value(ValueMap{{"duration", Value(1.0f)}, {"to", Value(2.0f)}})},
              {"fx", probe("after")},
              {"event_destroy_name", Value("effect")}});
    ASSERT_NE(effect, nullptr);
    // Times after the animation: the wait ends at 1.0 s, the fade at 1.5 s, the scale at 2.0 s.
    // This stops at 0.9 s, so neither opacity nor scale may have moved.
    run(kBoomLength + 0.9f);  // the animation is over; the wait is not
    EXPECT_EQ(effect->getOpacity(), 255);
    EXPECT_FLOAT_EQ(effect->getScale(), 1.0f);
    // Now 1.55 s after the animation. The scale from 1 to 2 has run 0.55 of its second and stands
    // near 1.55, hence the bounds 1.4 and 1.7.
    run(0.65f);  // the fade is over, the scale half done
    EXPECT_EQ(effect->getOpacity(), 0);
    EXPECT_GT(effect->getScale(), 1.4f);
    EXPECT_LT(effect->getScale(), 1.7f);
    EXPECT_TRUE(spawned.empty()) << "the follow-up waits for the longer of the two";
    EXPECT_FALSE(removed(effect));
    // At 2.1 s the scale is over too, so the follow-up and the removal have both happened.
    run(0.55f);
    EXPECT_EQ(spawned, std::vector<std::string>{"after"});
    EXPECT_TRUE(removed(effect));
    // The listener writes to a local variable, so it must not outlive this function.
    director->getEventDispatcher()->removeEventListener(listener);
    EXPECT_EQ(announced, 0);
}

TEST_F(AnimatedEffectTest, ItsWaitComesFromItsLevelEntryOfTheStats) {
    const ValueMap record{
        {"key", Value("fx_with_animation")},
        {"id", Value("spark")},
        {"level", Value(2)},
        {"stats_data",
         Value(ValueMap{
             {"items",
              Value(ValueMap{{"spark", Value(ValueMap{{"destroy_with_duration",
                                                       Value(ValueVector{Value(1), Value(2),
                                                                         Value(3)})}})}})}})}};
    // The id "spark" picks the entry under items, and level 2 its second value: a wait of 2 s. The
    // checks at 1.9 s and 2.1 s tell it from the neighbouring values 1 and 3.
    GVCommonObject* effect = make(record);
    run(1.9f);
    EXPECT_FALSE(removed(effect));
    run(0.2f);
    EXPECT_TRUE(removed(effect));
}

// Follow-up effects that cannot be made or placed are skipped; those that
// can still come.
TEST_F(AnimatedEffectTest, AnEffectWithoutAPlaceOrAClassIsSkipped) {
    ValueVector effects{
        probe("nowhere", "no_such_layer"),
        Value(ValueMap{{"key", Value("decal_blood")}, {"layer", Value("parent")}}),  // no frame
        probe("beside"),
    };
    GVCommonObject* effect = make({{"key", Value("fx_with_animation")}, {"fx", Value(effects)}});
    // Counted while the effect is still in the scene. It leaves (one less) and one probe arrives
    // (one more), so an equal count also shows that the decal added nothing.
    const size_t children = scene->getChildrenCount();
    run(0.1f);
    // "nowhere" is missing from the list as well: without its layer the creator is not even
    // called.
    EXPECT_EQ(spawned, std::vector<std::string>{"beside"});
    EXPECT_TRUE(removed(effect));
    EXPECT_EQ(scene->getChildrenCount(), children) << "the probe took the effect's place";
}

TEST_F(AnimatedEffectTest, ADelayedEffectRepeatsUntilTheObjectGoes) {
    ValueMap delayed = probe("tick").asValueMap();
    delayed["add_delay"] = 0.5f;
    delayed["repeat"] = true;
    GVCommonObject* effect = make({{"key", Value("fx_with_animation")},
                                   {"destroy_after_anim", Value(false)},
                                   {"fx_with_delay", Value(delayed)}});
    // Ticks are due at 0.5, 1.0 and 1.5 s, which makes three.
    run(1.6f);
    EXPECT_EQ(spawned.size(), 3u);
    // The cleanup stops the object's running actions; otherwise the next second would bring two
    // more ticks.
    effect->removeFromParentAndCleanup(true);
    run(1.0f);
    EXPECT_EQ(spawned.size(), 3u);
}

}  // namespace
}  // namespace objects_test
