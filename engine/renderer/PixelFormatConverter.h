#pragma once

#include <cstddef>

#include "engine/renderer/backend/PixelFormat.h"

// Rewrites uncompressed pixels from one pixel format into another before a
// texture uploads them.
//
// Every function answers the format the result is in. When a conversion takes
// place, *outData is a new buffer of exactly *outDataLen bytes from malloc that
// the caller frees; otherwise *outData is `data` itself, *outDataLen is
// `dataLen`, and the answer is the source format (or the format the same bytes
// are reinterpreted as, for the few pairs that share a layout). A pair without
// a conversion is not an error: the source comes back unchanged.
namespace engine::PixelFormatConverter {

backend::PixelFormat convertDataToFormat(unsigned char* data, size_t dataLen,
                                         backend::PixelFormat originFormat,
                                         backend::PixelFormat format, unsigned char** outData,
                                         size_t* outDataLen);

backend::PixelFormat convertI8ToFormat(unsigned char* data, size_t dataLen,
                                       backend::PixelFormat format, unsigned char** outData,
                                       size_t* outDataLen);
backend::PixelFormat convertAI88ToFormat(unsigned char* data, size_t dataLen,
                                         backend::PixelFormat format, unsigned char** outData,
                                         size_t* outDataLen);
backend::PixelFormat convertRGB888ToFormat(unsigned char* data, size_t dataLen,
                                           backend::PixelFormat format, unsigned char** outData,
                                           size_t* outDataLen);
backend::PixelFormat convertRGBA8888ToFormat(unsigned char* data, size_t dataLen,
                                             backend::PixelFormat format, unsigned char** outData,
                                             size_t* outDataLen);

}  // namespace engine::PixelFormatConverter
