#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/TextureCache.h"
#include "engine/text/FontAtlasCache.h"
#include "tests/engine/2d/SpriteSheetSupport.h"
#include "tests/game/uikit/FocusTestSupport.h"
#include "system/foundation/SourceTree.h"

namespace test {

// The focus tests' Director (a 1068 x 600 design on a 2136 x 1200 frame),
// the root in a running scene, the sample bundle on the search paths (for
// its fonts), and a white sheet of named frames of the given sizes.
class UiKitTest : public FocusTest {
protected:
    struct Frame {
        std::string name;
        int x, y, width, height;
    };

    void SetUp() override {
        FocusTest::SetUp();
        render_test::ensureGpu();
        engine::FileUtils::getInstance()->setSearchPaths(
            {fnd::sourceTreePath() + "/bundle/", sheet.str()});
        runRootInScene();
    }
    void TearDown() override {
        FocusTest::TearDown();
        releaseArt();
        engine::FileUtils::getInstance()->setSearchPaths({});
    }

    // Runs once the pool took the test's nodes: drops every font, frame and
    // texture, so that the next test loads its own. A fixture whose tests
    // share art that never changes may keep some of it.
    virtual void releaseArt() {
        engine::FontAtlasCache::purge();
        render_test::waitForGpu();
        engine::SpriteFrameCache::destroyInstance();
        director->getTextureCache()->removeAllTextures();
    }

    void addFrames(const std::vector<Frame>& frames) {
        // The frames keep their sizes in points at the content scale in
        // force: the sheet counts its pixels at that scale.
        const int k = int(engine::Director::getInstance()->getContentScaleFactor());
        const int side = 128 * k;
        render_test::Bytes rows;
        for (int i = 0; i < side * side; ++i) rows.insert(rows.end(), {255, 255, 255, 255});
        sheet.write("kit.png", sprite_test::bytesToString(
                                   render_test::makePng(side, side, 6 /* RGBA */, 8, rows)));
        std::vector<sprite_test::FrameXml> xml;
        for (const Frame& f : frames) {
            const std::string size = "{" + std::to_string(f.width * k) + "," +
                                     std::to_string(f.height * k) + "}";
            const std::string rect = "{{" + std::to_string(f.x * k) + "," + std::to_string(f.y * k) +
                                     "}," + size + "}";
            xml.emplace_back(f.name, sprite_test::key("frame", rect) +
                                         sprite_test::key("offset", "{0,0}") +
                                         sprite_test::key("sourceSize", size) +
                                         "<key>rotated</key><false/>");
        }
        const std::string plist = sheet.write(
            "kit.plist",
            sprite_test::sheetXml(xml, "<key>format</key><integer>2</integer>" +
                                           sprite_test::key("textureFileName", "kit.png")));
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist);
    }

    enum class Finger { Down, Move, Up };
    // One phase of one finger's touch at a world point, sent as the
    // 2136 x 1200 frame sends it: twice the design point, rows from the top.
    void touch(Finger phase, const engine::Vec2& at) {
        intptr_t id = 1;
        const engine::Vec2 inView = director->convertToUI(at);
        float x = inView.x * 2;
        float y = inView.y * 2;
        engine::GLView* view = director->getOpenGLView();
        if (phase == Finger::Down) view->handleTouchesBegin(1, &id, &x, &y);
        if (phase == Finger::Move) view->handleTouchesMove(1, &id, &x, &y);
        if (phase == Finger::Up) view->handleTouchesEnd(1, &id, &x, &y);
    }
    // A finger down and, unless `lift` is false, up at a world point.
    void touch(float x, float y, bool lift = true) {
        touch(Finger::Down, engine::Vec2(x, y));
        if (lift) touch(Finger::Up, engine::Vec2(x, y));
    }

    TempDir sheet;
};

}  // namespace test
