/*
 * Collects encoder work, drawables to present and completed handlers, then hands itself to the
 * device core at commit. Encoders write into the command list owned here, and openEncoder_ tracks
 * whether one is still recording. Once committed_ is set, requests for encoders, presents or
 * handlers are reported and refused.
 */
#include "system/metal/CommandBuffer.h"

#include "system/metal/BlitCommandEncoder.h"
#include "system/metal/Commands.h"
#include "system/metal/Device.h"
#include "system/metal/DeviceCore.h"
#include "system/metal/GLFormats.h"
#include "system/metal/Log.h"
#include "system/metal/RenderCommandEncoder.h"

namespace mtl {

CommandBuffer::CommandBuffer(Ptr<Device> device)
    : device_(std::move(device)), commands_(std::make_unique<detail::CommandList>()) {}

// Defined here because the header only forward-declares CommandList, and unique_ptr needs the
// complete type to delete it.
CommandBuffer::~CommandBuffer() = default;

// Reserves nothing: it only reports a call made after commit.
void CommandBuffer::enqueue() {
    if (committed_) device_->core().misuse("enqueue: the command buffer was already committed");
}

void CommandBuffer::commit() {
    auto& core = device_->core();
    if (committed_) {
        core.misuse("commit: the command buffer was already committed");
        return;
    }
    // An open encoder is reported, but the commit still goes ahead.
    if (openEncoder_) core.misuse("commit: an encoder is still open (no endEncoding)");
    // Set before submit, so whatever runs from there already sees the buffer as committed.
    committed_ = true;
    core.submit(Ptr<CommandBuffer>(this));
}

Ptr<RenderCommandEncoder> CommandBuffer::renderCommandEncoderWithDescriptor(
    const RenderPassDescriptor& descriptor) {
    auto& core = device_->core();
    if (committed_) {
        detail::report("renderCommandEncoderWithDescriptor: the command buffer was committed");
        return nullptr;
    }
    if (openEncoder_) core.misuse("renderCommandEncoderWithDescriptor: an encoder is still open");

    detail::RenderPassCommand pass;
    pass.descriptor = descriptor;
    // One row per attachment kind, with the format test it must pass, so that the loop below
    // applies the same checks to all three.
    struct Attachment {
        const char* name;
        Texture* texture;
        bool (*suits)(const detail::GLPixelFormat&);
    };
    const Attachment attachments[] = {
        {"colour", descriptor.colorAttachments[0].texture.get(),
         [](const detail::GLPixelFormat& f) { return f.colorRenderable; }},
        {"depth", descriptor.depthAttachment.texture.get(),
         [](const detail::GLPixelFormat& f) { return f.depth; }},
        {"stencil", descriptor.stencilAttachment.texture.get(),
         [](const detail::GLPixelFormat& f) { return f.stencil; }},
    };
    // The first attachment present, in colour, depth, stencil order, sets the pass size that later
    // ones are compared with.
    Texture* first = nullptr;
    for (const Attachment& a : attachments) {
        if (!a.texture) continue;
        if (!a.suits(*detail::glPixelFormat(a.texture->pixelFormat()))) {
            detail::reportf("render pass: the %s attachment's pixel format %u does not fit it",
                            a.name, unsigned(a.texture->pixelFormat()));
            // A wrong format always invalidates the pass, while missing usage and differing sizes
            // do so only when misuse returns true. The loop carries on, so every problem is
            // reported.
            pass.valid = false;
        }
        if (!a.texture->isRenderTarget() &&
            core.misuse("render pass: the %s attachment lacks TextureUsage::RenderTarget",
                        a.name)) {
            pass.valid = false;
        }
        // With 800x600 colour and 400x300 depth, colour becomes first and depth is reported as
        // differing.
        if (!first) {
            first = a.texture;
        } else if ((a.texture->width() != first->width() ||
                    a.texture->height() != first->height()) &&
                   core.misuse("render pass: attachment sizes differ (%zux%zu and %zux%zu)",
                               first->width(), first->height(), a.texture->width(),
                               a.texture->height())) {
            pass.valid = false;
        }
    }
    if (first) {
        pass.width = first->width();
        pass.height = first->height();
    } else {
        detail::report("render pass: no attachment has a texture; the pass draws nothing");
        // Even an invalid pass is recorded and gets an encoder, so the caller can go on encoding;
        // the pass is skipped when run.
        pass.valid = false;
    }
    commands_->commands.push_back(std::move(pass));
    // Taken after the move into the deque, since the encoder needs the address of the stored pass
    // and not of the local one. Clearing the list would leave this pointer dangling.
    auto* recorded = &std::get<detail::RenderPassCommand>(commands_->commands.back());
    openEncoder_ = true;
    return makePtr<RenderCommandEncoder>(Ptr<CommandBuffer>(this), recorded);
}

Ptr<BlitCommandEncoder> CommandBuffer::blitCommandEncoder() {
    if (committed_) {
        detail::report("blitCommandEncoder: the command buffer was committed");
        return nullptr;
    }
    if (openEncoder_) device_->core().misuse("blitCommandEncoder: an encoder is still open");
    openEncoder_ = true;
    return makePtr<BlitCommandEncoder>(Ptr<CommandBuffer>(this));
}

void CommandBuffer::presentDrawable(const Ptr<Drawable>& drawable) {
    if (!drawable) return;
    if (committed_) {
        detail::report("presentDrawable: the command buffer was committed");
        return;
    }
    commands_->presents.push_back(drawable);
}

void CommandBuffer::addCompletedHandler(CommandBufferHandler handler) {
    if (committed_) {
        detail::report("addCompletedHandler: the command buffer was committed; ignored");
        return;
    }
    completedHandlers_.push_back(std::move(handler));
}

std::vector<CommandBufferHandler> CommandBuffer::takeCompletedHandlers() {
    // Leaves the member empty, so a second call returns no handlers and none is run twice.
    return std::exchange(completedHandlers_, {});
}

}  // namespace mtl
