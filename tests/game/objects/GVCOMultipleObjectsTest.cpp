/*
 * Checks two placed objects by their visible results: a controller that plays its objects in
 * random bursts, and a row of digit sprites that pops up and fades. For the controller, a probe
 * type is registered with the object factory under its own key; the controller creates three of
 * them, and each notes the shared frame clock whenever it is played. The tests rebuild the bursts
 * from those notes after the run. For the digits, the tests read child positions, displayed
 * frames, scale and opacity at chosen moments.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "AnimatedAreaTestSupport.h"
#include "engine/2d/Sprite.h"
#include "game/objects/GVCOMultipleObjects.h"
#include "game/objects/GVEventPlayer.h"

namespace objects_test {
namespace {

// A touchable stand-in that notes the frame of every reaction it plays.
class TouchProbe : public GVCommonObject, public GVEventPlayer {
public:
    // Needs `clock` to be set, which the factory callback does right after creating the probe.
    void playEvent() override { played.push_back(*clock); }
    std::vector<int> played;
    const int* clock = nullptr;

protected:
    // createInstance() builds the probe from inside GVCommonObject, and friendship opens this
    // type's non-public members to it.
    friend class GVCommonObject;
};

class MultipleObjectsTest : public AnimatedAreaTest {
protected:
    void SetUp() override {
        AnimatedAreaTest::SetUp();
        // The callback captures the fixture, and the factory is a singleton that outlives it.
        // TearDown therefore replaces the entry with nullptr, or a later lookup of this key could
        // call into a destroyed fixture.
        GVCommonObjectFactory::getInstance()->registerObject(
            "touch_probe",
            [this](ValueMap record, Vec2 at, GVTarget* target, GVGameObject* source) {
                TouchProbe* probe =
                    GVCommonObject::createInstance<TouchProbe>(record, at, target, source);
                if (probe != nullptr) probe->clock = &clock;
                return probe;
            });
    }
    void TearDown() override {
        GVCommonObjectFactory::getInstance()->registerObject("touch_probe", nullptr);
        AnimatedAreaTest::TearDown();
    }
    static ValueMap controller(ValueMap keys) {
        // These keys are assigned, not emplaced, so they replace whatever a test passed under the
        // same names.
        keys["key"] = "multiple_objects";
        keys["object"] = ValueMap{{"key", Value("touch_probe")}, {"layer", Value("entities")}};
        keys["positions"] = ValueVector{Value(ValueMap{{"x", Value(100)}, {"y", Value(100)}}),
                                        Value(ValueMap{{"x", Value(200)}, {"y", Value(100)}}),
                                        Value(ValueMap{{"x", Value(300)}, {"y", Value(100)}})};
        return keys;
    }
    static std::vector<TouchProbe*> probesOf(GVCommonObject* object) {
        std::vector<TouchProbe*> probes;
        for (GVGameObject* placed :
             static_cast<GVCOMultipleObjectsController*>(object)->getObjects()) {
            // The cast gives nullptr for an empty slot or another type, so the result keeps the
            // controller's order and indices.
            probes.push_back(dynamic_cast<TouchProbe*>(placed));
        }
        return probes;
    }
};

// Every burst plays one to three distinct objects 0.5 s apart; the next
// burst comes 2 s after the last of them.
TEST_F(MultipleObjectsTest, BurstsPlayDistinctObjectsOneStepApart) {
    GVCommonObject* object = place(controller({{"min_objects", Value(1)},
                                               {"max_objects", Value(3)},
                                               {"delay", Value(0.5f)},
                                               {"cooldown", Value(2.0f)}}),
                                   Vec2::ZERO);
    ASSERT_NE(object, nullptr);
    const std::vector<TouchProbe*> probes = probesOf(object);
    ASSERT_EQ(probes.size(), 3u);
    for (size_t i = 0; i < probes.size(); ++i) {
        ASSERT_NE(probes[i], nullptr);
        EXPECT_EQ(probes[i]->getPosition(), Vec2(100.0f * (i + 1), 100));
    }
    // From one burst's start to the next takes 2 to 3 s, so 40 s holds 13 to 20 bursts, enough for
    // all three sizes to turn up.
    run(40.0f);
    // Every reaction by frame, with the probe it came from.
    std::vector<std::pair<int, size_t>> plays;
    for (size_t i = 0; i < probes.size(); ++i) {
        for (int frame : probes[i]->played) plays.emplace_back(frame, i);
    }
    // The plays were gathered probe by probe; splitting them into bursts needs them in order of
    // frame.
    std::sort(plays.begin(), plays.end());
    ASSERT_FALSE(plays.empty());
    // Split into bursts: a gap of more than 1 s starts a new one.
    std::vector<std::vector<std::pair<int, size_t>>> bursts(1);
    for (const auto& play : plays) {
        // 60 frames lie between the 30 that separate plays within a burst and the 120 that
        // separate bursts, so neither is mistaken for the other.
        if (!bursts.back().empty() && play.first - bursts.back().back().first > 60) {
            bursts.emplace_back();
        }
        bursts.back().push_back(play);
    }
    std::set<size_t> sizes;
    // The 2 s cooldown also comes before the first burst: 2 * 60 = 120 frames.
    EXPECT_NEAR(bursts[0][0].first, 120, 2) << "first burst after the cooldown";
    for (size_t b = 0; b < bursts.size(); ++b) {
        const auto& burst = bursts[b];
        SCOPED_TRACE("burst " + std::to_string(b));
        sizes.insert(burst.size());
        std::set<size_t> who;
        for (size_t k = 0; k < burst.size(); ++k) {
            who.insert(burst[k].second);
            // Steps are counted from the burst's first play, so the third is due at 30 * 2 = 60
            // frames. The tolerance is 2 frames.
            EXPECT_NEAR(burst[k].first - burst[0].first, 30 * static_cast<int>(k), 2);
        }
        EXPECT_EQ(who.size(), burst.size()) << "no object twice in a burst";
        if (b > 0) {
            EXPECT_NEAR(burst[0].first - bursts[b - 1].back().first, 120, 2);
        }
    }
    EXPECT_EQ(sizes, (std::set<size_t>{1, 2, 3}));
}

// Bounds beyond what was placed are clamped.
TEST_F(MultipleObjectsTest, BoundsAreClampedToTheObjectsPlaced) {
    struct Case {
        const char* name;
        ValueMap keys;
        int min, max;
    };
    // The upper bound is limited first, the lower one then to it: 4 and 2 give 2 and 2, while 6
    // with no upper bound gives 3 and 3 because three objects were placed.
    const std::vector<Case> cases = {
        {"defaults", {}, 1, 3},
        {"too many", {{"max_objects", Value(5)}}, 1, 3},
        {"least above most", {{"min_objects", Value(4)}, {"max_objects", Value(2)}}, 2, 2},
        {"least above what was placed", {{"min_objects", Value(6)}}, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* object =
            static_cast<GVCOMultipleObjectsController*>(place(controller(c.keys), Vec2::ZERO));
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->getMinObjects(), c.min);
        EXPECT_EQ(object->getMaxObjects(), c.max);
    }
}

// An object that left the stage is passed over, the others still react.
TEST_F(MultipleObjectsTest, ObjectsThatLeftTheStageArePassedOver) {
    GVCommonObject* object = place(
        controller({{"min_objects", Value(3)}, {"delay", Value(0.1f)}, {"cooldown", Value(0.5f)}}),
        Vec2::ZERO);
    const std::vector<TouchProbe*> probes = probesOf(object);
    // The first stays alive off the stage, the second is destroyed.
    probes[0]->retain();
    probes[0]->removeSelf();
    probes[1]->removeSelf();
    run(2.0f);
    // A destroyed object leaves a null slot behind; the list does not shrink, so the others keep
    // their indices.
    EXPECT_EQ(static_cast<GVCOMultipleObjectsController*>(object)->getObjects()[1], nullptr);
    EXPECT_TRUE(probes[0]->played.empty());
    // A burst lasts at most 0.2 s and the cooldown 0.5 s, so even a probe played last each time
    // has its turns by about 0.7 and 1.4 s.
    EXPECT_GE(probes[2]->played.size(), 2u);
    probes[0]->release();
}

class NumbersTest : public AnimatedAreaTest {
protected:
    // The effects sheet's explosion frames stand for the digits 1 to 4.
    static ValueMap numbers(ValueMap keys) {
        // Only the key is forced; the emplaced values below give way to a test's own.
        keys["key"] = "numbers";
        keys.emplace("asset", "explosion_run_000");
        keys.emplace("number", "124");
        keys.emplace("xOffset", 20);
        return keys;
    }
    static std::vector<Vec2> digitPlaces(GVCONumbers* object) {
        std::vector<Vec2> places;
        for (engine::Node* child : object->getDigits()->getChildren()) {
            places.push_back(child->getPosition());
        }
        return places;
    }
};

TEST_F(NumbersTest, DigitsStandOneAdvanceApartAndTheRowMayBeShifted) {
    struct Case {
        const char* name;
        ValueMap keys;
        Vec2 row;
    };
    // Setting "yOffset" moves the row sideways as well as up: the -60 equals three digits of 20
    // each.
    for (const Case& c : {Case{"in place", {}, Vec2::ZERO},
                          Case{"shifted", {{"yOffset", Value(10)}}, Vec2(-60, 10)}}) {
        SCOPED_TRACE(c.name);
        auto* object = static_cast<GVCONumbers*>(place(numbers(c.keys), Vec2(50, 50)));
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(digitPlaces(object), (std::vector<Vec2>{Vec2(0, 0), Vec2(20, 0), Vec2(40, 0)}));
        EXPECT_EQ(object->getDigits()->getPosition(), c.row);
        // The number is "124", so the last child must show the frame made of the prefix, the digit
        // 4 and ".png".
        auto* last = dynamic_cast<engine::Sprite*>(object->getDigits()->getChildren().back());
        ASSERT_NE(last, nullptr);
        EXPECT_TRUE(
            last->isFrameDisplayed(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(
                "explosion_run_0004.png")));
    }
}

// A long prefix is no trouble; a digit without a frame is left out, and
// the leading sprite stands where it is told.
TEST_F(NumbersTest, MissingFramesAreLeftOutWhateverThePrefixLength) {
    // No frame name starts with this prefix, so all three digits drop out and the leading sprite
    // is the only child.
    const std::string longPrefix(150, 'q');
    auto* object = static_cast<GVCONumbers*>(
        place(numbers({{"asset", Value(longPrefix)},
                       {"prev_asset", Value("smoke_puff.png")},
                       {"prev_asset_pos", Value(ValueMap{{"x", Value(-15)}, {"y", Value(2)}})}}),
              Vec2(50, 50)));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(digitPlaces(object), (std::vector<Vec2>{Vec2(-15, 2)}));
}

// It pops from 0.3 to full size, rises 8 points, and leaves after 0.9 s.
TEST_F(NumbersTest, PopsRisesFadesAndLeaves) {
    GVCommonObject* object = place(numbers({}), Vec2(50, 50));
    EXPECT_FLOAT_EQ(object->getScale(), 0.3f);
    run(0.5f);
    EXPECT_FLOAT_EQ(object->getScale(), 1.0f);
    EXPECT_EQ(object->getOpacity(), 255);
    run(0.35f);
    EXPECT_FALSE(removed(object));
    // At 0.85 s the fade is nearly done and the object has risen from 50 to more than 56 of the 58
    // it is heading for.
    EXPECT_LT(object->getOpacity(), 60);
    EXPECT_GT(object->getPositionY(), 56.0f);
    run(0.1f);
    EXPECT_TRUE(removed(object));
}

}  // namespace
}  // namespace objects_test
