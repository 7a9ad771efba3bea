#pragma once

#include <cstddef>
#include <string>

#include "engine/base/Ref.h"
#include "engine/renderer/backend/DeviceInfo.h"
#include "engine/renderer/backend/Types.h"

namespace engine::backend {

class Buffer;
class CommandBuffer;
class DepthStencilState;
class Program;
class RenderPipeline;
class ShaderModule;
class TextureBackend;

// The GPU device: the one factory of every GPU object, and the holder of the
// device information. Objects from the "new" operations belong to the
// caller (one reference); createDepthStencilState returns an autoreleased one.
class Device : public Ref {
public:
    // The device. The first device made becomes the instance; when there is
    // none, the backend that drives the GPU makes it on this call. Null while
    // it cannot be made (no GPU view yet).
    static Device* getInstance();

    ~Device() override;

    virtual CommandBuffer* newCommandBuffer() = 0;
    // Null when it cannot be made.
    virtual Buffer* newBuffer(size_t size, BufferType type, BufferUsage usage) = 0;
    // A 2D or a cube texture by the descriptor's type.
    virtual TextureBackend* newTexture(const TextureDescriptor& descriptor) = 0;
    // Valid until the end of the frame's autorelease pool.
    virtual DepthStencilState* createDepthStencilState(
        const DepthStencilDescriptor& descriptor) = 0;
    virtual RenderPipeline* newRenderPipeline() = 0;
    // Whether the drawable's textures may only be rendered to (not read).
    virtual void setFrameBufferOnly(bool frameBufferOnly) = 0;
    virtual Program* newProgram(const std::string& vertexShader,
                                const std::string& fragmentShader) = 0;

    // Owned by the device; null when its initialisation failed.
    DeviceInfo* getDeviceInfo() const { return deviceInfo_; }

protected:
    Device();

    // Only the shader cache makes modules, so that each source is made once.
    friend class ShaderCache;
    virtual ShaderModule* newShaderModule(ShaderStage stage, const std::string& source) = 0;

    DeviceInfo* deviceInfo_ = nullptr;
    // The first device made is the instance; a device standing in for
    // another one for a while may take the place and give it back.
    inline static Device* instance_ = nullptr;
};

}  // namespace engine::backend
