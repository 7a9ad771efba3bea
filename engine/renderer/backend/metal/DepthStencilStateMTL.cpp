/*
 * Translates the engine's depth-stencil descriptor into a Metal state object once, at
 * construction. A descriptor that enables nothing produces no Metal object, and CommandBufferMTL
 * treats that null as a request for the encoder's default state.
 */
#include "engine/renderer/backend/metal/DepthStencilStateMTL.h"

#include "system/metal/DepthStencilDescriptor.h"
#include "system/metal/DepthStencilState.h"
#include "system/metal/Device.h"

namespace engine::backend {

namespace {

// NEVER and any value not listed become Never, which rejects every fragment.
mtl::CompareFunction toMTLCompareFunction(CompareFunction function) {
    switch (function) {
        case CompareFunction::LESS:
            return mtl::CompareFunction::Less;
        case CompareFunction::LESS_EQUAL:
            return mtl::CompareFunction::LessEqual;
        case CompareFunction::GREATER:
            return mtl::CompareFunction::Greater;
        case CompareFunction::GREATER_EQUAL:
            return mtl::CompareFunction::GreaterEqual;
        case CompareFunction::EQUAL:
            return mtl::CompareFunction::Equal;
        case CompareFunction::NOT_EQUAL:
            return mtl::CompareFunction::NotEqual;
        case CompareFunction::ALWAYS:
            return mtl::CompareFunction::Always;
        default:
            return mtl::CompareFunction::Never;
    }
}

// KEEP and any value not listed leave the stencil value unchanged.
mtl::StencilOperation toMTLStencilOperation(StencilOperation operation) {
    switch (operation) {
        case StencilOperation::ZERO:
            return mtl::StencilOperation::Zero;
        case StencilOperation::REPLACE:
            return mtl::StencilOperation::Replace;
        case StencilOperation::INVERT:
            return mtl::StencilOperation::Invert;
        case StencilOperation::INCREMENT_WRAP:
            return mtl::StencilOperation::IncrementWrap;
        case StencilOperation::DECREMENT_WRAP:
            return mtl::StencilOperation::DecrementWrap;
        default:
            return mtl::StencilOperation::Keep;
    }
}

mtl::StencilDescriptor toMTLStencil(const StencilDescriptor& stencil) {
    mtl::StencilDescriptor metal;
    metal.stencilFailureOperation = toMTLStencilOperation(stencil.stencilFailureOperation);
    metal.depthFailureOperation = toMTLStencilOperation(stencil.depthFailureOperation);
    metal.depthStencilPassOperation = toMTLStencilOperation(stencil.depthStencilPassOperation);
    metal.stencilCompareFunction = toMTLCompareFunction(stencil.stencilCompareFunction);
    metal.readMask = stencil.readMask;
    metal.writeMask = stencil.writeMask;
    return metal;
}

}  // namespace

DepthStencilStateMTL::DepthStencilStateMTL(mtl::Device* device,
                                           const DepthStencilDescriptor& descriptor)
    : DepthStencilState(descriptor) {
    // Depth writing counts on its own here: with both tests off but writing on, a state is still
    // needed, because the default one writes no depth.
    if (device == nullptr || (!descriptor.depthTestEnabled && !descriptor.stencilTestEnabled &&
                              !descriptor.depthWriteEnabled)) {
        return;
    }
    mtl::DepthStencilDescriptor metal;
    // Metal has no separate switch for the depth test, so a disabled test is expressed as Always.
    // With depthTestEnabled false and depthWriteEnabled true, every fragment passes the comparison
    // and its depth is stored.
    metal.depthCompareFunction = descriptor.depthTestEnabled
                                     ? toMTLCompareFunction(descriptor.depthCompareFunction)
                                     : mtl::CompareFunction::Always;
    metal.depthWriteEnabled = descriptor.depthWriteEnabled;
    // With the stencil test off, both faces keep the Metal descriptor's defaults, and the masks
    // and operations in the engine's descriptor are ignored.
    if (descriptor.stencilTestEnabled) {
        metal.frontFaceStencil = toMTLStencil(descriptor.frontFaceStencil);
        metal.backFaceStencil = toMTLStencil(descriptor.backFaceStencil);
    }
    mtlDepthStencilState_ = device->newDepthStencilStateWithDescriptor(metal);
}

DepthStencilStateMTL::~DepthStencilStateMTL() = default;

}  // namespace engine::backend
