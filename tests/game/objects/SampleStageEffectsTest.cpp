#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "GameplayTestSupport.h"
#include "engine/2d/SpriteFrameCache.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/objects/GVCOFadeEffects.h"
#include "game/objects/GVCOMine.h"
#include "game/objects/GVCOPopAndSmoke.h"
#include "game/objects/GVCOTeleportPortal.h"
#include "game/objects/GVCOWithForeverAnimation.h"
#include "game/objects/GVCOWithLoopAnimation.h"
#include "game/objects/GVCOWithRainController.h"
#include "game/objects/stage/COExplosiveDrone.h"
#include "game/units/GVTarget.h"
#include "game/objects/GVCommonObjectFactory.h"
#include "game/settings/GameSettings.h"
#include "game/towers/GVTower.h"
#include "game/towers/GVTowerFactory.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"
#include "game/units/GVUnitTeleport.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::Vec2;

// The sample stage "testland" 1 with its art, an archer tower on the holder
// above the road's middle and a barracks whose soldiers rally on the road
// just after it.
class SampleStageEffects : public gameplay_test::SampleStageTest {
protected:
    void SetUp() override {
        SampleStageTest::SetUp();
        for (const char* sheet :
             {"GV4/Sprites/HD/testland-units.plist", "GV4/Sprites/HD/testland-effects.plist"}) {
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        }
        for (const char* file :
             {"grunt_animations.plist", "brute_animations.plist", "explosion_animations.plist",
              "camp_fire_animations.plist", "teleport_portal_animations.plist"}) {
            GVUtils::loadAnimationFile(file);
        }
        ASSERT_NO_FATAL_FAILURE(enterStage(1));
        layer = stage->getLayerEntities();
        ASSERT_NE(layer, nullptr);
        ASSERT_NE(buildOn(Vec2(480, 340), "archer_tower"), nullptr);
        ASSERT_NE(buildOn(Vec2(560, 120), "barracks_tower"), nullptr);
    }

    // Replaces the holder standing at `place` with a tower of `type`.
    GVTower* buildOn(const Vec2& place, const std::string& type) {
        const ValueMap& towers = GameSettings::getInstance()->towersSettings;
        for (GVTower* spot : layer->getTowers()) {
            if (spot->getName() != "holder" || spot->getPosition().distance(place) > 40.0f)
                continue;
            const Vec2 at = spot->getRangeCenter();
            const Vec2 rally = spot->getRallyPoint();
            layer->removeTower(spot);
            GVTower* tower = GVTowerFactory::getInstance()->createTower(
                type, towers.at(type).asValueMap(), layer->getTerrainType(), 1, at, rally);
            if (tower == nullptr) return nullptr;
            layer->addTower(tower);
            tower->setSkillsLevel(1);
            return tower;
        }
        return nullptr;
    }

    // The units of `type` anywhere below `node`.
    static int countUnits(engine::Node* node, const std::string& type) {
        int count = 0;
        for (engine::Node* child : node->getChildren()) {
            auto* unit = dynamic_cast<GVUnit*>(child);
            count += (unit != nullptr && unit->getName() == type ? 1 : 0) + countUnits(child, type);
        }
        return count;
    }

    GVLayerEntities* layer = nullptr;
};

// An effect whose unit joins only the fight spawns nothing while the stage
// waits for its first wave, and spawns once a wave is under way.
TEST_F(SampleStageEffects, AFightingUnitEffectWaitsForAWave) {
    const ValueMap record{
        {"key", Value("fx_with_animation")},
        {"fx",
         Value(ValueMap{{"is_unit", Value(true)},
                        {"unit", Value("soldier")},
                        {"army", Value(1)},
                        {"unit_on_fight", Value(true)},
                        {"unit_offset", Value(ValueMap{{"x", Value(5)}, {"y", Value(0)}})}})}};
    // The barracks' own three soldiers are there already.
    const int soldiers = countUnits(stage, "soldier");
    const auto spawnAt = [this, &record](const Vec2& at) {
        GVCommonObject* effect =
            GVCommonObjectFactory::getInstance()->createObject(record, at, nullptr, nullptr);
        ASSERT_NE(effect, nullptr);
        GVUtils::getLayerByName("top")->addChild(effect);
        frames(2);
    };
    ASSERT_TRUE(stage->isPreWave());
    spawnAt(Vec2(600, 300));
    EXPECT_EQ(countUnits(stage, "soldier"), soldiers);
    stage->launchNextWave();
    spawnAt(Vec2(600, 300));
    EXPECT_EQ(countUnits(stage, "soldier"), soldiers + 1);
}

// Each grunt that dies leaves a blood splat on the decals layer, which is
// gone its "delay" plus "fadeout" later; the melee between soldiers and
// grunts shows words on the top layer.
TEST_F(SampleStageEffects, DeathsLeaveBloodDecalsAndBlowsShowPops) {
    const ValueMap blood = GameSettings::getInstance()->getDefinition("decal_blood", 1);
    const float life = blood.at("delay").asFloat() + blood.at("fadeout").asFloat();
    engine::Node* decals = GVUtils::getLayerByName("decals");
    engine::Node* top = GVUtils::getLayerByName("pop");
    ASSERT_NE(decals, nullptr);
    ASSERT_EQ(top, GVUtils::getLayerByName("top"));
    stage->launchNextWave();

    std::map<GVCommonObject*, int> decalsSeen;  // retained, with their first frame
    std::set<GVCommonObject*> popsShown;
    int pops = 0;
    int gone = 0;
    const int lifeFrames = static_cast<int>(life * 60.0f);
    for (int frame = 0; frame < 60 * 90 && (gone < 2 || pops == 0); ++frame) {
        director->mainLoop(1.0f / 60.0f);
        for (engine::Node* child : decals->getChildren()) {
            auto* decal = dynamic_cast<GVCOWithAnimationAndFadeOut*>(child);
            if (decal == nullptr || decal->getData()["key"].asString() != "decal_blood" ||
                decalsSeen.count(decal)) {
                continue;
            }
            decal->retain();
            decalsSeen.emplace(decal, frame);
        }
        std::set<GVCommonObject*> now;
        for (engine::Node* child : top->getChildren()) {
            if (auto* pop = dynamic_cast<GVCOPop*>(child)) {
                now.insert(pop);
                if (popsShown.count(pop) == 0) ++pops;
            }
        }
        popsShown = now;
        for (auto& [decal, since] : decalsSeen) {
            if (since < 0) continue;
            const int age = frame - since;
            if (age == lifeFrames - 6) {
                EXPECT_NE(decal->getParent(), nullptr) << "a splat stays its whole life";
            } else if (age == lifeFrames + 6) {
                EXPECT_EQ(decal->getParent(), nullptr) << "a splat is gone after its life";
                since = -1;
                ++gone;
            }
        }
    }
    for (auto& [decal, since] : decalsSeen) decal->release();
    EXPECT_GE(gone, 2) << "grunts died and their splats came and went";
    EXPECT_GT(pops, 0) << "soldiers and grunts traded blows";
}

}  // namespace

namespace {

// The bundle's burning floor, rock shower and drone, made from their
// records on the stage: each is its class, and each ends by itself.
TEST_F(SampleStageEffects, TheSampleAreaObjectsActAndEndByThemselves) {
    GVUtils::loadAnimationFile("burning_floor_animations.plist");
    const Vec2 at(600, 300);
    struct Case {
        const char* name;
        bool (*isItsClass)(GVCommonObject*);
        bool withTarget;
    };
    const Case cases[] = {
        {"burning_floor",
         [](GVCommonObject* o) { return dynamic_cast<GVCOWithLoopAnimation*>(o) != nullptr; },
         false},
        {"rock_shower",
         [](GVCommonObject* o) { return dynamic_cast<GVCOWithRainController*>(o) != nullptr; },
         false},
        {"explosive_drone",
         [](GVCommonObject* o) { return dynamic_cast<COExplosiveDrone*>(o) != nullptr; }, true},
    };
    for (const Case& c : cases) {
        ValueMap record = GameSettings::getInstance()->getDefinition(c.name, 1);
        GVCommonObject* object = GVCommonObjectFactory::getInstance()->createObject(
            record, at, c.withTarget ? GVTarget::createWithPosition(at + Vec2(60, 0), false) : nullptr,
            nullptr);
        ASSERT_NE(object, nullptr) << c.name;
        EXPECT_TRUE(c.isItsClass(object)) << c.name;
        object->retain();
        GVUtils::getLayerByName("entities")->addChild(object);
        frames(60 * 8);
        EXPECT_EQ(object->getParent(), nullptr) << c.name << " is still on the stage";
        object->release();
    }
}

}  // namespace

namespace {

// The objects the stage places on its road, each met by grunts put on the
// road just before it: the portal at the middle sends the first two back,
// the camp fire slows those walking past it at every tick, and each mine
// near the end goes off once under them.
TEST_F(SampleStageEffects, ThePlacedObjectsActOnTheGruntsOnTheRoad) {
    std::vector<GVCOMine*> mines;
    GVCOTeleportPortal* portal = nullptr;
    GVCOWithForeverAnimation* fire = nullptr;
    for (engine::Node* child : layer->getChildren()) {
        if (auto* mine = dynamic_cast<GVCOMine*>(child)) mines.push_back(mine);
        if (auto* p = dynamic_cast<GVCOTeleportPortal*>(child)) portal = p;
        if (auto* f = dynamic_cast<GVCOWithForeverAnimation*>(child)) fire = f;
    }
    ASSERT_EQ(mines.size(), 2u);
    ASSERT_NE(portal, nullptr);
    ASSERT_NE(fire, nullptr);
    std::sort(mines.begin(), mines.end(),
              [](GVCOMine* a, GVCOMine* b) { return a->getPositionX() < b->getPositionX(); });
    for (GVCOMine* mine : mines) mine->retain();
    portal->retain();
    const auto gruntAt = [this](int node) {
        GVUnit* unit =
            stage->spawnUnit("grunt", 0, node, 0, 0, false, 0, 0.0f, 0.0f, true, "spawn");
        unit->retain();
        return unit;
    };
    // Three grunts walking into the portal, one into the fire's smoke, two
    // onto the first mine.
    const std::vector<GVUnit*> queue{gruntAt(160), gruntAt(156), gruntAt(152)};
    GVUnit* walker = gruntAt(288);
    const std::vector<GVUnit*> pair{gruntAt(312), gruntAt(311)};
    const int fullHealth = pair[0]->getHealth();

    std::vector<bool> sent(queue.size(), false);
    int slowedFrames = 0;
    int nearFireFrames = 0;
    // The frames at which a mine left the stage, and those at which each of
    // the pair lost health.
    std::vector<int> minesGone;
    std::vector<bool> mineSeenGone(mines.size(), false);
    std::vector<std::vector<int>> hurt(pair.size());
    std::vector<int> health{fullHealth, fullHealth};
    for (int frame = 0; frame < 60 * 30; ++frame) {
        frames(1);
        for (size_t i = 0; i < queue.size(); ++i) {
            for (engine::Node* child : queue[i]->getChildren()) {
                if (dynamic_cast<GVUnitTeleport*>(child) != nullptr) sent[i] = true;
            }
        }
        if (GVUtils::isInsideRange(fire->getPosition(), walker->getAnchorWorldPosition(), 0.0f,
                                   150.0f, Vec2::ZERO)) {
            ++nearFireFrames;
            if (walker->getModifierById("camp_fire_slow", false) != nullptr) ++slowedFrames;
        }
        for (size_t m = 0; m < mines.size(); ++m) {
            if (!mineSeenGone[m] && mines[m]->getParent() == nullptr) {
                mineSeenGone[m] = true;
                minesGone.push_back(frame);
            }
        }
        for (size_t i = 0; i < pair.size(); ++i) {
            if (pair[i]->getHealth() < health[i]) hurt[i].push_back(frame);
            health[i] = pair[i]->getHealth();
        }
        if (portal->getParent() == nullptr && minesGone.size() == 2 &&
            walker->getPositionX() > fire->getPositionX() + 100.0f) {
            break;
        }
    }
    EXPECT_EQ(sent, (std::vector<bool>{true, true, false})) << "the first two go, the third stays";
    EXPECT_EQ(portal->getParent(), nullptr) << "the portal closes after its two";
    EXPECT_EQ(queue[0]->getPathPosition(false, 0).subpath, 1);
    EXPECT_EQ(queue[1]->getPathPosition(false, 0).subpath, 2);

    EXPECT_GT(nearFireFrames, 3 * 60) << "the grunt walks past the fire for several ticks";
    EXPECT_GE(slowedFrames, nearFireFrames - 60) << "slowed from its first tick in the smoke on";

    ASSERT_EQ(minesGone.size(), 2u) << "each mine went off";
    for (size_t i = 0; i < pair.size(); ++i) {
        EXPECT_EQ(hurt[i], minesGone) << "grunt " << i << " was hurt once by each blast";
        EXPECT_GT(pair[i]->getHealth(), 0) << "the blasts are light";
    }

    for (GVCOMine* mine : mines) mine->release();
    portal->release();
    for (GVUnit* unit : queue) unit->release();
    for (GVUnit* unit : pair) unit->release();
    walker->release();
}

}  // namespace
