/*
 * Checks base64 decoding by fixed examples, by round trips through a small encoder written here,
 * and by malformed input whose exact messages are compared. Most tests go through one helper that
 * supplies the buffer and turns the result into a string. The allocating form is called directly,
 * because its out pointer and the ownership of its buffer are what matter there. The last test
 * decodes from several threads at once.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Base64.h"

namespace {

// Keeps the return code beside the bytes, since a failed decode can still have written some:
// "Zm9vY=" gives 1 and "foo".
struct Decoded {
    int result;
    std::string bytes;
};

Decoded decode(const std::string& text) {
    // Four characters make at most three bytes, and the division rounds down: 8 characters give 7
    // slots. The extra slot keeps the buffer from being empty for empty text.
    std::vector<unsigned char> out(text.size() / 4 * 3 + 1);
    // Starts at a value no case expects, so a decoder that leaves the length unset cannot pass for
    // one that reports 0.
    unsigned int length = 12345;
    const int result =
        engine::base64Decode(reinterpret_cast<const unsigned char*>(text.data()),
                             static_cast<unsigned int>(text.size()), out.data(), &length);
    // Built with an explicit length, because decoded bytes may include zeros.
    return {result, std::string(reinterpret_cast<const char*>(out.data()), length)};
}

// Standard padded base64, to check decoding against every digit value.
std::string encode(const std::string& bytes) {
    static const char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // Packs up to three bytes into 24 bits. The cast stops a byte such as 0xFF from being
        // sign-extended over its neighbours. For "f" the group is 0x660000, whose top two digits
        // are 25 and 32, 'Z' and 'g'; the two missing bytes become "==".
        uint32_t group = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) group |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) group |= static_cast<unsigned char>(bytes[i + 2]);
        text += kAlphabet[(group >> 18) & 63];
        text += kAlphabet[(group >> 12) & 63];
        text += i + 1 < bytes.size() ? kAlphabet[(group >> 6) & 63] : '=';
        text += i + 2 < bytes.size() ? kAlphabet[group & 63] : '=';
    }
    return text;
}

std::string allBytes() {
    std::string bytes;
    // Includes the zero byte, so this string cannot be passed on as a C string.
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    return bytes;
}

struct DecodeCase {
    const char* name;
    std::string text;
    std::string bytes;
};

TEST(Base64Test, DecodesGroupsPaddingAndSkipsNonDigits) {
    const DecodeCase cases[] = {
        {"empty", "", ""},
        {"four digits give three bytes", "Zm9v", "foo"},
        {"two digits and '=' give one byte", "Zg==", "f"},
        {"three digits and '=' give two bytes", "Zm8=", "fo"},
        {"longer text", "Zm9vYmFy", "foobar"},
        {"padded longer text", "Zm9vYmE=", "fooba"},
        {"trailing two digits without '=' are dropped", "Zm9vYg", "foo"},
        {"trailing three digits without '=' are dropped", "Zm9vYmE", "foo"},
        {"white space and line breaks are skipped", " Zm9v\r\nYm\tFy\n", "foobar"},
        {"other bytes are skipped", "Zm*9v!", "foo"},
        {"nothing after '=' is read", "Zg==Zm9v", "f"},
        {"'=' with no pending digit", "Zm9v=Zm9v", "foo"},
    };
    for (const auto& c : cases) {
        const Decoded d = decode(c.text);
        // Zero is expected for the unpadded cases too: "Zm9vYg" loses its last two digits without
        // an error.
        EXPECT_EQ(d.result, 0) << c.name;
        EXPECT_EQ(d.bytes, c.bytes) << c.name;
    }
}

TEST(Base64Test, RoundTripsEveryByteValue) {
    const std::string bytes = allBytes();
    // These lengths leave 1, 2, 0, 0 and 1 over when divided by 3, so groups with both kinds of
    // padding and with none are covered.
    for (size_t length : {size_t{1}, size_t{2}, size_t{3}, size_t{255}, size_t{256}}) {
        // Takes the tail, so the short lengths test the highest values: length 2 is the bytes 254
        // and 255.
        const std::string original = bytes.substr(bytes.size() - length);
        const Decoded d = decode(encode(original));
        EXPECT_EQ(d.result, 0);
        EXPECT_EQ(d.bytes, original) << "length " << length;
    }
}

TEST(Base64Test, SingleDigitBeforePaddingIsIncomplete) {
    testing::internal::CaptureStderr();
    // The lone 'Y' carries six bits and a byte needs eight, hence the two missing bits in the
    // message.
    const Decoded d = decode("Zm9vY=");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "base64Decode: encoding incomplete: at least 2 bits missing\n");
    EXPECT_EQ(d.result, 1);
    EXPECT_EQ(d.bytes, "foo");  // what was decoded before the bad group
}

TEST(Base64Test, AllocatingFormReturnsAnOwnedBuffer) {
    const std::string text = encode("hello, world");
    unsigned char* out = nullptr;
    const int length =
        engine::base64DecodeAllocating(reinterpret_cast<const unsigned char*>(text.data()),
                                       static_cast<unsigned int>(text.size()), &out);
    // Stops the test here on null, since the next check reads through the pointer.
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), length), "hello, world");
    // The caller owns the buffer and gives it back with free, so it has to come from malloc or a
    // relative.
    std::free(out);
}

TEST(Base64Test, AllocatingFormReportsMalformedInput) {
    const std::string text =
        "QUJD"
        "R===";
    unsigned char* out = reinterpret_cast<unsigned char*>(&out);  // must be overwritten
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int length =
        engine::base64DecodeAllocating(reinterpret_cast<const unsigned char*>(text.data()),
                                       static_cast<unsigned int>(text.size()), &out);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Base64Utils: error decoding");
    EXPECT_EQ(err, "base64Decode: encoding incomplete: at least 2 bits missing\n");
    // The good first group, "ABC", is not handed over: this form answers all or nothing, unlike
    // base64Decode, which keeps what came before the bad group.
    EXPECT_EQ(length, 0);
    EXPECT_EQ(out, nullptr);
}

TEST(Base64Test, DecodesConcurrentlyFromSeveralThreads) {
    // Texture loading decodes off the main thread while other code decodes
    // on it; the decoding table must not be rebuilt under a reader.
    const std::string original = allBytes();
    const std::string text = encode(original);
    std::vector<std::thread> threads;
    // One counter per thread, so the threads write without a lock; the counts are read after the
    // joins.
    std::vector<int> mismatches(4, 0);
    for (size_t t = 0; t < mismatches.size(); ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                if (decode(text).bytes != original) ++mismatches[t];
            }
        });
    }
    for (auto& thread : threads) thread.join();
    for (int count : mismatches) EXPECT_EQ(count, 0);
}

}  // namespace
