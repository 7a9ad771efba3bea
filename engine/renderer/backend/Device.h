#pragma once

#include "engine/base/Ref.h"
#include "engine/renderer/backend/DeviceInfo.h"

namespace engine::backend {

// The GPU device: the one factory of every GPU object, and the holder of the
// device information. There is at most one; the backend that drives the GPU
// makes it, and until then there is no device at all.
class Device : public Ref {
public:
    // The device, or null while no backend has made one.
    static Device* getInstance() { return instance_; }

    ~Device() override {
        if (instance_ == this) instance_ = nullptr;
    }

    // Owned by the device; null when its initialisation failed.
    DeviceInfo* getDeviceInfo() const { return deviceInfo_; }

protected:
    // The first device made becomes the instance.
    Device() {
        if (instance_ == nullptr) instance_ = this;
    }

    DeviceInfo* deviceInfo_ = nullptr;

private:
    inline static Device* instance_ = nullptr;
};

}  // namespace engine::backend
