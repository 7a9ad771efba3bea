/*
 * Keeps the device reference and a copy of the descriptor; nothing is translated to GL here.
 */
#include "system/metal/DepthStencilState.h"

#include "system/metal/Device.h"

namespace mtl {

DepthStencilState::DepthStencilState(Ptr<Device> device, const DepthStencilDescriptor& descriptor)
    : device_(std::move(device)), descriptor_(descriptor) {}

DepthStencilState::~DepthStencilState() = default;

}  // namespace mtl
