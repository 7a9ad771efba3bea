#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/base/Vector.h"
#include "game/core/GVStage.h"
#include "game/core/GVWeak.h"
#include "game/screens/frontend/GVScene.h"
#include "game/uikit/GVRetainedList.h"
#include "game/uikit/focus/GVFocusController.h"

namespace engine {
class ClippingNode;
class Size;
class LayerGradient;
class ParticleSystemQuad;
class Rect;
class EventListenerCustom;
class EventListenerMouse;
class Layer;
class Sprite;
class TMXTiledMap;
}  // namespace engine

class GVCommonObject;
class GVGameObject;
class GVModifier;
class GVTarget;
class GVUnit;
class GVTower;
class GVLayerBackground;
class GVLayerDecals;
class GVLayerEntities;
class GVLayerTop;
class GVLayerIngameGUI;
class GVLayerGUI;
class PanZoomLayer;
class GVPowerCard;
class GVFocus;
class GVGameplayTutorialStage;
class GVFocusGO;
struct gvDataPath;
struct Quest;

// The screen on which a stage is played. It owns the stage's object lists
// and runs the simulation: once per rendered frame a pre pass, then as many
// fixed steps of `FIXED_STEP` seconds as the frame time allows, then a late
// pass. Stage objects do not schedule themselves: they join the lists when
// they enter the scene graph and leave them when they exit.
//
// Every pass walks a retained copy of its list and skips objects that have
// left the scene, so hooks may add and remove objects while a pass runs.
class GVGameplayScene : public GVScene, public GVStage {
public:
    // An autoreleased scene with empty lists; the stage is set up by `init`
    // and `startStage`.
    static GVGameplayScene* create();
    // A scene for stage `stage` of `world`; the stage itself is built when
    // the scene has entered (`startStage`).
    static GVGameplayScene* createForStage(const std::string& world, int stage,
                                           const engine::ValueMap& challengeData,
                                           bool openDoor = false);

    // A new scene that plays `running`'s stage again: same world, stage and
    // challenge, no opening doors, the automatic player as it was. Null
    // when it cannot be made.
    static GVGameplayScene* createForRestart(const GVGameplayScene& running);
    engine::Scene* createRestart() const override;
    engine::Node* asNode() override { return this; }

    ~GVGameplayScene() override;

    // Keeps the stage to play: world, stage number and challenge; play runs.
    virtual bool init(const std::string& world, int stage, const engine::ValueMap& challengeData,
                      bool openDoor, bool restart);
    // The scene has entered: the stage is built (`startStage`).
    void onEnterTransitionDidFinish() override;
    // Leaving the screen disconnects the stage's services: whatever still
    // holds the scene (the focus stack does until the next screen) reaches
    // no units through them.
    void onExit() override;
    // Builds the world (tile map, layers, camera), loads the level into the
    // entities layer and starts the frame. A level that fails to load leaves
    // the scene without an entities layer and play stopped.
    void startStage();
    // Starts play of the loaded stage: the start dialogue first when the
    // level has one (play then starts when it ends), else the build banner,
    // the first wave's flags and the HUD.
    void startLevel();
    // Outside the in-game tutorial every card of the hand may be played.
    void enableAllPowerCards();
    // The sheet that holds input back while the boosters' show waits.
    static constexpr const char* kBoosterCoverName = "booster_cover";

    // Colour grading of the stage: the look-up textures of weather type
    // `weather` (0 to 8; any other value is normal daylight). A missing
    // image logs once and leaves that sprite null, and the stage ungraded.
    void applyColorGrading(int weather) override;
    // Every layer of the tile map draws through the background look-up.
    void applyColorGradingToMap();
    int getWeatherType() const { return weatherType; }

    bool isTutorial() const override { return tutorial; }
    void setTutorial(bool value) override { tutorial = value; }
    void unlockAllCards() override;
    void unlockCard(const std::string& cardId) override;
    int getSouls() const override { return souls; }
    void setSouls(int value) override { souls = value; }
    virtual engine::Node* getOptionsMenu() const { return optionsMenu; }
    virtual void setOptionsMenu(engine::Node* value) { optionsMenu = value; }
    engine::Node* getNotification() const override { return notification; }
    void setNotification(engine::Node* value) override { notification = value; }
    virtual engine::Node* getComic() const { return comic; }
    virtual void setComic(engine::Node* value) { comic = value; }
    virtual bool isGameOver() const { return gameOver; }
    virtual void setGameOver(bool value) { gameOver = value; }
    virtual bool isWinHeld() const { return winHeld; }
    void setWinHeld(bool value) override { winHeld = value; }
    bool isStageStarted() const override { return stageStarted; }
    virtual void setStageStarted(bool value) { stageStarted = value; }
    float getWaveEnemySpeedMultiplier() const override { return enemySpeedMultiplier; }
    void setEnemySpeedMultiplier(float value) override { enemySpeedMultiplier = value; }
    float getWaveEnemyHealthMultiplier() const override { return enemyHealthMultiplier; }
    void setEnemyHealthMultiplier(float value) override { enemyHealthMultiplier = value; }
    bool isPreWave() const override { return preWave; }
    virtual void setPreWave(bool value) { preWave = value; }
    virtual engine::ClippingNode* getDragLine() const { return dragLine; }
    virtual void setDragLine(engine::ClippingNode* value) { dragLine = value; }
    virtual float getGoldMultiplier() const { return goldMultiplier; }
    void setGoldMultiplier(float value) override { goldMultiplier = value; }
    float getAbilityCooldownMultiplier() const override { return abilityCooldownMultiplier; }
    void setAbilityCooldownMultiplier(float value) override { abilityCooldownMultiplier = value; }
    engine::ValueMap getChallengeData() const override { return challengeData; }
    virtual void setChallengeData(const engine::ValueMap& value) { challengeData = value; }
    std::string getChallengeMode() const override { return challengeMode; }
    void setChallengeMode(const std::string& value) override { challengeMode = value; }
    float getCostTowersMultiplier() const override { return costTowersMultiplier; }
    void setCostTowersMultiplier(float value) override { costTowersMultiplier = value; }
    float getTacticsCooldownMultiplier() const override { return tacticsCooldownMultiplier; }
    void setTacticsCooldownMultiplier(float value) override { tacticsCooldownMultiplier = value; }
    bool isBotMode() const override { return botMode; }
    bool isNearTowerPickEnabled() const override { return nearTowerPick; }
    void setBotMode(bool value) override { botMode = value; }
    int getDoubleTroubleCount() const override { return doubleTroubleCount; }
    void setDoubleTroubleCount(int value) override { doubleTroubleCount = value; }
    float getBoosterGoldMultiplier() const override { return boosterGoldMultiplier; }
    void setBoosterGoldMultiplier(float value) override { boosterGoldMultiplier = value; }
    virtual float getBoosterOilBonus() const { return boosterOilBonus; }
    void setBoosterOilBonus(float value) override { boosterOilBonus = value; }
    float getBoosterLivesMultiplier() const override { return boosterLivesMultiplier; }
    void setBoosterLivesMultiplier(float value) override { boosterLivesMultiplier = value; }
    virtual float getBoosterXpMultiplier() const { return boosterXpMultiplier; }
    virtual void setBoosterXpMultiplier(float value) { boosterXpMultiplier = value; }
    float getBoosterEnemyDamageMultiplier() const override { return boosterEnemyDamageMultiplier; }
    virtual void setBoosterEnemyDamageMultiplier(float value) {
        boosterEnemyDamageMultiplier = value;
    }
    bool hasStageBooster() const override { return stageBoosterActive; }
    void setStageBooster(bool value) override { stageBoosterActive = value; }
    bool isHarpoonersHint() const override { return harpoonersHint; }
    void setHarpoonersHint(bool value) override { harpoonersHint = value; }
    bool isDialogueShowing() const override { return dialogueShowing; }
    // Hands a quest that just completed to the HUD's quest banner.
    void showQuestCompleted(const Quest& quest);
    bool isTowerCardPlayed() const override { return towerCardPlayed; }
    void setTowerCardPlayed(bool value) override { towerCardPlayed = value; }
    virtual void setDialogueShowing(bool value) { dialogueShowing = value; }

    int getChestGoldPerWave() const { return chestGoldPerWave; }
    void setChestGoldPerWave(int value) override { chestGoldPerWave = value; }
    int getChestsPerWave() const override { return chestsPerWave; }
    void setChestsPerWave(int value) override { chestsPerWave = value; }
    engine::Node* createBotPlayer() override;
    std::string getWorldName() const override { return worldName; }
    int getStageIndex() const override { return stageIndex; }
    engine::ValueMap getLevelInfo() const;
    engine::Sprite* getColorGradingSprite() const override { return unitsLut; }
    engine::Sprite* getBackgroundGradingSprite() const override { return backgroundLut; }
    GVLayerEntities* getLayerEntities() const override { return layerEntities; }
    engine::TMXTiledMap* getTileMap() const override { return tileMap; }
    void setTileMap(engine::TMXTiledMap* map) { tileMap = map; }
    engine::Layer* getWorldContainer() const override { return worldContainer; }
    PanZoomLayer* getPanZoomLayer() const override { return panZoomLayer; }
    void setPanZoomLayer(PanZoomLayer* layer) { panZoomLayer = layer; }
    void setPanBounds(const engine::Rect& bounds) override;
    engine::LayerGradient* getBackgroundGradient() const { return backgroundGradient; }
    void setBackgroundGradient(engine::LayerGradient* gradient) override {
        backgroundGradient = gradient;
    }
    void createSnow(const engine::ValueMap& data) override;
    // The level's particle system, kept, already full when the stage shows.
    void addLevelParticles(const engine::ValueMap& data);
    engine::ParticleSystemQuad* getLevelParticles() const { return levelParticles; }
    void setIntroCutscene(bool value) override { introCutscene = value; }
    bool hasIntroCutscene() const { return introCutscene; }
    engine::ValueMap getNewCardsData() const override { return newCardsData; }
    void setNewCardsData(const engine::ValueMap& cards) override { newCardsData = cards; }
    // This stage's entry of the comics settings; empty when it has none.
    engine::ValueMap getLevelComic() const { return levelComic; }
    bool isStartDialoguePending() const { return startDialoguePending; }
    void onWaveLaunched() override;
    // The wave counter of the HUD: "n/count", n the current wave plus
    // `offset`, at most the count, and 1 below 2.
    void updateWaveCounter(int offset);
    int getWaveCount() const override;
    void showWaveFlags(float duration) override;
    // Where one path's wave flag stands (flagPoint) and the point its arrow
    // turns to (entryPoint, where the path enters the play area). A path
    // that never enters the play area, or enters it too close to its end
    // for a flag, is not placed.
    struct WaveFlagPlacement {
        bool placed = false;
        engine::Vec2 flagPoint;
        engine::Vec2 entryPoint;
    };
    // One placement per lane, in lane order. Entries closer than
    // `flagsDistance` to an earlier one share its spot and fan out across
    // the path, so their flags do not overlap.
    static std::vector<WaveFlagPlacement> computeWaveFlagPlacements(
        const std::vector<std::vector<engine::Vec2>>& lanes, const engine::Size& playArea,
        int flagsDistance);
    void createWaveFlags(const engine::ValueMap& noShow, int flagsDistance) override;
    bool isWaveFlagPlaceholder(int path) const;
    void launchNextWave() override;
    void dismissWaveFlags() override;
    void showPreWave() override;
    void deactivateWaveFlags() override;
    bool noPowerUpAffordable() const override;
    bool areAllWavesSpawned() const override { return allWavesSpawned; }
    bool isCurrentWaveDone() const override;
    void forwardSpawnerCall(const std::string& name, int flag) override;
    void runSpawnerEvent(const std::string& name, bool reset) override;
    void stopSpawners() override;
    void stopWaves() override;
    // Lifts the wave list's hold (a boss's stop), so that the next launch
    // request spawns again.
    void releaseWaveHold();
    // The end of the "pre_wave" dialogue of `key`: the key's new card next,
    // if any.
    void onPreWaveDialogueEnd(const std::string& key);
    // The build-phase card pop-up closed: tips, then the next-wave button
    // comes back and the announced card flashes in the hand.
    void onNewCardShown(const std::string& cardId);
    // The launch-time card pop-up closed: play resumes.
    void onLaunchCardShown(const std::string& cardId);

    void pauseGame(bool skipTutorialCheck, bool pauseHud) override;
    void resumeGame(bool skipTutorialCheck) override;
    void addCloudAlert() override;
    void addVersionAlert() override;
    // The program is closing with the stage open: it is reported as ended.
    void onAppTerminate() override;
    // Tells the analytics bridge where the stage ended and for whom.
    void reportStageEnd();
    // Only while nothing else has the player's attention ("idle").
    bool canShowAlert() override;
    bool canShowNotice() override;
    int getSceneCode() const override { return 3; }
    void pauseForAlert() override;
    void resumeAfterAlert() override;
    // The boosters active at the stage start, shown over the HUD.
    void showActivedBoosters();
    void exitToMap(const engine::ValueMap& params) override;
    void keepPointOnScreen(int margin, float x, float y) override;
    void addOil(int amount) override;
    int getGold() const override;
    int getOil() const override;
    engine::Node* getStageLayer(const std::string& name) const override;
    void ignoreNextMapTouchEnd() override;
    void addToEntitiesLayer(engine::Node* node, int zOrder) override;
    void addToTopLayer(engine::Node* node, int zOrder) override;
    int getCurrentWaveNumber() const override { return currentWaveNumber; }
    void setCurrentWaveNumber(int number) { currentWaveNumber = number; }
    GVGameObject* getSelectedObject() const override { return selectedObject.get(); }
    void setSelectedObject(GVGameObject* object) override;
    GVGameObject* getMenuObject() const override { return menuObject.get(); }
    const engine::ValueMap& getTowerMenuData() const { return towerMenuData; }
    const engine::Vec2& getTowerMenuPosition() const { return towerMenuPosition; }
    void showTowerMenu(GVTower* tower, float x, float y) override;
    void hideTowerMenu() override;
    void closeTowerMenu() override;
    void showQuickMenu(GVGameObject* owner, const engine::ValueMap& record, float x,
                       float y) override;
    void hideQuickMenu() override;
    void setPowerUpBought(bool bought) override { powerUpBought_ = bought; }
    bool isPowerUpBought() const { return powerUpBought_; }
    // The open tower menu's confirmed action: handed to its tower, after
    // which the menu closes. Nothing when no tower's menu is open.
    void performTowerMenuAction(const std::string& type, const std::string& key, int price);
    // The range circles the in-game GUI shows, by circle name ("range",
    // "rally"): radius, minimum radius and centre in stage points.
    struct RangeCircle {
        int radius = 0;
        int minimum = 0;
        engine::Vec2 centre;
    };
    void showRangeCircle(int radius, const std::string& name, int minimum,
                         const engine::Vec2& centre) override;
    void showRallyRange(int range, const engine::Vec2& centre) override;
    void hideRangeCircles() override;
    void showGhostRange(bool show, const engine::Vec2& centre) override;
    void hideRange() override;
    void setRangeCircleKinds(const std::string& range, const std::string& rangeMin) override;
    void drawRangeCircles(int radius, int minimum, const engine::Vec2& centre) override;
    void resetWaveFlags() override;
    void hideWaveFlags() override;
    GVLayerIngameGUI* getLayerIngameGUI() const override { return layerIngameGUI; }
    engine::Node* getIngameGuiNode() const override;
    // The scene does not own a layer set this way (see setLayerTop).
    void setLayerIngameGUI(GVLayerIngameGUI* layer) { layerIngameGUI = layer; }
    const std::map<std::string, RangeCircle>& getRangeCircles() const { return rangeCircles_; }
    void addDecal(engine::Node* node) override;
    engine::Vec2 getPathNodePosition(int path, int lane, int node) const override;

    void addPreUpdateObject(GVGameObject* object) override;
    void removePreUpdateObject(GVGameObject* object) override;
    void addUpdateObject(GVGameObject* object) override;
    void removeUpdateObject(GVGameObject* object) override;
    void addLateUpdateObject(GVGameObject* object) override;
    void removeLateUpdateObject(GVGameObject* object) override;
    void registerGameObject(GVGameObject* object) override;
    void removeGameObject(GVGameObject* object) override;
    void forgetObject(GVGameObject* object) override;
    void addShowAffectedModifier(GVModifier* modifier) override;
    void removeShowAffectedModifier(GVModifier* modifier) override;
    void clearShowAffectedModifiers() override;

    const std::vector<GVGameObject*>& getGameObjects() const override { return gameObjects.items(); }
    const std::vector<GVGameObject*>& getPreUpdateList() const { return preUpdateList.items(); }
    const std::vector<GVGameObject*>& getPriorityUpdateList() const {
        return priorityUpdateList.items();
    }
    const std::vector<GVGameObject*>& getUpdateList() const { return updateList.items(); }
    const std::vector<GVGameObject*>& getLateUpdateList() const { return lateUpdateList.items(); }
    const std::vector<GVModifier*>& getShowAffectedModifiers() const {
        return showAffectedModifiers.items();
    }

    // --- Frame and state ---
    // The frame: pre pass, fixed steps, late pass, all with the frame time.
    void update(float dt) override;
    void preUpdateObjects(float dt);
    void fixedUpdate(float dt);
    void lateUpdateObjects(float dt);
    void onAllWavesSpawned() override { allWavesSpawned = true; }
    bool isPlaying() const override { return playing; }
    // Set while a full-screen announcement shows: the in-game options stay shut.
    bool isMenuShown() const { return menuShown_; }
    void setMenuShown(bool shown) { menuShown_ = shown; }
    void setPlaying(bool value) { playing = value; }
    float getAccumulatedTime() const { return accumulatedTime; }
    const engine::ValueMap& getLevelDialogues() const { return levelDialogues; }
    void setLevelDialogues(const engine::ValueMap& dialogues) override;
    bool isEndDialogueStarted() const { return endDialogueStarted; }
    void setLayerEntities(GVLayerEntities* layer) { layerEntities = layer; }
    // The scene does not own a layer set this way; the caller keeps it in
    // the scene graph and clears it before it goes.
    void setLayerTop(GVLayerTop* layer) { layerTop = layer; }
    void setLayerDecals(GVLayerDecals* layer) { layerDecals = layer; }
    void winStage() override;
    int computeStars() const override;
    // Builds the end-of-stage menu on the HUD and closes the in-stage menus.
    void showEndGameMenu();
    engine::ValueMap getStageParams() const override;
    void addToGuiLayer(engine::Node* node, int zOrder) override;
    void closeInGameMenus() override;

    GVLayerGUI* getLayerGUI() const override { return layerGUI; }
    void setLayerGUI(GVLayerGUI* layer) { layerGUI = layer; }
    void updateLives(int delta, float delay, bool forceLose) override;
    int getLives() const override;
    void addGold(int amount, bool applyMultiplier) override;
    float getEnemyDamageMultiplier() const override;
    void setEnemyDamageMultiplier(float value) { enemyDamageMultiplier_ = value; }
    float getAlliesSpeedMultiplier() const override;
    void setAlliesSpeedMultiplier(float value) { alliesSpeedMultiplier_ = value; }
    float getTowerRangeMultiplier() const override;
    void setTowerRangeMultiplier(float value) { towerRangeMultiplier_ = value; }
    float getEnemyHealthMultiplier() const override;
    void setLevelEnemyHealthMultiplier(float value) { levelEnemyHealthMultiplier_ = value; }
    float getEnemiesSpeedMultiplier() const override;
    void setEnemiesSpeedMultiplier(float value) { enemiesSpeedMultiplier_ = value; }
    // A copy of the level's "modifiers_on_init"; empty before the level.
    engine::ValueVector getModifiersOnInit() const override;
    float getGoldCooldown() const override;
    float getOilCooldown() const override;
    // One tick of the HUD's income: the level's "gold_amount" and
    // "oil_amount" go to the HUD.
    void addGoldIncome() override;
    void addOilIncome() override;
    bool isOptionsMenuOpen() const override { return optionsMenu != nullptr; }
    // A tower joins the stage's tower list and the entities layer (`addTower`
    // also counts it by name for the limited-card rules). Each goes on to
    // `onTowerBuilt`.
    void addTower(GVTower* tower);
    void addTowerUncounted(GVTower* tower) override;
    bool hasAtLeastTowersNear(int army, int count, const std::function<bool(GVTower*)>& filter,
                              bool shuffle, float x, float y) const override;
    void onTowerBuilt(GVTower* tower) override;
    // Camera: at once (duration 0) to a camera position, or by an offset.
    void moveCamera(float x, float y, float duration);
    void panTo(float dx, float dy, float duration) override;
    engine::Vec2 getCameraPosition() const;
    void setCameraBounds(const engine::Rect& bounds) { setPanBounds(bounds); }
    // Optionally stops the camera's actions, then eases its scale to `scale`.
    void zoomCameraTo(bool stopFirst, float scale, float duration);
    void stopPanZoom() override;
    void resumePanZoom() override;
    engine::Vec2 findTowerPosition(const engine::Vec2& point) const override;
    void setTowerFootprint(const engine::Vec2& point, bool occupy) override;
    void stopMusic() override;
    gvDataPath findNearestPathNode(const engine::Vec2& point, int range, bool fromEnd,
                                   int nearestMode, bool includeBlocked,
                                   bool includeSecondary) const override;
    bool isPathNodeBlocked(int path, int node, bool includeSecondary) const override;
    void activatePaths(const engine::ValueVector& paths) override;
    bool pickPointOnPath(const std::vector<engine::Vec2>& points, engine::Vec2& out) const override;
    bool canMoveTo() const override;
    bool isGridFlagSet(int mask, float x, float y) const override;
    void playSound(const std::string& name) override { playStageSound(name); }

    GVCommonObject* createTopObject(const std::string& name, float x, float y) override;
    GVCommonObject* createDecalObject(const std::string& name, float x, float y) override;
    void showRallyLine(float startX, float startY, float endX, float endY) override;
    void showBossBar(engine::Node* bar, bool show) override;
    void hideRallyLine() override;
    bool isRallyLineShown() const override;
    const engine::Vec2& getRallyLineStart() const { return dragLineStart; }
    const engine::Vec2& getRallyLineEnd() const { return dragLineEnd; }

    GVUnit* spawnUnit(const std::string& type, int64_t pathAndLane, int node, int army,
                      int walkDirection, bool runSpawnSkill, int gems, float x, float y,
                      bool withoutGold, const std::string& spawnSkillId) override;
    GVUnit* spawnUnitAt(const std::string& type, int64_t pathAndLane, int node, int army,
                        int walkDirection, float x, float y) override;
    void addUnitToLayer(GVUnit* unit, engine::Node* parent) override;
    void addUnitToArmy(GVGameObject* unit) override;
    void removeUnit(GVUnit* unit) override;
    void killArmy(int army, bool withSwapped) override;
    void registerUnitOnPathSegments(GVUnit* unit) override;
    void moveUnitToOtherSide(GVUnit* unit) override;
    engine::Vector<GVTarget*> getUnitsInRange(int army, int count, int searchType,
                                              const std::function<bool(GVUnit*)>& filter,
                                              bool byPriority,
                                              bool includeUntargetable) const override;
    int getOpposingArmy(int army) const override;
    // The tower the entities layer finds at the point; null until the
    // stage has started.
    GVTower* getTowerAt(float x, float y) const;
    // Orders the units by their path-node index, ascending or descending.
    static void sortUnitsByNode(std::vector<GVUnit*>& units, bool ascending);
    // --- end of the armies block ---

    // --- GUI state and keyboard / controller input ---
    using InputContext = GVFocusController::InputContext;

    void cSetGuiState(const std::string& name) override;
    // The binding tables, built once by init and handed to the focus
    // controller (press map, release map).
    static GVFocusController::InputBindingMap buildPressBindings(GVGameplayScene* scene);
    static GVFocusController::InputBindingMap buildReleaseBindings(GVGameplayScene* scene);

    // Conditions of the bindings.
    bool canEnterPointer(bool requireDoublePress, const InputContext& input);
    bool canSelectHero();
    bool canUsePowerSlot(int slot);
    // The card of the raised row that key `slot` (from 1) stands for; null
    // past the row's end or without a hand.
    GVPowerCard* powerSlotCard(int slot) const;
    bool hasActiveWaveFlag();
    bool canActivateFocused();
    // Actions of the bindings.
    void scrollToShowObject(GVFocus* item);
    bool castPowerAtCursor();
    bool confirmRallyAtCursor();
    bool confirmTowerMoveAtCursor();
    void navigateWaveFlags(const InputContext& input);
    void openMenuByName(const std::string& name);
    void usePowerSlot(int slot);
    // Moves the focus from the focused item in `direction` (-1: the
    // input's). Along x only the horizontal distance counts and the move
    // wraps around at both ends.
    void navigateFocus(const InputContext& input, int direction, bool alongX);
    // The virtual cursor: the left stick moves it continuously, arrows by a
    // key step (the larger one with Shift).
    void moveCursor(const InputContext& input);
    // One zoom step from the right stick, the arrows, +/- or the wheel.
    void zoomStep(const InputContext& input);
    void activateFocused();
    void selectHero();
    void clickNextWaveButton();
    void advanceTutorial();

    // What the bindings read of the in-level tutorial.
    struct TutorialState {
        bool active = false;
        int step = 0;
        bool waitingForPointer = false;
        bool waitingBackOrIdle = false;
        bool waitingForZoomOrBack = false;
        bool skillTutorialActive = false;
        // The tower-skill lesson's cover lies over the stage.
        bool skillTutorialCovering = false;
    };
    TutorialState getTutorialState() const;
    // The wave flags of the in-game GUI layer, in their order.
    std::vector<GVFocus*> getWaveFlags() const;
    // A flag shown for the coming wave (its active mark) and not removed.
    bool isWaveFlagActive(GVFocus* flag) const;

    void showOptionsIfIdle() override;
    void hideOptionsMenu();
    // The options menu closed: the stage plays on.
    void onOptionsMenuClosed();
    // Whether the announced wave may be called early (its flags show).
    bool areWaveFlagsShown() const { return waveFlagsShown_; }

    bool holdsPowerCard(const std::string& id) const override;
    void shortenPowerCardCooldown(const std::string& id, float seconds) override;
    void showOilCounter() override;
    void dropFromInfoPanel(GVGameObject* object) override;
    bool wasTipSeen(const std::string& key) const override;
    GVPowerController* getPowerController() const override;
    void showHeroCardSelected(bool selected) override;
    void startHeroCardCooldown(float seconds) override;
    GVHealthBar* getHeroCardHealthBar() const override;
    GVPowerCard* getHeroCard() const override;
    void announceNewEnemy(const std::string& name) override;

protected:
    GVGameplayScene();

    // The scene's sounds go through these, to the shared sound engine when
    // start-up made one (headless runs make no audio device).
    void playStageSound(const std::string& name);
    void stopStageSounds();
    // The lives a stage starts with before the lives booster: 10, or the
    // challenge's.
    int startingLives() const;
    // Tells the analytics bridge which stage began, for whom and with what hand.
    void reportStageStart();
    // Builds the dashed drag line into the top layer; missing art leaves
    // the stage without it.
    void buildDragLine();

    // Fields in declaration order.
    engine::Layer* worldContainer = nullptr;
    GVLayerBackground* layerBackground = nullptr;
    GVLayerDecals* layerDecals = nullptr;
    GVLayerEntities* layerEntities = nullptr;
    GVLayerTop* layerTop = nullptr;
    GVLayerIngameGUI* layerIngameGUI = nullptr;
    GVLayerGUI* layerGUI = nullptr;
    PanZoomLayer* panZoomLayer = nullptr;
    bool tutorial = false;
    int souls = 0;
    engine::Node* optionsMenu = nullptr;   // not retained
    engine::Node* notification = nullptr;  // not retained
    engine::Node* comic = nullptr;         // not retained
    bool gameOver = false;
    bool winHeld = false;
    bool stageStarted = false;
    float enemySpeedMultiplier = 1.0f;
    float enemyHealthMultiplier = 1.0f;
    bool preWave = true;
    engine::ClippingNode* dragLine = nullptr;
    float goldMultiplier = 1.0f;
    float abilityCooldownMultiplier = 1.0f;
    engine::ValueMap challengeData;
    std::string challengeMode;
    float costTowersMultiplier = 1.0f;
    float tacticsCooldownMultiplier = 1.0f;
    bool botMode = false;
    bool nearTowerPick = false;  // set when the stage starts
    int doubleTroubleCount = 0;
    float boosterGoldMultiplier = 1.0f;
    float boosterOilBonus = 1.0f;
    float boosterLivesMultiplier = 1.0f;
    float boosterXpMultiplier = 1.0f;
    float boosterEnemyDamageMultiplier = 1.0f;
    bool stageBoosterActive = false;
    bool harpoonersHint = false;
    bool dialogueShowing = false;
    bool towerCardPlayed = false;
    float accumulatedTime = 0.0f;
    // Within a run of frames of 3 steps or more, and the frame time since
    // its last one.
    bool slowFrames = false;
    float timeSinceSlowFrame = 0.0f;
    std::string worldName;
    int stageIndex = 0;
    bool allWavesSpawned = false;
    bool playing = false;
    bool playIntro = false;
    engine::ValueMap levelComic;
    bool introCutscene = false;
    engine::ValueMap levelDialogues;
    bool startDialoguePending = false;
    bool endDialogueStarted = false;
    engine::ValueMap newCardsData;
    GVRetainedList<GVModifier> showAffectedModifiers;
    GVRetainedList<GVGameObject> gameObjects;
    // Passes in progress over the object lists, and the objects taken off a
    // list meanwhile: the list's reference is dropped at the last pass's end.
    int objectPasses = 0;
    GVRetainedList<GVGameObject> objectsLeftDuringPasses;
    GVRetainedList<GVGameObject> updateList;
    GVRetainedList<GVGameObject> priorityUpdateList;
    GVRetainedList<GVGameObject> preUpdateList;
    GVRetainedList<GVGameObject> lateUpdateList;
    engine::TMXTiledMap* tileMap = nullptr;
    engine::Vec2 dragLineStart;
    engine::Vec2 dragLineEnd;
    engine::Sprite* backgroundLut = nullptr;  // retained
    engine::Sprite* unitsLut = nullptr;       // retained
    int weatherType = 0;
    GVWeak<GVGameObject> selectedObject;
    GVWeak<GVGameObject> menuObject;
    engine::ValueMap towerMenuData;
    engine::Vec2 towerMenuPosition;
    engine::EventListenerMouse* mouseListener = nullptr;
    int chestGoldPerWave = 0;
    int currentWaveNumber = 0;
    int chestsPerWave = 0;
    engine::LayerGradient* backgroundGradient = nullptr;  // a child of the scene
    engine::ParticleSystemQuad* levelParticles = nullptr;  // retained

private:
    // Lets the quests read the stage's units and show their notices while a
    // stage runs.
    static void installQuestHooks();

    // The end of a won stage, checked at the start of every fixed step once
    // the last wave has been spawned.
    void runEndOfStageStep();

    // Registers the scene-wide listeners and hands the binding tables to
    // the focus controller.
    void registerInput();
    void onMouseMoved();
    void onGameplayActionChanged();
    // Camera and cursor helpers of the GUI states.
    void syncCursorWithCamera();
    void placeCursorAtObject(GVGameObject* object);
    void placeCursorAtPoint(float x, float y);
    void placeZoomCursor();
    void centerCameraOnCursor();
    void setWaveFlagsHoverEnabled(bool enabled);
    // The item that stands for a stage object in focus navigation, if any.
    static GVFocus* focusPartOf(engine::Node* node);
    // The cursor in the background layer's space.
    engine::Vec2 cursorInBackground() const;
    bool confirmActionAtCursor(int type, bool focusOwner);

    // The fight phase of a launched wave.
    void startFightPhase();
    void offerHarpooners();

public:
    // The third wasteland stage lends the harpooners for its second wave,
    // outside challenges, to a player who has not unlocked them yet.
    static bool lendsHarpooners(const std::string& challenge, const std::string& world, int stage,
                                int wave, bool unlocked);

private:
    // Opens the new-card pop-up for `cardId` on the HUD; `onClose` runs
    // with the id when it closes.
    void openNewCardPopup(const std::string& cardId,
                          std::function<void(const std::string&)> onClose);
    void setNextWaveButtonEnabled(bool enabled);
    void queueTips(int wave, const std::string& moment);
    // The hand's copies of an announced card flash once the pop-up has gone,
    // so the player sees where it landed.
    void flashAnnouncedCard(const std::string& cardId);
    // The confirmation pop-up of both alerts; `resetTexts` drops the loaded
    // localized texts before leaving for the main menu.
    void addAlert(const std::string& textKey, bool resetTexts);

    bool waveFlagsShown_ = false;
    std::vector<bool> waveFlagPlaceholders_;
    std::map<std::string, RangeCircle> rangeCircles_;
    bool powerUpBought_ = false;
    // `menuObject` is the ring's owner (not a tower menu's tower).
    bool quickMenuShown_ = false;
    bool menuShown_ = false;
    engine::EventListenerCustom* frameSoundListener_ = nullptr;
    engine::EventListenerCustom* gameplayActionListener_ = nullptr;

    // The pause menu paused the world container and resumes it as it closes.
    bool worldHeldByMenu_ = false;
    std::optional<float> enemyDamageMultiplier_;
    std::optional<float> alliesSpeedMultiplier_;
    std::optional<float> towerRangeMultiplier_;
    std::optional<float> levelEnemyHealthMultiplier_;
    std::optional<float> enemiesSpeedMultiplier_;
    // Reads this scene until it is destroyed; callbacks that may outlive the
    // scene (the closing dialogue's) hold a copy and check it.
    std::shared_ptr<GVGameplayScene*> self_ = std::make_shared<GVGameplayScene*>(this);
    // The stage as the in-game tutorial sees it, while it plays one.
    std::unique_ptr<GVGameplayTutorialStage> tutorialStage_;
};
