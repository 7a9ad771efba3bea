/*
 * Starts tower powers, most of which wake skills already carried by the tower or its first
 * attached unit. The shared start picks the carrier, clears its running skills if the kind asks
 * for it, and triggers the skill named by targetSkill. The drill queues a row of skills instead,
 * and the machine gunner switches two skills by their dummy flags until a timer switches them
 * back. The magnetron fires no carried skill: it places an object at its target, using path data
 * worked out on first use.
 */
#include "game/skills/tower/TowerFiringAbilities.h"

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Log.h"
#include "game/core/GVStage.h"
#include "game/level/GVHolderCache.h"
#include "game/objects/GVCommonObject.h"
#include "game/objects/GVCommonObjectFactory.h"
#include "game/skillcore/GVSkillAnimationReads.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skills/tower/GVTowerShotEffects.h"
#include "game/towers/GVTower.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"  // the target record follows its unit weakly
#include "game/uikit/GVFadeActions.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;
using skill_animation::mapAt;
using skill_record::get;
using skill_record::has;
using skill_record::intOr;

VELMORA_DEFINE_SKILL_CREATE(GVSkillTowerBaseAbilityMortar)
VELMORA_DEFINE_SKILL_CREATE(SkillTowerBaseAbilityIceCooler)
VELMORA_DEFINE_SKILL_CREATE(SkillTowerAbilityMouseketer)
VELMORA_DEFINE_SKILL_CREATE(SkillTowerBaseAbilityBlazingWatcher)
VELMORA_DEFINE_SKILL_CREATE(GVSkillTowerBaseAbilityFlameCannon)
VELMORA_DEFINE_SKILL_CREATE(GVSkillTowerBaseAbilitySniper)
VELMORA_DEFINE_SKILL_CREATE(SkillTowerBaseAbilityAerialStrikeBase)
VELMORA_DEFINE_SKILL_CREATE(SkillTowerBaseAbilityTremorDrill)
VELMORA_DEFINE_SKILL_CREATE(GVSkillTowerBaseAbilityMachineGunner)
VELMORA_DEFINE_SKILL_CREATE(SkillTowerBaseAbilityMagnetron)

namespace {

// Length of both the fade-in and the fade-out of the burst effects.
constexpr float kEffectFade = 0.3f;

void runIdle(GVGameObject* object) {
    if (auto* tower = dynamic_cast<GVTower*>(object)) tower->runIdleAnimation();
}

}  // namespace

// --- The common firing ---

GVGameObject* GVSkillTowerFiringAbility::skillCarrier() const {
    return firing.onShooter ? firstAttachedUnit() : getOwner();
}

bool GVSkillTowerFiringAbility::startAbility() {
    // The live-ability test belongs to the base class, and its refusal returns before anything is
    // cancelled. Kinds with the flag off skip the base call altogether.
    if (firing.checksLiveAbility && !GVSkillTowerBaseAbility::startAbility()) return false;
    GVGameObject* carrier = skillCarrier();
    if (carrier == nullptr) {
        // A shooter's ability on a tower without a shooter has nothing to fire.
        showOutOfRange(getRange(), getRangeFadeout());
        return false;
    }
    // Cancelling has to come before the trigger below, or it would also stop the skill that was
    // just fired.
    if (firing.cancelsFirst) carrier->cancelAllSkills(true);
    if (firing.runsIdle) runIdle(getOwner());
    GVSkill* skill = carrier->getSkill(targetSkill);
    if (skill == nullptr) return true;  // the power is spent without effect
    if (skill->manualTrigger()) return true;
    // The range shown is that of the fired skill; only the branch without a carrier falls back on
    // the ability's own range.
    showOutOfRange(skill->getRange(), getRangeFadeout());
    return false;
}

// --- Aerial strike ---

bool SkillTowerBaseAbilityAerialStrikeBase::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkillTowerBaseAbility::init(ownerObject, std::move(record))) return false;
    // Must follow the base init: record has been moved from by now, so the key is read from data.
    cooldownZeroSkill = skill_animation::stringAt(data, "on_cooldown_zero_skill");
    return true;
}

// A missing shooter or skill is passed over without feedback, since the player has not pressed
// anything here. The shooter's running skills are cancelled even when it lacks the named one.
void SkillTowerBaseAbilityAerialStrikeBase::onAbilityReady() {
    GVGameObject* shooter = firstAttachedUnit();
    if (shooter == nullptr) return;
    shooter->cancelAllSkills(true);
    if (GVSkill* skill = shooter->getSkill(cooldownZeroSkill)) skill->manualTrigger();
}

// --- Tremor drill ---

bool SkillTowerBaseAbilityTremorDrill::startAbility() {
    GVGameObject* tower = getOwner();
    if (tower == nullptr) return false;
    tower->cancelAllSkills(true);
    runIdle(tower);
    GVSkill* overheat = tower->getSkill("overheat");
    // Only "overheat" decides whether the run may start. It is asked after the cancel, so canStart
    // judges a tower whose running skills have been cancelled.
    if (overheat && !overheat->canStart()) {
        showOutOfRange(overheat->getRange(), getRangeFadeout());
        return false;
    }
    // A tower that lacks one of the three skills runs the others.
    const int amount = intOr(data, "tremor_amount", 1);
    if (GVSkill* first = tower->getSkill("overheat_start")) tower->startOrQueueSkill(first);
    // With "tremor_amount" 3 the calls are overheat_start, three times overheat, then
    // overheat_end. An amount of zero or less leaves just the two outer skills.
    for (int i = 0; overheat && i < amount; ++i) tower->startOrQueueSkill(overheat);
    if (GVSkill* last = tower->getSkill("overheat_end")) tower->startOrQueueSkill(last);
    return true;
}

// --- Machine gunner ---

GVSkillTowerBaseAbilityMachineGunner::~GVSkillTowerBaseAbilityMachineGunner() {
    // Gives back the references taken in createEffects when the ability goes away in mid-burst.
    if (rippleEffect) rippleEffect->release();
    if (glowSprite) glowSprite->release();
}

bool GVSkillTowerBaseAbilityMachineGunner::startAbility() {
    GVGameObject* tower = getOwner();
    GVGameObject* shooter = firstAttachedUnit();
    if (tower == nullptr || shooter == nullptr) {
        showOutOfRange(getRange(), getRangeFadeout());
        return false;
    }
    // Tried before any dummy flag changes, so a refusal leaves normal shooting as it was. A
    // shooter without the target skill still gets the burst.
    if (GVSkill* skill = shooter->getSkill(targetSkill); skill && !skill->manualTrigger()) {
        showOutOfRange(skill->getRange(), getRangeFadeout());
        return false;
    }
    playSound(ValueMap{{"id", Value("vl_sfx_machineGunnerSkill")}});
    // The two lookups are independent: a shooter that lacks one of these skills still has the
    // other one switched.
    if (GVSkill* storm = shooter->getSkill(kBurstSkill)) storm->setDummy(false);
    if (GVSkill* normal = shooter->getSkill(kNormalSkill)) normal->setDummy(true);

    // A burst started before the last one ended takes over: the earlier
    // effects fade now and the earlier end does nothing.
    const int thisBurst = ++burst;
    burstTimer.attachTo(tower);
    // The lambda keeps its burst number by value. If burst 2 starts before burst 1 ends, the
    // member is 2 when a timer of burst 1 fires, the comparison fails and normal shooting does not
    // come back early. A missing "duration" counts as 0.
    scheduleOn(burstTimer.node(), skill_record::floatOr(data, "duration", 0.0f), [this, thisBurst] {
        if (thisBurst == burst) endBurst();
    });
    // fadeEffects works on the previous burst's effects and clears both pointers. In the other
    // order it would fade the new effects, and the old pointers would be overwritten without a
    // release.
    fadeEffects();
    createEffects();
    return true;
}

void GVSkillTowerBaseAbilityMachineGunner::endBurst() {
    // Normal shooting resumes and the skill the power fired goes quiet: the
    // burst skill stops here when "target_skill" names it.
    if (GVGameObject* shooter = firstAttachedUnit()) {
        if (GVSkill* normal = shooter->getSkill(kNormalSkill)) normal->setDummy(false);
        if (GVSkill* fired = shooter->getSkill(targetSkill)) fired->setDummy(true);
    }
    // Runs even when the shooter is gone, so the effects do not outlast the burst.
    fadeEffects();
}

void GVSkillTowerBaseAbilityMachineGunner::createEffects() {
    GVGameObject* tower = getOwner();
    if (tower == nullptr) return;
    if (GVGameObject* ripple = GVGameObject::create()) {
        ripple->loadAnimationsFromData("machinegunner_ripple_fx_animations.plist");
        ripple->setPosition(tower->getPosition());
        // The action must be an interval to be repeated; if it is not, the ripple is shown without
        // the loop.
        if (auto* run = dynamic_cast<engine::ActionInterval*>(ripple->createAnimateAction("run"))) {
            ripple->runAction(engine::RepeatForever::create(run));
        }
        ripple->setOpacity(0);
        ripple->runAction(GVFadeIn::create(kEffectFade));
        if (GVStage* scene = GVStage::current()) scene->addDecal(ripple);
        // This reference keeps the pointer usable even if the layer drops the ripple first.
        // fadeEffects or the destructor gives it back.
        ripple->retain();
        rippleEffect = ripple;
    }
    if (engine::Sprite* glow = engine::Sprite::createWithSpriteFrameName("machinegunner_glow_fx.png")) {
        const engine::Size size = tower->getContentSize();
        const Vec2 anchor = tower->getAnchorPoint();
        // Size times anchor is the tower's anchor point in its own coordinates, and the glow sits
        // 20 above it. A tower of 100 by 80 with anchor 0.5, 0.5 puts the glow at 50, 60.
        glow->setPosition(Vec2(size.width * anchor.x, size.height * anchor.y + 20.0f));
        glow->setOpacity(0);
        glow->runAction(engine::FadeIn::create(kEffectFade));
        tower->addChild(glow);
        glow->retain();
        glowSprite = glow;
    }
}

void GVSkillTowerBaseAbilityMachineGunner::fadeEffects() {
    for (engine::Node* effect : {static_cast<engine::Node*>(rippleEffect),
                                 static_cast<engine::Node*>(glowSprite)}) {
        if (effect == nullptr) continue;
        // Removal is the last step of the sequence, so the node leaves its parent after it has
        // faded.
        effect->runAction(engine::Sequence::create(GVFadeOut::create(kEffectFade),
                                                   engine::RemoveSelf::create(true)));
        // Gives up only this object's reference; the parent holds the node until the sequence
        // removes it.
        effect->release();
    }
    // Cleared so that neither the next fade nor the destructor releases the same effect again.
    rippleEffect = nullptr;
    glowSprite = nullptr;
}

// --- Magnetron ---

void SkillTowerBaseAbilityMagnetron::preparePortalPaths() {
    // Set before the early return, so the paths are looked up once. If that attempt finds no
    // reach, portalPathsReady stays false and later starts are refused.
    portalPathsTried = true;
    auto* tower = dynamic_cast<GVTower*>(getOwner());
    GVHolderCache* cache = tower ? tower->getHolderCache() : nullptr;
    if (cache == nullptr || cache->getNodeRanges().empty()) return;
    const auto& [path, span] = *cache->getNodeRanges().begin();
    // A quarter of the way along the reach: a span of 20 to 60 gives node 30. The three lanes
    // share this node.
    const int node = GVUtils::lerpInt(span.first, span.second, 0.25f);
    ValueVector places;
    for (int lane = 0; lane < 3; ++lane) {
        places.push_back(
            Value(ValueMap{{"path", Value(path)}, {"subpath", Value(lane)}, {"node", Value(node)}}));
    }
    Value& portal = getData()["portal"];
    // An entry that is not a map is replaced first, because the next step writes into it as one.
    if (!skill_record::isMap(portal)) portal = Value(ValueMap{});
    portal.asValueMap()["datapaths_iterate"] = Value(places);
    portalPathsReady = true;
}

bool SkillTowerBaseAbilityMagnetron::startAbility() {
    // The result is not looked at; the record from getTarget decides below whether there is a
    // target.
    findTargets();
    if (!portalPathsTried) preparePortalPaths();
    GVTarget* record = getTarget();
    GVGameObject* tower = getOwner();
    if (record == nullptr || !portalPathsReady || tower == nullptr) {
        showOutOfRange(getRange(), getRangeFadeout());
        return false;
    }
    tower_shot_effects::placeObject(mapAt(data, "portal"), nullptr, nullptr, record->getPosition());
    if (GVCommonObject* fx = GVCommonObjectFactory::getInstance()->createObject(
            mapAt(data, "fx"), Vec2(), nullptr, nullptr)) {
        // Created at the zero point and added as a child, so the effect is placed relative to the
        // tower and moves with it.
        tower->addChild(fx);
    }
    return true;
}
