/*
 * Turns base64 text into a sprite by way of image bytes, an image and a texture. The cached route
 * asks the texture cache for the key first, so the text matters only when the key has no texture
 * yet; the other route makes a new texture on every call. Each step drops its own reference once
 * the next object is made.
 */
#include "engine/2d/SpriteFromBase64.h"

#include <cstdlib>
#include <cstring>

#include "engine/2d/Sprite.h"
#include "engine/base/Base64.h"
#include "engine/base/Director.h"
#include "engine/platform/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

namespace engine::utils {

namespace {

// The decoded image, or null (released by the caller).
Image* decodeImage(const char* base64Text) {
    if (base64Text == nullptr) return nullptr;
    unsigned char* bytes = nullptr;
    const int length = base64DecodeAllocating(reinterpret_cast<const unsigned char*>(base64Text),
                                              unsigned(std::strlen(base64Text)), &bytes);
    auto* image = new Image();
    const bool decoded = length > 0 && image->initWithImageData(bytes, length);
    // Runs on failure too: bytes starts as null, and free does nothing on null.
    std::free(bytes);
    if (!decoded) {
        image->release();
        return nullptr;
    }
    return image;
}

}  // namespace

Sprite* createSpriteFromBase64Cached(const char* base64Text, const std::string& key) {
    TextureCache* cache = Director::getInstance()->getTextureCache();
    Texture2D* texture = cache->getTextureForKey(key);
    if (texture == nullptr) {
        Image* image = decodeImage(base64Text);
        if (image == nullptr) return nullptr;
        texture = cache->addImage(image, key);
        image->release();
        if (texture == nullptr) return nullptr;
    }
    return Sprite::createWithTexture(texture);
}

Sprite* createSpriteFromBase64(const char* base64Text) {
    Image* image = decodeImage(base64Text);
    if (image == nullptr) return nullptr;
    auto* texture = new Texture2D();
    const bool made = texture->initWithImage(image);
    // The image is needed only to fill the texture, so it goes whether or not that worked.
    image->release();
    Sprite* sprite = nullptr;
    if (made) {
        texture->setAliasTexParameters();
        sprite = Sprite::createWithTexture(texture);
    }
    // The sprite holds the only reference it needs.
    texture->release();
    return sprite;
}

}  // namespace engine::utils
