#pragma once

#include "engine/2d/Layer.h"
#include "engine/base/InitAndAutorelease.h"

// The plain layers of a stage's world, below and above the entities layer.
// Each keeps its children in the order they were added (equal z orders),
// which is the drawing order the level load gives them.

// The ground below everything else of the world.
class GVLayerBackground : public engine::Layer {
public:
    static GVLayerBackground* create() {
        return engine::initAndAutorelease(new GVLayerBackground());
    }

protected:
    GVLayerBackground() = default;
};

// Ground decals: map props, defense points, range circles.
class GVLayerDecals : public engine::Layer {
public:
    static GVLayerDecals* create() { return engine::initAndAutorelease(new GVLayerDecals()); }

protected:
    GVLayerDecals() = default;
};

// Above the entities: bullets, top props and effects.
class GVLayerTop : public engine::Layer {
public:
    static GVLayerTop* create() { return engine::initAndAutorelease(new GVLayerTop()); }

protected:
    GVLayerTop() = default;
};
