#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "game/core/GVWeak.h"
#include "game/meta/TowerSkillStage.h"
#include "game/meta/TutorialStage.h"

class GVGameHud;
class GVGameObject;
class GVGameplayScene;
class GVPowerCard;
class GVTower;
class GVUITooltip;
class ShadowLayer;

namespace engine {
class Label;
class Node;
}  // namespace engine

// A stage with the first-stage tutorial, as the tutorial sees it: the card
// hand, the hero, the HUD, the camera, and the nodes the lessons show. The
// scene owns it and registers it while it plays the tutorial. The tower-skill
// lesson of any other stage sees the same stage through `TowerSkillStage`.
class GVGameplayTutorialStage : public TutorialStage, public TowerSkillStage {
public:
    explicit GVGameplayTutorialStage(GVGameplayScene* scene) : scene_(scene) {}
    // Takes itself off the tutorial when it is the registered stage.
    ~GVGameplayTutorialStage() override;

    engine::Node* getSceneNode() override;
    engine::Node* getHudNode() override;
    engine::Vec2 mapToHud(const engine::Vec2& mapPoint) const override;
    bool getHeroPoint(engine::Vec2& out) const override;
    engine::Vec2 getNextWaveButtonPoint() const override;
    bool getWaveFlagPoint(engine::Vec2& out) const override;
    engine::Vec2 getJunkIconPoint() const override;
    engine::Vec2 getLivesIconPoint() const override;
    bool isNotchedScreen() const override;
    bool isGameControllerConnected() const override;

    std::vector<std::string> getCardIds() const override;
    void setCardUsable(const std::string& cardId, bool usable) override;
    void setCardShown(const std::string& cardId, bool shown) override;
    void setCardHomeSlot(const std::string& cardId, int slot) override;
    void deselectCard(const std::string& cardId) override;
    bool getCardHomePoint(const std::string& cardId, engine::Vec2& out) const override;
    void makeDragCopy(const std::string& cardId, bool visible) override;
    void setHeroCardPaused(bool paused) override;
    bool isBuildPhase() const override;

    void holdPlay(bool pauseCards) override;
    void resumePlay() override;
    void resumeIngameGui() override;
    void closeInGameMenus() override;
    void setGuiState(const std::string& state) override;
    void setHeroSelectable(bool selectable) override;
    void resumeHero() override;
    void focusHero() override;
    void setNextWaveTouchEnabled(bool enabled) override;
    void setNextWaveEnabled(bool enabled) override;
    void showNextWaveButton() override;
    void focusNextWaveButton() override;
    void addCover() override;
    void removeCover() override;

    void zoomOut(bool stopRunning) override;
    void stopPanZoom() override;
    void resumePanZoom() override;
    void moveCameraBy(const engine::Vec2& offset, float duration) override;
    void scrollIntoView(const engine::Vec2& mapPoint) override;

    void showSpotlight(const engine::Vec2& hudCentre, float lightSize) override;
    void removeSpotlight() override;
    void showCircle(const engine::Vec2& mapPoint, float fade, bool green) override;
    void removeCircle() override;
    void showPointingHand(const engine::Vec2& hudPoint, bool flipped) override;
    void hidePointingHand() override;
    void fadePointingHand(bool shown, float duration) override;
    void showTooltip(const std::string& key, float width, const engine::Vec2& boxPoint,
                     const engine::Vec2& arrowPoint, const engine::Vec2& anchor) override;
    void hideTooltip(bool animated, const std::function<void()>& then) override;
    void reshowTooltip() override;

    void noteBuiltTower(void* tower) override;
    bool getSniperPoint(engine::Vec2& out) const override;
    void prepareSniperAbility() override;
    void readySniperAbility() override;

    // --- Controller prompts (GVGameplayTutorialPrompts.cpp) ---
    bool isOnlyRemoteConnected() const override;
    std::string getFocusContext() const override;
    std::string getFocusedCardId() const override;
    engine::Vec2 getCursorPoint() const override;
    float getCameraScale() const override;
    float getMinCameraScale() const override;
    float getMaxCameraScale() const override;
    engine::Node* createPromptObject(const std::string& skeleton) override;
    engine::FiniteTimeAction* createPromptAnimation(engine::Node* prompt,
                                                    const std::string& name) override;

    // --- The tower-skill lesson (GVGameplayTowerSkillStage.cpp) ---
    void setSkillTower(GVTower* tower);
    bool getTowerPoint(engine::Vec2& out) const override;
    bool isLessonTower(const void* tower) const override;
    engine::Vec2 hudPointInWorld(const engine::Vec2& hudPoint) const override;
    engine::Size getWorldSize() const override;
    engine::Vec2 getOilCounterPoint() const override;
    bool getSkillButtonPoint(engine::Vec2& out) const override;
    void slideNotifications(bool aside) override;
    void setNextWaveButton(bool enabled, int program) override;
    void zoomOutFully(float duration) override;
    void panBy(const engine::Vec2& offset, float duration) override;
    void showShadow(const engine::Vec2& light) override;
    void closeShadow(float duration) override;
    void showHand(const engine::Vec2& at, bool mirrored) override;
    void hideHand() override;
    void showTooltip(const std::string& key, const engine::Size& size, const engine::Vec2& at,
                     const engine::Vec2& anchor, const engine::Vec2& arrow) override;
    void hideTooltip() override;

    // The stage has ended: the lessons that run on it stop, and their cover,
    // bubble, hands and spotlight leave the end-of-stage menu free.
    void endLessons();

    GVTower* getSniper() const;
    engine::Node* getCircle() const { return circle_; }
    // The point the lessons last asked to bring into view (zero before
    // the first).
    const engine::Vec2& getLastScrollPoint() const { return lastScroll_; }
    GVUITooltip* getTooltip() const { return tooltip_; }
    // The bubble's box and the union of the stage's counters' panels, in HUD
    // points (empty without them).
    engine::Rect getBubbleRect() const;
    engine::Rect getCountersRect() const;

private:
    GVPowerCard* card(const std::string& cardId) const;
    engine::Vec2 toHud(engine::Node* from, const engine::Vec2& point) const;
    // A counter of the HUD's panel, in HUD points.
    engine::Vec2 counterPoint(engine::Label* (GVGameHud::*label)() const,
                              const engine::Vec2& fallback) const;
    // Removes a node the stage shows, if it still has a parent.
    static void drop(engine::Node*& node);
    // Moves the bubble just made inside the window and off the counters,
    // the lesson's circle and the towers built, its arrow still on
    // `arrowPoint`.
    void keepBubbleClear(const engine::Vec2& arrowPoint);

    GVGameplayScene* scene_;  // the owner
    GVWeak<GVTower> sniper_;
    GVWeak<GVTower> skillTower_;
    // Nodes of the scene's layers; each is retained while kept here.
    engine::Node* circle_ = nullptr;
    engine::Node* spotlight_ = nullptr;
    engine::Node* cover_ = nullptr;
    GVGameObject* pointingHand_ = nullptr;
    GVUITooltip* tooltip_ = nullptr;
    engine::Vec2 lastScroll_;
};
