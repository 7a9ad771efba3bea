#pragma once

#include <memory>

namespace cm {
class MotionManager;
struct AccelerometerData;
}  // namespace cm

namespace engine {

class Acceleration;

// Turns accelerometer samples into acceleration events, turned to match the
// interface orientation. One shared instance, made on first use; samples
// arrive on the thread that enabled the updates (the main thread).
class EngineAccelerometerDispatcher {
public:
    static EngineAccelerometerDispatcher* sharedAccelerometerDispatcher();
    // Stops the updates and deletes the shared instance.
    static void destroy();

    void setAccelerometerEnabled(bool enabled);
    void setAccelerometerInterval(float interval);
    // One sample: remapped and dispatched as an EventAcceleration.
    void accelerometer(const cm::AccelerometerData& sample);

private:
    EngineAccelerometerDispatcher();
    ~EngineAccelerometerDispatcher();

    std::unique_ptr<Acceleration> acceleration_;
    std::unique_ptr<cm::MotionManager> motionManager_;
};

}  // namespace engine
