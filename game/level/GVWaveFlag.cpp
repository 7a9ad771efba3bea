/*
 * Runs the stage marker that announces a coming wave: a pulsing flag with a countdown ring, a
 * tooltip of the enemies, the path's arrows, and an alert at the screen edge while the flag is out
 * of view. init() builds everything hidden, setup() and setEnemies() supply place and content,
 * show() starts the countdown and hideAnimated() ends it. active_ gates taps and the alert, while
 * tooltipOpen_ decides whether a tap opens or closes. Tooltip and alert hang in the "gui" layer
 * rather than under the flag, so the flag retains, positions and removes them itself.
 */
#include "game/level/GVWaveFlag.h"

#include <algorithm>
#include <cmath>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionEase.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/ActionProgressTimer.h"
#include "engine/2d/ProgressTimer.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/Geometry.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Log.h"
#include "engine/base/ValueLookup.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/settings/GameSettings.h"
#include "game/sound/GVGameSoundEngine.h"
#include "game/uikit/GVUITooltip.h"
#include "game/uikit/GVUtils.h"

namespace {

// 180 divided by pi, for turning the radians of atan2 into the degrees of setRotation().
constexpr float kDegreesPerRadian = 57.29578f;
// Distance from the flag to the tooltip on each axis; tooltipPosition() picks the signs.
constexpr float kTooltipOffsetX = 145.0f;
constexpr float kTooltipOffsetY = 82.0f;
// Above the HUD's buttons, below the menus.
constexpr int kTouchPriority = 6;
// Screens larger than this (in inches) show the tooltip a little smaller.
constexpr float kLargeScreenInches = 7.0f;
constexpr float kTooltipWidth = 170.0f;
constexpr float kTooltipMarginH = 16.0f;
constexpr float kTooltipMarginV = 30.0f;
// The scale the tooltip's pop-in effect ends at.
constexpr float kTooltipBaseScale = 1.15f;

using engine::valueAt;

engine::Sprite* frameSprite(const std::string& frame) {
    engine::Sprite* sprite = engine::Sprite::create();
    if (sprite) sprite->setSpriteFrame(frame);
    return sprite;
}

void playSound(const char* name) {
    // Plays nothing when no sound engine exists yet, instead of creating one for a flag sound.
    if (GVGameSoundEngine* sound = GVGameSoundEngine::getInstanceIfCreated()) {
        sound->playSound(name);
    }
}

// Each step takes 0.4 seconds, so one full pulse of two steps lasts 0.8.
engine::FiniteTimeAction* pulseStep(float scale) { return engine::ScaleTo::create(0.4f, scale); }

}  // namespace

GVWaveFlag* GVWaveFlag::create() {
    return engine::initAndAutorelease(new GVWaveFlag(), [](GVWaveFlag* flag) { return flag->init(); });
}

GVWaveFlag::GVWaveFlag() {
    joinsLateUpdate = true;
}

// The listener's callback captures this, so it must leave the dispatcher before the flag is gone.
// The alert and the tooltip are not children of the flag and would otherwise stay in the "gui"
// layer.
GVWaveFlag::~GVWaveFlag() {
    if (touchListener_) {
        if (engine::EventDispatcher* dispatcher = getEventDispatcher()) {
            dispatcher->removeEventListener(touchListener_);
        }
        touchListener_->release();
    }
    removeAlert();
    if (alert_) alert_->release();
    removeTooltip();
}

bool GVWaveFlag::init() {
    if (!GVGameObject::init()) return false;
    tooltipScale_ = GVUtils::getScreenDiagonalInches() > kLargeScreenInches ? 0.9f : 1.0f;
    for (float& margin : touchMargins) margin = 5.0f;
    setSpriteFrame("wave_flag_skull_0001.png");
    // The flag starts inactive and invisible; show() is what makes it visible and lets it take
    // taps.
    active_ = false;
    animationKind = KindSprite;
    setVisible(false);

    arrow_ = frameSprite("wave_flag_arrow.png");
    // The anchor lies three arrow-widths to the left, so turning the arrow
    // swings it around the point (25, 25) of the flag.
    arrow_->setAnchorPoint(engine::Vec2(-3.0f, 0.5f));
    arrow_->setPosition(25.0f, 25.0f);
    addChild(arrow_);

    flyingSkull_ = frameSprite("wave_flag_skull_0002.png");
    flyingSkull_->setAnchorPoint(engine::Vec2::ZERO);
    flyingSkull_->setVisible(false);
    addChild(flyingSkull_);

    countdownRing_ = engine::ProgressTimer::create(frameSprite("waveFlag_0003.png"));
    countdownRing_->setType(engine::ProgressTimer::Type::RADIAL);
    countdownRing_->setPercentage(100.0f);
    countdownRing_->setAnchorPoint(engine::Vec2::ZERO);
    countdownRing_->setVisible(false);
    addChild(countdownRing_, -1);

    pulse();

    glow_ = frameSprite("waveFlag_glow.png");
    // Centred by the flag's content size, so the flag's own sprite frame has to be set first.
    glow_->setPosition(getContentSize().width / 2.0f, getContentSize().height / 2.0f);
    glow_->setVisible(false);
    addChild(glow_, -1);

    GVGameObject* alert = GVGameObject::create();
    alert->setSpriteFrame("vl_wavealert_0001.png");
    // The alert has no parent until lateUpdate() first finds the flag off screen; the reference
    // taken by setAlert() keeps it alive until then. Its arrow is a child of the alert and goes
    // wherever the alert goes.
    setAlert(alert);
    GVGameObject* alertArrow = GVGameObject::create();
    alertArrow->setSpriteFrame("vl_wavealert_0002.png");
    alertArrow->setPosition(alert->getContentSize().width / 2.0f,
                            alert->getContentSize().height / 2.0f);
    alert->addChild(alertArrow);
    setAlertArrow(alertArrow);

    touchListener_ = engine::EventListenerTouchOneByOne::create();
    touchListener_->retain();
    // A tap the flag claims by returning true from onTouchBegan() is not passed on to the
    // listeners after it.
    touchListener_->setSwallowTouches(true);
    touchListener_->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return onTouchBegan(touch, event);
    };
    getEventDispatcher()->addEventListenerWithFixedPriority(touchListener_, kTouchPriority);

    setFocusSprite(GVFocus::createFocusMarker("wave_flag_skull_0001.png", this, engine::Size::ZERO,
                                              -1, 1.2f));
    registerMouseListener(this);
    // Only gaining the focus does something here; losing it leaves the tooltip as it is.
    setOnFocusChanged([this](GVFocus*, bool gained) {
        if (gained) openTooltip();
    });
    // Entering opens the tooltip unless a tap or the focus has already done so, which avoids
    // replaying the sound and the glow. Leaving does the work of reset(), but with the tooltip's
    // hide animation.
    setOnHoverChanged([this](GVFocus*, bool inside) {
        if (inside) {
            if (!tooltipOpen_) openTooltip();
            return;
        }
        hideTooltip(true);
        glow_->setVisible(false);
        tooltipOpen_ = false;
        hidePathArrows();
    });
    return true;
}

void GVWaveFlag::pulse() {
    runAction(engine::RepeatForever::create(
        engine::Sequence::create(pulseStep(1.1f), pulseStep(0.9f))));
}

// Replaces the list of hidden waves, which show() compares with the number of the coming wave, and
// turns the arrow towards the target point.
void GVWaveFlag::setup(const engine::ValueVector& hiddenWaves, float x, float y, float targetX,
                       float targetY) {
    hiddenWaves_.clear();
    for (const engine::Value& wave : hiddenWaves) hiddenWaves_.push_back(wave.asInt());
    setPosition(x, y);
    // atan2 counts counter-clockwise and the rotation clockwise, hence the minus sign. A target
    // straight above gives 90 degrees from atan2 and a rotation of -90.
    arrow_->setRotation(-std::atan2(targetY - y, targetX - x) * kDegreesPerRadian);
}

void GVWaveFlag::setEnemies(const std::map<std::string, int>& enemies, int pathIndex) {
    // Both fields are stored before the tooltip is built, because building it reads them.
    enemies_ = enemies;
    pathIndex_ = pathIndex;
    buildTooltip();
    if (GVLayerEntities* layer = GVLayerEntities::current()) layer->createPathArrows(pathIndex);
}

// Merges the "tooltip_wave" style with one image entry per enemy type, in the key order of the
// map. A missing style becomes an empty map, so the optional keys simply stay out.
engine::ValueMap GVWaveFlag::makeTooltipDescription() const {
    GameSettings* settings = GameSettings::getInstance();
    const engine::Value& styleValue = valueAt(settings->tooltipSettings, "tooltip_wave");
    const engine::ValueMap style = styleValue.getType() == engine::Value::Type::MAP
                                       ? styleValue.asValueMap()
                                       : engine::ValueMap{};
    engine::ValueMap description;
    description["title_top"] = true;
    description["title_text"] = valueAt(style, "title_text");
    const engine::Value& mainText = valueAt(style, "main_text");
    description["main_text"] = mainText;
    engine::ValueVector images;
    for (const auto& [type, count] : enemies_) {
        std::string image;
        // The type key is the fallback name: a type "wolf" without an info record and a count of 5
        // reads "wolf x5" with an empty image name.
        std::string name = type;
        const engine::Value& unit = valueAt(settings->unitsSettings, type.c_str());
        const engine::Value& info = unit.getType() == engine::Value::Type::MAP
                                        ? valueAt(unit.asValueMap(), "info")
                                        : engine::emptyValue;
        if (info.getType() == engine::Value::Type::MAP) {
            const engine::ValueMap& infoMap = info.asValueMap();
            image = valueAt(infoMap, "display_bottom_image").asString();
            name = GVUtils::getLocalizedString(valueAt(infoMap, "display_name").asString());
        }
        images.push_back(engine::Value(engine::ValueMap{
            {"image", engine::Value(image)},
            {"name", engine::Value(name + " x" + std::to_string(count))}}));
    }
    description["images"] = std::move(images);
    const engine::Value& imagesScale = valueAt(style, "images_scale");
    // Left out rather than written as zero when the style has no value.
    if (imagesScale.getType() != engine::Value::Type::NONE) {
        description["images_scale"] = imagesScale.asFloat();
    }
    description["close_on_outside_touch"] = false;
    if (mainText.getType() == engine::Value::Type::MAP) {
        const engine::Value& size = valueAt(mainText.asValueMap(), "size");
        if (size.getType() != engine::Value::Type::NONE) description["main_text_size"] = size;
    }
    return description;
}

// Detaches the tooltip, then gives back the reference from buildTooltip(). Clearing the pointer
// makes a second call do nothing.
void GVWaveFlag::removeTooltip() {
    if (tooltip_ == nullptr) return;
    tooltip_->removeFromParent();
    tooltip_->release();
    tooltip_ = nullptr;
}

// Drops the previous tooltip first, so setEnemies() can be called again for another wave. Without
// a stage or a "gui" layer tooltip_ stays null, which the other methods check for.
void GVWaveFlag::buildTooltip() {
    removeTooltip();
    GVStage* scene = GVStage::current();
    engine::Node* hud = scene ? scene->getStageLayer("gui") : nullptr;
    if (hud == nullptr) return;
    tooltip_ = GVUITooltip::create("next_wave_tooltip", engine::Size(kTooltipWidth, 0.0f),
                                   makeTooltipDescription(), 1, nullptr, false, engine::Vec2::ZERO,
                                   kTooltipMarginH, kTooltipMarginV, engine::Vec2(0.5f, 0.5f), 0.0f,
                                   engine::Vec2::ZERO, 0.0f);
    if (tooltip_ == nullptr) {
        engine::log("GVWaveFlag: the wave tooltip of path %d could not be built", pathIndex_);
        return;
    }
    // The flag's own reference, beside the one the layer takes, keeps the pointer valid even if
    // the layer drops its children.
    tooltip_->retain();
    tooltip_->setBaseScale(kTooltipBaseScale);
    hud->addChild(tooltip_);
    tooltip_->setScale(tooltipScale_);
    placeTooltip();
}

// The flag lives in the panned world and the tooltip in the "gui" layer, so the position goes
// through world space into the layer's space. Both results are passed on: the world point chooses
// the side, the layer point is what gets the offset.
void GVWaveFlag::placeTooltip() {
    if (tooltip_ == nullptr || tooltip_->getParent() == nullptr || getParent() == nullptr) return;
    engine::Node* hud = tooltip_->getParent();
    const engine::Vec2 flagWorld = getParent()->convertToWorldSpace(getPosition());
    const engine::Vec2 p = hud->convertToNodeSpace(flagWorld);
    const engine::Vec2 hudOrigin = hud->convertToWorldSpace(engine::Vec2::ZERO);
    const engine::Rect hudRect(hudOrigin, hud->getContentSize());
    tooltip_->setPosition(tooltipPosition(p, flagWorld, hudRect));
}

// Hides the box only; callers clear tooltipOpen_ and the path arrows themselves.
void GVWaveFlag::hideTooltip(bool animated) {
    if (tooltip_) tooltip_->hide(animated, nullptr);
}

// One flying type is enough, and types without a settings record count as not flying. The counts
// play no part.
bool GVWaveFlag::hasFlyingEnemy() const {
    const engine::ValueMap& units = GameSettings::getInstance()->unitsSettings;
    for (const auto& [type, count] : enemies_) {
        auto unit = units.find(type);
        if (unit == units.end() || unit->second.getType() != engine::Value::Type::MAP) continue;
        const engine::ValueMap& record = unit->second.asValueMap();
        auto flying = record.find("flying");
        if (flying != record.end() && flying->second.asBool()) return true;
    }
    return false;
}

void GVWaveFlag::show(float duration) {
    GVStage* scene = GVStage::current();
    // The coming wave is the current number plus one: at wave 4, a hidden list holding 5
    // suppresses the flag. Without a stage it is wave 1. The return comes before any change, so
    // the flag keeps the state it had.
    const int comingWave = (scene ? scene->getCurrentWaveNumber() : 0) + 1;
    if (std::find(hiddenWaves_.begin(), hiddenWaves_.end(), comingWave) != hiddenWaves_.end()) {
        return;
    }
    countdownRing_->stopAllActions();
    // Also cancels a fade still running from hideAnimated(), whose Hide step would otherwise make
    // the flag vanish just after it was shown again. It stops the pulse too, so pulse() is started
    // anew below.
    stopAllActions();
    // hideAnimated() leaves the flag at scale 1.3 and transparent, so scale and opacity are both
    // restored. 0.9 is the low end of the pulse.
    setScale(0.9f);
    active_ = true;
    setVisible(true);
    setOpacity(255);
    pulse();
    flyingSkull_->setVisible(hasFlyingEnemy());
    // The ring is drawn: it is how the player reads the time left. It fills
    // over the countdown and its end hides the flag; the first wave waits
    // for the player with a full ring.
    countdownRing_->setVisible(true);
    countdownRing_->setOpacity(255);
    if (duration > 0.0f) {
        // With a duration of 20 seconds the ring stands at 25 percent after 5. Zero or a negative
        // duration starts no timer, and the flag then stays until hideAnimated() is called from
        // elsewhere.
        countdownRing_->setPercentage(0.0f);
        countdownRing_->runAction(
            engine::Sequence::create(engine::ProgressFromTo::create(duration, 0.0f, 100.0f),
                                     engine::CallFunc::create([this] { hideAnimated(); })));
    } else {
        countdownRing_->setPercentage(100.0f);
    }
    playSound("next_wave_ready_sound");
}

void GVWaveFlag::hidePathArrows() {
    // -1 stands for a flag without a path, which has no arrows to hide.
    if (pathIndex_ == -1) return;
    if (GVLayerEntities* layer = GVLayerEntities::current()) layer->hidePathArrows();
}

void GVWaveFlag::hideAnimated() {
    // Cleared before the 0.3 second fade begins, so the fading flag takes no taps and lateUpdate()
    // removes the alert at once.
    active_ = false;
    tooltipOpen_ = false;
    hideTooltip(false);
    hidePathArrows();
    glow_->setVisible(false);
    stopAllActions();
    // Growing and fading run side by side for the same 0.3 seconds, and the flag turns invisible
    // when the growing ends.
    runAction(engine::Spawn::create(
        engine::Sequence::create(
            engine::EaseOut::create(engine::ScaleTo::create(0.3f, 1.3f), 2.0f),
            engine::Hide::create()),
        engine::EaseOut::create(engine::FadeOut::create(0.3f), 2.0f)));
    countdownRing_->stopAllActions();
    // The ring fades by its own action, so show() has to restore its opacity separately.
    countdownRing_->runAction(engine::EaseOut::create(engine::FadeOut::create(0.3f), 2.0f));
}

// Closes what openTooltip() opened and leaves the flag active with its countdown running.
void GVWaveFlag::reset() {
    tooltipOpen_ = false;
    hideTooltip(false);
    hidePathArrows();
    glow_->setVisible(false);
}

void GVWaveFlag::openTooltip() {
    if (GVStage* scene = GVStage::current()) scene->closeInGameMenus();
    // Set even when there is no tooltip, because the arrows and the glow also count as open and
    // the next tap has to close them.
    tooltipOpen_ = true;
    if (tooltip_) {
        // Placed just before it appears, since lateUpdate() does not move a hidden tooltip.
        placeTooltip();
        tooltip_->show(true);
    }
    if (pathIndex_ != -1) {
        if (GVLayerEntities* layer = GVLayerEntities::current()) layer->showPathArrows(pathIndex_);
    }
    playSound("vl_sfx_togglebutton");
    glow_->setVisible(true);
    // Stopping the old fade and starting from zero opacity keeps a quick reopening from running
    // two fades at once.
    glow_->stopAllActions();
    glow_->setOpacity(0);
    glow_->runAction(engine::FadeIn::create(0.2f));
}

// Toggles the tooltip at the start of the touch. Returning false for an inactive, hidden or missed
// flag leaves the touch to the other listeners.
bool GVWaveFlag::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    if (!active_ || !isVisible() || !hitTest(touch, event, false, false, 0, false)) return false;
    if (tooltipOpen_) {
        reset();
        glow_->setVisible(false);
    } else {
        openTooltip();
    }
    return true;
}

void GVWaveFlag::setAlert(GVGameObject* alert) {
    if (alert == alert_) return;
    // The new alert is retained before the old one is released, and setting the same one again
    // changes nothing.
    if (alert) alert->retain();
    if (alert_) alert_->release();
    alert_ = alert;
}

// Only takes the alert off the screen. The reference stays, so lateUpdate() can attach it again.
void GVWaveFlag::removeAlert() {
    if (alert_ && alert_->getParent()) alert_->removeFromParent();
}

engine::Vec2 GVWaveFlag::alertPosition(const engine::Vec2& screen, const engine::Size& visible) {
    return GVUtils::clampPointToRect(engine::Rect(0.0f, 0.0f, visible.width, visible.height),
                                     screen.x, screen.y);
}

void GVWaveFlag::lateUpdate(float dt) {
    setDeltaTime(dt);
    // The open tooltip follows the flag while the camera pans.
    if (tooltip_ && tooltip_->isVisible()) placeTooltip();
    GVStage* scene = GVStage::current();
    engine::Layer* world = scene ? scene->getWorldContainer() : nullptr;
    if (!active_ || world == nullptr || alert_ == nullptr) {
        removeAlert();
        return;
    }
    // Reads the flag's position as coordinates of the world container, so the flag must be placed
    // in that space.
    const engine::Vec2 s = world->convertToWorldSpace(getPosition());
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // The comparisons are strict: a flag exactly on the edge counts as on screen and shows no
    // alert.
    const bool outside = s.x < 0.0f || s.x > visible.width || s.y < 0.0f || s.y > visible.height;
    if (!outside) {
        removeAlert();
        return;
    }
    // Attached once per spell off screen, with the pulse started at the same moment. Doing this
    // every frame would restart the pulse each time.
    if (alert_->getParent() == nullptr) {
        engine::Node* hud = scene->getStageLayer("gui");
        if (hud == nullptr) return;
        hud->addChild(alert_, -1);
        alert_->stopAllActions();
        alert_->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::ScaleTo::create(0.4f, 0.95f), engine::ScaleTo::create(0.4f, 1.05f))));
    }
    alert_->setPosition(alertPosition(s, visible));
    if (alertArrow_) {
        const engine::Vec2 at = alert_->getPosition();
        // Points from the alert to the real place of the flag. With the alert at (1000, 300) and
        // the flag at (1200, 300) the rotation is 0; with the alert at (1000, 600) and the flag at
        // (1000, 800) it is -90.
        alertArrow_->setRotation(-std::atan2(s.y - at.y, s.x - at.x) * kDegreesPerRadian);
    }
}

// Puts the tooltip on the side facing the middle of the layer. For a layer of 1000 by 600 at the
// origin, a flag at (800, 100) gets -145 and +82, so the tooltip lands at (655, 182). A flag
// exactly on a middle line takes the positive offset.
engine::Vec2 GVWaveFlag::tooltipPosition(const engine::Vec2& p, const engine::Vec2& flagWorld,
                                         const engine::Rect& hudRect) {
    const float dx = flagWorld.x > hudRect.getMidX() ? -kTooltipOffsetX : kTooltipOffsetX;
    const float dy = flagWorld.y > hudRect.getMidY() ? -kTooltipOffsetY : kTooltipOffsetY;
    return p + engine::Vec2(dx, dy);
}
