#include "engine/platform/PvrtcDecoder.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

constexpr uint32_t kBlockHeight = 4;

uint32_t blockWidth(bool twoBitMode) {
    return twoBitMode ? 8 : 4;
}

uint32_t roundUpPowerOfTwo(uint32_t v) {
    uint32_t p = 1;
    while (p < v) {
        p <<= 1;
    }
    return p;
}

// Blocks along one side: partial blocks count, at least two, and a power of two
// so that Morton addressing stays inside the data.
uint32_t blocksAlong(uint32_t pixels, uint32_t blockSize) {
    return roundUpPowerOfTwo(std::max<uint32_t>(2, (pixels + blockSize - 1) / blockSize));
}

uint32_t readLE32(const unsigned char* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

// Block index of (x, y): the bits of y and x interleaved (y in the lower bit of
// each pair) up to the smaller side, then the remaining bits of the longer one.
uint32_t mortonIndex(uint32_t blocksX, uint32_t blocksY, uint32_t x, uint32_t y) {
    const uint32_t shorter = std::min(blocksX, blocksY);
    uint32_t index = 0;
    uint32_t shift = 0;
    for (uint32_t bit = 1; bit < shorter; bit <<= 1, ++shift) {
        if ((y & bit) != 0) {
            index |= 1u << (2 * shift);
        }
        if ((x & bit) != 0) {
            index |= 2u << (2 * shift);
        }
    }
    const uint32_t rest = (blocksY < blocksX ? x : y) >> shift;
    return index | (rest << (2 * shift));
}

struct Colour {
    int c[4];  // r, g, b, a at 8 bits
};

int widen3To5(uint32_t v) {
    return static_cast<int>((v << 2) | (v >> 1));
}
int widen4To5(uint32_t v) {
    return static_cast<int>((v << 1) | (v >> 3));
}
int widen5To8(int v) {
    return (v << 3) | (v >> 2);
}

Colour makeColour(int r5, int g5, int b5, int a4) {
    return {{widen5To8(r5), widen5To8(g5), widen5To8(b5), a4 * 17}};
}

// Colour A: the low half of the colour word, bit 0 holding the modulation mode.
Colour colourA(uint32_t word) {
    const uint32_t c = word & 0xFFFF;
    if ((c & 0x8000) != 0) {
        return makeColour(static_cast<int>((c >> 10) & 31), static_cast<int>((c >> 5) & 31),
                          widen4To5((c >> 1) & 15), 15);
    }
    return makeColour(widen4To5((c >> 8) & 15), widen4To5((c >> 4) & 15), widen3To5((c >> 1) & 7),
                      static_cast<int>(((c >> 12) & 7) << 1));
}

// Colour B: the high half of the colour word.
Colour colourB(uint32_t word) {
    const uint32_t c = word >> 16;
    if ((c & 0x8000) != 0) {
        return makeColour(static_cast<int>((c >> 10) & 31), static_cast<int>((c >> 5) & 31),
                          static_cast<int>(c & 31), 15);
    }
    return makeColour(widen4To5((c >> 8) & 15), widen4To5((c >> 4) & 15), widen4To5(c & 15),
                      static_cast<int>(((c >> 12) & 7) << 1));
}

constexpr int kWeights[4] = {0, 3, 5, 8};
constexpr int kPunchThroughWeights[4] = {0, 4, 4, 8};

enum class Fill : unsigned char { Stored, Both, Horizontal, Vertical };

struct Modulation {
    int weight = 0;
    bool punchThrough = false;
    Fill fill = Fill::Stored;
};

}  // namespace

uint64_t pvrtcDataSize(uint32_t width, uint32_t height, bool twoBitMode) {
    return uint64_t{blocksAlong(width, blockWidth(twoBitMode))} *
           blocksAlong(height, kBlockHeight) * 8;
}

int pvrtcDecompress(const unsigned char* src, uint32_t width, uint32_t height, unsigned char* dst,
                    bool twoBitMode) {
    const uint32_t bw = blockWidth(twoBitMode);
    const uint32_t blocksX = blocksAlong(width, bw);
    const uint32_t blocksY = blocksAlong(height, kBlockHeight);
    const uint32_t fullWidth = blocksX * bw;
    const uint32_t fullHeight = blocksY * kBlockHeight;

    std::vector<Colour> coloursA(size_t{blocksX} * blocksY);
    std::vector<Colour> coloursB(coloursA.size());
    std::vector<Modulation> modulation(size_t{fullWidth} * fullHeight);
    auto at = [&](uint32_t x, uint32_t y) -> Modulation& {
        return modulation[size_t{y} * fullWidth + x];
    };

    for (uint32_t by = 0; by < blocksY; ++by) {
        for (uint32_t bx = 0; bx < blocksX; ++bx) {
            const unsigned char* block = src + size_t{mortonIndex(blocksX, blocksY, bx, by)} * 8;
            uint32_t bits = readLE32(block);
            const uint32_t colourWord = readLE32(block + 4);
            coloursA[size_t{by} * blocksX + bx] = colourA(colourWord);
            coloursB[size_t{by} * blocksX + bx] = colourB(colourWord);
            const bool modeFlag = (colourWord & 1) != 0;
            const uint32_t x0 = bx * bw, y0 = by * kBlockHeight;

            if (!twoBitMode) {
                for (uint32_t i = 0; i < 16; ++i) {
                    const uint32_t v = (bits >> (2 * i)) & 3;
                    Modulation& m = at(x0 + i % 4, y0 + i / 4);
                    m.weight = modeFlag ? kPunchThroughWeights[v] : kWeights[v];
                    m.punchThrough = modeFlag && v == 2;
                }
            } else if (!modeFlag) {
                // One bit per pixel: all of colour A or all of colour B.
                for (uint32_t i = 0; i < 32; ++i) {
                    at(x0 + i % 8, y0 + i / 8).weight = ((bits >> i) & 1) != 0 ? 8 : 0;
                }
            } else {
                // Two bits for every other pixel in a checkerboard; the pixels
                // between are filled from their neighbours. The low bits of the
                // first and of the eleventh stored value choose how, and stand
                // in for copies of their high bits.
                Fill fill = Fill::Both;
                if ((bits & 1) != 0) {
                    fill = (bits & (1u << 20)) != 0 ? Fill::Vertical : Fill::Horizontal;
                    bits = (bits & ~(1u << 20)) | (((bits >> 21) & 1) << 20);
                }
                bits = (bits & ~1u) | ((bits >> 1) & 1);
                for (uint32_t y = 0; y < kBlockHeight; ++y) {
                    for (uint32_t x = 0; x < bw; ++x) {
                        Modulation& m = at(x0 + x, y0 + y);
                        if (((x ^ y) & 1) == 0) {
                            m.weight = kWeights[bits & 3];
                            m.fill = Fill::Stored;
                            bits >>= 2;
                        } else {
                            m.fill = fill;
                        }
                    }
                }
            }
        }
    }

    if (twoBitMode) {
        // Neighbours of a filled pixel are always stored ones, also across
        // block and image edges (the image wraps).
        for (uint32_t y = 0; y < fullHeight; ++y) {
            for (uint32_t x = 0; x < fullWidth; ++x) {
                Modulation& m = at(x, y);
                if (m.fill == Fill::Stored) {
                    continue;
                }
                const int left = at((x + fullWidth - 1) % fullWidth, y).weight;
                const int right = at((x + 1) % fullWidth, y).weight;
                const int up = at(x, (y + fullHeight - 1) % fullHeight).weight;
                const int down = at(x, (y + 1) % fullHeight).weight;
                switch (m.fill) {
                    case Fill::Both:
                        m.weight = (left + right + up + down + 2) / 4;
                        break;
                    case Fill::Horizontal:
                        m.weight = (left + right + 1) / 2;
                        break;
                    case Fill::Vertical:
                        m.weight = (up + down + 1) / 2;
                        break;
                    case Fill::Stored:
                        break;
                }
            }
        }
    }

    // Each block's colours sit at its centre; a pixel takes the bilinear blend
    // of the four block centres around it.
    const int area = static_cast<int>(bw * kBlockHeight);
    for (uint32_t y = 0; y < height; ++y) {
        const uint32_t sy = y + fullHeight - kBlockHeight / 2;
        const uint32_t by0 = (sy / kBlockHeight) % blocksY, by1 = (by0 + 1) % blocksY;
        const int fy = static_cast<int>(sy % kBlockHeight);
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t sx = x + fullWidth - bw / 2;
            const uint32_t bx0 = (sx / bw) % blocksX, bx1 = (bx0 + 1) % blocksX;
            const int fx = static_cast<int>(sx % bw);
            const int w00 = (static_cast<int>(bw) - fx) * (static_cast<int>(kBlockHeight) - fy);
            const int w10 = fx * (static_cast<int>(kBlockHeight) - fy);
            const int w01 = (static_cast<int>(bw) - fx) * fy;
            const int w11 = fx * fy;
            const size_t i00 = size_t{by0} * blocksX + bx0, i10 = size_t{by0} * blocksX + bx1;
            const size_t i01 = size_t{by1} * blocksX + bx0, i11 = size_t{by1} * blocksX + bx1;
            const Modulation& m = at(x, y);
            unsigned char* out = dst + (size_t{y} * width + x) * 4;
            for (int c = 0; c < 4; ++c) {
                const int a = (coloursA[i00].c[c] * w00 + coloursA[i10].c[c] * w10 +
                               coloursA[i01].c[c] * w01 + coloursA[i11].c[c] * w11 + area / 2) /
                              area;
                const int b = (coloursB[i00].c[c] * w00 + coloursB[i10].c[c] * w10 +
                               coloursB[i01].c[c] * w01 + coloursB[i11].c[c] * w11 + area / 2) /
                              area;
                out[c] = static_cast<unsigned char>((a * (8 - m.weight) + b * m.weight + 4) / 8);
            }
            if (m.punchThrough) {
                out[3] = 0;
            }
        }
    }
    return static_cast<int>(uint64_t{width} * height / 2);
}

}  // namespace engine
