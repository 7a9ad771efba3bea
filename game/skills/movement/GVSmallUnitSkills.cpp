// The three small unit skills: a new idle animation, death by touches and a
// random wait before a rally.
#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skills/movement/GVSkillUnitChangeIdleAnim.h"
#include "game/skills/movement/GVSkillUnitDestroyOnTouch.h"
#include "game/skills/movement/GVSkillUnitRallyDelay.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"

using engine::ValueMap;
using skill_record::boolOr;
using skill_record::floatOr;
using skill_record::get;
using skill_record::intOr;

namespace {

// The touch pulse grows to 1.15 and returns to 1.0. Each half takes kTouchScaleTime, so the whole
// pulse lasts 0.1 seconds.
constexpr float kTouchScale = 1.15f;
constexpr float kTouchScaleTime = 0.05f;
constexpr float kDefaultRallyDelay = 0.25f;

}  // namespace

GVSkillUnitChangeIdleAnim* GVSkillUnitChangeIdleAnim::create(GVGameObject* owner, ValueMap record) {
    return createSkillObject<GVSkillUnitChangeIdleAnim>(owner, std::move(record));
}

void GVSkillUnitChangeIdleAnim::start() {
    GVSkill::start();
    if (auto* unit = dynamic_cast<GVUnit*>(getOwner())) {
        unit->setIdleAnimation(get(data, "animation").asString());
    }
    // Finishes within the same call, also for an owner that is not a GVUnit, which is left
    // unchanged.
    finish();
}

GVSkillUnitDestroyOnTouch* GVSkillUnitDestroyOnTouch::create(GVGameObject* owner, ValueMap record) {
    return createSkillObject<GVSkillUnitDestroyOnTouch>(owner, std::move(record));
}

bool GVSkillUnitDestroyOnTouch::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    // Drawn once per init, so the number stays fixed between touches. Both bounds fall back to 1,
    // and then the first touch kills.
    touchesNeeded = GVUtils::randomInt(intOr(data, "touches_min", 1), intOr(data, "touches_max", 1));
    touchCount = 0;
    eventOnDestroy = get(data, "event_on_destroy").asString();
    return true;
}

void GVSkillUnitDestroyOnTouch::onTouch(const engine::Vec2& point) {
    GVSkill::onTouch(point);
    auto* unit = dynamic_cast<GVUnit*>(getOwner());
    if (unit == nullptr) return;
    // die() or an event listener may drop the last reference to the unit. The retain keeps the
    // pointer valid for the event and the scale action, until the release at the end.
    unit->retain();
    // Tests for equality, so the kill and the event come once: with 3 needed, touch 3 acts, while
    // touch 4 can at most run the scale pulse.
    if (++touchCount == touchesNeeded) {
        unit->die(true, true, true, true);
        if (!eventOnDestroy.empty()) {
            engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(eventOnDestroy,
                                                                                       unit);
        }
    }
    if (boolOr(data, "scale_on_touch", false)) {
        unit->runAction(engine::Sequence::create(std::vector<engine::FiniteTimeAction*>{
            engine::ScaleTo::create(kTouchScaleTime, kTouchScale),
            engine::ScaleTo::create(kTouchScaleTime, 1.0f)}));
    }
    unit->release();
}

GVSkillUnitRallyDelay* GVSkillUnitRallyDelay::create(GVGameObject* owner, ValueMap record) {
    return createSkillObject<GVSkillUnitRallyDelay>(owner, std::move(record));
}

bool GVSkillUnitRallyDelay::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    delayMax = floatOr(data, "delay_max", kDefaultRallyDelay);
    elapsed = 0.0f;
    return true;
}

void GVSkillUnitRallyDelay::start() {
    GVSkill::start();
    if (auto* unit = dynamic_cast<GVUnit*>(getOwner())) unit->runIdleAnimation();
    // Drawn again at each start, so units that start together don't all wait the same time.
    waitTime = GVUtils::randomFloat(0.0f, delayMax);
}

void GVSkillUnitRallyDelay::updateCustom() {
    elapsed += deltaTime;
    // With a wait of 0.1 and updates of 0.04, elapsed goes 0.04, 0.08, 0.12 and the third update
    // finishes. Elapsed is cleared first, so the next start counts from zero.
    if (elapsed >= waitTime) {
        elapsed = 0.0f;
        finish();
    }
}
