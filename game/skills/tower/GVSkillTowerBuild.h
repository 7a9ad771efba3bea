#pragma once

#include "engine/base/Value.h"
#include "game/skillcore/GVSkill.h"

namespace engine {
class Sprite;
}
class GVTower;

// "build": the construction phase of a newly placed tower. The tower loops
// "animation" while a bar fills over "duration" seconds; then the bar goes,
// the tower is declared built and the skill turns into a dummy for good.
class GVSkillTowerBuild : public GVSkill {
public:
    static GVSkillTowerBuild* create(GVGameObject* owner, engine::ValueMap record);

    // Taps on the tower wait until the next touch on it ends; the build
    // starts at the first tick.
    bool canStart() override;
    void start() override;
    void finish() override;

    // The bar's background while building (a child of the tower), else null.
    engine::Sprite* getBuildBar() const { return buildBarBackground; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillTowerBuild() = default;

private:
    GVTower* getTower() const;

    engine::Sprite* buildBarBackground = nullptr;  // a child of the tower
};
