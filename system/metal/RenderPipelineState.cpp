/*
 * Stores what a pipeline is made of; no GL call is made here.
 */
#include "system/metal/RenderPipelineState.h"

#include "system/metal/Device.h"
#include "system/metal/GLProgram.h"

namespace mtl {

RenderPipelineState::RenderPipelineState(Ptr<Device> device,
                                         const RenderPipelineDescriptor& descriptor,
                                         std::shared_ptr<detail::GLProgram> program)
    : device_(std::move(device)), descriptor_(descriptor), program_(std::move(program)) {}

// Defined here because the header only forward-declares Device, whose reference is dropped here.
RenderPipelineState::~RenderPipelineState() = default;

}  // namespace mtl
