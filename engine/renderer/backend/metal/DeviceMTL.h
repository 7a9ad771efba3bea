#pragma once

#include <string>

#include "engine/renderer/backend/Device.h"
#include "system/metal/Object.h"

namespace mtl {
class CommandQueue;
class Device;
class Drawable;
class Layer;
class Texture;
}  // namespace mtl

namespace engine::backend {

// The device on Metal: makes every backend object on the Metal device of the
// view's layer and hands out the layer's drawable of the current frame.
class DeviceMTL : public Device {
public:
    // The view's layer; set once, before the device is first asked for.
    static void setCAMetalLayer(mtl::Layer* layer);
    static mtl::Layer* getCAMetalLayer();

    // The drawable of the current frame: asked of the layer on the first call
    // of a frame and kept until resetCurrentDrawable. Null when the layer has
    // none to give.
    static mtl::Drawable* getCurrentDrawable();
    static void resetCurrentDrawable();

    // The depth-stencil texture of passes without their own attachment, the
    // size of the layer's drawable; made on first use and then kept.
    static const mtl::Ptr<mtl::Texture>& getDefaultDepthStencilTexture();

    // Reads the Metal device from the layer set before.
    DeviceMTL();
    ~DeviceMTL() override;

    CommandBuffer* newCommandBuffer() override;
    Buffer* newBuffer(size_t size, BufferType type, BufferUsage usage) override;
    TextureBackend* newTexture(const TextureDescriptor& descriptor) override;
    DepthStencilState* createDepthStencilState(const DepthStencilDescriptor& descriptor) override;
    RenderPipeline* newRenderPipeline() override;
    void setFrameBufferOnly(bool frameBufferOnly) override;
    Program* newProgram(const std::string& vertexShader,
                        const std::string& fragmentShader) override;

    const mtl::Ptr<mtl::Device>& getMTLDevice() const { return mtlDevice_; }
    const mtl::Ptr<mtl::CommandQueue>& getMTLCommandQueue() const { return mtlCommandQueue_; }

protected:
    ShaderModule* newShaderModule(ShaderStage stage, const std::string& source) override;

private:
    mtl::Ptr<mtl::Device> mtlDevice_;
    mtl::Ptr<mtl::CommandQueue> mtlCommandQueue_;
};

}  // namespace engine::backend
