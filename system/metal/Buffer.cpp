#include "system/metal/Buffer.h"

#include "system/metal/Device.h"
#include "system/metal/DeviceCore.h"

namespace mtl {

Buffer::Buffer(Ptr<Device> device, std::size_t length, ResourceOptions options)
    : device_(std::move(device)),
      contents_(new uint8_t[length]()),
      length_(length),
      options_(options) {}

Buffer::~Buffer() {
    device_->core().deleteLater(detail::GLObjectKind::Buffer, glName_);
}

}  // namespace mtl
