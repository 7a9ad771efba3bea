#pragma once

#include <vector>

#include "engine/base/Value.h"
#include "game/uikit/GVRetainedList.h"
#include "game/core/GVWeak.h"
#include "game/skillcore/GVSkill.h"

class GVBullet;
class GVGameObject;
class GVTowerDarkArmyBlazingWatcher;

// The beam tower's attack ("range_locked"): one ray locked onto each target
// found, held while its target stays alive and inside the range ellipse.
// While rays are held their level steps up every "increment_cooldown"
// seconds up to "increment_max"; a glow ("sparkles") shines beside the
// tower. When the last ray ends the tower plays "animation_end" and the
// skill finishes.
class GVSkillTowerSimpleAnimationRangeLocked : public GVSkill {
public:
    static GVSkillTowerSimpleAnimationRangeLocked* create(GVGameObject* owner,
                                                          engine::ValueMap record);
    ~GVSkillTowerSimpleAnimationRangeLocked() override;

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    void updateCustom() override;
    bool canStart() override;
    void start() override;
    void finish() override;
    void execAction() override;
    bool isValidTarget(GVUnit* unit) override;
    void loadLevelValues() override;
    void cancelActiveCustom() override;
    // Silencing a cast ends it; an idle beam is only marked silenced, so
    // that another skill of the tower keeps running.
    void silence() override;
    void refreshLevelValues() override;
    void removeTarget(GVGameObject* object) override;

    virtual void applyCustomStats();
    virtual GVGameObject* getSparkles() const { return sparkles; }
    // Retains the new glow and releases the old one.
    virtual void setSparkles(GVGameObject* object);

    void shootBeamAt(GVTarget* target);
    void showSparkles();
    void endBeams();

    const std::vector<GVBullet*>& getBeams() const { return beams.items(); }
    int getIncrementLevel() const { return incrementLevel; }
    int getIncrementMax() const { return incrementMax; }
    bool isInstakill() const { return instakill; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    // The beams are kept by pointer.
    GVSkillTowerSimpleAnimationRangeLocked() { holdObjectsByPointer(); }

    // The node every animation of the cast runs on: the beam tower, or the
    // owner itself when it is another kind of object.
    GVGameObject* animationNode() const;

    // Fields in declaration order.
    GVRetainedList<GVBullet> beams;
    GVGameObject* sparkles = nullptr;  // retained
    GVWeak<GVTowerDarkArmyBlazingWatcher> watcherTower;
    float incrementTimer = 0.0f;
    float incrementCooldown = 0.0f;
    int incrementLevel = 1;
    int incrementMax = 1;
    bool instakill = false;
    float beamDuration = 0.0f;
    float beamTimeLeft = 1.0f;
};
