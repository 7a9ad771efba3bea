#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

#include "system/metal/Object.h"
#include "system/metal/Types.h"

namespace mtl {

class Device;

// CPU-visible storage.
//
// A shared buffer (StorageModeShared) made on the GL thread of a context that
// can map buffer storage persistently is one memory, as on the device:
// contents() is the GL buffer's own storage, and the GPU reads the bytes as
// they are when it reads them. A writer must therefore leave alone a buffer
// that a command buffer still in flight reads (as Metal requires).
//
// Every other buffer (StorageModeManaged, a shared buffer made off the GL
// thread, or one the context cannot map) keeps a CPU copy that is sent to the
// GPU when a command buffer that uses it runs, so the GPU sees the contents
// as of execution. As for Metal's managed buffers, a writer may name the
// bytes it changed with didModifyRange; a buffer so marked sends only the
// marked bytes at its next use. A buffer never marked is sent whole at every
// use.
class Buffer : public Object {
public:
    Buffer(Ptr<Device> device, std::size_t length, ResourceOptions options);
    ~Buffer() override;

    // Valid, at the same address, for the buffer's whole life.
    void* contents() const { return contents_; }
    std::size_t length() const { return length_; }
    ResourceOptions resourceOptions() const { return options_; }
    Device* device() const { return device_.get(); }

    void didModifyRange(std::size_t offset, std::size_t length);

    struct Range {
        std::size_t offset = 0;
        std::size_t length = 0;
    };
    // Internal: the bytes to send to the GPU now (the whole buffer when it
    // was never marked); the marks are cleared. A buffer that shares its
    // storage with the GPU has nothing to send, but answers alike.
    Range takeModifiedRange();

    // Internal: true when contents() is the GL buffer's storage itself.
    bool sharesGPUStorage() const { return copy_ == nullptr && contents_ != nullptr; }

    // Internal: the GL buffer object, 0 until the GL thread first uses it
    // (a buffer that shares its storage has it from the start).
    uint32_t glName() const { return glName_; }
    void setGLName(uint32_t name) { glName_ = name; }

private:
    // GL thread: gives the buffer GL storage mapped for its whole life;
    // false (nothing changed) when this buffer must keep a CPU copy.
    bool mapGPUStorage();

    Ptr<Device> device_;
    // The CPU copy, calloc'd: fresh large blocks come zeroed from the kernel,
    // untouched until written, so a big buffer costs nothing until it is
    // used. Empty when the buffer shares the GPU's storage.
    struct Free {
        void operator()(uint8_t* bytes) const;
    };
    std::unique_ptr<uint8_t[], Free> copy_;
    uint8_t* contents_ = nullptr;
    std::size_t length_;
    ResourceOptions options_;
    uint32_t glName_ = 0;
    std::mutex rangeMutex_;
    bool tracked_ = false;
    std::size_t modifiedBegin_ = 0;
    std::size_t modifiedEnd_ = 0;
};

}  // namespace mtl
