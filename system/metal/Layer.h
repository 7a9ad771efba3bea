#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>

#include "system/metal/Object.h"
#include "system/metal/Types.h"

namespace mtl {

class Device;
class Drawable;
class Texture;

// The Metal layer of the view: hands out drawables of its drawable size from
// a ring of three BGRA8 render-target textures (one per frame in flight), and
// shows the presented one.
//
// Headless, presenting only records the texture (lastPresentedTexture). With
// a present handler, presenting copies the drawable, upright, into the
// current context's default framebuffer and then calls the handler, which
// swaps the window's buffers.
class Layer : public Object {
public:
    static Ptr<Layer> layer();
    ~Layer() override;

    void setDevice(Ptr<Device> device);
    Device* device() const { return device_.get(); }
    // Only BGRA8Unorm is offered; other formats are refused with a log line.
    void setPixelFormat(PixelFormat format);
    PixelFormat pixelFormat() const { return PixelFormat::BGRA8Unorm; }
    // Any thread. Applies to the drawables handed out afterwards.
    void setFramebufferOnly(bool framebufferOnly) { *framebufferOnly_ = framebufferOnly; }
    bool framebufferOnly() const { return *framebufferOnly_; }
    void setDrawableSize(CGSize size) { drawableSize_ = size; }
    CGSize drawableSize() const { return drawableSize_; }

    // GL thread. Runs pending cross-thread work first. Null (with a log line)
    // without a device or with an empty drawable size.
    Ptr<Drawable> nextDrawable();

    // ---- Stand-in controls ----
    using PresentHandler = std::function<void()>;
    void setPresentHandler(PresentHandler handler) { presentHandler_ = std::move(handler); }
    const Ptr<Texture>& lastPresentedTexture() const { return lastPresented_; }
    // What the platform draws over the application (its own floating
    // controls): called on the GL thread with each drawable as it is shown,
    // before it reaches the window.
    using OverlayPainter = std::function<void(Texture&)>;
    void setOverlayPainter(OverlayPainter painter) { overlayPainter_ = std::move(painter); }

    // Internal, GL thread: called when a command buffer that presents runs.
    void present(Drawable& drawable);

private:
    Layer() = default;

    Ptr<Device> device_;
    // Shared with the headless drawables (see Texture::setUnseenWhile).
    std::shared_ptr<std::atomic<bool>> framebufferOnly_ = std::make_shared<std::atomic<bool>>(true);
    CGSize drawableSize_;
    std::array<Ptr<Texture>, 3> ring_;
    std::size_t nextIndex_ = 0;
    PresentHandler presentHandler_;
    OverlayPainter overlayPainter_;
    Ptr<Texture> lastPresented_;
};

class Drawable : public Object {
public:
    Drawable(Ptr<Layer> layer, Ptr<Texture> texture);
    ~Drawable() override;

    // Stays alive while the layer keeps it in its ring.
    const Ptr<Texture>& texture() const { return texture_; }
    Layer* layer() const { return layer_.get(); }

private:
    Ptr<Layer> layer_;
    Ptr<Texture> texture_;
};

}  // namespace mtl
