#include "game/level/GVWaveFlag.h"

#include <algorithm>
#include <cmath>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionEase.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Geometry.h"
#include "engine/base/InitAndAutorelease.h"
#include "game/app/GameSettings.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/level/GVLayerEntities.h"
#include "game/sound/GVGameSoundEngine.h"
#include "game/uikit/GVUtils.h"

namespace {

constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kTooltipOffsetX = 145.0f;
constexpr float kTooltipOffsetY = 82.0f;

engine::Sprite* frameSprite(const std::string& frame) {
    engine::Sprite* sprite = engine::Sprite::create();
    if (sprite) sprite->setSpriteFrame(frame);
    return sprite;
}

GVLayerEntities* entities() {
    GVGameplayScene* scene = GVUtils::getGameplayScene();
    return scene ? scene->getLayerEntities() : nullptr;
}

}  // namespace

GVWaveFlag* GVWaveFlag::create() {
    return engine::initAndAutorelease(new GVWaveFlag(), [](GVWaveFlag* flag) { return flag->init(); });
}

bool GVWaveFlag::init() {
    if (!GVGameObject::init()) return false;
    for (float& margin : touchMargins) margin = 5.0f;
    setSpriteFrame("wave_flag_skull_0001.png");
    active_ = false;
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

    glow_ = frameSprite("waveFlag_glow.png");
    glow_->setPosition(getContentSize().width / 2.0f, getContentSize().height / 2.0f);
    glow_->setVisible(false);
    addChild(glow_, -1);
    pulse();
    return true;
}

void GVWaveFlag::pulse() {
    runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::ScaleTo::create(0.4f, 1.1f), engine::ScaleTo::create(0.4f, 0.9f))));
}

void GVWaveFlag::setup(const engine::ValueVector& hiddenWaves, float x, float y, float targetX,
                       float targetY) {
    hiddenWaves_.clear();
    for (const engine::Value& wave : hiddenWaves) hiddenWaves_.push_back(wave.asInt());
    setPosition(x, y);
    arrow_->setRotation(-std::atan2(targetY - y, targetX - x) * kDegreesPerRadian);
}

void GVWaveFlag::setEnemies(const std::map<std::string, int>& enemies, int pathIndex) {
    enemies_ = enemies;
    pathIndex_ = pathIndex;
    if (GVLayerEntities* layer = entities()) layer->createPathArrows(pathIndex);
}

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
    GVGameplayScene* scene = GVUtils::getGameplayScene();
    const int comingWave = (scene ? scene->getCurrentWaveNumber() : 0) + 1;
    if (std::find(hiddenWaves_.begin(), hiddenWaves_.end(), comingWave) != hiddenWaves_.end()) {
        return;
    }
    stopAllActions();
    setScale(0.9f);
    active_ = true;
    setVisible(true);
    setOpacity(255);
    pulse();
    flyingSkull_->setVisible(hasFlyingEnemy());
    // The first wave waits for the player; later ones end with their countdown.
    if (duration > 0.0f) {
        runAction(engine::Sequence::create(engine::DelayTime::create(duration),
                                           engine::CallFunc::create([this] { hideAnimated(); })));
    }
    if (GVGameSoundEngine* sound = GVGameSoundEngine::getInstanceIfCreated()) {
        sound->playSound("next_wave_ready_sound");
    }
}

void GVWaveFlag::hideAnimated() {
    active_ = false;
    tooltipOpen_ = false;
    if (pathIndex_ != -1) {
        if (GVLayerEntities* layer = entities()) layer->hidePathArrows();
    }
    glow_->setVisible(false);
    stopAllActions();
    runAction(engine::Spawn::create(
        engine::Sequence::create(
            engine::EaseOut::create(engine::ScaleTo::create(0.3f, 1.3f), 2.0f),
            engine::Hide::create()),
        engine::EaseOut::create(engine::FadeOut::create(0.3f), 2.0f)));
}

void GVWaveFlag::reset() {
    tooltipOpen_ = false;
    if (pathIndex_ != -1) {
        if (GVLayerEntities* layer = entities()) layer->hidePathArrows();
    }
    glow_->setVisible(false);
}

engine::Vec2 GVWaveFlag::tooltipPosition(const engine::Vec2& p, const engine::Vec2& flagWorld,
                                         const engine::Rect& hudRect) {
    const float dx = flagWorld.x > hudRect.getMidX() ? -kTooltipOffsetX : kTooltipOffsetX;
    const float dy = flagWorld.y > hudRect.getMidY() ? -kTooltipOffsetY : kTooltipOffsetY;
    return p + engine::Vec2(dx, dy);
}
