#pragma once

#include <functional>

#include "engine/base/Geometry.h"

class GVUITooltip;

// What the boosters and the currencies bar ask of the map tutorial and tell
// it. The tutorial installs its calls when it is made; until then no map
// tutorial runs, and its tooltip is simply shown.
class MapTutorialLink {
public:
    MapTutorialLink() = delete;

    struct Calls {
        std::function<bool()> isActive;
        std::function<bool()> isBoostersTutorial;
        // The boosters tutorial waits for a card to be equipped and upgraded.
        std::function<bool()> isWaitingCardEquipAndUpgrade;
        std::function<void()> nextTooltipText;
        std::function<void()> onBoosterArmed;
        std::function<void()> onBoosterConfirm;
        // Shows the boosters tutorial's tooltip, grants its gift and points
        // at the booster at the world point.
        std::function<void(GVUITooltip* tooltip, const engine::Vec2& point)> showPlutonium;
    };
    static void install(Calls calls);

    static bool isActive();
    static bool isBoostersTutorial();
    static bool isWaitingCardEquipAndUpgrade();
    // Active, the boosters tutorial, at its equip-and-upgrade step: every
    // tap only moves its tooltip to the next text.
    static bool takesEveryTap();
    static void nextTooltipText();
    static void onBoosterArmed();
    static void onBoosterConfirm();
    static void showPlutonium(GVUITooltip* tooltip, const engine::Vec2& point);
};
