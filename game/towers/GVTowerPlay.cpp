// The tower in play: its fixed step, taps and ability, and what other code
// asks of it (skills, ranges, level records, menu data).

#include <algorithm>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/Touch.h"
#include "game/core/GVGameplayActions.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/meta/GameTutorial.h"
#include "game/meta/GameTutorialTowerSkill.h"
#include "game/modifiers/GVModifier.h"
#include "game/modifiers/ModifierSilenceFinalBoss.h"
#include "game/settings/GameSettings.h"
#include "game/skillcore/GVSkill.h"
#include "game/sound/GVGameSoundEngine.h"
#include "game/towers/GVSkillTowerBaseAbility.h"
#include "game/towers/GVTower.h"
#include "game/towers/RelocationChargeBar.h"

#include "game/towers/GVTowerRecord.h"
#include "game/towers/GVTowerUnit.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using tower_record::get;
using tower_record::has;
using tower_record::mapAt;

namespace {

// update gives the tower kReadyTouchPriority when its ability becomes ready; the tap that tries
// the ability sets kTouchPriority again in handleTap.
constexpr int kTouchPriority = 10;
constexpr int kReadyTouchPriority = 3;

// Sounds go to the shared sound engine only once start-up has made it, so
// headless runs bring no audio device up.
void playSound(const std::string& name) {
    if (GVGameSoundEngine* sound = GVGameSoundEngine::getInstanceIfCreated())
        sound->playSound(name);
}

bool isHolderName(const std::string& name) {
    return name == "holder";
}

// A null stage counts as no tutorial, so callers may pass GVStage::current() unchecked.
// GameTutorial is asked only on a tutorial stage.
bool levelTutorialRuns(GVStage* scene) {
    return scene != nullptr && scene->isTutorial() && GameTutorial::getInstance()->isActive();
}

}  // namespace

// Each early return freezes all that follows it. While the tower is relocating, or stands on a
// holder whose carried units may not act, its skills, ability cooldown and modifiers all stand
// still. updateHold can end the step too, but it runs after setDeltaTime and so already sees the
// new delta.
void GVTower::update(float dt) {
    if (relocating) return;
    if (GVGameObject* holderObject = getHolder();
        holderObject && !holderObject->canCarriedUnitsAct()) {
        return;
    }
    setDeltaTime(dt);
    if (updateHold(dt)) return;
    updateSkills();

    const bool build = isBuildPhase();
    // The lessons hold the abilities' cooldowns unless they let them run.
    const bool heldByLessons = levelTutorialRuns(GVStage::current()) &&
                               !GameTutorial::getInstance()->isCooldownEnabled();
    // The cooldown runs on below zero, and readiness is tested with <= 0. With 0.02 left and a dt
    // of 0.05 it becomes -0.03 and the ability is ready in this same step.
    if (!build && !heldByLessons && !isSilenced()) abilityCooldown -= dt;

    // The arrow's visibility doubles as the mark that readiness has been announced, so the sound
    // and onAbilityReady come once and not on every step. Hiding the arrow clears that mark: a
    // ready tower that is silenced announces itself again when the silence ends.
    if (build || abilityArrow == nullptr || isSilenced()) {
        if (abilityArrow) abilityArrow->setVisible(false);
    } else if (abilityCooldown <= 0.0f && !abilityArrow->isVisible()) {
        abilityArrow->setVisible(true);
        setTouchPriority(kReadyTouchPriority);
        playSound("vl_sfx_towercooldown");
        if (ability) ability->onAbilityReady();
    }
    if (!isRemoved()) updateModifiers();
}

void GVTower::onBuildFinished() {
    // usePower refuses taps while this flag is false, so setting it is what opens a newly built
    // tower to them.
    actionsEnabled = true;
    runIdleAnimation();
    createShooters();
    createSoldiers();
    createDecos();
    createAttachedUnits();
    playBuildSounds();
}

void GVTower::runIdleAnimation() {
    if (animationKind == KindSprite) return;
    // Stops every action on the tower's own node, not just the old animation. A delayed taunt
    // queued by playAbilityTaunt is such an action and is dropped if it is still waiting.
    stopAllActions();
    if (engine::Action* idle = createAnimateAction("idle")) {
        // The cast is unchecked: whatever createAnimateAction returns for "idle" has to be an
        // interval action.
        runAction(engine::RepeatForever::create(static_cast<engine::ActionInterval*>(idle)));
    }
}

void GVTower::playBuildSounds() {
    if (has(data, "build_taunt")) playSound(data["build_taunt"].asString());
    if (has(data, "build_fx")) playSound(data["build_fx"].asString());
}

// While the tower-skill lesson is active, the one tower it waits for can pass; the other towers
// are refused whatever their own state.
bool GVTower::canBeTapped() {
    GameTutorialTowerSkill* skillLesson = GameTutorialTowerSkill::getInstance();
    if (skillLesson->isActive() && !skillLesson->isWaitingForTower(this)) return false;
    if (isHolderName(getName())) return false;
    return canBeSelected;
}

bool GVTower::isSelectable() const {
    // canBeTapped is not declared const, though it assigns no member of the tower. The cast lets
    // const callers share its rules.
    return const_cast<GVTower*>(this)->canBeTapped();
}

void GVTower::click() {
    onTapped();
}

ModifierSilenceFinalBoss* GVTower::getFinalBossSilence() const {
    // Null both when there is no silencer and when the silencer is of another type. usePower then
    // falls back to asking the modifiers.
    return dynamic_cast<ModifierSilenceFinalBoss*>(touchSilencer.get());
}

void GVTower::setFinalBossSilence(ModifierSilenceFinalBoss* modifier) {
    setTouchSilencer(modifier);
}

bool GVTower::usePower() {
    if (ModifierSilenceFinalBoss* silence = getFinalBossSilence()) return silence->onTowerTouch();
    // Every modifier hears of the touch; the tower is selected only while it
    // can act and none of them refused.
    const bool allowed = modifiersAllowSelection();
    // The modifiers are asked in the statement above, not inside this expression: there a false
    // actionsEnabled would short-circuit the call and they would miss the touch.
    return actionsEnabled && allowed;
}

void GVTower::onTapped() {
    GameTutorialTowerSkill* skillLesson = GameTutorialTowerSkill::getInstance();
    // Cleared first, so a flag left by an earlier touch cannot make this tap count as the
    // lesson's.
    lessonTap = false;
    // The answer is taken before OnTouchTower and kept in lessonTap, so handleTap does not depend
    // on the state the lesson is in after that call.
    if (skillLesson->isActive() && skillLesson->isWaitingForTower(this)) {
        skillLesson->OnTouchTower();
        lessonTap = true;
    }
    // The final boss's closing effect takes the tap and nothing else happens.
    if (touchSilencer) {
        usePower();
        return;
    }
    handleTap();
}

namespace {

// While the level tutorial runs, a tap opens the tower menu only at the
// lesson's wave call: before that a sale could take away a tower a lesson
// points at.
bool menuAllowedByTutorial(GVStage* scene) {
    return !levelTutorialRuns(scene) || GameTutorial::getInstance()->isWaitingWaveCall();
}

}  // namespace

// Decides what a tap means, in this order: the lesson's tap opens the menu; a running cooldown
// shows the ranges and goes on to selection; a ready ability outside the build phase is tried and
// ends the tap; what is left is plain selection.
void GVTower::handleTap() {
    // The modifiers hear of every tap, also on a tower that cannot act now.
    const bool forLesson = lessonTap;
    lessonTap = false;
    // usePower comes before canBeTouched because it also tells the modifiers of the tap. The other
    // way round, a tower that cannot be touched would keep the tap from them.
    if (!canBeSelected || !tapReady || !usePower() || !canBeTouched()) return;
    GVStage* scene = GVStage::current();
    if (forLesson) {
        // The tap the tower-skill lesson waited for opens the menu it points
        // at next, also during a wave: else the lesson would wait for ever
        // while it keeps every other tower from taps.
        if (scene) scene->setSelectedObject(this);
        showTowerMenu();
        return;
    }
    // Must be read before the selection is cleared below, or a second tap on the same tower could
    // not be told from a first one.
    GVGameObject* previouslySelected = scene ? scene->getSelectedObject() : nullptr;
    GVGameplayActions::getInstance()->cancelAction(true);
    if (scene) scene->setSelectedObject(nullptr);
    const bool build = isBuildPhase();

    if (abilityCooldown > 0.0f) {
        showAttackRanges();
    } else if (!build && !isSilenced()) {
        bool started = false;
        if (ability) {
            if (levelTutorialRuns(scene)) GameTutorial::getInstance()->onAbilityUsed();
            started = ability->startAbility();
        }
        // The cooldown restarts only if the ability really started. After a refusal it stays at or
        // below zero and the arrow stays up, so the player can tap again at once.
        if (started && has(data, "power")) {
            getEventDispatcher()->dispatchCustomEvent("vl_event_tower_power_used", this);
            abilityCooldown = getScaledAbilityCooldown();
            playAbilityTaunt();
            if (abilityArrow) abilityArrow->setVisible(false);
        }
        // Reached whether or not the ability started: a tap on a ready tower does not also select
        // it.
        if (scene) scene->closeInGameMenus();
        setTouchPriority(kTouchPriority);
        return;
    }

    if (!isHolderName(getName())) {
        if (scene) scene->closeInGameMenus();
        // A second tap in the build phase works as a toggle. The selection was cleared above and
        // the menus have just been closed, so returning here leaves the tower unselected.
        if (previouslySelected == this && build) return;
        if (previouslySelected != this) {
            // During a wave the tower is selected and shows its ranges, but its menu stays closed.
            if (build && menuAllowedByTutorial(scene)) showTowerMenu();
            if (scene) scene->setSelectedObject(this);
            showAttackRanges();
        }
    }
    showRallyCircle();
}

void GVTower::showRallyCircle() {
    if (has(data, "weapons")) return;
    GVStage* scene = GVStage::current();
    // The radius is the largest range among all skills of the tower and its units, not that of the
    // "rally" skill alone; that skill only decides whether the circle is drawn.
    const int range = getMaxSkillRange();
    GVSkill* attack = getAttackSkill();
    if (scene != nullptr && range != 0 && attack != nullptr && attack->getKey() == "rally") {
        scene->showRallyRange(range, getRangeCenter());
    }
}

void GVTower::showTowerMenu() {
    GVStage* scene = GVStage::current();
    if (scene == nullptr) return;
    const Vec2 at = getPosition() + quickMenuOffset;
    scene->showTowerMenu(this, at.x, at.y);
}

void GVTower::upgradeSkill(const std::string& skillId) {
    levelUpSkill(skillId);
}

void GVTower::showAttackRanges() {
    GVStage* scene = GVStage::current();
    if (scene == nullptr) return;
    // A tower that does not shoot itself (barracks, a crew) reaches as far
    // as the first of its units does.
    ValueMap stats;
    if (GVSkill* attack = getLiveAttackSkill()) {
        stats = attack->getStatsInfo();
    } else {
        const GVRetainedList<GVGameObject> carried = getAttachedUnits();
        if (!carried.empty()) {
            if (GVSkill* attack = carried.front()->getAttackSkill()) stats = attack->getStatsInfo();
        }
    }
    const int range = get(stats, "range").asInt();
    if (range <= 0) return;
    scene->drawRangeCircles(range, get(stats, "range_min").asInt(), rangeCenter);
}

void GVTower::playAbilityTaunt() {
    const ValueMap& power = mapAt(data, "power");
    if (!has(power, "ability_taunt")) return;
    const std::string taunt = get(power, "ability_taunt").asString();
    if (has(power, "ability_taunt_delay")) {
        // The name is captured by value because the callback runs after this method has returned.
        runAction(engine::Sequence::create(
            engine::DelayTime::create(get(power, "ability_taunt_delay").asFloat()),
            engine::CallFunc::create([taunt] { playSound(taunt); }), nullptr));
    } else {
        playSound(taunt);
    }
}

// Counts every skill, also those that do not attack. With own ranges of 0 and 120 and a carried
// unit's skill of 200 the result is 200; with no skills it is 0, which showRallyCircle takes as
// nothing to draw.
int GVTower::getMaxSkillRange() const {
    int range = 0;
    for (GVSkillBase* skill : skills) range = std::max(range, skill->asSkill()->getRange());
    const GVRetainedList<GVGameObject> carried = getAttachedUnits();
    for (GVGameObject* unit : carried) {
        const GVRetainedList<GVSkill> own = unit->getSkills();
        for (GVSkill* skill : own) {
            range = std::max(range, skill->getRange());
        }
    }
    return range;
}

// Returning false leaves the touch unclaimed, and the moved, ended and cancelled handlers are then
// not called for it. The checks that only refuse come first, so the silencer and the lesson hear
// only of touches that hit this tower.
bool GVTower::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    lessonTap = false;
    if (!canBeSelected) return false;
    GameTutorialTowerSkill* skillLesson = GameTutorialTowerSkill::getInstance();
    if (skillLesson->isActive() && !skillLesson->isWaitingForTower(this)) return false;
    if (moving || isHolderName(getName())) return false;
    if (!hitTest(touch, event, false, false, 0, false)) return false;
    // The silencer gets the touch here, and the touch is not claimed, so no tap follows when the
    // finger lifts.
    if (touchSilencer) {
        usePower();
        return false;
    }
    GVStage* scene = GVStage::current();
    if (GVLayerEntities* layer = scene ? scene->getLayerEntities() : nullptr) {
        // One hold at a time: a second finger is refused while any tower of the layer, this one
        // included, is being held.
        for (GVTower* tower : layer->getTowers()) {
            if (tower->holding) return false;
        }
    }
    // A hold is armed only in the build phase. During a wave the touch is still claimed, but just
    // as a tap.
    holding = isBuildPhase();
    holdTime = 0.0f;
    relocating = false;
    relocationTarget = touch->getLocationInView();
    if (skillLesson->isActive() && skillLesson->isWaitingForTower(this)) {
        skillLesson->OnTouchTower();
        lessonTap = true;
    }
    panWhileTouching = false;
    return true;
}

// Ends a touch in one of three ways: a relocation is finished, it is undone, or the touch becomes
// a tap. The hold state is reset before any return, since onTouchBegan refuses new touches while a
// tower is marked as held.
void GVTower::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    tapReady = true;
    holdTime = 0.0f;
    holding = false;
    if (chargeBar) chargeBar->hide(false);
    GVStage* scene = GVStage::current();
    if (relocationGhost != nullptr) {
        GVGameplayActions::getInstance()->setDragging(false);
        dropRelocationGhost();
        if (scene) {
            scene->hideRangeCircles();
            scene->clearShowAffectedModifiers();
        }
        // Has to be true again before handleTap below, because usePower refuses a tower whose
        // actions are disabled.
        actionsEnabled = true;
    }
    if (relocating) {
        // Cleared before the relocation is finished, as update returns at once while it is set.
        relocating = false;
        // Vec2::ZERO stands for no valid spot; dragRelocationGhost stores it when the ghost is
        // over ground where the tower cannot stand.
        if (relocationTarget != Vec2::ZERO) {
            finishRelocation();
            return;
        }
        restoreInPlace();
    }
    relocating = false;
    // The touch moved the map, so lifting the finger is not a tap.
    if (panWhileTouching) return;
    // A tap on the tower is the tower's: the map under it does not also
    // take it as a tap on empty ground, which would close the menu the tap
    // opens.
    if (hitTest(touch, event, true, true, 0, false)) handleTap();
    lessonTap = false;
}

void GVTower::onTouchCancelled(engine::Touch* touch, engine::Event* event) {
    // A cancelled touch takes the same path, so the hold, charge bar and ghost are cleaned up as
    // after a normal end.
    onTouchEnded(touch, event);
}


void GVTower::pause() {
    GVGameObject::pause();
    deselect();
    canBeSelected = false;
}

void GVTower::resume() {
    GVGameObject::resume();
    // Set to true whatever it was before pause; the earlier value is not kept.
    canBeSelected = true;
}

void GVTower::onTick() {
    runIdleAnimation();
    // Passes the turn to the next shooter: with three of them the index goes 0, 1, 2, 0. The >=
    // also brings back an index that a shortened list has left behind, and an empty list leaves it
    // untouched.
    if (!shooters.empty()) {
        currentShooter =
            currentShooter + 1 >= static_cast<int>(shooters.size()) ? 0 : currentShooter + 1;
    }
    if (idleShootersSkill) idleShootersSkill->resetCooldown();
}

int GVTower::getAttackRange() const {
    GVSkill* skill = getAttackSkill();
    if (skill == nullptr) return 0;
    // With this key the reach belongs to a carried unit: the first one whose name equals
    // "unit_key" gives its attack range. The result is 0 if no unit matches.
    if (get(skill->getData(), "key").asString() != "range_on_unit") return skill->getRange();
    const std::string unitKey = get(skill->getData(), "unit_key").asString();
    const GVRetainedList<GVGameObject> carried = getAttachedUnits();
    int range = 0;
    bool found = false;
    for (GVGameObject* unit : carried) {
        // Only the first match counts. If it has no attack skill the range stays 0, and a later
        // unit of the same name is not tried.
        if (!found && unit->getName() == unitKey) {
            found = true;
            if (GVSkill* attack = unit->getAttackSkill()) range = attack->getRange();
        }
    }
    return range;
}

// The tower's own skills are searched before those of its units, so its skill hides a unit's skill
// with the same id.
GVSkillBase* GVTower::getSkillBase(const std::string& id) const {
    for (GVSkillBase* skill : skills) {
        if (skill->getId() == id) return skill;
    }
    for (GVGameObject* unit : attachedUnits) {
        if (GVSkillBase* skill = unit->getSkillBase(id)) return skill;
    }
    return nullptr;
}

ValueMap GVTower::getLevelInfo(const std::string& skillId) {
    GVSkill* skill = getSkill(skillId);
    if (skill == nullptr) return {};
    return ValueMap{
        {"cost", Value(skill->getUpgradeCost())},
        {"max_level", Value(skill->getMaxLevel())},
        {"current_level", Value(skill->getLevel())},
        {"init_level", Value(skill->getInitialLevel())},
        {"sound", Value(skill->getUpgradeSound())},
    };
}

// The meaning of name depends on key: a tower type for "upgrade_tower", a skill id for
// "upgrade_skill". The latter goes through the virtual getLevelInfo, so a subclass's answer is
// used. Other keys give an empty map.
ValueMap GVTower::getMenuData(const std::string& key, const std::string& name) {
    if (key == "upgrade_tower") {
        const ValueMap& type = mapAt(GameSettings::getInstance()->towersSettings, name.c_str());
        return ValueMap{{"cost", Value(get(type, "cost").asInt())}};
    }
    if (key == "upgrade_skill") return getLevelInfo(name);
    return {};
}

namespace {

// The tower, its body parts and children, and its terrain patch.
void tintTower(GVTower* tower, GVGameObject* patch, const engine::Color3B& color) {
    tower->setColor(color);
    // Goes two levels down, to children and their children; nodes nested deeper are not coloured
    // here.
    for (engine::Node* child : tower->getChildren()) {
        child->setColor(color);
        for (engine::Node* part : child->getChildren()) part->setColor(color);
    }
    if (patch) patch->setColor(color);
}

}  // namespace

void GVTower::disableTower() {
    disabled = true;
    tintTower(this, terrainPatch, engine::Color3B(0, 255, 0));
    for (GVGameObject* object : attachedUnits) {
        if (auto* unit = dynamic_cast<GVUnit*>(object)) unit->setHighlightTint();
    }
    // Its soldiers show the mark with it.
    for (GVUnit* unit : units) unit->setHighlightTint();
}

void GVTower::enableTower() {
    disabled = false;
    // White is the neutral tint, so a colour the tower had before disableTower does not come back.
    tintTower(this, terrainPatch, engine::Color3B::WHITE);
    for (GVGameObject* object : attachedUnits) {
        if (auto* unit = dynamic_cast<GVUnit*>(object)) unit->clearHighlightTint();
    }
    for (GVUnit* unit : units) unit->clearHighlightTint();
}
