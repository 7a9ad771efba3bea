#include <cstdio>
#include <cstdlib>

#include "game/meta/DeckTutorial.h"
#include "game/screens/popups/UIAlertPopup.h"
#include "system/uikit/Application.h"
#include "tests/game/app/FrontEndRoad.h"

namespace {

// Quitting the game from the map: during a map lesson the back key asks
// whether to quit, and confirming ends the Director, which ends the
// process; the application terminates on the way and writes the save.
class MapExitRoadTest : public test::FrontEndRoadTest {
protected:
    [[noreturn]] static void fail(const char* step) {
        std::fprintf(stderr, "exit road: %s\n", step);
        std::fflush(nullptr);
        std::_Exit(3);
    }
    static UIAlertPopup* exitAlert(engine::Node* scene) {
        for (engine::Node* child : scene->getChildren()) {
            auto* alert = dynamic_cast<UIAlertPopup*>(child);
            if (alert != nullptr && alert->isExitAlert()) return alert;
        }
        return nullptr;
    }
    // Said when the process ends, if it ends as the game ending itself
    // should: the application terminated, its save written.
    static void reportTheEnd() {
        if (uik::Application::sharedApplication().isTerminated() && !GameSave::getInstance()->isSavePending()) {
            std::fprintf(stderr, "exit road: the game ended itself\n");
        }
        std::fflush(nullptr);
    }
    // Run in a process of its own, which the confirmation ends.
    static void quitFromTheExitAlert() {
        GameSave* save = GameSave::getInstance();
        if (!seasonSlotOne(1)) fail("no slot");
        save->setTutorialNextStageViewed(false);
        save->setSavePending(true);
        save->save();
        if (!chooseSlot(1)) fail("no title screen");
        MapScene* map = arriveAtMap(20);
        if (map == nullptr) fail("no map");
        if (!runUntil(6, [] { return DeckTutorial::getInstance()->isWaitingStageTwo(); })) fail("no lesson");

        pressEscape();
        UIAlertPopup* alert = nullptr;
        const bool shown = runUntil(3, [&] {
            alert = exitAlert(map);
            return alert != nullptr && alert->getOkButton() != nullptr &&
                   alert->getOkButton()->getDisplayedOpacity() == 255;
        });
        if (!shown) fail("no exit alert");
        // A change not yet written: the end must write it.
        save->setTutorialMapTooltipQuest(true);
        save->setSavePending(true);
        std::atexit(reportTheEnd);
        tap(worldCentre(alert->getOkButton()));
        launch_.host->runTurns(600);
        fail("the game goes on");
    }
};

TEST_F(MapExitRoadTest, ConfirmingTheExitAlertEndsTheLoopAndTheProcessWithStatusZero) {
    // The child process launches the game afresh and plays to its end.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(quitFromTheExitAlert(), ::testing::ExitedWithCode(0), "the game ended itself");
}

}  // namespace
