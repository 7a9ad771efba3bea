/*
 * Drives the shared notification controller inside a test stage and checks the column of buttons
 * it keeps, together with its record of what has already been announced. Most tests enter a stage,
 * register enemies or tips in the settings, trigger them through a created unit, notifyNewEnemy or
 * findTip, and then step time with frames() before reading keys and positions. The controller, the
 * settings and the save are singletons, so a change to one of them reaches the code that reads it
 * next. Order matters: an enemy or tip has to be registered before it is announced, and slides
 * need frames to pass before a position means anything.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NotificationTestSupport.h"
#include "engine/2d/ActionManager.h"
#include "engine/base/EventTouch.h"
#include "engine/base/Touch.h"
#include "game/hud/GVNotificationButton.h"
#include "game/screens/popups/UIMapAlertIcon.h"
#include "game/units/GVUnit.h"
#include "game/units/GVUnitFactory.h"

namespace {

using namespace notification_test;
using engine::Vec2;

class NotificationControllerTest : public NotificationTest {
protected:
    // The one shared instance rather than a fresh one per test, so buttons and the shown record
    // carry over between steps until something clears or reloads them.
    GVNotificationController* controller = GVNotificationController::getInstance();

    // Keys in column order with the topmost button first, so a single comparison checks both which
    // buttons exist and how they are ordered.
    std::vector<std::string> buttonKeys() const {
        std::vector<std::string> keys;
        for (GVNotificationButton* button : controller->getButtons()) keys.push_back(button->getKey());
        return keys;
    }
    // Replaces the whole tips table with a single path: "testland", then "1", then "2", then
    // "onBases". The numbers are text keys here, while findTip takes them as integers, so
    // findTip("testland", 1, 2, "onBases") is the one call that reaches these keys.
    void setTips(const ValueVector& keys) {
        GameSettings::getInstance()->guiIngameSettings["notification_tips"] = ValueMap{
            {"testland",
             Value(ValueMap{{"1", Value(ValueMap{{"2", Value(ValueMap{{"onBases", Value(keys)}})}})}})}};
    }
};

// Creating a unit is the trigger here, not a call on the controller. The second grunt is already
// known, the ally is created for army 1, and "ignored" opts out through its settings, so the first
// unit alone adds a button.
TEST_F(NotificationControllerTest, OnlyTheFirstEnemyOfANewTypeIsAnnouncedOncePerSave) {
    enter("testland", 1, 20);
    addEnemy("grunt");
    addEnemy("grunt_ally");
    addEnemy("ignored", ValueMap{{"ignore_notification", Value(true)}});
    // Written straight into the unit settings with nothing but a speed, bypassing addEnemy, to
    // stand for a unit that gives no announcement.
    GameSettings::getInstance()->unitsSettings["silent"] = ValueMap{{"speed", Value(10)}};
    // The button count is the total in the column after the unit is made, not the number that unit
    // added, so it stays at 1 from the first case on.
    struct Case {
        const char* type;
        int army;
        size_t buttons;
    };
    for (const Case& c : {Case{"grunt", 0, 1}, Case{"grunt", 0, 1}, Case{"grunt_ally", 1, 1},
                          Case{"ignored", 0, 1}, Case{"silent", 0, 1}}) {
        SCOPED_TRACE(std::string(c.type) + " army " + std::to_string(c.army));
        GVUnit* unit = GVUnitFactory::getInstance()->createUnit(c.type, nullptr, c.army, 0, 0, 1, Vec2());
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(controller->getButtons().size(), c.buttons);
    }
    EXPECT_EQ(buttonKeys(), std::vector<std::string>{"grunt"});
    EXPECT_TRUE(GameSave::getInstance()->isSavePending());
    EXPECT_TRUE(controller->hasPending());
    // The record keeps the world's name as the enemy's value instead of a plain true, which ties
    // the grunt to "testland" in the per-world list checked below.
    const ValueMap record = controller->getShownRecord();
    EXPECT_EQ(record.at("enemies").asValueMap().at("grunt").asString(), "testland");
    EXPECT_EQ(controller->getSeenEnemiesOfWorld("testland"), std::vector<std::string>{"grunt"});

    // A later stage of the same save: the grunt is known.
    leave();
    // Emptied explicitly so that the last check rests on the record alone and not on a button left
    // over from the first stage.
    controller->clearButtons();
    enter("testland", 2, 20);
    ASSERT_NE(GVUnitFactory::getInstance()->createUnit("grunt", nullptr, 0, 0, 0, 1, Vec2()), nullptr);
    EXPECT_TRUE(controller->getButtons().empty());
}

// A tip is announced when world, both numbers and moment all match and the record does not hold it
// yet. Of three listed tips, the one already recorded is passed over.
TEST_F(NotificationControllerTest, ButtonsStandInAColumnOnTheRightAndTipsAreAnnouncedOnce) {
    enter("testland", 1, 20);
    addTip("tip_a");
    addTip("tip_b");
    addTip("tip_c");
    setTips(ValueVector{Value("tip_a"), Value("tip_b"), Value("tip_c")});
    controller->loadShownRecord(ValueMap{{"tips", Value(ValueMap{{"tip_b", Value(true)}})}});
    // Lowered after the record is loaded, so that the flag checked further down can only have been
    // raised by the tips announced in between.
    GameSave::getInstance()->setSavePending(false);

    // Each of these lookups misses by one part: the second number, the moment, then the world.
    controller->findTip("testland", 1, 1, "onBases");
    controller->findTip("testland", 1, 2, "onFight");
    controller->findTip("swamp", 1, 2, "onBases");
    EXPECT_TRUE(controller->getButtons().empty());

    controller->findTip("testland", 1, 2, "onBases");
    ASSERT_EQ(buttonKeys(), (std::vector<std::string>{"tip_a", "tip_c"}));
    const auto& buttons = controller->getButtons();
    // "tip_c" stands one step of 63 below "tip_a", so the skipped "tip_b" leaves no gap in the
    // column. Y grows upwards, hence the positive difference.
    EXPECT_FLOAT_EQ(buttons[0]->getPositionY() - buttons[1]->getPositionY(), 63.0f);
    EXPECT_FLOAT_EQ(buttons[0]->getPositionX(), controller->getShownX());
    EXPECT_GT(controller->getShownX(), 900.0f);
    EXPECT_TRUE(buttons[0]->isFlippedX());
    EXPECT_EQ(buttons[0]->getParent(), gui);
    // A tip reaches the save as a new enemy does.
    EXPECT_TRUE(GameSave::getInstance()->isSavePending());

    // The same lookup a second time finds both tips in the record and adds nothing.
    controller->findTip("testland", 1, 2, "onBases");
    EXPECT_EQ(controller->getButtons().size(), 2u);
}

// Times count from removeButton: at 0.15 s all three buttons are still listed, at 0.25 s two are
// listed but nothing has moved, at 0.55 s the third is on its way up, and at 0.85 s it rests
// exactly one step higher.
TEST_F(NotificationControllerTest, OpeningTheMiddleButtonClosesTheColumnUp) {
    enter("testland", 1, 20);
    for (const char* key : {"a", "b", "c"}) {
        addEnemy(key);
        controller->notifyNewEnemy(key);
    }
    frames(0.5f);
    ASSERT_EQ(controller->getButtons().size(), 3u);
    // Taken as pointers before the removal, because the indexes shift: the third button moves from
    // index 2 to index 1 once the middle one is gone.
    GVNotificationButton* first = controller->getButtons()[0];
    GVNotificationButton* middle = controller->getButtons()[1];
    GVNotificationButton* third = controller->getButtons()[2];
    const float firstY = first->getPositionY();
    const float thirdY = third->getPositionY();

    controller->removeButton(middle);
    frames(0.15f);
    EXPECT_EQ(controller->getButtons().size(), 3u);  // the middle one counts for 0.2 s
    frames(0.1f);
    EXPECT_EQ(buttonKeys(), (std::vector<std::string>{"a", "c"}));
    EXPECT_FLOAT_EQ(third->getPositionY(), thirdY);  // the column waits 0.3 s
    frames(0.3f);
    EXPECT_GT(third->getPositionY(), thirdY + 1.0f);
    // Strictly between the two resting places, which proves the button slides and does not jump
    // the 63 points.
    EXPECT_LT(third->getPositionY(), thirdY + 62.0f);
    frames(0.3f);
    EXPECT_FLOAT_EQ(third->getPositionY(), thirdY + 63.0f);
    EXPECT_FLOAT_EQ(first->getPositionY(), firstY);
}

// Ten new enemies in one wave: the column holds what fits above the hand of
// cards at its own spacing, and the others wait, in order, for the places
// that opened buttons leave.
TEST_F(NotificationControllerTest, ALongColumnKeepsItsSpacingAndTheRestWaitForAPlace) {
    enter("testland", 1, 20);
    const std::vector<std::string> keys{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"};
    for (const std::string& key : keys) {
        addEnemy(key);
        controller->notifyNewEnemy(key);
    }
    const size_t room = GVNotificationController::columnCapacity();
    // The capacity is worked out by the controller, so the test first makes sure of two buttons to
    // measure a spacing between and at least one enemy left waiting. With a room of 6, "a" to "f"
    // would stand and the other four would wait.
    ASSERT_GE(room, 2u);
    ASSERT_LT(room, keys.size()) << "the window is too tall for this case";
    const auto& buttons = controller->getButtons();
    ASSERT_EQ(buttons.size(), room);
    EXPECT_EQ(controller->getWaitingCount(), keys.size() - room);
    EXPECT_EQ(buttonKeys(), std::vector<std::string>(keys.begin(), keys.begin() + room));
    EXPECT_GE(buttons.back()->getPositionY(), GVNotificationController::kLowestButtonY - 0.5f);
    for (size_t i = 1; i < buttons.size(); ++i) {
        EXPECT_NEAR(buttons[i - 1]->getPositionY() - buttons[i]->getPositionY(),
                    GVNotificationController::kButtonSpacing, 0.5f)
            << i;
    }
    const float lowestY = buttons.back()->getPositionY();

    // Each button opened lets the oldest waiting one in at the column's foot.
    std::vector<std::string> seen;
    // Opening number `opened` frees a place for keys[opened + room]: with a room of 6 the first
    // opening lets in keys[6], "g". Once that index reaches 10 nobody waits any more and the
    // column only shrinks, yet hasPending must hold until the last button is gone.
    for (size_t opened = 0; opened < keys.size(); ++opened) {
        ASSERT_TRUE(controller->hasPending()) << opened;
        ASSERT_FALSE(controller->getButtons().empty()) << opened;
        seen.push_back(controller->getButtons().front()->getKey());
        controller->removeButton(controller->getButtons().front());
        // A full second outlasts the removal, the pause and the slide, so the newcomer is already
        // at rest at the foot when it is measured.
        frames(1.0f);
        if (opened + room < keys.size()) {
            ASSERT_EQ(controller->getButtons().size(), room) << opened;
            EXPECT_EQ(controller->getButtons().back()->getKey(), keys[opened + room]);
            EXPECT_TRUE(controller->getButtons().back()->isVisible());
            EXPECT_FLOAT_EQ(controller->getButtons().back()->getPositionY(), lowestY);
        }
    }
    EXPECT_EQ(seen, keys);
    EXPECT_FALSE(controller->hasPending());
}

// Older records hold a plain true for an enemy. Loading swaps it for the world's name where that
// is known and marks the save pending because the record changed; "mystery" has no known world, so
// it keeps its boolean and counts as unseen.
TEST_F(NotificationControllerTest, OldRecordsGainTheirWorldAndUnknownEnemiesStayTrue) {
    controller->loadShownRecord(ValueMap{
        {"enemies", Value(ValueMap{{"swamp_rat", Value(true)}, {"mystery", Value(true)},
                                   {"grunt", Value("testland")}})}});
    const ValueMap record = controller->getShownRecord();
    const ValueMap& enemies = record.at("enemies").asValueMap();
    EXPECT_EQ(enemies.at("swamp_rat").asString(), "swamp");
    EXPECT_EQ(enemies.at("mystery").getType(), Value::Type::BOOLEAN);
    EXPECT_TRUE(GameSave::getInstance()->isSavePending());
    EXPECT_TRUE(controller->wasTipSeen("swamp_rat"));
    EXPECT_FALSE(controller->wasTipSeen("mystery"));  // met again, announced again
    EXPECT_EQ(controller->getSeenEnemiesOfWorld("swamp"), std::vector<std::string>{"swamp_rat"});

    // A record that already names its worlds needs no change, so loading it must leave the save
    // flag down.
    GameSave::getInstance()->setSavePending(false);
    controller->loadShownRecord(ValueMap{{"enemies", Value(ValueMap{{"grunt", Value("testland")}})}});
    EXPECT_FALSE(GameSave::getInstance()->isSavePending());
}

TEST_F(NotificationControllerTest, RelocationTipIsUnseenUntilAnnounced) {
    enter("testland", 1, 20);
    addTip("tutorial_relocate_tower");
    setTips(ValueVector{Value("tutorial_relocate_tower")});
    EXPECT_FALSE(controller->wasTipSeen("tutorial_relocate_tower"));
    // Neither of these calls may create a button or mark the tip as seen; the lookup through
    // findTip below does that.
    controller->addNotification("tutorial_relocate_tower", kNotificationPower);
    controller->addNotification("tutorial_relocate_tower", 2);
    EXPECT_TRUE(controller->getButtons().empty());
    EXPECT_FALSE(controller->wasTipSeen("tutorial_relocate_tower"));
    controller->findTip("testland", 1, 2, "onBases");
    EXPECT_TRUE(controller->wasTipSeen("tutorial_relocate_tower"));
    // The record travels with the save slot.
    const ValueMap saved = controller->getShownRecord();
    // `saved` is a copy of the record, so it survives the reset and can be loaded back as a save
    // slot would be.
    controller->resetShownRecord();
    EXPECT_FALSE(controller->wasTipSeen("tutorial_relocate_tower"));
    controller->loadShownRecord(saved);
    EXPECT_TRUE(controller->wasTipSeen("tutorial_relocate_tower"));
}

// The record is written even though no button can be made from the missing image, so the enemy
// counts as seen, and nothing stays pending for a button that never appears.
TEST_F(NotificationControllerTest, AButtonWithoutPictureIsDroppedButItsEnemyIsRecorded) {
    enter("testland", 1, 20);
    addEnemy("faceless", ValueMap{{"notification", Value(ValueMap{{"button_image", Value("missing.png")}})}});
    controller->notifyNewEnemy("faceless");
    EXPECT_TRUE(controller->getButtons().empty());
    EXPECT_FALSE(controller->hasPending());
    EXPECT_TRUE(controller->wasTipSeen("faceless"));
}

TEST_F(NotificationControllerTest, HidingAndShowingTheHudSlidesTheWholeColumn) {
    enter("testland", 1, 20);
    for (const char* key : {"a", "b"}) {
        addEnemy(key);
        controller->notifyNewEnemy(key);
    }
    // Lets the buttons finish coming in, so the distances below are measured from a column at
    // rest.
    frames(0.3f);
    const float shownX = controller->getShownX();
    controller->hideButtons();
    frames(0.2f);
    for (GVNotificationButton* button : controller->getButtons()) {
        // Hidden means 120 points to the right of the shown place, reached within 0.2 s.
        EXPECT_FLOAT_EQ(button->getPositionX(), shownX + 120.0f);
    }
    controller->showButtons();
    GVNotificationButton* first = controller->getButtons()[0];
    EXPECT_TRUE(first->isShowing());
    // Showing and hiding exclude each other: the newer request takes over at once, with no frame
    // run in between, and the button reports that direction alone.
    controller->hideButtons();  // the other direction interrupts the slide
    EXPECT_TRUE(first->isHiding());
    EXPECT_FALSE(first->isShowing());
    controller->showButtons();
    frames(0.2f);
    for (GVNotificationButton* button : controller->getButtons()) {
        EXPECT_FLOAT_EQ(button->getPositionX(), shownX);
    }
}

// A new button's red alert badge fades in, then starts its alert.
TEST_F(NotificationControllerTest, ANewButtonsRedBadgeFadesInThenStartsItsAlert) {
    enter("testland", 1, 20);
    addEnemy("a");
    controller->notifyNewEnemy("a");
    // The badge exists from the start but is fully transparent at 0.05 s; by 0.35 s it is opaque
    // and its alert runs as an action on the badge itself.
    frames(0.05f);
    UIMapAlertIcon* badge = controller->getButtons()[0]->getBadge();
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->isRedBadge());
    EXPECT_EQ(badge->getFlare(), nullptr);
    EXPECT_EQ(badge->getOpacity(), 0);
    frames(0.3f);
    EXPECT_EQ(badge->getOpacity(), 255);
    EXPECT_TRUE(badge->isVisible());
    EXPECT_GT(badge->getActionManager()->getNumberOfRunningActionsInTarget(badge), 0u) << "the alert plays";
}

// A press stops every action of the button, its slide too; the next slide
// of the column still starts and ends.
TEST_F(NotificationControllerTest, APressDuringASlideLeavesTheNextSlideWorking) {
    enter("testland", 1, 20);
    addEnemy("a");
    controller->notifyNewEnemy("a");
    frames(0.3f);
    const float shownX = controller->getShownX();
    GVNotificationButton* button = controller->getButtons()[0];
    controller->hideButtons();
    // Short enough to catch the button partway through its 0.2 s slide.
    frames(0.05f);
    const engine::Size size = button->getContentSize();
    engine::Touch finger;
    gameplay_test::sendTouch(director, finger, engine::EventTouch::EventCode::BEGAN,
                             button->convertToWorldSpace(Vec2(size.width / 2, size.height / 2)));
    // Cancelled rather than ended, so the press does not count as a tap on the button.
    gameplay_test::sendTouch(director, finger, engine::EventTouch::EventCode::CANCELLED,
                             Vec2(-100, -100));
    frames(0.2f);
    EXPECT_LT(button->getPositionX(), shownX + 120.0f) << "the press stopped the slide";
    // The stopped slide-out no longer holds off another one.
    controller->hideButtons();
    frames(0.2f);
    EXPECT_FLOAT_EQ(button->getPositionX(), shownX + 120.0f);
    // The hiding state has to end together with the slide; the showButtons call that follows
    // starts from a settled button.
    EXPECT_FALSE(button->isHiding());
    controller->showButtons();
    frames(0.2f);
    EXPECT_FLOAT_EQ(button->getPositionX(), shownX);
}

TEST_F(NotificationControllerTest, EncyclopediaListsTheEnemiesOfAWorld) {
    // The enemy table belongs to the shared controller, so it is put back at the end. The checks
    // in between are EXPECTs, which do not leave the test on failure, so the restore is still
    // reached.
    const ValueVector saved = controller->getEnemiesByWorld();
    controller->setEnemiesByWorld(ValueVector{Value(ValueMap{
        {"key", Value("testland")}, {"enemies", Value(ValueVector{Value("grunt"), Value("grunt_brute")})}})});
    EXPECT_EQ(controller->getEnemyCountOfWorld("testland"), 2);
    EXPECT_EQ(controller->getEnemiesOfWorld("testland"),
              (std::vector<std::string>{"grunt", "grunt_brute"}));
    // A world missing from the table gives a count of zero and an empty list.
    EXPECT_EQ(controller->getEnemyCountOfWorld("swamp"), 0);
    EXPECT_TRUE(controller->getEnemiesOfWorld("swamp").empty());
    controller->setEnemiesByWorld(saved);
}

}  // namespace
