#include "engine/text/FontTextures.h"

namespace engine {

namespace {

FontTextures defaultTextures;
FontTextures* current = &defaultTextures;

}  // namespace

FontTextures::~FontTextures() = default;

Texture2D* FontTextures::newPageTexture(const unsigned char*, size_t, bool, int, int) {
    return nullptr;
}

void FontTextures::updatePageTexture(Texture2D*, const unsigned char*, int, int, int, int) {}

void FontTextures::retain(Texture2D*) {}

void FontTextures::release(Texture2D*) {}

Texture2D* FontTextures::addImage(const std::string&) {
    return nullptr;
}

Size FontTextures::getContentSizeInPixels(const Texture2D*) {
    return Size::ZERO;
}

const void* FontTextures::getBackendTexture(const Texture2D*) {
    return nullptr;
}

bool FontTextures::getSpriteFrame(const std::string&, Rect&, bool&) {
    return false;
}

FontTextures* FontTextures::getInstance() {
    return current;
}

void FontTextures::setInstance(FontTextures* textures) {
    current = textures ? textures : &defaultTextures;
}

}  // namespace engine
