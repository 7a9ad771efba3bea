/*
 * Lays out the buttons around one tower and passes their clicks on to it. init builds the fixed
 * children once; showForTower then makes the power-up buttons from the tower's card unlocks and
 * ends in show, which fades the parts in and takes the focus, while hide fades them out.
 * lateUpdate keeps moving the power-ups according to how close the menu is to the screen edges.
 * The tower is held through a weak handle, so code that reaches it tests the handle first. shown_
 * makes a repeated hide harmless, and anchor_ lets a purchase reopen the menu at the same point.
 */
#include "game/hud/VLTowerMenu.h"

#include <new>
#include <vector>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/Log.h"
#include "engine/base/ValueLookup.h"
#include "engine/platform/FileUtils.h"
#include "game/core/GVStage.h"
#include "game/hud/GVNotificationController.h"
#include "game/hud/MoveTowerButton.h"
#include "game/hud/PowerUpButton.h"
#include "game/hud/SellTowerButton.h"
#include "game/hud/SellTowerPopUp.h"
#include "game/hud/GVLayerGUI.h"
#include "game/meta/GameTutorial.h"
#include "game/meta/GameTutorialTowerSkill.h"
#include "game/skillcore/GVSkill.h"
#include "game/towers/GVTower.h"
#include "game/uikit/GVPlatform.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/focus/GVFocusController.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using engine::valueAt;

namespace {

// Places are in the menu's own coordinates, so they follow wherever the menu is put. The two slots
// mirror each other about x = 0.
const Vec2 kRightSlot(42.0f, 87.0f);
const Vec2 kLeftSlot(-42.0f, 87.0f);
// With the move button on the right at x = 30, the sell button stands at x = -30; without it, the
// sell button moves to the middle. show chooses between the two.
const Vec2 kSellBesideMove(-30.0f, -25.0f);
const Vec2 kSellAlone(0.0f, -25.0f);
const Vec2 kMovePosition(30.0f, -25.0f);

// The tutorial object is asked only on a tutorial stage; without a stage nothing is held back.
bool isTutorialHolding() {
    GVStage* scene = GVStage::current();
    return scene != nullptr && scene->isTutorial() && GameTutorial::getInstance()->isActive();
}

// Running actions are stopped first, so a fade-in still under way cannot pull against a fade-out
// started by hide. This ends every action on the node, not just fades.
void fadeTo(engine::Node* node, engine::FiniteTimeAction* fade) {
    node->stopAllActions();
    node->runAction(fade);
}

}  // namespace

VLTowerMenu* VLTowerMenu::create() {
    auto* menu = new (std::nothrow) VLTowerMenu();
    if (menu == nullptr) return nullptr;
    // Set ahead of init, so the flag is already true when init registers the menu with the stage.
    menu->joinsLateUpdate = true;
    if (!menu->init()) {
        delete menu;
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

VLTowerMenu::~VLTowerMenu() = default;

GVTower* VLTowerMenu::getTower() const { return tower_.get(); }

// Each false return makes create delete the menu and return null, so a menu handed out by create
// has all its fixed children.
bool VLTowerMenu::init() {
    if (!GVGameObject::init()) return false;
    const ValueMap settings =
        engine::FileUtils::getInstance()->getValueMapFromFile("metagame_settings.plist");
    // Without this setting the distance stays 0, and lateUpdate then reacts to a side edge only
    // when the menu's origin itself reaches it.
    const Value& border = valueAt(settings, "position_to_border_for_reposition_quickmenu");
    if (engine::isPresent(border)) borderDistance_ = border.asInt();
    if (GVStage* scene = GVStage::current()) scene->registerGameObject(this);

    circle_ = engine::Sprite::createWithSpriteFrameName("circle_0001.png");
    // An empty sprite stands in for a missing frame: the menu loses its picture but still works,
    // and the fades need no null test.
    if (circle_ == nullptr) circle_ = engine::Sprite::create();
    if (circle_ == nullptr) return false;
    circle_->setAnchorPoint(Vec2(0.5f, 0.5f));
    circle_->setPosition(0.0f, 31.0f);
    circle_->setOpacity(0);
    circle_->setScale(0.7f);
    addChild(circle_);

    // The callbacks hold a bare this pointer, so the button must not call them once the menu is
    // gone.
    sellButton_ = SellTowerButton::create([this] { onSellArmed(); },
                                          [this] { onSellConfirmed(); },
                                          [this] { onSellDisarmed(); });
    if (sellButton_ == nullptr) return false;
    sellButton_->setPosition(kSellBesideMove);
    addChild(sellButton_);

    // The price of 0 is only a start value; showForTower and onSellArmed set the real one.
    sellPopUp_ = SellTowerPopUp::create(ValueMap{{"sell_price", Value(0)}});
    if (sellPopUp_ == nullptr) return false;
    sellPopUp_->setPosition(Vec2::ZERO);
    addChild(sellPopUp_);

    // Arming and disarming go straight to the tower and do nothing when the handle is null. The
    // confirming click goes through onMove, because it also has to close the menu.
    moveButton_ = MoveTowerButton::create(
        [this] {
            if (GVTower* tower = tower_.get()) tower->onMoveArmed();
        },
        [this] { onMove(); },
        [this] {
            if (GVTower* tower = tower_.get()) tower->onMoveDisarmed();
        });
    if (moveButton_ == nullptr) return false;
    moveButton_->setPosition(kMovePosition);
    addChild(moveButton_);
    // Hidden here and with shown_ still false, the menu ignores hide until show has run.
    setVisible(false);
    return true;
}

void VLTowerMenu::removePowerUps() {
    // The loop takes the addresses of the members, so that the slots themselves become null and
    // not copies of them.
    for (PowerUpButton** slot : {&rightPowerUp_, &leftPowerUp_}) {
        if (*slot != nullptr) (*slot)->removeFromParentAndCleanup(true);
        *slot = nullptr;
    }
    // Earlier buttons of a slot taken twice are children too.
    std::vector<engine::Node*> earlier;
    // The buttons are collected before they are removed, since removing a child changes the list
    // being walked.
    for (engine::Node* child : getChildren()) {
        if (dynamic_cast<PowerUpButton*>(child) != nullptr) earlier.push_back(child);
    }
    for (engine::Node* child : earlier) child->removeFromParentAndCleanup(true);
}

// The handle, the anchor and the old power-ups are replaced even for a null tower, which then gets
// no new buttons. A menu that was open at that moment is closed by the next lateUpdate, which
// finds the handle null.
void VLTowerMenu::showForTower(GVTower* tower, float x, float y) {
    tower_ = tower;
    anchor_ = Vec2(x, y);
    setPosition(anchor_);
    removePowerUps();
    if (tower == nullptr) return;
    // A first price from the gold spent; onSellArmed replaces it with the refund before the pop-up
    // animates in.
    sellPopUp_->setPrice(tower->getGoldSpent());

    // Adapts the button's six-argument callback to onPowerUpTapped, which has no use for the last
    // flag.
    auto purchase = [this](const std::string& keyBase, int level, int maxLevel,
                           PowerUpButton* button, bool wasSelected, bool) {
        return onPowerUpTapped(keyBase, level, maxLevel, button, wasSelected);
    };
    for (const Value& value : tower->getCardUnlocks()) {
        const ValueMap& entry = engine::mapOf(value);
        // onPowerUpTapped compares skillLevel with maxLevel and buys by key_base, so an entry
        // lacking one of them gets no button. The other entries are still read.
        if (!engine::isPresent(entry, "maxLevel") || !engine::isPresent(entry, "skillLevel") ||
            !engine::isPresent(entry, "key_base")) {
            engine::log("Tower menu: the power-up \"%s\" of \"%s\" lacks maxLevel, skillLevel or "
                        "key_base; it is left out",
                        valueAt(entry, "key").asString().c_str(), tower->getName().c_str());
            continue;
        }
        const std::string key = valueAt(entry, "key").asString();
        PowerUpButton* button = PowerUpButton::create(
            valueAt(entry, "sprite").asString(), key, valueAt(entry, "oil_price").asInt(),
            purchase, tower, valueAt(entry, "maxLevel").asInt(),
            valueAt(entry, "skillLevel").asInt(), valueAt(entry, "key_base").asString());
        if (button == nullptr) continue;
        button->setName(key);
        button->setId(valueAt(entry, "id").asString());
        button->setRangeUpgrade(valueAt(entry, "range_upgrade").asInt());
        // Stays hidden until showPowerUp places it. For a mercenaries tower this function returns
        // before show, so its buttons stay hidden here.
        button->setVisible(false);
        GVSkill* skill = tower->getSkill(key);
        if (skill != nullptr && skill->isUnlockApplied()) {
            button->setMaxed(true);
            button->setEnabled(true, true, false);
        }
        // A type other than 0 goes right, 0 goes left. With types 0, 1, 1 the third button takes
        // over the right slot, and the second remains a hidden child until removePowerUps finds
        // it.
        addChild(button);
        (valueAt(entry, "type").asInt() != 0 ? rightPowerUp_ : leftPowerUp_) = button;
    }

    // A mercenaries tower offers its own recruit buttons instead.
    if (engine::isPresent(tower->getData(), "mercenaries")) return;

    // A slot without a card gets a blocked button with no callback, so both sides are filled.
    // showPowerUp fades it in but never enables it, and onPowerUpTapped leaves it alone when it
    // updates the other button.
    for (PowerUpButton** slot : {&leftPowerUp_, &rightPowerUp_}) {
        if (*slot != nullptr) continue;
        *slot = PowerUpButton::create("", PowerUpButton::kBlocked, 0, nullptr, tower, 1, 0, "");
        if (*slot == nullptr) continue;
        (*slot)->setVisible(false);
        (*slot)->setOpacity(0);
        addChild(*slot);
    }
    show();
}

// The tutorials and the unseen tip rule the button out before the platform is looked at. After
// that, a phone or tablet needs a connected controller, and other platforms get the button without
// one.
bool VLTowerMenu::isMoveOffered() const {
    if (isTutorialHolding()) return false;
    if (GameTutorialTowerSkill::getInstance()->isActive()) return false;
    if (!GVNotificationController::getInstance()->wasTipSeen("tutorial_relocate_tower"))
        return false;
    // On a touch screen the player holds a tower to move it; the button is
    // the controller's way.
    if (GVPlatform::isPhone() || GVPlatform::isTablet())
        return GVFocusController::getInstance()->isGameControllerConnected();
    return true;
}

void VLTowerMenu::showPowerUp(PowerUpButton* button, const Vec2& at) {
    if (button == nullptr) return;
    // hide leaves a fade running that ends by making the button invisible. Unless it is stopped
    // here, a menu reopened within that 0.3 seconds would lose the button again.
    button->stopAllActions();
    button->setPosition(at);
    button->setVisible(true);
    button->setOpacity(0);
    button->runAction(engine::FadeIn::create(0.2f));
    if (button->isBlocked()) return;
    GVStage* scene = GVStage::current();
    // Without a stage the oil counts as 0, so only a free power-up passes the test below. With 25
    // oil, a price of 25 passes and 26 does not.
    const int oil = scene ? scene->getOil() : 0;
    button->setEnabled(true, oil >= button->getOilPrice(), false);
}

void VLTowerMenu::show() {
    shown_ = true;
    setVisible(true);
    const bool offered = isMoveOffered();
    moveButton_->setVisible(offered);
    sellButton_->setPosition(offered ? kSellBesideMove : kSellAlone);
    sellButton_->setFocusEnabled(offered);
    // Animations left over from hide must end before the buttons start their own.
    sellButton_->stopAllActions();
    moveButton_->stopAllActions();
    // While the tower-skill tutorial runs, the sell and move buttons get no show call; the circle
    // and the power-ups still appear.
    if (!GameTutorialTowerSkill::getInstance()->isActive()) {
        sellButton_->show();
        moveButton_->show();
    }
    fadeTo(circle_, engine::FadeIn::create(0.2f));
    showPowerUp(rightPowerUp_, kRightSlot);
    showPowerUp(leftPowerUp_, kLeftSlot);
    // hide compares the focus context with this same name, so the two strings must stay equal.
    GVFocusController::getInstance()->setRootView("tower_menu", this, leftPowerUp_, true);
}

void VLTowerMenu::hide() {
    if (!shown_) return;
    // Cleared before the work below, so a call that comes back into hide returns at once. The menu
    // node itself stays visible, or the fades could not be seen.
    shown_ = false;
    sellPopUp_->stopAllActions();
    sellPopUp_->animateOut();
    sellButton_->stopAllActions();
    sellButton_->hide();
    moveButton_->stopAllActions();
    moveButton_->hide();
    fadeTo(circle_, engine::FadeOut::create(0.1f));
    if (rightPowerUp_ != nullptr && rightPowerUp_->getOpacity() != 0) {
        for (PowerUpButton* button : {rightPowerUp_, leftPowerUp_}) {
            if (button == nullptr) continue;
            button->stopAllActions();
            button->setEnabled(false, true, false);
            button->setSelected(false, false);
            // The button becomes invisible only after the fade has finished. The callback captures
            // the button that runs the action.
            button->runAction(engine::Sequence::create(
                engine::FadeOut::create(0.3f),
                engine::CallFunc::create([button] { button->setVisible(false); }), nullptr));
        }
    }
    // Skipped when another view already holds the focus, so its state is not overwritten. After a
    // sale the handle is empty and no tower is focused.
    if (GVFocusController::getInstance()->getCurrentContext() == "tower_menu") {
        if (GVStage* scene = GVStage::current()) scene->cSetGuiState("idle");
        if (GVTower* tower = tower_.get()) tower->focus();
    }
}

// Button positions are relative to the menu, hence the conversion. With neither button present the
// result is the zero point.
Vec2 VLTowerMenu::getPowerUpButtonWorldPosition() const {
    PowerUpButton* button =
        (leftPowerUp_ != nullptr && !leftPowerUp_->isBlocked()) ? leftPowerUp_ : rightPowerUp_;
    if (button == nullptr) return Vec2::ZERO;
    return convertToWorldSpace(button->getPosition());
}

// Sets the power-up positions anew on each call while the tower is in play, so a position given by
// showPowerUp lasts only until then.
void VLTowerMenu::lateUpdate(float dt) {
    GVGameObject::lateUpdate(dt);
    if (tower_.get() == nullptr) {
        // The tower left play while its menu was open.
        if (shown_) hide();
        return;
    }
    GVStage* scene = GVStage::current();
    engine::Node* hud = scene ? static_cast<engine::Node*>(scene->getLayerGUI()) : nullptr;
    if (getParent() == nullptr) return;
    // The position goes through world space into the HUD's space, because the menu hangs in a map
    // that pans and zooms while the edges belong to the screen.
    Vec2 p = getParent()->convertToWorldSpace(getPosition());
    if (hud != nullptr) p = hud->convertToNodeSpace(p);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const float b = static_cast<float>(borderDistance_);
    // With a distance of 50 on a 480 by 320 screen, the left counts as near up to x = 50, the
    // right from x = 430 and the top from y = 195 (320 - 50 - 75).
    const bool nearLeft = p.x - b <= 0.0f;
    const bool nearTop = visible.height <= p.y + b + 75.0f;
    const bool nearRight = visible.width <= p.x + b;
    const Vec2 above(0.0f, 115.0f);
    // A button whose own side is near goes above the tower. Otherwise a near top or opposite side
    // moves it outwards and down to height 55. Its own side is tested first, so it wins in a
    // corner.
    if (rightPowerUp_ != nullptr) {
        rightPowerUp_->setPosition(nearRight               ? above
                                   : nearTop || nearLeft ? Vec2(60.0f, 55.0f)
                                                         : kRightSlot);
    }
    if (leftPowerUp_ != nullptr) {
        leftPowerUp_->setPosition(nearLeft                 ? above
                                  : nearTop || nearRight ? Vec2(-60.0f, 55.0f)
                                                         : kLeftSlot);
    }
}

void VLTowerMenu::forgetObject(GVGameObject* object) {
    GVGameObject::forgetObject(object);
    // The handle reads null once the tower has left play.
    if (shown_ && tower_.get() == nullptr) hide();
}

void VLTowerMenu::cleanup() {
    GVGameObject::cleanup();
    // Undoes the registration made in init.
    if (GVStage* scene = GVStage::current()) scene->removeGameObject(this);
}

void VLTowerMenu::onSellArmed() {
    GVTower* tower = tower_.get();
    if (tower == nullptr) return;
    // The tower hears of the arming before the refund is read, so the pop-up shows the value as it
    // stands afterwards.
    tower->onSellArmed();
    sellPopUp_->setPrice(tower->getSellRefund());
    sellPopUp_->animateIn(true);
}

void VLTowerMenu::onSellConfirmed() {
    if (GVTower* tower = tower_.get()) {
        // The handle is emptied before the sale, so that hide, whether reached during the sale or
        // below, cannot give the focus back to the sold tower. If the sale has already closed the
        // menu, the hide below does nothing.
        tower_.reset();
        tower->sellTower();
    }
    hide();
}

void VLTowerMenu::onSellDisarmed() {
    sellPopUp_->stopAllActions();
    sellPopUp_->animateOut();
}

void VLTowerMenu::onMove() {
    // Unlike a sale, a move keeps the handle, so hide may return the focus to the tower.
    if (GVTower* tower = tower_.get()) tower->moveTower();
    hide();
}

PowerUpButton* VLTowerMenu::otherPowerUp(PowerUpButton* button) const {
    return button == leftPowerUp_ ? rightPowerUp_ : leftPowerUp_;
}

bool VLTowerMenu::onPowerUpTapped(const std::string& keyBase, int level, int maxLevel,
                                  PowerUpButton* button, bool wasSelected) {
    // The first tap only selects a power-up and deselects the other one; a tap on a selected
    // button buys. The result is false only when the purchase rebuilt the menu, since the tapped
    // button may then have been removed.
    PowerUpButton* other = otherPowerUp(button);
    if (!wasSelected) {
        if (other != nullptr && !other->isBlocked()) other->setSelected(false, false);
        return true;
    }
    GVStage* scene = GVStage::current();
    GVTower* tower = tower_.get();
    const int price = button->getOilPrice();
    // Too little oil, or a refusal by the tower in the next line, leaves the buttons and the
    // tutorial as they were.
    if (scene == nullptr || tower == nullptr || scene->getOil() < price) return true;
    if (!tower->buySkillLevel(keyBase, level, maxLevel, price)) return true;
    // The oil is read again after the purchase: if 40 is left and the other power-up costs 50, its
    // second argument becomes false.
    if (other != nullptr && !other->isBlocked())
        other->setEnabled(true, scene->getOil() >= other->getOilPrice(), false);
    scene->setPowerUpBought(true);

    bool goOn = true;
    if (level < maxLevel) {
        // The tower's entries now offer the next level: the menu is built
        // anew around it.
        const Vec2 anchor = anchor_;
        // The anchor is a copy, so the new menu opens at the old point whatever closing does to
        // anchor_. Level 1 of 3 comes this way; level 3 of 3 only marks the button as maxed.
        scene->closeTowerMenu();
        scene->showTowerMenu(tower, anchor.x, anchor.y);
        show();
        goOn = false;
    } else {
        button->setMaxed(true);
        button->setEnabled(true, true, false);
    }
    GameTutorialTowerSkill* tutorial = GameTutorialTowerSkill::getInstance();
    // Reached after either kind of purchase, but not after a tap that merely selects.
    if (tutorial->isAtSkillMenuStep()) tutorial->complete();
    return goOn;
}
