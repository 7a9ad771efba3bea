// The quests menu and its cards: the description's filling, the three
// looks, the claim (once, by tap or focus click, never by a drag), the
// arrows that count claimable quests out of sight, and the back button.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventMouse.h"
#include "engine/platform/FileUtils.h"
#include "engine/text/Label.h"
#include "engine/ui/ListView.h"
#include "game/screens/map/UIMapQuestItem.h"
#include "game/screens/map/UIMapQuests.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVExoSkeletonNode.h"
#include "game/uikit/VLListViewOneTouch.h"
#include "game/uikit/focus/GVFocusController.h"
#include "tests/game/LabelFit.h"
#include "tests/game/screens/BundleAnimations.h"
#include "tests/game/screens/map/QuestsTestSupport.h"

namespace {

using engine::Vec2;
using Look = UIMapQuestItem::Look;
using Code = engine::EventTouch::EventCode;

// The player points with a mouse: a focused card then leaves the list where
// it is.
void pointWithMouse() {
    // The event goes through the real dispatcher, so whatever tracks the input mode hears it as it
    // would hear a player's mouse.
    engine::EventMouse move(engine::EventMouse::MouseEventType::MOUSE_MOVE);
    move.setCursorPosition(1, 1);
    engine::Director::getInstance()->getEventDispatcher()->dispatchEvent(&move);
}

// The first %d takes the goal and the first %s the name, in whichever order they stand, and a
// second %d stays as text. A doubled % becomes one, while a lone % or an unknown letter such as %x
// is copied unchanged.
TEST(UIMapQuestItemDescriptionTest, FillsTheGoalAndTheUnitNameWithoutPrintf) {
    struct Case {
        const char* format;
        const char* expected;
    } cases[] = {
        {"Kill %d %s", "Kill 12 GRUNT"},
        {"%s: kill %d", "GRUNT: kill 12"},
        {"%", "%"},
        {"", ""},
        {"100% %d", "100% 12"},
        {"%x %n %s", "%x %n GRUNT"},
        {"%d%% done, %d again", "12% done, %d again"},
        {"ends with %", "ends with %"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(UIMapQuestItem::formatDescription(c.format, 12, "GRUNT"), c.expected);
    }
}

class UIMapQuestsTest : public test::QuestsTest {
protected:
    // Makes a card on its own, without a menu around it. The quest is set before refresh(), which
    // brings the card in line with the quest's present state, so a test changes the quest first
    // and makes the card afterwards.
    UIMapQuestItem* card(Quest* quest, engine::Node* parent = nullptr) {
        UIMapQuestItem* item = UIMapQuestItem::create(nullptr);
        item->setQuest(quest);
        item->refresh();
        item->setPosition(300, 300);
        (parent != nullptr ? parent : scene)->addChild(item);
        return item;
    }
    // Works from the touch area and not from the card, so the point is where a claim is really
    // taken, wherever the card stands.
    Vec2 touchAreaPoint(UIMapQuestItem* item, float x = 40, float y = 40) const {
        return item->getTouchArea()->convertToWorldSpace(Vec2(x, y));
    }
    // The cards of a menu left open read their quests: the menus go before
    // the quests are made anew.
    void TearDown() override {
        // Some tests have already taken their menu out of the scene; the retain in openMenu()
        // keeps the pointer good until the release here.
        for (UIMapQuests* menu : menus) {
            menu->removeFromParent();
            menu->release();
        }
        menus.clear();
        QuestsTest::TearDown();
    }
    UIMapQuests* openMenu() {
        UIMapQuests* menu = UIMapQuests::create();
        // A failed creation is handed back as null, for the test's own assertion to report. The
        // extra retain lets a test read a menu that has closed and left the scene.
        if (menu != nullptr) {
            scene->addChild(menu);
            menu->retain();
            menus.push_back(menu);
        }
        frame();
        return menu;
    }

    MapScene* map = nullptr;
    std::vector<UIMapQuests*> menus;
};

TEST_F(UIMapQuestsTest, TheLookFollowsProgressGoalAndClaim) {
    // One quest with the goal 10, which the progress numbers below are set against.
    makeQuests(1);
    struct Case {
        const char* name;
        int progress;
        bool completed, claimed;
        Look look;
        // Progress at or above the goal is enough without the completed flag, and the flag is
        // enough below the goal, as with 2 of 10. Claimed beats both.
        bool claimable;
    } cases[] = {
        {"short of the goal", 4, false, false, Look::InProgress, false},
        {"at the goal, not marked completed", 10, false, false, Look::ToClaim, true},
        {"past the goal", 15, false, false, Look::ToClaim, true},
        {"marked completed below the goal", 2, true, false, Look::ToClaim, true},
        {"claimed", 10, true, true, Look::Claimed, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same quest is rewritten for each case and shown on a new card, so no look is left
        // over from the case before.
        Quest* q = quest(0);
        q->progress = c.progress;
        q->completed = c.completed;
        q->claimed = c.claimed;
        UIMapQuestItem* item = card(q);
        EXPECT_EQ(item->getLook(), c.look);
        EXPECT_EQ(item->isClaimable(), c.claimable);
        EXPECT_EQ(item->isSelectable(), c.claimable) << "focus navigation";
        EXPECT_EQ(item->getClaimArea()->isVisible(), c.look == Look::ToClaim);
        EXPECT_EQ(item->getDescriptionLabel()->isVisible(), c.look != Look::ToClaim);
        if (c.look == Look::InProgress) {
            // The texts are fixed because just one case is in progress: 4 of 10, which also scales
            // the bar to 0.4.
            EXPECT_EQ(item->getProgressLabel()->getString(), "4/10");
            EXPECT_FLOAT_EQ(item->getBarFill()->getScaleX(), 0.4f);
        }
        item->removeFromParent();
    }
}

// Each of the bundle's quest titles, in every language, stands inside its
// card's box, clear of the box's 5-point rim: the titles sat on the top rim.
TEST_F(UIMapQuestsTest, EveryQuestTitleStandsInsideItsCardsBoxInEveryLanguage) {
    // Takes the bundle's own quests in place of makeQuests(), since the lengths of the real titles
    // are what is being tested.
    quests->setSettings(engine::FileUtils::getInstance()->getValueMapFromFile("quest_settings.plist"));
    quests->init();
    ASSERT_FALSE(quests->getQuests().empty());
    // The card's box as the bundle draws it.
    const char* sheet = "GV4/Sprites/HD/quests.plist";
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    const test::BundleAnimations skeleton({"questbox_animations.plist"});
    // The cards are made inside the language loop, so each title is set in the language being
    // checked.
    test::forEachLanguage([&](const std::string& table) {
        for (Quest* q : quests->getQuests()) {
            UIMapQuestItem* item = card(q);
            engine::Label* title = item->getTitleLabel();
            GVExoSkeletonNode* box = item->getExoSkeleton();
            ASSERT_TRUE(title != nullptr && box != nullptr);
            const engine::Rect bounds = box->getBounds();
            // The rim is taken off on both sides, hence 5 on the origin and 10 on the size: a box
            // 200 wide at x 0 leaves a face from 5 to 195.
            const engine::Rect face(bounds.getMinX() + 5, bounds.getMinY() + 5, bounds.size.width - 10,
                                    bounds.size.height - 10);
            EXPECT_EQ(test::lettersOutside(title, box, face), "") << table << ": " << title->getString();
            item->removeFromParent();
        }
    });
    // The frame cache is shared with other tests, so the sheet goes out again.
    engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(sheet);
}

TEST_F(UIMapQuestsTest, TheDescriptionTakesTheGoalAndTheUnitNameInItsOwnOrder) {
    makeQuests(1);
    Quest* q = quest(0);
    // Upper-cased, the name keeps its accent.
    q->displayName = "grünt";
    // The goal is 10, the first that makeQuests() gives. The text and the label are both compared,
    // so a format that fills correctly but does not reach the label still fails.
    for (auto [format, expected] : {std::pair{"Kill %d %s", "Kill 10 GRÜNT"}, std::pair{"%s: %d", "GRÜNT: 10"},
                                    std::pair{"%", "%"}}) {
        q->description = format;
        UIMapQuestItem* item = card(q);
        EXPECT_EQ(item->getDescriptionText(), expected);
        EXPECT_EQ(item->getDescriptionLabel()->getString(), expected);
        item->removeFromParent();
    }
}

TEST_F(UIMapQuestsTest, AClaimPaysOnceAndFliesPlutoniumIconsForACoinsReward) {
    map = showMap();
    ASSERT_NE(map, nullptr);
    makeQuests(1, "coins", 40);
    reachGoal(0);
    GameCurrencies* currencies = GameCurrencies::getInstance();
    const int coins = currencies->getCoins();
    const int plutonium = currencies->getPlutonium();
    UIMapQuestItem* item = card(quest(0), map);
    run(0.6f);
    // The counter has to be in place before the first tap. It is a pointer because the events
    // arrive later.
    int* updates = count(UIMapQuestItem::kUpdateCurrenciesEvent);

    // Three attempts follow: a tap, a focus click and another tap. Only the first may pay, so the
    // coins rise by 40 and not by 120, with one sound of each kind and one update event.
    tapAt(touchAreaPoint(item));
    item->click();  // the focus click repeats the claim
    tapAt(touchAreaPoint(item));

    EXPECT_EQ(currencies->getCoins(), coins + 40);
    EXPECT_EQ(currencies->getPlutonium(), plutonium);
    EXPECT_TRUE(quest(0)->claimed);
    EXPECT_EQ(item->getLook(), Look::Claimed);
    EXPECT_EQ(*updates, 1);
    EXPECT_EQ(played(UIMapQuestItem::kClaimSound), 1);
    EXPECT_EQ(played(UIMapQuestItem::kConfirmSound), 1);
    EXPECT_FALSE(GameSave::getInstance()->isSavePending()) << "the claim saved";

    frame();
    int flying = 0;
    for (engine::Node* child : map->getMapLayerUI()->getChildren()) {
        // The flying icons are told from the other children by being sprites at the highest
        // possible z-order; each match adds one to the sum.
        flying += child->getLocalZOrder() == INT_MAX && dynamic_cast<engine::Sprite*>(child) != nullptr;
    }
    EXPECT_EQ(flying, 10) << "the plutonium icons fly whatever the reward";
}

TEST_F(UIMapQuestsTest, ADragNeverClaims) {
    makeQuests(1);
    reachGoal(0);
    UIMapQuestItem* item = card(quest(0));
    run(0.6f);
    // Starts at x 20 of the touch area. A finger that moves 51 points has gone too far for a tap,
    // and the claim must be refused although the touch began on the area.
    const Vec2 start = touchAreaPoint(item, 20, 40);
    touch(Code::BEGAN, start);
    touch(Code::MOVED, start + Vec2(51, 0));
    touch(Code::ENDED, start + Vec2(51, 0));
    EXPECT_FALSE(quest(0)->claimed);
    EXPECT_EQ(item->getLook(), Look::ToClaim);

    // The same card is used again, so the refused drag must also have left it claimable. Here the
    // finger goes down and comes up 49 points away without a move in between.
    touch(Code::BEGAN, start);
    touch(Code::ENDED, start + Vec2(49, 0));
    EXPECT_TRUE(quest(0)->claimed) << "a slip within 50 points is still a tap";
}

TEST_F(UIMapQuestsTest, TheRightArrowCountsClaimableQuestsFromTheSeventhOn) {
    pointWithMouse();  // no focus scroll moves the list at the opening
    // With seven quests the last one stands in column 2, counted from zero, out of sight to the
    // right. With six, the last one is within sight and the arrow has nothing to count.
    for (int total : {7, 6}) {
        SCOPED_TRACE(total);
        makeQuests(total);
        // Just the last quest can be claimed, so the number on the arrow is 1 whatever the total.
        reachGoal(total - 1);
        UIMapQuests* menu = openMenu();
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->getCards().size(), size_t(total));
        ASSERT_NE(menu->getRightArrow(), nullptr);
        // The two waits stand on either side of the arrow's half second: at 0.4 s it is still
        // transparent, at 0.8 s it is fully shown if it has something to count.
        run(0.4f);
        EXPECT_EQ(menu->getRightArrow()->getOpacity(), 0) << "not before 0.5 s";
        run(0.4f);
        if (total == 7) {
            EXPECT_EQ(menu->getRightArrow()->getOpacity(), 255);
            EXPECT_TRUE(menu->getRightArrow()->isEnabled());
            EXPECT_EQ(menu->getRightArrow()->getTitleRenderer()->getString(), "1");
            EXPECT_EQ(menu->getFirstRightColumn(), 2);
        } else {
            EXPECT_EQ(menu->getRightArrow()->getOpacity(), 0);
            EXPECT_EQ(menu->getRightShownCount(), 0);
        }
        EXPECT_EQ(menu->getLeftShownCount(), 0);
        // The next round makes the quests anew, so this menu leaves the scene before its cards can
        // read quests that are gone.
        menu->removeFromParent();
    }
}

TEST_F(UIMapQuestsTest, AColumnExactlyAtTheEdgeOfSightCountsOnNeitherSide) {
    makeQuests(7);
    // The seventh quest is the only claimable one, so the arrows can count nothing but the column
    // that is moved about below.
    reachGoal(6);
    UIMapQuests* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    run(0.8f);
    VLListViewOneTouch* list = menu->getListView();
    engine::ui::Widget* column = list->getItems().at(2);
    // The inner container's x that puts the third column's centre `offset`
    // from the list's centre.
    auto placeAt = [&](float offset) {
        // For example, a column whose left edge is at 600 and whose width is 300 has its centre at
        // 750; in a list 1000 wide the middle is 500. For an offset of 532 the container goes to
        // 532 - 250 = 282, which puts the column's centre at 1032.
        const float x = offset - (column->getLeftBoundary() + column->getContentSize().width / 2 -
                                  list->getContentSize().width / 2);
        list->getInnerContainer()->setPosition(Vec2(x, list->getInnerContainerPosition().y));
        // Asked for directly, so the counts belong to the position just set and no frame can move
        // the list in between.
        menu->updateArrows();
    };
    struct Case {
        float offset;
        // The limit itself belongs to the part in sight: 532 to either side counts nowhere, and
        // one point more counts on that side.
        int right, left;
    } cases[] = {{532, 0, 0}, {533, 1, 0}, {-532, 0, 0}, {-533, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        placeAt(c.offset);
        EXPECT_EQ(menu->getRightShownCount(), c.right);
        EXPECT_EQ(menu->getLeftShownCount(), c.left);
        // The column index is -1 when nothing is counted on the left.
        EXPECT_EQ(menu->getLastLeftColumn(), c.left > 0 ? 2 : -1);
        EXPECT_EQ(menu->getLeftArrow()->isEnabled(), c.left > 0);
    }
}

TEST_F(UIMapQuestsTest, BackSavesAndClosesOnce) {
    makeQuests(2);
    UIMapQuests* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    int* closed = count("vl_menu_closed");
    const std::string revision = GameSave::getInstance()->getRevId();
    // The back button starts the close, and hide() comes while it is under way. The second call
    // must add no sound and no second closed event.
    menu->onBackButton(menu->getBackButton(), engine::ui::Widget::TouchEventType::ENDED);
    menu->hide();
    // The revision was read before the button, so a changed one shows that the save was written
    // and not merely that nothing is pending.
    EXPECT_NE(GameSave::getInstance()->getRevId(), revision) << "written";
    EXPECT_FALSE(GameSave::getInstance()->isSavePending());
    EXPECT_EQ(played("vl_sfx_back-closebutton"), 1);
    run(0.5f);
    EXPECT_EQ(*closed, 1);
    EXPECT_EQ(menu->getParent(), nullptr);
}

// With no goals there are no quests and no cards, but the menu still opens: the list holds one
// column and the spacer, two items in all.
TEST_F(UIMapQuestsTest, AnEmptyListGivesOneEmptyColumnAndTheSpacer) {
    makeQuests(0);
    UIMapQuests* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->getCards().empty());
    EXPECT_EQ(menu->getListView()->getItems().size(), 2u);
}

}  // namespace

namespace {

// A card that gains the focus brings its column into view, except when the
// player points with a mouse, who scrolls the list by hand.
TEST_F(UIMapQuestsTest, AFocusedCardScrollsItsColumnIntoViewUnlessAMouseLeads) {
    makeQuests(7);
    pointWithMouse();  // the opening's own focus leaves the list at rest
    UIMapQuests* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    run(0.8f);
    VLListViewOneTouch* list = menu->getListView();
    ASSERT_NE(list, nullptr);
    const Vec2 start = list->getInnerContainerPosition();
    struct Case {
        const char* mode;
        bool scrolls;
    } cases[] = {{"mouse", false}, {"touch", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Each case begins at the position the list had at rest, so any difference at the end
        // comes from this case's focus.
        list->getInnerContainer()->setPosition(start);
        if (std::string(c.mode) == "mouse") {
            pointWithMouse();
        } else {
            // A touch in the corner that is cancelled at once changes the input mode to touch
            // without tapping anything.
            touch(Code::BEGAN, Vec2(1, 1));
            touch(Code::CANCELLED, Vec2(1, 1));
        }
        // The last card is the seventh quest's, in the column beyond the edge of sight, so showing
        // it does need a scroll.
        GVFocusController::getInstance()->pushFocus(menu->getCards().back());
        run(1.0f);
        EXPECT_EQ(list->getInnerContainerPosition() != start, c.scrolls);
        // Takes the focus off the card again, so that the next case's push is a fresh gain of
        // focus.
        GVFocusController::getInstance()->popFocus();
    }
}

}  // namespace
