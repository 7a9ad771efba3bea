#include "engine/base/Base64.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {

constexpr uint8_t kNoDigit = 0xFF;

// Built at compile time, so decoders on any thread share it without a race.
constexpr std::array<uint8_t, 256> makeDecodingTable() {
    constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::array<uint8_t, 256> table{};
    for (auto& entry : table) entry = kNoDigit;
    for (uint8_t value = 0; value < 64; ++value) {
        table[static_cast<unsigned char>(kAlphabet[value])] = value;
    }
    return table;
}

constexpr std::array<uint8_t, 256> kDecodingTable = makeDecodingTable();

}  // namespace

int base64Decode(const unsigned char* input, unsigned int inputLength, unsigned char* output,
                 unsigned int* outputLength) {
    unsigned int written = 0;
    uint32_t bits = 0;
    int digits = 0;  // digits pending in the current group of four

    for (unsigned int i = 0; i < inputLength; ++i) {
        const unsigned char byte = input[i];
        if (byte == '=') {
            switch (digits) {
                case 1:
                    std::fputs("base64Decode: encoding incomplete: at least 2 bits missing\n",
                               stderr);
                    *outputLength = written;
                    return 1;
                case 2:
                    output[written++] = static_cast<unsigned char>(bits >> 4);
                    break;
                case 3:
                    output[written++] = static_cast<unsigned char>(bits >> 10);
                    output[written++] = static_cast<unsigned char>(bits >> 2);
                    break;
                default:
                    break;
            }
            *outputLength = written;
            return 0;
        }

        const uint8_t value = kDecodingTable[byte];
        if (value == kNoDigit) continue;
        bits = (bits << 6) | value;
        if (++digits == 4) {
            output[written++] = static_cast<unsigned char>(bits >> 16);
            output[written++] = static_cast<unsigned char>(bits >> 8);
            output[written++] = static_cast<unsigned char>(bits);
            bits = 0;
            digits = 0;
        }
    }

    // Without '=', a trailing incomplete group is dropped.
    *outputLength = written;
    return 0;
}

int base64DecodeAllocating(const unsigned char* input, unsigned int inputLength,
                           unsigned char** output) {
    *output = nullptr;
    const size_t capacity = static_cast<size_t>(inputLength / 4) * 3 + 1;
    auto* buffer = static_cast<unsigned char*>(std::malloc(capacity));
    if (buffer == nullptr) return 0;

    unsigned int length = 0;
    if (base64Decode(input, inputLength, buffer, &length) != 0) {
        std::fputs("Base64Utils: error decoding", stdout);
        std::free(buffer);
        return 0;
    }
    *output = buffer;
    return static_cast<int>(length);
}

}  // namespace engine
