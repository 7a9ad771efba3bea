/*
 * Absorbs part of each hit from a pool of points and starts a rest period when the pool runs out.
 * The end of the rest restores no points; refillShield or setShieldPoints does that.
 */
#include "game/skills/GVSkillShield.h"

#include <algorithm>
#include <cmath>

#include "game/gameplay/GVGameObject.h"
#include "game/skills/GVSkillRecordReads.h"
#include "game/uikit/GVUtils.h"

bool GVSkillShield::init(GVGameObject* owner, engine::ValueMap record) {
    if (!GVSkill::init(owner, std::move(record))) return false;
    const engine::ValueMap& d = getData();
    const int level = std::max(1, getLevel());
    maxPoints_ = skill_record::has(d, "shield_points")
                     ? GVUtils::getIntForLevel(level, skill_record::get(d, "shield_points"))
                     : 0;
    points_ = maxPoints_;
    restTime_ = skill_record::floatOr(d, "rest_time", 0.0f);
    affectedByDamageFactor_ = skill_record::boolOr(d, "affected_by_dmg_multiplier", false);
    return true;
}

void GVSkillShield::update(float dt) {
    GVSkill::update(dt);
    if (restTimer_ > 0.0f) restTimer_ = std::max(0.0f, restTimer_ - dt);
}

int GVSkillShield::takeHit(int damage, float penetration, float receivedFactor) {
    if (restTimer_ > 0.0f || penetration >= 1.0f || points_ <= 0) return damage;
    const float factor = affectedByDamageFactor_ ? receivedFactor : 1.0f;
    // With 20 points, a hit of 40 at penetration 0.25 and factor 1 wants 30; the clamp absorbs 20,
    // the rest starts and 20 gets through.
    const int wanted = static_cast<int>(std::trunc((1.0f - penetration) * damage * factor));
    const int absorbed = std::clamp(wanted, 0, points_);
    points_ -= absorbed;
    if (points_ <= 0) restTimer_ = restTime_;
    return damage - absorbed;
}

void GVSkillShield::refillShield() {
    resetCooldown();
    points_ = maxPoints_;
    restTimer_ = 0.0f;
}

// Leaves the rest timer alone, so a resting shield stays at rest even with new points.
void GVSkillShield::setShieldPoints(int points) {
    points_ = points;
    maxPoints_ = points;
}
