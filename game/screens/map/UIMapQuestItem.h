#pragma once

#include <cstdint>
#include <string>

#include "game/core/GVGameObject.h"
#include "game/uikit/focus/GVFocusW.h"

namespace engine {
class Event;
class Label;
class Sprite;
class Touch;
}  // namespace engine

class GVMenuObject;
class UIMapQuests;
struct Quest;

// One quest card of the quests menu: its title and description (the goal
// and a unit name filled in), its icon, and either a progress bar with the
// reward amount or, once the goal is reached, a claim button over a glowing
// frame. A tap or a focus click on a claimable card pays the reward through
// `QuestSystem`, flies reward icons to the currencies bar and turns the card
// into its claimed look. The card is a game object whose body is the
// "questbox" skeleton; the quest record stays `QuestSystem`'s.
class UIMapQuestItem : public GVGameObject, public GVFocusW {
public:
    // Null when the card cannot be built.
    static UIMapQuestItem* create(UIMapQuests* owner);
    ~UIMapQuestItem() override;

    void setQuest(Quest* quest) { quest_ = quest; }
    Quest* getQuest() const { return quest_; }
    // Rebuilds texts, icon and look from the quest.
    void refresh();
    void setClaimedState();
    void setToClaimState();
    void setInProgressState();
    void fadeIn();
    void fadeOut();

    // Active, not claimed, and completed or at its goal.
    virtual bool isClaimable() const;
    // The claim of a tap or a focus click; nothing unless claimable, so a
    // quest pays once.
    virtual void doSubmit();
    virtual const std::string& getDescriptionText() const { return descriptionText_; }
    virtual void setDescriptionText(const std::string& text) { descriptionText_ = text; }
    virtual UIMapQuests* getOwner() const { return owner_; }
    virtual void setOwner(UIMapQuests* owner) { owner_ = owner; }

    bool isSelectable() const override { return isClaimable(); }
    void click() override { doSubmit(); }

    // The skeleton draws its own alphas: the opacity the card shows (its
    // own, and the list's when it cascades) reaches it as its factor.
    void updateDisplayedOpacity(uint8_t parentOpacity) override;

    // A translated description with the goal and the unit name filled in:
    // the first "%d" takes the goal and the first "%s" the unit name, "%%"
    // is a percent sign, and any other "%" stays as it is. The text is data
    // and never reaches printf.
    static std::string formatDescription(const std::string& format, int goal, const std::string& unitName);

    enum class Look { None, InProgress, ToClaim, Claimed };
    Look getLook() const { return look_; }
    bool isClaiming() const { return claiming_; }
    bool hasFadedIn() const { return fadedIn_; }
    GVMenuObject* getGlow() const { return glow_; }
    engine::Sprite* getTouchArea() const { return touchArea_; }
    engine::Sprite* getBarFill() const { return barFill_; }
    engine::Sprite* getClaimIcon() const { return claimIcon_; }
    engine::Node* getClaimArea() const { return claimArea_; }
    engine::Node* getRewardArea() const { return rewardArea_; }
    engine::Label* getTitleLabel() const { return titleLabel_; }
    engine::Label* getDescriptionLabel() const { return descriptionLabel_; }
    engine::Label* getProgressLabel() const { return progressLabel_; }

    static constexpr const char* kClaimSound = "vl_sfx_claimbutton";
    static constexpr const char* kConfirmSound = "vl_sfx_confirmaction";
    static constexpr const char* kUpdateCurrenciesEvent = "update_currencies";
    // A touch that ends further than this from where it began is a drag.
    static constexpr float kDragDistance = 50;

protected:
    UIMapQuestItem() = default;
    bool init(UIMapQuests* owner);
    using GVGameObject::init;

private:
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    bool insideTouchArea(engine::Touch* touch) const;
    void createRewardArea();
    void createClaimArea();
    void createTitleLabel(bool cjk, bool arabic);
    void createDescriptionLabel(bool arabic);
    void createIcon();
    void playBody(const std::string& animation);
    void showCardAfterDelay();
    void onFocusGained();

    float appearDelay_ = 0.3f;
    float fadeInTime_ = 0.2f;
    float fadeOutTime_ = 0.33f;
    engine::Size cardSize_{388, 136.5f};
    Quest* quest_ = nullptr;
    engine::Label* titleLabel_ = nullptr;
    engine::Label* descriptionLabel_ = nullptr;
    engine::Sprite* barBackground_ = nullptr;
    engine::Sprite* barFill_ = nullptr;
    engine::Label* progressLabel_ = nullptr;
    engine::Sprite* icon_ = nullptr;
    GVMenuObject* glow_ = nullptr;
    GVGameObject* titleHolder_ = nullptr;
    engine::Sprite* touchArea_ = nullptr;
    engine::Node* contentArea_ = nullptr;
    engine::Node* rewardArea_ = nullptr;
    engine::Label* rewardLabel_ = nullptr;
    engine::Sprite* rewardIcon_ = nullptr;
    engine::Node* claimArea_ = nullptr;
    engine::Label* claimText_ = nullptr;
    engine::Label* claimAmountLabel_ = nullptr;
    engine::Sprite* claimIcon_ = nullptr;
    bool fadedIn_ = false;
    bool claiming_ = false;
    std::string descriptionText_;
    UIMapQuests* owner_ = nullptr;  // the menu holds the card
    Look look_ = Look::None;
    engine::Vec2 touchStart_;
};
