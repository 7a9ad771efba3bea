#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <variant>
#include <vector>

#include "system/metal/Buffer.h"
#include "system/metal/DepthStencilState.h"
#include "system/metal/Layer.h"
#include "system/metal/RenderPassDescriptor.h"
#include "system/metal/RenderPipelineState.h"
#include "system/metal/SamplerState.h"
#include "system/metal/Texture.h"
#include "system/metal/Types.h"
#include "system/metal/VertexDescriptor.h"

// What encoders record and the GL thread later runs.

namespace mtl::detail {

enum Stage : int { kVertexStage = 0, kFragmentStage = 1 };

// Buffer index of each stage that carries the uniform block.
inline constexpr std::size_t kUniformBufferIndex = 1;
inline constexpr std::size_t kMaxTextureBindings = 16;
// Texture unit of binding 0 of each stage.
inline constexpr int kTextureUnitBase[2] = {16, 0};

using Bytes = std::shared_ptr<const std::vector<uint8_t>>;

struct BufferBinding {
    Ptr<Buffer> buffer;
    std::size_t offset = 0;
};

// Everything a draw depends on, as set on the encoder so far.
struct RenderState {
    Ptr<RenderPipelineState> pipeline;
    Ptr<DepthStencilState> depthStencil;  // null: Metal's default state
    uint32_t stencilFront = 0;
    uint32_t stencilBack = 0;
    Viewport viewport;
    ScissorRect scissor;
    CullMode cullMode = CullMode::None;
    Winding winding = Winding::Clockwise;
    std::array<BufferBinding, kMaxBufferArguments> vertexBuffers;
    std::array<Bytes, 2> uniforms;
    std::array<std::array<Ptr<Texture>, kMaxTextureBindings>, 2> textures;
    std::array<std::array<Ptr<SamplerState>, kMaxTextureBindings>, 2> samplers;

    void reset(std::size_t width, std::size_t height);
};

struct SetPipeline {
    Ptr<RenderPipelineState> state;
};
struct SetViewport {
    Viewport viewport;
};
struct SetScissor {
    ScissorRect rect;
};
struct SetCullMode {
    CullMode mode;
};
struct SetWinding {
    Winding winding;
};
struct SetVertexBuffer {
    Ptr<Buffer> buffer;
    std::size_t offset;
    std::size_t index;
};
struct SetUniforms {
    Stage stage;
    Bytes bytes;
};
struct SetTexture {
    Stage stage;
    std::size_t index;
    Ptr<Texture> texture;
};
struct SetSampler {
    Stage stage;
    std::size_t index;
    Ptr<SamplerState> sampler;
};
struct SetDepthStencil {
    Ptr<DepthStencilState> state;
};
struct SetStencilReference {
    uint32_t front;
    uint32_t back;
};
struct Draw {
    PrimitiveType type;
    std::size_t start;
    std::size_t count;
};
struct DrawIndexed {
    PrimitiveType type;
    std::size_t count;
    IndexType indexType;
    Ptr<Buffer> indexBuffer;
    std::size_t offset;
};

using RenderOp = std::variant<SetPipeline, SetViewport, SetScissor, SetCullMode, SetWinding,
                              SetVertexBuffer, SetUniforms, SetTexture, SetSampler, SetDepthStencil,
                              SetStencilReference, Draw, DrawIndexed>;

// Applies a state-setting op; draws leave the state as it is.
void apply(RenderState& state, const RenderOp& op);

struct RenderPassCommand {
    RenderPassDescriptor descriptor;
    std::size_t width = 0;
    std::size_t height = 0;
    bool valid = true;  // false: the pass is skipped when run
    std::vector<RenderOp> ops;
};

struct CopyCommand {
    Ptr<Texture> source;
    std::size_t sourceSlice;
    std::size_t sourceLevel;
    Origin sourceOrigin;
    Size size;
    Ptr<Texture> destination;
    std::size_t destinationSlice;
    std::size_t destinationLevel;
    Origin destinationOrigin;
};

struct MipmapCommand {
    Ptr<Texture> texture;
};

using Command = std::variant<RenderPassCommand, CopyCommand, MipmapCommand>;

struct CommandList {
    // A deque, so an open encoder's pass keeps its address while others are added.
    std::deque<Command> commands;
    std::vector<Ptr<Drawable>> presents;

    void clear() {
        commands.clear();
        presents.clear();
    }
};

}  // namespace mtl::detail
