#pragma once

#include <cstddef>
#include <string>

#include "engine/base/Geometry.h"

namespace engine {

class Texture2D;

// Everything the fonts need of textures and the texture cache, in one
// place. Font atlases keep their pages as bitmaps in memory
// and hand finished rows to textures through here; bitmap and char-map fonts
// load their images through here.
//
// The default implementation works on engine::Texture2D and the Director's
// texture cache; tests install their own to watch the uploads.
class FontTextures {
public:
    virtual ~FontTextures();

    // A new page texture of width x height pixels from `bytes` (`length`
    // bytes): RGBA8888 when `rgba`, else A8; linear filtering, no
    // premultiplied alpha. The caller owns the one reference. Null when none
    // can be made.
    virtual Texture2D* newPageTexture(const unsigned char* bytes, size_t length, bool rgba,
                                      int width, int height);
    // Replaces the rectangle (x, y, width, height) of a page texture with
    // `bytes`, rows of `width` pixels in the texture's format.
    virtual void updatePageTexture(Texture2D* texture, const unsigned char* bytes, int x, int y,
                                   int width, int height);
    virtual void retain(Texture2D* texture);
    virtual void release(Texture2D* texture);

    // The texture cache's texture for an image file (not retained for the
    // caller), or null.
    virtual Texture2D* addImage(const std::string& path);
    virtual Size getContentSizeInPixels(const Texture2D* texture);
    // The backend texture object behind a texture; it names char-map atlases.
    virtual const void* getBackendTexture(const Texture2D* texture);

    static FontTextures* getInstance();
    // Installs `textures` (not owned); null puts the default back.
    static void setInstance(FontTextures* textures);
};

}  // namespace engine
