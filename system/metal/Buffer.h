#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "system/metal/Object.h"
#include "system/metal/Types.h"

namespace mtl {

class Device;

// CPU-visible storage. The GPU sees the contents as they are when a command
// buffer that uses the buffer runs.
class Buffer : public Object {
public:
    Buffer(Ptr<Device> device, std::size_t length, ResourceOptions options);
    ~Buffer() override;

    void* contents() const { return contents_.get(); }
    std::size_t length() const { return length_; }
    ResourceOptions resourceOptions() const { return options_; }
    Device* device() const { return device_.get(); }

    // Internal: the GL buffer object, 0 until the GL thread first uses it.
    uint32_t glName() const { return glName_; }
    void setGLName(uint32_t name) { glName_ = name; }

private:
    Ptr<Device> device_;
    std::unique_ptr<uint8_t[]> contents_;
    std::size_t length_;
    ResourceOptions options_;
    uint32_t glName_ = 0;
};

}  // namespace mtl
