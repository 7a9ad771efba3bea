/*
 * Turns one cast into timed chains of small steps along a path. execAction first walks the path on
 * paper to count the steps, then queues that many callbacks, and each callback looks for a free
 * node again, places an object and moves its wave's position on. Nodes that become blocked or free
 * in between therefore change where objects land, not how many steps run. Both waves share the
 * path index in forwardPosition and the blocked test.
 */
#include "game/skills/unit/GVSkillUnitAnimationSpawnObjectLikeWave.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "game/core/GVGameObject.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/objects/GVSkillUnitMeleeEffects.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/uikit/GVShake.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using skill_record::boolOr;
using skill_record::floatOr;
using skill_record::get;
using skill_record::has;
using skill_record::intOr;

VELMORA_DEFINE_SKILL_CREATE(GVSkillUnitAnimationSpawnObjectLikeWave)

bool GVSkillUnitAnimationSpawnObjectLikeWave::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkillUnitAnimation::init(ownerObject, std::move(record))) return false;
    // A step below one node would never move the wave on, and its count
    // would never end.
    stepDistance = std::max(1, intOr(data, "step_distance", 0));
    stepDelay = floatOr(data, "step_delay", 0.0f);
    randomSubpath = boolOr(data, "random_subpath", false);
    // Values below 1, the default included, mean no limit on how far a wave runs.
    desiredDistance = intOr(data, "desired_distance", -1);
    // By default the node distance excludes no unit on the owner's path.
    nodesRange = intOr(data, "nodes_range", INT_MAX);
    firstNode = 1;
    lastSoundNode = 0;
    return true;
}

void GVSkillUnitAnimationSpawnObjectLikeWave::loadLevelValues() {
    GVSkillUnitAnimation::loadLevelValues();
    // Copies the "items" of the skill's stats into the "object" descriptions as their own
    // "stats_data", which placeObjectAt later hands to the spawner. Without such items the
    // descriptions stay as they are.
    const Value& stats = get(data, "stats_data");
    if (!skill_record::isMap(stats) || !has(stats.asValueMap(), "items")) return;
    const Value items = get(stats.asValueMap(), "items");
    auto stamp = [&items](Value& description) {
        if (skill_record::isMap(description)) description.asValueMap()["stats_data"] = items;
    };
    auto found = data.find("object");
    if (found == data.end()) return;
    // "object" may be one description or a list of them; entries that are not maps are passed
    // over.
    if (skill_record::isList(found->second)) {
        for (Value& description : found->second.asValueVector()) stamp(description);
    } else {
        stamp(found->second);
    }
}

bool GVSkillUnitAnimationSpawnObjectLikeWave::canStart() {
    return GVSkill::canStart() && findTargets();
}

bool GVSkillUnitAnimationSpawnObjectLikeWave::isValidTarget(GVUnit* unit) {
    if (!GVSkill::isValidTarget(unit)) return false;
    auto* self = dynamic_cast<GVUnit*>(getOwner());
    if (self == nullptr) return false;
    // A record with "range_distance" is judged by distance alone; the path rules below apply only
    // without it.
    if (has(data, "range_distance")) {
        const float width = get(data, "range_distance").asFloat();
        return GVUtils::isInsideRange(self->getPosition(), unit->getPosition(), 0.0f, width,
                                      Vec2());
    }
    const gvDataPath own = self->getPathPosition(true, 0);
    const gvDataPath other = unit->getPathPosition(true, 0);
    // A negative path means the owner is on none, so nothing can match it.
    if (own.path < 0 || own.path != other.path) return false;
    // This one owner refuses units more than 50 to its right: from x 200, a unit at 250 is
    // accepted and one at 251 is not.
    if (self->getName() == "roller_dozer" && unit->getPositionX() > self->getPositionX() + 50.0f) {
        return false;
    }
    // Counts nodes in both directions: with a range of 40 and the owner at node 100, nodes 60 to
    // 140 pass.
    return std::abs(other.node - own.node) <= nodesRange;
}

bool GVSkillUnitAnimationSpawnObjectLikeWave::isBlocked(int node) const {
    const GVStage* scene = GVStage::current();
    // Without a stage each node counts as blocked. The backward wave is tested on the same path,
    // since its position is copied from the forward one.
    return scene == nullptr || scene->isPathNodeBlocked(forwardPosition.path, node, false);
}

void GVSkillUnitAnimationSpawnObjectLikeWave::execAction() {
    auto* self = dynamic_cast<GVUnit*>(getOwner());
    GVLayerEntities* layer = GVLayerEntities::current();
    if (self == nullptr || layer == nullptr) return;
    lastSoundNode = 0;
    forwardPosition = self->getPathPosition(true, 0);
    forwardPosition.subpath = 0;
    const auto path = forwardPosition.path >= 0 ? layer->getPath(forwardPosition.path) : nullptr;
    const auto lane = path ? path->getLane(0) : nullptr;
    // The length of lane 0 bounds the waves, so without that lane nothing is started.
    if (lane == nullptr || lane->empty()) return;
    lastNode = static_cast<int>(lane->size()) - 1;

    const int m = forwardPosition.node;
    forwardSteps = 1;
    // Blocked nodes are passed one by one without counting; a free node counts a step and jumps
    // stepDistance. From node 10 to last node 30 in steps of 5 the count is 5, for nodes 10, 15,
    // 20, 25 and 30. A desired distance of 10 cuts it to 3: nodes 10, 15 and 20.
    for (int e = m; e < lastNode && (desiredDistance < 1 || e - m < desiredDistance);) {
        if (isBlocked(e)) {
            e += 1;
        } else {
            forwardSteps += 1;
            e += stepDistance;
        }
    }
    runSteps(forwardSteps, [this] {
        shakeStep();
        forwardStep();
    });

    if (!boolOr(data, "run_backwards", false)) return;
    backwardPosition = forwardPosition;
    firstNode = 1;
    backwardSteps = 1;
    if (m > 1) {
        // Mirror of the forward count, ending at node 1. From node 10 in steps of 4 it visits 10,
        // 6 and 2 and gives 4 steps; the fourth falls to -2 and is placed at node 1 by
        // backwardStep.
        for (int u = m; u > firstNode && (desiredDistance < 1 || m - u < desiredDistance);) {
            if (isBlocked(u)) {
                u -= 1;
            } else {
                backwardSteps += 1;
                u -= stepDistance;
            }
        }
    }
    // Queued as a second sequence, so the two waves run side by side.
    runSteps(backwardSteps, [this] { backwardStep(); });
}

void GVSkillUnitAnimationSpawnObjectLikeWave::runSteps(int count,
                                                       const std::function<void()>& step) {
    GVGameObject* ownerObject = getOwner();
    engine::Node* linked = ownerObject != nullptr ? ownerObject->getLinkedNode() : nullptr;
    if (linked == nullptr) return;
    std::vector<engine::FiniteTimeAction*> steps;
    for (int i = 0; i < count; ++i) {
        steps.push_back(engine::CallFunc::create(guardCall(step)));
        // A pause follows each step, the last one too: 5 steps at 0.2 seconds run 0 to 0.8 seconds
        // into the sequence, which ends at 1.0.
        steps.push_back(engine::DelayTime::create(stepDelay));
    }
    if (!steps.empty()) linked->runAction(engine::Sequence::create(steps));
}

void GVSkillUnitAnimationSpawnObjectLikeWave::shakeStep() {
    if (boolOr(data, "not_shake", false)) return;
    if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene()) {
        scene->runAction(GVShake::create(0.3f, 2.0f, 0.0f));
    }
}

Vec2 GVSkillUnitAnimationSpawnObjectLikeWave::placeObjectAt(int node) {
    const GVStage* scene = GVStage::current();
    if (scene == nullptr) return Vec2();
    // The lane is drawn anew for each object, so with random lanes one wave zigzags over lanes 0
    // to 2.
    const int lane = randomSubpath ? GVUtils::randomInt(0, 2) : 0;
    const Vec2 point = scene->getPathNodePosition(forwardPosition.path, lane, node);
    melee_effects::spawnFromValue(get(data, "object"), level, false, point);
    return point;
}

void GVSkillUnitAnimationSpawnObjectLikeWave::forwardStep() {
    int node = forwardPosition.node;
    // The previous step may have jumped past the end: with last node 30, a step of 5 from node 28
    // leaves 33, and this object goes to 30.
    if (node > lastNode) {
        node = lastNode;
    } else {
        // The first free node from here on; with none before the end the
        // wave stays where it is.
        for (int i = node; i < lastNode;) {
            if (!isBlocked(i)) {
                node = i;
                break;
            }
            ++i;
        }
        node = std::min(node, lastNode);
    }
    forwardPosition.node = node;
    forwardPoint = placeObjectAt(node);
    playDecalSound(node);
    forwardPosition.node += stepDistance;
}

void GVSkillUnitAnimationSpawnObjectLikeWave::playDecalSound(int node) {
    const Value& sound = get(data, "sound_on_decal");
    if (!skill_record::isMap(sound)) return;
    // One play when the wave sets off, then one each time it has run
    // kSoundSpacing nodes further; the stretch near the end of the path,
    // where the wave is about to die out, gets no new play.
    constexpr int kSoundSpacing = 50;
    constexpr int kQuietNearEnd = 86;
    // With last node 200, a wave from node 20 in steps of 10 plays at 20 and 70. At 120 only 80
    // nodes remain, so it stays silent from there on.
    const bool first = lastSoundNode == 0;
    const bool farEnough = node - lastSoundNode >= kSoundSpacing;
    const bool nearEnd = lastNode - node < kQuietNearEnd;
    if (!first && (!farEnough || nearEnd)) return;
    // 0 stands for "not played yet", also for a wave that set off at node 0.
    lastSoundNode = std::max(node, 1);
    playSound(sound.asValueMap());
}

void GVSkillUnitAnimationSpawnObjectLikeWave::backwardStep() {
    int node = backwardPosition.node;
    if (node < firstNode) {
        node = firstNode;
    } else {
        // Searches toward the start for a free node. Node 1 itself is not tested, and when nothing
        // is free the object goes to the node already held.
        for (int i = node; i > firstNode;) {
            if (!isBlocked(i)) {
                node = i;
                break;
            }
            --i;
        }
        node = std::max(node, firstNode);
    }
    backwardPosition.node = node;
    backwardPoint = placeObjectAt(node);
    backwardPosition.node -= stepDistance;
}
