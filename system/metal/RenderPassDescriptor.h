/*
 * Plain values that describe a render pass: the textures it draws into and how each is loaded,
 * stored and cleared. The colour, depth and stencil attachments share one base and add only their
 * own clear value.
 */
#pragma once

#include <array>
#include <cstdint>

#include "system/metal/Object.h"
#include "system/metal/Texture.h"
#include "system/metal/Types.h"

namespace mtl {

struct RenderPassAttachmentDescriptor {
    Ptr<Texture> texture;
    LoadAction loadAction = LoadAction::DontCare;     // DontCare keeps the contents, as Load
    StoreAction storeAction = StoreAction::DontCare;  // contents are always kept
};

struct RenderPassColorAttachmentDescriptor : RenderPassAttachmentDescriptor {
    ClearColor clearColor;
};

struct RenderPassDepthAttachmentDescriptor : RenderPassAttachmentDescriptor {
    double clearDepth = 1.0;
};

struct RenderPassStencilAttachmentDescriptor : RenderPassAttachmentDescriptor {
    uint32_t clearStencil = 0;
};

// Also sizes the colour array of RenderPipelineDescriptor, so a pass and a pipeline have the same
// number of colour slots.
inline constexpr std::size_t kMaxColorAttachments = 1;

struct RenderPassDescriptor {
    static RenderPassDescriptor renderPassDescriptor() { return {}; }

    std::array<RenderPassColorAttachmentDescriptor, kMaxColorAttachments> colorAttachments;
    RenderPassDepthAttachmentDescriptor depthAttachment;
    RenderPassStencilAttachmentDescriptor stencilAttachment;
};

}  // namespace mtl
