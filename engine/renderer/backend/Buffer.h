#pragma once

#include <cstddef>

#include "engine/base/Ref.h"
#include "engine/renderer/backend/Types.h"

namespace engine::backend {

// Vertex or index data on the GPU. Writes are bounded by the buffer's size:
// a write that would pass its end is refused with a log line.
class Buffer : public Ref {
public:
    // Copies `size` bytes to the start of the buffer.
    virtual void updateData(const void* data, size_t size) = 0;
    // Copies `size` bytes to byte `offset` of the buffer.
    virtual void updateSubData(const void* data, size_t offset, size_t size) = 0;
    // The memory of bytes offset..offset+size, to be written in place of a
    // copy through updateSubData (and with the same effect on draws); null
    // when the range passes the end or the buffer keeps no such memory, and
    // the caller then copies.
    virtual void* mapRange(size_t offset, size_t size) {
        (void)offset;
        (void)size;
        return nullptr;
    }

    BufferUsage getUsage() const { return usage_; }
    BufferType getType() const { return type_; }
    size_t getSize() const { return size_; }

protected:
    Buffer(size_t size, BufferType type, BufferUsage usage)
        : usage_(usage), type_(type), size_(size) {}

    BufferUsage usage_;
    BufferType type_;
    size_t size_;
};

}  // namespace engine::backend
