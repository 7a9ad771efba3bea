#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "TowerShotTestSupport.h"
#include "game/bullets/GVBullet.h"
#include "game/level/GVLayerEntities.h"
#include "game/objects/GVCommonObjectFactory.h"
#include "game/skillcore/GVSkillFactory.h"
#include "game/skills/tower/GVSkillTowerIceBlock.h"
#include "game/skills/tower/GVSkillTowerInfranetSignal.h"
#include "game/skills/tower/GVSkillTowerOilSkills.h"
#include "game/skills/tower/GVSkillTowerRottenForestFog.h"
#include "game/skills/tower/GVSkillTowerSpiderNest.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;
using tower_test::point;

constexpr float kStep = 1.0f / 60.0f;

// A record of `key` at level 1 with `extra` laid over it.
ValueMap recordOf(const char* key, const char* id, ValueMap extra = {}) {
    ValueMap record{{"key", Value(key)}, {"id", Value(id)}, {"level", Value(1)}};
    for (auto& [k, value] : extra) record[k] = value;
    return record;
}

class TowerSpecials : public tower_test::TowerTest {
protected:
    // A built tower at `at` whose skills are made from `skills`.
    GVTower* towerAt(const char* type, const Vec2& at, ValueVector skills, ValueMap extra = {}) {
        ValueMap definition = std::move(extra);
        definition["skills"] = std::move(skills);
        GVTower* made = GVTowerFactory::getInstance()->createTower(type, definition, 0, 1, at,
                                                                   at - Vec2(0, 80));
        EXPECT_NE(made, nullptr);
        if (made == nullptr) return nullptr;
        layer->addTowerUncounted(made);
        made->setCanAct(true);
        made->setSkillsLevel(1);
        return made;
    }

    // Hands `target` the path points near its range, as a placed tower has.
    void givePathPointsTo(GVTower* target) {
        GVHolderCache* cache = GVHolderCache::create(target->getRangeCenter());
        layer->fillHolderCache(cache);
        layer->addHolderCache(cache);
        target->refreshHolderCache();
    }

    void post(const char* event, void* userData) {
        director->getEventDispatcher()->dispatchCustomEvent(event, userData);
    }
};

// Every kind of this family comes out of the registry; a nest without its
// three egg places is refused.
TEST_F(TowerSpecials, TheRegistryBuildsEachKind) {
    const ValueMap egg{{"animations", Value(ValueMap{{"animations_file", Value("egg.plist")}})}};
    const ValueVector eggs{Value(egg), Value(egg), Value(egg)};
    const struct {
        ValueMap record;
        bool (*is)(GVSkill*);
    } kinds[] = {
        {recordOf("rotten_forest_fog", "a"), [](GVSkill* s) { return dynamic_cast<GVSkillTowerRottenForestFog*>(s) != nullptr; }},
        {recordOf("rotten_forest_swap", "b"), [](GVSkill* s) { return dynamic_cast<GVSkillTowerSwapRottenForest*>(s) != nullptr; }},
        {recordOf("ice_block", "c"), [](GVSkill* s) { return dynamic_cast<GVSkillTowerIceBlock*>(s) != nullptr; }},
        {recordOf("infranet_signal", "d"), [](GVSkill* s) { return dynamic_cast<GVSkillTowerInfranetSignal*>(s) != nullptr; }},
        {recordOf("overcharge_crystal", "e"), [](GVSkill* s) { return dynamic_cast<GVSkillTowerOverchargeCrystal*>(s) != nullptr; }},
        {recordOf("oil_on_death", "f"), [](GVSkill* s) { return dynamic_cast<GVSKillTowerPassiveOilOnDeath*>(s) != nullptr; }},
        {recordOf("spawn_pack", "g"), [](GVSkill* s) { return dynamic_cast<GVSkillTowerCaravanSpawnPack*>(s) != nullptr; }},
        {recordOf("oil_extractor", "h"), [](GVSkill* s) { return dynamic_cast<GVSkillTowerOilExtractor*>(s) != nullptr; }},
        {recordOf("radioactive_fungi", "i"), [](GVSkill* s) { return dynamic_cast<GVSkillTowerRadioactiveFungi*>(s) != nullptr; }},
        {recordOf("spider_nest", "j", {{"egg_config", Value(eggs)}}), [](GVSkill* s) { return dynamic_cast<GVSkillTowerSpiderNest*>(s) != nullptr; }},
        {recordOf("spider_nest_sticky_web", "k"), [](GVSkill* s) { return dynamic_cast<GVSkillTowerSpiderNestStickyWeb*>(s) != nullptr; }},
    };
    for (const auto& kind : kinds) {
        EXPECT_TRUE(kind.is(GVSkillFactory::getInstance()->create(tower, kind.record)))
            << kind.record.at("key").asString();
    }
    EXPECT_EQ(GVSkillFactory::getInstance()->create(tower, recordOf("spider_nest", "bad")), nullptr);
}

// --- rotten forest fog ---

ValueMap fogRecord(ValueMap extra = {}) {
    ValueMap record = recordOf("rotten_forest_fog", "fog",
                               {{"range", Value(400)},
                                {"cooldown", Value(5)},
                                {"damage", Value(30)},
                                {"object", Value(ValueMap{{"type", Value("mist")}, {"layer", Value("top")}})},
                                {"fog", Value(ValueMap{{"type", Value("mist_up")}, {"layer", Value("top")}})}});
    for (auto& [k, value] : extra) record[k] = value;
    return record;
}

// A range that crosses no path gets no fog, and its first cast still arms
// it; later casts hit every enemy in range with "damage" exactly.
TEST_F(TowerSpecials, AFogAwayFromThePathArmsAndHitsWithItsDamage) {
    auto* fog = makeSkill<GVSkillTowerRottenForestFog>(fogRecord(), {});
    fog->addDecoration(0.0f, 0.0f);
    EXPECT_TRUE(fog->getInnerFogPoints().empty());
    EXPECT_TRUE(fog->getOuterFogPoints().empty());
    GVUnit* enemy = enemyAt(Vec2(330, 300));
    ASSERT_TRUE(cast(fog));
    EXPECT_FALSE(fog->isFogPending());
    EXPECT_EQ(enemy->getHealth(), 100) << "the first cast builds the fog";
    framesFor(0.4f);
    EXPECT_TRUE(objectsOf(top, "mist").empty());
    ASSERT_TRUE(cast(fog));
    EXPECT_EQ(enemy->getHealth(), 70);
    EXPECT_EQ(tower->getActiveSkill(), nullptr) << "each cast ends at once";
}

// The rings' places lie in whole-degree directions from the top: the inner
// ring every 40 degrees 150 out, the outer ring every 21 degrees (the last
// at 336) 205 to 255 out, in direction order.
TEST_F(TowerSpecials, TheFogRingsTakeWholeDegreeSteps) {
    givePathPointsToTower();
    auto* fog = makeSkill<GVSkillTowerRottenForestFog>(fogRecord(), {});
    fog->addDecoration(0.0f, 0.0f);
    const Vec2 centre = tower->getRangeCenter();
    // The step index of the direction `p` lies in, or -1.
    const auto stepOf = [&](const Vec2& p, int step, int count, int low, int high) {
        for (int i = 0; i < count; ++i) {
            for (int width = low; width <= high; ++width) {
                if (p.distance(GVUtils::pointOnRangeEllipse(step * i, width, centre)) < 0.01f) return i;
            }
        }
        return -1;
    };
    const struct {
        const char* ring;
        std::vector<Vec2> points;
        int step, count, low, high;
    } rings[] = {
        {"inner", fog->getInnerFogPoints(), 40, 9, 150, 150},
        {"outer", fog->getOuterFogPoints(), 21, 17, 205, 255},
    };
    std::vector<int> outerSteps;
    for (const auto& ring : rings) {
        SCOPED_TRACE(ring.ring);
        ASSERT_GE(ring.points.size(), 4u) << "the road crosses the range on both sides";
        int last = -1;
        for (const Vec2& p : ring.points) {
            const int step = stepOf(p, ring.step, ring.count, ring.low, ring.high);
            ASSERT_GT(step, last) << p.x << ", " << p.y;
            last = step;
            if (ring.step == 21) outerSteps.push_back(step);
        }
    }
    EXPECT_EQ(21 * outerSteps.back(), 336) << "the last direction is 336, 24 short of a turn";
}

// Only a level change to exactly 2 sprouts upgrade fog, one per fog object.
TEST_F(TowerSpecials, LevelTwoSproutsOneUpgradeFogPerFogObject) {
    givePathPointsToTower();
    for (const int reached : {2, 3}) {
        SCOPED_TRACE(reached);
        for (GVCommonObject* old : objectsOf(top, "mist")) old->removeFromParent();
        auto* fog = makeSkill<GVSkillTowerRottenForestFog>(fogRecord({{"id", Value(reached)}}), {});
        fog->addDecoration(0.0f, 0.0f);
        ASSERT_FALSE(fog->getInnerFogPoints().empty());
        ASSERT_TRUE(cast(fog));
        framesFor(0.35f);
        const size_t made = fog->getInnerFogPoints().size() + fog->getOuterFogPoints().size();
        EXPECT_EQ(objectsOf(top, "mist").size(), made);
        fog->setLevel(reached);
        framesFor(0.55f);
        EXPECT_EQ(objectsOf(top, "mist_up").size(), reached == 2 ? made : 0u);
        for (GVCommonObject* up : objectsOf(top, "mist_up")) up->removeFromParent();
    }
}

// The swap skill hands the old tower's fog to the new tower's fog skill:
// the fog stays when the old tower goes, and the new one builds none.
TEST_F(TowerSpecials, HandedOverFogStaysAndIsNotBuiltAgain) {
    givePathPointsToTower();
    GVTower* old = towerAt("forest_old", tower->getPosition(),
                           {Value(fogRecord()), Value(recordOf("rotten_forest_swap", "swap"))});
    GVTower* fresh = towerAt("forest_new", tower->getPosition(), {Value(fogRecord())});
    givePathPointsTo(old);
    givePathPointsTo(fresh);
    auto* oldFog = dynamic_cast<GVSkillTowerRottenForestFog*>(old->getSkill("fog"));
    auto* newFog = dynamic_cast<GVSkillTowerRottenForestFog*>(fresh->getSkill("fog"));
    auto* swap = dynamic_cast<GVSkillTowerSwapRottenForest*>(old->getSkill("swap"));
    ASSERT_TRUE(oldFog && newFog && swap);
    EXPECT_EQ(old->getSwapSkills(), std::vector<GVSkill*>{swap});
    oldFog->addDecoration(0.0f, 0.0f);
    newFog->addDecoration(0.0f, 0.0f);
    oldFog->start();
    framesFor(0.35f);
    const std::vector<GVGameObject*> fogs = oldFog->getFogObjects();
    ASSERT_FALSE(fogs.empty());

    swap->transferFog(fresh);
    EXPECT_TRUE(oldFog->isFogHandedOver());
    EXPECT_EQ(newFog->getFogObjects(), fogs);
    oldFog->onOwnerRemoved();
    framesFor(0.4f);
    EXPECT_EQ(objectsOf(top, "mist").size(), fogs.size()) << "the fog stays";

    newFog->start();
    framesFor(0.35f);
    EXPECT_EQ(objectsOf(top, "mist").size(), fogs.size()) << "nothing built twice";
    EXPECT_GT(newFog->getCooldownRemaining(), 0.0f);
}

// --- ice block ---

class TowerIceBlock : public TowerSpecials {
protected:
    void SetUp() override {
        TowerSpecials::SetUp();
        GameSettings::getInstance()->unitsSettings["golem"] = ValueMap{{"health", Value(50)}};
        ownView = gameplay_test::useDesignScreen(director);
    }
    void TearDown() override {
        if (ownView) director->setOpenGLView(nullptr);
        TowerSpecials::TearDown();
    }
    bool ownView = false;
    GVSkillTowerIceBlock* block(const Vec2& at, ValueMap extra = {}) {
        ValueMap record = recordOf("ice_block", "ice",
                                   {{"cooldown", Value(100)}, {"unit", Value("golem")},
                                    {"path", Value(0)}, {"subpath", Value(0)}, {"node", Value(40)}});
        for (auto& [k, value] : extra) record[k] = value;
        GVTower* owner = towerAt("ice_block", at, {Value(record)},
                                 {{"modifier_ice_block", Value(probe("frozen"))}});
        iceTower = owner;
        return dynamic_cast<GVSkillTowerIceBlock*>(owner->getSkill("ice"));
    }
    int golems() const { return static_cast<int>(layer->getUnitsOfArmy(0).size()); }
    GVTower* iceTower = nullptr;
};

// On screen there is no alert; off screen during the pre-spawn the alert
// stays within 40 points of the edge, pulses between 0.95 and 1.05 every
// 0.4 s and points at the block.
TEST_F(TowerIceBlock, AnOffScreenBlockShowsAPulsingAlertAtTheEdge) {
    GVSkillTowerIceBlock* skill = block(Vec2(300, 300), {{"delay_to_spawn", Value(10.0f)}});
    ASSERT_NE(skill, nullptr);
    skill->start();
    EXPECT_EQ(probesOn(iceTower), 1) << "the block freezes";
    skill->update(kStep);
    EXPECT_EQ(skill->getAlert()->getParent(), nullptr);

    iceTower->setPosition(Vec2(-300, 300));
    skill->update(kStep);
    GVGameObject* alert = skill->getAlert();
    ASSERT_NE(alert->getParent(), nullptr);
    EXPECT_LE(alert->getPositionX(), 40.5f);
    EXPECT_NEAR(alert->getPositionY(), 300.0f, 0.5f);
    EXPECT_NEAR(std::abs(skill->getAlertArrow()->getRotation()), 180.0f, 1.0f) << "pointing left";
    framesFor(0.4f);
    EXPECT_NEAR(alert->getScale(), 0.95f, 0.01f);
    framesFor(0.4f);
    EXPECT_NEAR(alert->getScale(), 1.05f, 0.01f);

    iceTower->setPosition(Vec2(300, 300));
    skill->update(kStep);
    EXPECT_EQ(alert->getParent(), nullptr) << "back on screen";
}

// The golem comes out at the end of the delay; a level-up during the delay
// sends the plane instead and nothing comes out.
TEST_F(TowerIceBlock, ALevelUpBombsTheBlockAndSpawnsNothing) {
    for (const bool bombed : {false, true}) {
        SCOPED_TRACE(bombed ? "level-up" : "plain spawn");
        const int before = golems();
        GVSkillTowerIceBlock* skill = block(Vec2(300, 300), {{"delay_to_spawn", Value(0.5f)}});
        ASSERT_NE(skill, nullptr);
        skill->start();
        if (bombed) skill->levelUp();
        framesFor(0.7f);
        EXPECT_EQ(golems() - before, bombed ? 0 : 1);
        EXPECT_TRUE(skill->isDummy());
        EXPECT_FALSE(iceTower->isCanBeSelected());
    }
}

// A bomb dropped from y 788 onto a block at y 288 falls for 1 s.
TEST_F(TowerIceBlock, TheBombFallsFiveHundredPointsASecond) {
    GVSkillTowerIceBlock* skill = block(Vec2(300, 288));
    ASSERT_NE(skill, nullptr);
    skill->dropBomb();
    float fell = 0.0f;
    while (iceTower->getOpacity() == 255 && fell < 2.0f) {
        frame();
        fell += kStep;
    }
    EXPECT_NEAR(fell, 1.0f, 0.05f) << "the block starts to fade when the bomb lands";
}

// --- infranet signal and overcharge crystal ---

class TowerInfranet : public TowerSpecials {
protected:
    // A support tower of range 800 whose signals help towers at most half
    // way through their cooldown.
    ranged_test::Open<GVSkillTowerInfranetSignal>* signal(ValueMap extra) {
        ValueMap record = recordOf("infranet_signal", "signal",
                                   {{"range", Value(800)},
                                    {"cooldown", Value(10)},
                                    {"target_army", Value(1)},
                                    {"cooldown_percentage_treshold", Value(0.5f)},
                                    {"proyectile", Value(ranged_test::arrow())}});
        for (auto& [k, value] : extra) record[k] = value;
        return makeSkill<GVSkillTowerInfranetSignal>(record, {});
    }
    // A tower cooling down, `left` of 10 s to go.
    GVTower* cooling(const Vec2& at, float left) {
        GVTower* made = towerAt("gunner", at, {});
        made->setAbilityCooldownBase(10.0f);
        made->setAbilityCooldown(left);
        return made;
    }
    // A landing on `landed`, as its signal reports it.
    static void land(GVSkillTowerInfranetSignal* skill, GVTower* landed) {
        GVTarget* spot = GVTarget::createWithPosition(landed->getPosition(), false);
        spot->setAssociatedObject(landed);
        skill->receiveProyectil(spot);
    }
};

// Nothing cooling down: no start. Two towers at shares 0.2 and 0.8 are
// both signalled; only the first landing that can help does.
TEST_F(TowerInfranet, OnlyTheFirstEffectiveLandingOfAVolleyHelps) {
    auto* skill = signal({{"reset_cooldown", Value(true)}});
    GVTower* low = cooling(Vec2(400, 400), 0.0f);
    GVTower* high = cooling(Vec2(200, 400), 0.0f);
    skill->ready();
    EXPECT_FALSE(skill->canStart());

    low->setAbilityCooldown(2.0f);
    high->setAbilityCooldown(8.0f);
    EXPECT_TRUE(skill->canStart());
    skill->fireVolley();
    std::vector<GVGameObject*> signalled;
    for (GVBullet* bullet : projectiles()) signalled.push_back(bullet->getTarget()->getAssociatedObject());
    EXPECT_EQ(signalled.size(), 2u);
    EXPECT_NE(std::find(signalled.begin(), signalled.end(), low), signalled.end());
    EXPECT_NE(std::find(signalled.begin(), signalled.end(), high), signalled.end());

    land(skill, high);
    EXPECT_FLOAT_EQ(high->getAbilityCooldown(), 8.0f) << "0.8 is above the threshold";
    land(skill, low);
    EXPECT_FLOAT_EQ(low->getAbilityCooldown(), 0.0f);
    low->setAbilityCooldown(2.0f);
    land(skill, low);
    EXPECT_FLOAT_EQ(low->getAbilityCooldown(), 2.0f) << "one help per volley";
}

// How a help changes 3 s left of 10.
TEST_F(TowerInfranet, AHelpResetsOrShortensTheCooldownDownToZero) {
    const struct {
        const char* name;
        ValueMap keys;
        float left;
    } cases[] = {
        {"reset", {{"reset_cooldown", Value(true)}}, 0.0f},
        {"share", {{"reduce_cooldown_percentage", Value(0.1f)}}, 2.0f},
        {"seconds", {{"reduce_cooldown_value", Value(5.0f)}}, 0.0f},
        {"no key", {}, 3.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GVSkillTowerInfranetSignal* skill = signal(c.keys);
        GVTower* helped = cooling(Vec2(400, 400), 3.0f);
        skill->fireVolley();
        land(skill, helped);
        EXPECT_FLOAT_EQ(helped->getAbilityCooldown(), c.left);
        layer->removeTower(helped);
        helped->destroyTower();
    }
}

// A tower destroyed while its signal flies is skipped when it lands.
TEST_F(TowerInfranet, ASignalForADestroyedTowerIsSkipped) {
    GVSkillTowerInfranetSignal* skill = signal({{"reset_cooldown", Value(true)}});
    GVTower* gone = cooling(Vec2(400, 400), 2.0f);
    skill->fireVolley();
    ASSERT_EQ(projectiles().size(), 1u);
    GVTarget* spot = projectiles().front()->getTarget();
    spot->retain();
    layer->removeTower(gone);
    gone->destroyTower();
    skill->receiveProyectil(spot);
    EXPECT_EQ(skill->getVolleyCounter(), 1) << "no help was used up";
    spot->release();
}

// The crystal's owner is untargetable for exactly its first cooldown, then
// targetable for good.
TEST_F(TowerSpecials, TheCrystalKeepsItsOwnerUntargetableForItsFirstCooldown) {
    auto* crystal = makeSkill<GVSkillTowerOverchargeCrystal>(
        recordOf("overcharge_crystal", "crystal", {{"cooldown", Value(2)}}), {});
    const auto targetable = [this] { return tower->getData()["can_be_targeted"].asBool(); };
    EXPECT_FALSE(targetable());
    float waited = 0.0f;
    while (!targetable() && waited < 3.0f) {
        crystal->update(kStep);
        waited += kStep;
    }
    EXPECT_NEAR(waited, 2.0f, 1.5f * kStep);
    crystal->update(5.0f);
    EXPECT_TRUE(targetable());
    EXPECT_EQ(tower->getActiveSkill(), nullptr) << "it never holds the turn";
}

// --- oil, caravan, extractor and fungi ---

// Every third death of an enemy inside the range pays 10 oil; every counted
// death shows the effect. Other deaths are not counted.
TEST_F(TowerSpecials, OilIsPaidEveryThirdDeathInRange) {
    makeSkill<GVSKillTowerPassiveOilOnDeath>(
        recordOf("oil_on_death", "oil",
                 {{"range", Value(400)}, {"oil_reward", Value(10)}, {"deaths_to_reward", Value(3)},
                  {"fx", Value(ValueMap{{"type", Value("splash")}, {"layer", Value("top")}})}}),
        {});
    const int start = gui->getOil();
    GVUnit* outside = enemyAt(Vec2(600, 300));
    GVUnit* ally = make({}, 1, 0, 1, Vec2(330, 300));
    GVUnit* replaced = enemyAt(Vec2(330, 300));
    replaced->setTransformed(true);
    for (GVUnit* ignored : {outside, ally, replaced}) post("gv_event_unit_death", ignored);
    EXPECT_TRUE(objectsOf(top, "splash").empty());

    std::vector<int> paid;
    for (int i = 0; i < 6; ++i) {
        post("gv_event_unit_death", enemyAt(Vec2(320.0f + static_cast<float>(i), 300.0f)));
        paid.push_back(gui->getOil() - start);
    }
    EXPECT_EQ(paid, (std::vector<int>{0, 0, 10, 10, 10, 20}));
    EXPECT_EQ(objectsOf(top, "splash").size(), 6u);
}

// A caravan without its placing partner does nothing on level-up; with one
// it hands over a pack id of its list and the first cost.
class PackPartner : public GVSkillTowerSpawnOnLocation {
public:
    void placePack(const std::string& packId, int cost) override { placed.emplace_back(packId, cost); }
    std::vector<std::pair<std::string, int>> placed;
};

TEST_F(TowerSpecials, TheCaravanAsksItsPartnerToPlaceAPack) {
    const ValueMap caravan = recordOf(
        "spawn_pack", "caravan",
        {{"spawn_pack_id", Value(ValueVector{Value("food"), Value("arms")})},
         {"cost", Value(ValueVector{Value(40), Value(60)})}});
    GVTower* alone = towerAt("caravan", Vec2(500, 500), {Value(caravan)});
    auto* lonely = dynamic_cast<GVSkillTowerCaravanSpawnPack*>(alone->getSkill("caravan"));
    ASSERT_NE(lonely, nullptr);
    EXPECT_EQ(lonely->getSpawnOnLocationSkill(), nullptr);
    lonely->levelUp();
    EXPECT_EQ(lonely->getLevel(), 1);

    GVSkillFactory::getInstance()->registerSkill("pack_partner", [] { return new PackPartner(); });
    GVTower* paired = towerAt(
        "caravan", Vec2(500, 300),
        {Value(recordOf("pack_partner", "tower_spawn_on_location")), Value(caravan)});
    GVSkillFactory::getInstance()->unregisterSkill("pack_partner");
    auto* skill = dynamic_cast<GVSkillTowerCaravanSpawnPack*>(paired->getSkill("caravan"));
    auto* partner = dynamic_cast<PackPartner*>(paired->getSkill("tower_spawn_on_location"));
    ASSERT_TRUE(skill && partner);
    EXPECT_EQ(skill->getSpawnOnLocationSkill(), partner);
    for (int i = 0; i < 8; ++i) skill->levelUp();
    ASSERT_EQ(partner->placed.size(), 8u);
    int food = 0;
    for (const auto& [id, cost] : partner->placed) {
        EXPECT_TRUE(id == "food" || id == "arms") << id;
        EXPECT_EQ(cost, 40);
        food += id == "food" ? 1 : 0;
    }
    EXPECT_GT(food, 0);
    EXPECT_LT(food, 8);
    EXPECT_EQ(skill->getLevel(), 1) << "the skill's own level does not change";
}

// The extractor's "oil" goes to the gold counter.
TEST_F(TowerSpecials, TheExtractorAddsToTheGold) {
    auto* extractor = makeSkill<GVSkillTowerOilExtractor>(recordOf("oil_extractor", "x", {{"oil", Value(7)}}), {});
    const int gold = gui->getGold();
    const int oil = gui->getOil();
    extractor->execAction();
    EXPECT_EQ(gui->getGold() - gold, 7);
    EXPECT_EQ(gui->getOil(), oil);
}

// The fungi's rings around the holding tower are computed at the first
// action and reused, even after the range changed.
TEST_F(TowerSpecials, TheFungiRingsAreComputedOnce) {
    givePathPointsToTower();
    GVUnit* keeper = make({}, 1, 0, 1, tower->getPosition());
    keeper->setHolder(tower);
    layer->addChild(keeper);
    auto* fungi = keep(ranged_test::Open<GVSkillTowerRadioactiveFungi>::make(
        keeper, recordOf("radioactive_fungi", "fungi",
                         {{"range", Value(400)},
                          {"fx", Value(ValueMap{{"type", Value("spore")}, {"layer", Value("top")}})}})));
    ASSERT_NE(fungi, nullptr);
    fungi->execAction();
    const std::vector<Vec2> inner = fungi->getInnerFxPoints();
    const std::vector<Vec2> outer = fungi->getOuterFxPoints();
    ASSERT_FALSE(inner.empty());
    const size_t perCast = inner.size() + outer.size();
    EXPECT_EQ(objectsOf(top, "spore").size(), perCast);
    fungi->multiplyRangeFactor(0.3f);
    fungi->execAction();
    EXPECT_EQ(fungi->getInnerFxPoints(), inner);
    EXPECT_EQ(fungi->getOuterFxPoints(), outer);
    EXPECT_EQ(objectsOf(top, "spore").size(), 2 * perCast);
}

// --- spider nest and sticky web ---

class TowerSpiderNest : public TowerSpecials {
protected:
    // The timings below count on the mother having no animations; a stage
    // that ran earlier in this process may have left hers loaded.
    static constexpr const char* kMotherFile = "special_spider_tower_motherspider_animations.plist";
    void SetUp() override {
        TowerSpecials::SetUp();
        GameSettings::getInstance()->unitsSettings["babyspider"] = ValueMap{{"health", Value(20)}};
        ValueMap& animations = GameSettings::getInstance()->animationCache;
        if (const auto found = animations.find(kMotherFile); found != animations.end()) {
            loadedMother = found->second;
            animations.erase(found);
        }
    }
    void TearDown() override {
        if (loadedMother.getType() != Value::Type::NONE) {
            GameSettings::getInstance()->animationCache[kMotherFile] = loadedMother;
        }
        TowerSpecials::TearDown();
    }
    Value loadedMother;
    // Egg places around the tower; their animations and the mother's are
    // not in the test bundle, so each lasts no time.
    GVSkillTowerSpiderNest* nest(ValueMap extra = {}) {
        ValueVector eggs;
        for (int i = 0; i < 3; ++i) {
            eggs.emplace_back(ValueMap{
                {"animations", Value(ValueMap{{"animations_file", Value("egg.plist")}})},
                {"anchor", point(0, 0)},
                {"position_offset", point(-20 + 20 * i, -20)},
                {"spawn_position_offset", point(-20 + 20 * i, -30)},
                {"respawn_delay", Value(0.1f)}});
        }
        ValueMap record = recordOf("spider_nest", "nest",
                                   {{"range", Value(400)}, {"egg_config", Value(eggs)}});
        for (auto& [k, value] : extra) record[k] = value;
        return makeSkill<GVSkillTowerSpiderNest>(record, {});
    }
    // The nest's eggs in each state, in index order.
    static std::vector<SpiderNestEggStatus> states(GVSkillTowerSpiderNest* skill) {
        return {skill->getEggStatus(0), skill->getEggStatus(1), skill->getEggStatus(2)};
    }
    // The hatched spiders on the stage; they stand on their own, outside
    // the tower's unit list.
    int spiders() const {
        int count = 0;
        for (GVUnit* unit : layer->getUnitsOfArmy(tower->getArmyType())) {
            if (unit->getName() == "babyspider") ++count;
        }
        return count;
    }
};

// Egg 2 shows 1.0 s + the mother's "spawn" (none here) + 0.667 s after
// init; eggs 0 and 1 come with the level-ups to 2 and 3.
TEST_F(TowerSpiderNest, EggsAreLaidAtStartAndAtLevelUps) {
    GVSkillTowerSpiderNest* skill = nest();
    framesFor(1.6f);
    EXPECT_FALSE(skill->getEgg(2)->isVisible());
    framesFor(0.15f);
    EXPECT_TRUE(skill->getEgg(2)->isVisible());
    using S = SpiderNestEggStatus;
    EXPECT_EQ(states(skill), (std::vector<S>{S::Empty, S::Empty, S::Laid}));
    skill->levelUp();
    frame();
    EXPECT_EQ(states(skill), (std::vector<S>{S::Laid, S::Empty, S::Laid}));
    skill->levelUp();
    frame();
    EXPECT_EQ(states(skill), (std::vector<S>{S::Laid, S::Laid, S::Laid}));
}

// All laid eggs hatch in one step onto one target, their spiders come out
// within 1.6 s; nothing hatches while the mother lays again, and the eggs
// return once the 3 s hatch lock ends.
TEST_F(TowerSpiderNest, AllEggsHatchAtOnceAndReturnAfterTheLock) {
    GVSkillTowerSpiderNest* skill = nest();
    framesFor(1.8f);
    skill->levelUp();
    skill->levelUp();
    frame();
    GVUnit* prey = enemyAt(Vec2(330, 300));
    using S = SpiderNestEggStatus;
    tick(skill, 2 * kStep);
    ASSERT_EQ(states(skill), (std::vector<S>{S::Hatched, S::Hatched, S::Hatched}));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(skill->getEggTarget(i)->getObject(), prey);
    tick(skill, 0.55f);
    EXPECT_EQ(spiders(), 0) << "no spider before 0.6 s";
    tick(skill, 1.1f);
    EXPECT_EQ(spiders(), 3);
    EXPECT_EQ(tower->getUnitCount(), 0);

    tick(skill, 1.2f);  // 2.9 s after the hatch
    EXPECT_EQ(states(skill), (std::vector<S>{S::Hatched, S::Hatched, S::Hatched}));
    tick(skill, 0.2f);
    EXPECT_TRUE(skill->isRespawning());
    EXPECT_EQ(skill->getEggStatus(0), S::Laid);
    tick(skill, 2 * kStep);
    EXPECT_NE(skill->getEggStatus(0), S::Hatched) << "no hatch during the respawn cycle";
    tick(skill, 0.5f);
    EXPECT_FALSE(skill->isRespawning());
    EXPECT_EQ(spiders(), 3);
}

// Cancelling the tower's skills (as a move or a blocking modifier does)
// during the hatch lock stops the tower's actions; the lock still ends 3 s
// after the hatch.
TEST_F(TowerSpiderNest, TheHatchLockEndsAlsoWhenTheTowersSkillsAreCancelled) {
    GVSkillTowerSpiderNest* skill = nest();
    framesFor(1.8f);
    enemyAt(Vec2(330, 300));
    tick(skill, 2 * kStep);
    ASSERT_EQ(skill->getEggStatus(2), SpiderNestEggStatus::Hatched);
    ASSERT_TRUE(skill->isHatchLocked());
    ASSERT_EQ(tower->getActiveSkill(), skill);
    ASSERT_TRUE(skill->cancel(true));
    framesFor(3.1f);
    EXPECT_FALSE(skill->isHatchLocked());
}

// A web per entry, each between its "delay" and "delay" + 0.3 s after the
// level-up, at its offset and scale.
class WebProbe : public GVCommonObject {};

TEST_F(TowerSpecials, WebsLandWithinTheirDelayWindow) {
    std::vector<std::pair<float, GVCommonObject*>> webs;
    float now = 0.0f;
    GVCommonObjectFactory::getInstance()->registerObject(
        "web_probe", [&](ValueMap record, Vec2 at, GVTarget* target, GVGameObject* source) {
            auto* web = GVCommonObject::createInstance<WebProbe>(record, at, target, source);
            webs.emplace_back(now, web);
            return web;
        });
    const ValueVector spawns{
        Value(ValueMap{{"delay", Value(0.5f)}, {"position_offset", point(10, 0)}, {"scale", Value(2.0f)}}),
        Value(ValueMap{{"delay", Value(1.0f)}, {"position_offset", point(0, -10)}, {"scale", Value(1.0f)}})};
    auto* skill = makeSkill<GVSkillTowerSpiderNestStickyWeb>(
        recordOf("spider_nest_sticky_web", "web",
                 {{"spawns_config", Value(spawns)}, {"web_config", Value(ValueMap{{"key", Value("web_probe")}})}}),
        {});
    skill->levelUp();
    for (; now < 1.5f; now += kStep) frame();
    GVCommonObjectFactory::getInstance()->registerObject("web_probe", {});
    ASSERT_EQ(webs.size(), 2u);
    std::sort(webs.begin(), webs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    EXPECT_GE(webs[0].first, 0.5f - kStep);
    EXPECT_LE(webs[0].first, 0.8f + kStep);
    EXPECT_GE(webs[1].first, 1.0f - kStep);
    EXPECT_LE(webs[1].first, 1.3f + kStep);
    EXPECT_EQ(webs[0].second->getPosition(), tower->getPosition() + Vec2(10, 0));
    EXPECT_FLOAT_EQ(webs[0].second->getScale(), 2.0f);
    EXPECT_EQ(skill->getLevel(), 2);
}

}  // namespace
