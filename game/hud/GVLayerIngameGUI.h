#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/2d/Layer.h"
#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/uikit/GVRetainedList.h"

namespace engine {
class Sprite;
}

class GVGameObject;
class GVQuickMenu;
class GVRange;
class GVWaveFlag;
class VLTowerMenu;

// The interface that belongs to the map itself and pans with it: the wave
// flags, one per path in path order, the range circles (drawn in the decals
// layer, under the units), the cursors of keyboard and controller play, the
// tower menu and the ring quick menu.
class GVLayerIngameGUI : public engine::Layer {
public:
    static GVLayerIngameGUI* create();
    ~GVLayerIngameGUI() override;
    // The menus and the four single circles are made once the layer is on
    // the running stage.
    void onEnterTransitionDidFinish() override;
    void update(float) override {}
    bool init() override;

    // Each setter retains the new object and releases the old one.
    virtual GVQuickMenu* getQuickMenu() const { return quickMenu; }
    virtual void setQuickMenu(GVQuickMenu* menu);
    virtual VLTowerMenu* getTowerMenu() const { return towerMenu; }
    virtual void setTowerMenu(VLTowerMenu* menu);
    virtual GVRange* getRangeCircle() const { return rangeCircle; }
    virtual void setRangeCircle(GVRange* circle);
    virtual GVRange* getSelectionRange() const { return selectionRange; }
    virtual void setSelectionRange(GVRange* circle);
    virtual GVRange* getSelectionMinRange() const { return selectionMinRange; }
    virtual void setSelectionMinRange(GVRange* circle);
    virtual GVRange* getRallyRange() const { return rallyRange; }
    virtual void setRallyRange(GVRange* circle);

    // --- Range circles (each drawn 0.7 times as high as it is wide) ---
    void hideRangeCircles();
    // The selection's range circle and its minimum-range circle.
    void hideRange();
    // The selection's circle with the look of `name`; a minimum radius of 1
    // or more adds the inner "range_min" circle.
    void showRangeCircle(int radius, const std::string& name, int minRadius, float x, float y);
    void moveRange(bool withMin, float x, float y);
    void showRallyRange(int radius, float x, float y);
    // Up to two ranges and two minimum ranges around one point; further
    // radii are ignored.
    void showTowerRanges(const std::vector<int>& radii, const std::vector<int>& minRadii, float x,
                         float y);
    void hideAllRangeCircles();

    // --- Wave flags ---
    void createWaveFlag(const engine::ValueVector& hiddenWaves, float x, float y, float targetX,
                        float targetY);
    // The flag of path `index` lists these units; unknown indexes are logged.
    void setWaveFlagEnemies(int index, const std::map<std::string, int>& enemies);
    void showWaveFlag(int index, float duration);
    void hideWaveFlagsAnimated();
    void resetWaveFlags();
    void deactivateWaveFlags();
    // The layer keeps its flags for the stage; callers only read the list.
    const std::vector<GVWaveFlag*>& getWaveFlags() const { return waveFlags.items(); }

    // --- Cursors of keyboard and controller play ---
    // While one of them shows, the on-screen pointer is off.
    void setCursorPosition(float x, float y);
    // With a frame name, the power's picture shows beside the point cursor.
    void showPointCursor(const std::string& frameName);
    void showRallyCursor();
    void showZoomCursor();
    void hideCursors();
    bool isCursorShown() const;

    GVGameObject* getPointCursor() const { return pointCursor; }
    GVGameObject* getRallyCursor() const { return rallyCursor; }
    engine::Sprite* getPowerCursor() const { return powerCursor; }
    engine::Sprite* getZoomCursor() const { return zoomCursor; }
    const std::vector<GVRange*>& getTowerRanges() const { return towerRanges.items(); }
    const std::vector<GVRange*>& getTowerMinRanges() const { return towerMinRanges.items(); }

protected:
    GVLayerIngameGUI() = default;

private:
    GVWaveFlag* flagAt(int index) const;
    GVGameObject* makeAnimatedCursor(const std::string& file);
    void addCursor(engine::Node* cursor);
    std::array<engine::Node*, 4> cursors() const;

    GVQuickMenu* quickMenu = nullptr;        // retained, a child
    VLTowerMenu* towerMenu = nullptr;        // retained, a child
    GVRange* rangeCircle = nullptr;          // retained
    GVRange* selectionRange = nullptr;       // retained
    GVRange* selectionMinRange = nullptr;    // retained
    GVRange* rallyRange = nullptr;           // retained
    GVRetainedList<GVWaveFlag> waveFlags;
    GVRetainedList<GVRange> towerRanges;
    GVRetainedList<GVRange> towerMinRanges;
    GVGameObject* rallyCursor = nullptr;     // a child
    GVGameObject* pointCursor = nullptr;     // a child
    engine::Sprite* powerCursor = nullptr;   // a child
    engine::Sprite* zoomCursor = nullptr;    // a child
};
