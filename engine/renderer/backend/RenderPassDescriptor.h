#pragma once

#include "engine/base/Color.h"

namespace engine::backend {

class TextureBackend;

// What a render pass draws into and what it clears first. A null attachment
// texture selects the backend's default: the drawable's texture for colour,
// the backend's own depth-stencil texture for depth and stencil.
struct RenderPassDescriptor {
    float clearDepthValue = 0.0f;
    float clearStencilValue = 0.0f;
    Color4F clearColorValue;
    bool needColorAttachment = true;
    bool depthTestEnabled = false;
    bool stencilTestEnabled = false;
    bool needClearColor = false;
    bool needClearDepth = false;
    bool needClearStencil = false;
    TextureBackend* depthAttachmentTexture = nullptr;
    TextureBackend* stencilAttachmentTexture = nullptr;
    TextureBackend* colorAttachmentTexture = nullptr;

    // Every field equal: floats as floats, textures by pointer.
    bool operator==(const RenderPassDescriptor& other) const;
    bool operator!=(const RenderPassDescriptor& other) const { return !(*this == other); }
};

}  // namespace engine::backend
