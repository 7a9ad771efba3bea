/*
 * Stands in for the Game Center service so that a test can steer what the menus see and count what
 * they ask for. All of its state sits in a Log that the test owns and the spy holds by reference,
 * so the Log has to outlive the spy. The test sets the availability and presenting fields and
 * reads the counters and the focus history. The achievement calls do nothing or return empty
 * results.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Value.h"
#include "game/services/ServiceAchievements.h"

namespace test {

// Game Center as the menus see it: what they asked of the access point.
class AccessPointSpy : public ServiceAchievements {
public:
    struct Log {
        bool available = true;
        bool presenting = false;
        int shown = 0;
        int hidden = 0;
        int triggered = 0;
        std::vector<bool> focus;
    };
    explicit AccessPointSpy(Log& log) : log_(log) { type_ = kType; }
    bool init(engine::ValueMap&) override { return true; }
    void shutdown() override {}
    bool isAvailable() override { return log_.available; }
    void getRequestStatus(int) override {}
    void deleteRequest(int) override {}
    void unlockAchievement(const std::string&) override {}
    void resetAchievements() override {}
    ServiceRequest* updateAchievementsCache(Callback) override { return nullptr; }
    std::vector<std::string> getCachedAchievements() override { return {}; }
    void showAchievements() override {}
    bool isPresentingGameCenter() override { return log_.presenting; }
    bool supportsAccessPoint() override { return true; }
    void showAccessPoint(int location) override {
        // A wrong corner fails the test but does not stop it, and the call is still counted.
        EXPECT_EQ(location, 3) << "the bottom trailing corner";
        ++log_.shown;
    }
    void hideAccessPoint() override { ++log_.hidden; }
    // Stays false even after showAccessPoint, so the counters are the place to look for what was
    // shown.
    bool isAccessPointVisible() override { return false; }
    void setAccessPointFocus(bool focused) override { log_.focus.push_back(focused); }
    bool getAccessPointFocus() override { return false; }
    void triggerAccessPoint() override { ++log_.triggered; }
    engine::Rect getAccessPointFrame() override { return {}; }

private:
    Log& log_;
};

}  // namespace test
