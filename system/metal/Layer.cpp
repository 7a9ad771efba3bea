/*
 * Cycles through a ring of textures, wrapping the next one in a Drawable per call, and shows a
 * drawable when it is presented. A slot's texture is created on first use and reused until the
 * drawable size changes. The present handler, if set, decides whether presenting also reaches the
 * window.
 */
#include "system/metal/Layer.h"

#include "system/metal/Device.h"
#include "system/metal/DeviceCore.h"
#include "system/metal/Executor.h"
#include "system/metal/Log.h"
#include "system/metal/Texture.h"
#include "system/metal/TextureDescriptor.h"

namespace mtl {

Ptr<Layer> Layer::layer() {
    return Ptr<Layer>(new Layer());
}

Layer::~Layer() = default;

void Layer::setDevice(Ptr<Device> device) {
    device_ = std::move(device);
}

void Layer::setPixelFormat(PixelFormat format) {
    if (format != PixelFormat::BGRA8Unorm) {
        detail::reportf("Layer: drawables are BGRA8Unorm; pixel format %u is ignored",
                        unsigned(format));
    }
}

Ptr<Drawable> Layer::nextDrawable() {
    if (!device_) {
        detail::report("nextDrawable: the layer has no device");
        return nullptr;
    }
    auto& core = device_->core();
    if (!core.requireGLThread("nextDrawable")) return nullptr;
    core.pump();
    const auto width = std::size_t(drawableSize_.width);
    const auto height = std::size_t(drawableSize_.height);
    if (width == 0 || height == 0) {
        detail::report("nextDrawable: the layer's drawable size is empty");
        return nullptr;
    }
    Ptr<Texture>& slot = ring_[nextIndex_];
    // The index advances 0, 1, 2, 0 and moves on even if creating the texture fails below.
    nextIndex_ = (nextIndex_ + 1) % ring_.size();
    // A resize replaces textures slot by slot; a drawable already handed out keeps its old one
    // through its own reference.
    if (!slot || slot->width() != width || slot->height() != height) {
        TextureDescriptor d =
            TextureDescriptor::texture2DDescriptor(PixelFormat::BGRA8Unorm, width, height, false);
        d.usage = TextureUsage::ShaderRead | TextureUsage::RenderTarget;
        slot = device_->newTextureWithDescriptor(d);
        if (!slot) return nullptr;
    }
    // Set on every hand-out, because a reused texture may still carry an earlier setting.
    slot->setFramebufferOnly(*framebufferOnly_);
    slot->setUnseenWhile(presentHandler_ ? nullptr : framebufferOnly_);
    return makePtr<Drawable>(Ptr<Layer>(this), slot);
}

// The order matters: the overlay is painted into the texture before the copy, and the handler runs
// last because it swaps the buffers.
void Layer::present(Drawable& drawable) {
    lastPresented_ = drawable.texture();
    if (overlayPainter_ && lastPresented_) overlayPainter_(*lastPresented_);
    if (presentHandler_) {
        device_->core().executor().blitToDefaultFramebuffer(*drawable.texture());
        presentHandler_();
    }
}

Drawable::Drawable(Ptr<Layer> layer, Ptr<Texture> texture)
    : layer_(std::move(layer)), texture_(std::move(texture)) {}

Drawable::~Drawable() = default;

}  // namespace mtl
