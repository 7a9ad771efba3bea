#pragma once

#include <string>

namespace engine {

class Sprite;

namespace utils {

// A sprite of the image encoded in base64 text, its texture cached under
// `key`; a texture already cached under the key is used without decoding.
// Null when the image does not decode. Autoreleased.
Sprite* createSpriteFromBase64Cached(const char* base64Text, const std::string& key);

// A sprite of the image encoded in base64 text, on a texture of its own
// (not cached) with nearest filtering. Null when the image does not decode.
// Autoreleased.
Sprite* createSpriteFromBase64(const char* base64Text);

}  // namespace utils
}  // namespace engine
