#pragma once

#include <cstdint>
#include <string_view>

#include "system/glsl/Translation.h"

namespace xlat {

// What the translator knows about one GLSL ES 1.0 type: how it is reported
// and how it lies in a stage's uniform buffer. The buffer layout is
// Metal-like: sizes and alignments are those of Metal's float/int/bool
// vector and matrix types, so three-component vectors take 16 bytes and a
// bool one byte.
struct GlslType {
    std::string_view name;
    BasicType basic;
    int vectorSize;  // rows, for a matrix
    int matrixSize;  // columns; 1 for a vector or scalar
    uint32_t size;   // bytes of one element
    uint32_t align;

    bool isSampler() const { return basic >= BasicType::Tex2D; }
    // Distance between two elements of an array of this type.
    uint32_t stride() const { return (size + align - 1) / align * align; }
    // Bytes of one component: 4, or 1 for a bool.
    uint32_t componentSize() const { return basic == BasicType::Bool ? 1 : 4; }
};

// The type named `name` ("vec4", "sampler2D", ...), or null for anything else
// (structures, desktop-only types).
const GlslType* findGlslType(std::string_view name);

}  // namespace xlat
