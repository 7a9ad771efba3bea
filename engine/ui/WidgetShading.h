#pragma once

namespace engine {
class Sprite;
}

namespace engine::ui {

// The two looks widgets give their images: textured and tinted as usual, or
// in grey (luminance 0.2126 r + 0.7152 g + 0.0722 b, alpha kept). Textures
// with a separate alpha texture get the variants that read alpha from it.
void useNormalShading(Sprite* sprite);
void useGreyShading(Sprite* sprite);

}  // namespace engine::ui
