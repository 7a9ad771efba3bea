/*
 * Fires a row of projectiles at points spaced along the target's path. execAction refreshes the
 * target, turns its path position into one node per shot, finds a point for each node and passes
 * it to the inherited shootProjectile. A ray that follows the target is stopped at the end, even
 * if there was nothing to shoot at.
 */
#include "game/skills/unit/SkillUnitAnimationVolley.h"

#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skills/unit/GVSkillRangedReads.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::ValueMap;
using engine::Vec2;
using ranged_record::mapAt;
using skill_record::get;
using skill_record::intOr;

namespace {

// How far ahead a walking target's aim points are taken.
constexpr float kVolleyLead = 0.8f;

}  // namespace

SkillUnitAnimationVolley* SkillUnitAnimationVolley::create(GVGameObject* owner, ValueMap record) {
    return createSkillObject<SkillUnitAnimationVolley>(owner, std::move(record));
}

void SkillUnitAnimationVolley::execAction() {
    if (hasRetarget) {
        retarget();
        if (target) target->update(GVTarget::kLookAhead);
        flipTowardTarget();
    }
    // Without a target record there is no path to spread the volley along.
    if (target != nullptr) {
        ValueMap record = mapAt(data, "proyectile");
        target->update(GVTarget::kLookAhead);
        const int count = intOr(data, "proyectiles_number", 1);
        const int half = count / 2;
        const int step = intOr(data, "max_node_offset", 0);
        const gvDataPath place = target->getPathPosition();
        GVStage* scene = GVStage::current();
        GVLayerEntities* layer = scene ? scene->getLayerEntities() : nullptr;
        // With 5 projectiles i runs from -2 to 2; at node 20 and a step of 3 the nodes are 14, 17,
        // 20, 23 and 26. An even count puts the extra shot on the lower side: 4 gives -2 to 1. A
        // count of 0 fires nothing.
        for (int i = -half; i <= count - half - 1; ++i) {
            const int node = place.node + i * step;
            Vec2 aim;
            if (GVUnit* unit = target->getObject()) {
                aim = unit->predictPointAlongLane(node, kVolleyLead);
            } else if (layer && place.isValid()) {
                // The path goes in the low 32 bits and the subpath in the high 32: path 2, subpath
                // 1 gives 0x100000002.
                const int64_t pathAndLane =
                    static_cast<int64_t>(place.path) | (static_cast<int64_t>(place.subpath) << 32);
                aim = layer->getPathNodePosition(pathAndLane, node);
            } else {
                // Without a unit or a valid path there is no spread, and the shots share one
                // point.
                aim = target->getPosition();
            }
            GVTarget* point = GVTarget::createWithPosition(aim, false);
            shootProjectile(record, point, "", 0.0f);
        }
    }
    if (followRay.get()) stopFollowRay();
}
