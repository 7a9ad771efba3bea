/*
 * Sends key, button and trigger codes through the focus controller and checks which binding rows
 * they reach and what the stage does in return. The fixture runs a stage without a level, whose
 * GUI state names the controller's current context; press() dispatches a code in that context.
 * Some tests use the stage's own binding tables, others swap in rows that record their calls. The
 * controller, the pending action and the cursor are singletons, so state would pass from test to
 * test if the fixture and the tests did not set it anew.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameplayTestSupport.h"
#include "game/core/GVGameplayActions.h"
#include "game/level/GVLayerEntities.h"
#include "game/towers/GVLayerArmies.h"
#include "game/core/PanZoomLayer.h"
#include "game/uikit/focus/GVCursor.h"
#include "game/uikit/focus/GVFocusW.h"
#include "tests/engine/base/DirectorTestSupport.h"

namespace {

using Context = GVFocusController::InputContext;

// These values go to the controller unchanged and are compared with the codes in the binding rows,
// so they must agree with the codes that the tables are built from.
enum : int32_t {
    KEY_ESCAPE = 6,
    KEY_RETURN = 10,
    KEY_ARROW_LEFT = 26,
    KEY_ARROW_RIGHT = 27,
    KEY_ARROW_UP = 28,
    KEY_SPACE = 59,
    KEY_MINUS = 73,
    KEY_PERIOD = 74,
    KEY_1 = 77,
    KEY_EQUAL = 89,
    BUTTON_A = 1004,
    BUTTON_B = 1005,
    BUTTON_X = 1007,
    BUTTON_Y = 1008,
    BUTTON_1009 = 1009,
    DPAD_LEFT = 1012,
    BUTTON_LB = 1015,
    TRIGGER_LEFT = 1017,
    TRIGGER_RIGHT = 1018,
    AXIS_LEFT_BUTTON = 1019,
    SCROLL_Y_MINUS = 880002,
};
// Bit 16 of the modifier mask, 65536, which the cursor test passes along with an arrow key.
constexpr uint32_t kShiftHeld = 1u << 16;

// A focusable node, as wave flags and stage items are for navigation.
class Item : public engine::Node, public GVFocusW {
public:
    // The item comes back autoreleased, so it has to be added to a parent before the pool is next
    // drained.
    static Item* make(float x, float y) {
        auto* item = new Item();
        item->init();
        item->setPosition(x, y);
        item->autorelease();
        return item;
    }
};

class GameplayInputTest : public gameplay_test::GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        // Remembers whether the view was put in for this test, so that TearDown() takes away that
        // view and leaves one that was there before.
        ownView = gameplay_test::useDesignScreen(director);
        controller = GVFocusController::getInstance();
        controller->reset();
        // A stage scene with no level: no layers, no wave flags, no lessons.
        stage = GVGameplayScene::createForStage("", 0, {});
        stage->retain();
        director->replaceScene(stage);
        // One pass of the loop lets the director switch to the stage before a test uses it.
        director->mainLoop(1.0f / 60.0f);
    }
    // The order matters: the pending action goes first, while its owner, a child of the stage,
    // still exists. The controller then drops its views, the fixture's scene takes over, and the
    // stage's last reference is given up after that.
    void TearDown() override {
        GVGameplayActions::getInstance()->clear();
        controller->reset();
        controller->queueDetach();
        controller->update(0.0f);
        stage->removeAllChildren();
        director->replaceScene(scene);
        director->mainLoop(1.0f / 60.0f);
        stage->release();
        if (ownView) director->setOpenGLView(nullptr);
        GameplayTest::TearDown();
    }

    // Looks up the context at the moment of the call, so a test sets the GUI state or root view
    // first. The result tells whether the press was handled.
    bool press(int32_t code, uint32_t modifiers = 0) {
        return controller->dispatchPress(controller->getCurrentContext(), code, modifiers);
    }

    GVFocusController* controller = nullptr;
    GVGameplayScene* stage = nullptr;
    bool ownView = false;
};

// --- GUI states ---

TEST_F(GameplayInputTest, PendingActionsSwitchTheGuiState) {
    auto* owner = gameplay_test::ProbeObject::make();
    stage->addChild(owner);
    GVGameplayActions* actions = GVGameplayActions::getInstance();
    const std::pair<int, const char*> cases[] = {
        {GVGameplayActions::Rally, "rally"},
        {GVGameplayActions::Power, "power"},
        {GVGameplayActions::TowerMove, "tower_move"},
    };
    for (const auto& [type, state] : cases) {
        SCOPED_TRACE(state);
        // Starting from "idle" in each pass shows that the action itself brings the new state and
        // that cancelling it leads back.
        stage->cSetGuiState("idle");
        actions->startAction(type, owner, {});
        EXPECT_EQ(controller->getCurrentContext(), state);
        actions->cancelAction(true);
        EXPECT_EQ(controller->getCurrentContext(), "idle");
    }
    // An action that ends while the player points keeps the pointer.
    stage->cSetGuiState("pointer");
    actions->startAction(GVGameplayActions::Rally, owner, {});
    // startAction() has just switched to "rally", so "pointer" is set over it by hand. Cancelling
    // then meets a context that is not the action's own and leaves it, unlike in the loop above.
    stage->cSetGuiState("pointer");
    actions->cancelAction(true);
    EXPECT_EQ(controller->getCurrentContext(), "pointer");
}

// --- Tables and dispatch ---

TEST_F(GameplayInputTest, TablesHoldTheirRowsAndEveryAliasLeadsToRows) {
    const GVFocusController::InputBindingMap press = GVGameplayScene::buildPressBindings(stage);
    const GVFocusController::InputBindingMap release = GVGameplayScene::buildReleaseBindings(stage);
    // The sizes count alias rows as well as rows with actions. Adding or removing a row, or a
    // whole context, means changing this list too.
    const std::pair<const char*, size_t> sizes[] = {
        {"idle", 43},        {"hud", 37},          {"pause", 20},
        {"confirm", 20},     {"pointer", 38},      {"rally", 30},
        {"tower_menu", 32},  {"power", 28},        {"tower_move", 30},
        {"wave_flag", 30},   {"notification", 7},  {"game_over", 12},
        {"intro", 6},        {"dialogue", 6},      {"zoom", 9},
        {"tutorial_wait_touch", 5}, {"tutorial_ok", 7}, {"tutorial_next_wave", 9},
        {"default", 12},
    };
    EXPECT_EQ(press.size(), std::size(sizes));
    for (const auto& [name, size] : sizes) {
        SCOPED_TRACE(name);
        // Checked before at(), which would throw for a missing context.
        ASSERT_EQ(press.count(name), 1u);
        EXPECT_EQ(press.at(name).size(), size);
    }
    ASSERT_EQ(release.size(), 1u);
    EXPECT_EQ(release.at("dialogue").size(), 6u);

    controller->setPressBindings(press);
    controller->setReleaseBindings(release);
    for (const auto& [name, rows] : press) {
        for (const auto& row : rows) {
            // A row with alias 0 is an end point. For the others the lookup has to arrive at such
            // rows: an alias to a code without rows gives an empty list, and one left unresolved
            // still carries its alias.
            if (row.alias == 0) continue;
            SCOPED_TRACE(name + " " + std::to_string(row.code));
            const auto reached = controller->collectBindings(name, row.code);
            EXPECT_FALSE(reached.empty());
            for (const auto& binding : reached) EXPECT_EQ(binding.alias, 0);
        }
    }

    // Where an input ends up: the codes of the rows it reaches, in order.
    struct Route {
        const char* context;
        int32_t code;
        std::vector<int32_t> rows;
    };
    // One input can reach several rows: in "hud", BUTTON_1009 gives its own row and then the one
    // for KEY_ESCAPE. An empty list means that nothing answers, as for "pick", which is not among
    // the contexts counted above.
    const Route routes[] = {
        {"pause", BUTTON_A, {KEY_RETURN}},
        {"idle", KEY_RETURN, {KEY_RETURN, KEY_RETURN}},
        {"idle", DPAD_LEFT, {KEY_1}},
        {"idle", AXIS_LEFT_BUTTON, {KEY_PERIOD}},
        {"hud", BUTTON_1009, {BUTTON_1009, KEY_ESCAPE}},
        {"wave_flag", BUTTON_Y, {KEY_ESCAPE}},
        {"wave_flag", BUTTON_X, {KEY_RETURN}},
        {"rally", BUTTON_LB, {KEY_ESCAPE}},
        {"rally", KEY_SPACE, {KEY_ESCAPE}},
        {"power", BUTTON_LB, {}},
        {"game_over", KEY_ESCAPE, {}},
        {"zoom", KEY_ARROW_LEFT, {}},
        {"pick", KEY_RETURN, {}},
    };
    for (const Route& route : routes) {
        SCOPED_TRACE(std::string(route.context) + " " + std::to_string(route.code));
        std::vector<int32_t> codes;
        for (const auto& row : controller->collectBindings(route.context, route.code)) {
            codes.push_back(row.code);
        }
        EXPECT_EQ(codes, route.rows);
    }
    std::vector<int32_t> released;
    // Releases have a table of their own, which is resolved in the same way: BUTTON_B ends at the
    // KEY_RETURN row.
    for (const auto& row : controller->collectReleaseBindings("dialogue", BUTTON_B)) {
        released.push_back(row.code);
    }
    EXPECT_EQ(released, std::vector<int32_t>{KEY_RETURN});
}

TEST_F(GameplayInputTest, AnAliasRunsItsTargetRowsWithThePressedCode) {
    // Works on a copy of the stage's table, so the real action behind KEY_RETURN can be replaced
    // by one that notes the code it receives.
    GVFocusController::InputBindingMap table = GVGameplayScene::buildPressBindings(stage);
    std::vector<int32_t> seen;
    for (auto& row : table["pause"]) {
        if (row.code == KEY_RETURN) row.action = [&seen](Context c) { seen.push_back(c.code); };
    }
    controller->setPressBindings(table);
    controller->setRootView("pause", stage, nullptr, false);
    EXPECT_TRUE(press(BUTTON_A));
    EXPECT_TRUE(press(KEY_RETURN));
    // Both presses run the same row, yet the first reports 1004 and the second 10: following an
    // alias does not rewrite the code.
    EXPECT_EQ(seen, (std::vector<int32_t>{BUTTON_A, KEY_RETURN}));
}

TEST_F(GameplayInputTest, ConditionsWithoutActionsConsumeAndAnEmptyStackHandlesNothing) {
    bool accept = true;
    int secondRuns = 0;
    GVFocusController::InputBindingMap map;
    GVFocusController::InputBinding first;
    first.code = KEY_RETURN;
    // Captures the flag by reference, so changing it below changes the row's answer without
    // building the table again.
    first.condition = [&accept](Context) { return accept; };
    GVFocusController::InputBinding second;
    second.code = KEY_RETURN;
    second.action = [&secondRuns](Context) { ++secondRuns; };
    map["probe"] = {first, second};
    controller->setPressBindings(map);
    controller->setRootView("probe", stage, nullptr, false);

    EXPECT_TRUE(press(KEY_RETURN));
    EXPECT_EQ(secondRuns, 0) << "the first row's condition held: the walk stops there";
    accept = false;
    // With the condition false the walk passes over the first row and runs the second. The press
    // counts as handled in both cases, so the counter is what tells them apart.
    EXPECT_TRUE(press(KEY_RETURN));
    EXPECT_EQ(secondRuns, 1);

    controller->reset();
    ASSERT_EQ(controller->getCurrentContext(), "");
    EXPECT_FALSE(press(KEY_RETURN));
    EXPECT_EQ(secondRuns, 1);
}

TEST_F(GameplayInputTest, TheShoulderButtonCancelsTheRally) {
    auto* owner = gameplay_test::ProbeObject::make();
    stage->addChild(owner);
    stage->cSetGuiState("idle");
    GVGameplayActions* actions = GVGameplayActions::getInstance();
    actions->startAction(GVGameplayActions::Rally, owner, {});
    ASSERT_EQ(controller->getCurrentContext(), "rally");
    // In "rally" this button is an alias for KEY_ESCAPE, so the press tests the alias and the
    // cancelling row together.
    EXPECT_TRUE(press(BUTTON_LB));
    EXPECT_EQ(actions->getType(), GVGameplayActions::None);
    EXPECT_EQ(controller->getCurrentContext(), "idle");
}

// --- Input helpers ---

TEST_F(GameplayInputTest, TriggersMoveAlongXAndWrapAtBothEnds) {
    GVLayerEntities* entities = GVLayerArmies::create();
    stage->addChild(entities);
    stage->setLayerEntities(entities);
    // Listed as left, right, middle, which is not their order along x. If child order decided, the
    // right trigger would lead from the middle item back to the left one.
    Item* items[] = {Item::make(100, 300), Item::make(500, 200), Item::make(300, 100)};
    for (Item* item : items) entities->addChild(item);
    Item* left = items[0];
    Item* right = items[1];
    Item* middle = items[2];
    stage->cSetGuiState("idle");
    struct Case {
        Item* from;
        int32_t code;
        Item* to;
    };
    const Case cases[] = {
        {middle, TRIGGER_RIGHT, right}, {middle, TRIGGER_LEFT, left},
        {right, TRIGGER_RIGHT, left},   {left, TRIGGER_LEFT, right},
    };
    for (const Case& c : cases) {
        // Navigation starts from the focused item, so each case sets its own start and does not
        // build on the one before.
        c.from->focus();
        EXPECT_TRUE(press(c.code));
        EXPECT_EQ(GVFocus::getFocused(), c.to);
    }
    stage->setLayerEntities(nullptr);
}

TEST_F(GameplayInputTest, ArrowsMoveTheCursorByTheKeyStepAndShiftByTheLargerStep) {
    stage->cSetGuiState("pointer");
    GVCursor* cursor = GVCursor::getInstance();
    struct Case {
        int32_t code;
        uint32_t modifiers;
        float dx, dy;
    };
    const Case cases[] = {
        {KEY_ARROW_RIGHT, 0, 10, 0},
        {KEY_ARROW_RIGHT, kShiftHeld, 100, 0},
        {KEY_ARROW_UP, kShiftHeld, 0, 100},
        {KEY_ARROW_LEFT, 0, -10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // The cursor is put back for each case, so steps do not add up: with shift, the right
        // arrow takes x from 500 to 600.
        cursor->setPosition(500, 300);
        EXPECT_TRUE(press(c.code, c.modifiers));
        EXPECT_FLOAT_EQ(cursor->getPosition().x, 500 + c.dx);
        EXPECT_FLOAT_EQ(cursor->getPosition().y, 300 + c.dy);
    }
}

TEST_F(GameplayInputTest, ZoomStepsStayWithinTheScaleLimits) {
    PanZoomLayer* layer = PanZoomLayer::create();
    stage->addChild(layer);
    stage->setPanZoomLayer(layer);
    layer->setMinScale(1.0f);
    layer->setMaxScale(2.0f);
    struct Case {
        float from;
        int32_t code;
        float to;
    };
    // A step is 0.1 and is cut at the limits: 1.95 + 0.1 would be 2.05 and ends at 2.0, and 1.05 -
    // 0.1 ends at 1.0. A code that is no zoom input leaves the scale as it is.
    const Case cases[] = {
        {1.5f, KEY_EQUAL, 1.6f},      {1.95f, KEY_EQUAL, 2.0f}, {2.0f, KEY_EQUAL, 2.0f},
        {1.05f, KEY_MINUS, 1.0f},     {1.5f, SCROLL_Y_MINUS, 1.4f},
        {1.5f, KEY_ARROW_LEFT, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        layer->setScale(c.from);
        Context input;
        input.code = c.code;
        // Called directly and not through press(), so the outcome depends on the code alone and
        // not on a context or a binding row.
        stage->zoomStep(input);
        EXPECT_NEAR(layer->getScale(), c.to, 1e-5f);
    }
    // The layer itself refuses a scale beyond its limits.
    layer->setScale(5.0f);
    EXPECT_FLOAT_EQ(layer->getScale(), 2.0f);
    stage->setPanZoomLayer(nullptr);
}

}  // namespace
