#pragma once

#include <array>
#include <cstddef>
#include <vector>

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
    // the new frame, and hands it what was written since the last frame
    // ended. Called at the start of every frame, once its copies are free.
    static void resetUpdatedFlags();
    // From here to the next frame's start, dynamic buffers keep their writes
    // aside: the copy just committed may be in flight, and so may the next.
    static void frameEnded();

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
    // Writes between frames, over the buffer's whole size; empty when none.
    std::vector<char> pendingWrites_;
};

}  // namespace engine::backend
