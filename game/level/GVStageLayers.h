#pragma once

#include "engine/2d/Layer.h"
#include "engine/base/InitAndAutorelease.h"

#include <vector>

namespace engine {
class Event;
class EventListener;
class Touch;
}  // namespace engine

// The plain layers of a stage's world, below and above the entities layer.
// Each keeps its children in the order they were added (equal z orders),
// which is the drawing order the level load gives them.

// The ground below everything else of the world. A plain tap on it (no
// drag of more than 30 points, no camera gesture) hands its point to the
// pending gameplay action, or else closes the in-game menus.
class GVLayerBackground : public engine::Layer {
public:
    static GVLayerBackground* create() {
        return engine::initAndAutorelease(new GVLayerBackground());
    }
    ~GVLayerBackground() override;
    bool init() override;
    // Its touch listener hears touches only while the layer is on screen: a
    // stage that has left (still held until the next one takes the focus)
    // takes no taps meant for the stage that followed it.
    void onEnter() override;
    void onExit() override;

    void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    void onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    void onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    void onTouchesCancelled(const std::vector<engine::Touch*>& touches,
                            engine::Event* event) override;

    // Set by the pan-and-zoom layer when a gesture turned into a camera move.
    void setIgnoreNextTouchEnd(bool ignore) { ignoreNextTouchEnd_ = ignore; }
    // True while a touch is panning the map (until the tap handler clears it).
    bool isPanning() const { return ignoreNextTouchEnd_; }
    bool isDragged() const { return dragged_; }

protected:
    GVLayerBackground() = default;

private:
    bool ignoreNextTouchEnd_ = false;
    engine::EventListener* touchListener_ = nullptr;
    bool dragged_ = false;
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
