#pragma once

#include <cstddef>
#include <cstdint>

// ETC1 texture blocks and the PKM file header that carries them.
namespace engine {

inline constexpr size_t ETC_PKM_HEADER_SIZE = 16;

// True when `length` bytes hold a PKM header: magic "PKM ", version "10",
// format 0, and encoded sizes that round the sizes up by less than 4.
bool etc1PkmIsValid(const unsigned char* header, size_t length);
// The image size stored in a PKM header (big-endian fields).
uint32_t etc1PkmGetWidth(const unsigned char* header);
uint32_t etc1PkmGetHeight(const unsigned char* header);

// Bytes of ETC1 data covering a width x height image: one 8-byte block per
// 4 x 4 pixels, partial blocks included.
uint64_t etc1DataSize(uint32_t width, uint32_t height);

// Decodes one 8-byte block into 4 x 4 pixels of RGB888, rows of 12 bytes.
void etc1DecodeBlock(const unsigned char* block, unsigned char* rgb);

// Decodes etc1DataSize(width, height) bytes at `src` into `dst`, pixelSize 3
// (RGB888) or 2 (RGB565, low byte first), rows `stride` bytes apart. Only the
// pixels inside the image are written. Answers 0, or -1 for another pixelSize.
int etc1DecodeImage(const unsigned char* src, unsigned char* dst, uint32_t width, uint32_t height,
                    uint32_t pixelSize, uint32_t stride);

}  // namespace engine
