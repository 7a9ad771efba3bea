#include "game/skills/special/SkillMarneSpecialAttack.h"

#include "engine/base/Director.h"
#include "game/core/GVGameObject.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillPlacedObjects.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skills/unit/GVSkillRangedReads.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using ranged_record::asMap;
using ranged_record::listAt;
using ranged_record::mapAt;
using skill_record::floatOr;
using skill_record::get;
using skill_record::has;

VELMORA_DEFINE_SKILL_CREATE(SkillMarneSpecialAttack)
VELMORA_DEFINE_SKILL_CREATE(SkillHoverbike)

void SkillMarneSpecialAttack::start() {
    const float roll = GVUtils::randomUnit();
    projectileKey = roll < floatOr(data, "bounce_chance", 0.0f) ? "bounce_proyectile" : "proyectile";
    GVSkillUnitAnimationRange::start();
}

void SkillMarneSpecialAttack::execAction() {
    if (!prepareShot()) return;
    if (has(data, projectileKey.c_str())) {
        // Several targets take the amount one after another, never spread.
        VolleyRules rules;
        rules.distribute = false;
        shootVolley(mapAt(data, projectileKey.c_str()), rules);
    } else {
        shootFromRecordList("random_proyectiles");
    }
    endShot();
}

void SkillHoverbike::start() {
    GVSkillUnitAnimationRange::start();
    if (has(data, "sound_loop")) playSoundWhileActive(mapAt(data, "sound_loop"));
}

void SkillHoverbike::execAction() {
    GVSkillUnitAnimationRange::execAction();
    // Without a current target (a volley over a target list) there is no
    // single spot to mark.
    if (target == nullptr) return;
    const Vec2 at = target->getPosition();
    // Each mark goes on the stage layer its record names.
    for (const Value& entry : listAt(data, "indicator")) skill_objects::place(entry, at);
}

Vec2 SkillHoverbike::getShootPosition(std::string positionName) {
    GVGameObject* ownerObject = getOwner();
    if (ownerObject == nullptr) return Vec2::ZERO;
    if (has(data, "offset_position_target") || (hasPreCharge && target == nullptr)) {
        return GVSkillUnitAnimationRange::getShootPosition(positionName);
    }
    // The shots drop in from above the visible stage. Without a current
    // target they fall onto the owner's own spot.
    const Vec2 below = target ? target->getPosition() : ownerObject->getPosition();
    const float height = engine::Director::getInstance()->getWinSize().height;
    return Vec2(below.x, below.y + height + 50.0f);
}
