/*
 * Runs named spawner events of the current stage, picked by the shape of "spawns": a map keyed by
 * path node, a list to draw from, or nothing, which leaves the choice to the time tiers. canStart
 * tests the node or the cooldown, start plays the animation, and its action callback reaches
 * execAction, which does the picking and hands names to runEvent. The node map doubles as state:
 * an entry is erased once handled, so a node cannot start the skill twice.
 */
#include "game/skills/movement/GVSkillUnitLaunchWaves.h"

#include <string>

#include "engine/2d/ActionInterval.h"
#include "engine/base/Log.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using skill_record::get;
using skill_record::has;

namespace {

// One name of a list that is not empty, drawn uniformly.
std::string pickOne(const ValueVector& list) {
    // The list must hold something: three names draw from 0 to 2, while an empty list would give
    // an upper bound of -1.
    const int last = static_cast<int>(list.size()) - 1;
    return list[static_cast<size_t>(GVUtils::randomInt(0, last))].asString();
}

}  // namespace

VELMORA_DEFINE_SKILL_CREATE(GVSkillUnitLaunchWaves)

bool GVSkillUnitLaunchWaves::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    spawns = get(data, "spawns");
    stopOldCycles = skill_record::boolOr(data, "stop_old_cycles", false);
    elapsed = 0.0f;
    // With "level_tiers" the list belongs to loadLevelValues, and writing it here could replace
    // the level's own choice.
    if (!skill_record::boolOr(data, "level_tiers", false)) {
        tiers = skill_record::isList(get(data, "tiers")) ? get(data, "tiers").asValueVector()
                                                         : ValueVector{};
    }
    return true;
}

void GVSkillUnitLaunchWaves::loadLevelValues() {
    GVSkill::loadLevelValues();
    if (skill_record::boolOr(data, "level_tiers", false)) {
        tiers = GVUtils::getVectorForLevel(level, get(data, "tiers"));
    }
}

void GVSkillUnitLaunchWaves::update(float dt) {
    elapsed += dt;
    GVSkill::update(dt);
}

std::string GVSkillUnitLaunchWaves::currentNodeKey() const {
    auto* unit = dynamic_cast<GVUnit*>(getOwner());
    if (unit == nullptr || unit->getPathIndex() < 0) return {};
    return std::to_string(unit->getNodeIndex());
}

bool GVSkillUnitLaunchWaves::canStart() {
    // The node form ignores the cooldown: it is ready while the unit stands at a node whose number
    // is still a key of the map. Off the paths the key is empty and the answer is no.
    if (skill_record::isMap(spawns)) {
        const std::string key = currentNodeKey();
        return !key.empty() && spawns.asValueMap().count(key) != 0;
    }
    // The cooldown must have dropped below 0; exactly 0 still waits unless the override is set.
    return cooldownRemaining < 0.0f || cooldownOverride;
}

void GVSkillUnitLaunchWaves::start() {
    GVSkill::start();
    GVGameObject* self = getOwner();
    const std::string animation = get(data, "animation").asString();
    // The owner's own animation: units keep theirs under their own keys.
    auto* animate = animation.empty() || self == nullptr
                        ? nullptr
                        : dynamic_cast<engine::ActionInterval*>(self->createAnimateAction(animation));
    // With no animation to time the event, it fires and the skill ends within this same call.
    if (self == nullptr || animate == nullptr) {
        execAction();
        finish();
        return;
    }
    self->runAction(GVUtils::createAnimateWithCallbacks(
        animate, guardCall([this] { finish(); }), guardCall([this] { execAction(); }),
        skill_record::floatOr(data, "action_time", 0.0f)));
}

void GVSkillUnitLaunchWaves::runEvent(const std::string& name) const {
    if (GVStage* scene = GVStage::current()) scene->runSpawnerEvent(name, stopOldCycles);
}

void GVSkillUnitLaunchWaves::fireTier() {
    // The first tier whose window holds the elapsed time decides, so the order of overlapping
    // tiers matters. If that tier has no names, the search ends there and later tiers are not
    // tried.
    for (const Value& item : tiers) {
        if (!skill_record::isMap(item)) continue;
        const ValueMap& tier = item.asValueMap();
        // The window includes its start and excludes its end: 10 to 20 applies at 10 and no longer
        // at 20. A bound that is absent does not limit.
        if (has(tier, "time_init") && get(tier, "time_init").asFloat() > elapsed) continue;
        if (has(tier, "time_end") && get(tier, "time_end").asFloat() <= elapsed) continue;
        const Value& names = get(tier, "spawns");
        if (!skill_record::isList(names) || names.asValueVector().empty()) {
            engine::log("launch_waves: the tier that applies has no \"spawns\"");
            return;
        }
        const ValueVector& list = names.asValueVector();
        runEvent(pickOne(list));
        return;
    }
}

void GVSkillUnitLaunchWaves::execAction() {
    if (spawns.getType() == Value::Type::NONE) {
        fireTier();
        return;
    }
    if (skill_record::isMap(spawns)) {
        ValueMap& byNode = spawns.asValueMap();
        // The node is read again here because the unit may have changed node since canStart. If
        // the new node is not listed, nothing fires and the earlier entry stays for another try.
        const auto entry = byNode.find(currentNodeKey());
        if (entry == byNode.end()) return;
        if (skill_record::isMap(entry->second)) {
            const Value& wave = get(entry->second.asValueMap(), "wave");
            if (skill_record::isList(wave)) {
                for (const Value& name : wave.asValueVector()) runEvent(name.asString());
            } else if (wave.getType() == Value::Type::STRING) {
                runEvent(wave.asString());
            }
        }
        // Erased after the events have run, since wave refers into this entry. An entry without a
        // usable "wave" is used up as well.
        byNode.erase(entry);
        return;
    }
    if (skill_record::isList(spawns)) {
        const ValueVector& list = spawns.asValueVector();
        if (list.empty()) {
            engine::log("launch_waves: an empty \"spawns\" list fires nothing");
            return;
        }
        runEvent(pickOne(list));
    }
}
