/*
 * Drives the whole encyclopedia menu on a running scene: which cards and tabs it builds, how tabs,
 * list and focus move each other, and how it opens and closes. A test sets worlds and enemies
 * first, opens the menu, then advances time with frame() or run() and looks at the list and the
 * tabs. The list's centre item and the highlighted tab are the two states compared most, since a
 * tap moves the first and scrolling moves the second. Two static functions, tabOfItem() and
 * focusScrollRatio(), are checked with plain numbers and need no menu.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/2d/Sprite.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventKeyboard.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/platform/GLView.h"
#include "engine/text/Label.h"
#include "game/screens/options/UIMapOptionsLanguage.h"
#include "game/screens/GVMenuObject.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVExoSkeletonNode.h"
#include "tests/game/screens/encyclopedia/EncyclopediaTestSupport.h"

namespace test {
namespace {

using TouchType = engine::ui::Widget::TouchEventType;

// The order counts: met enemies are expected in this order, whatever order they were met in.
const std::vector<std::string> kSixEnemies = {"grunt", "grunt_brute", "bat", "shaman", "stalker", "charger"};

class UIMapEncyclopediaMenuTest : public EncyclopediaTest {
protected:
    // Names the bullet frame a sprite shows by comparing it with the cached frames, which works
    // because the cache hands out the same frame object for a name. A sprite with none of the
    // three gives an empty name.
    static std::string frameOf(engine::Sprite* sprite) {
        for (const char* name : {UIMapEncyclopediaMenu::kBulletCurrent, UIMapEncyclopediaMenu::kBulletOther,
                                 UIMapEncyclopediaMenu::kBulletLocked}) {
            if (sprite->getSpriteFrame() == engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name)) {
                return name;
            }
        }
        return "";
    }
    // Five open worlds of four enemies each, none met.
    UIMapEncyclopediaMenu* openFiveWorlds(const std::string& current = "wasteland") {
        const std::vector<std::string> worlds = {"wasteland", "swamp", "overgrown", "order", "underground"};
        setWorlds(worlds, 5);
        std::vector<std::pair<std::string, std::vector<std::string>>> lists;
        // The same four enemies everywhere make sections of equal size, twenty cards in all, so
        // positions in the list are easy to predict.
        for (const std::string& world : worlds) lists.push_back({world, {"grunt", "bat", "shaman", "stalker"}});
        setEnemies(lists);
        // Must precede open(): the menu picks its starting section from the selected world while
        // it opens.
        GameWorlds::getInstance()->setSelectedWorld(current);
        return open();
    }
    // Sends a press and a release straight to the handler, bypassing touch dispatch. `tab` serves
    // both as index of the button and as the tag the handler receives.
    void tapTab(UIMapEncyclopediaMenu* menu, int tab) {
        GVButton* button = menu->getTabButtons()[tab];
        menu->onBulletButtonTouch(button, int(TouchType::BEGAN), tab);
        menu->onBulletButtonTouch(button, int(TouchType::ENDED), tab);
    }
    void runUntilAtRest(UIMapEncyclopediaMenu* menu) {
        // The cap of 300 frames ends the loop even if the scroll never stops; the checks after it
        // then fail instead of the test hanging.
        for (int i = 0; i < 300 && menu->getListView()->isAutoScrolling(); ++i) frame();
    }
    // Index of the row whose middle lies nearest to the middle of the view; both points are given
    // as fractions of their box.
    int centreItem(UIMapEncyclopediaMenu* menu) {
        engine::ui::ListView* list = menu->getListView();
        return int(list->getIndex(list->findItemClosestToViewPoint(engine::Vec2(0.5f, 0.5f),
                                                                   engine::Vec2(0.5f, 0.5f))));
    }
};

TEST_F(UIMapEncyclopediaMenuTest, MetEnemiesWithAPictureComeFirstThenUnknownCards) {
    setWorlds({"wasteland"}, 1);
    setEnemies({{"wasteland", kSixEnemies}});
    // Met in another order than the list's; the charger has no polaroid.
    meet("stalker", "wasteland");
    meet("charger", "wasteland");
    meet("grunt", "wasteland");
    // Met in another world, so it must not count as met in the wasteland.
    meet("bat", "swamp");
    UIMapEncyclopediaMenu* menu = open();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->getSectionStarts().size(), 1u);
    // Only grunt and stalker qualify. The brute and shaman were not met, the bat was met elsewhere
    // and the charger has no picture, so four unknown cards fill the section up to its six
    // enemies.
    EXPECT_EQ(cardsOf(menu, 0),
              (std::vector<std::string>{"grunt", "stalker", "unknown", "unknown", "unknown", "unknown"}));
}

// Cards follow one another down the list without reaching into the card
// above.
TEST_F(UIMapEncyclopediaMenuTest, EachCardLiesWhollyInsideItsRow) {
    setWorlds({"wasteland"}, 1);
    setEnemies({{"wasteland", kSixEnemies}});
    meet("grunt", "wasteland");
    UIMapEncyclopediaMenu* menu = open();
    ASSERT_NE(menu, nullptr);
    // Without this check an empty menu would pass, as the loop would compare nothing.
    ASSERT_FALSE(menu->getEntries().empty());
    for (UIMapEncyclopediaMenuItem* card : menu->getEntries()) {
        // The box is in the coordinates of the card's parent, the row, so it can be compared with
        // 0 and the row's height directly.
        const engine::Rect box = card->getBoundingBox();
        const engine::Size row = card->getParent()->getContentSize();
        EXPECT_GE(box.getMinY(), 0.0f);
        EXPECT_LE(box.getMaxY(), row.height);
    }
}

TEST_F(UIMapEncyclopediaMenuTest, LockedWorldsGetDimDisabledTabsAndWorldsWithoutEnemiesNone) {
    // Three worlds, fewer than the panel's five rows; the second lists no
    // enemy.
    setWorlds({"wasteland", "coming_soon", "swamp"}, 1);
    setEnemies({{"wasteland", kSixEnemies}, {"swamp", {"glider", "burrower"}}});
    UIMapEncyclopediaMenu* menu = open();
    ASSERT_NE(menu, nullptr);
    // One section but two tabs: a locked world keeps its tab and gets no cards.
    EXPECT_EQ(menu->getSectionStarts().size(), 1u);
    ASSERT_EQ(menu->getTabButtons().size(), 2u);
    // Tab numbers skip the world without enemies, so swamp is tab 1 although it is the third
    // world.
    EXPECT_EQ(menu->getTabOfWorld(), (std::map<std::string, int>{{"wasteland", 0}, {"swamp", 1}}));
    EXPECT_TRUE(menu->getTabButtons()[0]->isEnabled());
    EXPECT_FALSE(menu->getTabButtons()[1]->isEnabled());
    EXPECT_EQ(frameOf(menu->getBulletSprites()[0]), UIMapEncyclopediaMenu::kBulletCurrent);
    EXPECT_EQ(frameOf(menu->getBulletSprites()[1]), UIMapEncyclopediaMenu::kBulletLocked);
    // The empty world's row of the panel stays empty: swamp sits two rows down.
    EXPECT_FLOAT_EQ(menu->getBulletSprites()[0]->getPositionY() - menu->getBulletSprites()[1]->getPositionY(), 120);
}

// The panel sets its tabs half its width + 50 in and their names 20 in,
// unshrunk: on the bundle's art every world's name must lie on its tab and
// every tab, chosen (as far right as it goes), left of the list of cards,
// in each language the game ships.
TEST_F(UIMapEncyclopediaMenuTest, EveryTabHoldsItsNameAndStaysLeftOfTheCardsInEveryLanguage) {
    // Converts two opposite corners instead of adding the size to one, so scaling by any parent is
    // included. Boxes of nodes with different parents become comparable this way.
    const auto worldBox = [](engine::Node* node) {
        const engine::Rect box = node->getBoundingBox();
        const engine::Vec2 low = node->getParent()->convertToWorldSpace(box.origin);
        const engine::Vec2 high =
            node->getParent()->convertToWorldSpace(engine::Vec2(box.getMaxX(), box.getMaxY()));
        return engine::Rect(low.x, low.y, high.x - low.x, high.y - low.y);
    };
    for (int language = 0; language < UIMapOptionsLanguage::kLanguageCount; ++language) {
        // The language is stored before the localization is reset, so that the texts loaded next
        // are in the new language. The menu must be built after both.
        GameSave::getInstance()->setLanguage(language);
        GVUtils::resetLocalization();
        setWorlds({"wasteland", "swamp"}, 2);
        setEnemies({{"wasteland", {"grunt"}}, {"swamp", {"glider"}}});
        UIMapEncyclopediaMenu* menu = open();
        ASSERT_NE(menu, nullptr);
        run(0.5f, 0.25f);  // the panel has slid in
        ASSERT_EQ(menu->getTabButtons().size(), 2u);
        const engine::ui::ListView* list = menu->getListView();
        // The list's own origin in world space is its left edge, the limit for every tab.
        const float listLeft = list->convertToWorldSpace(engine::Vec2::ZERO).x;
        for (size_t tab = 0; tab < menu->getTabButtons().size(); ++tab) {
            GVButton* button = menu->getTabButtons()[tab];
            // Only the first tab is chosen; the others sit 15 to the left.
            const float shift = tab == 0 ? 0.0f : 15.0f;
            const engine::Rect box = worldBox(button);
            // Adding the shift tests an unchosen tab at the place it would take once chosen,
            // without tapping it.
            EXPECT_LE(box.getMaxX() + shift, listLeft)
                << "language " << language << ", tab " << tab;
            engine::Label* name = nullptr;
            // The name is found by type among the button's children; if there were several labels,
            // the last would be taken.
            for (engine::Node* child : button->getChildren()) {
                if (auto* label = dynamic_cast<engine::Label*>(child)) name = label;
            }
            ASSERT_NE(name, nullptr);
            EXPECT_LE(worldBox(name).getMaxX(), box.getMaxX())
                << "language " << language << ": " << name->getString();
        }
        // Only one menu may be on the scene at a time, so this one goes before the next language
        // is opened.
        menu->removeFromParent();
        frame();
    }
}

TEST_F(UIMapEncyclopediaMenuTest, ATabTapScrollsToItsSectionOnce) {
    UIMapEncyclopediaMenu* menu = openFiveWorlds();
    ASSERT_NE(menu, nullptr);
    run(0.2f);
    tapTab(menu, 2);
    EXPECT_TRUE(menu->getListView()->isAutoScrolling());
    runUntilAtRest(menu);
    // The centre item is the first card of the third section, not merely some card in it.
    EXPECT_EQ(centreItem(menu), menu->getSectionStarts()[2]);
    EXPECT_EQ(menu->getCurrentTab(), 2);
    // The tab is already current, so a second tap must not start another scroll.
    tapTab(menu, 2);
    EXPECT_FALSE(menu->getListView()->isAutoScrolling());
}

TEST_F(UIMapEncyclopediaMenuTest, TheHighlightFollowsTheListOnlyWhileItMoves) {
    UIMapEncyclopediaMenu* menu = openFiveWorlds();
    ASSERT_NE(menu, nullptr);
    run(0.3f);
    // The starting tab is asserted first, because the next check would mean nothing if another tab
    // were lit.
    ASSERT_EQ(menu->getCurrentTab(), 0);
    // A jump is no scroll: the refresh leaves the highlight alone.
    menu->getListView()->jumpToItem(menu->getSectionStarts()[3], engine::Vec2(0.5f, 0.5f), engine::Vec2(0.5f, 0.5f));
    run(0.3f);
    EXPECT_EQ(menu->getCurrentTab(), 0);
    // A real scroll to a different section than the jump's, so the highlight can reach tab 1 only
    // by following the list.
    menu->getListView()->scrollToItem(menu->getSectionStarts()[1], engine::Vec2(0.5f, 0.5f), engine::Vec2(0.5f, 0.5f));
    runUntilAtRest(menu);
    run(0.2f);
    EXPECT_EQ(menu->getCurrentTab(), 1);
    EXPECT_EQ(frameOf(menu->getBulletSprites()[1]), UIMapEncyclopediaMenu::kBulletCurrent);
    // The highlight must leave the old tab as well as reach the new one.
    EXPECT_EQ(frameOf(menu->getBulletSprites()[0]), UIMapEncyclopediaMenu::kBulletOther);
}

TEST_F(UIMapEncyclopediaMenuTest, TheFifthTabIsReachedTwoItemsEarly) {
    // Starts five apart, as in a list with four cards and one further item for each section.
    const std::vector<int> starts = {1, 6, 11, 16, 21};
    // A tab normally begins at its section's start: item 5 is still tab 0 and item 6 is tab 1. The
    // fifth section starts at 21 but counts from 21 - 2 = 19, so 18 gives tab 3 and 19 gives tab
    // 4. Item 0, before the first start, falls to tab 0.
    const std::pair<int, int> cases[] = {{0, 0}, {5, 0}, {6, 1}, {15, 2}, {16, 3}, {18, 3}, {19, 4}, {25, 4}};
    for (const auto& [item, tab] : cases) {
        EXPECT_EQ(UIMapEncyclopediaMenu::tabOfItem(starts, item), tab) << "item " << item;
    }
    // With no sections there is nothing to search, and tab 0 is the answer.
    EXPECT_EQ(UIMapEncyclopediaMenu::tabOfItem({}, 3), 0);
}

TEST_F(UIMapEncyclopediaMenuTest, OpeningShowsTheCurrentWorldsSection) {
    UIMapEncyclopediaMenu* menu = openFiveWorlds("overgrown");
    ASSERT_NE(menu, nullptr);
    frame();
    EXPECT_EQ(centreItem(menu), menu->getSectionStarts()[2]);
    EXPECT_EQ(menu->getCurrentTab(), 2);
    // The first menu leaves the scene before the second is opened on it.
    menu->removeFromParent();

    menu = openFiveWorlds("wasteland");
    frames(3);
    // The first section lies at the top of the list, where its first card need not reach the
    // middle of the view. Any item up to one past the section's start is therefore accepted.
    EXPECT_LE(centreItem(menu), menu->getSectionStarts()[0] + 1);
    EXPECT_EQ(menu->getCurrentTab(), 0);
}

TEST_F(UIMapEncyclopediaMenuTest, FocusScrollRatioAlignsRowsWithTheEnds) {
    const struct {
        int index, count;
        float t;
    } cases[] = {{0, 10, 0.0f}, {1, 10, 0.0f}, {5, 10, 0.5f}, {10, 10, 1.0f}, {3, 4, 0.515625f}, {2, 10, 0.46112f}};
    for (const auto& c : cases) {
        // A tolerance is needed because some expected ratios are rounded decimals.
        EXPECT_NEAR(UIMapEncyclopediaMenu::focusScrollRatio(c.index, c.count), c.t, 1e-3f)
            << c.index << " of " << c.count;
    }
}

TEST_F(UIMapEncyclopediaMenuTest, ACardScrollsToItselfOnFocusUnlessTouchLed) {
    UIMapEncyclopediaMenu* menu = openFiveWorlds();
    ASSERT_NE(menu, nullptr);
    run(0.5f);
    // Twenty cards exist, so index 10 is valid and lies well below the top, where the list opened;
    // showing it takes a scroll.
    UIMapEncyclopediaMenuItem* card = menu->getEntries()[10];

    // A touch anywhere makes touch the last input.
    intptr_t id = 1;
    float x = 4, y = 4;
    // Goes through the view, as a finger would, so the input is registered on its way to the game.
    director->getOpenGLView()->handleTouchesBegin(1, &id, &x, &y);
    director->getOpenGLView()->handleTouchesEnd(1, &id, &x, &y);
    card->focus();
    EXPECT_FALSE(menu->getListView()->isAutoScrolling());

    // A key press takes the lead back from touch, so focus may move the list again.
    engine::EventKeyboard key(engine::EventKeyboard::KEY_TAB, true);
    director->getEventDispatcher()->dispatchEvent(&key);
    // Focus moves to another card first, so that focusing the tested card is a change once more.
    menu->getEntries()[0]->focus();
    card->focus();
    EXPECT_TRUE(menu->getListView()->isAutoScrolling());
}

// A polaroid is a skeleton, which draws its own alphas: it must stay hidden
// until its card fades in and go with it when the menu closes.
TEST_F(UIMapEncyclopediaMenuTest, EveryPolaroidFadesInAndOutWithItsCard) {
    setWorlds({"wasteland"}, 1);
    setEnemies({{"wasteland", kSixEnemies}});
    // The menu removes itself from the scene when it has closed, so keep() holds it for the checks
    // that follow.
    UIMapEncyclopediaMenu* menu = keep(open());
    ASSERT_NE(menu, nullptr);
    std::vector<GVExoSkeletonNode*> pictures;
    for (UIMapEncyclopediaMenuItem* card : menu->getEntries()) {
        // Cards without a picture, or whose skeleton is missing, have no opacity to check.
        if (card->getPolaroid() != nullptr && card->getPolaroid()->getExoSkeleton() != nullptr) {
            pictures.push_back(card->getPolaroid()->getExoSkeleton());
        }
    }
    ASSERT_FALSE(pictures.empty());
    // Compares every collected picture at once; `when` names the phase in a failure message.
    const auto factors = [&pictures](float expected, const char* when) {
        for (GVExoSkeletonNode* picture : pictures) EXPECT_FLOAT_EQ(picture->getOpacityFactor(), expected) << when;
    };
    // open() has already run one frame, so this also catches a picture that flashes up in the
    // first frame.
    factors(0.0f, "before the opening fade");
    run(0.35f);
    factors(1.0f, "once open");
    menu->hide();
    run(0.15f);
    factors(0.0f, "closing");
    // Lets the closing finish, which takes 0.4 seconds in all, before the fixture is torn down.
    run(0.4f);
}

TEST_F(UIMapEncyclopediaMenuTest, BackClosesAfterPointFourSecondsAndTellsOnce) {
    setWorlds({"wasteland"}, 1);
    setEnemies({{"wasteland", kSixEnemies}});
    UIMapEncyclopediaMenu* menu = keep(open());
    ASSERT_NE(menu, nullptr);
    int closed = 0;
    auto* listener = engine::EventListenerCustom::create(UIMapEncyclopediaMenu::kMenuClosedEvent,
                                                         [&](engine::EventCustom* event) {
                                                             // Counts only events that carry this menu as their
                                                             // data, so the test also checks what is sent.
                                                             closed += event->getUserData() == menu ? 1 : 0;
                                                         });
    director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    menu->onBackButtonTouch(int(TouchType::ENDED));
    // A second request to close while the first is under way must neither restart the delay nor
    // send a second event.
    menu->hide();
    // The two runs stand on either side of 0.4 seconds: at 0.35 the menu is still on the scene and
    // nothing was told, at 0.45 it is gone.
    run(0.35f);
    EXPECT_EQ(menu->getParent(), scene);
    EXPECT_EQ(closed, 0);
    run(0.1f);
    EXPECT_EQ(menu->getParent(), nullptr);
    // Waits longer than another closing would take, so a late second event would still be counted.
    run(0.5f);
    EXPECT_EQ(closed, 1);
    // A listener with fixed priority is tied to no node and refers to the local counter, so it has
    // to be removed before the test returns.
    director->getEventDispatcher()->removeEventListener(listener);
}

}  // namespace
}  // namespace test
