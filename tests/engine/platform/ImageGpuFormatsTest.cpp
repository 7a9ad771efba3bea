/*
 * Feeds small GPU texture files, built in memory by the fixtures, to Image and compares the
 * pixels, format, file type and mipmap table with values worked out by hand. A test that builds no
 * DeviceSupport object expects compressed data to be decoded in software. A test that builds one
 * lists the features the device reports, and expects blocks back unchanged or, for a size or
 * channel order the device lacks, a refusal. The tables of named files check inconsistent headers
 * and short data, with the name as the failure message.
 */
#include <gtest/gtest.h>

#include "ImageFixtures.h"
#include "engine/platform/Image.h"

// PVR, PKM, DDS and KTX files: the GPU's own formats, handed over as they are
// when the device takes them and decoded in software otherwise.
namespace {

using engine::Image;
using engine::ImageDeviceFeature;
using engine::backend::PixelFormat;
using fixtures::Bytes;
using fixtures::DeviceSupport;

// How much this covers depends on the format: all levels of an uncompressed PVR version 2 file (44
// bytes in the first test), but level 0 alone for PVRTC decoded in software (256 bytes for 8 x 8).
Bytes pixelsOf(const Image& image) {
    return Bytes(image.getData(), image.getData() + image.getDataLen());
}

// Goes through the mipmap table, so it reads a level wherever its address points. There is no
// range check: level must be below getNumberOfMipmaps().
Bytes levelOf(const Image& image, int level) {
    const engine::MipmapInfo& info = image.getMipmaps()[level];
    return Bytes(info.address, info.address + info.len);
}

bool decode(Image& image, const Bytes& bytes) {
    return image.initWithImageData(bytes.data(), static_cast<int64_t>(bytes.size()));
}

// Byte i is start + i, so the content of a level tells where it was read from: sequence(8, 32)
// equals bytes 32 to 39 of sequence(44). Values wrap at 256, so positions stay distinct only up to
// that length.
Bytes sequence(size_t count, unsigned char start = 0) {
    Bytes out(count);
    for (size_t i = 0; i < count; ++i) {
        out[i] = static_cast<unsigned char>(start + i);
    }
    return out;
}

// PVR version 3 codes an uncompressed format as four channel letters in the low half and their bit
// widths in the high half. From the lowest byte up, 0x72 0x67 0x62 0x61 spells r, g, b, a, each 8
// bits wide; the BGRA code swaps b and r.
constexpr uint64_t kPvr3RGBA8888 = 0x0808080861626772ULL;
constexpr uint64_t kPvr3BGRA8888 = 0x0808080861726762ULL;
// A zero high half marks a number from the standard's list of formats instead of channel letters.
constexpr uint64_t kPvr3PVRTC4 = 2;
constexpr uint64_t kPvr3ETC1 = 6;

// An ETC1 block in individual mode: left half base (136, 0, 0) with modifier
// table 0, right half (68, 0, 0) with table 7; pixel (0, 0) takes the large
// negative step, every other pixel the small positive one.
const Bytes kEtcBlock = {0x84, 0x00, 0x00, 0x1C, 0x00, 0x01, 0x00, 0x01};
// Base plus step, held within 0 to 255: 136 + 2 and 0 + 2 on the left, 68 + 47 and 0 + 47 on the
// right. In the corner 136 - 8 gives 128 and 0 - 8 stops at 0.
const Bytes kEtcLeft = {138, 2, 2};
const Bytes kEtcRight = {115, 47, 47};
const Bytes kEtcCorner = {128, 0, 0};

// Expected RGB bytes of one row of kEtcBlock. Width 4 gives the whole row, 12 bytes; width 3 gives
// the row as cropped for an image that does not fill its block.
Bytes etcRow(int y, int width) {
    Bytes row;
    for (int x = 0; x < width; ++x) {
        const Bytes& p = (x == 0 && y == 0) ? kEtcCorner : (x < 2 ? kEtcLeft : kEtcRight);
        row.insert(row.end(), p.begin(), p.end());
    }
    return row;
}

// ---- PVR version 2 ----

TEST(ImageGpuFormatsTest, Pvr2LevelsPointIntoTheFileData) {
    // 4 x 2, 2 x 1 and 1 x 1 levels of RGBA8888.
    const Bytes data = sequence(32 + 8 + 4);
    Image image;
    // The three levels use the data up exactly: 32 + 8 + 4 = 44 bytes.
    ASSERT_TRUE(decode(image, fixtures::makePvr2(18, 4, 2, data)));
    EXPECT_EQ(image.getFileType(), Image::Format::PVR);
    EXPECT_EQ(image.getPixelFormat(), PixelFormat::RGBA8888);
    EXPECT_EQ(image.getWidth(), 4);
    EXPECT_EQ(image.getHeight(), 2);
    EXPECT_FALSE(image.isUnpacked());
    ASSERT_EQ(image.getNumberOfMipmaps(), 3);
    EXPECT_EQ(pixelsOf(image), data);
    EXPECT_EQ(levelOf(image, 0), sequence(32));
    EXPECT_EQ(levelOf(image, 1), sequence(8, 32));
    EXPECT_EQ(levelOf(image, 2), sequence(4, 40));
}

TEST(ImageGpuFormatsTest, Pvr2PvrtcIsDecodedWhenTheDeviceLacksIt) {
    // 8 x 8 and 4 x 4 levels, each at least 2 x 2 blocks of 8 bytes.
    const Bytes data = Bytes(64, 0);
    // At 4 bits per pixel 8 x 8 takes 32 bytes. 4 x 4 would be a single block, but the minimum of
    // 2 x 2 blocks brings it to 32 as well, hence 64.
    const Bytes file = fixtures::makePvr2(25, 8, 8, data);
    {
        Image image;
        ASSERT_TRUE(decode(image, file));
        EXPECT_EQ(image.getPixelFormat(), PixelFormat::RGBA8888);
        EXPECT_TRUE(image.isUnpacked());
        ASSERT_EQ(image.getNumberOfMipmaps(), 2);
        // Decoded levels are RGBA8888, 256 and 64 bytes. getData() and getDataLen() describe level
        // 0 alone here, so level 1 has to be reached through the mipmap table.
        EXPECT_EQ(image.getMipmaps()[0].len, 8 * 8 * 4);
        EXPECT_EQ(image.getMipmaps()[1].len, 4 * 4 * 4);
        EXPECT_EQ(image.getData(), image.getMipmaps()[0].address);
        EXPECT_EQ(image.getDataLen(), 8 * 8 * 4);
        EXPECT_FALSE(image.isCompressed());
    }
    {
        // With PVRTC reported the blocks are passed on: lengths count compressed bytes, and level
        // 1 starts right after the 32 bytes of level 0.
        DeviceSupport device({ImageDeviceFeature::PVRTC});
        Image image;
        ASSERT_TRUE(decode(image, file));
        EXPECT_EQ(image.getPixelFormat(), PixelFormat::PVRTC4A);
        EXPECT_FALSE(image.isUnpacked());
        EXPECT_TRUE(image.isCompressed());
        ASSERT_EQ(image.getNumberOfMipmaps(), 2);
        EXPECT_EQ(image.getMipmaps()[0].len, 32);
        EXPECT_EQ(image.getMipmaps()[1].address, image.getData() + 32);
    }
}

TEST(ImageGpuFormatsTest, Pvr2DeviceLimits) {
    // 130 is not a power of two and 128 is, so the width alone calls for NPOT. The other file is
    // one BGRA pixel and calls for a different feature. Each device below has one of the two, so
    // it accepts one file and refuses the other.
    const Bytes npot = fixtures::makePvr2(18, 130, 128, Bytes(130 * 128 * 4, 1));
    const Bytes bgra = fixtures::makePvr2(26, 1, 1, {1, 2, 3, 4});
    {
        DeviceSupport device({ImageDeviceFeature::BGRA8888});
        Image image;
        EXPECT_FALSE(decode(image, npot));
        // A refusal leaves the object usable for the next decode.
        EXPECT_TRUE(decode(image, bgra));
        EXPECT_EQ(image.getPixelFormat(), PixelFormat::BGRA8888);
    }
    {
        DeviceSupport device({ImageDeviceFeature::NPOT});
        Image image;
        EXPECT_TRUE(decode(image, npot));
        EXPECT_FALSE(decode(image, bgra));
    }
}

TEST(ImageGpuFormatsTest, Pvr2RejectsInconsistentHeaders) {
    struct Case {
        const char* name;
        Bytes file;
        bool ok;
    };
    // Below 1 x 1 the levels stay 1 x 1, 4 bytes each, so 64 bytes make sixteen and 68 one too
    // many. 18 bytes hold the 2 x 2 level (16) and half of the next one (4). 0x10000 x 0x10000 x 4
    // is 2^34, which would wrap to 0 in 32 bits.
    const Case cases[] = {
        {"sixteen 1 x 1 levels", fixtures::makePvr2(18, 1, 1, Bytes(16 * 4, 0)), true},
        {"seventeen levels", fixtures::makePvr2(18, 1, 1, Bytes(17 * 4, 0)), false},
        {"declared length beyond the file", fixtures::makePvr2(18, 2, 2, Bytes(16, 0), 20), false},
        {"last level cut short", fixtures::makePvr2(18, 2, 2, Bytes(18, 0)), false},
        {"no pixel data", fixtures::makePvr2(18, 2, 2, {}), false},
        {"unknown format code", fixtures::makePvr2(20, 1, 1, Bytes(4, 0)), false},
        {"zero width", fixtures::makePvr2(18, 0, 1, Bytes(4, 0)), false},
        {"size overflows", fixtures::makePvr2(18, 0x10000, 0x10000, Bytes(4, 0)), false},
    };
    for (const auto& c : cases) {
        Image image;
        EXPECT_EQ(decode(image, c.file), c.ok) << c.name;
    }
}

// ---- PVR version 3 ----

TEST(ImageGpuFormatsTest, Pvr3SkipsMetadataAndReadsThePremultipliedFlag) {
    const Bytes data = sequence(16);
    // Flag value 2 marks premultiplied alpha, so the two rounds differ in that answer alone. The
    // 12 metadata bytes of 0xEE lie between header and pixels; if they were not skipped, the pixel
    // comparison would meet them first.
    for (uint32_t flags : {0u, 2u}) {
        Image image;
        ASSERT_TRUE(decode(
            image, fixtures::makePvr3(kPvr3RGBA8888, 2, 2, 1, flags, Bytes(12, 0xEE), data)));
        EXPECT_EQ(image.getPixelFormat(), PixelFormat::RGBA8888);
        EXPECT_EQ(image.hasPremultipliedAlpha(), flags == 2);
        EXPECT_EQ(image.getNumberOfMipmaps(), 1);
        EXPECT_EQ(pixelsOf(image), data);
    }
}

TEST(ImageGpuFormatsTest, Pvr3EtcIsDecodedWhenTheDeviceLacksIt) {
    const Bytes file = fixtures::makePvr3(kPvr3ETC1, 4, 4, 1, 0, {}, kEtcBlock);
    {
        Image image;
        ASSERT_TRUE(decode(image, file));
        // ETC1 has no alpha, so the software result is RGB888: four rows of 12 bytes.
        EXPECT_EQ(image.getPixelFormat(), PixelFormat::RGB888);
        EXPECT_TRUE(image.isUnpacked());
        EXPECT_EQ(pixelsOf(image),
                  fixtures::concat({etcRow(0, 4), etcRow(1, 4), etcRow(2, 4), etcRow(3, 4)}));
    }
    {
        DeviceSupport device({ImageDeviceFeature::ETC1});
        Image image;
        ASSERT_TRUE(decode(image, file));
        EXPECT_EQ(image.getPixelFormat(), PixelFormat::ETC1);
        EXPECT_TRUE(image.isCompressed());
        EXPECT_EQ(pixelsOf(image), kEtcBlock);
    }
}

TEST(ImageGpuFormatsTest, Pvr3PvrtcIsDecodedWhenTheDeviceLacksIt) {
    Image image;
    // 32 bytes is exactly what 8 x 8 needs at 4 bits per pixel; the table in the next test has the
    // same image refused with 31.
    ASSERT_TRUE(decode(image, fixtures::makePvr3(kPvr3PVRTC4, 8, 8, 1, 0, {}, Bytes(32, 0))));
    EXPECT_EQ(image.getPixelFormat(), PixelFormat::RGBA8888);
    EXPECT_TRUE(image.isUnpacked());
    EXPECT_EQ(image.getDataLen(), 8 * 8 * 4);
}

TEST(ImageGpuFormatsTest, Pvr3RejectsInconsistentHeaders) {
    struct Case {
        const char* name;
        Bytes file;
    };
    // The unknown code has s (0x73) where RGBA8888 has r. Seventeen levels come with all their 68
    // bytes, so the count itself is refused. 2 x 2 with two levels needs 16 + 4 bytes and has 16;
    // 8 x 4 of ETC1 needs two blocks, 16 bytes, and has 15.
    const Case cases[] = {
        {"DXT1 code", fixtures::makePvr3(7, 4, 4, 1, 0, {}, Bytes(8, 0))},
        {"unknown channels",
         fixtures::makePvr3(0x0808080861626773ULL, 1, 1, 1, 0, {}, Bytes(4, 0))},
        {"seventeen levels", fixtures::makePvr3(kPvr3RGBA8888, 1, 1, 17, 0, {}, Bytes(17 * 4, 0))},
        {"no levels", fixtures::makePvr3(kPvr3RGBA8888, 1, 1, 0, 0, {}, Bytes(4, 0))},
        {"level beyond the data", fixtures::makePvr3(kPvr3RGBA8888, 2, 2, 2, 0, {}, Bytes(16, 0))},
        {"pixels cut short", fixtures::makePvr3(kPvr3RGBA8888, 2, 2, 1, 0, {}, Bytes(15, 0))},
        {"pvrtc cut short", fixtures::makePvr3(kPvr3PVRTC4, 8, 8, 1, 0, {}, Bytes(31, 0))},
        {"etc cut short", fixtures::makePvr3(kPvr3ETC1, 8, 4, 1, 0, {}, Bytes(15, 0))},
    };
    for (const auto& c : cases) {
        Image image;
        EXPECT_FALSE(decode(image, c.file)) << c.name;
        EXPECT_EQ(image.getData(), nullptr) << c.name;
    }
    // Metadata longer than the file.
    Bytes file = fixtures::makePvr3(kPvr3RGBA8888, 1, 1, 1, 0, {}, Bytes(4, 0));
    // The metadata length is the last field of the 52-byte header, at offset 48. Only the 4 pixel
    // bytes follow, so a length of 5 reaches one byte past the end.
    fixtures::putLE32(file, 48, 5);
    Image image;
    EXPECT_FALSE(decode(image, file));
}

TEST(ImageGpuFormatsTest, Pvr3BgraNeedsDeviceSupport) {
    const Bytes file = fixtures::makePvr3(kPvr3BGRA8888, 1, 1, 1, 0, {}, {1, 2, 3, 4});
    // An empty list describes a device with none of the features. The loader is expected to refuse
    // the file, not to swap the channels itself.
    DeviceSupport device({});
    Image image;
    EXPECT_FALSE(decode(image, file));
}

// ---- PKM ----

TEST(ImageGpuFormatsTest, PkmEtcIsDecodedToRgbWhenTheDeviceLacksIt) {
    Image image;
    // 3 x 2 lies inside one 4 x 4 block, so decoding has to crop: three pixels from each of the
    // first two rows, 18 bytes instead of 48.
    ASSERT_TRUE(decode(image, fixtures::makePkm(3, 2, kEtcBlock)));
    EXPECT_EQ(image.getFileType(), Image::Format::ETC);
    EXPECT_EQ(image.getPixelFormat(), PixelFormat::RGB888);
    EXPECT_EQ(image.getWidth(), 3);
    EXPECT_EQ(image.getHeight(), 2);
    EXPECT_EQ(pixelsOf(image), fixtures::concat({etcRow(0, 3), etcRow(1, 3)}));
}

TEST(ImageGpuFormatsTest, PkmEtcIsKeptWhenTheDeviceTakesIt) {
    DeviceSupport device({ImageDeviceFeature::ETC1});
    Image image;
    ASSERT_TRUE(decode(image, fixtures::makePkm(4, 4, kEtcBlock)));
    EXPECT_EQ(image.getPixelFormat(), PixelFormat::ETC1);
    EXPECT_EQ(pixelsOf(image), kEtcBlock);
}

TEST(ImageGpuFormatsTest, PkmHeaderMustMatchItsData) {
    struct Case {
        const char* name;
        Bytes file;
        Image::Format format;
    };
    // The encoded size must be the real one rounded up to whole blocks: 4 stays 4, so 8 and 3 are
    // both wrong, and such a file is not even recognised as PKM. The last two are recognised and
    // fail afterwards: 8 x 4 needs 16 bytes and has 8, and a width of 0 matches its encoded 0 but
    // is no image.
    const Case cases[] = {
        {"encoded width 4 larger", fixtures::makePkm(4, 4, kEtcBlock, 8, 4),
         Image::Format::UNKNOWN},
        {"encoded width smaller", fixtures::makePkm(4, 4, kEtcBlock, 3, 4), Image::Format::UNKNOWN},
        {"blocks missing", fixtures::makePkm(8, 4, kEtcBlock), Image::Format::ETC},
        {"zero width", fixtures::makePkm(0, 4, kEtcBlock, 0, 4), Image::Format::ETC},
    };
    for (const auto& c : cases) {
        Image image;
        EXPECT_FALSE(decode(image, c.file)) << c.name;
        EXPECT_EQ(image.getFileType(), c.format) << c.name;
    }
}

// ---- DDS ----

Bytes colourBlock(uint16_t c0, uint16_t c1, uint32_t indices) {
    // Two 5-6-5 colours, then 2 bits per pixel from the lowest bit up, all little-endian. Alone
    // this is a DXT1 block; DXT3 and DXT5 put 8 alpha bytes before it. The KTX tests reuse the
    // layout with a 5-5-5 first colour.
    Bytes b(8);
    fixtures::putLE16(b, 0, c0);
    fixtures::putLE16(b, 2, c1);
    fixtures::putLE32(b, 4, indices);
    return b;
}

// Indices 0, 1, 2, 3 along every row.
constexpr uint32_t kRamp = 0xE4E4E4E4;
// As numbers kRed is greater than kBlue, and that order picks the mode of a DXT1 block: first
// colour greater gives four opaque colours, otherwise three and a transparent one.
constexpr uint16_t kRed = 0xF800;
constexpr uint16_t kBlue = 0x001F;

Bytes row4(const Bytes& a, const Bytes& b, const Bytes& c, const Bytes& d) {
    return fixtures::concat({a, b, c, d});
}

TEST(ImageGpuFormatsTest, DdsDecodedInSoftwareMatchesHandComputedPixels) {
    // Five-bit channels widen by a shift, 31 to 248. The mixed values 162 and 81 lie a little
    // below the exact thirds, 165.3 and 82.7, so a decoder that divides exactly would not match.
    const Bytes four =
        row4({248, 0, 0, 255}, {0, 0, 248, 255}, {162, 0, 81, 255}, {81, 0, 162, 255});
    // With blue first, index 2 is the plain average, 248 / 2 = 124, and index 3 is transparent
    // black.
    const Bytes three = row4({0, 0, 248, 255}, {248, 0, 0, 255}, {124, 0, 124, 255}, {0, 0, 0, 0});
    // DXT3: alpha nibbles 0..15 in pixel order.
    Bytes explicitAlpha;
    // Byte i holds pixels 2i and 2i + 1, the earlier one in the low nibble: byte 0 is 0x10, byte 7
    // is 0xFE. Nibble n widens to n * 17, so pixel 15 reaches 255.
    for (int i = 0; i < 8; ++i) {
        explicitAlpha.push_back(static_cast<unsigned char>((2 * i) | ((2 * i + 1) << 4)));
    }
    // DXT5: alpha 255 and 0 with indices 0..7 twice over (three bits each).
    uint64_t indexBits = 0;
    // Pixel i takes bits 3i to 3i + 2, 48 bits in all. The shift by 16 below leaves the lowest two
    // bytes for the alpha end points.
    for (int i = 0; i < 16; ++i) {
        indexBits |= uint64_t(i % 8) << (3 * i);
    }
    Bytes interpolated7(8), interpolated5(8);
    fixtures::putLE64(interpolated7, 0, (indexBits << 16) | 0x00FF);
    fixtures::putLE64(interpolated5, 0, (indexBits << 16) | 0xFF00);
    // With the first end point greater, indices 2 to 7 step down in sevenths, rounded down: 6 *
    // 255 / 7 = 218. With it smaller, indices 2 to 5 step up in fifths of 51, and 6 and 7 are
    // fixed at 0 and 255.
    const int steps7[8] = {255, 0, 218, 182, 145, 109, 72, 36};
    const int steps5[8] = {0, 255, 51, 102, 153, 204, 0, 255};

    // Changes a copy, at offset 3 of each RGBA pixel, so DXT1, DXT3 and DXT5 can share the same
    // expected colours.
    auto withAlpha = [&](const Bytes& colours, auto alphaOf) {
        Bytes out = colours;
        for (int i = 0; i < 16; ++i) {
            out[i * 4 + 3] = static_cast<unsigned char>(alphaOf(i));
        }
        return out;
    };
    const Bytes fourRows = fixtures::repeat(four, 4);
    struct Case {
        const char* name;
        Bytes file;
        Bytes pixels;
    };
    // Green has 6 bits, and 63 comes out as 255, unlike the 248 that 31 gives in red and blue.
    const Case cases[] = {
        {"DXT1 four colours", fixtures::makeDds("DXT1", 4, 4, 1, colourBlock(kRed, kBlue, kRamp)),
         fourRows},
        {"DXT1 three colours and transparent",
         fixtures::makeDds("DXT1", 4, 4, 1, colourBlock(kBlue, kRed, kRamp)),
         fixtures::repeat(three, 4)},
        {"DXT1 green widens to 255", fixtures::makeDds("DXT1", 4, 4, 1, colourBlock(0x07E0, 0, 0)),
         fixtures::repeat(Bytes{0, 255, 0, 255}, 16)},
        {"DXT3",
         fixtures::makeDds("DXT3", 4, 4, 1,
                           fixtures::concat({explicitAlpha, colourBlock(kRed, kBlue, kRamp)})),
         withAlpha(fourRows, [](int i) { return i * 17; })},
        {"DXT3 uses four colours whatever the order",
         fixtures::makeDds("DXT3", 4, 4, 1,
                           fixtures::concat({Bytes(8, 0xFF), colourBlock(kBlue, kRed, 0)})),
         fixtures::repeat(Bytes{0, 0, 248, 255}, 16)},
        {"DXT5 seven steps",
         fixtures::makeDds("DXT5", 4, 4, 1,
                           fixtures::concat({interpolated7, colourBlock(kRed, kBlue, kRamp)})),
         withAlpha(fourRows, [&](int i) { return steps7[i % 8]; })},
        {"DXT5 five steps",
         fixtures::makeDds("DXT5", 4, 4, 1,
                           fixtures::concat({interpolated5, colourBlock(kRed, kBlue, kRamp)})),
         withAlpha(fourRows, [&](int i) { return steps5[i % 8]; })},
    };
    for (const auto& c : cases) {
        Image image;
        ASSERT_TRUE(decode(image, c.file)) << c.name;
        EXPECT_EQ(image.getFileType(), Image::Format::S3TC) << c.name;
        EXPECT_EQ(image.getPixelFormat(), PixelFormat::RGBA8888) << c.name;
        ASSERT_EQ(image.getNumberOfMipmaps(), 1) << c.name;
        EXPECT_EQ(pixelsOf(image), c.pixels) << c.name;
    }
}

TEST(ImageGpuFormatsTest, DdsLevels) {
    // 8 x 8 (four blocks, one per quadrant) and 4 x 4.
    const Bytes blocks = fixtures::concat({colourBlock(kRed, 0, 0), colourBlock(kBlue, 0, 0),
                                           colourBlock(0x07E0, 0, 0), colourBlock(0xFFFF, 0, 0),
                                           colourBlock(kBlue, 0, 0)});
    Image image;
    ASSERT_TRUE(decode(image, fixtures::makeDds("DXT1", 8, 8, 2, blocks)));
    ASSERT_EQ(image.getNumberOfMipmaps(), 2);
    // Unlike decoded PVRTC, both decoded levels share one buffer: 256 + 64 bytes, with level 1 at
    // offset 256.
    EXPECT_EQ(image.getDataLen(), 8 * 8 * 4 + 4 * 4 * 4);
    EXPECT_EQ(image.getMipmaps()[1].address, image.getData() + 8 * 8 * 4);
    const Bytes level0 = levelOf(image, 0);
    // Rows are 8 pixels long, so (7, 0) starts at byte 28 and (0, 7) at byte 224.
    auto pixel = [&](int x, int y) {
        return Bytes(level0.begin() + (y * 8 + x) * 4, level0.begin() + (y * 8 + x) * 4 + 4);
    };
    EXPECT_EQ(pixel(0, 0), (Bytes{248, 0, 0, 255}));
    EXPECT_EQ(pixel(7, 0), (Bytes{0, 0, 248, 255}));
    EXPECT_EQ(pixel(0, 7), (Bytes{0, 255, 0, 255}));
    EXPECT_EQ(pixel(7, 7), (Bytes{248, 255, 248, 255}));
    EXPECT_EQ(levelOf(image, 1), fixtures::repeat(Bytes{0, 0, 248, 255}, 16));
}

TEST(ImageGpuFormatsTest, DdsSmallAndUncountedLevels) {
    {
        // A mipmap count of 0 means one level.
        Image image;
        ASSERT_TRUE(decode(image, fixtures::makeDds("DXT1", 4, 4, 0, colourBlock(kRed, 0, 0))));
        EXPECT_EQ(image.getNumberOfMipmaps(), 1);
    }
    {
        // Blocks are decoded only for sides of at least 4.
        Image image;
        ASSERT_TRUE(decode(image, fixtures::makeDds("DXT1", 2, 2, 1, colourBlock(kRed, 0, 0))));
        // The block is full red, yet the 2 x 2 image is transparent black and the decode still
        // reports success.
        EXPECT_EQ(pixelsOf(image), Bytes(16, 0));
    }
}

TEST(ImageGpuFormatsTest, DdsIsKeptWhenTheDeviceTakesS3tc) {
    DeviceSupport device({ImageDeviceFeature::S3TC});
    const Bytes blocks = fixtures::concat({Bytes(8, 1), colourBlock(kRed, kBlue, kRamp)});
    Image image;
    ASSERT_TRUE(decode(image, fixtures::makeDds("DXT5", 4, 4, 1, blocks)));
    EXPECT_EQ(image.getPixelFormat(), PixelFormat::DXT5);
    EXPECT_EQ(pixelsOf(image), blocks);
    EXPECT_EQ(levelOf(image, 0), blocks);
}

TEST(ImageGpuFormatsTest, DdsRejectsInconsistentHeaders) {
    struct Case {
        const char* name;
        Bytes file;
    };
    // 8 x 8 of DXT1 is four blocks, 32 bytes: 31 is one short, and 32 leaves nothing for the
    // second level. Seventeen levels have all their 136 bytes, so the count is what is refused.
    // 0x40000000 x 4 is 2^32, which is 0 in 32 bits.
    const Case cases[] = {
        {"blocks missing", fixtures::makeDds("DXT1", 8, 8, 1, Bytes(31, 0))},
        {"second level missing", fixtures::makeDds("DXT1", 8, 8, 2, Bytes(32, 0))},
        {"seventeen levels", fixtures::makeDds("DXT1", 4, 4, 17, Bytes(8 * 17, 0))},
        {"unknown code", fixtures::makeDds("DXT2", 4, 4, 1, Bytes(16, 0))},
        {"zero size", fixtures::makeDds("DXT1", 0, 0, 1, Bytes(8, 0))},
        {"size overflows", fixtures::makeDds("DXT1", 0x40000000, 4, 1, Bytes(8, 0))},
        {"header only", Bytes{'D', 'D', 'S', ' '}},
    };
    for (const auto& c : cases) {
        Image image;
        EXPECT_FALSE(decode(image, c.file)) << c.name;
    }
}

// ---- KTX ----

constexpr uint32_t kAtcRgb = 0x8C92;

TEST(ImageGpuFormatsTest, KtxLevelsAreWalkedPastTheirSizeFields) {
    // ATC blocks: the first colour (5-5-5) everywhere.
    const Bytes red = colourBlock(0x7C00, 0, 0);
    const Bytes blue = colourBlock(0x001F, 0, 0);
    // 8 x 4 is two blocks and 4 x 2 still takes one, so the levels are 16 and 8 bytes. KTX puts a
    // 4-byte size before each level and the key-value bytes before the first; a wrong step over
    // either would shift the blocks.
    const Bytes file =
        fixtures::makeKtx(kAtcRgb, 8, 4, {fixtures::concat({red, blue}), blue}, Bytes(8, 0x77));
    {
        Image image;
        ASSERT_TRUE(decode(image, file));
        EXPECT_EQ(image.getFileType(), Image::Format::ATITC);
        EXPECT_EQ(image.getPixelFormat(), PixelFormat::RGBA8888);
        ASSERT_EQ(image.getNumberOfMipmaps(), 2);
        const Bytes level0 = levelOf(image, 0);
        // The first pixel comes from the left block, the last from the right. 31 widens to 255
        // here, not to 248 as in the DDS tests.
        EXPECT_EQ(Bytes(level0.begin(), level0.begin() + 4), (Bytes{255, 0, 0, 255}));
        EXPECT_EQ(Bytes(level0.end() - 4, level0.end()), (Bytes{0, 0, 255, 255}));
        // 4 x 2: below one block, left blank.
        EXPECT_EQ(levelOf(image, 1), Bytes(4 * 2 * 4, 0));
    }
    {
        DeviceSupport device({ImageDeviceFeature::ATITC});
        Image image;
        ASSERT_TRUE(decode(image, file));
        EXPECT_EQ(image.getPixelFormat(), PixelFormat::ATC_RGB);
        EXPECT_EQ(levelOf(image, 0), fixtures::concat({red, blue}));
        EXPECT_EQ(levelOf(image, 1), blue);
    }
}

TEST(ImageGpuFormatsTest, KtxRejectsInconsistentHeaders) {
    const Bytes block(8, 0);
    struct Case {
        const char* name;
        Bytes file;
    };
    Bytes hugeKeyValues = fixtures::makeKtx(kAtcRgb, 4, 4, {block});
    // The key-value length is at offset 60, the end of the 64-byte header. 0xFFFFFFF0 + 64 wraps
    // to 48 in 32 bits, which would look like an offset inside the file.
    fixtures::putLE32(hugeKeyValues, 60, 0xFFFFFFF0u);
    Bytes shortLevel = fixtures::makeKtx(kAtcRgb, 4, 4, {block});
    // Takes one of the block's 8 bytes and leaves the header and the size field as they were.
    shortLevel.pop_back();
    const Case cases[] = {
        {"unknown internal format", fixtures::makeKtx(0x1234, 4, 4, {block})},
        {"key-value data beyond the file", hugeKeyValues},
        {"level cut short", shortLevel},
        {"explicit alpha blocks are 16 bytes", fixtures::makeKtx(0x8C93, 4, 4, {block})},
    };
    for (const auto& c : cases) {
        Image image;
        EXPECT_FALSE(decode(image, c.file)) << c.name;
    }
    // The level count comes from the header: two declared, one present.
    Bytes twoLevels = fixtures::makeKtx(kAtcRgb, 8, 4, {Bytes(16, 0)});
    // Offset 56 holds the level count. The file ends after the 16 bytes of the 8 x 4 level, so the
    // second level would start past the end.
    fixtures::putLE32(twoLevels, 56, 2);
    Image image;
    EXPECT_FALSE(decode(image, twoLevels));
}

}  // namespace
