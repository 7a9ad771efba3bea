/*
 * Sets up a campaign map that does not depend on the bundle's worlds or on what earlier tests left
 * in the save. SetUp resets the shared game objects, writes a settings file, registers blank
 * sprite frames and installs a chain of six flags. A test then changes the world or the star
 * records with setWorld and setStages, and opens the map with showMap. These two should come
 * before showMap, since the map is built from what they set. The helpers below it drive the open
 * map by finger and count the events it sends.
 */
#pragma once

#include <string>
#include <utility>
#include <algorithm>
#include <deque>
#include <vector>

#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/platform/GLView.h"
#include "game/meta/DailyGiftSystem.h"
#include "game/meta/DeckTutorial.h"
#include "game/meta/GameCampaign.h"
#include "game/meta/GameDifficulty.h"
#include "game/meta/GameWorlds.h"
#include "game/meta/MetaClock.h"
#include "game/save/GameSave.h"
#include "game/screens/frontend/MapScene.h"
#include "game/screens/map/MapLayerUI.h"
#include "game/screens/map/MapUIFlag.h"
#include "system/foundation/SourceTree.h"
#include "tests/game/screens/ScreensTestSupport.h"

namespace test {

// The campaign map on a 2048 x 1152 map image that the camera shows at
// about its own size, with a world of flags given by each test and the
// campaign's records of stars.
class MapTest : public ScreensTest {
protected:
    using Value = engine::Value;
    using ValueMap = engine::ValueMap;
    using ValueVector = engine::ValueVector;
    // The size of the map.png frame. The start position in settingsPlist, 1024 by 576, is its
    // centre.
    static constexpr int kMapWidth = 2048;
    static constexpr int kMapHeight = 1152;

    void SetUp() override {
        ScreensTest::SetUp();
        GameSave::getInstance()->resetForTesting();
        // The first visit's clouds are over, and the map's lessons seen.
        GameSave::getInstance()->setTutorialFirstMap(false);
        // Written after the save's reset, so that the reset cannot undo it.
        markMapLessonsSeen(true);
        DeckTutorial::resetInstanceForTesting();
        GameCampaign::getInstance()->reset();
        GameWorlds::getInstance()->reset();
        // The save's reset leaves the difficulty alone, and a hard level set
        // by an earlier test would keep the map from offering a harder one.
        GameDifficulty::getInstance()->reset();
        settings.write("metagame_settings.plist", settingsPlist(0.5f));
        // The temporary folder comes first, so the settings file written above is found before one
        // of the same name in the bundle.
        engine::FileUtils::getInstance()->setSearchPaths(
            {settings.str(), fnd::sourceTreePath() + "/bundle/GV4/Sprites/HD/", fnd::sourceTreePath() + "/bundle/",
             sheet.str()});
        std::vector<Frame> frames = {{"map.png", 0, 0, kMapWidth, kMapHeight}};
        // Each icon gets a normal frame and a hover frame 4 points larger a side. They all start
        // at 0, 0 because only their names and sizes matter here.
        for (const char* number : {"0001", "0002", "0003", "0004", "0005", "0009", "0012"}) {
            frames.push_back({std::string("map_gui_icons_") + number + ".png", 0, 0, 100, 100});
            frames.push_back({std::string("map_gui_icons_hover_") + number + ".png", 0, 0, 104, 104});
        }
        frames.push_back({"asst_close_btn.png", 0, 0, 40, 40});
        frames.push_back({"asst_close_btn_hover.png", 0, 0, 40, 40});
        frames.push_back({"map_briefing_play.png", 0, 0, 100, 40});
        addFrames(frames);
        setWorld(chainOfFlags(6));
    }
    void TearDown() override {
        // The listeners write into counts through raw pointers, so they are taken off while the
        // deque still exists.
        for (auto* listener : listeners) director->getEventDispatcher()->removeEventListener(listener);
        listeners.clear();
        // Drops any clock a test put in, so that later tests do not read it.
        MetaClock::setSource(nullptr);
        DeckTutorial::resetInstanceForTesting();
        GameWorlds::getInstance()->setWorldsConfig({});
        GameWorlds::getInstance()->reset();
        GameCampaign::getInstance()->reset();
        GameSave::getInstance()->resetForTesting();
        ScreensTest::TearDown();
    }

    // Takes all five lessons together; passing false makes them unseen again for a test that wants
    // one to run.
    static void markMapLessonsSeen(bool seen) {
        GameSave* save = GameSave::getInstance();
        save->setTutorialDeckViewed(seen);
        save->setTutorialNextStageViewed(seen);
        save->setTutorialHeroRoomViewed(seen);
        save->setTutorialDeckSkillViewed(seen);
        save->setTutorialMapTooltipBoosters(seen);
    }
    static std::string settingsPlist(float mapZoom) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
               "<key>map_zoom</key><real>" + std::to_string(mapZoom) + "</real>"
               "<key>init_map_zoom</key><real>1.0</real>"
               "<key>min_map_zoom</key><real>0.25</real>"
               "<key>init_map_position</key><dict><key>x</key><integer>1024</integer>"
               "<key>y</key><integer>576</integer></dict></dict></plist>\n";
    }
    static Value point(float x, float y) { return Value(ValueMap{{"x", Value(x)}, {"y", Value(y)}}); }
    static ValueMap flag(float x, float y, std::vector<int> opens = {}, bool withList = true) {
        ValueMap record{{"position", point(x, y)}};
        // With no stages to open, or withList false, the key is left out altogether rather than
        // given an empty list.
        if (withList && !opens.empty()) {
            ValueVector list;
            for (int stage : opens) list.emplace_back(stage);
            record["unlock_levels"] = list;
        }
        return record;
    }
    // Stage n opens n + 1, the last opens nothing.
    static ValueVector chainOfFlags(int count) {
        ValueVector flags;
        for (int n = 1; n <= count; ++n) {
            // Flag 1 stands at (256, 300), flag 2 at (512, 400) and flag 6 at (1536, 800). A chain
            // of eight would put its last flag at x 2048, on the right edge of the image.
            flags.emplace_back(flag(256.0f * float(n), 300.0f + 100.0f * float(n - 1),
                                    n < count ? std::vector<int>{n + 1} : std::vector<int>{}));
        }
        return flags;
    }
    void setWorld(const ValueVector& flags, int bossStage = -1) {
        ValueMap world{{"key", Value("wasteland")},
                       {"map", Value(ValueMap{{"flags", Value(flags)}})}};
        // The default of -1, like 0, leaves the world without a boss stage.
        if (bossStage > 0) world["boss_stage"] = bossStage;
        // Replaces the whole list, so this world is the only one there is.
        GameWorlds::getInstance()->setWorldsConfig({Value(world)});
    }
    // Campaign records {stage, stars}.
    void setStages(const std::vector<std::pair<int, int>>& stages) {
        ValueVector levels;
        for (const auto& [stage, stars] : stages) {
            // The world name has to match the key in setWorld for the records to belong to the
            // flags shown.
            levels.emplace_back(ValueMap{{"level_world", Value("wasteland")},
                                         {"level_index", Value(stage)},
                                         {"stars", Value(stars)}});
        }
        GameCampaign::getInstance()->load({{"levels", Value(levels)}});
    }
    MapScene* showMap(int stage = 0, bool won = false, const std::string& menu = "") {
        MapScene* map = MapScene::create(stage, won, menu, {});
        if (map == nullptr) return nullptr;
        director->replaceScene(map);
        // A replaced scene starts running on the next frame, so one is stepped before the map is
        // returned. The scene shown before may be freed by then, and pointers into it should be
        // fetched again.
        frame();
        return map;
    }
    std::vector<int> sorted(std::vector<int> stages) {
        std::sort(stages.begin(), stages.end());
        return stages;
    }
    engine::Vec2 onScreen(MapUIFlag* flag) const {
        // A flag's position is in its parent's space, so the flag has to be on a layer already.
        return flag->getParent()->convertToWorldSpace(flag->getPosition());
    }
    // A finger from one world point to another, lifted there.
    void drag(const engine::Vec2& from, const engine::Vec2& to) {
        intptr_t id = 1;
        auto frameOf = [this](const engine::Vec2& p) {
            const engine::Vec2 inView = director->convertToUI(p);
            // The GL view takes touches in its frame's coordinates, two to a UI point here: UI
            // (100, 50) goes in as (200, 100).
            return std::pair<float, float>(inView.x * 2, inView.y * 2);
        };
        auto [bx, by] = frameOf(from);
        auto [ex, ey] = frameOf(to);
        director->getOpenGLView()->handleTouchesBegin(1, &id, &bx, &by);
        // There is one move, straight to the end point, with no frame stepped between the three
        // calls.
        director->getOpenGLView()->handleTouchesMove(1, &id, &ex, &ey);
        director->getOpenGLView()->handleTouchesEnd(1, &id, &ex, &ey);
    }

    // A counter of the custom event, for the test's length.
    int* count(const char* event) {
        // A deque keeps pointers to its elements valid as more are pushed, so counters handed out
        // earlier stay good. A vector could move them.
        counts.push_back(0);
        int* counter = &counts.back();
        listeners.push_back(director->getEventDispatcher()->addCustomEventListener(
            event, [counter](engine::EventCustom*) { ++*counter; }));
        return counter;
    }

    TempDir settings;
    std::deque<int> counts;
    // Taken off when the test ends.
    std::vector<engine::EventListenerCustom*> listeners;
};

}  // namespace test
