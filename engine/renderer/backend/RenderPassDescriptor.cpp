/*
 * Compares two render pass descriptions field by field, so a caller can tell whether they name the
 * same attachments, tests and clears.
 */
#include "engine/renderer/backend/RenderPassDescriptor.h"

namespace engine::backend {

bool RenderPassDescriptor::operator==(const RenderPassDescriptor& other) const {
    // Clear values count even when their needClear flag is off, so two passes that clear nothing
    // but hold different clear colours are unequal. A NaN clear value makes a descriptor unequal
    // even to itself.
    return clearDepthValue == other.clearDepthValue &&
           clearStencilValue == other.clearStencilValue &&
           clearColorValue.r == other.clearColorValue.r &&
           clearColorValue.g == other.clearColorValue.g &&
           clearColorValue.b == other.clearColorValue.b &&
           clearColorValue.a == other.clearColorValue.a &&
           needColorAttachment == other.needColorAttachment &&
           depthTestEnabled == other.depthTestEnabled &&
           stencilTestEnabled == other.stencilTestEnabled &&
           needClearColor == other.needClearColor && needClearDepth == other.needClearDepth &&
           needClearStencil == other.needClearStencil &&
           depthAttachmentTexture == other.depthAttachmentTexture &&
           stencilAttachmentTexture == other.stencilAttachmentTexture &&
           colorAttachmentTexture == other.colorAttachmentTexture;
}

}  // namespace engine::backend
