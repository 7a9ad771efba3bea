#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "game/core/GVGameObject.h"
#include "game/uikit/GVRetainedList.h"
#include "game/uikit/focus/GVFocusW.h"

namespace engine {
class ActionInterval;
class Event;
class EventListenerCustom;
class Node;
class Touch;
}  // namespace engine

// The flag of one stage on the campaign map. The map scene places it and
// tells it which presentation to play: the arrival of a newly reachable
// stage, the completion of the stage just won (its stars popping in and, on
// the world's boss stage, the boss prop's defeat), or a resting state. A tap
// opens the stage's briefing through the map HUD. Taps count only from
// 0.05 s after the HUD's first "vl_enable_flags", and not while an animation
// runs or a briefing is open.
//
// A game object whose skeletal body, of the flag's kind, is loaded when a
// presentation starts; its base, its stars and its touch area are game
// objects of their own.
class MapUIFlag : public GVGameObject, public GVFocusW {
public:
    static constexpr const char* kEnableFlagsEvent = "vl_enable_flags";
    static constexpr float kEnableDelay = 0.05f;
    static constexpr float kStarsStart = 1.7f;
    static constexpr float kStarSpacing = 0.15f;
    static constexpr float kBossDelay = 2.0f;
    static constexpr float kNewStageWait = 2.8f;
    static constexpr float kNewStageWaitPerStar = 0.2f;

    // The second argument is not used. Null when the flag cannot be built.
    static MapUIFlag* create(int stage, bool unused, bool isBossStage, bool opensStages);
    ~MapUIFlag() override;

    // --- New virtual operations, in their slot order ---
    // The first bool is not used.
    virtual bool init(int stage, bool unused, bool isBossStage, bool opensStages);
    virtual int getUnlockStars() const { return unlockStars; }
    virtual void setUnlockStars(int stars) { unlockStars = stars; }
    // Also what the focus controller asks before a click. While the deck
    // tutorial runs only the flag it waits for can be chosen.
    bool isSelectable() const override;
    // Opens the stage's briefing over the map; a tap or a focus click.
    void click() override;

    // "boss_flag", "stage_flag" or "bonus_stage_flag", with "_" and the
    // current world's key outside the first world.
    std::string getFlagAnimationKey() const;

    int getStage() const { return stageNumber; }
    // The base under the flag; the map scene places and parents it.
    GVGameObject* getBase() const { return baseObject; }
    const std::vector<GVGameObject*>& getStars() const { return stars.items(); }
    GVGameObject* getHitBox() const { return hitBox; }
    engine::Node* getHoverNode() const { return hoverNode; }
    bool isFlagsEnabled() const { return flagsEnabled; }
    bool isAnimating() const { return animating; }

    void animateNewStage();
    // The bool has no effect. `target`: the map point the camera moves to
    // afterwards; (0, 0) for none.
    void animateCompletedStage(bool unused, const engine::Vec2& target);
    void showCompletedIdle();
    void showAvailable();

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);

    void addStar(const engine::Vec2& position);
    void playBossPropDefeat();

protected:
    MapUIFlag() = default;

private:
    using GVGameObject::init;

    void onFocusGained(bool gained);
    // Gives the flag the skeletal body of its kind, once, then anchors and
    // scales it as every presentation does.
    void loadAnimationSet();
    engine::ActionInterval* shineLoop();

    int unlockStars = 0;
    int stageNumber = 0;
    GVGameObject* baseObject = nullptr;  // retained; placed by the map scene
    GVRetainedList<GVGameObject> stars;  // children of the flag
    bool isBossStage = false;
    bool flagsEnabled = false;
    engine::EventListenerCustom* enableFlagsListener = nullptr;
    bool animating = false;
    engine::Node* hoverNode = nullptr;  // a child
    bool opensStages = false;
    GVGameObject* hitBox = nullptr;  // a child
};
