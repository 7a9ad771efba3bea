#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/renderer/backend/RenderPipeline.h"
#include "engine/renderer/backend/Types.h"
#include "system/metal/Object.h"

namespace mtl {
class Device;
class RenderPipelineState;
}  // namespace mtl

namespace engine::backend {

class ProgramState;

// Selects, per draw, the Metal pipeline state for the draw's shaders, vertex
// layout, blending and attachment formats, building each distinct one once.
class RenderPipelineMTL : public RenderPipeline {
public:
    // Everything a pipeline state is made from, as 192 bytes.
    using Key = std::array<uint8_t, 192>;

    explicit RenderPipelineMTL(mtl::Device* device);
    ~RenderPipelineMTL() override;

    void update(const PipelineDescriptor& pipelineDescriptor,
                const RenderPassDescriptor& renderPassDescriptor) override;

    // The state selected by the last update; null when it could not be built.
    const mtl::Ptr<mtl::RenderPipelineState>& getMTLRenderPipelineState() const {
        return mtlRenderPipelineState_;
    }
    // The number of distinct states built so far.
    size_t getCachedStateCount() const;

    // The key of a draw and its 32-bit hash.
    static Key makeKey(const ProgramState& programState, const BlendDescriptor& blend,
                       PixelFormat colorFormat, PixelFormat depthFormat, PixelFormat stencilFormat);
    static uint32_t hashKey(const Key& key);

private:
    void setAttachmentFormats(const RenderPassDescriptor& renderPassDescriptor);
    mtl::Ptr<mtl::RenderPipelineState> build(const ProgramState& programState,
                                             const BlendDescriptor& blend);

    mtl::Ptr<mtl::RenderPipelineState> mtlRenderPipelineState_;
    mtl::Device* mtlDevice_;
    PixelFormat colorAttachmentsFormat_ = PixelFormat::AUTO;
    PixelFormat depthAttachmentFormat_ = PixelFormat::NONE;
    PixelFormat stencilAttachmentFormat_ = PixelFormat::NONE;
    // By hash; the whole key is compared, so draws whose keys merely share a
    // hash never share a state.
    std::unordered_map<uint32_t, std::vector<std::pair<Key, mtl::Ptr<mtl::RenderPipelineState>>>>
        mtlRenderPipelineStateCache_;
};

}  // namespace engine::backend
