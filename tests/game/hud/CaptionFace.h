#pragma once

#include <algorithm>
#include <optional>
#include <vector>

#include "RendererTestSupport.h"
#include "engine/2d/Node.h"
#include "engine/base/Geometry.h"
#include "engine/base/Mat4.h"
#include "engine/text/Label.h"
#include "engine/text/LabelLetter.h"

namespace end_stage_test {

// The pixels of a captioned button's face that show neither the face nor
// the caption, on a canvas that drew `origin`'s child holding the button
// from `origin`'s own origin. Each row of a face is one colour (rim, shine,
// body), so every pixel of a row, away from the rounded ends and a focus
// ring and off the caption's letters, must match the row's first such pixel.
inline int strayPixelsOnFace(const render_test::Canvas& canvas, const render_test::Bytes& pixels,
                             engine::Node* origin, engine::Node* button, engine::Label* caption) {
    const auto onCanvas = [&](engine::Node* node, const engine::Vec2& point) {
        engine::Vec3 at(point.x, point.y, 0);
        node->getNodeToParentTransform(origin).transformPoint(&at);
        return engine::Vec2(at.x, at.y);
    };
    // The letters' quads, a pixel wider each side for the filtering.
    std::vector<engine::Rect> letters;
    for (int32_t i = 0; i < caption->countLetters(); ++i) {
        engine::LabelLetter* letter = caption->getLetterSprite(i);
        if (letter == nullptr || !letter->isVisible()) continue;
        const engine::Size size = letter->getContentSize();
        const engine::Vec2 low = onCanvas(letter, engine::Vec2::ZERO);
        const engine::Vec2 high = onCanvas(letter, engine::Vec2(size.width, size.height));
        letters.emplace_back(low.x - 1, low.y - 1, high.x - low.x + 2, high.y - low.y + 2);
    }
    const engine::Size size = button->getContentSize();
    const engine::Vec2 low = onCanvas(button, engine::Vec2::ZERO);
    const engine::Vec2 high = onCanvas(button, engine::Vec2(size.width, size.height));
    // The rounded ends are half the height across; the focus ring reaches
    // a few pixels further in.
    const float height = high.y - low.y;
    const int rows = int(height * 0.15f), ends = int(height / 2) + 6;
    int stray = 0;
    for (int y = int(low.y) + rows; y < int(high.y) - rows; ++y) {
        const int left = int(low.x) + ends, right = int(high.x) - ends;
        // The row's colour is its first pixel off the letters.
        std::optional<render_test::Pixel> face;
        for (int x = left; x < right; ++x) {
            const engine::Vec2 centre(x + 0.5f, y + 0.5f);
            if (std::any_of(letters.begin(), letters.end(),
                            [&](const engine::Rect& r) { return r.containsPoint(centre); }))
                continue;
            if (!face) face = canvas.at(pixels, x, y);
            stray += render_test::near(canvas.at(pixels, x, y), *face, 12) ? 0 : 1;
        }
    }
    return stray;
}

}  // namespace end_stage_test
