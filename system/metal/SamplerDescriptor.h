/*
 * Plain sampler settings; the defaults give nearest filtering, no mipmaps and clamping at the
 * edges in s and t.
 */
#pragma once

#include "system/metal/Types.h"

namespace mtl {

struct SamplerDescriptor {
    SamplerMinMagFilter minFilter = SamplerMinMagFilter::Nearest;
    SamplerMinMagFilter magFilter = SamplerMinMagFilter::Nearest;
    SamplerMipFilter mipFilter = SamplerMipFilter::NotMipmapped;
    SamplerAddressMode sAddressMode = SamplerAddressMode::ClampToEdge;
    SamplerAddressMode tAddressMode = SamplerAddressMode::ClampToEdge;
};

}  // namespace mtl
