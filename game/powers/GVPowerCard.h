#pragma once

#include <string>

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/core/GVWeak.h"
#include "game/powers/GVPower.h"
#include "game/uikit/focus/GVFocusGO.h"

class GVPowerController;

namespace engine {
class Event;
class Mat4;
class Renderer;
class RenderTexture;
class EventListenerCustom;
class EventListenerTouchOneByOne;
class Label;
class Sprite;
class Touch;
}  // namespace engine

class GameTutorial;
class GVHealthBar;
class GVUnit;
class ShadowLayer;
class TowerGhost;

// One card of the in-stage hand. Its definition is the card collection's
// record for the card id; the hand controller makes one per card of the deck
// and one for the stage's hero and places them in its card bar.
//
// The card shows its frame (by rarity, and whether spare copies are left),
// its picture, the cost band, two highlight frames, a cooldown bar, the grey
// look while it cannot be played and the faded look of a limited card whose
// copies are all on the map. It follows the stage's gold and oil, the phases
// (the first fight starts every card's first cooldown) and the challenge
// mode, and slows the game down while it is aimed.
//
// Keyboard and game controller reach the card through its focus part: the
// hand's raised row is among the HUD's focus candidates, a focused card
// holds its highlight up, and a click on it does what a tap does.
class GVPowerCard : public GVPower, public GVFocusGO {
public:
    // Level below 1: the collection's level. Quantity 0 or more replaces
    // the definition's "qty_limit", -1 keeps it. Null when the card has no
    // usable definition.
    static GVPowerCard* create(const std::string& cardId, const engine::Vec2& position,
                               bool firstHand, int level, int quantity,
                               const engine::ValueMap& dragSettings);
    ~GVPowerCard() override;

    // The first draw also draws the card's face into its cooldown veil.
    void visit(engine::Renderer* renderer, const engine::Mat4& parentTransform,
               uint32_t parentFlags) override;
    using GVPower::visit;
    // A card off the stage takes no more touches: its listener goes.
    void onExit() override;
    // A card that goes while its slow motion is in force gives the game its
    // speed back: its ramp back to 1 goes with it.
    void cleanup() override;

    virtual bool init(const std::string& cardId, const engine::Vec2& position, bool firstHand,
                      int level, int quantity, const engine::ValueMap& dragSettings);

    // --- Touch: press, drag, aim and drop ---
    // Claims a touch that lands on the card while no other card of the hand
    // is pressed or dragged.
    bool ontouchBegan(engine::Touch* touch, engine::Event* event) override;
    // Past 10 points from where the touch began the card is dragged: it
    // follows the finger, a tower card shows its ghost, a tactic slows the
    // game and shows where it would land.
    void ontouchMoved(engine::Touch* touch, engine::Event* event) override;
    // A drag ends in a drop (played or refused, then the flight home); a
    // touch that never left the card is a tap. `event` may be null.
    void ontouchEnded(engine::Touch* touch, engine::Event* event) override;
    // The hand takes the card back mid-drag: the finger's release is then
    // ignored.
    void cancelDrag(bool visible);
    // The end of the flight home.
    void onReturnedHome();
    // Moves the spotlight's light while it shows.
    void moveSpotlight(float x, float y);
    // The finger's point shifted by the drag offset (touch input only): the
    // ramp keeps the target on screen near the bottom edge.
    engine::Vec2 computeDragOffset(float sceneY) const;
    const engine::Vec2& getDragOffset() const { return dragOffset; }
    ShadowLayer* getSpotlight() const { return spotlight; }
    // A second card that shows where to drag this one (the start-of-stage
    // boosters' copy of a tower card): it follows the drag while a lesson
    // runs, hides on a refused play, is removed by a played one and goes
    // back to the card's place with it.
    GVPowerCard* getHintCopy() const { return hintCopy.get(); }
    void setHintCopy(GVPowerCard* copy) { hintCopy = copy; }
    bool isIgnoringTouchEnd() const { return ignoreTouchEnd; }

    // --- Tower cards: ghost and building ---
    // Places the ghost for a finger or cursor at the view point (y down).
    void updateTowerGhost(float viewX, float viewY, float worldX, float worldY);
    void removeTowerGhost();
    void buildTowerAt(float x, float y) override;
    TowerGhost* getTowerGhost() const { return towerGhost; }
    bool isGhostOnMap() const;
    // Where the ghost last stood on a usable spot, in the ghost's layer;
    // (0, 0) for none.
    const engine::Vec2& getLastValidPoint() const { return lastValidPoint; }

    // --- Playing ---
    // Also moves the point of a tower card onto the build spot found there.
    bool canCastAt(engine::Vec2& point) override;
    // A drop of action type 2; other cards than tower cards must be
    // selected (or dragged) to play.
    bool performActionAt(int actionType, const engine::ValueMap& params,
                         const engine::Vec2& point) override;
    using GVPower::performActionAt;
    // Whether the player has the gold (tower cards) or the oil the card costs.
    bool canPay() const;
    // A card in play paid in oil: the HUD keeps the oil counter in sight.
    bool spendsOil() const;
    // After a refused play: when the price is what stands in the way, a
    // short text over the map point (background layer) says which.
    void showRefusalReason(const engine::Vec2& mapPoint);
    // The name of that text in the GUI layer.
    static constexpr const char* kRefusalTextName = "card_refusal_text";
    // Pays in gold (tower cards) or oil, then posts "consumed_card" with the
    // card, "play_card" and, for tactics and the hero's ultimate,
    // "play_tactic".
    void consume() override;
    void selectPower() override;
    void deselectPower() override;
    void deselect() override { deselectPower(); }
    // The pending map action this card started was cancelled.
    void cancelAction() override;
    // A key press on the card: the hero card toggles the hero's selection;
    // any other card becomes selected, or deselected when it was.
    void press();
    // Ready, allowed and drawn enabled.
    bool isPlayable() const;
    // The card's next unit in play, for unit and object cards (null for
    // others, or with none in play): each call moves on to the next one,
    // a squad counting once.
    GVUnit* findUnitIfAny();

    // --- Focus navigation ---
    // Whether a click on the focused card may act: not while it is dragged
    // or held out of play, nor during the tower-skill lesson; a tower card
    // also needs its power ready, the gold and a tower left to place.
    bool isSelectable() const override;
    // The keyboard's or controller's tap: the hero card toggles the hero
    // (the camera stays), another card closes the in-stage menus and is
    // selected, or deselected with its pending action cancelled.
    void click() override;

    // --- Availability and looks ---
    bool isAvailable();
    void refreshAvailability();
    void showEnabled();
    void showDisabled();
    bool isEnabledLook() const { return enabledLook; }
    void setEnabledLook(bool value) { enabledLook = value; }
    // Copies the card may still put on the map (limited cards only).
    int getRemaining() const;
    int getLiveCount() const;

    // --- Cooldown ---
    // Waits (polling every 0.033 s) until the card can be paid for and has
    // copies left, then runs the bar from `fromPercent` over `seconds`.
    void startCooldown(float seconds, float fromPercent) override;
    void endCooldown() override;
    bool isCooldownWaiting() const;
    float getCooldownStartPercent() const { return cooldownStartPercent; }

    // --- Phases, challenge mode, time scale ---
    void onBuildPhase();
    void onFightPhase();
    // Cost and cooldown are read from the definition each time, so a mode
    // announced twice does not apply twice.
    void applyChallengeMode();
    void updateSchedulerTimeScale(float scale);
    void setTimeScaleBusy(bool busy) { timeScaleBusy = busy; }

    // --- Hero card ---
    void showHeroSelected();
    void showHeroDeselected();
    bool isHeroSelected() const { return heroSelected; }
    void setHeroSelected(bool value) { heroSelected = value; }
    void addHeroHealthBar();
    GVHealthBar* getHeroHealthBar() const { return heroHealthBar; }
    bool isHeroCard() const { return heroCard; }

    // --- Highlights and flashes ---
    void showHighlight();
    void hideHighlight();
    void updateLastCopyFlag();
    void playFlash();
    void playStrongFlash();

    engine::ValueMap getInfoData() override;
    void moveToTutorialSlot(bool show, int slot);
    // The lessons' home slot the card was last moved to (0 centre, 1 left,
    // 2 right); -1 until the lessons move it.
    int getTutorialSlot() const { return tutorialSlot; }

    // --- State the hand controller reads and sets ---
    const engine::Vec2& getHomePosition() const { return homePosition; }
    void setHomePosition(const engine::Vec2& home) { homePosition = home; }
    bool isDragging() const { return dragging; }
    bool isPressed() const { return pressed; }
    bool isReturning() const { return returning; }
    void setReturning(bool value) { returning = value; }
    bool isAllowed() const { return allowed; }
    // A card that is not allowed refuses touches (a copy shown for effect).
    void setAllowed(bool value) { allowed = value; }
    bool isExhaustedLook() const { return exhaustedLook; }
    bool isLastCopy() const { return lastCopy; }
    // A card that is not usable cannot be pressed or dragged (the in-game
    // tutorial decides which cards the lesson allows).
    bool isUsable() const { return usable; }
    void setUsable(bool value) { usable = value; }
    // A card held back (not usable) becomes usable and bounces; a usable
    // card is left as it is.
    void unlock() override;
    int getCost() const { return cost; }
    const std::string& getTowerKey() const { return towerKey; }
    const std::string& getFrameName() const { return frameName; }
    float getTimeScale() const { return timeScale; }
    float getSlowCooldown() const { return slowCooldown; }
    engine::Sprite* getHighlight() const { return highlight; }
    engine::Sprite* getLastCopyHighlight() const { return lastCopyHighlight; }
    engine::Sprite* getTopSprite() const { return topSprite; }
    engine::Sprite* getPortraitSprite() const { return portraitSprite; }
    engine::Label* getCostLabel() const { return costLabel; }
    engine::Sprite* getFlashSprite() const { return flashSprite; }
    GVGameObject* getBoostAnimation() const { return boostAnimation; }

    // The tag of the slow-motion ramp and of the repeating cooldown check.
    static constexpr int kTimeScaleTag = 27;
    static constexpr int kCooldownPollTag = 1;
    // Press, dim and restore animations of the hand.
    static constexpr int kHandTag = 71;
    // The card's touch listener: after the scene's own listeners, before
    // the wave flags, units, towers and the map.
    static constexpr int kTouchPriority = 4;

protected:
    GVPowerCard() = default;

private:
    void buildFace();
    void buildCooldownBar();
    // Queues the one pass that draws the face snapshot into the veil's
    // texture, then lets go of both.
    void renderCooldownSnapshot(engine::Renderer* renderer);
    void listen(const std::string& event, void (GVPowerCard::*handler)());
    void pollCooldownStart();
    void bounce();
    void showFrame(const std::string& frame);
    void setFaceOpacity(uint8_t opacity);
    void setFaceShading(bool grey);
    engine::Sprite* makeFlashSprite();
    // The definition's cooldown with the booster's factor.
    float baseCooldown() const;
    void readDragSettings(const engine::ValueMap& dragSettings);
    void createTouchListener();
    void createFocusPart();
    void onFocusGainedOrLost(bool gained);
    void createSpotlight();
    void createTowerGhost();
    // Releasing, cancelling or playing: normal speed at once.
    void resetTimeScale();
    void hideSpotlight();
    void startDrag();
    void dragTo(engine::Touch* touch);
    void dragTower(engine::Touch* touch, const engine::Vec2& world);
    void dragTactic(const engine::Vec2& world, const engine::Vec2& scenePoint);
    void showSpotlightAt(const engine::Vec2& scenePoint);
    // A card selected under the cursor aims where the cursor is: a tower
    // card's ghost, or a tactic's range circle with the slow motion, the
    // dimmed hand and the spotlight. The cursor's moves keep it there.
    void aimAtCursor();
    void registerCursorListener();
    // The lesson keeps a drop off its target point at its drop steps.
    static bool lessonRefusesPoint(engine::Vec2 mapPoint);
    // The tower lessons keep the ghost red off their target (the world
    // point in the decal layer, shifted back by the drag offset).
    static bool lessonRefusesTower(const engine::Vec2& world, const engine::Vec2& shift);
    void drop(engine::Touch* touch);
    void tap();
    // The hint copy shown at the scene point, or hidden with the card.
    void moveHintCopy(const engine::Vec2& scenePoint);
    // The add-on tints of the towers this card fits leave the map.
    static void clearAddOnHighlights();
    // The analytics record of a played card.
    void logUse() const;
    // Whether the tower card can place one more tower now (gold, limit).
    bool canAffordTower() const;
    bool isOnTowerCard() const;
    // The build spot under the point, or the one of the last spot shown
    // when the point is just beside it; false when neither.
    bool snapToBuildSpot(engine::Vec2& point) const;
    // Where a tower dropped at the map point would stand: its cell of the
    // build grid, or the centre of an empty build spot (a holder) the point
    // lies on; (0, 0) when neither.
    engine::Vec2 buildSpotAt(const engine::Vec2& mapPoint) const;
    // The hand this card belongs to; null outside a stage.
    static GVPowerController* hand();
    // The first stage's lessons, while they run on the stage.
    static GameTutorial* runningLessons();

    bool highlightReleasable = true;
    bool lastCopy = false;
    GVHealthBar* heroHealthBar = nullptr;  // a child
    bool enabledLook = true;
    bool heroSelected = false;
    bool dragging = false;
    bool pressed = false;
    bool returning = false;
    engine::Vec2 homePosition;
    int tutorialSlot = -1;
    engine::Label* costLabel = nullptr;          // a child of the top sprite
    engine::Sprite* currencyIcon = nullptr;      // a child of the top sprite
    engine::Sprite* highlight = nullptr;         // a child
    engine::Sprite* lastCopyHighlight = nullptr;  // a child, null without "icon"
    engine::Sprite* portraitSprite = nullptr;    // a child
    engine::Sprite* topSprite = nullptr;         // a child
    engine::Sprite* flashSprite = nullptr;       // a child, made on first use
    GVGameObject* boostAnimation = nullptr;      // a child of the portrait, boosted cards only
    std::string towerKey;
    int cost = 0;
    bool allowed = true;
    float cooldownStartPercent = 90.0f;
    std::string frameName;
    float timeScale = 1.0f;
    float slowCooldown = 0.0f;
    bool timeScaleBusy = false;
    bool heroCard = false;
    bool exhaustedLook = false;
    bool usable = true;
    // The face drawn into the cooldown veil, and the veil's target, held
    // until the card's first draw queues that pass; null after.
    engine::Sprite* snapshotFace = nullptr;         // retained
    engine::RenderTexture* snapshotTarget = nullptr;  // retained

    // Dragging.
    engine::EventListenerTouchOneByOne* touchListener = nullptr;  // retained
    bool ignoreTouchEnd = false;
    engine::Vec2 baseDragOffset;
    engine::Vec2 dragOffset;
    float minRangeOffset = 0.0f;
    float spotlightDarkness = 200.0f;
    ShadowLayer* spotlight = nullptr;  // retained; a child of the world container
    GVWeak<GVPowerCard> hintCopy;      // owned by whoever made it

    // Tower cards.
    TowerGhost* towerGhost = nullptr;  // retained
    engine::Vec2 ghostOffset;
    engine::Vec2 lastValidPoint;
    engine::ValueMap mainSkill;

    // The unit `findUnitIfAny` answered last; -1 before the first.
    int unitCycleIndex = -1;
    bool aimingAtCursor = false;
};
