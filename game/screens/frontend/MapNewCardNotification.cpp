/*
 * Shows and hides a captioned skeletal badge by driving two opacities together: the skeleton's
 * opacity factor, which also answers whether the badge is shown, and the caption label's own
 * opacity. Init picks the caption from the save's language, hangs it on a point of the skeleton
 * and leaves both at zero. show() then fades them in with one sequence run on the badge, and
 * hide() drops both to zero at once.
 */
#include "game/screens/frontend/MapNewCardNotification.h"

#include <climits>
#include <string>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInterval.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/text/Label.h"
#include "game/core/GVExoSkeletonAttachPointLabel.h"
#include "game/save/GameSave.h"
#include "game/uikit/GVExoSkeletonNode.h"
#include "game/uikit/GVFadeActions.h"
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
    // Languages other than 1 and 0 share one caption, so isHero matters just for those two:
    // language 14 gives CARD_NEW for a hero as well.
    if (language != kEnglish && language != 0) return "CARD_NEW";
    return isHero ? "MAP_NEW_HERO" : "MAP_NEW_CARD";
}

bool MapNewCardNotification::init(bool isHero) {
    if (!GVGameObject::init()) return false;
    setSpriteFrame("asst_map_new_card_fx_up.png");
    initExoSkeleton(kSkeleton);
    if (engine::Action* run = createAnimateAction("run")) {
        runAction(engine::RepeatForever::create(static_cast<engine::ActionInterval*>(run)));
    }
    setCascadeOpacityEnabled(true);
    const int language = GameSave::getInstance()->getLanguage();
    const std::string caption = GVUtils::localize(captionKey(isHero, language), "");
    const std::string font = GVUtils::getFontPath("Freeroad Bold.ttf");
    const int fontSize = language == kArabic ? 20 : 18;
    label = GVExoSkeletonAttachPointLabel::create(caption, engine::Color3B::BLACK, font, fontSize,
                                                  getExoSkeleton(), kCaptionPoint, engine::Size(120, 0),
                                                  0, engine::Vec2(0.5f, 0.5f));
    if (label != nullptr) addChild(label, INT_MAX);
    if (engine::Label* text = getLabel()) text->setOpacity(0);
    setBodyAlpha(0);
    setScale(0.8f);
    return true;
}

engine::Label* MapNewCardNotification::getLabel() const {
    return label != nullptr ? label->getLabel() : nullptr;
}

float MapNewCardNotification::bodyAlpha() const {
    if (GVExoSkeletonNode* body = getExoSkeleton()) return body->getOpacityFactor();
    return float(getOpacity()) / 255.0f;
}

void MapNewCardNotification::setBodyAlpha(float alpha) {
    if (GVExoSkeletonNode* body = getExoSkeleton()) {
        body->setOpacityFactor(alpha);
    } else {
        // The cast drops the fraction, so 0.5 becomes 127; alpha must stay within 0 to 1 to fit
        // the byte.
        setOpacity(uint8_t(alpha * 255.0f));
    }
}

bool MapNewCardNotification::isShown() const { return bodyAlpha() > 0; }

void MapNewCardNotification::show() {
    if (isShown()) return;
    engine::FiniteTimeAction* fade = GVFadeIn::create(kFadeDuration);
    if (engine::Label* text = getLabel()) {
        // The sequence runs on the badge, so the caption's fade is wrapped to act on the label.
        // Both fades start together after the delay.
        fade = engine::Spawn::create(fade, engine::TargetedAction::create(text, engine::FadeIn::create(kFadeDuration)),
                                     nullptr);
    }
    runAction(engine::Sequence::create(engine::DelayTime::create(kShowDelay), fade, nullptr));
}

void MapNewCardNotification::hide() {
    // Comes before the visibility test: during the delay in show() the alpha is still 0, and
    // returning first would let the badge fade in after it was told to hide.
    stopAllActions();
    if (!isShown()) return;
    setBodyAlpha(0);
    if (engine::Label* text = getLabel()) text->setOpacity(0);
}
