#pragma once

#include <functional>

namespace fnd {
class OperationQueue;
}

namespace cm {

// One accelerometer sample (CMAccelerometerData): acceleration in units of
// gravity, and the host time of the sample in seconds.
struct AccelerometerData {
    double x = 0, y = 0, z = 0;
    double timestamp = 0;
};

// The device's motion sensors (CMMotionManager), here only the
// accelerometer, read through SDL's sensors. Most desktops have none: then
// the accelerometer is not available and no update ever comes.
class MotionManager {
public:
    using AccelerometerHandler = std::function<void(const AccelerometerData&)>;

    MotionManager();
    ~MotionManager();
    MotionManager(const MotionManager&) = delete;
    MotionManager& operator=(const MotionManager&) = delete;

    bool isAccelerometerAvailable() const;
    bool isAccelerometerActive() const { return active_; }
    double accelerometerUpdateInterval() const { return interval_; }
    void setAccelerometerUpdateInterval(double seconds) { interval_ = seconds; }

    // Samples, at most one per update interval, go to the handler through the
    // queue (its next run). Does nothing without a queue or handler.
    void startAccelerometerUpdatesToQueue(fnd::OperationQueue* queue, AccelerometerHandler handler);
    void stopAccelerometerUpdates();

    // A reading of the sensor; where it comes from is the platform's
    // business. Passes it on when updates run and the interval has passed.
    void deliver(const AccelerometerData& sample);

private:
    double interval_ = 0.01;
    bool active_ = false;
    double lastDelivered_ = 0;
    bool delivered_ = false;
    fnd::OperationQueue* queue_ = nullptr;
    AccelerometerHandler handler_;
    void* sensor_ = nullptr;
};

namespace testing {
// Hands a sample to every manager whose updates run, as the sensor would.
void injectAccelerometerSample(const AccelerometerData& sample);
}  // namespace testing

}  // namespace cm
