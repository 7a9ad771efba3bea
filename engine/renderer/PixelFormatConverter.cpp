/*
 * Rewrites pixel buffers from one layout into another on the CPU. convertDataToFormat branches on
 * the source format: I8, AI88, RGB888 and RGBA8888 go through their own functions to
 * convertColour, which expands each pixel to 8-bit channels and packs them for the target, while
 * the packed 16-bit, A8 and BGRA8888 sources have a few direct conversions. Both paths end either
 * in convert, which allocates the output and runs the loop, or in keep, which hands the input
 * back. Nothing is remembered between calls, so the returned format and the two out parameters
 * carry the whole outcome.
 */
#include "engine/renderer/PixelFormatConverter.h"

#include <cstdint>
#include <cstdlib>

namespace engine::PixelFormatConverter {

using backend::PixelFormat;

namespace {

// The answer when no conversion takes place: the source bytes, unchanged.
PixelFormat keep(unsigned char* data, size_t dataLen, PixelFormat format, unsigned char** outData,
                 size_t* outDataLen) {
    *outData = data;
    *outDataLen = dataLen;
    return format;
}

// Reads the low byte first whatever the processor's byte order, and needs no alignment of p: the
// bytes 0x34, 0x12 give 0x1234.
uint16_t word(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// Counterpart of word: 0x1234 is stored as 0x34, 0x12, and bits above the sixteenth are dropped.
void putWord(unsigned char* p, unsigned value) {
    p[0] = static_cast<unsigned char>(value & 0xFF);
    p[1] = static_cast<unsigned char>((value >> 8) & 0xFF);
}

// Integer grey with weights that add up to 1000; the 500 rounds to the nearest value. White gives
// (255000 + 500) / 1000 = 255, so the result fits a byte, and pure red gives (76245 + 500) / 1000
// = 76.
unsigned luminance(unsigned r, unsigned g, unsigned b) {
    return (299 * r + 587 * g + 114 * b + 500) / 1000;
}

// One pass over the whole pixels of the source: `pixel` reads srcSize bytes
// and writes dstSize bytes. A trailing partial pixel is ignored.
template <typename PixelFn>
PixelFormat convert(unsigned char* data, size_t dataLen, PixelFormat sourceFormat, size_t srcSize,
                    size_t dstSize, PixelFormat target, unsigned char** outData, size_t* outDataLen,
                    PixelFn pixel) {
    // The division rounds down: 10 bytes of 3-byte pixels make 3 pixels, and with a 2-byte target
    // the result is 6 bytes long.
    const size_t count = dataLen / srcSize;
    const size_t length = count * dstSize;
    // A zero-length result still gets a real (one-byte) block so that callers
    // can tell "converted" from "kept" by the pointer.
    auto* out = static_cast<unsigned char*>(std::malloc(length == 0 ? 1 : length));
    // Running out of memory looks like a pair without a conversion: the caller gets its own bytes
    // and the source format back, so it has to check the answer before treating the data as the
    // target format.
    if (out == nullptr) {
        return keep(data, dataLen, sourceFormat, outData, outDataLen);
    }
    const unsigned char* src = data;
    unsigned char* dst = out;
    for (size_t i = 0; i < count; ++i, src += srcSize, dst += dstSize) {
        pixel(src, dst);
    }
    *outData = out;
    *outDataLen = length;
    return target;
}

// The packed 16-bit forms every colour source can be written to, from 8-bit
// channels. `a` is 255 for sources without alpha.
unsigned pack565(unsigned r, unsigned g, unsigned b) {
    // Keeps the top 5, 6 and 5 bits, red highest: (255, 128, 0) gives 0xF800 | 0x0400 | 0 =
    // 0xFC00.
    return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
}
// Keeps the top four bits of each channel, red highest and alpha lowest: (255, 128, 0, 255) gives
// 0xF80F.
unsigned pack4444(unsigned r, unsigned g, unsigned b, unsigned a) {
    return ((r >> 4) << 12) | ((g >> 4) << 8) | ((b >> 4) << 4) | (a >> 4);
}
// Alpha shrinks to the lowest bit, set from 128 upwards: (255, 0, 0, 128) gives 0xF801, and with
// an alpha of 127 it gives 0xF800.
unsigned pack5551(unsigned r, unsigned g, unsigned b, unsigned a) {
    return ((r >> 3) << 11) | ((g >> 3) << 6) | ((b >> 3) << 1) | (a >> 7);
}
// The same fields as pack5551 with alpha in the top bit and the colours one place lower: (255, 0,
// 0, 128) gives 0x8000 | 0x7C00 = 0xFC00.
unsigned pack1555(unsigned r, unsigned g, unsigned b, unsigned a) {
    return ((a >> 7) << 15) | ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
}

// Converts a source whose pixels read as (r, g, b, a) through `read` to every
// colour target; `grey` answers the single grey value of a pixel. Shared by the
// four sources that have their own entry points.
template <typename ReadFn, typename GreyFn>
PixelFormat convertColour(unsigned char* data, size_t dataLen, PixelFormat source, size_t srcSize,
                          PixelFormat target, unsigned char** outData, size_t* outDataLen,
                          ReadFn read, GreyFn grey) {
    // Fixes everything except the target's pixel size and its writer. Each pixel is expanded
    // through `read` first, and the writer then uses the channels it needs; the raw source pointer
    // goes along too, because `grey` works on source bytes. Capturing by reference holds since
    // convert finishes its loop before it returns.
    auto run = [&](size_t dstSize, auto pixel) {
        return convert(data, dataLen, source, srcSize, dstSize, target, outData, outDataLen,
                       [&](const unsigned char* s, unsigned char* d) {
                           unsigned r, g, b, a;
                           read(s, r, g, b, a);
                           pixel(s, d, r, g, b, a);
                       });
    };
    switch (target) {
        case PixelFormat::RGBA8888:
            return run(4, [](const unsigned char*, unsigned char* d, unsigned r, unsigned g,
                             unsigned b, unsigned a) {
                d[0] = static_cast<unsigned char>(r);
                d[1] = static_cast<unsigned char>(g);
                d[2] = static_cast<unsigned char>(b);
                d[3] = static_cast<unsigned char>(a);
            });
        case PixelFormat::RGB888:
            return run(3, [](const unsigned char*, unsigned char* d, unsigned r, unsigned g,
                             unsigned b, unsigned) {
                d[0] = static_cast<unsigned char>(r);
                d[1] = static_cast<unsigned char>(g);
                d[2] = static_cast<unsigned char>(b);
            });
        // Both names get the same bytes; only the returned format differs, because convert answers
        // the target that was asked for. The two names for 4444 below work alike.
        case PixelFormat::RGB565:
        case PixelFormat::MTL_B5G6R5:
            return run(2, [](const unsigned char*, unsigned char* d, unsigned r, unsigned g,
                             unsigned b, unsigned) { putWord(d, pack565(r, g, b)); });
        case PixelFormat::RGBA4444:
        case PixelFormat::MTL_ABGR4:
            return run(2, [](const unsigned char*, unsigned char* d, unsigned r, unsigned g,
                             unsigned b, unsigned a) { putWord(d, pack4444(r, g, b, a)); });
        case PixelFormat::RGB5A1:
            return run(2, [](const unsigned char*, unsigned char* d, unsigned r, unsigned g,
                             unsigned b, unsigned a) { putWord(d, pack5551(r, g, b, a)); });
        case PixelFormat::MTL_BGR5A1:
            return run(2, [](const unsigned char*, unsigned char* d, unsigned r, unsigned g,
                             unsigned b, unsigned a) { putWord(d, pack1555(r, g, b, a)); });
        // Grey comes from the source's own function rather than from r, so I8 and AI88 pass their
        // grey byte through exactly while RGB888 and RGBA8888 compute the luminance.
        case PixelFormat::I8:
            return run(1, [&](const unsigned char* s, unsigned char* d, unsigned, unsigned,
                              unsigned, unsigned) { d[0] = static_cast<unsigned char>(grey(s)); });
        // Grey first and alpha second, the same order in which convertAI88ToFormat reads a pixel.
        case PixelFormat::AI88:
            return run(2, [&](const unsigned char* s, unsigned char* d, unsigned, unsigned,
                              unsigned, unsigned a) {
                d[0] = static_cast<unsigned char>(grey(s));
                d[1] = static_cast<unsigned char>(a);
            });
        // Only AI88 and RGBA8888, the sources with an alpha of their own, get here; the functions
        // for I8 and RGB888 deal with an A8 target before they call convertColour.
        case PixelFormat::A8:
            return run(1, [](const unsigned char*, unsigned char* d, unsigned, unsigned, unsigned,
                             unsigned a) { d[0] = static_cast<unsigned char>(a); });
        // A target without a writer leaves the pixels alone, and answering the source format tells
        // the caller so.
        default:
            return keep(data, dataLen, source, outData, outDataLen);
    }
}

}  // namespace

// Grey is repeated in all three colour channels with full alpha: 0x80 becomes 80 80 80 FF in
// RGBA8888, and (16 << 11) | (32 << 5) | 16 = 0x8410 in RGB565.
PixelFormat convertI8ToFormat(unsigned char* data, size_t dataLen, PixelFormat format,
                              unsigned char** outData, size_t* outDataLen) {
    switch (format) {
        case PixelFormat::A8:
            // The intensity bytes serve as alpha as they are.
            return keep(data, dataLen, PixelFormat::A8, outData, outDataLen);
        case PixelFormat::I8:
            return keep(data, dataLen, PixelFormat::I8, outData, outDataLen);
        default:
            return convertColour(
                data, dataLen, PixelFormat::I8, 1, format, outData, outDataLen,
                [](const unsigned char* s, unsigned& r, unsigned& g, unsigned& b, unsigned& a) {
                    r = g = b = s[0];
                    a = 255;
                },
                [](const unsigned char* s) { return unsigned{s[0]}; });
    }
}

// Byte 0 is the grey and byte 1 the alpha: the pair 80 40 becomes 80 80 80 40 in RGBA8888 and the
// single byte 40 in A8.
PixelFormat convertAI88ToFormat(unsigned char* data, size_t dataLen, PixelFormat format,
                                unsigned char** outData, size_t* outDataLen) {
    // convertDataToFormat has already dealt with equal formats, so this serves direct callers.
    // Without it convertColour would allocate a buffer and fill it with the same bytes; the checks
    // in the RGB888 and RGBA8888 functions have the same purpose.
    if (format == PixelFormat::AI88) {
        return keep(data, dataLen, PixelFormat::AI88, outData, outDataLen);
    }
    return convertColour(
        data, dataLen, PixelFormat::AI88, 2, format, outData, outDataLen,
        [](const unsigned char* s, unsigned& r, unsigned& g, unsigned& b, unsigned& a) {
            r = g = b = s[0];
            a = s[1];
        },
        [](const unsigned char* s) { return unsigned{s[0]}; });
}

PixelFormat convertRGB888ToFormat(unsigned char* data, size_t dataLen, PixelFormat format,
                                  unsigned char** outData, size_t* outDataLen) {
    if (format == PixelFormat::RGB888) {
        return keep(data, dataLen, PixelFormat::RGB888, outData, outDataLen);
    }
    // Has to come before convertColour, whose A8 case would store the constant alpha of 255 for
    // every pixel and lose the picture.
    if (format == PixelFormat::A8) {
        // Without alpha of its own, the colour's luminance becomes the alpha.
        return convert(data, dataLen, PixelFormat::RGB888, 3, 1, format, outData, outDataLen,
                       [](const unsigned char* s, unsigned char* d) {
                           d[0] = static_cast<unsigned char>(luminance(s[0], s[1], s[2]));
                       });
    }
    // The fixed alpha makes targets with an alpha channel opaque: (255, 0, 0) becomes 0xF00F in
    // RGBA4444 and 0xF801 in RGB5A1.
    return convertColour(
        data, dataLen, PixelFormat::RGB888, 3, format, outData, outDataLen,
        [](const unsigned char* s, unsigned& r, unsigned& g, unsigned& b, unsigned& a) {
            r = s[0];
            g = s[1];
            b = s[2];
            a = 255;
        },
        [](const unsigned char* s) { return luminance(s[0], s[1], s[2]); });
}

// An A8 target takes the real alpha here, not the luminance as for RGB888. Colour is never
// multiplied by alpha, so a fully transparent (200, 100, 50, 0) still becomes 200, 100, 50 in
// RGB888 and a grey of 124 in I8.
PixelFormat convertRGBA8888ToFormat(unsigned char* data, size_t dataLen, PixelFormat format,
                                    unsigned char** outData, size_t* outDataLen) {
    if (format == PixelFormat::RGBA8888) {
        return keep(data, dataLen, PixelFormat::RGBA8888, outData, outDataLen);
    }
    return convertColour(
        data, dataLen, PixelFormat::RGBA8888, 4, format, outData, outDataLen,
        [](const unsigned char* s, unsigned& r, unsigned& g, unsigned& b, unsigned& a) {
            r = s[0];
            g = s[1];
            b = s[2];
            a = s[3];
        },
        [](const unsigned char* s) { return luminance(s[0], s[1], s[2]); });
}

PixelFormat convertDataToFormat(unsigned char* data, size_t dataLen, PixelFormat originFormat,
                                PixelFormat format, unsigned char** outData, size_t* outDataLen) {
    // A target of AUTO is treated like an equal format: the source buffer comes back and there is
    // no new block to free.
    if (format == originFormat || format == PixelFormat::AUTO) {
        return keep(data, dataLen, originFormat, outData, outDataLen);
    }
    switch (originFormat) {
        case PixelFormat::I8:
            return convertI8ToFormat(data, dataLen, format, outData, outDataLen);
        case PixelFormat::AI88:
            return convertAI88ToFormat(data, dataLen, format, outData, outDataLen);
        case PixelFormat::RGB888:
            return convertRGB888ToFormat(data, dataLen, format, outData, outDataLen);
        case PixelFormat::RGBA8888:
            return convertRGBA8888ToFormat(data, dataLen, format, outData, outDataLen);
        case PixelFormat::RGB565:
            if (format == PixelFormat::RGBA8888) {
                return convert(data, dataLen, originFormat, 2, 4, format, outData, outDataLen,
                               [](const unsigned char* s, unsigned char* d) {
                                   const unsigned w = word(s);
                                   // Each field moves to the top of its byte and the low bits stay
                                   // zero, so white, 0xFFFF, becomes F8 FC F8 rather than FF FF
                                   // FF. Packing the result with pack565 gives the original word
                                   // again.
                                   d[0] = static_cast<unsigned char>((w >> 8) & 0xF8);
                                   d[1] = static_cast<unsigned char>((w >> 3) & 0xFC);
                                   d[2] = static_cast<unsigned char>((w << 3) & 0xFF);
                                   d[3] = 255;
                               });
            }
            // The two formats share one bit layout, as in convertColour, so renaming the bytes is
            // enough and no buffer is made.
            if (format == PixelFormat::MTL_B5G6R5) {
                return keep(data, dataLen, PixelFormat::MTL_B5G6R5, outData, outDataLen);
            }
            break;
        case PixelFormat::A8:
            if (format == PixelFormat::RGBA8888) {
                return convert(data, dataLen, originFormat, 1, 4, format, outData, outDataLen,
                               [](const unsigned char* s, unsigned char* d) {
                                   // The colour is black and the source byte becomes the alpha: 80
                                   // turns into 00 00 00 80, whereas the same byte as I8 would
                                   // turn into 80 80 80 FF.
                                   d[0] = d[1] = d[2] = 0;
                                   d[3] = s[0];
                               });
            }
            break;
        case PixelFormat::RGBA4444:
            if (format == PixelFormat::RGBA8888) {
                return convert(data, dataLen, originFormat, 2, 4, format, outData, outDataLen,
                               [](const unsigned char* s, unsigned char* d) {
                                   const unsigned w = word(s);
                                   // Multiplying by 17 repeats the four bits in both halves of the
                                   // byte, so 0 stays 0, 8 becomes 0x88 and 15 reaches the full
                                   // 255. The word 0xF80F gives FF 88 00 FF. Red needs no mask
                                   // because word returns only 16 bits.
                                   d[0] = static_cast<unsigned char>((w >> 12) * 17);
                                   d[1] = static_cast<unsigned char>(((w >> 8) & 0xF) * 17);
                                   d[2] = static_cast<unsigned char>(((w >> 4) & 0xF) * 17);
                                   d[3] = static_cast<unsigned char>((w & 0xF) * 17);
                               });
            }
            if (format == PixelFormat::MTL_ABGR4) {
                return keep(data, dataLen, PixelFormat::MTL_ABGR4, outData, outDataLen);
            }
            break;
        case PixelFormat::RGB5A1:
            if (format == PixelFormat::RGBA8888) {
                return convert(data, dataLen, originFormat, 2, 4, format, outData, outDataLen,
                               [](const unsigned char* s, unsigned char* d) {
                                   const unsigned w = word(s);
                                   // Five-bit fields widen with zero low bits, as for RGB565,
                                   // while the single alpha bit becomes 0 or 255: 0xF801 gives F8
                                   // 00 00 FF.
                                   d[0] = static_cast<unsigned char>((w >> 8) & 0xF8);
                                   d[1] = static_cast<unsigned char>((w >> 3) & 0xF8);
                                   d[2] = static_cast<unsigned char>((w << 2) & 0xF8);
                                   d[3] = (w & 1) != 0 ? 255 : 0;
                               });
            }
            if (format == PixelFormat::MTL_BGR5A1) {
                // The alpha bit moves from the bottom to the top of the word.
                return convert(data, dataLen, originFormat, 2, 2, format, outData, outDataLen,
                               [](const unsigned char* s, unsigned char* d) {
                                   const unsigned w = word(s);
                                   // The left shift puts the alpha bit at bit 15 and pushes the
                                   // others above it, where the mask removes them. 0xF801 gives
                                   // 0x7C00 | 0x8000 = 0xFC00, the word pack1555 makes of opaque
                                   // red.
                                   putWord(d, ((w >> 1) | (w << 15)) & 0xFFFF);
                               });
            }
            break;
        case PixelFormat::BGRA8888:
            if (format == PixelFormat::RGBA8888) {
                return convert(data, dataLen, originFormat, 4, 4, format, outData, outDataLen,
                               [](const unsigned char* s, unsigned char* d) {
                                   // Red and blue change places while green and alpha stay: 10 20
                                   // 30 FF becomes 30 20 10 FF.
                                   d[0] = s[2];
                                   d[1] = s[1];
                                   d[2] = s[0];
                                   d[3] = s[3];
                               });
            }
            break;
        default:
            break;
    }
    // Pairs without a branch end here, RGB565 to RGB888 for one. The answer is then the source
    // format, not the requested one.
    return keep(data, dataLen, originFormat, outData, outDataLen);
}

}  // namespace engine::PixelFormatConverter
