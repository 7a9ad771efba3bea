/*
 * Runs a prop that steps through a list of stages, and a chest that pays out gold once and
 * disappears. In the staged prop `playEvent` does the work for creation, taps, automatic chaining
 * and restarts alike: it advances the index, builds one action sequence and leaves touches off
 * until the cooldown has passed. The chest has a single way out, `onTouch`, shared by the tap and
 * its timer. Both call `stopAllActions` before starting new actions, so anything that must survive
 * has to be started after it.
 */
#include "game/objects/GVCOTouchStages.h"

#include <string>
#include <vector>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/Log.h"
#include "engine/base/ValueLookup.h"
#include "game/core/GVStage.h"
#include "game/meta/CardManager.h"
#include "game/objects/CommonObjectSupport.h"
#include "game/settings/GameSettings.h"
#include "game/sound/GVGameSoundEngine.h"
#include "game/uikit/GVFadeActions.h"
#include "game/uikit/GVUtils.h"

using engine::Value;
using engine::valueAt;
using engine::ValueMap;
using engine::Vec2;

// --- GVCOTouchWithStages -----------------------------------------------------

GVCOTouchWithStages* GVCOTouchWithStages::create(ValueMap record, const Vec2& position,
                                                 GVTarget* target, GVGameObject* source) {
    return createInstance<GVCOTouchWithStages>(record, position, target, source);
}

bool GVCOTouchWithStages::init(ValueMap record, Vec2 position, GVTarget* target,
                               GVGameObject* source) {
    return initFromData(std::move(record), position, target, source);
}

bool GVCOTouchWithStages::initFromData(ValueMap record, Vec2 position, GVTarget* target,
                                       GVGameObject* source) {
    // `record` goes in as a copy, not moved, because it is still read below.
    if (!GVCOTouch::init(record, position, target, source)) return false;
    const Value& list = valueAt(record, "touch_stages");
    if (list.getType() != Value::Type::VECTOR) {
        engine::log("Staged prop: no \"touch_stages\" list; the prop is not made");
        return false;
    }
    stages = list.asValueVector();
    if (const Value& skeleton = valueAt(record, "animation_exoskeleton");
        engine::isPresent(skeleton)) {
        initExoSkeleton(skeleton.asString());
    }
    if (const Value& value = valueAt(record, "endless"); engine::isPresent(value)) {
        endless = value.asBool();
    }
    // Needs `stages` to be filled already. It also switches off the touches that the base init
    // switched on.
    playEvent();
    return true;
}

// A looping stage starts its animation here and returns no steps, because a sequence would never
// get past an endless one. The other kinds are returned for the caller to run before the cooldown.
std::vector<engine::FiniteTimeAction*> GVCOTouchWithStages::animationSteps(
    const ValueMap& stage) {
    const std::string name = valueAt(stage, "animation_name").asString();
    if (valueAt(stage, "is_loop").asBool()) {
        const bool shifted = valueAt(stage, "first_shifted").asBool() && firstShiftedPending;
        if (engine::Action* loop = loopForever(name, shifted)) runAction(loop);
        // Cleared by the first looping stage whether or not it asked for a shift, so later loops,
        // including those after a restart, begin at the first frame.
        firstShiftedPending = false;
        return {};
    }
    if (valueAt(stage, "limited_loop").asBool()) {
        const int times = GVUtils::randomInt(1, valueAt(stage, "loop_times").asInt());
        // The pause between plays counts in whole seconds.
        const int pause = valueAt(stage, "loop_cooldown").asInt();
        if (pause != 0) {
            std::vector<engine::FiniteTimeAction*> steps;
            // Pauses go between plays only: 3 plays with a pause of 2 give play, 2 s, play, 2 s,
            // play.
            for (int i = 0; i < times; ++i) {
                if (i > 0) steps.push_back(engine::DelayTime::create(static_cast<float>(pause)));
                steps.push_back(animate(name));
            }
            return steps;
        }
        // Repeat needs a real action, so a missing animation is caught here instead of being left
        // to `runSteps`.
        engine::FiniteTimeAction* once = animate(name);
        if (once == nullptr) return {};
        return {engine::Repeat::create(once, static_cast<uint32_t>(times))};
    }
    return {animate(name)};
}

void GVCOTouchWithStages::playEvent() {
    // A finished prop returns before anything is stopped, so the loop of its last stage keeps
    // running and touches stay as they are.
    if (stageIndex >= static_cast<int>(stages.size())) return;
    // Ends the previous stage's loop and also drops its delayed sound if that has not played yet,
    // since both run as actions on this object.
    stopAllActions();
    touchEnabled = false;
    const Value& entry = stages[static_cast<size_t>(stageIndex)];
    // From here on the index names the next stage, not the one being played; `checkStagesEnd`
    // relies on this.
    ++stageIndex;
    const ValueMap stage = entry.getType() == Value::Type::MAP ? entry.asValueMap() : ValueMap();

    std::vector<engine::FiniteTimeAction*> steps = animationSteps(stage);
    const float cooldown =
        engine::isPresent(valueAt(stage, "cooldown_min"))
            ? GVUtils::randomFloat(valueAt(stage, "cooldown_min").asFloat(),
                                   valueAt(stage, "cooldown_max").asFloat())
            : valueAt(stage, "cooldown").asFloat();
    // Counted after the returned animation steps. A looping stage returns none, so its cooldown
    // starts at once.
    steps.push_back(engine::DelayTime::create(cooldown));
    steps.push_back(call([this] {
        setTouchEnabled(true);
        checkStagesEnd();
    }));
    if (valueAt(stage, "auto_finish").asBool()) steps.push_back(call([this] { playEvent(); }));
    runSteps(steps);

    if (const Value& name = valueAt(stage, "dispatch_event_name"); engine::isPresent(name)) {
        const Value& payload = valueAt(stage, "dispatch_event_data");
        std::string text = engine::isPresent(payload) ? payload.asString() : std::string();
        // The payload is passed as a pointer to the local `text`, which lives only to the end of
        // this block; a listener that wants to keep it must copy the string.
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
            name.asString(), engine::isPresent(payload) ? &text : nullptr);
    }
    const std::string sound = valueAt(stage, "sound_name").asString();
    if (!sound.empty()) {
        runAction(GVUtils::createDelayedCall(
            [sound] {
                if (GVGameSoundEngine* engine = GVGameSoundEngine::getInstanceIfCreated()) {
                    engine->playSound(sound);
                }
            },
            valueAt(stage, "run_sound_delay").asFloat()));
    }
}

// Runs after each stage's cooldown. With 3 stages the index is 3 during the last one, so only then
// does it go back to 0 and play the first stage again.
void GVCOTouchWithStages::checkStagesEnd() {
    if (stageIndex < static_cast<int>(stages.size()) || !endless) return;
    stageIndex = 0;
    playEvent();
}

// --- GVCOTouchGoldChest ------------------------------------------------------

namespace {

// Where the gold feedback shows, from the chest.
const Vec2 kFeedbackOffset(15, 80);
constexpr float kFadeTime = 0.5f;

}  // namespace

GVCOTouchGoldChest* GVCOTouchGoldChest::create(ValueMap record, const Vec2& position,
                                               GVTarget* target, GVGameObject* source) {
    return createInstance<GVCOTouchGoldChest>(record, position, target, source);
}

bool GVCOTouchGoldChest::init(ValueMap record, Vec2 position, GVTarget* target,
                              GVGameObject* source) {
    if (!GVCOTouch::init(record, position, target, source)) return false;
    gold = valueAt(data, "gold").asInt();
    if (engine::FiniteTimeAction* run = animate("run")) runAction(run);
    // The timer calls `onTouch` directly, so a chest that opens by itself does not raise the touch
    // count.
    runAction(GVUtils::createDelayedCall([this] { onTouch(); },
                                         CardManager::getInstance()->getGoldChestTime()));
    return true;
}

void GVCOTouchGoldChest::onTouch() {
    // Blocks further taps during the fade, which would otherwise pay the gold again.
    touchEnabled = false;
    if (GVStage* scene = GVStage::current()) scene->addGold(gold, false);
    // Cancels the pending timer for the same reason; it must come before the fade is started, or
    // the fade would be stopped too.
    stopAllActions();
    ValueMap feedback = GameSettings::getInstance()->getDefinition("wave_gold_feedback", 1);
    // Puts this chest's amount into the local copy of the feedback definition before it is placed.
    feedback["number"] = Value(gold);
    common_objects::placeInLayer(feedback, valueAt(feedback, "layer").asString(),
                                 getPosition() + kFeedbackOffset, nullptr, "Gold chest");
    // The object removes itself only once the 0.5 s fade is over.
    runAction(engine::Sequence::create(GVFadeOut::create(kFadeTime),
                                       call([this] { removeSelf(); }), nullptr));
}
