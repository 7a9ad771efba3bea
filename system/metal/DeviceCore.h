#pragma once

#include <epoxy/gl.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "system/metal/Device.h"
#include "system/metal/Object.h"

namespace mtl {
class CommandBuffer;
}

namespace mtl::detail {

class CompletionQueue;
class Executor;
struct GLProgram;

enum class GLObjectKind { Texture, Buffer, MappedBuffer, Sampler, Program, Shader };

// Everything behind a Device: the GL context and its thread, the queue of
// buffers committed from other threads, the completion thread, deferred GL
// deletions and the caches of linked programs.
class DeviceCore {
public:
    static std::unique_ptr<DeviceCore> createHeadless();
    static std::unique_ptr<DeviceCore> createOnCurrentContext();
    ~DeviceCore();

    bool isGLThread() const { return std::this_thread::get_id() == glThread_; }
    // Reports and returns false off the GL thread.
    bool requireGLThread(const char* call) const;
    // Reports misuse when validation is on; returns true when the caller
    // should then skip the offending work (validation on).
    bool misuse(const char* format, ...) const __attribute__((format(printf, 2, 3)));
    bool validation() const { return validation_; }
    void setValidation(bool enabled) { validation_ = enabled; }

    const std::string& name() const { return name_; }
    int maxTextureSize() const { return maxTextureSize_; }
    int maxVertexAttributes() const { return maxVertexAttributes_; }
    // GL 4.4 or GL_ARB_buffer_storage: buffers can be mapped for their life.
    bool canMapBufferStorage() const { return canMapBufferStorage_; }
    // True when this device's context is the calling thread's current one
    // (always, for a context that belongs to the caller).
    bool contextIsCurrent() const;
    std::atomic<int> maxFeatureSet{kDefaultFeatureSet};

    // commit(): runs the buffer now on the GL thread, else queues it.
    void submit(Ptr<CommandBuffer> buffer);
    void pump();
    void waitIdle();

    // Any thread. The name is deleted on the GL thread at its next drain.
    void deleteLater(GLObjectKind kind, GLuint name);
    uint64_t nextId() { return ++ids_; }

    std::shared_ptr<GLProgram> cachedProgram(uint64_t vertexId, uint64_t fragmentId);
    void cacheProgram(uint64_t vertexId, uint64_t fragmentId,
                      const std::shared_ptr<GLProgram>& program);

    Executor& executor() { return *executor_; }

private:
    DeviceCore();
    bool initGL();
    void run(const Ptr<CommandBuffer>& buffer);
    // What the completion thread calls to wait until the GPU has finished
    // the work issued so far; empty when it has already finished.
    std::function<void()> gpuDoneWaiter();
    void drainDeletions();

    std::thread::id glThread_;
    void* eglDisplay_ = nullptr;  // null when the context belongs to the caller
    void* eglContext_ = nullptr;
    // EGL fence entry points (void* to keep EGL out of this header); null
    // when the display has no fences or the context is the caller's.
    struct FenceSync {
        void* create = nullptr;
        void* clientWait = nullptr;
        void* destroy = nullptr;
    };
    FenceSync fenceSync_;
    std::string name_;
    int maxTextureSize_ = 0;
    int maxVertexAttributes_ = 0;
    bool canMapBufferStorage_ = false;
    std::atomic<bool> validation_{false};
    std::atomic<uint64_t> ids_{0};

    std::mutex crossThreadMutex_;
    std::deque<Ptr<CommandBuffer>> crossThread_;

    std::mutex deletionMutex_;
    std::vector<std::pair<GLObjectKind, GLuint>> deletions_;

    std::map<std::pair<uint64_t, uint64_t>, std::weak_ptr<GLProgram>> programs_;

    std::unique_ptr<Executor> executor_;
    std::shared_ptr<CompletionQueue> completions_;
};

}  // namespace mtl::detail
