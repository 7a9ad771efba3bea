/*
 * Makes the boss vanish, fires a projectile at a victim and lets the boss reappear where the
 * victim stands. start records both places and schedules shoot; the landing comes back through
 * receiveProyectil, which queues the move, the effect, the wait and the return, and ends in end.
 * The flags shotFired and landed tell the phases apart: update watches the victim only after the
 * shot, and cancelActiveCustom uses them to choose where the boss comes back. Both ways out show
 * the boss again before they call finish.
 */
#include "game/skills/special/SkillTitanychtBloodSuck.h"

#include <utility>
#include <vector>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "game/bullets/GVBullet.h"
#include "game/bullets/GVBulletFactory.h"
#include "game/core/GVStage.h"
#include "game/modifiers/GVModifierFactory.h"
#include "game/objects/GVCommonObject.h"
#include "game/objects/GVSkillUnitMeleeEffects.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skills/special/BossSkillReads.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using boss_skill::appendIfAny;
using boss_skill::withStatsItems;
using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using skill_record::floatOr;
using skill_record::get;
using skill_record::has;
using skill_record::intOr;

VELMORA_DEFINE_SKILL_CREATE(SkillTitanychtBloodSuck)

bool SkillTitanychtBloodSuck::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    // Kept for the data's sake: no behaviour depends on them.
    tickTime = floatOr(data, "tick_time", 0.0f);
    damage = intOr(data, "damage", 0);
    damageType = intOr(data, "damage_type", 3);
    return true;
}

// Looked up anew on each call, so callers must test for null every time: the record may be unset
// or hold something other than a unit.
GVUnit* SkillTitanychtBloodSuck::victim() const {
    return target != nullptr ? dynamic_cast<GVUnit*>(target->getObject()) : nullptr;
}

GVUnit* SkillTitanychtBloodSuck::boss() const { return dynamic_cast<GVUnit*>(getOwner()); }

std::string SkillTitanychtBloodSuck::animationName(const char* key, const char* fallback) const {
    return has(data, key) ? get(data, key).asString() : std::string(fallback);
}

// The search for targets runs only once the base test has passed.
bool SkillTitanychtBloodSuck::canStart() { return GVSkill::canStart() && findTargets(); }

bool SkillTitanychtBloodSuck::isValidTarget(GVUnit* unit) {
    GVUnit* self = boss();
    if (self == nullptr || !GVSkill::isValidTarget(unit)) return false;
    // Never back along the path.
    if (unit->getPathPosition(false, 0).node < self->getPathPosition(false, 0).node) return false;
    // Units on the boss's own node pass the path test: from node 12 it may take a unit at 12 or
    // 13, but not at 11. A missing "range" counts as 0.
    return GVUtils::isInsideRange(self->getPosition(), unit->getPosition(), 0.0f,
                                  static_cast<float>(intOr(data, "range", 0)), Vec2::ZERO);
}

// Runs at the start and again at the landing, so a victim that moved in between is followed. If
// the victim is gone, the place recorded last stays in force.
void SkillTitanychtBloodSuck::takeVictimPlace() {
    GVUnit* self = boss();
    GVUnit* unit = victim();
    if (self == nullptr || unit == nullptr) return;
    targetPoint = unit->getTargetPosition();
    targetPathPosition = unit->getPathPosition(false, 0);
    // The place on the path is the victim's, but the boss keeps its own subpath.
    targetPathPosition.subpath = self->getPathPosition(false, 0).subpath;
}

void SkillTitanychtBloodSuck::start() {
    GVUnit* self = boss();
    if (self == nullptr) return;
    takeVictimPlace();
    landed = false;
    GVSkill::start();
    self->removeAllModifiers();
    // Must come before the runAction calls below, because it would stop those sequences too.
    self->stopActions();
    self->clearRoute();
    // Recorded so that a cancel before the shot can put the boss back here.
    startPoint = self->getAnchorWorldPosition();
    startPathPosition = self->getPathPosition(false, 0);
    std::vector<engine::FiniteTimeAction*> vanish;
    appendIfAny(vanish, self->createAnimateAction(animationName("animation_out", "teleportOut")));
    vanish.push_back(engine::Hide::create());
    self->runAction(engine::Sequence::create(vanish));
    // A sequence of its own beside the vanishing one, so "action_time" counts from the start of
    // the cast and not from the end of the animation.
    self->runAction(engine::Sequence::create(
        engine::DelayTime::create(floatOr(data, "action_time", 0.0f)),
        engine::CallFunc::create(guardCall([this] { shoot(); }))));
}

GVBullet* SkillTitanychtBloodSuck::shoot() {
    GVUnit* self = boss();
    GVStage* scene = GVStage::current();
    if (self == nullptr || scene == nullptr) return nullptr;
    // Opens the second phase: update begins to watch the victim, receiveProyectil accepts a
    // landing, and a cancel now leaves the boss at the victim's place.
    shotFired = true;
    const Value& base = get(data, "proyectile");
    ValueMap description = skill_record::isMap(base) ? base.asValueMap() : ValueMap{};
    // The landing comes back to this skill.
    if (!has(description, "warn_skill")) description["warn_skill"] = getId();
    const ValueMap custom = getCustomData();
    if (!custom.empty() && has(custom, "items") && skill_record::isMap(get(custom, "items"))) {
        const ValueMap& items = get(custom, "items").asValueMap();
        description["stats_data"] = items;
        const Value& override = get(items, "proyectile");
        if (skill_record::isMap(override)) {
            const ValueMap& shot = override.asValueMap();
            // All three damage keys go first, so a fixed amount and a range never mix: a base
            // range of 10 to 20 with an override "damage" of 50 leaves just the 50.
            description.erase("damage");
            description.erase("damage_min");
            description.erase("damage_max");
            if (has(shot, "damage")) {
                description["damage"] = intOr(shot, "damage", 0);
            } else {
                // A bound the override leaves out counts as 0, so "damage_max" 30 alone gives 0 to
                // 30.
                description["damage_min"] = intOr(shot, "damage_min", 0);
                description["damage_max"] = intOr(shot, "damage_max", 0);
            }
            if (has(shot, "heal_points")) description["heal_points"] = get(shot, "heal_points");
        }
    }
    GVBullet* projectile = GVBulletFactory::getInstance()->createBullet(
        description,
        self->getAnchorWorldPosition() + melee_effects::pointOf(get(data, "shoot_position")),
        target, self, level);
    if (projectile == nullptr) return nullptr;
    if (has(data, "proyectile_layer")) {
        GVUnit* unit = victim();
        const float reference = has(data, "offset_position_target") && unit != nullptr
                                    ? unit->getPositionY()
                                    : self->getPositionY();
        // The height is the distance from the reference unit's y, plus 1: a projectile at y 180
        // over a victim at y 100 gets 81.
        projectile->setHeight(projectile->getPositionY() - reference + 1.0f);
        if (engine::Node* layer =
                GVUtils::getLayerByName(get(data, "proyectile_layer").asString())) {
            layer->addChild(projectile);
        }
    } else {
        scene->addToTopLayer(projectile, 0);
    }
    return projectile;
}

void SkillTitanychtBloodSuck::update(float dt) {
    GVSkill::update(dt);
    // Before the shot, a victim's death does not break off the cast here.
    if (!shotFired) return;
    GVUnit* unit = victim();
    // The cancel clears shotFired, so the next update does not cancel a second time.
    if (unit == nullptr || unit->isDead()) cancelActiveCustom();
}

void SkillTitanychtBloodSuck::placeAt(const Vec2& point) {
    GVUnit* self = boss();
    if (self == nullptr) return;
    // The destination moves along with the position; left behind, it could send the boss walking
    // back.
    self->setDestination(point);
    self->setPosition(point);
}

bool SkillTitanychtBloodSuck::victimCanReceive() const {
    GVUnit* unit = victim();
    return unit != nullptr && !unit->isDead() && unit->isActive();
}

void SkillTitanychtBloodSuck::applyVictimModifiers() {
    GVUnit* self = boss();
    GVUnit* unit = victim();
    if (self == nullptr || unit == nullptr) return;
    Value description = get(data, "modifiers");
    const ValueMap custom = getCustomData();
    // The items go into this local value, so "modifiers" in the data stays as it was loaded.
    if (has(custom, "items")) description = withStatsItems(description, get(custom, "items"));
    GVModifierFactory::getInstance()->applyModifiers(unit, description, level, 0,
                                                     GVModifierFactory::kNoArmy, self);
}

void SkillTitanychtBloodSuck::createEffect() {
    GVUnit* unit = victim();
    const Value& effect = get(data, "effect");
    if (!skill_record::isMap(effect)) return;
    ValueMap resolved = melee_effects::resolve(effect, level);
    // The victim's centre (where its modifier effects sit), as an offset.
    const Vec2 offset =
        unit != nullptr ? unit->getModifierPoint() - unit->getAnchorPointInPoints() : Vec2::ZERO;
    // Uses the recorded place, so the effect can still appear, without the offset, when the victim
    // is gone.
    GVGameObject* object = GVStage::createCommonObject(resolved, targetPoint + offset);
    if (object == nullptr) return;
    melee_effects::applyColorGrading(object);
}

void SkillTitanychtBloodSuck::receiveProyectil(GVTarget* /*record*/) {
    GVUnit* self = boss();
    // A landing that arrives after end or a cancel is ignored, since both clear shotFired.
    if (!shotFired || self == nullptr) return;
    // shotFired stays set until end, so a victim that dies during the steps below still breaks off
    // the cast.
    landed = true;
    takeVictimPlace();
    const Vec2 spot = targetPoint;
    std::vector<engine::FiniteTimeAction*> steps;
    steps.push_back(engine::CallFunc::create(guardCall([this, spot] { placeAt(spot); })));
    if (has(data, "modifiers")) {
        const float delay = floatOr(data, "modifiers_delay", 0.0f);
        // Without a delay the modifiers are applied at once, before the queued steps begin. With
        // one they run in their own sequence beside those steps, and the victim is tested when the
        // delay is over, not now.
        if (delay <= 0.0f) {
            if (!victimCanReceive()) {
                cancelActiveCustom();
                // The cancel has already queued the boss's return; going on would run the landing
                // steps on top of it.
                return;
            }
            applyVictimModifiers();
        } else {
            self->runAction(engine::Sequence::create(
                engine::DelayTime::create(delay), engine::CallFunc::create(guardCall([this] {
                    if (!victimCanReceive()) {
                        cancelActiveCustom();
                        return;
                    }
                    applyVictimModifiers();
                }))));
        }
    }
    if (has(data, "effect")) {
        steps.push_back(engine::CallFunc::create(guardCall([this] { createEffect(); })));
    }
    // The boss was moved while hidden and stays hidden for "duration"; only then is it shown and
    // its return animation played.
    steps.push_back(engine::DelayTime::create(floatOr(data, "duration", 0.0f)));
    steps.push_back(engine::Show::create());
    appendIfAny(steps, self->createAnimateAction(animationName("animation_in", "teleportIn")));
    steps.push_back(engine::CallFunc::create(guardCall([this] { end(); })));
    self->runAction(engine::Sequence::create(steps));
}

void SkillTitanychtBloodSuck::end() {
    // Cleared before finish, so that update no longer treats the cast as one with a shot under
    // way.
    shotFired = false;
    finish();
    if (GVUnit* self = boss()) {
        self->setRallyPoint(self->getPosition());
        // The boss goes on along the path from the victim's place, not from where it vanished.
        self->setPathPosition(targetPathPosition);
    }
}

void SkillTitanychtBloodSuck::cancelActiveCustom() {
    GVUnit* self = boss();
    if (self == nullptr) return;
    // Drops a pending shot, delayed modifiers and landing steps. It must precede the sequence
    // queued at the end, which it would stop as well.
    self->stopActions();
    // Either flag means the shot was fired, so the boss comes back at the victim's recorded place;
    // before that it returns to where it started.
    if (shotFired || landed) {
        self->setDestination(targetPoint);
        self->setPosition(targetPoint);
        if (targetPathPosition.isValid()) self->setPathPosition(targetPathPosition);
    } else {
        self->setDestination(targetPoint);
        self->setPosition(startPoint);
        if (startPathPosition.isValid()) self->setPathPosition(startPathPosition);
    }
    self->setRallyPoint(self->getPosition());
    // Cleared only now, because the choice of place above depends on both flags.
    shotFired = false;
    landed = false;
    std::vector<engine::FiniteTimeAction*> steps;
    // start may already have hidden the boss, and stopActions removed the step that would have
    // shown it again.
    steps.push_back(engine::Show::create());
    appendIfAny(steps, self->createAnimateAction(animationName("animation_in", "teleportIn")));
    steps.push_back(engine::CallFunc::create(guardCall([this] { finish(); })));
    self->runAction(engine::Sequence::create(steps));
}
