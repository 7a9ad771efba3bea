// The teleport show: its timing, where it moves the unit, its effects by
// phase, and a unit that leaves the game during the show.
#include "UnitTestSupport.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "game/objects/GVCommonObject.h"
#include "game/objects/GVCommonObjectFactory.h"
#include "game/units/GVUnitTeleport.h"

namespace units_test {
namespace {

using level_test::nodePoint;
using level_test::pathRecord;

// Runs the show frame by frame and records each end event as it comes. Tests start a show with
// teleport, advance with run, and compare the recorded arrivals with the points of a path of 60
// nodes.
class GVUnitTeleportTest : public UnitTest {
protected:
    void SetUp() override {
        UnitTest::SetUp();
        loadPaths({pathRecord(60)});
        ends = engine::EventListenerCustom::create(
            "gv_event_on_teleport_end", [this](engine::EventCustom* event) {
                auto* unit = static_cast<GVUnit*>(event->getUserData());
                // Copies the unit's state at the moment of the event, since the unit walks on
                // afterwards. Only the pointer refers to the live unit.
                arrivals.push_back(
                    {unit, unit->getPosition(), unit->isActive(), unit->isVisible(), frame});
            });
        director->getEventDispatcher()->addEventListenerWithFixedPriority(ends, 1);
    }
    void TearDown() override {
        director->getEventDispatcher()->removeEventListener(ends);
        // Replaces the builder that one test registers. That builder holds a reference to a local
        // variable of the test, so it must not be called later; doing it here covers a test that
        // stopped early.
        GVCommonObjectFactory::getInstance()->registerObject("probe_fx", nullptr);
        UnitTest::TearDown();
    }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) {
            // Counted before the loop turns, so an arrival recorded during the loop carries the
            // number of the frame that produced it.
            ++frame;
            director->mainLoop(1.0f / 60.0f);
        }
    }
    GVUnitTeleport* teleport(GVUnit* unit, ValueMap config, engine::Node* parent = nullptr) {
        GVUnitTeleport* made = GVUnitTeleport::create(unit, config);
        // The show starts as a child of the unit unless another parent is given. A null result is
        // passed on without being added.
        if (made != nullptr) (parent ? parent : unit)->addChild(made);
        return made;
    }

    struct Arrival {
        GVUnit* unit;
        Vec2 position;
        bool active, visible;
        int frame;
    };
    std::vector<Arrival> arrivals;
    engine::EventListenerCustom* ends = nullptr;
    int frame = 0;
};

TEST_F(GVUnitTeleportTest, ADestinyAloneFadesMovesFadesAndEnds) {
    GVUnit* unit = walker({}, 10);
    GVUnitTeleport* show = teleport(
        unit, ValueMap{{"destiny", Value(ValueMap{{"x", Value(300)}, {"y", Value(120)}})}});
    ASSERT_NE(show, nullptr);
    EXPECT_FALSE(unit->isActive()) << "out of play from the start";

    // -1 means not seen yet, so each variable keeps the first frame at which its step shows.
    int hidden = -1;
    int moved = -1;
    int shown = -1;
    // The limit ends the test when the event never comes. The three steps need at most nine
    // frames.
    while (frame < 30 && arrivals.empty()) {
        run(1);
        if (hidden < 0 && !unit->isVisible()) hidden = frame;
        if (moved < 0 && unit->getPosition() == Vec2(300, 120)) moved = frame;
        // Looks for visibility only after the move, because the unit is also visible before it
        // fades out.
        if (moved >= 0 && shown < 0 && unit->isVisible()) shown = frame;
    }
    ASSERT_EQ(arrivals.size(), 1u);
    // Each step lasts 0.033 s: two or three frames.
    EXPECT_GE(hidden, 2);
    EXPECT_LE(hidden, 3);
    // The move falls on the very frame the unit vanishes, so the jump itself is never seen.
    EXPECT_EQ(moved, hidden);
    EXPECT_GE(shown - moved, 2);
    EXPECT_LE(shown - moved, 3);
    EXPECT_GE(arrivals[0].frame - shown, 2);
    EXPECT_LE(arrivals[0].frame - shown, 3);
    EXPECT_EQ(arrivals[0].unit, unit);
    EXPECT_TRUE(arrivals[0].active);
    EXPECT_TRUE(arrivals[0].visible);
    EXPECT_EQ(arrivals[0].position, Vec2(300, 120));
    // The home point has to move along, or the unit would still belong to the place it left.
    EXPECT_EQ(unit->getHomePoint(), Vec2(300, 120));
    EXPECT_EQ(unit->getOpacity(), 255);
    // The show removed itself.
    for (engine::Node* child : unit->getChildren()) {
        EXPECT_EQ(dynamic_cast<GVUnitTeleport*>(child), nullptr);
    }
}

TEST_F(GVUnitTeleportTest, AJumpAlongTheLaneGoesForwardOrBackByChance) {
    struct Case {
        const char* name;
        float chance;
        int landing;
    } cases[] = {
        {"chance 1: forward", 1.0f, 25},
        {"chance 0: backward", 0.0f, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The direction is drawn by chance, so one run proves little. At the two extremes all five
        // must agree: from node 20, five nodes on is 25 and five back is 15.
        for (int repeat = 0; repeat < 5; ++repeat) {
            GVUnit* unit = walker({}, 20);
            teleport(unit, ValueMap{{"nodes", Value(5)}, {"chance_direction", Value(c.chance)}});
            // Twelve frames cover the whole show, which takes nine at most.
            run(12);
            ASSERT_FALSE(arrivals.empty());
            // Arrivals pile up over the repeats and cases, so the last one is the one to look at.
            EXPECT_EQ(arrivals.back().position, nodePoint(0, c.landing));
            // It walks on toward the node after the one it landed on.
            EXPECT_EQ(unit->getNodeIndex(), c.landing + 1);
            EXPECT_TRUE(unit->isActive());
            unit->remove(false);
        }
    }
}

TEST_F(GVUnitTeleportTest, ADataPathPlacesTheUnitOnThatNode) {
    GVUnit* unit = walker({}, 5);
    teleport(unit, ValueMap{{"datapath", Value(ValueMap{{"path", Value(0)},
                                                        {"subpath", Value(1)},
                                                        {"node", Value(40)}})}});
    run(12);
    ASSERT_EQ(arrivals.size(), 1u);
    // The unit starts on lane 0 and must end on the lane named by the subpath. It then walks
    // toward node 41, as after a jump along the lane.
    EXPECT_EQ(arrivals[0].position, nodePoint(1, 40));
    EXPECT_EQ(unit->getLane(), 1);
    EXPECT_EQ(unit->getNodeIndex(), 41);

    // A place the stage does not have leaves the unit where it stands.
    GVUnit* other = walker({}, 5);
    // Path 7 was never loaded. The show still runs to its end and posts its event, so whoever
    // waits for the arrival is not left waiting.
    teleport(
        other,
        ValueMap{{"datapath",
                  Value(ValueMap{{"path", Value(7)}, {"subpath", Value(0)}, {"node", Value(3)}})}});
    run(12);
    ASSERT_EQ(arrivals.size(), 2u);
    EXPECT_EQ(arrivals[1].position, nodePoint(0, 5));
}

TEST_F(GVUnitTeleportTest, EffectsAppearInThePhaseTheyNameWithThePhaseSubtype) {
    std::vector<std::string> made;
    // Notes the name and the subtype that the show passes in, then makes a real object so the show
    // gets what it expects.
    GVCommonObjectFactory::getInstance()->registerObject(
        "probe_fx", [&made](const ValueMap& definition, const Vec2& at, GVTarget* target,
                            GVGameObject* source) {
            made.push_back(definition.at("name").asString() + ":" +
                           definition.at("subtype").asString());
            return GVCommonObject::create(definition, at, target, source);
        });
    const auto effect = [](const char* name, const char* inOut) {
        ValueMap e{{"key", Value("probe_fx")}, {"name", Value(name)}};
        // Without this key an effect belongs to both phases and is made twice, once in each.
        if (inOut != nullptr) e["inOut"] = inOut;
        return Value(e);
    };
    // A layer the stage does not have leaves its effect unmade.
    Value lost = effect("lost", nullptr);
    lost.asValueMap()["layer"] = "nowhere";
    GVUnit* unit = walker({}, 10);
    teleport(unit,
             ValueMap{{"destiny", Value(ValueMap{{"x", Value(50)}, {"y", Value(50)}})},
                      {"effect", Value(ValueVector{effect("first", "in"), effect("second", "out"),
                                                   effect("both", nullptr), lost})}});
    run(1);
    // The phase and its subtype carry opposite words: an effect marked "in" is made at the start,
    // as the unit leaves its place, with the subtype "out". Effects of one phase come in the order
    // of the list.
    EXPECT_EQ(made, (std::vector<std::string>{"first:out", "both:out"}));
    run(12);
    // The second phase adds its own after the move, with the subtype "in". "lost" is in neither
    // result, and its missing layer did not stop the others.
    EXPECT_EQ(made, (std::vector<std::string>{"first:out", "both:out", "second:in", "both:in"}));
}

TEST_F(GVUnitTeleportTest, AUnitThatLeavesTheGameEndsTheShow) {
    // A portal's show is not a child of the unit it carries.
    GVGameObject* portal = GVGameObject::create();
    layer->addChild(portal);
    GVUnit* unit = walker({}, 10);
    // The test still reads the unit after its removal, so it holds a reference until the end.
    unit->retain();
    teleport(unit,
             ValueMap{{"destiny", Value(ValueMap{{"x", Value(300)}, {"y", Value(120)}})},
                      {"duration", Value(0.5f)}},
             portal);
    const auto shows = [portal] {
        int n = 0;
        for (engine::Node* child : portal->getChildren()) {
            // The comparison gives 0 or 1, so the sum is the number of shows still under the
            // portal.
            n += dynamic_cast<GVUnitTeleport*>(child) != nullptr;
        }
        return n;
    };
    // Four frames are about 0.07 s, well inside the first step of 0.5 s, so the unit leaves before
    // it has been moved.
    run(4);
    ASSERT_EQ(shows(), 1);
    unit->remove(false);
    // Forty frames are about 0.67 s, past the point where the move was due. A show still acting on
    // the unit would have placed it at the destiny by now.
    run(40);
    EXPECT_TRUE(arrivals.empty());
    EXPECT_FALSE(unit->isActive());
    EXPECT_FALSE(unit->getPosition() == Vec2(300, 120));
    EXPECT_EQ(shows(), 0) << "the show removed itself";
    unit->release();
}

TEST_F(GVUnitTeleportTest, CreationNeedsAUnit) {
    // Gives null instead of a show with nothing to carry, so callers have to check the result
    // before adding it to a parent.
    EXPECT_EQ(GVUnitTeleport::create(nullptr, ValueMap{}), nullptr);
}

}  // namespace
}  // namespace units_test
