/*
 * Appends a short string to one shared list for the requests it records, in the order they arrive,
 * and a test then searches that list with called() or reads it directly. Points, heights and the
 * hand are answered with fixed values and leave no entry.
 */
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/Node.h"
#include "game/meta/DeckTutorialMap.h"

namespace test {

// A map with its buttons and flags at fixed points that records what the
// lessons ask of it.
class FakeTutorialMap : public DeckTutorialMap {
public:
    engine::Node* getTutorialParent() override { return parent; }
    std::string getMapKey() const override { return key; }
    void lockPanZoom() override { calls.push_back("lock"); }
    void unlockPanZoom() override { calls.push_back("unlock"); }
    void layoutDeckOnly() override { calls.push_back("deck_only"); }
    void layoutDeckAndHeroRoom() override { calls.push_back("deck_and_hero"); }
    void focusDeckButton() override { calls.push_back("focus_deck"); }
    void focusHeroRoomButton() override { calls.push_back("focus_hero"); }
    void pushNewMapFocus() override { calls.push_back("new_map_focus"); }
    engine::Vec2 getDeckButtonPoint() const override { return {534, 60}; }
    engine::Vec2 getHeroRoomButtonPoint() const override { return {644, 60}; }
    engine::Vec2 getMapsButtonPoint() const override { return {424, 60}; }
    engine::Vec2 getPlutoniumCounterPoint() const override { return {900, 560}; }
    void showHudWithoutTooltips() override { calls.push_back("hud"); }
    void hideFirstTimeTooltips() override {}
    float getStageFlagHeight(int) override { return 0; }
    void openDifficultyScreen() override { calls.push_back("difficulty"); }
    bool focusStageFlag(int stage, engine::Vec2& point) override {
        // The stage number is part of the entry, so stage 2 is recorded as "flag 2".
        calls.push_back("flag " + std::to_string(stage));
        // Stages stand 100 points apart: stage 1 at x 400, stage 3 at x 600. The point goes back
        // through the caller's reference, and any stage counts as found.
        point = engine::Vec2(300.0f + 100.0f * float(stage), 250);
        return true;
    }
    engine::Node* createHand() override { return engine::Node::create(); }
    // The hand is ignored; the action only lets 0.2 seconds pass.
    engine::FiniteTimeAction* createHandPoint(engine::Node*) override { return engine::DelayTime::create(0.2f); }
    void playSound(const std::string& name) override { calls.push_back("sound " + name); }

    // Compares whole entries: "flag" alone does not find "flag 2".
    bool called(const std::string& call) const {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }

    // Null until a test sets it.
    engine::Node* parent = nullptr;
    std::string key = "wasteland";
    std::vector<std::string> calls;
};

}  // namespace test
