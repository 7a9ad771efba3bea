#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/2d/Layer.h"
#include "engine/base/Value.h"

class GVWaveFlag;

// The interface that belongs to the map itself and pans with it: here the
// wave flags, one per path in path order.
class GVLayerIngameGUI : public engine::Layer {
public:
    static GVLayerIngameGUI* create();
    ~GVLayerIngameGUI() override;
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

protected:
    GVLayerIngameGUI() = default;

private:
    GVWaveFlag* flagAt(int index) const;

    std::vector<GVWaveFlag*> waveFlags_;  // retained
};
