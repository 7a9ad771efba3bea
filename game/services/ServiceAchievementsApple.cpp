/*
 * Turns each service call into a call on the Game Center wrapper; the only state kept on this side
 * is the quest listener and the requests held by the base class. A cache load starts a platform
 * request, whose state the poll copies into the matching ServiceRequest; when it has ended, the
 * identifiers are read back from the wrapper as one text. The listener made by init captures this
 * object, and shutdown takes it away again.
 */
#include "game/services/ServiceAchievementsApple.h"

#include "engine/base/Director.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "game/services/ServiceRequest.h"
#include "game/services/platform/GameKitWrapper.h"

std::vector<std::string> ServiceAchievements::splitIdentifiers(const std::string& text) {
    std::vector<std::string> items;
    size_t start = 0;
    for (size_t comma = text.find(','); comma != std::string::npos; comma = text.find(',', start)) {
        // For "q1,,q2,rest" the commas at 2, 3 and 6 give "q1", an empty item and "q2"; "rest" has
        // no comma after it and is dropped.
        items.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return items;
}

ServiceAchievementsApple::ServiceAchievementsApple() {
    type_ = kType;
}

bool ServiceAchievementsApple::init(engine::ValueMap&) {
    // The completed quest record starts with its title, the achievement's
    // identifier; the record itself belongs to the meta-game above us.
    questListener_ = engine::EventListenerCustom::create("quest_completed", [this](engine::EventCustom* event) {
        if (event->getUserData() == nullptr) return;
        // The cast reads the start of the record as a string, so the title must stay the record's
        // first member.
        const std::string title = *static_cast<const std::string*>(event->getUserData());
        unlockAchievement(title);
    });
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(questListener_, 1);
    return gkw_initialize();
}

void ServiceAchievementsApple::shutdown() {
    gkw_shutdown();
    if (questListener_ == nullptr) return;
    // The director may already be gone while the program shuts down, and its dispatcher with it.
    if (auto* director = engine::Director::getInstance()) {
        director->getEventDispatcher()->removeEventListener(questListener_);
    }
    // Cleared so that a second shutdown stops at the null check above.
    questListener_ = nullptr;
}

bool ServiceAchievementsApple::isAvailable() {
    // Any status but 1 makes the controller skip this service's poll, so its requests keep their
    // state until the player is signed in.
    return gkw_get_status() == 1;
}

void ServiceAchievementsApple::getRequestStatus(int id) {
    for (ServiceRequest* request : requests_) {
        if (request->getId() == id) request->setState(gkw_get_request_status(id));
    }
}

void ServiceAchievementsApple::deleteRequest(int id) {
    // An id that is not held here never reaches the platform, so a repeated delete does nothing.
    if (!hasRequest(id)) return;
    // Also while unavailable: skipping it would leak the platform record for the run.
    gkw_delete_request(id);
    destroyRequests(id);
}

void ServiceAchievementsApple::unlockAchievement(const std::string& identifier) {
    gkw_ach_unlock(identifier.c_str());
}

void ServiceAchievementsApple::resetAchievements() {
    gkw_ach_reset_all();
}

ServiceRequest* ServiceAchievementsApple::updateAchievementsCache(Callback callback) {
    // The wrapper hands out the id at once; the load itself ends later, and the id is what ties
    // its state to this request.
    const int id = gkw_create_request_ach_update_cache();
    return addRequest(new ServiceRequest(id, "cacheAchievements", std::move(callback)));
}

std::vector<std::string> ServiceAchievementsApple::getCachedAchievements() {
    return splitIdentifiers(gkw_ach_get_cached());
}

void ServiceAchievementsApple::showAchievements() {
    gkw_show_achievements();
}

bool ServiceAchievementsApple::isPresentingGameCenter() {
    return gkw_is_presenting_game_center();
}

bool ServiceAchievementsApple::supportsAccessPoint() {
    return gkw_supports_access_point();
}

void ServiceAchievementsApple::showAccessPoint(int location) {
    gkw_show_access_point(location);
}

void ServiceAchievementsApple::hideAccessPoint() {
    gkw_hide_access_point();
}

bool ServiceAchievementsApple::isAccessPointVisible() {
    return false;
}

void ServiceAchievementsApple::setAccessPointFocus(bool focused) {
    gkw_set_access_point_focus(focused);
}

bool ServiceAchievementsApple::getAccessPointFocus() {
    return gkw_get_access_point_focus();
}

void ServiceAchievementsApple::triggerAccessPoint() {
    gkw_trigger_access_point();
}

engine::Rect ServiceAchievementsApple::getAccessPointFrame() {
    // The wrapper has one entry point for each number, so the frame is put together from four
    // separate calls.
    return engine::Rect(gkw_get_access_point_frame_x(), gkw_get_access_point_frame_y(), gkw_get_access_point_frame_w(),
                        gkw_get_access_point_frame_h());
}
