#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/2d/Layer.h"
#include "engine/base/Value.h"
#include "engine/base/Vec2.h"

class GVQuickMenu;
class GVRange;
class GVWaveFlag;
class VLTowerMenu;

// The interface that belongs to the map itself and pans with it: the wave
// flags, one per path in path order, the range circles of the selected
// tower (drawn in the decals layer, under the units), the tower menu and
// the ring quick menu.
class GVLayerIngameGUI : public engine::Layer {
public:
    static GVLayerIngameGUI* create();
    ~GVLayerIngameGUI() override;
    bool init() override;
    void update(float) override {}

    void createWaveFlag(const engine::ValueVector& hiddenWaves, float x, float y, float targetX,
                        float targetY);
    // The flag of path `index` lists these units; unknown indexes are logged.
    void setWaveFlagEnemies(int index, const std::map<std::string, int>& enemies);
    void showWaveFlag(int index, float duration);
    void hideWaveFlagsAnimated();
    void resetWaveFlags();
    void deactivateWaveFlags();
    const std::vector<GVWaveFlag*>& getWaveFlags() const { return waveFlags_; }

    // The range circle and the minimum-range circle (made on first use;
    // null when they cannot be made). A relocation turns them red over a
    // taken spot.
    virtual GVRange* getRangeCircle();
    virtual GVRange* getRangeMinCircle();
    // Shows the first range of each list (a range r is drawn r wide and
    // int(0.7 r) high) at `centre`; an empty list hides its circle.
    void showTowerRanges(const std::vector<int>& ranges, const std::vector<int>& minimumRanges,
                         const engine::Vec2& centre);
    void hideAllRangeCircles();

    // The stage's one tower menu and one ring (children at z 1); null when
    // they could not be made.
    VLTowerMenu* getTowerMenu() const { return towerMenu_; }
    GVQuickMenu* getQuickMenu() const { return quickMenu_; }

protected:
    GVLayerIngameGUI() = default;

private:
    GVWaveFlag* flagAt(int index) const;

    std::vector<GVWaveFlag*> waveFlags_;  // retained
    GVRange* rangeCircle_ = nullptr;      // retained
    GVRange* rangeMinCircle_ = nullptr;   // retained
    VLTowerMenu* towerMenu_ = nullptr;    // a child
    GVQuickMenu* quickMenu_ = nullptr;    // a child
};
