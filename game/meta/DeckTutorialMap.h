#pragma once

#include <string>

#include "engine/base/Vec2.h"

namespace engine {
class FiniteTimeAction;
class Node;
}  // namespace engine

// What the campaign map lends the map lessons. The lessons live below the
// map's library: they cannot reach the map scene, its HUD or its flags, so
// the running map implements these calls and registers itself with
// `DeckTutorial::setMap` (and unregisters when it leaves the screen).
//
// Points are in the map scene's coordinates unless said otherwise.
class DeckTutorialMap {
public:
    virtual ~DeckTutorialMap() = default;

    // The node every lesson node is added to.
    virtual engine::Node* getTutorialParent() = 0;
    virtual std::string getMapKey() const = 0;
    virtual void lockPanZoom() = 0;
    virtual void unlockPanZoom() = 0;

    // --- The HUD ---
    virtual void layoutDeckOnly() = 0;
    virtual void layoutDeckAndHeroRoom() = 0;
    virtual void focusDeckButton() = 0;
    virtual void focusHeroRoomButton() = 0;
    virtual void pushNewMapFocus() = 0;
    virtual engine::Vec2 getDeckButtonPoint() const = 0;
    virtual engine::Vec2 getHeroRoomButtonPoint() const = 0;
    virtual engine::Vec2 getMapsButtonPoint() const = 0;
    virtual engine::Vec2 getPlutoniumCounterPoint() const = 0;
    // The HUD back without moving its currencies bar, its due first-time
    // tooltips shown and then dismissed.
    virtual void showHudWithoutTooltips() = 0;
    // The HUD's first-time tooltips taken away, still due: a lesson shows
    // one bubble, its own.
    virtual void hideFirstTimeTooltips() = 0;
    // The difficulty screen, over everything the HUD holds.
    virtual void openDifficultyScreen() = 0;

    // --- The flags ---
    // Focuses the flag of `stage` and gives its point; false (and the point
    // left alone) when the map has no such flag.
    virtual bool focusStageFlag(int stage, engine::Vec2& point) = 0;
    // How far above its point a flag of the map stands drawn at full
    // height, in points; 0 when the map has no flag of `stage`.
    virtual float getStageFlagHeight(int stage) = 0;

    // --- The hand ---
    // A new pointing hand (the "tutorial_hand" body), not yet added.
    virtual engine::Node* createHand() = 0;
    // The hand's "point" animation, played once.
    virtual engine::FiniteTimeAction* createHandPoint(engine::Node* hand) = 0;
    virtual void playSound(const std::string& name) = 0;
};
