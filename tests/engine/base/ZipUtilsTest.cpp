#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/ZipUtils.h"

#if defined(__SANITIZE_ADDRESS__)
#define VELMORA_HAS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELMORA_HAS_ASAN 1
#endif
#endif

#ifdef VELMORA_HAS_ASAN
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*,
                                                                            size_t),
                                                         void (*freeHook)(const volatile void*));
#endif

namespace {

namespace zip = engine::ZipUtils;
using Bytes = std::vector<unsigned char>;

// Compressible text with enough variety that its stream is not trivial.
std::string textPayload(size_t size) {
    std::string text;
    for (int line = 0; text.size() < size; ++line) {
        text += "wave " + std::to_string(line % 97) + " spawns " +
                std::to_string(line * 7919 % 1000) + " goblins\n";
    }
    text.resize(size);
    return text;
}

// Bytes that barely compress, so the stream is about as long as the payload.
std::string noisePayload(size_t size) {
    std::string bytes(size, '\0');
    uint32_t state = 12345;
    for (char& c : bytes) {
        state = state * 1664525u + 1013904223u;
        c = static_cast<char>(state >> 24);
    }
    return bytes;
}

Bytes deflateWith(const std::string& payload, int windowBits) {
    z_stream stream{};
    EXPECT_EQ(
        deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY),
        Z_OK);
    Bytes out(deflateBound(&stream, payload.size()));
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(payload.data()));
    stream.avail_in = static_cast<uInt>(payload.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    out.shrink_to_fit();
    return out;
}

Bytes zlibStream(const std::string& payload) {
    return deflateWith(payload, 15);
}
Bytes gzipStream(const std::string& payload) {
    return deflateWith(payload, 15 + 16);
}

// A heap copy of exactly `length` bytes, so reading past it is caught.
Bytes exactCopy(const Bytes& bytes, size_t length) {
    Bytes copy(bytes.begin(), bytes.begin() + static_cast<long>(length));
    copy.shrink_to_fit();
    return copy;
}

void putBigEndian(Bytes& bytes, size_t at, uint32_t value, int width) {
    for (int i = 0; i < width; ++i) {
        bytes[at + i] = static_cast<unsigned char>(value >> (8 * (width - 1 - i)));
    }
}

Bytes czb(char kind, uint16_t type, uint16_t version, uint32_t declared, const Bytes& stream) {
    // Sized once, so the buffer ends where the stream does.
    Bytes bytes(16 + stream.size(), 0);
    std::memcpy(bytes.data(), "CZB", 3);
    bytes[3] = static_cast<unsigned char>(kind);
    putBigEndian(bytes, 4, type, 2);
    putBigEndian(bytes, 6, version, 2);
    putBigEndian(bytes, 8, 0xDEADBEEF, 4);  // reserved, never read
    putBigEndian(bytes, 12, declared, 4);
    std::copy(stream.begin(), stream.end(), bytes.begin() + 16);
    return bytes;
}

// Enciphers a "CZBp" container the way its writer does: the same XOR that
// reading undoes, from the length field to the end.
Bytes encipheredCzb(const std::string& payload) {
    Bytes bytes = czb('p', 0, 0, static_cast<uint32_t>(payload.size()), zlibStream(payload));
    zip::decipherCZB(bytes.data() + 12, static_cast<int64_t>(bytes.size() - 12) / 4);
    return bytes;
}

// Owns a buffer handed out by the unpackers.
struct Unpacked {
    unsigned char* bytes = nullptr;
    ~Unpacked() { std::free(bytes); }
    std::string text(int64_t length) const {
        return std::string(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
    }
};

TEST(ZipUtilsTest, KeyStreamIsBuiltOnceAcrossThreads) {
    // Runs first in this file so that the threads race to build the table.
    const std::string payload = noisePayload(6000);
    const Bytes sealed = encipheredCzb(payload);
    std::vector<int> results(8, 0);
    std::vector<std::string> outputs(8);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < results.size(); ++i) {
        threads.emplace_back([&, i] {
            Bytes copy = sealed;
            unsigned char* out = nullptr;
            results[i] =
                zip::inflateCZBBuffer(copy.data(), static_cast<int64_t>(copy.size()), &out);
            if (out)
                outputs[i].assign(reinterpret_cast<char*>(out), static_cast<size_t>(results[i]));
            std::free(out);
        });
    }
    for (std::thread& t : threads) t.join();
    for (size_t i = 0; i < results.size(); ++i) {
        EXPECT_EQ(results[i], static_cast<int>(payload.size())) << i;
        EXPECT_EQ(outputs[i], payload) << i;
    }
}

TEST(ZipUtilsTest, GzipAndZlibInflateToTheSameBytes) {
    // Larger than the 256 KiB first buffer, so it has to grow.
    const std::string payload = textPayload(700 * 1024);
    for (const auto& [name, stream] :
         {std::pair{"zlib", zlibStream(payload)}, std::pair{"gzip", gzipStream(payload)}}) {
        const int64_t length = static_cast<int64_t>(stream.size());
        Unpacked plain;
        EXPECT_EQ(zip::inflateMemory(stream.data(), length, &plain.bytes),
                  static_cast<int64_t>(payload.size()))
            << name;
        EXPECT_EQ(plain.text(static_cast<int64_t>(payload.size())), payload) << name;

        for (int64_t hint : {int64_t{1}, int64_t{0}, static_cast<int64_t>(payload.size())}) {
            Unpacked hinted;
            const int64_t got =
                zip::inflateMemoryWithHint(stream.data(), length, &hinted.bytes, hint);
            ASSERT_EQ(got, static_cast<int64_t>(payload.size())) << name << " hint " << hint;
            EXPECT_EQ(hinted.text(got), payload) << name << " hint " << hint;
        }
    }
}

TEST(ZipUtilsTest, DamagedOrTruncatedStreamsFailCleanly) {
    const std::string payload = textPayload(20000);
    const Bytes zlib = zlibStream(payload);
    const Bytes gzip = gzipStream(payload);

    Bytes wrongCrc = gzip;
    wrongCrc[wrongCrc.size() - 8] ^= 0xFF;
    Bytes wrongGzipLength = gzip;  // the trailer's byte count disagrees
    wrongGzipLength[wrongGzipLength.size() - 4] ^= 0x01;
    ASSERT_GT(zlib.size(), 8u);
    Bytes wrongAdler = zlib;
    wrongAdler[wrongAdler.size() - 1] ^= 0xFF;
    Bytes garbage = zlib;
    for (size_t i = 2; i < garbage.size(); i += 3) garbage[i] ^= 0x5A;

    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"zlib cut in half", exactCopy(zlib, zlib.size() / 2)},
        {"zlib without its checksum", exactCopy(zlib, zlib.size() - 4)},
        {"gzip cut in half", exactCopy(gzip, gzip.size() / 2)},
        {"gzip missing its last byte", exactCopy(gzip, gzip.size() - 1)},
        {"gzip header only", exactCopy(gzip, 10)},
        {"gzip with a wrong checksum", wrongCrc},
        {"gzip with a wrong length", wrongGzipLength},
        {"zlib with a wrong checksum", wrongAdler},
        {"scrambled", garbage},
        {"not compressed at all", Bytes(payload.begin(), payload.begin() + 100)},
    };
    for (Case& c : cases) {
        c.bytes.shrink_to_fit();
        for (int64_t hint : {int64_t{1}, int64_t{262144}}) {
            unsigned char* out = reinterpret_cast<unsigned char*>(&c);  // must be reset
            EXPECT_EQ(zip::inflateMemoryWithHint(c.bytes.data(),
                                                 static_cast<int64_t>(c.bytes.size()), &out, hint),
                      0)
                << c.name;
            EXPECT_EQ(out, nullptr) << c.name;
        }
    }

    unsigned char* out = nullptr;
    EXPECT_EQ(zip::inflateMemory(nullptr, 0, &out), 0);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(zip::inflateMemory(zlib.data(), -5, &out), 0);
    EXPECT_EQ(out, nullptr);
}

TEST(ZipUtilsTest, OutputIsBoundedByTheCallersLimit) {
    const std::string payload = textPayload(100000);
    const Bytes gzip = gzipStream(payload);
    const int64_t length = static_cast<int64_t>(gzip.size());
    const int64_t size = static_cast<int64_t>(payload.size());
    const struct {
        int64_t hint;
        int64_t limit;
        int64_t expected;
    } cases[] = {
        {size, size, size},      // a caller that knows the size exactly
        {1, size, size},         // growing stops at the limit
        {size, size - 1, 0},     // one byte too many
        {1, 1000, 0},
        {1, 0, 0},
    };
    for (const auto& c : cases) {
        Unpacked out;
        EXPECT_EQ(zip::inflateMemoryWithHint(gzip.data(), length, &out.bytes, c.hint, c.limit),
                  c.expected)
            << "hint " << c.hint << " limit " << c.limit;
        EXPECT_EQ(out.bytes == nullptr, c.expected == 0);
    }

    // Without a caller's limit a small file cannot ask for gigabytes.
    const std::string zeros(static_cast<size_t>(zip::kMaxInflatedLength) + 1, '\0');
    const Bytes bomb = deflateWith(zeros, 15 + 16);
    Unpacked out;
    EXPECT_EQ(zip::inflateMemory(bomb.data(), static_cast<int64_t>(bomb.size()), &out.bytes), 0);
    EXPECT_EQ(out.bytes, nullptr);
}

TEST(ZipUtilsTest, RecognisesGzipAndCzbHeaders) {
    const unsigned char gzip[] = {0x1F, 0x8B};
    const unsigned char notGzip[] = {0x1F, 0x8C};
    EXPECT_TRUE(zip::isGZipBuffer(gzip, 2));
    EXPECT_FALSE(zip::isGZipBuffer(gzip, 1));
    EXPECT_FALSE(zip::isGZipBuffer(notGzip, 2));
    EXPECT_FALSE(zip::isGZipBuffer(nullptr, 2));

    const Bytes plain = czb('!', 0, 0, 0, {});
    const Bytes sealed = czb('p', 0, 0, 0, {});
    const Bytes other = czb('x', 0, 0, 0, {});
    EXPECT_TRUE(zip::isCZBBuffer(plain.data(), 16));
    EXPECT_TRUE(zip::isCZBBuffer(sealed.data(), 16));
    EXPECT_FALSE(zip::isCZBBuffer(plain.data(), 15));
    EXPECT_FALSE(zip::isCZBBuffer(other.data(), 16));
    EXPECT_FALSE(zip::isCZBBuffer(nullptr, 16));
}

TEST(ZipUtilsTest, CzbHeaderRules) {
    const std::string payload = textPayload(5000);
    const Bytes stream = zlibStream(payload);
    const uint32_t size = static_cast<uint32_t>(payload.size());

    struct Case {
        const char* name;
        Bytes bytes;
        bool ok;
    } cases[] = {
        {"version 0", czb('!', 0, 0, size, stream), true},
        {"version 2", czb('!', 0, 2, size, stream), true},
        {"version 3", czb('!', 0, 3, size, stream), false},
        {"compression type 1", czb('!', 1, 0, size, stream), false},
        {"unknown signature", czb('?', 0, 0, size, stream), false},
        {"enciphered with a version", czb('p', 0, 1, size, stream), false},
        {"enciphered with a compression type", czb('p', 1, 0, size, stream), false},
        {"header only", czb('!', 0, 0, size, {}), false},
        {"header only, length 0", czb('!', 0, 0, 0, {}), false},
        {"stream cut short", exactCopy(czb('!', 0, 0, size, stream), 16 + stream.size() / 2),
         false},
        // The stream must produce exactly the declared length.
        {"declares one byte more", czb('!', 0, 0, size + 1, stream), false},
        {"declares one byte less", czb('!', 0, 0, size - 1, stream), false},
        {"declares 4 GiB", czb('!', 0, 0, 0xFFFFFFFFu, stream), false},
        {"declares 2 GiB", czb('!', 0, 0, 0x7FFFFFFFu, stream), false},
    };
    for (Case& c : cases) {
        unsigned char* out = reinterpret_cast<unsigned char*>(&c);  // must be reset
        const int got =
            zip::inflateCZBBuffer(c.bytes.data(), static_cast<int64_t>(c.bytes.size()), &out);
        if (c.ok) {
            EXPECT_EQ(got, static_cast<int>(size)) << c.name;
            ASSERT_NE(out, nullptr) << c.name;
            EXPECT_EQ(std::string(reinterpret_cast<char*>(out), size), payload) << c.name;
            std::free(out);
        } else {
            EXPECT_EQ(got, -1) << c.name;
            EXPECT_EQ(out, nullptr) << c.name;
        }
    }
}

TEST(ZipUtilsTest, ShortCzbBufferIsRefusedBeforeItsHeaderIsRead) {
    // Only "CZB!" and six more bytes, on the heap with nothing after them.
    const Bytes whole = czb('!', 0, 0, 5000, {});
    for (size_t length : {size_t{0}, size_t{4}, size_t{10}, size_t{15}}) {
        Bytes shortBuffer = exactCopy(whole, length);
        unsigned char* out = nullptr;
        EXPECT_EQ(zip::inflateCZBBuffer(shortBuffer.data(), static_cast<int64_t>(length), &out), -1)
            << length;
        EXPECT_EQ(out, nullptr);
    }
}

TEST(ZipUtilsTest, HighlyCompressedCzbIsWithinTheLengthLimit) {
    // Zeros compress close to deflate's best ratio; they must still unpack.
    const std::string zeros(4 * 1024 * 1024, '\0');
    Bytes bytes = czb('!', 0, 0, static_cast<uint32_t>(zeros.size()), zlibStream(zeros));
    Unpacked out;
    EXPECT_EQ(zip::inflateCZBBuffer(bytes.data(), static_cast<int64_t>(bytes.size()), &out.bytes),
              static_cast<int>(zeros.size()));
    ASSERT_NE(out.bytes, nullptr);
    EXPECT_EQ(out.text(static_cast<int64_t>(zeros.size())), zeros);
}

#ifdef VELMORA_HAS_ASAN
size_t largestAllocation = 0;
bool recording = false;
void recordMalloc(const volatile void*, size_t size) {
    if (recording && size > largestAllocation) largestAllocation = size;
}
void ignoreFree(const volatile void*) {}
#endif

TEST(ZipUtilsTest, AbsurdCzbLengthIsRefusedBeforeAllocating) {
#ifndef VELMORA_HAS_ASAN
    GTEST_SKIP() << "needs the address sanitizer's allocation hooks";
#else
    static const bool installed =
        __sanitizer_install_malloc_and_free_hooks(recordMalloc, ignoreFree) > 0;
    ASSERT_TRUE(installed);
    const Bytes stream = zlibStream("tiny");
    // Long enough that deflate's ratio allows more than the limit.
    const Bytes noise = zlibStream(noisePayload(140 * 1024));
    const auto overLimit = static_cast<uint32_t>(zip::kMaxInflatedLength + 1);
    for (uint32_t declared : {0x7FFFFFFFu, 0x10000000u, overLimit}) {
        Bytes bytes = czb('!', 0, 0, declared, declared == overLimit ? noise : stream);
        unsigned char* out = nullptr;
        largestAllocation = 0;
        recording = true;
        const int got =
            zip::inflateCZBBuffer(bytes.data(), static_cast<int64_t>(bytes.size()), &out);
        recording = false;
        EXPECT_EQ(got, -1);
        EXPECT_EQ(out, nullptr);
        EXPECT_LT(largestAllocation, size_t{1} << 20) << declared;
    }
#endif
}

TEST(ZipUtilsTest, EncipheredCzbUnpacks) {
    // Under 512 words every word is enciphered; over it only every 64th.
    for (size_t size : {size_t{300}, size_t{40000}}) {
        const std::string payload = noisePayload(size);
        Bytes bytes = encipheredCzb(payload);
        Unpacked out;
        ASSERT_EQ(
            zip::inflateCZBBuffer(bytes.data(), static_cast<int64_t>(bytes.size()), &out.bytes),
            static_cast<int>(size))
            << size;
        EXPECT_EQ(out.text(static_cast<int64_t>(size)), payload) << size;
    }
}

// Reference XXTEA encryption, as published by Wheeler and Needham.
void referenceBtea(uint32_t* v, int n, const uint32_t key[4]) {
    const uint32_t delta = 0x9e3779b9;
    unsigned rounds = 6 + 52 / n;
    uint32_t sum = 0, y, z = v[n - 1];
    unsigned p, e;
    do {
        sum += delta;
        e = (sum >> 2) & 3;
        for (p = 0; p < static_cast<unsigned>(n - 1); p++) {
            y = v[p + 1];
            z = v[p] +=
                (((z >> 5 ^ y << 2) + (y >> 3 ^ z << 4)) ^ ((sum ^ y) + (key[(p & 3) ^ e] ^ z)));
        }
        y = v[0];
        z = v[n - 1] +=
            (((z >> 5 ^ y << 2) + (y >> 3 ^ z << 4)) ^ ((sum ^ y) + (key[(p & 3) ^ e] ^ z)));
    } while (--rounds);
}

TEST(ZipUtilsTest, KeyStreamLayout) {
    // The key stream is the XXTEA encryption of 1024 zero words under the
    // all-zero key, used word after word.
    std::vector<uint32_t> table(1024, 0);
    const uint32_t key[4] = {0, 0, 0, 0};
    referenceBtea(table.data(), 1024, key);

    // 1200 zero words starting one byte into the buffer: no alignment needed.
    const int64_t count = 1200;
    Bytes bytes(1 + count * 4, 0);
    zip::decipherCZB(bytes.data() + 1, count);
    auto word = [&](int64_t i) {
        uint32_t w;
        std::memcpy(&w, bytes.data() + 1 + i * 4, 4);
        return w;
    };
    size_t k = 0;
    for (int64_t i = 0; i < count; ++i) {
        const bool enciphered = i < 512 || (i - 512) % 64 == 0;
        if (enciphered) {
            ASSERT_EQ(word(i), table[k++]) << "word " << i;
        } else {
            ASSERT_EQ(word(i), 0u) << "word " << i << " is stored as it is";
        }
    }
    EXPECT_EQ(k, 512u + 11u);
}

}  // namespace
