#pragma once

#include <string>

#include "engine/base/Geometry.h"

namespace engine {

class Image;

// Reads the cap insets of a nine-patch image: its outermost row and column are
// marks, opaque over the middle band that may stretch. The answer is in points.
class NinePatchImageParser {
public:
    NinePatchImageParser() = default;
    // `image` (not owned) holds RGBA8888 pixels; `frame` is the region to read,
    // in pixels; `rotated` says the region is stored turned in its sheet, its
    // rows running down the sheet.
    NinePatchImageParser(Image* image, const Rect& frame, bool rotated);
    virtual ~NinePatchImageParser();

    void setSpriteFrameInfo(Image* image, const Rect& frame, bool rotated);

    // The cap-inset rectangle the marks describe, divided by the content scale
    // factor. A direction without an opaque run gives zeros.
    Rect parseCapInset() const;

    // True for names longer than ".9.png" that end in it (case-sensitive).
    static bool isNinePatchImage(const std::string& filepath);

private:
    struct Run {
        int start;
        int end;
    };

    // Alpha of the pixel at (x, y); pixels outside the image read as
    // transparent.
    int alphaAt(int x, int y) const;
    // Scans n + 1 pixels from (x, y) one step of (dx, dy) at a time for the
    // first opaque run: its first index and the index of the first transparent
    // pixel after it (0 when the line ends inside the run or has none).
    Run scan(int x, int y, int dx, int dy, int n) const;

    Image* _image = nullptr;
    Rect _imageFrame;
    bool _isRotated = false;
};

}  // namespace engine
