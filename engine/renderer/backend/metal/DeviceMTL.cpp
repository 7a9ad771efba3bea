/*
 * Creates the renderer's backend objects on one Metal device and manages the layer's drawable and
 * a shared depth-stencil texture. The layer has to be set first: getInstance makes no device
 * without it, and the constructor takes the Metal device from it. Layer, drawable and
 * depth-stencil texture live at file scope rather than in the device object, so the static
 * accessors work without an instance. A drawable is held from the first getCurrentDrawable until
 * resetCurrentDrawable.
 */
#include "engine/renderer/backend/metal/DeviceMTL.h"

#include <new>

#include "engine/base/Log.h"
#include "engine/renderer/backend/ProgramCache.h"
#include "engine/renderer/backend/metal/BufferMTL.h"
#include "engine/renderer/backend/metal/CommandBufferMTL.h"
#include "engine/renderer/backend/metal/DepthStencilStateMTL.h"
#include "engine/renderer/backend/metal/DeviceInfoMTL.h"
#include "engine/renderer/backend/metal/ProgramMTL.h"
#include "engine/renderer/backend/metal/RenderPipelineMTL.h"
#include "engine/renderer/backend/metal/ShaderModuleMTL.h"
#include "engine/renderer/backend/metal/TextureMTL.h"
#include "system/metal/Metal.h"

namespace engine::backend {

namespace {

mtl::Ptr<mtl::Layer> metalLayer;
mtl::Ptr<mtl::Drawable> currentDrawable;
mtl::Ptr<mtl::Texture> defaultDepthStencilTexture;

}  // namespace

Device* Device::getInstance() {
    if (instance_ == nullptr) {
        if (!metalLayer || metalLayer->device() == nullptr) {
            // Keeps repeated calls made before the layer is ready from filling the log.
            static bool reported = false;
            if (!reported) {
                log("Device: there is no GPU layer with a device yet");
                reported = true;
            }
            return nullptr;
        }
        // The new device makes itself the instance.
        new (std::nothrow) DeviceMTL();
    }
    // Still null when the allocation above failed.
    return instance_;
}

void DeviceMTL::setCAMetalLayer(mtl::Layer* layer) {
    metalLayer = layer;
}

mtl::Layer* DeviceMTL::getCAMetalLayer() {
    return metalLayer.get();
}

mtl::Drawable* DeviceMTL::getCurrentDrawable() {
    // A null answer is not remembered, so the next call asks the layer again. A drawable already
    // held is returned as it is, so passes of one frame share the same image.
    if (!currentDrawable && metalLayer) currentDrawable = metalLayer->nextDrawable();
    return currentDrawable.get();
}

void DeviceMTL::resetCurrentDrawable() {
    // Without this step between frames, getCurrentDrawable would go on returning the old drawable.
    currentDrawable.reset();
}

const mtl::Ptr<mtl::Texture>& DeviceMTL::getDefaultDepthStencilTexture() {
    if (!metalLayer || !metalLayer->device()) return defaultDepthStencilTexture;
    // A window that is resized gets a new drawable size; depth and stencil
    // must keep covering the whole drawable, or clipping breaks outside the
    // old size.
    const mtl::CGSize size = metalLayer->drawableSize();
    // When the drawable goes from 800x600 to 1024x768, the width differs, the old texture is
    // dropped and the block below makes a new one. Callers hold a reference to the file-scope
    // pointer itself, so they then see the new texture through it.
    if (defaultDepthStencilTexture &&
        (defaultDepthStencilTexture->width() != size_t(size.width) ||
         defaultDepthStencilTexture->height() != size_t(size.height))) {
        defaultDepthStencilTexture.reset();
    }
    if (!defaultDepthStencilTexture) {
        auto descriptor = mtl::TextureDescriptor::texture2DDescriptor(
            mtl::PixelFormat::Depth32Float_Stencil8, size_t(size.width), size_t(size.height),
            false);
        // Private storage is reachable by the GPU only, and render-target usage alone does not let
        // shaders sample the texture.
        descriptor.resourceOptions = mtl::ResourceOptions::StorageModePrivate;
        descriptor.storageMode = mtl::StorageMode::Private;
        descriptor.usage = mtl::TextureUsage::RenderTarget;
        defaultDepthStencilTexture = metalLayer->device()->newTextureWithDescriptor(descriptor);
    }
    return defaultDepthStencilTexture;
}

DeviceMTL::DeviceMTL() {
    mtlDevice_ = metalLayer ? metalLayer->device() : nullptr;
    // Without a Metal device, the command queue stays null and no device info is made.
    if (!mtlDevice_) return;
    mtlCommandQueue_ = mtlDevice_->newCommandQueue();
    auto* info = new (std::nothrow) DeviceInfoMTL(mtlDevice_.get());
    if (info && !info->init()) {
        delete info;
        info = nullptr;
    }
    deviceInfo_ = info;
}

DeviceMTL::~DeviceMTL() {
    // Members are released only after this body, so the program cache is destroyed while the Metal
    // device and queue are still held.
    ProgramCache::destroyInstance();
    delete deviceInfo_;
}

CommandBuffer* DeviceMTL::newCommandBuffer() {
    return new (std::nothrow) CommandBufferMTL(this);
}

Buffer* DeviceMTL::newBuffer(size_t size, BufferType type, BufferUsage usage) {
    auto* buffer = new (std::nothrow) BufferMTL(mtlDevice_.get(), size, type, usage);
    // A buffer object with no Metal buffer behind it is given up here, so the caller has only null
    // to check for.
    if (buffer && !buffer->getMTLBuffer()) {
        buffer->release();
        return nullptr;
    }
    return buffer;
}

TextureBackend* DeviceMTL::newTexture(const TextureDescriptor& descriptor) {
    switch (descriptor.textureType) {
        case TextureType::TEXTURE_2D:
            return new (std::nothrow) TextureMTL(mtlDevice_.get(), descriptor);
        case TextureType::TEXTURE_CUBE:
            return new (std::nothrow) TextureCubeMTL(mtlDevice_.get(), descriptor);
    }
    return nullptr;
}

DepthStencilState* DeviceMTL::createDepthStencilState(const DepthStencilDescriptor& descriptor) {
    auto* state = new (std::nothrow) DepthStencilStateMTL(mtlDevice_.get(), descriptor);
    // The state is autoreleased, unlike the results of the methods named new: a caller that wants
    // to keep it has to retain it.
    if (state) state->autorelease();
    return state;
}

RenderPipeline* DeviceMTL::newRenderPipeline() {
    return new (std::nothrow) RenderPipelineMTL(mtlDevice_.get());
}

void DeviceMTL::setFrameBufferOnly(bool frameBufferOnly) {
    if (metalLayer) metalLayer->setFramebufferOnly(frameBufferOnly);
}

Program* DeviceMTL::newProgram(const std::string& vertexShader, const std::string& fragmentShader) {
    return new (std::nothrow) ProgramMTL(vertexShader, fragmentShader);
}

ShaderModule* DeviceMTL::newShaderModule(ShaderStage stage, const std::string& source) {
    return new (std::nothrow) ShaderModuleMTL(mtlDevice_.get(), stage, source);
}

}  // namespace engine::backend
