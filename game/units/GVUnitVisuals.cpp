// The visual helpers beside a unit's animated body: its shadow, the float
// of hovering units, the idle prefix status effects swap, the highlight
// tint and the priority alert.

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionEase.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "engine/base/ValueLookup.h"
#include "game/core/GVCommonObjectMaker.h"
#include "game/core/GVModifierCalls.h"
#include "game/core/GVStage.h"
#include "game/settings/GameSettings.h"
#include "game/uikit/GVExoSkeletonNode.h"
#include "game/uikit/GVNodeAnimatedByLayers.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/SpriteSheets.h"
#include "game/units/GVHealthBar.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;

namespace {

using engine::valueAt;

using engine::isPresent;

// An "x", "y" map; a map lacking a coordinate is bad data, read as 0 with a
// log line.
Vec2 pointOf(const Value& value, const char* what) {
    // A value that is not a map gives the zero point without a log line; the line is logged when a
    // map lacks a coordinate.
    if (value.getType() != Value::Type::MAP) return Vec2::ZERO;
    const ValueMap& map = value.asValueMap();
    if (!isPresent(valueAt(map, "x")) || !isPresent(valueAt(map, "y"))) {
        engine::log("GVUnit: \"%s\" lacks \"x\" or \"y\"; missing values read as 0", what);
    }
    return Vec2(valueAt(map, "x").asFloat(), valueAt(map, "y").asFloat());
}

engine::ActionInterval* eased(engine::ActionInterval* action) {
    return engine::EaseInOut::create(action, 2.0f);
}

// Colours the node and its whole subtree, one call per child. Null is accepted, so callers can
// pass both body pointers without first checking which one the unit has.
void tintTree(engine::Node* node, const engine::Color3B& colour) {
    if (node == nullptr) return;
    node->setColor(colour);
    for (engine::Node* child : node->getChildren()) tintTree(child, colour);
}

}  // namespace

// Builds the shadow from the "shadow" map; without one the unit gets no shadow sprite. The
// settings are applied in rising precedence: a later block replaces the anchor or position set by
// an earlier one.
void GVUnit::createShadow() {
    const Value& record = data["shadow"];
    if (record.getType() != Value::Type::MAP) return;
    const ValueMap& shadow = record.asValueMap();
    GVGameObject* sprite = GVGameObject::create();
    if (sprite == nullptr) return;
    const std::string frame = valueAt(shadow, "sprite").asString();
    if (!frame.empty()) sprite->setSpriteFrame(frame);
    sprite->setAnchorPoint(animationKind != KindLayered ? Vec2::ZERO : getAnchorPoint());
    addChild(sprite, -1);
    setShadowSprite(sprite);

    const Value& heightAnchor = data["height_anchor"];
    const Value& height = data["height"];
    if (isPresent(heightAnchor) || isPresent(height)) {
        sprite->setAnchorPoint(isPresent(heightAnchor) ? pointOf(heightAnchor, "height_anchor")
                                                     : Vec2(0.5f, 0.5f));
        // The shadow is lowered only for units whose shadow position is kept up to date. With a
        // height of 20 and the flag set the lift is -20, so the shadow sits 20 below the unit's
        // anchor.
        const float lift = updateShadowPositionFlag ? -height.asFloat() : 0.0f;
        sprite->setPosition(GVUtils::offsetFromAnchor(this, 0.0f, lift));
    }
    // The offset replaces the position computed from the height; the two are not added. Where the
    // position flag is set, a later updateShadowPosition() puts the height-based place back.
    if (isPresent(valueAt(shadow, "offset"))) {
        const Vec2 offset = pointOf(valueAt(shadow, "offset"), "shadow/offset");
        sprite->setPosition(GVUtils::offsetFromAnchor(this, offset.x, offset.y));
    }
    if (valueAt(shadow, "start_invisible").asBool()) sprite->setVisible(false);
    GVStage::gradeColours(sprite);
}

void GVUnit::updateShadowPosition() {
    if (!updateShadowPositionFlag || shadowSprite == nullptr) return;
    shadowSprite->setPosition(GVUtils::offsetFromAnchor(this, 0.0f, -data["height"].asFloat()));
}

// Starts two independent endless loops: the body's float and the shadow's pulse. A "levitate" map
// without "up" still pulses the shadow.
void GVUnit::runLevitate() {
    const Value& record = data["levitate"];
    if (record.getType() != Value::Type::MAP) return;
    const ValueMap& levitate = record.asValueMap();
    Vec2 up = Vec2::ZERO;
    Vec2 down = Vec2::ZERO;
    if (isPresent(valueAt(levitate, "up"))) {
        up = pointOf(valueAt(levitate, "up"), "levitate/up");
        // "down" is read only along with "up". Both are relative moves, so they must cancel out:
        // up (0, 6) with down (0, -6) brings the body back after two durations, while any
        // remainder would add up with each cycle.
        down = pointOf(valueAt(levitate, "down"), "levitate/down");
    }
    const float d = valueAt(levitate, "duration").asFloat();
    const bool floats = !(up == Vec2::ZERO);
    if (floats && animationKind == KindExoSkeleton && exoSkeleton != nullptr) {
        auto* cycle = engine::RepeatForever::create(engine::Sequence::create(
            eased(engine::MoveBy::create(d, up)), eased(engine::MoveBy::create(d, down)), nullptr));
        // The tag lets the float be found among the skeleton's other actions and stopped alone.
        cycle->setTag(kLevitateActionTag);
        exoSkeleton->runAction(cycle);
    } else if (floats && animationKind == KindLayered) {
        startFloating(up, down, d);
    }

    if (shadowSprite == nullptr || !isPresent(data["shadow"])) return;
    // The scale swings around 1: a value of 0.1 takes the shadow between 1.1 and 0.9, each way
    // lasting one duration, in step with the body's float.
    const float s = valueAt(levitate, "scale_shadow").asFloat();
    auto* grow = eased(engine::ScaleTo::create(d, 1.0f + s));
    auto* shrink = eased(engine::ScaleTo::create(d, 1.0f - s));
    const bool shrinkFirst = valueAt(levitate, "scale_shadow_down_first").asBool();
    // Ends an earlier pulse, since two endless scale loops on one sprite would fight over its
    // size.
    shadowSprite->stopAllActions();
    shadowSprite->runAction(engine::RepeatForever::create(
        shrinkFirst ? engine::Sequence::create(shrink, grow, nullptr)
                    : engine::Sequence::create(grow, shrink, nullptr)));
}

void GVUnit::showShadow() {
    if (shadowSprite != nullptr) shadowSprite->setVisible(true);
}

// A shadow goes with its unit by default; only a "hide_on_death" that is present and false leaves
// it on the ground.
void GVUnit::hideShadowOnDeath() {
    if (shadowSprite == nullptr) return;
    const Value& record = data["shadow"];
    if (record.getType() == Value::Type::MAP) {
        const Value& hide = valueAt(record.asValueMap(), "hide_on_death");
        if (isPresent(hide) && !hide.asBool()) return;
    }
    shadowSprite->setVisible(false);
}

void GVUnit::setIdlePrefix(const std::string& prefix) {
    idlePrefix = prefix;
    // The new prefix shows at once. Restarting the idle loop stops all other actions running on
    // the unit.
    runIdleAnimation();
}

void GVUnit::setHighlightTint() {
    setColor(engine::Color3B(0, 255, 0));
    tintTree(layeredBody, engine::Color3B(0, 255, 0));
    tintTree(exoSkeleton, engine::Color3B(0, 255, 0));
}

// Resets to plain white instead of restoring earlier colours, so any other tint on the unit or its
// body is lost too.
void GVUnit::clearHighlightTint() {
    setColor(engine::Color3B::WHITE);
    tintTree(layeredBody, engine::Color3B::WHITE);
    tintTree(exoSkeleton, engine::Color3B::WHITE);
}

// Shows the alert effect above the head, at most once per cooldown. Units with a target priority
// of 0 show none. update() counts the cooldown down.
void GVUnit::showAlertPriority() {
    if (targetPriority == 0 || alertPriorityCooldown > 0.0f) return;
    const ValueMap& units = GameSettings::getInstance()->unitsSettings;
    const Value& defaults = valueAt(units, "default_config");
    // Set before the effect is looked up, so a unit without one also waits out the cooldown before
    // looking again.
    alertPriorityCooldown =
        defaults.getType() == Value::Type::MAP
            ? valueAt(defaults.asValueMap(), "alert_priority_cooldown").asFloat()
            : 0.0f;
    const ValueMap effect = getDeathConfig("fx_alert_priority");
    if (effect.empty()) return;
    const Vec2 at = GVUtils::offsetFromAnchor(this, headPosition.x, headPosition.y + 13.0f);
    if (GVGameObject* object =
            makeCommonObject(effect, at, nullptr, nullptr)) {
        addChild(object);
    }
}

void GVUnit::setFlippedX(bool flipped) {
    if (healthBar != nullptr) {
        // The bar's offset is mirrored by hand: an offset of 4 becomes -4 when flipped. Only x
        // changes; the height of the bar stays.
        const float x = static_cast<float>(flipped ? -lifeBarOffsetX : lifeBarOffsetX);
        healthBar->setPositionX(GVUtils::offsetFromAnchor(this, x, 0.0f).x);
    }
    flipModifierEffects(this, flipped);
    GVGameObject::setFlippedX(flipped);
}

// --- Off-screen alert ---

void GVUnit::createAlertIcon() {
    // The alert's art comes with the map's cursors; a stage whose interface
    // has not loaded them yet (or a unit made outside a stage) loads it here.
    loadSpriteSheet("creepAlert.png", "ingame-cursors.plist");
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    // Both frames are needed, so the check comes before either object is made and no half-built
    // alert is stored.
    if (frames->getSpriteFrameByName("creepAlert.png") == nullptr ||
        frames->getSpriteFrameByName("creepAlertArrow.png") == nullptr) {
        // Shared by all units, so the message is logged once per run of the program and not once
        // per enemy.
        static bool told = false;
        if (!told) {
            told = true;
            engine::log("GVUnit: no \"creepAlert.png\" art; enemies out of sight show no alert");
        }
        return;
    }
    GVGameObject* icon = GVGameObject::create();
    GVGameObject* arrow = GVGameObject::create();
    if (icon == nullptr || arrow == nullptr) return;
    icon->setSpriteFrame("creepAlert.png");
    arrow->setSpriteFrame("creepAlertArrow.png");
    const engine::Size size = icon->getContentSize();
    arrow->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
    icon->addChild(arrow);
    // The icon must be set before the arrow, because setAlertIcon() clears the arrow pointer.
    setAlertIcon(icon);
    setAlertArrow(arrow);
}

// Takes a reference of its own to the icon, which has no parent while hidden and would otherwise
// be freed. The old icon leaves the scene before its reference is given up. Null just drops the
// current icon.
void GVUnit::setAlertIcon(GVGameObject* icon) {
    if (icon == alertIcon) return;
    if (icon != nullptr) icon->retain();
    if (alertIcon != nullptr) {
        alertIcon->removeFromParent();
        alertIcon->release();
    }
    alertIcon = icon;
    // The arrow is a child of the icon, so the pointer to the old one must not outlive the change.
    alertArrow = nullptr;
}

void GVUnit::showOffscreenAlert() {
    // An icon that already has a parent is on show; adding it again would break the rule that a
    // node has one parent.
    if (alertIcon == nullptr || alertIcon->getParent() != nullptr) return;
    GVStage* scene = GVStage::current();
    if (scene == nullptr) return;
    scene->addToGuiLayer(alertIcon, -1);
    alertIcon->stopAllActions();
    alertIcon->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::ScaleTo::create(0.4f, 0.95f), engine::ScaleTo::create(0.4f, 1.05f), nullptr)));
}

void GVUnit::hideOffscreenAlert() {
    // The icon is only detached; the unit's own reference keeps it ready for the next showing.
    if (alertIcon != nullptr && alertIcon->getParent() != nullptr) alertIcon->removeFromParent();
}
