// Skills that act on towers: the enemy cast that picks the nearest towers,
// the aura that counts the towers it reaches and tells when the count
// changes, and the double-trouble rows that stand before the exit and move
// up when a tower of a lower rank goes.
#include "TowerShotTestSupport.h"
#include "engine/base/Director.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "game/bullets/GVBullet.h"
#include "game/bullets/GVBulletFactory.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/gameplay/GVStageServices.h"
#include "game/level/GVPath.h"
#include "game/level/PathAndLane.h"
#include "game/settings/GameSettings.h"
#include "game/skills/movement/passive/GVTowerTargetingSkills.h"
#include "game/skills/tower/SkillTowerDoubleTrouble.h"
#include "game/skills/tower/SkillUnitDoubleTrouble.h"

namespace tower_test {
namespace {

// Skills are created on towers or units placed at chosen points, started by hand, and judged by
// what they leave behind: probe modifiers, tower counts, events, damage factors and soldier
// positions. The extra towers come from towerAt and join the fixture's own tower on the same
// layer, so distances between them decide who is reached. Effects that come with a delay need
// framesFor between the start and the check. The two tests about damage install the stage services
// first and uninstall them at the end, because the scene is handed to them only for that time.
class TowerTargetingTest : public TowerTest {
protected:
    GVTower* towerAt(const Vec2& at) {
        GVTower* made = GVTowerFactory::getInstance()->createTower("archer", ValueMap{}, 0, 1, at, at);
        layer->addTowerUncounted(made);
        made->setCanAct(true);
        return made;
    }
};

// Without a cooldown a skill starts only on its override.
TEST_F(TowerTargetingTest, TowerModifierTakesTheNearestTowersUpToItsMaximum) {
    tower->setCanAct(true);
    // The places given lie 50, 100 and 200 from the caster, the fixture's own tower being the
    // middle one, so a maximum of 2 leaves out the last.
    const Vec2 caster = tower->getTargetPosition() + Vec2(100, 0);
    GVTower* nearest = towerAt(caster + Vec2(50, 0));
    GVTower* farthest = towerAt(caster + Vec2(200, 0));
    GVUnit* enemy = enemyAt(caster);
    auto* skill = keep(GVSkillTargetTowerAnimationModifier::create(
        enemy, ValueMap{{"key", Value("tower_modifier")},
                        {"max_towers", Value(2)},
                        {"cooldown_override", Value(true)},
                        {"modifier", Value(probe("rust"))}}));
    ASSERT_NE(skill, nullptr);
    ASSERT_TRUE(skill->canStart());
    skill->execAction();
    // Comparing whole lists also checks the order, nearest first, and that no tower is hit twice.
    EXPECT_EQ(probed, (std::vector<GVGameObject*>{nearest, tower}));
    EXPECT_EQ(probesOn(farthest), 0);
}

TEST_F(TowerTargetingTest, AuraSizeComesOnceShortlyAfterTheTowerCountChanges) {
    tower->setCanAct(true);
    towerAt(tower->getTargetPosition() + Vec2(60, 0));
    towerAt(tower->getTargetPosition() + Vec2(-60, 0));
    // Both new towers stand 60 away, well inside the range of 400. The owner is in range of itself
    // too, and exclude_me keeps the count at 2 instead of 3.
    auto* aura = keep(GVSkillTargetTowerPasiveAura::create(
        tower, ValueMap{{"key", Value("aura_with_towers")},
                        {"target_army", Value(1)},
                        {"exclude_me", Value(true)},
                        {"range", Value(400)},
                        {"update_modifier_divisor", Value(true)},
                        {"modifier", Value(probe("drums"))}}));
    std::vector<void*> posted;
    engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
    engine::EventListenerCustom* listener = events->addCustomEventListener(
        "aura_size", [&posted](engine::EventCustom* event) { posted.push_back(event->getUserData()); });
    aura->start();
    framesFor(0.1f);
    ASSERT_EQ(aura->getAffectedTowers(), 2);
    // The first start took the count from 0 to 2, which is a change as well; whatever it posted is
    // dropped so that the list shows only what follows.
    posted.clear();

    aura->start();
    // 0.1 s is well past the event's delay, so an event on its way would have arrived by now.
    framesFor(0.1f);
    EXPECT_TRUE(posted.empty()) << "the count stayed at 2";

    towerAt(tower->getTargetPosition() + Vec2(0, 60));
    aura->start();
    EXPECT_EQ(aura->getAffectedTowers(), 3);
    // One frame is about 0.017 s, short of the delay. The 0.05 s after it bring the total to about
    // 0.067 s, which is past it.
    framesFor(1.0f / 60.0f);
    EXPECT_TRUE(posted.empty()) << "not before 0.033 s";
    framesFor(0.05f);
    // One entry means one event for the change, and its user data is the tower that owns the aura.
    EXPECT_EQ(posted, std::vector<void*>{tower});
    // The callback writes to a local vector by reference, so the listener must not outlive this
    // function.
    events->removeEventListener(listener);
}

TEST_F(TowerTargetingTest, AnAurasDamageShareFollowsTheTowersItReaches) {
    // The stage's own services answer the share's count.
    GVStageServices::install(scene);
    const ValueMap share{{"key", Value("damage_multiplier")}, {"id", Value("drums")},
                         {"multiplier", Value(1.5f)}, {"use_divisor", Value(true)}};
    const ValueMap auraRecord{{"key", Value("aura_with_towers")}, {"target_army", Value(1)},
                              {"exclude_me", Value(true)}, {"range", Value(400)},
                              {"update_modifier_divisor", Value(true)}, {"modifier", Value(share)}};
    // Far from the fixture's own tower, so the aura reaches only these two.
    const Vec2 at = tower->getTargetPosition() + Vec2(0, 2000);
    GVTower* source = GVTowerFactory::getInstance()->createTower(
        "archer", ValueMap{{"skills", Value(ValueVector{Value(auraRecord)})}}, 0, 1, at, at);
    layer->addTowerUncounted(source);
    source->setCanAct(true);
    GVTower* left = towerAt(at + Vec2(-60, 0));
    GVTower* right = towerAt(at + Vec2(60, 0));
    // Here the aura belongs to the source tower's own data, so it is fetched from the tower by key
    // instead of being created separately.
    auto* aura = dynamic_cast<GVSkillTargetTowerPasiveAura*>(source->getSkillByKey("aura_with_towers"));
    ASSERT_NE(aura, nullptr);
    aura->start();
    framesFor(0.1f);
    ASSERT_EQ(aura->getAffectedTowers(), 2);
    // Only the part above 1 is divided by the aura's tower count: 1 + (1.5 - 1) / 2 = 1.25.
    // Dividing the whole multiplier would give 0.75 and weaken the towers.
    EXPECT_FLOAT_EQ(left->getDamageFactor(), 1.25f) << "half of the bonus each";
    EXPECT_FLOAT_EQ(right->getDamageFactor(), 1.25f);
    GVStageServices::uninstall(scene);
}

TEST_F(TowerTargetingTest, ACrewsBulletsTakeTheirTowersDamageMultiplier) {
    GVStageServices::install(scene);
    // The value is added to a base of 1, which makes the multiplier 1.25. The damage of 12.5 then
    // rounds up; cutting it off would give 12.
    tower->applyStatsModifiers(ValueMap{{"damage", Value(0.25f)}});
    GVUnit* gunner = enemyAt(tower->getTargetPosition());
    const ValueMap record{{"type", Value("self_guided")}, {"damage_min", Value(10)},
                          {"damage_max", Value(10)}};
    struct Case {
        const char* name;
        GVGameObject* holder;
        int damage;
    } cases[] = {{"on the tower", tower, 13}, {"on its own", nullptr, 10}};
    for (const Case& c : cases) {
        // The gunner and its place are the same in both cases. Only the holder differs, so
        // standing at the tower is not enough to gain its multiplier.
        gunner->setHolder(c.holder);
        GVBullet* bullet = GVBulletFactory::getInstance()->createBullet(
            record, Vec2::ZERO, GVTarget::createWithPosition(Vec2(50, 0), false), gunner, 1);
        ASSERT_NE(bullet, nullptr) << c.name;
        EXPECT_EQ(bullet->getDamageMax(), c.damage) << c.name << ": 10 x 1.25 rounds to 13";
        bullet->removeBullet();
    }
    gunner->setHolder(nullptr);
    GVStageServices::uninstall(scene);
}

TEST_F(TowerTargetingTest, DoubleTroubleRowsStandBeforeTheExitAndMoveUpWhenALowerRowGoes) {
    const char* rowUnit = "aerial_strike_base_double_trouble_rally";
    // The tower skill makes its soldier by this name, so the entry has to exist before the first
    // start. The soldier carries a skill of its own, whose rank is read at the end.
    GameSettings::getInstance()->unitsSettings[rowUnit] = ValueMap{
        {"health", Value(50)},
        {"skills", Value(ValueVector{Value(ValueMap{{"key", Value("unit_double_trouble")}})})}};
    // The rows are numbered from the scene's count, so it has to start from 0 for the first row to
    // stand foremost.
    scene->setDoubleTroubleCount(0);
    const ValueMap record{{"key", Value("double_trouble")}, {"unit", Value(rowUnit)}};
    GVTower* second = towerAt(Vec2(500, 300));
    auto* first = keep(SkillTowerDoubleTrouble::create(tower, record));
    auto* next = keep(SkillTowerDoubleTrouble::create(second, record));
    // The exit is the path's last usable node on screen, before the zone that
    // protects its end.
    const int exit = layer->findVisiblePathNode(0, true, false).node;
    ASSERT_LT(exit, layer->getPath(0)->getNodeCount() - 3);
    const auto nodePoint = [this](int node) {
        return layer->getPathNodePosition(packPathAndLane(0, 0), node);
    };
    // The tower's one soldier (null unless it has exactly one).
    const auto rowOf = [](GVTower* owner) -> GVUnit* {
        GVRetainedList<GVUnit> units = owner->getUnits();
        return units.size() == 1 ? units[0] : nullptr;
    };

    first->start();
    GVUnit* front = rowOf(tower);
    ASSERT_NE(front, nullptr) << "one soldier for the one path";
    // A row of rank r stands at exit - 8 - 4r: rank 0 at exit - 8, rank 1 at exit - 12.
    EXPECT_EQ(front->getPosition(), nodePoint(exit - 8));
    EXPECT_EQ(scene->getDoubleTroubleCount(), 1);

    next->start();
    GVUnit* back = rowOf(second);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getPosition(), nodePoint(exit - 12)) << "4 nodes further back";
    EXPECT_EQ(scene->getDoubleTroubleCount(), 2);
    next->start();
    EXPECT_EQ(second->getUnitCount(), 1) << "it never starts twice";

    // Only the skill is told of the removal. The tower object stays, so its unit count can still
    // be read.
    first->onOwnerRemoved();
    EXPECT_EQ(tower->getUnitCount(), 0) << "the removed post's soldier goes with it";
    EXPECT_EQ(scene->getDoubleTroubleCount(), 1);
    // The second row loses its place 1 and takes 0, which moves its soldier 4 nodes forward
    // without making a new one.
    EXPECT_EQ(next->getIndex(), 0);
    EXPECT_EQ(back->getPosition(), nodePoint(exit - 8)) << "the row moved up";
    // The soldier's own skill keeps the rank too, and it has to follow when the tower skill's
    // index drops.
    auto* row = dynamic_cast<SkillUnitDoubleTrouble*>(back->getSkillByKey("unit_double_trouble"));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getRank(), 0);
}

}  // namespace
}  // namespace tower_test
