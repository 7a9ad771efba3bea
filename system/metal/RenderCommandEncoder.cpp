/*
 * Turns encoder calls into a list of ops on a render pass, to be run later, while keeping a
 * running copy of the state those ops produce. Setters check their arguments, update that state
 * and append an op. Draws are checked against the state and the pass, then appended, so they take
 * effect with whatever was recorded before them. Recording stops at endEncoding or once the
 * command buffer is committed. Some failed checks drop the call outright, while others do so only
 * if the core's misuse call returns true.
 */
#include "system/metal/RenderCommandEncoder.h"

#include <cstring>

#include "system/metal/CommandBuffer.h"
#include "system/metal/Commands.h"
#include "system/metal/Device.h"
#include "system/metal/DeviceCore.h"
#include "system/metal/GLProgram.h"
#include "system/metal/Log.h"

namespace mtl {

using detail::kFragmentStage;
using detail::kVertexStage;

namespace {

const char* stageName(int stage) {
    return stage == kVertexStage ? "vertex" : "fragment";
}

}  // namespace

// The pass is borrowed, not owned, and must stay valid while ops are recorded. Its size seeds the
// tracked state.
RenderCommandEncoder::RenderCommandEncoder(Ptr<CommandBuffer> commandBuffer,
                                           detail::RenderPassCommand* pass)
    : commandBuffer_(std::move(commandBuffer)),
      pass_(pass),
      state_(std::make_unique<detail::RenderState>()) {
    state_->reset(pass->width, pass->height);
}

// An encoder dropped without endEncoding is reported, and the command buffer is still told that no
// encoder is open, so it does not go on counting this one.
RenderCommandEncoder::~RenderCommandEncoder() {
    if (!ended_) {
        commandBuffer_->device()->core().misuse(
            "a render encoder was released without endEncoding");
        commandBuffer_->setOpenEncoder(false);
    }
}

// Gate for every call that records; it comes before any access to pass_. The call name is used in
// the message. Unlike some argument checks, it refuses whatever misuse returns.
bool RenderCommandEncoder::usable(const char* call) {
    auto& core = commandBuffer_->device()->core();
    if (ended_) {
        core.misuse("%s after endEncoding; ignored", call);
        return false;
    }
    if (commandBuffer_->isCommitted()) {
        core.misuse("%s after the command buffer was committed; ignored", call);
        return false;
    }
    return true;
}

// The op is applied to the tracked state before it is moved into the pass, as the move leaves the
// local copy unusable. Keeping both in step is what lets validDraw see the state a draw will run
// with. Draws skip this path because they change no state.
template <class Op>
void RenderCommandEncoder::record(Op op) {
    detail::RenderOp recorded{std::move(op)};
    detail::apply(*state_, recorded);
    pass_->ops.push_back(std::move(recorded));
}

// Returns from the enclosing method when the encoder is unusable, so it fits void methods only.
// The op is evaluated only after that check. An op with commas inside its braces needs its own
// parentheses, or the preprocessor splits it into several arguments.
#define RECORD(call, op)           \
    do {                           \
        if (!usable(call)) return; \
        record(op);                \
    } while (0)

void RenderCommandEncoder::setRenderPipelineState(const Ptr<RenderPipelineState>& state) {
    RECORD("setRenderPipelineState", detail::SetPipeline{state});
}

void RenderCommandEncoder::setViewport(const Viewport& viewport) {
    RECORD("setViewport", detail::SetViewport{viewport});
}

void RenderCommandEncoder::setScissorRect(const ScissorRect& rect) {
    if (!usable("setScissorRect")) return;
    // The origin is tested first so that the unsigned subtractions cannot wrap. On a 640-wide
    // target with x = 600, 40 columns remain: a width of 40 passes and 50 is reported. The
    // rectangle is dropped only if misuse returns true; otherwise it is recorded unchanged.
    if (rect.x > pass_->width || rect.y > pass_->height || rect.width > pass_->width - rect.x ||
        rect.height > pass_->height - rect.y) {
        if (commandBuffer_->device()->core().misuse(
                "setScissorRect: (%zu, %zu, %zu, %zu) leaves the %zux%zu render target", rect.x,
                rect.y, rect.width, rect.height, pass_->width, pass_->height)) {
            return;
        }
    }
    record(detail::SetScissor{rect});
}

void RenderCommandEncoder::setCullMode(CullMode mode) {
    RECORD("setCullMode", detail::SetCullMode{mode});
}

void RenderCommandEncoder::setFrontFacingWinding(Winding winding) {
    RECORD("setFrontFacingWinding", detail::SetWinding{winding});
}

void RenderCommandEncoder::setVertexBuffer(const Ptr<Buffer>& buffer, std::size_t offset,
                                           std::size_t index) {
    // The uniform index is refused because that slot belongs to the bytes set through
    // setVertexBytes.
    if (index >= kMaxBufferArguments || index == detail::kUniformBufferIndex) {
        detail::reportf("setVertexBuffer: index %zu cannot hold a vertex buffer; ignored", index);
        return;
    }
    // A null buffer skips this check and is recorded, and an offset equal to the length is
    // accepted.
    if (buffer && offset > buffer->length()) {
        detail::reportf("setVertexBuffer: offset %zu is past the buffer's %zu bytes; ignored",
                        offset, buffer->length());
        return;
    }
    RECORD("setVertexBuffer", (detail::SetVertexBuffer{buffer, offset, index}));
}

void RenderCommandEncoder::setVertexBytes(const void* bytes, std::size_t length,
                                          std::size_t index) {
    // A null pointer is accepted with length 0 and records an empty block.
    if (index != detail::kUniformBufferIndex || (!bytes && length)) {
        detail::reportf("setVertexBytes: only index 1, the uniform block, takes bytes; ignored");
        return;
    }
    const auto* begin = static_cast<const uint8_t*>(bytes);
    // The caller may reuse its memory as soon as this returns. The copy sits behind a shared
    // pointer, so passing the op around does not copy the bytes again.
    auto copy = std::make_shared<const std::vector<uint8_t>>(begin, begin + length);
    RECORD("setVertexBytes", (detail::SetUniforms{kVertexStage, std::move(copy)}));
}

void RenderCommandEncoder::setFragmentBytes(const void* bytes, std::size_t length,
                                            std::size_t index) {
    if (index != detail::kUniformBufferIndex || (!bytes && length)) {
        detail::reportf("setFragmentBytes: only index 1, the uniform block, takes bytes; ignored");
        return;
    }
    const auto* begin = static_cast<const uint8_t*>(bytes);
    auto copy = std::make_shared<const std::vector<uint8_t>>(begin, begin + length);
    RECORD("setFragmentBytes", (detail::SetUniforms{kFragmentStage, std::move(copy)}));
}

void RenderCommandEncoder::setVertexTexture(const Ptr<Texture>& texture, std::size_t index) {
    if (index >= detail::kMaxTextureBindings) {
        detail::reportf("setVertexTexture: index %zu is out of range; ignored", index);
        return;
    }
    RECORD("setVertexTexture", (detail::SetTexture{kVertexStage, index, texture}));
}

void RenderCommandEncoder::setFragmentTexture(const Ptr<Texture>& texture, std::size_t index) {
    if (index >= detail::kMaxTextureBindings) {
        detail::reportf("setFragmentTexture: index %zu is out of range; ignored", index);
        return;
    }
    RECORD("setFragmentTexture", (detail::SetTexture{kFragmentStage, index, texture}));
}

void RenderCommandEncoder::setVertexSamplerState(const Ptr<SamplerState>& sampler,
                                                 std::size_t index) {
    if (index >= detail::kMaxTextureBindings) {
        detail::reportf("setVertexSamplerState: index %zu is out of range; ignored", index);
        return;
    }
    RECORD("setVertexSamplerState", (detail::SetSampler{kVertexStage, index, sampler}));
}

void RenderCommandEncoder::setFragmentSamplerState(const Ptr<SamplerState>& sampler,
                                                   std::size_t index) {
    if (index >= detail::kMaxTextureBindings) {
        detail::reportf("setFragmentSamplerState: index %zu is out of range; ignored", index);
        return;
    }
    RECORD("setFragmentSamplerState", (detail::SetSampler{kFragmentStage, index, sampler}));
}

void RenderCommandEncoder::setDepthStencilState(const Ptr<DepthStencilState>& state) {
    RECORD("setDepthStencilState", detail::SetDepthStencil{state});
}

void RenderCommandEncoder::setStencilFrontReferenceValue(uint32_t frontReferenceValue,
                                                         uint32_t backReferenceValue) {
    RECORD("setStencilFrontReferenceValue",
           (detail::SetStencilReference{frontReferenceValue, backReferenceValue}));
}

// Checks the tracked state against the pass and the linked program, and returns false if the draw
// must be dropped. An invalid pass drops it silently, and a missing pipeline always drops it,
// since the later checks read through the pipeline. The remaining checks drop it only when misuse
// returns true; otherwise checking goes on to the next item.
bool RenderCommandEncoder::validDraw(const char* call) {
    auto& core = commandBuffer_->device()->core();
    const detail::RenderState& s = *state_;
    if (!pass_->valid) return false;
    if (!s.pipeline) {
        core.misuse("%s: no render pipeline state is set; the draw is skipped", call);
        return false;
    }
    const RenderPipelineDescriptor& pipeline = s.pipeline->descriptor();
    const RenderPassDescriptor& pass = pass_->descriptor;
    // A missing attachment counts as Invalid, so a pipeline whose depth format is Invalid matches
    // a pass without a depth texture, while one that names a format does not.
    auto formatOf = [](const Ptr<Texture>& t) {
        return t ? t->pixelFormat() : PixelFormat::Invalid;
    };
    const struct {
        const char* name;
        PixelFormat pipelineFormat;
        PixelFormat passFormat;
    } formats[] = {
        {"colour", pipeline.colorAttachments[0].pixelFormat,
         formatOf(pass.colorAttachments[0].texture)},
        {"depth", pipeline.depthAttachmentPixelFormat, formatOf(pass.depthAttachment.texture)},
        {"stencil", pipeline.stencilAttachmentPixelFormat,
         formatOf(pass.stencilAttachment.texture)},
    };
    for (const auto& f : formats) {
        if (f.pipelineFormat != f.passFormat &&
            core.misuse("%s: the pipeline's %s format %u does not match the pass's %u", call,
                        f.name, unsigned(f.pipelineFormat), unsigned(f.passFormat))) {
            return false;
        }
    }
    const detail::GLProgram& program = s.pipeline->program();
    for (int stage = 0; stage < 2; ++stage) {
        const auto& table = program.stages[stage];
        if (!table.present) continue;
        // Unset uniforms count as 0 bytes, which is enough for a function whose total is 0. With a
        // total of 64, setting 48 bytes is reported.
        const std::size_t have = s.uniforms[stage] ? s.uniforms[stage]->size() : 0;
        if (have < table.total &&
            core.misuse("%s: the %s function needs %u uniform bytes at index 1, %zu are set", call,
                        stageName(stage), table.total, have)) {
            return false;
        }
        for (const detail::TextureDecl& t : table.textures) {
            for (int i = 0; i < t.count; ++i) {
                // An array occupies consecutive bindings, numbered as linkProgram numbers its
                // units: binding 2 with count 3 checks 2, 3 and 4.
                const std::size_t binding = std::size_t(t.binding + i);
                // The setters refuse such indices, and the state arrays below must not be read
                // with them.
                if (binding >= detail::kMaxTextureBindings) continue;
                const Ptr<Texture>& texture = s.textures[stage][binding];
                const TextureType wanted = t.cube ? TextureType::TypeCube : TextureType::Type2D;
                if (!texture) {
                    if (core.misuse("%s: no %s texture is set at index %zu (%s)", call,
                                    stageName(stage), binding, t.name.c_str())) {
                        return false;
                    }
                } else if (texture->textureType() != wanted &&
                           core.misuse("%s: the %s texture at index %zu has the wrong type", call,
                                       stageName(stage), binding)) {
                    return false;
                }
                // Checked separately from the texture, so a binding lacking both can produce two
                // messages.
                if (!s.samplers[stage][binding] &&
                    core.misuse("%s: no %s sampler is set at index %zu (%s)", call,
                                stageName(stage), binding, t.name.c_str())) {
                    return false;
                }
            }
        }
    }
    return true;
}

void RenderCommandEncoder::drawPrimitives(PrimitiveType type, std::size_t vertexStart,
                                          std::size_t vertexCount) {
    if (!usable("drawPrimitives") || !validDraw("drawPrimitives")) return;
    // The op carries no state of its own; its place in the list ties it to the setters before it.
    pass_->ops.push_back(detail::Draw{type, vertexStart, vertexCount});
}

void RenderCommandEncoder::drawIndexedPrimitives(PrimitiveType type, std::size_t indexCount,
                                                 IndexType indexType,
                                                 const Ptr<Buffer>& indexBuffer,
                                                 std::size_t indexBufferOffset) {
    if (!usable("drawIndexedPrimitives")) return;
    auto& core = commandBuffer_->device()->core();
    if (!indexBuffer) {
        detail::report("drawIndexedPrimitives: no index buffer; the draw is skipped");
        return;
    }
    const std::size_t size = indexType == IndexType::UInt16 ? 2 : 4;
    // The offset must be a multiple of the index size and lie within the buffer, which also keeps
    // the subtraction from wrapping. Dividing the remaining bytes avoids overflow from multiplying
    // a huge count. With 100 bytes, 16-bit indices and offset 40, (100 - 40) / 2 = 30 indices fit
    // and 31 are refused, whatever misuse returns.
    if (indexBufferOffset % size != 0 || indexBufferOffset > indexBuffer->length() ||
        indexCount > (indexBuffer->length() - indexBufferOffset) / size) {
        core.misuse(
            "drawIndexedPrimitives: %zu indices at offset %zu do not fit an index buffer of %zu "
            "bytes; the draw is skipped",
            indexCount, indexBufferOffset, indexBuffer->length());
        return;
    }
    if (!validDraw("drawIndexedPrimitives")) return;
    pass_->ops.push_back(
        detail::DrawIndexed{type, indexCount, indexType, indexBuffer, indexBufferOffset});
}

// Closes recording: later calls are refused by usable, and the destructor has nothing left to
// report. A second call is reported and leaves the command buffer alone, which may have another
// encoder open by then.
void RenderCommandEncoder::endEncoding() {
    if (ended_) {
        commandBuffer_->device()->core().misuse("endEncoding called twice");
        return;
    }
    ended_ = true;
    commandBuffer_->setOpenEncoder(false);
}

}  // namespace mtl
