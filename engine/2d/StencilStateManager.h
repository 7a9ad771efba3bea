#pragma once

#include <cstdint>

#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/backend/Types.h"

namespace engine {

class Renderer;

namespace backend {
class ProgramState;
}

// The stencil bookkeeping of a clipping node. Every clipping node reached in
// a frame takes the next stencil bit (its layer): a full-target quad clears
// that bit, the stencil's draws set it, and the children are then drawn only
// where this bit and the bits of every enclosing clipping node are set. The
// renderer's stencil state from before is saved and restored, so clipping
// nodes nest. The state changes run from commands, when the renderer reaches
// them.
class StencilStateManager {
public:
    StencilStateManager();
    ~StencilStateManager();
    StencilStateManager(const StencilStateManager&) = delete;
    StencilStateManager& operator=(const StencilStateManager&) = delete;

    // Queues the clear quad on `renderer`, whose stencil state the later
    // steps change.
    void beforeVisit(Renderer* renderer, float globalZOrder);
    // Switches from writing the stencil bit to testing it.
    void afterDrawStencil();
    // Restores the state saved before the clear quad and frees the layer.
    void afterVisit();

    // Stencil pixels whose texture alpha is at most the threshold are not
    // part of the mask; 1 keeps the stencil's own program state.
    void setAlphaThreshold(float threshold) { alphaThreshold_ = threshold; }
    float getAlphaThreshold() const { return alphaThreshold_; }
    void setInverted(bool inverted) { inverted_ = inverted; }
    bool isInverted() const { return inverted_; }

private:
    void onBeforeDrawQuad();
    void onAfterDrawQuad();

    float alphaThreshold_ = 1.0f;
    bool inverted_ = false;

    bool currentStencilEnabled_ = false;
    uint32_t currentStencilWriteMask_ = ~0u;
    backend::CompareFunction currentStencilFunc_ = backend::CompareFunction::ALWAYS;
    uint32_t currentStencilRef_ = 0;
    uint32_t currentStencilReadMask_ = ~0u;
    backend::StencilOperation currentStencilFail_ = backend::StencilOperation::KEEP;
    backend::StencilOperation currentStencilPassDepthFail_ = backend::StencilOperation::KEEP;
    backend::StencilOperation currentStencilPassDepthPass_ = backend::StencilOperation::KEEP;
    bool currentDepthWriteMask_ = true;

    uint32_t mask_layer_le_ = 0;
    uint32_t mask_layer_ = 0;

    CustomCommand customCommand_;
    backend::ProgramState* programState_ = nullptr;
    backend::UniformLocation mvpMatrixLocation_;
    backend::UniformLocation colorUniformLocation_;
    Renderer* renderer_ = nullptr;
};

}  // namespace engine
