#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "game/services/Service.h"

// Game Center as the game sees it: achievements unlocked by completed
// quests, their reset, a cache of those already reported (loaded through a
// request the controller polls), the Game Center view and the access point.
// Reached as getService(kType).
class ServiceAchievements : public Service {
public:
    static constexpr int kType = 1;
    using Callback = std::function<void(ServiceRequest*)>;

    virtual void unlockAchievement(const std::string& identifier) = 0;
    virtual void resetAchievements() = 0;
    // Loads the identifiers of the reported achievements; the callback runs
    // at the poll that sees the load end (state 0, or its error code).
    virtual ServiceRequest* updateAchievementsCache(Callback callback) = 0;
    // The identifiers of the last load, in order.
    virtual std::vector<std::string> getCachedAchievements() = 0;
    virtual void showAchievements() = 0;
    virtual bool isPresentingGameCenter() = 0;
    virtual bool supportsAccessPoint() = 0;
    // `location`: 0 top leading, 1 top trailing, 2 bottom leading, 3 bottom
    // trailing (the menus' corner).
    virtual void showAccessPoint(int location) = 0;
    virtual void hideAccessPoint() = 0;
    virtual bool isAccessPointVisible() = 0;
    virtual void setAccessPointFocus(bool focused) = 0;
    virtual bool getAccessPointFocus() = 0;
    virtual void triggerAccessPoint() = 0;
    virtual engine::Rect getAccessPointFrame() = 0;

    // The items of a text of identifiers, each ended by ",": what follows
    // the last "," is no item, and two commas in a row give an empty one.
    static std::vector<std::string> splitIdentifiers(const std::string& text);
};
