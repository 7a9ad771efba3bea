#pragma once

#include <array>
#include <cstddef>

#include "engine/renderer/backend/Buffer.h"
#include "system/metal/Object.h"

namespace mtl {
class Buffer;
class Device;
}  // namespace mtl

namespace engine::backend {

// A buffer on Metal. A static buffer is one Metal buffer written in place. A
// dynamic buffer (rewritten every frame) has three copies, one per frame in
// flight: the first write of a frame moves to the next copy and every later
// write of that frame goes into it, so the CPU never writes a copy the GPU may
// still read.
class BufferMTL : public Buffer {
public:
    BufferMTL(mtl::Device* device, size_t size, BufferType type, BufferUsage usage);
    ~BufferMTL() override;

    void updateData(const void* data, size_t size) override;
    void updateSubData(const void* data, size_t offset, size_t size) override;
    void* mapRange(size_t offset, size_t size) override;

    // The copy the GPU reads for this frame's draws.
    const mtl::Ptr<mtl::Buffer>& getMTLBuffer() const { return mtlBuffer_; }
    // The index of that copy among the three of a dynamic buffer.
    int getCurrentFrameIndex() const { return currentFrameIndex_; }

    // Lets every dynamic buffer move to its next copy at its first write of
    // the new frame. Called at the start of every frame.
    static void resetUpdatedFlags();

private:
    void write(const void* data, size_t offset, size_t size);
    // The copy for this frame's writes, bytes offset.. marked as written;
    // null (with a log line) when the range passes the end.
    char* writableRange(size_t offset, size_t size);

    mtl::Ptr<mtl::Buffer> mtlBuffer_;
    std::array<mtl::Ptr<mtl::Buffer>, 3> dynamicDataBuffers_;
    bool dynamic_ = false;
    int currentFrameIndex_ = 0;
    bool bufferAlreadyFilled_ = false;
};

}  // namespace engine::backend
