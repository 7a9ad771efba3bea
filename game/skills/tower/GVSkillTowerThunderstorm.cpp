/*
 * Runs a storm cast on the owning tower in three steps: an optional opening animation, the action
 * step that queues the strikes, and an end step that closes the cast. When the record has no
 * "thunder" entry, the action step handles the "proyectile" entry in place of strikes. Strikes are
 * timed callbacks on the tower, and each looks up its aim in the skill's target list when it
 * fires, not when it is queued. The cast is closed only while the tower still has this skill as
 * its active one.
 */
#include "game/skills/tower/GVSkillTowerThunderstorm.h"

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/base/Director.h"
#include "engine/base/SaturatingCast.h"
#include "game/bullets/GVBullet.h"
#include "game/bullets/GVBulletFactory.h"
#include "game/core/GVGameObject.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/objects/GVCommonObject.h"
#include "game/objects/GVSkillUnitMeleeEffects.h"
#include "game/skillcore/GVSkillAnimationReads.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"  // the target record follows its unit weakly

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using skill_animation::mapAt;
using skill_animation::stringAt;
using skill_animation::timedAnimation;
using skill_record::get;
using skill_record::has;

namespace {

constexpr int kTrueDamage = 3;
// The end step waits a little after the last strike.
constexpr float kEndDelay = 0.3f;
// How far above the screen's top a projectile from the sky starts.
constexpr float kSkyMargin = 50.0f;

// Where the strikes fall: a search for one target keeps it out of the
// target list.
std::vector<GVTarget*> aimsOf(const GVSkill& skill) {
    // The list wins when it has entries, and the single target counts only when the list is empty.
    // No reference is taken on the records, so a caller that works on one across other calls must
    // retain it, as strike does.
    if (!skill.getTargetRecords().empty()) return skill.getTargetRecords();
    if (skill.getTarget() != nullptr) return {skill.getTarget()};
    return {};
}

engine::Action* animationOf(GVGameObject* node, const ValueMap& data, const char* key) {
    return node->createAnimateAction(stringAt(data, key));
}

}  // namespace

VELMORA_DEFINE_SKILL_CREATE(GVSkillTowerThunderstorm)

bool GVSkillTowerThunderstorm::init(GVGameObject* ownerObject, ValueMap record) {
    // The record is moved into the base here, so the storm values are read from data afterwards
    // and not from record.
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    readStormKeys();
    return true;
}

void GVSkillTowerThunderstorm::readStormKeys() {
    // Without "thunder" the three fields keep the values they had, which are 0 after construction.
    if (!has(data, "thunder")) return;
    thunderCount = skill_record::intOr(data, "thunder_count", 0);
    minThunderDelay = skill_record::floatOr(data, "min_thunder_delay", 0.0f);
    maxThunderDelay = skill_record::floatOr(data, "max_thunder_delay", 0.0f);
}

void GVSkillTowerThunderstorm::refreshLevelValues() {
    GVSkill::refreshLevelValues();
    readStormKeys();
    // A missing "cooldown" or "max_targets" leaves what the base refresh set. The cooldown is
    // reset after the assignment, so that the reset sees the value of the new level.
    if (has(data, "cooldown")) {
        cooldown = GVUtils::getFloatForLevel(level, get(data, "cooldown"));
        resetCooldown();
    }
    if (has(data, "max_targets")) maxTargets = GVUtils::getIntForLevel(level, get(data, "max_targets"));
}

// The order of the tests matters: the search runs only once the base check has passed, and target
// and targets are read after the search has filled them.
bool GVSkillTowerThunderstorm::canStart() {
    // A search of several targets succeeds with none found.
    return GVSkill::canStart() && findTargets() && (target != nullptr || !targets.empty());
}

void GVSkillTowerThunderstorm::start() {
    GVSkill::start();
    GVGameObject* tower = getOwner();
    if (tower == nullptr) return;
    // With an opening animation the action step waits for its end; without one it runs inside this
    // call.
    if (has(data, "animation_start")) {
        tower->runAction(engine::Sequence::create(
            timedAnimation(animationOf(tower, data, "animation_start")),
            engine::CallFunc::create(guardCall([this] { execAction(); }))));
        return;
    }
    // The cast finishes once, when the storm's end step runs.
    execAction();
}

void GVSkillTowerThunderstorm::execAction() {
    GVGameObject* tower = getOwner();
    if (tower == nullptr) return;
    const bool looping = has(data, "animation_loop");
    if (looping) {
        // RepeatForever needs an interval action, so any other result is dropped and the storm
        // goes on without a loop animation.
        if (auto* loop = dynamic_cast<engine::ActionInterval*>(animationOf(tower, data, "animation_loop"))) {
            tower->runAction(engine::RepeatForever::create(loop));
        }
    }
    // Sums the random pauses, so it ends as the time of the last strike. With pauses of 0.2 and
    // 0.5 the strikes fall at 0, 0.2 and 0.7, and a looping storm ends at 0.7 + 0.3 = 1.0.
    float stormTime = 0.0f;
    if (!has(data, "thunder")) {
        if (has(data, "proyectile")) shootProjectile();
    } else if (const size_t aims = aimsOf(*this).size(); thunderCount >= 1 && aims > 0) {
        scheduleOn(tower, 0.0f, [this] { strike(0); });
        // There is at most one strike per aim: a "thunder_count" of 5 with 3 aims gives 3 strikes.
        const int strikes = std::min(thunderCount, static_cast<int>(aims));
        for (int i = 1; i < strikes; ++i) {
            stormTime += GVUtils::randomFloat(minThunderDelay, maxThunderDelay);
            scheduleOn(tower, stormTime, [this, i] { strike(i); });
        }
    }
    if (looping) {
        scheduleOn(tower, stormTime + kEndDelay, [this] { endStorm(); });
    } else {
        endStorm();
    }
}

// The index is checked against the list as it is now, which may be shorter than when the strike
// was queued. If 3 aims have become 2, strike 2 does nothing.
void GVSkillTowerThunderstorm::strike(int index) {
    const std::vector<GVTarget*> aims = aimsOf(*this);
    if (index < 0 || index >= static_cast<int>(aims.size())) return;
    GVTarget* aim = aims[static_cast<size_t>(index)];
    // Keeps the record alive to the end of the method, even if one of the calls below drops it
    // from the target list. There is no return between this and the matching release.
    aim->retain();
    // The update must come before the position is read. The resulting point then serves the
    // object, the damage and the decal alike, so they stay together even if the target moves.
    aim->update(GVTarget::kLookAhead);
    const Vec2 point = aim->getPosition();
    GVGameObject* tower = getOwner();

    const ValueMap& thunder = mapAt(data, "thunder");
    GVStage* stage = GVStage::current();
    if (auto* object = dynamic_cast<GVCommonObject*>(
            stage != nullptr ? stage->createCommonObjectWithOwner(thunder, point, target, tower) : nullptr)) {
        object->caller = tower;
        // A node can have one parent only, so the object is added here just when its creation has
        // not attached it already.
        if (object->getParent() == nullptr) {
            if (engine::Node* layer = GVUtils::getLayerByName("entities")) layer->addChild(object);
        }
    }

    GVStage* scene = GVStage::current();
    if (GVLayerEntities* layer = scene ? scene->getLayerEntities() : nullptr) {
        // The damage call receives a reference into this skill's data, so the skill holds itself
        // until the call has returned. A missing range or damage key counts as 0.
        retain();
        layer->damageUnitsInArea(
            engine::truncateSaturating<int>(skill_record::floatOr(data, "damage_range", 0.0f)),
            engine::truncateSaturating<int>(skill_record::floatOr(data, "damage_min", 0.0f)),
            engine::truncateSaturating<int>(skill_record::floatOr(data, "damage_max", 0.0f)), kTrueDamage,
            aim->getArmy(), false, get(data, "modifier"), point.x, point.y, 0.0f, -1, 0, nullptr,
            targetsFlyingUnits, nullptr, level, nullptr, false);
        release();
    }
    if (skill_record::isMap(get(data, "decal"))) {
        melee_effects::place(melee_effects::resolve(get(data, "decal"), level), point);
    }
    aim->release();
}

void GVSkillTowerThunderstorm::endStorm() {
    GVGameObject* tower = getOwner();
    if (tower == nullptr) return;
    if (!has(data, "animation_end")) {
        finishIfActive();
        return;
    }
    // The stop must come before the new sequence, or it would remove that one too. It ends the
    // repeating loop animation, which has no end of its own.
    tower->stopAllActions();
    tower->runAction(engine::Sequence::create(
        timedAnimation(animationOf(tower, data, "animation_end")),
        engine::CallFunc::create(guardCall([this] { finishIfActive(); }))));
}

void GVSkillTowerThunderstorm::finishIfActive() {
    GVGameObject* tower = getOwner();
    if (tower != nullptr && tower->getActiveSkill() == this) finish();
}

void GVSkillTowerThunderstorm::shootProjectile() {
    GVGameObject* tower = getOwner();
    GVStage* scene = GVStage::current();
    if (tower == nullptr || target == nullptr) return;
    // A copy, because the stats below overwrite and erase keys that must stay as they are in the
    // skill's own data.
    ValueMap bullet = mapAt(data, "proyectile");
    const Value& stats = get(data, "stats_data");
    if (skill_record::isMap(stats) && skill_record::isMap(get(stats.asValueMap(), "items"))) {
        const ValueMap& items = get(stats.asValueMap(), "items").asValueMap();
        bullet["stats_data"] = items;
        if (skill_record::isMap(get(items, "proyectile"))) {
            const ValueMap& damage = get(items, "proyectile").asValueMap();
            // All three damage keys go first, so a fixed value and a range cannot mix. A bullet
            // with "damage_min" 5 and "damage_max" 9 whose stats give "damage" 20 ends up with
            // "damage" 20 alone.
            for (const char* key : {"damage", "damage_min", "damage_max"}) bullet.erase(key);
            if (has(damage, "damage")) {
                bullet["damage"] = get(damage, "damage").asInt();
            } else {
                bullet["damage_min"] = get(damage, "damage_min").asInt();
                bullet["damage_max"] = get(damage, "damage_max").asInt();
            }
        }
    }
    target->update(GVTarget::kLookAhead);
    Vec2 destination = target->getFirstPosition();
    // Copied before the path snap, so the start keeps the target's own position. For a target at
    // (100, 200), a path node at (110, 190) and a screen 640 high, a shot from the sky starts at
    // (100, 890) and lands at (110, 190), before any "init_position_offset".
    Vec2 start = destination;
    if (skill_record::boolOr(bullet, "destiny_center_path", false) && scene != nullptr) {
        const gvDataPath node = scene->findNearestPathNode(start, 10, false, 25, false, true);
        // A negative path means that no node was found, and the shot then goes to the target's
        // position.
        if (node.path >= 0) destination = scene->getPathNodePosition(node.path, node.subpath, node.node);
    }
    if (skill_record::boolOr(bullet, "from_sky", false)) {
        start.y += engine::Director::getInstance()->getWinSize().height + kSkyMargin;
    }
    start += melee_effects::pointOf(get(bullet, "init_position_offset"));
    // The bullet aims at a fixed spot, not at the target's record, so it does not follow a target
    // that walks on.
    GVTarget* spot = GVTarget::createWithPosition(destination, false);
    GVBullet* made = GVBulletFactory::getInstance()->createBullet(bullet, start, spot, nullptr, level);
    if (made != nullptr && scene != nullptr) scene->addToTopLayer(made, 0);
}
