#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Value.h"
#include "game/screens/map/GVUIMapMenu.h"
#include "game/uikit/GVRetainedList.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Node;
class Scene;
class Touch;
}  // namespace engine

class GVMenuObject;
class GVButton;

// One staged reward: a card name, or "coins" or "plutonium".
struct RewardEntry {
    std::string type;
    int32_t amount = 0;
    bool isNew = false;
};

// A chest-type row: the family of the chest's skeleton and its rattle.
struct ChestTypeInfo {
    std::string type;
    std::string rattleSound;
};

// What a tap on the rewards screen does.
enum class RewardMenuState { Busy = 0, ChestWaiting = 1, CardShown = 2 };

// What a stage lends the rewards recap that closes it: the stage's class
// lives above this library.
class RewardsStageHost {
public:
    virtual ~RewardsStageHost() = default;
    virtual int getStageIndex() const = 0;
    virtual std::string getWorldKey() const = 0;
    // Leaves the stage for the campaign map with these parameters.
    virtual void exitToMap(const engine::ValueMap& params) = 0;
    // The stage's HUD layer, where the white flash goes.
    virtual engine::Node* getHudLayer() const = 0;
};

// Presents what the player has just won, already granted by whoever opens
// it: in list mode (after a stage) the merged recap of a list of rewards;
// in single mode (on the map) the reward's chest, or a pack of chests,
// opened tap by tap, each card landing in turn, then the recap. The recap
// shows pages of up to 15 cards; leaving asks the currency displays to
// refresh.
class UIMapRewardsMenu : public GVUIMapMenu {
public:
    using HostFinder = std::function<RewardsStageHost*(engine::Scene*)>;

    static UIMapRewardsMenu* create(const engine::ValueVector& rewards, bool firstWin);
    static UIMapRewardsMenu* create(const engine::ValueMap& reward);
    ~UIMapRewardsMenu() override;

    // How the recap finds the stage it closes (none: not a stage).
    static void setHostFinder(HostFinder finder);

    virtual bool initWithReward(const engine::ValueMap& reward);
    virtual bool initWithRewardList(const engine::ValueVector& rewards, bool firstWin);
    // Leaves as the exit button does once that button is enabled.
    void hide() override;
    // Called once when a single reward's menu has gone away, so that the
    // map can go on with what it held back while the chests were opened.
    void setOnLeave(std::function<void()> onLeave) { onLeave_ = std::move(onLeave); }

    // A card node of the chest presentation (`recapCount` 0 or less) or of
    // the recap; not added anywhere.
    engine::Node* createRewardCard(const std::string& type, int amount, bool isNew, int recapCount);
    // Turns a recap card whose copies went to gold into a coins card.
    void convertCardToGold(engine::Node* card, int gold, float scale);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onExitButton(engine::Ref* sender, int type);
    void onNextButton(engine::Ref* sender, int type);

    RewardMenuState getState() const { return state_; }
    const std::vector<RewardEntry>& getRecapList() const { return recapList_; }
    const std::vector<RewardEntry>& getGoldRecapList() const { return goldRecapList_; }
    const std::vector<RewardEntry>& getChestQueue() const { return chestQueue_; }
    const std::vector<engine::Node*>& getRecapNodes() const { return recapNodes_.items(); }
    GVMenuObject* getChest() const { return chest_; }
    GVMenuObject* getCardHolder() const { return cardHolder_; }
    // The card now shown from the chest, on the holder.
    engine::Node* getChestCard() const { return chestCard_; }
    GVButton* getExitButton() const { return exitButton_; }
    GVButton* getNextButton() const { return nextButton_; }
    engine::Node* getCover() const { return cover_; }
    bool isPackMode() const { return packMode_; }
    int getChestIndex() const { return chestIndex_; }
    const std::map<std::string, ChestTypeInfo>& getChestTypes() const { return chestTypes_; }

    static constexpr int kRecapPageSize = 15;
    static constexpr float kWidth = 1579;
    static constexpr float kHeight = 1082;

protected:
    UIMapRewardsMenu();

private:
    void buildInterface();
    GVButton* createButton(void (UIMapRewardsMenu::*handler)(engine::Ref*, int));
    void processReward();
    void addRecapEntry(const RewardEntry& entry);
    void addGoldRecapEntry(const RewardEntry& entry);
    void createChest(const std::string& chestType);
    void prepareNextChest();
    void showRewards();
    void showChestCard(const RewardEntry& entry, bool subsequent);
    void animateCardIn(bool subsequent, bool isNew);
    void openChest();
    void createFlash();
    void closeChest(bool openNext);
    void showRecapPage();
    void showNextButton();
    void showExitButton();
    void animateCardsOut(std::function<void()> done);
    void exitMenu();
    void stopRattle();
    void pressButton(GVButton* button, engine::Ref* sender, int type, const std::function<void()>& onEnded);
    // The chest-type row of a key; null (logged) for a key the table lacks.
    const ChestTypeInfo* chestRow(const std::string& chestType) const;

    RewardMenuState state_ = RewardMenuState::Busy;
    engine::EventListenerTouchOneByOne* touchListener_ = nullptr;
    GVButton* exitButton_ = nullptr;
    GVButton* nextButton_ = nullptr;
    engine::ValueMap currentReward_;
    engine::ValueVector rewardList_;
    GVMenuObject* chest_ = nullptr;
    GVMenuObject* sparks_ = nullptr;
    engine::Node* cover_ = nullptr;
    bool flashRunning_ = false;
    std::vector<RewardEntry> recapList_;
    std::vector<RewardEntry> goldRecapList_;
    std::vector<RewardEntry> chestQueue_;
    GVRetainedList<engine::Node> recapNodes_;
    GVMenuObject* cardHolder_ = nullptr;
    engine::Node* chestCard_ = nullptr;
    bool packMode_ = false;
    int chestIndex_ = 0;
    int rattleSoundId_ = 0;
    bool firstWin_ = false;
    int recapPage_ = 0;
    std::map<std::string, ChestTypeInfo> chestTypes_;
    bool left_ = false;
    std::function<void()> onLeave_;
};
