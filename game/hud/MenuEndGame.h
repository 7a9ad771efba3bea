#pragma once

#include <string>

#include "engine/base/Value.h"
#include "game/screens/GVUIMapMenu.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class GVButton;
class GVGameplayScene;
class QMCoverLayer;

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
    // Shows the content and enables the buttons at once.
    void animateIn();
    // Fades the buttons out and leaves for the campaign map.
    void animateOut();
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
    engine::Label* getBannerLabel() const { return bannerLabel; }
    engine::Sprite* getRewardsPanel() const { return rewardsPanel; }
    engine::Sprite* getStar(int place) const;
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
    GVGameplayScene* stage() const;
    void createRewardsPanel();
    void createXpBonusButton();
    void handleTouch(GVButton* button, int type, void (MenuEndGame::*action)(), bool settle);
    void leave();
    void buyXpBonus();
    int challengeIdOf(const engine::ValueMap& challenge) const;

    engine::Node* buttonsPanel = nullptr;
    engine::Node* cardArea = nullptr;
    engine::Node* contentNode = nullptr;
    GVButton* continueButton = nullptr;
    GVButton* retryButton = nullptr;
    GVButton* xpBonusButton = nullptr;
    engine::Label* bannerLabel = nullptr;
    engine::Sprite* resultImage = nullptr;
    engine::Sprite* starGlow = nullptr;
    engine::Sprite* leftStar = nullptr;
    engine::Sprite* leftBlackStar = nullptr;
    engine::Sprite* midStar = nullptr;
    engine::Sprite* midBlackStar = nullptr;
    engine::Sprite* rightStar = nullptr;
    engine::Sprite* rightBlackStar = nullptr;
    engine::Sprite* rewardsPanel = nullptr;
    engine::Sprite* xpIcon = nullptr;
    engine::Label* xpLabel = nullptr;
    engine::Sprite* plutoniumIcon = nullptr;
    engine::Label* plutoniumLabel = nullptr;
    int stageXp = 0;
    int plutoniumReward = 0;
    bool firstWin = false;
    std::string exitMenu;
    QMCoverLayer* coverLayer = nullptr;
    engine::ValueMap upgradeCards;
    bool xpBonusAvailable = false;
    engine::ValueMap xpBonusOffer;
    engine::Sprite* xpBonusIcon = nullptr;
    engine::Label* xpBonusPriceLabel = nullptr;
    int xpBonusSoundId = -1;

    int stars = 0;
    bool lost = false;
    int challengeId = 0;
    bool menuCreated = false;
};
