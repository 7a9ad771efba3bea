// Walking along lanes and to points, escaping at the lane's end, facing,
// and the predictions that aimers use.
#include "UnitTestSupport.h"
#include "AnimatedUnitSupport.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/base/ValueLookup.h"
#include "game/skillcore/GVSkill.h"
#include "game/modifiers/GVModifier.h"
#include "game/modifiers/GVModifierFactory.h"
#include "game/skillcore/GVSkillUnitAnimation.h"

namespace units_test {
namespace {

using level_test::nodePoint;
using level_test::pathRecord;

// One step of a walker at speed 40 (the records below), at 60 steps a second.
constexpr float kStep = 40.0f / 60.0f;

ValueMap enemyRecord(ValueMap extra = {}) {
    extra["speed"] = 40;
    extra["health"] = 10;
    extra["skulls"] = 2;
    extra["gold"] = 10;
    return extra;
}

class GVUnitWalkingTest : public UnitTest {
protected:
    // Steps until the unit has left the game or `limit` steps ran; the steps
    // taken.
    int walkUntilGone(GVUnit* unit, int limit) {
        unit->retain();
        int taken = 0;
        while (!unit->isRemoved() && taken < limit) {
            steps(1);
            ++taken;
        }
        unit->release();
        return taken;
    }
};

TEST_F(GVUnitWalkingTest, EnemyWalksItsLaneCostsLivesAndPaysGoldTimesTheMultiplier) {
    loadPaths({pathRecord(11)});
    CardManager::getInstance()->setSettings(ValueMap{{"gold_amount_multiplier", Value(1.5f)}});
    CardManager::getInstance()->applyGoldAmountMultiplier();
    GVUnit* unit = walker(enemyRecord(), 0);
    unit->retain();
    // The first step arrives at the spawn node; the other 54 walk 40 units
    // a second: 36 units, on the way to the node at 40.
    steps(55);
    EXPECT_EQ(unit->getNodeIndex(), 5);
    EXPECT_NEAR(unit->getPosition().x, 36.0f, 0.01f);
    EXPECT_FALSE(unit->isRemoved());
    // 80 units to the last node, then one more advance passes the end.
    const int taken = walkUntilGone(unit, 400);
    EXPECT_TRUE(unit->isRemoved());
    EXPECT_LT(taken, 100);
    EXPECT_EQ(gui->getLives(), 18);
    EXPECT_EQ(gui->getGold(), 15);
    EXPECT_EQ(unit->getParent(), nullptr);
    const auto& objects = scene->getGameObjects();
    EXPECT_EQ(std::find(objects.begin(), objects.end(), unit), objects.end());
    unit->release();
}

// A walker sent to a lane or path the level lacks has no lane end to reach:
// it stays where it was put and costs no lives.
TEST_F(GVUnitWalkingTest, AWalkerWithoutALaneStaysAndCostsNothing) {
    loadPaths({pathRecord(4)});
    const struct {
        const char* name;
        gvDataPath place;
    } cases[] = {{"no such lane", gvDataPath{0, 7, 2}}, {"no such path", gvDataPath{3, 0, 2}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GVUnit* unit = make(enemyRecord(), 0, 0, 1, Vec2(100, 100));
        unit->setPathPosition(c.place);
        layer->addChild(unit);
        unit->retain();
        steps(120);
        EXPECT_FALSE(unit->isRemoved());
        EXPECT_EQ(unit->getPosition(), Vec2(100, 100));
        EXPECT_EQ(gui->getLives(), 20);
        unit->removeFromGame();
        unit->release();
    }
}

TEST_F(GVUnitWalkingTest, EscapingBossLosesTheStage) {
    loadPaths({pathRecord(4)});
    bool failed = false;
    auto* listener = director->getEventDispatcher()->addCustomEventListener(
        "vl_failed_stage", [&failed](engine::EventCustom*) { failed = true; });
    GVUnit* unit = walker(enemyRecord({{"is_boss", Value(true)}}), 2);
    walkUntilGone(unit, 200);
    EXPECT_TRUE(failed);
    EXPECT_EQ(gui->getLives(), 0);
    EXPECT_TRUE(scene->isGameOver());
    director->getEventDispatcher()->removeEventListener(listener);
}

TEST_F(GVUnitWalkingTest, UnitThatDoesNotExitWalksOnAtTheEnd) {
    loadPaths({pathRecord(4)});
    GVUnit* unit = walker(enemyRecord(), 2);
    unit->setExitsAtPathEnd(false);
    steps(120);
    EXPECT_FALSE(unit->isRemoved());
    EXPECT_EQ(unit->getNodeIndex(), 3);
    // Its last step may carry it just past the node.
    EXPECT_LT(unit->getPosition().distance(nodePoint(0, 3)), kStep);
    EXPECT_EQ(gui->getLives(), 20);
}

// A lane of six nodes with two stretches that mark whoever they take: one
// over the last node, one past the lane's end (where no walker may stand).
class PathStretchWalkTest : public GVUnitWalkingTest {
protected:
    class Mark : public GVModifier {};

    void SetUp() override {
        GVUnitWalkingTest::SetUp();
        GVModifierFactory::getInstance()->registerModifier(
            "stretch_mark", [this](GVGameObject* t, ValueMap d, GVGameObject* s) {
                marks.emplace_back(t, engine::valueAt(d, "id").asString());
                return createBasicInstance<Mark>(t, std::move(d), s);
            });
        loadPaths({pathRecord(6, level_test::withSegments(level_test::zone(0, 0),
                                                          {stretch("last", 5, 5),
                                                           stretch("beyond", 6, 9)}))});
    }
    void TearDown() override {
        GVModifierFactory::getInstance()->unregisterModifier("stretch_mark");
        GVUnitWalkingTest::TearDown();
    }
    static ValueMap stretch(const char* id, int start, int end) {
        ValueMap record = level_test::segment(start, end);
        record["is_ilegal"] = false;
        record["modifier"] = ValueMap{{"key", Value("stretch_mark")},
                                      {"id", Value(id)},
                                      {"duration", Value(100.0f)},
                                      {"allow_duplicates", Value(true)}};
        return record;
    }
    int marked(const GVUnit* unit, const std::string& id) const {
        return static_cast<int>(std::count(marks.begin(), marks.end(),
                                           Marked(unit, id)));
    }

    using Marked = std::pair<const GVGameObject*, std::string>;
    std::vector<Marked> marks;
};

// However it comes to the lane's end, a walker is taken by the stretch of
// the last node and never by one past it.
TEST_F(PathStretchWalkTest, AWalkerPastTheLastNodeStandsInTheLastNodesStretch) {
    const struct {
        const char* name;
        int placedAt;
        bool exits;
    } cases[] = {{"walks on from node 2", 2, false},
                 {"placed on the last node", 5, false},
                 {"placed past the end", 8, false},
                 {"escapes from node 2", 2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A unit of an earlier case may have left its address to this one.
        marks.clear();
        GVUnit* unit = walker(enemyRecord(), c.placedAt);
        unit->setExitsAtPathEnd(c.exits);
        unit->retain();
        steps(60);
        EXPECT_EQ(unit->isRemoved(), c.exits);
        if (!c.exits) {
            EXPECT_EQ(unit->getNodeIndex(), 5);
        }
        EXPECT_EQ(marked(unit, "last"), 1);
        EXPECT_EQ(marked(unit, "beyond"), 0);
        if (!unit->isRemoved()) unit->removeFromGame();
        unit->release();
    }
}

TEST_F(GVUnitWalkingTest, WalkingBackwardStopsAtNodeZeroForEnemiesAndEscapesForAllies) {
    loadPaths({pathRecord(6)});
    GVUnit* enemy = walker(enemyRecord(), 3, 0, 1);
    GVUnit* ally = walker(enemyRecord({{"walk_type", Value(1)}}), 3, 1, 1);
    ally->retain();
    steps(120);
    EXPECT_FALSE(enemy->isRemoved());
    EXPECT_EQ(enemy->getNodeIndex(), 0);
    EXPECT_LT(enemy->getPosition().distance(nodePoint(0, 0)), kStep);
    EXPECT_TRUE(ally->isRemoved());
    EXPECT_EQ(gui->getLives(), 18);
    ally->release();
}

TEST_F(GVUnitWalkingTest, StunnedOrSuspendedUnitDoesNotMove) {
    loadPaths({pathRecord(11)});
    GVUnit* stunned = walker(enemyRecord(), 0);
    stunned->setStunCounter(1);
    GVUnit* suspended = walker(enemyRecord(), 0);
    suspended->setSuspended(true);
    steps(30);
    EXPECT_EQ(stunned->getPosition(), nodePoint(0, 0));
    EXPECT_EQ(suspended->getPosition(), nodePoint(0, 0));
}

TEST_F(GVUnitWalkingTest, FreeWalkerGoesToItsRallyPointAndStands) {
    GVUnit* soldier = make(ValueMap{{"speed", Value(60)}}, 1, 0, 1, Vec2(100.0f, 100.0f));
    layer->addChild(soldier);
    EXPECT_TRUE(soldier->moveToRally(true, true, Vec2(130.0f, 140.0f)));
    EXPECT_TRUE(soldier->isMoving());
    steps(120);
    EXPECT_EQ(soldier->getPosition(), Vec2(130.0f, 140.0f));
    EXPECT_FALSE(soldier->isMoving());
    EXPECT_TRUE(soldier->isActive());
    EXPECT_EQ(soldier->getCurrentAnimation(), "idle");
    // A stationary unit refuses.
    GVUnit* post = make(ValueMap{{"walk_type", Value(2)}}, 1);
    EXPECT_FALSE(post->moveToRally(true, true, Vec2(10.0f, 10.0f)));
}

TEST_F(GVUnitWalkingTest, RallyWithoutEngageIgnoresEnemiesUntilArrival) {
    GVUnit* soldier = make(ValueMap{{"speed", Value(60)}}, 1, 0, 1, Vec2(100.0f, 100.0f));
    layer->addChild(soldier);
    ASSERT_TRUE(soldier->moveToRally(false, true, Vec2(110.0f, 100.0f)));
    EXPECT_FALSE(soldier->isActive());
    steps(30);
    EXPECT_TRUE(soldier->isActive());
}

// The objects a walk trail left on the layer (every child that is no unit).
std::vector<GVGameObject*> trailPieces(engine::Node* layer) {
    std::vector<GVGameObject*> pieces;
    for (engine::Node* child : layer->getChildren()) {
        auto* object = dynamic_cast<GVGameObject*>(child);
        if (object != nullptr && dynamic_cast<GVUnit*>(child) == nullptr) pieces.push_back(object);
    }
    return pieces;
}

TEST_F(GVUnitWalkingTest, AWalkTrailFallsBehindTheUnitAtItsInterval) {
    struct Case {
        const char* what;
        float cooldown;
        bool whileStanding;
        bool walks;
        size_t pieces;  // after 12 steps
    } cases[] = {
        {"every step while walking", 0.0f, false, true, 12},
        {"one every third step (interval 0.04 s)", 0.04f, false, true, 4},
        {"none while standing", 0.0f, false, false, 0},
        {"while standing when the trail says so", 0.0f, true, false, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ValueMap fx{{"offset", Value(ValueMap{{"x", Value(0)}, {"y", Value(-5)}})}};
        ValueMap trail{{"cooldown", Value(c.cooldown)}, {"fx", Value(fx)}};
        if (c.whileStanding) trail["spawn_not_moving"] = true;
        GVUnit* soldier = make(ValueMap{{"speed", Value(60)}, {"walk_trail", Value(trail)}}, 1, 0,
                               1, Vec2(100.0f, 100.0f));
        layer->addChild(soldier);
        if (c.walks) { ASSERT_TRUE(soldier->moveToRally(true, true, Vec2(200.0f, 100.0f))); }
        steps(12);
        const std::vector<GVGameObject*> pieces = trailPieces(layer);
        EXPECT_EQ(pieces.size(), c.pieces);
        if (c.walks && !pieces.empty()) {
            // Where the unit stood after its step, looking back the way it came.
            const GVGameObject* last = pieces.back();
            EXPECT_NEAR(last->getPositionX(), soldier->getPositionX(), 0.01f);
            EXPECT_NEAR(last->getPositionY(), 95.0f, 0.01f);
            EXPECT_NE(last->isFlippedX(), soldier->isFlippedX());
        }
        soldier->remove(false);
        for (GVGameObject* piece : pieces) piece->removeFromParent();
    }
}

TEST_F(GVUnitWalkingTest, FacingSectorsByHeading) {
    struct Case {
        float degrees;
        int sector;
    } cases[] = {{90, GVUnit::SectorUp},    {135, GVUnit::SectorLeft},
                 {315, GVUnit::SectorRight}, {270, GVUnit::SectorDown},
                 {180, GVUnit::SectorLeft}, {0, GVUnit::SectorRight},
                 {56, GVUnit::SectorUp},    {55, GVUnit::SectorRight}};
    for (const Case& c : cases) {
        GVUnit* unit = make(ValueMap{}, 0, 0, 1, Vec2(200.0f, 200.0f));
        const float radians = c.degrees * static_cast<float>(M_PI) / 180.0f;
        unit->faceTowards(true, 200.0f + 100.0f * std::cos(radians),
                          200.0f + 100.0f * std::sin(radians));
        EXPECT_EQ(unit->getFacingSector(), c.sector) << c.degrees << " degrees";
    }
}

TEST_F(GVUnitWalkingTest, FacingMirrorsTowardTheLeftAndWalkNamesFollowTheSector) {
    const ValueMap animations{{"walkUp", Value(ValueMap{})}};
    GVUnit* unit = make(ValueMap{{"animations", Value(animations)}}, 0, 0, 1, Vec2(200, 200));
    unit->faceTowards(true, 100.0f, 200.0f);
    EXPECT_TRUE(unit->isFlippedX());
    EXPECT_EQ(unit->getCurrentAnimation(), "walk");
    unit->faceTowards(true, 300.0f, 200.0f);
    EXPECT_FALSE(unit->isFlippedX());
    unit->faceTowards(true, 200.0f, 300.0f);
    EXPECT_EQ(unit->getCurrentAnimation(), "walkUp");
    unit->faceTowards(true, 200.0f, 100.0f);
    EXPECT_EQ(unit->getCurrentAnimation(), "walk");  // no "walkDown": the plain name
}

TEST_F(GVUnitWalkingTest, OnlyFlipLateralKeepsTheMirroringWhileHeadingUp) {
    GVUnit* unit = make(ValueMap{{"only_flip_lateral", Value(true)}}, 0, 0, 1, Vec2(200, 200));
    unit->faceTowards(false, 100.0f, 200.0f);  // left: mirrored
    unit->faceTowards(false, 210.0f, 300.0f);  // up, to the right: mirrored the first time
    EXPECT_FALSE(unit->isFlippedX());
    unit->faceTowards(false, 190.0f, 300.0f);  // up again: kept
    EXPECT_FALSE(unit->isFlippedX());
}

using IdleAnimationTest = AnimatedUnitTest;

// The idle loop takes over only at the next tick: its first pose must show
// at once, not the frame the walk left behind.
TEST_F(IdleAnimationTest, TheIdleLoopShowsItsFirstPoseAtOnceAndCarriesItsTag) {
    GVUnit* unit = make(ValueMap{{"health", Value(10)}, {"animations", animations()}});
    layer->addChild(unit);
    unit->showAnimationFrame("walkEnd", 2);
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    ASSERT_EQ(unit->getSpriteFrame(),
              frames->getSpriteFrameByName(animation_test::frameName("animated_unit", 3)));
    unit->runIdleAnimation();
    EXPECT_EQ(unit->getSpriteFrame(),
              frames->getSpriteFrameByName(animation_test::frameName("animated_unit", 1)));
    EXPECT_NE(unit->getActionByTag(111), nullptr);
}

class CastWhileWalkingTest : public AnimatedUnitTest {
protected:
    // Frames of 1/60 s: the scene's fixed step, then the actions.
    void play(int frames) {
        for (int i = 0; i < frames; ++i) {
            steps(1);
            director->mainLoop(1.0f / 60.0f);
        }
    }
};

// A cast the unit's own skill starts mid-walk holds the unit where it is,
// its facing-dependent animation takes the direction the unit walked in,
// and once the cast has played (the three frames of "walkEnd") the unit
// walks on with its walk animation running again.
TEST_F(CastWhileWalkingTest, ACastHoldsTheWalkerInItsFacingAndTheWalkResumesAfter) {
    loadPaths({pathRecord(30)});
    ValueMap body = animations().asValueMap();
    for (const char* key : {"cast", "castUp", "castDown"}) {
        body["items"].asValueVector().emplace_back(
            ValueMap{{"key", Value(key)}, {"name", Value(cacheName("walkEnd"))}});
    }
    const auto start = [](const char* name) {
        return Value(ValueMap{{"animation_start", Value(name)}});
    };
    const ValueMap byCurrentFacing{{"use_current_angle_animation", Value(true)},
                                   {"animation_start", Value("cast")}};
    const ValueMap byFacingAngle{
        {"use_facing_angle", Value(true)},
        {"angle_animation", Value(ValueMap{{"up", start("castUp")},
                                           {"down", start("castDown")},
                                           {"lateral", start("cast")}})}};
    const struct {
        const char* what;
        bool onPath;  // else an ally walking to `rally` from (200, 200)
        Vec2 rally;
        ValueMap cast;
        const char* angle;
    } cases[] = {
        {"along the lane, current facing", true, Vec2::ZERO, byCurrentFacing, "lateral"},
        {"walking up, current facing", false, Vec2(200, 400), byCurrentFacing, "up"},
        {"walking down, facing angle", false, Vec2(200, 0), byFacingAngle, "down"},
        {"walking up, facing angle", false, Vec2(200, 400), byFacingAngle, "up"},
    };
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    engine::SpriteFrame* lastCastFrame =
        frames->getSpriteFrameByName(animation_test::frameName("animated_unit", 3));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ValueMap skill = c.cast;
        skill["key"] = "unit_animation_one_time";
        skill["id"] = "cast";
        skill["no_target"] = true;
        skill["cooldown"] = 0.5f;
        ValueMap record = enemyRecord(
            ValueMap{{"animations", Value(body)}, {"skills", Value(ValueVector{Value(skill)})}});
        GVUnit* unit = nullptr;
        if (c.onPath) {
            unit = walker(record, 2);
        } else {
            unit = make(record, 1, 0, 1, Vec2(200, 200));
            layer->addChild(unit);
            ASSERT_TRUE(unit->moveToRally(true, true, c.rally));
        }
        GVSkill* cast = unit->getSkill("cast");
        ASSERT_NE(cast, nullptr);
        for (int i = 0; i < 120 && unit->getActiveSkill() == nullptr; ++i) play(1);
        ASSERT_EQ(unit->getActiveSkill(), cast);
        EXPECT_EQ(dynamic_cast<GVSkillUnitAnimation*>(cast)->getAngleName(), c.angle);
        EXPECT_FALSE(unit->isMoving());
        const Vec2 held = unit->getPosition();
        play(12);
        EXPECT_EQ(unit->getPosition().distance(held), 0.0f);

        play(12);
        ASSERT_EQ(unit->getActiveSkill(), nullptr);
        EXPECT_TRUE(unit->isMoving());
        // The walk loops its two frames; a dead walk would keep the cast's last.
        int walkFrames = 0;
        for (int i = 0; i < 30; ++i) {
            play(1);
            if (unit->getSpriteFrame() != lastCastFrame) ++walkFrames;
        }
        EXPECT_EQ(walkFrames, 30);
        EXPECT_GT(unit->getPosition().distance(held), 10.0f);
        unit->remove(false);
    }
}

TEST_F(GVUnitWalkingTest, IdleSuffixIsUsedOnce) {
    GVUnit* unit = make(ValueMap{});
    unit->setIdleSuffix("Happy");
    unit->runIdleAnimation();
    EXPECT_EQ(unit->getCurrentAnimation(), "idleHappy");
    unit->runIdleAnimation();
    EXPECT_EQ(unit->getCurrentAnimation(), "idle");
}

// Lane of 40 nodes without protective zones; nodes 20 to 22 are illegal.
class GVUnitPredictionTest : public UnitTest {
protected:
    void SetUp() override {
        UnitTest::SetUp();
        loadPaths({pathRecord(40, level_test::withSegments(level_test::zone(0, 0),
                                                           {level_test::segment(20, 22)}))});
    }
    GVUnit* movingWalker(int node, int walkDirection = 0) {
        GVUnit* unit = walker(enemyRecord(), node, 0, walkDirection);
        unit->resumeWalking();
        return unit;
    }
};

TEST_F(GVUnitPredictionTest, PathWalkerLooksThreeNodesAheadAtSpeedForty) {
    GVUnit* unit = movingWalker(5);
    EXPECT_EQ(unit->predictPosition(true, 8.0f, 0.7f), nodePoint(0, 8));
    EXPECT_EQ(unit->predictPathPosition(false, 0.7f), (gvDataPath{0, 0, 8}));
    EXPECT_EQ(unit->getCenterLanePosition(true, 0.7f), nodePoint(0, 8));
    EXPECT_EQ(unit->getCenterLanePosition(false, 0.7f), nodePoint(0, 5));
}

TEST_F(GVUnitPredictionTest, BlockedNodesPullThePredictionBack) {
    GVUnit* unit = movingWalker(18);
    EXPECT_EQ(unit->predictPosition(true, 8.0f, 0.7f), nodePoint(0, 19));
    EXPECT_EQ(unit->predictPosition(false, 8.0f, 0.7f), nodePoint(0, 21));
}

TEST_F(GVUnitPredictionTest, PredictionStaysOnTheLane) {
    EXPECT_EQ(movingWalker(38)->predictPosition(false, 8.0f, 0.7f), nodePoint(0, 39));
    // Walking backward past node 0 keeps the current node.
    GVUnit* back = movingWalker(1, 1);
    EXPECT_EQ(back->predictPosition(false, 8.0f, 0.7f), nodePoint(0, 1));
    EXPECT_EQ(movingWalker(10, 1)->predictPathPosition(true, 0.7f), (gvDataPath{0, 0, 7}));
    // A zero node spacing looks no node ahead rather than dividing by it.
    EXPECT_EQ(movingWalker(5)->predictPosition(false, 0.0f, 0.7f), nodePoint(0, 5));
}

TEST_F(GVUnitPredictionTest, StandingUnitPredictsItsAnchorPosition) {
    GVUnit* unit = walker(enemyRecord(), 5);
    EXPECT_FALSE(unit->isMoving());
    EXPECT_EQ(unit->predictPosition(true, 8.0f, 0.7f), unit->getAnchorWorldPosition());
    EXPECT_EQ(unit->predictPointAlongLane(-1, 0.7f), unit->getPosition());
}

TEST_F(GVUnitPredictionTest, PointAlongLaneIsTheMiddleOfTheSegmentWhereTheTravelEnds) {
    GVUnit* unit = movingWalker(5);
    // 28 units of travel from node 5: segments 5-6, 6-7, 7-8 and 8-9 reach
    // 32 units; the answer is the middle of 8-9.
    EXPECT_EQ(unit->predictPointAlongLane(5, 0.7f), (nodePoint(0, 8) + nodePoint(0, 9)) * 0.5f);
    EXPECT_EQ(movingWalker(39)->predictPointAlongLane(-1, 0.7f), nodePoint(0, 39));
}

TEST_F(GVUnitPredictionTest, FreeWalkerPredictsAlongItsLastStep) {
    GVUnit* soldier = make(ValueMap{{"speed", Value(40)}}, 1, 0, 1, Vec2(100.0f, 100.0f));
    layer->addChild(soldier);
    soldier->moveToRally(true, true, Vec2(100.0f, 200.0f));
    steps(2);
    const Vec2 at = soldier->getPosition();
    const Vec2 predicted = soldier->predictPosition(true, 8.0f, 0.7f);
    EXPECT_NEAR(predicted.x, at.x, 1e-3f);
    EXPECT_NEAR(predicted.y, at.y + 28.0f, 1e-3f);
}

TEST_F(GVUnitPredictionTest, RejoiningUnitFindsTheNearestNode) {
    GVUnit* unit = make(enemyRecord(), 0, 0, 1, Vec2(81.0f, 303.0f));
    layer->addChild(unit);
    unit->setRejoinPath(true);
    steps(1);
    EXPECT_EQ(unit->getPathIndex(), 0);
    EXPECT_GE(unit->getNodeIndex(), 10);
    EXPECT_TRUE(unit->isMoving());
}

}  // namespace
}  // namespace units_test
