/*
 * Records one frame at a time into a Metal command buffer. beginFrame waits for a free frame slot
 * and opens the command buffer, beginRenderPass opens an encoder on it, and a draw binds the
 * stored program, texture and depth-stencil state through prepareDrawing before it is issued.
 * Pipeline, viewport, scissor, culling, winding and vertex buffer go straight to the open encoder,
 * so they must be set after beginRenderPass and again whenever it opens a new encoder. endFrame
 * presents, commits and has the slot given back once the GPU is done.
 */
#include "engine/renderer/backend/metal/CommandBufferMTL.h"

#include <algorithm>
#include <utility>

#include "engine/base/Log.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/renderer/backend/metal/BufferMTL.h"
#include "engine/renderer/backend/metal/DepthStencilStateMTL.h"
#include "engine/renderer/backend/metal/DeviceMTL.h"
#include "engine/renderer/backend/metal/RenderPipelineMTL.h"
#include "engine/renderer/backend/metal/TextureMTL.h"
#include "engine/renderer/backend/metal/Utils.h"
#include "system/metal/Metal.h"

namespace engine::backend {

namespace {

mtl::CullMode toMTLCullMode(CullMode mode) {
    switch (mode) {
        case CullMode::BACK:
            return mtl::CullMode::Back;
        case CullMode::FRONT:
            return mtl::CullMode::Front;
        default:
            return mtl::CullMode::None;
    }
}

mtl::Winding toMTLWinding(Winding winding) {
    return winding == Winding::CLOCK_WISE ? mtl::Winding::Clockwise
                                          : mtl::Winding::CounterClockwise;
}

// A type without a case of its own is drawn as a triangle list.
mtl::PrimitiveType toMTLPrimitiveType(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::POINT:
            return mtl::PrimitiveType::Point;
        case PrimitiveType::LINE:
            return mtl::PrimitiveType::Line;
        case PrimitiveType::LINE_STRIP:
            return mtl::PrimitiveType::LineStrip;
        case PrimitiveType::TRIANGLE_STRIP:
            return mtl::PrimitiveType::TriangleStrip;
        default:
            return mtl::PrimitiveType::Triangle;
    }
}

// Anything but U_SHORT is read as 32-bit indices, so the format must match how the index buffer
// was filled.
mtl::IndexType toMTLIndexType(IndexFormat format) {
    return format == IndexFormat::U_SHORT ? mtl::IndexType::UInt16 : mtl::IndexType::UInt32;
}

// The type tag picks the class to cast to, and static_cast checks nothing, so the tag must agree
// with the object's real class. A null texture gives null, which prepareDrawing then binds to the
// slot.
mtl::Ptr<mtl::Texture> metalTextureOf(TextureBackend* texture) {
    if (texture == nullptr) return nullptr;
    switch (texture->getTextureType()) {
        case TextureType::TEXTURE_2D:
            return static_cast<TextureMTL*>(texture)->getMTLTexture();
        case TextureType::TEXTURE_CUBE:
            return static_cast<TextureCubeMTL*>(texture)->getMTLTexture();
    }
    return nullptr;
}

mtl::Ptr<mtl::SamplerState> metalSamplerOf(TextureBackend* texture) {
    if (texture == nullptr) return nullptr;
    switch (texture->getTextureType()) {
        case TextureType::TEXTURE_2D:
            return static_cast<TextureMTL*>(texture)->getMTLSamplerState();
        case TextureType::TEXTURE_CUBE:
            return static_cast<TextureCubeMTL*>(texture)->getMTLSamplerState();
    }
    return nullptr;
}

// Hands the presented frame's pixels to the callback; runs on the completion
// thread once the frame has completed.
void capturePresentedFrame(const mtl::Ptr<mtl::Texture>& texture,
                           const CommandBuffer::CaptureCallback& callback) {
    // A frame that ended without a drawable still answers its captures, with null pixels and a
    // size of 0 by 0.
    if (!texture) {
        callback(nullptr, 0, 0);
        return;
    }
    Utils::getTextureBytes(0, 0, texture->width(), texture->height(), texture,
                           [callback](const unsigned char* bytes, size_t width, size_t height) {
                               callback(bytes, int(width), int(height));
                           });
    // Reading back needed a drawable that was not framebuffer-only. The layer returns to
    // framebuffer-only here, so a later capture needs the flag cleared again before its drawable
    // is taken.
    if (mtl::Layer* layer = DeviceMTL::getCAMetalLayer()) layer->setFramebufferOnly(true);
}

}  // namespace

// The semaphore's count of 3 has to match the three copies of a dynamic BufferMTL: with more
// frames in flight, the CPU would come round to a copy the GPU is still reading.
CommandBufferMTL::CommandBufferMTL(DeviceMTL* device)
    : mtlCommandQueue_(device ? device->getMTLCommandQueue() : nullptr),
      frameBoundarySemaphore_(mtl::dispatch_semaphore_create(3)) {
    if (device && device->getMTLDevice()) {
        // What an encoder starts with: compare always, no writes, no stencil.
        defaultDepthStencilState_ = device->getMTLDevice()->newDepthStencilStateWithDescriptor(
            mtl::DepthStencilDescriptor{});
    }
}

CommandBufferMTL::~CommandBufferMTL() {
    mtl::dispatch_semaphore_signal(frameBoundarySemaphore_);
    // These give back the references taken in setRenderPipeline and setProgramState.
    safeRelease(renderPipeline_);
    safeRelease(programState_);
}

void CommandBufferMTL::beginFrame() {
    // Blocks while three frames are in flight. A dynamic buffer written every frame uses copies 1,
    // 2, 0 and then 1 again, so the fourth frame must wait here until the first has completed.
    mtl::dispatch_semaphore_wait(frameBoundarySemaphore_, mtl::DISPATCH_TIME_FOREVER);
    if (mtlCommandQueue_) {
        mtlCommandBuffer_ = mtlCommandQueue_->commandBuffer();
        // Enqueuing reserves this command buffer's place in the queue's execution order now,
        // before it is committed.
        mtlCommandBuffer_->enqueue();
    }
    // This must come after the wait: it copies the writes kept aside between frames into each
    // buffer's next copy, which the GPU may read until the slot is free.
    BufferMTL::resetUpdatedFlags();
}

void CommandBufferMTL::beginRenderPass(const RenderPassDescriptor& descriptor) {
    // The encoder is tested as well because the descriptor outlives the frame: the first pass of a
    // new frame may equal the last pass of the previous one and still needs an encoder. When the
    // open encoder is kept, its load actions do not run again, so nothing is cleared a second
    // time.
    if (mtlRenderEncoder_ && descriptor == prevRenderPassDescriptor_) return;
    prevRenderPassDescriptor_ = descriptor;
    // A command buffer can have only one encoder open at a time, so the old one must end before
    // the next is created.
    if (mtlRenderEncoder_) {
        mtlRenderEncoder_->endEncoding();
        mtlRenderEncoder_.reset();
    }
    if (!mtlCommandBuffer_) {
        log("CommandBufferMTL: a render pass outside beginFrame and endFrame is ignored");
        return;
    }

    mtl::RenderPassDescriptor pass = mtl::RenderPassDescriptor::renderPassDescriptor();
    mtl::Ptr<mtl::Texture> colorTexture;
    if (descriptor.needColorAttachment) {
        // Without a texture of its own the pass draws to the frame's drawable.
        if (descriptor.colorAttachmentTexture) {
            colorTexture = metalTextureOf(descriptor.colorAttachmentTexture);
        } else if (mtl::Drawable* drawable = DeviceMTL::getCurrentDrawable()) {
            colorTexture = drawable->texture();
        }
        auto& color = pass.colorAttachments[0];
        color.texture = colorTexture;
        if (descriptor.needClearColor) {
            color.loadAction = mtl::LoadAction::Clear;
            color.clearColor =
                mtl::ClearColorMake(descriptor.clearColorValue.r, descriptor.clearColorValue.g,
                                    descriptor.clearColorValue.b, descriptor.clearColorValue.a);
        } else {
            // Load keeps what earlier passes drew into the target. It relies on those passes
            // having stored their result, which is why the store action below is always Store.
            color.loadAction = mtl::LoadAction::Load;
        }
        color.storeAction = mtl::StoreAction::Store;
    }

    mtl::Ptr<mtl::Texture> depthTexture;
    // Depth and stencil are attached together even if only one of the tests is on. The default
    // texture stands in separately for whichever of the two the descriptor leaves null.
    if (descriptor.depthTestEnabled || descriptor.stencilTestEnabled) {
        depthTexture = descriptor.depthAttachmentTexture
                           ? metalTextureOf(descriptor.depthAttachmentTexture)
                           : DeviceMTL::getDefaultDepthStencilTexture();
        pass.depthAttachment.texture = depthTexture;
        pass.depthAttachment.loadAction =
            descriptor.needClearDepth ? mtl::LoadAction::Clear : mtl::LoadAction::Load;
        pass.depthAttachment.clearDepth = descriptor.clearDepthValue;
        pass.depthAttachment.storeAction = mtl::StoreAction::Store;

        pass.stencilAttachment.texture = descriptor.stencilAttachmentTexture
                                             ? metalTextureOf(descriptor.stencilAttachmentTexture)
                                             : DeviceMTL::getDefaultDepthStencilTexture();
        pass.stencilAttachment.loadAction =
            descriptor.needClearStencil ? mtl::LoadAction::Clear : mtl::LoadAction::Load;
        pass.stencilAttachment.clearStencil = uint32_t(descriptor.clearStencilValue);
        pass.stencilAttachment.storeAction = mtl::StoreAction::Store;
    }

    // A pass without colour takes its size from the depth attachment.
    const mtl::Ptr<mtl::Texture>& sized = colorTexture ? colorTexture : depthTexture;
    // setViewport and setScissorRect flip their y against this height, so they must follow the
    // beginRenderPass they are meant for. With no texture both sizes are 0, and every scissor
    // rectangle becomes empty.
    renderTargetWidth_ = sized ? uint32_t(sized->width()) : 0;
    renderTargetHeight_ = sized ? uint32_t(sized->height()) : 0;

    mtlRenderEncoder_ = mtlCommandBuffer_->renderCommandEncoderWithDescriptor(pass);
    // A new encoder begins with the default depth-stencil state, whatever the previous encoder
    // had.
    encoderHasDepthStencilState_ = false;
}

void CommandBufferMTL::setRenderPipeline(RenderPipeline* renderPipeline) {
    // Retaining before releasing keeps the object alive when the same pipeline is set again and
    // this holds its last reference.
    safeRetain(renderPipeline);
    safeRelease(renderPipeline_);
    renderPipeline_ = static_cast<RenderPipelineMTL*>(renderPipeline);
    // A pipeline without a Metal state leaves the encoder's earlier one in place; prepareDrawing
    // then refuses the draws, so they do not run with the wrong pipeline.
    if (mtlRenderEncoder_ && renderPipeline_ && renderPipeline_->getMTLRenderPipelineState()) {
        mtlRenderEncoder_->setRenderPipelineState(renderPipeline_->getMTLRenderPipelineState());
    }
}

mtl::Viewport CommandBufferMTL::toMTLViewport(int32_t x, int32_t y, uint32_t width, uint32_t height,
                                              uint32_t targetHeight) {
    mtl::Viewport viewport;
    viewport.originX = x;
    // Flips the origin from bottom left to top left: in a target 600 high, y 100 and height 200
    // give 600 - 100 - 200 = 300. Starting from a double lets a viewport taller than the target
    // get a negative origin instead of wrapping round as unsigned.
    viewport.originY = double(targetHeight) - y - height;
    viewport.width = width;
    viewport.height = height;
    viewport.znear = -1.0;
    viewport.zfar = 1.0;
    return viewport;
}

void CommandBufferMTL::setViewport(int32_t x, int32_t y, uint32_t width, uint32_t height) {
    if (!mtlRenderEncoder_) return;
    mtlRenderEncoder_->setViewport(toMTLViewport(x, y, width, height, renderTargetHeight_));
}

void CommandBufferMTL::setCullMode(CullMode mode) {
    if (mtlRenderEncoder_) mtlRenderEncoder_->setCullMode(toMTLCullMode(mode));
}

void CommandBufferMTL::setWinding(Winding winding) {
    if (mtlRenderEncoder_) mtlRenderEncoder_->setFrontFacingWinding(toMTLWinding(winding));
}

void CommandBufferMTL::setVertexBuffer(Buffer* buffer) {
    if (!mtlRenderEncoder_ || buffer == nullptr) return;
    // Binds the copy that is current now, at buffer index 0. The first write of a frame moves a
    // dynamic buffer to another copy, so its data must be written before this call.
    mtlRenderEncoder_->setVertexBuffer(static_cast<BufferMTL*>(buffer)->getMTLBuffer(), 0, 0);
}

void CommandBufferMTL::setProgramState(ProgramState* programState) {
    safeRetain(programState);
    safeRelease(programState_);
    programState_ = programState;
}

void CommandBufferMTL::setIndexBuffer(Buffer* buffer) {
    if (buffer == nullptr) return;
    // Metal takes the index buffer as an argument of the draw, so it is only kept here. As with
    // vertex buffers, a dynamic buffer must be written first, or the draw reads the previous copy.
    mtlIndexBuffer_ = static_cast<BufferMTL*>(buffer)->getMTLBuffer();
}

bool CommandBufferMTL::prepareDrawing() {
    if (!mtlRenderEncoder_) return false;
    // A draw whose pipeline could not be built draws nothing.
    if (renderPipeline_ == nullptr || !renderPipeline_->getMTLRenderPipelineState()) return false;

    if (programState_) {
        // The callbacks run before the uniform buffers are fetched, so that values they set in the
        // program state reach this very draw.
        if (programState_->hasCallbackUniforms()) {
            for (auto& entry : programState_->getCallbackUniforms()) {
                if (entry.second) entry.second(programState_, entry.first);
            }
        }
        char* bytes = nullptr;
        size_t size = 0;
        programState_->getVertexUniformBuffer(&bytes, size);
        // Uniforms go to index 1 because index 0 holds the vertices. Metal copies the bytes during
        // the call, so the program state can be changed for the next draw without affecting this
        // one.
        if (bytes) mtlRenderEncoder_->setVertexBytes(bytes, size, 1);
        programState_->getFragmentUniformBuffer(&bytes, size);
        if (bytes) mtlRenderEncoder_->setFragmentBytes(bytes, size, 1);

        for (const auto& [location, info] : programState_->getVertexTextureInfos()) {
            // Only the first texture listed for a location is bound; an empty list binds null, so
            // that no texture from an earlier draw stays in the slot.
            TextureBackend* texture = info.textures.empty() ? nullptr : info.textures.front();
            mtlRenderEncoder_->setVertexTexture(metalTextureOf(texture), size_t(location));
            mtlRenderEncoder_->setVertexSamplerState(metalSamplerOf(texture), size_t(location));
        }
        for (const auto& [location, info] : programState_->getFragmentTextureInfos()) {
            TextureBackend* texture = info.textures.empty() ? nullptr : info.textures.front();
            mtlRenderEncoder_->setFragmentTexture(metalTextureOf(texture), size_t(location));
            mtlRenderEncoder_->setFragmentSamplerState(metalSamplerOf(texture), size_t(location));
        }
    }

    if (mtlDepthStencilState_) {
        mtlRenderEncoder_->setDepthStencilState(mtlDepthStencilState_);
        mtlRenderEncoder_->setStencilFrontReferenceValue(stencilReferenceValueFront_,
                                                         stencilReferenceValueBack_);
        encoderHasDepthStencilState_ = true;
    } else if (encoderHasDepthStencilState_) {
        // Without a state of its own a draw tests nothing, whatever the draws
        // before it in this encoder tested.
        mtlRenderEncoder_->setDepthStencilState(defaultDepthStencilState_);
        encoderHasDepthStencilState_ = false;
    }
    return true;
}

void CommandBufferMTL::drawArrays(PrimitiveType primitiveType, size_t start, size_t count) {
    if (!prepareDrawing()) return;
    mtlRenderEncoder_->drawPrimitives(toMTLPrimitiveType(primitiveType), start, count);
}

void CommandBufferMTL::drawElements(PrimitiveType primitiveType, IndexFormat indexType,
                                    size_t count, size_t offset) {
    // Checked before prepareDrawing, so a skipped draw runs no uniform callbacks and binds
    // nothing.
    if (!mtlIndexBuffer_) {
        log("CommandBufferMTL: an indexed draw without an index buffer is skipped");
        return;
    }
    if (!prepareDrawing()) return;
    // The offset is in bytes, not indices: to start at the sixth 16-bit index, counting from 0,
    // pass 12.
    mtlRenderEncoder_->drawIndexedPrimitives(toMTLPrimitiveType(primitiveType), count,
                                             toMTLIndexType(indexType), mtlIndexBuffer_, offset);
}

// Drops the state belonging to the pass but leaves the encoder open, so that a following pass with
// an equal descriptor can go on using it. The encoder ends in beginRenderPass or endFrame.
void CommandBufferMTL::endRenderPass() {
    mtlIndexBuffer_.reset();
    safeRelease(programState_);
    programState_ = nullptr;
}

void CommandBufferMTL::endFrame() {
    // Comes before the commit, so that from here on writes to dynamic buffers are kept aside and
    // cannot touch a copy this frame reads.
    BufferMTL::frameEnded();
    if (mtlRenderEncoder_) {
        mtlRenderEncoder_->endEncoding();
        mtlRenderEncoder_.reset();
    }
    if (!mtlCommandBuffer_) return;

    mtl::Ptr<mtl::Texture> presented;
    if (mtl::Drawable* drawable = DeviceMTL::getCurrentDrawable()) {
        // Presentation has to be scheduled before the commit, since a committed command buffer
        // accepts no more work.
        mtlCommandBuffer_->presentDrawable(drawable);
        presented = drawable->texture();
    }
    drawableTexture_ = presented;

    // Each capture reads the drawable of its own frame, whatever frames
    // follow before it completes.
    for (CaptureCallback& callback : pendingCaptures_) {
        mtlCommandBuffer_->addCompletedHandler(
            [presented, callback = std::move(callback)](mtl::CommandBuffer*) {
                capturePresentedFrame(presented, callback);
            });
    }
    pendingCaptures_.clear();

    // Gives back the slot beginFrame waited for. The handler captures the semaphore itself and not
    // this object, because it runs later on another thread.
    mtlCommandBuffer_->addCompletedHandler(
        [semaphore = frameBoundarySemaphore_](mtl::CommandBuffer*) {
            mtl::dispatch_semaphore_signal(semaphore);
        });
    mtlCommandBuffer_->commit();
    // With the command buffer gone, beginRenderPass and captureScreen log and refuse until the
    // next beginFrame.
    mtlCommandBuffer_.reset();

    DeviceMTL::resetCurrentDrawable();
}

void CommandBufferMTL::setLineWidth(float /*lineWidth*/) {}

mtl::ScissorRect CommandBufferMTL::toMTLScissorRect(bool isEnabled, float x, float y, float width,
                                                    float height, uint32_t targetWidth,
                                                    uint32_t targetHeight) {
    mtl::ScissorRect rect;
    if (!isEnabled) {
        rect.width = targetWidth;
        rect.height = targetHeight;
        return rect;
    }
    const float flippedY = (float(targetHeight) - height) - y;
    const auto clampTo = [](float value, uint32_t limit) {
        // Clamping is done on a signed value, since a negative one converted straight to size_t
        // would become huge. Fractions are cut off towards zero.
        const int64_t truncated = int64_t(value);
        return size_t(std::clamp<int64_t>(truncated, 0, int64_t(limit)));
    };
    // Clamps the edges rather than the size, so a rectangle hanging over the border loses just the
    // part outside: x -20 and width 50 give edges 0 and 30, a width of 30. For y, a target 600
    // high with y 20 and height 50 gives flippedY 530 and edges 530 and 580.
    const size_t minX = clampTo(x, targetWidth);
    const size_t minY = clampTo(flippedY, targetHeight);
    const size_t maxX = clampTo(x + width, targetWidth);
    const size_t maxY = clampTo(flippedY + height, targetHeight);
    rect.x = minX;
    rect.y = minY;
    rect.width = maxX > minX ? maxX - minX : 0;
    rect.height = maxY > minY ? maxY - minY : 0;
    if (rect.width == 0 || rect.height == 0) {
        rect.width = 0;
        rect.height = 0;
    }
    return rect;
}

void CommandBufferMTL::setScissorRect(bool isEnabled, float x, float y, float width, float height) {
    if (!mtlRenderEncoder_) return;
    mtlRenderEncoder_->setScissorRect(
        toMTLScissorRect(isEnabled, x, y, width, height, renderTargetWidth_, renderTargetHeight_));
}

// Takes effect at the next draw and lasts across passes and frames until set again. Null, or a
// state object that holds no Metal state, makes prepareDrawing fall back to the encoder's default.
void CommandBufferMTL::setDepthStencilState(DepthStencilState* depthStencilState) {
    mtlDepthStencilState_ =
        depthStencilState
            ? static_cast<DepthStencilStateMTL*>(depthStencilState)->getMTLDepthStencilState()
            : nullptr;
}

void CommandBufferMTL::captureScreen(CaptureCallback callback) {
    if (!callback) return;
    if (!mtlCommandBuffer_) {
        log("CommandBufferMTL: a screen capture outside beginFrame and endFrame is ignored");
        return;
    }
    // The callback waits here until endFrame attaches it to the command buffer, and it runs after
    // the GPU has finished the frame.
    pendingCaptures_.push_back(std::move(callback));
}

}  // namespace engine::backend
