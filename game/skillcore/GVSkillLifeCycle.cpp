// The tick, the cooldown, the start conditions, start, finish and the manual
// start of a skill.

#include <cmath>
#include <string>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "game/core/GVCommonObjectMaker.h"
#include "game/core/GVGameObject.h"
#include "game/core/GVStage.h"
#include "game/skillcore/GVSkill.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skillcore/GVSkillServices.h"
#include "game/uikit/GVUtils.h"

using engine::Value;
using engine::ValueMap;
using skill_record::boolOr;
using skill_record::get;
using skill_record::has;

// Keeps two record flags at hand so that a tick need not search the record; they are read again
// only once `stepFlagsStale` is set. "set_dummy_on_try" counts by presence, so even a false value
// turns it on.
void GVSkill::readStepFlags() {
    setDummyOnTry = has(data, "set_dummy_on_try");
    notUpdateOnBases = boolOr(data, "not_update_on_bases", false);
    stepFlagsStale = false;
}

// Answers whether this tick may try a start. The order of the checks matters: a skill turned away
// before updateCooldown does not cool down during that tick.
bool GVSkill::tickBeforeStart(float dt) {
    deltaTime = dt;
    if (dummy || level == 0) return false;
    GVGameObject* ownerObject = owner.get();
    if (ownerObject == nullptr) return false;
    if (waveStart > 0) {
        const GVStage* scene = GVStage::current();
        // With `waveStart` 3 the skill sleeps until the current wave number is 3. Without a stage
        // the number counts as 0, so it sleeps on.
        if (waveStart > (scene ? scene->getCurrentWaveNumber() : 0)) return false;
    }
    if (GVGameObject* unit = ownerUnit.get(); unit && !runOnInactive) {
        const GVSkillOwnerQueries* queries = GVSkillServices::getOwnerQueries();
        // Both conditions are needed: an inactive unit outside the margin still ticks. Inside it,
        // a skill already running gets its updateCustom, but nothing cools down or starts.
        if (queries && queries->isInPathMargin(unit) && !queries->isActive(unit)) {
            if (ownerObject->getActiveSkill() == this) updateCustom();
            return false;
        }
    }
    if (!updateWhileDisabled && !ownerObject->canUseSkills()) return false;
    // Done before looking at the active skill, so a skill keeps cooling down while another one
    // runs.
    updateCooldown();
    if (GVSkill* active = ownerObject->getActiveSkill()) {
        if (active == this) updateCustom();
        // With `overrideOtherSkill` the skill may go on to start although one is active.
        if (!overrideOtherSkill) return false;
    }
    return true;
}

void GVSkill::update(float dt) {
    if (!tickBeforeStart(dt)) return;
    // A manual skill has cooled down by now but starts only through manualTrigger.
    if (type == GVSkillTypeManual || silenced) return;
    if (canStart()) {
        start();
        return;
    }
    if (stepFlagsStale) readStepFlags();
    // One refused try is enough, even when the cooldown was the reason: from the next tick on, the
    // dummy check in tickBeforeStart turns the skill away.
    if (setDummyOnTry) dummy = true;
}

// The remaining time is meant to run below zero, as that is what canStart takes for ready. A
// cooldown of 0 is not counted at all.
void GVSkill::updateCooldown() {
    if (cooldown == 0.0f || silenced) return;
    if (stepFlagsStale) readStepFlags();
    if (notUpdateOnBases) {
        const GVStage* scene = GVStage::current();
        if (scene && scene->isPreWave()) return;
    }
    cooldownRemaining -= deltaTime;
}

bool GVSkill::canStart() {
    // Most skills spend most steps cooling down: the unit's state is only
    // worth reading once the cooldown allows a start (none of it has effects).
    if (!cooldownOverride && !(cooldownRemaining < 0.0f)) return false;
    const GVSkillOwnerQueries* queries = GVSkillServices::getOwnerQueries();
    // Owners that are not units, and units while no queries are installed, skip these conditions
    // and go straight to the roll.
    if (GVGameObject* unit = ownerUnit.get(); unit && queries) {
        if (hasRunOnlyIfWalkType && queries->getWalkType(unit) != runOnlyIfWalkType) return false;
        const bool moving = queries->isMoving(unit);
        if (castOnlyMoving && !moving) return false;
        if (!castOnMoving && moving) return false;
        if (castWhileFighting && !queries->isInMelee(unit)) return false;
        if (dontCastWhileFighting && queries->isInMelee(unit)) return false;
        if (!blockingModifierIds.empty() && unit->hasModifierWithAnyId(blockingModifierIds)) {
            return false;
        }
        // Applies only to units walking a path. With 50 nodes, `safeNodesStart` 5 and
        // `safeNodesToExit` 10, nodes 5 to 40 allow a start; node 41 leaves 9 and is refused.
        if (queries->getWalkType(unit) == 1) {
            const int node = queries->getPathNodeIndex(unit);
            const int nodes = queries->getPathNodeCount(unit);
            if (node < safeNodesStart || nodes - node < safeNodesToExit) return false;
        }
        if (hasMaxHealthPercentage) {
            // The percentage is a fraction of full health, rounded to the nearest whole point: 0.5
            // of 75 is 37.5, so the limit is 38 and a unit with 39 health is refused.
            const long limit = std::lround(static_cast<double>(maxHealthPercentage) *
                                           queries->getMaxHealth(unit));
            if (queries->getHealth(unit) > limit) return false;
        }
    }
    // Kept last because a failed roll starts the cooldown again; a refusal by the conditions above
    // must not cost that.
    return rollChance();
}

// A failed roll costs a full cooldown before the next try. With chance 0.25 a draw of 0.3 fails
// and one of 0.2 passes.
bool GVSkill::rollChance() {
    if (chance > 0.0f && GVUtils::randomUnit() >= chance) {
        resetCooldown();
        return false;
    }
    return true;
}

// The factor counts as it stands now: a cooldown of 8 with factor 0.75 gives 6.
void GVSkill::resetCooldown() { cooldownRemaining = cooldown * cooldownFactor; }

// Checks no conditions: callers ask canStart first or mean to bypass it.
void GVSkill::start() {
    GVGameObject* ownerObject = owner.get();
    if (ownerObject == nullptr) return;
    ownerObject->onSkillStarted();
    // Ends every action on the owner, so an override that runs its own must do so after calling
    // this method.
    ownerObject->stopAllActions();
    ownerObject->setActiveSkill(this);
    if (playStartSound) playSound(startSound);
    hitTargets.clear();
    // The cooldown counts from the start of the skill, not from its finish.
    resetCooldown();
    resetSkillsOnStart();
    if (turnOnLayerOnStart && !layers.empty()) ownerObject->setLayersVisible(layers, true);
    const Value& childAnimations = get(data, "ap_anim_on_start");
    if (skill_record::isList(childAnimations)) {
        for (const Value& entry : childAnimations.asValueVector()) {
            if (!skill_record::isMap(entry)) continue;
            const ValueMap& animation = entry.asValueMap();
            ownerObject->runChildAnimation(get(animation, "id").asString(),
                                           get(animation, "anim_name").asString(),
                                           boolOr(animation, "loop", false));
        }
    }
}

// Ends the skill's turn and passes it on. The owner's active skill is cleared before follow-up
// skills are queued, and the queue is started only after this skill's own closing steps.
void GVSkill::finish() {
    GVGameObject* ownerObject = owner.get();
    if (ownerObject == nullptr) return;
    // The steps below may take the owner out of play or drop this skill;
    // keep both whole until the turn has been handed on.
    ownerObject->retain();
    retain();

    // Runs while this skill is still the owner's active one.
    if (boolOr(data, "exec_action_on_finish", false)) execAction();
    ownerObject->setActiveSkill(nullptr);
    if (turnOnLayerOnStart && !layers.empty()) ownerObject->setLayersVisible(layers, false);
    const Value& finishLayers = get(data, "turn_on_layer_on_finish");
    if (skill_record::isList(finishLayers)) {
        ownerObject->setLayersVisible(finishLayers.asValueVector(), true);
    }
    const Value& follow = get(data, "enqueue_skills");
    if (skill_record::isList(follow)) {
        for (const Value& entry : follow.asValueVector()) {
            if (!skill_record::isMap(entry)) continue;
            GVSkill* next = ownerObject->getSkill(get(entry.asValueMap(), "skillId").asString());
            // A follow-up skill below level 1 is passed over, as is an id the owner does not have.
            if (next && next->getLevel() >= 1) ownerObject->enqueueSkill(next);
        }
    }
    if (boolOr(data, "upgrade_on_finish", false)) levelUp();
    if (boolOr(data, "disable_skills_on_end", false)) ownerObject->setCanUseSkills(false);
    const Value& finishSound = get(data, "sound_finish");
    if (skill_record::isMap(finishSound)) playSound(finishSound.asValueMap());
    const Value& music = get(data, "music_finish");
    if (skill_record::isMap(music)) {
        if (GVSkillSoundPlayer* player = GVSkillServices::getSoundPlayer()) player->stopMusic();
        playSoundEntry(music.asValueMap());
    }
    if (has(data, "set_dummy_on_try") || boolOr(data, "set_dummy_on_finish", false)) dummy = true;
    if (GVGameObject* unit = ownerUnit.get(); unit && boolOr(data, "levitate_on_finish", false)) {
        if (GVSkillOwnerQueries* queries = GVSkillServices::getOwnerQueries()) {
            queries->runLevitate(unit);
        }
    }
    // Only when no queued skill takes over is the owner told that its skills are finished.
    if (!ownerObject->startNextQueuedSkill()) ownerObject->onSkillsFinished();
    if (GVGameObject* holder = ownerObject->getHolder()) holder->rotateAlternatingSkill(getKey());

    // May give up the last reference, so no member may be touched from here on; the local
    // `ownerObject` is still held for the line below.
    release();
    ownerObject->release();
}

// Asks the same conditions as an automatic start, the roll included, so a failed roll restarts the
// cooldown here too. The answer tells whether the skill started.
bool GVSkill::manualTrigger() {
    const bool started = canStart();
    if (started) {
        start();
        const Value& sound = get(data, "manual_trigger_sound");
        if (skill_record::isMap(sound)) playSound(sound.asValueMap());
    }
    return started;
}

// `x` and `y` are an offset from the owner's anchor. The decoration becomes the owner's child and
// so moves with it.
void GVSkill::addDecoration(float x, float y) {
    GVGameObject* ownerObject = owner.get();
    const Value& description = get(data, "add_deco");
    if (ownerObject == nullptr || !skill_record::isMap(description)) return;
    // A pre-built tower is told by its own set-up and again by the level's,
    // once the holder caches are known: its decoration is placed once.
    if (placedDecoration.get() != nullptr) return;
    GVGameObject* decoration =
        makeCommonObject(description.asValueMap(), engine::Vec2::ZERO, nullptr, nullptr);
    if (decoration == nullptr) return;
    placedDecoration = decoration;
    decoration->setPosition(GVUtils::offsetFromAnchor(ownerObject, x, y));
    ownerObject->addChild(decoration);
    GVStage::gradeColours(decoration);
}

// The delay runs as an action of `node`, so stopping the node's actions drops the call as well.
// The Life check covers the other case, a skill that ends first.
void GVSkill::scheduleOn(engine::Node* node, float delay, std::function<void()> call) {
    if (node == nullptr) return;
    std::shared_ptr<Life> life = life_;
    auto guarded = [life, call = std::move(call)] {
        if (life->skill) call();
    };
    node->runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                             engine::CallFunc::create(std::move(guarded))));
}

void GVSkill::scheduleWhileOwnerActs(float delay, std::function<void()> call) {
    GVGameObject* ownerObject = owner.get();
    if (ownerObject == nullptr) return;
    engine::Node* node = ownerObject->getLinkedNode();
    std::shared_ptr<Life> life = life_;
    // The call remembers the generation it was made in. Once `ownerActsGeneration_` changes, all
    // earlier calls do nothing when their delay ends, without having to be found and stopped.
    const uint32_t generation = ownerActsGeneration_;
    auto guarded = [life, generation, call = std::move(call)] {
        // The skill pointer is tested first, since the generation can be read only from a living
        // skill.
        if (life->skill && life->skill->ownerActsGeneration_ == generation) call();
    };
    (node != nullptr ? node : ownerObject)
        ->runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                             engine::CallFunc::create(std::move(guarded))));
}

// For callers that build their own action sequences: the wrapped call does nothing once the skill
// is gone or dropScheduledCalls has run.
std::function<void()> GVSkill::guardCall(std::function<void()> call) const {
    std::shared_ptr<Life> life = life_;
    return [life, call = std::move(call)] {
        if (life->skill) call();
    };
}

void GVSkill::dropScheduledCalls() {
    // Calls already handed out share the old Life, so clearing its pointer silences them all. It
    // must happen before the member is replaced; the new Life then serves calls made later.
    life_->skill = nullptr;
    life_ = std::make_shared<Life>(Life{this});
}
