#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/platform/ImageDeviceSupport.h"

// Builders of small image files, byte by byte, for the decoder tests.
namespace fixtures {

using Bytes = std::vector<unsigned char>;

void putLE16(Bytes& b, size_t at, uint32_t v);
void putLE32(Bytes& b, size_t at, uint32_t v);
void putLE64(Bytes& b, size_t at, uint64_t v);
Bytes concat(std::initializer_list<Bytes> parts);
// `count` copies of `unit`.
Bytes repeat(const Bytes& unit, size_t count);

// A PNG through libpng: colorType and bitDepth as libpng names them, rows
// packed as the format stores them. `palette` and `transparency` are optional.
Bytes makePng(uint32_t width, uint32_t height, int colorType, int bitDepth, const Bytes& rows,
              const Bytes& palette = {}, const Bytes& transparency = {});

// A TGA: image type, pixel depth, descriptor byte, then the pixel bytes.
Bytes makeTga(uint8_t type, uint8_t depth, uint16_t width, uint16_t height, uint8_t descriptor,
              const Bytes& pixels);

// PVR version 2 with the format code in the flags and `data` after the header;
// `declaredLength` defaults to data.size().
Bytes makePvr2(uint32_t formatCode, uint32_t width, uint32_t height, const Bytes& data,
               int64_t declaredLength = -1);

// PVR version 3.
Bytes makePvr3(uint64_t pixelFormat, uint32_t width, uint32_t height, uint32_t mipmapCount,
               uint32_t flags, const Bytes& metadata, const Bytes& data);

// PKM holding ETC1 blocks; encoded sizes default to the sizes rounded up to 4.
Bytes makePkm(uint16_t width, uint16_t height, const Bytes& blocks, int encodedWidth = -1,
              int encodedHeight = -1);

// DDS with a four-character code and the blocks of every level after it.
Bytes makeDds(const char* fourCC, uint32_t width, uint32_t height, uint32_t mipmapCount,
              const Bytes& blocks);

// KTX with the given glInternalFormat and levels, each preceded by its size.
Bytes makeKtx(uint32_t glInternalFormat, uint32_t width, uint32_t height,
              const std::vector<Bytes>& levels, const Bytes& keyValueData = {});

Bytes gzip(const Bytes& plain);
// A plain ("CZB!") container around a zlib stream.
Bytes czb(const Bytes& plain);

// Makes the decoder see a device that takes exactly `supported` while alive.
class DeviceSupport {
public:
    explicit DeviceSupport(std::initializer_list<engine::ImageDeviceFeature> supported);
    ~DeviceSupport();
    DeviceSupport(const DeviceSupport&) = delete;
    DeviceSupport& operator=(const DeviceSupport&) = delete;
};

}  // namespace fixtures
