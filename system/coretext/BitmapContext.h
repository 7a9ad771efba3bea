#pragma once

#include <cstddef>
#include <memory>

#include "system/coretext/AttributedString.h"

namespace ct {

// A drawing context over caller-owned memory (CGBitmapContext): 8 bits per
// component, RGB with premultiplied alpha last, bytes R, G, B, A in memory,
// rows from the top of the image down. User space starts as CoreGraphics'
// (origin at the bottom left, y up) and changes with the transform calls.
class BitmapContext {
public:
    // Null when the memory is missing, a side is 0 or the rows are too short.
    static std::unique_ptr<BitmapContext> create(unsigned char* data, size_t width, size_t height,
                                                 size_t bytesPerRow);

    void translateCTM(double tx, double ty);
    void scaleCTM(double sx, double sy);
    // Where a point of user space falls in the image, in pixels from the top
    // left corner.
    CGPoint userToImage(CGPoint point) const;

    size_t width() const { return width_; }
    size_t height() const { return height_; }

    // Draws `color` through an 8-bit coverage mask whose top left pixel lands
    // on image pixel (x, y), source over what is there; clipped to the image.
    void drawCoverage(long x, long y, const unsigned char* coverage, int width, int rows, int pitch,
                      const Color& color);

private:
    BitmapContext(unsigned char* data, size_t width, size_t height, size_t bytesPerRow);

    unsigned char* data_;
    size_t width_, height_, bytesPerRow_;
    // user -> device (y up): (a x + c y + tx, b x + d y + ty)
    double a_ = 1, b_ = 0, c_ = 0, d_ = 1, tx_ = 0, ty_ = 0;
};

}  // namespace ct
