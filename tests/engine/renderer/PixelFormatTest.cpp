/*
 * Checks the pixel format table from three sides: which formats have a row, what the rows say, and
 * which number each enum value stands for. Table and lookup are held to the same set, so a format
 * without a row has to look up as null.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/renderer/backend/PixelFormat.h"

namespace {

using engine::backend::PixelFormat;
using engine::backend::PixelFormatInfo;

TEST(PixelFormatTest, TableHoldsTheUploadableFormatsOnly) {
    const auto& table = engine::backend::getPixelFormatInfoMap();
    std::vector<int> codes;
    for (const auto& [format, info] : table) {
        codes.push_back(static_cast<int>(format));
    }
    // Comparing whole vectors fixes the order too: the table has to iterate by ascending code.
    // Codes 15 to 20 and 24 have no row.
    const std::vector<int> expected = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 21, 22, 23};
    EXPECT_EQ(codes, expected);
    for (PixelFormat missing :
         {PixelFormat::NONE, PixelFormat::AUTO, PixelFormat::DXT1, PixelFormat::DXT5,
          PixelFormat::ATC_INTERPOLATED_ALPHA, PixelFormat::D24S8}) {
        EXPECT_EQ(engine::backend::pixelFormatInfo(missing), nullptr) << static_cast<int>(missing);
    }
}

TEST(PixelFormatTest, RowsGiveSizeCompressionAndAlpha) {
    struct Case {
        PixelFormat format;
        int bits;
        bool compressed;
        bool alpha;
    };
    // The alpha flag is more than "stores alpha bits": A8 expects false, AI88 true.
    const Case cases[] = {
        {PixelFormat::RGBA8888, 32, false, true}, {PixelFormat::RGB888, 24, false, false},
        {PixelFormat::A8, 8, false, false},       {PixelFormat::AI88, 16, false, true},
        {PixelFormat::PVRTC2A, 2, true, true},    {PixelFormat::PVRTC4, 4, true, false},
        {PixelFormat::ETC1, 4, true, false},      {PixelFormat::MTL_BGR5A1, 16, false, true},
    };
    for (const auto& c : cases) {
        const PixelFormatInfo* info = engine::backend::pixelFormatInfo(c.format);
        // A missing row ends the whole test here, before the lines below read through the null
        // pointer.
        ASSERT_NE(info, nullptr) << static_cast<int>(c.format);
        EXPECT_EQ(info->bitsPerPixel, c.bits) << static_cast<int>(c.format);
        EXPECT_EQ(info->compressed, c.compressed) << static_cast<int>(c.format);
        EXPECT_EQ(info->alpha, c.alpha) << static_cast<int>(c.format);
    }
}

TEST(PixelFormatTest, CodesAreStable) {
    EXPECT_EQ(static_cast<int>(PixelFormat::NONE), -1);
    EXPECT_EQ(static_cast<int>(PixelFormat::ETC1), 14);
    // ETC is a second name for code 14, so it must not take a number of its own and shift DXT1
    // from 15.
    EXPECT_EQ(PixelFormat::ETC, PixelFormat::ETC1);
    EXPECT_EQ(static_cast<int>(PixelFormat::DXT1), 15);
    EXPECT_EQ(PixelFormat::S3TC_DXT5, PixelFormat::DXT5);
    EXPECT_EQ(static_cast<int>(PixelFormat::ATC_INTERPOLATED_ALPHA), 20);
    EXPECT_EQ(static_cast<int>(PixelFormat::D24S8), 24);
}

}  // namespace
