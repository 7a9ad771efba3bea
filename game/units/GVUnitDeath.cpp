// How a unit dies, lies as a corpse, leaves play and comes back.

#include <algorithm>
#include <vector>
#include <string>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/SaturatingCast.h"
#include "engine/base/ValueLookup.h"
#include "game/core/GVCommonObjectMaker.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/meta/CardManager.h"
#include "game/settings/GameSettings.h"
#include "game/sound/GVGameSoundEngine.h"
#include "game/uikit/GVFadeActions.h"
#include "game/uikit/GVShake.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVHealthBar.h"
#include "game/units/GVRespawner.h"
#include "game/uikit/GVExoSkeletonNode.h"
#include "game/units/GVSquad.h"
#include "game/units/GVUnit.h"
#include "game/units/GVUnitEntrance.h"
#include "game/units/GVUnitFactory.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;

namespace {

using engine::valueAt;

using engine::mapOf;

void postCustom(const char* name, void* data) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name, data);
}

// The units a carrier holds leave play with it, each by its own removal
// (taken at once); the carrier lets go of them first.
void removeAttachedObjects(GVUnit* carrier) {
    const GVRetainedList<GVGameObject> carried = carrier->getAttachedUnits();
    carrier->clearAttachedUnits();
    for (GVGameObject* object : carried) {
        if (auto* unit = dynamic_cast<GVUnit*>(object)) {
            unit->remove(false);
        } else {
            object->removeFromParentAndCleanup(true);
        }
    }
}

}  // namespace

void GVUnit::die(bool animate, bool withDeathSound, bool bloodDecal, bool askSkills) {
    // One death at a time: a second kill of the same death (two hits in one
    // step, a kill-all during a death) changes nothing.
    if (deathStarted) return;
    deathStarted = true;
    retain();
    GVStage* scene = GVStage::current();

    health = 0;
    if (isInfoShown()) postInfoChanged();
    updateHealthBars();
    setHealthBarVisible(false);
    if (bossBar != nullptr) bossBar->setVisible(false);
    cancelAllSkills(true);
    if (data["on_death_stop_levitate"].asBool() && animationKind == KindExoSkeleton && exoSkeleton != nullptr) {
        exoSkeleton->stopActionByTag(kLevitateActionTag);
        exoSkeleton->setPosition(Vec2::ZERO);
    }
    if (deathOnFloor) setHeight(0.0f);
    if (scene != nullptr && scene->getSelectedObject() == this) scene->setSelectedObject(nullptr);
    deselect();

    for (GVGameObject* unit : getAttachedUnits()) {
        unit->cancelAllSkills(true);
        unit->setCanUseSkills(false);
        unit->stopAllActions();
    }
    setCanUseSkills(false);
    clearQueuedSkills();

    if (GVUnit* other = partner.get(); other != nullptr && blockType == 0 &&
                                       other->getPartner() == this) {
        other->releaseBlock();
    }
    releaseBlock();
    removeAllModifiers();
    deathAnimationFinished = false;
    if (bloodDecal && isVisible()) addBloodDecal();
    hideOffscreenAlert();
    // A unit killed mid-drag takes its rally line with it.
    if (rallyMode) {
        rallyMode = false;
        if (squad != nullptr) {
            squad->hideRallyLine();
        } else {
            hideRallyLine();
        }
    }

    stopLoopSound();

    if (askSkills) {
        bool vetoed = false;
        for (GVSkillBase* skill : getSkillBases()) {
            if (!skill->onDeath(animate)) vetoed = true;
        }
        if (vetoed) {
            // The vetoing skill now owns the unit's fate; a later kill that
            // skill asks for must run.
            deathStarted = false;
            release();
            return;
        }
    }

    deathAnnounced = true;
    postCustom("gv_event_unit_death", this);
    payDeathRewards();
    if (withDeathSound) playDeathSound();
    if (data["hide_attach_points_on_death"].asBool()) hideChildObjects();
    if (animate) {
        runAnimationDeath();
    } else {
        deathAnimationFinished = true;
        if (!keepCorpse) removeAfterDeath();
    }
    release();
}

void GVUnit::instakill(bool animate, bool bloodDecal, const DamageCallback& callback) {
    if (invulnerable || deathStarted || isRemoved()) return;
    dying = true;
    die(animate, animate || delayDeathSound == 0.0f, bloodDecal, true);
    if (callback) callback(this, health);
    // A death a skill or the unit itself called off (an extra life, a
    // teleport) leaves the unit in play.
    if (!deathStarted) return;
    if (!animate) {
        if (keepCorpse) {
            setVisible(false);
        } else if (!isRemoved()) {
            remove(true);
        }
    }
}

void GVUnit::dieWithDeathConfig(const std::string& deathName, const DamageCallback& callback) {
    if (invulnerable || deathStarted || isRemoved()) return;
    const Value& own = data[deathName];
    const ValueMap description =
        own.getType() == Value::Type::MAP && valueAt(own.asValueMap(), "use_default_death").asBool()
            ? ValueMap{{"use_default_death", Value(true)}}
            : getDeathConfig(deathName);
    // A death name nobody defines dies the ordinary way.
    if (description.empty() || valueAt(description, "use_default_death").asBool()) {
        dying = true;
        die(true, true, true, true);
        if (callback) callback(this, health);
        return;
    }
    const Vec2 point = valueAt(description, "use_position_floor").asBool()
                           ? getAnchorWorldPosition()
                           : getHitPosition();
    GVStage::createCommonObject(description, point);
    dying = true;
    die(false, delayDeathSound == 0.0f, !valueAt(description, "remove_blood_decal").asBool(), true);
    if (callback) callback(this, health);
    if (!deathStarted) return;
    if (keepCorpse) {
        setVisible(false);
    } else if (!isRemoved()) {
        remove(true);
    }
}

ValueMap GVUnit::getDeathConfig(const std::string& deathName) {
    const ValueMap& defaults =
        mapOf(valueAt(GameSettings::getInstance()->unitsSettings, "default_config"));
    const ValueMap& base = mapOf(valueAt(mapOf(valueAt(defaults, "fx")), deathName));
    if (base.empty()) return {};
    ValueMap merged = GVUtils::mergeValueMaps(mapOf(data[deathName]), base);
    return GameSettings::getInstance()->resolveDefinition(merged, 1);
}

void GVUnit::runAnimationDeath() {
    std::string name = deathAnimationName;
    if (name.empty()) name = deathPrefix.empty() ? "death" : deathPrefix + "Death";
    const Value& effects = data["effects_on_death"];
    if (effects.getType() != Value::Type::NONE) {
        GVUtils::spawnCommonObjectFromValue(effects, level, isFlippedX(), getTargetPosition());
    }
    engine::Action* animation = hasAnimation(name) ? createAnimateAction(name) : nullptr;
    if (animation == nullptr) {
        // Nothing to play: the death has ended. A body its respawn skill
        // keeps must stay for the respawn; any other goes now.
        if (keepCorpse) {
            deathAnimationFinished = true;
        } else {
            remove(true);
        }
        return;
    }
    stopAllActions();
    auto* played = static_cast<engine::FiniteTimeAction*>(animation);
    runAction(engine::Sequence::create(
        played, engine::CallFunc::create([this] { runDeathLoop(); }), nullptr));
    if (warlord || data["shake_on_death"].asBool()) {
        // The stage trembles for as long as the fall lasts.
        float duration = played->getDuration();
        const Value& loopTime = data["deadLoop_duration"];
        if (hasAnimation("deadLoop") && loopTime.getType() != Value::Type::NONE) {
            duration += loopTime.asFloat();
        }
        if (GVStage* scene = GVStage::current()) {
            scene->asNode()->runAction(GVShake::create(duration, 1.5f, 0.0f));
        }
    }
}

void GVUnit::runDeathLoop() {
    std::vector<engine::FiniteTimeAction*> steps;
    engine::Action* loop = nullptr;
    if (hasAnimation("deadLoop")) {
        if (engine::Action* once = createAnimateAction("deadLoop")) {
            loop = engine::RepeatForever::create(static_cast<engine::ActionInterval*>(once));
            runAction(loop);
        }
    }
    const Value& loopTime = data["deadLoop_duration"];
    if (loopTime.getType() != Value::Type::NONE) {
        steps.push_back(engine::DelayTime::create(loopTime.asFloat()));
        steps.push_back(engine::CallFunc::create([this, loop] {
            if (loop != nullptr) stopAction(loop);
        }));
        if (hasAnimation("deathout")) {
            if (engine::Action* out = createAnimateAction("deathout")) {
                steps.push_back(static_cast<engine::FiniteTimeAction*>(out));
            }
        }
    }
    steps.push_back(engine::CallFunc::create([this] { onDeathAnimationFinished(); }));
    runAction(engine::Sequence::create(steps));
}

void GVUnit::onDeathAnimationFinished() {
    deathAnimationFinished = true;
    if (!keepCorpse) removeAfterDeath();
}

void GVUnit::removeAfterDeath() {
    const float t = fadeTime;
    if (t == 0.0f) {
        remove(true);
        return;
    }
    // Necromancers may raise the corpse in its last 4 seconds.
    if (t - 4.0f <= 0.0f) {
        raisable = true;
    } else {
        runAction(engine::Sequence::create(engine::DelayTime::create(t - 4.0f),
                                           engine::CallFunc::create([this] { raisable = true; }),
                                           nullptr));
    }
    runAction(engine::Sequence::create(engine::DelayTime::create(t), GVFadeOut::create(0.3f),
                                       engine::CallFunc::create([this] { remove(false); }),
                                       nullptr));
}

void GVUnit::addBloodDecal() {
    const Value& type = data["blood_decal_type"];
    if (type.getType() == Value::Type::NONE) return;
    ValueMap description = GameSettings::getInstance()->getDefinition("decal_blood", 1);
    description["subtype"] = Value(type.asString());
    description["layer"] = Value("decals");
    GVStage::createCommonObject(description, getPosition());
}

void GVUnit::spawnBloodEffect(ValueMap description) {
    description["subtype"] = Value(bloodType);
    description["subtype_default"] = Value("red");
    GVStage::createCommonObject(description, getHitPosition());
}

void GVUnit::payDeathRewards() {
    dropGoldChest();
    GVStage* scene = GVStage::current();
    if (scene != nullptr && scene->getLayerGUI() != nullptr) {
        const float factor = CardManager::getInstance()->getGoldAmountMultiplier();
        scene->addGold(engine::truncateSaturating<int>(static_cast<float>(gold) * factor), false);
    }
    hideShadowOnDeath();
}

void GVUnit::dropGoldChest() {
    if (gems <= 0) return;
    ValueMap description = GameSettings::getInstance()->getDefinition("gold_chest", level);
    description["gold"] = Value(std::to_string(gems));
    if (valueAt(description, "type").getType() == Value::Type::NONE) {
        description["type"] = Value("gold_chest");
    }
    GVStage::createCommonObject(description, getPosition());
}

void GVUnit::playDeathSound() {
    if (deathSound.empty()) return;
    GVGameSoundEngine* sound = GVGameSoundEngine::getInstanceIfCreated();
    if (sound == nullptr) return;
    if (delayDeathSound == 0.0f) {
        sound->playSound(deathSound);
        return;
    }
    engine::Node* on = getLinkedNode() ? getLinkedNode() : this;
    const std::string name = deathSound;
    on->runAction(engine::Sequence::create(
        engine::DelayTime::create(delayDeathSound), engine::CallFunc::create([name] {
            if (GVGameSoundEngine* s = GVGameSoundEngine::getInstanceIfCreated()) s->playSound(name);
        }),
        nullptr));
}

void GVUnit::respawn() {
    setVisible(true);
    showShadow();
    active = true;
    killerName.clear();
    deathStarted = false;
    deathAnnounced = false;
    dying = false;
    if (deathOnFloor) setHeight(data["y_position_adjust"].asFloat());
    setCanUseSkills(true);
    heal(maxHealth);
    setHealthBarVisible(true);
    if (unitShield != nullptr) unitShield->refillShield();
    waitingForRespawn = false;
    runIdleAnimation();
    raisable = false;
    if (walkType != WalkPath) moveToRally(true, false, getHomePoint());
    GVStage* scene = GVStage::current();
    GVLayerEntities* layer = scene ? scene->getLayerEntities() : nullptr;
    if (layer != nullptr && layer->getHero() == this) postCustom("gv_hero_respawn", this);
}

void GVUnit::stopLoopSound() {
    if (loopSoundHandle < 0) return;
    if (GVGameSoundEngine* sound = GVGameSoundEngine::getInstanceIfCreated()) sound->stopSound(loopSoundHandle);
    loopSoundHandle = -1;
}

void GVUnit::deactivate(bool forget) {
    suspended = true;
    active = false;
    if (forget) {
        if (GVStage* scene = GVStage::current()) scene->forgetObject(this);
    }
    cancelAllSkills(true);
    releaseBlock();
    runWalkAnimation();
    setHealthBarVisible(false);
    hideModifierEffects();
}

void GVUnit::cleanup() {
    GVGameObject::cleanup();
    // Taken out of the tree by whatever code: the stage lets go of it too.
    if (GVStage* scene = GVStage::current()) scene->removeGameObject(this);
}

void GVUnit::activate() {
    suspended = false;
    active = true;
    // A bar that faded out at full health stays transparent.
    setHealthBarVisible(true);
    showModifierEffects();
    if (isMoving() || resumeWalking()) return;
    runIdleAnimation();
    if (GVUnit* other = partner.get(); other != nullptr && engaged) {
        mirrorToward(other->getPositionX());
    }
}

void GVUnit::remove(bool deferred) {
    // Skills mark a unit removed (out of play) before they remove it, so the
    // mark does not tell whether the removal has run.
    if (removalStarted) {
        // A body waiting to be taken away may be taken at once.
        if (!deferred && isPendingRemoval()) {
            stopActionByTag(kPendingRemovalTag);
            finishRemoval();
        }
        return;
    }
    removalStarted = true;
    // Held: the scene's and the layer's lists may hold the last references.
    retain();
    removeFromGame();
    // A shadow left on the ground by a lift goes with its unit.
    if (shadowSprite != nullptr && shadowSprite->getParent() != nullptr &&
        shadowSprite->getParent() != this) {
        shadowSprite->removeFromParentAndCleanup(true);
    }
    hideOffscreenAlert();
    setRemoved(true);
    active = false;
    stopWalking();
    cancelAllSkills(false);
    clearQueuedSkills();
    setShieldSkill(nullptr);
    recentlyDamagedSkill = nullptr;
    spikedArmorSkill = nullptr;
    idleFlipSkill = nullptr;
    movementSkill = nullptr;
    returnToPathSkill = nullptr;
    releasePetSkills();
    damageListeners.clear();
    activeSkill = nullptr;
    attackSkill = nullptr;
    skills.removeAll();
    removeAllModifiers();
    rallyMode = false;
    hideRallyLine();
    stopLoopSound();
    if (squad != nullptr) {
        // The squad may go with its last soldier; it is held until then.
        GVSquad* left = squad;
        left->retain();
        setSquad(nullptr);
        left->removeUnit(this);
        left->release();
    }
    removeSelectorFromParent();
    releaseFocusMarker();
    removeDecorations();
    removeAttachedObjects(this);
    if (!deferred) {
        finishRemoval();
    } else {
        setVisible(false);
        raisable = true;
        engine::Action* later = engine::Sequence::create(
            engine::DelayTime::create(1.0f), engine::CallFunc::create([this] { finishRemoval(); }),
            nullptr);
        later->setTag(kPendingRemovalTag);
        runAction(later);
    }
    release();
}

bool GVUnit::isPendingRemoval() const {
    // The take-away is pending for as long as its timer runs.
    return const_cast<GVUnit*>(this)->getActionByTag(kPendingRemovalTag) != nullptr;
}

void GVUnit::finishRemoval() {
    retain();
    GVStage* scene = GVStage::current();
    GVLayerEntities* layer = scene ? scene->getLayerEntities() : nullptr;
    if (scene != nullptr) scene->forgetObject(this);
    if (layer != nullptr) {
        layer->removeEnemy(this);
        layer->removeUnit(this);
    } else {
        removeFromParentAndCleanup(true);
    }
    if (scene != nullptr) scene->removeGameObject(this);
    release();
}

void GVUnit::forgetObject(GVGameObject* object) {
    GVGameObject::forgetObject(object);
    if (partner.is(object)) partner.reset();
}

void GVUnit::inheritDeath() {
    // The new body lies dead where the old one fell: hidden, without its
    // bar or its skills, until its respawn skill brings it back.
    setHealth(0);
    setHealthBarVisible(false);
    setCanUseSkills(false);
    setVisible(false);
    deathStarted = true;
    deathAnnounced = true;
    // A death still playing on the old body would never finish on this one,
    // which has no death of its own to play: it counts as played out.
    deathAnimationFinished = true;
    if (auto* respawner = dynamic_cast<GVRespawner*>(respawnSkill)) respawner->onDeathFinished();
}

GVUnit* GVUnit::transformInto(const std::string& type, GVOwnerTower* ownerTower, bool runSpawnSkill,
                              bool keepGold) {
    removeAllModifiers();
    GVUnit* next = GVUnitFactory::getInstance()->createUnit(type, ownerTower, armyType, 0,
                                                            walkDirection, 1, getPosition());
    if (next == nullptr) return nullptr;
    next->active = active;
    next->deathAnimationFinished = deathAnimationFinished;
    next->destination = destination;
    next->setFlippedX(isFlippedX());
    next->setHomePoint(getHomePoint());
    next->partner = partner;
    next->sideSlot = sideSlot;
    next->engaged = engaged;
    next->blockHeldInPlace = blockHeldInPlace;
    next->fighting = fighting;
    if (isMoving()) next->walkToPoint(destination);
    // The melee partner now fights the new unit.
    if (GVUnit* other = partner.get(); other != nullptr && !other->isDead() &&
                                       other->getPartner() == this) {
        other->setPartner(next);
    }
    // A body with a respawn skill takes the death over and comes back in its
    // time; any other lives on (a dead body without one would lie hidden and
    // never leave the army's lists).
    if (!invulnerable && health < 1 && next->getRespawnSkill() != nullptr) next->inheritDeath();
    if (walkType == WalkPath) next->setPathPosition(getPathPosition(false, 0));
    next->walkType = walkType;
    // The melee it took over may already be over (the partner died with the
    // old body, or holds another blocker now).
    next->checkBlockPartner();
    if (keepGold) next->gold = gold;
    next->gems = gems;
    auto* entrance = dynamic_cast<GVUnitEntrance*>(next->getSkillBase("spawn"));
    if (entrance != nullptr && runSpawnSkill && !next->waitingForRespawn) {
        entrance->startEntrance();
    } else if (spawning) {
        next->active = true;
    }
    // The new body may stand off the path; it walks back onto it.
    if (GVSkillBase* walkBack = next->returnToPathSkill) next->startOrQueueSkill(walkBack);
    return next;
}
