#include "engine/renderer/backend/metal/BufferMTL.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/base/Log.h"
#include "system/metal/Buffer.h"
#include "system/metal/Device.h"

namespace engine::backend {

namespace {

// Every live dynamic buffer, in order of creation. Main thread only.
std::vector<BufferMTL*>& dynamicBuffers() {
    static std::vector<BufferMTL*> buffers;
    return buffers;
}

// Set between a frame's end and the next frame's start. Main thread only.
bool betweenFrames = false;

}  // namespace

BufferMTL::BufferMTL(mtl::Device* device, size_t size, BufferType type, BufferUsage usage)
    : Buffer(size, type, usage) {
    if (device == nullptr) return;
    if (usage == BufferUsage::DYNAMIC) {
        for (auto& copy : dynamicDataBuffers_) {
            copy = device->newBufferWithLength(size, mtl::ResourceOptions::StorageModeShared);
            if (!copy) return;
        }
        dynamic_ = true;
        mtlBuffer_ = dynamicDataBuffers_[0];
        dynamicBuffers().push_back(this);
    } else {
        // Static buffers are rewritten in place whenever their owner changes
        // them, even while a frame that reads them is in flight: a managed
        // buffer sends its bytes when a command buffer runs, so that frame
        // keeps what it was recorded with.
        mtlBuffer_ = device->newBufferWithLength(size, mtl::ResourceOptions::StorageModeManaged);
    }
}

BufferMTL::~BufferMTL() {
    if (dynamic_) {
        auto& buffers = dynamicBuffers();
        const auto found = std::find(buffers.begin(), buffers.end(), this);
        if (found != buffers.end()) buffers.erase(found);
    }
}

void BufferMTL::updateData(const void* data, size_t size) {
    write(data, 0, size);
}

void BufferMTL::updateSubData(const void* data, size_t offset, size_t size) {
    write(data, offset, size);
}

void BufferMTL::write(const void* data, size_t offset, size_t size) {
    if (data == nullptr) return;
    if (char* destination = writableRange(offset, size)) std::memcpy(destination, data, size);
}

void* BufferMTL::mapRange(size_t offset, size_t size) {
    return writableRange(offset, size);
}

char* BufferMTL::writableRange(size_t offset, size_t size) {
    if (!mtlBuffer_) return nullptr;
    if (offset > size_ || size > size_ - offset) {
        log("BufferMTL: a write of %zu bytes at %zu passes the end of the %zu-byte buffer; "
            "not written",
            size, offset, size_);
        return nullptr;
    }
    if (dynamic_ && betweenFrames) {
        if (pendingWrites_.empty()) {
            const char* current = static_cast<const char*>(mtlBuffer_->contents());
            pendingWrites_.assign(current, current + size_);
        }
        return pendingWrites_.data() + offset;
    }
    if (dynamic_ && !bufferAlreadyFilled_) {
        currentFrameIndex_ = (currentFrameIndex_ + 1) % 3;
        mtlBuffer_ = dynamicDataBuffers_[size_t(currentFrameIndex_)];
        bufferAlreadyFilled_ = true;
    }
    // Only what was written goes to the GPU when the buffer is next used.
    mtlBuffer_->didModifyRange(offset, size);
    return static_cast<char*>(mtlBuffer_->contents()) + offset;
}

void BufferMTL::resetUpdatedFlags() {
    betweenFrames = false;
    for (BufferMTL* buffer : dynamicBuffers()) {
        buffer->bufferAlreadyFilled_ = false;
        if (buffer->pendingWrites_.empty()) continue;
        const std::vector<char> pending = std::move(buffer->pendingWrites_);
        buffer->pendingWrites_.clear();
        buffer->write(pending.data(), 0, pending.size());
    }
}

void BufferMTL::frameEnded() { betweenFrames = true; }

}  // namespace engine::backend
