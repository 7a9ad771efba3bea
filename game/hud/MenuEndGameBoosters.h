#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "game/screens/map/GVUIMapMenu.h"
#include "game/uikit/GVRetainedList.h"

namespace engine {
class EventListenerCustom;
class Label;
class Sprite;
}  // namespace engine

class GVButton;
class GVUITooltip;
class QMCoverLayer;
class UIButtonConfirm;

// The panel offered before retrying a lost campaign stage: the boosters
// the player can take into the next attempt, as a grid of two-tap buttons
// with their stock. Play activates the switched-on boosters and restarts
// the stage in a new gameplay scene; closing (its button, a tap beside the
// panel or a close request) discards the choice and leaves the end-of-stage
// menu as it was.
class MenuEndGameBoosters : public GVUIMapMenu {
public:
    using Callback = std::function<void()>;

    static MenuEndGameBoosters* create(Callback onHide);
    ~MenuEndGameBoosters() override;

    bool initWithCallback(Callback onHide);

    void onPlayTouch(engine::Ref* sender, int type);
    void onCloseTouch(engine::Ref* sender, int type);
    void onBoosterTap(UIButtonConfirm* item);
    void onBoosterActivated(UIButtonConfirm* item);
    void onBoosterDeactivated(UIButtonConfirm* item);
    // Activates the switched-on boosters, in the order they were switched
    // on, and plays the stage again.
    void startWithBoosters();
    void onCoverTouch(engine::Touch* touch) override;
    void hide() override;
    void cleanup() override;
    // Explains a booster: the texts of the two keys in the tooltip, at
    // (x, y) with the given anchor, its arrow at the target.
    void showBoosterTooltip(const std::string& titleKey, const std::string& descriptionKey,
                            float x, float y, float targetX, float targetY, float anchorX,
                            float anchorY);

    virtual GVUITooltip* getTooltip() const { return tooltip; }
    virtual void setTooltip(GVUITooltip* value) { tooltip = value; }
    virtual GVUITooltip* getSecondTooltip() const { return secondTooltip; }
    virtual void setSecondTooltip(GVUITooltip* value) { secondTooltip = value; }

    engine::Sprite* getPanel() const { return panel; }
    GVButton* getPlayButton() const { return playButton; }
    GVButton* getCloseButton() const { return closeButton; }
    float getSizeFactor() const { return sizeFactor; }
    const std::vector<UIButtonConfirm*>& getBoosterItems() const { return boosterItems.items(); }
    UIButtonConfirm* getBoosterItem(const std::string& name) const;
    const std::vector<std::string>& getSelectedBoosters() const { return selectedBoosters; }

protected:
    MenuEndGameBoosters() = default;

private:
    void refreshStock();
    void hideTooltips(bool animated);

    GVUITooltip* tooltip = nullptr;
    GVUITooltip* secondTooltip = nullptr;
    GVButton* closeButton = nullptr;
    GVButton* playButton = nullptr;
    float sizeFactor = 1.0f;
    engine::Sprite* panel = nullptr;
    QMCoverLayer* cover = nullptr;
    GVRetainedList<UIButtonConfirm> boosterItems;
    engine::ValueMap tooltipStyle;
    engine::Label* title = nullptr;
    std::vector<std::string> selectedBoosters;
    Callback onHide;
    engine::EventListenerCustom* currenciesListener = nullptr;
    bool hidden = false;
};
