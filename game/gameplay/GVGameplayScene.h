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
#include "game/gameplay/GVWeak.h"
#include "game/screens/GVScene.h"
#include "game/uikit/focus/GVFocusController.h"

namespace engine {
class ClippingNode;
class Size;
class LayerGradient;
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
class GVGameplayScene : public GVScene {
public:
    // The length of every simulation step (slightly more than 1/60 s).
    static constexpr float FIXED_STEP = 0.016667f;
    // After a pause or a return from the background, the first frame feeds
    // at most this much time to the accumulator, so the stage does not race
    // through the time it was away.
    static constexpr float MAX_FRAME_AFTER_PAUSE = FIXED_STEP;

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

    // Colour grading of the stage: the look-up textures of weather type
    // `weather` (0 to 8; any other value is normal daylight). A missing
    // image logs once and leaves that sprite null, and the stage ungraded.
    void applyColorGrading(int weather);
    // Every layer of the tile map draws through the background look-up.
    void applyColorGradingToMap();
    int getWeatherType() const { return weatherType; }

    // --- Accessors of the scene's state, in their slot order ---
    virtual bool isTutorial() const { return tutorial; }
    virtual void setTutorial(bool value) { tutorial = value; }
    virtual engine::Node* getOptionsMenu() const { return optionsMenu; }
    virtual void setOptionsMenu(engine::Node* value) { optionsMenu = value; }
    virtual engine::Node* getNotification() const { return notification; }
    virtual void setNotification(engine::Node* value) { notification = value; }
    virtual engine::Node* getComic() const { return comic; }
    virtual void setComic(engine::Node* value) { comic = value; }
    virtual bool isGameOver() const { return gameOver; }
    virtual void setGameOver(bool value) { gameOver = value; }
    virtual bool isWinHeld() const { return winHeld; }
    virtual void setWinHeld(bool value) { winHeld = value; }
    virtual bool isStageStarted() const { return stageStarted; }
    virtual void setStageStarted(bool value) { stageStarted = value; }
    virtual float getEnemySpeedMultiplier() const { return enemySpeedMultiplier; }
    virtual void setEnemySpeedMultiplier(float value) { enemySpeedMultiplier = value; }
    virtual float getEnemyHealthMultiplier() const { return enemyHealthMultiplier; }
    virtual void setEnemyHealthMultiplier(float value) { enemyHealthMultiplier = value; }
    virtual bool isPreWave() const { return preWave; }
    virtual void setPreWave(bool value) { preWave = value; }
    virtual engine::ClippingNode* getDragLine() const { return dragLine; }
    virtual void setDragLine(engine::ClippingNode* value) { dragLine = value; }
    virtual float getGoldMultiplier() const { return goldMultiplier; }
    virtual void setGoldMultiplier(float value) { goldMultiplier = value; }
    virtual float getAbilityCooldownMultiplier() const { return abilityCooldownMultiplier; }
    virtual void setAbilityCooldownMultiplier(float value) { abilityCooldownMultiplier = value; }
    virtual engine::ValueMap getChallengeData() const { return challengeData; }
    virtual void setChallengeData(const engine::ValueMap& value) { challengeData = value; }
    virtual std::string getChallengeMode() const { return challengeMode; }
    virtual void setChallengeMode(const std::string& value) { challengeMode = value; }
    virtual float getCostTowersMultiplier() const { return costTowersMultiplier; }
    virtual void setCostTowersMultiplier(float value) { costTowersMultiplier = value; }
    virtual float getTacticsCooldownMultiplier() const { return tacticsCooldownMultiplier; }
    virtual void setTacticsCooldownMultiplier(float value) { tacticsCooldownMultiplier = value; }
    virtual bool isBotMode() const { return botMode; }
    virtual void setBotMode(bool value) { botMode = value; }
    virtual int getDoubleTroubleCount() const { return doubleTroubleCount; }
    virtual void setDoubleTroubleCount(int value) { doubleTroubleCount = value; }
    virtual float getBoosterGoldMultiplier() const { return boosterGoldMultiplier; }
    virtual void setBoosterGoldMultiplier(float value) { boosterGoldMultiplier = value; }
    virtual float getBoosterOilBonus() const { return boosterOilBonus; }
    virtual void setBoosterOilBonus(float value) { boosterOilBonus = value; }
    virtual float getBoosterLivesMultiplier() const { return boosterLivesMultiplier; }
    virtual void setBoosterLivesMultiplier(float value) { boosterLivesMultiplier = value; }
    virtual float getBoosterXpMultiplier() const { return boosterXpMultiplier; }
    virtual void setBoosterXpMultiplier(float value) { boosterXpMultiplier = value; }
    virtual float getBoosterEnemyDamageMultiplier() const { return boosterEnemyDamageMultiplier; }
    virtual void setBoosterEnemyDamageMultiplier(float value) {
        boosterEnemyDamageMultiplier = value;
    }
    virtual bool hasStageBooster() const { return stageBoosterActive; }
    virtual void setStageBooster(bool value) { stageBoosterActive = value; }
    virtual bool isHarpoonersHint() const { return harpoonersHint; }
    virtual void setHarpoonersHint(bool value) { harpoonersHint = value; }
    virtual bool isDialogueShowing() const { return dialogueShowing; }
    // Hands a quest that just completed to the HUD's quest banner.
    void showQuestCompleted(const Quest& quest);
    // A tower card was played since the last fight began.
    bool isTowerCardPlayed() const { return towerCardPlayed; }
    void setTowerCardPlayed(bool value) { towerCardPlayed = value; }
    virtual void setDialogueShowing(bool value) { dialogueShowing = value; }

    int getChestGoldPerWave() const { return chestGoldPerWave; }
    // Each wave's share of the chests' gold: the total in whole coins,
    // rounded down to a multiple of 5, over the waves (none without waves).
    static int shareChestGold(float total, int waveCount);
    void setChestGoldPerWave(int value) { chestGoldPerWave = value; }
    int getChestsPerWave() const { return chestsPerWave; }
    void setChestsPerWave(int value) { chestsPerWave = value; }
    std::string getWorldName() const { return worldName; }
    int getStageIndex() const { return stageIndex; }
    engine::ValueMap getLevelInfo() const;
    engine::Sprite* getColorGradingSprite() const { return unitsLut; }
    engine::Sprite* getBackgroundLutSprite() const { return backgroundLut; }
    GVLayerEntities* getLayerEntities() const { return layerEntities; }
    engine::TMXTiledMap* getTileMap() const { return tileMap; }
    void setTileMap(engine::TMXTiledMap* map) { tileMap = map; }
    engine::Layer* getWorldContainer() const { return worldContainer; }
    PanZoomLayer* getPanZoomLayer() const { return panZoomLayer; }
    void setPanZoomLayer(PanZoomLayer* layer) { panZoomLayer = layer; }
    void setPanBounds(const engine::Rect& bounds);
    engine::LayerGradient* getBackgroundGradient() const { return backgroundGradient; }
    void setBackgroundGradient(engine::LayerGradient* gradient) { backgroundGradient = gradient; }
    void setIntroCutscene(bool value) { introCutscene = value; }
    bool hasIntroCutscene() const { return introCutscene; }
    const engine::ValueMap& getIngameNewCards() const { return newCardsData; }
    void setIngameNewCards(const engine::ValueMap& cards) { newCardsData = cards; }
    engine::ValueMap getNewCardsData() const { return newCardsData; }
    void setNewCardsData(const engine::ValueMap& cards) { newCardsData = cards; }
    // This stage's entry of the comics settings; empty when it has none.
    engine::ValueMap getLevelComic() const { return levelComic; }
    bool isStartDialoguePending() const { return startDialoguePending; }
    // --- Waves, gold and oil ---
    // The wave list launched a wave: the wave counter follows, and once the
    // limited last waves begin the card manager raises their gold.
    void onWaveLaunched();
    // The wave counter of the HUD: "n/count", n the current wave plus
    // `offset`, at most the count, and 1 below 2.
    void updateWaveCounter(int offset);
    // The number of waves shown to the player; 0 without a level.
    int getWaveCount() const;
    // The coming wave is announced, its countdown `duration` seconds (0:
    // until the player calls it). The wave flags show it once they exist.
    void showWaveFlags(float duration);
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
    // Creates the stage's wave flags once the paths are loaded: exactly one
    // per path, in path order, so flag n always belongs to path n. A path
    // without a placement gets a hidden flag that never shows. `noShow`
    // lists per path index (in decimal) the waves its flag sits out.
    void createWaveFlags(const engine::ValueMap& noShow, int flagsDistance);
    bool isWaveFlagPlaceholder(int path) const;
    // Launches the next wave: its "launch_wave" dialogue and new card, then
    // the fight phase. Leaves the wave-flag browsing state for "idle".
    void launchNextWave();
    // The player called the wave early: every flag is dismissed.
    void onNextWaveCalled();
    // A build phase starts: build cards, the coming wave's counter, and its
    // "pre_wave" dialogue or new card (which hold the next-wave button back
    // until they are done) or else its tips.
    void showPreWave();
    void deactivateWaveFlags();
    // True when the oil buys no power-up of any tower that is still locked.
    bool noPowerUpAffordable() const;
    bool areAllWavesSpawned() const { return allWavesSpawned; }
    bool isCurrentWaveDone() const;
    // The end of the "pre_wave" dialogue of `key`: the key's new card next,
    // if any.
    void onPreWaveDialogueEnd(const std::string& key);
    // The build-phase card pop-up closed: tips, then the next-wave button
    // comes back and the announced card flashes in the hand.
    void onNewCardShown(const std::string& cardId);
    // The launch-time card pop-up closed: play resumes.
    void onLaunchCardShown(const std::string& cardId);

    // --- Pause, alerts and leaving the stage ---
    // Stops play (world, and the HUD with `pauseHud`). While the in-game
    // tutorial holds the stage nothing changes unless `skipTutorialCheck`.
    void pauseGame(bool skipTutorialCheck, bool pauseHud);
    // Resumes play and always ends in the "idle" GUI state; the same
    // tutorial check as `pauseGame`.
    void resumeGame(bool skipTutorialCheck);
    void addCloudAlert() override;
    void addVersionAlert() override;
    void onAppTerminate() override;
    // Only while nothing else has the player's attention ("idle").
    bool canShowAlert() override;
    int getSceneCode() const override { return 3; }
    void pauseForAlert() override;
    void resumeAfterAlert() override;
    // The boosters active at the stage start, shown over the HUD.
    void showActivedBoosters();
    // The outro comic first (outside challenges, with lives left), else the
    // loading screen to the campaign map.
    void exitToMap(const engine::ValueMap& params);
    // Pans the camera (over 0.75 s) so the map point (x, y) stays `margin`
    // points inside the screen.
    void keepPointOnScreen(int margin, float x, float y);
    // The stage's oil, and the gold and oil the HUD shows (0 before the
    // stage has a HUD).
    void addOil(int amount);
    int getGold() const;
    int getOil() const;
    // A stage layer by the name stage data use for it; null for other names.
    engine::Node* getStageLayer(const std::string& name) const;
    // Adds a node (bullets, effects over the units) to the top layer.
    void addToTopLayer(engine::Node* node, int zOrder);
    // The number of the wave now running, counted from 1; 0 before the
    // first wave.
    int getCurrentWaveNumber() const { return currentWaveNumber; }
    void setCurrentWaveNumber(int number) { currentWaveNumber = number; }
    GVGameObject* getSelectedObject() const { return selectedObject.get(); }
    // The HUD's info panel follows the selection.
    void setSelectedObject(GVGameObject* object);
    // The in-stage menus: the object the tower menu or the ring quick menu
    // was last opened for (null once closed), the ring's record and where
    // the menu stands.
    virtual GVGameObject* getMenuObject() const { return menuObject.get(); }
    const engine::ValueMap& getTowerMenuData() const { return towerMenuData; }
    const engine::Vec2& getTowerMenuPosition() const { return towerMenuPosition; }
    // Opens the tower menu of the in-stage GUI layer for `tower` at the map
    // point (x, y), after the range circles and show-affected markers go.
    void showTowerMenu(GVTower* tower, float x, float y);
    void hideTowerMenu();
    // Closes the tower menu and the range circles, unless the tower-skill
    // tutorial holds them open.
    void closeTowerMenu();
    // Opens the ring quick menu around `owner` with the menu record
    // ("items") at the map point (x, y), in the GUI state "tower_menu".
    void showQuickMenu(GVGameObject* owner, const engine::ValueMap& record, float x, float y);
    void hideQuickMenu();
    // A tower menu's purchase: the next wave's reminder of affordable
    // power-ups stays quiet until a wave starts.
    void setPowerUpBought(bool bought) { powerUpBought_ = bought; }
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
                         const engine::Vec2& centre);
    void showRallyRange(int range, const engine::Vec2& centre);
    void hideRangeCircles();
    // The range circles follow a relocation ghost to `centre` (with show
    // false they are hidden); `hideRange` hides the range and minimum-range
    // circles and leaves the rally circle.
    void showGhostRange(bool show, const engine::Vec2& centre);
    void hideRange();
    // The look of the range and minimum-range circles ("range" or
    // "red_color", "range_min" or "range_min_red").
    void setRangeCircleKinds(const std::string& range, const std::string& rangeMin);
    // The centre of the build cell under the map point where a tower fits,
    // else (0, 0).
    engine::Vec2 findBuildSpot(const engine::Vec2& point) const;
    GVLayerIngameGUI* getLayerIngameGUI() const { return layerIngameGUI; }
    // The scene does not own a layer set this way (see setLayerTop).
    void setLayerIngameGUI(GVLayerIngameGUI* layer) { layerIngameGUI = layer; }
    const std::map<std::string, RangeCircle>& getRangeCircles() const { return rangeCircles_; }
    // Adds a node to the decal layer (nothing without one).
    void addDecal(engine::Node* node);
    // The stage point of a node of a lane of a path; the indices must exist.
    engine::Vec2 getPathNodePosition(int path, int lane, int node) const;

    // --- Object lists ---
    void addPreUpdateObject(GVGameObject* object);
    void removePreUpdateObject(GVGameObject* object);
    // Files the object by its update priority: 0 on the plain list, any
    // other value on the priority list, greatest first.
    void addUpdateObject(GVGameObject* object);
    void removeUpdateObject(GVGameObject* object);
    void addLateUpdateObject(GVGameObject* object);
    void removeLateUpdateObject(GVGameObject* object);
    void registerGameObject(GVGameObject* object);
    void removeGameObject(GVGameObject* object);
    // Every registered object drops its references to `object`, which is
    // leaving play.
    void forgetObject(GVGameObject* object);
    void addShowAffectedModifier(GVModifier* modifier);
    void removeShowAffectedModifier(GVModifier* modifier);
    void clearShowAffectedModifiers();

    const std::vector<GVGameObject*>& getGameObjects() const { return gameObjects; }
    const std::vector<GVGameObject*>& getPreUpdateList() const { return preUpdateList; }
    const std::vector<GVGameObject*>& getPriorityUpdateList() const { return priorityUpdateList; }
    const std::vector<GVGameObject*>& getUpdateList() const { return updateList; }
    const std::vector<GVGameObject*>& getLateUpdateList() const { return lateUpdateList; }
    const std::vector<GVModifier*>& getShowAffectedModifiers() const {
        return showAffectedModifiers;
    }

    // --- Frame and state ---
    // The frame: pre pass, fixed steps, late pass, all with the frame time.
    void update(float dt) override;
    void preUpdateObjects(float dt);
    void fixedUpdate(float dt);
    void lateUpdateObjects(float dt);
    void onAllWavesSpawned() { allWavesSpawned = true; }
    // Whether play runs. (The node's own `isRunning` keeps its scene-graph
    // meaning: the engine's event dispatch relies on it.)
    bool isPlaying() const { return playing; }
    // Set while a full-screen announcement shows: the in-game options stay shut.
    bool isMenuShown() const { return menuShown_; }
    void setMenuShown(bool shown) { menuShown_ = shown; }
    void setPlaying(bool value) { playing = value; }
    float getAccumulatedTime() const { return accumulatedTime; }
    const engine::ValueMap& getLevelDialogues() const { return levelDialogues; }
    // Keeps the level's dialogues; a "start_level" one plays before play.
    void setLevelDialogues(const engine::ValueMap& dialogues);
    bool isEndDialogueStarted() const { return endDialogueStarted; }
    void setLayerEntities(GVLayerEntities* layer) { layerEntities = layer; }
    // The scene does not own a layer set this way; the caller keeps it in
    // the scene graph and clears it before it goes.
    void setLayerTop(GVLayerTop* layer) { layerTop = layer; }
    // The stage is won: play stops, the result events are posted and the
    // end-of-stage menu is built on the next tick. Ignored while the win is
    // held (a boss that holds it lives) and once the stage is over.
    virtual void winStage();
    // Stars a win earns with the lives left: 3, 2, 1 (lives above 0) or 0.
    int computeStars() const;
    // Builds the end-of-stage menu on the HUD and closes the in-stage menus.
    void showEndGameMenu();
    // {"world": world name, "level": stage index}: what leaving or reloading
    // the stage hands the loading layer.
    engine::ValueMap getStageParams() const;
    // Adds a menu or pop-up to the GUI layer (to the scene, above the
    // stage, while it has none).
    void addToGuiLayer(engine::Node* node, int zOrder);
    // The end-of-play clean-up of the in-stage menus: the selection and the
    // pending player action go.
    void closeInGameMenus();

    // --- Stage services for units: lives, gold, level values, path places ---
    GVLayerGUI* getLayerGUI() const { return layerGUI; }
    void setLayerGUI(GVLayerGUI* layer) { layerGUI = layer; }
    // Lives change by `delta` on the HUD; a loss of lives plays
    // "loose_life_sound". When none are left, or the loss is forced, the
    // stage is lost: lives go to 0, play stops, "vl_failed_stage" is posted
    // and the end-of-stage menu follows after `delay` seconds. Nothing
    // happens for a loss (`delta` below 1) once no lives are left, nor to
    // the lives once the stage is over.
    void updateLives(int delta, float delay, bool forceLose);
    int getLives() const;
    // Adds int(amount x the gold multiplier) with `applyMultiplier`, else
    // `amount`, to the HUD's gold.
    void addGold(int amount, bool applyMultiplier);
    // Level values that units and towers take at init, read from the
    // entities layer (the level files). A value set here overrides the
    // level's (stage tools and tests); with neither, 1.0.
    float getEnemyDamageMultiplier() const;
    void setEnemyDamageMultiplier(float value) { enemyDamageMultiplier_ = value; }
    float getAlliesSpeedMultiplier() const;
    void setAlliesSpeedMultiplier(float value) { alliesSpeedMultiplier_ = value; }
    float getTowerRangeMultiplier() const;
    void setTowerRangeMultiplier(float value) { towerRangeMultiplier_ = value; }
    float getEnemiesSpeedMultiplier() const;
    float getGoldCooldown() const;
    float getOilCooldown() const;
    // One tick of the HUD's income: the level's "gold_amount" and
    // "oil_amount" go to the HUD.
    void addGoldIncome();
    void addOilIncome();
    // A tower joins the stage (`addTower` counts it by name for the
    // limited-card rules). Each goes on to `onTowerBuilt`.
    void addTower(GVTower* tower);
    void addTowerUncounted(GVTower* tower);
    // A tower joined the stage. The first one offering a skill, while the
    // save has not recorded the tower-skill lesson and outside the tutorial
    // stage, starts that lesson, the oil raised to the skill's price first.
    void onTowerBuilt(GVTower* tower);
    // How many towers of a name joined through `addTower`.
    int getCountedTowers(const std::string& name) const;
    // Camera: at once (duration 0) to a camera position, or by an offset.
    void moveCamera(float x, float y, float duration);
    void panTo(float dx, float dy, float duration);
    engine::Vec2 getCameraPosition() const;
    void setCameraBounds(const engine::Rect& bounds) { setPanBounds(bounds); }
    // Stops the level's music.
    void stopMusic();
    // The entities layer's answers; no place (-1 parts) and not blocked
    // while the scene has no entities layer.
    gvDataPath findNearestPathNode(const engine::Vec2& point, int range, bool fromEnd,
                                   int nearestMode, bool includeBlocked,
                                   bool includeSecondary) const;
    bool isPathNodeBlocked(int path, int node, bool includeSecondary) const;
    // The candidate of highest index that lies on a path; false (and `out`
    // unchanged) when none does or the scene has no entities layer.
    bool pickPointOnPath(const std::vector<engine::Vec2>& points, engine::Vec2& out) const;
    // Whether a unit may be sent anywhere at all (always, for now).
    bool canMoveTo() const;
    // Whether the path finder's cell under the point has a terrain of mask.
    bool isTerrainAllowed(int mask, float x, float y) const;
    // A named sound of the stage (the sound engine's, when start-up made one).
    void playSound(const std::string& name) { playStageSound(name); }

    // --- Nodes added to the stage ---
    // The common object of the game settings' definition `name` (level 1)
    // at (x, y), added to the top layer or the decals layer when the stage
    // has it. The object carries the definition's name when the definition
    // gives it no type.
    GVCommonObject* createTopObject(const std::string& name, float x, float y);
    GVCommonObject* createDecalObject(const std::string& name, float x, float y);
    // The dashed line from a unit to the point the player drags it to.
    void showRallyLine(float startX, float startY, float endX, float endY);
    void hideRallyLine();
    bool isRallyLineShown() const;
    const engine::Vec2& getRallyLineStart() const { return dragLineStart; }
    const engine::Vec2& getRallyLineEnd() const { return dragLineEnd; }

    // --- Armies: forwarded unchanged to the entities layer ---
    // Null, empty or nothing while the scene has no entities layer.
    GVUnit* spawnUnit(const std::string& type, int64_t pathAndLane, int node, int army,
                      int walkDirection, bool runSpawnSkill, int gems, float x, float y,
                      bool withoutGold, const std::string& spawnSkillId);
    GVUnit* spawnUnitAt(const std::string& type, int64_t pathAndLane, int node, int army,
                        int walkDirection, float x, float y);
    void addUnitToLayer(GVUnit* unit, engine::Node* parent);
    void removeUnit(GVUnit* unit);
    void killUnitsOfArmy(int army, bool withSwapped);
    void moveUnitToOtherSide(GVUnit* unit);
    engine::Vector<GVTarget*> getUnitsInRange(int army, int count, int searchType,
                                              const std::function<bool(GVUnit*)>& filter,
                                              bool byPriority, bool includeUntargetable) const;
    int getOpposingArmy(int army) const;
    // --- end of the armies block ---

    // --- GUI state and keyboard / controller input ---
    using InputContext = GVFocusController::InputContext;

    // Switches the GUI state: the name on top of the focus controller's
    // context stack, which selects the live binding table. Every name hides
    // the virtual cursor and lets the pointer hover the wave flags again;
    // most names then replace the context stack with themselves (see the
    // state list in the .cpp). An unknown name is logged.
    void cSetGuiState(const std::string& name);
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
    };
    virtual TutorialState getTutorialState() const;
    // The wave flags the in-game GUI shows, in their order; none until the
    // stage has flag items.
    virtual std::vector<GVFocus*> getWaveFlags() const { return {}; }

    // The pause pop-up: opened by the pause key while nothing else holds
    // the stage; play stops while it shows and resumes in "idle" when it
    // closes.
    void showOptionsIfIdle();
    void hideOptionsMenu();
    // The options menu closed: the stage plays on.
    void onOptionsMenuClosed();
    // Whether the announced wave may be called early (its flags show).
    bool areWaveFlagsShown() const { return waveFlagsShown_; }

protected:
    GVGameplayScene();

    // The scene's sounds go through these, to the shared sound engine when
    // start-up made one (tests and headless runs make no audio device).
    virtual void playStageSound(const std::string& name);
    virtual void stopStageSounds();
    // The lives a stage starts with before the lives booster: 10, or the
    // challenge's.
    int startingLives() const;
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
    std::vector<GVModifier*> showAffectedModifiers;    // retained
    std::vector<GVGameObject*> gameObjects;            // retained
    // Passes in progress over the object lists, and the objects taken off a
    // list meanwhile: the list's reference is dropped at the last pass's end.
    int objectPasses = 0;
    std::vector<GVGameObject*> objectsLeftDuringPasses;  // retained
    std::vector<GVGameObject*> updateList;             // retained
    std::vector<GVGameObject*> priorityUpdateList;     // retained
    std::vector<GVGameObject*> preUpdateList;          // retained
    std::vector<GVGameObject*> lateUpdateList;         // retained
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

    // Set while play is stopped and by a return from the background: the
    // next playing frame feeds at most `MAX_FRAME_AFTER_PAUSE`.
    bool clampNextFrame_ = false;
    // The pause menu paused the world container and resumes it as it closes.
    bool worldHeldByMenu_ = false;
    std::optional<float> enemyDamageMultiplier_;
    std::optional<float> alliesSpeedMultiplier_;
    std::optional<float> towerRangeMultiplier_;
    std::map<std::string, int> countedTowers_;
    // Reads this scene until it is destroyed; callbacks that may outlive the
    // scene (the closing dialogue's) hold a copy and check it.
    std::shared_ptr<GVGameplayScene*> self_ = std::make_shared<GVGameplayScene*>(this);
    engine::EventListenerCustom* foregroundListener_ = nullptr;
    // The stage as the in-game tutorial sees it, while it plays one.
    std::unique_ptr<GVGameplayTutorialStage> tutorialStage_;
};
