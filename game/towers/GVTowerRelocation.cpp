// Moving a standing tower between waves: the press-and-hold charge, the
// ghost that replaces the tower while it is carried, the rebuild at the
// new spot and the return to the old one.

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerMouse.h"
#include "engine/base/Log.h"
#include "game/core/GVCommonObjectMaker.h"
#include "game/core/GVGameplayActions.h"
#include "game/core/GVStage.h"
#include "game/level/GVHolderCache.h"
#include "game/level/GVLayerEntities.h"
#include "game/meta/CardManager.h"
#include "game/meta/GameTutorial.h"
#include "game/meta/GameTutorialTowerSkill.h"
#include "game/settings/GameSettings.h"
#include "game/skillcore/GVSkill.h"
#include "game/towers/GVTower.h"
#include "game/towers/GVTowerFactory.h"
#include "game/towers/GVTowerRecord.h"
#include "game/towers/RelocationChargeBar.h"
#include "game/towers/TowerGhost.h"
#include "game/uikit/GVExoSkeletonNode.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/focus/GVCursor.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using tower_record::has;
using tower_record::pointAt;

namespace {

constexpr const char* kRelocationTip = "tutorial_relocate_tower";
// The bar stands this far above the tower's centre.
const Vec2 kChargeBarLift(0.0f, 65.0f);

// Without a current stage there is no footprint map to update, so the call does nothing and
// callers need not check.
void setStageFootprint(const Vec2& point, bool occupy) {
    if (GVStage* scene = GVStage::current()) scene->setTowerFootprint(point, occupy);
}

}  // namespace

// The definition a relocated tower is rebuilt from: its type's entry in the
// tower settings; a type the settings do not list (one built from a record
// of its own) keeps the record it was built from.
static ValueMap typeDefinition(const GVTower* tower) {
    // Both the ghost in beginRelocation and the rebuild in finishRelocation start from this
    // lookup, so what the player carries and what gets built come from the same record. The result
    // is a copy that callers may keep after the settings or the tower are gone.
    const ValueMap& towers = GameSettings::getInstance()->towersSettings;
    const auto found = towers.find(tower->getName());
    if (found != towers.end() && found->second.getType() == Value::Type::MAP)
        return found->second.asValueMap();
    return tower->getOriginalData();
}

// The bar belongs to the stage's "gui" layer rather than to the tower, which is why the tower
// takes its own reference and updateHold has to convert its position. With no stage or no such
// layer the bar exists but has no parent.
void GVTower::createChargeBar() {
    chargeBar = RelocationChargeBar::create();
    if (chargeBar == nullptr) return;
    chargeBar->retain();
    GVStage* scene = GVStage::current();
    if (engine::Node* gui = scene ? scene->getStageLayer("gui") : nullptr) gui->addChild(chargeBar);
}

void GVTower::registerRelocationMouse() {
    relocationMouse = engine::EventListenerMouse::create();
    if (relocationMouse == nullptr) return;
    relocationMouse->retain();
    // The listener stays registered between moves, so the callback first checks that a tower move
    // is the current action and that this tower holds a ghost. Other towers with a listener of
    // their own drop out on the second test.
    relocationMouse->onMouseMove = [this](engine::EventMouse*) {
        if (GVGameplayActions::getInstance()->getType() != GVGameplayActions::TowerMove ||
            relocationGhost == nullptr) {
            return;
        }
        const Vec2 cursor = GVCursor::getInstance()->getPosition();
        // The cursor's y is turned over to count from the opposite edge of the window: with a
        // height of 720, a cursor y of 200 becomes 520.
        const float height = engine::Director::getInstance()->getWinSize().height;
        dragRelocationGhost(cursor.x, height - cursor.y);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(relocationMouse, this);
}

// A hold charges only once the stage has shown the relocation tip and neither tutorial is running;
// without a stage it does not charge at all.
bool GVTower::canChargeHold() {
    if (GameTutorial::getInstance()->isActive() || GameTutorialTowerSkill::getInstance()->isActive())
        return false;
    GVStage* scene = GVStage::current();
    return scene != nullptr && scene->wasTipSeen(kRelocationTip);
}

// Returns true only in the call where the charge completes and the tower is lifted. The time is
// added before the test of holding, and the bar is drawn before the completion test, so the last
// frame still updates it.
bool GVTower::updateHold(float dt) {
    const bool levelTutorial = GameTutorial::getInstance()->isActive();
    if (canChargeHold()) holdTime += dt;
    if (!holding) return false;
    // The wait of three frames keeps the bar from flashing on a short click. At a steady dt, a
    // hold counted from zero shows it on the fourth call, when holdTime is 4 * dt.
    if (!levelTutorial && (holdTime > 3.0f * dt || relocating) && chargeBar != nullptr) {
        const Vec2 centre(getContentSize().width / 2.0f, getContentSize().height / 2.0f);
        // The point goes through world space because the bar's parent is a GUI layer, not this
        // tower; a bar without a parent gets the world point itself.
        Vec2 at = convertToWorldSpace(centre + kChargeBarLift);
        if (chargeBar->getParent()) at = chargeBar->getParent()->convertToNodeSpace(at);
        chargeBar->setPosition(at);
        chargeBar->show();
        // A hold of 0.5 with a holdMoveTime of 2 gives a progress of 0.25. A holdMoveTime of zero
        // would divide by zero, so it counts as a full bar.
        chargeBar->setProgress(holdMoveTime > 0.0f ? holdTime / holdMoveTime : 1.0f);
    }
    if (holdTime <= holdMoveTime) return false;
    holdTime = 0.0f;
    relocating = true;
    if (GVStage* scene = GVStage::current()) {
        scene->cSetGuiState("idle");
        scene->closeInGameMenus();
    }
    beginRelocation();
    return true;
}

// Puts the standing tower out of action and creates the ghost that is carried in its place. The
// tower object itself stays alive but hidden, because finishRelocation still reads its levels,
// spending and card from it, and restoreInPlace can bring it back.
void GVTower::beginRelocation() {
    GVStage* scene = GVStage::current();
    setVisible(false);
    if (linkedNode && linkedNode->getParent()) linkedNode->setVisible(false);
    // The old spot is given up before the ghost appears, so the tower's own footprint does not
    // count as occupied while it is carried.
    setStageFootprint(getPosition(), false);
    if (scene) scene->closeTowerMenu();
    cancelAllSkills(true);
    removeAllModifiers();
    actionsEnabled = false;
    if (terrainPatch) {
        if (terrainPatch->getParent()) terrainPatch->removeFromParentAndCleanup(true);
        // The release gives back the tower's own reference, apart from the one the parent held;
        // the pointer is cleared so that nothing uses the patch afterwards.
        terrainPatch->release();
        terrainPatch = nullptr;
    }
    removeUnits("");

    ValueMap definition = typeDefinition(this);
    ghostOffset =
        has(definition, "position_offset") ? pointAt(definition, "position_offset") : Vec2::ZERO;
    // On entry relocationTarget holds the press in screen coordinates. It is converted to the
    // parent's space to find where the tower was gripped: a press at (310, 215) on a tower at
    // (300, 200) gives a grabOffset of (10, 15). It is then zeroed, since finishRelocation reads
    // the same field as the destination in the parent's space.
    Vec2 grab = engine::Director::getInstance()->convertToGL(relocationTarget);
    if (getParent()) grab = getParent()->convertToNodeSpace(grab);
    grabOffset = grab - getPosition();
    relocationTarget = Vec2::ZERO;

    GVSkill* attack = getAttackSkill();
    TowerGhost* ghost = TowerGhost::createForPlacement(definition, attack ? attack->getLevel() : 1);
    if (ghost == nullptr) {
        // Without a ghost there is nothing to carry: the tower stays.
        engine::log("Tower \"%s\": no relocation ghost", getName().c_str());
        relocating = false;
        actionsEnabled = true;
        restoreInPlace();
        return;
    }
    if (scene) scene->addToTopLayer(ghost, 0);
    ghost->setUpdatesSkills(true);
    // The range is centred on the holder point, which is the tower's position without its offset;
    // finishRelocation derives the new holder point the same way.
    ghost->setRangeCenter(getPosition() - getPositionOffset());
    ghost->setPosition(getPosition());
    // This reference belongs to relocationGhost and is given back in dropRelocationGhost.
    ghost->retain();
    relocationGhost = ghost;

    const ValueMap mainSkill = TowerGhost::findMainSkill(definition);
    // Only one range is chosen for display: a custom_range in the ghost's data takes precedence
    // over the range of the main skill.
    if (has(ghost->getData(), "custom_range")) {
        ghost->setCustomRangeDisabled(false);
    } else {
        ghost->showSkillRange(mainSkill, 1);
    }
    // The ghost wears the tower's skin: its body, its units' bodies and
    // its decorations draw the parts the tower's body draws.
    if (exoSkeleton != nullptr) {
        const std::set<std::string> parts = exoSkeleton->getMaskedParts();
        if (GVExoSkeletonNode* body = ghost->getExoSkeleton()) body->setMaskedParts(parts);
        if (has(definition, "units")) {
            const GVRetainedList<GVGameObject> carried = ghost->getAttachedUnits();
            for (GVGameObject* unit : carried) {
                if (GVExoSkeletonNode* body = unit->getExoSkeleton()) body->setMaskedParts(parts);
            }
        }
    }
    ghost->copyPartSetToDecos();
}

// Can be called with no ghost. The member is cleared before the node is detached, so code that
// runs during the removal, or a later mouse move, finds no ghost; the local pointer stays valid
// until the final release.
void GVTower::dropRelocationGhost() {
    if (relocationGhost == nullptr) return;
    TowerGhost* ghost = relocationGhost;
    relocationGhost = nullptr;
    if (ghost->getParent()) ghost->removeFromParentAndCleanup(false);
    ghost->release();
}

// Undoes the hiding and the footprint change of beginRelocation. The units were removed there, so
// the list is emptied before the squad and soldiers are created again; otherwise old entries would
// stand beside the new ones.
void GVTower::restoreInPlace() {
    setStageFootprint(getPosition(), true);
    units.clear();
    createSquad();
    createSoldiers();
    setVisible(true);
    if (linkedNode) linkedNode->setVisible(true);
}

// Builds a new tower at relocationTarget, copies over what the player has invested and destroys
// this one last. The old tower is the source of every copied value, so nothing may destroy it
// before the copying is done.
void GVTower::finishRelocation() {
    GVStage* scene = GVStage::current();
    GVLayerEntities* layer = scene ? scene->getLayerEntities() : nullptr;
    setStageFootprint(getPosition(), false);
    occupiesGround = false;
    // The factory places a tower by its holder point, so the offset is taken off: a target of
    // (400, 260) with an offset of (0, 10) gives (400, 250).
    const Vec2 holderPoint = relocationTarget - getPositionOffset();

    if (layer) {
        GVHolderCache* cache = GVHolderCache::create(holderPoint);
        layer->fillHolderCache(cache);
        layer->addHolderCache(cache);
    }
    GVTower* rebuilt = GVTowerFactory::getInstance()->createTower(
        getName(), typeDefinition(this), layer ? layer->getTerrainType() : 0, 1, holderPoint,
        Vec2::ZERO);
    if (rebuilt == nullptr) {
        // The tower stays where it stood, with everything paid for it.
        engine::log("Tower \"%s\": cannot be rebuilt at (%.0f, %.0f); it stays", getName().c_str(),
                    holderPoint.x, holderPoint.y);
        occupiesGround = true;
        relocationTarget = Vec2::ZERO;
        restoreInPlace();
        return;
    }
    const ValueMap effect = GameSettings::getInstance()->getDefinition("fx_upgrade_tower", 1);
    if (GVGameObject* object = makeCommonObject(effect, holderPoint, nullptr, nullptr)) {
        if (layer) layer->addChild(object, 0);
    }

    // Read afresh: the old tower kept only the typed entries, so its list
    // would lose the card's base skill.
    rebuilt->setCardUnlocks(CardManager::getInstance()->getCardSkillsData(cardKey, true));
    rebuilt->goldSpent = goldSpent;
    rebuilt->oilSpent = oilSpent;
    // The rebuilt tower takes its level from the old attack skill, or 1 when there is none. The
    // same level goes to its skills, its attached units and its own unit list.
    GVSkill* attack = getAttackSkill();
    const int level = attack ? attack->getLevel() : 1;
    rebuilt->setSkillsLevel(level);
    // The card key has to be set before the loop over skillLevels, because refreshCardUnlock uses
    // it to ask for the card's next offer.
    rebuilt->setCardKey(cardKey);
    const GVRetainedList<GVGameObject> carried = rebuilt->getAttachedUnits();
    for (GVGameObject* object : carried) {
        if (auto* unit = dynamic_cast<GVUnit*>(object)) unit->setLevel(level, level);
    }
    for (GVUnit* unit : rebuilt->units) unit->setLevel(level, level);
    // Only the recorded tier of each ability is switched on: a key recorded at 2 unlocks the
    // variant for level 2 and not the one for level 1, which matches how applySkillLevel replaces
    // the previous tier.
    for (const auto& [key, tierValue] : skillLevels) {
        const int tier = tierValue.asInt();
        const std::string id = CardManager::getUpgradedName(key, tier);
        GVSkill* skill = rebuilt->getSkill(id);
        if (skill == nullptr) {
            engine::log("Tower \"%s\": no skill \"%s\" for level %d of \"%s\"; skipped",
                        getName().c_str(), id.c_str(), tier, key.c_str());
            continue;
        }
        skill->applyUnlock();
        // The card's entry read afresh names the first tier.
        rebuilt->refreshCardUnlock(key, tier);
    }
    rebuilt->skillLevels = skillLevels;

    if (layer) {
        // The replacement enters the layer by the route that matches how this tower was counted.
        if (countedBuild) {
            layer->addTower(rebuilt);
        } else {
            layer->addTowerUncounted(rebuilt);
        }
    }
    rebuilt->focus();
    destroyTower();
}
