/*
 * Lets a tower burn for a while, hitting its area at short intervals in place of its regular
 * attack. start takes over the main attack and plays an intro, at whose end the flames appear and
 * "burning" is set; from then on updateCustom counts the burn, finds targets and plays the hits,
 * whose damage comes from the inherited execAction. When the time is up, finish calls stopBurning,
 * which hands the main attack back. Cancelling goes through stopBurning too, so both ends restore
 * the same state.
 */
#include "game/skills/tower/GVSkillTowerMeltingFurnaceBurningFuel.h"

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "game/core/GVGameObject.h"
#include "game/skillcore/GVSkillAnimationReads.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skills/unit/GVSkillRangedReads.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"  // the target record follows its unit weakly

using engine::ValueMap;
using engine::Vec2;
using ranged_record::mapAt;
using skill_animation::stringAt;
using skill_animation::timedAnimation;
using skill_record::floatOr;
using skill_record::get;

namespace {

// The tower's regular area attack, which holds the main mark between burns.
constexpr const char* kRegularAttack = "range_damage";

// Reaches the main-skill mark of another skill of the tower.
struct MainMark : GVSkill {
    // The mark is not public, and C++ lets a derived class name it only through itself. The
    // resulting member pointer still belongs to GVSkill, so it can be applied to any skill and not
    // just to a MainMark.
    static void set(GVSkill* skill, bool value) { skill->*(&MainMark::isMain) = value; }
};

// An animation of `node` repeated forever; nothing when it has none.
void loopOn(GVGameObject* node, const std::string& name) {
    if (auto* animate = dynamic_cast<engine::ActionInterval*>(node->createAnimateAction(name))) {
        node->runAction(engine::RepeatForever::create(animate));
    }
}

}  // namespace

GVSkillTowerMeltingFurnaceBurningFuel* GVSkillTowerMeltingFurnaceBurningFuel::create(
    GVGameObject* owner, ValueMap record) {
    return createSkillObject<GVSkillTowerMeltingFurnaceBurningFuel>(owner, std::move(record));
}

bool GVSkillTowerMeltingFurnaceBurningFuel::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkillTowerSimpleAnimationRangeDamage::init(ownerObject, std::move(record))) return false;
    hitInProgress = false;
    burning = false;
    const ValueMap& flamesRecord = mapAt(data, "flames");
    GVGameObject* made = GVGameObject::createWithData(flamesRecord, Vec2(0.0f, 9.0f));
    // Without the flames or an owner the pointer stays null, and showFlames and stopBurning skip
    // their work. The owner keeps the flames as its child, hidden until the first burn.
    if (made != nullptr && ownerObject != nullptr) {
        made->initAnimations(mapAt(flamesRecord, "animations"));
        made->setVisible(false);
        ownerObject->addChild(made);
        flames = made;
    }
    return true;
}

void GVSkillTowerMeltingFurnaceBurningFuel::loadLevelValues() {
    // Only the common level values: the ranged shot's do not apply.
    GVSkill::loadLevelValues();
    // Seconds between two hits within a burn, separate from the cooldown between burns.
    shootInterval = GVUtils::getFloatForLevel(level, get(data, "cooldown_shoot"));
    burnDuration = GVUtils::getFloatForLevel(level, get(data, "duration"));
}

// The inherited search may change the remaining cooldown. It is put back here, because searches
// during a burn must not affect when the next burn is due.
bool GVSkillTowerMeltingFurnaceBurningFuel::findTargets() {
    const float kept = cooldownRemaining;
    const bool found = GVSkillTowerSimpleAnimationRangeDamage::findTargets();
    cooldownRemaining = kept;
    return found;
}

// Moves the mark and the owner's attack skill together, so that this skill and the regular attack
// do not both count as main. Without a regular attack, handing back leaves the owner with a null
// attack skill.
void GVSkillTowerMeltingFurnaceBurningFuel::takeMainMark(bool toThis) {
    GVGameObject* ownerObject = getOwner();
    if (ownerObject == nullptr) return;
    GVSkill* regular = ownerObject->getSkill(kRegularAttack);
    MainMark::set(this, toThis);
    if (regular != nullptr && regular != this) MainMark::set(regular, !toThis);
    ownerObject->setAttackSkill(toThis ? this : regular);
}

void GVSkillTowerMeltingFurnaceBurningFuel::start() {
    GVSkill::start();
    GVGameObject* ownerObject = getOwner();
    if (ownerObject == nullptr) return;
    takeMainMark(true);
    burnTime = 0.0f;
    // Starts full, so the first hit is due on the first step after the intro and not one interval
    // later.
    shootTimer = shootInterval;
    ownerObject->stopAllActions();
    // The order matters: playLoopAnimation stops all actions of the owner, this sequence included,
    // so it has to be the last step.
    ownerObject->runAction(engine::Sequence::create(
        timedAnimation(ownerObject->createAnimateAction(stringAt(data, "animation_intro"))),
        engine::CallFunc::create(guardCall([this] { showFlames(); })),
        engine::CallFunc::create(guardCall([this] { burning = true; })),
        engine::CallFunc::create(guardCall([this] { playLoopAnimation(); }))));
    playSound(startSound);
}

void GVSkillTowerMeltingFurnaceBurningFuel::showFlames() {
    if (flames == nullptr) return;
    flames->setVisible(true);
    flames->stopAllActions();
    GVGameObject* shown = flames;
    flames->runAction(engine::Sequence::create(
        timedAnimation(flames->createAnimateAction("fadein")),
        engine::CallFunc::create([shown] {
            shown->stopAllActions();
            loopOn(shown, "loop");
        })));
}

void GVSkillTowerMeltingFurnaceBurningFuel::playLoopAnimation() {
    GVGameObject* ownerObject = getOwner();
    if (ownerObject == nullptr) return;
    ownerObject->stopAllActions();
    loopOn(ownerObject, stringAt(data, "animation_loop"));
}

void GVSkillTowerMeltingFurnaceBurningFuel::updateCustom() {
    // Nothing is counted during the intro, so the burn time begins when the flames show.
    if (!burning) return;
    burnTime += deltaTime;
    // A hit under way is allowed to end first: with a duration of 6, a hit begun at 5.9 delays the
    // finish until the step after its animation is over.
    if (burnTime >= burnDuration && !hitInProgress) {
        finish();
        return;
    }
    shootTimer += deltaTime;
    if (shootTimer < shootInterval) return;
    if (target == nullptr || !target->isTargetAlive()) {
        // The timer is not reset when nobody is found, so the hit stays due and goes off on the
        // first step that finds a target.
        if (!findTargets()) return;
    }
    GVGameObject* ownerObject = getOwner();
    if (ownerObject == nullptr) return;
    shootTimer = 0.0f;
    hitInProgress = true;
    ownerObject->stopAllActions();
    // The damage falls "action_time" seconds into the animation. At its end the target is dropped,
    // which makes the next hit search afresh, and the loop animation resumes.
    ownerObject->runAction(GVUtils::createAnimateWithCallbacks(
        timedAnimation(ownerObject->createAnimateAction(stringAt(data, "animation_hit"))),
        guardCall([this] {
            hitInProgress = false;
            setTarget(nullptr);
            playLoopAnimation();
        }),
        guardCall([this] { execAction(); }), floatOr(data, "action_time", 0.0f)));
}

void GVSkillTowerMeltingFurnaceBurningFuel::stopBurning() {
    // The mark goes back before the flames are looked at, so the regular attack returns even when
    // there are none.
    takeMainMark(false);
    burning = false;
    if (flames == nullptr) return;
    // Ends the endless loop before the fade; the flames are hidden only once that has played.
    flames->stopAllActions();
    flames->runAction(engine::Sequence::create(
        timedAnimation(flames->createAnimateAction("fadeout")), engine::Hide::create()));
}

void GVSkillTowerMeltingFurnaceBurningFuel::finish() {
    stopBurning();
    GVSkill::finish();
}

// Only undoes the burn; unlike finish, it does not call the base finish.
void GVSkillTowerMeltingFurnaceBurningFuel::cancelActiveCustom() { stopBurning(); }
