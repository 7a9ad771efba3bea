#include "engine/platform/TgaLoader.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

constexpr size_t kHeaderSize = 18;

enum : uint8_t { kTypeIndexed = 1, kTypeRGB = 2, kTypeGrey = 3, kTypeRleRGB = 10 };

uint16_t readLE16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// Decodes run-length packets until `out` is full. Packets that reach past the
// end of the image are cut at its end; input that ends first is an error.
bool decodeRle(const unsigned char* in, size_t inSize, unsigned char* out, size_t pixelCount,
               size_t pixelSize) {
    size_t read = 0;
    size_t written = 0;
    while (written < pixelCount) {
        if (read >= inSize) {
            return false;
        }
        const unsigned char packet = in[read++];
        const size_t count = std::min<size_t>((packet & 0x7F) + 1, pixelCount - written);
        if ((packet & 0x80) != 0) {
            if (inSize - read < pixelSize) {
                return false;
            }
            for (size_t i = 0; i < count; ++i) {
                std::memcpy(out + (written + i) * pixelSize, in + read, pixelSize);
            }
            read += pixelSize;
        } else {
            if ((inSize - read) / pixelSize < count) {
                return false;
            }
            std::memcpy(out + written * pixelSize, in + read, count * pixelSize);
            read += count * pixelSize;
        }
        written += count;
    }
    return true;
}

void reverseRows(unsigned char* pixels, size_t rowBytes, size_t rows) {
    for (size_t top = 0, bottom = rows - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(pixels + top * rowBytes, pixels + (top + 1) * rowBytes,
                         pixels + bottom * rowBytes);
    }
}

}  // namespace

TgaImage::~TgaImage() {
    std::free(imageData);
}

unsigned char* TgaImage::releaseImageData() {
    unsigned char* pixels = imageData;
    imageData = nullptr;
    return pixels;
}

std::unique_ptr<TgaImage> tgaLoadBuffer(const unsigned char* buffer, size_t size) {
    auto image = std::make_unique<TgaImage>();
    if (buffer == nullptr || size < kHeaderSize) {
        image->status = TGA_ERROR_MEMORY;
        return image;
    }
    const size_t idLength = buffer[0];
    const bool hasColourMap = buffer[1] == 1;
    image->type = buffer[2];
    image->width = readLE16(buffer + 12);
    image->height = readLE16(buffer + 14);
    image->pixelDepth = buffer[16];
    image->flipped = (buffer[17] & 0x20) != 0;

    if (image->type == kTypeIndexed) {
        image->status = TGA_ERROR_INDEXED_COLOR;
        return image;
    }
    if (image->type != kTypeRGB && image->type != kTypeGrey && image->type != kTypeRleRGB) {
        image->status = TGA_ERROR_UNSUPPORTED_TYPE;
        return image;
    }
    const size_t pixelSize = image->pixelDepth / 8;
    if (pixelSize == 0) {
        image->status = TGA_ERROR_UNSUPPORTED_TYPE;
        return image;
    }
    // Both sides are 16-bit, so the total cannot overflow.
    const size_t pixelCount = size_t{image->width} * image->height;
    const size_t total = pixelCount * pixelSize;
    // The pixels follow the image-ID field and any colour map (which a
    // true-colour image may carry and does not use).
    const size_t colourMapBytes =
        hasColourMap ? size_t{readLE16(buffer + 5)} * ((buffer[7] + 7u) / 8) : 0;
    const size_t pixelOffset = kHeaderSize + idLength + colourMapBytes;
    if (pixelOffset > size) {
        image->status = TGA_ERROR_READING_FILE;
        return image;
    }
    const unsigned char* pixels = buffer + pixelOffset;
    const size_t available = size - pixelOffset;
    if (image->type != kTypeRleRGB && available < total) {
        image->status = TGA_ERROR_READING_FILE;
        return image;
    }
    // Every packet takes at least a header byte and one pixel and gives at
    // most 128 pixels; an image larger than that cannot be in the input, so
    // it fails before its pixels are allocated.
    if (image->type == kTypeRleRGB && pixelCount / 128 > available / (1 + pixelSize)) {
        image->status = TGA_ERROR_READING_FILE;
        return image;
    }
    image->imageData = total == 0 ? nullptr : static_cast<unsigned char*>(std::malloc(total));
    if (image->imageData == nullptr) {
        image->status = TGA_ERROR_MEMORY;
        return image;
    }
    if (image->type == kTypeRleRGB) {
        if (!decodeRle(pixels, available, image->imageData, pixelCount, pixelSize)) {
            std::free(image->releaseImageData());
            image->status = TGA_ERROR_READING_FILE;
            return image;
        }
    } else {
        std::memcpy(image->imageData, pixels, total);
    }

    if (pixelSize == 2) {
        // Stored A1R5G5B5 (alpha in the top bit, which only counts when the
        // descriptor gives the pixel an attribute bit); handed as R5G5B5A1.
        const bool hasAlpha = (buffer[17] & 0x0F) != 0;
        for (size_t i = 0; i < total; i += 2) {
            const unsigned stored = readLE16(image->imageData + i);
            const unsigned alpha = hasAlpha ? stored >> 15 : 1;
            const unsigned packed = ((stored >> 10) & 0x1F) << 11 | ((stored >> 5) & 0x1F) << 6 |
                                    (stored & 0x1F) << 1 | alpha;
            image->imageData[i] = static_cast<unsigned char>(packed);
            image->imageData[i + 1] = static_cast<unsigned char>(packed >> 8);
        }
    } else if (pixelSize >= 3) {
        // Stored blue first; hand red first.
        for (size_t i = 0; i < total; i += pixelSize) {
            std::swap(image->imageData[i], image->imageData[i + 2]);
        }
    }
    if (image->flipped) {
        reverseRows(image->imageData, size_t{image->width} * pixelSize, image->height);
        image->flipped = false;
    }
    image->status = TGA_OK;
    return image;
}

}  // namespace engine
