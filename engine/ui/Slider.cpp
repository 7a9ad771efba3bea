#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/2d/Sprite.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/ObjectFactory.h"
#include "engine/base/Touch.h"
#include "engine/base/Vec3.h"
#include "engine/ui/Button.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/WidgetShading.h"

namespace engine::ui {

namespace {

const ObjectFactory::TypeInfo kSliderType("Slider", &Slider::createForFactory);

enum ImageIndex { BAR = 0, PROGRESS = 1, BALL_NORMAL = 2, BALL_PRESSED = 3, BALL_DISABLED = 4 };

void loadImage(Sprite* sprite, const std::string& name, Slider::TextureSource source) {
    if (source == Slider::TextureSource::FILE) {
        sprite->setTexture(name);
    } else if (source == Slider::TextureSource::SPRITE_FRAME) {
        sprite->setSpriteFrame(name);
    }
}

// Scales `sprite` so that an image of `image` fills `content`; scale 1 for
// an empty image.
void scaleToFill(Sprite* sprite, const Size& image, const Size& content) {
    if (image.width <= 0.0f || image.height <= 0.0f) {
        sprite->setScale(1.0f);
        return;
    }
    sprite->setScaleX(content.width / image.width);
    sprite->setScaleY(content.height / image.height);
}

}  // namespace

Slider::Slider() {
    setTouchEnabled(true);
}

Slider::~Slider() = default;

Slider* Slider::create() {
    return initAndAutorelease(new Slider());
}

Ref* Slider::createForFactory() {
    return create();
}

std::string Slider::getDescription() const {
    return "Slider";
}

bool Slider::init() {
    return Widget::init();
}

void Slider::createRenderers() {
    bar_ = Scale9Sprite::create();
    progressBar_ = Scale9Sprite::create();
    bar_->setScale9Enabled(false);
    progressBar_->setScale9Enabled(false);
    progressBar_->setAnchorPoint(Vec2(0.0f, 0.5f));
    addProtectedChild(bar_, -2, -1);
    addProtectedChild(progressBar_, -2, -1);

    ballNormal_ = Sprite::create();
    ballPressed_ = Sprite::create();
    ballDisabled_ = Sprite::create();
    ballPressed_->setVisible(false);
    ballDisabled_->setVisible(false);
    ballNode_ = Node::create();
    ballNode_->addChild(ballNormal_);
    ballNode_->addChild(ballPressed_);
    ballNode_->addChild(ballDisabled_);
    ballNode_->setCascadeColorEnabled(true);
    ballNode_->setCascadeOpacityEnabled(true);
    addProtectedChild(ballNode_, -1, -1);
}

// --- Images ---

void Slider::loadBarTexture(const std::string& name, TextureSource source) {
    names_[BAR] = name;
    sources_[BAR] = source;
    if (!name.empty()) loadImage(bar_, name, source);
    refreshRendererColors();
    barImageSize_ = bar_->getContentSize();
    barImageRect_ = bar_->getTextureRect();
    barNeedsFitting_ = true;
    progressNeedsFitting_ = true;
    fitContentSizeTo(barImageSize_);
}

void Slider::loadProgressBarTexture(const std::string& name, TextureSource source) {
    names_[PROGRESS] = name;
    sources_[PROGRESS] = source;
    if (!name.empty()) loadImage(progressBar_, name, source);
    refreshRendererColors();
    progressBar_->setAnchorPoint(Vec2(0.0f, 0.5f));
    progressImageSize_ = progressBar_->getContentSize();
    progressImageRect_ = progressBar_->getTextureRect();
    progressNeedsFitting_ = true;
}

void Slider::loadBall(Sprite* ball, const std::string& name, TextureSource source) {
    if (name.empty()) {
        ball->init();
    } else {
        loadImage(ball, name, source);
    }
    refreshRendererColors();
}

void Slider::loadSlidBallTextureNormal(const std::string& name, TextureSource source) {
    names_[BALL_NORMAL] = name;
    sources_[BALL_NORMAL] = source;
    loadBall(ballNormal_, name, source);
}

void Slider::loadSlidBallTexturePressed(const std::string& name, TextureSource source) {
    names_[BALL_PRESSED] = name;
    sources_[BALL_PRESSED] = source;
    loadBall(ballPressed_, name, source);
    pressedBallLoaded_ = !name.empty();
}

void Slider::loadSlidBallTextureDisabled(const std::string& name, TextureSource source) {
    names_[BALL_DISABLED] = name;
    sources_[BALL_DISABLED] = source;
    loadBall(ballDisabled_, name, source);
    disabledBallLoaded_ = !name.empty();
}

void Slider::loadSlidBallTextures(const std::string& normal, const std::string& pressed,
                                  const std::string& disabled, TextureSource source) {
    loadSlidBallTextureNormal(normal, source);
    loadSlidBallTexturePressed(pressed, source);
    loadSlidBallTextureDisabled(disabled, source);
}

void Slider::setCapInsetsBarRenderer(const Rect& insets) {
    barInsets_ = clampCapInsets(insets, bar_->getContentSize());
    if (scale9Enabled_) bar_->setCapInsets(barInsets_);
}

void Slider::setCapInsetProgressBarRenderer(const Rect& insets) {
    progressInsets_ = clampCapInsets(insets, progressBar_->getContentSize());
    if (scale9Enabled_) progressBar_->setCapInsets(progressInsets_);
}

void Slider::setScale9Enabled(bool enabled) {
    if (enabled == scale9Enabled_) return;
    scale9Enabled_ = enabled;
    bar_->setScale9Enabled(enabled);
    progressBar_->setScale9Enabled(enabled);
    if (enabled) {
        previousUseRendererSize_ = useRendererSize_;
        Widget::setUseRendererSize(false);
    } else {
        setUseRendererSize(previousUseRendererSize_);
    }
    barInsets_ = clampCapInsets(barInsets_, bar_->getContentSize());
    if (enabled) {
        bar_->setTextureRect(barImageRect_, bar_->isTextureRectRotated(), barImageSize_);
        bar_->setCapInsets(barInsets_);
    }
    progressInsets_ = clampCapInsets(progressInsets_, progressBar_->getContentSize());
    if (enabled) {
        progressBar_->setTextureRect(progressImageRect_, progressBar_->isTextureRectRotated(),
                                     progressImageSize_);
        progressBar_->setCapInsets(progressInsets_);
    }
    barNeedsFitting_ = true;
    progressNeedsFitting_ = true;
}

void Slider::setUseRendererSize(bool use) {
    // Nine slices are stretched to the custom size.
    if (use && scale9Enabled_) return;
    Widget::setUseRendererSize(use);
    previousUseRendererSize_ = use;
}

Node* Slider::getRendererNode() {
    return bar_;
}

Size Slider::getRendererSize() {
    return bar_->getContentSize();
}

// --- Value ---

void Slider::fireSliderEvent(EventType type) {
    retain();
    if (callback_) callback_(this, type);
    // The generic callback only learns that something happened.
    if (eventCallback_) eventCallback_(this, 0);
    release();
}

void Slider::percentChangedEvent(EventType type) {
    fireSliderEvent(type);
}

void Slider::setPercent(int percent) {
    moveTo(std::max(0, std::min(percent, maxPercent_)));
}

void Slider::moveTo(int percent) {
    if (percent == percent_) return;
    percent_ = percent;
    updateBallAndProgress();
    fireSliderEvent(EventType::ON_PERCENTAGE_CHANGED);
}

int Slider::percentAt(float localX) const {
    // Without a bar there is no point to map: the value stays.
    if (!(barLength_ > 0.0f)) return percent_;
    const double value = double(localX) / double(barLength_) * double(maxPercent_);
    if (!std::isfinite(value)) return percent_;
    const double upper = std::max(0, maxPercent_);
    return static_cast<int>(std::clamp(std::trunc(value), 0.0, upper));
}

void Slider::updateBallAndProgress() {
    const float fraction = maxPercent_ < 1 ? 0.0f : float(percent_) / float(maxPercent_);
    const Size& size = getContentSize();
    ballNode_->setPosition(fraction * barLength_, size.height * 0.5f);
    if (scale9Enabled_) {
        progressBar_->setStretchedSize(Size(fraction * barLength_, size.height));
    } else {
        // Cut the image rather than squeeze it.
        Rect area = progressBar_->getTextureRect();
        area.size.width = fraction * progressImageSize_.width;
        progressBar_->setTextureRect(area, progressBar_->isTextureRectRotated(), area.size);
    }
}

// --- Touches ---

bool Slider::hitTest(const Vec2& point, const Camera* camera, Vec3* hitPoint) const {
    const Rect ball(Vec2(), ballNormal_->getContentSize());
    if (isScreenPointInRect(point, camera, ballNormal_->getWorldToNodeTransform(), ball,
                            hitPoint)) {
        return true;
    }
    const Rect bar(Vec2(), bar_->getContentSize());
    return isScreenPointInRect(point, camera, bar_->getWorldToNodeTransform(), bar, hitPoint);
}

bool Slider::onTouchBegan(Touch* touch, Event* event) {
    const bool claimed = Widget::onTouchBegan(touch, event);
    if (claimed) {
        Vec3 local;
        Widget::hitTest(touchBeganPosition_, hitCamera_, &local);
        moveTo(percentAt(local.x));
        fireSliderEvent(EventType::ON_SLIDEBALL_DOWN);
    }
    return claimed;
}

void Slider::onTouchMoved(Touch* touch, Event*) {
    touchMovePosition_ = touch->getLocation();
    // Outside the slider too: the value follows the finger and clamps.
    Vec3 local(-1.0f, 0.0f, 0.0f);
    Widget::hitTest(touchMovePosition_, hitCamera_, &local);
    moveTo(percentAt(local.x));
}

void Slider::onTouchEnded(Touch* touch, Event* event) {
    Widget::onTouchEnded(touch, event);
    fireSliderEvent(EventType::ON_SLIDEBALL_UP);
}

void Slider::onTouchCancelled(Touch* touch, Event* event) {
    Widget::onTouchCancelled(touch, event);
    fireSliderEvent(EventType::ON_SLIDEBALL_CANCEL);
}

// --- Looks ---

void Slider::showNormalState() {
    ballNormal_->setVisible(true);
    ballPressed_->setVisible(false);
    ballDisabled_->setVisible(false);
    useNormalShading(ballNormal_);
    ballNormal_->setScale(ballScaleX_, ballScaleY_);
}

void Slider::showPressedState() {
    useNormalShading(ballNormal_);
    if (pressedBallLoaded_) {
        ballNormal_->setVisible(false);
        ballPressed_->setVisible(true);
        ballDisabled_->setVisible(false);
    } else {
        ballNormal_->setScale(ballScaleX_ + pressedZoom_, ballScaleY_ + pressedZoom_);
    }
}

void Slider::showDisabledState() {
    if (disabledBallLoaded_) {
        ballNormal_->setVisible(false);
        ballDisabled_->setVisible(true);
    } else {
        useGreyShading(ballNormal_);
    }
    ballNormal_->setScale(ballScaleX_, ballScaleY_);
    ballPressed_->setVisible(false);
}

// --- Fitting ---

void Slider::handleSizeChanged() {
    Widget::handleSizeChanged();
    barNeedsFitting_ = true;
    progressNeedsFitting_ = true;
}

void Slider::fitRenderers() {
    if (barNeedsFitting_) {
        fitBar();
        barNeedsFitting_ = false;
    }
    if (progressNeedsFitting_) {
        fitProgressBar();
        progressNeedsFitting_ = false;
    }
}

void Slider::fitBar() {
    const Size& size = getContentSize();
    barLength_ = size.width;
    if (useRendererSize_) {
        bar_->setScale(1.0f);
    } else if (scale9Enabled_) {
        bar_->setStretchedSize(size);
        bar_->setScale(1.0f);
    } else {
        scaleToFill(bar_, barImageSize_, size);
    }
    bar_->setPosition(size.width * 0.5f, size.height * 0.5f);
    updateBallAndProgress();
}

void Slider::fitProgressBar() {
    const Size& size = getContentSize();
    if (useRendererSize_) {
        if (!scale9Enabled_) scaleToFill(progressBar_, progressImageSize_, size);
    } else if (scale9Enabled_) {
        progressBar_->setStretchedSize(size);
        progressBar_->setScale(1.0f);
    } else {
        if (progressImageSize_.width <= 0.0f || progressImageSize_.height <= 0.0f) {
            progressBar_->setScale(1.0f);
            return;
        }
        scaleToFill(progressBar_, progressImageSize_, size);
    }
    progressBar_->setPosition(0.0f, size.height * 0.5f);
    updateBallAndProgress();
}

// --- Clone ---

Widget* Slider::newCloneInstance() {
    return create();
}

void Slider::copyPropertiesFrom(Widget* model) {
    auto* other = dynamic_cast<Slider*>(model);
    if (other == nullptr) return;
    previousUseRendererSize_ = other->previousUseRendererSize_;
    setScale9Enabled(other->scale9Enabled_);

    other->bar_->copyInto(bar_);
    refreshRendererColors();
    barNeedsFitting_ = true;
    progressNeedsFitting_ = true;
    fitContentSizeTo(bar_->getContentSize());
    barImageSize_ = bar_->getContentSize();
    barImageRect_ = bar_->getTextureRect();

    other->progressBar_->copyInto(progressBar_);
    refreshRendererColors();
    progressBar_->setAnchorPoint(Vec2(0.0f, 0.5f));
    progressImageSize_ = progressBar_->getContentSize();
    progressImageRect_ = progressBar_->getTextureRect();
    progressNeedsFitting_ = true;

    for (auto [mine, theirs] :
         {std::pair{ballNormal_, other->ballNormal_}, std::pair{ballPressed_, other->ballPressed_},
          std::pair{ballDisabled_, other->ballDisabled_}}) {
        mine->setSpriteFrame(theirs->getSpriteFrame());
        refreshRendererColors();
    }
    // The maximum first, so that the value is clamped against the source's
    // range rather than the default one: a clone of a slider past 100 would
    // otherwise lose its value.
    maxPercent_ = other->maxPercent_;
    setPercent(other->percent_);
    pressedBallLoaded_ = other->pressedBallLoaded_;
    disabledBallLoaded_ = other->disabledBallLoaded_;
    callback_ = other->callback_;
    eventCallback_ = other->eventCallback_;
}

}  // namespace engine::ui
