#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/renderer/backend/CommandBuffer.h"
#include "engine/renderer/backend/RenderPassDescriptor.h"
#include "system/metal/DispatchSemaphore.h"
#include "system/metal/Object.h"
#include "system/metal/Types.h"

namespace mtl {
class Buffer;
class CommandBuffer;
class CommandQueue;
class DepthStencilState;
class RenderCommandEncoder;
class Texture;
}  // namespace mtl

namespace engine::backend {

class DeviceMTL;
class RenderPipelineMTL;

// Turns the renderer's calls into Metal work, one frame at a time, with at
// most three frames in flight on the GPU. Consecutive passes with equal
// descriptors share one render encoder.
class CommandBufferMTL : public CommandBuffer {
public:
    explicit CommandBufferMTL(DeviceMTL* device);
    ~CommandBufferMTL() override;

    void beginFrame() override;
    void beginRenderPass(const RenderPassDescriptor& descriptor) override;
    void setRenderPipeline(RenderPipeline* renderPipeline) override;
    void setViewport(int32_t x, int32_t y, uint32_t width, uint32_t height) override;
    void setCullMode(CullMode mode) override;
    void setWinding(Winding winding) override;
    void setVertexBuffer(Buffer* buffer) override;
    void setProgramState(ProgramState* programState) override;
    void setIndexBuffer(Buffer* buffer) override;
    void drawArrays(PrimitiveType primitiveType, size_t start, size_t count) override;
    void drawElements(PrimitiveType primitiveType, IndexFormat indexType, size_t count,
                      size_t offset) override;
    void endRenderPass() override;
    void endFrame() override;
    // Lines are one pixel wide on Metal.
    void setLineWidth(float lineWidth) override;
    void setScissorRect(bool isEnabled, float x, float y, float width, float height) override;
    void setDepthStencilState(DepthStencilState* depthStencilState) override;
    // The frame's drawable is read back once the frame has completed; the
    // layer must not have been framebuffer-only when the drawable was taken.
    void captureScreen(CaptureCallback callback) override;

    // The open encoder; null between frames.
    const mtl::Ptr<mtl::RenderCommandEncoder>& getRenderCommandEncoder() const {
        return mtlRenderEncoder_;
    }
    uint32_t getRenderTargetWidth() const { return renderTargetWidth_; }
    uint32_t getRenderTargetHeight() const { return renderTargetHeight_; }

    // The Metal viewport (origin at the top left) of a viewport whose origin
    // is at the bottom left of a target `targetHeight` pixels high.
    static mtl::Viewport toMTLViewport(int32_t x, int32_t y, uint32_t width, uint32_t height,
                                       uint32_t targetHeight);
    // The Metal scissor rectangle (origin at the top left, inside the target)
    // of a rectangle whose origin is at the bottom left.
    static mtl::ScissorRect toMTLScissorRect(bool isEnabled, float x, float y, float width,
                                             float height, uint32_t targetWidth,
                                             uint32_t targetHeight);

private:
    // Binds the program state's uniforms and textures and the depth-stencil
    // state; false when the draw cannot be issued.
    bool prepareDrawing();

    mtl::Ptr<mtl::CommandBuffer> mtlCommandBuffer_;
    mtl::Ptr<mtl::CommandQueue> mtlCommandQueue_;
    mtl::Ptr<mtl::RenderCommandEncoder> mtlRenderEncoder_;
    mtl::Ptr<mtl::Buffer> mtlIndexBuffer_;
    mtl::Ptr<mtl::Texture> drawableTexture_;
    RenderPipelineMTL* renderPipeline_ = nullptr;
    ProgramState* programState_ = nullptr;
    mtl::Ptr<mtl::DepthStencilState> mtlDepthStencilState_;
    // Set while the open encoder has a depth-stencil state other than its
    // default, which a draw without one must not inherit.
    bool encoderHasDepthStencilState_ = false;
    mtl::Ptr<mtl::DepthStencilState> defaultDepthStencilState_;
    uint32_t renderTargetWidth_ = 0;
    uint32_t renderTargetHeight_ = 0;
    mtl::dispatch_semaphore_t frameBoundarySemaphore_;
    RenderPassDescriptor prevRenderPassDescriptor_;
    std::vector<CaptureCallback> pendingCaptures_;
};

}  // namespace engine::backend
