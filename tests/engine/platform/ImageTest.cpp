/*
 * Decodes PNG and TGA files, gzip and czb wrappers, raw pixels, the built-in stats image and files
 * on disk, and compares Image's getters with expected values. In-memory files pass through
 * decode(); the last test writes files through its fixture's bundle and uses the path-based entry
 * points. The tests also settle what a failed decode leaves behind: no pixels and format NONE,
 * though the file type may still be set. The premultiplied flag for PVR version 2 is shared by the
 * process and outlives the test that sets it.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <initializer_list>
#include <utility>

#include "FileUtilsFixture.h"
#include "ImageFixtures.h"
#include "engine/platform/Image.h"

namespace {

using engine::Image;
using engine::ImageDeviceFeature;
using engine::backend::PixelFormat;
using fixtures::Bytes;

// After a failed decode the pointer is null and the length 0, which gives an empty vector; the TGA
// table relies on this for its refused files.
Bytes pixelsOf(const Image& image) {
    return Bytes(image.getData(), image.getData() + image.getDataLen());
}

bool decode(Image& image, const Bytes& bytes) {
    return image.initWithImageData(bytes.data(), static_cast<int64_t>(bytes.size()));
}

// ---- PNG ----

TEST(ImageTest, PngRgbaKeepsStraightAlpha) {
    // The second pixel is green with alpha 0. Premultiplying would turn its 255 into 0, so
    // unchanged rows show that the colours were left alone.
    const Bytes rows = {255, 0, 0, 128, 0, 255, 0, 0, 10, 20, 30, 40, 0, 0, 255, 255};
    Image image;
    ASSERT_TRUE(decode(image, fixtures::makePng(2, 2, PNG_COLOR_TYPE_RGBA, 8, rows)));
    EXPECT_EQ(image.getFileType(), Image::Format::PNG);
    EXPECT_EQ(image.getPixelFormat(), PixelFormat::RGBA8888);
    EXPECT_EQ(image.getWidth(), 2);
    EXPECT_EQ(image.getHeight(), 2);
    EXPECT_FALSE(image.hasPremultipliedAlpha());
    EXPECT_FALSE(image.isCompressed());
    EXPECT_EQ(image.getNumberOfMipmaps(), 0);
    EXPECT_EQ(pixelsOf(image), rows);
}

TEST(ImageTest, PngColourTypesMapToPixelFormats) {
    struct Case {
        const char* name;
        Bytes file;
        PixelFormat format;
        Bytes pixels;
    };
    // Two RGB entries, red and then blue. The pixel rows {1, 0} pick blue first, so the expected
    // order differs from that of the palette.
    const Bytes palette = {255, 0, 0, 0, 0, 255};
    // A 16-bit sample keeps its high byte: 1, 2 becomes 1. The 4-bit samples are multiplied by 17,
    // so 0xF gives 255 and 0x1 gives 17. The transparency list has one entry and covers palette
    // entry 0 only; entry 1 stays opaque with alpha 255.
    const Case cases[] = {
        {"grey 8",
         fixtures::makePng(2, 1, PNG_COLOR_TYPE_GRAY, 8, {7, 200}),
         PixelFormat::I8,
         {7, 200}},
        // Two 4-bit samples, 0xF and 0x1, widen to one byte each.
        {"grey 4",
         fixtures::makePng(2, 1, PNG_COLOR_TYPE_GRAY, 4, {0xF1}),
         PixelFormat::I8,
         {255, 17}},
        {"rgb",
         fixtures::makePng(1, 1, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3}),
         PixelFormat::RGB888,
         {1, 2, 3}},
        {"grey alpha",
         fixtures::makePng(1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {9, 99}),
         PixelFormat::AI88,
         {9, 99}},
        {"rgba 16",
         fixtures::makePng(1, 1, PNG_COLOR_TYPE_RGBA, 16, {1, 2, 3, 4, 5, 6, 7, 8}),
         PixelFormat::RGBA8888,
         {1, 3, 5, 7}},
        {"palette",
         fixtures::makePng(2, 1, PNG_COLOR_TYPE_PALETTE, 8, {1, 0}, palette),
         PixelFormat::RGB888,
         {0, 0, 255, 255, 0, 0}},
        {"palette with transparency",
         fixtures::makePng(2, 1, PNG_COLOR_TYPE_PALETTE, 8, {1, 0}, palette, {0}),
         PixelFormat::RGBA8888,
         {0, 0, 255, 255, 255, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        Image image;
        ASSERT_TRUE(decode(image, c.file)) << c.name;
        EXPECT_EQ(image.getPixelFormat(), c.format) << c.name;
        EXPECT_EQ(pixelsOf(image), c.pixels) << c.name;
    }
}

TEST(ImageTest, PngSignatureAloneIsNotAPng) {
    // The eight bytes that open a PNG, with no chunk behind them. Recognition asks for more, so
    // the type stays UNKNOWN instead of PNG.
    const Bytes signature = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    Image image;
    EXPECT_FALSE(decode(image, signature));
    EXPECT_EQ(image.getFileType(), Image::Format::UNKNOWN);
    EXPECT_EQ(image.getData(), nullptr);
}

TEST(ImageTest, PngWithDamagedDataFails) {
    Bytes file = fixtures::makePng(4, 4, PNG_COLOR_TYPE_RGBA, 8, Bytes(64, 0x55));
    // Flip a byte inside the compressed image data (after the 33-byte header
    // and the IDAT length and tag): the chunk's checksum no longer matches.
    file[33 + 8 + 2] ^= 0xFF;
    Image image;
    EXPECT_FALSE(decode(image, file));
    // Pointer and length are both cleared, so no partly decoded picture can be read.
    EXPECT_EQ(image.getData(), nullptr);
    EXPECT_EQ(image.getDataLen(), 0);
}

TEST(ImageTest, RecognisedButUndecodedFormatsFail) {
    struct Case {
        const char* name;
        Bytes file;
        Image::Format format;
    };
    Bytes webp = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'E', 'B', 'P', 0};
    const Case cases[] = {
        {"jpeg", {0xFF, 0xD8, 0xFF, 0xE0, 0}, Image::Format::JPG},
        {"webp", webp, Image::Format::WEBP},
    };
    for (const auto& c : cases) {
        Image image;
        EXPECT_FALSE(decode(image, c.file)) << c.name;
        // The recognised type stays set after the failure, which lets a caller tell an undecoded
        // kind of file from an unknown one.
        EXPECT_EQ(image.getFileType(), c.format) << c.name;
    }
}

// ---- containers ----

TEST(ImageTest, WrappedFilesDecodeLikeThePlainOne) {
    const Bytes pvr = fixtures::makePvr3(0x0808080861626772ULL, 2, 2, 1, 0, {},
                                         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    Image plain;
    ASSERT_TRUE(decode(plain, pvr));
    for (const Bytes& wrapped : {fixtures::gzip(pvr), fixtures::czb(pvr)}) {
        Image image;
        ASSERT_TRUE(decode(image, wrapped));
        // The type is that of the file inside; the wrapper does not show in the image.
        EXPECT_EQ(image.getFileType(), Image::Format::PVR);
        EXPECT_EQ(image.getPixelFormat(), plain.getPixelFormat());
        EXPECT_EQ(image.getWidth(), plain.getWidth());
        EXPECT_EQ(image.getNumberOfMipmaps(), plain.getNumberOfMipmaps());
        EXPECT_EQ(pixelsOf(image), pixelsOf(plain));
    }
}

TEST(ImageTest, DamagedContainerFails) {
    Bytes packed = fixtures::gzip(fixtures::makePng(1, 1, PNG_COLOR_TYPE_GRAY, 8, {1}));
    // The gzip header is kept and the stream breaks off in the middle.
    packed.resize(packed.size() / 2);
    Image image;
    EXPECT_FALSE(decode(image, packed));
}

TEST(ImageTest, EmptyInputFails) {
    Image image;
    // A null pointer with a positive length, then a valid pointer with length 0: either one is
    // enough for a refusal.
    EXPECT_FALSE(image.initWithImageData(nullptr, 10));
    const unsigned char byte = 0;
    EXPECT_FALSE(image.initWithImageData(&byte, 0));
}

TEST(ImageTest, DecodingAgainReplacesThePreviousPixels) {
    Image image;
    ASSERT_TRUE(decode(image, fixtures::makePng(1, 1, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3})));
    // From three bytes of RGB to one byte of grey, so a stale length or format would show below.
    ASSERT_TRUE(decode(image, fixtures::makePng(1, 1, PNG_COLOR_TYPE_GRAY, 8, {4})));
    EXPECT_EQ(image.getPixelFormat(), PixelFormat::I8);
    EXPECT_EQ(pixelsOf(image), Bytes{4});
    // A failed decode drops the earlier picture too; a caller cannot fall back on the old pixels.
    EXPECT_FALSE(decode(image, {1, 2, 3}));
    EXPECT_EQ(image.getData(), nullptr);
    EXPECT_EQ(image.getPixelFormat(), PixelFormat::NONE);
}

// ---- TGA ----

// Two rows of two 24-bit pixels, stored blue first.
const Bytes kTgaBottomRow = {1, 2, 3, 4, 5, 6};
const Bytes kTgaTopRow = {7, 8, 9, 10, 11, 12};

TEST(ImageTest, TgaRowsComeOutBottomUpWhateverTheStoredOrder) {
    // Rows stored bottom to top (origin bit clear) are kept as stored; rows
    // stored top to bottom (origin bit set) are reversed, so both give the
    // same pixels, blue and red swapped into RGB order.
    const Bytes expected = {3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10};
    const Bytes bottomUp =
        fixtures::makeTga(2, 24, 2, 2, 0x00, fixtures::concat({kTgaBottomRow, kTgaTopRow}));
    // 0x20 is the origin bit of the descriptor byte. The rows are passed in the opposite order to
    // match it, so both files describe the same picture.
    const Bytes topDown =
        fixtures::makeTga(2, 24, 2, 2, 0x20, fixtures::concat({kTgaTopRow, kTgaBottomRow}));
    for (const Bytes& file : {bottomUp, topDown}) {
        Image image;
        ASSERT_TRUE(decode(image, file));
        EXPECT_EQ(image.getFileType(), Image::Format::TGA);
        EXPECT_EQ(image.getPixelFormat(), PixelFormat::RGB888);
        EXPECT_EQ(image.getWidth(), 2);
        EXPECT_EQ(image.getHeight(), 2);
        EXPECT_EQ(pixelsOf(image), expected);
    }
}

// The file with some header bytes set: (offset, value) pairs.
Bytes withHeader(Bytes file, std::initializer_list<std::pair<size_t, uint8_t>> bytes) {
    for (const auto& [at, value] : bytes) file[at] = value;
    return file;
}

TEST(ImageTest, TgaKindsMapToPixelFormats) {
    struct Case {
        const char* name;
        Bytes file;
        // Format and pixels are compared for refused files too, so those are listed with NONE and
        // no bytes.
        bool ok;
        PixelFormat format;
        Bytes pixels;
    };
    // 0x1234 is 0 00100 10001 10100 in binary; 4 << 11 | 17 << 6 | 20 << 1 | 1 is 0x2469, stored
    // low byte first. With alpha, 0x8000 becomes 0x0001 and 0x7FFF becomes 0xFFFE. A run-length
    // packet byte has the run flag in its top bit and the count less one below it: 0x82 repeats a
    // pixel 3 times, 0x01 copies 2, 0xFF repeats 128 times. Packets may overrun the image, but
    // input that ends before the image is full is refused.
    const Case cases[] = {
        {"32-bit",
         fixtures::makeTga(2, 32, 1, 1, 0, {1, 2, 3, 4}),
         true,
         PixelFormat::RGBA8888,
         {3, 2, 1, 4}},
        // A1R5G5B5 0x1234 (r 4, g 17, b 20) repacked as R5G5B5A1; without
        // an attribute bit in the descriptor every pixel is opaque.
        {"16-bit",
         fixtures::makeTga(2, 16, 1, 1, 0, {0x34, 0x12}),
         true,
         PixelFormat::RGB5A1,
         {0x69, 0x24}},
        {"16-bit with alpha",
         fixtures::makeTga(2, 16, 2, 1, 0x01, {0x00, 0x80, 0xFF, 0x7F}),
         true,
         PixelFormat::RGB5A1,
         {0x01, 0x00, 0xFE, 0xFF}},
        {"image-ID field before the pixels",
         withHeader(fixtures::makeTga(2, 24, 1, 1, 0, {'I', 'D', '!', 1, 2, 3}), {{0, 3}}),
         true,
         PixelFormat::RGB888,
         {3, 2, 1}},
        {"unused colour map before the pixels",
         withHeader(fixtures::makeTga(2, 24, 1, 1, 0, {9, 9, 9, 9, 9, 9, 1, 2, 3}),
                    {{1, 1}, {5, 2}, {7, 24}}),
         true,
         PixelFormat::RGB888,
         {3, 2, 1}},
        {"image-ID field longer than the file",
         withHeader(fixtures::makeTga(2, 24, 1, 1, 0, {1, 2, 3}), {{0, 200}}),
         false,
         PixelFormat::NONE,
         {}},
        {"grey", fixtures::makeTga(3, 8, 2, 1, 0, {5, 6}), true, PixelFormat::I8, {5, 6}},
        // Run of 3 then 2 literal pixels.
        {"run-length",
         fixtures::makeTga(10, 24, 5, 1, 0, {0x82, 1, 2, 3, 0x01, 4, 5, 6, 7, 8, 9}),
         true,
         PixelFormat::RGB888,
         {3, 2, 1, 3, 2, 1, 3, 2, 1, 6, 5, 4, 9, 8, 7}},
        // A run of 128 into an image of 2 pixels is cut at the image's end.
        {"run past the end",
         fixtures::makeTga(10, 24, 2, 1, 0, {0xFF, 1, 2, 3}),
         true,
         PixelFormat::RGB888,
         {3, 2, 1, 3, 2, 1}},
        // A literal packet of 5 pixels into an image of 2 is cut likewise.
        {"literal past the end",
         fixtures::makeTga(10, 24, 2, 1, 0, {0x04, 1, 2, 3, 4, 5, 6}),
         true,
         PixelFormat::RGB888,
         {3, 2, 1, 6, 5, 4}},
        {"run-length input ends early",
         fixtures::makeTga(10, 24, 5, 1, 0, {0x82, 1, 2, 3}),
         false,
         PixelFormat::NONE,
         {}},
        {"colour-mapped", fixtures::makeTga(1, 8, 1, 1, 0, {0}), false, PixelFormat::NONE, {}},
        {"unknown type", fixtures::makeTga(4, 8, 1, 1, 0, {0}), false, PixelFormat::NONE, {}},
        {"grey at 16 bits",
         fixtures::makeTga(3, 16, 1, 1, 0, {0, 0}),
         false,
         PixelFormat::NONE,
         {}},
        {"colour at 8 bits", fixtures::makeTga(2, 8, 1, 1, 0, {0}), false, PixelFormat::NONE, {}},
        {"pixels missing",
         fixtures::makeTga(2, 24, 2, 2, 0, Bytes(11, 0)),
         false,
         PixelFormat::NONE,
         {}},
        {"zero depth",
         fixtures::makeTga(2, 0, 2, 2, 0, Bytes(16, 0)),
         false,
         PixelFormat::NONE,
         {}},
        {"empty image", fixtures::makeTga(2, 24, 0, 0, 0, {}), false, PixelFormat::NONE, {}},
        // Five bytes cannot hold 65535 x 65535 pixels: refused before allocating.
        {"run-length image larger than its input",
         fixtures::makeTga(10, 32, 0xFFFF, 0xFFFF, 0, {0xFF, 1, 2, 3, 4}),
         false,
         PixelFormat::NONE,
         {}},
    };
    for (const auto& c : cases) {
        Image image;
        // EXPECT instead of ASSERT, so that one wrong case does not hide those after it.
        EXPECT_EQ(decode(image, c.file), c.ok) << c.name;
        EXPECT_EQ(image.getPixelFormat(), c.format) << c.name;
        EXPECT_EQ(pixelsOf(image), c.pixels) << c.name;
    }
}

TEST(ImageTest, TgaSizesAreUnsigned) {
    // 0x8001 would be negative as a signed 16-bit width.
    const Bytes file = fixtures::makeTga(3, 8, 0x8001, 1, 0, Bytes(0x8001, 9));
    Image image;
    ASSERT_TRUE(decode(image, file));
    // 0x8001 is 32769, or -32767 if read as signed. Grey takes one byte per pixel, so width and
    // data length agree.
    EXPECT_EQ(image.getWidth(), 0x8001);
    EXPECT_EQ(image.getDataLen(), 0x8001);
}

// ---- raw pixels and the compressed flag ----

TEST(ImageTest, RawDataNeedsAWholeImage) {
    const Bytes pixels(2 * 3 * 4, 7);
    Image image;
    // 2 x 3 pixels of 4 bytes need 24 bytes, so 23 is one short. The calls after it give enough
    // bytes and fail on a zero side or a null pointer.
    EXPECT_FALSE(image.initWithRawData(pixels.data(), 23, 2, 3, 8));
    EXPECT_EQ(image.getData(), nullptr);
    EXPECT_FALSE(image.initWithRawData(pixels.data(), 24, 0, 3, 8));
    EXPECT_FALSE(image.initWithRawData(pixels.data(), 24, 2, 0, 8));
    EXPECT_FALSE(image.initWithRawData(nullptr, 24, 2, 3, 8));
    // The object that has just refused its input is still usable.
    ASSERT_TRUE(image.initWithRawData(pixels.data(), 24, 2, 3, 8, true));
    EXPECT_EQ(image.getPixelFormat(), PixelFormat::RGBA8888);
    EXPECT_TRUE(image.hasPremultipliedAlpha());
    EXPECT_EQ(pixelsOf(image), pixels);
    // The pixels are copied, so the caller may change or free its own buffer afterwards.
    EXPECT_NE(image.getData(), pixels.data());
}

TEST(ImageTest, UndecodedImageIsNotCompressed) {
    Image image;
    EXPECT_EQ(image.getPixelFormat(), PixelFormat::NONE);
    EXPECT_FALSE(image.isCompressed());
}

TEST(ImageTest, PremultipliedFlagOfVersion2PvrIsProcessWide) {
    const Bytes file = fixtures::makePvr2(18, 1, 1, {1, 2, 3, 4});
    // The flag is set before the decode it should affect. With false last, the loop leaves it at
    // false for later tests in the same process.
    for (bool premultiplied : {true, false}) {
        Image::setPVRImagesHavePremultipliedAlpha(premultiplied);
        Image image;
        ASSERT_TRUE(decode(image, file));
        EXPECT_EQ(image.hasPremultipliedAlpha(), premultiplied);
    }
}

TEST(ImageTest, BuiltinStatsImageHoldsTheCharacterCells) {
    ASSERT_EQ(Image::getBuiltinStatsImageLength(), 28127);
    Image image;
    ASSERT_TRUE(image.initWithImageData(Image::getBuiltinStatsImage(),
                                        Image::getBuiltinStatsImageLength()));
    EXPECT_EQ(image.getFileType(), Image::Format::PNG);
    EXPECT_EQ(image.getPixelFormat(), PixelFormat::RGBA8888);
    // An ASSERT, because the lambda below uses 999 as its row length; with another width it would
    // read the wrong pixels or run past the data.
    ASSERT_EQ(image.getWidth(), 999);
    ASSERT_EQ(image.getHeight(), 54);
    // Alpha covered by each 12 x 32 cell; nothing is drawn below the cells.
    auto coverage = [&](int x0, int y0, int w, int h) {
        // Adds up the alpha bytes, offset 3 of each RGBA pixel, so 0 means that the area is fully
        // transparent. The largest area, 999 x 22 at 255, sums to about 5.6 million and fits an
        // int.
        int sum = 0;
        for (int y = y0; y < y0 + h; ++y) {
            for (int x = x0; x < x0 + w; ++x) {
                sum += image.getData()[(y * 999 + x) * 4 + 3];
            }
        }
        return sum;
    };
    // Cells follow the character codes from '.', 12 pixels apiece: '0' is 2 codes on and starts at
    // x = 24, 'v' is 72 on and covers 864 to 875.
    for (char c : std::string("./0123456789:GLaclrstv")) {
        EXPECT_GT(coverage((c - '.') * 12, 0, 12, 32), 0) << c;
    }
    // Rows 32 to 53, the 22 that remain of the height of 54.
    EXPECT_EQ(coverage(0, 32, 999, 22), 0);
}

// ---- files ----

using ImageFileTest = test::FileUtilsTest;

TEST_F(ImageFileTest, FilesAreResolvedReadAndDecoded) {
    const Bytes png = fixtures::makePng(1, 1, PNG_COLOR_TYPE_GRAY, 8, {42});
    // Built from iterators, so the zero bytes inside the PNG survive; a conversion from a C string
    // would stop at the first one.
    bundle.write("grey.png", std::string(png.begin(), png.end()));
    bundle.write("empty.png", "");

    Image image;
    ASSERT_TRUE(image.initWithImageFile("grey.png"));
    // The image reports the resolved path, not the name it was given, and so agrees with the one
    // loaded by its full path below.
    EXPECT_EQ(image.getFilePath(), root() + "/grey.png");
    EXPECT_EQ(pixelsOf(image), Bytes{42});

    Image direct;
    ASSERT_TRUE(direct.initWithFullPath(root() + "/grey.png"));
    EXPECT_EQ(direct.getFilePath(), root() + "/grey.png");
    EXPECT_EQ(pixelsOf(direct), Bytes{42});

    Image missing;
    EXPECT_FALSE(missing.initWithImageFile("absent.png"));
    // A file that exists but has no bytes fails just like an absent one, whether it is given by
    // name or, for the thread-safe call, by full path.
    Image empty;
    EXPECT_FALSE(empty.initWithImageFile("empty.png"));
    EXPECT_FALSE(empty.initWithImageFileThreadSafe(root() + "/empty.png"));
}

}  // namespace
