/*
 * Ties a GL program to a copy of the descriptor, so later changes to the caller's descriptor do
 * not reach the pipeline.
 */
#pragma once

#include <memory>

#include "system/metal/Object.h"
#include "system/metal/RenderPipelineDescriptor.h"

namespace mtl {

class Device;

namespace detail {
struct GLProgram;
}

// A linked GL program with its vertex layout, blending and attachment formats.
class RenderPipelineState : public Object {
public:
    RenderPipelineState(Ptr<Device> device, const RenderPipelineDescriptor& descriptor,
                        std::shared_ptr<detail::GLProgram> program);
    ~RenderPipelineState() override;

    Device* device() const { return device_.get(); }

    // Internal.
    const RenderPipelineDescriptor& descriptor() const { return descriptor_; }
    // Dereferenced unchecked, so the constructor must be given a non-null program.
    detail::GLProgram& program() const { return *program_; }

private:
    Ptr<Device> device_;
    RenderPipelineDescriptor descriptor_;
    // Shared, so the program lives at least as long as this pipeline.
    std::shared_ptr<detail::GLProgram> program_;
};

}  // namespace mtl
