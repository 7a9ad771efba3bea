/*
 * Two stage objects driven by actions. The controller's init places its objects, keeps weak
 * handles to them and clamps the burst bounds before it schedules the first burst. Each burst then
 * queues single events and its own successor, so the cycle runs on without any update method. The
 * number popup builds its sprites once under a holder node, then plays two timed sequences side by
 * side, the longer chain ending with its removal.
 */
#include "game/objects/GVCOMultipleObjects.h"

#include <algorithm>
#include <string>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionEase.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "engine/base/ValueLookup.h"
#include "game/objects/CommonObjectSupport.h"
#include "game/objects/GVEventPlayer.h"
#include "game/uikit/GVUtils.h"

using engine::isPresent;
using engine::Value;
using engine::valueAt;
using engine::ValueMap;
using engine::Vec2;

// --- GVCOMultipleObjectsController --------------------------------------------

GVCOMultipleObjectsController* GVCOMultipleObjectsController::create(ValueMap record,
                                                                     const Vec2& position,
                                                                     GVTarget* target,
                                                                     GVGameObject* source) {
    return createInstance<GVCOMultipleObjectsController>(record, position, target, source);
}

bool GVCOMultipleObjectsController::init(ValueMap record, Vec2 position, GVTarget* target,
                                         GVGameObject* sourceObject) {
    if (!GVCommonObject::init(std::move(record), position, target, sourceObject)) return false;
    // The presence of "min_cooldown" alone picks the pair of keys: with it, "max_cooldown" is read
    // too and "cooldown" is ignored. Without it both bounds are equal, so the pause has a fixed
    // length.
    if (isPresent(data, "min_cooldown")) {
        minCooldown_ = valueAt(data, "min_cooldown").asFloat();
        maxCooldown_ = valueAt(data, "max_cooldown").asFloat();
    } else {
        minCooldown_ = maxCooldown_ = valueAt(data, "cooldown").asFloat();
    }
    stepDelay_ = valueAt(data, "delay").asFloat();

    const Value& object = valueAt(data, "object");
    const ValueMap description =
        object.getType() == Value::Type::MAP ? object.asValueMap() : ValueMap{};
    if (const Value& points = valueAt(data, "positions"); points.getType() == Value::Type::VECTOR) {
        for (const Value& point : points.asValueVector()) {
            // Entries that are not maps are skipped, and so is an object that could not be placed,
            // so objects_ can be shorter than "positions". The bounds below are therefore measured
            // against objects_ and not against the list in the data.
            if (point.getType() != Value::Type::MAP) continue;
            GVCommonObject* placed = common_objects::placeInLayer(
                description, valueAt(description, "layer").asString(),
                GVUtils::vec2FromValueMap(point.asValueMap()), nullptr, "Multiple objects");
            if (placed != nullptr) objects_.emplace_back(placed);
        }
    }

    // Bounds the data cannot honour are clamped to what was placed.
    const int placed = static_cast<int>(objects_.size());
    // The steps below leave 0 <= minObjects_ <= maxObjects_ <= placed, which fireBurst relies on
    // for its random count. With 3 placed, a maximum of 5 becomes 3 and a minimum of 4 then
    // becomes 3. With none placed, both end at 0 and a burst only schedules the next one. The
    // maximum has to be settled first, because the minimum is compared with it.
    maxObjects_ = isPresent(data, "max_objects") ? valueAt(data, "max_objects").asInt() : placed;
    minObjects_ = isPresent(data, "min_objects") ? valueAt(data, "min_objects").asInt() : 1;
    if (maxObjects_ > placed) {
        engine::log("Multiple objects: \"max_objects\" %d above the %d placed; clamped",
                    maxObjects_, placed);
        maxObjects_ = placed;
    }
    maxObjects_ = std::max(maxObjects_, 0);
    if (minObjects_ > maxObjects_) {
        engine::log("Multiple objects: \"min_objects\" %d above \"max_objects\" %d; clamped",
                    minObjects_, maxObjects_);
        minObjects_ = maxObjects_;
    }
    minObjects_ = std::max(minObjects_, 0);

    // The first burst also waits one pause. Each later burst is scheduled by the one before, so
    // stopping this object's actions ends the whole cycle.
    runAction(GVUtils::createDelayedCall([this] { fireBurst(); }, pause()));
    return true;
}

float GVCOMultipleObjectsController::pause() const {
    return GVUtils::randomFloat(minCooldown_, maxCooldown_);
}

std::vector<GVGameObject*> GVCOMultipleObjectsController::getObjects() const {
    std::vector<GVGameObject*> objects;
    for (const GVWeak<GVGameObject>& object : objects_) objects.push_back(object.get());
    return objects;
}

// Runs when the delayed call fires, not when the burst is drawn, because an object may disappear
// in between. An object that is no GVEventPlayer is passed over quietly, though it has still used
// up one place in the burst.
void GVCOMultipleObjectsController::playEventOf(const GVWeak<GVGameObject>& object) {
    // Gone, or taken off the stage while something still holds it.
    GVGameObject* placed = object.get();
    if (placed == nullptr || placed->getParent() == nullptr) return;
    if (auto* player = dynamic_cast<GVEventPlayer*>(placed)) player->playEvent();
}

// Draws the count, then spreads that many events over time. With a count of 3 and a delay of 0.2,
// events fire at 0, 0.2 and 0.4 seconds, and the next burst comes one pause after 0.4.
void GVCOMultipleObjectsController::fireBurst() {
    const int count = GVUtils::randomInt(minObjects_, maxObjects_);
    // A copy of the handles: erasing each pick from it keeps the picks of one burst distinct,
    // while objects_ stays complete for the next burst.
    std::vector<GVWeak<GVGameObject>> pool = objects_;
    for (int i = 0; i < count && !pool.empty(); ++i) {
        const size_t pick =
            static_cast<size_t>(GVUtils::randomInt(0, static_cast<int>(pool.size()) - 1));
        // Copied out before the erase below, and captured by value, since the pool is gone by the
        // time the call runs.
        const GVWeak<GVGameObject> object = pool[pick];
        runAction(GVUtils::createDelayedCall([this, object] { playEventOf(object); },
                                             stepDelay_ * static_cast<float>(i)));
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    // A count of 0 needs its own case: the formula would give minus one delay and shorten the
    // pause.
    const float spread = count >= 1 ? stepDelay_ * static_cast<float>(count - 1) : 0.0f;
    runAction(GVUtils::createDelayedCall([this] { fireBurst(); }, spread + pause()));
}

// --- GVCONumbers -------------------------------------------------------------

GVCONumbers* GVCONumbers::create(ValueMap record, const Vec2& position, GVTarget* target,
                                 GVGameObject* source) {
    return createInstance<GVCONumbers>(record, position, target, source);
}

bool GVCONumbers::init(ValueMap record, Vec2 position, GVTarget* target,
                       GVGameObject* sourceObject) {
    if (!GVCommonObject::init(std::move(record), position, target, sourceObject)) return false;
    setScale(0.3f);
    // The fade runs on this object while the sprites sit two levels down, so opacity has to
    // cascade here and, in buildDigits, on the holder as well.
    setCascadeOpacityEnabled(true);
    common_objects::playRunOnce(this, data);
    digits_ = engine::Node::create();
    addChild(digits_);
    buildDigits();
    // Runs in parallel with the sequence below, and both last 0.9 seconds: 0.5 + 0.4 here, 0.13 +
    // 0.1 + 0.07 + 0.2 + 0.4 there. The fade and the rise both start at 0.5, and the removal falls
    // where the fade ends. Change the times together.
    runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                       engine::FadeOut::create(0.4f), nullptr));
    runAction(engine::Sequence::create(
        engine::EaseOut::create(engine::ScaleTo::create(0.13f, 1.1f), 2.0f),
        engine::ScaleTo::create(0.1f, 0.82f), engine::ScaleTo::create(0.07f, 1.0f),
        engine::DelayTime::create(0.2f),
        engine::MoveTo::create(0.4f, getPosition() + Vec2(0.0f, 8.0f)),
        engine::RemoveSelf::create(), nullptr));
    return true;
}

// Fills digits_, which init must have created already. Each character adds one step even if its
// frame is missing, so a gap stays and later digits keep their places.
void GVCONumbers::buildDigits() {
    digits_->setCascadeOpacityEnabled(true);
    const auto addSprite = [this](const std::string& frame, const Vec2& at) {
        // A frame the cache lacks gives no sprite; the rest still show.
        if (engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame) == nullptr) {
            engine::log("Numbers: no frame \"%s\"; skipped", frame.c_str());
            return;
        }
        if (engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame)) {
            sprite->setPosition(at);
            digits_->addChild(sprite);
        }
    };
    if (const Value& prev = valueAt(data, "prev_asset"); isPresent(prev)) {
        const Value& at = valueAt(data, "prev_asset_pos");
        addSprite(prev.asString(), at.getType() == Value::Type::MAP
                                       ? GVUtils::vec2FromValueMap(at.asValueMap())
                                       : Vec2::ZERO);
    }
    const std::string asset = valueAt(data, "asset").asString();
    const int step = valueAt(data, "xOffset").asInt();
    int advance = 0;
    for (const char c : valueAt(data, "number").asString()) {
        // Any length of prefix: the name is built as a string, not in a buffer.
        addSprite(asset + c + ".png", Vec2(static_cast<float>(advance), 0.0f));
        advance += step;
    }
    // "yOffset" also switches on the shift to the left. With an "xOffset" of 10 and three
    // characters, advance is 30, so the holder moves to x = -30 and the digits stand at -30, -20
    // and -10. The "prev_asset" sprite moves with them.
    if (const Value& y = valueAt(data, "yOffset"); isPresent(y)) {
        digits_->setPosition(static_cast<float>(-advance), static_cast<float>(y.asInt()));
    }
}
