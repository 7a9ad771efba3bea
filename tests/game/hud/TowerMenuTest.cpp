/*
 * Checks the tower menu with its sell, move and power-up buttons, first on a small test scene and
 * at the end on the lesson stage. Most tests build a tower, open the menu over it through the
 * scene, press a button by a tap or a direct call, and then read the gold, oil, sounds, picture
 * frames and positions that result. Selling and buying each take two presses: the first arms or
 * selects, the second carries it out. Card data, tower settings and the controller's connection
 * live in shared objects, so the order in which a test sets them up matters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TowerMenuTestSupport.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/text/Label.h"
#include "game/hud/MoveTowerButton.h"
#include "game/hud/PowerUpButton.h"
#include "game/hud/SellTowerButton.h"
#include "game/hud/SellTowerPopUp.h"
#include "game/hud/GVLayerIngameGUI.h"
#include "game/hud/VLTowerMenu.h"
#include "game/towers/GVRange.h"
#include "game/meta/GameTutorial.h"
#include "system/gamecontroller/Controller.h"
#include "system/gamecontroller/NotificationCenter.h"
#include "tests/game/gameplay/LessonStageFixture.h"

namespace hud_test {
namespace {

// The probe skills share one key and differ only in their id, which is what tells the tiers apart.
Value unlockSkill(const std::string& id) {
    return Value(ValueMap{{"key", Value("unlock_probe")}, {"id", Value(id)}});
}

// Three tiers of the power-up "k" and one of "j".
ValueVector tieredSkills() {
    return {unlockSkill("k"), unlockSkill("k_upgraded"), unlockSkill("k_upgraded_2"),
            unlockSkill("j")};
}

// A power-up entry of the tower menu.
Value powerUp(const std::string& key, const std::string& base, int level, int maxLevel,
              int type, int price) {
    // The id and the icon are the same for each entry, so the tests tell power-ups apart by side,
    // level and price. The type picks the side: 0 stands left, 1 right.
    return Value(ValueMap{{"key", Value(key)},         {"key_base", Value(base)},
                          {"skillLevel", Value(level)}, {"maxLevel", Value(maxLevel)},
                          {"type", Value(type)},        {"oil_price", Value(price)},
                          {"id", Value("K_ID")},        {"sprite", Value("k_icon.png")}});
}

// Adds helpers for opening the menu and for giving a tower a card with levels to buy.
class TowerMenuTest : public TowerMenuFixture {
protected:
    VLTowerMenu* menu() const { return ingame->getTowerMenu(); }

    // The menu open over `tower`, its fades run.
    void open(GVTower* tower) {
        scene->showTowerMenu(tower, tower->getPositionX(), tower->getPositionY());
        run(0.3f);
    }

    // The card "card_k" offers three levels of "k" for 10 oil each.
    void offerTieredCard(GVTower* tower) {
        // Sets up both halves of a card: the settings list the skills it can unlock, and the
        // loaded collection holds how far they are learned. The tower then gets the card's key and
        // the entry for level 1 of "k". No entry is given for "j", which leaves the menu's right
        // slot locked.
        CardManager* cards = CardManager::getInstance();
        cards->setSettings(ValueMap{
            {"cards", Value(ValueMap{
                          {"card_k",
                           Value(ValueMap{{"type", Value(5)},
                                          {"unlockable_skills",
                                           Value(ValueVector{Value(ValueMap{
                                               {"key", Value("k")},
                                               {"type", Value(0)},
                                               {"oil_price", Value(10)},
                                               {"id", Value("K_ID")},
                                               {"sprite", Value("k_icon.png")}}),
                                                                 Value(ValueMap{{"key", Value("j")}})})}})}})}});
        // The learned level 3 agrees with the maximum level 3 in the entry handed to the tower
        // below.
        cards->load(ValueMap{{"cards", Value(ValueMap{{"card_k",
                                                       Value(ValueMap{{"level", Value(1)},
                                                                      {"skill_1_level",
                                                                       Value(3)}})}})}});
        tower->setCardKey("card_k");
        tower->setCardUnlocks(ValueVector{powerUp("k", "k", 1, 3, 0, 10)});
    }
};

// Each case builds a tower in one wave, opens its menu in another and reads the refund from the
// pop-up, without completing the sale.
TEST_F(TowerMenuTest, TheSellPriceFollowsTheWaveOfBuildTheCostMultiplierAndTruncates) {
    struct Case {
        const char* name;
        int builtWave, nowWave;
        float multiplier, sellReturn;
        int cost, refund;
    };
    // A tower built in the running wave returns its full price: 70 * 1.5 = 105. An older one
    // returns the share: 70 * 1.5 * 0.5 = 52.5, which becomes 52, where rounding up would give 53.
    // The last is 75 * 1.0 * 0.55 = 41.25, so 41.
    const Case cases[] = {{"built in the running wave", 2, 2, 1.5f, 0.5f, 70, 105},
                          {"built earlier", 1, 2, 1.5f, 0.5f, 70, 52},
                          {"truncated", 0, 3, 1.0f, 0.55f, 75, 41}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameSettings::getInstance()->towersSettings["default_config"] =
            ValueMap{{"sell_return", Value(c.sellReturn)}};
        // The wave number is set before the build and again after it, so that the tower's wave of
        // build and the running wave can differ.
        scene->setCurrentWaveNumber(c.builtWave);
        GVTower* tower = build({}, Vec2(500, 300), c.cost);
        ASSERT_NE(tower, nullptr);
        scene->setCurrentWaveNumber(c.nowWave);
        // Set after the build, so the expected refunds follow the multiplier in force when the
        // tower is sold.
        scene->setCostTowersMultiplier(c.multiplier);
        open(tower);
        // A single click only arms the button, which is enough to put the price into the pop-up.
        menu()->getSellButton()->onClick();
        EXPECT_EQ(menu()->getSellPopUp()->getPrice(), c.refund);
        scene->hideTowerMenu();
        tower->destroyTower();
    }
    scene->setCostTowersMultiplier(1.0f);
}

TEST_F(TowerMenuTest, TapTapSellsTheTowerForItsRefundAndACancelOverTheButtonCounts) {
    GVTower* tower = build({});
    ASSERT_NE(tower, nullptr);
    // The extra reference keeps the tower alive after the sale takes it out of play, so that
    // isRemoved() can still be asked; the release() at the end gives it back.
    tower->retain();
    gui->addGold(100);
    open(tower);
    ASSERT_TRUE(menu()->isShown());
    SellTowerButton* sell = menu()->getSellButton();
    EXPECT_EQ(sell->getOpacity(), 255);

    // A touch that begins on the button and is cancelled over it arms it.
    tapAt(middleOf(sell->getBody()), true);
    EXPECT_TRUE(sell->isArmed());
    EXPECT_EQ(sell->getBodyFrame(), "recycling_button_0003.png");
    EXPECT_EQ(played("vl_sfx_confirmaction"), 1);
    EXPECT_EQ(menu()->getSellPopUp()->getPrice(), 70);
    // Gives the pop-up time to fade in before its opacity is read.
    run(0.2f);
    EXPECT_EQ(menu()->getSellPopUp()->getOpacity(), 255);

    tapAt(middleOf(sell->getBody()));
    EXPECT_EQ(played("vl_sfx_sellTower"), 1);
    EXPECT_TRUE(tower->isRemoved());
    // The 100 gold added above and the full price of 70, as the tower is sold in the wave it was
    // built in.
    EXPECT_EQ(scene->getGold(), 170);
    EXPECT_FALSE(menu()->isShown());
    EXPECT_EQ(menu()->getTower(), nullptr);
    tower->release();
}

TEST_F(TowerMenuTest, AMenuHeldAfterItLeftTheStageTakesNoTouch) {
    GVTower* tower = build({});
    ASSERT_NE(tower, nullptr);
    open(tower);
    // The focus stack holds a menu it was the root view of until the next
    // screen; its buttons listen on the dispatcher, not on the scene.
    SellTowerButton* sell = menu()->getSellButton();
    // The point is worked out while the menu still hangs in the scene; once the layer is removed,
    // the conversion would lack the scene's part of the transform.
    const Vec2 at = middleOf(sell->getBody());
    scene->setLayerIngameGUI(nullptr);
    ingame->removeFromParent();
    tapAt(at);
    EXPECT_FALSE(sell->isArmed());
    // Not even the first step of a sale, the arming with its sound, has run.
    EXPECT_EQ(played("vl_sfx_confirmaction"), 0);
}

TEST_F(TowerMenuTest, LosingTheFocusWhileArmedDisarmsTheSellButtonOnce) {
    int disarms = 0;
    // Only the third callback counts, the one called on disarming; the second button exists to
    // take the focus away.
    SellTowerButton* sell = SellTowerButton::create([] {}, [] {}, [&] { ++disarms; });
    SellTowerButton* other = SellTowerButton::create([] {}, [] {}, [] {});
    ASSERT_TRUE(sell && other);
    scene->addChild(sell);
    scene->addChild(other);
    sell->focus();
    other->focus();  // not armed: nothing to undo
    EXPECT_EQ(disarms, 0);
    sell->focus();
    sell->click();
    ASSERT_TRUE(sell->isArmed());
    other->focus();
    EXPECT_EQ(disarms, 1);
    EXPECT_FALSE(sell->isArmed());
    EXPECT_EQ(sell->getBodyFrame(), "recycling_button_0002.png");
    // The button was disarmed when it lost the focus before, so leaving it again must not report a
    // second time.
    sell->focus();
    other->focus();
    EXPECT_EQ(disarms, 1);
    // No callback may be missing.
    EXPECT_EQ(SellTowerButton::create([] {}, nullptr, [] {}), nullptr);
}

TEST_F(TowerMenuTest, ThePopUpTextIsBuiltAnewOnEachShow) {
    SellTowerPopUp* popUp = SellTowerPopUp::create(ValueMap{{"sell_price", Value(35)}});
    ASSERT_NE(popUp, nullptr);
    scene->addChild(popUp);
    popUp->animateIn(true);
    // Shown twice on purpose: a text left over from the first show would make two labels below.
    popUp->animateIn(true);
    int labels = 0;
    // Only direct children are counted, so the "amount" label, a child of the text label, does not
    // add to the sum.
    for (engine::Node* child : popUp->getChildren())
        labels += dynamic_cast<engine::Label*>(child) != nullptr ? 1 : 0;
    EXPECT_EQ(labels, 1);
    auto* amount = dynamic_cast<engine::Label*>(popUp->getTextLabel()->getChildByName("amount"));
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->getString(), "35");
    // The move mode shows the padlock until the pop-up has faded out.
    popUp->animateIn(false);
    EXPECT_TRUE(popUp->getPadlock()->isVisible());
    run(0.2f);
    popUp->animateOut();
    run(0.2f);
    EXPECT_FALSE(popUp->getPadlock()->isVisible());
}

TEST_F(TowerMenuTest, APowerUpIsSelectedFirstAndBoughtLevelByLevelWithEnoughOil) {
    GVTower* tower = build(tieredSkills());
    ASSERT_NE(tower, nullptr);
    offerTieredCard(tower);
    int spent = 0;
    auto* listener = engine::EventListenerCustom::create("oil_spent", [&](engine::EventCustom* e) {
        // The event carries a pointer to the amount; the value is copied out while the event is
        // being dispatched.
        spent = *static_cast<int*>(e->getUserData());
    });
    // The listener writes to the local `spent`, so it has to be removed before the test returns.
    director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    // Half the price of a level, to see the button refuse first.
    scene->addOil(5);
    open(tower);

    // One entry of type 0: on the left, with a locked slot on the right.
    PowerUpButton* left = menu()->getLeftPowerUp();
    ASSERT_NE(left, nullptr);
    ASSERT_NE(menu()->getRightPowerUp(), nullptr);
    EXPECT_TRUE(menu()->getRightPowerUp()->isBlocked());
    EXPECT_EQ(menu()->getRightPowerUp()->getBodyFrame(), "generic_skill_icons_0004.png");
    EXPECT_EQ(left->getPosition(), Vec2(-42, 87));
    EXPECT_EQ(left->getBodyFrame(), "generic_skill_icons_0011.png");
    EXPECT_TRUE(left->isGreyed());

    // Too little oil: selected with tooltip, but no confirmation icon (and,
    // the tower having no attack, no range); the second tap buys nothing
    // and deselects.
    left->activate();
    EXPECT_TRUE(left->isSelected());
    EXPECT_TRUE(left->isTooltipShown());
    EXPECT_EQ(scene->getRangeCircles().count("range"), 0u);
    EXPECT_EQ(left->getIconFrame(), "k_icon.png");
    left->activate();
    EXPECT_FALSE(left->isSelected());
    EXPECT_EQ(scene->getOil(), 5);

    // 5 + 25 = 30 oil pays for exactly three levels at 10 each.
    scene->addOil(25);
    left->activate();
    EXPECT_EQ(left->getIconFrame(), PowerUpButton::kSelectedIcon);
    left->activate();
    EXPECT_EQ(scene->getOil(), 20);
    EXPECT_EQ(tower->getOilSpent(), 10);
    EXPECT_EQ(spent, 10);
    EXPECT_TRUE(scene->isPowerUpBought());
    // The menu is open again on the next level.
    ASSERT_TRUE(menu()->isShown());
    // The menu has opened again with a button for the next level, so the button is fetched anew
    // instead of using the old pointer.
    left = menu()->getLeftPowerUp();
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->getSkillLevel(), 2);
    EXPECT_EQ(left->getBodyFrame(), "generic_skill_icons_0012.png");

    // Buys level 2, which takes the oil from 20 to 10; the pair of calls further down buys level 3
    // and takes it to 0.
    left->activate();
    left->activate();
    left = menu()->getLeftPowerUp();
    ASSERT_EQ(left->getSkillLevel(), 3);
    left->activate();
    left->activate();
    EXPECT_EQ(scene->getOil(), 0);
    // After the last level there is no next one to offer: the same button stays, marked as maxed
    // and without a price.
    EXPECT_TRUE(left->isMaxed());
    EXPECT_EQ(left->getBodyFrame(), "generic_skill_icons_0014.png");
    EXPECT_FALSE(left->getPriceContainer()->isVisible());
    EXPECT_EQ(tower->getOilSpent(), 30);
    director->getEventDispatcher()->removeEventListener(listener);
}

// A power-up that adds no range shows the tower's own circles, its minimum
// range read at the attack's level.
TEST_F(TowerMenuTest, APowerUpWithoutRangeShowsTheAttacksRangeAndMinimumAtItsLevel) {
    ValueVector skills = tieredSkills();
    const ValueVector ranges{Value(150), Value(180)};
    const ValueVector minimums{Value(40), Value(60)};
    // The attack's stats are lists with one value per level: range 150 and minimum 40 at the
    // first, 180 and 60 at the second.
    skills.emplace_back(ValueMap{
        {"key", Value("range_unit")},
        {"id", Value("shot")},
        {"main", Value(true)},
        {"stats_data", Value(ValueMap{{"range", Value(ranges)}, {"range_min", Value(minimums)}})}});
    GVTower* tower = build(skills);
    ASSERT_NE(tower, nullptr);
    ASSERT_NE(tower->getAttackSkill(), nullptr);
    tower->levelUpSkill("shot");  // the attack at its second level
    offerTieredCard(tower);
    open(tower);
    PowerUpButton* left = menu()->getLeftPowerUp();
    ASSERT_NE(left, nullptr);
    left->activate();
    ASSERT_TRUE(left->isSelected());
    run(0.3f);
    GVRange* reach = ingame->getTowerRanges().front();
    GVRange* minimum = ingame->getTowerMinRanges().front();
    EXPECT_EQ(minimum->getKind(), "range_min");
    // A circle is drawn 275 points of range to its picture's radius (the
    // pop from 80 % runs once the decals show it).
    const float pop = reach->getScaleX() / (180.0f / 275.0f);
    EXPECT_TRUE(std::abs(pop - 0.8f) < 1e-4f || std::abs(pop - 1.0f) < 1e-4f) << pop;
    // The minimum circle has to be at the same stage of the pop: 60 / 275 is about 0.218 at full
    // size and 0.175 at 80 %.
    EXPECT_FLOAT_EQ(minimum->getScaleX(), pop * 60.0f / 275.0f);
}

TEST_F(TowerMenuTest, ALockedSlotIgnoresTapsSelectionAndEnabling) {
    int calls = 0;
    // The callback counts its calls and returns true, so a locked slot that let a tap through
    // would show in `calls`.
    PowerUpButton* slot = PowerUpButton::create(
        "", PowerUpButton::kBlocked, 0,
        [&](const std::string&, int, int, PowerUpButton*, bool, bool) { return ++calls > 0; },
        nullptr, 1, 0, "");
    ASSERT_NE(slot, nullptr);
    scene->addChild(slot);
    slot->activate();
    slot->setSelected(true, false);
    slot->setEnabled(true, true, false);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(slot->isSelected());
    EXPECT_FALSE(slot->getPriceContainer()->isVisible());
    EXPECT_EQ(slot->getIconFrame(), "generic_skill_icons_0005.png");
}

TEST_F(TowerMenuTest, PowerUpButtonsKeepOnScreenNearItsEdges) {
    GVTower* tower = build({});
    ASSERT_NE(tower, nullptr);
    // One entry of each type, so that both sides hold a real button.
    tower->setCardUnlocks({powerUp("k", "k", 1, 1, 0, 10), powerUp("j", "j", 1, 1, 1, 10)});
    struct Case {
        const char* name;
        Vec2 at;
        Vec2 left, right;
    };
    // Positions are relative to the menu. With the menu at x = 0, a button at -42 would lie off
    // the screen, so the left one moves to x = 0 and up to 115 while the right one goes to (60,
    // 55); the right edge mirrors this. At the top both come down from 87 to 55 and spread to 60,
    // which puts them at 615 instead of 647.
    const Case cases[] = {{"middle", Vec2(500, 300), Vec2(-42, 87), Vec2(42, 87)},
                          {"left edge", Vec2(0, 300), Vec2(0, 115), Vec2(60, 55)},
                          {"right edge", Vec2(1068, 300), Vec2(-60, 55), Vec2(0, 115)},
                          {"top", Vec2(500, 560), Vec2(-60, 55), Vec2(60, 55)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The menu is shown at the case's point, not at the tower's, so one tower serves all the
        // cases.
        scene->showTowerMenu(tower, c.at.x, c.at.y);
        // Called by hand, so that the positions are read after one late update without running the
        // scene.
        menu()->lateUpdate(1.0f / 60.0f);
        EXPECT_EQ(menu()->getLeftPowerUp()->getPosition(), c.left);
        EXPECT_EQ(menu()->getRightPowerUp()->getPosition(), c.right);
    }
}

TEST_F(TowerMenuTest, TheMoveButtonIsOfferedToAControllerOnly) {
    GVTower* tower = build({});
    ASSERT_NE(tower, nullptr);
    // Marks the tip about relocating a tower as already shown before the menu first opens.
    GVNotificationController::getInstance()->loadShownRecord(
            {{"tips", engine::Value(engine::ValueMap{{"tutorial_relocate_tower", engine::Value(true)}})}});
    GVPlatform::setDeviceProfile(GVPlatform::Profile::Phone);
    GVPlatform::setupDeviceInfo();
    open(tower);
    EXPECT_FALSE(menu()->getMoveButton()->isVisible());
    // Without a controller the sell button stands alone in the middle; with one it moves 30 points
    // to the left beside the move button.
    EXPECT_EQ(menu()->getSellButton()->getPosition(), Vec2(0, -25));
    EXPECT_FALSE(menu()->getSellButton()->isFocusEnabled());

    gc::Controller pad("Test Pad", gc::Controller::ProfileKind::Extended);
    // The notice carries the address of the local `pad`, so the matching disconnect has to be
    // posted before the test ends.
    gc::NotificationCenter::defaultCenter().post(gc::Notification::ControllerDidConnect, &pad);
    // The menu is opened again, now that a controller is connected.
    open(tower);
    MoveTowerButton* move = menu()->getMoveButton();
    EXPECT_TRUE(move->isVisible());
    EXPECT_EQ(menu()->getSellButton()->getPosition(), Vec2(-30, -25));
    // One click moves the tower: no confirmation.
    move->click();
    EXPECT_EQ(played("vl_sfx_confirmaction"), 1);
    EXPECT_TRUE(tower->isMoving());
    EXPECT_FALSE(menu()->isShown());
    gc::NotificationCenter::defaultCenter().post(gc::Notification::ControllerDidDisconnect, &pad);
}

TEST_F(TowerMenuTest, TheMenuClosesWhenItsTowerLeavesPlay) {
    GVTower* tower = build({});
    ASSERT_NE(tower, nullptr);
    open(tower);
    ASSERT_TRUE(menu()->isShown());
    // No frame runs before the checks: the menu has to close and drop its tower within this call.
    tower->destroyTower();
    EXPECT_FALSE(menu()->isShown());
    EXPECT_EQ(menu()->getTower(), nullptr);
    // Its buttons reach no tower afterwards.
    menu()->getSellButton()->onClick();
    // Clicked twice because the first click only arms; the second is the one that would sell.
    menu()->getSellButton()->onClick();
    // Closing a closed menu changes nothing.
    menu()->hide();
    EXPECT_FALSE(menu()->isShown());
}

// The first stage's lessons running do not hold the power-ups: at the
// lessons' last wave call, where a tap opens a tower's menu, they are bought
// level by level, the menu showing again on the next level. The player's
// collection has the first tower's fire arrows learned to their third level.
class LessonStagePowerUpTest : public gameplay_test::LessonStageFixture {
protected:
    // The player's card collection outlasts the stage, so it is loaded back once the lesson stage
    // has been torn down.
    void TearDown() override {
        LessonStageFixture::TearDown();
        CardManager::getInstance()->load(cardsBefore);
    }
    // Filled when the fixture is constructed, before SetUp() and the test body run, so it holds
    // the collection as it was before the test raised a skill.
    const ValueMap cardsBefore = CardManager::getInstance()->save();
};

TEST_F(LessonStagePowerUpTest, PowerUpsAreBoughtWhileTheFirstStagesLessonsRun) {
    // Learned before the lessons play, so that the tower found afterwards has levels beyond the
    // first to sell.
    CardManager::getInstance()->setSkillLevel("tower_machinegunner", 3, "fire_arrows");
    ASSERT_TRUE(playLessonsUntil([&] { return tutorial->isWaitingWaveCall(); })) << "step " << tutorial->getStep();
    GVTower* tower = nullptr;
    // The loop does not stop at a match, so with several such towers the last one is used.
    for (GVTower* standing : stage->getLayerEntities()->getTowers()) {
        if (standing->getCardKey() == "tower_machinegunner") tower = standing;
    }
    ASSERT_NE(tower, nullptr);
    VLTowerMenu* menu = stage->getLayerIngameGUI()->getTowerMenu();
    const int oil = stage->getOil();
    // Two of the three learned levels are bought, which leaves a next level for the menu to show
    // after each purchase.
    for (int bought = 1; bought <= 2; ++bought) {
        SCOPED_TRACE(bought);
        // Only the first round needs the tap; in the second the menu is already open over the
        // tower.
        if (stage->getMenuObject() != tower) tap(mapToWorld(tower->getPosition()));
        ASSERT_EQ(stage->getMenuObject(), tower);
        advance(0.3f);
        // Asked for in each round, since the button shown belongs to the current level.
        PowerUpButton* left = menu->getLeftPowerUp();
        ASSERT_NE(left, nullptr);
        ASSERT_FALSE(left->isBlocked());
        const int price = left->getOilPrice();
        ASSERT_GT(price, 0);
        // One tap chooses the power-up, the next buys it.
        tap(worldOf(left));
        EXPECT_TRUE(left->isSelected());
        tap(worldOf(left));
        // Price times purchases, which requires both levels to cost the same: at a price p the oil
        // is down by p, then by 2p.
        EXPECT_EQ(stage->getOil(), oil - bought * price);
        EXPECT_EQ(tower->getOilSpent(), bought * price);
        EXPECT_TRUE(tutorial->isActive());
        EXPECT_TRUE(menu->isShown()) << "open again on the next level";
    }
}

}  // namespace
}  // namespace hud_test
