#pragma once

#include <cstdint>

#include "system/metal/Object.h"
#include "system/metal/SamplerDescriptor.h"

namespace mtl {

class Device;

class SamplerState : public Object {
public:
    SamplerState(Ptr<Device> device, const SamplerDescriptor& descriptor);
    ~SamplerState() override;

    const SamplerDescriptor& descriptor() const { return descriptor_; }
    Device* device() const { return device_.get(); }

    // Internal, GL thread: the GL sampler object, made on first use.
    uint32_t glSampler();

private:
    Ptr<Device> device_;
    SamplerDescriptor descriptor_;
    uint32_t glName_ = 0;
};

}  // namespace mtl
