/*
 * Feeds accelerometer readings from SDL to the managers that have updates running. One event watch
 * serves them all: it converts a reading to units of gravity and hands it to each manager in a
 * shared list, and each manager applies its own interval before queueing its handler. The list has
 * no lock, so starting, stopping and delivering belong on the same thread.
 */
#include "system/coremotion/MotionManager.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "system/foundation/OperationQueue.h"

namespace cm {

namespace {

constexpr double kStandardGravity = SDL_STANDARD_GRAVITY;

std::vector<MotionManager*>& activeManagers() {
    static std::vector<MotionManager*> managers;
    return managers;
}

bool sensorsReady() {
    // Initialised once, on first use; a failure is remembered too, so the sensors are not tried
    // again in this process.
    static const bool ready = SDL_InitSubSystem(SDL_INIT_SENSOR) == 0;
    return ready;
}

// Returns SDL's device index, which is what SDL_SensorOpen takes, and not the instance id that
// events carry; -1 when there is none.
int findAccelerometer() {
    if (!sensorsReady()) return -1;
    SDL_SensorUpdate();
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) return i;
    }
    return -1;
}

// Sensor readings arrive with the window's events, on the thread that pumps
// them (the main thread).
int onEvent(void* /*userdata*/, SDL_Event* event) {
    if (event->type != SDL_SENSORUPDATE) return 0;
    SDL_Sensor* sensor = SDL_SensorFromInstanceID(event->sensor.which);
    if (sensor == nullptr || SDL_SensorGetType(sensor) != SDL_SENSOR_ACCEL) return 0;
    // SDL reports m/s^2 in the device's frame; CoreMotion reports g.
    AccelerometerData sample;
    sample.x = event->sensor.data[0] / kStandardGravity;
    sample.y = event->sensor.data[1] / kStandardGravity;
    sample.z = event->sensor.data[2] / kStandardGravity;
    // SDL's millisecond clock read when the event is handled, so 1500 ms gives 1.5. The interval
    // in deliver is measured on this clock.
    sample.timestamp = SDL_GetTicks64() / 1000.0;
    testing::injectAccelerometerSample(sample);
    return 0;
}

}  // namespace

MotionManager::MotionManager() = default;

MotionManager::~MotionManager() {
    stopAccelerometerUpdates();
}

bool MotionManager::isAccelerometerAvailable() const {
    return findAccelerometer() >= 0;
}

void MotionManager::startAccelerometerUpdatesToQueue(fnd::OperationQueue* queue,
                                                     AccelerometerHandler handler) {
    if (queue == nullptr || !handler) return;
    queue_ = queue;
    handler_ = std::move(handler);
    // Starting while already active just swaps the queue and handler; the sensor stays open and
    // the interval keeps counting from the last delivery.
    if (active_) return;
    active_ = true;
    delivered_ = false;
    activeManagers().push_back(this);
    const int device = findAccelerometer();
    if (device >= 0 && sensor_ == nullptr) {
        sensor_ = SDL_SensorOpen(device);
        // This manager is already in the list, so a size of 1 means it is alone. Adding the watch
        // again for a second manager would deliver each reading twice.
        if (sensor_ != nullptr && activeManagers().size() == 1) {
            SDL_AddEventWatch(onEvent, nullptr);
        }
    }
}

void MotionManager::stopAccelerometerUpdates() {
    // Makes a repeated stop, or the destructor's stop after an explicit one, do nothing, so the
    // sensor is closed once per opening.
    if (!active_) return;
    active_ = false;
    std::erase(activeManagers(), this);
    if (sensor_ != nullptr) {
        SDL_SensorClose(static_cast<SDL_Sensor*>(sensor_));
        sensor_ = nullptr;
        if (activeManagers().empty()) SDL_DelEventWatch(onEvent, nullptr);
    }
}

void MotionManager::deliver(const AccelerometerData& sample) {
    if (!active_) return;
    // The first sample after a start passes at once. With an interval of 0.01 and a delivery at
    // 5.000, a sample at 5.004 is dropped and one at 5.012 passes; the next gap is then counted
    // from 5.012, not from 5.010.
    if (delivered_ && sample.timestamp - lastDelivered_ < interval_) return;
    delivered_ = true;
    lastDelivered_ = sample.timestamp;
    // The handler is called on the queue; the manager may be stopped or gone
    // by then, so the call holds its own copy of the handler.
    AccelerometerHandler handler = handler_;
    queue_->addOperation([handler, sample] { handler(sample); });
}

namespace testing {

void injectAccelerometerSample(const AccelerometerData& sample) {
    // Real readings come this way too. The loop runs over a copy, so a change to the list during
    // delivery does not invalidate its iterators.
    const std::vector<MotionManager*> managers = activeManagers();
    for (MotionManager* manager : managers) manager->deliver(sample);
}

}  // namespace testing

}  // namespace cm
