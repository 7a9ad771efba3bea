#pragma once

#include "engine/base/Color.h"
#include "engine/base/Vec3.h"

namespace engine {

// One vertex of textured geometry as it is uploaded to vertex buffers
// (24 bytes): position, colour (read by shaders as normalised values) and
// texture coordinate.
struct TexturedVertex {
    Vec3 vertices;
    Color4B colors;
    float u = 0.0f;
    float v = 0.0f;
};

// Four vertices: top-left, bottom-left, top-right, bottom-right. Its two
// triangles are vertices (0, 1, 2) and (3, 2, 1).
struct TexturedQuad {
    TexturedVertex tl;
    TexturedVertex bl;
    TexturedVertex tr;
    TexturedVertex br;
};

static_assert(sizeof(TexturedVertex) == 24, "the vertex-buffer format has 24-byte vertices");
static_assert(sizeof(TexturedQuad) == 96, "a quad is four vertices");

}  // namespace engine
