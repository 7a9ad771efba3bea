/*
 * Converts glyph coverage into a signed distance field stored in bytes. makeDistanceField copies
 * the bitmap into a larger image with an empty margin and runs the gradient and the distance
 * transform twice, first on the coverage for distances outside the glyph, then on the inverted
 * coverage for distances inside. The gradient has to come first each time, because
 * distanceTransformAA reads it to place the edge within partly covered pixels. The transform then
 * spreads those edges to the other pixels by repeated sweeps until none improves.
 */
#include "engine/text/DistanceField.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace engine {

namespace {

// The square root of 2: direct neighbours count this much more than diagonal ones in the gradient.
constexpr double kGradientWeight = 1.4142136;
// Marks a pixel that has not found an edge yet.
constexpr double kFarDistance = 1000000.0;
// A candidate must be shorter by more than this. Without the margin, rounding differences could
// keep the sweeps running.
constexpr double kImprovement = 0.001;
constexpr double kScale = 16.0;
constexpr double kCentre = 128.0;

// Distance from a pixel's centre to the edge crossing it, for coverage `a`
// and an edge whose normal is (gx, gy).
double edgeDistance(double gx, double gy, double a) {
    // An edge along an axis, or no known direction: coverage 0.75 gives -0.25, negative because
    // the centre is already on the covered side.
    if (gx == 0 || gy == 0) return 0.5 - a;
    const double length = std::sqrt(gx * gx + gy * gy);
    if (length > 0) {
        gx /= length;
        gy /= length;
    }
    gx = std::fabs(gx);
    gy = std::fabs(gy);
    // By symmetry, all directions reduce to gx >= gy > 0, which leaves three cases and makes the
    // division by gx valid.
    if (gx < gy) std::swap(gx, gy);
    // The area of the corner triangle at which the edge starts to cross two opposite sides of the
    // pixel. Below it the edge cuts off one corner, above 1 - a1 the opposite one. For a diagonal
    // edge a1 is 0.5, and a = 0.5 gives distance 0.
    const double a1 = 0.5 * gy / gx;
    if (a < a1) return 0.5 * (gx + gy) - std::sqrt(2.0 * gx * gy * a);
    if (a < 1.0 - a1) return (0.5 - a) * gx;
    return -0.5 * (gx + gy) + std::sqrt(2.0 * gx * gy * (1.0 - a));
}

// Views of the caller's arrays for one transform; nothing here is owned. The nearest vectors run
// from the edge pixel to the pixel they are stored for.
struct Transform {
    const double* image;
    const double* gradientX;
    const double* gradientY;
    int width;
    int16_t* nearestX;
    int16_t* nearestY;
    double* distance;
    bool changed = false;

    // Distance of a pixel reached by the vector (dx, dy) from edge pixel `edge`.
    double throughEdge(int edge, double dx, double dy) const {
        const double a = std::clamp(image[edge], 0.0, 1.0);
        // A neighbour without an edge still points at itself, an empty pixel; this keeps it from
        // being taken for one.
        if (a == 0) return kFarDistance;
        const double d = std::sqrt(dx * dx + dy * dy);
        if (d == 0) return edgeDistance(gradientX[edge], gradientY[edge], a);
        return d + edgeDistance(dx, dy, a);
    }

    // Offers pixel i the nearest edge of its neighbour at offset (ox, oy).
    void test(int i, int ox, int oy) {
        const int c = i + ox + oy * width;
        const int cx = nearestX[c];
        const int cy = nearestY[c];
        // Following the neighbour's vector back: with width 10, pixel 25 and vector (2, 1) lead to
        // 25 - 2 - 10 = 13.
        const int edge = c - cx - cy * width;
        // Extends the vector by the step from the neighbour to i: for the left neighbour, (2, 1)
        // becomes (3, 1).
        const int vx = cx - ox;
        const int vy = cy - oy;
        const double candidate = throughEdge(edge, vx, vy);
        if (candidate < distance[i] - kImprovement) {
            nearestX[i] = static_cast<int16_t>(vx);
            nearestY[i] = static_cast<int16_t>(vy);
            distance[i] = candidate;
            changed = true;
        }
    }

    template <typename... Offsets>
    void visit(int i, Offsets... offsets) {
        // Fully covered pixels, and those whose centre is on or past the edge, are left as they
        // are.
        if (distance[i] <= 0) return;
        (test(i, offsets.first, offsets.second), ...);
    }
};

using Offset = std::pair<int, int>;
constexpr Offset kLeft{-1, 0}, kRight{1, 0}, kUp{0, -1}, kDown{0, 1};
constexpr Offset kUpLeft{-1, -1}, kUpRight{1, -1}, kDownLeft{-1, 1}, kDownRight{1, 1};

}  // namespace

void computeEdgeGradient(const double* image, int w, int h, double* gradientX, double* gradientY) {
    if (w <= 2 || h <= 2) return;
    for (int row = 1; row < h - 1; ++row) {
        for (int column = 1; column < w - 1; ++column) {
            const int k = row * w + column;
            if (!(image[k] > 0.0 && image[k] < 1.0)) continue;
            double gx = -image[k - w - 1] - kGradientWeight * image[k - 1] - image[k + w - 1] +
                        image[k - w + 1] + kGradientWeight * image[k + 1] + image[k + w + 1];
            double gy = -image[k - w - 1] - kGradientWeight * image[k - w] - image[k - w + 1] +
                        image[k + w - 1] + kGradientWeight * image[k + w] + image[k + w + 1];
            const double squared = gx * gx + gy * gy;
            // In a symmetric neighbourhood the gradient is zero and stays so, which avoids a
            // division by zero.
            if (squared > 0.0) {
                const double length = std::sqrt(squared);
                gx /= length;
                gy /= length;
            }
            gradientX[k] = gx;
            gradientY[k] = gy;
        }
    }
}

void distanceTransformAA(const double* image, const double* gradientX, const double* gradientY,
                         int w, int h, int16_t* nearestX, int16_t* nearestY, double* distance) {
    const int count = w * h;
    for (int i = 0; i < count; ++i) {
        nearestX[i] = 0;
        nearestY[i] = 0;
        const double a = image[i];
        if (a <= 0.0) {
            distance[i] = kFarDistance;
        } else if (a < 1.0) {
            // May be negative: coverage 0.8 with an upright edge gives -0.3. makeDistanceField
            // clips that.
            distance[i] = edgeDistance(gradientX[i], gradientY[i], a);
        } else {
            distance[i] = 0.0;
        }
    }
    if (w < 1 || h < 1) return;

    Transform t{image, gradientX, gradientY, w, nearestX, nearestY, distance};
    do {
        t.changed = false;

        // Downward sweep: each row takes edges from the row above and from the left, then a pass
        // back carries them from the right. The end columns are visited separately because they
        // lack a neighbour on one side.
        for (int y = 1; y < h; ++y) {
            int i = y * w;
            if (w > 1) {
                t.visit(i, kUp, kUpRight);
                for (++i; i < y * w + w - 1; ++i) t.visit(i, kLeft, kUpLeft, kUp, kUpRight);
                t.visit(i, kLeft, kUpLeft, kUp);
                for (i = y * w + w - 2; i >= y * w; --i) t.visit(i, kRight);
            } else {
                t.visit(i, kUp);
            }
        }

        // The mirror image, from the bottom up; it also reaches the top row, which the first sweep
        // leaves out.
        for (int y = h - 2; y >= 0; --y) {
            const int rowStart = y * w;
            int i = rowStart + w - 1;
            if (w > 1) {
                t.visit(i, kDown, kDownLeft);
                for (--i; i > rowStart; --i) t.visit(i, kRight, kDownRight, kDown, kDownLeft);
                t.visit(i, kRight, kDownRight, kDown);
                for (i = rowStart + 1; i < rowStart + w; ++i) t.visit(i, kLeft);
            } else {
                t.visit(i, kDown);
            }
        }
    } while (t.changed);
}

unsigned char* makeDistanceField(const unsigned char* bitmap, int width, int height) {
    if (width < 0 || height < 0) return nullptr;
    const int spread = kDistanceFieldSpread;
    const int w = width + 2 * spread;
    const int h = height + 2 * spread;
    const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);

    // The margin stays at zero coverage. It also keeps the glyph's own border pixels off the image
    // border, where no gradient is computed.
    std::vector<double> image(count, 0.0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image[static_cast<size_t>(y + spread) * w + x + spread] =
                bitmap[static_cast<size_t>(y) * width + x] / 255.0;
        }
    }

    std::vector<double> gradientX(count, 0.0), gradientY(count, 0.0);
    std::vector<double> outside(count), inside(count);
    std::vector<int16_t> nearestX(count), nearestY(count);

    computeEdgeGradient(image.data(), w, h, gradientX.data(), gradientY.data());
    distanceTransformAA(image.data(), gradientX.data(), gradientY.data(), w, h, nearestX.data(),
                        nearestY.data(), outside.data());
    for (double& d : outside) d = std::max(d, 0.0);

    // Inverting keeps partly covered pixels partly covered, so the second gradient overwrites
    // every entry of the first and the arrays need no clearing.
    for (double& a : image) a = 1.0 - a;
    computeEdgeGradient(image.data(), w, h, gradientX.data(), gradientY.data());
    distanceTransformAA(image.data(), gradientX.data(), gradientY.data(), w, h, nearestX.data(),
                        nearestY.data(), inside.data());
    for (double& d : inside) d = std::max(d, 0.0);

    auto* field = static_cast<unsigned char*>(std::malloc(count == 0 ? 1 : count));
    if (!field) return nullptr;
    for (size_t i = 0; i < count; ++i) {
        // With clipping, coverage 0.8 at an upright edge has outside 0 and inside 0.3, giving
        // 132.8, stored as 132. From 8 pixels outside the value is 0.
        const double value = std::clamp(kCentre - kScale * (outside[i] - inside[i]), 0.0, 255.0);
        field[i] = static_cast<unsigned char>(value);
    }
    return field;
}

}  // namespace engine
