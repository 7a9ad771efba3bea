#include "system/metal/Buffer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

#include "system/metal/Device.h"
#include "system/metal/DeviceCore.h"
#include "system/metal/Log.h"
#include "system/metal/Testing.h"

namespace mtl {

namespace {

std::atomic<bool> keepCopies{false};

// Each reason a shared buffer keeps a CPU copy is reported once per process:
// the buffer works all the same, only with the extra copy.
void reportOnce(std::atomic<bool>& reported, const char* message) {
    if (!reported.exchange(true)) detail::report(message);
}

std::atomic<bool> reportedNoStorage{false};
std::atomic<bool> reportedOffThread{false};
std::atomic<bool> reportedMapFailed{false};

// A driver may hand out storage that held earlier data. Only the pages that
// are not zero already are written, so storage that comes fresh from the
// kernel stays untouched (and costs no memory) until used.
void zeroFill(uint8_t* bytes, std::size_t length) {
    constexpr std::size_t kPage = 4096;
    static const uint8_t zeros[kPage] = {};
    for (std::size_t offset = 0; offset < length; offset += kPage) {
        const std::size_t size = std::min(kPage, length - offset);
        if (std::memcmp(bytes + offset, zeros, size) != 0) std::memset(bytes + offset, 0, size);
    }
}

}  // namespace

Buffer::Buffer(Ptr<Device> device, std::size_t length, ResourceOptions options)
    : device_(std::move(device)), length_(length), options_(options) {
    if (!mapGPUStorage()) {
        copy_.reset(static_cast<uint8_t*>(std::calloc(length ? length : 1, 1)));
        contents_ = copy_.get();
    }
}

bool Buffer::mapGPUStorage() {
    const auto storageMode = uint32_t(options_) & (0xFu << 4);
    if (storageMode != uint32_t(ResourceOptions::StorageModeShared) || length_ == 0 ||
        keepCopies.load()) {
        return false;
    }
    detail::DeviceCore& core = device_->core();
    if (!core.canMapBufferStorage()) {
        reportOnce(reportedNoStorage,
                   "the OpenGL context cannot map buffer storage persistently (GL 4.4 or "
                   "GL_ARB_buffer_storage); shared buffers keep a CPU copy sent at each use");
        return false;
    }
    if (!core.isGLThread() || !core.contextIsCurrent()) {
        reportOnce(reportedOffThread,
                   "a shared buffer made off the device's GL thread keeps a CPU copy sent at "
                   "each use");
        return false;
    }
    constexpr GLbitfield kFlags =
        GL_MAP_WRITE_BIT | GL_MAP_READ_BIT | GL_MAP_PERSISTENT_BIT | GL_MAP_COHERENT_BIT;
    GLuint name = 0;
    glGenBuffers(1, &name);
    // The copy-write target is bound by no draw, so the executor's bindings
    // stay as they are.
    glBindBuffer(GL_COPY_WRITE_BUFFER, name);
    glBufferStorage(GL_COPY_WRITE_BUFFER, GLsizeiptr(length_), nullptr, kFlags);
    void* mapped = glMapBufferRange(GL_COPY_WRITE_BUFFER, 0, GLsizeiptr(length_), kFlags);
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
    if (mapped == nullptr) {
        // The errors are this call's own (out of memory, storage refused).
        while (glGetError() != GL_NO_ERROR) {
        }
        glDeleteBuffers(1, &name);
        reportOnce(reportedMapFailed,
                   "a shared buffer's storage could not be mapped; it keeps a CPU copy sent at "
                   "each use");
        return false;
    }
    contents_ = static_cast<uint8_t*>(mapped);
    zeroFill(contents_, length_);
    glName_ = name;
    return true;
}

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
    // The mapping stays valid until the GL thread unmaps it with the name, so
    // the buffer may be released from any thread.
    device_->core().deleteLater(
        sharesGPUStorage() ? detail::GLObjectKind::MappedBuffer : detail::GLObjectKind::Buffer,
        glName_);
}

}  // namespace mtl

namespace mtl::testing {

void keepBufferCopies(bool keep) {
    keepCopies = keep;
}

}  // namespace mtl::testing
