#include "engine/platform/NinePatchImageParser.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/Image.h"

namespace engine {

namespace {

// Insets are measured in pixels and given in the points of the Director's
// content scale factor (1 once the Director is gone).
float contentScaleFactor() {
    const Director* director = Director::getInstance();
    return director != nullptr ? director->getContentScaleFactor() : 1.0f;
}

const std::string kNinePatchSuffix = ".9.png";

// Truncates toward zero, within a range where sums of two positions cannot
// overflow (no image comes near it).
int truncate(float v) {
    constexpr float kLimit = 1e9f;
    return static_cast<int>(std::clamp(v, -kLimit, kLimit));
}

}  // namespace

NinePatchImageParser::NinePatchImageParser(Image* image, const Rect& frame, bool rotated)
    : _image(image), _imageFrame(frame), _isRotated(rotated) {}

NinePatchImageParser::~NinePatchImageParser() = default;

void NinePatchImageParser::setSpriteFrameInfo(Image* image, const Rect& frame, bool rotated) {
    _image = image;
    _imageFrame = frame;
    _isRotated = rotated;
}

bool NinePatchImageParser::isNinePatchImage(const std::string& filepath) {
    return filepath.size() > kNinePatchSuffix.size() &&
           filepath.compare(filepath.size() - kNinePatchSuffix.size(), kNinePatchSuffix.size(),
                            kNinePatchSuffix) == 0;
}

int NinePatchImageParser::alphaAt(int x, int y) const {
    if (_image == nullptr || _image->getData() == nullptr ||
        _image->getPixelFormat() != backend::PixelFormat::RGBA8888) {
        return 0;
    }
    const int width = _image->getWidth();
    const int height = _image->getHeight();
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return 0;
    }
    const int64_t offset = (int64_t{y} * width + x) * 4 + 3;
    return offset < _image->getDataLen() ? _image->getData()[offset] : 0;
}

NinePatchImageParser::Run NinePatchImageParser::scan(int x, int y, int dx, int dy, int n) const {
    const int width = _image != nullptr ? _image->getWidth() : 0;
    const int height = _image != nullptr ? _image->getHeight() : 0;
    // Pixels outside the image read as transparent, so a line that never
    // enters it finds nothing, and the part of a line before the image
    // changes nothing.
    if ((dx == 0 && (x < 0 || x >= width)) || (dy == 0 && (y < 0 || y >= height))) {
        return {0, 0};
    }
    const int64_t first =
        dx != 0 ? std::max<int64_t>(0, -int64_t{x}) : std::max<int64_t>(0, -int64_t{y});
    int previous = alphaAt(x, y);
    int start = 0;
    for (int64_t i = first; i <= n; ++i) {
        const int64_t px = x + i * dx;
        const int64_t py = y + i * dy;
        if (px >= width || py >= height) {
            // Past the image: a run in progress ends here, else none follows.
            return previous != 0 ? Run{start, static_cast<int>(i)} : Run{start, 0};
        }
        const int current = alphaAt(static_cast<int>(px), static_cast<int>(py));
        if (current != previous) {
            if (current == 0) {
                return {start, static_cast<int>(i)};
            }
            start = static_cast<int>(i);
        }
        previous = current;
    }
    return {start, 0};
}

Rect NinePatchImageParser::parseCapInset() const {
    // A frame read from a file may hold NaN or infinity, which no pixel
    // position can be made from.
    if (!std::isfinite(_imageFrame.origin.x) || !std::isfinite(_imageFrame.origin.y) ||
        !std::isfinite(_imageFrame.size.width) || !std::isfinite(_imageFrame.size.height)) {
        log("NinePatchImageParser: the frame {{%g,%g},{%g,%g}} is not a finite rectangle",
            _imageFrame.origin.x, _imageFrame.origin.y, _imageFrame.size.width,
            _imageFrame.size.height);
        return Rect();
    }
    // Every position is a whole pixel: the frame's floats are truncated.
    const int x = truncate(_imageFrame.origin.x);
    const int y = truncate(_imageFrame.origin.y);
    const int width = truncate(_imageFrame.size.width);
    const int height = truncate(_imageFrame.size.height);

    // A rotated region lies turned in its sheet: its marks are still along
    // the region's top row, and down its rightmost column.
    const int across = _isRotated ? height : width;
    const int down = _isRotated ? width : height;
    const Run horizontal = x <= x + across ? scan(x, y, 1, 0, across) : Run{0, 0};
    const int column = _isRotated ? x + across - 1 : x;
    const Run vertical = y <= y + down ? scan(column, y, 0, 1, down) : Run{0, 0};

    Rect caps;
    if (!_isRotated) {
        caps.setRect(static_cast<float>(horizontal.start), static_cast<float>(vertical.start),
                     static_cast<float>(horizontal.end - horizontal.start),
                     static_cast<float>(vertical.end - vertical.start));
    } else {
        caps.setRect(static_cast<float>(vertical.end),
                     _imageFrame.size.height - static_cast<float>(horizontal.end),
                     static_cast<float>(vertical.end - vertical.start),
                     static_cast<float>(horizontal.end - horizontal.start));
    }
    const float scale = contentScaleFactor();
    caps.setRect(caps.origin.x / scale, caps.origin.y / scale, caps.size.width / scale,
                 caps.size.height / scale);
    return caps;
}

}  // namespace engine
