#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "system/metal/Object.h"
#include "system/metal/Types.h"

namespace mtl {

class Buffer;
class CommandBuffer;
class DepthStencilState;
class RenderPipelineState;
class SamplerState;
class Texture;

namespace detail {
struct RenderPassCommand;
struct RenderState;
}  // namespace detail

// Records one render pass. A new encoder starts at Metal's defaults: no
// pipeline, depth test Always without writes, no stencil, no culling, front
// face Clockwise, viewport and scissor covering the whole target.
//
// Buffer index 1 of each stage is the uniform block: bytes set there are the
// function's uniforms at the byte offsets its header reports. Other indices
// hold vertex buffers, read through the pipeline's vertex descriptor. Texture
// and sampler index i are the function's texture binding i.
class RenderCommandEncoder : public Object {
public:
    RenderCommandEncoder(Ptr<CommandBuffer> commandBuffer, detail::RenderPassCommand* pass);
    ~RenderCommandEncoder() override;

    void setRenderPipelineState(const Ptr<RenderPipelineState>& state);
    void setViewport(const Viewport& viewport);
    void setScissorRect(const ScissorRect& rect);
    void setCullMode(CullMode mode);
    void setFrontFacingWinding(Winding winding);

    void setVertexBuffer(const Ptr<Buffer>& buffer, std::size_t offset, std::size_t index);
    // Copies `length` bytes now.
    void setVertexBytes(const void* bytes, std::size_t length, std::size_t index);
    void setFragmentBytes(const void* bytes, std::size_t length, std::size_t index);
    void setVertexTexture(const Ptr<Texture>& texture, std::size_t index);
    void setFragmentTexture(const Ptr<Texture>& texture, std::size_t index);
    void setVertexSamplerState(const Ptr<SamplerState>& sampler, std::size_t index);
    void setFragmentSamplerState(const Ptr<SamplerState>& sampler, std::size_t index);

    void setDepthStencilState(const Ptr<DepthStencilState>& state);
    void setStencilFrontReferenceValue(uint32_t frontReferenceValue, uint32_t backReferenceValue);

    void drawPrimitives(PrimitiveType type, std::size_t vertexStart, std::size_t vertexCount);
    void drawIndexedPrimitives(PrimitiveType type, std::size_t indexCount, IndexType indexType,
                               const Ptr<Buffer>& indexBuffer, std::size_t indexBufferOffset);

    void endEncoding();

private:
    bool usable(const char* call);
    bool validDraw(const char* call);
    // Applies a state op to the tracked state and appends it to the pass.
    template <class Op>
    void record(Op op);

    Ptr<CommandBuffer> commandBuffer_;
    detail::RenderPassCommand* pass_;
    std::unique_ptr<detail::RenderState> state_;
    bool ended_ = false;
};

}  // namespace mtl
