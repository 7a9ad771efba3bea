// Services the scene offers stage objects and the HUD: gold and oil, towers,
// the wave counter, the level's tuning values and the camera.
#include <cstdint>

#include "engine/base/SaturatingCast.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/gameplay/GVGameplayTutorialStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/hud/GVLayerGUI.h"
#include "game/meta/CardManager.h"
#include "game/meta/GameTutorialTowerSkill.h"
#include "game/core/PanZoomLayer.h"
#include "game/save/GameSave.h"
#include "game/sound/GVGameSoundEngine.h"
#include "game/towers/GVTower.h"

using engine::Value;

// The scaled amount goes through float and is then cut to a whole number: 15 gold at a multiplier
// of 1.5 is 22.5, paid as 22. Without a HUD the amount is dropped, not kept for later.
void GVGameplayScene::addGold(int amount, bool applyMultiplier) {
    if (layerGUI == nullptr) return;
    layerGUI->addGold(applyMultiplier ? engine::truncateSaturating<int>(static_cast<float>(amount) * goldMultiplier)
                                      : amount);
}

void GVGameplayScene::addOil(int amount) {
    if (layerGUI == nullptr) return;
    layerGUI->addOil(amount);
}

// The HUD holds the balance, so 0 means either no gold or no HUD yet.
int GVGameplayScene::getGold() const {
    return layerGUI != nullptr ? layerGUI->getGold() : 0;
}

int GVGameplayScene::getOil() const {
    return layerGUI != nullptr ? layerGUI->getOil() : 0;
}

void GVGameplayScene::addGoldIncome() {
    // Passing false keeps goldMultiplier out of regular income.
    if (layerEntities) addGold(layerEntities->getGoldAmount(), false);
}

void GVGameplayScene::addOilIncome() {
    if (layerEntities) addOil(layerEntities->getOilAmount());
}

// --- Waves ---

int GVGameplayScene::getWaveCount() const {
    // startStage sets layerEntities back to null when a level fails to load, so the null checks in
    // these methods cover that case as well as the time before loading.
    return layerEntities != nullptr ? layerEntities->getWaveCount() : 0;
}

void GVGameplayScene::updateWaveCounter(int offset) {
    if (layerGUI == nullptr || layerEntities == nullptr) return;
    const int count = getWaveCount();
    int shown = layerEntities->getCurrentWaveNumber() + offset;
    // With 10 waves, wave 10 and offset 1 give 11, shown as "10/10"; wave 0 with offset 0 shows
    // "1/10". The lower bound is applied last and wins, so a level without waves reads "1/0".
    if (shown > count) shown = count;
    if (shown < 2) shown = 1;
    layerGUI->setWaveCounterText(std::to_string(shown) + "/" + std::to_string(count));
}

void GVGameplayScene::onWaveLaunched() {
    updateWaveCounter(0);
    if (layerEntities == nullptr) return;
    CardManager* cards = CardManager::getInstance();
    // Equality, not >=, makes the raise happen at one wave number and not again on later ones:
    // with 20 waves and an offset of 3 it comes at wave 17. startStage resets the multiplier for
    // the next stage.
    if (layerEntities->getCurrentWaveNumber() == getWaveCount() - cards->getGoldMultiplierWaveOffset()) {
        cards->applyGoldAmountMultiplier();
    }
}

// --- Towers ---

void GVGameplayScene::addTower(GVTower* tower) {
    if (tower == nullptr) return;
    // The entities layer keeps the one count the card limits read.
    if (layerEntities != nullptr) layerEntities->addTower(tower);
    onTowerBuilt(tower);
}

void GVGameplayScene::addTowerUncounted(GVTower* tower) {
    if (tower == nullptr) return;
    if (layerEntities != nullptr) layerEntities->addTowerUncounted(tower);
    // An uncounted tower can still start the skill lesson, just as a counted one can.
    onTowerBuilt(tower);
}

bool GVGameplayScene::hasAtLeastTowersNear(int army, int count,
                                           const std::function<bool(GVTower*)>& filter,
                                           bool shuffle, float x, float y) const {
    // Calling an empty std::function throws, so a missing filter is answered with false here.
    if (layerEntities == nullptr || !filter) return false;
    int accepted = 0;
    layerEntities->visitTowersNear(
        army, count,
        [&filter, &accepted](GVTower* tower) {
            // The result tells the visit whether the tower was accepted, while the captured
            // counter keeps the total for the final test. Both captures are references to this
            // call's data, so the lambda must not be kept after the visit.
            if (!filter(tower)) return false;
            ++accepted;
            return true;
        },
        shuffle, x, y);
    // A count of zero or less yields false, although accepted >= count would hold for it.
    return count > 0 && accepted >= count;
}

void GVGameplayScene::onTowerBuilt(GVTower* tower) {
    if (tower == nullptr) return;
    // The first tower offering a skill teaches it, with oil enough to try it.
    int oilPrice = 0;
    GameTutorialTowerSkill* lesson = GameTutorialTowerSkill::getInstance();
    // A running lesson ends the test early, so a second tower neither replaces its tower nor adds
    // oil. Otherwise qualifies also supplies oilPrice, used below.
    if (lesson->isActive() ||
        !GameTutorialTowerSkill::qualifies(tower->getCardUnlocks(), tutorial, oilPrice)) {
        return;
    }
    // Only the shortfall is paid: a price of 30 with 12 oil in hand adds 18, and 40 in hand adds
    // nothing.
    if (getOil() < oilPrice) addOil(oilPrice - getOil());
    // The stage that startStage made for the main tutorial is reused if there is one. The scene
    // owns it and the lesson gets a raw pointer, so it must not be replaced while the lesson runs.
    if (!tutorialStage_) tutorialStage_ = std::make_unique<GVGameplayTutorialStage>(this);
    tutorialStage_->setSkillTower(tower);
    lesson->start(tutorialStage_.get());
}

// --- Level values ---

float GVGameplayScene::getEnemyDamageMultiplier() const {
    // A value set on the scene wins over the level's. The test is for presence, so a set 0 counts
    // too; 1.0 leaves damage unchanged when neither exists.
    if (enemyDamageMultiplier_) return *enemyDamageMultiplier_;
    return layerEntities ? layerEntities->getEnemyDamageMultiplier() : 1.0f;
}

float GVGameplayScene::getAlliesSpeedMultiplier() const {
    if (alliesSpeedMultiplier_) return *alliesSpeedMultiplier_;
    return layerEntities ? layerEntities->getAlliesSpeedMultiplier() : 1.0f;
}

float GVGameplayScene::getTowerRangeMultiplier() const {
    if (towerRangeMultiplier_) return *towerRangeMultiplier_;
    return layerEntities ? layerEntities->getTowerRangeMultiplier() : 1.0f;
}

engine::ValueVector GVGameplayScene::getModifiersOnInit() const {
    return layerEntities ? layerEntities->getModifiersOnInit() : engine::ValueVector{};
}

float GVGameplayScene::getEnemiesSpeedMultiplier() const {
    if (enemiesSpeedMultiplier_) return *enemiesSpeedMultiplier_;
    return layerEntities ? layerEntities->getEnemiesSpeedMultiplier() : 1.0f;
}

float GVGameplayScene::getEnemyHealthMultiplier() const {
    if (levelEnemyHealthMultiplier_) return *levelEnemyHealthMultiplier_;
    return layerEntities ? layerEntities->getEnemyHealthMultiplier() : 1.0f;
}

float GVGameplayScene::getGoldCooldown() const {
    return layerEntities ? layerEntities->getGoldCooldown() : 0.0f;
}

float GVGameplayScene::getOilCooldown() const {
    return layerEntities ? layerEntities->getOilCooldown() : 0.0f;
}

// --- Camera and music ---

void GVGameplayScene::moveCamera(float x, float y, float duration) {
    if (panZoomLayer) panZoomLayer->moveToPosition(x, y, duration);
}

void GVGameplayScene::panTo(float dx, float dy, float duration) {
    if (panZoomLayer) panZoomLayer->moveByOffset(dx, dy, duration);
}

// Without a camera the result is the same as for a camera at the origin.
engine::Vec2 GVGameplayScene::getCameraPosition() const {
    return panZoomLayer ? panZoomLayer->getPosition() : engine::Vec2::ZERO;
}

void GVGameplayScene::zoomCameraTo(bool stopFirst, float scale, float duration) {
    if (panZoomLayer) panZoomLayer->zoomTo(stopFirst, scale, duration);
}

void GVGameplayScene::stopPanZoom() {
    if (panZoomLayer == nullptr) return;
    // Stopped actions are ended, not paused, so resumePanZoom lifts the lock but does not finish a
    // camera move that was cut short.
    panZoomLayer->stopAllActions();
    panZoomLayer->lock();
}

void GVGameplayScene::resumePanZoom() {
    if (panZoomLayer) panZoomLayer->unlock();
}

// --- Tower grid ---

engine::Vec2 GVGameplayScene::findTowerPosition(const engine::Vec2& point) const {
    return layerEntities ? layerEntities->getTowerGridPlacement(point) : engine::Vec2::ZERO;
}

void GVGameplayScene::setTowerFootprint(const engine::Vec2& point, bool occupy) {
    if (layerEntities) layerEntities->setTowerGridArea(point, occupy);
}


void GVGameplayScene::stopMusic() {
    // The level owns its music; before the level is made, only the sound
    // engine can be told.
    if (layerEntities) {
        layerEntities->stopMusic();
    } else if (GVGameSoundEngine* sound = GVGameSoundEngine::getInstanceIfCreated()) {
        // Only an existing sound engine is asked, so stopping the music never creates one.
        sound->stopMusic();
    }
}
