// Feeds arbitrary bytes to the sprite-frame cache as a sprite-sheet property
// list. Its texture ("sheet.png", written once) carries nine-patch marks, so
// frames named like "b.9.png" have their caps read from it. Textures need a
// device: the headless OpenGL one the renderer's tests use.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Configuration.h"
#include "engine/base/Director.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/backend/Device.h"
#include "engine/renderer/backend/metal/DeviceMTL.h"
#include "system/metal/Metal.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tools/PngWriter.h"

namespace {

mtl::Ptr<mtl::Device> s_device;
mtl::Ptr<mtl::Layer> s_layer;

void startDevice() {
    setenv("GALLIUM_DRIVER", "llvmpipe", 0);
    setenv("EGL_PLATFORM", "surfaceless", 0);
    setenv("LP_NUM_THREADS", "1", 0);
    s_device = mtl::CreateSystemDefaultDevice();
    if (!s_device) {
        std::fprintf(stderr, "sprite_sheet_fuzzer: no headless OpenGL device\n");
        std::exit(1);
    }
    s_layer = mtl::Layer::layer();
    s_layer->setDevice(s_device);
    s_layer->setPixelFormat(mtl::PixelFormat::BGRA8Unorm);
    s_layer->setDrawableSize(mtl::CGSize{16, 16});
    engine::backend::DeviceMTL::setCAMetalLayer(s_layer.get());
    engine::Configuration::getInstance()->gatherGPUInfo();
    engine::Director::getInstance()->getRenderer()->init();
}

// 16 x 16 pixels, transparent but for marks along the top row and the left
// column and an opaque block in the middle.
void writeTexture() {
    constexpr int kSize = 16;
    png_writer::Bytes rgba(kSize * kSize * 4, 0);
    const auto opaque = [&](int x, int y) { rgba[(y * kSize + x) * 4 + 3] = 255; };
    for (int i = 4; i < 10; ++i) {
        opaque(i, 0);
        opaque(0, i + 1);
    }
    for (int y = 6; y < 12; ++y) {
        for (int x = 6; x < 12; ++x) opaque(x, y);
    }
    const png_writer::Bytes png = png_writer::encode(rgba, kSize, kSize, "");
    fuzz::writeFile("sheet.png", png.data(), png.size());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startDevice();
    writeTexture();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string sheet = fuzz::writeFile("sheet.plist", data, size);
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    engine::SpriteFrameCache::destroyInstance();
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
    return 0;
}
