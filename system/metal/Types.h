/*
 * Constants and plain value structs that describe textures, vertex layouts, samplers and draw
 * state, with no stored state and only small constexpr or inline helpers. The texture and vertex
 * descriptors take their field types from here. The enums are scoped with a fixed underlying type,
 * so they do not turn into integers by themselves: combining or testing flags goes through the
 * helpers given for TextureUsage, or through explicit casts for the other bit sets.
 */
#pragma once

#include <cstddef>
#include <cstdint>

// Enumerations and small value types of the Metal-like API. Names follow
// Metal's (MTLPixelFormatBGRA8Unorm -> mtl::PixelFormat::BGRA8Unorm); the
// numbers are Metal's too, so values logged or hashed by callers look familiar.

namespace mtl {

// Feature-set codes: these numbers are part of the interface.
enum class FeatureSet : int {
    // The codes do not sort by family: GPUFamily3_v1 is 4 but GPUFamily1_v3 is 5, so a larger code
    // does not mean a newer GPU family.
    iOS_GPUFamily1_v1 = 0,
    iOS_GPUFamily2_v1 = 1,
    iOS_GPUFamily1_v2 = 2,
    iOS_GPUFamily2_v2 = 3,
    iOS_GPUFamily3_v1 = 4,
    iOS_GPUFamily1_v3 = 5,
    iOS_GPUFamily2_v3 = 6,
    iOS_GPUFamily3_v2 = 7,
    iOS_GPUFamily1_v4 = 8,
    iOS_GPUFamily2_v4 = 9,
    iOS_GPUFamily3_v3 = 10,
    iOS_GPUFamily4_v1 = 11,
    iOS_GPUFamily1_v5 = 12,
    iOS_GPUFamily2_v5 = 13,
    iOS_GPUFamily3_v4 = 14,
    iOS_GPUFamily4_v2 = 15,
    // The macOS codes start at 10000, well clear of the iOS range that ends at 15.
    macOS_GPUFamily1_v1 = 10000,
    macOS_GPUFamily1_v2 = 10001,
    macOS_ReadWriteTextureTier2 = 10002,
    macOS_GPUFamily1_v3 = 10003,
    macOS_GPUFamily1_v4 = 10004,
    macOS_GPUFamily2_v1 = 10005,
};

// The values have wide gaps, so a lookup by format needs a switch or a map rather than an array
// index.
enum class PixelFormat : uint32_t {
    Invalid = 0,
    A8Unorm = 1,
    R8Unorm = 10,
    B5G6R5Unorm = 40,
    A1BGR5Unorm = 41,
    ABGR4Unorm = 42,
    BGR5A1Unorm = 43,
    RGBA8Unorm = 70,
    BGRA8Unorm = 80,
    // The PVRTC and ETC2 formats are stored in blocks, so a row's size cannot be had from width
    // times bytes per pixel.
    PVRTC_RGB_2BPP = 160,
    PVRTC_RGB_4BPP = 162,
    PVRTC_RGBA_2BPP = 164,
    PVRTC_RGBA_4BPP = 166,
    ETC2_RGB8 = 180,
    Depth32Float = 252,
    Depth32Float_Stencil8 = 260,
};

enum class TextureType : uint32_t {
    Type2D = 2,
    TypeCube = 5,
};

// Bit set.
enum class TextureUsage : uint32_t {
    Unknown = 0,
    ShaderRead = 1,
    ShaderWrite = 2,
    RenderTarget = 4,
};
constexpr TextureUsage operator|(TextureUsage a, TextureUsage b) {
    // The result may have no enumerator of its own: ShaderRead | RenderTarget is 1 | 4 = 5, which
    // is still a valid value because the underlying type is fixed.
    return TextureUsage(uint32_t(a) | uint32_t(b));
}
constexpr bool hasUsage(TextureUsage set, TextureUsage bit) {
    // One shared bit is enough: a set of 1 tested against 5 gives true. Testing for Unknown, which
    // is 0, gives false for every set.
    return (uint32_t(set) & uint32_t(bit)) != 0;
}

enum class StorageMode : uint32_t {
    Shared = 0,
    Private = 2,
};

// Bit set; the storage mode sits in bits 4-7 as in Metal.
enum class ResourceOptions : uint32_t {
    StorageModeShared = 0,
    StorageModeManaged = 1u << 4,
    // This is StorageMode::Private moved up four bits: 2 << 4 = 32, and 32 >> 4 = 2 again.
    StorageModePrivate = 2u << 4,
};

enum class LoadAction : uint32_t {
    DontCare = 0,
    Load = 1,
    Clear = 2,
};

enum class StoreAction : uint32_t {
    DontCare = 0,
    Store = 1,
};

enum class PrimitiveType : uint32_t {
    Point = 0,
    Line = 1,
    LineStrip = 2,
    Triangle = 3,
    TriangleStrip = 4,
};

enum class IndexType : uint32_t {
    UInt16 = 0,
    UInt32 = 1,
};

enum class CullMode : uint32_t {
    None = 0,
    Front = 1,
    Back = 2,
};

enum class Winding : uint32_t {
    Clockwise = 0,
    CounterClockwise = 1,
};

enum class CompareFunction : uint32_t {
    Never = 0,
    Less = 1,
    Equal = 2,
    LessEqual = 3,
    Greater = 4,
    NotEqual = 5,
    GreaterEqual = 6,
    Always = 7,
};

enum class StencilOperation : uint32_t {
    Keep = 0,
    Zero = 1,
    Replace = 2,
    // The clamp forms stop at the limit and the wrap forms go round: with 8 stencil bits, 255
    // becomes 255 here and 0 with IncrementWrap.
    IncrementClamp = 3,
    DecrementClamp = 4,
    Invert = 5,
    IncrementWrap = 6,
    DecrementWrap = 7,
};

enum class BlendFactor : uint32_t {
    Zero = 0,
    One = 1,
    SourceColor = 2,
    OneMinusSourceColor = 3,
    SourceAlpha = 4,
    OneMinusSourceAlpha = 5,
    DestinationColor = 6,
    OneMinusDestinationColor = 7,
    DestinationAlpha = 8,
    OneMinusDestinationAlpha = 9,
    SourceAlphaSaturated = 10,
    BlendColor = 11,
};

enum class BlendOperation : uint32_t {
    Add = 0,
    // Source minus destination; ReverseSubtract swaps them. With both factors One, source 0.25 and
    // destination 0.75 give -0.5 here and 0.5 there.
    Subtract = 1,
    ReverseSubtract = 2,
};

// Bit set: Red 8, Green 4, Blue 2, Alpha 1.
enum class ColorWriteMask : uint32_t {
    None = 0,
    Red = 8,
    Green = 4,
    Blue = 2,
    Alpha = 1,
    // The four channels together: 8 + 4 + 2 + 1 = 15.
    All = 15,
};

enum class VertexFormat : uint32_t {
    Invalid = 0,
    UChar4 = 3,
    // The shader sees the byte 255 as 1.0 with this format, and as the integer 255 with UChar4.
    UChar4Normalized = 9,
    UShort2 = 13,
    UShort4 = 15,
    Float = 28,
    Float2 = 29,
    Float3 = 30,
    Float4 = 31,
    Int = 32,
    Int2 = 33,
    Int3 = 34,
    Int4 = 35,
};

enum class VertexStepFunction : uint32_t {
    PerVertex = 1,
    PerInstance = 2,
};

enum class SamplerAddressMode : uint32_t {
    ClampToEdge = 0,
    Repeat = 2,
    MirrorRepeat = 3,
};

enum class SamplerMinMagFilter : uint32_t {
    Nearest = 0,
    Linear = 1,
};

// Numbered apart from SamplerMinMagFilter: Nearest is 1 here and 0 there, so a cast between the
// two changes the meaning.
enum class SamplerMipFilter : uint32_t {
    NotMipmapped = 0,
    Nearest = 1,
    Linear = 2,
};

enum class FunctionType : uint32_t {
    Vertex = 1,
    Fragment = 2,
};

struct Origin {
    std::size_t x = 0, y = 0, z = 0;
};
struct Size {
    std::size_t width = 0, height = 0, depth = 0;
};
struct Region {
    Origin origin;
    Size size;
};
inline Origin OriginMake(std::size_t x, std::size_t y, std::size_t z) {
    return {x, y, z};
}
inline Size SizeMake(std::size_t w, std::size_t h, std::size_t d) {
    return {w, h, d};
}
inline Region RegionMake2D(std::size_t x, std::size_t y, std::size_t w, std::size_t h) {
    // The depth is 1 because a 2D region is one slice thick; a depth of 0 would make it empty.
    return {{x, y, 0}, {w, h, 1}};
}

// Origin at the top left of the render target, as every coordinate here.
struct Viewport {
    double originX = 0, originY = 0, width = 0, height = 0, znear = 0, zfar = 1;
};

struct ScissorRect {
    std::size_t x = 0, y = 0, width = 0, height = 0;
};

struct ClearColor {
    double red = 0, green = 0, blue = 0, alpha = 1;
};
inline ClearColor ClearColorMake(double r, double g, double b, double a) {
    return {r, g, b, a};
}

// The layer's drawable size, in pixels.
struct CGSize {
    // A separate type from uik::CGSize, with the same fields; going from one to the other means
    // copying width and height.
    double width = 0, height = 0;
};

}  // namespace mtl
