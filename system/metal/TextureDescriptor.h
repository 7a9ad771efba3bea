#pragma once

#include <cstddef>

#include "system/metal/Types.h"

namespace mtl {

struct TextureDescriptor {
    // A full mip chain when `mipmapped`, else one level.
    static TextureDescriptor texture2DDescriptor(PixelFormat format, std::size_t width,
                                                 std::size_t height, bool mipmapped);
    static TextureDescriptor textureCubeDescriptor(PixelFormat format, std::size_t size,
                                                   bool mipmapped);

    TextureType textureType = TextureType::Type2D;
    PixelFormat pixelFormat = PixelFormat::RGBA8Unorm;
    std::size_t width = 1;
    std::size_t height = 1;
    std::size_t mipmapLevelCount = 1;
    TextureUsage usage = TextureUsage::ShaderRead;
    // Metal keeps these two in step; here the texture is private when either says so.
    ResourceOptions resourceOptions = ResourceOptions::StorageModeShared;
    StorageMode storageMode = StorageMode::Shared;
};

}  // namespace mtl
