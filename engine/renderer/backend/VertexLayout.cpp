/*
 * Collects attributes and stride independently: however many attributes are stored, isValid stays
 * false until setLayout receives a non-zero stride.
 */
#include "engine/renderer/backend/VertexLayout.h"

namespace engine::backend {

void VertexLayout::setAttribute(const std::string& name, size_t index, VertexFormat format,
                                size_t offset, bool needToBeNormallized) {
    if (index == size_t(-1)) return;
    attributes_[name] = Attribute{name, format, offset, index, needToBeNormallized};
}

void VertexLayout::setLayout(size_t stride) {
    stride_ = stride;
}

}  // namespace engine::backend
