/*
 * Offers a unit for hire above a tower with a button that needs two taps. The first tap arms it,
 * swaps its picture for the confirm icon and opens a tooltip; the second checks the stage's gold
 * and calls the recruit callback. The button starts invisible and disabled, and animateIn places
 * it, clears the armed state and enables it, while animateOut fades it away. The offer's price,
 * unit and offset are read from the entry copied at creation.
 */
#include "game/towers/RecruitButton.h"

#include <new>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/base/ValueLookup.h"
#include "engine/text/Label.h"
#include "game/core/GVGameObject.h"
#include "game/core/GVStage.h"
#include "game/towers/TowerSkillTooltip.h"
#include "game/uikit/GVSoundHooks.h"
#include "game/uikit/GVUITooltip.h"
#include "game/uikit/GVUtils.h"

using engine::Value;
using engine::ValueMap;
using engine::valueAt;

namespace {

engine::Label* makeLabel(const std::string& text, const engine::Color3B& colour) {
    return GVUtils::createLabel(text, GVUtils::getFontPath("Freeroad Regular.ttf"), 18, colour,
                                engine::Size::ZERO, 0.0f, 0.0f, 0.5f, 0.5f);
}

}  // namespace

// The button is returned autoreleased, so a caller that wants to keep it must add it to a parent
// or retain it. A failed init deletes it directly, since no pool owns it yet.
RecruitButton* RecruitButton::create(Select select, Recruit recruit, GVGameObject* tower,
                                     const ValueMap& entry) {
    auto* button = new (std::nothrow) RecruitButton();
    if (button == nullptr) return nullptr;
    if (!button->init(std::move(select), std::move(recruit), tower, entry)) {
        delete button;
        return nullptr;
    }
    button->autorelease();
    return button;
}

RecruitButton::~RecruitButton() {
    if (tooltip_ == nullptr) return;
    // The tooltip lives in the in-stage GUI layer and goes with its button.
    if (tooltip_->getParent() != nullptr) tooltip_->removeFromParentAndCleanup(true);
    // Balances the retain made in showTooltip.
    tooltip_->release();
}

bool RecruitButton::init(Select select, Recruit recruit, GVGameObject* tower,
                         const ValueMap& entry) {
    if (!engine::ui::Button::init()) return false;
    // The entry is stored before the price label is made, because getPrice reads it from there.
    entry_ = entry;
    tower_ = tower;
    spriteName_ = valueAt(entry, "sprite").asString();
    addTouchEventListener([this](engine::Ref* sender, TouchEventType type) { onTouch(sender, type); });
    setCascadeOpacityEnabled(true);
    setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    select_ = std::move(select);
    recruit_ = std::move(recruit);
    showImages(spriteName_);
    // Disabled and fully transparent until animateIn has run, so an offer that is not shown cannot
    // be tapped.
    setEnabled(false);
    setCascadeColorEnabled(true);
    setOpacity(0);
    priceLabel_ = makeLabel(GVUtils::intToString(getPrice()), engine::Color3B::WHITE);
    if (priceLabel_ != nullptr) {
        priceLabel_->setPosition(20.0f, -20.0f);
        priceLabel_->setAlignment(engine::TextHAlignment::LEFT, engine::TextVAlignment::CENTER);
        addChild(priceLabel_);
    }
    return true;
}

int RecruitButton::getPrice() const { return valueAt(entry_, "price").asInt(); }

std::string RecruitButton::getUnit() const { return valueAt(entry_, "unit").asString(); }

void RecruitButton::showImages(const std::string& frame) {
    imageName_ = frame;
    // An empty name is recorded but loads nothing, so the button keeps its earlier picture.
    if (frame.empty()) return;
    loadTextures(frame, frame, frame, TextureSource::SPRITE_FRAME);
}

// The tooltip object is kept so that the next showTooltip can pass it on for reuse; the destructor
// lets go of it.
void RecruitButton::hideTooltip() {
    if (tooltip_ != nullptr) tooltip_->hide(false, nullptr);
    tooltipShown_ = false;
}

// Only the end of a touch counts. With a price of 100, an armed tap at 80 gold shows the message
// and leaves the button armed, so the player can try again; at exactly 100 the hire goes through.
void RecruitButton::onTouch(engine::Ref*, TouchEventType type) {
    if (type != TouchEventType::ENDED) return;
    if (armed_ != 0) {
        GVStage* scene = GVStage::current();
        // Without a stage the gold counts as 0, so an offer with a price above zero is not hired.
        const int gold = scene ? scene->getGold() : 0;
        if (gold < getPrice()) {
            showNotEnoughGold();
        } else {
            // The hire may rebuild what holds this button.
            retain();
            if (recruit_) recruit_(getUnit(), getPrice());
            armed_ = 0;
            showImages(spriteName_);
            hideTooltip();
            autorelease();
        }
        GVSoundHooks::play("vl_sfx_confirmaction");
        return;
    }
    // The owner hears of the selection before this button is armed, so a reset() reached from the
    // callback cannot undo the arming.
    if (select_) select_();
    armed_ = 1;
    showImages(kConfirmIcon);
    showTooltip();
    GVSoundHooks::play("vl_sfx_confirmaction");
}

void RecruitButton::showNotEnoughGold() {
    // A repeated tap replaces the running message, so only one label exists at a time. Each one
    // runs for 2.5 seconds in all and then stays as a transparent child until the next.
    if (notEnoughLabel_ != nullptr) notEnoughLabel_->removeFromParentAndCleanup(true);
    notEnoughLabel_ =
        makeLabel(GVUtils::localize("MERCENARIES_TOWER_JUNK"), engine::Color3B(255, 255, 0));
    if (notEnoughLabel_ == nullptr) return;
    addChild(notEnoughLabel_);
    notEnoughLabel_->setAlignment(engine::TextHAlignment::LEFT, engine::TextVAlignment::CENTER);
    notEnoughLabel_->setPosition(20.0f, 60.0f);
    notEnoughLabel_->setOpacity(0);
    notEnoughLabel_->runAction(engine::Sequence::create(engine::FadeIn::create(1.0f),
                                                        engine::DelayTime::create(0.5f),
                                                        engine::FadeOut::create(1.0f), nullptr));
}

void RecruitButton::showTooltip() {
    GVGameObject* tower = tower_.get();
    const engine::Vec2 point =
        tower ? tower_skill_tooltip::getTooltipPoint(tower->getPosition(), tower->getParent())
              : getPosition();
    GVUITooltip* shown = tower_skill_tooltip::showAt(
        tooltip_, tower_skill_tooltip::buildTooltipData(valueAt(entry_, "id").asString()), point);
    // Only the first tooltip is retained; later calls pass it in again and must not add a second
    // reference.
    if (shown != nullptr && tooltip_ == nullptr) {
        tooltip_ = shown;
        tooltip_->retain();
    }
    tooltipShown_ = true;
}

void RecruitButton::reset() {
    armed_ = 0;
    showImages(spriteName_);
    hideTooltip();
}

void RecruitButton::animateIn() {
    // An offer left armed when it was last hidden starts over with its normal picture, so the
    // first tap cannot hire at once.
    reset();
    // The offer stands over its tower, where the tower's record puts it.
    if (GVGameObject* tower = tower_.get(); tower != nullptr && tower->getParent() != nullptr) {
        // The tower and the button may have different parents, so the position goes through world
        // space before the offset is added. A tower at (400, 300) in the button's parent space
        // with an offset of (-30, 50) puts the button at (370, 350).
        engine::Vec2 at = tower->getParent()->convertToWorldSpace(tower->getPosition());
        if (getParent() != nullptr) at = getParent()->convertToNodeSpace(at);
        const engine::ValueMap& offset = engine::mapOf(valueAt(entry_, "offset"));
        setPosition(at + engine::Vec2(valueAt(offset, "x").asFloat(), valueAt(offset, "y").asFloat()));
    }
    // Stops a fade-out still in progress, which would otherwise work against the new fade-in.
    // Touches are accepted only after the 0.2 seconds of fading.
    stopAllActions();
    runAction(engine::Sequence::create(engine::FadeIn::create(0.2f),
                                       engine::CallFunc::create([this] { setEnabled(true); }),
                                       nullptr));
}

void RecruitButton::animateOut() {
    if (getOpacity() != 0) {
        // This also drops a pending fade-in together with its step that enables the button, so a
        // closing offer does not become active again. A button that is already transparent skips
        // the fade, but its tooltip is hidden in either case.
        stopAllActions();
        runAction(engine::Sequence::create(engine::CallFunc::create([this] { setEnabled(false); }),
                                           engine::FadeOut::create(0.3f), nullptr));
    }
    hideTooltip();
}
