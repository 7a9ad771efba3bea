/*
 * Two short-lived effects that remove themselves. The pop picks a text, shows it as an outlined,
 * tilted label and leaves its whole life to one action sequence set up in init. The smoke puff
 * instead draws random rates in init and uses them in update, growing and fading a little each
 * time until it is faint enough to go.
 */
#include "game/objects/GVCOPopAndSmoke.h"

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/base/Log.h"
#include "engine/base/ValueLookup.h"
#include "engine/text/Label.h"
#include "game/uikit/GVUtils.h"

using engine::isPresent;
using engine::Value;
using engine::valueAt;
using engine::ValueMap;
using engine::Vec2;

namespace {

constexpr int kPopFontSize = 12;
constexpr int kPopOutline = 2;
constexpr int kPopMaxTilt = 21;
constexpr int kSmokeFaintOpacity = 60;

// Red, green and blue from the first three entries of a list; the fallback
// when the list is missing or shorter.
engine::Color3B colourOf(const Value& value, const engine::Color3B& fallback, const char* key) {
    // The size check has to come before the indexing below; entries after the third are ignored.
    if (value.getType() != Value::Type::VECTOR || value.asValueVector().size() < 3) {
        engine::log("Pop: \"%s\" is not a list of three colour parts", key);
        return fallback;
    }
    const engine::ValueVector& parts = value.asValueVector();
    return engine::Color3B(static_cast<uint8_t>(parts[0].asInt()),
                           static_cast<uint8_t>(parts[1].asInt()),
                           static_cast<uint8_t>(parts[2].asInt()));
}

}  // namespace

// --- GVCOPop -----------------------------------------------------------------

GVCOPop* GVCOPop::create(ValueMap record, const Vec2& position, GVTarget* target,
                         GVGameObject* source) {
    return createInstance<GVCOPop>(record, position, target, source);
}

bool GVCOPop::init(ValueMap record, Vec2 position, GVTarget* target, GVGameObject* sourceObject) {
    if (!GVCommonObject::init(record, position, target, sourceObject)) return false;
    // The label is a child, so the closing fade reaches it only if opacity cascades.
    setCascadeOpacityEnabled(true);
    setPositionY(getPositionY() + valueAt(data, "y_adjust").asFloat());

    std::string key;
    // A list gives one of its keys at random, anything else is read as a single key. An empty list
    // is caught before the draw, whose upper bound would be -1.
    if (const Value& text = valueAt(data, "text"); text.getType() == Value::Type::VECTOR) {
        const engine::ValueVector& keys = text.asValueVector();
        if (!keys.empty()) {
            key =
                keys[static_cast<size_t>(GVUtils::randomInt(0, static_cast<int>(keys.size()) - 1))]
                    .asString();
        }
    } else {
        key = text.asString();
    }
    const engine::Color3B inside =
        colourOf(valueAt(data, "color_inside"), engine::Color3B::WHITE, "color_inside");
    const engine::Color3B outside =
        colourOf(valueAt(data, "color_outside"), engine::Color3B::BLACK, "color_outside");
    if (engine::Label* label = GVUtils::createLabelWithDimensions(
            GVUtils::getLocalizedString(key, ""), GVUtils::getFontPath("ObelixPro.ttf"),
            kPopFontSize, inside, engine::Size::ZERO, 1, 1, 0.0f, 0.0f, 0.5f, 0.5f)) {
        label->enableOutline(engine::Color4B(outside, 255), kPopOutline);
        addChild(label);
    }
    // A whole number of degrees from 0 to 21, to either side.
    setRotation(static_cast<float>(GVUtils::randomInt(0, kPopMaxTilt) * GVUtils::randomSign()));
    // Four scale steps of 0.1, a wait of 0.5 and a fade of 0.15 give a life of 1.05 seconds, after
    // which the pop takes itself off the stage.
    runAction(engine::Sequence::create(
        engine::ScaleTo::create(0.1f, 1.2f), engine::ScaleTo::create(0.1f, 1.0f),
        engine::ScaleTo::create(0.1f, 1.1f), engine::ScaleTo::create(0.1f, 1.0f),
        engine::DelayTime::create(0.5f), engine::FadeOut::create(0.15f),
        engine::RemoveSelf::create(), nullptr));
    return true;
}

// --- GVCOSmoke ---------------------------------------------------------------

GVCOSmoke* GVCOSmoke::create(ValueMap record, const Vec2& position, GVTarget* target,
                             GVGameObject* source) {
    return createInstance<GVCOSmoke>(record, position, target, source);
}

bool GVCOSmoke::init(ValueMap record, Vec2 position, GVTarget* target, GVGameObject* sourceObject) {
    if (!GVCommonObject::init(record, position, target, sourceObject)) return false;
    // The still frame is only a fallback: a record with "animations" never has it set here.
    if (!isPresent(data, "animations") && isPresent(data, "single_frame")) {
        setSpriteFrame(valueAt(data, "single_frame").asString());
    }
    // With draws from 0 to 1, each scale lies between 0.18 and 0.93, the fade rate between 0.02
    // and 0.07 and the growth rate between 0.007 and 0.057. Width and height are drawn separately,
    // so puffs come out stretched. Separate statements also fix the order in which the random
    // numbers are used.
    const double u1 = GVUtils::randomUnit();
    const double u2 = GVUtils::randomUnit();
    const double u3 = GVUtils::randomUnit();
    const double u4 = GVUtils::randomUnit();
    const double u5 = GVUtils::randomUnit();
    setRotation(static_cast<float>(360.0 * u1));
    setScaleX(static_cast<float>(0.75 * u2 + 0.18));
    setScaleY(static_cast<float>(0.75 * u3 + 0.18));
    fadeRate_ = static_cast<float>(0.05 * u4 + 0.02);
    growthRate_ = static_cast<float>(0.05 * u5 + 0.007);
    return true;
}

// Fades and grows by a fixed step per call whatever the time passed, so the life of a puff is
// counted in updates. At a fade rate of 0.05 a step takes 12.75, and the cast drops the fraction:
// 255, 242, 229 and so on. After 15 steps it is at 60, and the next update removes it.
void GVCOSmoke::update(float /*dt*/) {
    if (getOpacity() <= kSmokeFaintOpacity) {
        removeSelf();
        return;
    }
    // The opacity is at least 61 here and a step takes at most about 18, so the result cannot fall
    // below zero and wrap round in the cast. A larger fade rate or a lower faint limit must keep
    // that true.
    setOpacity(static_cast<uint8_t>(static_cast<float>(getOpacity()) - 255.0f * fadeRate_));
    setScaleX(getScaleX() + growthRate_);
    setScaleY(getScaleY() + growthRate_);
}
