#include "bench/support/HeadlessGpu.h"

#include <cstdlib>

#include "engine/base/Configuration.h"
#include "engine/base/Director.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/backend/Device.h"
#include "engine/renderer/backend/metal/DeviceMTL.h"
#include "system/metal/Metal.h"

namespace bench {

bool startHeadlessGpu(int width, int height) {
    static const bool ready = [width, height] {
        setenv("GALLIUM_DRIVER", "llvmpipe", 0);
        setenv("EGL_PLATFORM", "surfaceless", 0);
        static mtl::Ptr<mtl::Device> device = mtl::CreateSystemDefaultDevice();
        if (!device) return false;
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

}  // namespace bench
