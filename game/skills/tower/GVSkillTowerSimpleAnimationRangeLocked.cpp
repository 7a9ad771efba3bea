/*
 * Holds continuous rays on the tower's targets instead of firing separate shots. start plays the
 * opening animation, execAction then creates the rays and the looping animation, and updateCustom
 * drops rays whose target is lost or whose time is up. Once none is left, endBeams plays the
 * closing animation, and finish resets the growth and hands the turn back. The list of rays is the
 * shared state that drives this: while it is empty, updateCustom does nothing beyond the base
 * update. Instakill rays are only waited for, and neither retargeted, timed nor raised in level.
 */
#include "game/skills/tower/GVSkillTowerSimpleAnimationRangeLocked.h"

#include <algorithm>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "game/bullets/GVBullet.h"
#include "game/bullets/GVBulletFactory.h"
#include "game/core/GVGameObject.h"
#include "game/uikit/GVRetainedList.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/objects/GVSkillUnitMeleeEffects.h"
#include "game/skillcore/GVSkillAnimationReads.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/towers/GVTowerDarkArmyBlazingWatcher.h"
#include "game/uikit/GVActionSoundFadeOut.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"
#include "game/uikit/GVFadeActions.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using skill_animation::mapAt;
using skill_animation::stringAt;
using skill_animation::timedAnimation;
using skill_record::boolOr;
using skill_record::get;
using skill_record::has;

namespace {

// The glow shows a moment after the rays leave the tower.
constexpr float kSparklesDelay = 0.08f;
constexpr float kSparklesFadeIn = 0.1f;
constexpr float kSparklesFadeOut = 0.2f;

}  // namespace

VELMORA_DEFINE_SKILL_CREATE(GVSkillTowerSimpleAnimationRangeLocked)

GVSkillTowerSimpleAnimationRangeLocked::~GVSkillTowerSimpleAnimationRangeLocked() {
    if (sparkles) sparkles->release();
}

// Goes straight to GVSkill::init, so the parent's own record reading is skipped. The growth timer
// starts full and the level at 1, the same state finish restores after a cast.
bool GVSkillTowerSimpleAnimationRangeLocked::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    if (!instakill) {
        incrementCooldown = skill_record::floatOr(data, "increment_cooldown", 0.0f);
        incrementTimer = incrementCooldown;
        incrementLevel = 1;
    }
    // Null for any other kind of owner; animationNode then falls back to the owner itself.
    watcherTower = dynamic_cast<GVTowerDarkArmyBlazingWatcher*>(ownerObject);
    if (ownerObject != nullptr) {
        const ValueMap& glow = mapAt(data, "sparkles");
        const Vec2 at = ownerObject->getAnchorWorldPosition() + melee_effects::pointOf(get(glow, "position"));
        setSparkles(GVGameObject::createWithData(glow, at));
    }
    beamDuration = skill_record::floatOr(data, "duration", 0.0f);
    return true;
}

// Without "increment_max" the limit is 1, which equals the starting incrementLevel, so
// updateCustom never raises the rays. An instakill skill returns early and leaves the limit
// untouched.
void GVSkillTowerSimpleAnimationRangeLocked::loadLevelValues() {
    GVSkill::loadLevelValues();
    instakill = boolOr(data, "is_instakill", false);
    if (instakill) return;
    incrementMax = has(data, "increment_max")
                       ? GVUtils::getIntForLevel(level, get(data, "increment_max"))
                       : 1;
}

// An "amount" in the stats takes precedence: it overwrites "max_targets" in data before that key
// is read. With neither present, maxTargets keeps its value.
void GVSkillTowerSimpleAnimationRangeLocked::refreshLevelValues() {
    const Value& stats = get(data, "stats_data");
    if (skill_record::isMap(stats) && has(stats.asValueMap(), "amount")) {
        data["max_targets"] = get(stats.asValueMap(), "amount").asInt();
    }
    if (has(data, "max_targets")) maxTargets = get(data, "max_targets").asInt();
}

// The amount is stored in baseData as well as data, so both maps agree on the target count.
// maxTargets itself is set from data by refreshLevelValues.
void GVSkillTowerSimpleAnimationRangeLocked::applyCustomStats() {
    applyStatsData(ValueMap());
    const ValueMap custom = getCustomData();
    if (!has(data, "stats_data") || !has(custom, "amount")) return;
    const int amount = get(custom, "amount").asInt();
    baseData["max_targets"] = amount;
    data["max_targets"] = amount;
}

// Owns one reference to the glow, given back here or in the destructor. Passing null drops the
// current glow.
void GVSkillTowerSimpleAnimationRangeLocked::setSparkles(GVGameObject* object) {
    if (object == sparkles) return;
    if (object) object->retain();
    if (sparkles) sparkles->release();
    sparkles = object;
}

// The node that carries the skill's animations and delayed calls. endBeams stops all actions on
// it, so start, execAction and endBeams must agree on the same node.
GVGameObject* GVSkillTowerSimpleAnimationRangeLocked::animationNode() const {
    if (GVGameObject* tower = watcherTower.get()) return tower;
    return getOwner();
}

bool GVSkillTowerSimpleAnimationRangeLocked::canStart() {
    // A search of several targets succeeds with none found.
    return GVSkill::canStart() && findTargets() && (target != nullptr || !targets.empty());
}

// Used for choosing targets and again on each update for the rays being held, so a unit that walks
// out of the ellipse loses its ray in mid-cast. The ellipse is centred on the owner's target
// position, and there is no inner ring.
bool GVSkillTowerSimpleAnimationRangeLocked::isValidTarget(GVUnit* unit) {
    if (unit == nullptr || !GVSkill::isValidTarget(unit)) return false;
    const GVGameObject* ownerObject = getOwner();
    return ownerObject != nullptr &&
           GVUtils::isInsideEllipse(getRange(), unit->getAnchorWorldPosition(),
                                    ownerObject->getTargetPosition());
}

void GVSkillTowerSimpleAnimationRangeLocked::start() {
    GVSkill::start();
    // With no duration the remaining time is neither set here nor counted down in updateCustom,
    // though it must still be above zero for a ray to stay.
    if (beamDuration > 0.0f) beamTimeLeft = beamDuration;
    GVGameObject* node = animationNode();
    if (node == nullptr) return;
    node->runAction(engine::Sequence::create(
        timedAnimation(node->createAnimateAction(stringAt(data, "animation_start"))),
        engine::CallFunc::create(guardCall([this] { execAction(); }))));
}

void GVSkillTowerSimpleAnimationRangeLocked::execAction() {
    GVGameObject* node = animationNode();
    if (node == nullptr) return;
    if (skill_record::isMap(get(data, "loop_sound"))) {
        playSoundWhileActive(get(data, "loop_sound").asValueMap());
    }
    // Only an interval action can be repeated; when the animation yields none, the loop is skipped
    // and the rays are fired all the same.
    if (auto* loop = dynamic_cast<engine::ActionInterval*>(
            node->createAnimateAction(stringAt(data, "animation_loop")))) {
        node->runAction(engine::RepeatForever::create(loop));
    }
    // A copy: firing may end a target's life and change the list.
    const GVRetainedList<GVTarget> aimed(targets.items());
    for (GVTarget* record : aimed) shootBeamAt(record);
    if (target) shootBeamAt(target);
    if (beams.empty()) {
        // Nothing to hold: a cast without rays would never end.
        endBeams();
        return;
    }
    // The delayed call runs on the animation node, so a cast that ends within the delay takes the
    // pending glow with it when endBeams stops that node's actions.
    node->runAction(GVUtils::createDelayedCall(guardCall([this] { showSparkles(); }),
                                               instakill ? 0.0f : kSparklesDelay));
}

void GVSkillTowerSimpleAnimationRangeLocked::shootBeamAt(GVTarget* aim) {
    GVGameObject* ownerObject = getOwner();
    GVStage* scene = GVStage::current();
    if (ownerObject == nullptr || aim == nullptr) return;
    // A copy of the ray's record: the stats written below hold for this ray and leave data
    // unchanged.
    ValueMap ray = mapAt(data, "proyectile");
    const ValueMap custom = getCustomData();
    if (!custom.empty() && skill_record::isMap(get(custom, "items"))) {
        const ValueMap& items = get(custom, "items").asValueMap();
        ray["stats_data"] = items;
        if (skill_record::isMap(get(items, "proyectile"))) {
            const ValueMap& stats = get(items, "proyectile").asValueMap();
            // All three keys go first, so the record's own damage cannot remain next to the one
            // from the stats. A single "damage" is preferred over the pair of bounds.
            for (const char* key : {"damage", "damage_min", "damage_max"}) ray.erase(key);
            if (has(stats, "damage")) {
                ray["damage"] = get(stats, "damage").asInt();
            } else {
                ray["damage_min"] = get(stats, "damage_min").asInt();
                ray["damage_max"] = get(stats, "damage_max").asInt();
            }
            if (has(stats, "heal_points")) ray["heal_points"] = get(stats, "heal_points");
        }
    }
    const Vec2 from = ownerObject->getTargetPosition() + melee_effects::pointOf(get(data, "shoot_position"));
    // Growing rays start at level 1 whatever the skill's level, and updateCustom raises them. With
    // a limit of 4 a ray goes 1, 2, 3, 4; with a limit of 1 it simply takes the skill's level.
    const int rayLevel = incrementMax < 2 ? level : 1;
    GVBullet* bullet =
        GVBulletFactory::getInstance()->createBullet(ray, from, aim, ownerObject, rayLevel);
    if (bullet == nullptr) return;
    // The height is measured from the owner's base, plus one: a ray at y 260 from an owner at y
    // 200 gets 61.
    bullet->setHeight(bullet->getPositionY() - ownerObject->getPositionY() + 1.0f);
    beams.push_back(bullet);
    if (scene != nullptr && scene->getLayerEntities() != nullptr) {
        scene->addToEntitiesLayer(bullet, 0);
    } else if (GVGameObject* node = animationNode(); node && node->getParent()) {
        node->getParent()->addChild(bullet, 0);
    }
}

void GVSkillTowerSimpleAnimationRangeLocked::showSparkles() {
    if (sparkles == nullptr) return;
    if (sparkles->getParent() == nullptr) {
        if (GVStage* scene = GVStage::current()) scene->addToTopLayer(sparkles, 0);
    }
    // Cuts a fade-out still running from the previous cast; its closing RemoveSelf would otherwise
    // take the glow away during this one.
    sparkles->stopAllActions();
    if (instakill) {
        sparkles->setOpacity(255);
    } else {
        sparkles->runAction(GVFadeIn::create(kSparklesFadeIn));
    }
    if (auto* run = dynamic_cast<engine::ActionInterval*>(sparkles->createAnimateAction("run"))) {
        sparkles->runAction(engine::RepeatForever::create(run));
    }
}

void GVSkillTowerSimpleAnimationRangeLocked::updateCustom() {
    GVSkill::updateCustom();
    // Covers the opening and closing animations, when no ray is held, so endBeams is not started
    // again on each update.
    if (beams.empty()) return;
    if (instakill) {
        // The one-shot rays are not tracked: the cast ends once they are over.
        for (GVBullet* ray : beams) {
            // A ray counts as over once it has left its parent. The list still holds it, so asking
            // is valid, and one ray still on stage keeps the cast going.
            if (ray->getParent() != nullptr) return;
        }
        beams.clear();
        endBeams();
        return;
    }
    if (beamDuration > 0.0f) beamTimeLeft -= deltaTime;
    // A ray that stops may leave the list by itself; the copy holds them all.
    const GVRetainedList<GVBullet> held(beams.items());
    for (GVBullet* ray : held) {
        GVTarget* aim = ray->getTarget();
        // When the time runs out this is false for every ray, so all of them stop in the same
        // update and the cast ends just below.
        const bool stays = beamTimeLeft > 0.0f && aim != nullptr && aim->isTargetAlive() &&
                           isValidTarget(aim->getObject());
        if (stays) continue;
        ray->stopBullet();
        beams.erase(ray);
    }
    if (beams.empty()) {
        endBeams();
        return;
    }
    // One step per full cooldown until the limit. The timer restarts from the whole cooldown, so
    // time beyond zero is not carried over. With a cooldown of 0.5 and a limit of 3, the rays
    // reach level 2 after about 0.5 and level 3 after about 1.0, then stay there.
    if (incrementLevel == incrementMax) return;
    incrementTimer -= deltaTime;
    if (incrementTimer > 0.0f) return;
    incrementTimer = incrementCooldown;
    ++incrementLevel;
    for (GVBullet* ray : beams) ray->setLevel(incrementLevel);
    notifyInfoChanged();
}

// Common end of a cast, reached when no ray could be fired, when the last one is gone and on a
// cancel. Sound and glow fade out on nodes of their own while the tower plays its closing
// animation.
void GVSkillTowerSimpleAnimationRangeLocked::endBeams() {
    GVGameObject* node = animationNode();
    if (skill_record::isMap(get(data, "loop_sound"))) {
        const ValueMap& sound = get(data, "loop_sound").asValueMap();
        GVGameObject* ownerObject = owner.get();
        // The fade runs on the linked node: the tower's own actions stop
        // below, which would cut it at once.
        engine::Node* fadeNode = ownerObject != nullptr ? ownerObject->getLinkedNode() : nullptr;
        if (has(sound, "fadeout") && fadeNode != nullptr && !getActiveSoundHandles().empty()) {
            const float fade = get(sound, "fadeout").asFloat();
            for (int handle : getActiveSoundHandles()) {
                fadeNode->runAction(GVActionSoundFadeOut::create(handle, fade));
            }
        } else {
            stopLoopSound();
        }
    }
    if (sparkles && sparkles->getParent()) {
        // Leaves the stage only after the fade. The skill's own reference keeps the object, and
        // showSparkles adds it again on the next cast.
        sparkles->runAction(engine::Sequence::create(GVFadeOut::create(kSparklesFadeOut),
                                                     engine::RemoveSelf::create(true)));
    }
    if (node == nullptr) return;
    // Ends the endless loop animation and also an opening sequence that has not finished, so a
    // cast cancelled early never reaches execAction. It must come before the closing sequence is
    // queued, or it would remove that too.
    node->stopAllActions();
    node->runAction(engine::Sequence::create(
        timedAnimation(node->createAnimateAction(stringAt(data, "animation_end"))),
        engine::CallFunc::create(guardCall([this] { finish(); }))));
}

// The growth is reset even if the turn has already passed on, so the next cast starts again from
// level 1.
void GVSkillTowerSimpleAnimationRangeLocked::finish() {
    incrementLevel = 1;
    incrementTimer = incrementCooldown;
    beams.clear();
    notifyInfoChanged();
    // A cancel already handed the turn on: the closing animation that
    // follows it must not end another skill's cast.
    GVGameObject* ownerObject = getOwner();
    if (ownerObject != nullptr && ownerObject->getActiveSkill() == this) GVSkill::finish();
}

// The rays are stopped from a copy, as stopping may change the list. endBeams runs even with no
// rays, which covers a cancel during the opening animation.
void GVSkillTowerSimpleAnimationRangeLocked::cancelActiveCustom() {
    if (!beams.empty()) {
        notifyInfoChanged();
        const GVRetainedList<GVBullet> held(beams.items());
        for (GVBullet* ray : held) ray->stopBullet();
        beams.clear();
    }
    endBeams();
}

// Cancels only a cast of this skill; when another skill of the owner is active, that one is left
// running.
void GVSkillTowerSimpleAnimationRangeLocked::silence() {
    GVSkill::silence();
    GVGameObject* ownerObject = getOwner();
    if (ownerObject != nullptr && ownerObject->getActiveSkill() == this) cancelActive(true);
}

// The object may be a ray itself and not just a target: it is looked up in the list by pointer
// and, if found, dropped without being stopped.
void GVSkillTowerSimpleAnimationRangeLocked::removeTarget(GVGameObject* object) {
    GVSkill::removeTarget(object);
    const auto found = std::find(beams.begin(), beams.end(), object);
    if (found == beams.end()) return;
    beams.eraseAt(static_cast<size_t>(found - beams.begin()));
}
