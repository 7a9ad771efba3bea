/*
 * Lays out a row of child sprites at fixed places and keeps them animating in turn. init refuses a
 * bad record first, then builds the sprites and starts the first pass. From there runWaves re-arms
 * itself through an action on the object, while playWave works through actions on the sprites.
 */
#include "game/objects/GVCOWaterWaves.h"

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/base/Log.h"
#include "engine/base/ValueLookup.h"
#include "game/objects/CommonObjectSupport.h"
#include "game/uikit/GVUtils.h"

using engine::isPresent;
using engine::Value;
using engine::valueAt;
using engine::ValueMap;
using engine::Vec2;

namespace {

constexpr float kWaveStep = 1.5f;
constexpr float kPassPeriod = 11.0f;

struct WavePlace {
    float x, y, rotation;
};
constexpr WavePlace kShore[GVCOWaterWaves::kWaveCount] = {
    {529, 736, -19}, {584, 650, -33}, {667, 611, -43}, {758, 579, -40},
    {858, 444, -15}, {891, 357, -31}, {982, 288, -65},
};

}  // namespace

GVCOWaterWaves* GVCOWaterWaves::create(ValueMap record, const Vec2& position, GVTarget* target,
                                       GVGameObject* source) {
    return createInstance<GVCOWaterWaves>(record, position, target, source);
}

bool GVCOWaterWaves::init(ValueMap record, Vec2 position, GVTarget* target,
                          GVGameObject* sourceObject) {
    if (!GVCommonObject::init(std::move(record), position, target, sourceObject)) return false;
    if (valueAt(data, "animations").getType() != Value::Type::MAP) {
        engine::log("Water waves: no \"animations\" for the waves; refused");
        return false;
    }
    startIndex_ = valueAt(data, "wave_start_index").asInt();
    if (startIndex_ < 0 || startIndex_ >= kWaveCount) {
        engine::log("Water waves: \"wave_start_index\" %d is not a wave (0 to %d); refused",
                    startIndex_, kWaveCount - 1);
        return false;
    }
    for (const WavePlace& place : kShore) addWave(place.x, place.y, place.rotation);
    runWaves();
    return true;
}

// Reads "animations" as a map without a check, so init has to test its type first. A sprite that
// cannot be created is left out, which makes waves_ shorter.
void GVCOWaterWaves::addWave(float x, float y, float rotation) {
    GVGameObject* wave = GVGameObject::create();
    if (wave == nullptr) return;
    wave->initAnimations(valueAt(data, "animations").asValueMap());
    wave->setPosition(x, y);
    wave->setRotation(rotation);
    wave->setVisible(false);
    addChild(wave);
    waves_.push_back(wave);
}

void GVCOWaterWaves::runWaves() {
    const int count = static_cast<int>(waves_.size());
    for (int k = 0; k < count; ++k) {
        // The index wraps at the number of sprites made: with seven and a start of 5 the order is
        // 5, 6, 0, 1, 2, 3, 4, so sprite 0 waits 2 * 1.5 = 3 s and sprite 4 waits 9 s.
        playWave(waves_[static_cast<size_t>((startIndex_ + k) % count)],
                 kWaveStep * static_cast<float>(k));
    }
    runAction(GVUtils::createDelayedCall([this] { runWaves(); }, kPassPeriod));
}

void GVCOWaterWaves::playWave(GVGameObject* wave, float delay) {
    wave->stopAllActions();
    engine::FiniteTimeAction* run = common_objects::animateOnce(wave, "run");
    // A null here would end the argument list early and drop Hide, leaving the wave visible; an
    // empty delay keeps the sequence whole.
    if (run == nullptr) run = engine::DelayTime::create(0.0f);
    wave->runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                             engine::Show::create(), run, engine::Hide::create(),
                                             nullptr));
}
