#pragma once

#include <cstdint>

// Unpacking of compressed data already in memory: zlib and gzip streams, and
// the engine's "CZB" container around a zlib stream.
//
// Every output buffer comes from the C allocator and belongs to the caller,
// who releases it with free(). On failure the output pointer is null.
namespace engine::ZipUtils {

// The most any inflate here produces, for callers that cannot know the size:
// a 4096 x 4096 RGBA image is half of it.
constexpr int64_t kMaxInflatedLength = int64_t{128} << 20;

// Inflates a zlib or gzip stream (told apart by its header) into a buffer
// that starts at 256 KiB and doubles as needed, up to kMaxInflatedLength.
// Answers the number of bytes produced, or 0 with *out null when the stream
// is damaged, truncated or longer than the limit (logged).
int64_t inflateMemory(const unsigned char* in, int64_t inLength, unsigned char** out);
// The same with the caller's first buffer size and limit (itself capped at
// kMaxInflatedLength); a caller that knows the size passes it as both.
int64_t inflateMemoryWithHint(const unsigned char* in, int64_t inLength, unsigned char** out,
                              int64_t outLengthHint,
                              int64_t outLengthLimit = kMaxInflatedLength);

// Inflates no more than the first `length` bytes (itself capped at
// kMaxInflatedLength) and ignores whatever the stream holds after them, for
// formats that let data run on past the part a reader uses. Answers the
// number of bytes produced (fewer when the stream ends first), or 0 with
// *out null when the stream is damaged or cut short before that.
int64_t inflateMemoryPrefix(const unsigned char* in, int64_t inLength, unsigned char** out,
                            int64_t length);

// At least two bytes, starting 0x1F 0x8B.
bool isGZipBuffer(const unsigned char* buffer, int64_t length);
// At least the 16-byte header, starting "CZB!" (plain) or "CZBp" (enciphered).
bool isCZBBuffer(const unsigned char* buffer, int64_t length);

// Unpacks a CZB container. Answers the uncompressed length its header
// declares (at most kMaxInflatedLength), or -1 with *out null when the
// header is not accepted or the
// stream does not inflate to exactly that length. An enciphered ("CZBp")
// buffer is deciphered in place, so the caller's bytes change.
int inflateCZBBuffer(unsigned char* buffer, int64_t length, unsigned char** out);

// XORs `wordCount` 32-bit words (in the machine's byte order, no alignment
// needed) with the CZB key stream: every one of the first 512 words, then
// every 64th word. Applying it twice gives back the original bytes, so it
// both enciphers and deciphers.
void decipherCZB(unsigned char* words, int64_t wordCount);

}  // namespace engine::ZipUtils
