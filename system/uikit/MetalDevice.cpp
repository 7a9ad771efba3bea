#include "system/uikit/MetalDevice.h"

#include "system/uikit/Host.h"

namespace uik {

mtl::Ptr<mtl::Device> createSystemDefaultDevice() {
    Host* host = Host::current();
    if (host != nullptr && !host->isHeadless()) {
        if (!host->makeGLContextCurrent()) return nullptr;
        return mtl::CreateDeviceWithCurrentContext();
    }
    return mtl::CreateSystemDefaultDevice();
}

}  // namespace uik
