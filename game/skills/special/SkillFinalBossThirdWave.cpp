#include "game/skills/special/SkillFinalBossThirdWave.h"

#include <algorithm>
#include <utility>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "game/bullets/GVBullet.h"
#include "game/bullets/GVBulletFactory.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillPlacedObjects.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;
using skill_record::boolOr;
using skill_record::floatOr;
using skill_record::get;
using skill_record::has;
using skill_record::intOr;

VELMORA_DEFINE_SKILL_CREATE(SkillFinalBossThirdWave)

namespace {

// A uniformly drawn entry of an int list; -1 when the list is empty.
int drawEntry(const Value& list) {
    if (!skill_record::isList(list) || list.asValueVector().empty()) return -1;
    const ValueVector& entries = list.asValueVector();
    return entries[GVUtils::randomInt(0, static_cast<int>(entries.size()) - 1)].asInt();
}

}  // namespace

bool SkillFinalBossThirdWave::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    const bool stopsOnPath = has(data, "stop_after_reaching_percentage_of_path");
    relativeSpawn = boolOr(data, "use_relative_node_spawn", false);
    GVStage* scene = GVStage::current();
    GVLayerEntities* layer = scene != nullptr ? scene->getLayerEntities() : nullptr;
    if ((stopsOnPath || relativeSpawn) && layer != nullptr) {
        pathEnds = layer->getVisiblePathNodes(true, false);
    }
    ownPathEnd = -1;
    if (stopsOnPath) {
        stopShare = floatOr(data, "stop_after_reaching_percentage_of_path", 0.0f);
        ownPathEnd = 0;
        if (auto* unit = dynamic_cast<GVUnit*>(ownerObject)) {
            const int ownPath = unit->getPathPosition(false, 0).path;
            for (const gvDataPath& end : pathEnds) {
                if (end.path == ownPath && end.isValid()) ownPathEnd = end.node;
            }
        }
    }
    return true;
}

bool SkillFinalBossThirdWave::canStart() {
    GVStage* scene = GVStage::current();
    if (scene == nullptr) return false;
    if (scene->getCurrentWaveNumber() != 3 && !boolOr(data, "ignore_wave_number", false)) {
        return false;
    }
    if (!GVSkill::canStart()) return false;
    if (boolOr(data, "stop_after_last_enemy_launched", false) && scene->isCurrentWaveDone()) {
        return false;
    }
    if (ownPathEnd == -1) return true;
    auto* unit = dynamic_cast<GVUnit*>(getOwner());
    const int node = unit != nullptr ? unit->getNodeIndex() : 0;
    // A whole-number quotient: with a share below 1 the boss casts until it
    // reaches its path's last node on the screen.
    const int quotient = ownPathEnd > 0 ? node / ownPathEnd : 0;
    return !(stopShare < static_cast<float>(quotient));
}

void SkillFinalBossThirdWave::execAction() {
    GVGameObject* self = getOwner();
    if (self == nullptr) return;
    const int drops = cooldownOverride ? intOr(data, "unit_amount_at_wave_start", 0)
                                       : intOr(data, "unit_amount_during_wave", 0);
    cooldownOverride = false;
    const float minDelay = floatOr(data, "launch_min_delay", 0.0f);
    const float maxDelay = floatOr(data, "launch_max_delay", 0.0f);
    std::vector<engine::FiniteTimeAction*> steps;
    for (int i = 0; i < drops; ++i) {
        steps.push_back(engine::CallFunc::create(guardCall([this] { launchDrop(); })));
        steps.push_back(engine::DelayTime::create(GVUtils::randomFloat(minDelay, maxDelay)));
    }
    steps.push_back(engine::CallFunc::create(guardCall([this] { clearDropPositions(); })));
    self->runAction(engine::Sequence::create(steps));
}

gvDataPath SkillFinalBossThirdWave::chooseDropPoint() {
    GVStage* scene = GVStage::current();
    if (scene == nullptr) return gvDataPath{};
    auto* unit = dynamic_cast<GVUnit*>(getOwner());
    const float spacing = floatOr(data, "preferable_distance_between_units_spawned", 0.0f);
    gvDataPath chosen;
    Vec2 point;
    for (int attempt = 1; attempt <= kDropAttempts; ++attempt) {
        chosen.path = drawEntry(get(data, "spawnable_paths"));
        chosen.subpath = drawEntry(get(data, "spawnable_sub_paths"));
        if (chosen.path < 0 || chosen.subpath < 0) return gvDataPath{};
        const int k = GVUtils::randomInt(intOr(data, "spawn_minimum_node", 0),
                                         intOr(data, "spawn_maximum_node", 0));
        chosen.node = k;
        if (relativeSpawn) {
            chosen.node = (unit != nullptr ? unit->getNodeIndex() : 0) - k;
            if (chosen.node < 0) {
                chosen.node = 0;
            } else {
                for (const gvDataPath& end : pathEnds) {
                    if (end.path == chosen.path && end.isValid()) {
                        chosen.node = std::min(chosen.node, end.node);
                    }
                }
            }
        }
        point = scene->getPathNodePosition(chosen.path, chosen.subpath, chosen.node);
        const bool crowded =
            std::any_of(dropPositions.begin(), dropPositions.end(),
                        [&](const Vec2& other) { return other.distance(point) < spacing; });
        if (!crowded || attempt == kDropAttempts) break;
    }
    dropPositions.push_back(point);
    return chosen;
}

GVBullet* SkillFinalBossThirdWave::launchDrop() {
    GVGameObject* self = getOwner();
    GVStage* scene = GVStage::current();
    if (self == nullptr || scene == nullptr) return nullptr;
    const gvDataPath place = chooseDropPoint();
    // No listed path or lane: there is nowhere to drop.
    if (!place.isValid()) return nullptr;
    const Vec2 at = scene->getPathNodePosition(place.path, place.subpath, place.node);
    const Value& indicators = get(data, "indicator");
    if (skill_record::isList(indicators)) {
        // Each mark goes on the stage layer its record names.
        for (const Value& entry : indicators.asValueVector()) skill_objects::place(entry, at);
    }
    const Value& description = get(data, "proyectile");
    if (!skill_record::isMap(description)) return nullptr;
    ValueMap projectile = description.asValueMap();
    Value& decals = projectile["decal"];
    if (!skill_record::isList(decals) || decals.asValueVector().empty() ||
        !skill_record::isMap(decals.asValueVector()[0])) {
        engine::log("skill_final_boss_third_wave: \"proyectile\" has no \"decal\" entry");
        return nullptr;
    }
    ValueMap& firstDecal = decals.asValueVector()[0].asValueMap();
    Value& fx = firstDecal["fx"];
    if (!skill_record::isMap(fx)) fx = Value(ValueMap{});
    ValueMap& impact = fx.asValueMap();
    impact["with_path"] = true;
    impact["path_index"] = place.path;
    impact["subpath_index"] = place.subpath;
    impact["node_index"] = place.node;
    GVTarget* aim = GVTarget::createWithPosition(at, false);
    const float height = engine::Director::getInstance()->getWinSize().height;
    GVBullet* bullet = GVBulletFactory::getInstance()->createBullet(
        projectile, Vec2(at.x, at.y + height + 50.0f), aim, self, level);
    if (bullet != nullptr) scene->addToTopLayer(bullet, 0);
    return bullet;
}
