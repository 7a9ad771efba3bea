/*
 * Checks which item a directional search picks and which ones it must pass over. Most tests place
 * items around an origin, make their parent the root view and then ask for a neighbour, since
 * without a view almost nothing is a candidate. findInDirection only answers, while
 * handleNavigationKey and findNeighbour also move the focus. Tests that loop over cases empty the
 * root and set the view again each round, so no item of an earlier case can win.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/game/uikit/FocusTestSupport.h"

namespace {

using test::FocusItem;
using test::FocusPopup;

class GVFocusSearchTest : public test::FocusTest {};

TEST_F(GVFocusSearchTest, SectorsOfTheDefaultWidthOverlapOnTheDiagonals) {
    struct Case {
        const char* name;
        float x, y;
        bool left, right, up, down;
    };
    // y grows upwards. A target at exactly 45 degrees belongs to two sectors, so (100, 100) is
    // found both right and up. (10, 100) is about 84 degrees from the x axis and is found only
    // upwards; (-100, -20) is about 11 degrees below it and is found only to the left.
    const Case cases[] = {
        {"diagonal up-right", 100, 100, false, true, true, false},
        {"diagonal down-left", -100, -100, true, false, false, true},
        {"straight right", 100, 0, false, true, false, false},
        {"straight up", 0, 100, false, false, true, false},
        {"steep up-right", 10, 100, false, false, true, false},
        {"shallow down-left", -100, -20, true, false, false, false},
        {"straight down", 0, -100, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        root->removeAllChildren();
        FocusItem* origin = add(0, 0, "origin");
        FocusItem* target = add(c.x, c.y, "target");
        controller->setRootView(root, origin, false);
        // Indexed by direction code 0 to 3, so the order left, right, up, down must stay.
        const bool expected[] = {c.left, c.right, c.up, c.down};
        for (int direction = 0; direction < 4; ++direction) {
            EXPECT_EQ(controller->findInDirection(origin, direction) == target, expected[direction])
                << "direction " << direction;
        }
        // A code outside the four directions finds nothing, even with a target close by.
        EXPECT_EQ(controller->findInDirection(origin, 7), nullptr);
    }
}

TEST_F(GVFocusSearchTest, ArrowMovesTheFocusToTheNearestCandidate) {
    FocusItem* origin = add(0, 0);
    FocusItem* far = add(300, 0);
    FocusItem* near = add(150, 40);
    controller->setRootView(root, origin, false);
    ASSERT_EQ(GVFocus::getFocused(), origin);

    // Key 27 acts as the right arrow. From (0, 0), near is about 155 away and far is 300, so near
    // wins although it is 40 off the axis.
    controller->handleNavigationKey(27);
    EXPECT_EQ(GVFocus::getFocused(), near);
    EXPECT_TRUE(near->isFocused());
    EXPECT_FALSE(origin->isFocused());
    // Seen from near, far is 150 to the right and 40 down, still well within the right-hand
    // sector.
    controller->handleNavigationKey(27);
    EXPECT_EQ(GVFocus::getFocused(), far);
    controller->handleNavigationKey(27);  // nothing further right
    EXPECT_EQ(GVFocus::getFocused(), far);
    // A press that finds nothing leaves the focus where it was, but the last target ends up null.
    EXPECT_EQ(controller->getLastTarget(), nullptr);
}

TEST_F(GVFocusSearchTest, TiesGoToTheFirstItemInWalkOrder) {
    for (bool upperFirst : {true, false}) {
        SCOPED_TRACE(upperFirst ? "upper added first" : "lower added first");
        root->removeAllChildren();
        FocusItem* origin = add(0, 0);
        // The second candidate sits inside an earlier sibling's subtree in one
        // case, so the walk (node, then its children) decides, not the x order.
        engine::Node* group = engine::Node::create();
        // The group joins the root before the other candidate does, so its child is walked first.
        root->addChild(group);
        FocusItem* upper = nullptr;
        FocusItem* lower = nullptr;
        if (upperFirst) {
            // (100, 10) and (100, -10) are equally far from the origin, about 100.5, so distance
            // cannot decide between them.
            upper = add(100, 10, "upper", group);
            lower = add(100, -10, "lower");
        } else {
            lower = add(100, -10, "lower", group);
            upper = add(100, 10, "upper");
        }
        controller->setRootView(root, origin, false);
        EXPECT_EQ(controller->findInDirection(origin, GVFocus::kRight), upperFirst ? upper : lower);
    }
}

TEST_F(GVFocusSearchTest, HiddenPoppedAndRefusingSubtreesAreSkipped) {
    struct Case {
        const char* name;
        // Puts the nearer item somewhere the search must not look.
        std::function<void(test::FocusTest&, engine::Node* root, GVFocusController*)> hide;
    };
    const Case cases[] = {
        {"inside an invisible parent",
         [](test::FocusTest&, engine::Node* root, GVFocusController*) {
             engine::Node* parent = engine::Node::create();
             parent->setVisible(false);
             root->addChild(parent);
             parent->addChild(FocusItem::create(50, 0));
         }},
        {"inside a popped view",
         [](test::FocusTest&, engine::Node* root, GVFocusController* controller) {
             FocusPopup* popup = FocusPopup::create();
             root->addChild(popup);
             FocusItem* inside = FocusItem::create(50, 0);
             popup->addChild(inside);
             controller->pushView(popup, nullptr, false);
             // The popped view is still a child of the root, so the search has to know that it was
             // popped; the tree alone does not show it.
             controller->popView(false);
         }},
        {"under an item that refuses the focus",
         [](test::FocusTest&, engine::Node* root, GVFocusController*) {
             FocusItem* parent = FocusItem::create(0, 0);
             // Only the parent refuses. Its child would accept the focus, but the refusal covers
             // the whole subtree.
             parent->setFocusEnabled(false);
             parent->setPosition(500, 500);
             root->addChild(parent);
             // Placed back at (50, 0) in world space.
             parent->addChild(FocusItem::create(-450, -500));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        root->removeAllChildren();
        FocusItem* origin = add(0, 0);
        FocusItem* visible = add(200, 0);
        controller->setRootView(root, origin, false);
        // Runs after setRootView because one case pushes a view on top of the root view. The
        // hidden item is 50 away and the visible one 200, so a search that looked in the wrong
        // place would return the nearer item.
        c.hide(*this, root, controller);
        EXPECT_EQ(controller->findInDirection(origin, GVFocus::kRight), visible);
    }
}

TEST_F(GVFocusSearchTest, RestrictionToAllowedItems) {
    FocusItem* origin = add(0, 0);
    FocusItem* near = add(100, 0);
    FocusItem* far = add(300, 0);
    controller->setRootView(root, origin, false);
    controller->setRestrictToAllowedItems(true);

    // An empty list: nothing is a candidate, nothing can take the focus.
    EXPECT_EQ(controller->findInDirection(origin, GVFocus::kRight), nullptr);
    // This includes origin, which was given the focus before the restriction came on.
    for (FocusItem* item : {origin, near, far}) EXPECT_FALSE(item->canTakeFocus());

    controller->addAllowedItem(far);
    // near is closer and in the same direction, but it is not on the list.
    EXPECT_EQ(controller->findInDirection(origin, GVFocus::kRight), far);
    EXPECT_FALSE(near->canTakeFocus());

    controller->setRestrictToAllowedItems(false);
    // The list still holds far; with the restriction off it no longer counts, and distance decides
    // again.
    EXPECT_EQ(controller->findInDirection(origin, GVFocus::kRight), near);
}

TEST_F(GVFocusSearchTest, WithoutAViewOnlyExtraAndAllowedItemsAreCandidates) {
    FocusItem* origin = add(0, 0);
    FocusItem* extra = FocusItem::create(100, 0);
    // extra has no parent in the scene, so the test keeps its own reference until the release at
    // the end.
    extra->retain();
    controller->addExtraRoot(extra);
    ASSERT_TRUE(controller->getViews().empty());

    // extra lies to the right and is a candidate, yet a search with no view on the stack still
    // returns nothing.
    EXPECT_EQ(controller->findInDirection(origin, GVFocus::kRight), nullptr);
    EXPECT_TRUE(controller->isCandidate(extra));
    EXPECT_FALSE(controller->isCandidate(origin));
    controller->setExtraRootsEnabled(false);
    EXPECT_FALSE(controller->isCandidate(extra));
    // Switched back on so that the last check on extra fails because of the restriction and not
    // because of this switch.
    controller->setExtraRootsEnabled(true);

    controller->setRestrictToAllowedItems(true);
    controller->addAllowedItem(origin);
    EXPECT_TRUE(controller->isCandidate(origin));
    // Under the restriction the allowed list replaces the extra roots instead of adding to them.
    EXPECT_FALSE(controller->isCandidate(extra));
    extra->release();
}

TEST_F(GVFocusSearchTest, ExplicitNeighbourIsUsedOnlyWhenItCanTakeTheFocus) {
    FocusItem* origin = add(0, 0);
    FocusItem* searched = add(100, 0);
    FocusItem* chosen = add(500, 400);
    controller->setRootView(root, origin, false);
    origin->setNeighbour(GVFocus::kRight, chosen);

    // The explicit neighbour beats searched, which is much closer. The call also moves the focus,
    // as the next check shows.
    EXPECT_EQ(origin->findNeighbour(GVFocus::kRight), chosen);
    EXPECT_EQ(GVFocus::getFocused(), chosen);

    chosen->focus();
    // Puts the focus back on origin before the second lookup.
    origin->focus();
    chosen->setFocusEnabled(false);
    // The link to chosen is still set, but chosen now refuses the focus, so the lookup falls back
    // to the search by position.
    EXPECT_EQ(origin->findNeighbour(GVFocus::kRight), searched);
    EXPECT_EQ(GVFocus::getFocused(), searched);
}

}  // namespace
