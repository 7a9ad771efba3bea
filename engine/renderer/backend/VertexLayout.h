#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>

#include "engine/renderer/backend/Types.h"

namespace engine::backend {

// How the pipeline reads vertices from the vertex buffer: named attributes at
// byte offsets, each fed to the vertex function's input at its index, and
// the bytes per vertex.
class VertexLayout {
public:
    struct Attribute {
        std::string name;
        VertexFormat format = VertexFormat::FLOAT4;
        size_t offset = 0;
        // The input location in the vertex function.
        size_t index = 0;
        // Integer formats are read as 0..1 values.
        bool needToBeNormallized = false;
    };

    // Creates or replaces the attribute stored under `name`; an index of -1
    // (every bit set: the program lacks the attribute) does nothing.
    void setAttribute(const std::string& name, size_t index, VertexFormat format, size_t offset,
                      bool needToBeNormallized);
    // Sets the bytes per vertex only.
    void setLayout(size_t stride);

    const std::unordered_map<std::string, Attribute>& getAttributes() const { return attributes_; }
    size_t getStride() const { return stride_; }
    VertexStepMode getVertexStepMode() const { return stepMode_; }
    bool isValid() const { return stride_ != 0; }

private:
    std::unordered_map<std::string, Attribute> attributes_;
    size_t stride_ = 0;
    VertexStepMode stepMode_ = VertexStepMode::VERTEX;
};

}  // namespace engine::backend
