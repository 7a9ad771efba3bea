/*
 * Builds the new-card badge, an animated body with a caption, and switches it on and off by
 * opacity. init leaves both transparent; show schedules a delayed fade of the two together, and
 * hide cancels it and clears them. No separate flag exists: isShown reads the body's opacity, so
 * it stays false during the delay after show and turns true once the fade has begun.
 */
#include "game/screens/MapNewCardNotification.h"

#include <climits>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInterval.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/Sprite.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/text/Label.h"
#include "game/core/GVExoSkeletonAttachPointLabel.h"
#include "game/save/GameSave.h"
#include "game/screens/GVAnimatedSkeleton.h"
#include "game/uikit/GVExoSkeletonNode.h"
#include "game/uikit/GVUtils.h"

namespace {

constexpr int kEnglish = 1;
constexpr int kArabic = 14;
constexpr float kShowDelay = 0.5f;
constexpr float kFadeDuration = 0.3f;

}  // namespace

MapNewCardNotification* MapNewCardNotification::create(bool isHero) {
    return engine::initAndAutorelease(new MapNewCardNotification(),
                                      [&](MapNewCardNotification* note) { return note->init(isHero); });
}

const char* MapNewCardNotification::captionKey(bool isHero, int language) {
    // Only codes 0 and 1 tell a hero from a card; for the others `isHero` is ignored. So (true, 0)
    // gives "MAP_NEW_HERO" and (true, 14) gives "CARD_NEW".
    if (language != kEnglish && language != 0) return "CARD_NEW";
    return isHero ? "MAP_NEW_HERO" : "MAP_NEW_CARD";
}

bool MapNewCardNotification::init(bool isHero) {
    if (!engine::Node::init()) return false;
    body_ = GVAnimatedSkeleton::create(kSkeleton);
    if (body_ == nullptr) return false;
    addChild(body_);
    if (engine::Sprite* glow = engine::Sprite::createWithSpriteFrameName("asst_map_new_card_fx_up.png")) {
        body_->addChild(glow, -1);
    }
    runAction(engine::RepeatForever::create(body_->createAnimateAction("run")));
    setCascadeOpacityEnabled(true);
    const int language = GameSave::getInstance()->getLanguage();
    const std::string caption = GVUtils::getLocalizedString(captionKey(isHero, language));
    const std::string font = GVUtils::getFontPath("Freeroad Bold.ttf");
    const int fontSize = language == kArabic ? 20 : 18;
    // The caption rides the badge's "newcard" point as the badge bobs, with
    // the pose's opacity and scale; a body without its skeleton keeps the
    // caption at its centre.
    if (GVExoSkeletonNode* skeleton = body_->getSkeleton()) {
        if (auto* point = GVExoSkeletonAttachPointLabel::create(
                caption, engine::Color3B::BLACK, font, fontSize, skeleton, kCaptionPoint,
                engine::Size(120, 0), 0, engine::Vec2(0.5f, 0.5f))) {
            skeleton->addChild(point, INT_MAX);
            // The attach-point node made the label; the pointer is kept here so that show and hide
            // can fade it without knowing which branch built it.
            label_ = point->getLabel();
        }
    } else {
        label_ = GVUtils::createLabelWithDimensions(caption, font, fontSize, engine::Color3B::BLACK,
                                                    engine::Size(120, 0), 1, 1, 0, 0, 0.5f, 0.5f);
        if (label_ != nullptr) addChild(label_, INT_MAX);
    }
    // The label gets its own opacity in both branches, so it has to be cleared and faded alongside
    // the body.
    if (label_ != nullptr) label_->setOpacity(0);
    body_->setOpacity(0);
    setScale(0.8f);
    return true;
}

// Any opacity above zero counts, so a badge halfway through its fade is already shown. init fails
// without a body, so the pointer is set on a created badge.
bool MapNewCardNotification::isShown() const { return body_->getOpacity() > 0; }

void MapNewCardNotification::show() {
    if (isShown()) return;
    // The fades act on the body and the label but run on this node, so the single stopAllActions
    // in hide reaches them.
    engine::FiniteTimeAction* fade = engine::TargetedAction::create(body_, engine::FadeIn::create(kFadeDuration));
    if (label_ != nullptr) {
        fade = engine::Spawn::create(fade, engine::TargetedAction::create(label_, engine::FadeIn::create(kFadeDuration)),
                                     nullptr);
    }
    runAction(engine::Sequence::create(engine::DelayTime::create(kShowDelay), fade, nullptr));
}

void MapNewCardNotification::hide() {
    // Stopping comes before the visibility test: during the 0.5 s delay the body is still
    // transparent, and returning first would let the pending fade bring the badge up after hide.
    stopAllActions();
    if (!isShown()) return;
    body_->setOpacity(0);
    if (label_ != nullptr) label_->setOpacity(0);
}
