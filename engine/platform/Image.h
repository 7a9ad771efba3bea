#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Ref.h"
#include "engine/renderer/backend/PixelFormat.h"

namespace engine {

struct TgaImage;

// One level of a mipmapped image: its bytes and their count.
struct MipmapInfo {
    unsigned char* address = nullptr;
    int32_t len = 0;
};

// Turns the bytes of an image file into pixel data a texture can take. Knows
// PNG, PVR (versions 2 and 3), ETC1 in PKM files, S3TC in DDS files, ATC in KTX
// files and TGA, each possibly wrapped in gzip or CZB. Compressed GPU formats
// are kept as they are when the device takes them (ImageDeviceSupport.h) and
// decoded in software otherwise. An image belongs to the thread that made it.
class Image : public Ref {
public:
    // The container kind found in the bytes; the numbers are stored by callers.
    enum class Format : int32_t {
        JPG = 0,
        PNG = 1,
        WEBP = 2,
        PVR = 3,
        ETC = 4,
        S3TC = 5,
        ATITC = 6,
        TGA = 7,
        UNKNOWN = 9,
    };

    static constexpr int MIPMAP_MAX = 16;

    Image();
    ~Image() override;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // Resolves `path` through the file utilities, remembers the full path and
    // decodes the file. False when the file is missing, empty or undecodable.
    bool initWithImageFile(const std::string& path);
    // The same without resolving: `fullPath` is used as given. Touches no
    // main-thread state, so the texture cache's loader thread uses it.
    bool initWithFullPath(const std::string& fullPath);
    bool initWithImageFileThreadSafe(const std::string& fullPath) {
        return initWithFullPath(fullPath);
    }
    // Decodes a whole image file held in memory. Every size the file declares
    // is checked against `dataLen`; a truncated or inconsistent file gives
    // false and leaves the image empty.
    bool initWithImageData(const unsigned char* data, int64_t dataLen);
    // Takes width x height RGBA8888 pixels. False when a side is not positive
    // or `dataLen` is smaller than width x height x 4. `bitsPerComponent` is
    // not consulted.
    bool initWithRawData(const unsigned char* data, int64_t dataLen, int width, int height,
                         int bitsPerComponent, bool preMulti = false);

    unsigned char* getData() const { return _data; }
    int64_t getDataLen() const { return _dataLen; }
    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    // True when the levels were decoded in software into buffers of their own.
    bool isUnpacked() const { return _unpack; }
    Format getFileType() const { return _fileType; }
    backend::PixelFormat getPixelFormat() const { return _renderFormat; }
    const MipmapInfo* getMipmaps() const { return _mipmaps; }
    int getNumberOfMipmaps() const { return _numberOfMipmaps; }
    bool hasPremultipliedAlpha() const { return _hasPremultipliedAlpha; }
    const std::string& getFilePath() const { return _filePath; }

    // Whether the pixel format is block-compressed; false for an image that
    // holds nothing yet and for formats textures cannot take.
    bool isCompressed() const;

    // Whether PVR version 2 files carry premultiplied colours (they cannot say
    // so themselves). Process-wide; set once at start-up.
    static void setPVRImagesHavePremultipliedAlpha(bool haveAlphaPremultiplied);

    // The built-in PNG of the statistics display: 999 x 54 RGBA pixels holding
    // 83 cells of 12 x 32 pixels for the characters from '.' on.
    static const unsigned char* getBuiltinStatsImage();
    static int getBuiltinStatsImageLength();

private:
    bool initWithPngData(const unsigned char* data, int64_t dataLen);
    bool initWithPVRData(const unsigned char* data, int64_t dataLen);
    bool initWithPVRv2Data(const unsigned char* data, int64_t dataLen);
    bool initWithPVRv3Data(const unsigned char* data, int64_t dataLen);
    bool initWithETCData(const unsigned char* data, int64_t dataLen);
    bool initWithS3TCData(const unsigned char* data, int64_t dataLen);
    bool initWithATITCData(const unsigned char* data, int64_t dataLen);
    bool initWithTGAData(TgaImage* tgaData);
    bool decode(const unsigned char* data, int64_t dataLen);

    // Frees the pixels and every level, back to an image that holds nothing
    // (the file path and file type stay).
    void releaseData();

    unsigned char* _data = nullptr;
    int64_t _dataLen = 0;
    int32_t _width = 0;
    int32_t _height = 0;
    bool _unpack = false;
    Format _fileType = Format::UNKNOWN;
    backend::PixelFormat _renderFormat = backend::PixelFormat::NONE;
    MipmapInfo _mipmaps[MIPMAP_MAX];
    int32_t _numberOfMipmaps = 0;
    bool _hasPremultipliedAlpha = false;
    std::string _filePath;
};

}  // namespace engine
