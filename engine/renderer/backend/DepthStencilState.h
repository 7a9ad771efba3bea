#pragma once

#include "engine/base/Ref.h"
#include "engine/renderer/backend/Types.h"

namespace engine::backend {

// Depth and stencil testing of a draw, made by the device from a descriptor.
class DepthStencilState : public Ref {
public:
    const DepthStencilDescriptor& getDepthStencilInfo() const { return depthStencilInfo_; }
    bool isBackFrontStencilEqual() const { return isBackFrontStencilEqual_; }

protected:
    explicit DepthStencilState(const DepthStencilDescriptor& descriptor)
        : depthStencilInfo_(descriptor),
          isBackFrontStencilEqual_(descriptor.backFaceStencil == descriptor.frontFaceStencil) {}

    DepthStencilDescriptor depthStencilInfo_;
    bool isBackFrontStencilEqual_;
};

}  // namespace engine::backend
