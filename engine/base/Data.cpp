#include "engine/base/Data.h"

#include <cstdlib>
#include <cstring>

namespace engine {

Data::Data(const Data& other) {
    if (other.bytes_ != nullptr && other.size_ > 0) {
        bytes_ = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(other.size_)));
        std::memcpy(bytes_, other.bytes_, static_cast<size_t>(other.size_));
        size_ = other.size_;
    }
}

Data::Data(Data&& other) noexcept : bytes_(other.bytes_), size_(other.size_) {
    other.bytes_ = nullptr;
    other.size_ = 0;
}

Data::~Data() {
    std::free(bytes_);
    bytes_ = nullptr;
    size_ = 0;
}

Data& Data::operator=(Data&& other) noexcept {
    if (this == &other) return *this;
    if (bytes_ != other.bytes_) std::free(bytes_);
    bytes_ = other.bytes_;
    size_ = other.size_;
    other.bytes_ = nullptr;
    other.size_ = 0;
    return *this;
}

int64_t Data::copy(const unsigned char* bytes, int64_t size) {
    if (size <= 0 || bytes == nullptr) return 0;
    if (bytes == bytes_) {
        // Our own buffer: only as many bytes as it holds are there to take.
        if (size > size_) size = size_;
        if (size <= 0) return 0;
        size_ = size;
        return size_;
    }
    // Allocate and copy before freeing, so a pointer into the buffer being
    // replaced still reads valid bytes.
    auto* fresh = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(size)));
    std::memcpy(fresh, bytes, static_cast<size_t>(size));
    std::free(bytes_);
    bytes_ = fresh;
    size_ = size;
    return size_;
}

void Data::fastSet(unsigned char* bytes, int64_t size) {
    bytes_ = bytes;
    size_ = size;
}

}  // namespace engine
