#pragma once

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/level/GVPath.h"
#include "game/skillcore/GVSkill.h"

class GVBullet;
class GVTarget;
class GVUnit;

// Titanycht's blood suck ("titanycht_blood_suck"): the boss vanishes,
// flies to a victim ahead of it on the path as a projectile, stays hidden
// on it for "duration" while "modifiers" take effect and reappears there.
// A victim lost after the shot ends the skill on the victim's last spot; a
// cancel before the shot puts the boss back where it started.
class SkillTitanychtBloodSuck : public GVSkill {
public:
    static SkillTitanychtBloodSuck* create(GVGameObject* owner, engine::ValueMap record);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    void update(float dt) override;
    bool canStart() override;
    void start() override;
    bool isValidTarget(GVUnit* unit) override;
    void cancelActiveCustom() override;
    void receiveProyectil(GVTarget* record) override;

    GVBullet* shoot();
    void placeAt(const engine::Vec2& point);

    bool hasLanded() const { return landed; }
    bool isShotFired() const { return shotFired; }
    const engine::Vec2& getStartPoint() const { return startPoint; }
    const gvDataPath& getStartPathPosition() const { return startPathPosition; }
    const engine::Vec2& getTargetPoint() const { return targetPoint; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillTitanychtBloodSuck() = default;

private:
    GVUnit* victim() const;
    GVUnit* boss() const;
    // The victim's target point, and its path place on the boss's lane.
    void takeVictimPlace();
    bool victimCanReceive() const;
    void applyVictimModifiers();
    void createEffect();
    void end();
    std::string animationName(const char* key, const char* fallback) const;

    bool landed = false;
    bool shotFired = false;
    gvDataPath startPathPosition;
    engine::Vec2 startPoint;
    engine::Vec2 targetPoint;
    gvDataPath targetPathPosition;
    float tickTime = 0.0f;
    int damage = 0;
    int damageType = 3;
};
