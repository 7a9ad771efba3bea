/*
 * Plays completed quests as toasts, one after another. `showQuestCompleted` packs a whole toast
 * into one action and queues it; the action fills in the texts when its turn comes, animates the
 * parts and ends in `finishToast`, which starts the next or resets the queue. The actions run on
 * the banner but act on its background, burst and content. `isShowing_` and `queueIndex_` tie the
 * two ends together: a new toast is started directly only when none is showing.
 */
#include "game/hud/UIGameAchivements.h"

#include <new>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Director.h"
#include "engine/text/Label.h"
#include "game/hud/NotificationArt.h"
#include "game/save/GameSave.h"
#include "game/sound/GVGameSoundEngine.h"
#include "game/uikit/GVUtils.h"

namespace {

constexpr float kShift = 40.0f;
constexpr float kShiftDuration = 0.12f;

// The object's body action, or an empty wait when it has no such animation.
engine::FiniteTimeAction* animationOf(GVGameObject* object, const std::string& name) {
    // The cast also turns a null result into null, so both cases fall through to the wait and the
    // callers get an action they can wrap.
    if (auto* action = dynamic_cast<engine::FiniteTimeAction*>(object->createAnimateAction(name))) {
        return action;
    }
    return engine::DelayTime::create(0.0f);
}

void replaceFirst(std::string& text, const std::string& placeholder, const std::string& value) {
    // Replaces the first match only, and leaves a text without the placeholder as it is.
    const size_t at = text.find(placeholder);
    if (at != std::string::npos) text.replace(at, placeholder.size(), value);
}

}  // namespace

UIGameAchivements* UIGameAchivements::create() {
    auto* banner = new (std::nothrow) UIGameAchivements();
    if (banner != nullptr && banner->init()) {
        banner->autorelease();
        return banner;
    }
    // Deleting null does nothing, so this exit serves a failed allocation as well as a failed
    // `init`.
    delete banner;
    return nullptr;
}

UIGameAchivements::~UIGameAchivements() = default;

bool UIGameAchivements::init() {
    if (!GVGameObject::init()) return false;
    notification_art::load();
    setName(kNodeName);
    uiScale_ = GVUtils::getWideScreenScale();
    setScale(uiScale_);
    const bool arabic = GameSave::getInstance()->getLanguage() == GVUtils::kLanguageArabic;
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    const float top = GVUtils::getAnchoredPosition(GVUtils::kAnchorTop, 0.0f, 58.0f).y;
    // The background sits inside this scaled node, so the top and the sideways offset are divided
    // by the scale to keep their size on screen. With a scale of 0.8 and a top of 560, y becomes
    // 700, and 700 * 0.8 is 560 again. The offset goes right below scale 1 and left otherwise.
    homePosition_ = engine::Vec2(window.width * 0.5f + (uiScale_ < 1.0f ? 45.0f : -50.0f) / uiScale_,
                                 top / uiScale_);

    background_ = GVGameObject::create();
    background_->initExoSkeleton("topachievementBG");
    if (background_->hasAnimation("run")) background_->showAnimationFrame("run", 19);
    background_->setPosition(homePosition_);
    addChild(background_);

    content_ = engine::Sprite::create();
    // Title, text and icon are children of this one sprite, so a single fade on it shows or hides
    // them together.
    content_->setOpacity(0);
    content_->setCascadeOpacityEnabled(true);
    background_->addChild(content_);

    const std::string font = GVUtils::getFontPath("Freeroad Bold.ttf");
    // Arabic gets a smaller font in a taller box, 16 in 30 points against 18 in 20; a title that
    // is still too long is shrunk to fit.
    titleLabel_ = GVUtils::createLabel(" ", font, arabic ? 16 : 18, engine::Color3B(0, 0, 0),
                                       engine::Size(226.0f, arabic ? 30.0f : 20.0f), -15.0f,
                                       arabic ? 12.0f : 18.0f, 0.0f, 0.0f);
    if (titleLabel_ != nullptr) {
        titleLabel_->setOverflow(engine::Label::Overflow::SHRINK);
        titleLabel_->setAlignment(titleLabel_->getHorizontalAlignment(),
                                  engine::TextVAlignment::CENTER);
        content_->addChild(titleLabel_, 1);
    }
    textLabel_ = GVUtils::createLabel(" ", font, 14, engine::Color3B(255, 255, 255),
                                      engine::Size(230.0f, 50.0f), -10.0f, 11.0f, 0.0f, 1.0f);
    if (textLabel_ != nullptr) {
        textLabel_->setLineSpacing(arabic ? GVUtils::getArabicLabelOffset(textLabel_) : 3.0f);
        textLabel_->setOverflow(arabic ? engine::Label::Overflow::SHRINK : engine::Label::Overflow::NONE);
        content_->addChild(textLabel_);
    }
    questIcon_ = engine::Sprite::createWithSpriteFrameName("quest_icon_0001.png");
    // An empty sprite keeps `questIcon_` usable, since `fill` sets its frame without a null test.
    if (questIcon_ == nullptr) questIcon_ = engine::Sprite::create();
    questIcon_->setPosition(-54.0f, 1.0f);
    questIcon_->setScale(0.8f);
    content_->addChild(questIcon_);

    burst_ = GVGameObject::create();
    burst_->initExoSkeleton("topachievement");
    if (burst_->hasAnimation("run")) burst_->showAnimationFrame("run", 23);
    background_->addChild(burst_);
    burst_->setVisible(false);
    // Both stay hidden until `fill` opens the first toast.
    background_->setVisible(false);
    isShowing_ = false;
    queueIndex_ = 0;
    return true;
}

std::string UIGameAchivements::fillDescription(const std::string& format, const std::string& name,
                                               int count) {
    // Filled as text, never as a format: a translation with another
    // placeholder or a stray "%" cannot read past the two values.
    std::string text = format;
    // The count goes in first, so a "%d" inside the name is not touched. "Defeat %d %s" with 50
    // and "ORCS" becomes "Defeat 50 ORCS".
    replaceFirst(text, "%d", std::to_string(count));
    replaceFirst(text, "%s", name);
    return text;
}

void UIGameAchivements::showQuestCompleted(const Quest& quest) {
    if (!quest.active) return;
    // The quest is copied into the action, which may wait long after the caller's own is gone.
    // `fill` is a step of the toast rather than a direct call, so a waiting toast does not
    // overwrite the one on screen. The content takes 0.5 + 0.1 + 3.1 + 0.6 = 4.3 s; the spawn
    // lasts as long as its longest part, and the closing wait adds 0.5 s.
    engine::Action* toast = engine::Sequence::create(
        engine::CallFunc::create([this, quest] { fill(quest); }),
        engine::Spawn::create(
            engine::TargetedAction::create(background_, animationOf(background_, "run")),
            engine::TargetedAction::create(burst_, animationOf(burst_, "run")),
            engine::TargetedAction::create(
                content_, engine::Sequence::create(engine::DelayTime::create(0.5f),
                                                   engine::FadeIn::create(0.1f),
                                                   engine::DelayTime::create(3.1f),
                                                   engine::FadeOut::create(0.6f)))),
        engine::DelayTime::create(0.5f), engine::CallFunc::create([this] { finishToast(); }));
    // The list keeps the autoreleased action alive until its turn.
    toastQueue_.push_back(toast);
    // While a toast shows, queueing is enough: `finishToast` picks up the new one.
    if (isShowing_) return;
    isShowing_ = true;
    stopAllActions();
    runAction(toastQueue_[queueIndex_]);
}

void UIGameAchivements::fill(const Quest& quest) {
    background_->setVisible(true);
    burst_->setVisible(true);
    const std::string name = GVUtils::upperCaseAccentedLetters(
        GVUtils::toUpperCase(GVUtils::getLocalizedString(quest.unitNameKey)));
    if (titleLabel_ != nullptr) titleLabel_->setString(GVUtils::getLocalizedString(quest.titleKey));
    if (textLabel_ != nullptr) {
        textLabel_->setString(
            fillDescription(GVUtils::getLocalizedString(quest.descriptionKey), name, quest.target));
    }
    // An unknown frame name leaves the icon as it was.
    if (engine::SpriteFrame* frame =
            engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(quest.icon + ".png")) {
        questIcon_->setSpriteFrame(frame);
    }
    GVGameSoundEngine::getInstance()->playSound("vl_sfx_achivement_completed");
}

void UIGameAchivements::finishToast() {
    // The index moves on while finished toasts stay in the list, so `getQueueSize` counts them
    // too. With three toasts it goes from 0 to 3; 3 is past the end, so the index returns to 0 and
    // the list is emptied. A toast added before that point is still played.
    ++queueIndex_;
    background_->setVisible(false);
    burst_->setVisible(false);
    if (queueIndex_ < static_cast<int>(toastQueue_.size())) {
        runAction(toastQueue_[queueIndex_]);
        return;
    }
    isShowing_ = false;
    queueIndex_ = 0;
    // The finished action is still running this call: the action manager
    // holds it until its step is over, so the queue can let it go now.
    toastQueue_.clear();
}

void UIGameAchivements::shiftDown() {
    // Ends only an earlier shift. The toast's animation of the background belongs to the banner's
    // action and plays on.
    background_->stopAllActions();
    // The target is counted from the home position, not the current one, so repeated calls do not
    // add up: from a home y of 700 it is 660 each time.
    background_->runAction(
        engine::MoveTo::create(kShiftDuration, homePosition_ + engine::Vec2(0.0f, -kShift)));
}

void UIGameAchivements::shiftBack() {
    background_->stopAllActions();
    // Returns to the exact home position even when the shift down was cut off halfway.
    background_->runAction(engine::MoveTo::create(kShiftDuration, homePosition_));
}
