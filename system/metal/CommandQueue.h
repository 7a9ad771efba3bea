/*
 * Declares the source of command buffers for one device, which the queue holds through a Ptr.
 */
#pragma once

#include "system/metal/Object.h"

namespace mtl {

class CommandBuffer;
class Device;

class CommandQueue : public Object {
public:
    explicit CommandQueue(Ptr<Device> device);

    // Any thread.
    Ptr<CommandBuffer> commandBuffer();
    Device* device() const { return device_.get(); }

private:
    Ptr<Device> device_;
};

}  // namespace mtl
