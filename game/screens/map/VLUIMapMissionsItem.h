#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/2d/Sprite.h"
#include "engine/base/Value.h"
#include "engine/ui/Widget.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Label;
class Ref;
class Touch;
}  // namespace engine

class GVButton;
class GVUIMapMenu;
class GVUITooltip;
class VLUIMapMissions;

// One mission card of the missions menu: the stage it replays, its special
// rule (mode), the medal won on it and the plutonium it pays, and its play
// button, which leaves the map for the stage with the mission's challenge.
// A mission whose stage the campaign has not completed is a grey, locked
// card that names the stage it opens at. The mode icon and the medal open
// a tooltip that explains them; a second tap closes it.
//
// A stored result is a set of medal bits, one per difficulty it was won on
// (1 bronze, 2 silver, 4 gold, 8 elite); the highest bit is the medal.
class VLUIMapMissionsItem : public engine::Sprite {
public:
    using TouchType = engine::ui::Widget::TouchEventType;
    // A play-button release this far from its press is a drag of the list.
    static constexpr float kDragDistance = 50;

    static VLUIMapMissionsItem* create(VLUIMapMissions* owner);
    ~VLUIMapMissionsItem() override;

    bool init(VLUIMapMissions* owner);
    // Builds the card for a mission record; once, right after create.
    void loadMission(const engine::ValueMap& record);
    void hideTooltip();
    void setOnTap(std::function<void()> callback) { onTap_ = std::move(callback); }

    void onModeIconTouch(engine::Ref* sender, TouchType type);
    void onMedalTouch(engine::Ref* sender, TouchType type);
    void onPlayButtonTouch(engine::Ref* sender, TouchType type);
    void onLockButtonTouch(engine::Ref* sender, TouchType type);
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);

    // The launch parameters of a mission record: the stage, its world and
    // the record's "data" with the challenge's keys.
    static engine::ValueMap buildLaunchMap(const engine::ValueMap& record);
    // Leaves the map for the mission's stage.
    void launchMission();

    static std::string getModeIconName(const std::string& mode, int result);
    static std::string getModeDescription(const std::string& mode);
    // The medal's picture and its text follow the highest bit.
    static std::string getMedalFrame(int result);
    static std::string getMedalDescription(int result);

    const engine::ValueMap& getMission() const { return mission_; }
    const std::string& getMode() const { return mode_; }
    int getResult() const { return result_; }
    bool isLocked() const { return locked_; }
    GVButton* getModeButton() const { return modeButton_; }
    GVButton* getPlayButton() const { return playButton_; }
    GVButton* getMedalButton() const { return medalButton_; }
    GVUITooltip* getTooltip() const { return tooltip_; }
    engine::Label* getTitleLabel() const { return titleLabel_; }
    engine::Label* getDescriptionLabel() const { return descriptionLabel_; }
    engine::Label* getRewardLabel() const { return rewardLabel_; }
    engine::Label* getPlayLabel() const { return playLabel_; }
    std::string getBackgroundFrame() const { return backgroundFrame_; }
    bool isShowingModeTooltip() const { return showingModeTooltip_; }

protected:
    VLUIMapMissionsItem() = default;

private:
    void loadAvailable(const engine::ValueMap& flag);
    void loadLocked(const engine::ValueMap& flag);
    void setBackground(const std::string& frame);
    GVButton* createModeButton(int iconResult);
    void createTooltip();
    void createMedal(int result);
    void finishButtons();
    void scrollToSelf();
    void showModeTooltip();
    void showMedalTooltip();
    void setTooltipText(const std::string& text, const engine::Vec2& at, const engine::Vec2& target,
                        const engine::Vec2& anchor);

    engine::ValueMap mission_;
    GVButton* modeButton_ = nullptr;
    GVUITooltip* tooltip_ = nullptr;
    std::function<void()> onTap_;
    engine::Label* titleLabel_ = nullptr;
    engine::Label* descriptionLabel_ = nullptr;
    engine::Label* rewardLabel_ = nullptr;
    GVButton* playButton_ = nullptr;
    engine::Label* playLabel_ = nullptr;
    VLUIMapMissions* owner_ = nullptr;
    std::weak_ptr<GVUIMapMenu* const> ownerHandle_;  // reads expired once the menu is gone
    std::string mode_;
    GVButton* medalButton_ = nullptr;
    int result_ = 0;
    bool locked_ = true;
    engine::ValueMap tooltipStyle_;
    bool showingModeTooltip_ = false;
    std::string backgroundFrame_;
    bool launched_ = false;
    engine::EventListenerTouchOneByOne* touchListener_ = nullptr;
};
