/*
 * Creates a new command buffer on the queue's device at each call, keeping no record of it.
 */
#include "system/metal/CommandQueue.h"

#include "system/metal/CommandBuffer.h"
#include "system/metal/Device.h"

namespace mtl {

CommandQueue::CommandQueue(Ptr<Device> device) : device_(std::move(device)) {}

Ptr<CommandBuffer> CommandQueue::commandBuffer() {
    return makePtr<CommandBuffer>(device_);
}

}  // namespace mtl
