/*
 * Lets the area skill hit each unit in its own way, then sends a projectile after the same unit.
 * hitUnit wraps the unit in a target record and passes it to shootAt, which builds the shot from
 * the skill's data, the custom data and the owner's anchor.
 */
#include "game/skills/special/SkillSaxoTowerUnitActive.h"

#include "engine/base/Log.h"
#include "game/bullets/GVBullet.h"
#include "game/bullets/GVBulletFactory.h"
#include "game/core/GVGameObject.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skills/unit/GVSkillRangedReads.h"
#include "game/skills/unit/GVSkillUnitAnimationRange.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::ValueMap;
using engine::Vec2;
using ranged_record::mapAt;
using skill_record::get;
using skill_record::has;

VELMORA_DEFINE_SKILL_CREATE(SkillSaxoTowerUnitActive)

void SkillSaxoTowerUnitActive::loadLevelValues() {
    GVSkillUnitAnimationMultipleTargetOnArea::loadLevelValues();
    const ValueMap& stats = mapAt(data, "stats_data");
    // A cap in "stats_data" replaces the one at the top level of the data; without it the
    // top-level value stays.
    if (has(stats, "max_units")) data["max_units"] = get(stats, "max_units").asInt();
}

void SkillSaxoTowerUnitActive::hitUnit(GVUnit* unit) {
    GVSkillUnitAnimationMultipleTargetOnArea::hitUnit(unit);
    // The base hit runs first and even for null; only the shot needs a unit.
    if (unit == nullptr) return;
    GVTarget* record = GVTarget::createWithObject(unit);
    if (record) shootAt(record);
}

void SkillSaxoTowerUnitActive::shootAt(GVTarget* shotTarget) {
    GVGameObject* ownerObject = getOwner();
    if (ownerObject == nullptr || shotTarget == nullptr) return;
    // A copy, so what the custom items change holds for this shot only.
    ValueMap record = mapAt(data, "proyectile");
    GVSkillUnitAnimationRange::applyCustomItems(record, getCustomData());

    // A start offset without both coordinates is broken data: the shot
    // leaves from the anchor itself.
    Vec2 offset = Vec2::ZERO;
    const ValueMap& shootPosition = mapAt(data, "shoot_position");
    if (has(shootPosition, "x") && has(shootPosition, "y")) {
        // An x of 10 and a y of 40 add (10, 40) to the anchor's world position.
        offset = GVUtils::vec2FromValueMap(shootPosition);
    } else if (!shootPosition.empty()) {
        engine::log("SkillSaxoTowerUnitActive: \"shoot_position\" without x or y ignored");
    }
    GVBullet* bullet = GVBulletFactory::getInstance()->createBullet(
        record, ownerObject->getAnchorWorldPosition() + offset, shotTarget, ownerObject, level);
    GVSkillUnitAnimationRange::placeProjectileFor(bullet, data, ownerObject, shotTarget);
}
