#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Vec2.h"
#include "game/uikit/GVRetainedList.h"

namespace engine {
class EventListener;
class Node;
class Sprite;
}  // namespace engine

// The focus state of an item that keyboard, game controller or virtual mouse
// can reach: whether it holds the focus, the highlight sprite and marker
// drawn around it, explicit neighbours per direction, callbacks and a hover
// area. A mix-in beside a node class (see GVFocusW and GVFocusGO); exactly
// one item in the process holds the focus.
//
// Items are engine nodes owned by the scene graph, so nothing here owns
// another item: every pointer to an item that is kept anywhere in the focus
// code is forgotten when that item is destroyed.
class GVFocus {
public:
    using FocusChangeHandler = std::function<void(GVFocus* oldItem, GVFocus* newItem)>;
    using FocusChangedCallback = std::function<void(GVFocus* item, bool gained)>;
    using HoverChangedCallback = std::function<void(GVFocus* item, bool inside)>;
    using ClickCallback = std::function<void(GVFocus* item)>;

    // Directions shared by every navigation call.
    static constexpr int kLeft = 0;
    static constexpr int kRight = 1;
    static constexpr int kUp = 2;
    static constexpr int kDown = 3;

    GVFocus();
    // Not virtual: the adaptors' destructors call it.
    ~GVFocus();
    GVFocus(const GVFocus&) = delete;
    GVFocus& operator=(const GVFocus&) = delete;

    virtual bool isFocusBlocked() const { return false; }
    virtual std::string getFocusName() const = 0;
    virtual engine::Vec2 getFocusPosition() const = 0;
    virtual void setFocused(bool focused) = 0;
    virtual bool canTakeFocus() = 0;
    virtual void focus() = 0;
    virtual bool isSelectable() const { return true; }
    // Runs the click function; a widget without one is released as if it
    // had been tapped.
    virtual void click();
    // Moves the focus to the neighbour in `direction` and answers it; null
    // (focus unchanged) when there is none.
    virtual GVFocus* findNeighbour(int direction);
    virtual GVFocus* findInDirection(GVFocus* origin, int direction) = 0;
    // The "gvfocus-tick" body: pulses or steadies the marker and sprite.
    virtual void updateMarker(float dt);
    // Tracks mouse hover over `sprite`, focusing the item when the pointer
    // enters it.
    virtual void registerMouseListener(engine::Sprite* sprite);
    virtual bool containsPoint(const engine::Vec2& worldPoint, const engine::Rect& rect,
                               const engine::Node* node) const;

    static GVFocus* getFocused() { return s_focused; }
    static void setPulseEnabled(bool enabled) { s_pulseEnabled = enabled; }
    static bool isPulseEnabled() { return s_pulseEnabled; }
    // Takes the marker and sprite of the focused item down (either value);
    // they come back at the next focus change.
    static void setMarkersHidden(bool hidden);
    static bool areMarkersHidden() { return s_markersHidden; }
    static double getLastFocusChangeTime() { return s_lastFocusChangeTime; }

    // The clock of the focus code, in seconds: the wall clock unless a test
    // installs its own (an empty function restores the wall clock).
    static double now();
    static void setClock(std::function<double()> clock);

    bool isFocused() const { return focused; }
    void setFocusEnabled(bool enabled) { focusEnabled = enabled; }
    bool isFocusEnabled() const { return focusEnabled; }
    void setHoverEnabled(bool enabled) { hoverEnabled = enabled; }
    bool isHoverEnabled() const { return hoverEnabled; }
    bool isHovered() const { return hovered; }

    void setMarkerOffset(float x, float y) { markerOffset = engine::Vec2(x, y); }
    const engine::Vec2& getMarkerOffset() const { return markerOffset; }

    // A null item erases the direction's entry.
    void setNeighbour(int direction, GVFocus* item);
    GVFocus* getNeighbour(int direction) const;
    void clearNeighbours() { neighbours.clear(); }

    void setOnFocusChanged(FocusChangedCallback callback) { onFocusChanged = std::move(callback); }
    void setOnHoverChanged(HoverChangedCallback callback) { onHoverChanged = std::move(callback); }
    void setOnClick(ClickCallback callback) { onClick = std::move(callback); }

    float getSectorWidth() const { return sectorWidth; }

    // Retained; a null argument only clears the field.
    void setFocusSprite(engine::Sprite* sprite);
    engine::Sprite* getFocusSprite() const { return focusSprite; }
    void setFocusMarker(engine::Node* marker);
    engine::Node* getFocusMarker() const { return focusMarker; }
    bool isTickScheduled() const { return tickScheduled; }

    bool isInFocusStack() const { return inFocusStack; }
    void setInFocusStack(bool in) { inFocusStack = in; }

    void setHitArea(const engine::Rect& rect) { hitArea = rect; }
    const engine::Rect& getHitArea() const { return hitArea; }

    // The body bound into focusChangeHandler.
    void onFocusChange(GVFocus* oldItem, GVFocus* newItem);
    // Moves the focus from `from` (or the focused item) to `to`.
    static void changeFocus(GVFocus* from, GVFocus* to);

    // A highlight sprite for setFocusSprite, built from a sprite frame and
    // grown around `size` (the zero size: the frame's own size); added to
    // `parent` at `localZ` when given. Null when the frame is unknown.
    static engine::Sprite* createFocusMarker(const std::string& frameName, engine::Node* parent,
                                             const engine::Size& size, int localZ, float scale);
    // How much createFocusMarker grows a target of `size`, in points.
    static float focusMarkerGrowth(const engine::Size& size, float scale);

protected:
    static GVFocus* s_focused;
    static double s_lastFocusChangeTime;
    static bool s_markersHidden;
    static bool s_pulseEnabled;

    FocusChangeHandler focusChangeHandler;
    bool focused = false;
    bool focusEnabled = true;
    bool hovered = false;
    bool hoverEnabled = true;
    std::map<int, GVFocus*> neighbours;
    engine::Vec2 markerOffset;
    float sectorWidth = 2.0943952f;
    FocusChangedCallback onFocusChanged;
    HoverChangedCallback onHoverChanged;
    ClickCallback onClick;
    engine::Sprite* focusSprite = nullptr;
    engine::Node* focusMarker = nullptr;
    bool tickScheduled = false;
    bool inFocusStack = false;
    engine::Rect hitArea;

private:
    // Hover listeners made by registerMouseListener; retained and taken off
    // the dispatcher when the item goes, as their handlers point at it.
    GVRetainedList<engine::EventListener> mouseListeners;

    void showHighlight(engine::Node* node, bool shown);
    void setHighlightVisible(bool visible);
    void handleMouseMove(engine::Sprite* sprite, const engine::Vec2& location);
    void scheduleTick();
    void unscheduleTick();
    void forgetInOtherItems();
};
