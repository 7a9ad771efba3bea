#pragma once

#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/base/Director.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/text/FontAtlas.h"
#include "engine/text/FontAtlasCache.h"
#include "game/meta/GameWorlds.h"
#include "game/screens/frontend/GVScene.h"
#include "game/services/AlertController.h"
#include "game/uikit/GVAssetGroups.h"
#include "tests/game/CaseSounds.h"
#include "tests/game/GameArtScale.h"
#include "tests/game/uikit/UiKitTestSupport.h"

namespace test {

// A plain game scene to stand in for a screen.
class StandInScene : public GVScene {
public:
    static StandInScene* create(const std::string& name = "stand_in") {
        return engine::initAndAutorelease(new StandInScene(), [&](StandInScene* scene) {
            if (!scene->init()) return false;
            scene->setName(name);
            return true;
        });
    }
};

// The UI kit's Director and GPU with a game scene running, and frames
// stepped by hand.
class ScreensTest : public UiKitTest {
protected:
    void SetUp() override {
        UiKitTest::SetUp();
        // The screens run at the game's scale, the bundle's art on the
        // search paths as start-up puts it.
        art.emplace(GameArtScale::Fonts::Keep);
        // The worlds list is the process's, read from the bundle once: a test
        // that sets a list of its own has this one put back when it ends, as
        // a later test's map needs a world to show.
        bundleWorlds = GameWorlds::getInstance()->getWorldsConfig();
        // An alert left waiting by an earlier test would come up over this
        // test's first screen and take its taps.
        AlertController::getInstance()->clearPendingAlert();
        // Groups an earlier test's loading scene registered would be unloaded
        // at this test's next change of scene, taking its sheets with them.
        GVAssetGroups::getInstance()->getGroups().clear();
        GVAssetGroups::getInstance()->resetCurrentGroup();
        scene = StandInScene::create("first");
        director->replaceScene(scene);
        frame();
        ASSERT_EQ(director->getRunningScene(), scene);
    }

    // One frame of `dt` seconds: the scheduler, the actions, a pending scene
    // change and the drawing.
    void frame(float dt = 1.0f / 60) {
        director->mainLoop(dt);
        keepFontAtlases();
    }
    void frames(int count, float dt = 1.0f / 60) {
        for (int i = 0; i < count; ++i) frame(dt);
    }
    // Runs frames of `dt` until `seconds` have passed.
    void run(float seconds, float dt = 1.0f / 60) {
        for (float t = 0; t < seconds - 1e-4f; t += dt) frame(dt);
    }
    GVScene* running() const { return dynamic_cast<GVScene*>(director->getRunningScene()); }
    // A scene held for the test's length: frames drain the autorelease pool.
    template <typename T>
    T* keep(T* node) {
        node->retain();
        kept.push_back(node);
        return node;
    }
    void TearDown() override {
        keepFontAtlases();
        for (engine::Node* node : kept) node->release();
        kept.clear();
        AlertController::getInstance()->clearPendingAlert();
        GameWorlds::getInstance()->setWorldsConfig(bundleWorlds);
        stopCaseSounds();
        art.reset();
        UiKitTest::TearDown();
    }

    // The screens' sheets and fonts come from the bundle and do not change
    // while the program runs, and loading them again (decoding, uploading,
    // a fresh glyph page per font) cost most of every test: the textures and
    // font atlases stay cached for the next test. The sprite frames go, as
    // a test's own sheet may name frames as the bundle does.
    void releaseArt() override {
        render_test::waitForGpu();
        engine::SpriteFrameCache::destroyInstance();
    }

    // The font cache lets an atlas go with its last label; each one a screen
    // used is held to the end of the process instead.
    static void keepFontAtlases() {
        static std::unordered_set<engine::FontAtlas*> held;
        for (const auto& [key, atlas] : engine::FontAtlasCache::getAtlases()) {
            if (held.insert(atlas).second) atlas->retain();
        }
    }

    StandInScene* scene = nullptr;
    std::vector<engine::Node*> kept;
    std::optional<GameArtScale> art;
    engine::ValueVector bundleWorlds;
};

}  // namespace test
