#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameplayTestSupport.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/2d/TMXTiledMap.h"
#include "game/level/GVLayerEntities.h"
#include "game/objects/GVCommonObject.h"
#include "game/towers/GVLayerArmies.h"
#include "game/hud/GVLayerGUI.h"
#include "game/settings/GameSettings.h"
#include "game/skillcore/GVSkill.h"
#include "game/towers/GVTowerFactory.h"
#include "game/towers/GVTowerUnit.h"
#include "game/units/GVUnit.h"

namespace {

using engine::ValueMap;

// The sample stage "testland" 1 loaded from the bundle, with its art.
class SampleStageTowerTest : public gameplay_test::GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        bundlePaths.emplace(std::initializer_list<const char*>{"", "levels/", "maps/"});
        gameplay_test::loadStageAssetGroups();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("testland-units.plist");
        scene->setTileMap(engine::TMXTiledMap::create("testland_campaign_stage_1.tmx"));
        GVLayerGUI* hud = GVLayerGUI::create();
        scene->addChild(hud);
        scene->setLayerGUI(hud);
    }
    void load(const ValueMap& challenge = {}) {
        scene->setChallengeData(challenge);
        layer = GVLayerArmies::create();
        scene->addChild(layer);
        scene->setLayerEntities(layer);
        loaded = layer->loadLevel("testland", 1);
    }
    // Loads the stage with holder `tag` pre-built as `type` with these
    // skills; the tower standing there, or null.
    GVTower* loadPrebuilt(int tag, const std::string& type, const engine::ValueVector& skills) {
        const ValueMap prebuilt{{"tag", engine::Value(tag)},
                                {"type", engine::Value(type)},
                                {"skills", engine::Value(skills)}};
        load(ValueMap{{"towers", engine::Value(engine::ValueVector{engine::Value(prebuilt)})}});
        if (!loaded || layer->getTowers().size() <= static_cast<size_t>(tag)) return nullptr;
        return layer->getTowers().at(tag);
    }
    void TearDown() override {
        scene->setLayerEntities(nullptr);
        scene->setLayerGUI(nullptr);
        bundlePaths.reset();
        GameplayTest::TearDown();
    }

    // Replaces the build spot `spot` with a tower of `type`, as building on
    // it does.
    GVTower* buildOn(GVTower* spot, const std::string& type) {
        const ValueMap& towers = GameSettings::getInstance()->towersSettings;
        const auto definition = towers.find(type);
        if (definition == towers.end()) return nullptr;
        const engine::Vec2 at = spot->getRangeCenter();
        const engine::Vec2 rally = spot->getRallyPoint();
        layer->removeTower(spot);
        GVTower* tower = GVTowerFactory::getInstance()->createTower(
            type, definition->second.asValueMap(), layer->getTerrainType(), 1, at, rally);
        layer->addTower(tower);
        return tower;
    }

    std::optional<gameplay_test::BundleSearchPaths> bundlePaths;
    GVLayerEntities* layer = nullptr;
    bool loaded = false;
};

TEST_F(SampleStageTowerTest, TowersAreBuiltOnTheStagesHolders) {
    load();
    ASSERT_TRUE(loaded);
    ASSERT_EQ(layer->getTowers().size(), 4u);
    GVTower* first = layer->getTowers().at(0);
    GVTower* second = layer->getTowers().at(1);
    // The holders show the frame of the stage's terrain and take no taps.
    EXPECT_EQ(first->getName(), "holder");
    EXPECT_EQ(first->getData()["single_frame"].asString(), "tower_holder.png");
    EXPECT_FALSE(first->canBeTapped());

    GVTower* archer = buildOn(first, "archer_tower");
    ASSERT_NE(archer, nullptr);
    EXPECT_TRUE(archer->isBuilt());
    EXPECT_NE(archer->getHolderCache(), nullptr);
    EXPECT_NE(archer->getSpriteFrame(), nullptr);
    ASSERT_TRUE(archer->hasShooters());
    ASSERT_NE(archer->getCurrentShooter(), nullptr);
    EXPECT_TRUE(archer->getCurrentShooter()->isFlipOnShoot());
    EXPECT_EQ(archer->getCurrentShooter()->getParent(), archer);
    // The archer's figure is centred on the roof, a little above the
    // tower's middle; above the tower's top it stands in the air.
    {
        const float height = archer->getContentSize().height;
        const float aboveCentre =
            archer->getCurrentShooter()->getPositionY() - archer->getAnchorPoint().y * height;
        EXPECT_GT(aboveCentre, 0.2f * height);
        EXPECT_LT(aboveCentre, 0.5f * height) << "the archer floats above its tower";
    }

    GVTower* barracks = buildOn(second, "barracks_tower");
    ASSERT_NE(barracks, nullptr);
    EXPECT_TRUE(barracks->hasRallyAction());
    // Its soldiers come once its construction is over.
    EXPECT_EQ(barracks->getUnitCount(), 0);
    for (int frame = 0; frame < 60 * 4 && !barracks->isBuilt(); ++frame) {
        barracks->update(1.0f / 60.0f);
        director->mainLoop(1.0f / 60.0f);
    }
    ASSERT_TRUE(barracks->isBuilt());
    ASSERT_EQ(barracks->getUnitCount(), 3);
    GVRetainedList<GVUnit> soldiers = barracks->getUnits();
    for (GVUnit* soldier : soldiers) {
        EXPECT_EQ(soldier->getName(), "barracks_soldier");
        EXPECT_EQ(soldier->getParent(), layer);
    }

    // The stage runs on with its new towers.
    for (int frame = 0; frame < 30; ++frame) director->mainLoop(1.0f / 60.0f);
    EXPECT_EQ(layer->getTowers().size(), 4u);
    EXPECT_EQ(barracks->getUnitCount(), 3);
}

// A tower the campaign puts on a holder stands finished from the start,
// with its crew made once.
TEST_F(SampleStageTowerTest, APreBuiltTowerComesOutOnce) {
    const ValueMap prebuilt{{"tag", engine::Value(1)}, {"type", engine::Value("barracks_tower")}};
    load(ValueMap{{"towers", engine::Value(engine::ValueVector{engine::Value(prebuilt)})}});
    ASSERT_TRUE(loaded);
    ASSERT_EQ(layer->getTowers().size(), 4u);
    GVTower* barracks = layer->getTowers().at(1);
    EXPECT_EQ(barracks->getName(), "barracks_tower");
    EXPECT_TRUE(barracks->isBuilt());
    EXPECT_EQ(barracks->getSkill("build"), nullptr) << "its construction phase is dropped";
    EXPECT_EQ(barracks->getUnitCount(), 3);
}

// Only the construction skill is dropped from a pre-built tower: another
// kind of skill that happens to be named "build" stays.
TEST_F(SampleStageTowerTest, APreBuiltTowerKeepsAnotherKindOfSkillNamedBuild) {
    const ValueMap& towers = GameSettings::getInstance()->towersSettings;
    ASSERT_TRUE(towers.count("barracks_tower"));
    engine::ValueVector skills =
        towers.at("barracks_tower").asValueMap().at("skills").asValueVector();
    bool replaced = false;
    for (engine::Value& skill : skills) {
        if (skill.asValueMap()["id"].asString() != "build") continue;
        skill = ValueMap{{"key", engine::Value("dummy")}, {"id", engine::Value("build")}};
        replaced = true;
    }
    ASSERT_TRUE(replaced);
    GVTower* barracks = loadPrebuilt(1, "barracks_tower", skills);
    ASSERT_NE(barracks, nullptr);
    ASSERT_EQ(barracks->getName(), "barracks_tower");
    GVSkill* named = barracks->getSkill("build");
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->getKey(), "dummy");
    EXPECT_TRUE(barracks->isBuilt());
}

// The level's set-up tells its pre-built towers again that they stand; a
// skill's decoration is still placed once.
TEST_F(SampleStageTowerTest, APreBuiltTowerPlacesItsDecorationOnce) {
    const ValueMap& towers = GameSettings::getInstance()->towersSettings;
    ASSERT_TRUE(towers.count("archer_tower"));
    engine::ValueVector skills = towers.at("archer_tower").asValueMap().at("skills").asValueVector();
    ASSERT_FALSE(skills.empty());
    skills[0].asValueMap()["add_deco"] = ValueMap{{"key", engine::Value("plain_deco")}};
    GVTower* archer = loadPrebuilt(0, "archer_tower", skills);
    ASSERT_NE(archer, nullptr);
    ASSERT_EQ(archer->getName(), "archer_tower");
    int decorations = 0;
    for (engine::Node* child : archer->getChildren()) {
        auto* object = dynamic_cast<GVCommonObject*>(child);
        if (object != nullptr && object->getData()["key"].asString() == "plain_deco") ++decorations;
    }
    EXPECT_EQ(decorations, 1);
}

}  // namespace
