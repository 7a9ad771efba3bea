#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/uikit/GVRetainedList.h"

namespace engine {
class EventListenerCustom;
class Node;
class Sprite;
}  // namespace engine

class GVPowerCard;

// The card bar of one stage. The whole deck the player brought is dealt at
// once: tower cards in one row, every other card in a second row, and the
// hero card beside them. A played card never leaves the hand: a fresh card
// of the same id takes its place, on cooldown. In the build phase the tower
// row is raised and the other row lowered out of sight; the fight phase
// swaps them.
//
// The GUI layer makes one per stage and forwards the HUD's slides, pauses
// and phases to it; the bar itself is a node of the GUI layer.
class GVPowerController : public engine::Ref {
public:
    // The inactive row waits this far below the active one (card-bar points).
    static constexpr float kRowDrop = 280.0f;

    // `stageData` is the challenge data the stage was started with (empty
    // outside challenges). Null only when init fails.
    static GVPowerController* create(const engine::ValueMap& stageData);
    ~GVPowerController() override;

    virtual bool init(const engine::ValueMap& stageData);
    virtual float getAverageCardLevel() const { return averageCardLevel; }
    virtual void setAverageCardLevel(float value) { averageCardLevel = value; }

    // Builds the bar, hidden below the screen (`init` does it).
    void createCardLayer();
    // Deals the hand (`init` does it).
    void createPowers();
    // One card on the bar; null (nothing added) when the card cannot be made.
    GVPowerCard* addCard(const std::string& cardId, bool withCooldown, float x, float y,
                         float cooldown);
    // Places the hero card of the stage and returns its level.
    int addHeroCard(float base);

    void showReinforcementPower();
    void hideReinforcementPower();
    void pauseCards();
    void resumeCards();
    void startBuildPhase();
    void startFightPhase();
    void dimHand(bool animated, float durationScale);
    // Whether a card may be discarded; shared by every hand, set again at
    // each stage's start.
    static void setDiscardReady(bool ready) { discardReady = ready; }
    static bool isDiscardReady() { return discardReady; }
    void restoreHand(bool animated);
    bool isAnyCardDragging() const;
    bool isAnyCardPressed() const;
    // Some tower card may still place a tower (below its limit).
    bool hasPlaceableTowerCard() const;
    void bounceTowerCards();
    void cancelNonTowerDrags();

    // A copy of the hand; each card is retained by the copy (the caller
    // releases them).
    GVRetainedList<GVPowerCard> getCards() const;
    // The cards of a row, left to right: kind 1 the tower cards, 0 the
    // others; never the hero card. Not retained.
    std::vector<GVPowerCard*> getCardsOfKind(int kind) const;
    GVPowerCard* findCard(const std::string& cardId) const;
    // Every locked card of the hand, or the first card of that id, may be
    // played from now on.
    void unlockAllCards();
    void unlockCard(const std::string& cardId);
    GVPowerCard* getHeroCard() const { return findCard(heroCardId); }
    // The name of the hand's hero card (the first stage lends its own).
    const std::string& getHeroCardId() const { return heroCardId; }
    engine::Node* getCardLayer() const;
    void addHarpoonersCard();

    void incrementCardLiveCount(const std::string& cardId);
    int getCardLiveCount(const std::string& cardId);
    // Shortens the running cooldown of every card of that id.
    void reduceCardCooldown(const std::string& cardId, float seconds);

    bool isBuildPhase() const { return buildPhase; }
    // A screen point in the card bar's space as it is once the bar has slid
    // in, wherever the bar is now.
    engine::Vec2 toShownBar(const engine::Vec2& screenPoint) const;
    bool isHandDimmed() const { return handDimmed; }
    bool isSelectionInProgress() const { return selectionInProgress; }
    void setSelectionInProgress(bool value) { selectionInProgress = value; }
    float getCardScale() const { return cardScale; }
    const engine::Vec2& getShownPosition() const { return shownPosition; }
    int getCardLevelOverride(const std::string& cardId) const;
    int getCardQtyLimitOverride(const std::string& cardId) const;

    // The layout of the rows (screen points before the bottom anchoring).
    static float rowBase();
    static float rowStep();
    // Where the first of n cards of a row starts, in the bar's space.
    float rowStartX(int count) const;

    // The card sheet is loaded on first use, when the bundle has it.
    static void loadCardSheet();
    // An analytics record about a card of the running stage's hand, with
    // the stage and the challenge mode.
    static void logCardEvent(const char* event, const std::string& cardId, int level);

protected:
    GVPowerController() = default;

private:
    static inline bool discardReady = true;
    // A fresh card of the played card's id takes its place, on cooldown.
    void onCardConsumed(GVPowerCard* played);
    void onObjectDestroyed(const char* name);
    // Bound to the bar, so they end with it; the destructor takes them back
    // while the bar may still be held elsewhere.
    void listen(engine::EventListenerCustom* listener);
    float towerRowY() const;
    // The rows change places: the build phase raises the tower row.
    void swapRows(bool toBuildPhase);
    void raiseCard(GVPowerCard* card);
    // `endDrag`: a drag in progress on the card ends.
    void lowerCard(GVPowerCard* card, bool endDrag);
    float tacticRowY() const;

    bool handDimmed = false;
    bool selectionInProgress = false;
    engine::Sprite* cardLayer = nullptr;  // retained; a child of the GUI layer
    float cardScale = 1.0f;
    engine::Vec2 shownPosition;
    bool slideInRunning = false;
    bool slideOutRunning = false;
    GVRetainedList<GVPowerCard> cards;
    bool buildPhase = true;
    engine::ValueMap stageData;
    std::map<std::string, int> cardLevels;
    std::map<std::string, int> cardQtyLimits;
    std::map<std::string, int> liveObjectCounts;
    float averageCardLevel = 0.0f;
    engine::ValueMap metagameSettings;
    std::string heroCardId;
    std::vector<engine::EventListenerCustom*> listeners;  // owned by the dispatcher
};
