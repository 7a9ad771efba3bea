#pragma once

#include "engine/ui/Widget.h"
#include "game/screens/map/GVUIMapMenu.h"

namespace engine {
class Ref;
class Touch;
namespace ui {
class Scale9Sprite;
}
}  // namespace engine

class GVButton;
class GVUITooltip;

// Too little plutonium for a refill: the pop-up says so and sends the player
// to the missions, where plutonium is earned. While the missions are locked
// (fewer than 6 stages of the first world done) its button names the
// unlock condition instead and a tap on it toggles a tooltip explaining it.
class UIAlertGoToMissions : public GVUIMapMenu {
public:
    static constexpr int kMissionsUnlockStage = 6;
    static constexpr float kCoverTestWidth = 405;

    static UIAlertGoToMissions* create();

    bool init() override;
    void onCoverTouch(engine::Touch* touch) override;
    void hide() override;
    void onCloseTouch(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void onActionTouch(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    GVButton* getCloseButton() const { return closeButton; }
    GVButton* getActionButton() const { return actionButton; }
    engine::ui::Scale9Sprite* getContainer() const { return container; }
    bool areMissionsLocked() const { return missionsLocked; }
    GVUITooltip* getTooltip() const { return tooltip; }

protected:
    UIAlertGoToMissions() = default;

private:
    void createLockedButton();
    void createUnlockTooltip();
    void createMissionsButton();
    void pressFeedback(GVButton* button, engine::ui::Widget::TouchEventType type, engine::Ref* sender);

    GVButton* closeButton = nullptr;
    GVButton* actionButton = nullptr;
    engine::ui::Scale9Sprite* container = nullptr;
    bool missionsLocked = false;
    GVUITooltip* tooltip = nullptr;
};
