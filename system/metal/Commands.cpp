/*
 * Replays recorded ops onto a RenderState: reset gives the starting state of a pass, and apply
 * then folds in one op at a time, later values replacing earlier ones.
 */
#include "system/metal/Commands.h"

namespace mtl::detail {

void RenderState::reset(std::size_t width, std::size_t height) {
    *this = RenderState();
    // The viewport and scissor start out covering the whole target: reset(800, 600) gives a
    // viewport of 800 by 600 with depth 0 to 1.
    viewport = {0, 0, double(width), double(height), 0, 1};
    scissor = {0, 0, width, height};
}

namespace {

struct Applier {
    RenderState& s;
    void operator()(const SetPipeline& op) { s.pipeline = op.state; }
    void operator()(const SetViewport& op) { s.viewport = op.viewport; }
    void operator()(const SetScissor& op) { s.scissor = op.rect; }
    void operator()(const SetCullMode& op) { s.cullMode = op.mode; }
    void operator()(const SetWinding& op) { s.winding = op.winding; }
    void operator()(const SetVertexBuffer& op) {
        // Replaces buffer and offset together; the index is not checked here.
        s.vertexBuffers[op.index] = {op.buffer, op.offset};
    }
    void operator()(const SetUniforms& op) { s.uniforms[op.stage] = op.bytes; }
    void operator()(const SetTexture& op) { s.textures[op.stage][op.index] = op.texture; }
    void operator()(const SetSampler& op) { s.samplers[op.stage][op.index] = op.sampler; }
    void operator()(const SetDepthStencil& op) { s.depthStencil = op.state; }
    void operator()(const SetStencilReference& op) {
        s.stencilFront = op.front;
        s.stencilBack = op.back;
    }
    // Draws change no state, but std::visit needs an overload for every alternative.
    void operator()(const Draw&) {}
    void operator()(const DrawIndexed&) {}
};

}  // namespace

void apply(RenderState& state, const RenderOp& op) {
    std::visit(Applier{state}, op);
}

}  // namespace mtl::detail
