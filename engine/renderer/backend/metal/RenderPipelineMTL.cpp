/*
 * Finds or builds the Metal render pipeline state that fits a program, vertex layout, blend setup
 * and set of attachment formats. For each update the formats are first read from the pass, then
 * everything that shapes the state is packed into a fixed-size byte key. The key's hash selects a
 * cache bucket and the full key selects the entry in it; only when none matches does build fill a
 * Metal descriptor and ask the device for a new state. Whatever build reads must therefore also be
 * reflected in the key, or draws with different settings would share a state.
 */
#include "engine/renderer/backend/metal/RenderPipelineMTL.h"

#include <cstring>
#include <string>

#define XXH_INLINE_ALL
#include <xxhash.h>

#include "engine/base/Log.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/renderer/backend/RenderPassDescriptor.h"
#include "engine/renderer/backend/Texture.h"
#include "engine/renderer/backend/metal/ProgramMTL.h"
#include "engine/renderer/backend/metal/ShaderModuleMTL.h"
#include "engine/renderer/backend/metal/Utils.h"
#include "system/metal/Device.h"
#include "system/metal/RenderPipelineDescriptor.h"
#include "system/metal/RenderPipelineState.h"

namespace engine::backend {

namespace {

mtl::BlendFactor toMTLBlendFactor(BlendFactor factor) {
    switch (factor) {
        case BlendFactor::ONE:
            return mtl::BlendFactor::One;
        case BlendFactor::SRC_COLOR:
            return mtl::BlendFactor::SourceColor;
        case BlendFactor::ONE_MINUS_SRC_COLOR:
            return mtl::BlendFactor::OneMinusSourceColor;
        case BlendFactor::SRC_ALPHA:
            return mtl::BlendFactor::SourceAlpha;
        case BlendFactor::ONE_MINUS_SRC_ALPHA:
            return mtl::BlendFactor::OneMinusSourceAlpha;
        case BlendFactor::DST_COLOR:
            return mtl::BlendFactor::DestinationColor;
        case BlendFactor::ONE_MINUS_DST_COLOR:
            return mtl::BlendFactor::OneMinusDestinationColor;
        case BlendFactor::DST_ALPHA:
            return mtl::BlendFactor::DestinationAlpha;
        case BlendFactor::ONE_MINUS_DST_ALPHA:
            return mtl::BlendFactor::OneMinusDestinationAlpha;
        case BlendFactor::SRC_ALPHA_SATURATE:
            return mtl::BlendFactor::SourceAlphaSaturated;
        case BlendFactor::BLEND_COLOR:
            return mtl::BlendFactor::BlendColor;
        // ZERO and the reserved codes.
        default:
            return mtl::BlendFactor::Zero;
    }
}

mtl::BlendOperation toMTLBlendOperation(BlendOperation operation) {
    switch (operation) {
        case BlendOperation::SUBTRACT:
            return mtl::BlendOperation::Subtract;
        case BlendOperation::REVERSE_SUBTRACT:
            return mtl::BlendOperation::ReverseSubtract;
        // Anything but the two subtractions blends by adding.
        default:
            return mtl::BlendOperation::Add;
    }
}

// Each channel bit selects that channel, alone or combined with others: a
// combined mask taken as no channel at all would drop the draw's colour.
mtl::ColorWriteMask toMTLWriteMask(ColorWriteMask mask) {
    const uint32_t bits = uint32_t(mask);
    // Starts with no channel. A mask of red and alpha passes the first and last test and becomes
    // Red | Alpha; an empty mask stays 0 and writes no colour.
    uint32_t metal = 0;
    if (bits & uint32_t(ColorWriteMask::RED)) metal |= uint32_t(mtl::ColorWriteMask::Red);
    if (bits & uint32_t(ColorWriteMask::GREEN)) metal |= uint32_t(mtl::ColorWriteMask::Green);
    if (bits & uint32_t(ColorWriteMask::BLUE)) metal |= uint32_t(mtl::ColorWriteMask::Blue);
    if (bits & uint32_t(ColorWriteMask::ALPHA)) metal |= uint32_t(mtl::ColorWriteMask::Alpha);
    return mtl::ColorWriteMask(metal);
}

mtl::VertexFormat toMTLVertexFormat(VertexFormat format, bool normalized) {
    switch (format) {
        case VertexFormat::FLOAT3:
            return mtl::VertexFormat::Float3;
        case VertexFormat::FLOAT2:
            return mtl::VertexFormat::Float2;
        case VertexFormat::FLOAT:
            return mtl::VertexFormat::Float;
        case VertexFormat::INT4:
            return mtl::VertexFormat::Int4;
        case VertexFormat::INT3:
            return mtl::VertexFormat::Int3;
        case VertexFormat::INT2:
            return mtl::VertexFormat::Int2;
        case VertexFormat::INT:
            return mtl::VertexFormat::Int;
        case VertexFormat::USHORT4:
            return mtl::VertexFormat::UShort4;
        case VertexFormat::USHORT2:
            return mtl::VertexFormat::UShort2;
        case VertexFormat::UBYTE4:
            return normalized ? mtl::VertexFormat::UChar4Normalized : mtl::VertexFormat::UChar4;
        default:
            return mtl::VertexFormat::Float4;
    }
}

// Copies the bytes of the value, so the offset need not be aligned for T. Callers name T
// explicitly because its size decides how many key bytes are written; offset plus that size must
// stay within the key.
template <class T>
void put(RenderPipelineMTL::Key& key, size_t offset, T value) {
    std::memcpy(key.data() + offset, &value, sizeof(T));
}

}  // namespace

RenderPipelineMTL::RenderPipelineMTL(mtl::Device* device) : mtlDevice_(device) {
    // Room for 100 hash buckets up front avoids rehashing while the cache fills.
    mtlRenderPipelineStateCache_.reserve(100);
}

RenderPipelineMTL::~RenderPipelineMTL() = default;

size_t RenderPipelineMTL::getCachedStateCount() const {
    // Keys with equal hashes share a bucket, so the bucket sizes are summed instead of counting
    // the map's entries.
    size_t count = 0;
    for (const auto& bucket : mtlRenderPipelineStateCache_) count += bucket.second.size();
    return count;
}

// Stores the formats that both makeKey and build work from. Metal requires a pipeline's formats to
// match those of the pass it is used in.
void RenderPipelineMTL::setAttachmentFormats(const RenderPassDescriptor& pass) {
    if (!pass.needColorAttachment) {
        // A pass without colour has no colour attachment for the pipeline to
        // match.
        colorAttachmentsFormat_ = PixelFormat::NONE;
    } else if (pass.colorAttachmentTexture != nullptr) {
        colorAttachmentsFormat_ = pass.colorAttachmentTexture->getTextureFormat();
    } else {
        // Colour is wanted but the pass names no texture; AUTO is resolved to a Metal format by
        // Utils::toMTLPixelFormat in build.
        colorAttachmentsFormat_ = PixelFormat::AUTO;
    }
    // Either test sets both formats, since depth and stencil can share one combined texture. A
    // stencil-only pass without textures thus gets D24S8 for both.
    if (pass.depthTestEnabled || pass.stencilTestEnabled) {
        depthAttachmentFormat_ = pass.depthAttachmentTexture
                                     ? pass.depthAttachmentTexture->getTextureFormat()
                                     : PixelFormat::D24S8;
        stencilAttachmentFormat_ = pass.stencilAttachmentTexture
                                       ? pass.stencilAttachmentTexture->getTextureFormat()
                                       : PixelFormat::D24S8;
    } else {
        depthAttachmentFormat_ = PixelFormat::NONE;
        stencilAttachmentFormat_ = PixelFormat::NONE;
    }
}

RenderPipelineMTL::Key RenderPipelineMTL::makeKey(const ProgramState& programState,
                                                  const BlendDescriptor& blend,
                                                  PixelFormat colorFormat, PixelFormat depthFormat,
                                                  PixelFormat stencilFormat) {
    // Zeroed first because the whole key is hashed and compared: unused attribute words and the
    // gap after byte 156 have to be equal in equal keys.
    Key key{};
    const auto* program = static_cast<const ProgramMTL*>(programState.getProgram());
    const ShaderModuleMTL* vertex = program ? program->getVertexShader() : nullptr;
    const ShaderModuleMTL* fragment = program ? program->getFragmentShader() : nullptr;
    // The shader hashes stand for the functions, so programs whose modules have the same hashes
    // can share a state. A null module is written as 0.
    put<uint64_t>(key, 0, vertex ? vertex->getHashValue() : 0);
    put<uint64_t>(key, 8, fragment ? fragment->getHashValue() : 0);

    const VertexLayout& layout = *programState.getVertexLayout();
    size_t word = 0;
    for (const auto& entry : layout.getAttributes()) {
        // Attribute words fill bytes 16 to 143. A 33rd word would land on byte 144, where the
        // colour format goes.
        if (word == 32) break;
        const VertexLayout::Attribute& attribute = entry.second;
        // From the top: step mode in bit 31, stride in bits 16 to 30, offset in 6 to 15, format in
        // 1 to 5, normalized flag in bit 0. Stride 20, offset 12 and normalized give 0x140000 +
        // 0x300 + 1 = 0x140301, plus the step and format bits. The masks leave room for strides up
        // to 32767 and offsets up to 1023.
        const uint32_t value = (uint32_t(layout.getVertexStepMode()) << 31) |
                               ((uint32_t(layout.getStride()) & 0x7FFF) << 16) |
                               ((uint32_t(attribute.offset) & 0x3FF) << 6) |
                               ((uint32_t(attribute.format) & 0x1F) << 1) |
                               uint32_t(attribute.needToBeNormallized);
        put<uint32_t>(key, 16 + 4 * word++, value);
    }

    // From here on the offsets are fixed, however many attributes were written. The last field
    // starts at 184 and ends before byte 188.
    put<int32_t>(key, 144, int32_t(colorFormat));
    put<int32_t>(key, 148, int32_t(depthFormat));
    put<int32_t>(key, 152, int32_t(stencilFormat));
    put<uint8_t>(key, 156, blend.blendEnabled ? 1 : 0);
    put<uint32_t>(key, 160, uint32_t(blend.writeMask));
    put<uint32_t>(key, 164, uint32_t(blend.rgbBlendOperation));
    put<uint32_t>(key, 168, uint32_t(blend.alphaBlendOperation));
    put<uint32_t>(key, 172, uint32_t(blend.sourceRGBBlendFactor));
    put<uint32_t>(key, 176, uint32_t(blend.destinationRGBBlendFactor));
    put<uint32_t>(key, 180, uint32_t(blend.sourceAlphaBlendFactor));
    put<uint32_t>(key, 184, uint32_t(blend.destinationAlphaBlendFactor));
    return key;
}

uint32_t RenderPipelineMTL::hashKey(const Key& key) {
    // Covers the whole key with a constant seed, so equal keys always reach the same bucket.
    return XXH32(key.data(), key.size(), 0);
}

void RenderPipelineMTL::update(const PipelineDescriptor& pipelineDescriptor,
                               const RenderPassDescriptor& renderPassDescriptor) {
    // Has to come before makeKey and build, which use the formats stored here.
    setAttachmentFormats(renderPassDescriptor);
    const ProgramState* programState = pipelineDescriptor.programState;
    if (programState == nullptr || programState->getProgram() == nullptr) {
        // Drops the state of the previous update, so a draw without a program cannot pick it up.
        mtlRenderPipelineState_.reset();
        return;
    }

    const Key key =
        makeKey(*programState, pipelineDescriptor.blendDescriptor, colorAttachmentsFormat_,
                depthAttachmentFormat_, stencilAttachmentFormat_);
    // Creates an empty bucket for a new hash. The reference stays valid through build, which does
    // not touch the cache.
    auto& bucket = mtlRenderPipelineStateCache_[hashKey(key)];
    for (const auto& entry : bucket) {
        // Two different keys can have the same 32-bit hash, so the full key decides; on a hash
        // match alone a draw could get another program's state.
        if (entry.first == key) {
            mtlRenderPipelineState_ = entry.second;
            return;
        }
    }

    // Reached only when no entry matches. Creating a Metal pipeline state is costly, which is what
    // the cache spares later draws with the same key.
    mtlRenderPipelineState_ = build(*programState, pipelineDescriptor.blendDescriptor);
    // A failed build is not kept, so the next draw with this key tries again.
    if (mtlRenderPipelineState_) bucket.emplace_back(key, mtlRenderPipelineState_);
}

// Relies on update for two things: the program is not null, and the format members hold the values
// that went into the key.
mtl::Ptr<mtl::RenderPipelineState> RenderPipelineMTL::build(const ProgramState& programState,
                                                            const BlendDescriptor& blend) {
    if (mtlDevice_ == nullptr) return nullptr;
    const auto* program = static_cast<const ProgramMTL*>(programState.getProgram());

    mtl::RenderPipelineDescriptor descriptor;
    if (program->getVertexShader()) {
        descriptor.vertexFunction = program->getVertexShader()->getMTLFunction();
    }
    if (program->getFragmentShader()) {
        descriptor.fragmentFunction = program->getFragmentShader()->getMTLFunction();
    }

    const VertexLayout& layout = *programState.getVertexLayout();
    // With stride 0 the vertex descriptor is left as it was constructed, and the layout's
    // attributes are not read.
    if (layout.getStride() != 0) {
        descriptor.vertexDescriptor.layouts[0].stride = layout.getStride();
        descriptor.vertexDescriptor.layouts[0].stepFunction =
            layout.getVertexStepMode() == VertexStepMode::VERTEX
                ? mtl::VertexStepFunction::PerVertex
                : mtl::VertexStepFunction::PerInstance;
        for (const auto& entry : layout.getAttributes()) {
            const VertexLayout::Attribute& attribute = entry.second;
            // The index addresses the descriptor's attribute table directly, so one past its end
            // is logged and skipped; the remaining attributes are still set up.
            if (attribute.index >= mtl::kMaxVertexAttributes) {
                log("RenderPipelineMTL: attribute %s has index %zu, beyond the last input",
                    attribute.name.c_str(), attribute.index);
                continue;
            }
            auto& metal = descriptor.vertexDescriptor.attributes[attribute.index];
            metal.format = toMTLVertexFormat(attribute.format, attribute.needToBeNormallized);
            metal.offset = attribute.offset;
            // All attributes come from the one interleaved buffer whose stride and step function
            // were set in layouts[0].
            metal.bufferIndex = 0;
        }
    }

    // Only the first colour attachment is described, so a pipeline draws to a single colour
    // target.
    auto& color = descriptor.colorAttachments[0];
    color.pixelFormat = Utils::toMTLPixelFormat(colorAttachmentsFormat_);
    color.blendingEnabled = blend.blendEnabled;
    color.writeMask = toMTLWriteMask(blend.writeMask);
    color.rgbBlendOperation = toMTLBlendOperation(blend.rgbBlendOperation);
    color.alphaBlendOperation = toMTLBlendOperation(blend.alphaBlendOperation);
    color.sourceRGBBlendFactor = toMTLBlendFactor(blend.sourceRGBBlendFactor);
    color.destinationRGBBlendFactor = toMTLBlendFactor(blend.destinationRGBBlendFactor);
    color.sourceAlphaBlendFactor = toMTLBlendFactor(blend.sourceAlphaBlendFactor);
    color.destinationAlphaBlendFactor = toMTLBlendFactor(blend.destinationAlphaBlendFactor);
    // When both tests are off these are translated from NONE, in line with a pass that has no
    // depth or stencil attachment.
    descriptor.depthAttachmentPixelFormat = Utils::toMTLPixelFormat(depthAttachmentFormat_);
    descriptor.stencilAttachmentPixelFormat = Utils::toMTLPixelFormat(stencilAttachmentFormat_);

    std::string error;
    mtl::Ptr<mtl::RenderPipelineState> state =
        mtlDevice_->newRenderPipelineStateWithDescriptor(descriptor, &error);
    // The reason comes from Metal through the error text. The null result goes back to update,
    // which makes it the current state but does not cache it.
    if (!state) log("Can not create renderpipeline state: %s", error.c_str());
    return state;
}

}  // namespace engine::backend
