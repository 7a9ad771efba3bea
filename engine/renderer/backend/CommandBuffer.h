#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/base/Ref.h"
#include "engine/renderer/backend/Types.h"

namespace engine::backend {

class Buffer;
class DepthStencilState;
class ProgramState;
class RenderPipeline;
struct RenderPassDescriptor;

// Records the GPU work of one frame. The renderer issues, per draw:
// beginRenderPass, setViewport, setCullMode, setWinding, setScissorRect, the
// pipeline's update, setDepthStencilState, setRenderPipeline,
// setStencilReferenceValue, setVertexBuffer, setIndexBuffer (indexed draws),
// setProgramState, the draw and endRenderPass. Uniforms and textures of the
// program state are applied at the draw.
class CommandBuffer : public Ref {
public:
    // Receives the captured pixels (RGBA, rows top first; null when they
    // could not be read), the width and the height.
    using CaptureCallback = std::function<void(const unsigned char*, int, int)>;

    // Waits for a free frame in flight and starts recording.
    virtual void beginFrame() = 0;
    virtual void beginRenderPass(const RenderPassDescriptor& descriptor) = 0;
    virtual void setRenderPipeline(RenderPipeline* renderPipeline) = 0;
    // Origin at the bottom left of the render target.
    virtual void setViewport(int32_t x, int32_t y, uint32_t width, uint32_t height) = 0;
    virtual void setCullMode(CullMode mode) = 0;
    virtual void setWinding(Winding winding) = 0;
    virtual void setVertexBuffer(Buffer* buffer) = 0;
    // Keeps a reference until endRenderPass.
    virtual void setProgramState(ProgramState* programState) = 0;
    // Keeps the buffer until endRenderPass.
    virtual void setIndexBuffer(Buffer* buffer) = 0;
    virtual void drawArrays(PrimitiveType primitiveType, size_t start, size_t count) = 0;
    // `offset` is in bytes into the index buffer.
    virtual void drawElements(PrimitiveType primitiveType, IndexFormat indexType, size_t count,
                              size_t offset) = 0;
    // Drops the index buffer and program state taken for the pass.
    virtual void endRenderPass() = 0;
    // Finishes, presents and commits the frame.
    virtual void endFrame() = 0;
    virtual void setLineWidth(float lineWidth) = 0;
    // Origin at the bottom left of the render target.
    virtual void setScissorRect(bool isEnabled, float x, float y, float width, float height) = 0;
    // Null turns depth and stencil tests off.
    virtual void setDepthStencilState(DepthStencilState* depthStencilState) = 0;
    // Reads back the frame being recorded once it has been presented; the
    // callback runs on a GPU-owned thread, not the main thread.
    virtual void captureScreen(CaptureCallback callback) = 0;

    // Stores the value as both the front and the back stencil reference.
    void setStencilReferenceValue(uint32_t value) {
        stencilReferenceValueFront_ = value;
        stencilReferenceValueBack_ = value;
    }

protected:
    uint32_t stencilReferenceValueFront_ = 0;
    uint32_t stencilReferenceValueBack_ = 0;
};

}  // namespace engine::backend
