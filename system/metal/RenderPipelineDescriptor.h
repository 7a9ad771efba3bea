/*
 * Plain values that describe a render pipeline: its two shader functions, vertex layout, blending
 * and attachment formats. Formats start as Invalid, so a caller names the ones it uses.
 */
#pragma once

#include <array>

#include "system/metal/Function.h"
#include "system/metal/Object.h"
#include "system/metal/RenderPassDescriptor.h"
#include "system/metal/Types.h"
#include "system/metal/VertexDescriptor.h"

namespace mtl {

struct RenderPipelineColorAttachmentDescriptor {
    PixelFormat pixelFormat = PixelFormat::Invalid;
    bool blendingEnabled = false;
    ColorWriteMask writeMask = ColorWriteMask::All;
    BlendOperation rgbBlendOperation = BlendOperation::Add;
    BlendOperation alphaBlendOperation = BlendOperation::Add;
    BlendFactor sourceRGBBlendFactor = BlendFactor::One;
    BlendFactor sourceAlphaBlendFactor = BlendFactor::One;
    BlendFactor destinationRGBBlendFactor = BlendFactor::Zero;
    BlendFactor destinationAlphaBlendFactor = BlendFactor::Zero;
};

struct RenderPipelineDescriptor {
    Ptr<Function> vertexFunction;
    Ptr<Function> fragmentFunction;
    VertexDescriptor vertexDescriptor;
    std::array<RenderPipelineColorAttachmentDescriptor, kMaxColorAttachments> colorAttachments;
    PixelFormat depthAttachmentPixelFormat = PixelFormat::Invalid;
    PixelFormat stencilAttachmentPixelFormat = PixelFormat::Invalid;
};

}  // namespace mtl
