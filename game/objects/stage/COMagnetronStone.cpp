/*
 * Drags enemies to fixed slots around a stone and sends them on along the path. Targets are first
 * collected, then attractTargets pairs them with slots and starts one pull per pair. A pull
 * freezes the unit and runs a drag action on it, and arrival undoes the freeze, applies the
 * modifier and forgets the target. The list of pulls records each drag under way, so cleanup and
 * destruction can end those early through the same arrival step.
 */
#include "game/objects/stage/COMagnetronStone.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionEase.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/base/Log.h"
#include "engine/base/ValueLookup.h"
#include "game/bullets/GVBullet.h"
#include "game/bullets/GVBulletFactory.h"
#include "game/core/GVStage.h"
#include "game/modifiers/GVModifierFactory.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::isPresent;
using engine::Value;
using engine::valueAt;
using engine::ValueMap;
using engine::Vec2;

namespace {

// Squares the progress of the drag: halfway through the time the enemy has covered a quarter of
// the way.
constexpr float kPullEaseRate = 2.0f;

Vec2 pointAt(const ValueMap& data, const char* key) {
    const Value& point = valueAt(data, key);
    if (point.getType() != Value::Type::MAP) return Vec2::ZERO;
    return GVUtils::vec2FromValueMap(point.asValueMap());
}

}  // namespace

COMagnetronStone* COMagnetronStone::create(ValueMap record, const Vec2& position, GVTarget* target,
                                           GVGameObject* source) {
    return createInstance<COMagnetronStone>(record, position, target, source);
}

COMagnetronStone::~COMagnetronStone() {
    // Covers a stone destroyed without a cleanup. After a cleanup the list is normally empty and
    // this does nothing.
    finishPendingPulls();
    slotAssignments.clear();
    slots.clear();
}

bool COMagnetronStone::init(ValueMap record, Vec2 position, GVTarget* target,
                            GVGameObject* sourceObject) {
    if (!GVCOWithLoopAnimation::init(std::move(record), position, target, sourceObject)) {
        return false;
    }
    for (const Value& slot : engine::vectorOf(valueAt(data, "slots_pos"))) {
        // Entries that are not maps are skipped, so a slot's index counts the accepted slots, not
        // the entries in the data.
        if (slot.getType() == Value::Type::MAP)
            slots.push_back(GVUtils::vec2FromValueMap(slot.asValueMap()));
    }
    return true;
}

void COMagnetronStone::cleanup() {
    // The drags run on the enemies, so stopping the stone's own actions would not end them.
    finishPendingPulls();
    GVCOWithLoopAnimation::cleanup();
}

void COMagnetronStone::addAttractionTarget(GVTarget* record) {
    if (record == nullptr) return;
    targets.push_back(record);
}

void COMagnetronStone::attractTargets() {
    assignSlots();
    // Pulls of dead enemies end at once and shorten the list: take the
    // pairs first.
    std::vector<std::pair<GVTarget*, Vec2>> matched;
    for (const auto& [index, slot] : slotAssignments) {
        matched.emplace_back(targets[static_cast<size_t>(index)], slots[static_cast<size_t>(slot)]);
    }
    for (const auto& [record, offset] : matched) pullTarget(record, offset);
}

// Matches greedily by distance. Say target 0 is 10 from slot 0 and 20 from slot 1, and target 1 is
// 5 and 40 from them. Target 1 takes slot 0 at 5, the pair at 10 is skipped because that slot is
// taken, and target 0 gets slot 1 at 20.
void COMagnetronStone::assignSlots() {
    slotAssignments.clear();
    std::vector<std::tuple<float, int, int>> pairs;
    for (size_t i = 0; i < targets.size(); ++i) {
        targets[i]->update(kPredictionTime);
        for (size_t j = 0; j < slots.size(); ++j) {
            const float d = targets[i]->getHitPosition().distance(getPosition() + slots[j]);
            pairs.emplace_back(d, static_cast<int>(i), static_cast<int>(j));
        }
    }
    // The stable sort settles equal distances by the order of insertion: the lower target index
    // first, then the lower slot index.
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const auto& a, const auto& b) { return std::get<0>(a) < std::get<0>(b); });
    // Targets beyond the number of slots get no entry, so they are not pulled and stay in the
    // list.
    const size_t most = std::min(slots.size(), targets.size());
    std::vector<bool> slotTaken(slots.size(), false);
    for (const auto& [d, i, j] : pairs) {
        if (slotAssignments.size() >= most) break;
        if (slotAssignments.count(i) || slotTaken[static_cast<size_t>(j)]) continue;
        slotAssignments[i] = j;
        slotTaken[static_cast<size_t>(j)] = true;
    }
}

void COMagnetronStone::pullTarget(GVTarget* record, const Vec2& slotOffset) {
    if (record == nullptr || !record->isTargetAlive()) return;
    GVUnit* unit = record->getObject();
    if (unit == nullptr) return;
    GVStage* scene = GVStage::current();
    const Value& projectile = valueAt(data, "proyectile");
    if (scene != nullptr && projectile.getType() == Value::Type::MAP) {
        // The projectile aims at a point made from the current hit position, not at the enemy's
        // own target record.
        GVTarget* aim = GVTarget::createWithPosition(record->getHitPosition(), false);
        GVBullet* bullet = GVBulletFactory::getInstance()->createBullet(
            projectile.asValueMap(), getPosition() + pointAt(data, "proyectile_offset"), aim, this,
            level);
        if (bullet != nullptr) scene->addToTopLayer(bullet, 0);
    }

    unit->runIdleAnimation();
    // From here the unit is frozen until onTargetArrived, so every way of ending a pull has to go
    // through that method.
    unit->setCanUseSkills(false);
    unit->deactivate(false);
    unit->setRejoinPath(true);
    const Vec2 slot = getPosition() + slotOffset;
    unit->setHomePoint(slot);
    // The whole pull takes 0.366 + 0.266 = 0.632 seconds. The action belongs to the enemy but its
    // last step calls the stone, so it must be stopped before the stone goes.
    engine::Action* drag = engine::Sequence::create(
        engine::DelayTime::create(kPullDelay),
        engine::EaseIn::create(engine::MoveTo::create(kPullMove, slot), kPullEaseRate),
        engine::CallFunc::create([this, record] {
            // No stop is needed, as the action is at its last step. The pull leaves the list
            // first, so a later cleanup cannot finish it a second time.
            dropPull(record, false);
            onTargetArrived(record);
        }),
        nullptr);
    pulls.push_back({record, GVRetained<engine::Action>(drag)});
    unit->runAction(drag);
}

void COMagnetronStone::dropPull(GVTarget* record, bool stop) {
    const auto found = std::find_if(pulls.begin(), pulls.end(),
                                    [record](const Pull& pull) { return pull.record == record; });
    if (found == pulls.end()) return;
    // Moved out before the erase, so the action is still alive for the stopAction call below.
    const GVRetained<engine::Action> drag = std::move(found->action);
    pulls.erase(found);
    GVUnit* unit = record->getObject();
    if (stop && unit != nullptr) unit->stopAction(drag.get());
}

void COMagnetronStone::onTargetArrived(GVTarget* record) {
    GVUnit* unit = record->getObject();
    // A dead unit is not woken or given the modifier, but its target still leaves the list.
    if (unit != nullptr && !unit->isDead()) {
        unit->activate();
        unit->setCanUseSkills(true);
        unit->walkOnPath(25, 0, false, 50, false, false);
        applyModifier(unit);
    }
    // Comes last because the list may hold the final reference to the record.
    targets.erase(record);
}

void COMagnetronStone::applyModifier(GVUnit* unit) {
    const Value& modifier = valueAt(data, "modifier");
    if (!isPresent(modifier)) return;
    // A copy is extended, so the stats items do not end up in the stone's own data.
    Value description = modifier;
    const ValueMap stats = getCustomData();
    if (!stats.empty() && isPresent(stats, "items") && description.getType() == Value::Type::MAP) {
        description.asValueMap()["stats_data"] = valueAt(stats, "items");
    }
    GVGameObject* applier = source.get();
    GVModifierFactory::getInstance()->applyModifiers(unit, description, level, 0,
                                                     GVModifierFactory::kNoArmy, applier);
}

void COMagnetronStone::finishPendingPulls() {
    // Each pass removes the front pull, so the loop ends. An enemy caught halfway is released
    // where it stands, not moved on to its slot.
    while (!pulls.empty()) {
        GVTarget* record = pulls.front().record;
        dropPull(record, true);
        onTargetArrived(record);
    }
}
