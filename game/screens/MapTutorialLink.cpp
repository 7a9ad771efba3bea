/*
 * Keeps one shared set of callbacks through which map screens question and notify the tutorial.
 * Until a callback is installed, a question answers false and a notification does nothing.
 */
#include "game/screens/MapTutorialLink.h"

#include <utility>

#include "game/uikit/GVUITooltip.h"

namespace {

MapTutorialLink::Calls& calls() {
    static MapTutorialLink::Calls installed;
    return installed;
}

bool ask(const std::function<bool()>& question) { return question && question(); }

void tell(const std::function<void()>& call) {
    if (call) call();
}

}  // namespace

// Replaces the whole set: a callback left empty in the new one also drops its predecessor.
void MapTutorialLink::install(Calls replacement) { calls() = std::move(replacement); }

bool MapTutorialLink::isActive() { return ask(calls().isActive); }
bool MapTutorialLink::isBoostersTutorial() { return ask(calls().isBoostersTutorial); }
bool MapTutorialLink::isWaitingCardEquipAndUpgrade() { return ask(calls().isWaitingCardEquipAndUpgrade); }

bool MapTutorialLink::takesEveryTap() {
    return isActive() && isBoostersTutorial() && isWaitingCardEquipAndUpgrade();
}

void MapTutorialLink::nextTooltipText() { tell(calls().nextTooltipText); }
void MapTutorialLink::onBoosterArmed() { tell(calls().onBoosterArmed); }
void MapTutorialLink::onBoosterConfirm() { tell(calls().onBoosterConfirm); }

// The fallback only shows the tooltip; the point is used by the installed callback alone. A null
// tooltip is passed on to that callback unchecked.
void MapTutorialLink::showPlutonium(GVUITooltip* tooltip, const engine::Vec2& point) {
    if (calls().showPlutonium) {
        calls().showPlutonium(tooltip, point);
    } else if (tooltip != nullptr) {
        tooltip->show(true);
    }
}
