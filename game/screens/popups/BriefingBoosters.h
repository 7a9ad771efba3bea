#pragma once

#include <string>

#include "engine/base/Value.h"
#include "engine/base/Vector.h"
#include "game/screens/map/GVUIMapMenu.h"

namespace engine {
class Label;
}  // namespace engine

class GVUITooltip;
class UIButtonConfirm;

// The boosters panel beside a stage briefing: one two-step button per
// booster on sale. A first tap arms a booster and explains it, a second
// equips it for the stage (active in the boosters store), a tap on an
// equipped one takes it off. A booster with none left offers a refill for
// plutonium, and a bought refill is equipped at once. Closing the briefing
// takes every booster off again.
class BriefingBoosters : public GVUIMapMenu {
public:
    static constexpr const char* kOverlayFrame = "briefing_booster_05.png";

    // Null when the base initialisation fails.
    static BriefingBoosters* create(GVUIMapMenu* owner);
    ~BriefingBoosters() override;

    void cleanup() override;
    // Disarms, hides both tooltips and fades the buttons out.
    void hide() override;
    virtual bool init(GVUIMapMenu* menu);
    virtual GVUITooltip* getTooltip() const { return tooltip; }
    virtual void setTooltip(GVUITooltip* value) { tooltip = value; }
    virtual GVUITooltip* getTutorialTooltip() const { return tutorialTooltip; }
    virtual void setTutorialTooltip(GVUITooltip* value) { tutorialTooltip = value; }

    // The panel's slide out from behind the briefing, and the boosters
    // tutorial's first tooltip while it has not been seen.
    void playAppearAnim();
    void disarmAll();
    // Equips the named booster without a tap (after a purchase).
    void equipBoosterByName(const std::string& name);
    void showBoosterTooltip(const std::string& title, const std::string& description,
                            const engine::Vec2& position, const engine::Vec2& target,
                            const engine::Vec2& anchor);
    // On "update_currencies": the buttons not equipped show the stock again.
    void refreshQuantities();

    void onBoosterSelected(UIButtonConfirm* button);
    void onBoosterConfirmed(UIButtonConfirm* button);
    void onBoosterUnequipped(UIButtonConfirm* button);

    // The grid place of a booster by name; false for a name off the grid.
    static bool gridPosition(const std::string& name, engine::Vec2& position);
    // The data map handed to the button of booster `name`.
    static engine::ValueMap boosterData(const std::string& name);

    engine::Sprite* getContainer() const { return container; }
    GVUIMapMenu* getOwner() const { return owner; }
    const engine::Vector<UIButtonConfirm*>& getBoosterButtons() const { return boosterButtons; }
    UIButtonConfirm* getButton(const std::string& name) const;
    engine::Label* getTitleLabel() const { return titleLabel; }

protected:
    BriefingBoosters() = default;

private:
    void createButton(const std::string& name, const engine::ValueMap& settings);
    void createTooltip();
    void createTitle();
    void showTutorialTooltip();
    // Over the panel's title, where the panel and the briefing stand now.
    void placeTutorialTooltip();
    // Once the panel rests: the bubble placed, the booster to equip focused,
    // and both handed to the boosters' lesson.
    void teachAtRest();
    void hideTooltips(bool animated);
    void hideStageTooltip();

    GVUITooltip* tooltip = nullptr;
    GVUITooltip* tutorialTooltip = nullptr;
    engine::Sprite* container = nullptr;
    GVUIMapMenu* owner = nullptr;
    engine::ValueMap tooltipStyle;
    engine::Vector<UIButtonConfirm*> boosterButtons;
    engine::Label* titleLabel = nullptr;
};
