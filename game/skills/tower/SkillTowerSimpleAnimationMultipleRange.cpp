/*
 * Fires a tower's burst as a chain of delayed calls to one method: a call makes one bullet, then
 * schedules itself again after the next delay. The place in the burst and the place in the target
 * list live in two member counters, which outlast a single cast. The shot counter picks both the
 * projectile record and the delay that follows it, so those two lists must stay in step.
 */
#include "game/skills/tower/SkillTowerSimpleAnimationMultipleRange.h"

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "game/bullets/GVBullet.h"
#include "game/bullets/GVBulletFactory.h"
#include "game/core/GVGameObject.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skills/unit/GVSkillRangedReads.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;
using ranged_record::asMap;
using ranged_record::listAt;
using ranged_record::mapAt;
using skill_record::boolOr;
using skill_record::get;
using skill_record::has;
using skill_record::intOr;

SkillTowerSimpleAnimationMultipleRange* SkillTowerSimpleAnimationMultipleRange::create(
    GVGameObject* owner, ValueMap record) {
    return createSkillObject<SkillTowerSimpleAnimationMultipleRange>(owner, std::move(record));
}

bool SkillTowerSimpleAnimationMultipleRange::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkillTowerSimpleAnimationRange::init(ownerObject, std::move(record))) return false;
    if (skill_record::isList(get(data, "extra_proyectiles"))) {
        shotCount = 0;
        burstDelays = get(data, "extra_proyectiles").asValueVector();
    }
    return true;
}

ValueMap SkillTowerSimpleAnimationMultipleRange::burstConfiguration() {
    const ValueVector& records = listAt(data, "proyectiles");
    // The record needs one projectile more than it has delays: two delays make bullets 0, 1 and 2.
    // A missing entry gives an empty map, which execAction takes as a shot without a bullet while
    // the burst runs on.
    if (static_cast<size_t>(shotCount) >= records.size()) {
        engine::log("SkillTowerSimpleAnimationMultipleRange: \"%s\" has no projectile %d",
                    getId().c_str(), shotCount);
        return {};
    }
    // This is a copy, so the level's damage and healing change this bullet alone and not the
    // skill's record.
    ValueMap configuration = asMap(records[static_cast<size_t>(shotCount)]);
    const ValueMap stats = getCustomData();
    if (!has(stats, "items") || !skill_record::isMap(get(stats, "items"))) return configuration;
    const ValueMap& items = get(stats, "items").asValueMap();
    configuration["stats_data"] = items;
    const std::string key = "proyectile_" + std::to_string(shotCount);
    if (!has(items, key.c_str())) return configuration;
    const ValueMap& own = mapAt(items, key.c_str());
    overrideDamage(configuration, own);
    if (has(own, "heal_points")) configuration["heal_points"] = get(own, "heal_points");
    return configuration;
}

void SkillTowerSimpleAnimationMultipleRange::execAction() {
    if (hasRetarget) retarget();
    // A bullet due with nobody listed is skipped, and with it the rest of
    // the burst; the next cast goes on from here.
    if (targets.empty()) return;

    if (!prepareShot()) return;

    GVGameObject* ownerObject = getOwner();
    if (ownerObject == nullptr) return;
    const ValueMap configuration = burstConfiguration();
    GVTarget* aimed = nullptr;
    // The index is kept between delayed calls and can lie past the end of the list, in which case
    // the shot goes to the first target.
    if (static_cast<size_t>(targetIndex) < targets.size()) {
        aimed = targets[static_cast<size_t>(targetIndex)];
        ++targetIndex;
    } else {
        aimed = targets.front();
        targetIndex = 0;
    }
    if (!configuration.empty()) {
        if (GVBullet* bullet = GVBulletFactory::getInstance()->createBullet(
                configuration, getShootOrigin(), aimed, ownerObject, level)) {
            placeBullet(bullet);
        }
    }
    // With delays of 0.2 and 0.3, shotCount runs 0, 1, 2; at 2 no delay is left, so both counters
    // return to 0 for the next cast. It is raised before the call is scheduled, so the delayed
    // call reads the next projectile.
    if (static_cast<size_t>(shotCount) < burstDelays.size()) {
        const float delay = burstDelays[static_cast<size_t>(shotCount)].asFloat();
        ++shotCount;
        scheduleOn(ownerObject, delay, [this] { execAction(); });
    } else {
        targetIndex = 0;
        shotCount = 0;
    }
}
