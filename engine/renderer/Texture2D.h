#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/renderer/backend/PixelFormat.h"

namespace engine {

class Image;
class SpriteFrame;
struct FontDefinition;
struct MipmapInfo;

namespace backend {
class Texture2DBackend;
class TextureBackend;
}  // namespace backend

// The engine's GPU image: one backend 2D texture plus what the engine needs
// to know about it: its size in pixels and points, its pixel format, whether
// its colours are premultiplied by alpha, its mipmaps and filtering, an
// optional separate alpha texture, optional nine-patch cap insets and the
// path of the image it came from. A texture is initialised once, on the main
// thread, after it is constructed.
//
// Without a GPU device the texture has no backend texture: initialisation
// still records size and format, but nothing holds pixels.
class Texture2D : public Ref {
public:
    using PixelFormat = backend::PixelFormat;
    using PixelFormatInfo = backend::PixelFormatInfo;
    using PixelFormatInfoMap = backend::PixelFormatInfoMap;

    // Cap insets of the whole texture and of sprite frames cut from it (the
    // frames are not retained).
    struct NinePatchInfo {
        Rect capInsetSize;
        std::unordered_map<SpriteFrame*, Rect> capInsetMap;
    };

    Texture2D();
    ~Texture2D() override;

    // With the default alpha pixel format.
    bool initWithImage(Image* image);
    // Uploads the image (all its mipmap levels) in a format the device takes
    // that is as close to `format` as the image allows (AUTO and NONE: the
    // image's own). False for a null image or one larger than the device's
    // largest texture; true otherwise, whatever the upload reports.
    bool initWithImage(Image* image, PixelFormat format);
    // One level of `dataLen` bytes in `pixelFormat`, converted to
    // `renderFormat` where a conversion exists. `contentSize` is not used.
    bool initWithData(const void* data, int32_t dataLen, PixelFormat pixelFormat,
                      PixelFormat renderFormat, int pixelsWide, int pixelsHigh,
                      const Size& contentSize, bool preMultipliedAlpha = false);
    // `mipmapsNum` levels, each half the size of the one before.
    bool initWithMipmaps(const MipmapInfo* mipmaps, int mipmapsNum, PixelFormat pixelFormat,
                         PixelFormat renderFormat, int pixelsWide, int pixelsHigh,
                         bool preMultipliedAlpha = false);
    // The text drawn by the platform's text renderer with the definition
    // (sizes scaled by the Director's content scale factor, no shadow), in
    // the default alpha pixel format. False for a null or empty text, a
    // vertical alignment other than top, centre or bottom, or nothing drawn.
    bool initWithString(const char* text, const FontDefinition& textDefinition);
    // Wraps an existing 2D backend texture (render textures): takes its size,
    // keeps the pixel format. False for a null or non-2D texture.
    bool initWithBackendTexture(backend::TextureBackend* texture, bool preMultipliedAlpha = false);

    // Replaces a rectangle of level 0 with bytes in the texture's format.
    bool updateWithData(const void* data, int offsetX, int offsetY, int width, int height);

    // Nearest filtering; sends nothing when already aliased.
    void setAliasTexParameters();
    // Linear filtering; sends nothing when already antialiased.
    void setAntiAliasTexParameters();

    PixelFormat getPixelFormat() const { return pixelFormat_; }
    int getPixelsWide() const { return pixelsWide_; }
    int getPixelsHigh() const { return pixelsHigh_; }
    backend::Texture2DBackend* getBackendTexture() const { return backendTexture_; }
    const Size& getContentSizeInPixels() const { return contentSizeInPixels_; }
    // The pixel size divided by the Director's content scale factor.
    Size getContentSize() const;
    bool hasPremultipliedAlpha() const { return hasPremultipliedAlpha_; }
    bool hasMipmaps() const { return hasMipmaps_; }
    const std::string& getPath() const { return filePath_; }
    // 0 before the first upload.
    unsigned int getBitsPerPixelForFormat() const;
    static unsigned int getBitsPerPixelForFormat(PixelFormat format);

    // A null texture changes nothing; any other is retained and marks this
    // texture's colours premultiplied.
    void setAlphaTexture(Texture2D* alphaTexture);
    Texture2D* getAlphaTexture() const { return alphaTexture_; }
    bool hasAlphaTexture() const;

    // Set for textures a render texture draws into.
    void setRenderTarget(bool renderTarget) { isRenderTarget_ = renderTarget; }
    bool isRenderTarget() const { return isRenderTarget_; }

    // With a null frame the insets of the whole texture.
    void addSpriteFrameCapInset(SpriteFrame* spriteFrame, const Rect& capInsets);
    bool isContain9PatchInfo() const { return ninePatchInfo_ != nullptr; }
    // The frame's insets, or the whole texture's for a null or unknown frame;
    // a zero rectangle before any insets were recorded.
    Rect getSpriteFrameCapInset(SpriteFrame* spriteFrame) const;

    // The format of textures made from images with the one-argument
    // initWithImage, and of text textures. AUTO until the Director sets it.
    static void setDefaultAlphaPixelFormat(PixelFormat format);
    static PixelFormat getDefaultAlphaPixelFormat();
    static const PixelFormatInfoMap& getPixelFormatInfoMap();

private:
    PixelFormat pixelFormat_ = PixelFormat::AUTO;
    int pixelsWide_ = 0;
    int pixelsHigh_ = 0;
    backend::Texture2DBackend* backendTexture_ = nullptr;
    Size contentSizeInPixels_;
    bool hasPremultipliedAlpha_ = false;
    bool hasMipmaps_ = false;
    bool antialiasEnabled_ = true;
    NinePatchInfo* ninePatchInfo_ = nullptr;
    std::string filePath_;
    Texture2D* alphaTexture_ = nullptr;
    bool isRenderTarget_ = false;
};

}  // namespace engine
