#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Value.h"
#include "engine/base/Vector.h"

namespace engine {
class Layer;
class LayerGradient;
class Node;
class Scene;
class Sprite;
class TMXTiledMap;
}  // namespace engine

class GVCommonObject;
class GVGameObject;
class GVHealthBar;
class GVLayerEntities;
class GVLayerGUI;
class GVLayerIngameGUI;
class GVModifier;
class GVPowerCard;
class GVPowerController;
class GVTarget;
class GVTower;
class GVUnit;
class PanZoomLayer;
struct Quest;
struct gvDataPath;

// What the stage's objects ask of the stage they play on: its layers, its
// lists of game objects, its economy and level values, its paths and its
// in-stage menus. The gameplay scene answers it; everything below the scene
// (game objects, the level, units, towers, skills, modifiers, bullets,
// common objects, the card hand and the HUD) reaches the stage through this
// and never through the scene itself.
// Main thread only.
class GVStage {
public:
    // The length of every simulation step (slightly more than 1/60 s).
    static constexpr float FIXED_STEP = 0.016667f;

    // The stage in play: the running scene when it is a stage, else null.
    static GVStage* current();
    // Gives the node a program state graded by the colour look-up of the
    // stage in play; nothing outside a stage or on a stage without one.
    static void gradeColours(engine::Node* node);
    // Each wave's share of the chests' gold: the total in whole coins,
    // rounded down to a multiple of 5, over the waves (none without waves).
    static int shareChestGold(float total, int waveCount);

    virtual ~GVStage() = default;

    // A new, autoreleased scene that plays this stage again from its start;
    // null when it cannot be made.
    virtual engine::Scene* createRestart() const = 0;
    // The stage's own node, the root of its scene graph: what takes nodes
    // above every layer and runs the stage's own timed calls.
    virtual engine::Node* asNode() = 0;

    // --- Layers and what goes on them ---
    // A stage layer by the name stage data use for it; null for other names.
    virtual engine::Node* getStageLayer(const std::string& name) const = 0;
    virtual GVLayerEntities* getLayerEntities() const = 0;
    // The HUD's own layers, for the HUD itself; the folders below it reach
    // them as nodes ("gui", "ingame_gui") and through the methods here.
    virtual GVLayerGUI* getLayerGUI() const = 0;
    virtual GVLayerIngameGUI* getLayerIngameGUI() const = 0;
    // The same layer as a node, for the folders below the HUD: stage data
    // cannot name it.
    virtual engine::Node* getIngameGuiNode() const = 0;
    virtual engine::Layer* getWorldContainer() const = 0;
    virtual engine::TMXTiledMap* getTileMap() const = 0;
    virtual PanZoomLayer* getPanZoomLayer() const = 0;
    virtual engine::Sprite* getColorGradingSprite() const = 0;
    // The background's look-up table: tiles and map props are graded by it.
    virtual engine::Sprite* getBackgroundGradingSprite() const = 0;
    virtual void setPanBounds(const engine::Rect& bounds) = 0;
    // A camera drag is under way: the background lets the finger's lift
    // pass instead of taking it as a tap on the map.
    virtual void ignoreNextMapTouchEnd() = 0;
    virtual void setBackgroundGradient(engine::LayerGradient* gradient) = 0;
    // The level's snowfall, built from its "snow" record, over the stage.
    virtual void createSnow(const engine::ValueMap& data) = 0;
    // Adds a node to the entities layer, where it sorts with the units.
    virtual void addToEntitiesLayer(engine::Node* node, int zOrder) = 0;
    // Adds a node (bullets, effects over the units) to the top layer.
    virtual void addToTopLayer(engine::Node* node, int zOrder) = 0;
    // Adds a menu or pop-up to the GUI layer (to the scene, above the
    // stage, while it has none).
    virtual void addToGuiLayer(engine::Node* node, int zOrder) = 0;
    // Adds a node to the decal layer (nothing without one).
    virtual void addDecal(engine::Node* node) = 0;
    // The common object of the game settings' definition `name` (level 1)
    // at (x, y), added to the top layer or the decals layer when the stage
    // has it. The object carries the definition's name when the definition
    // gives it no type.
    virtual GVCommonObject* createTopObject(const std::string& name, float x, float y) = 0;
    virtual GVCommonObject* createDecalObject(const std::string& name, float x, float y) = 0;
    // The common objects stage data describe, made by the common-object
    // factory and put on the stage layer their "layer" names (a missing or
    // null "layer" names the entities layer). A name no layer answers leaves
    // the object unplaced: it is logged and null comes back.
    // No target, no owner; the object on its layer, or null.
    static GVGameObject* createCommonObject(const engine::ValueMap& data, const engine::Vec2& position);
    // With a target and an owner (either may be null). Only data with a
    // non-null "layer" is placed here; otherwise the caller places the
    // object it gets back.
    GVGameObject* createCommonObjectWithOwner(const engine::ValueMap& data, const engine::Vec2& position,
                                              GVTarget* target, GVGameObject* owner);
    // One object per point, each moved on x and on y by -spread, 0 or
    // +spread at random, on its layer and graded by the stage's colours.
    std::vector<GVGameObject*> createCommonObjectsAt(const engine::ValueMap& data,
                                                     const std::vector<engine::Vec2>& points, int spread);

    // --- Object lists ---
    virtual void addPreUpdateObject(GVGameObject* object) = 0;
    virtual void removePreUpdateObject(GVGameObject* object) = 0;
    // Files the object by its update priority: 0 on the plain list, any
    // other value on the priority list, greatest first.
    virtual void addUpdateObject(GVGameObject* object) = 0;
    virtual void removeUpdateObject(GVGameObject* object) = 0;
    virtual void addLateUpdateObject(GVGameObject* object) = 0;
    virtual void removeLateUpdateObject(GVGameObject* object) = 0;
    virtual void registerGameObject(GVGameObject* object) = 0;
    virtual void removeGameObject(GVGameObject* object) = 0;
    // Every registered object drops its references to `object`, which is
    // leaving play.
    virtual void forgetObject(GVGameObject* object) = 0;
    virtual const std::vector<GVGameObject*>& getGameObjects() const = 0;
    virtual void addShowAffectedModifier(GVModifier* modifier) = 0;
    virtual void removeShowAffectedModifier(GVModifier* modifier) = 0;
    virtual void clearShowAffectedModifiers() = 0;

    // --- The stage's state and level values ---
    // Whether play runs. (The node's own `isRunning` keeps its scene-graph
    // meaning: the engine's event dispatch relies on it.)
    virtual bool isPlaying() const = 0;
    virtual bool isTutorial() const = 0;
    virtual void setTutorial(bool value) = 0;
    // The card hand's locked cards become playable: all of them, or the
    // first card of that id.
    virtual void unlockAllCards() = 0;
    virtual void unlockCard(const std::string& cardId) = 0;
    // The level's souls count, set once by the level load.
    virtual int getSouls() const = 0;
    virtual void setSouls(int value) = 0;
    // Picks the units' and the background's colour look-up tables by
    // number; 0 is the plain look.
    virtual void applyColorGrading(int weather) = 0;
    virtual bool isPreWave() const = 0;
    virtual engine::Node* getNotification() const = 0;
    virtual void setNotification(engine::Node* value) = 0;
    virtual void setWinHeld(bool value) = 0;
    virtual bool isDialogueShowing() const = 0;
    virtual std::string getWorldName() const = 0;
    virtual int getStageIndex() const = 0;
    virtual engine::ValueMap getChallengeData() const = 0;
    virtual std::string getChallengeMode() const = 0;
    virtual void setChallengeMode(const std::string& value) = 0;
    virtual bool isBotMode() const = 0;
    // Set as the stage starts, before its level is loaded.
    virtual bool isStageStarted() const = 0;
    // Once the stage has started, a touch near a tower (within 60 points)
    // may pick it.
    virtual bool isNearTowerPickEnabled() const { return false; }
    virtual void setBotMode(bool value) = 0;
    virtual void setIntroCutscene(bool value) = 0;
    // Keeps the level's dialogues; a "start_level" one plays before play.
    virtual void setLevelDialogues(const engine::ValueMap& dialogues) = 0;
    // The level's cards shown as new during play (a key to a card id).
    virtual engine::ValueMap getNewCardsData() const = 0;
    virtual void setNewCardsData(const engine::ValueMap& cards) = 0;
    // The stage's own multipliers for wave units ("speed_enemies_multiplier",
    // "health_enemies_multiplier"), applied as each wave unit spawns.
    virtual float getWaveEnemySpeedMultiplier() const = 0;
    virtual void setEnemySpeedMultiplier(float value) = 0;
    virtual float getWaveEnemyHealthMultiplier() const = 0;
    virtual void setEnemyHealthMultiplier(float value) = 0;
    // Level values that units and towers take at init, read from the
    // entities layer (the level files). A value set here overrides the
    // level's (stage tools and tests); with neither, 1.0.
    virtual float getEnemyDamageMultiplier() const = 0;
    virtual float getEnemyHealthMultiplier() const = 0;
    virtual float getEnemiesSpeedMultiplier() const = 0;
    virtual float getAlliesSpeedMultiplier() const = 0;
    virtual float getTowerRangeMultiplier() const = 0;
    // The level's "modifiers_on_init": applied to every unit as it starts.
    virtual engine::ValueVector getModifiersOnInit() const = 0;
    virtual void setGoldMultiplier(float value) = 0;
    virtual float getAbilityCooldownMultiplier() const = 0;
    virtual void setAbilityCooldownMultiplier(float value) = 0;
    virtual float getCostTowersMultiplier() const = 0;
    virtual void setCostTowersMultiplier(float value) = 0;
    virtual float getTacticsCooldownMultiplier() const = 0;
    virtual void setTacticsCooldownMultiplier(float value) = 0;
    virtual float getGoldCooldown() const = 0;
    virtual float getOilCooldown() const = 0;
    // One tick of the HUD's passive income: the level's gold or oil amount.
    virtual void addGoldIncome() = 0;
    virtual void addOilIncome() = 0;
    // The in-game options menu is open (play is held behind it).
    virtual bool isOptionsMenuOpen() const = 0;
    virtual int getDoubleTroubleCount() const = 0;
    virtual void setDoubleTroubleCount(int value) = 0;
    virtual float getBoosterGoldMultiplier() const = 0;
    virtual void setBoosterGoldMultiplier(float value) = 0;
    virtual void setBoosterOilBonus(float value) = 0;
    virtual float getBoosterLivesMultiplier() const = 0;
    virtual void setBoosterLivesMultiplier(float value) = 0;
    virtual float getBoosterEnemyDamageMultiplier() const = 0;
    virtual bool hasStageBooster() const = 0;
    virtual void setStageBooster(bool value) = 0;
    virtual bool isHarpoonersHint() const = 0;
    virtual void setHarpoonersHint(bool value) = 0;
    // A tower card was played since the last fight began.
    virtual bool isTowerCardPlayed() const = 0;
    virtual void setTowerCardPlayed(bool value) = 0;
    virtual void setChestGoldPerWave(int value) = 0;
    virtual int getChestsPerWave() const = 0;
    virtual void setChestsPerWave(int value) = 0;
    // The automatic player of bot mode, autoreleased, for the entities
    // layer to hold; null when its settings refuse it.
    virtual engine::Node* createBotPlayer() = 0;

    // --- Waves ---
    // The wave list launched a wave: the wave counter follows, and once the
    // limited last waves begin the card manager raises their gold.
    virtual void onWaveLaunched() = 0;
    // The number of waves shown to the player; 0 without a level.
    virtual int getWaveCount() const = 0;
    // The number of the wave now running, counted from 1; 0 before the
    // first wave.
    virtual int getCurrentWaveNumber() const = 0;
    // Launches the next wave: its "launch_wave" dialogue and new card, then
    // the fight phase. Leaves the wave-flag browsing state for "idle".
    virtual void launchNextWave() = 0;
    // The player called the wave early: every flag is dismissed.
    virtual void dismissWaveFlags() = 0;
    virtual void deactivateWaveFlags() = 0;
    virtual bool areAllWavesSpawned() const = 0;
    virtual void onAllWavesSpawned() = 0;
    virtual bool isCurrentWaveDone() const = 0;
    // Hands the level's custom spawners the event `name` (a non-zero
    // `flag` resets their running cycles first).
    virtual void forwardSpawnerCall(const std::string& name, int flag) = 0;
    // Runs the custom spawners' event `name`; with `reset` their pending
    // events and running queues are dropped first.
    virtual void runSpawnerEvent(const std::string& name, bool reset) = 0;
    // Stops the custom spawners: their pending events and every queue.
    virtual void stopSpawners() = 0;
    // Stops the wave list: no further wave flag, launch or spawn.
    virtual void stopWaves() = 0;
    // The coming wave is announced, its countdown `duration` seconds (0:
    // until the player calls it). The wave flags show it once they exist.
    virtual void showWaveFlags(float duration) = 0;
    // Creates the stage's wave flags once the paths are loaded: exactly one
    // per path, in path order, so flag n always belongs to path n. A path
    // without a placement gets a hidden flag that never shows. `noShow`
    // lists per path index (in decimal) the waves its flag sits out.
    virtual void createWaveFlags(const engine::ValueMap& noShow, int flagsDistance) = 0;
    // A build phase starts: build cards, the coming wave's counter, and its
    // "pre_wave" dialogue or new card (which hold the next-wave button back
    // until they are done) or else its tips.
    virtual void showPreWave() = 0;

    // --- Gold, oil and lives ---
    // The gold and oil the HUD shows (0 before the stage has a HUD).
    virtual int getGold() const = 0;
    virtual int getOil() const = 0;
    // Adds int(amount x the gold multiplier) with `applyMultiplier`, else
    // `amount`, to the HUD's gold.
    virtual void addGold(int amount, bool applyMultiplier) = 0;
    // Adds oil to the stage (and the HUD).
    virtual void addOil(int amount) = 0;
    virtual int getLives() const = 0;
    // Lives change by `delta` on the HUD; a loss of lives plays
    // "loose_life_sound". When none are left, or the loss is forced, the
    // stage is lost: lives go to 0, play stops, "vl_failed_stage" is posted
    // and the end-of-stage menu follows after `delay` seconds. Nothing
    // happens for a loss (`delta` below 1) once no lives are left, nor to
    // the lives once the stage is over.
    virtual void updateLives(int delta, float delay, bool forceLose) = 0;
    // True when the oil buys no power-up of any tower that is still locked.
    virtual bool noPowerUpAffordable() const = 0;
    // A tower menu's purchase: the next wave's reminder of affordable
    // power-ups stays quiet until a wave starts.
    virtual void setPowerUpBought(bool bought) = 0;
    // Stars a win earns with the lives left: 3, 2, 1 (lives above 0) or 0.
    virtual int computeStars() const = 0;

    // --- Towers ---
    virtual void addTowerUncounted(GVTower* tower) = 0;
    // Offers the built towers of the army to the filter, nearest to (x, y)
    // first (in list order when the point is (0, 0)), shuffled when asked,
    // until the filter has accepted `count` of them (every tower when the
    // count is 0 or less). True when it accepted `count`; false without an
    // entities layer.
    virtual bool hasAtLeastTowersNear(int army, int count,
                                      const std::function<bool(GVTower*)>& filter, bool shuffle,
                                      float x, float y) const = 0;
    // A tower joined the stage. The first one offering a skill, while the
    // save has not recorded the tower-skill lesson and outside the tutorial
    // stage, starts that lesson, the oil raised to the skill's price first.
    virtual void onTowerBuilt(GVTower* tower) = 0;

    // --- Paths and armies ---
    // The stage point of a node of a lane of a path; the indices must exist.
    virtual engine::Vec2 getPathNodePosition(int path, int lane, int node) const = 0;
    virtual bool isPathNodeBlocked(int path, int node, bool includeSecondary) const = 0;
    // Marks each listed path index active; an index off the path list gets a
    // log line and is skipped.
    virtual void activatePaths(const engine::ValueVector& paths) = 0;
    // The entities layer's answers; no place (-1 parts) and not blocked
    // while the scene has no entities layer.
    virtual gvDataPath findNearestPathNode(const engine::Vec2& point, int range, bool fromEnd,
                                           int nearestMode, bool includeBlocked,
                                           bool includeSecondary) const = 0;
    // The candidate of highest index that lies on a path; false (and `out`
    // unchanged) when none does or the scene has no entities layer.
    virtual bool pickPointOnPath(const std::vector<engine::Vec2>& points,
                                 engine::Vec2& out) const = 0;
    // Whether a unit may be sent anywhere at all (always, for now).
    virtual bool canMoveTo() const = 0;
    // Whether the path finder's cell under the point has a terrain of mask.
    virtual bool isGridFlagSet(int mask, float x, float y) const = 0;
    // Null, empty or nothing while the scene has no entities layer.
    virtual GVUnit* spawnUnit(const std::string& type, int64_t pathAndLane, int node, int army,
                              int walkDirection, bool runSpawnSkill, int gems, float x, float y,
                              bool withoutGold, const std::string& spawnSkillId) = 0;
    virtual GVUnit* spawnUnitAt(const std::string& type, int64_t pathAndLane, int node, int army,
                                int walkDirection, float x, float y) = 0;
    virtual void addUnitToLayer(GVUnit* unit, engine::Node* parent) = 0;
    // The army lists only (a carried unit stays on its carrier's body); an
    // object that is no unit is ignored.
    virtual void addUnitToArmy(GVGameObject* unit) = 0;
    virtual void removeUnit(GVUnit* unit) = 0;
    virtual void killArmy(int army, bool withSwapped) = 0;
    // Offers the unit to the level's path stretches at its current node.
    virtual void registerUnitOnPathSegments(GVUnit* unit) = 0;
    virtual void moveUnitToOtherSide(GVUnit* unit) = 0;
    virtual engine::Vector<GVTarget*> getUnitsInRange(int army, int count, int searchType,
                                                      const std::function<bool(GVUnit*)>& filter,
                                                      bool byPriority,
                                                      bool includeUntargetable) const = 0;
    virtual int getOpposingArmy(int army) const = 0;

    // --- Selection, in-stage menus, range circles and the rally line ---
    virtual GVGameObject* getSelectedObject() const = 0;
    // The HUD's info panel follows the selection.
    virtual void setSelectedObject(GVGameObject* object) = 0;
    // The in-stage menus: the object the tower menu or the ring quick menu
    // was last opened for (null once closed), the ring's record and where
    // the menu stands.
    virtual GVGameObject* getMenuObject() const = 0;
    // Opens the tower menu of the in-stage GUI layer for `tower` at the map
    // point (x, y), after the range circles and show-affected markers go.
    virtual void showTowerMenu(GVTower* tower, float x, float y) = 0;
    virtual void hideTowerMenu() = 0;
    // Closes the tower menu and the range circles, unless the tower-skill
    // tutorial holds them open.
    virtual void closeTowerMenu() = 0;
    // Opens the ring quick menu around `owner` with the menu record
    // ("items") at the map point (x, y), in the GUI state "tower_menu".
    virtual void showQuickMenu(GVGameObject* owner, const engine::ValueMap& record, float x,
                               float y) = 0;
    virtual void hideQuickMenu() = 0;
    // The end-of-play clean-up of the in-stage menus: the selection and the
    // pending player action go.
    virtual void closeInGameMenus() = 0;
    virtual void showRangeCircle(int radius, const std::string& name, int minimum,
                                 const engine::Vec2& centre) = 0;
    virtual void showRallyRange(int range, const engine::Vec2& centre) = 0;
    virtual void hideRangeCircles() = 0;
    // The range circles follow a relocation ghost to `centre` (with show
    // false they are hidden); `hideRange` hides the range and minimum-range
    // circles and leaves the rally circle.
    virtual void showGhostRange(bool show, const engine::Vec2& centre) = 0;
    virtual void hideRange() = 0;
    // The look of the range and minimum-range circles ("range" or
    // "red_color", "range_min" or "range_min_red").
    virtual void setRangeCircleKinds(const std::string& range, const std::string& rangeMin) = 0;
    // The dashed line from a unit to the point the player drags it to.
    virtual void showRallyLine(float startX, float startY, float endX, float endY) = 0;
    virtual void hideRallyLine() = 0;
    virtual bool isRallyLineShown() const = 0;
    // A boss's health bar joins the interface above the screen's top edge;
    // with `show` it slides in at once, else when the interface shows.
    virtual void showBossBar(engine::Node* bar, bool show) = 0;
    // The wave flags close their tooltips and path arrows and lose their
    // glow; they stay where they are.
    virtual void resetWaveFlags() = 0;
    // The wave flags grow, fade and hide.
    virtual void hideWaveFlags() = 0;
    // Draws the range circle and, above 0, the minimum-range circle at
    // `centre`, without making them the shown range the menus keep.
    virtual void drawRangeCircles(int radius, int minimum, const engine::Vec2& centre) = 0;

    // --- Camera, sound, GUI state, pause and the end of the stage ---
    virtual void panTo(float dx, float dy, float duration) = 0;
    // The camera stops: its glides end and it takes no touch until resumed.
    virtual void stopPanZoom() = 0;
    virtual void resumePanZoom() = 0;
    // Pans the camera (over 0.75 s) so the map point (x, y) stays `margin`
    // points inside the screen.
    virtual void keepPointOnScreen(int margin, float x, float y) = 0;
    // A named sound of the stage (the sound engine's, when start-up made one).
    virtual void playSound(const std::string& name) = 0;
    // Stops the level's music.
    virtual void stopMusic() = 0;
    // Switches the GUI state: the name on top of the focus controller's
    // context stack, which selects the live binding table. Every name hides
    // the virtual cursor and lets the pointer hover the wave flags again;
    // most names then replace the context stack with themselves (see the
    // state list in the .cpp). An unknown name is logged.
    virtual void cSetGuiState(const std::string& name) = 0;
    // Stops play (world, and the HUD with `pauseHud`). While the in-game
    // tutorial holds the stage nothing changes unless `skipTutorialCheck`.
    virtual void pauseGame(bool skipTutorialCheck, bool pauseHud) = 0;
    // Resumes play and always ends in the "idle" GUI state; the same
    // tutorial check as `pauseGame`.
    virtual void resumeGame(bool skipTutorialCheck) = 0;
    // The pause pop-up: opened by the pause key while nothing else holds
    // the stage; play stops while it shows and resumes in "idle" when it
    // closes.
    virtual void showOptionsIfIdle() = 0;
    // The stage is won: play stops, the result events are posted and the
    // end-of-stage menu is built on the next tick. Ignored while the win is
    // held (a boss that holds it lives) and once the stage is over.
    virtual void winStage() = 0;
    // The outro comic first (outside challenges, with lives left), else the
    // loading screen to the campaign map.
    virtual void exitToMap(const engine::ValueMap& params) = 0;
    // {"world": world name, "level": stage index}: what leaving or reloading
    // the stage hands the loading layer.
    virtual engine::ValueMap getStageParams() const = 0;

    // --- The HUD, the card hand and the notification column, for the
    // objects, towers, skills and cards below them ---
    // Whether the card hand holds the card `id` (false without a hand).
    virtual bool holdsPowerCard(const std::string& id) const = 0;
    // The hand's card `id` waits `seconds` less and flashes to say so
    // (nothing without a hand; no flash when the hand lacks the card).
    virtual void shortenPowerCardCooldown(const std::string& id, float seconds) = 0;
    // The HUD shows its oil counter from now on (nothing before it exists).
    virtual void showOilCounter() = 0;
    // The HUD's info panel stops showing `object`; a panel showing another
    // object keeps it.
    virtual void dropFromInfoPanel(GVGameObject* object) = 0;
    // Whether the player has seen the tip (or met the enemy) `key`.
    virtual bool wasTipSeen(const std::string& key) const = 0;
    // The card hand, once dealt; null before and without a HUD.
    virtual GVPowerController* getPowerController() const = 0;
    // The hero's card shows its hero selected or not (nothing without one).
    virtual void showHeroCardSelected(bool selected) = 0;
    // The hero's card counts down the hero's respawn, `seconds` from a full
    // bar (nothing without a hero card).
    virtual void startHeroCardCooldown(float seconds) = 0;
    // The health bar on the hero's card; null without a hero card.
    virtual GVHealthBar* getHeroCardHealthBar() const = 0;
    // The hand's hero card; null before the hand is dealt or without a hero.
    virtual GVPowerCard* getHeroCard() const = 0;
    // The centre of the tower-grid cell under `point` when a tower's
    // footprint there is inside the grid and free, else (0, 0); (0, 0)
    // without a grid.
    virtual engine::Vec2 findTowerPosition(const engine::Vec2& point) const = 0;
    // Occupies or releases a tower's footprint around `point` on the tower
    // grid (nothing without a grid).
    virtual void setTowerFootprint(const engine::Vec2& point, bool occupy) = 0;
    // An enemy kind met for the first time in this save is announced.
    virtual void announceNewEnemy(const std::string& name) = 0;
};
