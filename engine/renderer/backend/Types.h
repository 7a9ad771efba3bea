#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/renderer/backend/PixelFormat.h"

// The codes and plain records that cross the boundary between the renderer
// and the GPU backend. Every numeric code is fixed: the backend translates
// each one into its API's value, and callers store and compare them.

namespace engine {

// Which buffers a clear touches (bit set).
enum class ClearFlag : uint32_t {
    NONE = 0,
    COLOR = 1,
    DEPTH = 2,
    STENCIL = 4,
    ALL = COLOR | DEPTH | STENCIL,
};

// Which attachments a render target has (bit set).
enum class RenderTargetFlag : uint32_t {
    COLOR = 1,
    DEPTH = 2,
    STENCIL = 4,
    ALL = COLOR | DEPTH | STENCIL,
};

}  // namespace engine

namespace engine::backend {

enum class BufferType : uint32_t {
    VERTEX = 0,
    INDEX = 1,
};

enum class BufferUsage : uint32_t {
    STATIC = 0,
    // Rewritten every frame.
    DYNAMIC = 1,
};

// Any other code draws triangles.
enum class PrimitiveType : uint32_t {
    POINT = 0,
    LINE = 1,
    LINE_STRIP = 2,
    TRIANGLE = 3,
    TRIANGLE_STRIP = 4,
};

enum class IndexFormat : uint32_t {
    U_SHORT = 0,
    U_INT = 1,
};

enum class CullMode : uint32_t {
    NONE = 0,
    BACK = 1,
    FRONT = 2,
};

enum class Winding : uint32_t {
    CLOCK_WISE = 0,
    COUNTER_CLOCK_WISE = 1,
};

enum class CompareFunction : uint32_t {
    NEVER = 0,
    LESS = 1,
    LESS_EQUAL = 2,
    GREATER = 3,
    GREATER_EQUAL = 4,
    EQUAL = 5,
    NOT_EQUAL = 6,
    ALWAYS = 7,
};

enum class StencilOperation : uint32_t {
    KEEP = 0,
    ZERO = 1,
    REPLACE = 2,
    INVERT = 3,
    INCREMENT_WRAP = 4,
    DECREMENT_WRAP = 5,
};

enum class BlendOperation : uint32_t {
    ADD = 0,
    SUBTRACT = 1,
    REVERSE_SUBTRACT = 2,
};

// Codes 10 and 12 are reserved and act as ZERO.
enum class BlendFactor : uint32_t {
    ZERO = 0,
    ONE = 1,
    SRC_COLOR = 2,
    ONE_MINUS_SRC_COLOR = 3,
    SRC_ALPHA = 4,
    ONE_MINUS_SRC_ALPHA = 5,
    DST_COLOR = 6,
    ONE_MINUS_DST_COLOR = 7,
    DST_ALPHA = 8,
    ONE_MINUS_DST_ALPHA = 9,
    SRC_ALPHA_SATURATE = 11,
    BLEND_COLOR = 13,
};

// Bit set of the colour channels a draw writes.
enum class ColorWriteMask : uint32_t {
    NONE = 0,
    RED = 1,
    GREEN = 2,
    BLUE = 4,
    ALPHA = 8,
    ALL = 15,
};
constexpr ColorWriteMask operator|(ColorWriteMask a, ColorWriteMask b) {
    return ColorWriteMask(uint32_t(a) | uint32_t(b));
}

enum class VertexFormat : uint32_t {
    FLOAT4 = 0,
    FLOAT3 = 1,
    FLOAT2 = 2,
    FLOAT = 3,
    INT4 = 4,
    INT3 = 5,
    INT2 = 6,
    INT = 7,
    USHORT4 = 8,
    USHORT2 = 9,
    UBYTE4 = 10,
};

enum class VertexStepMode : uint32_t {
    VERTEX = 0,
    INSTANCE = 1,
};

enum class ShaderStage : uint32_t {
    VERTEX = 0,
    FRAGMENT = 1,
    VERTEX_AND_FRAGMENT = 2,
};

enum class TextureType : uint32_t {
    TEXTURE_2D = 0,
    TEXTURE_CUBE = 1,
};

// Only RENDER_TARGET changes what the backend creates; 1 is reserved.
enum class TextureUsage : uint32_t {
    READ = 0,
    RENDER_TARGET = 2,
};

// 0-2 filter nearest, 3-5 linear; the variants set no mipmap filter.
enum class SamplerFilter : uint32_t {
    NEAREST = 0,
    NEAREST_MIPMAP_NEAREST = 1,
    NEAREST_MIPMAP_LINEAR = 2,
    LINEAR = 3,
    LINEAR_MIPMAP_LINEAR = 4,
    LINEAR_MIPMAP_NEAREST = 5,
    // Keeps the texture's current filter.
    DONT_CARE = 6,
};

enum class SamplerAddressMode : uint32_t {
    REPEAT = 0,
    MIRROR_REPEAT = 1,
    CLAMP_TO_EDGE = 2,
    // Keeps the texture's current mode.
    DONT_CARE = 3,
};

// The ids of the built-in uniforms a program looks up by name for its
// callers. Ids 3 and 4 have no name and never resolve.
enum class Uniform : uint32_t {
    MVP_MATRIX = 0,
    TEXTURE = 1,
    TEXTURE1 = 2,
    TEXT_COLOR = 5,
    EFFECT_TYPE = 6,
    EFFECT_COLOR = 7,
    UNIFORM_MAX = 8,
};

// The ids of the built-in vertex attributes. Ids 3 to 5 have no name and
// never resolve.
enum class Attribute : uint32_t {
    POSITION = 0,
    COLOR = 1,
    TEXCOORD = 2,
    ATTRIBUTE_MAX = 6,
};

// The ids of the programs the program cache builds; every other program has
// the type CUSTOM.
enum class ProgramType : size_t {
    SCALED_COLOR_ROUND_EDGE = 0,
    SCALED_COLOR_POINT_SIZE = 1,
    POSITION_COLOR = 2,
    POSITION_ONLY = 3,
    UNIFORM_COLOR = 4,
    POSITION_TEXTURE = 5,
    POSITION_TEXTURE_COLOR = 6,
    ALPHA_TEST = 7,
    TEXT_NORMAL = 8,
    TEXT_OUTLINE = 9,
    TEXT_DISTANCE_FIELD_GLOW = 10,
    TEXT_DISTANCE_FIELD = 11,
    RADIAL_GRADIENT = 12,
    SEPARATE_ALPHA = 13,
    SEPARATE_ALPHA_GRAY = 14,
    GRAY_SCALE = 15,
    CAMERA_CLEAR = 16,
    TERRAIN_3D = 17,
    LINE_3D = 18,
    SKYBOX_3D = 19,
    SKINNED_TEXTURE_3D = 20,
    SKINNED_LIT_TEXTURE_3D = 21,
    LIT_TEXTURE_3D = 22,
    LIT_COLOR_3D = 23,
    TEXTURE_3D = 24,
    COLOR_3D = 25,
    NORMAL_MAPPED_TEXTURE_3D = 26,
    SKINNED_NORMAL_MAPPED_TEXTURE_3D = 27,
    PARTICLE_TEXTURE_3D = 28,
    PARTICLE_COLOR_3D = 29,
    CUSTOM = 30,
};

// Where a uniform lives: a byte offset into each stage's uniform buffer (-1
// where the stage lacks it) and the stages that have it.
struct UniformLocation {
    int32_t location[2] = {-1, -1};
    ShaderStage shaderStage = ShaderStage::VERTEX;

    bool operator==(const UniformLocation& other) const {
        return location[0] == other.location[0] && location[1] == other.location[1] &&
               shaderStage == other.shaderStage;
    }
    // Hashes a location; the object doubles as the hasher of location maps.
    size_t operator()(const UniformLocation& uniform) const {
        return std::hash<int64_t>()((int64_t(uniform.location[0]) << 32) ^
                                    (uint32_t(uniform.location[1]) * 31u) ^
                                    uint32_t(uniform.shaderStage));
    }
};

struct BlendDescriptor {
    ColorWriteMask writeMask = ColorWriteMask::ALL;
    bool blendEnabled = false;
    BlendOperation rgbBlendOperation = BlendOperation::ADD;
    BlendOperation alphaBlendOperation = BlendOperation::ADD;
    BlendFactor sourceRGBBlendFactor = BlendFactor::ONE;
    BlendFactor destinationRGBBlendFactor = BlendFactor::ZERO;
    BlendFactor sourceAlphaBlendFactor = BlendFactor::ONE;
    BlendFactor destinationAlphaBlendFactor = BlendFactor::ZERO;
};

class ProgramState;

struct PipelineDescriptor {
    ProgramState* programState = nullptr;
    BlendDescriptor blendDescriptor;
};

struct StencilDescriptor {
    StencilOperation stencilFailureOperation = StencilOperation::KEEP;
    StencilOperation depthFailureOperation = StencilOperation::KEEP;
    StencilOperation depthStencilPassOperation = StencilOperation::KEEP;
    CompareFunction stencilCompareFunction = CompareFunction::ALWAYS;
    uint32_t readMask = 0;
    uint32_t writeMask = 0;

    bool operator==(const StencilDescriptor&) const = default;
};

struct DepthStencilDescriptor {
    CompareFunction depthCompareFunction = CompareFunction::LESS;
    bool depthWriteEnabled = false;
    bool depthTestEnabled = false;
    bool stencilTestEnabled = false;
    StencilDescriptor backFaceStencil;
    StencilDescriptor frontFaceStencil;
};

struct SamplerDescriptor {
    SamplerFilter magFilter = SamplerFilter::LINEAR;
    SamplerFilter minFilter = SamplerFilter::LINEAR;
    SamplerAddressMode sAddressMode = SamplerAddressMode::CLAMP_TO_EDGE;
    SamplerAddressMode tAddressMode = SamplerAddressMode::CLAMP_TO_EDGE;
};

struct TextureDescriptor {
    TextureType textureType = TextureType::TEXTURE_2D;
    PixelFormat textureFormat = PixelFormat::RGBA8888;
    TextureUsage textureUsage = TextureUsage::READ;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t depth = 0;
    SamplerDescriptor samplerDescriptor;
};

}  // namespace engine::backend
