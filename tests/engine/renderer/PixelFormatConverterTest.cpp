/*
 * Converts short pixel buffers between formats and checks the bytes, the reported format and who
 * owns the output. A helper runs one conversion, copies the result and releases the output where
 * it is a new buffer. One table covers pairs that have a conversion, the other pairs that hand
 * back the source untouched, either under the target's name or under its own.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/renderer/PixelFormatConverter.h"

namespace {

using engine::backend::PixelFormat;
using Bytes = std::vector<unsigned char>;

struct Result {
    PixelFormat format;
    Bytes bytes;
    // True when the converter returned the source pointer itself, which means nothing was
    // allocated.
    bool sameBuffer;
};

// The output is either the source buffer or a separate block that the caller must release with
// free. The bytes are copied out first, since the block is freed here and the source, a by-value
// parameter, ends with the call.
Result run(Bytes source, PixelFormat from, PixelFormat to) {
    unsigned char* out = nullptr;
    size_t outLen = 0;
    const PixelFormat format = engine::PixelFormatConverter::convertDataToFormat(
        source.data(), source.size(), from, to, &out, &outLen);
    Result result{format, Bytes(out, out + outLen), out == source.data()};
    if (!result.sameBuffer) {
        std::free(out);
    }
    return result;
}

// Lays out 16-bit pixels low byte first: 0x1357 becomes 57 13.
Bytes words(std::initializer_list<unsigned> values) {
    Bytes bytes;
    for (unsigned w : values) {
        bytes.push_back(static_cast<unsigned char>(w & 0xFF));
        bytes.push_back(static_cast<unsigned char>(w >> 8));
    }
    return bytes;
}

struct Case {
    const char* name;
    PixelFormat from;
    Bytes source;
    PixelFormat to;
    Bytes expected;
};

// Between the two 5-5-5-1 layouts the alpha bit moves from bit 0 to bit 15 and the colours shift
// down by one: 0x0001 becomes 0x8000, and 0xF800 becomes 0x7C00. Formats without alpha count as
// opaque when the target has it.
TEST(PixelFormatConverterTest, ConvertsEachPairWithItsArithmetic) {
    // Narrowing keeps the top bits: the high nibbles give 0x1357, and 5-6-5 gives 2, 13 and 10,
    // packed as 0x11AA. Alpha 0x78 is below 0x80, so a one-bit alpha is 0. Grey is 0.299 * 18 +
    // 0.587 * 52 + 0.114 * 86 = 45.7, giving 46.
    const Bytes rgba = {0x12, 0x34, 0x56, 0x78};
    // Widening differs by format. Five and six bits are only shifted up, so full white in 5-6-5
    // becomes 248, 252, 248, whereas four bits reach the full range, 15 becoming 255. A8 expands
    // to black with that alpha, and RGB to A8 stores the grey value, as there is no alpha to copy.
    const Case cases[] = {
        {"rgba->4444", PixelFormat::RGBA8888, rgba, PixelFormat::RGBA4444, words({0x1357})},
        {"rgba->abgr4", PixelFormat::RGBA8888, rgba, PixelFormat::MTL_ABGR4, words({0x1357})},
        {"rgba->5a1", PixelFormat::RGBA8888, rgba, PixelFormat::RGB5A1, words({0x1194})},
        {"rgba->bgr5a1", PixelFormat::RGBA8888, rgba, PixelFormat::MTL_BGR5A1, words({0x08CA})},
        {"rgba->565", PixelFormat::RGBA8888, rgba, PixelFormat::RGB565, words({0x11AA})},
        {"rgba->i8", PixelFormat::RGBA8888, rgba, PixelFormat::I8, {46}},
        {"rgba->ai88", PixelFormat::RGBA8888, rgba, PixelFormat::AI88, {46, 0x78}},
        {"rgba->a8", PixelFormat::RGBA8888, rgba, PixelFormat::A8, {0x78}},
        {"rgba->rgb", PixelFormat::RGBA8888, rgba, PixelFormat::RGB888, {0x12, 0x34, 0x56}},
        {"red->i8", PixelFormat::RGB888, {255, 0, 0}, PixelFormat::I8, {76}},
        {"white->i8", PixelFormat::RGB888, {255, 255, 255}, PixelFormat::I8, {255}},
        {"black->i8", PixelFormat::RGB888, {0, 0, 0}, PixelFormat::I8, {0}},
        {"rgb->a8 is luminance", PixelFormat::RGB888, {255, 0, 0}, PixelFormat::A8, {76}},
        {"rgb->ai88", PixelFormat::RGB888, {255, 0, 0}, PixelFormat::AI88, {76, 255}},
        {"rgb->rgba", PixelFormat::RGB888, {1, 2, 3}, PixelFormat::RGBA8888, {1, 2, 3, 255}},
        {"rgb->5a1", PixelFormat::RGB888, {0xFF, 0, 0x08}, PixelFormat::RGB5A1, words({0xF803})},
        {"rgb->bgr5a1", PixelFormat::RGB888, {0, 0, 0}, PixelFormat::MTL_BGR5A1, words({0x8000})},
        {"i8->rgba", PixelFormat::I8, {0x80}, PixelFormat::RGBA8888, {0x80, 0x80, 0x80, 255}},
        {"i8->4444", PixelFormat::I8, {0xFF}, PixelFormat::RGBA4444, words({0xFFFF})},
        {"i8->565", PixelFormat::I8, {0xFF}, PixelFormat::RGB565, words({0xFFFF})},
        {"i8->ai88", PixelFormat::I8, {7}, PixelFormat::AI88, {7, 255}},
        {"ai88->rgba", PixelFormat::AI88, {9, 200}, PixelFormat::RGBA8888, {9, 9, 9, 200}},
        {"ai88->a8", PixelFormat::AI88, {9, 200}, PixelFormat::A8, {200}},
        {"ai88->i8", PixelFormat::AI88, {9, 200}, PixelFormat::I8, {9}},
        {"ai88->5a1 alpha bit", PixelFormat::AI88, {0, 0x7F}, PixelFormat::RGB5A1, words({0})},
        {"ai88->bgr5a1", PixelFormat::AI88, {0xFF, 0x80}, PixelFormat::MTL_BGR5A1, words({0xFFFF})},
        {"565->rgba",
         PixelFormat::RGB565,
         words({0xFFFF}),
         PixelFormat::RGBA8888,
         {248, 252, 248, 255}},
        {"a8->rgba", PixelFormat::A8, {0x42}, PixelFormat::RGBA8888, {0, 0, 0, 0x42}},
        {"4444->rgba",
         PixelFormat::RGBA4444,
         words({0xF0F0}),
         PixelFormat::RGBA8888,
         {255, 0, 255, 0}},
        {"5a1->rgba",
         PixelFormat::RGB5A1,
         words({0xF801}),
         PixelFormat::RGBA8888,
         {248, 0, 0, 255}},
        {"5a1->bgr5a1 low bit", PixelFormat::RGB5A1, words({0x0001}), PixelFormat::MTL_BGR5A1,
         words({0x8000})},
        {"5a1->bgr5a1 red", PixelFormat::RGB5A1, words({0xF800}), PixelFormat::MTL_BGR5A1,
         words({0x7C00})},
        {"bgra->rgba",
         PixelFormat::BGRA8888,
         {1, 2, 3, 4, 5, 6, 7, 8},
         PixelFormat::RGBA8888,
         {3, 2, 1, 4, 7, 6, 5, 8}},
        {"two pixels", PixelFormat::I8, {0, 255}, PixelFormat::RGB888, {0, 0, 0, 255, 255, 255}},
    };
    for (const auto& c : cases) {
        const Result result = run(c.source, c.from, c.to);
        EXPECT_EQ(result.format, c.to) << c.name;
        EXPECT_EQ(result.bytes, c.expected) << c.name;
        // A real conversion must leave the source alone and deliver a separate buffer.
        EXPECT_FALSE(result.sameBuffer) << c.name;
    }
}

TEST(PixelFormatConverterTest, PairsWithoutConversionHandBackTheSource) {
    struct Keep {
        const char* name;
        PixelFormat from;
        PixelFormat to;
        // Tells the two outcomes apart: the target format when the same bytes can be read as that
        // format, the source format when the pair is unsupported. A caller has to go by the
        // returned format, not by the one it asked for.
        PixelFormat reported;
    };
    const Keep cases[] = {
        {"i8->a8 reinterprets", PixelFormat::I8, PixelFormat::A8, PixelFormat::A8},
        {"i8->bgra unsupported", PixelFormat::I8, PixelFormat::BGRA8888, PixelFormat::I8},
        {"565->rgb888 unsupported", PixelFormat::RGB565, PixelFormat::RGB888, PixelFormat::RGB565},
        {"565->b5g6r5 reinterprets", PixelFormat::RGB565, PixelFormat::MTL_B5G6R5,
         PixelFormat::MTL_B5G6R5},
        {"4444->abgr4 reinterprets", PixelFormat::RGBA4444, PixelFormat::MTL_ABGR4,
         PixelFormat::MTL_ABGR4},
        {"bgra->4444 unsupported", PixelFormat::BGRA8888, PixelFormat::RGBA4444,
         PixelFormat::BGRA8888},
        {"to AUTO", PixelFormat::RGBA8888, PixelFormat::AUTO, PixelFormat::RGBA8888},
        {"to itself", PixelFormat::AI88, PixelFormat::AI88, PixelFormat::AI88},
        {"compressed source", PixelFormat::PVRTC4, PixelFormat::RGBA8888, PixelFormat::PVRTC4},
        {"DXT source", PixelFormat::DXT1, PixelFormat::RGBA8888, PixelFormat::DXT1},
    };
    // Twelve bytes are whole pixels at one, two and four bytes each, so no uncompressed source in
    // the table ends in a partial pixel.
    const Bytes source = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    for (const auto& c : cases) {
        const Result result = run(source, c.from, c.to);
        EXPECT_EQ(result.format, c.reported) << c.name;
        // The caller must not free the output in this case, as it is the source buffer.
        EXPECT_TRUE(result.sameBuffer) << c.name;
        EXPECT_EQ(result.bytes, source) << c.name;
    }
}

TEST(PixelFormatConverterTest, EmptySourceGivesEmptyResultInTheTargetFormat) {
    // Without data there is nothing to convert, yet the target format is still reported. Whether
    // the output pointer equals the source is left open here, since both may be null.
    const Result result = run({}, PixelFormat::RGBA8888, PixelFormat::RGB565);
    EXPECT_EQ(result.format, PixelFormat::RGB565);
    EXPECT_TRUE(result.bytes.empty());
}

}  // namespace
