#pragma once

#include "engine/base/Ref.h"

namespace engine::backend {

struct PipelineDescriptor;
struct RenderPassDescriptor;

// Selects the GPU pipeline state that matches a draw: its program, vertex
// layout, blending and attachment formats. Built states are cached.
class RenderPipeline : public Ref {
public:
    virtual void update(const PipelineDescriptor& pipelineDescriptor,
                        const RenderPassDescriptor& renderPassDescriptor) = 0;
};

}  // namespace engine::backend
