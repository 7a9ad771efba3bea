/*
 * Fires a projectile at a random spot on the road. The landing points are computed when the
 * decoration is added and gate every cast; enemies matter only through the target filter, which
 * judges where a unit will be when the projectile lands. At the action the chosen point is moved
 * onto the nearest path node, and that fixed position becomes the aim.
 */
#include "game/skills/tower/SkillTowerDroneSpawn.h"

#include "game/bullets/GVBullet.h"
#include "game/bullets/GVBulletFactory.h"
#include "game/core/GVStage.h"
#include "game/objects/GVSkillUnitMeleeEffects.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/towers/GVTower.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::ValueMap;
using engine::Vec2;
using skill_record::get;

namespace {

// Twelve directions, a ring 200 wide, points within 4 of a path point.
constexpr int kDirections = 12;
constexpr int kRingWidth = 200;
// This is a squared distance: 16 stands for 4, and a reach of 6 would be written as 36.
constexpr float kMaxSquared = 16.0f;
constexpr float kPredictionNodeSpacing = 8.0f;

// The fallback map is static so that the returned reference stays valid when the record has no
// projectile map.
const ValueMap& projectileOf(const ValueMap& data) {
    static const ValueMap none;
    const engine::Value& value = get(data, "proyectile");
    return skill_record::isMap(value) ? value.asValueMap() : none;
}

}  // namespace

VELMORA_DEFINE_SKILL_CREATE(SkillTowerDroneSpawn)

void SkillTowerDroneSpawn::addDecoration(float x, float y) {
    GVSkill::addDecoration(x, y);
    // For an owner that is no tower the list stays empty, and canStart then refuses every cast.
    if (auto* tower = dynamic_cast<GVTower*>(getOwner())) {
        landingPoints =
            tower->placePointsTowardPath(kDirections, kRingWidth, getRange(), kMaxSquared, 0.0f);
    }
}

bool SkillTowerDroneSpawn::canStart() {
    // The shot aims at the road: it needs a landing point, not an enemy.
    return !landingPoints.empty() && GVSkillTowerSimpleAnimation::canStart();
}

bool SkillTowerDroneSpawn::isValidTarget(GVUnit* unit) {
    if (!GVSkill::isValidTarget(unit)) return false;
    auto* tower = dynamic_cast<GVTower*>(getOwner());
    if (tower == nullptr) return false;
    // The unit is judged by its predicted place: one inside the range now is refused if it will
    // have walked out of it by the end of the flight.
    const float flight = GVBullet::getFlightTime(projectileOf(data));
    const Vec2 landing = unit->predictPosition(true, kPredictionNodeSpacing, flight);
    return GVUtils::isInsideRange(tower->getRangeCenter(), landing, 0.0f,
                                  static_cast<float>(getRange()), Vec2());
}

void SkillTowerDroneSpawn::execAction() {
    GVStage* scene = GVStage::current();
    GVGameObject* ownerObject = getOwner();
    if (landingPoints.empty() || scene == nullptr || ownerObject == nullptr) return;
    // Both bounds can be drawn, hence the - 1: five points give 0 to 4.
    const int pick = GVUtils::randomInt(0, static_cast<int>(landingPoints.size()) - 1);
    const gvDataPath node = scene->findNearestPathNode(landingPoints[static_cast<size_t>(pick)], 10,
                                                       false, 25, false, true);
    if (!node.isValid()) return;
    // Aims at a position and not at a unit, so the projectile isn't tied to an enemy that moves or
    // dies.
    GVTarget* aim = GVTarget::createWithPosition(
        scene->getPathNodePosition(node.path, node.subpath, node.node), false);
    const Vec2 from = ownerObject->getPosition() + melee_effects::pointOf(get(data, "shoot_position"));
    GVBullet* bullet =
        GVBulletFactory::getInstance()->createBullet(projectileOf(data), from, aim, ownerObject, level);
    if (bullet != nullptr) scene->addToTopLayer(bullet, 0);
}
