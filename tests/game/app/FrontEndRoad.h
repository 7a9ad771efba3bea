#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "HeadlessLaunch.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "game/app/AppController.h"
#include "game/app/AppDelegate.h"
#include "game/app/FrameCapture.h"
#include "game/app/RestoreContent.h"
#include "game/gameplay/GVComic.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/hud/MenuEndGame.h"
#include "game/main/StageStart.h"
#include "game/meta/GameCampaign.h"
#include "game/save/GameSave.h"
#include "game/screens/GVMenuObject.h"
#include "game/screens/dialogue/DialogueSystem.h"
#include "game/screens/frontend/GVLoadingLayer.h"
#include "game/screens/frontend/GVLoadingScene.h"
#include "game/screens/frontend/MainMenu.h"
#include "game/screens/frontend/MapScene.h"
#include "game/screens/map/MapLayerUI.h"
#include "game/screens/map/MapUIFlag.h"
#include "game/screens/popups/UIMapStageBriefing.h"
#include "game/screens/saves/SaveSlotItem.h"
#include "game/screens/saves/SaveSlotsMenu.h"
#include "game/uikit/GVButton.h"
#include "system/foundation/SourceTree.h"
#include "system/uikit/HeadlessHost.h"

namespace test {

inline bool near(const unsigned char* rgba, int r, int g, int b) {
    return std::abs(rgba[0] - r) <= 30 && std::abs(rgba[1] - g) <= 30 && std::abs(rgba[2] - b) <= 30;
}

// Pixels of the frame within `radius` of a world point that match a colour.
inline int countNear(const CapturedFrame& frame, const engine::Vec2& at, int radius, int r, int g, int b) {
    int found = 0;
    const int cx = int(at.x), cy = frame.height - int(at.y);
    for (int y = std::max(cy - radius, 0); y < std::min(cy + radius, frame.height); ++y) {
        for (int x = std::max(cx - radius, 0); x < std::min(cx + radius, frame.width); ++x) {
            found += near(&frame.rgba[size_t(y * frame.width + x) * 4], r, g, b) ? 1 : 0;
        }
    }
    return found;
}

// The game launched headless on the sample bundle, played from the title
// screen by taps as the platform reports them.
class FrontEndRoadTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // No restore link left by another suite: the title screen runs free.
        RestoreContent::getInstance()->reset();
        launch_.start(fnd::sourceTreePath() + "/bundle");
    }
    static void TearDownTestSuite() { launch_.end(2); }

    static engine::Scene* running() { return engine::Director::getInstance()->getRunningScene(); }
    // Runs turns (frames of 1/60 s) until `done` holds, at most `seconds`.
    static bool runUntil(double seconds, const std::function<bool()>& done) {
        for (int i = 0; i < int(seconds * 60) && !done(); ++i) launch_.host->runTurns(1);
        return done();
    }
    // The title screen once its Start button has fully come in; null when
    // it has not within `seconds`.
    static MainMenu* titleScreen(double seconds) {
        MainMenu* menu = nullptr;
        const bool shown = runUntil(seconds, [&] {
            menu = dynamic_cast<MainMenu*>(running());
            return menu != nullptr && menu->isMainScreenActive() && menu->getStartButton() != nullptr &&
                   menu->getStartButton()->getDisplayedOpacity() == 255;
        });
        return shown ? menu : nullptr;
    }
    // From the title screen, Start and the first slot's card: the saved
    // game (or a new one) begins. False when a step does not come.
    static bool enterFirstSlot() { return chooseSlot(1); }
    // From the title screen, Start and then the card of `slot`: true once
    // the card has been tapped.
    static bool chooseSlot(int slot) {
        MainMenu* menu = titleScreen(8);
        if (menu == nullptr) return false;
        tap(worldCentre(menu->getStartButton()));
        SaveSlotsMenu* slots = menu->getSaveSlotsMenu();
        if (slots == nullptr || !runUntil(3, [&] { return !slots->getSlotCard(slot)->isLocked(); })) return false;
        tap(worldCentre(slots->getSlotCard(slot)));
        return true;
    }
    // Slot 1 made afresh with the first `won` wasteland stages won with
    // three stars and every lesson seen; the caller saves it once it holds
    // what the test needs.
    static bool seasonSlotOne(int won) {
        GameSave* save = GameSave::getInstance();
        if (!save->resetSlot(1)) return false;
        save->markAllTutorialsViewed();
        engine::ValueVector levels;
        for (int stage = 1; stage <= won; ++stage) {
            levels.emplace_back(engine::ValueMap{{"level_world", engine::Value("wasteland")},
                                                 {"level_index", engine::Value(stage)},
                                                 {"stars", engine::Value(3)}});
        }
        GameCampaign::getInstance()->load({{"levels", engine::Value(levels)}});
        return true;
    }
    // The map once its HUD has come back and `ready` holds; null when it
    // has not within `seconds`.
    static MapScene* arriveAtMap(double seconds, const std::function<bool(MapScene*)>& ready = nullptr) {
        MapScene* map = nullptr;
        const bool arrived = runUntil(seconds, [&] {
            map = dynamic_cast<MapScene*>(running());
            return map != nullptr && map->getMapLayerUI() != nullptr && map->getMapLayerUI()->isHudShown() &&
                   (!ready || ready(map));
        });
        return arrived ? map : nullptr;
    }
    // The world point a button is placed at (its anchor).
    static engine::Vec2 buttonCentre(engine::Node* button) {
        return button->getParent()->convertToWorldSpace(button->getPosition());
    }
    template <typename T>
    static T* topMenu(MapLayerUI* hud) {
        return hud->getMenuStack().empty() ? nullptr : dynamic_cast<T*>(hud->getMenuStack().back());
    }
    // Saves slot one as the test seasoned it, chooses it on the title screen
    // and waits for the map's HUD: null when a step does not come.
    static MapScene* saveAndArriveAtMap(const std::function<bool(MapScene*)>& ready = nullptr) {
        GameSave* save = GameSave::getInstance();
        save->setSavePending(true);
        save->save();
        return chooseSlot(1) ? arriveAtMap(15, ready) : nullptr;
    }
    // Closes the menus the map opened on arrival (the day's gift), one after
    // another; false when one does not close.
    static bool closeArrivalMenus(MapLayerUI* hud) {
        launch_.host->runTurns(30);
        while (!hud->getMenuStack().empty()) {
            GVUIMapMenu* shown = hud->getMenuStack().back();
            shown->hide();
            if (!runUntil(3, [&] { return hud->getMenuStack().empty() || hud->getMenuStack().back() != shown; })) {
                ADD_FAILURE() << shown->getDescription() << " does not close";
                return false;
            }
        }
        return true;
    }
    // Slot one seasoned with `won` wasteland stages won and saved, entered
    // from the title screen, and its map's HUD once the menus the map opened
    // on arrival are closed; null when a step does not come.
    static MapLayerUI* arriveAtSeasonedMap(int won) {
        if (!seasonSlotOne(won)) return nullptr;
        MapScene* map = saveAndArriveAtMap();
        if (map == nullptr || !closeArrivalMenus(map->getMapLayerUI())) return nullptr;
        return map->getMapLayerUI();
    }
    // Opens a HUD button's screen as a player does. The buttons slide back
    // after a menu closes and take no tap until they are back, so the button
    // is tapped, once it shows inside the window, until the screen opens.
    template <typename T>
    static T* openFromHud(MapLayerUI* hud, MapLayerUI::ButtonId which, double seconds = 5) {
        GVButton* button = hud->getButton(which);
        if (button == nullptr) return nullptr;
        const engine::Size window = engine::Director::getInstance()->getWinSize();
        runUntil(seconds, [&] {
            if (topMenu<T>(hud) != nullptr) return true;
            const engine::Vec2 at = buttonCentre(button);
            if (button->isVisible() && button->isEnabled() && at.x > 30 && at.x < window.width - 30 && at.y > 30 &&
                at.y < window.height - 30) {
                tap(at);
                launch_.host->runTurns(10);
            }
            return topMenu<T>(hud) != nullptr;
        });
        return topMenu<T>(hud);
    }
    // A tap at a world point (the headless screen shows the design at one
    // point per point, rows from the top).
    static void tap(const engine::Vec2& world) {
        const double x = world.x, y = 600.0 - world.y;
        launch_.host->post(uik::event::Touches{uik::Touch::Phase::Began, {{1, x, y, 0, 0}}});
        launch_.host->runTurns(1);
        launch_.host->post(uik::event::Touches{uik::Touch::Phase::Ended, {{1, x, y, 0, 0}}});
        launch_.host->runTurns(1);
    }
    template <typename T>
    static T* find(engine::Node* node) {
        if (auto* found = dynamic_cast<T*>(node)) return found;
        for (engine::Node* child : node->getChildren()) {
            if (T* found = find<T>(child)) return found;
        }
        return nullptr;
    }
    // A point on the flag's pole, in world space.
    static engine::Vec2 onFlag(MapUIFlag* flag) {
        return flag->getParent()->convertToWorldSpace(flag->getPosition()) + engine::Vec2(0, 8);
    }
    // A comic on the stage read to its end, a tap a page.
    static void readComic(engine::Node* stage) {
        for (int page = 0; page < 40 && find<GVComic>(stage) != nullptr; ++page) {
            launch_.host->runTurns(30);
            tap(engine::Vec2(534, 300));
        }
    }
    // The running dialogue read to its end, a tap a line once the line has
    // come in; false when it does not end.
    static bool readDialogue(int lines) {
        DialogueSystem* dialogue = DialogueSystem::getInstance();
        for (int tapped = 0; tapped < 3 * lines && dialogue->isActive(); ++tapped) {
            launch_.host->runTurns(60);
            if (dialogue->isActive()) tap(engine::Vec2(534, 300));
        }
        return !dialogue->isActive();
    }
    // From the map with the flag of `stage` taking taps: its briefing's
    // play, the stage won and its menu's Continue. The map it returns to,
    // or null when a step does not come.
    static MapScene* winStageFromMap(MapScene* map, int stage) {
        tap(onFlag(map->getFlag(stage)));
        auto* briefing = topMenu<UIMapStageBriefing>(map->getMapLayerUI());
        if (briefing == nullptr) return nullptr;
        launch_.host->runTurns(40);
        tap(worldCentre(briefing->getPlayButton()));
        GVGameplayScene* played = nullptr;
        if (!runUntil(15, [&] { return (played = dynamic_cast<GVGameplayScene*>(running())) != nullptr; }) ||
            !runUntil(5, [&] { return played->getLayerEntities() != nullptr; })) {
            return nullptr;
        }
        // A comic before the stage is read to its end.
        runUntil(10, [&] { return played->isPlaying() || find<GVComic>(played) != nullptr; });
        readComic(played);
        if (!runUntil(10, [&] { return played->isPlaying(); })) return nullptr;
        played->winStage();
        // Then the won stage's menu is continued, until the map is back.
        MapScene* back = nullptr;
        for (int turn = 0; turn < 40 * 60; turn += 30) {
            launch_.host->runTurns(30);
            if ((back = dynamic_cast<MapScene*>(running())) != nullptr) break;
            MenuEndGame* end = find<MenuEndGame>(running());
            GVButton* next = end != nullptr ? end->getContinueButton() : nullptr;
            // Anything else that waits (a comic's page, a card's reveal)
            // goes on with a tap in the middle.
            tap(next != nullptr && next->isEnabled() && next->getDisplayedOpacity() == 255 ? worldCentre(next)
                                                                                            : engine::Vec2(534, 300));
        }
        return back;
    }
    // One stroke of a keyboard key (a USB HID usage), pressed and released.
    static void pressKey(int usage) {
        launch_.host->post(uik::event::Key{uik::Press{usage, 0}, true});
        launch_.host->runTurns(1);
        launch_.host->post(uik::event::Key{uik::Press{usage, 0}, false});
        launch_.host->runTurns(1);
    }
    // The back key (Escape).
    static void pressEscape() { pressKey(0x29); }
    static engine::Vec2 worldCentre(engine::Node* node) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    }

    static inline HeadlessLaunch launch_;
};

// The sample stage "testland" 1 launched in place of the title screen, as the
// program's stage option launches it.
class SampleStageRoadTest : public FrontEndRoadTest {
protected:
    static void SetUpTestSuite() {
        RestoreContent::getInstance()->reset();
        launch_.start(fnd::sourceTreePath() + "/bundle", {},
                      [] { return velmora::makeStageScene("testland", 1); });
    }
    // The stage once it plays with its HUD; null when it does not come.
    static GVGameplayScene* playingStage() {
        GVGameplayScene* stage = nullptr;
        const bool plays = runUntil(10, [&] {
            stage = dynamic_cast<GVGameplayScene*>(running());
            return stage != nullptr && stage->getLayerGUI() != nullptr && stage->isPlaying();
        });
        return plays ? stage : nullptr;
    }
};

}  // namespace test
