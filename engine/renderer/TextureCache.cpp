#include "engine/renderer/TextureCache.h"

namespace engine {

TextureCache::TextureCache() = default;

TextureCache::~TextureCache() = default;

void TextureCache::waitForQuit() {}

}  // namespace engine
