#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Vec2.h"

namespace engine {
class FiniteTimeAction;
class Node;
}  // namespace engine

// What a stage lends the in-game tutorial. The tutorial lives below the
// stage's library: it cannot reach the card hand, the hero, the towers or
// the HUD itself, so the stage that plays the tutorial implements these
// calls and registers itself with `GameTutorial::setStage`.
//
// Map points are in the coordinates of the stage's entities layer; HUD
// points in those of the HUD layer.
class TutorialStage {
public:
    virtual ~TutorialStage() = default;

    // --- Where things are ---
    // The stage's scene: the tutorial's timed actions run on a node of it,
    // beside the layers that play and the HUD pause.
    virtual engine::Node* getSceneNode() = 0;
    // The node the hand and the drag line are added to.
    virtual engine::Node* getHudNode() = 0;
    virtual engine::Vec2 mapToHud(const engine::Vec2& mapPoint) const = 0;
    // The hero's map point; false without a hero.
    virtual bool getHeroPoint(engine::Vec2& out) const = 0;
    virtual engine::Vec2 getNextWaveButtonPoint() const = 0;
    virtual engine::Vec2 getJunkIconPoint() const = 0;
    virtual engine::Vec2 getLivesIconPoint() const = 0;
    // The HUD point of the stage's first wave flag; false when it has none.
    virtual bool getWaveFlagPoint(engine::Vec2& /*out*/) const { return false; }
    virtual bool isNotchedScreen() const = 0;
    virtual bool isGameControllerConnected() const = 0;

    // --- The card hand ---
    virtual std::vector<std::string> getCardIds() const = 0;
    virtual void setCardUsable(const std::string& cardId, bool usable) = 0;
    virtual void setCardShown(const std::string& cardId, bool shown) = 0;
    // 0 centre, 1 left, 2 right.
    virtual void setCardHomeSlot(const std::string& cardId, int slot) = 0;
    virtual void deselectCard(const std::string& cardId) = 0;
    // The card's HUD home point; false when the hand has no such card.
    virtual bool getCardHomePoint(const std::string& cardId, engine::Vec2& out) const = 0;
    // A hidden copy of the card the demonstration drags; `visible` leaves it
    // shown at opacity 0 instead.
    virtual void makeDragCopy(const std::string& cardId, bool visible) = 0;
    virtual void setHeroCardPaused(bool paused) = 0;
    virtual bool isBuildPhase() const = 0;

    // --- Play and input ---
    // Holds play without the tutorial check; the HUD cards keep running
    // unless `pauseCards`.
    virtual void holdPlay(bool pauseCards) = 0;
    virtual void resumePlay() = 0;
    virtual void resumeIngameGui() = 0;
    virtual void closeInGameMenus() = 0;
    virtual void setGuiState(const std::string& state) = 0;
    virtual void setHeroSelectable(bool selectable) = 0;
    // The hero moves again while the rest of play stays held.
    virtual void resumeHero() = 0;
    virtual void focusHero() = 0;
    virtual void setNextWaveTouchEnabled(bool enabled) = 0;
    virtual void setNextWaveEnabled(bool enabled) = 0;
    virtual void showNextWaveButton() = 0;
    virtual void focusNextWaveButton() = 0;
    // A cover over the HUD whose taps continue the tutorial.
    virtual void addCover() = 0;
    virtual void removeCover() = 0;

    // --- Camera ---
    // Zooms out to the smallest scale in 0.5 s; `stopRunning` stops pan and
    // zoom first.
    virtual void zoomOut(bool stopRunning) = 0;
    virtual void stopPanZoom() = 0;
    virtual void resumePanZoom() = 0;
    virtual void moveCameraBy(const engine::Vec2& offset, float duration) = 0;
    // Pans so the map point stays inside the screen's margin.
    virtual void scrollIntoView(const engine::Vec2& mapPoint) = 0;

    // --- What the lessons show ---
    virtual void showSpotlight(const engine::Vec2& hudCentre, float lightSize) = 0;
    virtual void removeSpotlight() = 0;
    // A new target circle at the map point replaces any shown.
    virtual void showCircle(const engine::Vec2& mapPoint, float fade, bool green) = 0;
    virtual void removeCircle() = 0;
    virtual void showPointingHand(const engine::Vec2& hudPoint, bool flipped) = 0;
    virtual void hidePointingHand() = 0;
    // Fades the pointing hand out (`shown` false) or in over `duration`.
    virtual void fadePointingHand(bool shown, float duration) = 0;
    // The tutorial's tooltip: a box `width` wide at `boxPoint` with the
    // anchor, its arrow at `arrowPoint` (HUD points).
    virtual void showTooltip(const std::string& key, float width, const engine::Vec2& boxPoint,
                             const engine::Vec2& arrowPoint, const engine::Vec2& anchor) = 0;
    // An animated hide runs `then` once it ends; a hide at once runs nothing.
    virtual void hideTooltip(bool animated, const std::function<void()>& then) = 0;
    // The tooltip shown last, shown again.
    virtual void reshowTooltip() = 0;

    // --- The tower of the ability lesson ---
    // A tower was built; the stage keeps it (by weak handle) when it is the
    // first "sniper" since it kept none, or the one it kept is gone.
    virtual void noteBuiltTower(void* tower) = 0;
    // The kept sniper's map point (its position less its offset); false
    // once it is gone.
    virtual bool getSniperPoint(engine::Vec2& out) const = 0;
    // Before the lesson: its ability indicator shown, the tower not
    // selectable. Then: its cooldown done, selectable and focused.
    virtual void prepareSniperAbility() = 0;
    virtual void readySniperAbility() = 0;

    // --- Controller prompts ---
    // Only a TV remote is connected (the remote's prompt shows instead).
    virtual bool isOnlyRemoteConnected() const = 0;
    virtual std::string getFocusContext() const = 0;
    // The id of the card holding the focus; empty when no card holds it.
    virtual std::string getFocusedCardId() const = 0;
    virtual engine::Vec2 getCursorPoint() const = 0;
    virtual float getCameraScale() const = 0;
    virtual float getMinCameraScale() const = 0;
    virtual float getMaxCameraScale() const = 0;
    // A prompt object of the skeletal set, not yet added anywhere; and one
    // of its animations, null when it has none of that name.
    virtual engine::Node* createPromptObject(const std::string& skeleton) = 0;
    virtual engine::FiniteTimeAction* createPromptAnimation(engine::Node* prompt,
                                                            const std::string& name) = 0;
};
