#pragma once

#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/uikit/GVRetainedList.h"
#include "game/core/GVWeak.h"
#include "game/skills/tower/GVSkillTowerSimpleAnimationRange.h"

class GVTarget;
class GVUnit;

// The special shot of a tower with two archer soldiers
// ("warmonger_archer_special"): both archers leave their own attacks, aim
// together up, sideways or down (or by the record's angle table) at the
// target, one projectile flies, and when it reports its hit the archers
// play their end animations and the cast finishes, giving them back their
// attacks.
class GVSkillTowerWarmongerArcherSpecialRange : public GVSkillTowerSimpleAnimationRange {
public:
    static GVSkillTowerWarmongerArcherSpecialRange* create(GVGameObject* owner,
                                                           engine::ValueMap record);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    // Holds two free archers (their skills off) and finds a target.
    bool canStart() override;
    void start() override;
    void finish() override;
    void execAction() override;
    // The arrow hit: the archers' end animations, then the finish.
    void receiveProyectil(GVTarget* record) override;
    // The tower's anchor plus the aim's shoot position.
    engine::Vec2 getShootOrigin() override;

    // Sets the aim from the angle between the tower and the target.
    void computeAngle();
    const std::string& getAim() const { return aim; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillTowerWarmongerArcherSpecialRange() = default;

    // The units attached to the owner tower, in their order.
    GVRetainedList<GVGameObject> archers() const;
    // An entry of "angle_unit_animation" for the aim.
    std::string aimAnimation(const char* key) const;
    void startShootersLoop();
    // One projectile from the aim's shoot position, straight onto the top
    // layer.
    void shoot(const engine::ValueMap& record, GVTarget* aimed);
    // The lead archer's end animation, after which the cast finishes.
    void endShooterAnimation(GVUnit* archer, const std::string& animation);

    // Fields in declaration order.
    GVWeak<GVUnit> heldArcher;
    std::string aim;
    engine::ValueMap shootPositions;
};
