#pragma once

#include "game/services/ServiceAchievements.h"

namespace engine {
class EventListenerCustom;
}

// The achievements over the Game Center wrapper's entry points. While
// initialised it listens to "quest_completed" and unlocks the achievement
// named by the completed quest's title.
class ServiceAchievementsApple : public ServiceAchievements {
public:
    ServiceAchievementsApple();

    // The map is not read; the sign-in starts on the main queue.
    bool init(engine::ValueMap& params) override;
    void shutdown() override;
    // While the local player is signed in.
    bool isAvailable() override;
    void getRequestStatus(int id) override;
    void deleteRequest(int id) override;

    void unlockAchievement(const std::string& identifier) override;
    void resetAchievements() override;
    ServiceRequest* updateAchievementsCache(Callback callback) override;
    std::vector<std::string> getCachedAchievements() override;
    void showAchievements() override;
    bool isPresentingGameCenter() override;
    bool supportsAccessPoint() override;
    void showAccessPoint(int location) override;
    void hideAccessPoint() override;
    // Always false: the platform is not asked, so a menu that shows the
    // access point when it is not visible shows it each time.
    bool isAccessPointVisible() override;
    void setAccessPointFocus(bool focused) override;
    bool getAccessPointFocus() override;
    void triggerAccessPoint() override;
    engine::Rect getAccessPointFrame() override;

private:
    engine::EventListenerCustom* questListener_ = nullptr;
};
