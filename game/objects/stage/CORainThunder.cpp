/*
 * A chain of delayed calls drives the lightning: each strike sets the tint, runs the flicker on
 * the white layer outside the pre-wave phase, and books the next strike. Both layers are made
 * transparent in init, with one reference held here besides the parent's. cleanup gives that
 * reference back and clears the pointers, and the destructor releases whatever is still held.
 */
#include "game/objects/stage/CORainThunder.h"

#include <algorithm>
#include <utility>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/LayerColor.h"
#include "engine/base/Director.h"
#include "engine/base/ValueLookup.h"
#include "game/core/GVStage.h"
#include "game/uikit/GVUtils.h"

using engine::isPresent;
using engine::Value;
using engine::valueAt;
using engine::ValueMap;
using engine::Vec2;

namespace {

constexpr int kFlashZ = 2;

engine::LayerColor* fullScreenLayer(const engine::Color3B& colour) {
    engine::LayerColor* layer =
        engine::LayerColor::create(engine::Color4B(colour.r, colour.g, colour.b, 0));
    // The caller takes over this reference and must release it.
    layer->retain();
    layer->setContentSize(engine::Director::getInstance()->getWinSize());
    layer->setPosition(Vec2::ZERO);
    layer->setOpacity(0);
    return layer;
}

}  // namespace

CORainThunder* CORainThunder::create(ValueMap record, const Vec2& position, GVTarget* target,
                                     GVGameObject* source) {
    return createInstance<CORainThunder>(record, position, target, source);
}

CORainThunder::~CORainThunder() {
    // Null after takeLayersDown, so no layer is released twice.
    if (flashLayer != nullptr) flashLayer->release();
    if (gradingLayer != nullptr) gradingLayer->release();
}

bool CORainThunder::init(ValueMap record, Vec2 position, GVTarget* target,
                         GVGameObject* sourceObject) {
    if (!GVCommonObject::init(std::move(record), position, target, sourceObject)) return false;
    GVStage* scene = GVStage::current();
    flashLayer = fullScreenLayer(engine::Color3B(255, 255, 255));
    if (scene != nullptr) scene->addToGuiLayer(flashLayer, kFlashZ);
    scheduleStrike();
    if (const Value& grading = valueAt(data, "layer_color_grading");
        grading.getType() == Value::Type::MAP) {
        const ValueMap& g = grading.asValueMap();
        const Value& colour = valueAt(g, "color");
        // Without a colour record the grading is black.
        gradingLayer = fullScreenLayer(colour.getType() == Value::Type::MAP
                                           ? GVUtils::colorFromValueMap(colour.asValueMap())
                                           : engine::Color3B(0, 0, 0));
        if (scene != nullptr) scene->addToTopLayer(gradingLayer, valueAt(g, "z").asInt());
        gradingOpacity = valueAt(g, "opacity").asInt();
    }
    return true;
}

void CORainThunder::scheduleStrike() {
    const float delay = GVUtils::randomFloat(valueAt(data, "delay_min").asFloat(),
                                             valueAt(data, "delay_max").asFloat());
    // A strike at least a frame after the last: a wait of nothing would
    // strike again and again within one frame.
    runAction(GVUtils::createDelayedCall([this] { strike(); }, std::max(delay, kMinDelay)));
}

void CORainThunder::strike() {
    // The tint is set in the pre-wave phase too; the flash alone waits for that phase to end.
    // Later strikes set the same opacity again.
    if (gradingLayer != nullptr) gradingLayer->setOpacity(static_cast<uint8_t>(gradingOpacity));
    GVStage* scene = GVStage::current();
    if (flashLayer != nullptr && scene != nullptr && !scene->isPreWave()) {
        const Value& peak = valueAt(data, "layer_white_opacity");
        const int c = isPresent(peak) ? peak.asInt() : 255;
        // A peak of 255 gives 160, the fraction being cut off.
        const auto dimmed = static_cast<uint8_t>(static_cast<int>(c * 0.63));
        engine::LayerColor* flash = flashLayer;
        const auto setTo = [flash](uint8_t opacity) {
            return engine::CallFunc::create([flash, opacity] { flash->setOpacity(opacity); });
        };
        flash->setOpacity(static_cast<uint8_t>(c));
        // The peak is held for one step, then comes a dark step, a rise from the dimmed level back
        // to the peak and a fade-out from the dimmed level: four timed steps, about 0.27 seconds
        // in all.
        flash->runAction(engine::Sequence::create(
            engine::DelayTime::create(kFlickerStep), setTo(0), engine::DelayTime::create(kFlickerStep),
            setTo(dimmed), engine::FadeTo::create(kFlickerStep, static_cast<uint8_t>(c)),
            setTo(dimmed), engine::FadeOut::create(kFlickerStep), setTo(0), nullptr));
    }
    // Outside the test above, so that a strike without a flash still books the next.
    scheduleStrike();
}

void CORainThunder::takeLayersDown() {
    if (gradingLayer != nullptr) {
        gradingLayer->stopAllActions();
        // The fade can outlast this object: the parent keeps the layer until RemoveSelf takes it
        // out, so the reference held here can go at once.
        gradingLayer->runAction(engine::Sequence::create(
            engine::FadeTo::create(kGradingFadeOut, 0), engine::RemoveSelf::create(true),
            nullptr));
        gradingLayer->release();
        gradingLayer = nullptr;
    }
    if (flashLayer != nullptr) {
        flashLayer->removeFromParentAndCleanup(true);
        flashLayer->release();
        flashLayer = nullptr;
    }
}

void CORainThunder::cleanup() {
    takeLayersDown();
    GVCommonObject::cleanup();
}
