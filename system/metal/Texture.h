#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "system/metal/Object.h"
#include "system/metal/TextureDescriptor.h"
#include "system/metal/Types.h"

namespace mtl {

class Device;

// A 2D or cube texture. Rows are stored top first: row 0 of an upload, of a
// read-back and of a render target is the top row, as in Metal.
class Texture : public Object {
public:
    // Made by Device::newTextureWithDescriptor and by the layer's drawables.
    Texture(Ptr<Device> device, const TextureDescriptor& descriptor, bool framebufferOnly);
    ~Texture() override;

    TextureType textureType() const { return descriptor_.textureType; }
    PixelFormat pixelFormat() const { return descriptor_.pixelFormat; }
    std::size_t width() const { return descriptor_.width; }
    std::size_t height() const { return descriptor_.height; }
    std::size_t mipmapLevelCount() const { return descriptor_.mipmapLevelCount; }
    TextureUsage usage() const { return descriptor_.usage; }
    StorageMode storageMode() const;
    bool isFramebufferOnly() const { return framebufferOnly_; }
    // Internal: the layer marks each drawable as it hands it out.
    void setFramebufferOnly(bool framebufferOnly) { framebufferOnly_ = framebufferOnly; }
    // Internal: a headless layer's drawable is never shown, and while its
    // layer hands out framebuffer-only drawables nothing reads it back
    // either, so passes into it are not drawn. The flag is the layer's own,
    // read when the pass runs: a capture asked for during a frame makes
    // that frame's drawable readable.
    void setUnseenWhile(std::shared_ptr<const std::atomic<bool>> flag) {
        unseenWhile_ = std::move(flag);
    }
    bool isUnseen() const { return unseenWhile_ && unseenWhile_->load(); }
    Device* device() const { return device_.get(); }

    // GL thread. Writes pixels at once; rows `bytesPerRow` apart in `bytes`.
    void replaceRegion(const Region& region, std::size_t mipmapLevel, const void* bytes,
                       std::size_t bytesPerRow);
    // Cube faces: slice 0-5 is +X, -X, +Y, -Y, +Z, -Z.
    void replaceRegion(const Region& region, std::size_t mipmapLevel, std::size_t slice,
                       const void* bytes, std::size_t bytesPerRow, std::size_t bytesPerImage);

    // Reads pixels into `bytes`, rows `bytesPerRow` apart. From any thread when
    // the texture holds a CPU copy (a shared, non-render-target 2D texture that
    // was the destination of a blit copy, level 0); otherwise GL thread only.
    void getBytes(void* bytes, std::size_t bytesPerRow, const Region& region,
                  std::size_t mipmapLevel);

    // ---- Internal, GL thread ----
    uint32_t glTexture();  // creates the GL object on first use
    uint32_t glTarget() const;
    uint32_t glFaceTarget(std::size_t slice) const;
    void allocateLevel(std::size_t level);
    void markAllLevelsAllocated();
    // Declares every level of the chain to GL (before they are generated);
    // until then GL knows only the levels allocated so far.
    void openAllLevels();
    // Whole level (one face) as tightly packed rows.
    std::vector<uint8_t> readLevel(std::size_t level, std::size_t slice);
    void writePixels(std::size_t level, std::size_t slice, std::size_t x, std::size_t y,
                     std::size_t width, std::size_t height, const void* bytes,
                     std::size_t bytesPerRow);
    bool keepsCpuCopy() const;
    bool isPrivate() const { return storageMode() == StorageMode::Private; }
    bool isRenderTarget() const { return hasUsage(usage(), TextureUsage::RenderTarget); }
    std::size_t bytesPerPixel() const;
    // Size of `level` along each axis.
    std::size_t levelWidth(std::size_t level) const;
    std::size_t levelHeight(std::size_t level) const;
    // Writes a region of level 0 into the CPU copy, creating the copy from the
    // GL contents first when `create` is set and there is none yet.
    void updateCpuCopy(std::size_t x, std::size_t y, std::size_t width, std::size_t height,
                       const void* bytes, std::size_t bytesPerRow, bool create);

private:
    // With the texture bound: GL_TEXTURE_MAX_LEVEL up to `level`.
    void raiseMaxLevel(std::size_t level);

    Ptr<Device> device_;
    TextureDescriptor descriptor_;
    std::atomic<bool> framebufferOnly_;
    std::shared_ptr<const std::atomic<bool>> unseenWhile_;
    uint32_t glName_ = 0;
    uint64_t allocatedLevels_ = 0;
    // GL_TEXTURE_MAX_LEVEL as set: the highest level allocated.
    std::size_t maxLevel_ = 0;
    mutable std::mutex cpuCopyMutex_;
    std::vector<uint8_t> cpuCopy_;  // level 0, empty until a blit copy lands here
};

}  // namespace mtl
