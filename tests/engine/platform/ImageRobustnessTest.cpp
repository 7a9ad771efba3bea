/*
 * Runs Image against valid files, cut files, files with altered bytes and a PNG with an oversized
 * header. samples() supplies the material, onEveryDevice() repeats a check in software and native
 * mode, and expectConsistent() judges what a successful decode returned. SamplesDecode shows that
 * the samples are valid under both devices; the truncation test builds on that, since a sample
 * that failed anyway would prove nothing there. Cut files must fail, whereas altered ones may
 * decode, as the changed byte can be mere pixel data.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <random>
#include <string>

#include "ImageFixtures.h"
#include "engine/platform/Image.h"
#include "tests/support/LargestAllocation.h"

// Damaged and crafted files: every decoder must answer false or a consistent
// image, never read or write outside its buffers (the tests run under
// AddressSanitizer).
namespace {

using engine::Image;
using engine::ImageDeviceFeature;
using fixtures::Bytes;

struct Sample {
    std::string name;
    Bytes file;
};

Bytes filled(size_t count, unsigned seed) {
    Bytes out(count);
    // The standard fixes mt19937's output for a given seed, so a failure can be repeated with the
    // same bytes.
    std::mt19937 random(seed);
    for (auto& b : out) {
        b = static_cast<unsigned char>(random());
    }
    return out;
}

// One valid file of every kind, with no bytes to spare, so that cutting any
// byte off makes it invalid.
std::vector<Sample> samples() {
    Bytes rgba(8 * 8 * 4);
    for (size_t i = 0; i < rgba.size(); ++i) {
        rgba[i] = static_cast<unsigned char>(i * 7);
    }
    // Levels of 4 x 4, 2 x 2 and 1 x 1 pixels: 64 + 16 + 4 bytes. The gzip and czb samples wrap
    // this same file.
    const Bytes pvr3 =
        fixtures::makePvr3(0x0808080861626772ULL, 4, 4, 3, 0, Bytes(8, 1), filled(64 + 16 + 4, 1));
    const Bytes atcLevels = filled(16 * 4, 9);
    // Sizes below a block still take whole blocks. PVRTC levels take at least 2 x 2 blocks, 32
    // bytes; PKM 6 x 5 rounds up to 8 x 8, four blocks of 8 bytes; the four DXT1 levels take 32 +
    // 8 + 8 + 8. In the run-length TGA 0x83 repeats one pixel 4 times and 0x03 copies 4, which
    // fills 4 x 2. A changed size needs its byte count changed with it.
    return {
        {"png rgba", fixtures::makePng(8, 8, PNG_COLOR_TYPE_RGBA, 8, rgba)},
        {"png palette", fixtures::makePng(4, 2, PNG_COLOR_TYPE_PALETTE, 4, {0x01, 0x10, 0x11, 0x00},
                                          {1, 2, 3, 4, 5, 6}, {0x80})},
        {"tga", fixtures::makeTga(2, 32, 3, 2, 0x20, filled(24, 2))},
        {"tga rle",
         fixtures::makeTga(10, 24, 4, 2, 0,
                           {0x83, 1, 2, 3, 0x03, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})},
        {"pvr2 rgba levels", fixtures::makePvr2(18, 4, 2, filled(44, 3))},
        {"pvr2 pvrtc4", fixtures::makePvr2(25, 16, 8, filled(64 + 32 + 32 + 32 + 32, 4))},
        {"pvr2 pvrtc2", fixtures::makePvr2(24, 16, 8, filled(32 + 32 + 32 + 32 + 32, 5))},
        {"pvr3 rgba levels", pvr3},
        {"pvr3 etc", fixtures::makePvr3(6, 8, 4, 2, 2, {}, filled(16 + 8, 6))},
        {"pvr3 pvrtc2", fixtures::makePvr3(1, 16, 16, 1, 0, {}, filled(64, 7))},
        {"pkm", fixtures::makePkm(6, 5, filled(32, 8))},
        {"dds dxt1", fixtures::makeDds("DXT1", 8, 8, 4, filled(32 + 8 + 8 + 8, 10))},
        {"dds dxt3", fixtures::makeDds("DXT3", 8, 4, 1, filled(32, 11))},
        {"dds dxt5", fixtures::makeDds("DXT5", 4, 4, 3, filled(48, 12))},
        {"ktx atc explicit",
         fixtures::makeKtx(0x8C93, 8, 8, {atcLevels, Bytes(16, 1)}, Bytes(4, 0))},
        {"ktx atc interpolated", fixtures::makeKtx(0x87EE, 4, 4, {filled(16, 13)})},
        {"gzip pvr3", fixtures::gzip(pvr3)},
        {"czb pvr3", fixtures::czb(pvr3)},
    };
}

// Runs `check` under the stand-in GPU (compressed formats decoded in
// software) and under a device that takes every format as it is.
template <typename Check>
void onEveryDevice(Check check) {
    // Has to come first, while no DeviceSupport exists in this function. The object below then
    // lives until the native check has returned.
    check("software");
    fixtures::DeviceSupport device({ImageDeviceFeature::NPOT, ImageDeviceFeature::PVRTC,
                                    ImageDeviceFeature::ETC1, ImageDeviceFeature::S3TC,
                                    ImageDeviceFeature::ATITC, ImageDeviceFeature::BGRA8888});
    check("native");
}

// What a successful decode promises: pixels present, and every level inside
// the pixel data (or an array of its own) and large enough for its size when
// the format is uncompressed.
void expectConsistent(const Image& image, const std::string& what) {
    // These ASSERTs leave this function only; the caller goes on to its next file.
    ASSERT_NE(image.getData(), nullptr) << what;
    ASSERT_GT(image.getDataLen(), 0) << what;
    ASSERT_GT(image.getWidth(), 0) << what;
    ASSERT_GT(image.getHeight(), 0) << what;
    const auto* info = engine::backend::pixelFormatInfo(image.getPixelFormat());
    const bool plain = info != nullptr && !info->compressed;
    // Compressed or unknown formats get 0, so the size comparisons below hold trivially for them;
    // the null and range checks still apply.
    const uint64_t bytesPerPixel = plain ? static_cast<uint64_t>(info->bitsPerPixel) / 8 : 0;
    if (image.getNumberOfMipmaps() == 0) {
        // An image without a mipmap table, such as a PNG, is measured by its whole pixel data.
        // 64-bit operands keep corrupted sizes from wrapping the product.
        EXPECT_GE(static_cast<uint64_t>(image.getDataLen()),
                  uint64_t(image.getWidth()) * image.getHeight() * bytesPerPixel)
            << what;
        return;
    }
    uint64_t w = static_cast<uint64_t>(image.getWidth());
    uint64_t h = static_cast<uint64_t>(image.getHeight());
    for (int i = 0; i < image.getNumberOfMipmaps(); ++i) {
        const engine::MipmapInfo& level = image.getMipmaps()[i];
        ASSERT_NE(level.address, nullptr) << what << " level " << i;
        EXPECT_GE(static_cast<uint64_t>(level.len), w * h * bytesPerPixel)
            << what << " level " << i;
        if (!image.isUnpacked()) {
            EXPECT_GE(level.address, image.getData()) << what << " level " << i;
            EXPECT_LE(level.address + level.len, image.getData() + image.getDataLen())
                << what << " level " << i;
        }
        // Halves with a floor of 1: 8 x 4, 4 x 2, 2 x 1, 1 x 1. Without the floor a side would
        // reach 0 and the size check would accept any length.
        w = std::max<uint64_t>(1, w / 2);
        h = std::max<uint64_t>(1, h / 2);
    }
}

TEST(ImageRobustnessTest, SamplesDecode) {
    onEveryDevice([](const char* device) {
        for (const Sample& s : samples()) {
            Image image;
            // A failed ASSERT leaves the lambda, not the test, so the other device still gets its
            // turn.
            ASSERT_TRUE(image.initWithImageData(s.file.data(), int64_t(s.file.size())))
                << s.name << " " << device;
            expectConsistent(image, s.name);
        }
    });
}

TEST(ImageRobustnessTest, EveryTruncationFails) {
    onEveryDevice([](const char* device) {
        for (const Sample& s : samples()) {
            // Ends one byte short of the whole file, the cut that is hardest to notice. Length 0
            // is left to EmptyInputFails in ImageTest.
            for (size_t length = 1; length < s.file.size(); ++length) {
                // A copy of exactly `length` bytes, so that any read past its
                // end is caught.
                const Bytes cut(s.file.begin(), s.file.begin() + int64_t(length));
                Image image;
                EXPECT_FALSE(image.initWithImageData(cut.data(), int64_t(length)))
                    << s.name << " cut to " << length << " " << device;
                EXPECT_EQ(image.getData(), nullptr) << s.name << " cut to " << length;
            }
        }
    });
}

TEST(ImageRobustnessTest, CorruptedHeadersAreSurvived) {
    // The limits of a byte read as unsigned or as signed, and the neighbours of 0x00 and 0xFF.
    const unsigned char values[] = {0x00, 0x01, 0x7F, 0x80, 0xFE, 0xFF};
    onEveryDevice([&](const char* device) {
        for (const Sample& s : samples()) {
            // 136 bytes reach past the 4-byte magic and 124-byte header of DDS; shorter files are
            // covered whole.
            const size_t headerBytes = std::min<size_t>(s.file.size(), 136);
            for (size_t at = 0; at < headerBytes; ++at) {
                for (unsigned char value : values) {
                    Bytes file = s.file;
                    file[at] = value;
                    Image image;
                    const std::string what = s.name + " byte " + std::to_string(at) + " " + device;
                    // A refusal is a valid answer here, so only a successful decode is examined.
                    if (image.initWithImageData(file.data(), int64_t(file.size()))) {
                        expectConsistent(image, what);
                    }
                }
            }
        }
    });
}

TEST(ImageRobustnessTest, RandomMutationsAreSurvived) {
    // Seeded once, outside the lambda: the native pass continues the sequence and so sees other
    // mutations than the software pass. An added sample or random() call changes the files that
    // come after it.
    std::mt19937 random(20240611);
    onEveryDevice([&](const char* device) {
        for (const Sample& s : samples()) {
            for (int round = 0; round < 300; ++round) {
                Bytes file = s.file;
                const int edits = 1 + int(random() % 4);
                for (int e = 0; e < edits; ++e) {
                    const size_t at = random() % file.size();
                    switch (random() % 4) {
                        case 0:
                            file[at] = static_cast<unsigned char>(random());
                            break;
                        case 1:
                            file[at] ^= static_cast<unsigned char>(1u << (random() % 8));
                            break;
                        case 2:
                            // Large little-endian numbers where sizes live.
                            for (size_t k = at; k < std::min(file.size(), at + 4); ++k) {
                                file[k] = 0xFF;
                            }
                            break;
                        default:
                            // Keeps at least one byte, because a further edit takes random() %
                            // file.size(), a division by zero for an empty file.
                            file.resize(std::max<size_t>(1, at));
                            break;
                    }
                }
                Image image;
                const std::string what = s.name + " round " + std::to_string(round) + " " + device;
                if (image.initWithImageData(file.data(), int64_t(file.size()))) {
                    expectConsistent(image, what);
                }
            }
        }
    });
}

// A tiny PNG whose header declares a huge image (rows the file cannot hold)
// is refused before its pixels are allocated.
TEST(ImageRobustnessTest, PngLargerThanItsFileIsRefusedBeforeAllocating) {
    Bytes file = fixtures::makePng(1, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, {1, 2, 3, 4});
    // IHDR's width and height (big-endian, after the 8-byte signature and the
    // chunk's length and type), then its CRC again.
    for (size_t at : {16, 20}) {
        // 0x5A00 is 23040 in both directions. 23040 x 23040 x 4 is 2,123,366,400 bytes, just below
        // 2^31, so the size does not overflow a signed 32-bit integer.
        file[at] = 0x00;
        file[at + 1] = 0x00;
        file[at + 2] = 0x5A;
        file[at + 3] = 0x00;
    }
    // The CRC covers the 4-byte type and 13 data bytes, offsets 12 to 28, and is stored big-endian
    // at 29. With a stale CRC the file would fail for that reason and the size would go untested.
    const uLong crc = crc32(0, file.data() + 12, 17);
    for (int i = 0; i < 4; ++i) file[29 + i] = static_cast<unsigned char>(crc >> (24 - 8 * i));

    test::LargestAllocation allocations;
    // Started after the file is built, so that only the decode is measured.
    allocations.start();
    Image image;
    EXPECT_FALSE(image.initWithImageData(file.data(), int64_t(file.size())));
    const size_t largest = allocations.stop();
    // The bound of 1 MiB is far below the 2 GB the header asks for. Where allocations cannot be
    // measured, only the refusal is checked.
    if (test::LargestAllocation::available()) {
        EXPECT_LT(largest, size_t{1} << 20);
    }
}

}  // namespace
