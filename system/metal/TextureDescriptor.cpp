/*
 * Fills in descriptors for 2D and cube textures, including the number of mipmap levels; the cube
 * version starts from a square 2D one.
 */
#include "system/metal/TextureDescriptor.h"

#include <algorithm>

namespace mtl {

namespace {

// Counts halvings of the longer edge down to 1: 300 x 200 goes 300, 150, 75, 37, 18, 9, 4, 2, 1,
// so 9 levels.
std::size_t fullChain(std::size_t width, std::size_t height) {
    std::size_t levels = 1;
    for (std::size_t edge = std::max(width, height); edge > 1; edge /= 2) ++levels;
    return levels;
}

}  // namespace

TextureDescriptor TextureDescriptor::texture2DDescriptor(PixelFormat format, std::size_t width,
                                                         std::size_t height, bool mipmapped) {
    TextureDescriptor d;
    d.pixelFormat = format;
    d.width = width;
    d.height = height;
    d.mipmapLevelCount = mipmapped ? fullChain(width, height) : 1;
    return d;
}

TextureDescriptor TextureDescriptor::textureCubeDescriptor(PixelFormat format, std::size_t size,
                                                           bool mipmapped) {
    TextureDescriptor d = texture2DDescriptor(format, size, size, mipmapped);
    d.textureType = TextureType::TypeCube;
    return d;
}

}  // namespace mtl
