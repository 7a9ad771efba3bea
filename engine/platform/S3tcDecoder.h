#pragma once

#include <cstdint>

// Software decoding of S3TC (DXT) blocks into RGBA8888.
namespace engine {

enum class S3TCDecodeFlag : int32_t { DXT1 = 1, DXT3 = 3, DXT5 = 5 };

// Bytes of one 4 x 4 block: 8 for DXT1, 16 for DXT3 and DXT5.
int s3tcBlockSize(S3TCDecodeFlag kind);

// Decodes (width / 4) x (height / 4) blocks, stored in rows, into width x height
// RGBA8888 pixels (R first, A last). Sizes below 4 write nothing; columns and
// rows beyond the last whole block are left as they are. `src` must hold
// (width / 4) x (height / 4) blocks.
void s3tcDecode(const unsigned char* src, unsigned char* dst, int width, int height,
                S3TCDecodeFlag kind);

// Alpha blocks shared with the ATC decoder; each writes the alpha of 16 pixels
// (row by row) into every fourth byte of `rgba`.
void decodeExplicitAlphaBlock(const unsigned char* block, unsigned char* rgba);
void decodeInterpolatedAlphaBlock(const unsigned char* block, unsigned char* rgba);

}  // namespace engine
