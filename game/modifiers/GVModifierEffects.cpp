// The effect objects of a modifier: created from the working "effects"
// list, placed on or beside the target, animated, followed, and removed.

#include <algorithm>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Log.h"
#include "engine/base/SaturatingCast.h"
#include "engine/renderer/backend/ProgramCache.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/renderer/backend/Types.h"
#include "game/core/GVGameObject.h"
#include "game/core/GVModifierCalls.h"
#include "game/core/GVStage.h"
#include "game/modifiers/GVModifier.h"
#include "game/modifiers/GVModifierHooks.h"
#include "game/modifiers/GVModifierValues.h"
#include "game/uikit/GVFadeActions.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using modifier_values::get;
using modifier_values::has;

namespace {

constexpr const char* kFreezeShader = "shaders/freeze.frag";
constexpr float kFreezeMix = 0.65f;

uint8_t opacityByte(float value) {
    return static_cast<uint8_t>(std::clamp(engine::truncateSaturating<int>(value), 0, 255));
}

}  // namespace

// Each map in the list becomes either a tint on the target or one effect object, which then goes
// through the same steps: place, attach, animate, scale, record. The method appends to the lists,
// so calling it again without removeFx first would leave two sets of effects.
void GVModifier::createFx() {
    if (target == nullptr || !has(workingData, "effects")) return;
    const int sizeClass = target->getSizeClass();
    for (const Value& entry : modifier_values::vectorOf(get(workingData, "effects"))) {
        if (entry.getType() != Value::Type::MAP) continue;
        ValueMap e = entry.asValueMap();
        GVUnit* u = unit.get();
        // An entry is held back just when it says false outright and the target is a flying unit.
        // A missing key, or a target that is no unit, lets the effect through.
        if (has(e, "show_on_flying") && !get(e, "show_on_flying").asBool() && u != nullptr &&
            get(u->getData(), "flying").asBool()) {
            continue;
        }
        // The keys are size classes written as text, so a target of class 2 looks for "2". The
        // replacement stands in for the whole entry: "layer", "z" or "offset" of the outer entry
        // are lost unless it repeats them. Without a match the outer entry is used as it is.
        if (has(e, "effect_to_size")) {
            const ValueMap& sizes = modifier_values::mapOf(get(e, "effect_to_size"));
            const auto sized = sizes.find(GVUtils::intToString(sizeClass));
            if (sized != sizes.end() && sized->second.getType() == Value::Type::MAP) {
                // The replacement lives inside `e`: copy it out before `e`
                // is overwritten.
                ValueMap replacement = sized->second.asValueMap();
                e = std::move(replacement);
            }
        }
        // This kind of entry makes no object, so it ends with a continue, and the rest of its keys
        // have no effect. The flag set here is what tells removeFx to put the normal program back.
        if (get(e, "add_freeze_shader").asBool()) {
            engine::backend::ProgramState* state = GVUtils::createProgramStateFromFile(kFreezeShader);
            if (state == nullptr) continue;  // logged by the loader
            const float mix = kFreezeMix;
            state->setUniform(state->getUniformLocation("freezeMixAmount"), &mix, sizeof(mix));
            target->setProgramState(state);
            state->release();
            shaderApplied = true;
            continue;
        }
        GVGameObject* object = GVGameObject::createWithData(e, Vec2::ZERO);
        if (object == nullptr) continue;
        object->setCascadeOpacityEnabled(true);
        // The parent is not set yet, so placeEffect goes by the "layer" key to choose between the
        // target's own space and the stage's. The attaching below has to agree with that choice.
        placeEffect(object);
        const int z = get(e, "z").asInt();
        engine::Node* layer =
            has(e, "layer") ? GVUtils::getLayerByName(get(e, "layer").asString()) : nullptr;
        if (has(e, "layer")) {
            if (layer != nullptr) {
                layer->addChild(object, z);
            } else {
                engine::log("GVModifier: no scene layer \"%s\" for an effect",
                            get(e, "layer").asString().c_str());
            }
            // An object in a scene layer does not move along with the target, so moveEffects has
            // to carry it. A child of the target moves with its parent and stays out of this list.
            followers.push_back(object);
        } else {
            target->addChild(object, z);
        }
        // Copies the side the target faces at this moment; later turns reach the effect through
        // flipEffects.
        if (get(e, "flip_by_target").asBool()) object->setFlippedX(target->isFlippedX());
        const ValueMap animations = modifier_values::mapOf(get(e, "animations"));
        if (has(animations, "animations_file") || has(animations, "exoskeleton_key")) {
            object->initAnimations(animations);
        } else if (has(animations, "single_frame")) {
            const std::string frame = get(animations, "single_frame").asString();
            // A child sprite leaves the object itself as a plain holder, which lets "rotate" with
            // its own "child" flag turn the picture without turning the object.
            if (get(animations, "child").asBool()) {
                if (engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame)) {
                    object->addChild(sprite);
                }
            } else {
                object->setSpriteFrame(frame);
            }
        }
        // The wait runs as an action on the object, so cleaning up the object also cancels the
        // pending start. The callback keeps its own copy of the entry, because the loop's one is
        // gone by then.
        if (has(e, "delay_init")) {
            object->setOpacity(0);
            object->runAction(engine::Sequence::create(
                engine::DelayTime::create(get(e, "delay_init").asFloat()),
                engine::CallFunc::create([this, object, e] { createAnimationForFx(object, e); })));
        } else {
            createAnimationForFx(object, e);
        }
        // Both keys count as true when missing. "can_scale" false turns scaling off for any
        // target, "can_scale_very_big" false just for size class 2.
        const bool canScale = !has(e, "can_scale") || get(e, "can_scale").asBool();
        const bool veryBig = !has(e, "can_scale_very_big") || get(e, "can_scale_very_big").asBool();
        if (canScale && (veryBig || sizeClass != 2)) {
            // Multiplies rather than sets, to keep a scale the object already has: with no delay,
            // a "scaleX" of 1.5 and a size factor of 1.2 end at 1.8.
            const float factor = target->getSizeScale();
            object->setScaleX(object->getScaleX() * factor);
            object->setScaleY(object->getScaleY() * factor);
        }
        // The methods that hide, fade, scale, flip and remove effects work through this list, so
        // an object left out of it would outlive the modifier.
        effects.push_back(object);
        GVStage::gradeColours(object);
    }
}

// Strings the timed steps into one sequence: the start animation, then either the end of the
// modifier or the loop, then the killing of the unit. Fades, turns and scale changes run beside
// that sequence as separate actions. Called at once by createFx, or later from its delay.
void GVModifier::createAnimationForFx(GVGameObject* object, ValueMap e) {
    if (has(e, "sound")) playEffectSound(modifier_values::mapOf(get(e, "sound")), object);
    std::vector<engine::FiniteTimeAction*> actions;
    if (has(e, "animation_start")) {
        const std::string start = get(e, "animation_start").asString();
        // Puts the first frame up straight away, since the animate action does not touch the
        // object until it is first stepped.
        object->showAnimationFrame(start, 0);
        if (engine::Action* animate = object->createAnimateAction(start)) {
            actions.push_back(static_cast<engine::FiniteTimeAction*>(animate));
        }
    }
    if (!has(e, "animation_loop")) {
        // With a start animation of 0.8 seconds and a duration of 5, the modifier ends after 0.8.
        // "only_start_with_duration" leaves out this step, and the duration then decides.
        if (!actions.empty() && !get(e, "only_start_with_duration").asBool()) {
            // The start animation ends the modifier, however long its
            // duration.
            timed = false;
            actions.push_back(engine::CallFunc::create([this] { remove(); }));
        }
    } else {
        const std::string loop = get(e, "animation_loop").asString();
        if (!has(e, "animation_start")) object->showAnimationFrame(loop, 0);
        const float interval = get(e, "interval_loop").asFloat();
        const Value loopSound = get(e, "sound_loop");
        // The loop is launched by a callback because an endless action cannot be a step of a
        // sequence. The values are captured by copy, as the entry no longer exists when the
        // callback runs.
        actions.push_back(engine::CallFunc::create(
            [this, object, loop, interval, loopSound] { startLoop(object, loop, interval, loopSound); }));
    }
    // The unit is looked up again inside the callback, since it may have gone while the start
    // animation played. The loop launch before it returns at once, so with a loop the kill does
    // not wait for the loop to play.
    if (get(e, "destroy_unit").asBool() && unit.get() != nullptr) {
        actions.push_back(engine::CallFunc::create([this] {
            GVModifierHooks& hooks = GVModifierHooks::get();
            if (GVUnit* u = unit.get(); u != nullptr && hooks.killUnit) hooks.killUnit(u);
        }));
    }
    // An entry with no steps and no single frame stops here, so its "fade_in", "rotate" and scale
    // keys are not read. A single frame goes on without a sequence, because it can still fade,
    // turn or pulse.
    if (actions.empty() && !has(modifier_values::mapOf(get(e, "animations")), "single_frame")) return;
    if (!actions.empty()) object->runAction(engine::Sequence::create(actions));
    // Opacity goes to zero before the fade starts, or the effect would flash at full strength
    // until the action's first step.
    if (has(e, "fade_in")) {
        object->setBodyOpacity(0);
        object->runAction(GVFadeIn::create(get(e, "fade_in").asFloat()));
    }
    // The turn is relative, so each round goes on from where the last one stopped: an angle of 360
    // with a duration of 2 is a steady full turn every two seconds. If "child" is set but there
    // are no children, the object itself turns.
    if (has(e, "rotate")) {
        const ValueMap& r = modifier_values::mapOf(get(e, "rotate"));
        engine::Node* node = object;
        if (get(r, "child").asBool() && object->getChildrenCount() > 0) {
            node = object->getChildren().front();
        }
        node->runAction(engine::RepeatForever::create(
            engine::RotateBy::create(get(r, "duration").asFloat(), get(r, "angle").asFloat())));
    }
    // Naming one axis also resets the other: "scaleX" 1.5 alone gives 1.5 by 1.
    if (has(e, "scaleX") || has(e, "scaleY")) {
        object->setScaleX(has(e, "scaleX") ? get(e, "scaleX").asFloat() : 1.0f);
        object->setScaleY(has(e, "scaleY") ? get(e, "scaleY").asFloat() : 1.0f);
    }
    const bool scales = has(e, "scale_animation");
    const bool fades = has(e, "fade_animation");
    const ValueMap s = modifier_values::mapOf(get(e, "scale_animation"));
    const ValueMap f = modifier_values::mapOf(get(e, "fade_animation"));
    // The zero-length pair resets scale and opacity at the start of each round. Both changes then
    // run together and the longer one sets the round: scaling for 0.6 and fading for 0.4 seconds
    // repeats every 0.6.
    if (scales && fades) {
        object->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::Spawn::create(engine::ScaleTo::create(0.0f, get(s, "scale_init").asFloat()),
                                  engine::FadeTo::create(0.0f, opacityByte(get(f, "fade_init").asFloat()))),
            engine::Spawn::create(
                engine::ScaleTo::create(get(s, "duration").asFloat(), get(s, "scale_to").asFloat()),
                engine::FadeTo::create(get(f, "duration").asFloat(),
                                       opacityByte(get(f, "fade_to").asFloat()))))));
    } else if (scales) {
        std::vector<engine::FiniteTimeAction*> pulse{
            engine::ScaleTo::create(0.0f, get(s, "scale_init").asFloat()),
            engine::ScaleTo::create(get(s, "duration").asFloat(), get(s, "scale_to").asFloat())};
        // Without this flag the scale jumps back to its first value when the round restarts. With
        // it, going from 1.0 to 1.2 in 0.5 seconds is followed by 0.5 seconds back, a round of one
        // second.
        if (get(s, "scale_to_init").asBool()) {
            pulse.push_back(
                engine::ScaleTo::create(get(s, "duration").asFloat(), get(s, "scale_init").asFloat()));
        }
        object->runAction(engine::RepeatForever::create(engine::Sequence::create(pulse)));
    } else if (fades) {
        object->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::FadeTo::create(0.0f, opacityByte(get(f, "fade_init").asFloat())),
            engine::FadeTo::create(get(f, "duration").asFloat(),
                                   opacityByte(get(f, "fade_to").asFloat())))));
    } else if (has(e, "scale_sequence")) {
        // Grows, fades out and waits unseen. The zero-length fade-in at the end brings the opacity
        // back, without which later rounds would stay invisible.
        const ValueMap& q = modifier_values::mapOf(get(e, "scale_sequence"));
        object->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::ScaleTo::create(0.0f, get(q, "scale_init").asFloat()),
            engine::ScaleTo::create(get(q, "duration").asFloat(), get(q, "scale_to").asFloat()),
            engine::FadeOut::create(get(q, "fade_duration").asFloat()),
            engine::DelayTime::create(get(q, "delay_duration").asFloat()),
            engine::FadeIn::create(0.0f))));
    }
}

// The sound begins even when the animation cannot be made; the object then keeps the frame it
// shows. A positive interval adds a pause after each pass, so a 0.5 second animation with an
// interval of 2 starts again every 2.5 seconds.
void GVModifier::startLoop(GVGameObject* object, const std::string& name, float interval,
                           const Value& loopSound) {
    if (loopSound.getType() == Value::Type::MAP) playLoopSound(loopSound.asValueMap());
    engine::Action* animate = object->createAnimateAction(name);
    if (animate == nullptr) return;
    auto* once = static_cast<engine::FiniteTimeAction*>(animate);
    engine::ActionInterval* body =
        interval > 0.0f ? engine::Sequence::create(once, engine::DelayTime::create(interval))
                        : static_cast<engine::ActionInterval*>(once);
    object->runAction(engine::RepeatForever::create(body));
}

// Cases that need a unit or a point in the target's data leave the position alone when it is
// missing, as does an unknown type. For a new effect that position is the zero point given by
// createFx.
void GVModifier::placeEffect(GVGameObject* object) {
    if (target == nullptr) return;
    const ValueMap& data = object->getData();
    GVUnit* u = unit.get();
    const ValueMap& targetData = target->getData();
    switch (get(data, "position_type").asInt()) {
        case 0:
            // The target's modifier point: in the target's own space for an
            // effect it carries, in the stage's for one put in a layer.
            object->setPosition(has(data, "layer") ? target->convertToWorldSpace(target->getModifierPoint())
                                                   : target->getModifierPoint());
            break;
        case 1:
            if (u != nullptr && has(targetData, "head_position")) {
                Vec2 head = GVUtils::vec2FromValueMap(modifier_values::mapOf(get(targetData, "head_position")));
                // The data describes the unit unflipped, so a head at x 12 is at -12 once it is
                // flipped.
                if (u->isFlippedX()) head.x = -head.x;
                object->setPosition(GVUtils::offsetFromAnchor(u, head.x, head.y));
            }
            break;
        case 2: object->setPosition(target->getTargetPosition()); break;
        // Takes back the shift the tower's data gives: a "position_offset" of (0, 15) puts the
        // effect at (0, -15) from the target's anchor. Without a tower the shift is zero.
        case 3: {
            Vec2 shift;
            if (GVGameObject* t = tower.get()) {
                if (has(t->getData(), "position_offset")) {
                    shift = -GVUtils::vec2FromValueMap(get(t->getData(), "position_offset").asValueMap());
                }
            }
            object->setPosition(GVUtils::offsetFromAnchor(target, shift.x, shift.y));
            break;
        }
        case 4:
            if (u != nullptr && has(targetData, "foot_position")) {
                const Vec2 foot = GVUtils::vec2FromValueMap(modifier_values::mapOf(get(targetData, "foot_position")));
                object->setPosition(GVUtils::offsetFromAnchor(u, foot.x, foot.y));
            }
            break;
        case 5:
            if (u != nullptr && has(targetData, "hit_position")) {
                object->setPosition(GVUtils::vec2FromValueMap(modifier_values::mapOf(get(targetData, "hit_position"))));
            }
            break;
        default: break;
    }
    // Comes after the switch because it adds to the position chosen there.
    if (has(data, "offset")) {
        object->setPosition(object->getPosition() +
                            GVUtils::vec2FromValueMap(modifier_values::mapOf(get(data, "offset"))));
    }
}

void GVModifier::placeEffects() {
    for (GVGameObject* object : effects) placeEffect(object);
}

// Followers go to the target's own position point; "position_type" and "offset" play no part here.
// Following is the default, and an effect stays put just when "move_position" is present and
// false.
void GVModifier::moveEffects() {
    if (target == nullptr) return;
    for (GVGameObject* object : followers) {
        const ValueMap& data = object->getData();
        if (has(data, "move_position") && !get(data, "move_position").asBool()) continue;
        object->setPosition(target->getTargetPosition());
    }
}

void GVModifier::playEffectSound(const ValueMap& record, GVGameObject* object) {
    if (record.empty()) return;
    // With a chance of 0.3 a draw of 0.2 plays the sound and a draw of 0.5 does not. Without the
    // key it always goes on.
    if (has(record, "chance") && get(record, "chance").asFloat() < GVUtils::randomUnit()) return;
    const std::string id = get(record, "id").asString();
    auto play = [id] {
        GVModifierHooks& hooks = GVModifierHooks::get();
        if (hooks.playSound) hooks.playSound(id);
    };
    // The delay needs an object to run on, so without one the sound plays at once. Cleaning up the
    // object drops a sound still waiting.
    if (has(record, "delay") && object != nullptr) {
        object->runAction(engine::Sequence::create(
            engine::DelayTime::create(get(record, "delay").asFloat()), engine::CallFunc::create(play)));
    } else {
        play();
    }
}

void GVModifier::playLoopSound(const ValueMap& record) {
    if (record.empty() || has(record, "sounds")) return;
    GVModifierHooks& hooks = GVModifierHooks::get();
    if (!hooks.playSound) return;
    const int id = hooks.playSound(get(record, "id").asString());
    // A negative id is not kept, so the list holds just the sounds that gave a usable handle.
    if (id >= 0) loopSoundIds.push_back(id);
}

// Can be called twice: the flag is cleared and the lists are emptied, so a second call finds
// nothing to do. The flag also keeps a modifier that never tinted its target from resetting a
// program set by something else.
void GVModifier::removeFx() {
    if (shaderApplied) {
        if (GVUnit* u = unit.get()) {
            // A fresh state on the normal sprite program undoes the tint.
            auto* state = new engine::backend::ProgramState(engine::backend::ProgramCache::getBuiltinProgram(
                engine::backend::ProgramType::POSITION_TEXTURE_COLOR));
            u->setProgramState(state);
            state->release();
        }
        shaderApplied = false;
    }
    // Cleanup stops the objects' actions, whose callbacks point back at this modifier. Followers
    // are also in this list, so theirs just needs clearing.
    for (GVGameObject* object : effects) {
        object->removeAllChildrenWithCleanup(true);
        object->removeFromParentAndCleanup(true);
    }
    effects.clear();
    followers.clear();
}

void GVModifier::hideEffects() {
    for (GVGameObject* object : effects) object->setVisible(false);
}

void GVModifier::showEffects() {
    for (GVGameObject* object : effects) {
        object->setVisible(true);
        object->setOpacity(0);
        object->runAction(GVFadeIn::create(0.2f));
    }
}

void GVModifier::setEffectsOpacity(float opacity) {
    for (GVGameObject* object : effects) object->setOpacity(opacityByte(opacity));
}

// Replaces the scale outright, including the size factor createFx multiplied in.
void GVModifier::setEffectsScale(float scale) {
    for (GVGameObject* object : effects) object->setScale(scale);
}

void flipModifierEffects(GVGameObject* object, bool flipped) {
    // Flipping moves only the effects: the list stays as it is.
    for (GVModifier* modifier : object->getModifiers()) modifier->flipEffects(flipped);
}

// Flipping is off unless the data turns it on. An "x_on_flipped" of 10 puts the effect at -10 when
// flipped and at 10 when not, in place of the x it was given by placeEffect.
void GVModifier::flipEffects(bool flipped) {
    if (!get(workingData, "can_flip_fx").asBool()) return;
    for (GVGameObject* object : effects) {
        object->setFlippedX(flipped);
        const ValueMap& data = object->getData();
        if (has(data, "x_on_flipped")) {
            const float x = get(data, "x_on_flipped").asFloat();
            object->setPositionX(flipped ? -x : x);
        }
    }
}
