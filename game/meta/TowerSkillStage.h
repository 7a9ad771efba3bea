#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Vec2.h"

// What a stage lends the tower-skill lesson. The lesson lives below the
// stage's library: the tower, the HUD, the camera and the tower menu are
// reached through these calls, which the gameplay scene implements for the
// tower the lesson is about. Points are HUD points unless said otherwise.
class TowerSkillStage {
public:
    virtual ~TowerSkillStage() = default;

    // --- The tower ---
    // The tower's HUD point (its position less its offset); false once the
    // tower is gone.
    virtual bool getTowerPoint(engine::Vec2& out) const = 0;
    virtual bool isLessonTower(const void* tower) const = 0;

    // --- Where things are ---
    // A HUD point taken as a point of the stage's world container, in world
    // space; and that container's size.
    virtual engine::Vec2 hudPointInWorld(const engine::Vec2& hudPoint) const = 0;
    virtual engine::Size getWorldSize() const = 0;
    virtual bool isNotchedScreen() const = 0;
    // The amount label of the HUD's oil counter.
    virtual engine::Vec2 getOilCounterPoint() const = 0;
    // The skill button of the open tower menu; false when no menu shows one.
    virtual bool getSkillButtonPoint(engine::Vec2& out) const = 0;

    // --- The stage around the lesson ---
    virtual void slideNotifications(bool aside) = 0;
    // The next-wave button's widget and touch enabled or not, and the
    // renderer's built-in program it is drawn with.
    virtual void setNextWaveButton(bool enabled, int program) = 0;
    virtual void stopPanZoom() = 0;
    virtual void resumePanZoom() = 0;
    // To the smallest scale over `duration`, eased in and out at rate 2.
    virtual void zoomOutFully(float duration) = 0;
    virtual void panBy(const engine::Vec2& offset, float duration) = 0;
    // The tutorial cover: it swallows touches and its taps call
    // `GameTutorialTowerSkill::nextTooltipText`.
    virtual void addCover() = 0;
    virtual void removeCover() = 0;

    // --- What the lesson shows ---
    virtual void showShadow(const engine::Vec2& light) = 0;
    virtual void closeShadow(float duration) = 0;
    // The animated hand, looping "point" and fading in over 0.5 s.
    virtual void showHand(const engine::Vec2& at, bool mirrored) = 0;
    virtual void hideHand() = 0;
    // The tutorial tooltip with the text key, popping in; its arrow aims at
    // `arrow`.
    virtual void showTooltip(const std::string& key, const engine::Size& size,
                             const engine::Vec2& at, const engine::Vec2& anchor,
                             const engine::Vec2& arrow) = 0;
    virtual void hideTooltip() = 0;
};
