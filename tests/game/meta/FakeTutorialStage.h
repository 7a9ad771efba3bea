/*
 * Plays the tutorial's lessons in tests without a real stage behind them. The tutorial singleton
 * calls the stage, whose overrides ignore the call, answer with a fixed or test-set value, or
 * store what was asked in a public field for assertions. From the other side, `playUntil` reads
 * the current step and sends the event that step waits for, passing time through the caller's
 * `advance`. RunningTutorial joins the two: it registers its stage, starts the tutorial and resets
 * it before the stage is destroyed. Both sides share the one GameTutorial instance, so two running
 * tutorials would disturb each other.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionManager.h"
#include "engine/2d/Node.h"
#include "engine/base/Director.h"
#include "game/meta/GameTutorial.h"
#include "game/meta/TutorialStage.h"

namespace tutorial_test {

// A stage for the in-game tutorial that records what the lessons ask of it.
// Map points and HUD points are the same here.
class FakeTutorialStage : public TutorialStage {
public:
    explicit FakeTutorialStage(engine::Node* hud) : hud_(hud) {}
    ~FakeTutorialStage() override {
        // Unregisters only itself: if another stage has been set since, that one must stay
        // registered.
        if (GameTutorial::getInstance()->getStage() == this) {
            GameTutorial::getInstance()->setStage(nullptr);
        }
    }

    // No scene of its own: the HUD's parent stands for it.
    engine::Node* getSceneNode() override { return hud_->getParent() ? hud_->getParent() : hud_; }
    engine::Node* getHudNode() override { return hud_; }
    engine::Vec2 mapToHud(const engine::Vec2& p) const override { return p; }
    bool getHeroPoint(engine::Vec2& out) const override {
        out = hero;
        return true;
    }
    engine::Vec2 getNextWaveButtonPoint() const override { return {1000, 80}; }
    engine::Vec2 getJunkIconPoint() const override { return {120, 570}; }
    engine::Vec2 getLivesIconPoint() const override { return {40, 570}; }
    bool isNotchedScreen() const override { return false; }
    bool isGameControllerConnected() const override { return controller; }

    std::vector<std::string> getCardIds() const override { return cardIds; }
    void setCardUsable(const std::string&, bool) override {}
    void setCardShown(const std::string&, bool) override {}
    void setCardHomeSlot(const std::string&, int) override {}
    void deselectCard(const std::string&) override {}
    // Each card reports the same home point, so a test cannot tell cards apart by where they lie.
    bool getCardHomePoint(const std::string&, engine::Vec2& out) const override {
        out = {300, 60};
        return true;
    }
    void makeDragCopy(const std::string&, bool) override {}
    void setHeroCardPaused(bool paused) override { heroCardPaused = paused; }
    bool isBuildPhase() const override { return false; }

    // The flag is ignored: a hold with either value counts as stopped until `resumePlay`.
    void holdPlay(bool) override { playing = false; }
    void resumePlay() override { playing = true; }
    void resumeIngameGui() override {}
    void closeInGameMenus() override {}
    void setGuiState(const std::string& state) override { guiState = state; }
    void setHeroSelectable(bool selectable) override { heroSelectable = selectable; }
    void resumeHero() override {}
    void focusHero() override {}
    void setNextWaveTouchEnabled(bool) override {}
    void setNextWaveEnabled(bool) override {}
    void showNextWaveButton() override {}
    void focusNextWaveButton() override {}
    void addCover() override { cover = true; }
    void removeCover() override { cover = false; }

    void zoomOut(bool) override {}
    void stopPanZoom() override {}
    void resumePanZoom() override {}
    void moveCameraBy(const engine::Vec2&, float) override {}
    void scrollIntoView(const engine::Vec2& p) override { scrolls.push_back(p); }

    void showSpotlight(const engine::Vec2&, float) override {}
    void removeSpotlight() override {}
    // Circles pile up until `removeCircle` drops them all, so the size of `circles` also shows a
    // circle drawn without removing the one before.
    void showCircle(const engine::Vec2& p, float, bool green) override {
        circles.push_back({p, green});
    }
    void removeCircle() override { circles.clear(); }
    void showPointingHand(const engine::Vec2&, bool) override {}
    void hidePointingHand() override {}
    // Only the direction of the last fade is kept; showing or hiding the hand outright leaves
    // `handShown` as it was.
    void fadePointingHand(bool in, float) override { handShown = in; }
    void showTooltip(const std::string& key, float, const engine::Vec2&, const engine::Vec2&,
                     const engine::Vec2&) override {
        tooltips.push_back(key);
    }
    // Hides end at once: the next tooltip follows.
    void hideTooltip(bool animated, const std::function<void()>& then) override {
        // The callback runs inside this call, before it returns, so the tutorial must cope with
        // being re-entered here. A hide without animation drops the callback, and the null check
        // matters because calling an empty std::function throws.
        if (animated && then) then();
    }
    void reshowTooltip() override { tooltipReshown = true; }

    void noteBuiltTower(void*) override {}
    // `out` is filled in even when the answer is false; the return value alone says whether a
    // sniper stands.
    bool getSniperPoint(engine::Vec2& out) const override {
        out = {380, 360};
        return sniperStands;
    }
    void prepareSniperAbility() override {}
    void readySniperAbility() override { sniperReady = true; }

    bool isOnlyRemoteConnected() const override { return onlyRemote; }
    std::string getFocusContext() const override { return context; }
    std::string getFocusedCardId() const override { return focusedCard; }
    engine::Vec2 getCursorPoint() const override { return cursor; }
    float getCameraScale() const override { return scale; }
    float getMinCameraScale() const override { return 0.5f; }
    float getMaxCameraScale() const override { return 1.5f; }
    // A plain node; its animations are named delays, each played once.
    engine::Node* createPromptObject(const std::string& skeleton) override {
        engine::Node* prompt = engine::Node::create();
        prompt->setName(skeleton);
        return prompt;
    }
    engine::FiniteTimeAction* createPromptAnimation(engine::Node*, const std::string& name) override {
        animations.push_back(name);
        return engine::DelayTime::create(0.5f);
    }

    struct Circle {
        engine::Vec2 point;
        bool green;
    };

    // Borrowed, not owned: the node has to outlive this stage, since `getSceneNode` dereferences
    // it.
    engine::Node* hud_;
    // Includes the four cards that `playUntil` plays by name; keep those ids in step with its
    // cases.
    std::vector<std::string> cardIds = {"tower_machinegunner", "tower_sniper", "tactic_misfits",
                                        "card_tactic_explosivekeg", "card_epic_mad_marc"};
    std::vector<engine::Vec2> scrolls;
    engine::Vec2 hero{545, 285};
    bool controller = false;
    bool heroCardPaused = false;
    bool playing = true;
    bool heroSelectable = true;
    bool cover = false;
    bool sniperStands = true;
    bool sniperReady = false;
    std::string guiState;
    std::vector<Circle> circles;
    std::vector<std::string> tooltips;
    bool handShown = true;
    bool tooltipReshown = false;
    bool onlyRemote = false;
    std::string context = "idle";
    std::string focusedCard;
    engine::Vec2 cursor;
    float scale = 1.0f;
    std::vector<std::string> animations;
};

// Plays the lessons as asked until the tutorial reaches `step`, moving time
// on with `advance` (seconds). The stage must be registered and initialised.
inline void playUntil(int step, const std::function<void(float)>& advance) {
    GameTutorial* t = GameTutorial::getInstance();
    const auto tap = [&] {
        t->continueTutorial();
        advance(0.35f);
    };
    // The bound of 40 rounds ends the walk if an event fails to move the tutorial on, so a stuck
    // lesson gives a failed assertion and not a hanging test.
    for (int guard = 0; guard < 40 && t->isActive() && t->getStep() != step; ++guard) {
        engine::Vec2 p;
        // The labels need no numeric order, as the tutorial's own step picks the case on each
        // round. A step without one, such as 6 or 15, ends the walk there, so a caller should
        // assert the step it reached.
        switch (t->getStep()) {
            case 0: advance(0.5f); break;
            case 1: p = GameTutorial::towerTarget(); t->onPlayCard(p, "tower_machinegunner"); break;
            case 16:
                // This step has two phases: taps lead through it until the tutorial waits for the
                // ability, and from then on the ability event is sent instead.
                if (t->getWaitingFor() == "waiting sniper ability") {
                    t->onAbilityUsed();
                } else {
                    tap();
                }
                break;
            // Time passes on both sides of the event: first for what precedes the fight, then for
            // what the fight sets off.
            case 2: advance(1.4f); t->onFight(); advance(1.6f); break;
            case 4: p = GameTutorial::rallyTarget(); t->onRally(p); break;
            case 5: t->onDefense(); advance(2.1f); break;
            case 7: p = GameTutorial::sniperTarget(); t->onPlayCard(p, "tower_sniper"); advance(0.6f); break;
            case 8: advance(1.4f); t->onFight(); advance(3.4f); break;
            case 3: p = t->getTacticTarget(); t->onPlayCard(p, "tactic_misfits"); break;
            case 9: advance(8.6f); break;
            case 10: t->callAbility({300, 400}); advance(1.8f); break;
            case 11: t->onDefense(); break;
            case 12: t->onFight(); break;
            case 13: advance(6.1f); break;
            case 14: p = GameTutorial::kegTarget(); t->onPlayCard(p, "card_tactic_explosivekeg"); break;
            default: return;
        }
        advance(0.0f);
    }
}

// The tutorial running on a fake stage whose HUD is `hud` (a node of the
// running scene), brought to `step` by moving only the actions on.
class RunningTutorial {
public:
    // The order matters: the reset clears what an earlier test left, and the stage is registered
    // before the tutorial is initialised and started, as both may already call it.
    explicit RunningTutorial(engine::Node* hud) : stage(hud) {
        GameTutorial* t = GameTutorial::getInstance();
        t->reset();
        t->setStage(&stage);
        t->initTutorial();
        t->startTutorial();
    }
    // The lessons must not outlive the fake stage they point at, also when
    // an assertion leaves the test early.
    ~RunningTutorial() { GameTutorial::getInstance()->reset(); }
    // A copy would hold a second stage that was not registered, and its destructor would reset the
    // tutorial the first one is still running.
    RunningTutorial(const RunningTutorial&) = delete;
    RunningTutorial& operator=(const RunningTutorial&) = delete;
    void playUntil(int step) {
        // The qualified name is needed: inside the class a plain `playUntil` finds this
        // one-argument member and hides the free function.
        tutorial_test::playUntil(step, [](float seconds) {
            auto* actions = engine::Director::getInstance()->getActionManager();
            // Time moves in whole ticks of 0.05 s, cut down to an integer count: 0.5 s gives 10
            // updates, and the closing `advance(0.0f)` of each round gives none.
            for (int i = 0; i < static_cast<int>(seconds * 20); ++i) actions->update(0.05f);
        });
    }

    // Destroyed after the destructor body has run, so the reset above still finds a live stage.
    FakeTutorialStage stage;
};

}  // namespace tutorial_test
