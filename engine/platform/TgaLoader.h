#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// Reading of TGA images (uncompressed and run-length true colour, grey).
namespace engine {

enum TgaStatus : int32_t {
    TGA_OK = 0,
    TGA_ERROR_READING_FILE = 2,   // the pixels the header announces are not all there
    TGA_ERROR_INDEXED_COLOR = 3,  // colour-mapped images are not read
    TGA_ERROR_MEMORY = 4,         // no header, or the pixels cannot be allocated
    TGA_ERROR_UNSUPPORTED_TYPE = 5,
};

// A TGA image as read. Rows run in the order that makes the origin the
// bottom-left corner whatever order the file stored them in.
struct TgaImage {
    int32_t status = TGA_OK;
    uint8_t type = 0;
    uint8_t pixelDepth = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    bool flipped = false;                // rows still stored top to bottom; cleared once reversed
    unsigned char* imageData = nullptr;  // width x height x pixelDepth / 8 bytes, from malloc

    TgaImage() = default;
    TgaImage(const TgaImage&) = delete;
    TgaImage& operator=(const TgaImage&) = delete;
    ~TgaImage();

    // Hands the pixels over to the caller, who frees them with free().
    unsigned char* releaseImageData();
};

// Reads the image in `buffer`. Never null: the record's status says whether
// the pixels were read.
std::unique_ptr<TgaImage> tgaLoadBuffer(const unsigned char* buffer, size_t size);

}  // namespace engine
