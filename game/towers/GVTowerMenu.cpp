// What the player does to a standing tower through its menus: selling,
// replacing, moving it or its rally point, raising a skill, paying off a
// blocking effect; and the tower's removal from play.

#include <algorithm>
#include <cmath>

#include "engine/base/EventDispatcher.h"
#include "engine/base/Log.h"
#include "engine/base/SaturatingCast.h"
#include "game/core/GVCommonObjectMaker.h"
#include "game/core/GVGameplayActions.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/modifiers/GVModifier.h"
#include "game/settings/GameSettings.h"
#include "game/skillcore/GVSkill.h"
#include "game/sound/GVGameSoundEngine.h"
#include "game/towers/GVTower.h"
#include "game/towers/GVTowerRecord.h"
#include "game/towers/RelocationChargeBar.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using tower_record::get;
using tower_record::mapAt;

namespace {

// The replacement effect stands this far below the tower's range centre.
constexpr float kEffectDrop = 10.0f;

const ValueMap& defaultConfig() {
    return mapAt(GameSettings::getInstance()->towersSettings, "default_config");
}

void playSound(const std::string& name) {
    // Stays silent when the sound engine has not been created yet; it is not created for this.
    if (GVGameSoundEngine* sound = GVGameSoundEngine::getInstanceIfCreated())
        sound->playSound(name);
}

}  // namespace

// A sale in the wave the tower was built in returns the full price, later ones the "sell_return"
// share. With 100 spent, multiplier 1 and a share of 0.5, that is 100 and then 50. Without a stage
// it counts as the same wave.
int GVTower::getSellRefund() const {
    GVStage* scene = GVStage::current();
    const bool sameWave = scene == nullptr || builtWave == scene->getCurrentWaveNumber();
    const float factor = sameWave ? 1.0f : get(defaultConfig(), "sell_return").asFloat();
    const float multiplier = scene ? scene->getCostTowersMultiplier() : 1.0f;
    return engine::truncateSaturating<int>(factor * (multiplier * static_cast<float>(goldSpent)));
}

// Oil has no same-wave exception and no cost multiplier; the share applies from the start.
int GVTower::getSellOilRefund() const {
    return engine::truncateSaturating<int>(get(defaultConfig(), "sell_oil_return").asFloat() *
                            static_cast<float>(oilSpent));
}

void GVTower::performMenuAction(const std::string& type, const std::string& key, int price) {
    GVStage* scene = GVStage::current();
    // A quick-menu item with a price settles the gold itself, unless the
    // tower says it does not.
    const bool refunds = price == 0 || get(data, "dont_update_gold_on_quickmenu").asBool();
    // Paid before the tower is taken down below. `sellTower` passes a price of 0, so it takes this
    // path whenever there is a stage.
    if (refunds && type == "sell_tower" && scene != nullptr) {
        scene->addGold(getSellRefund(), false);
        scene->addOil(getSellOilRefund());
    }

    // Both actions take this tower down; an upgrade's successor is not built here. The effect goes
    // to the entities layer rather than onto the tower, so it does not vanish with it.
    if (type == "sell_tower" || type == "upgrade_tower") {
        const ValueMap effect = GameSettings::getInstance()->getDefinition("fx_" + type, 1);
        const Vec2 at = getTargetPosition();
        if (GVGameObject* object = makeCommonObject(effect, engine::Vec2(at.x, at.y - kEffectDrop),
                                                    nullptr, nullptr)) {
            if (scene) scene->addToEntitiesLayer(object, 0);
        }
        playSound("vl_sfx_recicleTower");
        if (scene) scene->setSelectedObject(nullptr);
        destroyTower();
    } else if (type == "move_rally") {
        int range = 0;
        // An empty key means the attack's range; a key that matches no skill leaves the range at
        // 0.
        if (key.empty()) {
            range = getAttackRange();
        } else if (GVSkill* skill = getSkill(key)) {
            range = skill->getRange();
        }
        if (scene) {
            scene->hideRangeCircles();
            scene->showRallyRange(range, getRangeCenter());
        }
        GVGameplayActions::getInstance()->startAction(GVGameplayActions::Rally, this,
                                                      ValueMap{{"range", Value(range)}});
    } else if (type == "move_tower") {
        if (scene) scene->hideRangeCircles();
        // The ghost follows the cursor; the pending action waits for the tap
        // that ends the move.
        beginRelocation();
        moving = true;
        GVGameplayActions::getInstance()->startAction(GVGameplayActions::TowerMove, this, {});
    } else if (type == "upgrade_skill") {
        if (scene) scene->clearShowAffectedModifiers();
        upgradeSkill(key);
    } else if (type == "unblock_pay") {
        // Here `key` is a modifier id. If the effect is already gone, nothing happens.
        if (GVModifier* modifier = getModifierById(key, true)) modifier->customRemove();
    }
}

void GVTower::sellTower() {
    getEventDispatcher()->dispatchCustomEvent("sell_tower", nullptr);
    // The event goes out while the tower still stands, and the stage is fetched before the call
    // that removes it. The "holder" key is not read on this path.
    GVStage* scene = GVStage::current();
    performMenuAction("sell_tower", "holder", 0);
    if (scene) scene->hideRangeCircles();
}

void GVTower::moveTower() {
    performMenuAction("move_tower", "", 0);
}

void GVTower::destroyTower() {
    // The scene and the layer drop their references below; the tower lives
    // on until the current frame is over.
    retain();
    autorelease();
    GVGameObject::removeFromGame();
    setRemoved(true);
    cancelAllSkills(true);
    // The tower holds its own reference to the patch, so it is released as well as detached, and
    // cleared so that it is not released twice. The charge bar is only detached here.
    if (terrainPatch) {
        if (terrainPatch->getParent()) terrainPatch->removeFromParentAndCleanup(true);
        terrainPatch->release();
        terrainPatch = nullptr;
    }
    removeUnits("");
    removeAllModifiers();
    setFocusMarker(nullptr);
    removeDecorations();
    if (chargeBar && chargeBar->getParent()) chargeBar->removeFromParentAndCleanup(true);
    // The tower's own parts are dealt with by now, so without a stage only the unregistering is
    // skipped.
    GVStage* scene = GVStage::current();
    if (scene == nullptr) return;
    scene->forgetObject(this);
    if (GVLayerEntities* layer = scene->getLayerEntities()) layer->removeTower(this);
}

void GVTower::levelUpSkill(const std::string& id) {
    GVGameObject::levelUpSkill(id);
    // Passed on to the units as well, after the tower's own skill has been raised.
    levelUpSkillOnUnits(id);
}

void GVTower::select() {
    selected = true;
}

void GVTower::deselect() {
    if (!units.empty()) {
        // A retained copy is walked, so a unit leaving `units` during the loop neither breaks it
        // nor is destroyed under it.
        const GVRetainedList<GVUnit> copy = getUnits();
        for (GVUnit* unit : copy) {
            unit->deselect();
        }
    }
    selected = false;
}

void GVTower::forgetObject(GVGameObject* object) {
    GVGameObject::forgetObject(object);
    // Only an object flagged as removed leaves the list; one still in play stays.
    if (units.empty() || object == nullptr || !object->isRemoved()) return;
    units.erase(dynamic_cast<const GVUnit*>(object));
}

void GVTower::cleanup() {
    GVStage* scene = GVStage::current();
    // The ground is freed at the tower's position before the base cleanup runs, and the stage
    // drops the tower last.
    if (occupiesGround && scene) scene->setTowerFootprint(getPosition(), false);
    GVGameObject::cleanup();
    if (scene) scene->removeGameObject(this);
}
