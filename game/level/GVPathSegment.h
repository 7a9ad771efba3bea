#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Value.h"
#include "game/uikit/GVRetainedList.h"
#include "game/core/GVWeak.h"

namespace engine {
class Node;
}
class GVGameObject;

// One stretch of one path (nodes start to end, both inclusive) and its rules:
// an illegal stretch, a stretch that keeps the tower grid free, a status
// effect for the units inside, and decorations found by name. A value type:
// copies hold their own references to the decorations.
class GVPathSegment {
public:
    // Builds the stretch from a segment record whose "path" has been set by
    // the reader. With mirrorLastNode >= 0 the stretch is mirrored onto a
    // reversed path whose last node has that index.
    explicit GVPathSegment(const engine::ValueMap& record, int mirrorLastNode = -1);
    GVPathSegment(const GVPathSegment& other);
    GVPathSegment& operator=(const GVPathSegment& other);
    virtual ~GVPathSegment();

    // A unit's stay in the stretch. Only a stretch with a modifier counts
    // its units: the first one in turns the decorations on, the last one
    // out turns them off. A unit that left the game counts as out.
    // tryAddUnit lists the unit when its place (path, node) lies in the
    // stretch and it is not listed yet.
    bool tryAddUnit(GVGameObject* unit, int path, int node);
    void addUnit(GVGameObject* unit);
    void removeUnit(GVGameObject* unit);
    // Lets go of the units whose node has left the stretch. The walkers'
    // class is a parameter because the units build on the level: Walker is
    // the game-object class of the listed units, read through its own
    // getPathIndex() and getNodeIndex().
    template <class Walker>
    void update(float dt);
    size_t getUnitCount() const { return units_.size(); }

    bool isIllegalAt(int path, int node) const;
    bool freesTowerGridAt(int path, int node) const;

    // Looks every name of "decos" up as a direct child of the given layers,
    // in their order; the first match that is a decoration is kept. Names
    // that find nothing, or a node that is no decoration, are skipped.
    void createDecos(const std::vector<engine::Node*>& layers);

    int getStart() const { return start_; }
    int getEnd() const { return end_; }
    int getPath() const { return path_; }
    const engine::Value& getModifier() const { return modifier_; }
    const engine::ValueMap& getData() const { return data_; }
    const std::vector<engine::Node*>& getDecorations() const { return decorations_.items(); }

private:
    void switchDecorations(bool on);

    bool contains(int path, int node) const {
        return path == path_ && node >= start_ && node <= end_;
    }

    std::vector<GVWeak<GVGameObject>> units_;
    GVRetainedList<engine::Node> decorations_;
    int32_t start_ = 0;
    int32_t end_ = 0;
    int32_t path_ = 0;
    engine::Value modifier_;
    bool illegal_ = true;
    bool freesTowerGrid_ = true;
    int32_t towerGridOffset_ = 0;
    engine::ValueMap data_;
};

// The level's path segments, in the order the paths file lists them.
class GVPathSegmentController {
public:
    virtual ~GVPathSegmentController() = default;

    void addSegment(const engine::ValueMap& record, int mirrorLastNode = -1);
    // Offers the unit (a Walker, as for GVPathSegment::update) to every
    // stretch; called whenever it reaches a node.
    template <class Walker>
    void registerUnit(Walker* unit) {
        // Read for each stretch: a stretch's modifier may move the unit.
        for (GVPathSegment& segment : segments_) {
            segment.tryAddUnit(unit, unit->getPathIndex(), unit->getNodeIndex());
        }
    }
    template <class Walker>
    void update(float dt) {
        for (GVPathSegment& segment : segments_) segment.update<Walker>(dt);
    }
    // True as soon as one segment says so.
    bool isIllegalNode(int path, int node) const;
    bool isTowerGridFree(int path, int node) const;
    void createDecos(const std::vector<engine::Node*>& layers);

    const std::vector<GVPathSegment>& getSegments() const { return segments_; }
    std::vector<GVPathSegment>& getSegments() { return segments_; }

private:
    std::vector<GVPathSegment> segments_;
};

template <class Walker>
void GVPathSegment::update(float /*dt*/) {
    const std::vector<GVWeak<GVGameObject>> listed = units_;
    for (const GVWeak<GVGameObject>& handle : listed) {
        GVGameObject* object = handle.get();
        // A unit that left the game (died, escaped) never walks out.
        if (object == nullptr) {
            removeUnit(nullptr);
            continue;
        }
        const auto* unit = static_cast<const Walker*>(object);
        if (!contains(unit->getPathIndex(), unit->getNodeIndex())) removeUnit(object);
    }
}
