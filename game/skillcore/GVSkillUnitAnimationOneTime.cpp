/*
 * Ends a one-time cast by masking the owner's listed body parts and marking the skill as a dummy
 * before the inherited finish runs.
 */
#include "game/skillcore/GVSkillUnitAnimationOneTime.h"

#include "game/core/GVGameObject.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/units/GVUnit.h"

using skill_record::boolOr;
using skill_record::get;

GVSkillUnitAnimationOneTime* GVSkillUnitAnimationOneTime::create(GVGameObject* owner,
                                                                 engine::ValueMap record) {
    return createSkillObject<GVSkillUnitAnimationOneTime>(owner, std::move(record));
}

bool GVSkillUnitAnimationOneTime::init(GVGameObject* ownerObject, engine::ValueMap record) {
    return GVSkillUnitAnimation::init(ownerObject, std::move(record));
}

bool GVSkillUnitAnimationOneTime::canStart() {
    // A record without "no_target" reads as false, so the skill then refuses to start.
    return GVSkill::canStart() && boolOr(data, "no_target", false);
}

void GVSkillUnitAnimationOneTime::finish() {
    GVGameObject* ownerObject = owner.get();
    const engine::Value& parts = get(data, "visible_parts");
    // An owner that is not a unit, or a record without a list, skips the masking only; the skill
    // still becomes a dummy.
    if (dynamic_cast<GVUnit*>(ownerObject) != nullptr && skill_record::isList(parts)) {
        for (const engine::Value& part : parts.asValueVector()) {
            ownerObject->maskBodyPart(part.asString());
        }
    }
    dummy = true;
    GVSkillUnitAnimation::finish();
}
