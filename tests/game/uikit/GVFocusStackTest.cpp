/*
 * Checks how the controller's stacks of views, contexts and focused items behave through pushes,
 * pops and the destruction of what they refer to. Items held by nothing but the scene graph die
 * when they are removed, and the controller must then forget them. A pushed view is different: the
 * stack keeps it alive after its screen lets go. Tests that destroy an item drain the autorelease
 * pool first, since a pending reference would keep the item alive past its removal.
 */
#include <gtest/gtest.h>

#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/EventTouch.h"
#include "engine/base/Touch.h"
#include "tests/game/uikit/FocusTestSupport.h"

namespace {

using test::FocusItem;
using test::FocusPopup;

class GVFocusStackTest : public test::FocusTest {};

TEST_F(GVFocusStackTest, PopViewGivesTheFocusBack) {
    enum class Before { Nothing, DestroyPrevious, DestroyPreviousAndBlockRoot };
    struct Case {
        const char* name;
        Before before;
        const char* expected;  // name of the item focused after the pop, "" for none
    };
    // Each row takes away one more place for the focus to go: first a is there, then only the root
    // item, then neither.
    const Case cases[] = {
        {"to the item focused before the push", Before::Nothing, "a"},
        {"to the item below when that one was destroyed", Before::DestroyPrevious, "root"},
        {"to nothing when the item below is blocked", Before::DestroyPreviousAndBlockRoot, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        root->removeAllChildren();
        FocusItem* rootItem = add(0, 0, "root");
        FocusItem* a = add(100, 0, "a");
        controller->setRootView(root, rootItem, false);
        // Moves the focus off the root item, so the first two cases expect different names.
        a->focus();

        FocusPopup* popup = FocusPopup::create();
        root->addChild(popup);
        FocusItem* b = add(300, 300, "b", popup);
        controller->pushViewWithContext("menu", popup, b, false);
        ASSERT_EQ(GVFocus::getFocused(), b);
        EXPECT_EQ(controller->getCurrentContext(), "menu");

        test::drainAutoreleasePool();  // the scene graph holds the only references
        // Done while the pop-up is open, so the item to return to is already gone when the pop
        // happens.
        if (c.before != Before::Nothing) root->removeChild(a, true);
        if (c.before == Before::DestroyPreviousAndBlockRoot) rootItem->blocked = true;

        controller->popView(false);
        EXPECT_EQ(controller->getCurrentContext(), "default");
        // Popping disables the pop-up; taking it off the scene is left to the caller.
        EXPECT_FALSE(popup->isEnabled());
        // The screen takes its pop-up down after popping it.
        root->removeChild(popup, true);
        GVFocus* focused = GVFocus::getFocused();
        // No focus becomes an empty name, so one comparison serves all three cases.
        const std::string name = focused ? dynamic_cast<FocusItem*>(focused)->getName() : "";
        EXPECT_EQ(name, c.expected);
    }
}

TEST_F(GVFocusStackTest, PoppingTheRootKeepsViewsAndContextsButPopsTheFocusStack) {
    FocusItem* rootItem = add(0, 0);
    FocusItem* other = add(100, 0);
    controller->setRootView("screen", root, rootItem, false);
    controller->pushFocus(other);
    ASSERT_EQ(controller->getFocusStack().size(), 3u);

    // The last view cannot be popped: it and its context stay, while the focus stack still shrinks
    // from three entries to one and the focus goes back to the root item.
    controller->popView(false);
    EXPECT_EQ(controller->getViews().size(), 1u);
    EXPECT_EQ(controller->getContexts(), std::vector<std::string>{"screen"});
    EXPECT_EQ(controller->getFocusStack().size(), 1u);
    EXPECT_EQ(GVFocus::getFocused(), rootItem);
    EXPECT_FALSE(other->isInFocusStack());
    EXPECT_TRUE(rootItem->isInFocusStack());
}

TEST_F(GVFocusStackTest, ArrowAfterTheFocusedItemIsDestroyedMovesOnFromTheStack) {
    FocusItem* rootItem = add(0, 0, "root");
    FocusItem* doomed = add(100, 0, "doomed");
    FocusItem* next = add(200, 0, "next");
    controller->setRootView(root, rootItem, false);

    // Key 27 moves right. doomed is 100 away and next is 200, so doomed takes the focus and is
    // also recorded as the last target.
    ASSERT_TRUE(controller->dispatchPress("default", 27, 0));
    ASSERT_EQ(GVFocus::getFocused(), doomed);
    ASSERT_EQ(controller->getLastTarget(), doomed);

    test::drainAutoreleasePool();  // the scene graph holds the only references
    root->removeChild(doomed, true);
    // Both pointers must be null here rather than still point at the destroyed item.
    EXPECT_EQ(GVFocus::getFocused(), nullptr);
    EXPECT_EQ(controller->getLastTarget(), nullptr);

    // Starts again from the stack's item; the dead item is no candidate.
    EXPECT_TRUE(controller->dispatchPress("default", 27, 0));
    // The search starts from the root item at x = 0, and with doomed gone the nearest item to the
    // right is next.
    EXPECT_EQ(GVFocus::getFocused(), next);
}

TEST_F(GVFocusStackTest, ADestroyedItemIsForgottenEverywhere) {
    FocusItem* rootItem = add(0, 0, "root");
    FocusItem* keep = add(300, 0, "keep");
    FocusItem* doomed = add(100, 0, "doomed");
    FocusItem* outside = FocusItem::create(50, 0, "outside");
    outside->retain();
    controller->setRootView(root, rootItem, false);
    // From here to setReturnFocus the two items that will die are entered in every place this test
    // covers: neighbour links, extra roots, the allowed list, the focus stack and the return
    // focus.
    rootItem->setNeighbour(GVFocus::kRight, doomed);
    keep->setNeighbour(GVFocus::kLeft, outside);
    controller->addExtraRoot(outside);
    controller->addAllowedItem(doomed);
    controller->addAllowedItem(outside);
    controller->addAllowedItem(keep);
    controller->pushFocus(doomed);
    controller->setReturnFocus(outside);

    test::drainAutoreleasePool();  // the scene graph holds the only references
    root->removeChild(doomed, true);
    // outside was never in the scene, so this release, not a removal, is what destroys it.
    outside->release();

    EXPECT_EQ(rootItem->getNeighbour(GVFocus::kRight), nullptr);
    EXPECT_EQ(keep->getNeighbour(GVFocus::kLeft), nullptr);
    for (GVFocus* entry : controller->getFocusStack()) {
        // A destroyed item may leave an empty slot on the stack, but no entry may still point at
        // it.
        EXPECT_TRUE(entry == nullptr || entry == rootItem);
    }
    // Every list the search reads still works: restricted, then open.
    controller->setRestrictToAllowedItems(true);
    // keep is the one living item on the allowed list. It is 300 away, so a leftover entry for
    // doomed at 100 or outside at 50 would be nearer.
    EXPECT_EQ(controller->findInDirection(rootItem, GVFocus::kRight), keep);
    controller->setRestrictToAllowedItems(false);
    EXPECT_EQ(controller->findInDirection(rootItem, GVFocus::kRight), keep);
    controller->popView(false);
    // The return focus was outside. As it is gone, the pop falls back to the root item.
    EXPECT_EQ(GVFocus::getFocused(), rootItem);
}

TEST_F(GVFocusStackTest, AViewOnTheStackOutlivesItsScreen) {
    FocusItem* rootItem = add(0, 0);
    controller->setRootView(root, rootItem, false);
    FocusPopup* popup = FocusPopup::create();
    root->addChild(popup);
    FocusItem* inside = add(100, 0, "inside", popup);
    controller->pushView(popup, inside, false);

    // The screen drops the pop-up without popping it first.
    root->removeChild(popup, true);
    // Drained after the removal, so that neither the scene nor the pool still holds the pop-up and
    // only the view stack keeps it and its child alive.
    test::drainAutoreleasePool();
    // The view is still on the stack, so its items can still be found although it has left the
    // scene.
    EXPECT_EQ(controller->findInDirection(rootItem, GVFocus::kRight), inside);
    controller->popView(false);
    EXPECT_EQ(controller->getViews().size(), 1u);
}

// A pop-up dropped by its screen while a view above it is still pushed:
// when the view above pops, input comes back to the dropped pop-up, whose
// own touch listener must stay asleep with it.
TEST_F(GVFocusStackTest, InputComingBackToADroppedViewWakesNoneOfItsTouches) {
    runRootInScene();
    FocusItem* rootItem = add(0, 0);
    controller->setRootView(root, rootItem, true);
    FocusPopup* dropped = FocusPopup::create();
    root->addChild(dropped);
    int swallowed = 0;
    auto* catcher = engine::EventListenerTouchOneByOne::create();
    catcher->setSwallowTouches(true);
    // Counts the touch, then returns true to claim it.
    catcher->onTouchBegan = [&swallowed](engine::Touch*, engine::Event*) { return ++swallowed, true; };
    // Tied to the pop-up node, so the listener has to pause and resume along with that node.
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(catcher, dropped);
    controller->pushView(dropped, add(100, 0, "inside", dropped), true);
    FocusPopup* above = FocusPopup::create();
    root->addChild(above);
    controller->pushView(above, add(200, 0, "above", above), true);
    step(0.1);

    // dropped is covered by above at this point. It leaves the scene but stays on the view stack.
    root->removeChild(dropped, true);
    // Makes dropped the top view again, the moment at which its listeners could wake up by
    // mistake.
    controller->popView(true);
    step(0.1);
    ASSERT_EQ(controller->getViews().back(), dropped);

    engine::Touch finger;
    finger.setTouchInfo(0, 10, 10);
    engine::EventTouch event;
    event.setEventCode(engine::EventTouch::EventCode::BEGAN);
    event.setTouches({&finger});
    // Sent straight to the dispatcher, so an awake catcher would count this touch.
    director->getEventDispatcher()->dispatchEvent(&event);
    EXPECT_EQ(swallowed, 0) << "a pop-up off the scene takes a touch";
    controller->popView(false);
}

}  // namespace
