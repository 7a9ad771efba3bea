#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/uikit/GVRetainedList.h"

namespace engine {
class Action;
class FiniteTimeAction;
class Node;
class Sprite;
}  // namespace engine

class DeckTutorialMap;
class GameSave;
class GVUITooltip;
class ShadowLayer;

// The guided lessons of the campaign map and its screens: one short lesson
// at a time darkens the screen around the item to touch, points at it with
// a hand and explains it in a bubble, then waits for the screen that owns
// the item to report the touch. Every lesson but the world selector's is
// shown once: its end sets a tutorial flag of the save and saves.
//
// The screens report touches through the entry points below; each does
// nothing unless the lesson waits at its step, so late or repeated reports
// are harmless. The lesson's nodes are children of the running map; they
// are forgotten (never touched again) once the map leaves the screen.
class DeckTutorial {
public:
    enum Kind { NextStage = 0, Deck = 1, KindTwo = 2, SkillUpgrade = 4, HeroRoom = 5, Boosters = 6, NewMap = 7 };

    // What the deck builder's card pop-up shows, for the deck and skill
    // lessons (world points).
    struct CardPopupPoints {
        engine::Vec2 equipButton;
        engine::Vec2 powerUpButton;
        std::vector<engine::Vec2> skills;
        // Asked when the skill description has opened.
        std::function<engine::Vec2()> descriptionPopup;
    };

    static DeckTutorial* getInstance();
    virtual ~DeckTutorial();

    virtual std::string getSkillKey() const { return skillKey_; }
    virtual void setSkillKey(const std::string& key) { skillKey_ = key; }

    // The map registers itself on entry and leaves with null: the lesson's
    // nodes are forgotten then.
    void setMap(DeckTutorialMap* map);
    DeckTutorialMap* getMap() const { return map_; }

    // --- Starting ---
    void checkMapTutorials(float delay);
    void startNewMapTutorial();
    void showMapSelection(float delay, int stage);
    void reset() { step_ = 0; }
    void startBoosterTutorial(float x, float y);

    // --- Reports of the screens ---
    void waitingStage(int stage);
    void waitingDeck(const engine::Vec2& itemPos);
    void abortDeckTutorial();
    void onCardSelected(const CardPopupPoints& popup);
    void onWaitingCardEquipAndUpgrade(const CardPopupPoints& popup);
    void onButtonEquip(const engine::Vec2& slotPos);
    void onCardEquipped(const engine::Vec2& closePos);
    void onDeckBuilderClosed();
    void nextTooltipText();
    void advanceSkillPage();
    void onOpenHeroRoom(engine::Vec2 portraitPos);
    void onHeroSelected(engine::Vec2 buttonPos);
    void onHeroRoomDone();
    void onStageBriefingOpened(const engine::Vec2& playPos);
    void onSelectDifficulty();
    void onStagePlay();
    void onMapsButton();
    void showPlutonium(GVUITooltip* boosterTooltip, engine::Vec2 slotPos);
    void showBoosterToEquip(engine::Vec2 slotPos);
    void onBoosterSlotTouched();
    void onBoosterConfirm();
    // The card-upgrade lesson's reports (kind 2). No lesson of the map
    // starts it, so they act only for a lesson set at their steps.
    void onButtonUpgradeExit() {}
    // At step 7: the card was levelled up; the hand points beside the card
    // pop-up's close button (world point) and the lesson waits at step 9.
    void onCardUpgraded(const engine::Vec2& closePos);
    // At step 11: the card pop-up closed; the hand goes and the step ends.
    void endCardInfoStep();

    // --- Queries ---
    bool isActive() const { return step_ != 0; }
    bool isWaitingDelay() const { return step_ == 1; }
    bool isWaitingStageTwo() const { return step_ == 14; }
    bool isWaitingStageThree() const { return step_ == 15; }
    bool isWaitingDifficulty() const { return step_ == 16; }
    bool isWaitingPlay() const { return step_ == 17; }
    bool isWaitingCardEquipAndUpgrade() const { return step_ == 18; }
    bool isWaitingEquipButton() const { return step_ == 5; }
    bool isWaitingCardEquipped() const { return step_ == 6; }
    bool isWaitingDeckClose() const { return step_ == 27; }
    bool isWaitingMapsButton() const { return step_ == 28; }
    bool isDeckTutorial() const { return kind_ == Deck; }
    bool isSkillUpgradeTutorial() const { return kind_ == SkillUpgrade; }
    bool isHeroRoomTutorial() const { return kind_ == HeroRoom; }
    bool isBoosterTutorial() const { return kind_ == Boosters; }
    bool isKindTwo() const { return kind_ == KindTwo; }
    bool isSkillSelectable(const std::string& key) const;
    bool isSkillUpgradable(const std::string& key) const;
    bool isTutorialHeroCard(const std::string& key) const { return key == heroCardKey_; }
    // They remember the first card they accept, hence not const.
    bool isTutorialDeckCard(const engine::ValueMap& card, bool slot);
    bool isTutorialTowerCard(const engine::ValueMap& card);
    bool isSkillTutorialCard(const engine::ValueMap& card) const;

    int getStep() const { return step_; }
    int getKind() const { return kind_; }
    const engine::Vec2& getTarget() const { return target_; }
    engine::Node* getHand() const { return hand_; }
    ShadowLayer* getSpotlight() const { return spotlight_; }
    GVUITooltip* getTooltip() const { return tooltip_; }
    engine::Node* getRunner() const { return runner_; }
    engine::Sprite* getCardShine() const { return cardShine_; }
    engine::Sprite* getButtonShine() const { return buttonShine_; }
    engine::Sprite* getSkillHighlight() const { return skillHighlight_; }
    const std::string& getSkillCardName() const { return skillCardName_; }

    // A fresh tutorial for each test: the lesson state is dropped.
    static void resetInstanceForTesting();
    // Puts the lesson at a step of a kind no map lesson starts.
    void setLessonForTesting(int kind, int step) {
        kind_ = kind;
        step_ = step;
    }

private:
    DeckTutorial();

    // The map-scene nodes the lesson points with; each slot is cleared when
    // its node leaves the scene.
    template <typename T>
    void keep(T*& slot, T* node, int z);
    void forgetNodes();
    void setupPresentation();
    void showSpotlight(const engine::Vec2& at, float size);
    void removeSpotlight();
    void startHandPointing();
    void placeHand(const engine::Vec2& at, bool mirrored);
    void hideHand();
    void removeHand();
    // The bubble with `key`'s text at `at`, its arrow on `pointAt`, kept
    // inside the window and off its target and `keepClear`.
    void showTooltipText(const std::string& key, const engine::Vec2& at, const engine::Vec2& pointAt,
                         const engine::Vec2& anchor, std::vector<engine::Rect> keepClear = {});
    void hideTooltip();
    void runLater(float delay, std::function<void()> call);
    void runPages(std::vector<engine::FiniteTimeAction*> pages);
    void runPage();
    void setFlag(void (GameSave::*set)(bool), bool saveNow);
    void finishLesson();

    void showDeckButton();
    void showHeroRoomButton();
    void giveBoosterGift(GVUITooltip* boosterTooltip, const engine::Vec2& slotPos);

    DeckTutorialMap* map_ = nullptr;
    ShadowLayer* spotlight_ = nullptr;
    engine::Node* runner_ = nullptr;
    engine::Node* hand_ = nullptr;
    engine::Vec2 target_;
    int step_ = 0;
    std::string unlockedTowerKey_;
    std::string skillCardName_;
    std::string towerCardKey_;
    std::string heroCardKey_ = "card_lena";
    std::string skillKey_;
    int kind_ = Deck;
    GVUITooltip* tooltip_ = nullptr;
    engine::ValueMap tooltipStyle_;
    GVRetainedList<engine::Action> pages_;
    int pageIndex_ = 0;
    float uiScale_ = 1.0f;
    engine::Sprite* cardShine_ = nullptr;
    engine::Sprite* buttonShine_ = nullptr;
    engine::Sprite* skillHighlight_ = nullptr;
    CardPopupPoints popup_;
};
