#include "game/hud/ButtonNextWave.h"

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionEase.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/Sprite.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/text/Label.h"
#include "engine/ui/Widget.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/sound/GVGameSoundEngine.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVUtils.h"

namespace {

constexpr float kOffScreenDrop = 150.0f;
const engine::Vec2 kBubbleRest(-19.0f, 11.0f);
constexpr float kBubbleSlide = 16.0f;
constexpr float kBubbleTime = 0.167f;

void playSound(const char* name) {
    if (GVGameSoundEngine* sound = GVGameSoundEngine::getInstanceIfCreated()) {
        sound->playSound(name);
    }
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
    setPosition(shown.x, shown.y - kOffScreenDrop);

    button_ = GVUtils::createButtonAt(
        "next_wave_button_0001.png", "next_wave_button_0002.png", "next_wave_button_0001.png",
        [this](engine::Ref* sender, int type) { touch(sender, type); },
        "next_wave_button_0005.png", 0, false, 0.0f, 0.0f);
    if (button_) {
        addChild(button_);
        button_->setOnFocusChanged([this](GVFocus*, bool gained) {
            if (!gained) reset(false);
        });
        setWidgetActive(false);
    }

    callBubble_ = engine::Sprite::create();
    callBubble_->setSpriteFrame("next_wave_label_0001.png");
    callLabel_ = GVUtils::createLabel(GVUtils::localize("UI_INGAME_CALL_NEXT_WAVE"),
                                      GVUtils::getFontPath("Freeroad Bold Italic.ttf"), 16,
                                      engine::Color3B::BLACK, engine::Size::ZERO, 12.0f, 8.0f,
                                      0.0f, 0.5f);
    if (callLabel_) callBubble_->addChild(callLabel_);
    callBubble_->setAnchorPoint(engine::Vec2(1.0f, 0.5f));
    callBubble_->setPosition(kBubbleRest);
    callBubble_->setOpacity(0);
    callBubble_->setCascadeOpacityEnabled(true);
    addChild(callBubble_, -1);
    return true;
}

void ButtonNextWave::setWidgetActive(bool active) {
    if (button_ == nullptr) return;
    button_->setEnabled(active);
    button_->GVFocus::setFocusEnabled(active);
}

void ButtonNextWave::touch(engine::Ref* /*sender*/, int type) {
    GVGameplayScene* scene = GVUtils::getGameplayScene();
    if (type != static_cast<int>(engine::ui::Widget::TouchEventType::ENDED)) return;
    if (!touchEnabled_ || hiding_) return;
    if (armed_) {
        // The second tap calls the wave; the button keeps its look while it
        // slides out with the wave's start.
        if (button_) {
            setWidgetActive(false);
            button_->setBright(true);
        }
        if (scene) {
            scene->launchNextWave();
            scene->onNextWaveCalled();
        }
    } else {
        playSound("vl_sfx_build-nextWave_genericTap");
        if (button_) {
            button_->loadTextures("next_wave_button_0003.png", "next_wave_button_0004.png", "",
                                  engine::ui::Button::TextureSource::SPRITE_FRAME);
        }
        armed_ = true;
        callBubble_->stopAllActions();
        callBubble_->setPosition(kBubbleRest);
        callBubble_->runAction(engine::Spawn::create(
            engine::EaseOut::create(
                engine::MoveBy::create(kBubbleTime, engine::Vec2(-kBubbleSlide, 0.0f)), 2.0f),
            engine::FadeIn::create(kBubbleTime)));
    }
}

void ButtonNextWave::reset(bool /*fromHide*/) {
    if (button_) {
        button_->loadTextures("next_wave_button_0001.png", "next_wave_button_0002.png", "",
                              engine::ui::Button::TextureSource::SPRITE_FRAME);
    }
    armed_ = false;
    callBubble_->setOpacity(0);
}

void ButtonNextWave::show() {
    if (!enabled_ || showing_) return;
    showing_ = true;
    hiding_ = false;
    stopAllActions();
    runAction(engine::Sequence::create(
        GVUtils::createEaseOutMove(0.25f, shownPosition_.x, shownPosition_.y),
        engine::CallFunc::create([this] {
            showing_ = false;
            setWidgetActive(true);
        })));
}

void ButtonNextWave::hide() {
    if (hiding_) return;
    showing_ = false;
    hiding_ = true;
    callBubble_->stopAllActions();
    callBubble_->setPosition(kBubbleRest + engine::Vec2(-kBubbleSlide, 0.0f));
    callBubble_->runAction(engine::Spawn::create(
        engine::EaseIn::create(engine::MoveBy::create(kBubbleTime, engine::Vec2(kBubbleSlide, 0.0f)),
                               2.0f),
        engine::FadeOut::create(kBubbleTime)));
    stopAllActions();
    runAction(engine::Sequence::create(
        engine::DelayTime::create(0.267f),
        GVUtils::createEaseInMove(0.2f, shownPosition_.x, shownPosition_.y - kOffScreenDrop),
        engine::CallFunc::create([this] {
            hiding_ = false;
            setWidgetActive(false);
            reset(true);
        })));
}
