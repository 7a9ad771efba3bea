#pragma once

namespace engine {

// Decodes base64 text into `output`, which must hold at least
// (inputLength / 4) * 3 + 1 bytes. Bytes outside the alphabet (white space,
// line breaks) are skipped and decoding stops at the first '='. Answers 0 on
// success and 1 when a single digit stands before the '=' (some bits are
// missing); `outputLength` receives the bytes written either way.
int base64Decode(const unsigned char* input, unsigned int inputLength, unsigned char* output,
                 unsigned int* outputLength);

// Decodes into a new buffer from malloc, which the caller frees, and answers
// its length. On failure `output` is set to null and 0 is answered.
int base64DecodeAllocating(const unsigned char* input, unsigned int inputLength,
                           unsigned char** output);

}  // namespace engine
