// One shot of the ranged attack: which projectiles leave, from where, with
// which record and at which target.

#include <algorithm>
#include <memory>

#include "engine/base/Log.h"
#include "game/bullets/GVBullet.h"
#include "game/bullets/GVBulletFactory.h"
#include "game/bullets/GVBulletRay.h"
#include "game/core/GVGameObject.h"
#include "game/core/GVStage.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skills/unit/GVSkillRangedReads.h"
#include "game/skills/unit/GVSkillUnitAnimationRange.h"
#include "game/skills/unit/GVSkillUnitPassiveLifetime.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;
using ranged_record::asList;
using ranged_record::asMap;
using ranged_record::listAt;
using ranged_record::mapAt;
using skill_record::boolOr;
using skill_record::floatOr;
using skill_record::get;
using skill_record::has;
using skill_record::intOr;

namespace {

// An offset map's point; an empty map is no offset.
Vec2 offsetOf(const ValueMap& map) {
    return map.empty() ? Vec2::ZERO : GVUtils::vec2FromValueMap(map);
}

// A target record kept alive by a delayed call until the call runs or is
// dropped.
std::shared_ptr<GVTarget> holdRecord(GVTarget* record) {
    if (record) record->retain();
    // The deleter runs for a null record as well, because a shared_ptr built from a pointer and a
    // deleter calls it either way; hence the test before release.
    return std::shared_ptr<GVTarget>(record, [](GVTarget* held) {
        if (held) held->release();
    });
}

// The bonus is a share of the damage added on top: damage 20 with bonus 1 becomes 40. The result
// is written back into the record, so a second call on the same record would raise it again.
void scaleDamage(ValueMap& record, const char* key, float bonus) {
    const float damage = get(record, key).asFloat();
    record[key] = damage * bonus + damage;
}

}  // namespace

void GVSkillUnitAnimationRange::execAction() {
    // When prepareShot ends the shot, endShot is left out too: no extra shot is scheduled, no
    // target change is requested and the follow ray stays.
    if (!prepareShot()) return;
    // A single "proyectile" takes precedence over a "proyectiles" list when the record has both.
    if (has(data, "proyectile")) {
        shootFromRecord();
    } else {
        shootFromRecordList("random_proyectile");
    }
    endShot();
}

bool GVSkillUnitAnimationRange::prepareShot() {
    // A skill with a loop time earns experience only in the loop counted as 1, not again for every
    // repeat.
    if (loopTime == 0 || loopCount == 1) addExperience();

    if (hasRetarget) {
        // The new target is updated before the owner turns, so that the turn uses its current
        // place.
        retarget();
        if (target) target->update(GVTarget::kLookAhead);
        flipTowardTarget();
    }

    if (hasPreCharge) {
        const bool targetAlive = target && target->isTargetAlive();
        // A living target with nothing charged falls through to an ordinary shot.
        if (targetAlive && !chargedProjectiles.empty()) {
            // Everything charged leaves at once, and nothing else this shot.
            GVBullet::launchCharged(chargedProjectiles, target, "GVSkillUnitAnimationRange");
            return false;
        }
        // Without a living target the shot charges one more, up to the limit. The target has to be
        // cleared, because shootProjectile charges on the owner only when it gets no target; a
        // dead one would send the projectile into the scene.
        if (!targetAlive) {
            if (static_cast<int>(chargedProjectiles.size()) >= preChargeMax) return false;
            setTarget(nullptr);
        }
    }
    return true;
}

void GVSkillUnitAnimationRange::endShot() {
    // Has to follow the shooting: it moves extraShotIndex on, and that index chooses the muzzle
    // and the record of the shot just fired.
    scheduleNextExtraShot();
    if (preferChangeTarget) changeTargetRequested = true;
    if (followRay.get()) stopFollowRay();
}

void GVSkillUnitAnimationRange::shootFromRecord() {
    shootVolley(mapAt(data, "proyectile"), VolleyRules{});
}

// The record is taken by value, so what is written into it here and in shootProjectile does not
// reach the skill's own data.
void GVSkillUnitAnimationRange::shootVolley(ValueMap record, const VolleyRules& rules) {
    if (hasExtraShots && boolOr(data, "hit_only_first_proyectile", false) && extraShotIndex != 0) {
        // Extra shots get an empty "hit" map in place of the record's own, so only the main shot
        // carries it.
        record["hit"] = ValueMap{};
    }
    if (boolOr(data, "use_random_proyectile", false) && randomIndex >= 0) {
        record["index_animation"] = randomIndex;
    }

    // One target: the shots differ by side, not by target. A side list fixes the count, and its
    // names are passed on as position names; "proyectiles_amount" matters only without such a
    // list.
    if (maxTargets == 1 || rules.alwaysAtTarget) {
        const Value& sidesList = get(data, "side_proyectiles");
        const bool hasSides = skill_record::isList(sidesList);
        int count = 1;
        if (hasSides) {
            count = static_cast<int>(sidesList.asValueVector().size());
        } else if (rules.sideAmount && has(data, "proyectiles_amount")) {
            count = GVUtils::getIntForLevel(level, get(data, "proyectiles_amount"));
        }
        for (int i = 0; i < count; ++i) {
            const std::string name = hasSides ? sidesList.asValueVector()[i].asString() : "";
            // The distance is measured from this side's own muzzle, so with a target near the
            // limit one side may switch to the close record before another does.
            if (has(data, "range_close") && target) {
                const Vec2 point = towardsFloor ? target->getPosition() : target->getHitPosition();
                if (GVUtils::isInsideRange(getShootPosition(name), point, 0.0f,
                                           floatOr(data, "range_close", 0.0f), Vec2::ZERO)) {
                    record = mapAt(data, "proyectile_close");
                }
            }
            // Comes after the close-range choice and therefore overrides it: an extra shot with
            // its own record uses that one at any distance.
            if (extraShotIndex > 0 && !extraProjectileRecord.empty()) {
                record = extraProjectileRecord;
            }
            shootProjectile(record, target, name, 0.0f);
            onShotTaken();
        }
        return;
    }

    if (!has(data, "proyectiles_amount")) {
        // Walks over a copy of the list, so a shot that changes targets cannot upset the loop. The
        // record is shared by all these shots, which is harmless to its damage because the bonus
        // is zero.
        for (GVTarget* record_ : std::vector<GVTarget*>(targets.items())) {
            shootProjectile(record, record_, "", 0.0f);
            onShotTaken();
        }
        return;
    }

    int amount = GVUtils::getIntForLevel(level, get(data, "proyectiles_amount"));
    if (!rules.distribute || !boolOr(data, "distribute_damage", false)) {
        // One fewer than the amount, each at the first record of a fresh
        // search.
        for (int i = 1; i < amount; ++i) {
            if (targets.empty()) break;
            shootProjectile(record, targets.front(), "", 0.0f);
            onShotTaken();
            // Searching after each shot lets the next projectile go to whoever now comes first; a
            // search that leaves the list empty ends the volley at the top of the loop.
            findTargets();
        }
        return;
    }

    std::vector<GVTarget*> shots;
    // The first target always gets a projectile and becomes the action target before
    // isValidRetarget judges the others. Dead or refused targets are left out, which lowers the
    // number listed and so may raise the bonus below.
    if ((retargetSameLeftOrRight || retargetSameUpOrDown) && targets.size() > 1) {
        shots.push_back(targets.front());
        setActionTarget(targets.front());
        for (size_t i = 1; i < targets.size(); ++i) {
            GVTarget* candidate = targets[i];
            if (candidate->isTargetAlive() && isValidRetarget(candidate->getObject())) {
                shots.push_back(candidate);
            }
        }
    } else {
        shots = targets.items();
    }
    const int listed = static_cast<int>(shots.size());
    float bonus = 0.0f;
    if (listed < amount) {
        // Integer division: the surplus projectiles become extra damage
        // spread over the targets there are.
        bonus = static_cast<float>((amount - listed) / listed);
        // Seven projectiles on three targets give (7 - 3) / 3 = 1, so three leave with double
        // damage. Five on three give 2 / 3 = 0, so three leave with plain damage. Lowering the
        // amount also keeps j inside shots.
        amount = listed;
    }
    const float step = floatOr(data, "proyectiles_delay", 0.0f);
    // Starts at one step, not at zero, so with a delay of 0.1 the shots leave after 0.1, 0.2 and
    // 0.3. A step of zero fires them all at once.
    float delay = step;
    for (int j = 0; j < amount; ++j) {
        GVTarget* shotTarget = shots[j];
        if (delay > 0.0f) {
            std::shared_ptr<GVTarget> held = holdRecord(shotTarget);
            // The call owns a copy of the record and a hold on the target, since both locals are
            // gone when it runs. It is mutable because shootProjectile writes into the record.
            scheduleWhileOwnerActs(delay, [this, record, held, bonus]() mutable {
                shootProjectile(record, held.get(), "", bonus);
            });
        } else {
            // Each shot needs a fresh copy: with a shared record and a bonus of 1, damage 20 would
            // become 40 for the first target and 80 for the second.
            ValueMap copy = record;
            shootProjectile(copy, shotTarget, "", bonus);
        }
        onShotTaken();
        delay += step;
    }
}

int GVSkillUnitAnimationRange::shootFromRecordList(const char* randomKey) {
    const Value& list = get(data, "proyectiles");
    if (!skill_record::isList(list) || list.asValueVector().empty()) return 0;
    // With no target left there is nobody to shoot at: a shot without a
    // target would be charged on the owner, which only a charging skill
    // asks for.
    if (maxTargets != 1 && targets.empty()) return 0;
    if (maxTargets == 1 && target == nullptr && !hasPreCharge) return 0;
    const ValueVector& records = list.asValueVector();
    const int recordCount = static_cast<int>(records.size());
    // Runs until both targets and records are used up, repeating the last entry of the shorter
    // list. Four targets with two records use records 0, 1, 1, 1; one target with three records
    // receives all three.
    const int shotCount = std::max(static_cast<int>(targets.size()), recordCount);
    const bool random = boolOr(data, randomKey, false);
    int fired = 0;
    for (int i = 0; i < shotCount; ++i) {
        int index = std::min(i, recordCount - 1);
        // A random pick replaces the whole sequence: one record is drawn, it goes to the first
        // target, and the loop ends.
        if (random) index = GVUtils::randomInt(0, recordCount - 1);
        GVTarget* shotTarget =
            maxTargets == 1 ? target : targets[std::min<size_t>(i, targets.size() - 1)];
        // Copied because shootProjectile changes the record it is given, and the list belongs to
        // the skill's data.
        ValueMap record = asMap(records[index]);
        shootProjectile(record, shotTarget, "", 0.0f);
        ++fired;
        if (random) break;
    }
    return fired;
}

void GVSkillUnitAnimationRange::scheduleNextExtraShot() {
    if (!hasExtraShots) return;
    // Each delay counts from the shot before it. With delays 0.2 and 0.3 the main shot runs at
    // index 0, the extra shots at 1 and 2, and after the last one the index returns to 0.
    if (extraShotIndex < static_cast<int>(extraShotDelays.size())) {
        const float delay = extraShotDelays[extraShotIndex].asFloat();
        const int index = ++extraShotIndex;
        // The call brings its own index back: a cast that finishes before
        // its extra shots resets the index, and the chain must still end
        // after the last delay instead of starting over as a main shot.
        // Later shots may leave after the cast's animation has ended; they
        // still stop with the owner's acting (a cancel, a stun, its death).
        scheduleWhileOwnerActs(delay, [this, index]() {
            extraShotIndex = index;
            execAction();
        });
    } else {
        extraShotIndex = 0;
    }
}

void GVSkillUnitAnimationRange::applyCustomItems(ValueMap& record, const ValueMap& custom) {
    if (custom.empty() || !has(custom, "items")) return;
    const Value& items = get(custom, "items");
    record["stats_data"] = items;
    // Items without projectile stats still become "stats_data", but the record then keeps its own
    // damage.
    if (!skill_record::isMap(items) || !has(items.asValueMap(), "proyectile")) return;
    const ValueMap stats = mapAt(items.asValueMap(), "proyectile");
    // All three keys go before the new ones are written, because a single "damage" is preferred
    // over the range wherever it is present; an old one left behind would hide the new minimum and
    // maximum.
    record.erase("damage");
    record.erase("damage_min");
    record.erase("damage_max");
    if (has(stats, "damage")) {
        record["damage"] = get(stats, "damage").asInt();
    } else {
        record["damage_min"] = get(stats, "damage_min").asInt();
        record["damage_max"] = get(stats, "damage_max").asInt();
    }
    if (has(stats, "heal_points")) record["heal_points"] = get(stats, "heal_points");
}

void GVSkillUnitAnimationRange::shootProjectile(ValueMap& record, GVTarget* shotTarget,
                                                std::string positionName, float damageBonus) {
    // Runs before the bonus, so that the bonus raises the upgraded damage; in the other order the
    // upgrade would overwrite it.
    applyCustomItems(record, getCustomData());

    if (damageBonus > 0.0f) {
        if (has(record, "damage")) {
            scaleDamage(record, "damage", damageBonus);
        } else {
            scaleDamage(record, "damage_min", damageBonus);
            scaleDamage(record, "damage_max", damageBonus);
        }
    }

    // With the first-to-center flag the offset is withheld while extraShotIndex is 0, so the main
    // shot goes to the center and only the extra shots scatter.
    if (has(data, "random_target_offset_radius") &&
        !(extraShotIndex == 0 &&
          boolOr(data, "random_target_offset_first_bullet_to_center", false))) {
        record["random_target_offset_radius"] = get(data, "random_target_offset_radius");
    }

    GVGameObject* ownerObject = getOwner();
    GVBullet* bullet = GVBulletFactory::getInstance()->createBullet(
        record, getShootPosition(positionName), shotTarget, ownerObject, level);
    if (bullet) {
        // No target means charging: the retained list keeps the projectile for launchCharged, and
        // as a child of the owner it moves along with it.
        if (shotTarget) {
            placeProjectile(bullet);
        } else if (ownerObject) {
            chargedProjectiles.push_back(bullet);
            ownerObject->addChild(bullet, 2);
        }
    }

    // Advanced only after createBullet has read the muzzle of the current side. With three sides
    // the index runs 0, 1, 2 and then 0 again.
    if (!sides.empty()) {
        ++sideIndex;
        if (sideIndex >= static_cast<int>(sides.size())) sideIndex = 0;
    }
    // A ray is the only projectile that the target's movement can cut short.
    if (dynamic_cast<GVBulletRay*>(bullet) != nullptr && boolOr(data, "ray_out_on_cancel", false)) {
        cancelRay = bullet;
    }
    // Each projectile counts against the shot limit of a summoned unit's
    // lifetime.
    if (boolOr(data, "advice_lifetime", false) && ownerObject != nullptr) {
        if (auto* lifetime =
                dynamic_cast<GVSkillUnitPassiveLifetime*>(ownerObject->getSkillByKey("lifetime"))) {
            lifetime->countShot();
        }
    }
}

Vec2 GVSkillUnitAnimationRange::getShootPosition(std::string positionName) {
    GVGameObject* ownerObject = getOwner();
    if (ownerObject == nullptr) return Vec2::ZERO;
    // This case comes first and ignores the muzzle: the projectile starts at an offset from the
    // target, which is updated beforehand so that the start matches where it is now.
    if (has(data, "offset_position_target") && target) {
        target->update(GVTarget::kLookAhead);
        return target->getHitPosition() +
               GVUtils::vec2FromValueMap(mapAt(data, "offset_position_target"));
    }
    // The result is in the owner's own space, unlike the stage points of the other cases, because
    // shootProjectile adds a charged projectile as the owner's child.
    if (hasPreCharge && target == nullptr) {
        Vec2 offset = offsetOf(shootPosition);
        if (has(data, "shoot_position_precharge")) {
            // The projectile charged after n others takes element n.
            const int charged = static_cast<int>(chargedProjectiles.size());
            const ValueMap entry =
                GVUtils::getValueMapForLevel(charged + 1, get(data, "shoot_position_precharge"));
            // A missing or empty entry leaves the ordinary muzzle offset in place.
            if (!entry.empty()) offset = GVUtils::vec2FromValueMap(entry);
        }
        return GVUtils::offsetFromAnchor(ownerObject, offset.x, offset.y);
    }

    const bool flipped = ownerObject->isFlippedX();
    ValueMap positions = flipped ? shootPositionFlipped : shootPosition;
    // Extra shot n takes entry n - 1, and the last entry serves all later ones: with two entries,
    // shot 3 gives min(2, 1) = 1.
    if (extraShotIndex > 0 && !extraShootPositions.empty()) {
        const size_t index =
            std::min(static_cast<size_t>(extraShotIndex - 1), extraShootPositions.size() - 1);
        const ValueMap& entry = asMap(extraShootPositions[index]);
        // An entry without a flipped position falls back to its plain one, even when the owner
        // faces the other way.
        positions = flipped && has(entry, "shoot_position_flipped")
                        ? mapAt(entry, "shoot_position_flipped")
                        : mapAt(entry, "shoot_position");
    }

    // The lookup name is joined from the angle, the current side and the position name, in that
    // order. If the map has no entry of that name, the map itself is read as a single point, so
    // one offset can serve all angles and sides.
    std::string name = angleName;
    if (!sides.empty() && sideIndex >= 0 && sideIndex < static_cast<int>(sides.size())) {
        name += sides[sideIndex].asString();
    }
    name += positionName;
    const Value& named = get(positions, name.c_str());
    const Vec2 offset =
        skill_record::isMap(named) ? offsetOf(named.asValueMap()) : offsetOf(positions);
    return ownerObject->getAnchorWorldPosition() + offset;
}

void GVSkillUnitAnimationRange::placeProjectile(GVBullet* bullet) {
    placeProjectileFor(bullet, data, getOwner(), target);
}

void GVSkillUnitAnimationRange::placeProjectileFor(GVBullet* bullet, const ValueMap& record,
                                                   GVGameObject* ownerObject,
                                                   GVTarget* shotTarget) {
    if (bullet == nullptr) return;
    // Without a named layer the projectile goes to the top layer and its height is not touched.
    if (!has(record, "proyectile_layer")) {
        if (GVStage* scene = GVStage::current()) scene->addToTopLayer(bullet, 0);
        return;
    }
    // The height is the distance above the base line plus one: a projectile at y 130 with its
    // owner at y 100 gets 31. When the shot starts from an offset to the target, the target's y is
    // the base instead.
    float base = ownerObject ? ownerObject->getPositionY() : 0.0f;
    if (has(record, "offset_position_target") && shotTarget) base = shotTarget->getPosition().y;
    bullet->setHeight(bullet->getPositionY() - base + 1.0f);
    const std::string layerName = get(record, "proyectile_layer").asString();
    if (engine::Node* layer = GVUtils::getLayerByName(layerName)) {
        layer->addChild(bullet);
    } else {
        // An unknown layer name is only logged; the projectile is then not added to the scene
        // here.
        engine::log("GVSkillUnitAnimationRange: no layer \"%s\" for a projectile",
                    layerName.c_str());
    }
}
