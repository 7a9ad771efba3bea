#include "engine/base/AffineTransform.h"

#include <algorithm>

namespace engine {

namespace {

Vec2 apply(const AffineTransform& t, float x, float y) {
    return {t.a * x + t.c * y + t.tx, t.b * x + t.d * y + t.ty};
}

}  // namespace

Rect AffineTransformApplyToRect(const Rect& rect, const AffineTransform& t) {
    const float left = rect.getMinX();
    const float bottom = rect.getMinY();
    const float right = rect.getMaxX();
    const float top = rect.getMaxY();

    const Vec2 corners[4] = {apply(t, left, bottom), apply(t, right, bottom), apply(t, left, top),
                             apply(t, right, top)};
    float minX = corners[0].x, maxX = corners[0].x;
    float minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

AffineTransform AffineTransformConcat(const AffineTransform& t1, const AffineTransform& t2) {
    return {t1.a * t2.a + t1.b * t2.c,           t1.a * t2.b + t1.b * t2.d,
            t1.c * t2.a + t1.d * t2.c,           t1.c * t2.b + t1.d * t2.d,
            t1.tx * t2.a + t1.ty * t2.c + t2.tx, t1.tx * t2.b + t1.ty * t2.d + t2.ty};
}

AffineTransform AffineTransformInvert(const AffineTransform& t) {
    const float e = 1.0f / (t.a * t.d - t.b * t.c);
    return {e * t.d,
            -e * t.b,
            -e * t.c,
            e * t.a,
            e * (t.c * t.ty - t.d * t.tx),
            e * (t.b * t.tx - t.a * t.ty)};
}

void AffineTransformFromMat4(const float* m, AffineTransform* t) {
    t->a = m[0];
    t->b = m[1];
    t->c = m[4];
    t->d = m[5];
    t->tx = m[12];
    t->ty = m[13];
}

}  // namespace engine
