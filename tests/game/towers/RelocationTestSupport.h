#pragma once

#include <string>
#include <vector>

#include "TowerMenuTestSupport.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/TextureCache.h"
#include "game/hud/GVNotificationController.h"
#include "game/hud/GVLayerIngameGUI.h"
#include "game/level/GVStageLayers.h"
#include "game/meta/GameTutorial.h"
#include "game/towers/GVRange.h"
#include "game/towers/TowerGhost.h"
#include "game/uikit/TowerGrid.h"
#include "tests/engine/2d/SpriteSheetSupport.h"
#include "tests/support/TempDir.h"
#include "system/foundation/SourceTree.h"

namespace towers_test {

// A tower whose press the test starts without a touch on the screen.
class PressTower : public GVTower {
public:
    void press(const Vec2& where = Vec2::ZERO) {
        holding = isBuildPhase();
        holdTime = 0.0f;
        relocating = false;
        relocationTarget = where;
    }
    bool hasTerrainPatch() const { return terrainPatch != nullptr; }
};

// The tower fixture on a stage of 600 x 400 free ground, with the in-game
// GUI and top layers, the sample bundle's shaders, a sheet holding the
// range circles' frames and a white 16 x 16 "body.png", and the relocation
// tip already shown.
class RelocationTest : public TowerMenuTest {
protected:
    void SetUp() override {
        TowerMenuTest::SetUp();
        savedPaths = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->setSearchPaths(
            {fnd::sourceTreePath() + "/bundle/", sheet.str()});
        addFrames({"range_circle.png", "range_min_circle.png", "range_circle_red.png",
                   "range_min_red_circle.png", "rally_circle.png", "body.png", "ok.png",
                   "bad.png"});
        grid = TowerGrid::create(engine::ValueVector{}, engine::Size(600, 400));
        layer->setTowerGrid(grid);
        ingame = GVLayerIngameGUI::create();
        scene->addChild(ingame);
        scene->setLayerIngameGUI(ingame);
        top = GVLayerTop::create();
        scene->addChild(top);
        scene->setLayerTop(top);
        GVNotificationController::getInstance()->loadShownRecord(
            {{"tips", engine::Value(engine::ValueMap{{"tutorial_relocate_tower", engine::Value(true)}})}});
        GVTowerFactory::getInstance()->registerCreator("press_tower",
                                                       &createBasicInstance<PressTower>);
        setDefaultConfig(ValueMap{{"hold_move_time", Value(1.0f)}});
    }
    void TearDown() override {
        // Render textures made by ghosts queue their first clear; it is drawn
        // before they can go.
        render_test::Canvas flush(8, 8);
        flush.begin();
        flush.finish();
        GVNotificationController::getInstance()->resetShownRecord();
        GameTutorial::getInstance()->reset();
        scene->setLayerIngameGUI(nullptr);
        scene->setLayerTop(nullptr);
        TowerMenuTest::TearDown();
        engine::FileUtils::getInstance()->setSearchPaths(savedPaths);
        engine::SpriteFrameCache::destroyInstance();
        director->getTextureCache()->removeAllTextures();
    }

    // Named white frames of 16 x 16 points, side by side on one sheet.
    void addFrames(const std::vector<std::string>& names) {
        render_test::Bytes rows;
        for (int i = 0; i < 256 * 16; ++i) rows.insert(rows.end(), {255, 255, 255, 255});
        sheet.write("relocation.png", sprite_test::bytesToString(
                                          render_test::makePng(256, 16, 6 /* RGBA */, 8, rows)));
        std::vector<sprite_test::FrameXml> xml;
        int x = 0;
        for (const std::string& name : names) {
            const std::string rect = "{{" + std::to_string(x) + ",0},{16,16}}";
            xml.emplace_back(
                name, sprite_test::key("frame", rect) + sprite_test::key("offset", "{0,0}") +
                          sprite_test::key("sourceSize", "{16,16}") + "<key>rotated</key><false/>");
            x += 16;
        }
        const std::string plist = sheet.write(
            "relocation.plist",
            sprite_test::sheetXml(xml, "<key>format</key><integer>2</integer>" +
                                           sprite_test::key("textureFileName", "relocation.png")));
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist);
    }

    // Registers `definition` as tower type `type` (a relocation rebuilds
    // from the settings) and builds it at `position`.
    template <typename T = PressTower>
    T* buildType(const std::string& type, const ValueMap& definition,
                 Vec2 position = Vec2(300, 300)) {
        GameSettings::getInstance()->towersSettings[type] = Value(definition);
        return build<T>(type, definition, position);
    }

    GVTower* standingAt(const Vec2& position) const {
        for (GVTower* tower : layer->getTowers()) {
            if (!tower->isRemoved() && tower->getPosition() == position) return tower;
        }
        return nullptr;
    }
    bool groundFree(const Vec2& at) const { return grid->findTowerPosition(at) != Vec2::ZERO; }

    test::TempDir sheet;
    std::vector<std::string> savedPaths;
    TowerGrid* grid = nullptr;
    GVLayerIngameGUI* ingame = nullptr;
    GVLayerTop* top = nullptr;
};

}  // namespace towers_test
