/*
 * Recognises an image by its leading bytes and turns it into pixels, or into compressed blocks
 * when the device can use them directly. Data first loses a CZB or gzip wrapper, then decode picks
 * a loader, and a failed loader's leftovers are cleared in one place. Loaders check sizes against
 * the input before reading and hand over ownership at the end. Pixel memory is either one malloc
 * block that the mip levels point into, or one new[] array per level, and _unpack records which,
 * so that releaseData frees it the matching way.
 */
#include "engine/platform/Image.h"

#include <png.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <new>

#include "engine/base/Data.h"
#include "engine/base/Log.h"
#include "engine/base/Utils.h"
#include "engine/base/ZipUtils.h"
#include "engine/platform/AtitcDecoder.h"
#include "engine/platform/Etc1Decoder.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/ImageDeviceSupport.h"
#include "engine/platform/PvrtcDecoder.h"
#include "engine/platform/S3tcDecoder.h"
#include "engine/platform/TgaLoader.h"

namespace engine {

using backend::PixelFormat;

namespace {

// Shared by all images and possibly set from another thread. Relaxed order is enough because the
// flag publishes no other data.
std::atomic<bool> s_pvrHaveAlphaPremultiplied{false};

constexpr size_t kPvrHeaderSize = 52;
constexpr uint32_t kPvr3Version = 0x03525650;  // "PVR" and 3, little-endian
// Counts the 4-byte magic as well, so the first block starts at data + 128.
constexpr size_t kDdsHeaderSize = 128;
// The 12-byte identifier plus thirteen 32-bit fields; the key-value data comes next.
constexpr size_t kKtxHeaderSize = 64;

// Assembles single bytes, so neither the pointer's alignment nor the host's byte order matters: 50
// 56 52 03 reads as 0x03525650.
uint32_t readLE32(const unsigned char* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

uint64_t readLE64(const unsigned char* p) {
    return uint64_t{readLE32(p)} | (uint64_t{readLE32(p + 4)} << 32);
}

// Both sides positive and the first level small enough that its RGBA8888 form,
// width x height x 4 bytes, fits a level's signed 32-bit length.
bool sizeFits(uint64_t width, uint64_t height) {
    // The limits on each side come first and keep the 64-bit product from overflowing. 16384 x
    // 16384 is 268435456 pixels and passes; 32768 x 16384 is 536870912, one over the limit.
    return width > 0 && height > 0 && width <= INT32_MAX && height <= INT32_MAX &&
           width * height <= INT32_MAX / 4;
}

// Pairs with malloc, as releaseData does for a plain _data block. Arrays made with new[] must not
// be put in a MallocBuffer.
struct FreeDeleter {
    void operator()(unsigned char* p) const { std::free(p); }
};
using MallocBuffer = std::unique_ptr<unsigned char, FreeDeleter>;

MallocBuffer copyBytes(const unsigned char* src, size_t size) {
    // A size of 0 still allocates one byte, so a null result means failure and nothing else.
    MallocBuffer copy(static_cast<unsigned char*>(std::malloc(size == 0 ? 1 : size)));
    if (copy && size > 0) {
        std::memcpy(copy.get(), src, size);
    }
    return copy;
}

// PVR version 2: format code in the low byte of the header's flags.
const std::map<uint32_t, PixelFormat>& pvr2Formats() {
    static const std::map<uint32_t, PixelFormat> table = {
        {16, PixelFormat::RGBA4444}, {17, PixelFormat::RGB5A1},  {18, PixelFormat::RGBA8888},
        {19, PixelFormat::RGB565},   {21, PixelFormat::RGB888},  {22, PixelFormat::I8},
        {23, PixelFormat::AI88},     {24, PixelFormat::PVRTC2A}, {25, PixelFormat::PVRTC4A},
        {26, PixelFormat::BGRA8888}, {27, PixelFormat::A8},
    };
    return table;
}

// The codes the version 2 loader tests by name. It needs the file's own code because
// adjustForDevice may already have replaced the format.
enum : uint32_t { kPvr2PVRTC2 = 24, kPvr2PVRTC4 = 25, kPvr2BGRA8888 = 26 };

// PVR version 3: uncompressed formats spell their channels in the low word and
// the channel widths in the high word; compressed formats are small numbers.
const std::map<uint64_t, PixelFormat>& pvr3Formats() {
    static const std::map<uint64_t, PixelFormat> table = {
        {0x0808080861726762ULL, PixelFormat::BGRA8888},
        {0x0808080861626772ULL, PixelFormat::RGBA8888},
        {0x0404040461626772ULL, PixelFormat::RGBA4444},
        {0x0105050561626772ULL, PixelFormat::RGB5A1},
        {0x0005060500626772ULL, PixelFormat::RGB565},
        {0x0008080800626772ULL, PixelFormat::RGB888},
        {0x0000000800000061ULL, PixelFormat::A8},
        {0x000000080000006CULL, PixelFormat::I8},
        {0x000008080000616CULL, PixelFormat::AI88},
        {0, PixelFormat::PVRTC2},
        {1, PixelFormat::PVRTC2A},
        {2, PixelFormat::PVRTC4},
        {3, PixelFormat::PVRTC4A},
        {6, PixelFormat::ETC1},
    };
    return table;
}

bool isPvrtc(PixelFormat f) {
    return f == PixelFormat::PVRTC2 || f == PixelFormat::PVRTC2A || f == PixelFormat::PVRTC4 ||
           f == PixelFormat::PVRTC4A;
}

// Picks the two-bit mode, on which both the level size and the decoder depend.
bool isPvrtc2(PixelFormat f) {
    return f == PixelFormat::PVRTC2 || f == PixelFormat::PVRTC2A;
}

// The format handed to the texture: compressed formats the device lacks are
// decoded in software.
PixelFormat adjustForDevice(PixelFormat f) {
    if (isPvrtc(f) && !imageDeviceSupports(ImageDeviceFeature::PVRTC)) {
        return PixelFormat::RGBA8888;
    }
    if (f == PixelFormat::ETC1 && !imageDeviceSupports(ImageDeviceFeature::ETC1)) {
        return PixelFormat::RGB888;
    }
    return f;
}

// Each size test guards the reads that follow it. Only signatures are examined here, so a match
// says nothing about the rest of the header, which each loader checks itself. UNKNOWN is not yet a
// failure: decode tries such data as TGA.
Image::Format detectFormat(const unsigned char* data, size_t size) {
    static const unsigned char kPngSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    static const unsigned char kPvr3Tag[4] = {0x50, 0x56, 0x52, 0x03};
    if (size >= 9 && std::memcmp(data, kPngSignature, 8) == 0) {
        return Image::Format::PNG;
    }
    if (size >= 5 && data[0] == 0xFF && data[1] == 0xD8) {
        return Image::Format::JPG;
    }
    if (size >= 13 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WEBP", 4) == 0) {
        return Image::Format::WEBP;
    }
    // Version 2 keeps its tag at the end of the header, at byte 44, while version 3 begins with
    // it.
    if (size >= kPvrHeaderSize &&
        (std::memcmp(data + 44, "PVR!", 4) == 0 || std::memcmp(data, kPvr3Tag, 4) == 0)) {
        return Image::Format::PVR;
    }
    if (etc1PkmIsValid(data, size)) {
        return Image::Format::ETC;
    }
    if (size >= 3 && std::memcmp(data, "DDS", 3) == 0) {
        return Image::Format::S3TC;
    }
    // Compares from the second byte on, because the KTX identifier starts with a non-text byte.
    if (size >= 4 && std::memcmp(data + 1, "KTX", 3) == 0) {
        return Image::Format::ATITC;
    }
    return Image::Format::UNKNOWN;
}

// Levels being built. Nothing reaches the image until every level checked out,
// so a failure part-way leaves nothing behind.
struct LevelBuilder {
    MallocBuffer bytes;  // the file's pixel bytes, when levels point into them
    std::unique_ptr<unsigned char[]> arrays[Image::MIPMAP_MAX];  // software-decoded levels
    MipmapInfo levels[Image::MIPMAP_MAX];
    int count = 0;
    bool unpack = false;

    bool full() const { return count == Image::MIPMAP_MAX; }

    // The caller has checked that the range lies inside `bytes` and that there is room for a
    // level. The pointer stays good after bytes.release(), since ownership moves but the memory
    // does not.
    void addInPlace(size_t offset, uint64_t size) {
        levels[count++] = {bytes.get() + offset, static_cast<int32_t>(size)};
    }

    // A fresh array of `size` bytes for a level decoded in software, or null.
    unsigned char* addArray(uint64_t size) {
        arrays[count].reset(new (std::nothrow) unsigned char[size]);
        if (!arrays[count]) {
            return nullptr;
        }
        unpack = true;
        levels[count] = {arrays[count].get(), static_cast<int32_t>(size)};
        // The count moves on only after success, so a failed allocation leaves no half-made level.
        return arrays[count++].get();
    }
};

// ---- PNG through libpng ----

struct PngSource {
    const unsigned char* data;
    size_t size;
    size_t offset;
};

void pngReadCallback(png_structp png, png_bytep out, png_size_t length) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    // Compares with what is left instead of adding to the offset, which cannot overflow because
    // offset never exceeds size. png_error does not return, so the copy below is not reached on a
    // short file.
    if (length > source->size - source->offset) {
        png_error(png, "pngReaderCallback failed");
    }
    std::memcpy(out, source->data + source->offset, length);
    source->offset += length;
}

// Decoders report failure by their result only; libpng's messages are dropped.
void pngError(png_structp png, png_const_charp) {
    // libpng requires its error handler not to return; this jumps back to the setjmp in readPng.
    png_longjmp(png, 1);
}
void pngWarning(png_structp, png_const_charp) {}

// Belongs to the caller of readPng, so the allocations can still be found and freed after a jump
// has abandoned that function.
struct PngResult {
    // Volatile so that a pointer stored after setjmp is read back from memory once a longjmp has
    // returned.
    unsigned char* volatile pixels = nullptr;
    png_bytep* volatile rows = nullptr;
    uint64_t size = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    int colorType = -1;
};

// Runs libpng over `source`. Errors come back through longjmp, so this
// function keeps no object with a destructor; whatever it allocated is in
// `result` for the caller to free.
bool readPng(png_structp png, png_infop info, PngSource* source, PngResult* result) {
    // Has to precede the libpng calls below, as any of them may jump here. The second return, with
    // a nonzero value, is the failure path.
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    png_set_read_fn(png, source, pngReadCallback);
    png_read_info(png, info);

    const uint32_t width = png_get_image_width(png, info);
    const uint32_t height = png_get_image_height(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    const int colorType = png_get_color_type(png, info);
    if (!sizeFits(width, height)) {
        return false;
    }
    // The requests from here on bring all inputs to 8 bits per channel. They only take effect if
    // made before png_read_update_info.
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        png_set_palette_to_rgb(png);
    }
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) {
        png_set_expand_gray_1_2_4_to_8(png);
    }
    // Transparency stored apart from the pixels becomes an alpha channel, so a palette image with
    // it comes out as RGBA and one without it as RGB.
    if (png_get_valid(png, info, PNG_INFO_tRNS) != 0) {
        png_set_tRNS_to_alpha(png);
    }
    if (bitDepth == 16) {
        png_set_strip_16(png);
    }
    // Gives each sample narrower than 8 bits a byte of its own, which the size and format chosen
    // later depend on.
    if (bitDepth < 8) {
        png_set_packing(png);
    }
    // Lets png_read_image run all the passes of an interlaced file.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    // Row size and colour type are read after the update and so describe the output: a 100-pixel
    // palette row with transparency is 400 bytes, not 100 or fewer.
    const uint64_t rowBytes = png_get_rowbytes(png, info);
    result->width = width;
    result->height = height;
    result->colorType = png_get_color_type(png, info);
    result->size = rowBytes * height;
    if (rowBytes == 0 || result->size > INT32_MAX) {
        return false;
    }
    // Deflate expands a byte at most 1032 times, and unpacking 1-bit
    // palette pixels to RGBA at most 32 times more: a header that declares
    // more pixels than the file could hold is refused before allocating.
    constexpr uint64_t kMaxPngExpansion = 1032 * 32;
    // The factor is 33024, so a 100-byte file is refused once its output reaches 101 x 33024 =
    // 3335424 bytes. Dividing the output avoids multiplying the file size.
    if (result->size / kMaxPngExpansion > source->size) {
        log("Image: a PNG of %u x %u pixels cannot fit in %zu bytes", width, height, source->size);
        return false;
    }
    result->pixels = static_cast<unsigned char*>(std::malloc(result->size));
    result->rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * height));
    if (result->pixels == nullptr || result->rows == nullptr) {
        return false;
    }
    // All rows lie in one block without padding, so the finished pixels can be handed over as a
    // single buffer.
    for (uint32_t y = 0; y < height; ++y) {
        result->rows[y] = result->pixels + uint64_t{y} * rowBytes;
    }
    png_read_image(png, result->rows);
    // Reads the chunks after the pixels too; an error there also fails the image although its
    // pixels are complete.
    png_read_end(png, nullptr);
    return true;
}

}  // namespace

Image::Image() = default;

Image::~Image() {
    releaseData();
}

void Image::releaseData() {
    // Each branch matches the allocator used. DXT and ATC levels decoded in software share one
    // malloc-family block, so they take the second branch with _unpack false.
    if (_unpack) {
        // Every level is an array of its own, the first one doubling as data.
        for (int i = 0; i < _numberOfMipmaps; ++i) {
            delete[] _mipmaps[i].address;
        }
    } else {
        std::free(_data);
    }
    _data = nullptr;
    _dataLen = 0;
    _width = 0;
    _height = 0;
    _unpack = false;
    _renderFormat = PixelFormat::NONE;
    // The level pointers are cleared together with the memory behind them. File type and path are
    // left alone.
    std::fill(std::begin(_mipmaps), std::end(_mipmaps), MipmapInfo{});
    _numberOfMipmaps = 0;
    _hasPremultipliedAlpha = false;
}

// Affects only version 2 PVR data decoded afterwards. Version 3 files state it in their flags, and
// images already loaded keep their value.
void Image::setPVRImagesHavePremultipliedAlpha(bool haveAlphaPremultiplied) {
    s_pvrHaveAlphaPremultiplied.store(haveAlphaPremultiplied, std::memory_order_relaxed);
}

bool Image::isCompressed() const {
    const backend::PixelFormatInfo* info = backend::pixelFormatInfo(_renderFormat);
    // A format with no entry in the table counts as not compressed.
    return info != nullptr && info->compressed;
}

bool Image::initWithImageFile(const std::string& path) {
    FileUtils* fileUtils = FileUtils::getInstance();
    _filePath = fileUtils->fullPathForFilename(path);
    const Data data = fileUtils->getDataFromFile(_filePath);
    // Returns before anything is released, so a missing file leaves an earlier image's pixels in
    // place, although the path has already changed.
    if (data.isNull()) {
        return false;
    }
    return initWithImageData(data.getBytes(), data.getSize());
}

bool Image::initWithFullPath(const std::string& fullPath) {
    // Unlike initWithImageFile, uses the path as given, without resolving it through
    // fullPathForFilename.
    _filePath = fullPath;
    const Data data = FileUtils::getInstance()->getDataFromFile(_filePath);
    if (data.isNull()) {
        return false;
    }
    return initWithImageData(data.getBytes(), data.getSize());
}

bool Image::initWithImageData(const unsigned char* data, int64_t dataLen) {
    // Drops the previous image first, so from here on a failure leaves an empty one.
    releaseData();
    _fileType = Format::UNKNOWN;
    if (data == nullptr || dataLen <= 0) {
        return false;
    }

    // Containers first: the image inside is what gets sniffed and decoded.
    unsigned char* unpacked = nullptr;
    int64_t unpackedLen = 0;
    bool ok = true;
    // Only one wrapper is removed: the unpacked bytes go to decode, which does not look for
    // another.
    if (ZipUtils::isCZBBuffer(data, dataLen)) {
        // An enciphered CZB is deciphered in place; keep the caller's bytes.
        MallocBuffer copy = copyBytes(data, static_cast<size_t>(dataLen));
        ok = copy != nullptr;
        if (ok) {
            unpackedLen = ZipUtils::inflateCZBBuffer(copy.get(), dataLen, &unpacked);
        }
    } else if (ZipUtils::isGZipBuffer(data, dataLen)) {
        unpackedLen = ZipUtils::inflateMemory(data, dataLen, &unpacked);
    } else {
        return decode(data, dataLen);
    }
    // The output is tested as well as the length, so a failed or empty inflation never reaches
    // decode.
    ok = ok && unpacked != nullptr && unpackedLen > 0 && decode(unpacked, unpackedLen);
    // Reached on success and failure alike. The buffer can go because the loaders keep their own
    // memory and no pointer into their input.
    std::free(unpacked);
    return ok;
}

// Expects data that is not null and a positive length. On failure the pixel fields are cleared but
// _fileType keeps the detected format.
bool Image::decode(const unsigned char* data, int64_t dataLen) {
    _fileType = detectFormat(data, static_cast<size_t>(dataLen));
    bool ok = false;
    switch (_fileType) {
        case Format::PNG:
            ok = initWithPngData(data, dataLen);
            break;
        case Format::PVR:
            ok = initWithPVRData(data, dataLen);
            break;
        case Format::ETC:
            ok = initWithETCData(data, dataLen);
            break;
        case Format::S3TC:
            ok = initWithS3TCData(data, dataLen);
            break;
        case Format::ATITC:
            ok = initWithATITCData(data, dataLen);
            break;
        case Format::JPG:
        case Format::WEBP:
            // Recognised, but not decoded.
            ok = false;
            break;
        // TGA has no signature in detectFormat, so all unrecognised data comes here and is refused
        // by the loader's status or by the pixel type.
        default: {
            auto tga = tgaLoadBuffer(data, static_cast<size_t>(dataLen));
            ok = tga->status == TGA_OK && initWithTGAData(tga.get());
            break;
        }
    }
    if (!ok) {
        releaseData();
    }
    return ok;
}

bool Image::initWithPngData(const unsigned char* data, int64_t dataLen) {
    if (dataLen < 8 || png_sig_cmp(data, 0, 8) != 0) {
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    if (png == nullptr) {
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    PngSource source{data, static_cast<size_t>(dataLen), 0};
    PngResult result;
    const bool ok = readPng(png, info, &source, &result);
    // The libpng structures go first on both outcomes; the pixels are separate memory and
    // unaffected.
    png_destroy_read_struct(&png, &info, nullptr);
    // The row table only served the reading. Freeing null is harmless when readPng failed before
    // allocating it.
    std::free(result.rows);
    if (!ok) {
        std::free(result.pixels);
        return false;
    }

    // The type after conversion, so palette files arrive here as RGB or RGBA and need no case of
    // their own.
    switch (result.colorType) {
        case PNG_COLOR_TYPE_GRAY:
            _renderFormat = PixelFormat::I8;
            break;
        case PNG_COLOR_TYPE_RGB:
            _renderFormat = PixelFormat::RGB888;
            break;
        case PNG_COLOR_TYPE_GRAY_ALPHA:
            _renderFormat = PixelFormat::AI88;
            break;
        case PNG_COLOR_TYPE_RGB_ALPHA:
            _renderFormat = PixelFormat::RGBA8888;
            break;
        default:
            break;
    }
    // PNG keeps straight alpha: the colours are not premultiplied.
    _width = static_cast<int32_t>(result.width);
    _height = static_cast<int32_t>(result.height);
    // Takes over the malloc block, which matches _unpack being false. The mip count stays 0:
    // levels are listed only by the formats that carry them.
    _data = result.pixels;
    _dataLen = static_cast<int64_t>(result.size);
    _hasPremultipliedAlpha = false;
    return true;
}

bool Image::initWithPVRData(const unsigned char* data, int64_t dataLen) {
    // The two versions have different headers, and each loader refuses the other's by its tag. A
    // version 2 file that fails for another reason also gets to the second loader, which turns it
    // down on its first four bytes.
    if (initWithPVRv2Data(data, dataLen)) {
        return true;
    }
    releaseData();
    return initWithPVRv3Data(data, dataLen);
}

bool Image::initWithPVRv2Data(const unsigned char* data, int64_t dataLen) {
    const auto size = static_cast<uint64_t>(dataLen);
    if (size < kPvrHeaderSize || std::memcmp(data + 44, "PVR!", 4) != 0) {
        return false;
    }
    // Height comes before width in this header.
    const uint32_t height = readLE32(data + 4);
    const uint32_t width = readLE32(data + 8);
    const uint32_t formatCode = readLE32(data + 16) & 0xFF;
    const uint64_t declaredLength = readLE32(data + 20);

    // Without support for other sizes, a side is accepted only if nextPOT returns it unchanged.
    if (!imageDeviceSupports(ImageDeviceFeature::NPOT) &&
        (utils::nextPOT(width) != width || utils::nextPOT(height) != height)) {
        return false;
    }
    const auto found = pvr2Formats().find(formatCode);
    if (found == pvr2Formats().end()) {
        return false;
    }
    const PixelFormat format = adjustForDevice(found->second);
    const backend::PixelFormatInfo* info = backend::pixelFormatInfo(format);
    if (info == nullptr || !sizeFits(width, height)) {
        return false;
    }
    // Asked of the file's code: the device must take BGRA itself, as there is no software
    // conversion for it.
    if (formatCode == kPvr2BGRA8888 && !imageDeviceSupports(ImageDeviceFeature::BGRA8888)) {
        return false;
    }
    const uint64_t available = size - kPvrHeaderSize;
    // The level loop runs up to the declared length, so this check keeps it inside the copied
    // bytes.
    if (declaredLength > available) {
        return false;
    }

    const bool pvrtc = formatCode == kPvr2PVRTC2 || formatCode == kPvr2PVRTC4;
    // The file's code names PVRTC but the chosen format is plain pixels, which means that the
    // device lacks PVRTC and each level is decoded here.
    const bool decodePvrtc = pvrtc && format == PixelFormat::RGBA8888;
    const bool twoBit = formatCode == kPvr2PVRTC2;

    LevelBuilder builder;
    builder.bytes = copyBytes(data + kPvrHeaderSize, available);
    if (!builder.bytes) {
        return false;
    }
    uint64_t offset = 0;
    uint32_t w = width, h = height;
    // The header's mip count is not used; levels are taken until the declared length is consumed.
    // For RGBA8888 at 4 x 4 the sizes are 64, 16 and 4, so a length of 84 gives three levels.
    while (offset < declaredLength) {
        if (builder.full()) {
            return false;
        }
        // An uncompressed level is exactly its pixels: padding a one-pixel
        // edge to two would take the next level's bytes; a level cut short
        // would have the texture read past its end.
        const uint64_t levelSize =
            pvrtc ? pvrtcDataSize(w, h, twoBit)
                  : uint64_t{w} * h * static_cast<uint64_t>(info->bitsPerPixel) / 8;
        // The loop condition keeps offset below the declared length, so the subtraction cannot
        // wrap.
        if (levelSize > declaredLength - offset) {
            return false;
        }
        if (decodePvrtc) {
            unsigned char* pixels = builder.addArray(uint64_t{w} * h * 4);
            if (pixels == nullptr) {
                return false;
            }
            pvrtcDecompress(builder.bytes.get() + offset, w, h, pixels, twoBit);
        } else {
            builder.addInPlace(offset, levelSize);
        }
        offset += levelSize;
        // A side stops at 1 while the other goes on shrinking, so 8 x 2 is followed by 4 x 1, 2 x
        // 1 and 1 x 1.
        w = std::max<uint32_t>(1, w >> 1);
        h = std::max<uint32_t>(1, h >> 1);
    }
    // A declared length of 0 passes the checks above but yields no level, and there would be
    // nothing to show.
    if (builder.count == 0) {
        return false;
    }

    // Taken from the global setting, as this loader reads no such mark from the file. From here on
    // nothing can fail, so the image's fields are filled in only for a complete result.
    _hasPremultipliedAlpha = s_pvrHaveAlphaPremultiplied.load(std::memory_order_relaxed);
    _renderFormat = format;
    _width = static_cast<int32_t>(width);
    _height = static_cast<int32_t>(height);
    _numberOfMipmaps = builder.count;
    std::copy(builder.levels, builder.levels + builder.count, _mipmaps);
    if (builder.unpack) {
        _unpack = true;
        for (int i = 0; i < builder.count; ++i) {
            // Gives up ownership without freeing: the copied entries in _mipmaps hold the arrays
            // now, and releaseData deletes them.
            builder.arrays[i].release();
        }
        _data = _mipmaps[0].address;
        _dataLen = _mipmaps[0].len;
    } else {
        _data = builder.bytes.release();
        // The length of the whole block, which can include bytes after the last level.
        _dataLen = static_cast<int64_t>(available);
    }
    return true;
}

bool Image::initWithPVRv3Data(const unsigned char* data, int64_t dataLen) {
    const auto size = static_cast<uint64_t>(dataLen);
    if (size < kPvrHeaderSize || readLE32(data) != kPvr3Version) {
        return false;
    }
    const uint32_t flags = readLE32(data + 4);
    const uint64_t pixelFormat = readLE64(data + 8);
    const uint32_t height = readLE32(data + 24);
    const uint32_t width = readLE32(data + 28);
    const uint32_t mipmapCount = readLE32(data + 44);
    const uint64_t metadataLength = readLE32(data + 48);

    // S3TC codes (7, 9, 11) and every other unlisted code fail here.
    const auto found = pvr3Formats().find(pixelFormat);
    if (found == pvr3Formats().end()) {
        return false;
    }
    if (found->second == PixelFormat::BGRA8888 &&
        !imageDeviceSupports(ImageDeviceFeature::BGRA8888)) {
        return false;
    }
    const PixelFormat fileFormat = found->second;
    const PixelFormat format = adjustForDevice(fileFormat);
    const backend::PixelFormatInfo* info = backend::pixelFormatInfo(format);
    if (info == nullptr || !sizeFits(width, height)) {
        return false;
    }
    // The upper limit protects the builder's fixed arrays, since the loop below does not test
    // full().
    if (mipmapCount == 0 || mipmapCount > MIPMAP_MAX) {
        return false;
    }
    // Must come before the subtraction below, which would wrap for metadata longer than the file.
    if (metadataLength > size - kPvrHeaderSize) {
        return false;
    }
    const uint64_t available = size - kPvrHeaderSize - metadataLength;

    LevelBuilder builder;
    builder.bytes = copyBytes(data + kPvrHeaderSize + metadataLength, available);
    if (!builder.bytes) {
        return false;
    }
    const bool pvrtc = isPvrtc(fileFormat);
    const bool etc = fileFormat == PixelFormat::ETC1;
    uint64_t offset = 0;
    uint32_t w = width, h = height;
    for (uint32_t i = 0; i < mipmapCount; ++i) {
        // Sizes follow the format in the file, not the one handed to the texture, because these
        // are the bytes to step over.
        uint64_t levelSize;
        if (pvrtc) {
            levelSize = pvrtcDataSize(w, h, isPvrtc2(fileFormat));
        } else if (etc) {
            levelSize = etc1DataSize(w, h);
        } else {
            // The info entry describes the adjusted format, but only PVRTC and ETC1 are ever
            // adjusted and both were handled above, so here it equals the file's format.
            levelSize = uint64_t{w} * h * static_cast<uint64_t>(info->bitsPerPixel) / 8;
        }
        if (levelSize > available - offset) {
            return false;
        }
        const unsigned char* source = builder.bytes.get() + offset;
        if (pvrtc && format == PixelFormat::RGBA8888) {
            unsigned char* pixels = builder.addArray(uint64_t{w} * h * 4);
            if (pixels == nullptr) {
                return false;
            }
            pvrtcDecompress(source, w, h, pixels, isPvrtc2(fileFormat));
        } else if (etc && format == PixelFormat::RGB888) {
            unsigned char* pixels = builder.addArray(uint64_t{w} * h * 3);
            // The last two arguments are 3 bytes per pixel and the row stride, so rows are packed
            // without padding. A nonzero result means failure; the builder then frees the levels
            // made so far.
            if (pixels == nullptr || etc1DecodeImage(source, pixels, w, h, 3, w * 3) != 0) {
                return false;
            }
        } else {
            builder.addInPlace(offset, levelSize);
        }
        offset += levelSize;
        w = std::max<uint32_t>(1, w >> 1);
        h = std::max<uint32_t>(1, h >> 1);
    }

    // The second lowest flag bit marks premultiplied colours. Otherwise the value stays false, as
    // releaseData set it.
    if ((flags & 2) != 0) {
        _hasPremultipliedAlpha = true;
    }
    _renderFormat = format;
    _width = static_cast<int32_t>(width);
    _height = static_cast<int32_t>(height);
    _numberOfMipmaps = builder.count;
    std::copy(builder.levels, builder.levels + builder.count, _mipmaps);
    if (builder.unpack) {
        _unpack = true;
        for (int i = 0; i < builder.count; ++i) {
            builder.arrays[i].release();
        }
        _data = _mipmaps[0].address;
        _dataLen = _mipmaps[0].len;
    } else {
        _data = builder.bytes.release();
        _dataLen = static_cast<int64_t>(available);
    }
    return true;
}

bool Image::initWithETCData(const unsigned char* data, int64_t dataLen) {
    const auto size = static_cast<uint64_t>(dataLen);
    if (!etc1PkmIsValid(data, size)) {
        return false;
    }
    const uint32_t width = etc1PkmGetWidth(data);
    const uint32_t height = etc1PkmGetHeight(data);
    if (!sizeFits(width, height)) {
        return false;
    }
    const unsigned char* blocks = data + ETC_PKM_HEADER_SIZE;
    const uint64_t available = size - ETC_PKM_HEADER_SIZE;
    // The payload must hold all blocks for the stated size before either branch reads it.
    if (etc1DataSize(width, height) > available) {
        return false;
    }

    if (imageDeviceSupports(ImageDeviceFeature::ETC1)) {
        // Copies everything after the header, even if that is more than the image needs, and
        // _dataLen says the same.
        MallocBuffer copy = copyBytes(blocks, available);
        if (!copy) {
            return false;
        }
        _renderFormat = PixelFormat::ETC1;
        _data = copy.release();
        _dataLen = static_cast<int64_t>(available);
    } else {
        // Three bytes per pixel, computed in 64 bits; sizeFits has already bounded the four-byte
        // form. The single malloc block keeps _unpack false.
        const uint64_t pixelBytes = uint64_t{width} * 3 * height;
        MallocBuffer pixels(static_cast<unsigned char*>(std::malloc(pixelBytes)));
        if (!pixels || etc1DecodeImage(blocks, pixels.get(), width, height, 3, width * 3) != 0) {
            return false;
        }
        _renderFormat = PixelFormat::RGB888;
        _data = pixels.release();
        _dataLen = static_cast<int64_t>(pixelBytes);
    }
    _width = static_cast<int32_t>(width);
    _height = static_cast<int32_t>(height);
    return true;
}

bool Image::initWithS3TCData(const unsigned char* data, int64_t dataLen) {
    const auto size = static_cast<uint64_t>(dataLen);
    if (size < kDdsHeaderSize) {
        return false;
    }
    const uint32_t height = readLE32(data + 12);
    const uint32_t width = readLE32(data + 16);
    const uint32_t declaredLevels = readLE32(data + 28);
    // A count of 0 means that the file has just its main image.
    const uint32_t mipmapCount = declaredLevels == 0 ? 1 : declaredLevels;
    S3TCDecodeFlag kind;
    PixelFormat compressedFormat;
    // The four-character code at byte 84 decides both the decoder mode and the format used on a
    // capable device. Other codes are refused.
    if (std::memcmp(data + 84, "DXT1", 4) == 0) {
        kind = S3TCDecodeFlag::DXT1;
        compressedFormat = PixelFormat::DXT1;
    } else if (std::memcmp(data + 84, "DXT3", 4) == 0) {
        kind = S3TCDecodeFlag::DXT3;
        compressedFormat = PixelFormat::DXT3;
    } else if (std::memcmp(data + 84, "DXT5", 4) == 0) {
        kind = S3TCDecodeFlag::DXT5;
        compressedFormat = PixelFormat::DXT5;
    } else {
        return false;
    }
    if (mipmapCount > MIPMAP_MAX || !sizeFits(width, height)) {
        return false;
    }
    const unsigned char* blocks = data + kDdsHeaderSize;
    const uint64_t available = size - kDdsHeaderSize;
    const uint64_t blockSize = static_cast<uint64_t>(s3tcBlockSize(kind));

    // Every level's blocks must be in the file before anything is decoded.
    uint64_t encodedTotal = 0;
    uint64_t decodedTotal = 0;
    int levelCount = 0;
    // Ends at the declared count or when both sides have shrunk to 0, whichever is first. An 8 x 2
    // image declaring ten levels gets four: 8 x 2, 4 x 1, 2 x 1 and 1 x 1.
    for (uint32_t w = width, h = height; levelCount < static_cast<int>(mipmapCount) && (w || h);
         ++levelCount, w >>= 1, h >>= 1) {
        const uint64_t lw = std::max<uint32_t>(1, w), lh = std::max<uint32_t>(1, h);
        // Sides are rounded up to whole 4 x 4 blocks. With 8-byte blocks those four levels take 16
        // + 8 + 8 + 8 = 40 bytes, and decoded they take 64 + 16 + 8 + 4 = 92.
        encodedTotal += ((lw + 3) / 4) * ((lh + 3) / 4) * blockSize;
        decodedTotal += lw * lh * 4;
    }
    if (encodedTotal > available) {
        return false;
    }

    const bool native = imageDeviceSupports(ImageDeviceFeature::S3TC);
    // Either the blocks are copied as they are, or zeroed room for all decoded levels is made in
    // one block. One allocation for all levels is what lets releaseData free _data alone.
    MallocBuffer bytes = native ? copyBytes(blocks, available)
                                : MallocBuffer(static_cast<unsigned char*>(
                                      std::calloc(static_cast<size_t>(decodedTotal), 1)));
    if (!bytes) {
        return false;
    }
    uint64_t encodedOffset = 0;
    uint64_t decodedOffset = 0;
    uint32_t w = width, h = height;
    // Must step through the sizes exactly as the loop above did, since the totals checked and
    // allocated there bound the offsets used here.
    for (int i = 0; i < levelCount; ++i, w >>= 1, h >>= 1) {
        const uint32_t lw = std::max<uint32_t>(1, w), lh = std::max<uint32_t>(1, h);
        const uint64_t encodedSize =
            ((uint64_t{lw} + 3) / 4) * ((uint64_t{lh} + 3) / 4) * blockSize;
        if (native) {
            // Written straight into the image, as nothing after the allocation can fail. The
            // pointers survive the release() below.
            _mipmaps[i] = {bytes.get() + encodedOffset, static_cast<int32_t>(encodedSize)};
        } else {
            const uint64_t decodedSize = uint64_t{lw} * lh * 4;
            unsigned char* pixels = bytes.get() + decodedOffset;
            s3tcDecode(blocks + encodedOffset, pixels, static_cast<int>(lw), static_cast<int>(lh),
                       kind);
            _mipmaps[i] = {pixels, static_cast<int32_t>(decodedSize)};
            decodedOffset += decodedSize;
        }
        encodedOffset += encodedSize;
    }

    _numberOfMipmaps = levelCount;
    _renderFormat = native ? compressedFormat : PixelFormat::RGBA8888;
    _width = static_cast<int32_t>(width);
    _height = static_cast<int32_t>(height);
    // Covers all levels, not just the first; the length of a single level is in its _mipmaps
    // entry.
    _dataLen = static_cast<int64_t>(native ? available : decodedTotal);
    _data = bytes.release();
    return true;
}

bool Image::initWithATITCData(const unsigned char* data, int64_t dataLen) {
    const auto size = static_cast<uint64_t>(dataLen);
    if (size < kKtxHeaderSize) {
        return false;
    }
    const uint32_t internalFormat = readLE32(data + 28);
    const uint32_t width = readLE32(data + 36);
    const uint32_t height = readLE32(data + 40);
    const uint32_t declaredLevels = readLE32(data + 56);
    const uint64_t keyValueLength = readLE32(data + 60);
    const uint32_t mipmapCount = declaredLevels == 0 ? 1 : declaredLevels;

    ATITCDecodeFlag kind;
    PixelFormat compressedFormat;
    switch (internalFormat) {
        case 0x8C92:
            kind = ATITCDecodeFlag::ATC_RGB;
            compressedFormat = PixelFormat::ATC_RGB;
            break;
        case 0x8C93:
            kind = ATITCDecodeFlag::ATC_EXPLICIT_ALPHA;
            compressedFormat = PixelFormat::ATC_EXPLICIT_ALPHA;
            break;
        case 0x87EE:
            kind = ATITCDecodeFlag::ATC_INTERPOLATED_ALPHA;
            compressedFormat = PixelFormat::ATC_INTERPOLATED_ALPHA;
            break;
        default:
            return false;
    }
    if (mipmapCount > MIPMAP_MAX || !sizeFits(width, height)) {
        return false;
    }
    // The levels follow the key-value data and the first level's size field.
    if (keyValueLength + 4 > size - kKtxHeaderSize) {
        return false;
    }
    const unsigned char* levelsStart = data + kKtxHeaderSize + keyValueLength + 4;
    const uint64_t available = size - kKtxHeaderSize - keyValueLength - 4;
    const uint64_t blockSize = static_cast<uint64_t>(atitcBlockSize(kind));

    // Each level is followed by the next level's 4-byte size field.
    uint64_t encodedOffset = 0;
    uint64_t decodedTotal = 0;
    int levelCount = 0;
    for (uint32_t w = width, h = height; levelCount < static_cast<int>(mipmapCount) && (w || h);
         ++levelCount, w >>= 1, h >>= 1) {
        const uint64_t lw = std::max<uint32_t>(1, w), lh = std::max<uint32_t>(1, h);
        const uint64_t encodedSize = ((lw + 3) / 4) * ((lh + 3) / 4) * blockSize;
        // The offset is tested first because it can pass the end by up to 4 after a level that
        // fills the data, and the subtraction would then wrap. With 32 bytes available and 8-byte
        // blocks, one 8 x 8 level uses all 32 and is accepted; a second would start at 36 and is
        // refused.
        if (encodedOffset > available || encodedSize > available - encodedOffset) {
            return false;
        }
        encodedOffset += encodedSize + 4;
        decodedTotal += lw * lh * 4;
    }

    const bool native = imageDeviceSupports(ImageDeviceFeature::ATITC);
    // The native copy keeps the size fields between the levels, and the level pointers step over
    // them. Decoded levels are packed without gaps, which is why the second pass keeps two
    // offsets.
    MallocBuffer bytes = native ? copyBytes(levelsStart, available)
                                : MallocBuffer(static_cast<unsigned char*>(
                                      std::calloc(static_cast<size_t>(decodedTotal), 1)));
    if (!bytes) {
        return false;
    }
    // Starts again for the second pass, which repeats the sizes checked above.
    encodedOffset = 0;
    uint64_t decodedOffset = 0;
    uint32_t w = width, h = height;
    for (int i = 0; i < levelCount; ++i, w >>= 1, h >>= 1) {
        const uint32_t lw = std::max<uint32_t>(1, w), lh = std::max<uint32_t>(1, h);
        const uint64_t encodedSize =
            ((uint64_t{lw} + 3) / 4) * ((uint64_t{lh} + 3) / 4) * blockSize;
        if (native) {
            _mipmaps[i] = {bytes.get() + encodedOffset, static_cast<int32_t>(encodedSize)};
        } else {
            const uint64_t decodedSize = uint64_t{lw} * lh * 4;
            unsigned char* pixels = bytes.get() + decodedOffset;
            atitcDecode(levelsStart + encodedOffset, pixels, static_cast<int>(lw),
                        static_cast<int>(lh), kind);
            _mipmaps[i] = {pixels, static_cast<int32_t>(decodedSize)};
            decodedOffset += decodedSize;
        }
        encodedOffset += encodedSize + 4;
    }

    _numberOfMipmaps = levelCount;
    _renderFormat = native ? compressedFormat : PixelFormat::RGBA8888;
    _width = static_cast<int32_t>(width);
    _height = static_cast<int32_t>(height);
    _dataLen = static_cast<int64_t>(native ? available : decodedTotal);
    _data = bytes.release();
    return true;
}

// Expects an image whose loading succeeded. Combinations of type and depth not listed here are
// refused before the image is changed.
bool Image::initWithTGAData(TgaImage* tga) {
    PixelFormat format = PixelFormat::NONE;
    if (tga->type == 2 || tga->type == 10) {
        switch (tga->pixelDepth) {
            case 32:
                format = PixelFormat::RGBA8888;
                break;
            case 24:
                format = PixelFormat::RGB888;
                break;
            case 16:
                format = PixelFormat::RGB5A1;
                break;
            default:
                return false;
        }
    } else if (tga->type == 3 && tga->pixelDepth == 8) {
        format = PixelFormat::I8;
    } else {
        return false;
    }
    _renderFormat = format;
    _width = tga->width;
    _height = tga->height;
    // Whole bytes per pixel, so a 16-bit image of 10 x 10 has 200 bytes.
    _dataLen = int64_t{tga->width} * tga->height * (tga->pixelDepth / 8);
    // Takes the pixels away from the loader's object, which is destroyed when decode returns;
    // releaseData frees them later.
    _data = tga->releaseImageData();
    // Set only now, because detection had left the type UNKNOWN.
    _fileType = Format::TGA;
    return true;
}

bool Image::initWithRawData(const unsigned char* data, int64_t dataLen, int width, int height,
                            int /*bitsPerComponent*/, bool preMulti) {
    // The previous image goes even if the arguments turn out to be unusable. File type and path
    // are not reset.
    releaseData();
    // The signs are tested first, because a negative side would turn into a huge number in the
    // unsigned casts.
    if (width <= 0 || height <= 0 ||
        !sizeFits(static_cast<uint32_t>(width), static_cast<uint32_t>(height))) {
        return false;
    }
    // The input is taken to be tightly packed RGBA at 4 bytes per pixel, whatever bit depth is
    // passed: 2 x 2 needs 16 bytes. Extra input is ignored and a shorter one refused.
    const int64_t size = int64_t{width} * height * 4;
    if (data == nullptr || dataLen < size) {
        return false;
    }
    // A copy, so the caller keeps its buffer and may free it as soon as this returns.
    MallocBuffer copy = copyBytes(data, static_cast<size_t>(size));
    if (!copy) {
        return false;
    }
    _renderFormat = PixelFormat::RGBA8888;
    _hasPremultipliedAlpha = preMulti;
    _width = width;
    _height = height;
    _dataLen = size;
    _data = copy.release();
    return true;
}

}  // namespace engine
