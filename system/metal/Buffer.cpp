#include "system/metal/Buffer.h"

#include <algorithm>
#include <cstdlib>

#include "system/metal/Device.h"
#include "system/metal/DeviceCore.h"

namespace mtl {

Buffer::Buffer(Ptr<Device> device, std::size_t length, ResourceOptions options)
    : device_(std::move(device)),
      contents_(static_cast<uint8_t*>(std::calloc(length ? length : 1, 1))),
      length_(length),
      options_(options) {}

void Buffer::Free::operator()(uint8_t* bytes) const {
    std::free(bytes);
}

void Buffer::didModifyRange(std::size_t offset, std::size_t length) {
    if (offset >= length_ || length == 0) return;
    const std::size_t end = offset + std::min(length, length_ - offset);
    std::lock_guard lock(rangeMutex_);
    if (!tracked_ || modifiedBegin_ == modifiedEnd_) {
        modifiedBegin_ = offset;
        modifiedEnd_ = end;
    } else {
        modifiedBegin_ = std::min(modifiedBegin_, offset);
        modifiedEnd_ = std::max(modifiedEnd_, end);
    }
    tracked_ = true;
}

Buffer::Range Buffer::takeModifiedRange() {
    std::lock_guard lock(rangeMutex_);
    if (!tracked_) return Range{0, length_};
    const Range range{modifiedBegin_, modifiedEnd_ - modifiedBegin_};
    modifiedBegin_ = modifiedEnd_ = 0;
    return range;
}

Buffer::~Buffer() {
    device_->core().deleteLater(detail::GLObjectKind::Buffer, glName_);
}

}  // namespace mtl
