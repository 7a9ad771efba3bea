#include "engine/base/ZipUtils.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"

namespace engine::ZipUtils {

namespace {

constexpr int64_t kFirstBufferSize = 256 * 1024;
// 15 window bits plus 32: detect a zlib or gzip header.
constexpr int kAutoDetectWindowBits = 15 + 32;
constexpr int64_t kCZBHeaderSize = 16;
// Deflate cannot expand one input byte into more than 1032 output bytes, so a
// declared length beyond that ratio is a damaged or hostile header.
constexpr uint64_t kMaxInflateRatio = 1032;

// Inflates into a malloc'd buffer that doubles whenever it fills up, never
// beyond one byte more than `maxLength`: a stream that fills that byte is too
// long. With `keepPrefix` the buffer stops at `maxLength` instead and the
// rest of the stream is never inflated, so memory stays bounded either way.
// Answers Z_OK with the buffer and its used length, or the zlib error that
// stopped it.
int inflateToBuffer(const unsigned char* in, int64_t inLength, unsigned char** out,
                    int64_t* outLength, int64_t bufferSize, int64_t maxLength,
                    bool keepPrefix = false) {
    *out = nullptr;
    *outLength = 0;
    if (in == nullptr || inLength < 0 || static_cast<uint64_t>(inLength) > UINT_MAX) {
        return Z_STREAM_ERROR;
    }
    // A buffer of no bytes could never make progress, even for a prefix of
    // nothing; what it holds past the prefix is not answered.
    const int64_t ceiling = keepPrefix ? std::max<int64_t>(maxLength, 1) : maxLength + 1;
    bufferSize = std::min(bufferSize, ceiling);

    auto* buffer = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(bufferSize)));
    if (buffer == nullptr) return Z_MEM_ERROR;

    z_stream stream{};
    stream.next_in = const_cast<unsigned char*>(in);
    stream.avail_in = static_cast<uInt>(inLength);
    stream.next_out = buffer;
    stream.avail_out = static_cast<uInt>(std::min<int64_t>(bufferSize, UINT_MAX));
    int err = inflateInit2(&stream, kAutoDetectWindowBits);
    if (err != Z_OK) {
        std::free(buffer);
        return err;
    }

    for (;;) {
        err = inflate(&stream, Z_NO_FLUSH);
        if (err == Z_STREAM_END) break;
        // A stream that needs a preset dictionary cannot be unpacked here.
        if (err == Z_NEED_DICT) err = Z_DATA_ERROR;
        // Z_BUF_ERROR means no progress was possible: the input ended before
        // the stream did.
        if (err != Z_OK) break;

        const int64_t produced = stream.next_out - buffer;
        if (produced == bufferSize) {
            if (bufferSize == ceiling && keepPrefix) {
                err = Z_STREAM_END;
                break;
            }
            if (bufferSize == ceiling) {
                log("ZipUtils: inflated data is longer than the %lld bytes expected",
                    static_cast<long long>(maxLength));
                err = Z_BUF_ERROR;
                break;
            }
            const int64_t grownSize = bufferSize > ceiling / 2 ? ceiling : bufferSize * 2;
            auto* grown = static_cast<unsigned char*>(
                std::realloc(buffer, static_cast<size_t>(grownSize)));
            if (grown == nullptr) {
                err = Z_MEM_ERROR;
                break;
            }
            buffer = grown;
            bufferSize = grownSize;
        }
        stream.next_out = buffer + produced;
        stream.avail_out = static_cast<uInt>(std::min<int64_t>(bufferSize - produced, UINT_MAX));
    }

    const int64_t produced =
        keepPrefix ? std::min<int64_t>(stream.next_out - buffer, maxLength) : stream.next_out - buffer;
    inflateEnd(&stream);
    if (err == Z_STREAM_END && produced > maxLength) {
        log("ZipUtils: inflated data is longer than the %lld bytes expected",
            static_cast<long long>(maxLength));
        err = Z_BUF_ERROR;
    }
    if (err != Z_STREAM_END) {
        std::free(buffer);
        return err;
    }
    *out = buffer;
    *outLength = produced;
    return Z_OK;
}

uint32_t readBigEndian32(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

uint16_t readBigEndian16(const unsigned char* p) {
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

// The key that enciphers "CZBp" containers.
constexpr uint32_t kCZBKey[4] = {0, 0, 0, 0};
constexpr int kKeyStreamWords = 1024;
constexpr int64_t kFullyCipheredWords = 512;
constexpr int64_t kCipherStride = 64;

// XXTEA (corrected block TEA) encryption of `n` words in place.
void xxteaEncipher(uint32_t* v, uint32_t n, const uint32_t key[4]) {
    constexpr uint32_t kDelta = 0x9E3779B9u;
    uint32_t rounds = 6 + 52 / n;
    uint32_t sum = 0;
    uint32_t z = v[n - 1];
    do {
        sum += kDelta;
        const uint32_t e = (sum >> 2) & 3;
        for (uint32_t p = 0; p < n; ++p) {
            const uint32_t y = v[(p + 1) % n];
            const uint32_t mix = (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^
                                 ((sum ^ y) + (key[(p & 3) ^ e] ^ z));
            v[p] += mix;
            z = v[p];
        }
    } while (--rounds != 0);
}

struct KeyStream {
    uint32_t words[kKeyStreamWords];
};

// Built on first use; the static's initialisation is thread-safe, so image
// loader threads may race to it.
const KeyStream& keyStream() {
    static const KeyStream stream = [] {
        KeyStream s{};
        xxteaEncipher(s.words, kKeyStreamWords, kCZBKey);
        return s;
    }();
    return stream;
}

void xorWord(unsigned char* at, uint32_t key) {
    uint32_t word;
    std::memcpy(&word, at, sizeof(word));
    word ^= key;
    std::memcpy(at, &word, sizeof(word));
}

}  // namespace

int64_t inflateMemoryWithHint(const unsigned char* in, int64_t inLength, unsigned char** out,
                              int64_t outLengthHint, int64_t outLengthLimit) {
    unsigned char* buffer = nullptr;
    int64_t length = 0;
    // A first buffer of no bytes could never make progress.
    const int64_t first = std::max<int64_t>(outLengthHint, 1);
    const int64_t limit = std::clamp<int64_t>(outLengthLimit, 0, kMaxInflatedLength);
    if (inflateToBuffer(in, inLength, &buffer, &length, first, limit) != Z_OK) {
        if (out) *out = nullptr;
        return 0;
    }
    if (out == nullptr) {
        std::free(buffer);
        return 0;
    }
    *out = buffer;
    return length;
}

int64_t inflateMemoryPrefix(const unsigned char* in, int64_t inLength, unsigned char** out,
                            int64_t length) {
    unsigned char* buffer = nullptr;
    int64_t produced = 0;
    const int64_t limit = std::clamp<int64_t>(length, 0, kMaxInflatedLength);
    if (inflateToBuffer(in, inLength, &buffer, &produced, std::max<int64_t>(limit, 1), limit,
                        true) != Z_OK) {
        if (out) *out = nullptr;
        return 0;
    }
    if (out == nullptr) {
        std::free(buffer);
        return 0;
    }
    *out = buffer;
    return produced;
}

int64_t inflateMemory(const unsigned char* in, int64_t inLength, unsigned char** out) {
    return inflateMemoryWithHint(in, inLength, out, kFirstBufferSize);
}

bool isGZipBuffer(const unsigned char* buffer, int64_t length) {
    return buffer != nullptr && length >= 2 && buffer[0] == 0x1F && buffer[1] == 0x8B;
}

bool isCZBBuffer(const unsigned char* buffer, int64_t length) {
    return buffer != nullptr && length >= kCZBHeaderSize && std::memcmp(buffer, "CZB", 3) == 0 &&
           (buffer[3] == '!' || buffer[3] == 'p');
}

int inflateCZBBuffer(unsigned char* buffer, int64_t length, unsigned char** out) {
    if (out == nullptr) return -1;
    *out = nullptr;
    // The header must be there before any of it is read.
    if (buffer == nullptr || length < kCZBHeaderSize) return -1;
    if (std::memcmp(buffer, "CZB", 3) != 0) return -1;

    const uint16_t compressionType = readBigEndian16(buffer + 4);
    const uint16_t version = readBigEndian16(buffer + 6);
    if (buffer[3] == '!') {
        if (version > 2 || compressionType != 0) return -1;
    } else if (buffer[3] == 'p') {
        if (version != 0 || compressionType != 0) return -1;
        decipherCZB(buffer + 12, (length - 12) / 4);
    } else {
        return -1;
    }

    const uint32_t declared = readBigEndian32(buffer + 12);
    const uint64_t compressedLength = static_cast<uint64_t>(length - kCZBHeaderSize);
    // Refuse lengths that cannot be answered or that no stream of this size
    // could produce, before allocating for them.
    if (declared > INT_MAX || declared > kMaxInflatedLength) {
        log("ZipUtils: a CZB declares %u bytes, more than any image here", declared);
        return -1;
    }
    if ((declared + kMaxInflateRatio - 1) / kMaxInflateRatio > compressedLength) return -1;

    auto* result = static_cast<unsigned char*>(std::malloc(std::max<uint32_t>(declared, 1)));
    if (result == nullptr) return -1;
    uLongf produced = declared;
    const int err = uncompress(result, &produced, buffer + kCZBHeaderSize, compressedLength);
    // A stream shorter than declared would leave bytes the caller never got.
    if (err != Z_OK || produced != declared) {
        std::free(result);
        return -1;
    }
    *out = result;
    return static_cast<int>(declared);
}

void decipherCZB(unsigned char* words, int64_t wordCount) {
    if (words == nullptr || wordCount <= 0) return;
    const KeyStream& key = keyStream();
    int k = 0;
    const auto apply = [&](int64_t index) {
        xorWord(words + index * 4, key.words[k]);
        k = (k + 1) % kKeyStreamWords;
    };
    const int64_t fully = std::min(wordCount, kFullyCipheredWords);
    for (int64_t i = 0; i < fully; ++i) apply(i);
    for (int64_t i = kFullyCipheredWords; i < wordCount; i += kCipherStride) apply(i);
}

}  // namespace engine::ZipUtils
