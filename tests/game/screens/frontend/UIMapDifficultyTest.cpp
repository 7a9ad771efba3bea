/*
 * Drives the difficulty room and the increase pop-up on a real map scene, with touches and key
 * events sent the way a player's would arrive. showHud() builds the map and stores its HUD, open()
 * pushes a room onto that HUD's menu stack, and the tests then act on the room and read the level
 * back from the GameDifficulty singleton. Since that singleton and the room's lesson outlive a
 * test, both are put back around each case. Fades take time, so a test either reads a state
 * straight after the input or calls run() first to let the animation pass.
 */
#include "game/screens/frontend/UIMapDifficulty.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/2d/ActionManager.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventKeyboard.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/text/Label.h"
#include "game/meta/GameDifficulty.h"
#include "game/screens/frontend/UIMapDifficultyIncrease.h"
#include "game/screens/frontend/UIMapDifficultyItem.h"
#include "game/screens/options/VLOptionsGeneral.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVCheckbox.h"
#include "tests/game/screens/MapTestSupport.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;
using Level = GameDifficulty::Level;

// The difficulty room and the increase pop-up over the campaign map.
class UIMapDifficultyTest : public test::MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        // These frames are registered by name before a room is created, and shows() looks the same
        // names up again when it checks which picture a bar displays.
        std::vector<Frame> frames = {{"asst_difficulty_barSelect_0001.png", 0, 0, 210, 330},
                                     {"asst_difficulty_bar_hover.png", 0, 0, 210, 330},
                                     {"asst_difficulty_check0001.png", 0, 0, 30, 30},
                                     {"asst_difficulty_check0003.png", 0, 0, 34, 34},
                                     {"asst_settings_common_button_0001.png", 0, 0, 200, 60},
                                     {"asst_difficulty_botones0001.png", 0, 0, 180, 60},
                                     {"asst_difficulty_botones0002.png", 0, 0, 180, 60},
                                     {"menues_back_button.png", 0, 0, 64, 56},
                                     {"SLOT_box_0001.png", 0, 0, 720, 360}};
        // The digit is appended to a prefix that already ends in three zeros, so n = 4 gives
        // asst_difficulty_bar_0004.png. The pattern holds for single digits; 10 would give five
        // digits.
        for (int n = 1; n <= 5; ++n) {
            frames.push_back({"asst_difficulty_bar_000" + std::to_string(n) + ".png", 0, 0, 200, 320});
        }
        addFrames(frames);
        GameDifficulty::getInstance()->reset();
        // The callback captures the fixture, so the listener is kept in a list for TearDown to
        // remove before the fixture is destroyed.
        listeners.push_back(director->getEventDispatcher()->addCustomEventListener(
            UIMapDifficulty::kMenuClosedEvent, [this](engine::EventCustom*) { ++closed; }));
    }
    void TearDown() override {
        for (auto* listener : listeners) director->getEventDispatcher()->removeEventListener(listener);
        // The lesson is static and may hold callbacks that refer to a test's local variables, so
        // it is emptied before another test can open a room.
        UIMapDifficulty::setLesson({});
        GameDifficulty::getInstance()->reset();
        MapTest::TearDown();
    }

    // Shows the map with four stages set and leaves the HUD in the member that open() and the
    // tests use. Returns null when no map comes up, so callers assert on the result before
    // touching hud.
    MapLayerUI* showHud(bool impossibleUnlocked = false) {
        std::vector<std::pair<int, int>> stages = {{1, 3}, {2, 3}, {3, 3}, {4, 3}};
        setStages(stages);
        // Loads a campaign save with one entry, stage index 20 of the world "order" with one star.
        // With it the tests expect IMPOSSIBLE to be selectable.
        if (impossibleUnlocked) {
            GameCampaign::getInstance()->load(
                {{"levels", Value(ValueVector{Value(ValueMap{{"level_world", Value("order")},
                                                             {"level_index", Value(20)},
                                                             {"stars", Value(1)}})})}});
        }
        MapScene* map = showMap();
        if (map == nullptr) return nullptr;
        run(0.6f);
        hud = map->getMapLayerUI();
        return hud;
    }
    // Goes through pushMenu rather than addChild, so the room is on the HUD's menu stack and
    // closing it can be checked there. The half second lets it finish appearing before a test taps
    // it.
    UIMapDifficulty* open(bool impossibleUnlocked = false) {
        if (showHud(impossibleUnlocked) == nullptr) return nullptr;
        UIMapDifficulty* room = UIMapDifficulty::create();
        if (room == nullptr) return nullptr;
        hud->pushMenu(room, 0);
        run(0.5f);
        return room;
    }
    // Compares frame pointers, not names, so the sprite must hold the very frame object that the
    // cache returns for this name.
    static bool shows(engine::Sprite* sprite, const std::string& frame) {
        return sprite->getSpriteFrame() == engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
    }
    // Takes the middle in the node's own space and converts it, so position and scale of the
    // parents are accounted for. A 200 by 320 bar gives the local point (100, 160).
    Vec2 centreOf(engine::Node* node) const {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
    }
    // Enters through the GL view, so the whole touch path is exercised. The view is given twice
    // the UI coordinates: a UI point of (100, 50) is sent as (200, 100). Begin and end use the
    // same point with no frame between them, so nothing counts as a drag.
    void tap(const Vec2& at) {
        intptr_t id = 1;
        const Vec2 inView = director->convertToUI(at);
        float x = inView.x * 2, y = inView.y * 2;
        director->getOpenGLView()->handleTouchesBegin(1, &id, &x, &y);
        director->getOpenGLView()->handleTouchesEnd(1, &id, &x, &y);
    }
    // Handed straight to the event dispatcher, without the view that tap() goes through; the
    // listeners have run by the time this returns.
    void backKey() {
        engine::EventKeyboard key(engine::EventKeyboard::KeyCode(6), false);
        director->getEventDispatcher()->dispatchEvent(&key);
    }

    MapLayerUI* hud = nullptr;
    // Counts the menu-closed events; a test that opens several rooms sets it back to zero before
    // each.
    int closed = 0;
    std::vector<engine::EventListenerCustom*> listeners;
};

TEST_F(UIMapDifficultyTest, TheBarsStandInOrderAndImpossibleWaitsForOrdersLastStage) {
    for (bool unlocked : {false, true}) {
        SCOPED_TRACE(unlocked ? "unlocked" : "locked");
        UIMapDifficulty* room = open(unlocked);
        ASSERT_NE(room, nullptr);
        const float xs[] = {-345, -115, 115, 345};
        // The loop index doubles as the level number, and the bars stand 230 points apart, centred
        // on zero.
        for (int level = 0; level < 4; ++level) {
            ASSERT_NE(room->getItem(level), nullptr);
            EXPECT_FLOAT_EQ(room->getItem(level)->getPositionX(), xs[level]);
        }
        UIMapDifficultyItem* impossible = room->getItem(Level::IMPOSSIBLE);
        EXPECT_TRUE(shows(impossible, unlocked ? "asst_difficulty_bar_0004.png" : "asst_difficulty_bar_0005.png"));
        EXPECT_EQ(impossible->isSelectable(), unlocked);
        // Both ways of choosing are tried, a touch and a direct click. While the bar is locked
        // neither may change the level, which stays NORMAL after the reset.
        tap(centreOf(impossible));
        impossible->click();
        EXPECT_EQ(GameDifficulty::getInstance()->getDifficulty(), unlocked ? Level::IMPOSSIBLE : Level::NORMAL);
        EXPECT_NE(room->getItem(GameDifficulty::getInstance()->getDifficulty())->getSelectedFrame(), nullptr);
        // The room must be gone and the level reset before the second pass opens another room, or
        // the first pass's choice would carry over.
        room->hide();
        run(0.5f);
        GameDifficulty::getInstance()->reset();
    }
}

// The dynamic switch belongs to NORMAL and HARD: it fades out toward EASY or
// IMPOSSIBLE and back in from them, and stays put between the two.
TEST_F(UIMapDifficultyTest, TheDynamicOptionFollowsThePickedLevel) {
    struct Case {
        const char* name;
        Level from, to;
        bool shownAfter;
        bool fades;
    };
    const Case cases[] = {
        {"normal to hard", Level::NORMAL, Level::HARD, true, false},
        {"normal to easy", Level::NORMAL, Level::EASY, false, true},
        {"easy to hard", Level::EASY, Level::HARD, true, true},
        {"normal to normal", Level::NORMAL, Level::NORMAL, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameDifficulty::getInstance()->setDifficulty(c.from);
        UIMapDifficulty* room = open();
        ASSERT_NE(room, nullptr);
        engine::Label* label = room->getDynamicLabel();
        ASSERT_NE(label, nullptr);
        ASSERT_NE(room->getDynamicCheckBox(), nullptr);
        EXPECT_EQ(label->isVisible(), c.from != Level::EASY);
        // Cleared after the room has opened, so that the check below sees just what the tap did.
        // Picking the level already set must not ask for a save.
        GameSave::getInstance()->setSavePending(false);

        tap(centreOf(room->getItem(c.to)));
        EXPECT_EQ(GameDifficulty::getInstance()->getDifficulty(), c.to);
        EXPECT_EQ(GameSave::getInstance()->isSavePending(), c.from != c.to);
        // Read before any time passes, while a fade would still be running. NORMAL to HARD must
        // start no action at all, which the final visibility alone could not tell.
        EXPECT_EQ(label->getActionManager()->getNumberOfRunningActionsInTarget(label) > 0, c.fades);
        run(0.2f);
        EXPECT_EQ(label->isVisible(), c.shownAfter);
        EXPECT_EQ(room->getDynamicCheckBox()->isEnabled(), c.shownAfter);
        if (c.shownAfter) { EXPECT_EQ(label->getOpacity(), 255); }
        EXPECT_FALSE(room->isHiding()) << "a pick leaves the room open";
        room->hide();
        run(0.5f);
    }
}

TEST_F(UIMapDifficultyTest, TheBackKeyAndTheButtonsOnlyClose) {
    // Each way of closing is followed by another hide(), so the count of one also proves that
    // hiding a room already on its way out announces nothing more.
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        closed = 0;
        UIMapDifficulty* room = open();
        ASSERT_NE(room, nullptr);
        if (way == 0) backKey();
        if (way == 1) room->getBackButton()->click();
        if (way == 2) room->getConfirmButton()->click();
        room->hide();
        run(0.5f);
        EXPECT_EQ(closed, 1) << "closed once";
        EXPECT_EQ(GameDifficulty::getInstance()->getDifficulty(), Level::NORMAL);
        EXPECT_TRUE(hud->getMenuStack().empty());
    }
}

TEST_F(UIMapDifficultyTest, DuringTheLessonTheFirstPickCloses) {
    int picks = 0;
    // The first two callbacks answer true and put the room in its lesson form; the third is called
    // for the pick and counts it in a local variable.
    UIMapDifficulty::setLesson({[] { return true; }, [] { return true; }, [&picks] { ++picks; }});
    UIMapDifficulty* room = open();
    ASSERT_NE(room, nullptr);
    EXPECT_FALSE(room->getBackButton()->isVisible());
    EXPECT_FALSE(room->getConfirmButton()->isVisible());
    EXPECT_FALSE(room->getDynamicLabel()->isVisible());
    EXPECT_FALSE(room->getDynamicCheckBox()->isVisible());
    EXPECT_TRUE(room->getHintNode()->isVisible());
    backKey();
    EXPECT_FALSE(room->isHiding()) << "the back key waits for the pick";

    tap(centreOf(room->getItem(Level::EASY)));
    EXPECT_EQ(GameDifficulty::getInstance()->getDifficulty(), Level::EASY);
    EXPECT_EQ(picks, 1);
    // Checked without running a frame: the pick itself starts the closing, where outside the
    // lesson the room would stay open.
    EXPECT_TRUE(room->isHiding());
}

TEST_F(UIMapDifficultyTest, TheMapOptionsOpenTheRoomOnTheMenuStack) {
    ASSERT_NE(showHud(), nullptr);
    VLOptionsGeneral* options = VLOptionsGeneral::create(nullptr, "map", nullptr);
    ASSERT_NE(options, nullptr);
    hud->pushMenu(options, 0);
    run(0.3f);
    ASSERT_NE(options->getDifficultyButton(), nullptr);
    tap(centreOf(options->getDifficultyButton()));
    // The options stay on the stack beneath the room, so two menus are expected with the room
    // last.
    ASSERT_EQ(hud->getMenuStack().size(), 2u);
    EXPECT_NE(dynamic_cast<UIMapDifficulty*>(hud->getMenuStack().back()), nullptr);
}

// ---- The increase pop-up ----

TEST_F(UIMapDifficultyTest, TheIncreaseOffersTheNextLevel) {
    GameDifficulty::getInstance()->setDifficulty(Level::HARD);
    ASSERT_NE(showHud(true), nullptr);
    UIMapDifficultyIncrease* popup = UIMapDifficultyIncrease::create();
    ASSERT_NE(popup, nullptr);
    // Added as a plain child of the HUD, unlike the room, which goes onto the menu stack.
    hud->addChild(popup);
    ASSERT_NE(popup->getLeftBar(), nullptr);
    ASSERT_NE(popup->getRightBar(), nullptr);
    EXPECT_EQ(popup->getLeftBar()->getLevel(), Level::HARD);
    EXPECT_EQ(popup->getRightBar()->getLevel(), Level::IMPOSSIBLE);
    EXPECT_TRUE(shows(popup->getRightBar(), "asst_difficulty_bar_0004.png"));
}

TEST_F(UIMapDifficultyTest, TheIncreaseAnswersCloseAndCallBack) {
    struct Case {
        const char* name;
        int answer;  // 0 yes twice, 1 no, 2 the back key
        Level after;
    };
    // Starting from NORMAL, two taps on yes must raise the level one step and call back once,
    // because the second tap lands on a pop-up that is already hiding.
    for (const Case& c : {Case{"yes twice", 0, Level::HARD}, Case{"no", 1, Level::NORMAL},
                          Case{"back key", 2, Level::NORMAL}}) {
        SCOPED_TRACE(c.name);
        GameDifficulty::getInstance()->reset();
        ASSERT_NE(showHud(), nullptr);
        UIMapDifficultyIncrease* popup = UIMapDifficultyIncrease::create();
        ASSERT_NE(popup, nullptr);
        int calls = 0;
        popup->setOnClose([&calls] { ++calls; });
        // The largest 32-bit int as z order, so no sibling can stand above the pop-up and take its
        // taps.
        hud->addChild(popup, 2147483647);
        run(0.5f);
        if (c.answer == 0) {
            tap(centreOf(popup->getYesButton()));
            tap(centreOf(popup->getYesButton()));
        }
        if (c.answer == 1) tap(centreOf(popup->getNoButton()));
        if (c.answer == 2) backKey();
        EXPECT_EQ(GameDifficulty::getInstance()->getDifficulty(), c.after);
        EXPECT_TRUE(popup->isHiding());
        // Brackets the callback in time: not yet at 0.3 s after the answer, but done by 0.5 s.
        // Calling it at the start of the fade would fail the first check.
        run(0.3f);
        EXPECT_EQ(calls, 0) << "called once it has faded out";
        run(0.2f);
        EXPECT_EQ(calls, 1);
    }
}

}  // namespace
