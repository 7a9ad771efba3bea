/*
 * Runs a thrown blade as a chain of actions, each ending in a call to the next step: hop, roll,
 * dig in, spin, pull out, removal. During the spin a second chain of tick delays runs beside the
 * main one and makes the cuts. Steps that change the animation stop all running actions first, so
 * whatever must go on has to be started after that. The cut counter ties the two chains together:
 * the end of the spin uses it to see whether a last cut is still due.
 */
#include "game/objects/stage/COLumberjackSawblade.h"

#include <utility>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/base/Log.h"
#include "engine/base/SaturatingCast.h"
#include "engine/base/ValueLookup.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/uikit/GVActionSoundFadeOut.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::isPresent;
using engine::Value;
using engine::valueAt;
using engine::ValueMap;
using engine::Vec2;

namespace {

const Vec2 kHop(40.0f, -10.0f);
// How near a whole number of ticks the spin's length counts as one.
constexpr float kDueSlack = 1e-3f;

}  // namespace

COLumberjackSawblade* COLumberjackSawblade::create(ValueMap record, const Vec2& position,
                                                   GVTarget* target, GVGameObject* source) {
    return createInstance<COLumberjackSawblade>(record, position, target, source);
}

void COLumberjackSawblade::readValues() {
    const ValueMap stats = getCustomData();
    // Refers into the local stats map, which therefore has to outlive every read below.
    const Value& whirlwind = valueAt(stats, "whirlwind");
    const bool fromStats = !stats.empty() && whirlwind.getType() == Value::Type::MAP;
    // One source is chosen as a whole. A key missing from the whirlwind map is not looked up in
    // the blade's own data.
    const ValueMap& from = fromStats ? whirlwind.asValueMap() : data;
    const auto number = [this, &from](const char* key) {
        return GVUtils::getIntForLevel(level, valueAt(from, key));
    };
    tickTime = valueAt(from, "tick_time").asFloat();
    duration = valueAt(from, "duration").asFloat();
    if (isPresent(from, "damage")) {
        // A single damage value closes the range, so the roll in hitUnit has one possible result.
        damageMin = damageMax = number("damage");
    } else {
        damageMin = number("damage_min");
        damageMax = number("damage_max");
    }
    // These four come from the blade's own data even when the stats give the timing and damage.
    maxUnits = valueAt(data, "max_units").asInt();
    range = valueAt(data, "range").asInt();
    damageType = valueAt(data, "damage_type").asInt();
    speed = valueAt(data, "speed").asFloat();
}

bool COLumberjackSawblade::init(ValueMap record, Vec2 position, GVTarget* target,
                                GVGameObject* sourceObject) {
    if (!GVCommonObject::init(std::move(record), position, target, sourceObject)) return false;
    readValues();
    // Checked here because chaseTarget divides by the speed.
    if (speed <= 0.0f) {
        engine::log("lumberjack_sawblade: \"speed\" must be above 0; no blade thrown");
        return false;
    }
    if (getTarget() == nullptr) {
        engine::log("lumberjack_sawblade: no target to roll to; no blade thrown");
        return false;
    }
    if (const Value& animations = valueAt(data, "animations");
        animations.getType() == Value::Type::MAP) {
        initAnimations(animations.asValueMap());
    }
    if (auto* idle =
            dynamic_cast<engine::ActionInterval*>(createAnimateAction("smallSawbladeIdle"))) {
        runAction(engine::RepeatForever::create(idle));
    }
    runThen(engine::MoveBy::create(kHopTime, kHop), &COLumberjackSawblade::chaseTarget);
    return true;
}

// Queues an action on the blade and calls the given step when it ends. A null action, as when an
// animation is missing, queues the call alone, so the chain goes on instead of stalling.
void COLumberjackSawblade::runThen(engine::FiniteTimeAction* action,
                                   void (COLumberjackSawblade::*next)()) {
    engine::FiniteTimeAction* call = engine::CallFunc::create([this, next] { (this->*next)(); });
    runAction(action != nullptr ? engine::Sequence::create(action, call, nullptr) : call);
}

void COLumberjackSawblade::chaseTarget() {
    GVTarget* record = getTarget();
    // Fallback for a target that is gone after the hop: the distance is then 0, and the blade digs
    // in where it is.
    Vec2 destination = getPosition();
    if (record != nullptr) {
        // The prediction is refreshed for this look-ahead before it is read on the next line.
        record->update(kPredictionTime);
        const gvDataPath place = record->getPredictedPathPosition();
        GVStage* scene = GVStage::current();
        // With no predicted node or no stage, the blade goes to where the target is now.
        destination = place.node == -1 || scene == nullptr
                          ? record->getPosition()
                          : scene->getPathNodePosition(place.path, 0, place.node);
    }
    // Keeps the rolling speed constant: 300 points at a speed of 200 take 1.5 seconds.
    const float time = getPosition().distance(destination) / speed;
    runThen(engine::MoveTo::create(time, destination), &COLumberjackSawblade::arriveAtTarget);
}

void COLumberjackSawblade::arriveAtTarget() {
    playSounds(engine::mapOf(valueAt(data, "in_sound")));
    // Ends the endless idle loop from init, which would otherwise play over the dig-in animation.
    stopAllActions();
    runThen(dynamic_cast<engine::FiniteTimeAction*>(createAnimateAction("sawbladeIn")),
            &COLumberjackSawblade::startRun);
}

void COLumberjackSawblade::startRun() {
    playSounds(engine::mapOf(valueAt(data, "loop_sound")));
    stopAllActions();
    if (auto* spin = dynamic_cast<engine::ActionInterval*>(createAnimateAction("sawbladeRun"))) {
        runAction(engine::RepeatForever::create(spin));
    }
    // The spin loop never ends by itself; this delay, running beside it, is what ends the spin.
    runThen(engine::DelayTime::create(duration), &COLumberjackSawblade::finishRun);
    scheduleTick();
}

void COLumberjackSawblade::scheduleTick() {
    // The first cut comes one full tick after the spin starts. Each new delay begins when the last
    // one is handled, so the frame overrun adds up.
    runThen(engine::DelayTime::create(tickTime), &COLumberjackSawblade::onTick);
}

void COLumberjackSawblade::onTick() {
    cut();
    scheduleTick();
}

void COLumberjackSawblade::cut() {
    // Counts ticks, not hits: it goes up even when nobody is in range or there is no stage,
    // because finishRun compares it with the ticks due.
    ++cuts;
    GVStage* scene = GVStage::current();
    if (scene != nullptr && scene->getLayerEntities() != nullptr) {
        scene->getLayerEntities()->countUnits(
            0, maxUnits, [this](GVUnit* unit) { return hitUnit(unit); }, nullptr, false);
    }
}

bool COLumberjackSawblade::hitUnit(GVUnit* unit) {
    if (unit->isDead()) return false;
    // Flyers are spared only when the key is there and false; without the key they are cut like
    // the others.
    if (isPresent(data, "flying") && unit->isFlying() && !valueAt(data, "flying").asBool()) {
        return false;
    }
    if (!GVUtils::isInsideRange(getPosition(), unit->getAnchorWorldPosition(), 0.0f,
                                static_cast<float>(range), Vec2::ZERO)) {
        return false;
    }
    unit->receiveDamage(GVUtils::randomInt(damageMin, damageMax), damageType, 0, nullptr,
                        source.get(), 0.0f);
    return true;
}

void COLumberjackSawblade::finishRun() {
    // The chain of tick delays drifts behind the spin's own by parts of a
    // frame: a cut due at the very end is made here.
    if (tickTime > 0.0f && cuts < engine::truncateSaturating<int>(duration / tickTime + kDueSlack)) cut();
    // Also ends the tick chain, so no cut follows. The sound fade has to be started after this, or
    // it would be stopped as well.
    stopAllActions();
    if (loopingSoundId != -1) runAction(GVActionSoundFadeOut::create(loopingSoundId, kSoundFade));
    playSounds(engine::mapOf(valueAt(data, "end_sound")));
    engine::FiniteTimeAction* out =
        dynamic_cast<engine::FiniteTimeAction*>(createAnimateAction("sawbladeOut"));
    engine::FiniteTimeAction* removal = engine::RemoveSelf::create(true);
    // Without a pull-out animation the removal runs alone, so the blade goes in either case.
    runAction(out != nullptr ? engine::Sequence::create(out, removal, nullptr) : removal);
}
