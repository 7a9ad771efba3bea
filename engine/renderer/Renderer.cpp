#include "engine/renderer/Renderer.h"

namespace engine {

Renderer::Renderer() = default;

Renderer::~Renderer() = default;

void Renderer::init() {}

void Renderer::beginFrame() {}

void Renderer::endFrame() {}

void Renderer::clear(uint32_t, const Color4F&, float, uint32_t, float) {}

void Renderer::render() {}

void Renderer::setViewPort(int x, int y, unsigned int width, unsigned int height) {
    viewport_ = Viewport{x, y, width, height};
}

}  // namespace engine
