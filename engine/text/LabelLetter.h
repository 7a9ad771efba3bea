#pragma once

#include "engine/2d/Sprite.h"

namespace engine {

// One letter of a label as a sprite that game code may move, colour, scale
// or hide. It never draws as a node: its quad lives in the label's page
// batch, which it rewrites in place, and the label draws that batch.
class LabelLetter : public Sprite {
public:
    // Without a texture (a letter with no picture); autoreleased, or null.
    static LabelLetter* create();
    // Of `rect` (points) of the page texture; autoreleased, or null.
    static LabelLetter* createWithTexture(Texture2D* texture, const Rect& rect,
                                          bool rotated = false);

    // Hides or shows the letter's quad; the node itself stays invisible.
    void setVisible(bool visible) override;
    bool isVisible() const override { return letterVisible_; }
    void draw(Renderer*, const Mat4&, uint32_t) override {}
    void updateTransform() override;
    void updateColor() override;

protected:
    LabelLetter() = default;

private:
    bool letterVisible_ = true;
};

}  // namespace engine
