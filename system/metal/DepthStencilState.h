/*
 * Pairs a copy of a depth-stencil descriptor with a Ptr to its device; both are set at
 * construction and there are no setters.
 */
#pragma once

#include "system/metal/DepthStencilDescriptor.h"
#include "system/metal/Object.h"

namespace mtl {

class Device;

class DepthStencilState : public Object {
public:
    DepthStencilState(Ptr<Device> device, const DepthStencilDescriptor& descriptor);
    ~DepthStencilState() override;

    const DepthStencilDescriptor& descriptor() const { return descriptor_; }
    Device* device() const { return device_.get(); }

private:
    Ptr<Device> device_;
    DepthStencilDescriptor descriptor_;
};

}  // namespace mtl
