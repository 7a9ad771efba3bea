/*
 * Holds the fixed table of known GLSL types and looks entries up by exact, case-sensitive name.
 */
#include "system/glsl/GlslType.h"

#include <array>

namespace xlat {

namespace {

// Columns follow the fields of GlslType. A matrix is laid out as padded columns: mat3 has 3 of 16
// bytes, so its size is 48 and its alignment 16. Samplers take no buffer space; their alignment of
// 1 keeps the division in stride() valid, and the stride is 0.
constexpr std::array kTypes = {
    GlslType{"float", BasicType::Float, 1, 1, 4, 4},
    GlslType{"vec2", BasicType::Float, 2, 1, 8, 8},
    GlslType{"vec3", BasicType::Float, 3, 1, 16, 16},
    GlslType{"vec4", BasicType::Float, 4, 1, 16, 16},
    GlslType{"int", BasicType::Int, 1, 1, 4, 4},
    GlslType{"ivec2", BasicType::Int, 2, 1, 8, 8},
    GlslType{"ivec3", BasicType::Int, 3, 1, 16, 16},
    GlslType{"ivec4", BasicType::Int, 4, 1, 16, 16},
    GlslType{"bool", BasicType::Bool, 1, 1, 1, 1},
    GlslType{"bvec2", BasicType::Bool, 2, 1, 2, 2},
    GlslType{"bvec3", BasicType::Bool, 3, 1, 4, 4},
    GlslType{"bvec4", BasicType::Bool, 4, 1, 4, 4},
    GlslType{"mat2", BasicType::Float, 2, 2, 16, 8},
    GlslType{"mat3", BasicType::Float, 3, 3, 48, 16},
    GlslType{"mat4", BasicType::Float, 4, 4, 64, 16},
    GlslType{"sampler2D", BasicType::Tex2D, 1, 1, 0, 1},
    GlslType{"sampler3D", BasicType::Tex3D, 1, 1, 0, 1},
    GlslType{"samplerCube", BasicType::TexCube, 1, 1, 0, 1},
    GlslType{"sampler2DShadow", BasicType::Tex2DShadow, 1, 1, 0, 1},
    GlslType{"sampler2DArray", BasicType::Tex2DArray, 1, 1, 0, 1},
};

}  // namespace

const GlslType* findGlslType(std::string_view name) {
    for (const GlslType& type : kTypes) {
        // Points into the static table, so it stays valid and is not the caller's to free.
        if (type.name == name) return &type;
    }
    return nullptr;
}

}  // namespace xlat
