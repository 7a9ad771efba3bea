#pragma once

#include <vector>

#include "engine/2d/Node.h"
#include "engine/base/Geometry.h"
#include "game/uikit/focus/GVFocusW.h"

namespace engine {
class EventListenerCustom;
class ActionInterval;
class Sprite;
class Touch;
}  // namespace engine

class GVAnimatedSkeleton;

// The flag of one stage on the campaign map. The map scene places it and
// tells it which presentation to play: the arrival of a newly reachable
// stage, the completion of the stage just won (its stars popping in), or a
// resting state. A tap opens the stage's briefing through the map HUD. Taps
// count only from 0.05 s after the HUD's first "vl_enable_flags", and not
// while an animation runs or a briefing is open.
class MapUIFlag : public engine::Node, public GVFocusW {
public:
    static constexpr const char* kEnableFlagsEvent = "vl_enable_flags";
    static constexpr float kEnableDelay = 0.05f;
    static constexpr float kStarsStart = 1.7f;
    static constexpr float kStarSpacing = 0.15f;
    static constexpr float kBossDelay = 2.0f;
    static constexpr float kNewStageWait = 2.8f;
    static constexpr float kNewStageWaitPerStar = 0.2f;
    // A touch that ends this far from where it began is a drag of the map.
    static constexpr float kTapSlop = 30.0f;

    // Null when the flag cannot be built.
    static MapUIFlag* create(int stage, bool isBossStage, bool opensStages);
    ~MapUIFlag() override;

    // "boss_flag", "stage_flag" or "bonus_stage_flag", with "_" and the world
    // key outside the first world.
    static std::string getFlagAnimationKey(bool isBossStage, bool opensStages,
                                           const std::string& world);

    int getStage() const { return stageNumber_; }
    bool isBossStage() const { return isBossStage_; }
    bool opensStages() const { return opensStages_; }
    // The base under the flag; the map scene places and parents it.
    engine::Node* getBase() const { return base_; }
    GVAnimatedSkeleton* getBody() const { return body_; }
    const std::vector<engine::Node*>& getStars() const { return stars_; }
    int getUnlockStars() const { return unlockStars_; }
    void setUnlockStars(int stars) { unlockStars_ = stars; }
    bool isFlagsEnabled() const { return flagsEnabled_; }
    bool isAnimating() const { return animating_; }

    // Also what the focus controller asks before a click. While the deck
    // tutorial runs only the flag it waits for can be chosen.
    bool isSelectable() const override;
    // Opens the stage's briefing over the map; a tap or a focus click.
    void click() override;

    void animateNewStage();
    // `target`: the map point the camera moves to afterwards; (0, 0) for none.
    void animateCompletedStage(const engine::Vec2& target);
    void showCompletedIdle();
    void showAvailable();

    bool onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);
    // Whether a screen point falls on the flag's touch area.
    bool hitsFlag(const engine::Vec2& location) const;

protected:
    MapUIFlag() = default;
    bool init(int stage, bool isBossStage, bool opensStages);

private:
    void addStar(const engine::Vec2& position);
    void onFocusGained(bool gained);
    void prepareBody();
    engine::ActionInterval* shineLoop();
    void playBossPropDefeat();

    int unlockStars_ = 0;
    int stageNumber_ = 0;
    engine::Node* base_ = nullptr;  // retained; placed by the map scene
    std::vector<engine::Node*> stars_;
    bool isBossStage_ = false;
    bool flagsEnabled_ = false;
    engine::EventListenerCustom* enableFlagsListener_ = nullptr;
    bool animating_ = false;
    engine::Node* hoverNode_ = nullptr;
    bool opensStages_ = false;
    GVAnimatedSkeleton* body_ = nullptr;
};
