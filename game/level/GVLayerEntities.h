#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/2d/Layer.h"
#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "engine/base/Vector.h"
#include "game/level/GVPath.h"
#include "game/level/GVPathSegment.h"
#include "game/uikit/GVRetainedList.h"
#include "game/core/GVWeak.h"

namespace engine {
class Size;
class TMXTiledMap;
}  // namespace engine

class AStarGridGenerator;
class GVAStar;
class GVGameObject;
class GVUnit;
class GVHolderCache;
class GVTarget;
class GVSquad;
class GVTower;
class GVWaveList;
class GVMegaGenericSpawnerController;
class GVVisiblePathController;
struct GVWaveSpawnOrder;
class TowerGrid;

// The stage's entities layer: it holds the stage's units, towers and objects,
// runs the world's own step, owns the level's paths with their segments, the
// path finder and the tower-holder caches, and answers every query about
// places on the paths.
//
// The armies (the unit lists, the tower list, making units and towers by
// name and the target searches) read units, towers and skills, which build
// on this folder: here they are pure virtuals, and the stage makes the
// layer that answers them (GVLayerArmies). One virtual call per operation;
// the loops over units stay in the class that knows them.
class GVLayerEntities : public engine::Layer {
public:
    ~GVLayerEntities() override;
    // The running gameplay scene's entities layer; null outside a stage.
    static GVLayerEntities* current();

    // Level load ----------------------------------------------------------

    // Reads the level files of `world`, stage `level` and builds the level:
    // paths, wave list, grids, holders, map and listed objects, camera and
    // income. The files are checked first; a level whose required data is
    // missing or broken is logged (file and key) and nothing is built:
    // the answer is false.
    bool loadLevel(const std::string& world, int level);

    // The campaign's set-up keys: wave list, starting gold and oil, enemy
    // multipliers, chests, cutscene, dialogues and new cards.
    void setupLevel(engine::ValueMap& campaign);
    // The root of the level's custom spawners, with the "group1" controller.
    void setupCustomSpawners(const engine::ValueMap& record);
    // A holder cache and a tower for each holder record (an override of the
    // same tag makes a pre-built tower); the caches are filled at the end.
    virtual void createHolders(const engine::ValueVector& holders,
                               const engine::ValueVector& overrides) = 0;
    // A marker (a game object showing `frameName`) six nodes before the last
    // visible node of each active, primary path, in the decals layer; paths
    // ending within 15 points of one another share one. `offsets`, keyed by
    // path index in decimal, move single markers.
    void placeDefensePoints(const std::string& frameName, const engine::ValueMap& offsets);
    void setMusic(const engine::ValueMap& music);
    // The level's listed stage objects and units, each joining the event
    // lists its entry asks for.
    void placeObjects(const engine::ValueVector& objects);
    // The pair of common objects of a listed "defense_flag": "position" and
    // the optional "layer" are lists of two, one for each flag.
    void createDefenseFlag(const engine::ValueMap& data);
    // A level-1 unit of `type` for a level's list of objects, standing at
    // `position` and in no list nor layer yet; null (logged) for an unknown
    // type.
    virtual GVGameObject* createListedUnit(const std::string& type, int army, int walkDirection,
                                           const engine::Vec2& position) = 0;

    // The tile map's object groups become stage objects.
    void placeMapObjects();
    // Finishes the tower grid and the path-finding grid from the holders and
    // the paths.
    void buildTowerAndPathGrids();
    // The length of the first "mode_<prop>_" prefix that starts the name, 0
    // when none does.
    int matchModePrefix(const std::string& groupName) const;
    static engine::Size getPropSize(const engine::ValueMap& data);
    static bool compareByPositionY(const engine::Node* a, const engine::Node* b);
    // The centre of a tile-map object, in whole units.
    static engine::Vec2 getMapObjectCentre(const engine::ValueMap& object);

    void setModeProps(const engine::ValueVector& props) { modeProps_ = props; }

    // Waves -----------------------------------------------------------------

    GVWaveList* getWaveList() const { return waveList_.get(); }
    // Launches the next wave with its events and music.
    void startNextWave();
    // The level's custom spawners, or null when the level has none.
    GVMegaGenericSpawnerController* getMegaSpawnerController() const { return megaSpawner_; }
    // Held for the stage (it is also the layer's child).
    void setMegaSpawnerController(GVMegaGenericSpawnerController* controller);
    // The automatic player of a bot stage, a child of the layer; null
    // otherwise.
    engine::Node* getBotController() const { return botController_; }
    void setBotController(engine::Node* controller) { botController_ = controller; }
    // What the hero's experience is multiplied by: the same at every level.
    float getHeroExperienceFactor(int /*level*/) const { return 1.0f; }
    // The stage was won: nothing of the layer's changes.
    void onStageWon() {}
    void triggerSpawnerEvent(const std::string& name, bool reset);
    void stopCustomSpawners();
    int getCurrentWaveNumber() const;
    int getWaveCount() const;
    // Spawning ----------------------------------------------------------------

    // Armies ------------------------------------------------------------------
    // Army 1 is the player's side, 3 both sides (queries only); every other
    // value counts as the enemy side. Each side keeps one list per target
    // priority; a list holds a reference on each of its units.

    using UnitFilter = std::function<bool(GVUnit*)>;
    using NeighbourFilter = std::function<bool(GVUnit*, const engine::Vec2&)>;
    using DamageCallback = std::function<void(GVUnit*, int)>;

    // 1 for 0, else 0.
    static int getOpposingArmy(int army) { return army == 0 ? 1 : 0; }
    // The army aimed at from `army` in target mode `mode`: 2 both sides, 1
    // the own side, anything else the opposing side.
    static int getTargetArmy(int army, int mode);

    virtual void addToArmyList(GVUnit* unit) = 0;
    virtual void addAllyUnit(GVUnit* unit) = 0;
    virtual void addEnemyUnit(GVUnit* unit) = 0;
    // The army lists, then the layer (or `parent`) when the unit has no parent.
    virtual void addUnitToLayer(GVUnit* unit, engine::Node* parent = nullptr) = 0;
    // As addUnitToLayer, counted under the unit's name for card limits.
    virtual void addCountedUnit(GVUnit* unit) = 0;
    // Out of the lists (and the counts) and off its parent.
    virtual void removeUnit(GVUnit* unit) = 0;
    // After the unit's army changed: it moves to the lists of its new side.
    virtual void moveUnitToOtherSide(GVUnit* unit) = 0;
    // A squad of a limited card counts once under its card key while its
    // soldiers stand; the uncounting (its last soldier gone) lets the card
    // hand re-read its limits.
    virtual void countSquad(GVSquad* squad) = 0;
    virtual void uncountSquad(GVSquad* squad) = 0;
    virtual int getUnitCount(const std::string& name) const = 0;
    virtual int getTowerCount(const std::string& name) const = 0;
    GVUnit* getHero() const { return hero_; }
    // The stage's hero; it must be in the ally lists (null: none).
    void setHero(GVUnit* unit) { hero_ = unit; }
    // Once, at stage start: the hero of the hand's hero card at the
    // default hero position (or the challenge's "hero_position"), in the
    // player's army. A card without a known unit leaves the stage without
    // a hero, with a log line.
    virtual void createHero() = 0;
    // The lists of one side, by priority (for tests and tools).
    virtual const std::vector<engine::Vector<GVUnit*>>& getAllyLists() const = 0;
    virtual const std::vector<engine::Vector<GVUnit*>>& getEnemyLists() const = 0;

    // Target queries --------------------------------------------------------

    // Army 1: the ally lists joined by priority; 3: the enemies then the
    // allies, shuffled; any other: the enemy lists joined.
    virtual engine::Vector<GVUnit*> getUnitsOfArmy(int army) const = 0;
    virtual std::vector<engine::Vector<GVUnit*>> getUnitListsByPriority(int army) const = 0;
    virtual engine::Vector<GVUnit*> getUnitsWithModifier(int army,
                                                         const std::string& key) const = 0;
    // A range around a point that a search's filter also demands: units
    // outside it are passed over before the filter is asked, which spares
    // a crowded road's far units the filter's work.
    struct SearchArea {
        engine::Vec2 centre;
        float range = 0.0f;
    };
    // Targets of a search of `searchType` (GVSkillSearchType); count 0 means
    // no limit. With byPriority the highest priority is searched first.
    // `area`, when given, must only turn away units the filter rejects.
    virtual engine::Vector<GVTarget*> getUnitsInRange(int army, int count, int searchType,
                                                      const UnitFilter& filter, bool byPriority,
                                                      bool includeUntargetable,
                                                      const SearchArea* area = nullptr) const = 0;
    // The crowd search: a record following the first unit with the largest
    // crowd of at least minUnits, its first position the crowd's mean point.
    // Autoreleased; null when no crowd qualifies.
    virtual GVTarget* findTarget(int army, int minUnits, const UnitFilter& filter,
                                 const NeighbourFilter& neighbours, bool shuffle) const = 0;
    // Sorts the records in place by their followed units' maximum health.
    virtual void sortTargetsByMaxHealth(engine::Vector<GVTarget*>& targets,
                                        bool ascending) const = 0;
    virtual GVUnit* findUnitInRange(int army, int range, float x, float y) const = 0;
    // The first unit of the army's lists that is in play, targetable (or
    // not, with includeUntargetable) and passes the filter; null when none.
    // Walks the lists in place, so the filter must not add or remove units.
    // The per-step blocker search uses it: it allocates nothing.
    virtual GVUnit* findFirstUnit(int army, const UnitFilter& filter,
                                  bool includeUntargetable) const = 0;
    virtual bool hasAtLeastUnits(int army, int count, const UnitFilter& filter,
                                 bool includeUntargetable) const = 0;
    virtual void countUnits(int army, int count, const UnitFilter& filter,
                            const std::function<void(int)>& callback,
                            bool includeUntargetable) const = 0;
    virtual void damageUnitsInArea(int width, int damageMin, int damageMax, int damageType,
                                   int army, bool explode, const engine::Value& modifiers,
                                   float x, float y, float penetration, int maxUnits,
                                   int armourPiercing, GVUnit* excluded, bool includeFlying,
                                   const DamageCallback& callback, int modifierLevel,
                                   GVGameObject* source, bool groundPointForFlying) = 0;

    // Spawning ----------------------------------------------------------------

    // A level-1 unit of `type` standing on a lane (the low 32 bits of
    // pathAndLane name the path, the high 32 the lane) at `node`'s point, or
    // at (x, y) when that is not (0, 0); not yet in any list nor in the
    // layer. Null (logged) for an unknown type or a lane the level lacks.
    virtual GVUnit* createUnitOnPath(const std::string& type, int64_t pathAndLane, int node,
                                     int army, int gems, int walkDirection, float x = 0.0f,
                                     float y = 0.0f) = 0;
    // As createUnitOnPath, then the unit joins its army list and the layer;
    // with runSpawnSkill its spawn skill `spawnSkillId` starts.
    virtual GVUnit* spawnUnit(const std::string& type, int64_t pathAndLane, int node, int army,
                              int walkDirection, bool runSpawnSkill, int gems, float x, float y,
                              bool withoutGold, const std::string& spawnSkillId) = 0;
    // A unit that comes out at (x, y) beside its lane and walks back to it.
    virtual GVUnit* spawnUnitAt(const std::string& type, int64_t pathAndLane, int node,
                                int army, int walkDirection, float x, float y) = 0;
    // A wave unit as it spawns: its walking speed times the stage's wave
    // speed multiplier, and its health times the wave health multiplier
    // when that is not exactly 1.
    virtual void applyWaveMultipliers(GVUnit* unit) = 0;
    // A unit with no place on a path.
    virtual GVUnit* spawnFreeUnit(const std::string& type, int army, bool runSpawnSkill,
                                  int walkDirection, const std::string& spawnSkillId, int level,
                                  float x, float y) = 0;
    // Every living unit of `army` (3: both sides) dies; withSwapped adds
    // the units of the other side that were taken over from this one.
    virtual void killUnitsOfArmy(int army, bool withSwapped) = 0;
    // The unit looks the other way (a spawner's "flip_x"): what level code
    // holding only a unit pointer asks.
    virtual void flipUnitX(GVUnit* unit) = 0;

    // Where wave units go instead of spawnUnit (tests record the orders).
    void setWaveSpawner(std::function<void(const GVWaveSpawnOrder&)> spawner);
    // Whether a listed enemy or object still acts in play: not dead, or a
    // corpse whose skills will bring it back or spawn from it.
    virtual bool hasUnitsAlive() = 0;
    void startEndGameChecks();
    void checkEndGameConditions();
    engine::Node* getCheckerNode() const { return checker_; }

    // Level values ------------------------------------------------------------

    int getTerrainType() const { return terrainType_; }
    const engine::Vec2& getDefaultHeroPosition() const { return defaultHeroPosition_; }
    TowerGrid* getTowerGrid() const { return towerGrid_; }
    void setTowerGrid(TowerGrid* grid);
    // Towers ---------------------------------------------------------------

    using TowerFilter = std::function<bool(GVTower*)>;
    // Counted under the tower's name for card limits; in the list and the
    // layer.
    virtual void addTower(GVTower* tower) = 0;
    virtual void addTowerUncounted(GVTower* tower) = 0;
    virtual void removeTower(GVTower* tower) = 0;
    // A copy of the tower list (each tower retained by the copy).
    virtual engine::Vector<GVTower*> getTowers() const = 0;
    // Built towers of `army` the filter accepts, in list order (shuffled
    // first when asked), at most count (0: no limit).
    virtual engine::Vector<GVTower*> getTowersOfArmy(int army, int count, bool shuffle,
                                                     const TowerFilter& filter) const = 0;
    virtual bool hasAtLeastTowers(int army, int count, const TowerFilter& filter) const = 0;
    // While an add-on card is dragged, the towers it fits are tinted; the
    // clearing gives every tower its own colour back.
    virtual void highlightTowersForCard(const std::string& key) = 0;
    virtual void clearTowerHighlights() = 0;
    // Offers built towers of `army` to the filter, nearest to (x, y) first
    // (unless (x, y) is (0, 0); shuffled when asked), until it accepted
    // count of them.
    virtual void visitTowersNear(int army, int count, const TowerFilter& filter, bool shuffle,
                                 float x, float y) const = 0;
    // The built tower whose touch box (its body grown by its touch offsets,
    // bottom edge 15 points under its foot) holds the point; failing that,
    // while the stage lets a touch pick a near tower, the nearest one within
    // 60 points; else null.
    virtual GVTower* findTowerAt(float x, float y) const = 0;
    const std::string& getBattleMusic() const { return battleMusic_; }
    const std::string& getPreBattleMusic() const { return preBattleMusic_; }
    int getOilAmount() const { return oilAmount_; }
    int getGoldAmount() const { return goldAmount_; }
    float getOilCooldown() const { return oilCooldown_; }
    float getGoldCooldown() const { return goldCooldown_; }
    float getEnemyDamageMultiplier() const { return enemyDamageMultiplier_; }
    float getEnemyHealthMultiplier() const { return enemyHealthMultiplier_; }
    float getTowerRangeMultiplier() const { return towerRangeMultiplier_; }
    float getAlliesSpeedMultiplier() const { return alliesSpeedMultiplier_; }
    float getEnemiesSpeedMultiplier() const { return enemiesSpeedMultiplier_; }
    // The modifiers every unit of the level starts with.
    const engine::ValueVector& getModifiersOnInit() const { return modifiersOnInit_; }
    const engine::ValueVector& getAmbienceSounds() const { return ambienceSounds_; }

    // World step ----------------------------------------------------------

    // The world step, once per fixed step.
    virtual void step(float dt);
    // Counts the ambience sounds down; each that runs out plays one of its
    // sounds and draws its next wait.
    void updateCooldowns(float dt);
    // Depth-sorts the layer's children: lower on the screen (smaller y less
    // height) is drawn later.
    virtual void lateUpdate(float dt);
    // Points the alerts of enemies near the end of their lane and out of
    // sight at them from the screen's edge, and hides the others (once a
    // frame, after the depth sort).
    virtual void updateCreepAlerts() {}

    // True while an enemy is left; when none is, the objects waiting for
    // "on_no_more_enemies" run it once, and the answer stays true until
    // they have gone.
    virtual bool hasEnemiesLeft();

    void addEnemy(GVGameObject* unit);
    void removeEnemy(GVGameObject* unit);
    // `object` runs `event` when the level raises it.
    void addEventListener(const std::string& event, GVGameObject* object);
    // Drops `object` from every event list (an object leaving play).
    void removeListener(GVGameObject* object);
    // The objects listed for the level's start run their "on_level_start"
    // actions.
    void runOnLevelStart();
    // The level's music before its first wave, when it names one.
    void playPreBattleMusic();
    // Stops whatever music plays.
    void stopMusic();
    // Whether the screen may sleep: it is kept lit only once the first wave
    // has started; letting it sleep works at any time.
    void setKeepScreenAwake(bool on);
    // The objects still waiting for `event`, in the order they joined.
    std::vector<GVGameObject*> getEventListeners(const std::string& event) const;

    // Paths ----------------------------------------------------------------

    // Reads the "paths" list of the paths file. With `inverted` (the
    // "inverted_paths" challenge mode) every lane is read from its last point
    // to its first and the segments are mirrored onto the reversed paths.
    void loadPaths(const engine::ValueVector& pathRecords, bool inverted);
    // Narrows or widens the lanes of paths over a node range: keys are path
    // indices in decimal, values maps of "start_node", "nodes", "from_scale"
    // and "to_scale". An entry naming no path is logged and skipped.
    void applyPathsScale(const engine::ValueMap& scales);

    // Path `index`, or null outside the path list.
    std::shared_ptr<GVPath> getPath(int index) const;
    std::vector<std::shared_ptr<GVPath>> getPaths() const { return paths_; }
    int getPathCount() const { return static_cast<int>(paths_.size()); }
    // The arrows that show where a coming wave walks (one row per path).
    void createPathArrows(int path);
    void showPathArrows(int path);
    void hidePathArrows();
    GVVisiblePathController& getVisiblePathController();
    GVPathSegmentController& getPathSegmentController() { return segments_; }
    const GVPathSegmentController& getPathSegmentController() const { return segments_; }

    // The level's "paths_width" map, keyed by path index in decimal.
    void setPathsWidth(const engine::ValueMap& widths) { pathsWidth_ = widths; }

    // Single nodes ----------------------------------------------------------

    // The path index is the low 32 bits of pathAndLane, the lane the high 32.
    engine::Vec2 getPathNodePosition(int64_t pathAndLane, int node) const;
    bool isPathNodeBlocked(int path, int node, bool includeSecondary) const;
    bool isPathNodeIllegal(int path, int node) const;
    // Each value (a path index as number or text) makes that path active.
    void setPathsActive(const engine::ValueVector& paths);
    // Unit commands, teleports and towers require points on a path.
    bool isPathRestricted() const { return true; }

    // Searches --------------------------------------------------------------

    gvDataPath findNearestPathNode(const engine::Vec2& point, int range, bool fromEnd,
                                   bool nearestFallback, bool includeBlocked,
                                   bool includeSecondary) const;
    // At most one place per path, paths in index order; maxResults 0 means
    // no limit. When nothing lies within range, the nearest usable node seen
    // (with nearestFallback) is the only result.
    std::vector<gvDataPath> findPathNodes(const engine::Vec2& point, int range, bool fromEnd,
                                          bool nearestFallback, int maxResults,
                                          bool includeBlocked, bool includeSecondary) const;
    // The search on one path: lanes 0 to 2, far nodes skipped by a stride;
    // nearest and haveNearest carry the nearest node from call to call.
    gvDataPath findPathNodeOnPath(const engine::Vec2& point, int path, int range, bool fromEnd,
                                  bool nearestMode, bool includeBlocked, gvDataPath& nearest,
                                  bool& haveNearest, bool includeSecondary) const;
    // The same search node by node, without the stride.
    gvDataPath findPathNodeInRange(const engine::Vec2& point, int range, bool fromEnd,
                                   bool nearestFallback, bool includeSecondary) const;
    // Moves the place up to `steps` nodes along its lane, stopping at the
    // farthest usable node; the place stays when none is usable.
    void findUsablePathNode(gvDataPath& place, int steps) const;
    // Places around `node` for `count` units, alternating forward and
    // backward and cycling through the lanes; `forward` false leaves out
    // the nodes toward the path's end.
    std::vector<gvDataPath> collectPathPlaces(int count, int step, int path, int node,
                                              int startOffset, int maxOffset,
                                              bool includeSecondary, bool backward,
                                              bool forward = true) const;
    // The first node of lane 0 inside the stage's screen rectangle.
    gvDataPath findVisiblePathNode(int path, bool fromEnd, bool includeBlocked) const;
    std::vector<gvDataPath> getVisiblePathNodes(bool fromEnd, bool includeBlocked) const;
    // A usable place drawn at random; none after a bounded number of draws.
    gvDataPath getRandomPathPlace() const;
    float getPathWidth(int path, int node) const;
    bool isPointOnPath(float x, float y) const;
    // The candidate of highest index that lies on a path.
    bool pickPointOnPath(const std::vector<engine::Vec2>& points, engine::Vec2& out) const;

    // Holder caches -----------------------------------------------------------

    // Refills every cache from the usable nodes around its holder.
    void computeHolderCaches();
    void fillHolderCache(GVHolderCache* cache);
    GVHolderCache* findHolderCacheAt(float x, float y) const;
    void addHolderCache(GVHolderCache* cache);
    const std::vector<GVHolderCache*>& getHolderCaches() const { return holderCaches_.items(); }

    // Path finding --------------------------------------------------------------

    GVAStar* getAStar() const { return aStar_; }
    void setAStar(GVAStar* aStar);
    AStarGridGenerator* getGridGenerator() const { return gridGenerator_; }
    void setGridGenerator(AStarGridGenerator* generator);
    // True when the path finder's cell under the point has a terrain bit of mask.
    bool isTerrainAt(int mask, float x, float y) const;
    // Where a tower's footprint snaps at `point` on the tower grid, or (0, 0)
    // when a cell under it is taken (also without a grid).
    engine::Vec2 getTowerGridPlacement(const engine::Vec2& point) const;
    // Marks the footprint at `point` taken, or free again.
    void setTowerGridArea(const engine::Vec2& point, bool occupied);

protected:
    GVLayerEntities();

    // Whether an enemy list holds a unit.
    virtual bool hasListedEnemies() const = 0;
    // The path segments' step: they let go of the units that walked out,
    // which the class that knows the units reads.
    virtual void updatePathSegments(float dt) = 0;
    // The objects other than listed units that keep the stage going; call
    // dropGoneEntries() first.
    const std::vector<GVWeak<GVGameObject>>& getListedObjects() const { return enemies_; }
    void dropGoneEntries();

private:
    // The first wave frees every card outside the in-game tutorial; the
    // tutorial's second to fourth waves free one card each.
    void unlockCardsForWave(int index);
    struct Listener {
        std::string event;
        GVWeak<GVGameObject> object;
    };
    // A child, its ground point and its place among the children, for the
    // draw-order sort; `object` is the child as a game object, or null.
    struct DrawSlot {
        float ground;
        uint32_t index;
        engine::Node* node;
        GVGameObject* object;
    };
    // A child as the last draw-order pass left it, at its draw number. The
    // node is only compared, never followed: it may be gone since. Its
    // arrival number tells it from a later node made at the same address.
    struct DrawnChild {
        const engine::Node* node;
        GVGameObject* object;
        uint32_t arrival;
    };
    const GVLane* laneOf(int path, int lane) const;
    // The tile map of the running stage, or null.
    engine::TMXTiledMap* stageMap() const;
    engine::Size stageMapSize() const;
    void placeMapObject(const engine::ValueMap& object, const std::string& groupName,
                        bool entitiesGroup, GVRetainedList<engine::Node>& bottom,
                        GVRetainedList<engine::Node>& top);
    // Adds `nodes` to `layer`, the lowest on screen last (drawn in front).
    static void addByDepth(const GVRetainedList<engine::Node>& nodes, engine::Node* layer);
    void deriveHeroPosition();
    // The checks' next round after `delay` seconds.
    void scheduleCheck(float delay);
    void endOfLevelAction();

    GVUnit* hero_ = nullptr;  // in the ally lists

    // Objects other than listed units that keep the stage going.
    std::vector<GVWeak<GVGameObject>> enemies_;
    std::vector<Listener> listeners_;
    // Listed units placed in no layer live through the event lists they
    // joined: this keeps them for the stage.
    engine::Vector<GVGameObject*> listedUnitsOffStage_;
    // The draw-order pass's buffers, kept to spare allocations every frame.
    std::vector<DrawSlot> drawOrder_;
    std::vector<DrawSlot> newcomers_;
    std::vector<DrawSlot> merged_;
    std::vector<engine::Node*> orderedChildren_;
    // The children in the order the last pass drew them.
    std::vector<DrawnChild> lastDrawOrder_;
    bool noMoreEnemiesRun_ = false;

    std::vector<std::shared_ptr<GVPath>> paths_;
    GVPathSegmentController segments_;
    engine::ValueMap pathsWidth_;
    GVRetainedList<GVHolderCache> holderCaches_;
    GVAStar* aStar_ = nullptr;
    AStarGridGenerator* gridGenerator_ = nullptr;

    std::string battleMusic_;
    std::string preBattleMusic_;
    std::unique_ptr<GVWaveList> waveList_;
    GVMegaGenericSpawnerController* megaSpawner_ = nullptr;  // retained
    engine::Node* botController_ = nullptr;  // a child
    std::unique_ptr<GVVisiblePathController> visiblePaths_;
    std::function<void(const GVWaveSpawnOrder&)> waveSpawner_;
    TowerGrid* towerGrid_ = nullptr;
    engine::Vec2 defaultHeroPosition_;
    int terrainType_ = 0;
    int uncountedWaves_ = 0;
    engine::ValueVector modeProps_;
    engine::ValueVector ambienceSounds_;

    // What the map-object pass hands the grid pass.
    engine::ValueVector holderObjects_;
    bool dataHasTowerGrid_ = false;
    bool gridCellsEmpty_ = true;
    bool hasDefensePointImage_ = false;

    int oilAmount_ = 1;
    int goldAmount_ = 1;
    float oilCooldown_ = 0.5f;
    float goldCooldown_ = 0.5f;
    float enemyDamageMultiplier_ = 1.0f;
    float enemyHealthMultiplier_ = 1.0f;
    float towerRangeMultiplier_ = 1.0f;
    float alliesSpeedMultiplier_ = 1.0f;
    float enemiesSpeedMultiplier_ = 1.0f;
    engine::ValueVector modifiersOnInit_;

    // End of the level.
    bool endChecksStarted_ = false;
    bool emptyCheckSeen_ = false;
    engine::Node* checker_ = nullptr;  // retained
};
