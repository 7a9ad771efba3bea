#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

#include "system/metal/Object.h"
#include "system/metal/Types.h"

namespace mtl {

class Device;

// CPU-visible storage. The GPU sees the contents as they are when a command
// buffer that uses the buffer runs.
//
// As for Metal's managed buffers, a writer may name the bytes it changed with
// didModifyRange; a buffer so marked sends only the marked bytes to the GPU
// at its next use. A buffer never marked is sent whole at every use.
class Buffer : public Object {
public:
    Buffer(Ptr<Device> device, std::size_t length, ResourceOptions options);
    ~Buffer() override;

    void* contents() const { return contents_.get(); }
    std::size_t length() const { return length_; }
    ResourceOptions resourceOptions() const { return options_; }
    Device* device() const { return device_.get(); }

    void didModifyRange(std::size_t offset, std::size_t length);

    struct Range {
        std::size_t offset = 0;
        std::size_t length = 0;
    };
    // Internal: the bytes to send to the GPU now (the whole buffer when it
    // was never marked); the marks are cleared.
    Range takeModifiedRange();

    // Internal: the GL buffer object, 0 until the GL thread first uses it.
    uint32_t glName() const { return glName_; }
    void setGLName(uint32_t name) { glName_ = name; }

private:
    Ptr<Device> device_;
    // calloc'd: fresh large blocks come zeroed from the kernel, untouched
    // until written, so a big buffer costs nothing until it is used.
    struct Free {
        void operator()(uint8_t* bytes) const;
    };
    std::unique_ptr<uint8_t[], Free> contents_;
    std::size_t length_;
    ResourceOptions options_;
    uint32_t glName_ = 0;
    std::mutex rangeMutex_;
    bool tracked_ = false;
    std::size_t modifiedBegin_ = 0;
    std::size_t modifiedEnd_ = 0;
};

}  // namespace mtl
