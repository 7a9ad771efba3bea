// Blocking and move commands on the sample stage: its own paths, layers and
// feedback objects.
#include <algorithm>
#include <cmath>

#include "UnitStageSupport.h"
#include "engine/base/EventTouch.h"
#include "engine/base/Touch.h"
#include "game/core/GVFocusMarker.h"
#include "game/level/GVWaveList.h"
#include "game/uikit/focus/GVFocus.h"
#include "tests/game/CaseSounds.h"

namespace units_test {
namespace {

using engine::Value;
using engine::ValueMap;
using engine::Vec2;

const ValueMap kEnemy{{"health", Value(100)},
                      {"speed", Value(120)},
                      {"walk_type", Value(1)},
                      {"block_type", Value(1)}};
const ValueMap kSoldier{{"health", Value(100)},      {"speed", Value(60)},
                        {"walk_type", Value(0)},     {"block_type", Value(0)},
                        {"block_range", Value(100)}, {"can_be_moved", Value(true)}};

class StageUnitTest : public UnitStageTest {
protected:
    void steps(int count) {
        for (int i = 0; i < count; ++i) stage->fixedUpdate(GVGameplayScene::FIXED_STEP * 1.001f);
    }
    engine::Node* topLayer() const { return stage->getStageLayer("top"); }
    engine::Node* decals() const { return stage->getStageLayer("decals"); }
    static int countNamed(engine::Node* parent, const std::string& name) {
        const auto& children = parent->getChildren();
        return static_cast<int>(
            std::count_if(children.begin(), children.end(),
                          [&](engine::Node* n) { return n->getName() == name; }));
    }
};

TEST_F(StageUnitTest, ASoldierOnThePathStopsAWalkingEnemy) {
    // The stage's hero (made when the equipped card is known, which depends
    // on the tests run before) would stop the enemy first.
    if (GVUnit* hero = layer->getHero()) hero->remove(false);
    const int middle = pathLength() / 2;
    GVUnit* soldier = place(kSoldier, 1, pathPoint(middle));
    GVUnit* enemy = place(kEnemy, 0, pathPoint(0));
    enemy->setPathPosition(gvDataPath{0, 0, 0});
    enemy->updatePathMarginFlag();
    const int lives = stage->getLives();

    int frames = 0;
    while (enemy->getPartner() == nullptr && frames < 60 * 120) {
        steps(1);
        ++frames;
    }
    ASSERT_EQ(enemy->getPartner(), soldier) << "after " << frames << " frames";
    steps(120);
    const Vec2 held = enemy->getPosition();
    const int node = enemy->getNodeIndex();
    steps(120);
    EXPECT_TRUE(soldier->isFighting());
    EXPECT_LT(enemy->getPosition().distance(held), 0.01f) << "the enemy stays where it was stopped";
    EXPECT_EQ(enemy->getNodeIndex(), node);
    EXPECT_LT(enemy->getPosition().distance(soldier->getHomePoint()), 100.0f);
    EXPECT_EQ(stage->getLives(), lives);
}

TEST_F(StageUnitTest, AMoveOffEveryPathShowsTheErrorAndPlaysTheOutOfReachSound) {
    test::PlayedSounds sounds;
    ASSERT_TRUE(sounds.start());
    const Vec2 start = pathPoint(pathLength() / 2);
    GVUnit* soldier = place(kSoldier, 1, start);
    // Far beyond the stage: no sample on the way lies on a path.
    const Vec2 away = start + Vec2(0, 5000);
    EXPECT_FALSE(soldier->performActionAt(1, {}, away));
    EXPECT_EQ(soldier->getHomePoint(), start);
    EXPECT_EQ(countNamed(topLayer(), "error_feedback"), 1);
    EXPECT_EQ(sounds.count("sounds/error"), 1) << "the out-of-reach sound";

    // Along the path the move goes through, with its confirmation decal.
    const Vec2 ahead = pathPoint(pathLength() / 2 + 4);
    EXPECT_TRUE(soldier->performActionAt(1, {}, ahead));
    EXPECT_NE(soldier->getHomePoint(), start);
    EXPECT_EQ(countNamed(decals(), "confirm_feedback_movement"), 1);
    EXPECT_EQ(sounds.count("sounds/error"), 1);
}

TEST_F(StageUnitTest, ASoldiersTauntPlaysWhenThePlayerSendsItAndNotWhenItWalksBackByItself) {
    test::PlayedSounds sounds;
    ASSERT_TRUE(sounds.start());
    ValueMap taunting = kSoldier;
    taunting["taunt_sound"] = "vl_sfx_winfanfare";
    const Vec2 start = pathPoint(pathLength() / 2);
    GVUnit* soldier = place(taunting, 1, start);
    EXPECT_TRUE(soldier->performActionAt(1, {}, pathPoint(pathLength() / 2 + 4)));
    EXPECT_EQ(sounds.count("sounds/fanfare_win"), 1) << "the taunt";
    // Pushed off its place, it walks home on its own, quietly.
    steps(300);
    soldier->setPosition(soldier->getHomePoint() + Vec2(30, 0));
    steps(2);
    EXPECT_TRUE(soldier->isMoving());
    EXPECT_EQ(sounds.count("sounds/fanfare_win"), 1);
}

// A boss whose death wins the stage after a delay stops the waves for good:
// a call of the next wave in the meantime (the button, a flag) launches none.
TEST_F(StageUnitTest, ABossDeathThatWinsTheStageLeavesNoWaveToCall) {
    stage->launchNextWave();
    const int wave = stage->getCurrentWaveNumber();
    ASSERT_GE(wave, 1);
    ValueMap record = kEnemy;
    record["skills"] = engine::ValueVector{
        Value(ValueMap{{"key", Value("boss_death")}, {"win_level_delay", Value(2.0f)}})};
    GVUnit* boss = place(record, 0, pathPoint(2));
    boss->receiveDamage(100000, 3, 0, nullptr, nullptr, 0.0f);
    steps(2);
    ASSERT_TRUE(boss->isDead());
    stage->launchNextWave();
    steps(60);
    EXPECT_EQ(stage->getCurrentWaveNumber(), wave);
    EXPECT_FALSE(stage->getLayerEntities()->getWaveList()->isActive());
}

TEST_F(StageUnitTest, AUnitLeavingPlayTakesItsSelectionMarkerOffTheMap) {
    ValueMap marked = kSoldier;
    marked["selector"] = ValueMap{{"file", Value("feedback_confirm.png")}};
    GVUnit* soldier = place(marked, 1, pathPoint(pathLength() / 2));
    soldier->select();
    GVUnitSelector* marker = soldier->getSelector();
    ASSERT_NE(marker, nullptr);
    ASSERT_EQ(marker->getParent(), decals());
    // Held meanwhile, as a list or a pending call may hold it.
    soldier->retain();
    soldier->remove(false);
    EXPECT_EQ(marker->getParent(), nullptr);
    soldier->release();
}

// A unit's focus marker lies on the decals while the unit holds the
// keyboard or controller focus, and leaves the map with the unit.
TEST_F(StageUnitTest, AFocusMarkerShowsWhileTheUnitHoldsTheFocusAndLeavesWithIt) {
    ValueMap marked = kSoldier;
    marked["focus_marker"] = ValueMap{{"decal", Value("feedback_confirm.png")}};
    GVUnit* soldier = place(marked, 1, pathPoint(pathLength() / 2));
    GVFocusMarker* marker = soldier->getFocusMarkerObject();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->getParent(), decals());
    EXPECT_EQ(soldier->getFocusMarker(), marker);
    ASSERT_NE(marker->getDecal(), nullptr);
    EXPECT_EQ(marker->getDecal()->getParent(), decals());
    EXPECT_FALSE(marker->isVisible());

    soldier->focus();
    ASSERT_EQ(GVFocus::getFocused(), static_cast<GVFocus*>(soldier));
    EXPECT_TRUE(marker->isVisible());
    stage->update(GVGameplayScene::FIXED_STEP * 1.001f);
    EXPECT_EQ(marker->getDecal()->getPosition(), soldier->getPosition()) << "it follows the unit";

    GVGameObject* decal = marker->getDecal();
    decal->retain();
    soldier->retain();
    soldier->remove(false);
    EXPECT_EQ(soldier->getFocusMarkerObject(), nullptr);
    EXPECT_EQ(decal->getParent(), nullptr) << "the marker's sprite left the decals";
    EXPECT_FALSE(soldier->canTakeFocus()) << "a unit out of play takes no focus";
    soldier->release();
    decal->release();
}

// A soldier killed while the player drags it leaves no rally line behind.
TEST_F(StageUnitTest, ASoldierKilledMidDragTakesItsRallyLineWithIt) {
    ValueMap record = kSoldier;
    record["touch_offset"] =
        ValueMap{{"width", Value(ValueMap{{"left", Value(20)}, {"right", Value(20)}})},
                 {"height", Value(ValueMap{{"up", Value(20)}, {"down", Value(20)}})}};
    GVUnit* soldier = place(record, 1, pathPoint(pathLength() / 2));
    const Vec2 screen = soldier->getParent()->convertToWorldSpace(soldier->getPosition());
    engine::Touch finger;
    gameplay_test::sendTouch(director, finger, engine::EventTouch::EventCode::BEGAN, screen);
    gameplay_test::sendTouch(director, finger, engine::EventTouch::EventCode::MOVED, screen + Vec2(0.0f, 30.0f));
    ASSERT_TRUE(soldier->isRallyMode());
    ASSERT_TRUE(soldier->isRallyLineShown());
    soldier->retain();
    soldier->receiveDamage(1000, 3, 0, nullptr, nullptr, 0);
    EXPECT_TRUE(soldier->isDead());
    EXPECT_FALSE(soldier->isRallyMode());
    EXPECT_FALSE(soldier->isRallyLineShown()) << "the stage's line was hidden";
    gameplay_test::sendTouch(director, finger, engine::EventTouch::EventCode::ENDED, screen + Vec2(0.0f, 30.0f));
    soldier->release();
}

TEST_F(StageUnitTest, ABossBarStandsOnTheInterfaceFollowsTheBossesHealthAndHidesAtItsDeath) {
    ValueMap boss = kEnemy;  // 100 health
    boss["life_bar_boss"] = ValueMap{{"name", Value("boss_name")},
                                     {"icon_name", Value("creepAlert.png")},
                                     {"animated", Value(false)},
                                     {"intro_anim", Value(true)}};
    GVUnit* unit = place(boss, 0, pathPoint(0));
    GVHealthBarBoss* bar = unit->getBossBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getParent(), stage->getStageLayer("gui"));
    ASSERT_NE(bar->getFill(), nullptr) << "the bar's art is in the interface's sheet";
    EXPECT_FLOAT_EQ(bar->getFill()->getScaleX(), 1.0f);
    unit->receiveDamage(25, 3, 0, nullptr, nullptr, 0);
    EXPECT_FLOAT_EQ(bar->getFill()->getScaleX(), 0.75f);
    EXPECT_TRUE(bar->isVisible());
    unit->receiveDamage(200, 3, 0, nullptr, nullptr, 0);
    EXPECT_FLOAT_EQ(bar->getFill()->getScaleX(), 0.0f);
    EXPECT_FALSE(bar->isVisible());
    // A unit without the key has none.
    EXPECT_EQ(place(kEnemy, 0, pathPoint(0))->getBossBar(), nullptr);
}

// An enemy near the end of its lane and out of sight shows an alert at the
// screen's edge, on the interface, pointing at it.
class CreepAlertTest : public StageUnitTest {
protected:
    void SetUp() override {
        ownView = gameplay_test::useDesignScreen(engine::Director::getInstance());
        StageUnitTest::SetUp();
    }
    void TearDown() override {
        StageUnitTest::TearDown();
        if (ownView) engine::Director::getInstance()->setOpenGLView(nullptr);
    }
    // Puts the unit on node `node` of lane 0 of path 0, standing still.
    void standOn(GVUnit* unit, int node) {
        unit->setPathPosition(gvDataPath{0, 0, node});
        unit->updatePathMarginFlag();
        unit->setPosition(pathPoint(node));
    }
    // Where the world shows the unit on the screen.
    Vec2 onScreen(GVUnit* unit) const {
        return stage->getStageLayer("gameplay")->convertToWorldSpace(unit->getPosition());
    }
    bool ownView = false;
};

TEST_F(CreepAlertTest, AnEnemyOutOfSightNearItsLanesEndIsPointedAtFromTheEdge) {
    ValueMap still = kEnemy;
    still["speed"] = 0;
    GVUnit* enemy = place(still, 0, pathPoint(0));
    GVGameObject* alert = enemy->getAlertIcon();
    ASSERT_NE(alert, nullptr);
    ASSERT_NE(enemy->getAlertArrow(), nullptr);
    engine::Node* world = stage->getStageLayer("gameplay");
    const int last = pathLength() - 1;
    ASSERT_GT(last, 60);

    // Far from the end the alert stays away, in sight or not.
    standOn(enemy, last - 60);
    run(0.1f);
    EXPECT_EQ(alert->getParent(), nullptr);

    standOn(enemy, last - 40);
    ASSERT_FALSE(enemy->isInPathMargin());
    // The world moved so that the enemy stands 300 points left of the screen.
    world->setPosition(world->getPosition() + Vec2(-300.0f - onScreen(enemy).x, 0.0f));
    run(0.1f);
    ASSERT_LT(onScreen(enemy).x, 0.0f);
    EXPECT_EQ(alert->getParent(), stage->getStageLayer("gui"));
    EXPECT_EQ(alert->getLocalZOrder(), -1);
    const engine::Rect safe = engine::Director::getInstance()->getSafeAreaRect();
    EXPECT_FLOAT_EQ(alert->getPositionX(), safe.getMinX() + 40.0f);
    // The arrow (drawn pointing right, turned clockwise by its rotation)
    // points from the alert at the enemy.
    const float radians = -enemy->getAlertArrow()->getRotation() * static_cast<float>(M_PI) / 180.0f;
    const Vec2 pointing(std::cos(radians), std::sin(radians));
    const Vec2 toEnemy = (onScreen(enemy) - alert->getPosition()).getNormalized();
    EXPECT_GT(pointing.dot(toEnemy), 0.999f);
    EXPECT_LT(pointing.x, 0.0f);

    // Back in sight: gone.
    world->setPosition(world->getPosition() + Vec2(500.0f - onScreen(enemy).x, 0.0f));
    run(0.1f);
    EXPECT_EQ(alert->getParent(), nullptr);

    // A dead enemy takes its alert along.
    world->setPosition(world->getPosition() + Vec2(-300.0f - onScreen(enemy).x, 0.0f));
    run(0.1f);
    ASSERT_NE(alert->getParent(), nullptr);
    enemy->die(false, false, false, false);
    EXPECT_EQ(alert->getParent(), nullptr);
    run(0.1f);
    EXPECT_EQ(alert->getParent(), nullptr);

    // Allies carry none.
    EXPECT_EQ(place(kSoldier, 1, pathPoint(0))->getAlertIcon(), nullptr);
}

}  // namespace
}  // namespace units_test
