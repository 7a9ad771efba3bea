// Feeds arbitrary bytes to the image decoder. The first byte chooses which
// texture formats the device pretends to take (one bit per feature), so both
// the pass-through and the software-decoding paths are explored.
//
// Build everything with coverage instrumentation so that the fuzzer sees
// inside the decoders:
//
//   cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
//     -DVELMORA_SANITIZE=ON -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link
//   cmake --build build-fuzz --target image_fuzzer
//   build-fuzz/tests/fuzz/image_fuzzer -max_len=4096 -malloc_limit_mb=2500 CORPUS_DIR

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
