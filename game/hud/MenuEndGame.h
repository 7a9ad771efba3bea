#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "game/screens/map/GVUIMapMenu.h"
#include "game/uikit/GVRetainedList.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

namespace engine {
class FiniteTimeAction;
}  // namespace engine

class GVButton;
class GVGameObject;
class GVStage;
class GVUITooltip;
class QMCoverLayer;
class UICurrenciesIngame;

// The screen that closes every stage: victory when it was won, defeat when
// the lives ran out. Built on the stage's GUI layer, it pauses play, dims
// the music, then (once its cover has faded in) records the result in the
// meta-game systems, saves once after every record, and shows the banner,
// the stars or the result image, the rewards and its buttons: continue
// leaves for the campaign map, retry plays the stage again (through the
// restart confirmation or the boosters panel), and the XP bonus is offered
// for plutonium after some wins.
//
// Positions are in the space of the window divided by the wide-screen
// scale (the menu is scaled by it).
class MenuEndGame : public GVUIMapMenu {
public:
    static MenuEndGame* create();
    ~MenuEndGame() override;

    // Builds the frame and starts the cover; false only when the base fails.
    bool init() override;
    // Records the result and builds the content; run once, by the cover.
    void createMenu();
    // The timed reveal: fanfare, banner, stars with their confetti, the card
    // row and its level bars, the reward counters, and the buttons, which
    // are enabled only at its end.
    void animateIn();
    // The actions that light one star after `delay`; with a node and label,
    // they also pulse the node and count the label from `from` to `to`.
    std::vector<engine::FiniteTimeAction*> getStarsAction(float delay, GVGameObject* star,
                                                          GVGameObject* blackStar,
                                                          GVGameObject* sparks,
                                                          engine::Node* node, engine::Label* label,
                                                          int from, int to, bool withConfetti);
    // One confetti burst under the star glow.
    void animateConfetti();
    // Pulses `node` five times while `label` counts from `from` to `to` over
    // 0.665 s (after 0.66 s when `withDelay`); a loop sound, when named,
    // starts now and fades out at the end. Only a short wait when `to` is 0.
    engine::FiniteTimeAction* getBrightnessAndScaleAction(engine::Node* node, engine::Label* label,
                                                          int from, int to, bool withDelay,
                                                          const std::string& sound);
    void animateRewardCounters(bool shift);
    // The row of played cards: the hero first, then the deck without its
    // locked slots, centred, each with its level bar.
    void showDeckCards();
    void showFirstWinTooltips();
    // The card scale of the row for a frame aspect (width / height).
    static float cardScaleForAspect(float aspect);

    // Card widgets and their level-ups.
    void createCardLevelBar(const std::string& card, const engine::Vec2& position, int index,
                            float scale);
    void chargeLevelBars();
    void createUpgradeEffects();
    void onLevelBarCharged();
    void chargeLevelBarStep(int index, int level);
    // The XP bonus: pays its price, multiplies the stage's XP, shares the
    // extra copies among the stage's cards and plays their level-ups.
    void applyXpBonus();
    void collectBonusCardIcon(const std::string& card, const engine::ValueMap& entry);
    void chargeLevelBarsBonus(const engine::ValueMap& results);
    void createUpgradeEffectsBonus(const engine::ValueMap& results);
    void chargeLevelBarStepBonus(const std::string& card, int level,
                                 const engine::ValueMap& results);
    // Fades the buttons out and leaves for the campaign map, or, after a
    // stage that gave cards, for the rewards recap, which leaves for it.
    void animateOut();
    void showRewardsRecap();
    const engine::ValueVector& getRewardList() const { return rewardList; }
    // Restart confirmation, or the boosters panel after a lost campaign
    // stage (not the first) while a booster can be taken along.
    void retry();
    // A close request: leaves once the buttons are enabled, else nothing.
    void hide() override;
    // The menu stays until a button acts: taps beside it do nothing.
    void onCoverTouch(engine::Touch* touch) override;
    void cleanup() override;

    void onContinueTouch(engine::Ref* sender, int type);
    void onRetryTouch(engine::Ref* sender, int type);
    void onXpBonusTouch(engine::Ref* sender, int type);

    // What the reveal and the tests read.
    engine::Node* getButtonsPanel() const { return buttonsPanel; }
    engine::Node* getContentNode() const { return contentNode; }
    GVButton* getContinueButton() const { return continueButton; }
    GVButton* getRetryButton() const { return retryButton; }
    GVButton* getXpBonusButton() const { return xpBonusButton; }
    engine::Sprite* getXpBonusIcon() const { return xpBonusIcon; }
    engine::Label* getXpBonusPriceLabel() const { return xpBonusPriceLabel; }
    engine::Label* getBannerLabel() const { return bannerLabel; }
    engine::Sprite* getRewardsPanel() const { return rewardsPanel; }
    GVGameObject* getStar(int place) const;
    engine::Node* getCardArea() const { return cardArea; }
    GVGameObject* getStarGlow() const { return starGlow; }
    GVGameObject* getResultImage() const { return resultImage; }
    GVGameObject* getHelmetSparks() const { return helmetSparks; }
    const std::vector<engine::Sprite*>& getCardIcons() const { return cardIcons.items(); }
    const std::vector<engine::Sprite*>& getLevelBarFills() const { return levelBarFills.items(); }
    const std::vector<engine::Sprite*>& getLevelBarGains() const { return levelBarGains.items(); }
    const std::vector<engine::Label*>& getLevelLabels() const { return levelLabels.items(); }
    const std::vector<GVGameObject*>& getMaxLevelGlows() const { return maxLevelGlows.items(); }
    UICurrenciesIngame* getCurrencyIndicator() const { return currencyIndicator; }
    GVUITooltip* getStarsTooltip() const { return starsTooltip; }
    GVUITooltip* getXpTooltip() const { return xpTooltip; }
    int getStars() const { return stars; }
    bool isStageLost() const { return lost; }
    int getStageXp() const { return stageXp; }
    int getPlutoniumReward() const { return plutoniumReward; }
    bool isFirstWin() const { return firstWin; }
    bool isXpBonusAvailable() const { return xpBonusAvailable; }
    const engine::ValueMap& getXpBonusOffer() const { return xpBonusOffer; }
    const engine::ValueMap& getUpgradeCards() const { return upgradeCards; }
    bool isMenuCreated() const { return menuCreated; }
    // The parameters leaving hands to the map ({"world", "level",
    // "recently_win", "menu", and "challenge_id" after a challenge}).
    engine::ValueMap getExitParams() const;

    // Picks the XP bonus offer for a draw `r` and the plutonium held: the
    // affordable offer ("plutonium" price for `world`, 0 when missing) with
    // r at most its "chance" and the lowest chance, the first on ties.
    // Answers false (and leaves `chosen`) when none qualifies.
    static bool chooseXpBonusOffer(const engine::ValueVector& offers, float r, int held,
                                   const std::string& world, engine::ValueMap& chosen);
    // The banner text of a text key: localised, upper-cased, accents removed.
    static std::string bannerText(const std::string& key);

protected:
    MenuEndGame() = default;

private:
    GVStage* stage() const;
    void createStars();
    void createRewardsPanel();
    void createXpBonusButton();
    void handleTouch(GVButton* button, int type, void (MenuEndGame::*action)(), bool settle);
    void leave();
    void buyXpBonus();
    int challengeIdOf(const engine::ValueMap& challenge) const;
    void revealCampaignVictory(float& glowDelay);
    void revealDefeat(std::vector<engine::FiniteTimeAction*>& sequence);
    void revealChallengeVictory(std::vector<engine::FiniteTimeAction*>& sequence);
    engine::FiniteTimeAction* slideButtonsIn(bool withBonusEffect);
    engine::FiniteTimeAction* fadeInRewards();
    void chargeBar(engine::Sprite* fill, engine::Sprite* gain, const std::string& card,
                   bool isUpgrade);
    void refillStep(engine::Sprite* fill, engine::Sprite* gain, const std::string& card,
                    int level);
    // The level steps of one card from `oldLevel` to its level, all started
    // now; `refill` runs each step's bar refill with the level left.
    void playLevelSteps(engine::Sprite* icon, const std::string& card, int oldLevel,
                        const std::function<void(int)>& refill);
    void stopXpBonusSound();
    void releaseCardLists();

    engine::Node* buttonsPanel = nullptr;
    engine::Node* cardArea = nullptr;
    engine::Node* contentNode = nullptr;
    GVButton* continueButton = nullptr;
    GVButton* retryButton = nullptr;
    GVButton* xpBonusButton = nullptr;
    engine::Label* bannerLabel = nullptr;
    GVGameObject* resultImage = nullptr;
    GVGameObject* helmetSparks = nullptr;  // on a won challenge's helmet
    GVGameObject* starGlow = nullptr;
    GVGameObject* leftStarSparks = nullptr;
    GVGameObject* midStarSparks = nullptr;
    GVGameObject* rightStarSparks = nullptr;
    GVGameObject* confetti = nullptr;
    GVGameObject* leftStar = nullptr;
    GVGameObject* leftBlackStar = nullptr;
    GVGameObject* midStar = nullptr;
    GVGameObject* midBlackStar = nullptr;
    GVGameObject* rightStar = nullptr;
    GVGameObject* rightBlackStar = nullptr;
    engine::Sprite* rewardsPanel = nullptr;
    engine::Sprite* xpIcon = nullptr;
    engine::Label* xpLabel = nullptr;
    engine::Sprite* plutoniumIcon = nullptr;
    engine::Label* plutoniumLabel = nullptr;
    int stageXp = 0;
    int plutoniumReward = 0;
    bool firstWin = false;
    engine::ValueVector rewardList;
    std::string exitMenu;
    QMCoverLayer* coverLayer = nullptr;
    engine::ValueMap upgradeCards;
    // The card row; every list holds its nodes until clean-up.
    GVRetainedList<engine::Sprite> cardIcons;
    GVRetainedList<engine::Sprite> levelBarFills;
    GVRetainedList<engine::Sprite> levelBarGains;
    GVRetainedList<engine::Label> levelLabels;
    GVRetainedList<GVGameObject> maxLevelGlows;
    float barChargeDuration = 0.9f;
    float barStepDuration = 0.6f;
    int chargeSoundId = -1;
    int chargingBarCount = 0;
    GVUITooltip* starsTooltip = nullptr;
    GVUITooltip* xpTooltip = nullptr;
    bool xpBonusAvailable = false;
    engine::ValueMap xpBonusOffer;
    GVRetainedList<engine::Sprite> bonusCardIcons;
    UICurrenciesIngame* currencyIndicator = nullptr;
    GVGameObject* xpBonusEffect = nullptr;
    engine::Sprite* xpBonusIcon = nullptr;
    engine::Label* xpBonusPriceLabel = nullptr;
    int xpBonusSoundId = -1;

    int stars = 0;
    bool lost = false;
    int challengeId = 0;
    bool menuCreated = false;
};
