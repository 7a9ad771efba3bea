/*
 * Feeds device motion to the engine as acceleration events. Enabling the updates hands the motion
 * manager a callback tied to the caller's current queue; each sample then goes to accelerometer,
 * which copies it into acceleration_, remaps x and y by the key window's orientation and
 * dispatches an event on the spot. The callback finds its dispatcher through the file's one shared
 * pointer, which is null before first use and after destroy.
 */
#include "engine/platform/EngineAccelerometerDispatcher.h"

#include "engine/base/Director.h"
#include "engine/base/EventAcceleration.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/Log.h"
#include "system/coremotion/MotionManager.h"
#include "system/foundation/OperationQueue.h"
#include "system/uikit/Application.h"
#include "system/uikit/Window.h"

namespace engine {

namespace {

EngineAccelerometerDispatcher* sharedDispatcher = nullptr;

// Seconds between samples: 0.02 asks for 50 a second until setAccelerometerInterval changes it.
constexpr double kDefaultUpdateInterval = 0.02;

}  // namespace

EngineAccelerometerDispatcher* EngineAccelerometerDispatcher::sharedAccelerometerDispatcher() {
    if (sharedDispatcher == nullptr) sharedDispatcher = new EngineAccelerometerDispatcher();
    return sharedDispatcher;
}

void EngineAccelerometerDispatcher::destroy() {
    delete sharedDispatcher;
    sharedDispatcher = nullptr;
}

EngineAccelerometerDispatcher::EngineAccelerometerDispatcher()
    : acceleration_(std::make_unique<Acceleration>()),
      motionManager_(std::make_unique<cm::MotionManager>()) {
    motionManager_->setAccelerometerUpdateInterval(kDefaultUpdateInterval);
}

EngineAccelerometerDispatcher::~EngineAccelerometerDispatcher() {
    // Cleared before the updates stop, so a callback still waiting in the queue finds null and
    // drops its sample.
    if (sharedDispatcher == this) sharedDispatcher = nullptr;
    motionManager_->stopAccelerometerUpdates();
}

void EngineAccelerometerDispatcher::setAccelerometerEnabled(bool enabled) {
    if (enabled) {
        motionManager_->startAccelerometerUpdatesToQueue(
            fnd::OperationQueue::currentQueue(), [](const cm::AccelerometerData& sample) {
                // The dispatcher may be gone by the time the queue runs.
                if (sharedDispatcher != nullptr) sharedDispatcher->accelerometer(sample);
            });
    } else {
        motionManager_->stopAccelerometerUpdates();
    }
}

void EngineAccelerometerDispatcher::setAccelerometerInterval(float interval) {
    motionManager_->setAccelerometerUpdateInterval(interval);
}

void EngineAccelerometerDispatcher::accelerometer(const cm::AccelerometerData& sample) {
    acceleration_->x = sample.x;
    acceleration_->y = sample.y;
    acceleration_->z = sample.z;
    acceleration_->timestamp = sample.timestamp;

    // Copies of the raw values, because the landscape cases write x before they compute y. In
    // LandscapeRight a sample of x 0.5, y -0.2 becomes x 0.2, y 0.5; computed from the overwritten
    // x, y would come out as 0.2.
    const double x = acceleration_->x;
    const double y = acceleration_->y;
    uik::Window* window = uik::Application::sharedApplication().keyWindow();
    // Without a key window the orientation is Unknown, which takes the default case: it logs, and
    // the sample still goes out with its axes as they came.
    const uik::InterfaceOrientation orientation =
        window ? window->interfaceOrientation() : uik::InterfaceOrientation::Unknown;
    switch (orientation) {
        case uik::InterfaceOrientation::Portrait:
            break;
        case uik::InterfaceOrientation::PortraitUpsideDown:
            acceleration_->x = -y;
            acceleration_->y = -x;
            break;
        case uik::InterfaceOrientation::LandscapeRight:
            acceleration_->x = -y;
            acceleration_->y = x;
            break;
        case uik::InterfaceOrientation::LandscapeLeft:
            acceleration_->x = y;
            acceleration_->y = -x;
            break;
        default:
            log("Assertion failure in Device-ios:275: unknown orientation");
            break;
    }

    EventAcceleration event(*acceleration_);
    if (Director* director = Director::getInstance()) {
        if (EventDispatcher* dispatcher = director->getEventDispatcher()) {
            dispatcher->dispatchEvent(&event);
        }
    }
}

}  // namespace engine
