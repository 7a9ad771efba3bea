#pragma once

#include "game/screens/GVUIMapMenu.h"

class GVUITooltip;

// The boosters panel beside a stage briefing. For now it shows its panel and
// slides out from behind the briefing; the booster buttons, their tooltip
// and the boosters tutorial's tooltip are still to come, so the calls that
// hide or disarm them find nothing to do.
class BriefingBoosters : public GVUIMapMenu {
public:
    // Null when the base initialisation fails.
    static BriefingBoosters* create(GVUIMapMenu* owner);

    virtual bool init(GVUIMapMenu* owner);
    void hide() override;
    // The panel's slide from behind the briefing.
    void playAppearAnim();
    void disarmAll() {}
    // The panel's own sprite: a touch inside it is a touch on the briefing.
    engine::Sprite* getContainer() const { return container; }
    GVUITooltip* getTooltip() const { return tooltip; }
    GVUITooltip* getTutorialTooltip() const { return tutorialTooltip; }
    GVUIMapMenu* getOwner() const { return owner; }

protected:
    BriefingBoosters() = default;

private:
    GVUITooltip* tooltip = nullptr;
    GVUITooltip* tutorialTooltip = nullptr;
    engine::Sprite* container = nullptr;
    GVUIMapMenu* owner = nullptr;
};
