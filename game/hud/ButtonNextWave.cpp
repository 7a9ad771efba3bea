/*
 * Runs the button that calls the next wave: one tap arms it, the next launches. While something is
 * left to build or a power-up is affordable, an extra tap is first spent on warnings. show and
 * hide slide the button in and out, and reset restores its look and disarms it. The flags armed_,
 * warned_, showing_ and hiding_ carry the state between taps and animations; the widget is
 * switched on only when show's slide has ended.
 */
#include "game/hud/ButtonNextWave.h"

#include <algorithm>
#include <string>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionEase.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/Sprite.h"
#include "engine/platform/Device.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/text/Label.h"
#include "engine/ui/Widget.h"
#include "game/core/GVStage.h"
#include "game/hud/GVLayerGUI.h"
#include "game/meta/GameTutorial.h"
#include "game/powers/GVPowerCard.h"
#include "game/powers/GVPowerController.h"
#include "game/sound/GVGameSoundEngine.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/focus/GVFocus.h"
#include "game/uikit/focus/GVFocusController.h"

namespace {

// How far below its shown position the button waits before show and after hide.
constexpr float kOffScreenDrop = 150.0f;
// The call bubble slides 16 left from here, to x -35, and hide brings it back.
const engine::Vec2 kBubbleRest(-19.0f, 11.0f);
const engine::Vec2 kWarningBubbleRest(-6.0f, 34.0f);
// A warning bubble is put here before its slide, which ends 16 to the left, at x 10.
const engine::Vec2 kWarningBubbleStart(26.0f, 34.0f);
// One warning stands just above the button, the second above the first.
const engine::Vec2 kLowerIcon(0.0f, 62.0f);
const engine::Vec2 kUpperIcon(0.0f, 105.0f);
constexpr float kBubbleSlide = 16.0f;
constexpr float kBubbleTime = 0.167f;
constexpr float kVibration = 0.2f;
const engine::Rect kBubbleInsets(15.0f, 5.0f, 5.0f, 5.0f);

// Does not create the sound engine: without one the tap is simply silent.
void playSound(const char* name) {
    if (GVGameSoundEngine* sound = GVGameSoundEngine::getInstanceIfCreated()) {
        sound->playSound(name);
    }
}

bool lessonRuns(GVStage* scene) {
    return scene != nullptr && scene->isTutorial() && GameTutorial::getInstance()->isActive();
}

GVPowerController* handOf(GVStage* scene) {
    if (scene == nullptr || scene->getLayerGUI() == nullptr) return nullptr;
    return scene->getLayerGUI()->getPowerController();
}

// The scene must not be null here, unlike in the helpers above; both callers test it first.
bool isTacticsOnly(GVStage* scene) {
    const std::string mode = scene->getChallengeMode();
    return mode == "only_tactics" || mode == "one_tactic";
}

// Taps count only in a build phase, after the booster show and while no
// card is being dragged.
bool acceptsTaps(GVStage* scene) {
    // Without a stage there is no phase to wait for, so taps count.
    if (scene == nullptr) return true;
    if (!scene->isPreWave() || scene->hasStageBooster()) return false;
    GVPowerController* hand = handOf(scene);
    return hand == nullptr || !hand->isAnyCardDragging();
}

// Whether the player has nothing left to build before the wave.
bool isBuildDone(GVStage* scene) {
    if (scene == nullptr) return true;
    if (scene->isTowerCardPlayed() || isTacticsOnly(scene)) return true;
    GVFocusController* focus = GVFocusController::getInstance();
    // On stage 1 a player using a remote or a controller is not held back for unplayed cards.
    if (scene->getStageIndex() == 1 &&
        (focus->isOnlySiriRemoteConnected() || focus->isGameControllerConnected())) {
        return true;
    }
    GVPowerController* hand = handOf(scene);
    if (hand && hand->hasPlaceableTowerCard()) return false;
    // No tower card has been played at this point, so in these two modes the build still counts as
    // open even when the hand holds no placeable tower card.
    const std::string mode = scene->getChallengeMode();
    return mode != "one_tower" && mode != "one_of_both";
}

engine::Label* makeLabel(const char* key, const engine::Color3B& color, float x) {
    return GVUtils::createLabel(GVUtils::localize(key),
                                GVUtils::getFontPath("Freeroad Bold Italic.ttf"), 16, color,
                                engine::Size::ZERO, x, 8.0f, 0.0f, 0.5f);
}

// A bubble at least as wide as its label and its margins.
engine::ui::Scale9Sprite* makeBubble(const char* frame, engine::Label* label) {
    engine::ui::Scale9Sprite* bubble =
        engine::ui::Scale9Sprite::createWithSpriteFrameName(frame, kBubbleInsets);
    // A missing frame gives a plain bubble instead of null, since the callers use the result
    // unchecked.
    if (bubble == nullptr) bubble = engine::ui::Scale9Sprite::create();
    const engine::Size own = bubble->getContentSize();
    // With a frame 50 wide, a label of 60 gives 82, while a label of 20 needs only 42 and keeps
    // the 50.
    const float width = label ? std::max(own.width, label->getContentSize().width + 22.0f) : own.width;
    bubble->setContentSize(engine::Size(width, own.height));
    // Anchored at the middle of its right edge, so a longer text grows to the left and the right
    // edge stays put.
    bubble->setAnchorPoint(engine::Vec2(1.0f, 0.5f));
    bubble->setCascadeOpacityEnabled(true);
    if (label) bubble->addChild(label);
    return bubble;
}

}  // namespace

ButtonNextWave* ButtonNextWave::create() {
    return engine::initAndAutorelease(new ButtonNextWave(),
                                      [](ButtonNextWave* button) { return button->init(); });
}

bool ButtonNextWave::init() {
    if (!GVGameObject::init()) return false;
    animationKind = KindFrames;
    engine::Vec2 shown = GVUtils::getAnchoredPosition(
        GVUtils::kAnchorRight | GVUtils::kAnchorBottom, 54.0f, 50.0f);
    if (GVUtils::isNotchedScreen()) shown.x += 25.0f;
    shownPosition_ = shown;
    // The button starts below its place with the widget off; show brings it up and switches it on.
    setPosition(shown.x, shown.y - kOffScreenDrop);

    button_ = GVUtils::createButtonAt(
        "next_wave_button_0001.png", "next_wave_button_0002.png", "next_wave_button_0001.png",
        [this](engine::Ref* sender, int type) { touch(sender, type); },
        "next_wave_button_0005.png", 0, false, 0.0f, 0.0f);
    if (button_) {
        addChild(button_);
        // Losing focus disarms the button, so the arming tap does not survive a move to another
        // control.
        button_->setOnFocusChanged([this](GVFocus*, bool gained) {
            if (!gained) reset(false);
        });
        setWidgetActive(false);
    }

    callLabel_ = makeLabel("UI_INGAME_CALL_NEXT_WAVE", engine::Color3B::BLACK, 12.0f);
    callBubble_ = makeBubble("next_wave_label_0001.png", callLabel_);
    callBubble_->setPosition(kBubbleRest);
    // Transparent rather than invisible, because the bubble is brought in by a fade.
    callBubble_->setOpacity(0);
    addChild(callBubble_, -1);

    noBuildIcon_ = makeWarning("Built_icons_confirm_0001.png", "UI_INGAME_NO_BUILD_ALERT",
                               kLowerIcon, &noBuildBubble_, &noBuildLabel_, nullptr);
    // The build warning has to be made first: its bubble is passed here to give both bubbles one
    // size.
    noSkillsIcon_ = makeWarning("Built_icons_confirm_0002.png", "UI_INGAME_NO_SKILLS_ALERT",
                                kUpperIcon, &noSkillsBubble_, &noSkillsLabel_, noBuildBubble_);
    return true;
}

engine::Sprite* ButtonNextWave::makeWarning(const char* icon, const char* text,
                                            const engine::Vec2& at,
                                            engine::ui::Scale9Sprite** bubble,
                                            engine::Label** label,
                                            const engine::ui::Scale9Sprite* sizeLike) {
    *label = makeLabel(text, engine::Color3B::WHITE, 10.0f);
    *bubble = makeBubble("next_wave_label_0002.png", *label);
    // Overrides the width that makeBubble fitted to this label.
    if (sizeLike != nullptr) (*bubble)->setContentSize(sizeLike->getContentSize());
    (*bubble)->setPosition(kWarningBubbleRest);
    engine::Sprite* sprite = engine::Sprite::create();
    sprite->setSpriteFrame(icon);
    sprite->setPosition(at);
    // The bubble is a child of the icon, so fading the icon fades bubble and text too; the
    // bubble's own actions only have to move it.
    sprite->setCascadeOpacityEnabled(true);
    sprite->setOpacity(0);
    sprite->addChild(*bubble, -1);
    addChild(sprite);
    return sprite;
}

engine::Node* ButtonNextWave::getCallBubble() const { return callBubble_; }

// Touch and focus are switched together, so a remote or controller cannot reach the button while
// touches are off.
void ButtonNextWave::setWidgetActive(bool active) {
    if (button_ == nullptr) return;
    button_->setEnabled(active);
    button_->GVFocus::setFocusEnabled(active);
}

void ButtonNextWave::setImages(const char* normal, const char* pressed) {
    if (button_ == nullptr) return;
    button_->loadTextures(normal, pressed, "", engine::ui::Button::TextureSource::SPRITE_FRAME);
}

void ButtonNextWave::touch(engine::Ref* /*sender*/, int type) {
    GVStage* scene = GVStage::current();
    // The tutorial's hint on the button steps aside while a finger is on it.
    GameTutorial* tutorial = GameTutorial::getInstance();
    const bool lesson = lessonRuns(scene);
    using TouchType = engine::ui::Widget::TouchEventType;
    if (lesson && type == static_cast<int>(TouchType::BEGAN)) tutorial->onNextWavePressed(true);
    if (lesson && type == static_cast<int>(TouchType::CANCELED)) tutorial->onNextWavePressed(false);
    // Only a finished tap acts on the button; the other touch events just reset the wave flags.
    if (type != static_cast<int>(TouchType::ENDED)) {
        if (scene) scene->resetWaveFlags();
        return;
    }
    if (lesson) tutorial->onNextWavePressed(false);
    if (!touchEnabled_ || !acceptsTaps(scene)) return;
    if (armed_) {
        // The second tap calls the wave; the button keeps its look while it
        // slides out with the wave's start.
        warned_ = false;
        // Cleared with the launch, so the warnings can appear once more before the following wave.
        if (button_) {
            setWidgetActive(false);
            button_->setBright(true);
        }
        if (scene) {
            scene->launchNextWave();
            scene->dismissWaveFlags();
            if (GVPowerController* hand = handOf(scene)) {
                // The cast gives null for a missing hero card or one that takes no focus, and
                // focus then stays where it is.
                if (auto* hero = dynamic_cast<GVFocus*>(hand->getHeroCard())) hero->focus();
            }
        }
    } else {
        firstTap(scene);
    }
    if (scene) scene->resetWaveFlags();
}

// Arms the button, or only warns when something is undone and no warning has been given since the
// last launch. For example, with an affordable power-up left, the first tap sets warned_ and
// leaves armed_ false, the second comes here again and arms, and the third launches the wave.
void ButtonNextWave::firstTap(GVStage* scene) {
    const bool skillsDone = scene == nullptr || scene->noPowerUpAffordable();
    const bool buildDone = isBuildDone(scene);
    if (skillsDone && buildDone) {
        playSound("vl_sfx_build-nextWave_genericTap");
    } else {
        playSound("vl_sfx_outofreach_op-004_v1");
        engine::Device::vibrate(kVibration);
    }
    setImages("next_wave_button_0003.png", "next_wave_button_0004.png");
    armed_ = true;
    // During the tutorial its own hint guides the player instead, and
    // steps aside while the button waits for its second tap.
    const bool tutorialRuns = lessonRuns(scene);
    // reset shows the hint again if the button is disarmed without being hidden.
    if (tutorialRuns) GameTutorial::getInstance()->setWaveHintHidden(true);
    if (!tutorialRuns && !warned_ && !(skillsDone && buildDone)) {
        warned_ = true;
        armed_ = false;
        setImages("next_wave_button_0006.png", "next_wave_button_0007.png");
    }
    // Also runs on the tap that arms after a warning, so whatever is still undone is shown again.
    showWarnings(skillsDone, buildDone);
}

void ButtonNextWave::showWarnings(bool skillsDone, bool buildDone) {
    // The slide is relative, so a running one is stopped and the start position restored;
    // otherwise repeated taps would push the bubble further left each time.
    callBubble_->stopAllActions();
    callBubble_->setPosition(kBubbleRest);
    callBubble_->runAction(engine::Spawn::create(
        engine::EaseOut::create(
            engine::MoveBy::create(kBubbleTime, engine::Vec2(-kBubbleSlide, 0.0f)), 2.0f),
        engine::FadeIn::create(kBubbleTime)));
    auto slideBubbleIn = [](engine::ui::Scale9Sprite* bubble, engine::FiniteTimeAction* then) {
        bubble->stopAllActions();
        bubble->setPosition(kWarningBubbleStart);
        engine::FiniteTimeAction* slide = engine::EaseOut::create(
            engine::MoveBy::create(kBubbleTime, engine::Vec2(-kBubbleSlide, 0.0f)), 2.0f);
        bubble->runAction(then ? engine::Sequence::create(slide, then)
                               : static_cast<engine::Action*>(slide));
    };
    if (!skillsDone) {
        noSkillsIcon_->stopAllActions();
        // When only the skills warning shows, it takes the lower place, leaving no gap above the
        // button.
        noSkillsIcon_->setPosition(buildDone ? kLowerIcon : kUpperIcon);
        noSkillsIcon_->runAction(engine::FadeIn::create(kBubbleTime));
        slideBubbleIn(noSkillsBubble_, nullptr);
    }
    if (!buildDone) {
        noBuildIcon_->stopAllActions();
        noBuildIcon_->setPosition(kLowerIcon);
        noBuildIcon_->runAction(engine::FadeIn::create(kBubbleTime));
        // The cards bounce only after the bubble has arrived. The stage is looked up at that
        // moment instead of being captured, as it may have gone by then.
        slideBubbleIn(noBuildBubble_, engine::CallFunc::create([] {
                          GVStage* scene = GVStage::current();
                          if (scene != nullptr && scene->getLayerGUI() != nullptr) {
                              scene->getLayerGUI()->bouncePowerCards();
                          }
                      }));
    }
}

// Disarms the button and clears its bubbles and icons. warned_ is kept on purpose of the tap
// order: after a warning, the next tap arms even if a reset came between.
void ButtonNextWave::reset(bool fromHide) {
    setImages("next_wave_button_0001.png", "next_wave_button_0002.png");
    // The hint returns only for an armed button that stays on screen. hide clears hiding_ just
    // before its final reset, so fromHide has to carry that fact.
    if (armed_ && !fromHide && !hiding_ && lessonRuns(GVStage::current())) {
        GameTutorial::getInstance()->setWaveHintHidden(false);
    }
    armed_ = false;
    callBubble_->setOpacity(0);
    noBuildIcon_->setOpacity(0);
    noSkillsIcon_->setOpacity(0);
}

void ButtonNextWave::show() {
    if (!enabled_ || showing_) return;
    showing_ = true;
    hiding_ = false;
    // Drops a hide still in progress together with its last step, which would otherwise switch the
    // widget off again after this slide.
    stopAllActions();
    runAction(engine::Sequence::create(
        GVUtils::createEaseOutMove(0.25f, shownPosition_.x, shownPosition_.y),
        engine::CallFunc::create([this] {
            showing_ = false;
            setWidgetActive(true);
        })));
}

// Moves the bubble back by the distance it slid in, so it expects a warning that showWarnings has
// brought out.
void ButtonNextWave::hideWarning(engine::Sprite* icon, engine::ui::Scale9Sprite* bubble) {
    icon->runAction(engine::FadeOut::create(kBubbleTime));
    bubble->runAction(engine::EaseIn::create(
        engine::MoveBy::create(kBubbleTime, engine::Vec2(kBubbleSlide, 0.0f)), 2.0f));
}

void ButtonNextWave::hide() {
    if (hiding_) return;
    // The slide of show is stopped below and its callback will not run, so its flag is cleared
    // here.
    showing_ = false;
    hiding_ = true;
    callBubble_->stopAllActions();
    // Set to the end of the slide-in first, so that the relative move back ends exactly at the
    // rest position: x -35 + 16 = -19.
    callBubble_->setPosition(kBubbleRest + engine::Vec2(-kBubbleSlide, 0.0f));
    callBubble_->runAction(engine::Spawn::create(
        engine::EaseIn::create(engine::MoveBy::create(kBubbleTime, engine::Vec2(kBubbleSlide, 0.0f)),
                               2.0f),
        engine::FadeOut::create(kBubbleTime)));
    GVStage* scene = GVStage::current();
    if (scene && !scene->isTowerCardPlayed() && !isTacticsOnly(scene)) {
        GVPowerController* hand = handOf(scene);
        if (hand && hand->hasPlaceableTowerCard()) hideWarning(noBuildIcon_, noBuildBubble_);
    }
    if (scene && !scene->noPowerUpAffordable()) hideWarning(noSkillsIcon_, noSkillsBubble_);
    stopAllActions();
    // The 0.267 s wait outlasts the 0.167 s fades, so bubbles and icons are gone before the button
    // drops; the whole hide takes 0.467 s.
    runAction(engine::Sequence::create(
        engine::DelayTime::create(0.267f),
        GVUtils::createEaseInMove(0.2f, shownPosition_.x, shownPosition_.y - kOffScreenDrop),
        engine::CallFunc::create([this] {
            hiding_ = false;
            setWidgetActive(false);
            reset(true);
        })));
}
