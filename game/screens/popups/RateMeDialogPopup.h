#pragma once

#include <functional>

#include "engine/ui/Widget.h"
#include "game/screens/map/GVUIMapMenu.h"

namespace engine {
class EventListenerCustom;
class Label;
class Ref;
class Touch;
namespace ui {
class Scale9Sprite;
}
}  // namespace engine

class GVButton;

// Asks the player to rate the game: a panel with a title, a text, five
// stars, a rate button and a close button. Rating asks the platform's review
// prompt; when the review flow reports success the player is remembered as
// having rated (in the save slot and in the options) and never asked again.
// Building the prompt spends the points that earned it. Its exit runs once,
// however many of the rate button, the review-flow events, the close
// button, the back key and the cover ask for it.
class RateMeDialogPopup : public GVUIMapMenu {
public:
    static RateMeDialogPopup* create();
    ~RateMeDialogPopup() override;

    bool init() override;
    // Runs when the exit starts; at most once.
    void setCloseCallback(std::function<void()> callback) { closeCallback_ = std::move(callback); }
    void animateIn();
    void animateOut();
    void CreateEventListeners();
    void onRateTouch(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void onCloseTouch(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // Outside the panel and the strip below it where the rate button hangs:
    // closes.
    void onCoverTouch(engine::Touch* touch) override;
    void hide() override;

    GVButton* getRateButton() const { return rateButton_; }
    GVButton* getCloseButton() const { return closeButton_; }
    engine::ui::Scale9Sprite* getContainer() const { return container_; }
    engine::Label* getTitleLabel() const { return title_; }
    bool isExiting() const { return exiting_; }

    static constexpr const char* kSuccessEvent = "vl_user_completed_review_flow_success";
    static constexpr const char* kFailedEvent = "vl_user_completed_review_flow_failed";
    static constexpr const char* kRatedOption = "user_rated_app";
    // How far below the panel a touch still counts as on it.
    static constexpr float kStripBelow = 53;
    static constexpr float kSlide = 100;
    static constexpr float kSlideTime = 0.3f;

protected:
    RateMeDialogPopup() = default;

private:
    void buildPanel();
    void popFocusView();

    GVButton* rateButton_ = nullptr;
    GVButton* closeButton_ = nullptr;
    engine::ui::Scale9Sprite* container_ = nullptr;
    engine::Label* title_ = nullptr;
    engine::EventListenerCustom* failedListener_ = nullptr;
    engine::EventListenerCustom* successListener_ = nullptr;
    std::function<void()> closeCallback_;
    bool focusPushed_ = false;
    bool exiting_ = false;
};
