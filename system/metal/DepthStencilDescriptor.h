/*
 * Plain descriptions of depth and stencil behaviour, whose defaults let every fragment pass and
 * write neither depth nor stencil.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "system/metal/Types.h"

namespace mtl {

struct StencilDescriptor {
    CompareFunction stencilCompareFunction = CompareFunction::Always;
    StencilOperation stencilFailureOperation = StencilOperation::Keep;
    StencilOperation depthFailureOperation = StencilOperation::Keep;
    StencilOperation depthStencilPassOperation = StencilOperation::Keep;
    // All bits take part by default, in comparing and in writing.
    uint32_t readMask = 0xFFFFFFFF;
    uint32_t writeMask = 0xFFFFFFFF;

    // Compares member by member, which also makes the optional faces below comparable.
    bool operator==(const StencilDescriptor&) const = default;
};

struct DepthStencilDescriptor {
    CompareFunction depthCompareFunction = CompareFunction::Always;
    bool depthWriteEnabled = false;
    // An absent face descriptor (Metal's nil) leaves that face's stencil untouched.
    std::optional<StencilDescriptor> frontFaceStencil;
    // Independent of the front face: setting one does not fill in the other.
    std::optional<StencilDescriptor> backFaceStencil;
};

}  // namespace mtl
