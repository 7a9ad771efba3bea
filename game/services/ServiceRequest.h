#pragma once

#include <functional>
#include <string>

// One platform request as the game sees it: the platform's id, a label, the
// callback to run when it ends, when it was made and its state (1 in
// progress, 0 done, -1 the platform does not know the id, any other value
// the platform's error code). Main thread only.
class ServiceRequest {
public:
    static constexpr int kStateInProgress = 1;
    static constexpr int kStateDone = 0;
    static constexpr int kStateUnknown = -1;

    ServiceRequest(int id, const std::string& name, std::function<void(ServiceRequest*)> callback);

    int getId() const { return id_; }
    const std::string& getName() const { return name_; }
    int getState() const { return state_; }
    void setState(int state) { state_ = state; }
    double getCreatedTime() const { return created_; }
    void runCallback();

    // Seconds since the epoch, at millisecond resolution. Tests may put a
    // clock of their own in its place (an empty function restores it).
    static double currentTime();
    static void setClockForTesting(std::function<double()> clock);

private:
    int id_;
    std::string name_;
    std::function<void(ServiceRequest*)> callback_;
    double created_;
    int state_ = kStateInProgress;
};
