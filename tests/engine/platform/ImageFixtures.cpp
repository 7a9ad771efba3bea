/*
 * Assembles image files in memory so that tests can control each header field, including values
 * that do not fit the data. Most builders fill a fixed-size header by byte offset through the
 * putLE functions and join it to the payload with concat. PNG output comes from libpng, and the
 * compressed wrappers come from zlib. DeviceSupport is separate from the builders: it sets a
 * process-wide mask that the installed query function reads whenever the decoder asks about a
 * feature.
 */
#include "ImageFixtures.h"

#include <png.h>
#include <zlib.h>

#include <atomic>
#include <cstring>
#include <stdexcept>

namespace fixtures {

// Overwrites bytes that must already exist, since indexing does not grow the vector. The low byte
// goes first, so 0x1234 is stored as 34 12, and bits above the lowest 16 are dropped.
void putLE16(Bytes& b, size_t at, uint32_t v) {
    b[at] = static_cast<unsigned char>(v);
    b[at + 1] = static_cast<unsigned char>(v >> 8);
}

void putLE32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        b[at + i] = static_cast<unsigned char>(v >> (8 * i));
    }
}

// Writing the low half first keeps all eight bytes in little-endian order.
void putLE64(Bytes& b, size_t at, uint64_t v) {
    putLE32(b, at, static_cast<uint32_t>(v));
    putLE32(b, at + 4, static_cast<uint32_t>(v >> 32));
}

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

Bytes repeat(const Bytes& unit, size_t count) {
    Bytes out;
    for (size_t i = 0; i < count; ++i) {
        out.insert(out.end(), unit.begin(), unit.end());
    }
    return out;
}

namespace {

// libpng hands over the file in several pieces, so each call appends. The io pointer is the output
// vector that makePng registered.
void pngWrite(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// There is nothing to flush in memory, but libpng puts its own stdio flush in place of a null
// pointer, so an empty function is passed.
void pngFlush(png_structp) {}

}  // namespace

Bytes makePng(uint32_t width, uint32_t height, int colorType, int bitDepth, const Bytes& rows,
              const Bytes& palette, const Bytes& transparency) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this point with a nonzero result. The structs are
    // then freed and the failure becomes an exception, so a bad fixture stops the test that asked
    // for it.
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("png fixture");
    }
    png_set_write_fn(png, &out, pngWrite, pngFlush);
    png_set_IHDR(png, info, width, height, bitDepth, colorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!palette.empty()) {
        // Each palette entry is three bytes, so 12 bytes make four colours.
        png_set_PLTE(png, info, reinterpret_cast<png_const_colorp>(palette.data()),
                     static_cast<int>(palette.size() / 3));
    }
    if (!transparency.empty()) {
        png_set_tRNS(png, info, transparency.data(), static_cast<int>(transparency.size()),
                     nullptr);
    }
    png_write_info(png, info);
    // The row length is derived from the data: 24 bytes with a height of 2 give 12 per row. The
    // height must not be zero, and rows must hold the same number of bytes for each line.
    const size_t rowBytes = rows.size() / height;
    for (uint32_t y = 0; y < height; ++y) {
        png_write_row(png, rows.data() + y * rowBytes);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// The header is 18 bytes long, and the fields not set here stay zero, so the pixels follow it
// directly with no id text or colour map between them.
Bytes makeTga(uint8_t type, uint8_t depth, uint16_t width, uint16_t height, uint8_t descriptor,
              const Bytes& pixels) {
    Bytes header(18, 0);
    header[2] = type;
    putLE16(header, 12, width);
    putLE16(header, 14, height);
    header[16] = depth;
    header[17] = descriptor;
    return concat({header, pixels});
}

Bytes makePvr2(uint32_t formatCode, uint32_t width, uint32_t height, const Bytes& data,
               int64_t declaredLength) {
    Bytes header(52, 0);
    putLE32(header, 0, 52);
    putLE32(header, 4, height);
    putLE32(header, 8, width);
    putLE32(header, 16, formatCode);
    // A negative length stands for the real size of the data. Any other value is written as given,
    // so a test can declare more or less than the file holds.
    putLE32(header, 20,
            static_cast<uint32_t>(declaredLength < 0 ? static_cast<int64_t>(data.size())
                                                     : declaredLength));
    std::memcpy(header.data() + 44, "PVR!", 4);
    putLE32(header, 48, 1);
    return concat({header, data});
}

Bytes makePvr3(uint64_t pixelFormat, uint32_t width, uint32_t height, uint32_t mipmapCount,
               uint32_t flags, const Bytes& metadata, const Bytes& data) {
    Bytes header(52, 0);
    putLE32(header, 0, 0x03525650);
    putLE32(header, 4, flags);
    putLE64(header, 8, pixelFormat);
    // Height is stored before width here, as in the version 2 header and in DDS, the reverse of
    // the parameter order.
    putLE32(header, 24, height);
    putLE32(header, 28, width);
    putLE32(header, 32, 1);
    putLE32(header, 36, 1);
    putLE32(header, 40, 1);
    putLE32(header, 44, mipmapCount);
    // The metadata size tells a reader how far to skip past the 52-byte header to reach the pixel
    // data.
    putLE32(header, 48, static_cast<uint32_t>(metadata.size()));
    return concat({header, metadata, data});
}

Bytes makePkm(uint16_t width, uint16_t height, const Bytes& blocks, int encodedWidth,
              int encodedHeight) {
    // Adding 3 and clearing the two low bits rounds up to whole blocks: 5 becomes 8, and 8 stays
    // 8. Zero or a positive argument replaces the rounded value, even if it does not match the
    // width.
    const uint16_t ew = static_cast<uint16_t>(encodedWidth < 0 ? (width + 3) & ~3 : encodedWidth);
    const uint16_t eh =
        static_cast<uint16_t>(encodedHeight < 0 ? (height + 3) & ~3 : encodedHeight);
    Bytes header = {'P', 'K', 'M', ' ', '1', '0', 0, 0};
    for (uint16_t v : {ew, eh, width, height}) {
        // PKM sizes are big-endian, unlike the other headers built by offset here, so 300 is
        // written as 01 2C.
        header.push_back(static_cast<unsigned char>(v >> 8));
        header.push_back(static_cast<unsigned char>(v));
    }
    return concat({header, blocks});
}

Bytes makeDds(const char* fourCC, uint32_t width, uint32_t height, uint32_t mipmapCount,
              const Bytes& blocks) {
    Bytes header(128, 0);
    std::memcpy(header.data(), "DDS ", 4);
    putLE32(header, 4, 124);
    putLE32(header, 12, height);
    putLE32(header, 16, width);
    putLE32(header, 28, mipmapCount);
    putLE32(header, 76, 32);
    // Exactly four characters are copied without a terminator, so fourCC must point to at least
    // four.
    std::memcpy(header.data() + 84, fourCC, 4);
    return concat({header, blocks});
}

Bytes makeKtx(uint32_t glInternalFormat, uint32_t width, uint32_t height,
              const std::vector<Bytes>& levels, const Bytes& keyValueData) {
    static const unsigned char kIdentifier[12] = {0xAB, 'K',  'T',  'X',  ' ',  '1',
                                                  '1',  0xBB, '\r', '\n', 0x1A, '\n'};
    Bytes out(64, 0);
    std::memcpy(out.data(), kIdentifier, 12);
    // This is the KTX byte-order mark. Stored as 01 02 03 04, it tells a reader that the other
    // header fields are little-endian as well.
    putLE32(out, 12, 0x04030201);
    putLE32(out, 28, glInternalFormat);
    putLE32(out, 36, width);
    putLE32(out, 40, height);
    putLE32(out, 52, 1);
    putLE32(out, 56, static_cast<uint32_t>(levels.size()));
    putLE32(out, 60, static_cast<uint32_t>(keyValueData.size()));
    out.insert(out.end(), keyValueData.begin(), keyValueData.end());
    // Levels are written in the order given, each behind its own 4-byte length and with no padding
    // added, so a level of 8 bytes takes up 12.
    for (const Bytes& level : levels) {
        Bytes size(4, 0);
        putLE32(size, 0, static_cast<uint32_t>(level.size()));
        out.insert(out.end(), size.begin(), size.end());
        out.insert(out.end(), level.begin(), level.end());
    }
    return out;
}

Bytes gzip(const Bytes& plain) {
    z_stream stream{};
    // A window size of 15 bits plus 16 makes zlib write a gzip header and trailer in place of its
    // own.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // The buffer is sized for the worst case, so a single deflate call with Z_FINISH can complete
    // the stream. The unused tail is cut off afterwards.
    Bytes out(deflateBound(&stream, plain.size()) + 32);
    stream.next_in = const_cast<Bytes::value_type*>(plain.data());
    stream.avail_in = static_cast<uInt>(plain.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

Bytes czb(const Bytes& plain) {
    uLongf packedSize = compressBound(plain.size());
    Bytes packed(packedSize);
    // packedSize goes in as the capacity of the buffer and comes back as the number of bytes used,
    // which the resize then applies.
    compress(packed.data(), &packedSize, plain.data(), plain.size());
    packed.resize(packedSize);
    Bytes header = {'C', 'Z', 'B', '!', 0, 0, 0, 2, 0, 0, 0, 0};
    const auto size = static_cast<uint32_t>(plain.size());
    // The unpacked size is appended with its high byte first, so 300 becomes 00 00 01 2C. It
    // brings the header to 16 bytes, and the zlib stream follows.
    for (int shift = 24; shift >= 0; shift -= 8) {
        header.push_back(static_cast<unsigned char>(size >> shift));
    }
    return concat({header, packed});
}

namespace {

// One bit per feature, shared by the whole process, because the query is a plain function and has
// no object to read from.
std::atomic<unsigned> s_supported{0};

bool query(engine::ImageDeviceFeature feature) {
    return (s_supported.load() & (1u << static_cast<unsigned>(feature))) != 0;
}

}  // namespace

// Each feature sets the bit at its enum value, so values 0 and 2 give a mask of 5, and an empty
// list means a device that supports nothing. The mask is stored before the query is installed, so
// the first question already sees it.
DeviceSupport::DeviceSupport(std::initializer_list<engine::ImageDeviceFeature> supported) {
    unsigned mask = 0;
    for (auto feature : supported) {
        mask |= 1u << static_cast<unsigned>(feature);
    }
    s_supported = mask;
    engine::setImageDeviceSupportQuery(query);
}

// Clears the query instead of restoring an earlier one, so lifetimes must not overlap: the end of
// one object would also end the effect of another that is still alive.
DeviceSupport::~DeviceSupport() {
    engine::setImageDeviceSupportQuery(nullptr);
}

}  // namespace fixtures
