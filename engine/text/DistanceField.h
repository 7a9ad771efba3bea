#pragma once

#include <cstdint>

namespace engine {

// Signed distance fields for glyphs: each byte tells how far the pixel lies
// from the glyph's edge, 128 on the edge, 16 more per pixel inside and 16 less
// per pixel outside. The field has a margin of this many pixels on every side
// of the coverage bitmap, so it is (width + 6) x (height + 6).
constexpr int kDistanceFieldSpread = 3;

// Turns a coverage bitmap (width x height bytes, 0 empty to 255 full, rows
// from the top) into a distance field of (width + 6) x (height + 6) bytes
// allocated with malloc, which the caller frees. Null for a negative size.
unsigned char* makeDistanceField(const unsigned char* bitmap, int width, int height);

// Fills gradientX/gradientY at every edge pixel (coverage strictly between 0
// and 1) away from the image border with the unit gradient of the coverage;
// other entries keep their values.
void computeEdgeGradient(const double* image, int width, int height, double* gradientX,
                         double* gradientY);

// Anti-aliased Euclidean distance transform: fills `distance` with each
// pixel's distance to the nearest edge (0 inside fully covered pixels) and
// nearestX/nearestY with the vector from that edge pixel to the pixel.
void distanceTransformAA(const double* image, const double* gradientX, const double* gradientY,
                         int width, int height, int16_t* nearestX, int16_t* nearestY,
                         double* distance);

}  // namespace engine
