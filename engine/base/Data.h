#pragma once

#include <cstdint>

namespace engine {

// An owned, untyped byte buffer. The bytes always come from the C allocator
// and are released with free(), so buffers handed over through fastSet must
// come from malloc too.
//
// A size of 0 or less means "nothing to copy": such values copy as empty and
// copy() ignores them.
class Data {
public:
    Data() = default;
    Data(const Data& other);
    Data(Data&& other) noexcept;
    ~Data();

    // Values are passed by copy construction or by move only.
    Data& operator=(const Data&) = delete;
    Data& operator=(Data&& other) noexcept;

    unsigned char* getBytes() const { return bytes_; }
    int64_t getSize() const { return size_; }
    // True when there is no buffer or its size is 0.
    bool isNull() const { return bytes_ == nullptr || size_ == 0; }

    // Replaces the contents with a copy of `size` bytes and answers the size
    // taken; a size of 0 or less, or a null pointer, changes nothing and
    // answers 0. Given the buffer this value already holds, nothing is copied
    // and the size can only shrink: it never claims more bytes than the
    // buffer it owns.
    int64_t copy(const unsigned char* bytes, int64_t size);

    // Adopts `bytes` as they are, without copying and without freeing the
    // buffer held before. Callers lend a buffer they do not own by setting it
    // here and setting (nullptr, 0) again before the value is destroyed.
    void fastSet(unsigned char* bytes, int64_t size);

private:
    unsigned char* bytes_ = nullptr;
    int64_t size_ = 0;
};

}  // namespace engine
