#pragma once

#include <cstdint>

#include "engine/base/Color.h"

namespace engine {

namespace backend {
// Depth and stencil comparisons.
enum class CompareFunction : uint32_t {
    NEVER = 0,
    LESS = 1,
    LESS_EQUAL = 2,
    GREATER = 3,
    GREATER_EQUAL = 4,
    EQUAL = 5,
    NOT_EQUAL = 6,
    ALWAYS = 7,
};
}  // namespace backend

// Bits of the clear flags.
enum class ClearFlag : uint32_t {
    NONE = 0,
    COLOR = 1,
    DEPTH = 2,
    STENCIL = 4,
    ALL = COLOR | DEPTH | STENCIL,
};

// Collects what the visited scene asks to draw and turns it into GPU work
// once per frame. The Director owns the one renderer and drives its frame:
// beginFrame, clear, the visit of the running scene, render, endFrame.
//
// Until render commands and a GPU backend exist, nothing is queued and a
// frame draws nothing; the frame bracket, the state the Director and the
// cameras set, and the draw statistics are kept as they will be.
class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Prepares for drawing once the Director has a view.
    void init();

    void beginFrame();
    void endFrame();

    // Queues a clear of the buffers named by `flags` (ClearFlag bits) at
    // `globalOrder`.
    void clear(uint32_t flags, const Color4F& color, float depth, uint32_t stencil,
               float globalOrder);
    // Draws everything queued so far and empties the queues.
    void render();

    void setViewPort(int x, int y, unsigned int width, unsigned int height);
    int getViewPortX() const { return viewport_.x; }
    int getViewPortY() const { return viewport_.y; }
    unsigned int getViewPortWidth() const { return viewport_.width; }
    unsigned int getViewPortHeight() const { return viewport_.height; }

    void setDepthTest(bool enabled) { depthTestEnabled_ = enabled; }
    bool getDepthTest() const { return depthTestEnabled_; }
    void setDepthCompareFunction(backend::CompareFunction function) { depthCompare_ = function; }
    backend::CompareFunction getDepthCompareFunction() const { return depthCompare_; }

    // The draw statistics of the frame; the Director sets them to 0 before
    // it visits the running scene.
    void clearDrawStats() {
        drawnBatches_ = 0;
        drawnVertices_ = 0;
    }
    uint32_t getDrawnBatches() const { return drawnBatches_; }
    uint32_t getDrawnVertices() const { return drawnVertices_; }

private:
    struct Viewport {
        int x = 0;
        int y = 0;
        unsigned int width = 0;
        unsigned int height = 0;
    };

    Viewport viewport_;
    bool depthTestEnabled_ = false;
    backend::CompareFunction depthCompare_ = backend::CompareFunction::LESS;
    uint32_t drawnBatches_ = 0;
    uint32_t drawnVertices_ = 0;
};

}  // namespace engine
