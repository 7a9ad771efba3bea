/*
 * Builds a skill from its data record, releases what it holds when it dies, and answers simple
 * questions about its targets and its chance to miss. The constructor only prepares the filters
 * and the shared life marker; `init` then stores the owner and the record, loads the level values
 * and reads the common keys, in that order. Nearly all other fields get their working values
 * there, so a skill is not usable between construction and `init`. The lists of targets hold
 * records that follow units weakly, which is why units are looked up afresh on each request.
 */
#include "game/skillcore/GVSkill.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "game/core/GVGameObject.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skillcore/GVSkillServices.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using skill_record::boolOr;
using skill_record::floatOr;
using skill_record::get;
using skill_record::has;
using skill_record::intOr;

// Guards reads of values that may be a single number or a list with one entry per level. An empty
// list has no entry for any level, so it is logged and treated as absent, which sends the caller
// to its default; 5 and [1, 2] both pass.
bool skill_record::hasLevelValue(const ValueMap& map, const char* key) {
    if (!has(map, key)) return false;
    const Value& value = get(map, key);
    if (isList(value) && value.asValueVector().empty()) {
        engine::log("GVSkill: \"%s\" is an empty level list; using its default", key);
        return false;
    }
    return true;
}

namespace {

// The match is exact and case-sensitive. An unknown text gives CLOSE_TO_EXIT, the same order a
// record without the key gets.
GVSkillSearchType searchTypeFromText(const std::string& text) {
    static const struct {
        const char* name;
        GVSkillSearchType type;
    } kTypes[] = {
        {"NORMAL", GVSkillSearchType::NORMAL},
        {"CLOSE_TO_EXIT", GVSkillSearchType::CLOSE_TO_EXIT},
        {"RANDOM", GVSkillSearchType::RANDOM},
        {"FAR_FROM_EXIT", GVSkillSearchType::FAR_FROM_EXIT},
        {"MAX_HEALTH", GVSkillSearchType::MAX_HEALTH},
        {"MAX_SHIELD", GVSkillSearchType::MAX_SHIELD},
    };
    for (const auto& entry : kTypes) {
        if (text == entry.name) return entry.type;
    }
    return GVSkillSearchType::CLOSE_TO_EXIT;
}

// Skips records whose unit is gone, so the result can be shorter than the list and its positions
// need not match. The pointers are plain ones, meant for immediate use and not for keeping.
std::vector<GVGameObject*> liveEntries(const std::vector<GVTarget*>& list) {
    std::vector<GVGameObject*> live;
    for (const GVTarget* entry : list) {
        if (GVUnit* unit = entry->getObject()) live.push_back(unit);
    }
    return live;
}

}  // namespace

// The filters capture `this` and call virtual methods. They run only after construction, so they
// reach the overrides of the derived skill, and a derived class changes the search by overriding
// `isValidTarget` or `isInCrowdRange` without replacing the filter.
GVSkill::GVSkill() : GVSkillBase(this), life_(std::make_shared<Life>(Life{this})) {
    targetFilter = [this](GVUnit* unit) { return isValidTarget(unit); };
    crowdRangeFilter = [this](GVUnit* unit, const engine::Vec2& point) {
        return isInCrowdRange(unit, point);
    };
}

GVSkill::~GVSkill() {
    // Cleared before anything is released: scheduled calls share this marker and may outlive the
    // skill, and a null here is what tells them to do nothing.
    life_->skill = nullptr;
    // These setters are virtual, but in a destructor the version of this class runs, so an
    // override in a derived skill is not called.
    setTarget(nullptr);
    setActionTarget(nullptr);
    targets.clear();
    hitTargets.clear();
}

GVSkill* GVSkill::create(GVGameObject* owner, ValueMap record) {
    return createSkillObject<GVSkill>(owner, std::move(record));
}

// Overrides are expected to call this version, since it sets up the owner, both copies of the
// record and the level.
bool GVSkill::init(GVGameObject* ownerObject, ValueMap record) {
    owner = ownerObject;
    const GVSkillOwnerQueries* queries = GVSkillServices::getOwnerQueries();
    // Without registered owner queries, or without an owner, both the unit and the tower handle
    // stay null.
    ownerUnit = queries && ownerObject && queries->isUnit(ownerObject) ? ownerObject : nullptr;
    ownerTower = queries && ownerObject && queries->isTower(ownerObject) ? ownerObject : nullptr;
    // Copied before the move on the next line; in the reverse order `baseData` would be taken from
    // a record already emptied.
    baseData = record;
    data = std::move(record);
    markRecordChanged();

    dummy = boolOr(data, "dummy", false);
    isMain = boolOr(data, "main", false);
    if (isMain && ownerObject) ownerObject->setAttackSkill(this);
    // Level 0 means the skill is not yet learned at creation: its common keys are read, but its
    // level values are not loaded.
    level = intOr(data, "level", 1);
    initialLevel = level;
    layers = has(data, "turn_on_layer") && skill_record::isList(get(data, "turn_on_layer"))
                 ? get(data, "turn_on_layer").asValueVector()
                 : ValueVector{};
    turnOnLayerOnStart = boolOr(data, "turn_on_layer_on_start", false);
    // The layers start hidden.
    if (!layers.empty() && ownerObject) ownerObject->setLayersVisible(layers, false);
    // The level values see the flags read so far but none of the keys below.
    if (level != 0) loadLevelValues();
    // Runs after `loadLevelValues`, so anything an override of that method writes to a field read
    // here, such as `minTargets`, is overwritten.
    readCommonKeys();
    return true;
}

// Gives every field a value even when its key is absent. Several defaults differ from the member
// initialisers, for instance `castOnMoving`, which is false in the class but true here, so the
// defaults that count for a record are the ones in this method.
void GVSkill::readCommonKeys() {
    cooldownWait = floatOr(data, "cooldown_wait", 0.15f);
    // A range replaces the fixed wait only when both ends are present. It is drawn once here and
    // kept, not drawn again for each cast.
    if (has(data, "cooldown_wait_min") && has(data, "cooldown_wait_max")) {
        cooldownWait = GVUtils::randomFloat(get(data, "cooldown_wait_min").asFloat(),
                                            get(data, "cooldown_wait_max").asFloat());
    }
    cooldownOverride = boolOr(data, "cooldown_override", false);
    type = intOr(data, "type", GVSkillTypeAutomatic);
    targetArmy = intOr(data, "target_army", 0);
    targetsDeadUnits = boolOr(data, "targets_dead_units", false);
    targetsFlyingUnits = boolOr(data, "targets_flying_units", true);
    targetsOnlyArmoredUnits = boolOr(data, "targets_only_armored_units", false);
    targetsSilenceableUnits = boolOr(data, "targets_silenceable_units", false);
    overrideOtherSkill = boolOr(data, "override_other_skill", false);
    canBeCanceled = boolOr(data, "can_be_canceled", true);
    minTargets = intOr(data, "min_targets", 1);
    flipTowardTargetEnabled = boolOr(data, "flip_toward_target", false);
    runOnInactive = boolOr(data, "run_on_inactive", true);
    preventMoving = boolOr(data, "prevent_moving", false);
    castOnMoving = boolOr(data, "cast_on_moving", true);
    castOnlyMoving = boolOr(data, "cast_only_moving", false);
    excludeMe = boolOr(data, "exclude_me", false);
    excludeHero = boolOr(data, "exclude_hero", false);
    excludeBoss = boolOr(data, "exclude_boss", false);
    continueBlocking = boolOr(data, "continue_blocking", false);
    canBeSilenced = boolOr(data, "can_be_silenced", true);
    waveStart = intOr(data, "wave_start", 0);
    // The four filters are kept as raw values; one that is absent from the record becomes a value
    // of type none.
    excludesTargets = get(data, "excludes_targets");
    excludesUntargetableTargets = get(data, "excludes_untargeteable_targets");
    includesTargets = get(data, "includes_targets");
    includesUntargetableTargets = get(data, "includes_untargeteable_targets");
    canIncludeUntargetables = boolOr(data, "can_include_untargeteables", false);
    // Raised by either of the two main lists; the lists for untargetable units do not raise it.
    hasTagFilters = has(data, "excludes_targets") || has(data, "includes_targets");
    targetPositionType = get(data, "target_position_type").asString();
    updateTargetOnExec = boolOr(data, "update_target_on_exec", false);
    safeNodesStart = intOr(data, "safe_nodes_start", 0);
    safeNodesToExit = intOr(data, "safe_nodes_to_exit", 0);
    searchType = searchTypeFromText(has(data, "search_type") ? get(data, "search_type").asString()
                                                             : std::string("CLOSE_TO_EXIT"));
    hasRetarget = boolOr(data, "has_retarget", false);
    hasRetargetOnLoop = boolOr(data, "has_retarget_on_loop", false);
    retargetSameLeftOrRight = boolOr(data, "retarget_same_left_or_right", true);
    retargetSameUpOrDown = boolOr(data, "retarget_same_up_or_down", true);
    retargetExtraRange = intOr(data, "retarget_extra_range", 0);
    retargeting = false;
    hasExcludeModifierId = has(data, "exclude_modifier_id");
    if (hasExcludeModifierId) excludeModifierId = get(data, "exclude_modifier_id").asString();
    hasExcludeSkillsId = has(data, "exclude_skills_id");
    if (hasExcludeSkillsId) excludeSkillsId = get(data, "exclude_skills_id").asString();
    xpMultiplier = floatOr(data, "xp_multiplier", 0.0f);
    startSound = skill_record::isMap(get(data, "sound_start")) ? get(data, "sound_start").asValueMap()
                                                                : ValueMap{};
    // A separate flag is needed because 0 is also what the field holds when the record asks for no
    // walk type.
    hasRunOnlyIfWalkType = has(data, "run_only_if_walk_type");
    if (hasRunOnlyIfWalkType) runOnlyIfWalkType = get(data, "run_only_if_walk_type").asInt();
    castWhileFighting = boolOr(data, "cast_while_fighting", false);
    dontCastWhileFighting = boolOr(data, "dont_cast_while_fighting", false);
    const Value& blocking = get(data, "dont_cast_while_have_modifiers_id");
    // Anything but a list counts as no blocking modifiers.
    blockingModifierIds = skill_record::isList(blocking) ? blocking.asValueVector() : ValueVector{};
    hasFilterOnlyIfWalkType = has(data, "filter_only_if_walk_type");
    if (hasFilterOnlyIfWalkType) filterOnlyIfWalkType = get(data, "filter_only_if_walk_type").asInt();

    const Value& events = get(data, "run_on_events");
    // The weak owner handle is resolved once for the whole loop; with no owner, or with a value
    // that is not a list, nothing is registered.
    if (GVGameObject* ownerObject = owner.get(); ownerObject && skill_record::isList(events)) {
        for (const Value& event : events.asValueVector()) {
            ownerObject->addSkillToEvent(this, event.asString());
        }
    }

    // The presence of the key turns the crowd search on. A value that is not a map still does so,
    // with a minimum of 0, a range of 0 and no random choice.
    hasCrowdTarget = has(data, "crowds_target");
    if (hasCrowdTarget) {
        const Value& crowd = get(data, "crowds_target");
        const ValueMap& crowdMap = skill_record::isMap(crowd) ? crowd.asValueMap() : engine::emptyValueMap;
        crowdMinTargets = intOr(crowdMap, "min_targets", 0);
        crowdRange = intOr(crowdMap, "range", 0);
        crowdFindRandom = boolOr(crowdMap, "find_random", false);
    }
    findTargetsWithPriority = boolOr(data, "find_targets_with_priority", true);
}

void GVSkill::addMissChance(float delta) {
    missChance = std::clamp(missChance + delta, 0.0f, 1.0f);
}

// True means a miss. A chance of 0.25 misses on draws up to and including 0.25; because the
// comparison includes equality, a chance of 0 must return early or a draw of exactly 0 would miss.
// The early return also spends no random draw.
bool GVSkill::rollMissChance() {
    if (missChance == 0.0f) return false;
    return missChance >= GVUtils::randomUnit();
}

std::vector<GVGameObject*> GVSkill::getTargets() const { return liveEntries(targets.items()); }

std::vector<GVGameObject*> GVSkill::getHits() const { return liveEntries(hitTargets.items()); }
