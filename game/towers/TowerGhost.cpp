/*
 * Builds a preview of a tower from its definition and animates its shader. `create` runs `init`,
 * which sets up the inherited body first and then adds decorations, units, range sprites and the
 * shader pass. `createForPlacement` goes on to strip the skills down to the one meant to show.
 * From then on `update` eases the hue and feeds the shader its uniforms, while the owner sets the
 * target hue and picks the range sprite.
 */
#include "game/towers/TowerGhost.h"

#include <algorithm>
#include <new>
#include <set>
#include <string>

#include "engine/2d/RenderTexture.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "game/core/GVCommonObjectMaker.h"
#include "game/core/ShaderController.h"
#include "game/settings/GameSettings.h"
#include "game/skillcore/GVSkill.h"
#include "game/skillcore/GVSkillFactory.h"
#include "game/towers/GVTowerRecord.h"
#include "game/uikit/GVExoSkeletonNode.h"
#include "game/uikit/GVNodeAnimatedByLayers.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"
#include "game/units/GVUnitFactory.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using tower_record::get;
using tower_record::has;
using tower_record::listAt;
using tower_record::mapAt;
using tower_record::pointAt;

namespace {

constexpr const char* kShaderFile = "shaders/staticShader.frag";
// The tint moves this many hue units per second toward its target.
constexpr float kHueSpeed = 2.0f;

// A missing frame is logged and comes back as null; `init`, `setCustomRangeDisabled` and
// `hideCustomRange` each check for that, so a ghost can have one of the two sprites or neither.
engine::Sprite* makeCustomRangeSprite(const ValueMap& customRange, const char* key) {
    const std::string frame = get(customRange, key).asString();
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    if (sprite == nullptr) engine::log("TowerGhost: no sprite frame \"%s\"", frame.c_str());
    return sprite;
}

}  // namespace

TowerGhost::TowerGhost() {
    // A ghost only previews a place: it never holds ground of its own.
    occupiesGround = false;
}

TowerGhost::~TowerGhost() = default;

TowerGhost* TowerGhost::createForPlacement(const ValueMap& definition, int level) {
    TowerGhost* ghost = create(definition, 0, Vec2::ZERO, Vec2::ZERO);
    if (ghost == nullptr) return nullptr;
    ghost->setCascadeOpacityEnabled(true);
    ghost->runIdleAnimation();
    ghost->setOpacity(255);
    ghost->hideChildObjects();
    // Both skill pointers are cleared along with the list, so neither still refers to a skill that
    // the list has dropped. This comes before the loop below, which fills the empty list again.
    ghost->clearQueuedSkills();
    ghost->activeSkill = nullptr;
    ghost->attackSkill = nullptr;
    ghost->skills.removeAll();
    const ValueMap& info = mapAt(definition, "info");
    if (has(info, "skill_on_tower") && has(definition, "skills")) {
        const std::string shown = get(info, "skill_on_tower").asString();
        for (const Value& entry : listAt(definition, "skills")) {
            if (entry.getType() != Value::Type::MAP) continue;
            // Entries are matched by id and the loop does not stop at a match: with
            // "skill_on_tower" set to "aura", each entry whose id is "aura" becomes a skill of the
            // ghost.
            if (get(entry.asValueMap(), "id").asString() != shown) continue;
            if (GVSkill* skill = GVSkillFactory::getInstance()->create(ghost, entry.asValueMap())) {
                ghost->skills.add(skill);
            }
        }
    }
    // Set last, so that the skill just added gets the level too.
    ghost->setSkillsLevel(level);
    return ghost;
}

// Returns a copy, so the caller may change it without touching the definition.
ValueMap TowerGhost::findMainSkill(const ValueMap& definition) {
    for (const Value& entry : listAt(definition, "skills")) {
        if (entry.getType() == Value::Type::MAP && get(entry.asValueMap(), "main").asBool()) {
            return entry.asValueMap();
        }
    }
    return {};
}

TowerGhost* TowerGhost::create(ValueMap configuration, gvTerrainType terrain, const Vec2& position,
                               const Vec2& rallyPoint) {
    TowerGhost* ghost = new (std::nothrow) TowerGhost();
    if (ghost == nullptr) return nullptr;
    if (!ghost->init(configuration, terrain, position, rallyPoint)) {
        // The ghost joins the autorelease pool only after `init` succeeds, so a failed one is
        // deleted here directly and no later release reaches it.
        delete ghost;
        return nullptr;
    }
    ghost->autorelease();
    return ghost;
}

bool TowerGhost::init(ValueMap& configuration, gvTerrainType /*terrain*/, const Vec2& position,
                      const Vec2& /*rallyPoint*/) {
    // Must come first: the steps below read `data`, and the decorations are attached according to
    // the kind of body it has.
    if (!initWithData(configuration, position)) return false;
    createGhostDecos();
    createGhostUnits();
    if (has(data, "custom_range")) {
        const ValueMap& customRange = mapAt(data, "custom_range");
        enabledSprite = makeCustomRangeSprite(customRange, "enabled_sprite");
        disabledSprite = makeCustomRangeSprite(customRange, "disabled_sprite");
        for (engine::Sprite* sprite : {enabledSprite, disabledSprite}) {
            if (sprite == nullptr) continue;
            // At z -1 the sprite draws behind the ghost. Both sprites stay hidden until
            // `setCustomRangeDisabled` chooses one.
            addChild(sprite, -1);
            sprite->setVisible(false);
        }
    }
    if (ShaderController* controller = getShaderController())
        shaderTexture = controller->createShaderTexture(kShaderFile, 0);
    setUniform("u_time", 0.0f);
    setUniform("u_hue", 0.0f);
    effectResetValue = GVUtils::randomFloat(effectResetMin, effectResetMax);
    // The first two cycles share one threshold, since a new draw is used one reset after it is
    // made. Starting at 1.0, the effect resets at 1.0, resets at 1.0 again, and only then runs to
    // the value drawn at the first reset.
    nextEffectResetValue = effectResetValue;
    setUniform("u_effectResetValue", effectResetValue);
    return true;
}

// Does nothing without a shader pass, so `init` and `update` can set uniforms without checking
// whether a controller was there to make one.
void TowerGhost::setUniform(const char* name, float value) {
    if (shaderTexture == nullptr) return;
    if (ShaderController* controller = getShaderController())
        controller->setShaderUniform(name, value, shaderTexture);
}

void TowerGhost::createGhostDecos() {
    if (!has(data, "decos")) return;
    decos.clear();
    for (const Value& entry : tower_record::listAt(data, "decos")) {
        if (entry.getType() != Value::Type::MAP) continue;
        ValueMap record = entry.asValueMap();
        // The resolved definition is used only to make the object. Position, anchor, z and layer
        // are read from the entry itself.
        const ValueMap resolved = GameSettings::getInstance()->resolveDefinition(record, 1);
        const Vec2 at = pointAt(record, "position");
        GVGameObject* object = makeCommonObject(resolved, at, nullptr, nullptr);
        if (object == nullptr) continue;
        if (has(record, "anchor")) object->setAnchorPoint(pointAt(record, "anchor"));
        const bool hasZ = has(record, "z");
        const int z = get(record, "z").asInt();
        if (has(record, "layer")) {
            object->setPosition(getPosition() + at);
            addCreatedObject(object);
            addChild(object, z);
        } else if (animationKind == KindFrames || animationKind == KindSprite) {
            addChild(object, hasZ ? z : 1);
        } else if (animationKind == KindExoSkeleton && exoSkeleton != nullptr) {
            exoSkeleton->addChild(object, hasZ ? z : 1);
        } else if (layeredBody != nullptr) {
            static_cast<engine::Node*>(layeredBody)->addChild(object, hasZ ? z : 10);
        } else {
            addChild(object, hasZ ? z : 10);
        }
        decos.push_back(object);
    }
}

void TowerGhost::createGhostUnits() {
    if (!has(data, "units")) return;
    for (const Value& entry : tower_record::listAt(mapAt(data, "units"), "units")) {
        if (entry.getType() != Value::Type::MAP) continue;
        const ValueMap& record = entry.asValueMap();
        // An incomplete entry is logged and skipped; the remaining units are still made.
        if (!has(record, "key") || !has(record, "position")) {
            engine::log("TowerGhost: a unit entry without \"key\" or \"position\"");
            continue;
        }
        GVUnit* unit = GVUnitFactory::getInstance()->createUnit(get(record, "key").asString(),
                                                                nullptr, getArmyType(), 0, 0, 1,
                                                                pointAt(record, "position"));
        if (unit == nullptr) continue;
        attachedUnits.push_back(unit);
        unit->setHolder(this);
        // Its position is in the ghost's space: it stands on the ghost, then
        // moves to the named attach point when there is one.
        addChild(unit, has(record, "z") ? get(record, "z").asInt() : 0);
        unit->attachToParentPoint(get(record, "attach_point").asString());
        // The entry's z is applied again after attaching, so it has the last word on the drawing
        // order.
        if (has(record, "z")) unit->setLocalZOrder(get(record, "z").asInt());
        unit->setActive(false);
    }
}

void TowerGhost::setCustomRangeDisabled(bool disabled) {
    if (enabledSprite) enabledSprite->setVisible(!disabled);
    if (disabledSprite) disabledSprite->setVisible(disabled);
}

void TowerGhost::hideCustomRange() {
    if (enabledSprite) enabledSprite->setVisible(false);
    if (disabledSprite) disabledSprite->setVisible(false);
}

void TowerGhost::copyPartSetToDecos() {
    if (exoSkeleton == nullptr) return;
    // The set is read once, at the time of the call. If the body's parts change later, this has to
    // be called again for the decorations to follow. Decorations without a skeleton are left
    // alone.
    const std::set<std::string> parts = exoSkeleton->getMaskedParts();
    for (GVGameObject* deco : decos) {
        if (GVExoSkeletonNode* body = deco->getExoSkeleton()) body->setMaskedParts(parts);
    }
}

// Replaces the inherited update without calling it, so a ghost runs only what is listed here; the
// step time therefore has to be stored by hand.
void TowerGhost::update(float dt) {
    setDeltaTime(dt);
    if (hue > targetHue) {
        // Clamping to the target stops the hue from overshooting and then swinging around it. From
        // 0 toward 0.3 with steps of 0.1 s it goes to 0.2, then to 0.3 rather than 0.4, and stays.
        hue = std::max(targetHue, hue - kHueSpeed * dt);
    } else if (hue < targetHue) {
        hue = std::min(targetHue, hue + kHueSpeed * dt);
    }
    shaderTime += dt / 1.3f;
    setUniform("u_time", shaderTime);
    setUniform("u_hue", hue);
    // The effect value gains 1 in six seconds, so thresholds between 0.85 and 1.2 give cycles of
    // about 5.1 to 7.2 seconds.
    effectValue += dt / 6.0f;
    if (effectValue > effectResetValue) {
        effectValue = 0.0f;
        effectResetValue = nextEffectResetValue;
        // The new threshold is sent in the same step as the zeroed effect value below, so the
        // shader gets both together.
        setUniform("u_effectResetValue", effectResetValue);
        nextEffectResetValue = GVUtils::randomFloat(effectResetMin, effectResetMax);
    }
    setUniform("u_effectValue", effectValue);
    // Off by default, so even the skill kept by `createForPlacement` is idle until
    // `setUpdatesSkills(true)`.
    if (updatesSkills) updateSkills();
}
