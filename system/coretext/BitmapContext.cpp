/*
 * Draws glyph coverage masks into a caller's pixel buffer and keeps the transform that maps user
 * space to it. User space starts with y running up, while the buffer's first row is the top one,
 * so userToImage flips y as its last step. Pixels are four bytes, red, green, blue and alpha, with
 * the colours premultiplied by alpha.
 */
#include "system/coretext/BitmapContext.h"

#include <algorithm>
#include <cmath>

namespace ct {

std::unique_ptr<BitmapContext> BitmapContext::create(unsigned char* data, size_t width,
                                                     size_t height, size_t bytesPerRow) {
    // A row may be longer than its pixels need: a width of 10 needs at least 40 bytes, and 48
    // leaves padding. The buffer is used in place, so it must hold height times bytesPerRow bytes
    // and outlive the context.
    if (data == nullptr || width == 0 || height == 0 || bytesPerRow < width * 4) return nullptr;
    return std::unique_ptr<BitmapContext>(new BitmapContext(data, width, height, bytesPerRow));
}

BitmapContext::BitmapContext(unsigned char* data, size_t width, size_t height, size_t bytesPerRow)
    : data_(data), width_(width), height_(height), bytesPerRow_(bytesPerRow) {}

// The offset is given in the current user space, so earlier scaling applies to it: after a scale
// by 2, translating by 10 moves the origin 20 device units.
void BitmapContext::translateCTM(double tx, double ty) {
    tx_ += a_ * tx + c_ * ty;
    ty_ += b_ * tx + d_ * ty;
}

// Leaves the translation alone, so scaling happens about the current origin. From an identity
// matrix and a height of 100, translating by (0, 100) and scaling by (1, -1) sends user y 10 to
// device y 90, which is image row 10.
void BitmapContext::scaleCTM(double sx, double sy) {
    a_ *= sx;
    b_ *= sx;
    c_ *= sy;
    d_ *= sy;
}

CGPoint BitmapContext::userToImage(CGPoint point) const {
    const double deviceX = a_ * point.x + c_ * point.y + tx_;
    const double deviceY = b_ * point.x + d_ * point.y + ty_;
    return CGPoint{deviceX, static_cast<double>(height_) - deviceY};
}

void BitmapContext::drawCoverage(long x, long y, const unsigned char* coverage, int width, int rows,
                                 int pitch, const Color& color) {
    const double alpha = std::clamp(color.alpha, 0.0, 1.0);
    const double source[3] = {std::clamp(color.red, 0.0, 1.0) * alpha,
                              std::clamp(color.green, 0.0, 1.0) * alpha,
                              std::clamp(color.blue, 0.0, 1.0) * alpha};
    for (int row = 0; row < rows; ++row) {
        const long imageY = y + row;
        // Rows and columns outside the image are skipped one by one, so a glyph may hang over any
        // edge, with negative x or y included.
        if (imageY < 0 || imageY >= static_cast<long>(height_)) continue;
        const unsigned char* mask = coverage + static_cast<long>(row) * pitch;
        unsigned char* line = data_ + static_cast<size_t>(imageY) * bytesPerRow_;
        for (int column = 0; column < width; ++column) {
            const long imageX = x + column;
            if (imageX < 0 || imageX >= static_cast<long>(width_) || mask[column] == 0) continue;
            const double cover = mask[column] / 255.0;
            unsigned char* pixel = line + static_cast<size_t>(imageX) * 4;
            const double sourceAlpha = alpha * cover;
            const double keep = 1.0 - sourceAlpha;
            for (int channel = 0; channel < 3; ++channel) {
                // Source-over blending on premultiplied values. Opaque red at mask 51 has cover
                // 0.2, so a red byte of 100 becomes 51 + 100 * 0.8 = 131. The cap keeps the sum
                // within a byte before the cast.
                const double value = source[channel] * cover * 255.0 + pixel[channel] * keep;
                pixel[channel] = static_cast<unsigned char>(std::lround(std::min(value, 255.0)));
            }
            const double value = sourceAlpha * 255.0 + pixel[3] * keep;
            pixel[3] = static_cast<unsigned char>(std::lround(std::min(value, 255.0)));
        }
    }
}

}  // namespace ct
