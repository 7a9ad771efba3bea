/*
 * Turns images, raw pixels, mipmap chains and strings into one backend texture that the object
 * owns a reference to. The image, raw data and string routes each settle on a pixel format and end
 * in initWithMipmaps, which checks the input, converts pixels where needed, uploads level by level
 * and only then records size, format and alpha state. Wrapping an existing backend texture
 * bypasses that path and just swaps the reference. Sampler changes and partial updates act on the
 * backend texture already held, while the antialias flag is also remembered for the next upload. A
 * default pixel format, shared by every texture, steers the image and string routes.
 */
#include "engine/renderer/Texture2D.h"

#include <algorithm>
#include <cstdlib>

#include "engine/base/Configuration.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/Image.h"
#include "engine/renderer/PixelFormatConverter.h"
#include "engine/renderer/backend/Device.h"
#include "engine/renderer/backend/Texture.h"
#include "engine/text/FontDefinition.h"

namespace engine {

namespace {

using backend::PixelFormat;
using backend::SamplerAddressMode;
using backend::SamplerFilter;

// Shared by all textures and read at the moment one is initialised. AUTO lets an image keep its
// own format.
PixelFormat defaultAlphaPixelFormat = PixelFormat::AUTO;

// The Metal device has no texture for these formats; each goes to the one
// that holds it without loss.
PixelFormat deviceFormatFor(PixelFormat format) {
    switch (format) {
        case PixelFormat::RGB565:
            return PixelFormat::MTL_B5G6R5;
        // Neither has a direct counterpart here, so both widen to four bytes a pixel: a 100 x 100
        // AI88 image of 20000 bytes is uploaded as 40000.
        case PixelFormat::I8:
        case PixelFormat::AI88:
            return PixelFormat::RGBA8888;
        case PixelFormat::RGBA4444:
            return PixelFormat::MTL_ABGR4;
        case PixelFormat::RGB5A1:
            return PixelFormat::MTL_BGR5A1;
        // AUTO and NONE also pass through unchanged.
        default:
            return format;
    }
}

}  // namespace

// Starts with a backend texture of format NONE and no size, so the first upload finds a different
// format and sends a full descriptor. Without a device no backend texture is made, which is why
// later methods test the pointer before using it.
Texture2D::Texture2D() {
    backend::TextureDescriptor descriptor;
    descriptor.textureType = backend::TextureType::TEXTURE_2D;
    descriptor.textureFormat = PixelFormat::NONE;
    descriptor.textureUsage = backend::TextureUsage::READ;
    descriptor.samplerDescriptor.magFilter = SamplerFilter::LINEAR;
    descriptor.samplerDescriptor.minFilter = SamplerFilter::LINEAR;
    descriptor.samplerDescriptor.sAddressMode = SamplerAddressMode::CLAMP_TO_EDGE;
    descriptor.samplerDescriptor.tAddressMode = SamplerAddressMode::CLAMP_TO_EDGE;
    if (backend::Device* device = backend::Device::getInstance()) {
        backendTexture_ = static_cast<backend::Texture2DBackend*>(device->newTexture(descriptor));
    }
}

Texture2D::~Texture2D() {
    // Balances the retain in setAlphaTexture. The nine-patch data is not reference counted and
    // belongs to this object alone, hence the plain delete.
    safeRelease(alphaTexture_);
    alphaTexture_ = nullptr;
    delete ninePatchInfo_;
    safeRelease(backendTexture_);
}

// ---- Initialisation ----

bool Texture2D::initWithImage(Image* image) {
    return initWithImage(image, defaultAlphaPixelFormat);
}

// Settles two formats before delegating: imageFormat says how the source bytes are laid out,
// renderFormat what they should become on the device. Both are passed on, because the conversion
// needs the pair.
bool Texture2D::initWithImage(Image* image, PixelFormat format) {
    if (image == nullptr) {
        log("Texture2D: cannot make a texture of a null image");
        return false;
    }
    // Stored before the size check, so the path is kept even when the image is then refused as too
    // large.
    filePath_ = image->getFilePath();

    const int imageWidth = image->getWidth();
    const int imageHeight = image->getHeight();
    // 0: the device's limit is not known yet.
    const int maxTextureSize = Configuration::getInstance()->getMaxTextureSize();
    // One side over the limit is enough to refuse: with a limit of 4096, an image of 4097 x 16
    // fails.
    if (maxTextureSize > 0 && (imageWidth > maxTextureSize || imageHeight > maxTextureSize)) {
        log("Texture2D: the image is %d x %d, more than the largest texture (%d x %d)", imageWidth,
            imageHeight, maxTextureSize, maxTextureSize);
        return false;
    }

    const PixelFormat imageFormat = image->getPixelFormat();
    PixelFormat renderFormat =
        (format == PixelFormat::AUTO || format == PixelFormat::NONE) ? imageFormat : format;
    // These formats override whatever the caller asked for: an A8 image requested as RGBA4444
    // stays A8, and the PVRTC ones hold compressed blocks, not pixels that could be converted one
    // by one.
    switch (imageFormat) {
        case PixelFormat::A8:
        case PixelFormat::PVRTC4:
        case PixelFormat::PVRTC4A:
        case PixelFormat::PVRTC2:
        case PixelFormat::PVRTC2A:
            renderFormat = imageFormat;
            break;
        default:
            break;
    }
    // Comes after the choice above so that it covers a requested format and an image's own one
    // alike: an RGB565 image loaded with AUTO ends up as MTL_B5G6R5.
    renderFormat = deviceFormatFor(renderFormat);

    if (image->getNumberOfMipmaps() > 1) {
        initWithMipmaps(image->getMipmaps(), image->getNumberOfMipmaps(), imageFormat, renderFormat,
                        imageWidth, imageHeight, image->hasPremultipliedAlpha());
    } else {
        // Compressed data goes up as it is, so any requested format is dropped.
        if (image->isCompressed()) renderFormat = imageFormat;
        // A plain image is treated as a chain of one level. The level only points at the image's
        // bytes, so the image must outlive the call below.
        MipmapInfo level;
        level.address = image->getData();
        level.len = static_cast<int32_t>(image->getDataLen());
        initWithMipmaps(&level, 1, imageFormat, renderFormat, imageWidth, imageHeight,
                        image->hasPremultipliedAlpha());
    }
    return true;
}

// Wraps the bytes as a single level. The content size argument is ignored; the size comes from
// pixelsWide and pixelsHigh. The const_cast is there because MipmapInfo holds a non-const pointer,
// and the bytes remain the caller's to free.
bool Texture2D::initWithData(const void* data, int32_t dataLen, PixelFormat pixelFormat,
                             PixelFormat renderFormat, int pixelsWide, int pixelsHigh,
                             const Size& /*contentSize*/, bool preMultipliedAlpha) {
    MipmapInfo level;
    level.address = static_cast<unsigned char*>(const_cast<void*>(data));
    level.len = dataLen;
    return initWithMipmaps(&level, 1, pixelFormat, renderFormat, pixelsWide, pixelsHigh,
                           preMultipliedAlpha);
}

// Every check runs before anything is changed, so a refused call leaves the texture as it was. The
// levels are then converted and uploaded from largest to smallest, and the fields are written
// last. With no backend texture the upload is skipped, but size and format are still recorded and
// the result is true.
bool Texture2D::initWithMipmaps(const MipmapInfo* mipmaps, int mipmapsNum, PixelFormat pixelFormat,
                                PixelFormat renderFormat, int pixelsWide, int pixelsHigh,
                                bool preMultipliedAlpha) {
    if (mipmaps == nullptr || mipmapsNum < 1) {
        log("Texture2D: no mipmap levels to upload");
        return false;
    }
    if (pixelsWide <= 0 || pixelsHigh <= 0) {
        log("Texture2D: a %d x %d texture holds nothing", pixelsWide, pixelsHigh);
        return false;
    }
    const backend::PixelFormatInfo* info = backend::pixelFormatInfo(pixelFormat);
    if (info == nullptr) {
        log("Texture2D: pixel format %d cannot be uploaded", static_cast<int>(pixelFormat));
        return false;
    }
    const bool compressed = info->compressed;
    if (compressed) {
        Configuration* configuration = Configuration::getInstance();
        if (!configuration->supportsPVRTC() && !configuration->supportsETC() &&
            !configuration->supportsS3TC() && !configuration->supportsATITC()) {
            log("Texture2D: the device takes no compressed textures");
            return false;
        }
    }

    // The upload reads width x height pixels of every level: bytes short of
    // that would be read past their end.
    if (!compressed) {
        // Each level halves both sides, never going below 1. An 8 x 8 RGBA8888 texture needs 256,
        // 64, 16 and 4 bytes for its four levels; a 16 x 4 one goes 16 x 4, 8 x 2, 4 x 1, 2 x 1, 1
        // x 1.
        int width = pixelsWide;
        int height = pixelsHigh;
        for (int i = 0; i < mipmapsNum; ++i) {
            // Each factor is widened before multiplying, since a product such as 32768 x 32768 x
            // 32 does not fit an int.
            const size_t needed = size_t(width) * size_t(height) * size_t(info->bitsPerPixel) / 8;
            // A negative length counts as 0; cast directly to size_t it would become huge and pass
            // the test.
            const size_t length = mipmaps[i].len > 0 ? size_t(mipmaps[i].len) : 0;
            if (mipmaps[i].address == nullptr || length < needed) {
                log("Texture2D: level %d of a %d x %d texture has %zu bytes, %zu needed", i,
                    pixelsWide, pixelsHigh, length, needed);
                return false;
            }
            width = std::max(width >> 1, 1);
            height = std::max(height >> 1, 1);
        }
    }

    backend::TextureDescriptor descriptor;
    descriptor.textureType = backend::TextureType::TEXTURE_2D;
    descriptor.textureUsage = backend::TextureUsage::READ;
    descriptor.width = static_cast<uint32_t>(pixelsWide);
    descriptor.height = static_cast<uint32_t>(pixelsHigh);
    descriptor.depth = 0;
    auto& sampler = descriptor.samplerDescriptor;
    // Follows the remembered flag, so a choice made by setAliasTexParameters before this upload is
    // honoured.
    sampler.magFilter = antialiasEnabled_ ? SamplerFilter::LINEAR : SamplerFilter::NEAREST;
    // A mipmap filter is used only when there are several levels to pick from. Both variants take
    // the nearest level instead of blending two.
    if (mipmapsNum == 1) {
        sampler.minFilter = sampler.magFilter;
    } else {
        sampler.minFilter = antialiasEnabled_ ? SamplerFilter::LINEAR_MIPMAP_NEAREST
                                              : SamplerFilter::NEAREST_MIPMAP_NEAREST;
    }
    sampler.sAddressMode = SamplerAddressMode::CLAMP_TO_EDGE;
    sampler.tAddressMode = SamplerAddressMode::CLAMP_TO_EDGE;

    // The format of the bytes really uploaded: it starts as the source format and changes only
    // once a conversion has succeeded.
    PixelFormat currentFormat = pixelFormat;
    int width = pixelsWide;
    int height = pixelsHigh;
    for (int i = 0; i < mipmapsNum; ++i) {
        unsigned char* data = mipmaps[i].address;
        size_t dataLen = mipmaps[i].len > 0 ? static_cast<size_t>(mipmaps[i].len) : 0;
        unsigned char* outData = data;
        size_t outDataLen = dataLen;

        if (pixelFormat != renderFormat && !compressed && data != nullptr) {
            const PixelFormat converted = PixelFormatConverter::convertDataToFormat(
                data, dataLen, pixelFormat, renderFormat, &outData, &outDataLen);
            // The converter reports the format it produced. Anything but the requested one means
            // the original bytes go up in their original format, after freeing a buffer the
            // converter may have allocated.
            if (converted == renderFormat) {
                currentFormat = renderFormat;
            } else {
                if (outData != data) std::free(outData);
                outData = data;
                outDataLen = dataLen;
            }
        }

        descriptor.textureFormat = currentFormat;
        // The descriptor keeps the size of level 0 throughout, while width and height shrink with
        // each level; the size is therefore compared only for the first.
        if (backendTexture_) {
            // The size matters as much as the format: a texture initialised
            // again at another size must not keep the old one.
            if (backendTexture_->getTextureFormat() != currentFormat ||
                (i == 0 && (backendTexture_->getWidth() != descriptor.width ||
                            backendTexture_->getHeight() != descriptor.height))) {
                backendTexture_->updateTextureDescriptor(descriptor);
            }
            // A compressed level can still have a null address here, as the length check above
            // skips compressed data. Such a level is not uploaded.
            if (outData != nullptr) {
                if (compressed) {
                    backendTexture_->updateCompressedData(outData, size_t(width), size_t(height),
                                                          outDataLen, size_t(i));
                } else {
                    backendTexture_->updateData(outData, size_t(width), size_t(height), size_t(i));
                }
            }
        }

        // A converted copy lives for one level only. If nothing was converted, outData is still
        // the caller's pointer and must not be freed.
        if (outData != data) std::free(outData);
        width = std::max(width >> 1, 1);
        height = std::max(height >> 1, 1);
    }

    // Kept in pixels; getContentSize applies the content scale when asked.
    contentSizeInPixels_ = Size(static_cast<float>(pixelsWide), static_cast<float>(pixelsHigh));
    pixelsWide_ = pixelsWide;
    pixelsHigh_ = pixelsHigh;
    pixelFormat_ = currentFormat;
    hasPremultipliedAlpha_ = preMultipliedAlpha;
    hasMipmaps_ = mipmapsNum > 1;
    return true;
}

// Has the platform draw the text as RGBA8888 pixels, converts them to the default format and
// uploads them as a single level. Empty text, an unknown vertical alignment or a failed drawing
// returns false before the texture is touched.
bool Texture2D::initWithString(const char* text, const FontDefinition& textDefinition) {
    if (text == nullptr || text[0] == '\0') return false;

    // The text renderer's alignment code: vertical in the high digit (top 1,
    // bottom 2, centre 3), horizontal in the low one (left 1, right 2,
    // centre 3).
    int vertical = 0;
    switch (textDefinition.vertAlignment) {
        case TextVAlignment::TOP:
            vertical = 0x10;
            break;
        case TextVAlignment::CENTER:
            vertical = 0x30;
            break;
        case TextVAlignment::BOTTOM:
            vertical = 0x20;
            break;
        default:
            log("Texture2D: vertical alignment %d is not top, centre or bottom",
                static_cast<int>(textDefinition.vertAlignment));
            return false;
    }
    // Right is the starting value, so any alignment other than LEFT or CENTER gives right. Top
    // right becomes 0x12, centred both ways 0x33.
    int horizontal = 2;
    if (textDefinition.alignment == TextHAlignment::LEFT) {
        horizontal = 1;
    } else if (textDefinition.alignment == TextHAlignment::CENTER) {
        horizontal = 3;
    }
    const int align = vertical | horizontal;

    Director* director = Director::getInstance();
    const float scale = director ? director->getContentScaleFactor() : 1.0f;
    // Works on a copy, because the caller's definition must keep its unscaled sizes.
    FontDefinition definition = textDefinition;
    // The font size is cut to a whole number: 15 at a scale of 1.5 is 22.5 and becomes 22. The box
    // and stroke sizes keep their fractions.
    definition.fontSize = static_cast<int32_t>(static_cast<float>(definition.fontSize) * scale);
    definition.dimensions.width *= scale;
    definition.dimensions.height *= scale;
    definition.stroke.strokeSize *= scale;
    // Switched off whatever the caller's definition says, so this path draws no shadow.
    definition.shadow.shadowEnabled = false;

    int width = 0;
    int height = 0;
    bool premultiplied = false;
    Data data =
        Device::getTextureDataForText(text, definition, align, width, height, premultiplied);
    if (data.isNull() || width <= 0 || height <= 0) return false;
    // Four bytes for each RGBA8888 pixel. Only this many are converted, even if the buffer is
    // longer.
    const size_t length = size_t(width) * size_t(height) * 4;
    if (size_t(data.getSize()) < length) {
        log("Texture2D: the text renderer gave %lld bytes for %d x %d pixels",
            static_cast<long long>(data.getSize()), width, height);
        return false;
    }

    unsigned char* converted = nullptr;
    size_t convertedLength = 0;
    // Into the device's own form of the default format: the device has no
    // texture for RGBA4444, RGB5A1 or RGB565 pixels as such, and text in
    // them would not show.
    const PixelFormat format = PixelFormatConverter::convertDataToFormat(
        data.getBytes(), length, PixelFormat::RGBA8888, deviceFormatFor(defaultAlphaPixelFormat),
        &converted, &convertedLength);
    // The same format is given as source and target, so initWithMipmaps does not convert the
    // pixels a second time.
    const bool result =
        initWithData(converted, static_cast<int32_t>(convertedLength), format, format, width,
                     height, Size(static_cast<float>(width), static_cast<float>(height)), false);
    // The converter may hand back the input pointer itself, which belongs to data; only a separate
    // buffer is freed here.
    if (converted != data.getBytes()) std::free(converted);

    // Must follow initWithData, which stores the false passed to it in this same field.
    hasPremultipliedAlpha_ = premultiplied;
    return result;
}

// Shares the given texture by taking a reference, and reads the size from it. The type is checked
// first because the static_cast below is valid only for a 2D texture.
bool Texture2D::initWithBackendTexture(backend::TextureBackend* texture, bool preMultipliedAlpha) {
    if (texture == nullptr || texture->getTextureType() != backend::TextureType::TEXTURE_2D) {
        log("Texture2D: only a 2D backend texture can be wrapped");
        return false;
    }
    auto* texture2D = static_cast<backend::Texture2DBackend*>(texture);
    // Retained before the old one is released: if both are the same texture, releasing first could
    // destroy it.
    texture2D->retain();
    safeRelease(backendTexture_);
    backendTexture_ = texture2D;
    pixelsWide_ = static_cast<int>(texture2D->getWidth());
    pixelsHigh_ = static_cast<int>(texture2D->getHeight());
    contentSizeInPixels_ = Size(static_cast<float>(pixelsWide_), static_cast<float>(pixelsHigh_));
    hasPremultipliedAlpha_ = preMultipliedAlpha;
    return true;
}

// Overwrites a rectangle of level 0 only; smaller mipmap levels keep their old content. Nothing is
// converted, so the bytes must already be in the format the texture was uploaded in, which can
// differ from the one requested.
bool Texture2D::updateWithData(const void* data, int offsetX, int offsetY, int width, int height) {
    if (width <= 0 || height <= 0 || backendTexture_ == nullptr || offsetX < 0 || offsetY < 0) {
        return false;
    }
    backendTexture_->updateSubData(size_t(offsetX), size_t(offsetY), size_t(width), size_t(height),
                                   0, static_cast<const uint8_t*>(data));
    return true;
}

// ---- Sampling ----

void Texture2D::setAliasTexParameters() {
    if (!antialiasEnabled_) return;
    // Recorded even when there is no backend texture, so that a later initWithMipmaps picks its
    // filters from it.
    antialiasEnabled_ = false;
    if (backendTexture_ == nullptr) return;
    backend::SamplerDescriptor sampler;
    sampler.magFilter = SamplerFilter::NEAREST;
    // The minifying filter has to match the texture: a mipmap variant when it has levels, the
    // plain one otherwise.
    sampler.minFilter = backendTexture_->hasMipmaps() ? SamplerFilter::NEAREST_MIPMAP_NEAREST
                                                      : SamplerFilter::NEAREST;
    sampler.sAddressMode = SamplerAddressMode::DONT_CARE;
    sampler.tAddressMode = SamplerAddressMode::DONT_CARE;
    backendTexture_->updateSamplerDescriptor(sampler);
}

// The mirror of setAliasTexParameters, with linear filters. A call that would not change the flag
// returns at once and leaves the sampler alone.
void Texture2D::setAntiAliasTexParameters() {
    if (antialiasEnabled_) return;
    antialiasEnabled_ = true;
    if (backendTexture_ == nullptr) return;
    backend::SamplerDescriptor sampler;
    sampler.magFilter = SamplerFilter::LINEAR;
    sampler.minFilter = backendTexture_->hasMipmaps() ? SamplerFilter::LINEAR_MIPMAP_NEAREST
                                                      : SamplerFilter::LINEAR;
    sampler.sAddressMode = SamplerAddressMode::DONT_CARE;
    sampler.tAddressMode = SamplerAddressMode::DONT_CARE;
    backendTexture_->updateSamplerDescriptor(sampler);
}

// ---- Queries ----

Size Texture2D::getContentSize() const {
    // Converts pixels to points: at a scale of 2, a texture 512 pixels wide reports 256. With no
    // Director the pixel size is returned as it is.
    Director* director = Director::getInstance();
    const float scale = director ? director->getContentScaleFactor() : 1.0f;
    return Size(contentSizeInPixels_.width / scale, contentSizeInPixels_.height / scale);
}

unsigned int Texture2D::getBitsPerPixelForFormat() const {
    return getBitsPerPixelForFormat(pixelFormat_);
}

unsigned int Texture2D::getBitsPerPixelForFormat(PixelFormat format) {
    const backend::PixelFormatInfo* info = backend::pixelFormatInfo(format);
    // 0 stands for a format missing from the table, so callers should not divide by the result
    // unchecked.
    return info ? static_cast<unsigned int>(info->bitsPerPixel) : 0;
}

// Keeps a reference to the new texture, taken before the old one is dropped so that setting the
// same texture twice is harmless. Null is ignored and leaves the current alpha texture in place.
// The premultiplied flag set here is overwritten if the texture is initialised again afterwards.
void Texture2D::setAlphaTexture(Texture2D* alphaTexture) {
    if (alphaTexture == nullptr) return;
    alphaTexture->retain();
    safeRelease(alphaTexture_);
    alphaTexture_ = alphaTexture;
    hasPremultipliedAlpha_ = true;
}

bool Texture2D::hasAlphaTexture() const {
    // An alpha texture without a backend texture, as when it was made with no device, counts as
    // none.
    return alphaTexture_ != nullptr && alphaTexture_->getBackendTexture() != nullptr;
}

// ---- Nine-patch insets ----

void Texture2D::addSpriteFrameCapInset(SpriteFrame* spriteFrame, const Rect& capInsets) {
    if (ninePatchInfo_ == nullptr) {
        ninePatchInfo_ = new NinePatchInfo();
        ninePatchInfo_->capInsetMap.max_load_factor(1.0f);
    }
    if (spriteFrame == nullptr) {
        ninePatchInfo_->capInsetSize = capInsets;
    } else {
        ninePatchInfo_->capInsetMap[spriteFrame] = capInsets;
    }
}

// Looks for the frame's own insets, then the texture-wide ones. If none were ever added, the
// result is a default Rect.
Rect Texture2D::getSpriteFrameCapInset(SpriteFrame* spriteFrame) const {
    if (ninePatchInfo_ == nullptr) return Rect();
    if (spriteFrame != nullptr) {
        const auto found = ninePatchInfo_->capInsetMap.find(spriteFrame);
        if (found != ninePatchInfo_->capInsetMap.end()) return found->second;
    }
    return ninePatchInfo_->capInsetSize;
}

// ---- Pixel formats ----

void Texture2D::setDefaultAlphaPixelFormat(PixelFormat format) {
    defaultAlphaPixelFormat = format;
}

Texture2D::PixelFormat Texture2D::getDefaultAlphaPixelFormat() {
    return defaultAlphaPixelFormat;
}

const Texture2D::PixelFormatInfoMap& Texture2D::getPixelFormatInfoMap() {
    return backend::getPixelFormatInfoMap();
}

}  // namespace engine
