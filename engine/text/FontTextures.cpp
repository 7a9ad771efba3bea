/*
 * Passes the texture needs of the fonts on to Texture2D and the Director's texture cache, through
 * one replaceable instance. Callers reach it by getInstance, which answers the built-in object
 * until setInstance installs another; null textures are tolerated throughout.
 */
#include "engine/text/FontTextures.h"

#include <cstdint>

#include "engine/base/Director.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

namespace engine {

namespace {

FontTextures defaultTextures;
// Never null, since setInstance turns null into the default.
FontTextures* current = &defaultTextures;

}  // namespace

FontTextures::~FontTextures() = default;

Texture2D* FontTextures::newPageTexture(const unsigned char* bytes, size_t length, bool rgba,
                                        int width, int height) {
    // Four bytes a pixel or one: a 512 x 512 page takes 1048576 or 262144 bytes.
    const auto format = rgba ? backend::PixelFormat::RGBA8888 : backend::PixelFormat::A8;
    auto* texture = new Texture2D();
    if (!texture->initWithData(bytes, static_cast<int32_t>(length), format, format, width, height,
                               Size(static_cast<float>(width), static_cast<float>(height)),
                               false)) {
        // Gives up the creation reference, so a failed texture does not leak.
        texture->release();
        return nullptr;
    }
    texture->setAntiAliasTexParameters();
    return texture;
}

void FontTextures::updatePageTexture(Texture2D* texture, const unsigned char* bytes, int x, int y,
                                     int width, int height) {
    if (texture) texture->updateWithData(bytes, x, y, width, height);
}

void FontTextures::retain(Texture2D* texture) {
    if (texture) texture->retain();
}

void FontTextures::release(Texture2D* texture) {
    if (texture) texture->release();
}

Texture2D* FontTextures::addImage(const std::string& path) {
    TextureCache* cache = Director::getInstance()->getTextureCache();
    // The Director may have no cache, and the image then counts as missing.
    return cache ? cache->addImage(path) : nullptr;
}

Size FontTextures::getContentSizeInPixels(const Texture2D* texture) {
    return texture ? texture->getContentSizeInPixels() : Size::ZERO;
}

const void* FontTextures::getBackendTexture(const Texture2D* texture) {
    return texture ? texture->getBackendTexture() : nullptr;
}

FontTextures* FontTextures::getInstance() {
    return current;
}

void FontTextures::setInstance(FontTextures* textures) {
    // The former instance is not deleted; whoever installed it still owns it.
    current = textures ? textures : &defaultTextures;
}

}  // namespace engine
