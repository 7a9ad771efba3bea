/*
 * Turns a sampler descriptor into a GL sampler object. The constructor only stores the descriptor;
 * glSampler() makes and configures the object on its first call and returns the same name
 * afterwards.
 */
#include "system/metal/SamplerState.h"

#include "system/metal/Device.h"
#include "system/metal/DeviceCore.h"

namespace mtl {

namespace {

GLint addressMode(SamplerAddressMode mode) {
    switch (mode) {
        case SamplerAddressMode::Repeat:
            return GL_REPEAT;
        case SamplerAddressMode::MirrorRepeat:
            return GL_MIRRORED_REPEAT;
        case SamplerAddressMode::ClampToEdge:
            break;
    }
    return GL_CLAMP_TO_EDGE;
}

// GL folds the minifying and mipmap filters into one enum: Linear with mip Nearest gives
// GL_LINEAR_MIPMAP_NEAREST, and NotMipmapped gives plain GL_LINEAR.
GLint minFilter(SamplerMinMagFilter filter, SamplerMipFilter mip) {
    const bool linear = filter == SamplerMinMagFilter::Linear;
    switch (mip) {
        case SamplerMipFilter::Nearest:
            return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
        case SamplerMipFilter::Linear:
            return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
        case SamplerMipFilter::NotMipmapped:
            break;
    }
    return linear ? GL_LINEAR : GL_NEAREST;
}

}  // namespace

SamplerState::SamplerState(Ptr<Device> device, const SamplerDescriptor& descriptor)
    : device_(std::move(device)), descriptor_(descriptor) {}

SamplerState::~SamplerState() {
    // The name is handed over, so the destructor makes no GL call itself. It is still 0 if
    // glSampler() never ran.
    device_->core().deleteLater(detail::GLObjectKind::Sampler, glName_);
}

uint32_t SamplerState::glSampler() {
    if (glName_) return glName_;
    glGenSamplers(1, &glName_);
    const SamplerDescriptor& d = descriptor_;
    glSamplerParameteri(glName_, GL_TEXTURE_WRAP_S, addressMode(d.sAddressMode));
    glSamplerParameteri(glName_, GL_TEXTURE_WRAP_T, addressMode(d.tAddressMode));
    // The descriptor has no mode for the third axis, so it is fixed.
    glSamplerParameteri(glName_, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(glName_, GL_TEXTURE_MIN_FILTER, minFilter(d.minFilter, d.mipFilter));
    glSamplerParameteri(glName_, GL_TEXTURE_MAG_FILTER,
                        d.magFilter == SamplerMinMagFilter::Linear ? GL_LINEAR : GL_NEAREST);
    return glName_;
}

}  // namespace mtl
