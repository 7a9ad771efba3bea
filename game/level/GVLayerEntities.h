#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/2d/Layer.h"
#include "engine/base/Value.h"
#include "game/level/GVPath.h"
#include "game/level/GVPathSegment.h"
#include "game/gameplay/GVWeak.h"

class AStarGridGenerator;
class GVAStar;
class GVGameObject;
class GVHolderCache;

// The stage's entities layer: it holds the stage's units, towers and objects,
// runs the world's own step, owns the level's paths with their segments, the
// path finder and the tower-holder caches, and answers every query about
// places on the paths.
class GVLayerEntities : public engine::Layer {
public:
    static GVLayerEntities* create();
    ~GVLayerEntities() override;

    // World step ----------------------------------------------------------

    // The world step, once per fixed step.
    virtual void step(float dt);
    // Depth-sorts the layer's children: lower on the screen (smaller y less
    // height) is drawn later.
    virtual void lateUpdate(float dt);

    // True while an enemy is left; when none is, the objects waiting for
    // "on_no_more_enemies" run it once, and the answer stays true until
    // they have gone.
    virtual bool hasEnemiesLeft();

    void addEnemy(GVGameObject* unit);
    void removeEnemy(GVGameObject* unit);
    // `object` runs `event` when the level raises it.
    void addEventListener(const std::string& event, GVGameObject* object);
    // Drops `object` from every event list.
    void removeEventListener(GVGameObject* object);

    // Paths ----------------------------------------------------------------

    // Reads the "paths" list of the paths file. With `inverted` (the
    // "inverted_paths" challenge mode) every lane is read from its last point
    // to its first and the segments are mirrored onto the reversed paths.
    void loadPaths(const engine::ValueVector& pathRecords, bool inverted);

    // Path `index`, or null outside the path list.
    std::shared_ptr<GVPath> getPath(int index) const;
    int getPathCount() const { return static_cast<int>(paths_.size()); }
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
    // backward and cycling through the lanes.
    std::vector<gvDataPath> collectPathPlaces(int count, int step, int path, int node,
                                              int startOffset, int maxOffset,
                                              bool includeSecondary, bool backward) const;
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
    const std::vector<GVHolderCache*>& getHolderCaches() const { return holderCaches_; }

    // Path finding --------------------------------------------------------------

    GVAStar* getAStar() const { return aStar_; }
    void setAStar(GVAStar* aStar);
    AStarGridGenerator* getGridGenerator() const { return gridGenerator_; }
    void setGridGenerator(AStarGridGenerator* generator);
    // True when the path finder's cell under the point has a terrain bit of mask.
    bool isTerrainAt(int mask, float x, float y) const;

protected:
    GVLayerEntities() = default;

private:
    struct Listener {
        std::string event;
        GVWeak<GVGameObject> object;
    };
    void dropGoneEntries();
    const GVLane* laneOf(int path, int lane) const;

    std::vector<GVWeak<GVGameObject>> enemies_;
    std::vector<Listener> listeners_;
    bool noMoreEnemiesRun_ = false;

    std::vector<std::shared_ptr<GVPath>> paths_;
    GVPathSegmentController segments_;
    engine::ValueMap pathsWidth_;
    std::vector<GVHolderCache*> holderCaches_;
    GVAStar* aStar_ = nullptr;
    AStarGridGenerator* gridGenerator_ = nullptr;
};
