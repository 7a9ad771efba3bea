// Feeds arbitrary bytes to the image decoder. The first byte chooses which
// texture formats the device pretends to take (one bit per feature), so both
// the pass-through and the software-decoding paths are explored.

#include <cstddef>
#include <cstdint>

#include "engine/platform/Image.h"
#include "engine/platform/ImageDeviceSupport.h"

namespace {

uint8_t s_features = 0;

bool deviceSupports(engine::ImageDeviceFeature feature) {
    return (s_features >> static_cast<unsigned>(feature)) & 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    s_features = data[0];
    engine::setImageDeviceSupportQuery(deviceSupports);
    engine::Image image;
    image.initWithImageData(data + 1, static_cast<int64_t>(size - 1));
    return 0;
}
