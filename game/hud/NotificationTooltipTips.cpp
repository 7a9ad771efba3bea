/*
 * Builds and runs the pop-up of a gameplay tip. initWithKey() turns the tip's record into a node
 * tree: a cover at the back, then a panel with a close button and a skeletal animation, whose
 * attach points carry texts. show() fades the parts in, and startLoop() sets the animation going a
 * second later. A tap outside the panel leads to hide(), which fades the parts out and calls
 * close() after a short delay. Both fades reach the texts and their frames through the bare
 * pointers in attachedNodes_.
 */
#include "game/hud/NotificationTooltipTips.h"

#include <new>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Touch.h"
#include "engine/base/ValueLookup.h"
#include "engine/text/Label.h"
#include "engine/ui/Scale9Sprite.h"
#include "game/core/GVExoSkeletonAttachPoint.h"
#include "game/core/GVGameObject.h"
#include "game/core/GVStage.h"
#include "game/hud/NotificationArt.h"
#include "game/screens/QMCoverLayer.h"
#include "game/settings/GameSettings.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVExoSkeletonNode.h"
#include "game/uikit/GVFadeActions.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/focus/GVFocusController.h"

using engine::Value;
using engine::ValueMap;
using notification_settings::mapAt;
using engine::valueAt;

namespace {

// The insets mark the middle of the frame, which Scale9Sprite stretches; the corners around it
// keep their size.
engine::Rect capInsets(const ValueMap& cap) {
    return engine::Rect(valueAt(cap, "x").asFloat(), valueAt(cap, "y").asFloat(),
                        valueAt(cap, "width").asFloat(), valueAt(cap, "height").asFloat());
}

// An empty name, or a frame that can't be made, falls back to a bare Scale9Sprite, so a tip with
// incomplete data still has a node to size and fill.
engine::ui::Scale9Sprite* panelOf(const std::string& frame, const ValueMap& cap) {
    engine::ui::Scale9Sprite* panel =
        frame.empty() ? nullptr
                      : engine::ui::Scale9Sprite::createWithSpriteFrameName(frame, capInsets(cap));
    return panel != nullptr ? panel : engine::ui::Scale9Sprite::create();
}

// The skeleton for the input device: a TV remote's or a game controller's
// variant when the tip has one.
std::string animationFileOf(const ValueMap& tip) {
    const GVFocusController* focus = GVFocusController::getInstance();
    // A variant counts only if the tip has its key. A tip with nothing but "animation_file" falls
    // through both tests and plays that file on every device.
    if (focus->isOnlySiriRemoteConnected() && tip.count("animation_file_siri_remote") != 0) {
        return valueAt(tip, "animation_file_siri_remote").asString();
    }
    if (focus->isGameControllerConnected() && tip.count("animation_file_game_controller") != 0) {
        return valueAt(tip, "animation_file_game_controller").asString();
    }
    return valueAt(tip, "animation_file").asString();
}

}  // namespace

NotificationTooltipTips* NotificationTooltipTips::create(const std::string& tipKey) {
    auto* popup = new (std::nothrow) NotificationTooltipTips();
    if (popup != nullptr && popup->initWithKey(tipKey)) {
        popup->autorelease();
        return popup;
    }
    // The base init is the one step that can fail, and it comes before the stage is paused or a
    // focus view is pushed, so there is nothing else to undo here.
    delete popup;
    return nullptr;
}

bool NotificationTooltipTips::initWithKey(const std::string& key) {
    if (!GVUIMapMenu::init()) return false;
    notification_art::load();
    closing = false;
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    setPosition(window.width * 0.5f, window.height * 0.5f);

    // The record is copied into the member, and the later lookups read this copy. An unknown key
    // leaves it empty, and the building goes on regardless.
    tipData_ = mapAt(mapAt(GameSettings::getInstance()->tooltipSettings, key), "notification");
    if (tipData_.empty()) engine::log("Tip pop-up: no tip record for \"%s\"", key.c_str());

    const ValueMap& box = mapAt(tipData_, "container");
    container_ = panelOf(valueAt(box, "image").asString(), mapAt(box, "cap"));
    const engine::Size size(valueAt(box, "width").asFloat(), valueAt(box, "height").asFloat());
    container_->setContentSize(size);
    // Lets the panel's opacity, which show() sets to 0, carry over to its children.
    container_->setCascadeOpacityEnabled(true);
    addChild(container_);

    const ValueMap& close = mapAt(tipData_, "close_position");
    // "close_position" is an inset from the panel's right and top edges: with a panel 400 wide and
    // an x of 30, the button lands at x 370.
    closeButton_ = GVUtils::createButtonAt(
        "asst_close_btn.png", "asst_close_btn.png", "asst_close_btn.png",
        [this](engine::Ref* sender, int type) { onCloseTouch(sender, type); }, "", 0, false,
        size.width - valueAt(close, "x").asFloat(), size.height - valueAt(close, "y").asFloat());
    if (closeButton_ != nullptr) container_->addChild(closeButton_);

    animation_ = GVGameObject::create();
    if (animation_ != nullptr) {
        animationFile_ = animationFileOf(tipData_);
        // Has to come before the attachments are read, since addAttachment() gives up when the
        // animation has no skeleton.
        animation_->initExoSkeleton(animationFile_);
        const ValueMap& at = mapAt(tipData_, "animation_position");
        animation_->setPosition(valueAt(at, "x").asFloat(), valueAt(at, "y").asFloat());
        container_->addChild(animation_);
        const Value& attachs = valueAt(tipData_, "attachs");
        if (attachs.getType() == Value::Type::VECTOR) {
            for (const Value& entry : attachs.asValueVector()) {
                if (entry.getType() == Value::Type::MAP) addAttachment(entry.asValueMap());
            }
        }
    }

    pauseStage();
    cover_ = QMCoverLayer::create(this);
    if (cover_ != nullptr) {
        // Takes back the half-window offset of the pop-up's own position, so the cover starts at
        // the window's corner; z order -1 puts it behind the panel.
        cover_->setPosition(-window.width * 0.5f, -window.height * 0.5f);
        addChild(cover_, -1);
    }
    show();
    // hide() takes this view out again with the same node and button.
    GVFocusController::getInstance()->pushViewWithContext("notification", this, closeButton_, true);
    return true;
}

// Hangs one text, with an optional frame behind it, on a named attach point of the skeleton. An
// entry without "ap_name" is dropped, as is one whose point can't be made.
void NotificationTooltipTips::addAttachment(const ValueMap& entry) {
    GVExoSkeletonNode* skeleton = animation_->getExoSkeleton();
    const std::string pointName = valueAt(entry, "ap_name").asString();
    if (skeleton == nullptr || pointName.empty()) return;
    // A missing "visible_by_default" means visible.
    const bool visible =
        entry.count("visible_by_default") != 0 ? valueAt(entry, "visible_by_default").asBool() : true;
    GVExoSkeletonAttachPoint* point =
        GVExoSkeletonAttachPoint::create(skeleton, pointName, visible, true);
    if (point == nullptr) return;

    const ValueMap& text = mapAt(entry, "text_config");
    const ValueMap& box = mapAt(text, "size");
    const engine::Size dimensions(valueAt(box, "width").asFloat(), valueAt(box, "height").asFloat());
    engine::Label* label = engine::Label::createWithTTF(
        GVUtils::getLocalizedString(valueAt(text, "text").asString()),
        GVUtils::getFontPath(valueAt(text, "font").asString()), valueAt(text, "font_size").asFloat(),
        dimensions, engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    // The empty label stands in when the font can't be loaded, so the set-up below still has a
    // node to work on.
    if (label == nullptr) label = engine::Label::create();
    // A translation too long for the configured box is drawn smaller instead of spilling over.
    label->setOverflow(engine::Label::Overflow::SHRINK);
    label->setColor(GVUtils::colorFromValueMap(mapAt(text, "font_color")));
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));

    if (entry.count("fixed_frame") != 0) {
        engine::ui::Scale9Sprite* frame =
            panelOf(valueAt(entry, "fixed_frame").asString(), mapAt(entry, "cap"));
        frame->setCascadeOpacityEnabled(true);
        // The frame takes its size from the label, which is why the label is made first although
        // it is added to the point second, to be drawn on top.
        frame->setContentSize(label->getContentSize());
        point->addChild(frame);
        attachedNodes_.push_back(frame);
    }
    point->addChild(label);
    if (text.count("position") != 0) {
        const ValueMap& at = mapAt(text, "position");
        label->setPosition(valueAt(at, "x").asFloat(), valueAt(at, "y").asFloat());
    } else {
        // Without a "position" the label is moved down by one unit, for instance from y 0 to -1.
        label->setPositionY(label->getPositionY() - 1.0f);
    }
    skeleton->addChild(point, valueAt(entry, "z").asInt());
    point->setName(valueAt(entry, "id").asString());
    attachedNodes_.push_back(label);
}

// Sets the starting look and runs the entrance. The panel starts transparent and slightly narrow,
// at 0.946 of its width, before popIn() takes over.
void NotificationTooltipTips::show() {
    container_->setOpacity(0);
    container_->setScaleX(0.946f);
    popIn(container_);
    // The animation and the attached nodes wait 0.066 s and then fade for 0.12 s, so they are
    // fully in at 0.186 s, well before the loop starts.
    auto fadeIn = [](engine::Node* node) {
        node->setOpacity(0);
        node->runAction(engine::Sequence::create(engine::DelayTime::create(0.066f),
                                                 GVFadeIn::create(0.12f)));
    };
    if (animation_ != nullptr) fadeIn(animation_);
    for (engine::Node* node : attachedNodes_) fadeIn(node);
    if (cover_ != nullptr) {
        cover_->setOpacity(0);
        // Stops at 180 of 255, which leaves the paused stage dimly visible.
        cover_->runAction(engine::FadeTo::create(0.33f, 180));
    }
    // Runs on the pop-up itself, so that stopAllActions() in hide() cancels a loop start that is
    // still pending.
    runAction(engine::Sequence::create(engine::DelayTime::create(1.0f),
                                       engine::CallFunc::create([this] { startLoop(); })));
}

void NotificationTooltipTips::startLoop() {
    if (animation_ == nullptr) return;
    animation_->setVisible(true);
    engine::Action* loop = animation_->createAnimateAction("loop");
    // RepeatForever needs an interval action. If "loop" yields nothing or another kind of action,
    // the cast gives null and the animation stays still.
    if (auto* interval = dynamic_cast<engine::ActionInterval*>(loop)) {
        animation_->runAction(engine::RepeatForever::create(interval));
    }
}

void NotificationTooltipTips::hide() {
    // Leaves at once if the base class refuses to start hiding, so the steps below don't run for
    // that call.
    if (!startHiding()) return;
    if (GVStage* scene = GVStage::current()) {
        // The stage's slot is cleared only while it still holds this pop-up; another notification
        // that has taken it stays.
        if (scene->getNotification() == this) scene->setNotification(nullptr);
    }
    popOut(container_);
    auto fadeOut = [](engine::Node* node) {
        // Ends the endless loop or an unfinished fade-in, which would otherwise go on alongside
        // the fade-out.
        node->stopAllActions();
        node->runAction(engine::Sequence::create(engine::ScaleTo::create(0.033f, 1.058f),
                                                 GVFadeOut::create(0.066f)));
    };
    if (animation_ != nullptr) fadeOut(animation_);
    for (engine::Node* node : attachedNodes_) fadeOut(node);
    if (cover_ != nullptr) {
        cover_->runAction(engine::FadeOut::create(0.066f));
        cover_->runAction(engine::FadeOut::create(0.1f));
    }
    // Mended: the tooltip takes out its own view, not the top one, so a screen that came over it keeps the focus.
    GVFocusController::getInstance()->removeView(this, closeButton_, true);
    // Must come before the delayed close() is queued, or it would cancel that too. It stops the
    // actions of this node, not those just started on its children.
    stopAllActions();
    // The fades started above on the animation, the texts and the cover end within 0.1 s, so they
    // are done when close() runs at 0.2 s.
    runAction(engine::Sequence::create(engine::DelayTime::create(0.2f),
                                       engine::CallFunc::create([this] { close(); })));
}

void NotificationTooltipTips::onCoverTouch(engine::Touch* touch) {
    if (closing || touch == nullptr) return;
    // The touch is measured in the panel's own space, edges included: on a panel of 300 by 200, a
    // tap at (300, 200) keeps the tip open and one at (301, 50) hides it.
    const engine::Vec2 at = container_->convertToNodeSpace(touch->getLocation());
    const engine::Size size = container_->getContentSize();
    if (at.x >= 0.0f && at.y >= 0.0f && at.x <= size.width && at.y <= size.height) return;
    hide();
}

void NotificationTooltipTips::onCloseTouch(engine::Ref* sender, int type) {
    handleCloseTouch(dynamic_cast<engine::Node*>(sender), type);
}
