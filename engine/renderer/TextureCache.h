#pragma once

#include "engine/base/Ref.h"

namespace engine {

// The cache of textures made from image files, shared through the Director.
// Nothing is cached yet: textures and image loading arrive with the renderer.
class TextureCache : public Ref {
public:
    TextureCache();
    ~TextureCache() override;

    // Stops the loader thread and waits for it to end; returns at once when
    // no loader was ever started.
    void waitForQuit();
};

}  // namespace engine
