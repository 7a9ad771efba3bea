// Feeds arbitrary bytes to the nine-patch reader: the first 17 bytes are the
// frame (four floats, any bits, NaN included) and the rotation flag, the rest
// an image file whose marks are read.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/platform/Image.h"
#include "engine/platform/NinePatchImageParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr size_t kFrameBytes = 4 * sizeof(float) + 1;
    if (size < kFrameBytes) return 0;
    float frame[4];
    std::memcpy(frame, data, sizeof frame);
    const bool rotated = (data[sizeof frame] & 1) != 0;
    auto* image = new engine::Image();
    image->initWithImageData(data + kFrameBytes, static_cast<int64_t>(size - kFrameBytes));
    engine::NinePatchImageParser parser(
        image, engine::Rect(frame[0], frame[1], frame[2], frame[3]), rotated);
    parser.parseCapInset();
    image->release();
    return 0;
}
