/*
 * Answers the tower-skill lesson's questions from public fields and records its commands in
 * others, so a test can run the lesson without a real scene. A test sets the tower, the world size
 * and the button point, lets the lesson act, then reads what it asked for. Switches such as the
 * cover or the hand keep only their latest state, while pans and tooltips keep their history in
 * call order. Nothing is drawn and no time passes here.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Vec2.h"
#include "game/meta/GameTutorialTowerSkill.h"
#include "game/meta/TowerSkillStage.h"

namespace tutorial_test {

// A stage for the tower-skill lesson that records what the lesson asks of
// it. HUD points and world points are the same here.
class FakeTowerSkillStage : public TowerSkillStage {
public:
    // The lesson is a singleton and outlives this stage, so the stage signs off with its own
    // address before it goes.
    ~FakeTowerSkillStage() override { GameTutorialTowerSkill::getInstance()->forgetStage(this); }

    // The point is written even when no tower stands, so the return value has to be checked first.
    bool getTowerPoint(engine::Vec2& out) const override {
        out = tower;
        return towerStands;
    }
    bool isLessonTower(const void* t) const override { return t == towerId; }
    engine::Vec2 hudPointInWorld(const engine::Vec2& p) const override { return p; }
    engine::Size getWorldSize() const override { return world; }
    bool isNotchedScreen() const override { return notched; }
    engine::Vec2 getOilCounterPoint() const override { return {180, 560}; }
    bool getSkillButtonPoint(engine::Vec2& out) const override {
        out = skillButton;
        return true;
    }

    void slideNotifications(bool aside) override { notificationsAside = aside; }
    void setNextWaveButton(bool enabled, int program) override {
        nextWaveEnabled = enabled;
        nextWaveProgram = program;
    }
    void stopPanZoom() override { cameraLocked = true; }
    void resumePanZoom() override { cameraLocked = false; }
    void zoomOutFully(float) override {}
    void panBy(const engine::Vec2& offset, float duration) override {
        pans.push_back({offset, duration});
    }
    void addCover() override { cover = true; }
    void removeCover() override { cover = false; }

    void showShadow(const engine::Vec2& light) override {
        shadow = true;
        shadowAt = light;
    }
    // Only the switch is cleared; shadowAt keeps the last light point for later checks, just as
    // handAt outlasts hideHand.
    void closeShadow(float) override { shadow = false; }
    void showHand(const engine::Vec2& at, bool mirrored) override {
        hand = true;
        handAt = at;
        handMirrored = mirrored;
    }
    void hideHand() override { hand = false; }
    void showTooltip(const std::string& key, const engine::Size&, const engine::Vec2& at,
                     const engine::Vec2& anchor, const engine::Vec2& arrow) override {
        // The braces fill Tooltip by position, so the order must match the struct; swapping two of
        // the points would still compile.
        tooltips.push_back({key, at, anchor, arrow});
        tooltipShown = true;
    }
    // The recorded tooltips stay, so a test can still see what was shown before.
    void hideTooltip() override { tooltipShown = false; }

    struct Pan {
        engine::Vec2 offset;
        float duration;
    };
    struct Tooltip {
        std::string key;
        engine::Vec2 at, anchor, arrow;
    };

    // Its value is unused: only its address matters, as a non-null identity for the tower that
    // isLessonTower compares. It must be declared before towerId.
    const int towerTag = 0;
    const void* towerId = &towerTag;
    engine::Vec2 tower{500, 300};
    bool towerStands = true;
    engine::Size world{1136, 640};
    bool notched = false;
    engine::Vec2 skillButton{560, 360};

    bool notificationsAside = false;
    bool nextWaveEnabled = true;
    int nextWaveProgram = 6;
    bool cameraLocked = false;
    std::vector<Pan> pans;
    bool cover = false;
    bool shadow = false;
    engine::Vec2 shadowAt;
    bool hand = false;
    engine::Vec2 handAt;
    bool handMirrored = false;
    bool tooltipShown = false;
    std::vector<Tooltip> tooltips;
};

}  // namespace tutorial_test
