#pragma once

namespace uik {

// CoreGraphics' geometry, in doubles as on 64-bit platforms. Views measure in
// points; a screen's scale turns points into pixels.
struct CGPoint {
    double x = 0, y = 0;
};

struct CGSize {
    double width = 0, height = 0;
};

struct CGRect {
    CGPoint origin;
    CGSize size;

    bool contains(CGPoint p) const {
        return p.x >= origin.x && p.y >= origin.y && p.x < origin.x + size.width &&
               p.y < origin.y + size.height;
    }
};

inline CGRect CGRectMake(double x, double y, double width, double height) {
    return CGRect{{x, y}, {width, height}};
}

struct UIEdgeInsets {
    double top = 0, left = 0, bottom = 0, right = 0;
};

}  // namespace uik
