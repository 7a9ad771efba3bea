/*
 * Drops projectiles as its base class does, and turns unit deaths near the latest drop point into
 * seconds taken off a card's cooldown. The seconds per death are settled in `configure`, which the
 * base `init` runs before the death listener is added here. Each counted death adds to
 * `deductedTime`, and `cleanup` hands the sum to the stage. Without "60_seconds" no listener
 * exists and nothing is handed over.
 */
#include "game/objects/GVCOWithRainControllerClusterStrike.h"

#include <utility>

#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/base/ValueLookup.h"
#include "game/core/GVStage.h"
#include "game/skillcore/GVSkillClusterStrikeSpread.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"

using engine::isPresent;
using engine::Value;
using engine::valueAt;
using engine::ValueMap;
using engine::Vec2;

GVCOWithRainControllerClusterStrike* GVCOWithRainControllerClusterStrike::create(
    ValueMap record, const Vec2& position, GVTarget* target, GVGameObject* source) {
    return createInstance<GVCOWithRainControllerClusterStrike>(record, position, target, source);
}

void GVCOWithRainControllerClusterStrike::configure(const ValueMap& record) {
    GVCOWithRainController::configure(record);
    // A value in the stats data wins over the object's own. `level` is already set, because
    // GVCommonObject::init reads it before calling `configure`. The figure for that level replaces
    // the raw entry in `data`; with neither source present it is 0, so deaths add nothing.
    const Value& fromStats = valueAt(customData, "time_to_deduct");
    const Value& own = valueAt(data, "time_to_deduct");
    const Value& chosen = isPresent(fromStats) ? fromStats : own;
    data["time_to_deduct"] = isPresent(chosen) ? GVUtils::getFloatForLevel(level, chosen) : 0.0f;
    timeToDeduct = valueAt(data, "time_to_deduct").asFloat();
}

bool GVCOWithRainControllerClusterStrike::collectsDeaths() const {
    return valueAt(data, "60_seconds").asBool();
}

bool GVCOWithRainControllerClusterStrike::init(ValueMap record, Vec2 position, GVTarget* target,
                                               GVGameObject* sourceObject) {
    if (!GVCOWithRainController::init(std::move(record), position, target, sourceObject)) {
        return false;
    }
    if (collectsDeaths()) {
        deductedTime = 0.0f;
        // The lambda holds a bare `this`, so the listener is registered against this node and must
        // not outlive it. Whoever sends the event has to pass a GVUnit pointer, or null, as user
        // data, since the cast is unchecked.
        auto* listener = engine::EventListenerCustom::create(
            "gv_event_unit_death", [this](engine::EventCustom* event) {
                onUnitDeath(static_cast<GVUnit*>(event->getUserData()));
            });
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    }
    return true;
}

void GVCOWithRainControllerClusterStrike::onUnitDeath(GVUnit* unit) {
    if (unit == nullptr) return;
    GVStage* scene = GVStage::current();
    if (scene == nullptr || !scene->holdsPowerCard(kCardId)) return;
    // The zone is measured from `lastDestination` at the moment of death, so it moves with the
    // rain: a death beside an earlier drop point counts only if it is also within `width` of the
    // latest one. With 0.5 seconds per death, three counted deaths bring `deductedTime` to 1.5.
    if (GVUtils::isInsideRange(lastDestination, unit->getPosition(), 0.0f, width, Vec2::ZERO)) {
        deductedTime += timeToDeduct;
    }
}

void GVCOWithRainControllerClusterStrike::dropAt(Vec2 point) {
    // The skill is told the pending count before anything is fired, so it is up to date when this
    // drop lands.
    if (auto* spread = dynamic_cast<GVSkillClusterStrikeSpread*>(getSkill(kSpreadSkillId))) {
        spread->setPrimaryCount(pendingDrops);
    }
    const auto it = data.find("proyectile");
    if (it == data.end() || it->second.getType() != Value::Type::MAP) {
        dropEffect(point);
        return;
    }
    // This is a reference into `data`, so the drawn scale is written into the object's own record.
    // The copy passed on below is made after that and carries the scale.
    ValueMap& projectile = it->second.asValueMap();
    const float scale = applyRandomScale(projectile);
    fireProjectile(ValueMap(projectile), point, this, scale);
}

void GVCOWithRainControllerClusterStrike::cleanup() {
    if (collectsDeaths() && deductedTime != 0.0f) {
        const float seconds = deductedTime;
        // Handed over once, however often the strike is cleaned up.
        deductedTime = 0.0f;
        if (GVStage* scene = GVStage::current()) scene->shortenPowerCardCooldown(kCardId, seconds);
    }
    GVCOWithRainController::cleanup();
}
