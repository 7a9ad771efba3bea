#pragma once

#include "engine/renderer/backend/DepthStencilState.h"
#include "system/metal/Object.h"

namespace mtl {
class DepthStencilState;
class Device;
}  // namespace mtl

namespace engine::backend {

// Depth and stencil testing on Metal. Without depth test, depth writes and
// stencil test there is no Metal state at all.
class DepthStencilStateMTL : public DepthStencilState {
public:
    DepthStencilStateMTL(mtl::Device* device, const DepthStencilDescriptor& descriptor);
    ~DepthStencilStateMTL() override;

    const mtl::Ptr<mtl::DepthStencilState>& getMTLDepthStencilState() const {
        return mtlDepthStencilState_;
    }

private:
    mtl::Ptr<mtl::DepthStencilState> mtlDepthStencilState_;
};

}  // namespace engine::backend
