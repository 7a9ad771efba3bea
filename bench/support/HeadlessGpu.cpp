/*
 * Brings up a Metal device and layer without a window, gives the layer to the engine's Metal
 * backend and reads back what was presented on it. The layer held by DeviceMTL is the shared
 * state: startup stores it there, and the waiting and reading code fetches it again, doing nothing
 * or returning an empty frame when there is none. To inspect a frame, start up, keep a DrawnFrames
 * alive while rendering, call waitForGpu, then read the pixels.
 */
#include "bench/support/HeadlessGpu.h"

#include <cstdlib>
#include <cstring>
#include <unordered_set>

#include "engine/base/Configuration.h"
#include "engine/base/Director.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/backend/Device.h"
#include "engine/renderer/backend/metal/DeviceMTL.h"
#include "system/metal/Metal.h"

namespace bench {

bool startHeadlessGpu(int width, int height) {
    static const bool ready = [width, height] {
        // The final 0 keeps a value already in the environment. Both are set before the device is
        // created, so that they are in place by then.
        setenv("GALLIUM_DRIVER", "llvmpipe", 0);
        setenv("EGL_PLATFORM", "surfaceless", 0);
        static mtl::Ptr<mtl::Device> device = mtl::CreateSystemDefaultDevice();
        if (!device) return false;
        // Static because setCAMetalLayer gets only a bare pointer: this Ptr keeps the layer alive
        // after the lambda returns.
        static mtl::Ptr<mtl::Layer> layer = mtl::Layer::layer();
        layer->setDevice(device);
        layer->setPixelFormat(mtl::PixelFormat::BGRA8Unorm);
        layer->setDrawableSize(mtl::CGSize{double(width), double(height)});
        engine::backend::DeviceMTL::setCAMetalLayer(layer.get());
        return engine::backend::Device::getInstance() != nullptr;
    }();
    return ready;
}

bool startHeadlessRenderer(int width, int height) {
    static const bool ready = [width, height] {
        if (!startHeadlessGpu(width, height)) return false;
        engine::Configuration::getInstance()->gatherGPUInfo();
        engine::Director::getInstance()->getRenderer()->init();
        return true;
    }();
    return ready;
}

DrawnFrames::DrawnFrames() {
    if (mtl::Layer* layer = engine::backend::DeviceMTL::getCAMetalLayer()) {
        layer->setFramebufferOnly(false);
    }
}

DrawnFrames::~DrawnFrames() {
    // Frames committed so far finish before the layer goes back to framebuffer-only.
    waitForGpu();
    if (mtl::Layer* layer = engine::backend::DeviceMTL::getCAMetalLayer()) {
        layer->setFramebufferOnly(true);
    }
}

void waitForGpu() {
    mtl::Layer* layer = engine::backend::DeviceMTL::getCAMetalLayer();
    if (layer != nullptr && layer->device() != nullptr) layer->device()->waitIdle();
}

FramePixels readPresentedFrame() {
    FramePixels frame;
    mtl::Layer* layer = engine::backend::DeviceMTL::getCAMetalLayer();
    if (layer == nullptr) return frame;
    const mtl::Ptr<mtl::Texture>& texture = layer->lastPresentedTexture();
    if (!texture) return frame;
    frame.width = texture->width();
    frame.height = texture->height();
    frame.bgra.resize(frame.width * frame.height * 4);
    texture->getBytes(frame.bgra.data(), frame.width * 4,
                      mtl::RegionMake2D(0, 0, frame.width, frame.height), 0);
    return frame;
}

size_t countColours(const FramePixels& frame, size_t limit) {
    std::unordered_set<uint32_t> colours;
    for (size_t i = 0; i + 4 <= frame.bgra.size() && colours.size() < limit; i += 4) {
        uint32_t colour = 0;
        // Copied because a byte vector promises no alignment for uint32_t. Byte order doesn't
        // matter, as the values are only compared, but alpha counts as part of the colour.
        std::memcpy(&colour, &frame.bgra[i], sizeof(colour));
        colours.insert(colour);
    }
    return colours.size();
}

}  // namespace bench
