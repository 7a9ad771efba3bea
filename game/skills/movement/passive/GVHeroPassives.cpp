/*
 * Two hero skills that take their settings from the skill record. Aster's is a single shot:
 * canStart admits her while her idle loop runs, start drops one projectile, and loadLevelValues
 * writes the level's damage into the projectile record that the next start reads. Dallas's runs
 * over time: start raises a flag, update counts the sprint and lays the trail, and endSprint drops
 * the flag and begins the cooldown. His body parts follow the same cycle, hidden from init and
 * from each start, and shown by update once the skill is ready.
 */
#include "game/skills/movement/passive/GVHeroPassives.h"

#include <string>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionNodeProperty.h"
#include "game/bullets/GVBullet.h"
#include "game/bullets/GVBulletFactory.h"
#include "game/core/GVStage.h"
#include "game/objects/GVCommonObject.h"
#include "game/settings/GameSettings.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"
#include "game/units/GVUnitFlying.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;
using skill_record::floatOr;
using skill_record::get;
using skill_record::has;

VELMORA_DEFINE_SKILL_CREATE(GVSkillHeroAsterPassive)
VELMORA_DEFINE_SKILL_CREATE(SkillDallasBurningPeelOut)

namespace {

// `record` with the level's "items" as its "stats_data", when there are any.
ValueMap withStatsItems(ValueMap record, const ValueMap& custom) {
    // The record was passed by value, so the level's items go into a copy and the skill's own data
    // keeps its authored form.
    if (!custom.empty() && has(custom, "items")) record["stats_data"] = get(custom, "items");
    return record;
}

// A common object made at `at` with no target and no source, added to the
// layer its record names (the entities layer when it names none).
void createObjectOnLayer(const ValueMap& record, const Vec2& at) { GVStage::createCommonObject(record, at); }

}  // namespace

// --- Aster ---

bool GVSkillHeroAsterPassive::canStart() {
    if (!GVSkill::canStart()) return false;
    // An owner that is not a GVUnitFlying fails the cast, so the skill never starts for it.
    const auto* flying = dynamic_cast<const GVUnitFlying*>(getOwner());
    return flying != nullptr && flying->isIdleLoopRunning();
}

void GVSkillHeroAsterPassive::start() {
    // The cooldown restarts before the checks below, so a start that finds no stage or no
    // projectile record still waits a full cooldown before the next try.
    resetCooldown();
    GVGameObject* self = getOwner();
    GVStage* scene = GVStage::current();
    const Value& projectile = get(data, "proyectile");
    if (self == nullptr || scene == nullptr || !skill_record::isMap(projectile)) return;
    // Each factor is its own draw, in this order.
    float dx = floatOr(data, "width", 0.0f) * GVUtils::randomUnit();
    // The draw gives the distance and the sign gives the side: a width of 100, a draw of 0.5 and a
    // sign of -1 make dx -50.
    dx *= static_cast<float>(GVUtils::randomSign());
    float dy = floatOr(data, "height_offset", 0.0f) * GVUtils::randomUnit();
    dy *= static_cast<float>(GVUtils::randomSign());
    const Vec2 at = self->getPosition();
    // Target and starting point share dx, so the shot comes straight down. With the owner at (200,
    // 100), dx -30, dy 10 and a height of 300, it goes from (170, 400) to (170, 110).
    GVTarget* target = GVTarget::createWithPosition(at + Vec2(dx, dy), false);
    const Vec2 from = at + Vec2(dx, floatOr(data, "height", 0.0f));
    GVBullet* bullet =
        GVBulletFactory::getInstance()->createBullet(projectile.asValueMap(), from, target, self, level);
    if (bullet == nullptr) return;
    scene->addToTopLayer(bullet, 0);
    bullet->setOpacity(0);
    // The fade runs apart from the bullet's own actions, which its flight
    // may stop.
    engine::FiniteTimeAction* fade = engine::FadeIn::create(kFadeInTime);
    // TargetedAction lets the linked node run the fade while the bullet's opacity is what changes.
    if (engine::Node* linked = bullet->getLinkedNode()) {
        linked->runAction(engine::TargetedAction::create(bullet, fade));
    } else {
        bullet->runAction(fade);
    }
}

void GVSkillHeroAsterPassive::loadLevelValues() {
    GVSkill::loadLevelValues();
    const ValueMap custom = getCustomData();
    if (custom.empty() || !has(custom, "items") || !skill_record::isMap(get(data, "proyectile"))) {
        return;
    }
    // This is a reference into data, so the changes last and reach the bullet made by start.
    ValueMap& projectile = data["proyectile"].asValueMap();
    const Value& items = get(custom, "items");
    projectile["stats_data"] = items;
    if (!skill_record::isMap(items)) return;
    const Value& damage = get(items.asValueMap(), "proyectile");
    if (!skill_record::isMap(damage)) return;
    const ValueMap& given = damage.asValueMap();
    // All three keys go first, so that a fixed damage and a range from different levels never mix.
    // If the last level left 5 to 9 and this one gives a damage of 12, only the 12 remains.
    for (const char* key : {"damage", "damage_min", "damage_max"}) projectile.erase(key);
    // A fixed damage wins over a range when the level gives both.
    if (has(given, "damage")) {
        projectile["damage"] = get(given, "damage").asInt();
        return;
    }
    for (const char* key : {"damage_min", "damage_max"}) {
        if (has(given, key)) projectile[key] = get(given, key).asInt();
    }
}

// --- Dallas ---

bool SkillDallasBurningPeelOut::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    type = GVSkillTypeManual;
    // It starts as the hero sets off, over whatever else he is doing.
    overrideOtherSkill = true;
    castOnMoving = true;
    castOnlyMoving = true;
    trailTime = floatOr(data, "trail_time", 1.0f);
    trailInterval = floatOr(data, "seconds_between_trail", 1.0f);
    setPartsHidden(true);
    return true;
}

// Masks or unmasks each listed part. The flag is set even when there is no owner or no list, which
// keeps update from trying again on every step.
void SkillDallasBurningPeelOut::setPartsHidden(bool hidden) {
    GVGameObject* self = getOwner();
    const Value& parts = get(data, "skill_available_parts");
    if (self != nullptr && skill_record::isList(parts)) {
        for (const Value& part : parts.asValueVector()) {
            if (hidden) {
                self->maskBodyPart(part.asString());
            } else {
                self->unmaskBodyPart(part.asString(), false);
            }
        }
    }
    partsHidden = hidden;
}

// Does nothing during a sprint, so a new order to move cannot lengthen the one under way. The
// cooldown is left to endSprint and therefore counts from the end of the sprint.
void SkillDallasBurningPeelOut::start() {
    auto* unit = dynamic_cast<GVUnit*>(getOwner());
    if (active || unit == nullptr) return;
    active = true;
    elapsed = 0.0f;
    setPartsHidden(true);
    // The prefix is set before the walk is played, since the hero may already be walking when the
    // sprint begins.
    unit->setWalkPrefix(get(data, "walk_animation_prefix").asString());
    unit->playWalkAnimation(unit->getFacingSector());
}

void SkillDallasBurningPeelOut::update(float dt) {
    GVSkill::update(dt);
    auto* unit = dynamic_cast<GVUnit*>(getOwner());
    if (unit == nullptr) return;
    // The parts come back once the remaining cooldown is below zero or is overridden, and not
    // during a sprint, when start has just hidden them.
    if (partsHidden && !active && (cooldownRemaining < 0.0f || cooldownOverride)) {
        setPartsHidden(false);
    }
    if (!active) return;
    elapsed += dt;
    // The end is tested before the trail, so the step that ends the sprint lays nothing.
    if (elapsed >= trailTime || !unit->isMoving()) {
        endSprint();
        return;
    }
    trailTimer += dt;
    if (trailTimer >= trailInterval) {
        // Setting the timer to zero allows at most one piece per update. With an interval of 0.5
        // and steps of 0.2, pieces fall 0.6 apart.
        trailTimer = 0.0f;
        layTrail();
    }
}

void SkillDallasBurningPeelOut::endSprint() {
    active = false;
    if (auto* unit = dynamic_cast<GVUnit*>(getOwner())) {
        unit->setWalkPrefix("");
        // A sprint also ends because the hero stopped, and then no walk animation may be started.
        if (unit->isMoving()) unit->playWalkAnimation(unit->getFacingSector());
    }
    resetCooldown();
}

// Accepts "trail" as one record or as a list of them. Each is copied, given the level's items and
// then resolved for the level, in that order, so that the resolving sees the items.
void SkillDallasBurningPeelOut::layTrail() {
    GVGameObject* self = getOwner();
    if (self == nullptr) return;
    GameSettings* settings = GameSettings::getInstance();
    const ValueMap custom = getCustomData();
    const Value& trail = get(data, "trail");
    if (skill_record::isMap(trail)) {
        ValueMap record = withStatsItems(trail.asValueMap(), custom);
        const ValueMap resolved = settings->resolveDefinition(record, level);
        createObjectOnLayer(resolved, self->getPosition());
        return;
    }
    if (!skill_record::isList(trail)) return;
    for (const Value& entry : trail.asValueVector()) {
        if (!skill_record::isMap(entry)) continue;
        ValueMap record = withStatsItems(entry.asValueMap(), custom);
        const ValueMap resolved = settings->resolveDefinition(record, level);
        Vec2 at = self->getPosition();
        if (!has(resolved, "layer") && skill_record::isMap(get(resolved, "position"))) {
            const ValueMap& position = get(resolved, "position").asValueMap();
            // The entry's position replaces the hero's and is not added to it: x 40 and y 0 mean
            // the point (40, 0) wherever he stands. A missing coordinate counts as 0.
            at = Vec2(floatOr(position, "x", 0.0f), floatOr(position, "y", 0.0f));
        }
        // An entry that names no layer goes where the single trail does,
        // rather than being made and never shown.
        createObjectOnLayer(resolved, at);
    }
}
