/*
 * Backs a 2D or cube texture with a GL object that is made on first use, its levels allocated one
 * by one as they are touched. Uploads go through replaceRegion, which validates, writes to GL and
 * then refreshes the CPU copy of level 0 if there is one. getBytes prefers that copy, which a
 * mutex guards so that other threads can read it, and otherwise reads the level back on the GL
 * thread. The internal GL methods do no range checks of their own and rely on their callers.
 */
#include "system/metal/Texture.h"

#include <algorithm>
#include <cstring>

#include "system/metal/Device.h"
#include "system/metal/DeviceCore.h"
#include "system/metal/GLFormats.h"
#include "system/metal/Log.h"

namespace mtl {

using detail::GLObjectKind;

Texture::Texture(Ptr<Device> device, const TextureDescriptor& descriptor, bool framebufferOnly)
    : device_(std::move(device)), descriptor_(descriptor), framebufferOnly_(framebufferOnly) {}

Texture::~Texture() {
    // Runs before device_ is released, so the core is still reachable. The name is 0 if the GL
    // object was never made.
    device_->core().deleteLater(GLObjectKind::Texture, glName_);
}

// Private wins if either setting asks for it: a Shared storageMode with the StorageModePrivate
// option still gives Private.
StorageMode Texture::storageMode() const {
    const bool privateOption = (uint32_t(descriptor_.resourceOptions) &
                                uint32_t(ResourceOptions::StorageModePrivate)) != 0;
    return privateOption || descriptor_.storageMode == StorageMode::Private ? StorageMode::Private
                                                                            : StorageMode::Shared;
}

// Gives 0 for a format that has no GL counterpart.
std::size_t Texture::bytesPerPixel() const {
    const auto* format = detail::glPixelFormat(descriptor_.pixelFormat);
    return format ? format->bytesPerPixel : 0;
}

// Halves and rounds down, but never below 1: a width of 300 gives 37 at level 3 and 1 at level 9.
std::size_t Texture::levelWidth(std::size_t level) const {
    return std::max<std::size_t>(1, descriptor_.width >> level);
}

std::size_t Texture::levelHeight(std::size_t level) const {
    return std::max<std::size_t>(1, descriptor_.height >> level);
}

bool Texture::keepsCpuCopy() const {
    return descriptor_.textureType == TextureType::Type2D && !isPrivate() && !isRenderTarget() &&
           !framebufferOnly_;
}

uint32_t Texture::glTarget() const {
    return descriptor_.textureType == TextureType::TypeCube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
}

// The six face enums are consecutive, so the slice is simply added: slice 3 is the -Y face. A 2D
// texture ignores the slice.
uint32_t Texture::glFaceTarget(std::size_t slice) const {
    return descriptor_.textureType == TextureType::TypeCube
               ? GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + slice)
               : GLenum(GL_TEXTURE_2D);
}

uint32_t Texture::glTexture() {
    // Also ends the recursion: allocateLevel(0) below calls glTexture() again, and by then the
    // name is set.
    if (glName_) return glName_;
    const GLenum target = glTarget();
    glGenTextures(1, &glName_);
    glBindTexture(target, glName_);
    glTexParameteri(target, GL_TEXTURE_BASE_LEVEL, 0);
    // Only the levels the texture has: with its whole chain declared, the
    // driver stores every level from the first upload on, a third more
    // memory for levels that mostly never come (allocateLevel and
    // markAllLevelsAllocated raise it).
    glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, 0);
    // Sampled without a sampler object, a texture reads like Metal's default
    // sampler; its levels other than 0 are never needed to sample it.
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (detail::glPixelFormat(descriptor_.pixelFormat)->alphaOnly) {
        // An alpha-only format keeps its value in the red channel, so sampling must return (0, 0,
        // 0, red).
        const GLint swizzle[4] = {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED};
        glTexParameteriv(target, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    }
    allocateLevel(0);
    return glName_;
}

void Texture::allocateLevel(std::size_t level) {
    // One bit per level: level 0 is 1, level 3 is 8.
    const uint64_t bit = uint64_t(1) << level;
    if (allocatedLevels_ & bit) return;
    // Set before glTexture() is called. If the GL object does not exist yet, glTexture() calls
    // back with level 0, and the bit keeps that level from being allocated twice.
    allocatedLevels_ |= bit;
    const auto* format = detail::glPixelFormat(descriptor_.pixelFormat);
    glBindTexture(glTarget(), glTexture());
    // A cube level needs all six faces defined at the same size, or GL treats the texture as
    // incomplete.
    const std::size_t faces = descriptor_.textureType == TextureType::TypeCube ? 6 : 1;
    for (std::size_t face = 0; face < faces; ++face) {
        glTexImage2D(glFaceTarget(face), GLint(level), GLint(format->internalFormat),
                     GLsizei(levelWidth(level)), GLsizei(levelHeight(level)), 0, format->format,
                     format->type, nullptr);
    }
    raiseMaxLevel(level);
}

// Only ever moves the limit up, so allocating a lower level later does not hide a higher one.
void Texture::raiseMaxLevel(std::size_t level) {
    if (level <= maxLevel_) return;
    maxLevel_ = level;
    glTexParameteri(glTarget(), GL_TEXTURE_MAX_LEVEL, GLint(level));
}

void Texture::markAllLevelsAllocated() {
    // Four levels give (1 << 4) - 1 = 15, bits 0 to 3. This only records the levels, so that
    // allocateLevel will not redefine them; the GL limit is raised by openAllLevels.
    allocatedLevels_ = (uint64_t(1) << descriptor_.mipmapLevelCount) - 1;
}

void Texture::openAllLevels() {
    glBindTexture(glTarget(), glTexture());
    raiseMaxLevel(descriptor_.mipmapLevelCount - 1);
}

std::vector<uint8_t> Texture::readLevel(std::size_t level, std::size_t slice) {
    const auto* format = detail::glPixelFormat(descriptor_.pixelFormat);
    // There is no room for padding between rows, so GL's pack alignment must add none.
    std::vector<uint8_t> pixels(levelWidth(level) * levelHeight(level) * format->bytesPerPixel);
    // A level that was never touched has no storage to read, so it is allocated first; its pixels
    // are then undefined.
    allocateLevel(level);
    glBindTexture(glTarget(), glTexture());
    glGetTexImage(glFaceTarget(slice), GLint(level), format->format, format->type, pixels.data());
    return pixels;
}

void Texture::writePixels(std::size_t level, std::size_t slice, std::size_t x, std::size_t y,
                          std::size_t width, std::size_t height, const void* bytes,
                          std::size_t bytesPerRow) {
    const auto* format = detail::glPixelFormat(descriptor_.pixelFormat);
    allocateLevel(level);
    glBindTexture(glTarget(), glTexture());
    const std::size_t bpp = format->bytesPerPixel;
    std::vector<uint8_t> packed;
    // GL takes the row length in pixels, so it can only express strides of whole pixels: 1040
    // bytes at 4 per pixel is 260. A stride of 1030 is repacked into tight rows instead.
    if (bytesPerRow % bpp == 0) {
        glPixelStorei(GL_UNPACK_ROW_LENGTH, GLint(bytesPerRow / bpp));
    } else {
        packed.resize(width * height * bpp);
        for (std::size_t row = 0; row < height; ++row) {
            std::memcpy(packed.data() + row * width * bpp,
                        static_cast<const uint8_t*>(bytes) + row * bytesPerRow, width * bpp);
        }
        bytes = packed.data();
    }
    glTexSubImage2D(glFaceTarget(slice), GLint(level), GLint(x), GLint(y), GLsizei(width),
                    GLsizei(height), format->format, format->type, bytes);
    // The row length is context state and would skew later uploads if it stayed set.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

void Texture::updateCpuCopy(std::size_t x, std::size_t y, std::size_t width, std::size_t height,
                            const void* bytes, std::size_t bytesPerRow, bool create) {
    const std::size_t bpp = bytesPerPixel();
    const std::size_t rowBytes = descriptor_.width * bpp;
    std::lock_guard lock(cpuCopyMutex_);
    if (cpuCopy_.empty()) {
        // A plain upload refreshes an existing copy but does not start one.
        if (!create) return;
        const bool whole =
            x == 0 && y == 0 && width == descriptor_.width && height == descriptor_.height;
        // A region that covers the whole level overwrites every byte, so the read-back is skipped.
        // A partial one needs the current GL pixels around it, and so the GL thread.
        cpuCopy_ = whole ? std::vector<uint8_t>(rowBytes * descriptor_.height) : readLevel(0, 0);
    }
    for (std::size_t row = 0; row < height; ++row) {
        // At 100 pixels wide and 4 bytes each, x = 10 and y = 2 start at 2 * 400 + 40 = 840.
        std::memcpy(cpuCopy_.data() + (y + row) * rowBytes + x * bpp,
                    static_cast<const uint8_t*>(bytes) + row * bytesPerRow, width * bpp);
    }
}

namespace {

// The origin is tested first so that the subtractions cannot wrap, and origin + size is never
// formed, as it could overflow. In a width of 64, origin 60 with size 8 fails because 8 > 4.
bool regionFits(const Region& region, std::size_t width, std::size_t height) {
    return region.size.depth <= 1 && region.origin.z == 0 && region.origin.x <= width &&
           region.origin.y <= height && region.size.width <= width - region.origin.x &&
           region.size.height <= height - region.origin.y;
}

}  // namespace

void Texture::replaceRegion(const Region& region, std::size_t mipmapLevel, const void* bytes,
                            std::size_t bytesPerRow) {
    replaceRegion(region, mipmapLevel, 0, bytes, bytesPerRow, 0);
}

void Texture::replaceRegion(const Region& region, std::size_t mipmapLevel, std::size_t slice,
                            const void* bytes, std::size_t bytesPerRow, std::size_t) {
    auto& core = device_->core();
    if (!core.requireGLThread("replaceRegion")) return;
    const std::size_t slices = descriptor_.textureType == TextureType::TypeCube ? 6 : 1;
    // The level is tested before levelWidth and levelHeight use it as a shift count.
    if (!bytes || mipmapLevel >= descriptor_.mipmapLevelCount || slice >= slices ||
        !regionFits(region, levelWidth(mipmapLevel), levelHeight(mipmapLevel)) ||
        bytesPerRow < region.size.width * bytesPerPixel()) {
        core.misuse("replaceRegion: the region, level, slice or row size is out of range");
        return;
    }
    if (isPrivate()) {
        core.misuse("replaceRegion: the texture's storage is private");
        return;
    }
    // An empty region is valid but writes nothing; it returns only after the checks above, so a
    // bad origin is still reported.
    if (region.size.width == 0 || region.size.height == 0) return;
    writePixels(mipmapLevel, slice, region.origin.x, region.origin.y, region.size.width,
                region.size.height, bytes, bytesPerRow);
    // The copy holds only level 0 of slice 0. Without this step getBytes would return the old
    // pixels.
    if (mipmapLevel == 0 && slice == 0) {
        updateCpuCopy(region.origin.x, region.origin.y, region.size.width, region.size.height,
                      bytes, bytesPerRow, false);
    }
}

void Texture::getBytes(void* bytes, std::size_t bytesPerRow, const Region& region,
                       std::size_t mipmapLevel) {
    auto& core = device_->core();
    const std::size_t bpp = bytesPerPixel();
    if (!bytes || mipmapLevel >= descriptor_.mipmapLevelCount ||
        !regionFits(region, levelWidth(mipmapLevel), levelHeight(mipmapLevel)) ||
        bytesPerRow < region.size.width * bpp) {
        core.misuse("getBytes: the region, level or row size is out of range");
        return;
    }
    if (isPrivate() || framebufferOnly_) {
        // The result of misuse() decides: true stops the call, false lets the read go on.
        if (core.misuse("getBytes: the texture is %s",
                        isPrivate() ? "private" : "framebuffer-only")) {
            return;
        }
    }
    auto copyRows = [&](const uint8_t* source, std::size_t sourceRowBytes) {
        for (std::size_t row = 0; row < region.size.height; ++row) {
            std::memcpy(static_cast<uint8_t*>(bytes) + row * bytesPerRow,
                        source + (region.origin.y + row) * sourceRowBytes + region.origin.x * bpp,
                        region.size.width * bpp);
        }
    };
    // Tried before the thread check, which is what lets other threads read. The lock is held while
    // the rows are copied, so an update cannot mix into them.
    if (mipmapLevel == 0) {
        std::lock_guard lock(cpuCopyMutex_);
        if (!cpuCopy_.empty()) {
            copyRows(cpuCopy_.data(), descriptor_.width * bpp);
            return;
        }
    }
    if (!core.isGLThread()) {
        detail::report(
            "getBytes off the GL thread needs a shared, non-render-target texture filled by a "
            "blit copy; the call is ignored");
        return;
    }
    // Reads the whole level even for a small region, and slice 0 only, which on a cube is the +X
    // face.
    const std::vector<uint8_t> level = readLevel(mipmapLevel, 0);
    copyRows(level.data(), levelWidth(mipmapLevel) * bpp);
}

}  // namespace mtl
