#pragma once

#include <string>
#include <unordered_map>

#include "engine/base/Value.h"
#include "engine/ui/Widget.h"
#include "game/screens/map/GVUIMapMenu.h"

namespace engine {
class EventListenerCustom;
class Label;
class Ref;
class Sprite;
class Touch;
}  // namespace engine

class BriefingBoosters;
class GVButton;
class GVUITooltip;
class QMCoverLayer;

// The pop-up a stage flag opens: the stage's title, number and description,
// its difficulty in skulls, what a win pays, a polaroid cut from the map with
// the stage's flag and stars, the weather and extra-waves indicators with
// their tooltips, and the boosters panel when boosters are due. Play starts
// the stage through the loading layer (as does a watched rewarded video);
// back, close and a tap beside the panel close it.
class UIMapStageBriefing : public GVUIMapMenu {
public:
    static constexpr const char* kLaunchedEvent = "vl_launched_stage";
    static constexpr const char* kMenuClosedEvent = "vl_menu_closed";
    static constexpr const char* kAdRewardEvent = "vl_ad_reward";
    static constexpr const char* kAdErrorEvent = "vl_ad_error";
    static constexpr const char* kAdClosedEvent = "vl_ad_closed";

    // `special`: the world's boss stage or a stage that opens others.
    static UIMapStageBriefing* create(int stage, bool special);
    ~UIMapStageBriefing() override;

    bool init(int stage, bool special);
    void playBriefingAnim();
    // Closes the briefing; runs once.
    void hide() override;
    void onCoverTouch(engine::Touch* touch) override;
    virtual int getStage() const { return stage; }
    virtual void setStage(int value) { stage = value; }
    void focusPlayButton();

    // Sprite names and world lookups.
    static std::string getWeatherIcon(const std::string& world);
    static std::string getWeatherControllerKey(const std::string& world);
    static std::string getWeatherTooltipKey(const std::string& world);
    std::string getFlagSpriteName() const;
    std::string getStarsSpriteName() const;
    // The lit skulls' level of a difficulty key; a key outside the table
    // reads as normal (logged).
    int getDifficultyLevel(const std::string& key) const;

    void onCloseTouch(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void onWeatherTouch(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void onExtraWavesTouch(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void onPlayTouch(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // Starts the launch: the analytics hook, the fades, and on the next
    // action step the loading layer. Once per briefing.
    void playLaunchAnim(bool viaAd);
    // Builds the launch map, adds the loading layer to the running scene
    // and announces the launch.
    void launchStage();
    // The map handed to the loading layer.
    engine::ValueMap getLaunchMap() const;

    GVButton* getPlayButton() const { return playButton; }
    GVButton* getBackButton() const { return backButton; }
    GVButton* getCloseButton() const { return closeButton; }
    GVButton* getWeatherButton() const { return weatherButton; }
    GVButton* getExtraWavesButton() const { return extraWavesButton; }
    GVUITooltip* getStageTooltip() const { return stageTooltip; }
    engine::Sprite* getContainer() const { return container; }
    engine::Sprite* getStarsSprite() const { return starsSprite; }
    engine::Sprite* getPolaroidFrame() const { return polaroidFrame; }
    engine::Sprite* getSnapshot() const { return snapshot_; }
    engine::Sprite* getFlagSprite() const { return flagSprite_; }
    engine::Sprite* getSkull(int index) const { return skulls_[index]; }
    engine::Sprite* getXpIcon() const { return xpIcon; }
    engine::Sprite* getPlutoniumIcon() const { return plutoniumIcon; }
    engine::Label* getDescriptionLabel() const { return descriptionLabel; }
    engine::Label* getXpLabel() const { return xpLabel; }
    engine::Label* getPlutoniumLabel() const { return plutoniumLabel; }
    engine::Label* getStageNumberLabel() const { return stageNumberLabel_; }
    BriefingBoosters* getBoosters() const { return boosters; }
    QMCoverLayer* getCover() const { return cover; }
    bool isClosing() const { return closing; }
    bool isLaunching() const { return launching_; }

protected:
    UIMapStageBriefing();

private:
    void createButtons();
    void createRewards();
    void createPolaroid();
    void createStageTooltips();
    void createHeader(const engine::ValueMap& record, bool special);
    void createDifficulty(const engine::ValueMap& record);
    GVUITooltip* createIndicatorTooltip(const std::string& styleKey, GVButton* indicator, float shift);
    void onIndicatorTouch(GVButton* button, engine::ui::Widget::TouchEventType type);
    void listenForAd(engine::EventListenerCustom*& listener, const char* event, bool launches);
    void hideBoosterTooltips();
    // A tap on the close buttons or beside the panel while a map lesson runs.
    void lessonTap();
    // The play button's world point once the briefing has come in.
    engine::Vec2 restingPlayPoint() const;
    std::string worldKey() const;

    GVUITooltip* stageTooltip = nullptr;
    GVButton* backButton = nullptr;
    GVButton* playButton = nullptr;
    GVButton* closeButton = nullptr;
    GVButton* extraWavesButton = nullptr;
    engine::Sprite* container = nullptr;
    engine::Sprite* starsSprite = nullptr;
    engine::Label* difficultyTitle = nullptr;
    GVButton* weatherButton = nullptr;
    engine::Label* rewardsTitle = nullptr;
    engine::Label* descriptionLabel = nullptr;
    engine::Sprite* xpIcon = nullptr;
    engine::Sprite* plutoniumIcon = nullptr;
    engine::Label* xpLabel = nullptr;
    engine::Label* plutoniumLabel = nullptr;
    engine::Sprite* polaroidFrame = nullptr;
    engine::EventListenerCustom* adRewardListener = nullptr;
    engine::EventListenerCustom* adErrorListener = nullptr;
    engine::EventListenerCustom* adClosedListener = nullptr;
    QMCoverLayer* cover = nullptr;
    engine::Sprite* topGradient = nullptr;
    int stage = 0;
    bool closing = false;
    std::unordered_map<std::string, int> difficultyLevels;
    BriefingBoosters* boosters = nullptr;
    int stageNumber = 0;

    engine::ValueMap record_;
    engine::Sprite* skulls_[5] = {};
    engine::Sprite* snapshot_ = nullptr;
    engine::Sprite* flagSprite_ = nullptr;
    engine::Label* stageNumberLabel_ = nullptr;
    bool launching_ = false;
};
