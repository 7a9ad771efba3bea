/*
 * Runs one skill button of the tower menu, from its sprites to its selection and purchase. A touch
 * or a focus click ends in activate(), which asks the purchase callback and, if that agrees, flips
 * the selection through setSelected(). Selecting brings up the tooltip and the range preview, and
 * deselecting takes them away. The look depends on the key, the levels and the maxed flag, and
 * setEnabled() applies the last of these. The tower is held weakly, so the code checks for it
 * before use.
 */
#include "game/hud/PowerUpButton.h"

#include <new>

#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/ValueLookup.h"
#include "engine/text/Label.h"
#include "engine/ui/WidgetShading.h"
#include "game/core/GVGameObject.h"
#include "game/core/GVStage.h"
#include "game/hud/TowerButtonTouch.h"
#include "game/level/GVLayerEntities.h"
#include "game/hud/GVLayerIngameGUI.h"
#include "game/meta/GameTutorialTowerSkill.h"
#include "game/skillcore/GVSkill.h"
#include "game/towers/GVTower.h"
#include "game/towers/TowerSkillTooltip.h"
#include "game/uikit/GVSoundHooks.h"
#include "game/uikit/GVUITooltip.h"
#include "game/uikit/GVUtils.h"

namespace {

constexpr const char* kLockedSlotFrame = "generic_skill_icons_0004.png";
constexpr const char* kLockIcon = "generic_skill_icons_0005.png";

// Pads the number to four digits: 7 gives "generic_skill_icons_0007.png".
std::string skillIcon(int number) {
    return GVUtils::formatString("generic_skill_icons_%04d.png", number);
}

}  // namespace

// Each maximum level has its own run of frames, with the maxed frame last. With three levels,
// buying level 2 gives frame 12, and maxed gives 14. A maximum outside 1 to 3 shows the locked
// slot unless maxed.
std::string PowerUpButton::bodyFrameFor(int maxLevel, int skillLevel, bool maxed) {
    switch (maxLevel) {
        case 1:
            return skillIcon(maxed ? 7 : 6);
        case 2:
            if (maxed) return skillIcon(10);
            return skillIcon(skillLevel == 2 ? 9 : 8);
        case 3:
            if (maxed) return skillIcon(14);
            if (skillLevel == 2) return skillIcon(12);
            return skillIcon(skillLevel == 3 ? 13 : 11);
        default:
            return maxed ? skillIcon(7) : kLockedSlotFrame;
    }
}

PowerUpButton* PowerUpButton::create(const std::string& sprite, const std::string& key,
                                     int oilPrice, Purchase purchase, GVTower* tower,
                                     int maxLevel, int skillLevel, const std::string& keyBase) {
    auto* button = new (std::nothrow) PowerUpButton();
    if (button == nullptr) return nullptr;
    if (!button->init(sprite, key, oilPrice, std::move(purchase), tower, maxLevel, skillLevel,
                      keyBase)) {
        delete button;
        return nullptr;
    }
    button->autorelease();
    return button;
}

PowerUpButton::~PowerUpButton() {
    // The listener's callbacks hold a bare pointer to this button, so it has to be let go before
    // the button is gone.
    tower_button::release(listener_);
    if (tooltip_ == nullptr) return;
    // The tooltip lives in the in-stage GUI layer; it goes with its button
    // (here, not in the clean-up, which may run while that layer walks its
    // children).
    if (tooltip_->getParent() != nullptr) tooltip_->removeFromParentAndCleanup(true);
    // Balances the retain in showTooltip(), which also kept the tooltip alive while it was taken
    // off its parent above.
    tooltip_->release();
}

bool PowerUpButton::init(const std::string& sprite, const std::string& key, int oilPrice,
                         Purchase purchase, GVTower* tower, int maxLevel, int skillLevel,
                         const std::string& keyBase) {
    if (!engine::Sprite::init()) return false;
    keyBase_ = keyBase;
    maxLevel_ = maxLevel;
    skillLevel_ = skillLevel;
    tower_ = tower;
    rangeUpgrade_ = 0;
    iconName_ = sprite;
    // Must be set before the body frame and the icon are chosen, because isBlocked() compares this
    // key.
    key_ = key;

    bodyFrame_ = isBlocked() ? kLockedSlotFrame : bodyFrameFor(maxLevel, skillLevel, false);
    body_ = tower_button::createBody(bodyFrame_, 5.0f);
    if (body_ == nullptr) return false;
    addChild(body_);
    // Both callbacks go through virtual methods, so a subclass can change when the button reacts
    // and what a tap does.
    listener_ = tower_button::listen(body_, 3, [this] { return canActivate(); },
                                     [this] { activate(); });
    if (engine::Sprite* marker = GVFocus::createFocusMarker(
            "tower_skill_icons_0026.png", this, engine::Size::ZERO, -1, 1.4f)) {
        setFocusSprite(marker);
        registerMouseListener(marker);
    }

    const engine::Size bodySize = body_->getContentSize();
    const engine::Vec2 centre(bodySize.width / 2.0f, bodySize.height / 2.0f);
    icon_ = engine::Sprite::create();
    if (icon_ == nullptr) return false;
    showIcon(isBlocked() ? kLockIcon : sprite);
    icon_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    icon_->setPosition(centre);
    body_->addChild(icon_);

    priceContainer_ = engine::Sprite::createWithSpriteFrameName("skill_valeu_container_shell.png");
    if (priceContainer_ == nullptr) priceContainer_ = engine::Sprite::create();
    if (priceContainer_ == nullptr) return false;
    priceContainer_->setPosition(bodySize.width / 2.0f, 8.0f);
    // Stays hidden until setEnabled() is called with keepContainer false.
    priceContainer_->setVisible(false);
    priceContainer_->setCascadeOpacityEnabled(true);
    body_->addChild(priceContainer_);
    const engine::Size shell = priceContainer_->getContentSize();
    const engine::Vec2 shellCentre(shell.width / 2.0f, shell.height / 2.0f);
    priceLabel_ = GVUtils::createLabel(GVUtils::intToString(oilPrice),
                                       GVUtils::getFontPath("Freeroad Regular.ttf"), 16,
                                       engine::Color3B(254, 216, 89), engine::Size::ZERO,
                                       shellCentre.x, shellCentre.y + 1.5f, 0.5f, 0.5f);
    if (priceLabel_ != nullptr) priceContainer_->addChild(priceLabel_);
    const float labelWidth = priceLabel_ ? priceLabel_->getContentSize().width : 0.0f;
    oilIcon_ = engine::Sprite::createWithSpriteFrameName("Asst_FuelOil_SkillBar01.png");
    if (oilIcon_ != nullptr) {
        // Keeps the icon to the right of the centred price: a label 30 wide puts it 15 + 15 = 30
        // from the centre.
        oilIcon_->setPosition(shellCentre + engine::Vec2(labelWidth / 2.0f + 15.0f, 0.0f));
        priceContainer_->addChild(oilIcon_);
    }

    purchase_ = std::move(purchase);
    oilPrice_ = oilPrice;
    setCascadeOpacityEnabled(true);
    body_->setCascadeOpacityEnabled(true);
    return true;
}

void PowerUpButton::showIcon(const std::string& frame) {
    iconFrame_ = frame;
    icon_->setSpriteFrame(frame);
}

// While the tower skill tutorial is active, the button answers only at the tutorial's skill menu
// step.
bool PowerUpButton::canActivate() const {
    GameTutorialTowerSkill* tutorial = GameTutorialTowerSkill::getInstance();
    return !tutorial->isActive() || tutorial->isAtSkillMenuStep();
}

// The callback gets selected_ as it was before this tap, false on the first and true on the
// second, and can tell selecting from buying by it.
void PowerUpButton::activate() {
    if (isBlocked() || !purchase_) return;
    // The purchase may rebuild the menu and take this button off it.
    retain();
    const bool goOn = purchase_(keyBase_, skillLevel_, maxLevel_, this, selected_, key_.empty());
    if (goOn) {
        GVStage* scene = GVStage::current();
        const int oil = scene ? scene->getOil() : 0;
        // With 50 oil and a price of 70, a first tap still selects the button, but cantAfford is
        // true and the confirmation icon is left out. Without a stage, oil counts as 0.
        setSelected(!selected_, oil < oilPrice_);
    }
    // Balances the retain() above, but puts the release off until the pool is drained, so the
    // button outlives the touch or click call that is still running.
    autorelease();
}

// Changes the selection without asking the purchase callback. A blocked slot ignores it.
void PowerUpButton::setSelected(bool selected, bool cantAfford) {
    if (isBlocked()) return;
    if (selected) {
        selected_ = true;
        // A maxed or unaffordable skill keeps its own icon, though its tooltip and range are still
        // shown.
        if (!maxed_ && !cantAfford) showIcon(kSelectedIcon);
        showTooltip();
        showRangePreview();
        GVSoundHooks::play("vl_sfx_confirmaction");
        return;
    }
    selected_ = false;
    hideTooltip();
    // iconName_ keeps the sprite given to create(), while iconFrame_ follows what is drawn, so the
    // confirmation icon can be undone.
    showIcon(iconName_);
    GVStage* scene = GVStage::current();
    if (GVLayerIngameGUI* gui = scene ? scene->getLayerIngameGUI() : nullptr)
        gui->hideAllRangeCircles();
}

// Applies the state to the listener, price and shading. setMaxed() merely stores its flag, so this
// call has to follow it for the full body frame to appear and the price to go.
void PowerUpButton::setEnabled(bool enabled, bool affordable, bool keepContainer) {
    listener_->setEnabled(enabled);
    if (!keepContainer) priceContainer_->setVisible(!maxed_ && !isBlocked());
    if (maxed_ && !isBlocked()) {
        bodyFrame_ = bodyFrameFor(maxLevel_, skillLevel_, true);
        body_->setSpriteFrame(bodyFrame_);
    }
    // Grey does not mean untouchable: enabled but unaffordable is drawn grey and still takes taps,
    // while maxed is drawn in colour even when disabled.
    greyed_ = !((enabled && affordable) || maxed_);
    for (engine::Sprite* sprite : {icon_, oilIcon_}) {
        if (sprite == nullptr) continue;
        if (greyed_) {
            engine::ui::useGreyShading(sprite);
        } else {
            engine::ui::useNormalShading(sprite);
        }
    }
}

void PowerUpButton::showTooltip() {
    GVTower* tower = tower_.get();
    GVStage* scene = GVStage::current();
    engine::Node* entities = scene ? scene->getStageLayer("entities") : nullptr;
    // Falls back to the button's own position when the tower is gone.
    const engine::Vec2 point = tower ? tower_skill_tooltip::getTooltipPoint(tower->getPosition(),
                                                                            entities)
                                     : getPosition();
    // The text is looked up by id_, which create() leaves empty, so setId() has to come before the
    // first selection.
    GVUITooltip* shown =
        tower_skill_tooltip::showAt(tooltip_, tower_skill_tooltip::buildTooltipData(id_), point);
    // The first tooltip is retained and handed back to showAt() on later calls.
    if (shown != nullptr && tooltip_ == nullptr) {
        tooltip_ = shown;
        tooltip_->retain();
    }
    tooltipShown_ = true;
}

void PowerUpButton::hideTooltip() {
    if (tooltip_ != nullptr) tooltip_->hide(false, nullptr);
    tooltipShown_ = false;
}

// A range upgrade of 0 means the skill leaves the range alone, so the tower's present ranges are
// shown. Otherwise the old circles go first, and one with the new range is drawn around the
// tower's range centre.
void PowerUpButton::showRangePreview() {
    GVTower* tower = tower_.get();
    GVStage* scene = GVStage::current();
    if (tower == nullptr || scene == nullptr) return;
    if (rangeUpgrade_ == 0) {
        tower->showAttackRanges();
        return;
    }
    scene->hideRangeCircles();
    if (GVLayerIngameGUI* gui = scene->getLayerIngameGUI()) {
        const engine::Vec2 centre = tower->getRangeCenter();
        gui->showTowerRanges({rangeUpgrade_}, {}, centre.x, centre.y);
    }
}

// A button taken off the menu may live on for a while, so it stops listening and hides its tooltip
// here. The listener stays off until setEnabled(true).
void PowerUpButton::cleanup() {
    listener_->setEnabled(false);
    hideTooltip();
    engine::Sprite::cleanup();
}
