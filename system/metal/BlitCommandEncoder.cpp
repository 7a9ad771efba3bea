/*
 * Turns copy and mipmap requests into commands appended to the owning command buffer's list; no GL
 * call is made here. Each recording method first passes the usable check, then validates its
 * arguments, and only then appends. endEncoding closes the encoder and clears the command buffer's
 * open-encoder flag, so the next encoder can be opened without a misuse report.
 */
#include "system/metal/BlitCommandEncoder.h"

#include "system/metal/CommandBuffer.h"
#include "system/metal/Commands.h"
#include "system/metal/Device.h"
#include "system/metal/DeviceCore.h"
#include "system/metal/GLFormats.h"
#include "system/metal/Log.h"
#include "system/metal/Texture.h"

namespace mtl {

BlitCommandEncoder::BlitCommandEncoder(Ptr<CommandBuffer> commandBuffer)
    : commandBuffer_(std::move(commandBuffer)) {}

BlitCommandEncoder::~BlitCommandEncoder() {
    if (!ended_) {
        commandBuffer_->device()->core().misuse("a blit encoder was released without endEncoding");
        // Clears the flag that endEncoding would have cleared; otherwise the command buffer would
        // report an open encoder at its next encoder or at commit.
        commandBuffer_->setOpenEncoder(false);
    }
}

// Tests ended_ before the commit state, so a call that breaks both rules is reported once, as
// coming after endEncoding.
bool BlitCommandEncoder::usable(const char* call) {
    auto& core = commandBuffer_->device()->core();
    if (ended_) {
        core.misuse("%s after endEncoding; ignored", call);
        return false;
    }
    if (commandBuffer_->isCommitted()) {
        core.misuse("%s after the command buffer was committed; ignored", call);
        return false;
    }
    return true;
}

namespace {

bool fits(const Texture& t, std::size_t slice, std::size_t level, Origin origin, Size size) {
    const std::size_t slices = t.textureType() == TextureType::TypeCube ? 6 : 1;
    // A cube texture has slices 0 to 5, any other type only slice 0. Depths 0 and 1 both pass as a
    // flat region.
    if (slice >= slices || level >= t.mipmapLevelCount() || origin.z != 0 || size.depth > 1) {
        return false;
    }
    const std::size_t w = t.levelWidth(level);
    const std::size_t h = t.levelHeight(level);
    // The origin is compared first so that the unsigned subtraction cannot wrap. On a level 64
    // wide, origin 48 leaves 16: width 16 fits, 17 does not.
    return origin.x <= w && origin.y <= h && size.width <= w - origin.x &&
           size.height <= h - origin.y;
}

}  // namespace

void BlitCommandEncoder::copyFromTexture(const Ptr<Texture>& source, std::size_t sourceSlice,
                                         std::size_t sourceLevel, Origin sourceOrigin,
                                         Size sourceSize, const Ptr<Texture>& destination,
                                         std::size_t destinationSlice, std::size_t destinationLevel,
                                         Origin destinationOrigin) {
    if (!usable("copyFromTexture")) return;
    auto& core = commandBuffer_->device()->core();
    if (!source || !destination) {
        detail::report("copyFromTexture: a texture is null; nothing is copied");
        return;
    }
    if (source->pixelFormat() != destination->pixelFormat()) {
        core.misuse("copyFromTexture: pixel formats differ (%u and %u)",
                    unsigned(source->pixelFormat()), unsigned(destination->pixelFormat()));
        return;
    }
    if (!fits(*source, sourceSlice, sourceLevel, sourceOrigin, sourceSize) ||
        !fits(*destination, destinationSlice, destinationLevel, destinationOrigin, sourceSize)) {
        core.misuse("copyFromTexture: the region, slice or level is outside a texture");
        return;
    }
    // The copy is dropped only when misuse returns true; when it returns false, recording goes on.
    if (source->isFramebufferOnly() &&
        core.misuse("copyFromTexture: the source is a framebuffer-only texture")) {
        return;
    }
    // An empty region passes fits, so it is dropped here without a report, after bad arguments
    // have had theirs.
    if (sourceSize.width == 0 || sourceSize.height == 0) return;
    commandBuffer_->commands().commands.push_back(
        detail::CopyCommand{source, sourceSlice, sourceLevel, sourceOrigin, sourceSize, destination,
                            destinationSlice, destinationLevel, destinationOrigin});
}

void BlitCommandEncoder::generateMipmapsForTexture(const Ptr<Texture>& texture) {
    if (!usable("generateMipmapsForTexture")) return;
    if (!texture) return;
    const auto* format = detail::glPixelFormat(texture->pixelFormat());
    if (format->depth) {
        commandBuffer_->device()->core().misuse(
            "generateMipmapsForTexture: depth textures have no mipmaps");
        return;
    }
    // With a single level there is nothing below the base to generate, so no command is recorded.
    if (texture->mipmapLevelCount() < 2) return;
    commandBuffer_->commands().commands.push_back(detail::MipmapCommand{texture});
}

void BlitCommandEncoder::endEncoding() {
    if (ended_) {
        commandBuffer_->device()->core().misuse("endEncoding called twice");
        return;
    }
    // From here usable refuses further recording, and the destructor has nothing to report.
    ended_ = true;
    commandBuffer_->setOpenEncoder(false);
}

}  // namespace mtl
