/*
 * Builds game objects from small key-value records and checks which class the factory picks, how
 * the shared look keys are read, and what an object does when it joins, leaves or is destroyed.
 * Most tests go through the fixture's make(), which yields null when an object refuses its record,
 * and then look at the object, the scene's list or a recorder. The sound tests add a recording
 * player and step time with run(), so delays are checked against simulated seconds. Objects are
 * handled as raw pointers throughout, and the tests take them out of play with
 * removeFromParentAndCleanup() or destroy().
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <typeindex>
#include <vector>

#include "CommonObjectTestSupport.h"
#include "SkillTestSupport.h"
#include "engine/base/Director.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "game/objects/GVCOAddModifier.h"
#include "game/objects/GVCOCluster.h"
#include "game/objects/GVCOEruptionAndCloud.h"
#include "game/objects/GVCOFadeEffects.h"
#include "game/objects/GVCOMine.h"
#include "game/objects/GVCOMultipleObjects.h"
#include "game/objects/GVCOPathSegmentDeco.h"
#include "game/objects/GVCOPopAndSmoke.h"
#include "game/objects/GVCOSpawnOnPath.h"
#include "game/objects/GVCOSpawnOnRange.h"
#include "game/objects/GVCOTeleportPortal.h"
#include "game/objects/GVCOTouch.h"
#include "game/objects/GVCOTouchEvents.h"
#include "game/objects/GVCOTouchStages.h"
#include "game/objects/GVCOTouchWarmUp.h"
#include "game/objects/stage/COAssemblyLine.h"
#include "game/objects/stage/CODelver.h"
#include "game/objects/stage/COSimon.h"
#include "game/objects/GVCOWaterWaves.h"
#include "game/objects/GVCOWithAnimation.h"
#include "game/objects/GVCOWithForeverAnimation.h"
#include "game/objects/GVCOWithLoopAnimation.h"
#include "game/objects/GVCOWithRainControllerClusterStrike.h"

namespace objects_test {
namespace {

// Enough of every record for any of the built classes to make itself.
ValueMap recordFor(const std::string& key) {
    ValueMap record{{"key", Value(key)}, {"single_frame", Value("smoke_puff.png")}};
    // Two keys need more than the shared pair. The waves get a real animation table, while an
    // empty stage list is enough for the touch object, because the caller looks at nothing but the
    // class that was built.
    if (key == "water_waves") record["animations"] = BoomAnimation::animations();
    if (key == "touch_with_stages") record["touch_stages"] = ValueVector{};
    return record;
}

// Each registered key builds its class.
TEST_F(CommonObjectTest, EveryRegisteredKeyBuildsItsClass) {
    // Grouped by class because several keys may build the same one. std::type_index serves as the
    // map key since the type_info that typeid returns can be neither copied nor ordered with <.
    const std::map<std::type_index, std::vector<std::string>> classes = {
        {typeid(GVCOWithAnimation),
         {"fx_with_animation", "explosion_normal", "explosion_fragment", "fx_blood",
          "rally_feedback", "error_feedback", "confirm_feedback", "fx_sell_tower",
          "fx_upgrade_tower", "fx_unit_explode_small", "teleport"}},
        {typeid(GVCOWithAnimationAndFadeOut),
         {"decal_crater", "decal_arrow", "decal_arrow_hero", "decal_blood", "decal_hole"}},
        {typeid(GVCOWithAnimationScaleFadeOut), {"bolt_particle", "fx_scale_fadeout"}},
        {typeid(GVCOFadeLoop), {"fade_loop"}},
        {typeid(GVCOPop), {"pop"}},
        {typeid(GVCOSmoke), {"smoke"}},
        {typeid(GVCOWithLoopAnimation), {"fx_lopp_animation", "fx_loop_floor"}},
        {typeid(GVCOWithRainController), {"rain_controller"}},
        {typeid(GVCOWithRainControllerClusterStrike), {"cluster_strike"}},
        {typeid(GVCOMine), {"mine"}},
        {typeid(GVCOTrap), {"trap"}},
        {typeid(GVCOCluster), {"cluster"}},
        {typeid(GVCODefensePoint), {"defense_point"}},
        {typeid(GVCOAddModifier), {"add_modifiers"}},
        {typeid(GVCOWithForeverAnimation), {"fx_repeat_forever"}},
        {typeid(GVCOTeleportPortal), {"teleport_portal"}},
        {typeid(GVCOSpawnOnPath), {"spawn_on_path"}},
        {typeid(GVCOSpawnOnRange), {"spawn_on_range"}},
        {typeid(GVCOEruption), {"eruption"}},
        {typeid(GVCOMovingCloud), {"moving_cloud"}},
        {typeid(GVCOMultipleObjectsController), {"multiple_objects"}},
        {typeid(GVCONumbers), {"numbers"}},
        {typeid(GVCOPathSegmentDecoAnim), {"path_segment_deco_anim"}},
        {typeid(GVCOPathSegmentDecoGlow), {"path_segment_deco_glow"}},
        {typeid(GVCOWaterWaves), {"water_waves"}},
        {typeid(GVCOTouchEvents), {"touch"}},
        {typeid(COTouchSpawnUnit), {"touch_spawn_object"}},
        {typeid(GVCOTouchOnEvents), {"touch_on_event"}},
        {typeid(GVCOMultiObjectTouchOnEvents), {"multi_object_event"}},
        {typeid(GVCOTouchBreakingBad), {"easteregg_breaking_bad"}},
        {typeid(GVCOTouchWithStages), {"touch_with_stages"}},
        {typeid(GVCOTouchGoldChest), {"gold_chest"}},
        {typeid(COAssemblyLine), {"assembly_line"}},
        {typeid(CODelver), {"delver_object"}},
        {typeid(COSimonController), {"simon_controller"}},
        {typeid(COSimonObjects), {"simon_objects"}},
    };
    for (const auto& [type, keys] : classes) {
        for (const std::string& key : keys) {
            GVCommonObject* object = make(recordFor(key));
            // Has to stop the test here: typeid on a dereferenced null pointer throws
            // std::bad_typeid, which would hide the key that failed.
            ASSERT_NE(object, nullptr) << key;
            // Compares the exact dynamic type, so a key that built a subclass of the listed class
            // would fail, where a dynamic_cast would let it pass.
            EXPECT_EQ(std::type_index(typeid(*object)), type) << key;
        }
    }
    // Every entry of the registry, and only those, once.
    const auto& creators = GVCommonObjectFactory::getInstance()->getCreators();
    // The total is a fixed number, so registering or dropping a key fails here until the number is
    // changed with it.
    EXPECT_EQ(creators.size(), 76u);
    for (const auto& [type, keys] : classes) {
        for (const std::string& key : keys) EXPECT_EQ(creators.count(key), 1u) << key;
    }
}

// Keys are matched letter for letter; anything else is a plain object at
// the point given.
TEST_F(CommonObjectTest, AnUnknownKeyGivesAPlainObjectAtThePoint) {
    // Three ways to miss: the right letters in the wrong case, one letter short, and no key at
    // all.
    const std::vector<ValueMap> records = {
        {{"key", Value("FX_BLOOD")}},
        {{"key", Value("fx_blod")}},
        {{"single_frame", Value("smoke_puff.png")}},
    };
    for (const ValueMap& record : records) {
        // Calls the factory directly so that the test chooses the point; the record holds no
        // position, so (12, 34) can come from this argument alone.
        GVCommonObject* object = GVCommonObjectFactory::getInstance()->createObject(
            record, Vec2(12, 34), nullptr, nullptr);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(std::type_index(typeid(*object)), std::type_index(typeid(GVCommonObject)));
        EXPECT_EQ(object->getPosition(), Vec2(12, 34));
    }
}

// A decal with no frame to show refuses to be made after the base joined
// the scene's list: nothing of it stays there.
TEST_F(CommonObjectTest, AFailingInitGivesNullAndLeavesNothingInTheList) {
    // Taken before the attempt, so the later comparison holds however many objects the fixture has
    // already put in the scene.
    const size_t before = scene->getGameObjects().size();
    // The same key succeeds in the class table above because recordFor() adds a "single_frame";
    // here the record has none.
    EXPECT_EQ(make(ValueMap{{"key", Value("decal_blood")}}), nullptr);
    EXPECT_EQ(scene->getGameObjects().size(), before);
    // The scene still walks its list safely.
    scene->forgetObject(nullptr);
}

// One row of the table below: a label for failure messages, the record to build from, and the
// check to run on every object built from it.
struct InitCase {
    const char* name;
    ValueMap record;
    std::function<void(const GVCommonObject&)> check;
};

// The records carry no "key", so what is tested is the plain object's own reading of them. A new
// look key needs just another row here.
TEST_F(CommonObjectTest, InitReadsTheCommonLookKeys) {
    const std::vector<InitCase> cases = {
        {"level as text",
         {{"level", Value("3")}},
         [](const GVCommonObject& o) { EXPECT_EQ(o.level, 3); }},
        {"no level", {}, [](const GVCommonObject& o) { EXPECT_EQ(o.level, 1); }},
        {"random rotation",
         {{"rotation_type", Value(0)}},
         [](const GVCommonObject& o) {
             // The small tolerance absorbs float rounding at the far end of the range; the draw
             // itself is expected to stay between -99.8 and -80 degrees.
             EXPECT_GE(o.getRotation(), -99.8f - 1e-3f);
             EXPECT_LE(o.getRotation(), -80.0f);
         }},
        {"rotation between min and max",
         {{"rotation_type", Value(1)},
          {"common_object_rotation_random",
           Value(ValueMap{{"min", Value(10)}, {"max", Value(20)}})}},
         [](const GVCommonObject& o) {
             // With min 10 and max 20 the highest angle accepted is 19.9, so max itself is never
             // expected from the draw.
             EXPECT_GE(o.getRotation(), 10.0f);
             EXPECT_LE(o.getRotation(), 19.9f + 1e-3f);
         }},
        {"opacity wraps to a byte",
         {{"opacity", Value(300)}},
         [](const GVCommonObject& o) { EXPECT_EQ(o.getOpacity(), 44); }},
        // A damaged lower end: the draw still lands on an opacity.
        {"random opacity from below zero",
         {{"random_opacity", Value(-1e12f)}},
         [](const GVCommonObject& o) { EXPECT_LE(o.getOpacity(), 255); }},
        {"random opacity from past a byte",
         {{"random_opacity", Value(1e12f)}},
         [](const GVCommonObject& o) { EXPECT_EQ(o.getOpacity(), 255); }},
        {"integer scale ignored",
         {{"scale", Value(2)}},
         [](const GVCommonObject& o) { EXPECT_FLOAT_EQ(o.getScale(), 1.0f); }},
        {"real scale applied",
         {{"scale", Value(2.0f)}},
         [](const GVCommonObject& o) { EXPECT_FLOAT_EQ(o.getScale(), 2.0f); }},
    };
    for (const InitCase& c : cases) {
        // The checks run inside lambdas shared by one loop, so without this trace a failure would
        // not say which row it came from.
        SCOPED_TRACE(c.name);
        // Several objects, so that the random draws cover their range.
        for (int i = 0; i < 20; ++i) {
            GVCommonObject* object = make(c.record);
            ASSERT_NE(object, nullptr);
            // Runs inside the loop, so a single draw out of range among the twenty fails the row.
            // For a fixed key such as "opacity" the result is the same each time: 300 - 256 = 44.
            c.check(*object);
        }
    }
}

// Both objects differ in "map_prop" alone, which decides whether the scene's list takes them.
TEST_F(CommonObjectTest, OnlyObjectsThatAreNoMapPropsJoinTheSceneList) {
    GVCommonObject* plain = make({});
    GVCommonObject* prop = make({{"map_prop", Value(true)}});
    EXPECT_TRUE(inList(plain));
    EXPECT_FALSE(inList(prop));
    plain->removeFromParentAndCleanup(true);
    // The prop never joined the list, so this also runs clean-up for an object that has no entry
    // to remove.
    prop->removeFromParentAndCleanup(true);
    EXPECT_FALSE(inList(plain)) << "clean-up leaves the list";
}

// The two links must not keep pointing at an object that is gone, so they are read back through
// get() after the scene has been told.
TEST_F(CommonObjectTest, SourceAndCallerForgetAnObjectThatLeavesPlay) {
    GVCommonObject* object = make({});
    GVCommonObject* other = make({});
    object->source = other;
    object->caller = other;
    // Nothing removes the other object from its parent here; forgetObject() by itself has to clear
    // both links.
    scene->forgetObject(other);
    EXPECT_EQ(object->source.get(), nullptr);
    EXPECT_EQ(object->caller.get(), nullptr);
}

TEST_F(CommonObjectTest, DestroyAnnouncesItsNameThenLeaves) {
    GVCommonObject* object = make({{"event_destroy_name", Value("wall")}});
    std::vector<std::string> heard;
    // Starts as false, so the check below also fails if the event never arrives.
    bool stillPlaced = false;
    auto* listener =
        engine::EventListenerCustom::create("destroy_object", [&](engine::EventCustom* event) {
            // The event carries the name as a C string; it is copied at once, so the comparison
            // after destroy() does not depend on how long that pointer lasts.
            heard.emplace_back(static_cast<const char*>(event->getUserData()));
            stillPlaced = !removed(object);
        });
    director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    object->destroy();
    // The listener captures locals of this test by reference, so it must be gone from the
    // dispatcher before they go out of scope.
    director->getEventDispatcher()->removeEventListener(listener);
    EXPECT_EQ(heard, std::vector<std::string>{"wall"});
    EXPECT_TRUE(stillPlaced) << "the name goes out before the object leaves";
    EXPECT_TRUE(removed(object));
}

// Adds a recorder of sounds to the common fixture. GoogleTest builds a new fixture for each test,
// so the lists of played and stopped sounds start empty every time.
class CommonObjectSoundTest : public CommonObjectTest {
protected:
    // A looping sound "A" and a sound "B" 1.5 s later.
    static ValueMap loopAndDelayed() {
        return ValueMap{
            {"init_sound",
             Value(ValueMap{
                 {"sounds", Value(ValueVector{
                                Value(ValueMap{{"id", Value("A")}, {"loop", Value(true)}}),
                                Value(ValueMap{{"id", Value("B")}, {"delay", Value(1.5f)}}),
                            })}})}};
    }
    // "played" keeps sound ids in the order they started; "stopped" keeps the integer handles
    // passed when a sound is stopped.
    skill_test::RecordingSoundPlayer sounds;
};

TEST_F(CommonObjectSoundTest, ALoopingSoundStopsAtCleanUpAndADelayedOnePlaysOnTime) {
    GVCommonObject* object = make(loopAndDelayed());
    EXPECT_EQ(sounds.played, std::vector<std::string>{"A"});
    // The delay is 1.5 s: at 1.4 s only A has played, and the next 0.2 s brings the clock to 1.6
    // s, past the moment B is due.
    run(1.4f);
    EXPECT_EQ(sounds.played.size(), 1u);
    run(0.2f);
    EXPECT_EQ(sounds.played, (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(sounds.stopped.empty());
    object->removeFromParentAndCleanup(true);
    // Handle 1 belongs to A, the first sound started. B does not loop, so it is left to finish and
    // adds no second entry.
    EXPECT_EQ(sounds.stopped, std::vector<int>{1});
}

// Clean-up comes at 1.0 s and the clock then runs to 2.0 s, well past B's 1.5 s, so B would show
// up in the list if its timer had outlived the object.
TEST_F(CommonObjectSoundTest, ADelayedSoundDiesWithTheObject) {
    GVCommonObject* object = make(loopAndDelayed());
    run(1.0f);
    object->removeFromParentAndCleanup(true);
    run(1.0f);
    EXPECT_EQ(sounds.played, std::vector<std::string>{"A"});
}

// A later sound without "loop" takes the kept id's place; the loop started
// before it is stopped all the same.
TEST_F(CommonObjectSoundTest, EveryLoopStartedStopsAtCleanUp) {
    // B has no delay here, so both sounds start while the object is made, A first. Stopping just
    // the latest handle would leave A looping after the object is gone.
    GVCommonObject* object = make(
        {{"init_sound",
          Value(ValueMap{{"sounds", Value(ValueVector{
                                        Value(ValueMap{{"id", Value("A")}, {"loop", Value(true)}}),
                                        Value(ValueMap{{"id", Value("B")}}),
                                    })}})}});
    object->removeFromParentAndCleanup(true);
    EXPECT_EQ(sounds.stopped, std::vector<int>{1});
}

}  // namespace
}  // namespace objects_test
