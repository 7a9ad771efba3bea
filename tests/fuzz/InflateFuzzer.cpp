// Feeds arbitrary bytes to the in-memory unpackers: zlib and gzip streams
// (with the default limit, and with a small limit taken from the input) and
// CZB containers, plain or enciphered.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/base/ZipUtils.h"

namespace zip = engine::ZipUtils;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t mode = data[0];
    std::vector<unsigned char> bytes(data + 1, data + size);
    const auto length = static_cast<int64_t>(bytes.size());
    unsigned char* out = nullptr;
    switch (mode % 3) {
        case 0:
            zip::inflateMemory(bytes.data(), length, &out);
            break;
        case 1:
            zip::inflateMemoryWithHint(bytes.data(), length, &out, mode, mode * 16);
            break;
        default:
            if (zip::isCZBBuffer(bytes.data(), length)) {
                zip::inflateCZBBuffer(bytes.data(), length, &out);
            }
            break;
    }
    std::free(out);
    return 0;
}
