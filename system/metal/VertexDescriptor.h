#pragma once

#include <array>
#include <cstddef>

#include "system/metal/Types.h"

namespace mtl {

struct VertexAttributeDescriptor {
    VertexFormat format = VertexFormat::Invalid;  // Invalid: the attribute is unused
    std::size_t offset = 0;
    std::size_t bufferIndex = 0;
};

struct VertexBufferLayoutDescriptor {
    std::size_t stride = 0;
    VertexStepFunction stepFunction = VertexStepFunction::PerVertex;
    std::size_t stepRate = 1;
};

inline constexpr std::size_t kMaxVertexAttributes = 31;
inline constexpr std::size_t kMaxBufferArguments = 31;

// attributes[i] feeds the vertex input at location i; layouts[b] describes the
// vertex buffer bound at index b.
struct VertexDescriptor {
    static VertexDescriptor vertexDescriptor() { return {}; }

    std::array<VertexAttributeDescriptor, kMaxVertexAttributes> attributes;
    std::array<VertexBufferLayoutDescriptor, kMaxBufferArguments> layouts;
};

}  // namespace mtl
