/*
 * Clips drawing to a shape by giving each nested clipping node one bit of the stencil buffer. The
 * calls must run in order: beforeVisit queues a quad whose callbacks save the renderer's state and
 * prepare the bit, the stencil is drawn, afterDrawStencil turns to testing, the children are
 * drawn, and afterVisit restores the state. The layer counter is shared by all managers, so a
 * nested node must finish before the one around it does.
 */
#include "engine/2d/StencilStateManager.h"

#include "engine/base/Mat4.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/ProgramCache.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/renderer/backend/VertexLayout.h"

namespace engine {

namespace {

using backend::CompareFunction;
using backend::StencilOperation;

// The stencil layer of the clipping node being drawn; shared by every
// clipping node, since they nest through the renderer's one stencil buffer.
int layer = -1;

}  // namespace

StencilStateManager::StencilStateManager() {
    backend::Program* program =
        backend::ProgramCache::getBuiltinProgram(backend::ProgramType::UNIFORM_COLOR);
    // Without the program, programState_ stays null, and the later uses check for that.
    if (program != nullptr) {
        programState_ = new backend::ProgramState(program);
        const int position = program->getAttributeLocation("a_position");
        auto& layout = *programState_->getVertexLayout();
        if (position >= 0) {
            layout.setAttribute("a_position", size_t(position), backend::VertexFormat::FLOAT2, 0,
                                false);
        }
        // The stride is two floats, the same as that of the vertex buffer created below.
        layout.setLayout(2 * sizeof(float));
        mvpMatrixLocation_ = programState_->getUniformLocation("u_MVPMatrix");
        colorUniformLocation_ = programState_->getUniformLocation("u_color");
        const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        programState_->setUniform(colorUniformLocation_, white, sizeof(white));
    }
    customCommand_.getPipelineDescriptor().programState = programState_;

    // The whole target, in clip space.
    const float vertices[8] = {-1, -1, 1, -1, 1, 1, -1, 1};
    customCommand_.createVertexBuffer(2 * sizeof(float), 4, backend::BufferUsage::STATIC);
    customCommand_.updateVertexBuffer(vertices, sizeof(vertices));
    // Two triangles that share the diagonal from corner 0 to corner 2 cover the whole square.
    const unsigned short indices[6] = {0, 1, 2, 0, 2, 3};
    customCommand_.createIndexBuffer(backend::IndexFormat::U_SHORT, 6,
                                     backend::BufferUsage::STATIC);
    customCommand_.updateIndexBuffer(indices, sizeof(indices));
}

StencilStateManager::~StencilStateManager() {
    if (programState_ != nullptr) programState_->release();
}

// The command is queued by address and its callbacks capture this, so the manager must outlive the
// renderer's pass over the queue. The identity matrix leaves the clip-space corners as they are,
// whatever the camera.
void StencilStateManager::beforeVisit(Renderer* renderer, float globalZOrder) {
    renderer_ = renderer;
    customCommand_.setBeforeCallback([this] { onBeforeDrawQuad(); });
    customCommand_.setAfterCallback([this] { onAfterDrawQuad(); });
    customCommand_.init(globalZOrder);
    renderer->addCommand(&customCommand_);
    if (programState_ != nullptr) {
        programState_->setUniform(mvpMatrixLocation_, Mat4::IDENTITY.m, sizeof(Mat4::IDENTITY.m));
    }
}

void StencilStateManager::onBeforeDrawQuad() {
    ++layer;
    // At layer 2 this gives 4 (binary 100), and the mask below becomes 0xFFFFFFFF >> 29, which is
    // 7 (binary 111).
    mask_layer_ = 1u << layer;
    // Bits 0 to the layer: this node's bit and those of its enclosing nodes.
    mask_layer_le_ = 0xFFFFFFFFu >> (31 - layer);

    Renderer* r = renderer_;
    // Saved here rather than in beforeVisit because the state that counts is the one in force when
    // the renderer reaches the quad, which an enclosing node may have set.
    currentStencilEnabled_ = r->getStencilTest();
    currentStencilWriteMask_ = r->getStencilWriteMask();
    currentStencilFunc_ = r->getStencilCompareFunction();
    currentStencilRef_ = r->getStencilReferenceValue();
    currentStencilReadMask_ = r->getStencilReadMask();
    currentStencilFail_ = r->getStencilFailureOperation();
    currentStencilPassDepthFail_ = r->getStencilPassDepthFailureOperation();
    currentStencilPassDepthPass_ = r->getStencilDepthPassOperation();

    r->setStencilTest(true);
    // Limits writes to this node's bit, so the bits of enclosing nodes survive both the quad and
    // the stencil.
    r->setStencilWriteMask(mask_layer_);
    currentDepthWriteMask_ = r->getDepthWrite();
    r->setDepthWrite(false);

    // Every fragment of the quad fails, clearing the bit (setting it when
    // inverted) without touching colour.
    r->setStencilCompareFunction(CompareFunction::NEVER, mask_layer_, mask_layer_);
    r->setStencilOperation(inverted_ ? StencilOperation::REPLACE : StencilOperation::ZERO,
                           StencilOperation::KEEP, StencilOperation::KEEP);
}

void StencilStateManager::onAfterDrawQuad() {
    // The stencil's fragments fail too, and set the bit where they cover.
    renderer_->setStencilCompareFunction(CompareFunction::NEVER, mask_layer_, mask_layer_);
    renderer_->setStencilOperation(inverted_ ? StencilOperation::ZERO : StencilOperation::REPLACE,
                                   StencilOperation::KEEP, StencilOperation::KEEP);
}

void StencilStateManager::afterDrawStencil() {
    if (renderer_ == nullptr) return;
    renderer_->setDepthWrite(currentDepthWriteMask_);
    // A pixel passes when all bits up to this layer are set: at layer 1 the mask is 3, so a pixel
    // holding only 1 is rejected. Inverting needs no other test, as it already changed which
    // pixels have the bit.
    renderer_->setStencilCompareFunction(CompareFunction::EQUAL, mask_layer_le_, mask_layer_le_);
    renderer_->setStencilOperation(StencilOperation::KEEP, StencilOperation::KEEP,
                                   StencilOperation::KEEP);
}

void StencilStateManager::afterVisit() {
    if (renderer_ == nullptr) return;
    renderer_->setStencilCompareFunction(currentStencilFunc_, currentStencilRef_,
                                         currentStencilReadMask_);
    renderer_->setStencilOperation(currentStencilFail_, currentStencilPassDepthFail_,
                                   currentStencilPassDepthPass_);
    renderer_->setStencilWriteMask(currentStencilWriteMask_);
    // The test was switched on for the quad, so it is switched off only if it was off before; an
    // enclosing node still needs it.
    if (!currentStencilEnabled_) renderer_->setStencilTest(false);
    --layer;
}

}  // namespace engine
