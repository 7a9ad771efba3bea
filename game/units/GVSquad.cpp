/*
 * Keeps a group of units around a shared rally point and turns a player's order into places for
 * them to walk to. performActionAt samples points towards the order, lets the stage pick one on
 * the path, and hands it to distributeUnits, which spreads the soldiers on an ellipse and moves
 * them at once or through delayed calls. A counter raised by each distribution makes delayed calls
 * of an older one do nothing. The squad holds its soldiers weakly while they point back at it, so
 * addUnit, removeUnit and the destructor must keep both sides in step.
 */
#include "game/units/GVSquad.h"

#include <algorithm>
#include <cmath>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/Node.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/SaturatingCast.h"
#include "engine/base/ValueLookup.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVOwnerTower.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;

namespace {

// The formation ellipse: 50 wide and 35 high around the centre.
constexpr int kFormationWidth = 50;
constexpr int kFormationHeight = 35;

using engine::valueAt;

using engine::isPresent;

// One axis of a rally point kept `border` away from the window's edges.
float clampAxis(float value, float border, float extent) {
    // With a border of 40 and an extent of 1000, 500 stays as it is, 20 becomes 40 and 990 becomes
    // 960.
    if (value >= border && value <= extent - border) return value;
    return value <= border ? border : extent - border;
}

}  // namespace

GVSquad* GVSquad::create(const ValueMap& config, const Vec2& rallyPoint) {
    return engine::initAndAutorelease(
        new GVSquad(), [&](GVSquad* squad) { return squad->init(config, rallyPoint); });
}

GVSquad::~GVSquad() {
    for (const GVWeak<GVUnit>& handle : units) {
        // A soldier may have joined another squad since; its pointer is cleared only while it
        // still names this one, which is about to be gone.
        if (GVUnit* unit = handle.get(); unit != nullptr && unit->getSquad() == this) {
            unit->setSquad(nullptr);
        }
    }
}

bool GVSquad::init(const ValueMap& config, const Vec2& point) {
    if (!initWithData(config, point)) return false;
    rallyPoint = point;
    destroyIfEmpty = valueAt(config, "destroy_if_empty").asBool();
    ignoreRange = valueAt(config, "ignore_range").asBool();
    borderSize = valueAt(config, "border_size").asInt();
    speedVariation = valueAt(config, "squad_speed_variation").asFloat();
    const Value& delay = valueAt(config, "squad_delayed");
    // A config without the key staggers the soldiers' departure; only an explicit false sends them
    // all off together.
    delayed = isPresent(delay) ? delay.asBool() : true;
    return true;
}

// --- Soldiers ---

void GVSquad::addUnit(GVUnit* unit) {
    if (unit == nullptr) return;
    unit->setSquad(this);
    // A weak handle does not keep the soldier in existence, so code reading this list has to
    // expect null from get().
    units.emplace_back(unit);
    const ValueMap& record = unit->getData();
    const Value& taunt = valueAt(record, "taunt_squad");
    // The last soldier added with a taunt decides the squad's sound, unlike the init sound below,
    // which comes from the first.
    if (isPresent(taunt)) tauntSound = taunt.asString();
    const Value& initSound = valueAt(record, "init_sound_squad");
    if (!squadSoundPlayed && isPresent(initSound)) {
        // Set before the stage is looked up, so the sound is not tried again for later soldiers
        // even when there was no stage to play it.
        squadSoundPlayed = true;
        if (GVStage* scene = GVStage::current()) {
            scene->playSound(initSound.asString());
        }
    }
    if (speedVariation != 0.0f) {
        const float factor = unit->getSpeedFactor();
        // Spreads the speeds around the soldier's own factor: a factor of 1 with a variation of
        // 0.1 lands between 0.9 and 1.1.
        unit->setSpeedFactor(
            GVUtils::randomFloat(factor - speedVariation, factor + speedVariation));
    }
}

void GVSquad::removeUnit(GVUnit* unit) {
    // Held: the soldier's reference may be the last one.
    retain();
    const auto found = std::find_if(units.begin(), units.end(),
                                    [unit](const GVWeak<GVUnit>& h) { return h.get() == unit; });
    if (found != units.end()) units.erase(found);
    // Soldiers that left play without being removed drop out here too.
    units.erase(std::remove_if(units.begin(), units.end(),
                               [](const GVWeak<GVUnit>& h) { return h.get() == nullptr; }),
                units.end());
    if (units.empty() && !destroyIfEmpty) {
        ended = true;
        // Listeners are told while the squad is still attached and counted, so they can use the
        // pointer they receive during the call.
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
            "vl_event_squad_destroyed", this);
        if (GVStage* scene = GVStage::current(); scene && counted) {
            if (GVLayerEntities* entities = scene->getLayerEntities()) entities->uncountSquad(this);
        }
        // Leaving the parent may drop the last outside reference; the one taken at the top keeps
        // the members usable for the rest of the method.
        removeFromParentAndCleanup(true);
        if (GVStage* scene = GVStage::current()) scene->forgetObject(this);
    }
    // Runs on each removal, not just the last, so a line drawn from the old set of soldiers does
    // not stay on screen.
    hideRallyLine();
    // Must stay last, since it may destroy the squad.
    release();
}

// Returns a copy without the handles that read null. Callers loop over this copy, so a call on a
// soldier that changes `units` does not upset their iteration. The pointers hold no reference.
std::vector<GVUnit*> GVSquad::getUnits() const {
    std::vector<GVUnit*> list;
    list.reserve(units.size());
    for (const GVWeak<GVUnit>& handle : units) {
        if (GVUnit* unit = handle.get()) list.push_back(unit);
    }
    return list;
}

void GVSquad::startSkillOnUnits(const std::string& skillId) {
    for (GVUnit* unit : getUnits()) {
        if (GVSkillBase* skill = unit->getSkillBase(skillId)) skill->start();
    }
}

void GVSquad::setUnitsSkillList(const engine::ValueVector& skills) {
    for (GVUnit* unit : getUnits()) unit->setSkillList(skills);
}

void GVSquad::setUnitsLevel(int level) {
    for (GVUnit* unit : getUnits()) unit->setLevel(level, level);
}

// --- Formation ---

Vec2 GVSquad::placeFor(int index, int angleStep, const Vec2& k) {
    // The index times the step is the soldier's angle: a step of 120 puts three soldiers at 0, 120
    // and 240.
    return GVUtils::pointOnEllipse(index * angleStep, kFormationHeight, kFormationWidth, k);
}

void GVSquad::moveSoldier(GVUnit* unit, const Vec2& place, bool engage, bool placeAtOnce) {
    if (placeAtOnce) {
        unit->setPosition(place);
        // The home point moves along with the soldier, so both agree without a walk.
        unit->setHomePoint(place);
        return;
    }
    // Only the first soldier that accepts walks off quietly.
    if (unit->moveToRally(engage, movedCount == 0, place)) ++movedCount;
}

void GVSquad::distributeUnits(const Vec2& centre, int angleStep, const Vec2& offset,
                              bool /*reserved*/, bool engage, bool placeAtOnce) {
    const std::vector<GVUnit*> soldiers = getUnits();
    if (soldiers.empty()) return;
    // Raised for immediate placements too, so they also cancel departures still waiting. If order
    // 5 has soldiers waiting and this call makes it 6, their calls find 5 != 6 and return.
    const uint32_t order = ++distribution;
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    const float border = static_cast<float>(borderSize);
    // Only the centre is kept inside the border; the places on the ellipse are worked out from it
    // afterwards and may reach past it.
    const Vec2 clamped(clampAxis(centre.x, border, window.width),
                       clampAxis(centre.y, border, window.height));

    // A lone soldier stands on the centre itself, without ellipse or offset.
    if (soldiers.size() == 1) {
        GVUnit* unit = soldiers.front();
        if (placeAtOnce) {
            unit->setPosition(clamped);
            unit->setHomePoint(clamped);
        } else {
            unit->moveToRally(engage, false, clamped);
        }
    } else {
        // Counts the soldiers who accepted this order. Delayed moves add to it as well, so if the
        // first soldier refuses, a later one becomes the quiet one.
        movedCount = 0;
        float delay = 0.0f;
        const Vec2 k = clamped + offset;
        GVStage* scene = GVStage::current();
        for (size_t i = 0; i < soldiers.size(); ++i) {
            GVUnit* unit = soldiers[i];
            const Vec2 place = placeFor(static_cast<int>(i), angleStep, k);
            // The first soldier has no delay and leaves now. With random steps of 0.15 and 0.12
            // the second follows after 0.15 and the third after 0.27. When placing at once the
            // delay stays 0, so nobody waits.
            if (delay > 0.0f && delayed && scene != nullptr) {
                // The later soldiers set off one after another. The call
                // holds weak handles: a squad or soldier gone meanwhile is
                // left alone.
                GVWeak<GVSquad> self(this);
                GVWeak<GVUnit> soldier(unit);
                // The action runs on the stage's node, not on the squad, so it can still fire
                // after the squad has gone.
                scene->asNode()->runAction(engine::Sequence::create(
                    engine::DelayTime::create(delay),
                    engine::CallFunc::create([self, soldier, place, engage, order] {
                        GVSquad* squad = self.get();
                        GVUnit* target = soldier.get();
                        if (squad == nullptr || target == nullptr) return;
                        // A newer order has sent the soldier elsewhere: a stale move would take it back.
                        if (squad->distribution != order) return;
                        const auto& list = squad->units;
                        // A soldier can be alive yet removed from this squad in the meantime; the
                        // squad must no longer move it.
                        const bool listed = std::any_of(
                            list.begin(), list.end(),
                            [target](const GVWeak<GVUnit>& h) { return h.get() == target; });
                        if (listed) squad->moveSoldier(target, place, engage, false);
                    }),
                    nullptr));
            } else {
                moveSoldier(unit, place, engage, placeAtOnce);
            }
            if (!placeAtOnce) delay += GVUtils::randomFloat(0.1f, 0.2f);
        }
    }
    // The offset shifts the soldiers only. The squad's rally point and position take the clamped
    // centre at once, while soldiers may still be waiting or walking.
    rallyPoint = clamped;
    setPosition(clamped);
}

// --- Rally line and selection ---

void GVSquad::showRallyLine(const Vec2& end) {
    // An end of exactly (0, 0) means the line keeps its previous end, which allows a redraw from
    // new soldier positions.
    if (end.x != 0.0f || end.y != 0.0f) rallyLineEnd = end;
    Vec2 start;
    int living = 0;
    for (GVUnit* unit : getUnits()) {
        if (unit->isDead()) continue;
        start += unit->getPosition();
        ++living;
    }
    // The line starts at the mean position of the living: soldiers at (100, 200) and (200, 240)
    // give (150, 220). With none alive it starts at (0, 0).
    if (living > 0) start = start / static_cast<float>(living);
    if (GVStage* scene = GVStage::current()) {
        scene->showRallyLine(start.x, start.y, rallyLineEnd.x, rallyLineEnd.y);
    }
    rallyLineShown = true;
}

void GVSquad::hideRallyLine() {
    // The stage is asked to hide the line only if this squad showed it, so a line shown by
    // something else is left alone.
    if (rallyLineShown) {
        if (GVStage* scene = GVStage::current()) scene->hideRallyLine();
    }
    rallyLineShown = false;
}

void GVSquad::select() {
    for (GVUnit* unit : getUnits()) {
        if (!unit->isDead()) unit->select();
    }
    selected = true;
}

void GVSquad::deselect() {
    // Unlike select, this includes the dead, so a soldier that died while selected is deselected
    // too.
    for (GVUnit* unit : getUnits()) unit->deselect();
    selected = false;
}

// --- Move order ---

GVUnit* GVSquad::firstOwnerTowerUnit() const {
    // The squad's tower is its first soldier's, whether or not it has one.
    return units.empty() ? nullptr : units.front().get();
}

void GVSquad::showError(const Vec2& point) {
    if (GVStage* scene = GVStage::current()) {
        scene->createTopObject("error_feedback", point.x, point.y);
    }
}

bool GVSquad::performActionAt(int actionType, const ValueMap& /*params*/, const Vec2& point) {
    if (actionType != 1) {
        showError(point);
        return false;
    }
    // Done before the checks that can refuse the order, so the line goes away even when the target
    // is rejected.
    hideRallyLine();
    GVStage* scene = GVStage::current();
    if (scene == nullptr) return false;

    Vec2 target = point;
    Vec2 direction = target - rallyPoint;
    // The way is cut into ten steps. From a rally point of (100, 100) to (400, 100) the length is
    // 300 and the step 30, so a squad standing there gets candidates at x = 130, 160 and on to
    // 400. Truncation can leave the last one just short of the target, and an order under 10 away
    // gives step 0, with all ten at the squad's position.
    const int step = engine::truncateSaturating<int>(direction.length() / 10.0f);
    direction.normalize();
    std::vector<Vec2> candidates;
    candidates.reserve(10);
    for (int i = 1; i <= 10; ++i) {
        candidates.push_back(getPosition() + direction * static_cast<float>(i * step));
    }

    const GVUnit* first = firstOwnerTowerUnit();
    // An empty squad, a first handle that reads null or a soldier without an owner all leave the
    // tower null, and both range tests below are then skipped.
    const GVOwnerTower* tower = first != nullptr ? first->getOwner() : nullptr;
    const int range = tower != nullptr ? tower->getAttackRange() : 0;
    const Vec2 rangeCentre = tower != nullptr ? tower->getRangeCenter() : Vec2::ZERO;
    if (tower != nullptr && clampedToRange) {
        // A clamped squad walks to the farthest point inside the range.
        std::vector<Vec2> inside;
        for (const Vec2& candidate : candidates) {
            if (GVUtils::isInsideEllipse(range, candidate, rangeCentre))
                inside.push_back(candidate);
        }
        // With no sample in range the squad's own position is offered, so the pick has at least
        // one candidate.
        if (inside.empty()) inside.push_back(getPosition());
        Vec2 found;
        if (scene->pickPointOnPath(inside, found)) {
            // The target is replaced as well, so the range test further down judges the point
            // found here and not the one the player chose. The final pick is then limited to the
            // samples in range.
            target = found;
            candidates = inside;
        }
    }
    Vec2 place;
    if (!scene->pickPointOnPath(candidates, place)) {
        showError(target);
        return false;
    }
    if (tower != nullptr && !ignoreRange && !GVUtils::isInsideEllipse(range, target, rangeCentre)) {
        showError(target);
        return false;
    }
    // Reached only once a place is found and the range accepted, so a refused order plays no
    // taunt.
    if (!tauntSound.empty()) scene->playSound(tauntSound);
    distributeUnits(place, 120, Vec2::ZERO, false, false, false);
    scene->createDecalObject("confirm_feedback_movement", place.x, place.y);
    return true;
}
