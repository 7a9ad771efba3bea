#pragma once

#include "engine/base/Value.h"
#include "game/skillcore/GVSkill.h"

// A storm of lightning ("thunderstruck"): strike i falls on target i of the
// search, the first at once and each next one after a random pause, up to
// "thunder_count" strikes. Each shows the "thunder" object, deals true
// damage inside an ellipse of "damage_range" around its point and may leave
// a "decal". Without "thunder" the skill fires one "proyectile" instead,
// optionally onto the nearest path's centre line and from above the screen.
class GVSkillTowerThunderstorm : public GVSkill {
public:
    static GVSkillTowerThunderstorm* create(GVGameObject* owner, engine::ValueMap record);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    bool canStart() override;
    void start() override;
    void execAction() override;
    void refreshLevelValues() override;

    void strike(int index);
    void shootProjectile();
    void endStorm();

    int getThunderCount() const { return thunderCount; }
    float getMinThunderDelay() const { return minThunderDelay; }
    float getMaxThunderDelay() const { return maxThunderDelay; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillTowerThunderstorm() = default;

    void readStormKeys();
    // The finish at the end of the storm, unless a cancel or another
    // skill's cast took the owner's turn meanwhile.
    void finishIfActive();

    // Fields in declaration order.
    int thunderCount = 0;
    float minThunderDelay = 0.0f;
    float maxThunderDelay = 0.0f;
};
