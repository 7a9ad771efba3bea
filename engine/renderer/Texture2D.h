#pragma once

#include "engine/base/Ref.h"

namespace engine {

// Placeholder for the engine's texture, which lands with the textures: the
// texture atlas only holds a reference to the texture its quads sample.
class Texture2D : public Ref {
public:
    Texture2D() = default;
};

}  // namespace engine
