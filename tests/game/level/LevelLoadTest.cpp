#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GameplayTestSupport.h"
#include "engine/2d/ParticleSystemQuad.h"
#include "engine/2d/TMXLayerInfo.h"
#include "engine/2d/TMXMapInfo.h"
#include "engine/2d/TMXObjectGroup.h"
#include "engine/2d/TMXTilesetInfo.h"
#include "engine/2d/TMXTiledMap.h"
#include "engine/base/Director.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/2d/SpriteFrameCache.h"
#include "game/core/GVGameObject.h"
#include "game/level/GVLayerEntities.h"
#include "game/level/GVStageLayers.h"
#include "game/level/GVPathSegment.h"
#include "game/objects/GVCommonObject.h"
#include "game/settings/GameSettings.h"
#include "game/units/GVUnit.h"
#include "game/units/GVUnitFactory.h"
#include "game/towers/GVLayerArmies.h"
#include "game/hud/GVLayerGUI.h"
#include "game/level/GVWaveList.h"
#include "game/meta/GameTutorial.h"
#include "game/core/PanZoomLayer.h"
#include "game/towers/GVTower.h"
#include "tests/game/settings/SettingsTestSupport.h"
#include "tests/support/TempDir.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;

// The sample bundle's stage files are found by their plain names; the
// stage's asset groups are loaded.
class LevelLoadTest : public gameplay_test::GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        bundlePaths.emplace(std::initializer_list<const char*>{"", "levels/", "maps/"});
        gameplay_test::loadStageAssetGroups();
    }
    void TearDown() override {
        if (savedUnits) GameSettings::getInstance()->unitsSettings = *savedUnits;
        bundlePaths.reset();
        GameplayTest::TearDown();
    }

    // The settings' units table, put back as it was when the test ends.
    ValueMap& unitsTable() {
        if (!savedUnits) savedUnits = GameSettings::getInstance()->unitsSettings;
        return GameSettings::getInstance()->unitsSettings;
    }

    // Loads testland 1 with the campaign's keys replaced by `challenge`.
    // With `stageLayers` the scene answers for its entities and decals
    // layers, as in play (the test clears them at its end).
    GVLayerEntities* load(const ValueMap& challenge = {}, bool stageLayers = false) {
        map = engine::TMXTiledMap::create("testland_campaign_stage_1.tmx");
        EXPECT_NE(map, nullptr);
        scene->setTileMap(map);
        scene->setChallengeData(challenge);
        // The HUD keeps the gold and oil the level pays in.
        GVLayerGUI* hud = GVLayerGUI::create();
        scene->addChild(hud);
        scene->setLayerGUI(hud);
        GVLayerEntities* layer = GVLayerArmies::create();
        scene->addChild(layer);
        if (stageLayers) {
            decals = GVLayerDecals::create();
            scene->addChild(decals);
            scene->setLayerDecals(decals);
            scene->setLayerEntities(layer);
        }
        loaded = layer->loadLevel("testland", 1);
        return layer;
    }
    void dropStageLayers() {
        scene->setLayerDecals(nullptr);
        scene->setLayerEntities(nullptr);
    }
    // Loads the wasteland's stage `number` on its own map, the scene
    // answering for its entities and decals layers (dropped with
    // `dropWastelandStage`).
    GVLayerEntities* loadWastelandStage(int number) {
        bundlePaths.reset();
        bundlePaths.emplace(std::initializer_list<const char*>{"", "levels/", "maps/", "stages/wasteland/"});
        map = engine::TMXTiledMap::create("wasteland_campaign_stage_" + std::to_string(number) + ".tmx");
        EXPECT_NE(map, nullptr);
        scene->setTileMap(map);
        GVLayerEntities* layer = GVLayerArmies::create();
        scene->addChild(layer);
        decals = GVLayerDecals::create();
        scene->addChild(decals);
        scene->setLayerDecals(decals);
        scene->setLayerEntities(layer);
        loaded = map != nullptr && layer->loadLevel("wasteland", number);
        return layer;
    }
    void dropWastelandStage(GVLayerEntities* layer) {
        dropStageLayers();
        layer->removeFromParent();
        decals->removeFromParent();
    }
    // Every `step`th node of lane 0 of the wasteland's stage `number`.
    static std::vector<Vec2> roadNodes(int number, size_t step) {
        const ValueMap paths = engine::FileUtils::getInstance()->getValueMapFromFile(
            "wasteland_level" + std::to_string(number) + "_paths.plist");
        const ValueVector& lane = paths.at("paths").asValueVector().at(0).asValueMap().at("subpaths").asValueVector().at(0).asValueVector();
        std::vector<Vec2> nodes;
        for (size_t k = 0; k < lane.size(); k += step) {
            nodes.emplace_back(lane[k].asValueMap().at("x").asFloat(), lane[k].asValueMap().at("y").asFloat());
        }
        return nodes;
    }

    std::optional<gameplay_test::BundleSearchPaths> bundlePaths;
    std::optional<ValueMap> savedUnits;
    engine::TMXTiledMap* map = nullptr;
    GVLayerDecals* decals = nullptr;
    bool loaded = false;
};

TEST_F(LevelLoadTest, TheSampleStageLoadsItsHoldersWavesHeroAndIncome) {
    GVLayerEntities* layer = load();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(layer->getTowers().size(), 4u);
    EXPECT_EQ(layer->getHolderCaches().size(), 4u);
    EXPECT_EQ(layer->getPathCount(), 1);
    EXPECT_EQ(layer->getWaveCount(), 3);
    // The level's own "oil_amount". No "hero_position": 8 nodes before the
    // last node of path 0 on the first screen.
    EXPECT_EQ(layer->getOilAmount(), 5);
    EXPECT_EQ(layer->getDefaultHeroPosition(), layer->getPathNodePosition(0, 127));
    EXPECT_EQ(layer->findVisiblePathNode(0, true, false).node, 135);
    EXPECT_EQ(scene->getGold(), 300);
    EXPECT_EQ(scene->getOil(), 20);
    EXPECT_NE(layer->getTowerGrid(), nullptr);
    EXPECT_NE(layer->getAStar(), nullptr);
}

TEST_F(LevelLoadTest, PanBoundsAndCameraStartComeFromTheCampaign) {
    PanZoomLayer* pan = PanZoomLayer::create();
    scene->addChild(pan);
    scene->setPanZoomLayer(pan);
    load();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(pan->getPanBoundsRect().origin, engine::Vec2(-540, -300));
    EXPECT_EQ(pan->getPanBoundsRect().size.width, 2160);
    EXPECT_EQ(pan->getPanBoundsRect().size.height, 1200);
    EXPECT_EQ(pan->getCameraPosition(), engine::Vec2(540, 300));
}

TEST_F(LevelLoadTest, BrokenLevelDataFailsTheLoadBeforeAnythingIsBuilt) {
    struct Case {
        const char* name;
        ValueMap challenge;
    };
    ValueVector badPath{Value(ValueMap{
        {"subwaves", Value(ValueVector{Value(ValueMap{{"path_index", Value(3)}})})}})};
    const Case cases[] = {
        {"no waves", {{"waves", Value(7)}}},
        {"no custom spawners", {{"custom_spawners", Value("none")}}},
        {"unknown path index", {{"waves", Value(badPath)}}},
        {"pan bounds without a height",
         {{"pan_bounds", Value(ValueMap{{"x", Value(0)}, {"y", Value(0)}, {"width", Value(5)}})}}},
        {"holders under a key the data lacks", {{"key_towers_data", Value("towers_b")}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVLayerEntities* layer = load(c.challenge);
        EXPECT_FALSE(loaded);
        EXPECT_TRUE(layer->getTowers().empty());
        EXPECT_EQ(layer->getWaveList(), nullptr);
        EXPECT_EQ(layer->getPathCount(), 0);
    }
}

// A folder searched before the bundle while the object lives: stage files
// written there replace the bundle's.
class StageFileOverlay {
public:
    StageFileOverlay(const StageFileOverlay&) = delete;
    StageFileOverlay& operator=(const StageFileOverlay&) = delete;
    ~StageFileOverlay() {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setSearchPaths(saved_);
        files->clearPathCaches();
    }
    void write(const std::string& name, const std::string& bytes) const { dir_.write(name, bytes); }

protected:
    StageFileOverlay() {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        saved_ = files->getSearchPaths();
        files->addSearchPath(dir_.str(), true);
        // Names found before are looked up again, in the overlay first.
        files->clearPathCaches();
    }
    const test::TempDir& dir() const { return dir_; }

private:
    test::TempDir dir_;
    std::vector<std::string> saved_;
};

// A copy of one of the sample stage's files, changed by `damage`.
class DamagedStageFile : public StageFileOverlay {
public:
    DamagedStageFile(const std::string& name, const std::function<void(ValueMap&)>& damage) {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        // The bundle's copy: the overlay holds nothing yet.
        ValueMap content = files->getValueMapFromFile(files->fullPathForFilename(name));
        damage(content);
        EXPECT_TRUE(files->writeToFile(content, dir().str() + name));
        files->clearPathCaches();
    }
};

ValueMap& mapIn(ValueMap& map, const char* key) { return map[key].asValueMap(); }

// The first node of the first lane of the first path.
ValueMap& firstNode(ValueMap& paths) {
    ValueMap& path = paths["paths"].asValueVector().at(0).asValueMap();
    return path["subpaths"].asValueVector().at(0).asValueVector().at(0).asValueMap();
}

// Numbers of the level files that used to reach a cast or a sum undefined
// for them: a colour is clamped, a node far off every map refuses the level,
// a scaled range sums wide; each names its file and key.
TEST_F(LevelLoadTest, DamagedNumbersAreClampedOrRefusedNamingFileAndKey) {
    struct Case {
        const char* name;
        const char* file;
        std::function<void(ValueMap&)> damage;
        bool loads;
        const char* key;
    };
    const Case cases[] = {
        {"a colour component of -1", "testland_level1_data.plist",
         [](ValueMap& data) { mapIn(mapIn(data, "back_color"), "start")["r"] = Value(-1); }, true,
         "back_color.start.r"},
        {"a colour component of 1e12", "testland_level1_data.plist",
         [](ValueMap& data) { mapIn(mapIn(data, "back_color"), "end")["g"] = Value(1e12); }, true,
         "back_color.end.g"},
        {"a path node at x = 1e12", "testland_level1_paths.plist",
         [](ValueMap& paths) { firstNode(paths)["x"] = Value(1e12); }, false, "subpaths"},
        {"a path node at y = NaN", "testland_level1_paths.plist",
         [](ValueMap& paths) { firstNode(paths)["y"] = Value(std::nan("")); }, false, "subpaths"},
        {"a wave entry of two billion units", "testland_level1_campaign.plist",
         [](ValueMap& campaign) {
             ValueMap& wave = campaign["waves"].asValueVector().at(0).asValueMap();
             ValueMap& subwave = wave["subwaves"].asValueVector().at(0).asValueMap();
             subwave["spawns"].asValueVector().at(0).asValueMap()["cant"] = Value(2000000000);
         },
         false, "waves.subwaves.spawns.cant"},
        {"a scaled range past the largest int", "testland_level1_data.plist",
         [](ValueMap& data) {
             data["paths_scale"] = Value(ValueMap{
                 {"0", Value(ValueMap{{"start_node", Value(2147483647)}, {"nodes", Value(2147483647)},
                                      {"from_scale", Value(1.0f)}, {"to_scale", Value(2.0f)}})}});
         },
         true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::LogCapture log;
        DamagedStageFile damaged(c.file, c.damage);
        load();
        EXPECT_EQ(loaded, c.loads);
        if (c.key != nullptr) { EXPECT_TRUE(log.hasLineWith({c.file, c.key})); }
    }
}

TEST_F(LevelLoadTest, ALevelWithoutAnOilAmountPaysAHundredAnIncome) {
    DamagedStageFile bare("testland_level1_data.plist", [](ValueMap& data) { data.erase("oil_amount"); });
    GVLayerEntities* layer = load();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(layer->getOilAmount(), 100);
}

TEST(MapObjectTest, CentreModePrefixAndOrder) {
    const ValueMap object{{"x", Value(100)}, {"y", Value(40)}, {"width", Value(50)},
                          {"height", Value(31)}};
    EXPECT_EQ(GVLayerEntities::getMapObjectCentre(object), engine::Vec2(125, 86));

    engine::Node* low = engine::Node::create();
    engine::Node* high = engine::Node::create();
    low->setPositionY(100);
    high->setPositionY(300);
    EXPECT_TRUE(GVLayerEntities::compareByPositionY(high, low));
    EXPECT_FALSE(GVLayerEntities::compareByPositionY(low, high));

    EXPECT_EQ(GVLayerEntities::getPropSize({{"prop_size", Value("big")}}).width, 160);
    EXPECT_EQ(GVLayerEntities::getPropSize({{"prop_size", Value("huge")}}).width, 40);
}

// A started stage hides its holder sprites, so each stage's map must show
// its build spots itself: under every holder the level sets out (the
// teaching stage lists none and builds on its map's holders) the ground
// tile shows the pad's earthen floor.
TEST(StageMapArtTest, EveryStagesGroundShowsAPadUnderEachHolder) {
    const gameplay_test::BundleSearchPaths paths({"", "levels/", "maps/", "stages/wasteland/"});
    engine::FileUtils* files = engine::FileUtils::getInstance();
    struct Stage {
        const char* world;
        int number;
    };
    const Stage stages[] = {{"testland", 1},  {"testland", 2},  {"testland", 3},
                            {"wasteland", 1}, {"wasteland", 2}, {"wasteland", 3},
                            {"wasteland", 4}, {"wasteland", 5}, {"wasteland", 6}};
    for (const Stage& stage : stages) {
        const std::string name = std::string(stage.world) + " " + std::to_string(stage.number);
        SCOPED_TRACE(name);
        engine::TMXMapInfo* map = engine::TMXMapInfo::create(std::string(stage.world) + "_campaign_stage_" +
                                                             std::to_string(stage.number) + ".tmx");
        ASSERT_NE(map, nullptr);
        ASSERT_EQ(map->getLayers().size(), 1u);
        ASSERT_EQ(map->getTilesets().size(), 1u);
        const engine::TMXLayerInfo* ground = map->getLayers()[0];
        engine::TMXTilesetInfo* tileset = map->getTilesets()[0];
        ASSERT_NE(ground->tiles, nullptr);
        const std::unique_ptr<engine::Image, void (*)(engine::Image*)> decoded(
            new engine::Image(), [](engine::Image* owned) { owned->release(); });
        ASSERT_TRUE(decoded->initWithImageFile(tileset->sourceImage));
        const engine::Image& image = *decoded;
        ASSERT_GE(image.getDataLen(), int64_t(image.getWidth()) * image.getHeight() * 4);
        // As the layer does once its texture is loaded.
        tileset->imageSize = engine::Size(float(image.getWidth()), float(image.getHeight()));

        std::vector<engine::Vec2> holders;
        const ValueMap data = files->getValueMapFromFile(std::string(stage.world) + "_level" +
                                                         std::to_string(stage.number) + "_data.plist");
        ASSERT_FALSE(data.empty());
        for (const Value& tower : data.at("towers").asValueVector()) {
            const ValueMap& entry = tower.asValueMap();
            if (entry.at("type").asString() != "holder") continue;
            const ValueMap& at = entry.at("position").asValueMap();
            holders.emplace_back(at.at("x").asFloat(), at.at("y").asFloat());
        }
        if (holders.empty()) {
            for (const engine::TMXObjectGroup* group : map->getObjectGroups()) {
                if (group->name != "holders") continue;
                for (const Value& object : group->objects) {
                    holders.push_back(GVLayerEntities::getMapObjectCentre(object.asValueMap()));
                }
            }
        }
        ASSERT_FALSE(holders.empty());

        // The map's figures are the tileset's pixels; the holders stand in
        // points.
        const float scale = engine::Director::getInstance()->getContentScaleFactor();
        const float tile = map->getTileSize().width;
        const float mapHeight = map->getMapSize().height * map->getTileSize().height;
        for (const engine::Vec2& point : holders) {
            SCOPED_TRACE(name + " holder (" + std::to_string(int(point.x)) + ", " + std::to_string(int(point.y)) + ")");
            const engine::Vec2 holder = point * scale;
            // The map's cells run top-down; y in the map runs up.
            const float down = mapHeight - holder.y;
            const int column = int(holder.x / tile), row = int(down / tile);
            ASSERT_TRUE(column >= 0 && row >= 0 && column < int(ground->layerSize.width) &&
                        row < int(ground->layerSize.height));
            const uint32_t gid = ground->tiles[size_t(row) * size_t(ground->layerSize.width) + size_t(column)];
            ASSERT_GE(gid, uint32_t(tileset->firstGid));
            const engine::Rect source = tileset->getRectForGID(gid);
            const int px = int(source.origin.x + holder.x - float(column) * tile);
            const int py = int(source.origin.y + down - float(row) * tile);
            ASSERT_TRUE(px >= 0 && py >= 0 && px < image.getWidth() && py < image.getHeight());
            const unsigned char* pixel = image.getData() + (size_t(py) * size_t(image.getWidth()) + size_t(px)) * 4;
            // The pad's floor: brown, redder than it is green, unlike grass,
            // flowers, stones or the paler road.
            EXPECT_NEAR(pixel[0], 115, 3);
            EXPECT_NEAR(pixel[1], 92, 3);
            EXPECT_NEAR(pixel[2], 66, 3);
        }
    }
}

// Each of the wasteland's stages lies on a ground of its own: the stones and
// flowers one stage shows are not found in the same cells, drawn the same
// way, on another. A cell's look is its tile's pixels; the most common look
// off the road is the plain grass every stage shares.
TEST(StageMapArtTest, EveryWastelandStageLiesOnAGroundOfItsOwn) {
    const gameplay_test::BundleSearchPaths paths({"", "maps/"});
    using Looks = std::vector<std::string>;  // one per cell, empty on the road or the grass
    std::vector<Looks> stages;
    for (int number = 1; number <= 6; ++number) {
        SCOPED_TRACE("wasteland " + std::to_string(number));
        engine::TMXMapInfo* map = engine::TMXMapInfo::create("wasteland_campaign_stage_" + std::to_string(number) + ".tmx");
        ASSERT_NE(map, nullptr);
        const engine::TMXLayerInfo* ground = map->getLayers().at(0);
        engine::TMXTilesetInfo* tileset = map->getTilesets().at(0);
        const std::unique_ptr<engine::Image, void (*)(engine::Image*)> decoded(
            new engine::Image(), [](engine::Image* owned) { owned->release(); });
        ASSERT_TRUE(decoded->initWithImageFile(tileset->sourceImage));
        tileset->imageSize = engine::Size(float(decoded->getWidth()), float(decoded->getHeight()));
        const size_t cells = size_t(ground->layerSize.width) * size_t(ground->layerSize.height);
        Looks looks(cells);
        std::map<std::string, int> counts;
        for (size_t cell = 0; cell < cells; ++cell) {
            const engine::Rect source = tileset->getRectForGID(ground->tiles[cell]);
            std::string& look = looks[cell];
            const int rows = (int(source.size.height) + 3) / 4;
            for (int y = 0; y < int(source.size.height); y += 4) {
                const unsigned char* row = decoded->getData() +
                                           (size_t(source.origin.y) + size_t(y)) * size_t(decoded->getWidth()) * 4 +
                                           size_t(source.origin.x) * 4;
                look.append(reinterpret_cast<const char*>(row), size_t(source.size.width) * 4);
            }
            // The road: pale, redder than it is green.
            const unsigned char* middle = reinterpret_cast<const unsigned char*>(look.data()) +
                                          size_t(rows / 2) * size_t(source.size.width) * 4 +
                                          size_t(source.size.width) / 2 * 4;
            if (middle[0] > middle[1]) look.clear();
            if (!look.empty()) ++counts[look];
        }
        ASSERT_FALSE(counts.empty());
        const std::string grass =
            std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; })
                ->first;
        for (std::string& look : looks) {
            if (look == grass) look.clear();
        }
        stages.push_back(std::move(looks));
    }
    for (size_t a = 0; a < stages.size(); ++a) {
        for (size_t b = a + 1; b < stages.size(); ++b) {
            int details = 0, same = 0;
            for (size_t cell = 0; cell < stages[a].size(); ++cell) {
                if (stages[a][cell].empty()) continue;
                ++details;
                same += stages[a][cell] == stages[b][cell];
            }
            ASSERT_GT(details, 10) << "wasteland " << a + 1 << " shows stones or flowers";
            EXPECT_LT(same, details / 4) << "wasteland " << a + 1 << " and " << b + 1 << " share their ground";
        }
    }
}

// The sample map with the first tile given `tileProperties` (property
// elements) and `groups` (object-group elements) appended.
class EditedStageMap : public StageFileOverlay {
public:
    EditedStageMap(const std::string& tileProperties, const std::string& groups) {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        const std::string original = files->fullPathForFilename("testland_campaign_stage_1.tmx");
        std::string tmx = files->getStringFromFile(original);
        // The tileset's image element, whatever size the sheet has.
        const size_t image = tmx.find("<image source=\"testland-tiles.png\"");
        EXPECT_NE(image, std::string::npos);
        const size_t imageEnd = tmx.find("/>", image) + 2;
        tmx.insert(imageEnd, "<tile id=\"0\"><properties>" + tileProperties + "</properties></tile>");
        tmx.replace(tmx.rfind("</map>"), 6, groups + "</map>");
        write("testland_campaign_stage_1.tmx", tmx);
        std::filesystem::copy_file(
            std::filesystem::path(original).parent_path() / "testland-tiles.png",
            dir().path() / "testland-tiles.png");
        files->clearPathCaches();
    }
};

// A sheet of one 80 x 80 picture whose left half is trimmed away, in the
// pixels of the game's two a point (as the map's figures are).
const char* const halfRockSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>frames</key><dict><key>test_half_rock.png</key><dict>
<key>frame</key><string>{{0,0},{80,160}}</string>
<key>offset</key><string>{40,0}</string>
<key>rotated</key><false/>
<key>sourceColorRect</key><string>{{80,0},{80,160}}</string>
<key>sourceSize</key><string>{160,160}</string>
</dict></dict>
<key>metadata</key><dict><key>format</key><integer>2</integer>
<key>textureFileName</key><string>testland-tiles.png</string>
<key>size</key><string>{640,160}</string></dict>
</dict></plist>
)";

// A prop whose tile names an "object_type" is that type's common object,
// made by the common-object factory from the resolved definition.
TEST_F(LevelLoadTest, TypedMapPropsAreCommonObjectsOfTheirDefinition) {
    GameSettings* settings = GameSettings::getInstance();
    const ValueMap savedCommons = settings->commonsSettings;
    settings->commonsSettings["test_prop"] = ValueMap{{"key", Value("test_prop_kind")},
                                                      {"prop_size", Value("big")}};
    GVLayerEntities* layer = nullptr;
    {
        EditedStageMap edited("<property name=\"object_type\" value=\"test_prop\"/>",
                              "<objectgroup name=\"entities\"><object id=\"90\" gid=\"1\" x=\"800\" "
                              "y=\"960\" width=\"160\" height=\"160\"/></objectgroup>");
        layer = load();
    }
    settings->commonsSettings = savedCommons;
    ASSERT_TRUE(loaded);
    GVCommonObject* prop = nullptr;
    for (engine::Node* child : layer->getChildren()) {
        auto* object = dynamic_cast<GVCommonObject*>(child);
        if (object != nullptr && object->getData()["type"].asString() == "test_prop") prop = object;
    }
    ASSERT_NE(prop, nullptr);
    EXPECT_EQ(prop->getData()["level"].asInt(), 1);
    // Scaled from the definition's prop size to the map object's width.
    EXPECT_FLOAT_EQ(prop->getScale(), 80.0f / GVLayerEntities::getPropSize(prop->getData()).width);
}

// A prop that blocks the tower grid blocks what it shows, not the margins of
// its picture, and never a holder's place: the holders' footprints are
// restored after the props have blocked theirs.
TEST_F(LevelLoadTest, BlockingPropsSpareTheHoldersAndTheirPicturesMargins) {
    // Over the fourth holder (centre (1250, 720)): a prop 600 wide and 400
    // high (lower-left corner (955, 520)) whose picture shows only its right
    // half: (1255, 520) to (1555, 1120) once scaled. Turned 90 degrees
    // clockwise about that corner, the half covers (955, -80) to (1555, 220).
    struct Case {
        const char* name;
        const char* rotation;
        std::vector<engine::Vec2> blocked;
        std::vector<engine::Vec2> free;
    };
    const Case cases[] = {
        {"upright: the shown half right of the holder", "0", {{1400, 720}}, {{1100, 720}}},
        {"turned: the shown half below the holder", "90", {{1400, 100}}, {{1400, 720}, {1100, 720}}},
    };
    const std::string rock =
        "<property name=\"sprite_frame\" value=\"test_half_rock.png\"/>"
        "<property name=\"disable_tower_grid\" type=\"bool\" value=\"true\"/>";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string ground =
            std::string("<objectgroup name=\"ground\"><object id=\"91\" gid=\"1\" x=\"1910\" "
                        "y=\"1360\" width=\"1200\" height=\"800\" rotation=\"") +
            c.rotation + "\"/></objectgroup>";
        GVLayerEntities* layer = nullptr;
        {
            EditedStageMap edited(rock, ground);
            edited.write("test-rock.plist", halfRockSheet);
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("test-rock.plist");
            layer = load({}, true);
            engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("test-rock.plist");
        }
        ASSERT_TRUE(loaded);
        const engine::TMXObjectGroup* holders = map->getObjectGroup("holders");
        ASSERT_NE(holders, nullptr);
        const engine::Vec2 holder =
            GVLayerEntities::getMapObjectCentre(holders->objects.at(3).asValueMap());
        // The holder's own tower leaves, as when it is moved.
        GVTower* standing = nullptr;
        for (GVTower* tower : layer->getTowers()) {
            if (standing == nullptr ||
                tower->getPosition().distance(holder) < standing->getPosition().distance(holder)) {
                standing = tower;
            }
        }
        ASSERT_NE(standing, nullptr);
        EXPECT_EQ(layer->getTowerGridPlacement(holder), engine::Vec2::ZERO) << "the tower stands";
        layer->setTowerGridArea(standing->getPosition(), false);

        const engine::Vec2 cell = layer->getTowerGridPlacement(holder);
        EXPECT_NE(cell, engine::Vec2::ZERO) << "the holder's place stays buildable under the prop";
        EXPECT_LT(cell.distance(holder), 10.0f);
        for (const engine::Vec2& point : c.blocked) {
            EXPECT_EQ(layer->getTowerGridPlacement(point), engine::Vec2::ZERO)
                << "blocked at " << point.x << ", " << point.y;
        }
        for (const engine::Vec2& point : c.free) {
            EXPECT_NE(layer->getTowerGridPlacement(point), engine::Vec2::ZERO)
                << "free at " << point.x << ", " << point.y;
        }
        dropStageLayers();
    }
}

TEST_F(LevelLoadTest, ModePropsSelectTheirGroups) {
    GVLayerEntities* layer = GVLayerArmies::create();
    EXPECT_EQ(layer->matchModePrefix("mode_night_entities_x"), 0);
    layer->setModeProps({Value("snow"), Value("night")});
    EXPECT_EQ(layer->matchModePrefix("mode_night_entities_x"), 11);
    EXPECT_EQ(layer->matchModePrefix("mode_rain_entities_x"), 0);
}

TEST_F(LevelLoadTest, EachWaveStartPostsItsNumber) {
    GVLayerEntities* layer = load();
    ASSERT_TRUE(loaded);
    std::vector<std::string> posted;
    auto* listener = engine::EventListenerCustom::create(
        "gv_event_next_wave", [&posted](engine::EventCustom* event) {
            posted.emplace_back(static_cast<const char*>(event->getUserData()));
        });
    director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    layer->startNextWave();
    layer->startNextWave();
    director->getEventDispatcher()->removeEventListener(listener);
    EXPECT_EQ(posted, (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(layer->getCurrentWaveNumber(), 2);
}

TEST_F(LevelLoadTest, TheCheckerWinsFiveSecondsAfterTwoEmptyChecks) {
    GVLayerEntities* layer = GVLayerArmies::create();
    scene->addChild(layer);
    scene->setLayerEntities(layer);
    // An enemy that stays listed but no longer counts as alive: a corpse
    // that nothing brings back.
    GVUnit* dead = GVUnitFactory::getInstance()->createUnitWithConfig(
        "grunt", ValueMap{{"health", Value(100)}}, nullptr, 0, 0, 0, 1, engine::Vec2(0.0f, 300.0f));
    ASSERT_NE(dead, nullptr);
    layer->addChild(dead);
    layer->addEnemy(dead);
    dead->setHealth(0);
    EXPECT_TRUE(layer->hasEnemiesLeft());
    // 5 s to the first check, 0.03 s to the second, 5 s to the end.
    for (int i = 0; i < 60 * 10 - 10; ++i) director->mainLoop(1.0f / 60.0f);
    EXPECT_FALSE(scene->isGameOver());
    for (int i = 0; i < 20; ++i) director->mainLoop(1.0f / 60.0f);
    EXPECT_TRUE(scene->isGameOver());
    scene->setLayerEntities(nullptr);
}

// Listed units come from the unit factory and join a layer only when asked;
// a defense flag is two common objects; every entry joins the event lists
// it names, except a defense flag, which joins none.
TEST_F(LevelLoadTest, ListedUnitsAndDefenseFlagsArePlacedAndJoinTheirEventLists) {
    unitsTable()["listed_walker"] = ValueMap{{"speed", Value(10)}};
    const auto point = [](float x, float y) { return Value(ValueMap{{"x", Value(x)}, {"y", Value(y)}}); };
    const ValueVector objects{
        Value(ValueMap{{"is_unit", Value(true)}, {"type", Value("listed_walker")},
                       {"position", point(100, 200)}, {"army_type", Value(0)},
                       {"add_on_init", Value(true)}, {"run_on_waves", Value(true)},
                       {"run_no_more_enemies", Value(true)}}),
        Value(ValueMap{{"is_unit", Value(true)}, {"type", Value("listed_walker")},
                       {"position", point(300, 200)}, {"run_on_level_start", Value(true)}}),
        Value(ValueMap{{"type", Value("defense_flag")},
                       {"position", Value(ValueVector{point(10, 20), point(30, 40)})},
                       {"layer", Value(ValueVector{Value("entities"), Value("decals")})},
                       {"run_on_waves", Value(true)}}),
    };
    GVLayerEntities* layer = load({{"objects", Value(objects)}}, true);
    ASSERT_TRUE(loaded);
    drain();

    const std::vector<GVGameObject*> onWaves = layer->getEventListeners("on_wave");
    ASSERT_EQ(onWaves.size(), 1u) << "the defense flag joins no list";
    auto* placed = dynamic_cast<GVUnit*>(onWaves[0]);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->getParent(), layer);
    EXPECT_EQ(placed->getPosition(), engine::Vec2(100, 200));
    EXPECT_EQ(placed->getArmyType(), 0);
    EXPECT_EQ(layer->getEventListeners("on_no_more_enemies"), onWaves);

    const std::vector<GVGameObject*> onStart = layer->getEventListeners("on_level_start");
    ASSERT_EQ(onStart.size(), 1u) << "a unit in no layer lives through its lists";
    EXPECT_NE(dynamic_cast<GVUnit*>(onStart[0]), nullptr);
    EXPECT_EQ(onStart[0]->getParent(), nullptr);

    const auto flagAt = [](engine::Node* parent, const engine::Vec2& at) {
        for (engine::Node* child : parent->getChildren()) {
            if (dynamic_cast<GVCommonObject*>(child) && child->getPosition() == at) return true;
        }
        return false;
    };
    EXPECT_TRUE(flagAt(layer, engine::Vec2(10, 20)));
    EXPECT_TRUE(flagAt(decals, engine::Vec2(30, 40)));

    dropStageLayers();
}

// The markers stand six nodes before the last node on the map; a second
// path running 10 points beside the first shares its marker, 20 points
// beside it has its own, moved by its offset.
TEST_F(LevelLoadTest, DefensePointsMarkEachExitOnceAndTakeTheirOffsets) {
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("GV4/Sprites/HD/testland-effects.plist");
    engine::SpriteFrame* picture =
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("decal_blood_red.png");
    ASSERT_NE(picture, nullptr);
    for (float shift : {10.0f, 20.0f}) {
        SCOPED_TRACE(shift);
        DamagedStageFile data("testland_level1_data.plist", [](ValueMap& content) {
            content["defense_point_image"] = "decal_blood_red.png";
            content["defense_point_offset"] =
                ValueMap{{"1", Value(ValueMap{{"x", Value(5)}, {"y", Value(-5)}})}};
        });
        DamagedStageFile paths("testland_level1_paths.plist", [shift](ValueMap& content) {
            ValueVector& list = content["paths"].asValueVector();
            Value copy = list.at(0);
            for (Value& lane : copy.asValueMap()["subpaths"].asValueVector()) {
                for (Value& node : lane.asValueVector()) {
                    ValueMap& at = node.asValueMap();
                    at["y"] = at["y"].asFloat() + shift;
                }
            }
            list.push_back(copy);
        });
        GVLayerEntities* layer = load({}, true);
        ASSERT_TRUE(loaded);
        std::vector<engine::Vec2> markers;
        for (engine::Node* child : decals->getChildren()) {
            auto* sprite = dynamic_cast<GVGameObject*>(child);
            if (sprite && sprite->getSpriteFrame() == picture) markers.push_back(child->getPosition());
        }
        const engine::Vec2 exit = layer->getPathNodePosition(0, 328);
        std::vector<engine::Vec2> expected{exit};
        if (shift == 20.0f) expected.push_back(exit + engine::Vec2(5.0f, shift - 5.0f));
        EXPECT_EQ(markers, expected);
        dropStageLayers();
        scene->removeAllChildren();
    }
}

// A unit takes the level's "modifiers_on_init" before it is put in play, so
// only the descriptions that force themselves on inactive units reach it.
TEST_F(LevelLoadTest, UnitsStartWithTheLevelsModifiersThatForceInactiveUnits) {
    unitsTable()["listed_walker"] = ValueMap{{"speed", Value(10)}, {"health", Value(50)}};
    DamagedStageFile data("testland_level1_data.plist", [](ValueMap& content) {
        content["modifiers_on_init"] = ValueVector{
            Value(ValueMap{{"key", Value("unit_extra_data")}, {"id", Value("forced_mark")},
                           {"force_on_inactive", Value(true)}}),
            Value(ValueMap{{"key", Value("unit_extra_data")}, {"id", Value("plain_mark")}})};
    });
    GVLayerEntities* layer = load({}, true);
    ASSERT_TRUE(loaded);
    GVUnit* unit = layer->spawnFreeUnit("listed_walker", 0, false, 0, "", 1, 100, 100);
    ASSERT_NE(unit, nullptr);
    EXPECT_TRUE(unit->hasModifierWithId("forced_mark"));
    EXPECT_FALSE(unit->hasModifierWithId("plain_mark"));
    EXPECT_TRUE(unit->isActive());
    dropStageLayers();
}

// A unit whose record has a "units" block carries its riders from its
// creation on; only a rider marked "add_to_army" joins the army lists.
TEST_F(LevelLoadTest, ACarrierMadeInPlayCarriesTheUnitsOfItsRecord) {
    unitsTable()["rider"] = ValueMap{{"speed", Value(10)}, {"health", Value(5)}};
    const auto point = [](int x, int y) { return Value(ValueMap{{"x", Value(x)}, {"y", Value(y)}}); };
    unitsTable()["carrier"] = ValueMap{
        {"speed", Value(10)},
        {"health", Value(50)},
        {"units", Value(ValueMap{{"units", Value(ValueVector{
                      Value(ValueMap{{"key", Value("rider")}, {"position", point(5, 6)},
                                     {"z", Value(3)}, {"add_to_army", Value(true)}}),
                      Value(ValueMap{{"key", Value("rider")}, {"position", point(-5, 6)}}),
                      Value(ValueMap{{"key", Value("rider")}})})}})}};
    GVLayerEntities* layer = load({}, true);
    ASSERT_TRUE(loaded);
    GVUnit* carrier = layer->spawnFreeUnit("carrier", 0, false, 0, "", 1, 100, 100);
    ASSERT_NE(carrier, nullptr);
    const GVRetainedList<GVGameObject> riders = carrier->getAttachedUnits();
    ASSERT_EQ(riders.size(), 2u) << "the entry without a position is skipped";
    const engine::Vector<GVUnit*> enemies = layer->getUnitsOfArmy(0);
    for (size_t i = 0; i < riders.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(riders[i]->getHolder(), carrier);
        EXPECT_EQ(riders[i]->getArmyType(), 0);
        EXPECT_NE(riders[i]->getParent(), layer) << "it stands on its carrier, not on the map";
        EXPECT_EQ(enemies.contains(static_cast<GVUnit*>(riders[i])), i == 0);
    }
    EXPECT_EQ(riders[0]->getLocalZOrder(), 3);
    EXPECT_EQ(riders[0]->getPosition(), engine::Vec2(5, 6));
    // The riders leave play with their carrier: none stays a target.
    carrier->retain();
    carrier->remove(false);
    EXPECT_TRUE(carrier->getAttachedUnits().empty());
    carrier->release();
    for (GVGameObject* rider : riders) {
        EXPECT_TRUE(rider->isRemoved());
        EXPECT_FALSE(layer->getUnitsOfArmy(0).contains(static_cast<GVUnit*>(rider)));
    }
    dropStageLayers();
}

// A unit's "decos" stand on the stage layer they name, at the unit's
// position plus their own, or on its body; the layer's leave with the unit.
TEST_F(LevelLoadTest, AUnitsDecorationsStandOnTheirLayerOrItsBody) {
    const auto point = [](int x, int y) { return Value(ValueMap{{"x", Value(x)}, {"y", Value(y)}}); };
    unitsTable()["decorated"] = ValueMap{
        {"speed", Value(10)},
        {"health", Value(50)},
        {"decos", Value(ValueMap{
                      {"on_map", Value(ValueMap{{"key", Value("test_deco_kind")},
                                                {"position", point(3, 4)},
                                                {"layer", Value("decals")}})},
                      {"on_body", Value(ValueMap{{"key", Value("test_deco_kind")},
                                                 {"position", point(1, 2)}, {"z", Value(4)}})}})}};
    GVLayerEntities* layer = load({}, true);
    ASSERT_TRUE(loaded);
    GVUnit* unit = layer->spawnFreeUnit("decorated", 0, false, 0, "", 1, 100, 100);
    ASSERT_NE(unit, nullptr);
    GVCommonObject* onMap = nullptr;
    for (engine::Node* child : decals->getChildren()) {
        auto* object = dynamic_cast<GVCommonObject*>(child);
        if (object != nullptr && object->getPosition() == engine::Vec2(103, 104)) onMap = object;
    }
    ASSERT_NE(onMap, nullptr);
    onMap->retain();
    GVCommonObject* onBody = nullptr;
    for (engine::Node* child : unit->getChildren()) {
        if (auto* object = dynamic_cast<GVCommonObject*>(child)) onBody = object;
    }
    ASSERT_NE(onBody, nullptr);
    EXPECT_EQ(onBody->getPosition(), engine::Vec2(1, 2));
    EXPECT_EQ(onBody->getLocalZOrder(), 4);
    unit->remove(false);
    EXPECT_EQ(onMap->getParent(), nullptr);
    onMap->release();
    dropStageLayers();
}

// The stage's wave multipliers reach only the units its waves spawn; the
// level's enemy multipliers reach every enemy as it is made.
TEST_F(LevelLoadTest, WaveUnitsTakeTheWaveMultipliersEveryEnemyTheLevels) {
    unitsTable()["grunt"] = ValueMap{{"speed", Value(10)}, {"health", Value(51)}};
    DamagedStageFile data("testland_level1_data.plist", [](ValueMap& content) {
        content["enemy_health_multiplier"] = 2.0f;
        content["enemies_speed_multiplier"] = 0.5f;
    });
    GVLayerEntities* layer = load({{"speed_enemies_multiplier", Value(2.0f)},
                                   {"health_enemies_multiplier", Value(1.5f)}},
                                  true);
    ASSERT_TRUE(loaded);
    GVUnit* free = layer->spawnFreeUnit("grunt", 0, false, 0, "", 1, 100, 100);
    ASSERT_NE(free, nullptr);
    layer->startNextWave();
    GVUnit* wave = nullptr;
    for (GVUnit* unit : layer->getUnitsOfArmy(0)) {
        if (unit != free) wave = unit;
    }
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(free->getMaxHealth(), 102);
    EXPECT_FLOAT_EQ(free->getEffectiveSpeed(), 5.0f);
    EXPECT_EQ(wave->getMaxHealth(), 153);
    EXPECT_EQ(wave->getHealth(), 153);
    EXPECT_FLOAT_EQ(wave->getEffectiveSpeed(), 10.0f);
    dropStageLayers();
}

}  // namespace

// The data file's look and souls reach the scene; a level without them sets
// the souls back to 0 and keeps the plain look the scene applied.
TEST_F(LevelLoadTest, TheDataFilesGradingAndSoulsReachTheScene) {
    struct Case {
        const char* name;
        std::function<void(ValueMap&)> edit;
        int weather;
        int souls;
    };
    const Case cases[] = {
        {"with both keys",
         [](ValueMap& data) {
             data["color_grading"] = Value(3);
             data["souls"] = Value(7);
         },
         3, 7},
        {"without them", [](ValueMap&) {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene->applyColorGrading(0);
        DamagedStageFile edited("testland_level1_data.plist", c.edit);
        load();
        ASSERT_TRUE(loaded);
        EXPECT_EQ(scene->getWeatherType(), c.weather);
        EXPECT_EQ(scene->getSouls(), c.souls);
    }
}

// A level's "snow" falls over the stage's objects; a record that is not a
// dictionary is refused with a line and the level still loads. The level's
// particles, once added, are full from the first frame.
TEST_F(LevelLoadTest, TheLevelsSnowFallsOverTheStage) {
    GVLayerTop* top = GVLayerTop::create();
    scene->addChild(top);
    scene->setLayerTop(top);
    const auto emitters = [top] {
        std::vector<engine::ParticleSystemQuad*> found;
        for (engine::Node* child : top->getChildren()) {
            if (auto* emitter = dynamic_cast<engine::ParticleSystemQuad*>(child)) {
                EXPECT_EQ(emitter->getLocalZOrder(), 1);
                found.push_back(emitter);
            }
        }
        return found;
    };
    {
        DamagedStageFile edited("testland_level1_data.plist", [](ValueMap& data) {
            data["snow"] = Value(ValueMap{{"particles", Value(40)}, {"life", Value(3)},
                                          {"emission", Value(10)}});
        });
        load();
        ASSERT_TRUE(loaded);
        const auto snow = emitters();
        ASSERT_EQ(snow.size(), 1u);
        EXPECT_EQ(snow[0]->getTotalParticles(), 40);
        EXPECT_FLOAT_EQ(snow[0]->getLife(), 3.0f);
        top->removeAllChildren();
    }
    {
        DamagedStageFile edited("testland_level1_data.plist",
                                [](ValueMap& data) { data["snow"] = Value(5); });
        load();
        EXPECT_TRUE(loaded);
        EXPECT_TRUE(emitters().empty());
    }
    scene->addLevelParticles(ValueMap{{"particles", Value(60)}, {"life", Value(10)},
                                      {"emission", Value(10)}});
    ASSERT_NE(scene->getLevelParticles(), nullptr);
    EXPECT_EQ(emitters().size(), 1u);
    EXPECT_GT(scene->getLevelParticles()->getParticleCount(), 40);
    scene->setLayerTop(nullptr);
}

// The lit stretch's decorations are found by name on the top, entities or
// decals layer, wherever the data file's objects put them.
TEST_F(LevelLoadTest, PathSegmentDecorationsAreFoundOnTheLayersTheirObjectsStandOn) {
    // The sample's sign goes to the top layer; its light stays on the entities layer.
    DamagedStageFile edited("testland_level1_data.plist", [](ValueMap& data) {
        data["objects"].asValueVector().at(1).asValueMap()["layer"] = Value("top");
    });
    GVLayerTop* top = GVLayerTop::create();
    scene->addChild(top);
    scene->setLayerTop(top);
    GVLayerEntities* layer = load({}, true);
    ASSERT_TRUE(loaded);
    size_t decorations = 0;
    bool onTop = false;
    for (const GVPathSegment& segment : layer->getPathSegmentController().getSegments()) {
        decorations += segment.getDecorations().size();
        for (engine::Node* deco : segment.getDecorations()) onTop = onTop || deco->getParent() == top;
    }
    EXPECT_EQ(decorations, 2u);
    EXPECT_TRUE(onTop);
    scene->setLayerTop(nullptr);
    dropStageLayers();
}

// The wasteland's stages with roads of their own build towers on their
// holders only: a point beside a holder or on the road offers no other
// build spot (a ghost there stays red), and a holder's place, once the
// tower on it is sold, takes a new tower on that place again.
TEST_F(LevelLoadTest, TheWastelandsOwnRoadsBuildOnTheirHoldersOnly) {
    for (int number = 2; number <= 6; ++number) {
        SCOPED_TRACE("wasteland " + std::to_string(number));
        GVLayerEntities* layer = loadWastelandStage(number);
        ASSERT_TRUE(loaded);
        int holders = 0;
        for (GVTower* tower : layer->getTowers()) {
            if (tower->getName() != "holder") continue;
            ++holders;
            const Vec2 centre = tower->getRangeCenter();
            for (const Vec2 beside : {Vec2(0, 20), Vec2(0, -20), Vec2(0, 45), Vec2(-25, 40), Vec2(40, 0), Vec2(-80, 0)}) {
                EXPECT_EQ(layer->getTowerGridPlacement(centre + beside), Vec2::ZERO)
                    << "a spot " << beside.x << ", " << beside.y << " from the holder at " << centre.x << ", " << centre.y;
            }
            layer->setTowerGridArea(tower->getPosition(), false);
            const Vec2 again = layer->getTowerGridPlacement(centre);
            EXPECT_LT(again.distance(centre), 10.0f) << "the holder's place takes no tower once free";
            layer->setTowerGridArea(tower->getPosition(), true);
        }
        EXPECT_GE(holders, 3);
        for (const Vec2& node : roadNodes(number, 10)) {
            EXPECT_EQ(layer->getTowerGridPlacement(node), Vec2::ZERO) << "a spot on the road at " << node.x << ", " << node.y;
        }
        dropWastelandStage(layer);
    }
}

// The lesson stage builds on the two holders its lessons point at, and
// nowhere else: every point inside a lesson's green circle round either
// holder offers a build spot (a drop the lesson takes is built there), a
// point farther beside it or on the road none.
TEST_F(LevelLoadTest, TheLessonStageBuildsOnItsTwoHoldersOnly) {
    GVLayerEntities* layer = loadWastelandStage(1);
    ASSERT_TRUE(loaded);
    for (const Vec2 target : {GameTutorial::towerTarget(), GameTutorial::sniperTarget()}) {
        SCOPED_TRACE(testing::Message() << "the holder at " << target.x << ", " << target.y);
        for (float radius : {0.0f, 12.0f, GameTutorial::kGreenRadius - 0.5f}) {
            for (float angle = 0.0f; angle < 6.28f; angle += 0.5f) {
                const Vec2 point = target + Vec2(std::cos(angle), std::sin(angle)) * radius;
                EXPECT_NE(layer->getTowerGridPlacement(point), Vec2::ZERO)
                    << "no spot at " << point.x << ", " << point.y << " inside the lesson's circle";
            }
        }
        for (const Vec2 beside : {Vec2(0, 55), Vec2(0, -55), Vec2(-25, 45), Vec2(50, 0), Vec2(-50, 0), Vec2(-80, 0)}) {
            EXPECT_EQ(layer->getTowerGridPlacement(target + beside), Vec2::ZERO)
                << "a spot " << beside.x << ", " << beside.y << " from the holder";
        }
    }
    const std::vector<Vec2> road = roadNodes(1, 5);
    EXPECT_FALSE(road.empty());
    for (const Vec2& node : road) {
        EXPECT_EQ(layer->getTowerGridPlacement(node), Vec2::ZERO) << "a spot on the road at " << node.x << ", " << node.y;
    }
    dropWastelandStage(layer);
}
