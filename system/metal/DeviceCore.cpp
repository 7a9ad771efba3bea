/*
 * Ties GL work to one thread while letting other threads commit buffers and release objects.
 * Commits on the GL thread run at once; those from elsewhere wait in a locked queue until pump()
 * takes them. Running a buffer executes its commands, deletes released GL names and posts the
 * buffer to the completion queue with a function that waits for the GPU. The context is either
 * created here through EGL or borrowed from the caller, and a null eglDisplay_ marks the borrowed
 * case. Teardown must keep the context current until the deletions and the executor are done.
 */
#include "system/metal/DeviceCore.h"

#include <epoxy/egl.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "system/metal/CommandBuffer.h"
#include "system/metal/Commands.h"
#include "system/metal/CompletionQueue.h"
#include "system/metal/Executor.h"
#include "system/metal/Log.h"

namespace mtl::detail {

namespace {

// One EGL display for the process, initialised with the first headless
// device and kept to the end: eglTerminate would end it for every device, and
// unloading the driver would only for it to be loaded again by the next one.
struct SharedDisplay {
    std::mutex mutex;
    EGLDisplay display = EGL_NO_DISPLAY;
};

SharedDisplay& sharedDisplay() {
    static SharedDisplay instance;
    return instance;
}

// The lock is held through initialisation so that two threads creating devices cannot both set up
// the display. The shared value is stored only on success, so a later call tries again after a
// failure.
EGLDisplay acquireDisplay() {
    auto& shared = sharedDisplay();
    std::lock_guard lock(shared.mutex);
    if (shared.display == EGL_NO_DISPLAY) {
        // EGL_NO_DISPLAY asks for client extensions, which can be queried before any display
        // exists.
        if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_EXT_platform_base") ||
            !epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) {
            report("EGL has no surfaceless platform (Mesa's EGL is needed)");
            return EGL_NO_DISPLAY;
        }
        EGLDisplay display =
            eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint major = 0, minor = 0;
        if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
            reportf("cannot initialise the EGL surfaceless display (error 0x%x)", eglGetError());
            return EGL_NO_DISPLAY;
        }
        shared.display = display;
    }
    return shared.display;
}

EGLContext createContext(EGLDisplay display) {
    // The bound API is per-thread state and starts as OpenGL ES; without this call the context
    // would not be a desktop GL one.
    if (!eglBindAPI(EGL_OPENGL_API)) return EGL_NO_CONTEXT;
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                 3,
                                 EGL_CONTEXT_MINOR_VERSION,
                                 3,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                 EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                 EGL_NONE};
    // A config is looked up only if the display cannot create a context without one.
    // eglChooseConfig can succeed with no match, so the count is tested as well.
    EGLConfig config = EGL_NO_CONFIG_KHR;
    if (!epoxy_has_egl_extension(display, "EGL_KHR_no_config_context")) {
        const EGLint wanted[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
        EGLint count = 0;
        if (!eglChooseConfig(display, wanted, &config, 1, &count) || count == 0) {
            return EGL_NO_CONTEXT;
        }
    }
    return eglCreateContext(display, config, EGL_NO_CONTEXT, attributes);
}

}  // namespace

// The constructing thread becomes the GL thread for good. Only the exact value "1" in the
// environment turns validation on.
DeviceCore::DeviceCore() : glThread_(std::this_thread::get_id()) {
    const char* debugLayer = std::getenv("MTL_DEBUG_LAYER");
    validation_ = debugLayer && std::strcmp(debugLayer, "1") == 0;
}

std::unique_ptr<DeviceCore> DeviceCore::createHeadless() {
    EGLDisplay display = acquireDisplay();
    if (display == EGL_NO_DISPLAY) return nullptr;
    EGLContext context = createContext(display);
    if (context == EGL_NO_CONTEXT) {
        reportf("cannot create an OpenGL 3.3 core context (EGL error 0x%x)", eglGetError());
        return nullptr;
    }
    // Until the core takes over the context, failure has to destroy it by hand.
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        reportf("cannot make the OpenGL context current (EGL error 0x%x)", eglGetError());
        eglDestroyContext(display, context);
        return nullptr;
    }
    // The constructor is private, which rules out make_unique. Once the display and context are
    // stored, the destructor cleans them up, so a failed initGL() can simply return null.
    std::unique_ptr<DeviceCore> core(new DeviceCore());
    core->eglDisplay_ = display;
    core->eglContext_ = context;
    if (epoxy_has_egl_extension(display, "EGL_KHR_fence_sync")) {
        // Resolved here: libepoxy finds EGL extension entry points only on a
        // thread with a current display, and the waits happen on another.
        core->fenceSync_ =
            FenceSync{reinterpret_cast<void*>(eglGetProcAddress("eglCreateSyncKHR")),
                      reinterpret_cast<void*>(eglGetProcAddress("eglClientWaitSyncKHR")),
                      reinterpret_cast<void*>(eglGetProcAddress("eglDestroySyncKHR"))};
    }
    if (!core->initGL()) return nullptr;
    return core;
}

std::unique_ptr<DeviceCore> DeviceCore::createOnCurrentContext() {
    std::unique_ptr<DeviceCore> core(new DeviceCore());
    if (!core->initGL()) return nullptr;
    return core;
}

// Needs a current context. The completion queue is started last, after the version check, so a
// refused context leaves no queue behind.
bool DeviceCore::initGL() {
    // epoxy encodes the version as major * 10 + minor: 3.3 is 33, and 4.6 is 46, which the message
    // splits back into 4 and 6.
    if (epoxy_gl_version() < 33 || epoxy_is_desktop_gl() == 0) {
        reportf("OpenGL 3.3 core is needed, the context offers %d.%d", epoxy_gl_version() / 10,
                epoxy_gl_version() % 10);
        return false;
    }
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    name_ = renderer ? renderer : "OpenGL";
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);
    glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &maxVertexAttributes_);
    canMapBufferStorage_ =
        epoxy_gl_version() >= 44 || epoxy_has_gl_extension("GL_ARB_buffer_storage");
    executor_ = std::make_unique<Executor>(*this);
    completions_ = CompletionQueue::start();
    return true;
}

DeviceCore::~DeviceCore() {
    // Null when initGL() refused the context, as is executor_ below.
    if (completions_) completions_->stop();
    const bool onGLThread = isGLThread();
    {
        std::lock_guard lock(crossThreadMutex_);
        // Queued buffers are dropped without being run. This comes before drainDeletions() so that
        // GL names released with them can go in the same drain.
        crossThread_.clear();
    }
    // Another device of this thread may have its context current: it gets it
    // back once this one's GL objects are gone.
    EGLDisplay otherDisplay = EGL_NO_DISPLAY;
    EGLContext otherContext = EGL_NO_CONTEXT;
    // There are three cases: this context is already current and nothing changes, none is current
    // and this one is bound, or another is current and is remembered before being replaced. A
    // borrowed context is left as it is.
    if (onGLThread && eglDisplay_) {
        EGLContext current = eglGetCurrentContext();
        if (current != EGL_NO_CONTEXT && current != eglContext_) {
            otherDisplay = eglGetCurrentDisplay();
            otherContext = current;
        }
        if (current != eglContext_) {
            eglMakeCurrent(eglDisplay_, EGL_NO_SURFACE, EGL_NO_SURFACE, eglContext_);
        }
    }
    if (onGLThread) {
        drainDeletions();
    }
    if (executor_) {
        // Off the GL thread the context cannot be used any more; its
        // destruction frees the GL objects.
        if (!onGLThread) executor_->abandon();
        // Must follow drainDeletions(), which calls the executor for textures and programs, and
        // precede the release of the context.
        executor_.reset();
    }
    if (eglDisplay_) {
        if (onGLThread) {
            // EGL puts off destroying a context that is still current, so it is unbound first.
            eglMakeCurrent(eglDisplay_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        }
        eglDestroyContext(eglDisplay_, eglContext_);
        if (otherContext != EGL_NO_CONTEXT) {
            eglMakeCurrent(otherDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, otherContext);
        } else if (onGLThread) {
            // Only for a thread with no other context to restore, since releasing the thread's EGL
            // state would unbind that one too.
            eglReleaseThread();
        }
    }
}

bool DeviceCore::contextIsCurrent() const {
    return eglContext_ == nullptr || eglGetCurrentContext() == eglContext_;
}

bool DeviceCore::requireGLThread(const char* call) const {
    if (isGLThread()) return true;
    reportf("%s must be called on the device's GL thread; the call is ignored", call);
    return false;
}

bool DeviceCore::misuse(const char* format, ...) const {
    if (!validation_) return false;
    // Longer messages are cut to 1023 characters plus the terminator.
    char buffer[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    report(std::string("validation: ") + buffer);
    return true;
}

// On the GL thread, buffers already queued by other threads run first, which keeps them ahead of
// this one. Off it, the buffer is only queued and nothing wakes the GL thread: it runs at that
// thread's next pump(), submit() or waitIdle().
void DeviceCore::submit(Ptr<CommandBuffer> buffer) {
    if (isGLThread()) {
        pump();
        run(buffer);
    } else {
        std::lock_guard lock(crossThreadMutex_);
        crossThread_.push_back(std::move(buffer));
    }
}

void DeviceCore::run(const Ptr<CommandBuffer>& buffer) {
    executor_->run(buffer->commands());
    // Resources the buffer used are released here, on the GL thread; GL
    // keeps whatever the queued GPU work still reads.
    buffer->commands().clear();
    drainDeletions();
    // Posted last so that the fence made by gpuDoneWaiter() comes after all the GL calls for this
    // buffer.
    completions_->post(buffer, buffer->takeCompletedHandlers(), gpuDoneWaiter());
}

std::function<void()> DeviceCore::gpuDoneWaiter() {
    // An EGL fence can be waited for on the completion thread, which has no
    // context: the GL thread goes on with the next frame meanwhile, as the
    // CPU does with Metal. Without one (a caller's context), the buffer
    // finishes here.
    if (fenceSync_.create && fenceSync_.clientWait && fenceSync_.destroy) {
        EGLDisplay display = eglDisplay_;
        const auto create = reinterpret_cast<PFNEGLCREATESYNCKHRPROC>(fenceSync_.create);
        const auto wait = reinterpret_cast<PFNEGLCLIENTWAITSYNCKHRPROC>(fenceSync_.clientWait);
        const auto destroy = reinterpret_cast<PFNEGLDESTROYSYNCKHRPROC>(fenceSync_.destroy);
        EGLSyncKHR sync = create(display, EGL_SYNC_FENCE_KHR, nullptr);
        if (sync != EGL_NO_SYNC_KHR) {
            // The fence is signalled only once the work before it reaches the GPU.
            glFlush();
            // The lambda copies the display, the fence and the entry points instead of capturing
            // `this`, so it can run on another thread without touching the core.
            return [display, sync, wait, destroy] {
                wait(display, sync, 0, EGL_FOREVER_KHR);
                destroy(display, sync);
            };
        }
    }
    // Also reached when creating the fence fails. The empty function tells the completion side
    // that there is nothing left to wait for.
    glFinish();
    return {};
}

void DeviceCore::pump() {
    if (!requireGLThread("pump")) return;
    drainDeletions();
    // Buffers committed by handlers while these run wait for the next pump.
    std::deque<Ptr<CommandBuffer>> pending;
    {
        // The queue is swapped out under the lock and run outside it, so other threads can go on
        // committing while the commands execute.
        std::lock_guard lock(crossThreadMutex_);
        pending.swap(crossThread_);
    }
    for (const auto& buffer : pending) run(buffer);
}

void DeviceCore::waitIdle() {
    if (!requireGLThread("waitIdle")) return;
    if (completionsHeld()) {
        report("waitIdle while completions are held would never return; the call is ignored");
        return;
    }
    // Completed handlers may commit more work, so one pass is not enough. If a handler commits one
    // buffer during the first pass, the queue is found non-empty, the second pass runs that
    // buffer, and the loop ends once a check finds nothing queued. The lock is released at the end
    // of each pass, before pump() takes it again.
    for (;;) {
        pump();
        completions_->waitIdle();
        std::lock_guard lock(crossThreadMutex_);
        if (crossThread_.empty()) break;
    }
    // Handlers that ran after the last pump may have released more GL objects.
    drainDeletions();
}

void DeviceCore::deleteLater(GLObjectKind kind, GLuint name) {
    // 0 is never a real object name in GL, so an object that never got one can pass it here.
    if (name == 0) return;
    std::lock_guard lock(deletionMutex_);
    deletions_.emplace_back(kind, name);
}

// Needs the GL thread with this context current. The list is taken under the lock and worked
// through outside it; names added meanwhile wait for the next drain.
void DeviceCore::drainDeletions() {
    std::vector<std::pair<GLObjectKind, GLuint>> pending;
    {
        std::lock_guard lock(deletionMutex_);
        pending.swap(deletions_);
    }
    for (auto [kind, name] : pending) {
        switch (kind) {
            case GLObjectKind::Texture:
                // The executor is told before the name is deleted, because GL may give the same
                // name to a new texture. Programs follow the same order.
                executor_->forgetTexture(name);
                glDeleteTextures(1, &name);
                break;
            case GLObjectKind::Buffer:
                glDeleteBuffers(1, &name);
                break;
            case GLObjectKind::MappedBuffer:
                // glUnmapBuffer acts on a binding target, not on a name. The copy-write target is
                // used since drawing does not read from it.
                glBindBuffer(GL_COPY_WRITE_BUFFER, name);
                glUnmapBuffer(GL_COPY_WRITE_BUFFER);
                glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
                glDeleteBuffers(1, &name);
                break;
            case GLObjectKind::Sampler:
                glDeleteSamplers(1, &name);
                break;
            case GLObjectKind::Program:
                executor_->forgetProgram(name);
                glDeleteProgram(name);
                break;
            case GLObjectKind::Shader:
                glDeleteShader(name);
                break;
        }
    }
}

std::shared_ptr<GLProgram> DeviceCore::cachedProgram(uint64_t vertexId, uint64_t fragmentId) {
    auto it = programs_.find({vertexId, fragmentId});
    // Unknown pairs and expired programs both give null, so the caller has a single case to
    // handle.
    return it == programs_.end() ? nullptr : it->second.lock();
}

void DeviceCore::cacheProgram(uint64_t vertexId, uint64_t fragmentId,
                              const std::shared_ptr<GLProgram>& program) {
    // Assignment also replaces an expired entry for the same pair.
    programs_[{vertexId, fragmentId}] = program;
}

}  // namespace mtl::detail
