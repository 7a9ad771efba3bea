/*
 * Spreads a number of projectile strikes over the path nodes around a target. init() reads the
 * cluster settings and plans the strikes in one go, each with its own random delay run as an
 * action on this object. The nodes are therefore fixed at the start, while the origin, the damage
 * record and the bullet are worked out only when a strike's delay is over. A strike that cannot be
 * carried out is dropped without affecting the others.
 */
#include "game/objects/GVCOCluster.h"

#include <cmath>
#include <utility>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/base/Log.h"
#include "engine/base/SaturatingCast.h"
#include "engine/base/ValueLookup.h"
#include "game/bullets/GVBullet.h"
#include "game/bullets/GVBulletFactory.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::isPresent;
using engine::Value;
using engine::valueAt;
using engine::ValueMap;
using engine::Vec2;

namespace {

const ValueMap& emptyMap() {
    // One lasting empty map, so mapOr() can return a reference even when the setting is missing.
    static const ValueMap empty;
    return empty;
}

const ValueMap& mapOr(const Value& value) {
    return value.getType() == Value::Type::MAP ? value.asValueMap() : emptyMap();
}

// Replaces the record's damage keys by those of `from`: a fixed "damage",
// or the "damage_min" to "damage_max" range.
void replaceDamage(ValueMap& record, const ValueMap& from) {
    // All three keys go first, so a fixed damage and a leftover range never stand in the record
    // together.
    record.erase("damage");
    record.erase("damage_min");
    record.erase("damage_max");
    if (isPresent(valueAt(from, "damage"))) {
        record["damage"] = valueAt(from, "damage").asInt();
    } else {
        record["damage_min"] = valueAt(from, "damage_min").asInt();
        record["damage_max"] = valueAt(from, "damage_max").asInt();
    }
}

}  // namespace

GVCOCluster* GVCOCluster::create(ValueMap record, const Vec2& position, GVTarget* target,
                                 GVGameObject* source) {
    return createInstance<GVCOCluster>(record, position, target, source);
}

// The result may refer into data, so it must not be held across a change to "cluster".
const ValueMap& GVCOCluster::clusterSettings() const { return mapOr(valueAt(data, "cluster")); }

bool GVCOCluster::init(ValueMap record, Vec2 position, GVTarget* target,
                       GVGameObject* sourceObject) {
    if (!GVCOWithAnimation::init(std::move(record), position, target, sourceObject)) return false;
    const ValueMap& cluster = clusterSettings();
    quantity = GVUtils::getIntForLevel(level, valueAt(cluster, "quantity"));
    nodes = GVUtils::getIntForLevel(level, valueAt(cluster, "nodes"));
    proyectile = mapOr(valueAt(cluster, "proyectile"));
    delayMin = valueAt(cluster, "delay_min").asFloat();
    // Without "delay_max" the field keeps the value it already has.
    if (const Value& most = valueAt(cluster, "delay_max"); isPresent(most)) {
        delayMax = most.asFloat();
    }
    useOnlyPosition = valueAt(cluster, "use_only_position").asBool();
    inverse = valueAt(cluster, "inverse").asBool();
    passDataPath = valueAt(cluster, "pass_data_path").asBool();
    // Only reported here; the strikes are still planned, and strike() returns early on the empty
    // record.
    if (proyectile.empty() && quantity > 0) {
        engine::log("Cluster: no \"proyectile\" to fire; its strikes fire nothing");
    }
    scheduleStrikes();
    return true;
}

void GVCOCluster::scheduleStrikes() {
    GVTarget* target = getTarget();
    GVStage* scene = GVStage::current();
    if (target == nullptr || scene == nullptr) return;
    // Comes before the target's position is read, so both branches below work from the updated
    // target.
    target->update(GVTarget::kLookAhead);
    const ValueMap& cluster = clusterSettings();
    gvDataPath place;
    if (useOnlyPosition) {
        // The first usable node within reach, walking the paths from their
        // start, not the nearest one.
        GVLayerEntities* layer = scene->getLayerEntities();
        if (layer == nullptr) return;
        const bool precise = valueAt(cluster, "high_precision").asBool();
        // High precision tries a reach of 10 first and falls back to 25 only when no node was
        // found; otherwise 25 is used straight away.
        place = layer->findPathNodeInRange(target->getHitPosition(), precise ? 10 : 25, false, false,
                                           false);
        if (precise && place.path == -1 && place.node == -1) {
            place = layer->findPathNodeInRange(target->getHitPosition(), 25, false, false, false);
        }
    } else {
        place = target->getCachedPredictedPathPosition();
    }
    if (quantity <= 0) return;
    // Width in nodes of the row of strikes. With 5 strikes 3 nodes apart and the target at node
    // 40, "around_target" gives 12, so they fall on 34, 37, 40, 43 and 46. Without it the width is
    // 14, and they fall on 33, 36, 39, 42 and 45.
    const float span = valueAt(cluster, "around_target").asBool()
                           ? static_cast<float>(nodes * (quantity - 1))
                           : static_cast<float>(quantity * nodes - 1);
    const float centre = static_cast<float>(place.node);
    // The floor matters near the start of a path: centre 2 and span 9 give -2.5, which becomes -3,
    // while the cast alone would give -2.
    const int first = engine::truncateSaturating<int>(std::floor(inverse ? centre + span / 2.0f
                                                          : centre - span / 2.0f));
    const bool randomLane = valueAt(cluster, "random_sub_path").asBool();
    for (int i = 0; i < quantity; ++i) {
        const int node = first + i * nodes;
        // A blocked node is skipped and not replaced, so fewer than quantity strikes may fire. The
        // others keep their index, and with it their entry in "cluster_positions".
        if (scene->isPathNodeBlocked(place.path, node, true)) continue;
        if (randomLane) place.subpath = GVUtils::randomInt(0, 2);
        const float delay = GVUtils::randomFloat(delayMin, delayMax);
        // Copied for the callback, because place may get another lane in the next round and is
        // gone by the time the delay ends.
        const gvDataPath at = place;
        runAction(engine::Sequence::create(
            engine::DelayTime::create(delay),
            engine::CallFunc::create([this, at, node, i] { strike(at, node, i); }), nullptr));
    }
}

Vec2 GVCOCluster::strikeOrigin(int index) const {
    Vec2 origin = getPosition();
    const Value& offsets = valueAt(clusterSettings(), "cluster_positions");
    if (!isPresent(offsets)) return origin;
    // Strike i takes entry i - 1 of a list; strike 0 and those past its end
    // take the last one.
    const ValueMap offset = GVUtils::getValueMapForLevel(index, offsets);
    // An offset needs both coordinates; with one missing, the strike starts from the object's own
    // position.
    if (!isPresent(valueAt(offset, "x")) || !isPresent(valueAt(offset, "y"))) {
        engine::log("Cluster: a \"cluster_positions\" entry lacks \"x\" or \"y\"; it is ignored");
        return origin;
    }
    return origin + GVUtils::vec2FromValueMap(offset);
}

// Builds a fresh record in layers. The damage from the stats' "cluster" entry replaces the
// projectile's own, and the "items" entry under the projectile's "id" then replaces that, so the
// item's damage wins when both exist.
ValueMap GVCOCluster::projectileRecord() const {
    ValueMap record = proyectile;
    const ValueMap& stats = mapOr(valueAt(data, "stats_data"));
    if (stats.empty()) return record;
    record["stats_data"] = stats;
    if (const Value& cluster = valueAt(stats, "cluster"); cluster.getType() == Value::Type::MAP) {
        replaceDamage(record, cluster.asValueMap());
    }
    if (const Value& items = valueAt(stats, "items"); items.getType() == Value::Type::MAP) {
        // The projectile gets only the item stats when there are some, not the whole stats map
        // stored above.
        record["stats_data"] = items;
        const Value& id = valueAt(record, "id");
        // The Value() branch makes the result a copy, kept alive by the reference, so the writes
        // to record below do not touch it.
        const Value& entry = isPresent(id) ? valueAt(items.asValueMap(), id.asString()) : Value();
        if (entry.getType() == Value::Type::MAP) {
            replaceDamage(record, entry.asValueMap());
            if (const Value& heal = valueAt(entry.asValueMap(), "heal_points"); isPresent(heal)) {
                record["heal_points"] = heal;
            }
        }
    }
    return record;
}

void GVCOCluster::strike(const gvDataPath& place, int node, int index) {
    GVStage* scene = GVStage::current();
    if (scene == nullptr || proyectile.empty()) return;
    const Vec2 end = scene->getPathNodePosition(place.path, place.subpath, node);
    ValueMap record = projectileRecord();
    // The record belongs to this strike alone, so the indices written here do not reach proyectile
    // or the next strike. Without a fitting "decal" the bullet is still fired, just without the
    // indices.
    if (passDataPath) {
        ValueMap* decal = nullptr;
        if (Value& d = record["decal"]; d.getType() == Value::Type::MAP) decal = &d.asValueMap();
        Value* fx = decal ? &(*decal)["fx"] : nullptr;
        if (fx == nullptr || fx->getType() != Value::Type::MAP) {
            engine::log("Cluster: \"pass_data_path\" needs a \"decal\" with an \"fx\"; not passed");
        } else {
            ValueMap& out = fx->asValueMap();
            out["path_index"] = place.path;
            out["subpath_index"] = place.subpath;
            out["node_index"] = node;
        }
    }
    // The bullet is aimed at the fixed node position, so it does not follow the unit the cluster
    // was first aimed at.
    GVBullet* bullet = GVBulletFactory::getInstance()->createBullet(
        record, strikeOrigin(index), GVTarget::createWithPosition(end, false), this, level);
    if (bullet == nullptr) {
        engine::log("Cluster: its projectile could not be made");
        return;
    }
    scene->addToTopLayer(bullet, 0);
}

GVCODefensePoint* GVCODefensePoint::create(ValueMap record, const Vec2& position,
                                           GVTarget* target, GVGameObject* source) {
    return createInstance<GVCODefensePoint>(record, position, target, source);
}

