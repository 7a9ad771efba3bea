#include "system/uikit/MetalDevice.h"

#include <mutex>

#include "system/uikit/Host.h"

namespace uik {

namespace {

// There is one default GPU per process, as on the device: every view that
// asks for it gets the same one, so what a renderer made for an earlier view
// (programs, textures, its command queue) stays usable with the next. It
// lives as long as the process.
mtl::Ptr<mtl::Device> sharedHeadlessDevice() {
    static std::mutex mutex;
    static auto* const device = new mtl::Ptr<mtl::Device>();
    std::lock_guard<std::mutex> lock(mutex);
    if (!*device) *device = mtl::CreateSystemDefaultDevice();
    return *device;
}

}  // namespace

mtl::Ptr<mtl::Device> createSystemDefaultDevice() {
    Host* host = Host::current();
    if (host != nullptr && !host->isHeadless()) {
        if (!host->makeGLContextCurrent()) return nullptr;
        return mtl::CreateDeviceWithCurrentContext();
    }
    return sharedHeadlessDevice();
}

}  // namespace uik
