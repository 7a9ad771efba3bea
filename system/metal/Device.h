#pragma once

#include <memory>
#include <string>

#include "system/metal/Object.h"
#include "system/metal/Types.h"

namespace mtl {

class Buffer;
class CommandQueue;
class DepthStencilState;
class Library;
class RenderPipelineState;
class SamplerState;
class Texture;
struct DepthStencilDescriptor;
struct RenderPipelineDescriptor;
struct SamplerDescriptor;
struct TextureDescriptor;

namespace detail {
class DeviceCore;
}

// Options of newLibraryWithSource; nothing is configurable.
struct CompileOptions {};

// Answer of supportsFeatureSet for "nothing supported".
inline constexpr int kNoFeatureSet = -1;
// The family the stand-in claims by default: iOS_GPUFamily4_v2, whose limits
// (16384-pixel textures) llvmpipe meets.
inline constexpr int kDefaultFeatureSet = 15;

// The GPU: factory of every other object, owner of the GL context.
//
// The thread that creates the device is its GL thread: everything that talks
// to GL runs there. Objects can be created, recorded into, committed and
// released from any thread; calls that need GL (library compilation, pipeline
// linking, texture uploads, read-backs without a CPU copy, nextDrawable,
// pump) are refused with a log line elsewhere.
class Device : public Object {
public:
    ~Device() override;

    // The GL renderer string, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)".
    const std::string& name() const;

    // True for the iOS GPU-family codes up to maxFeatureSet(); the macOS codes
    // and unknown codes are never supported.
    bool supportsFeatureSet(FeatureSet featureSet) const;

    Ptr<CommandQueue> newCommandQueue();
    // Zero-filled CPU-visible storage of `length` bytes; null for length 0.
    Ptr<Buffer> newBufferWithLength(std::size_t length, ResourceOptions options);
    // Null (with a log line) for a format the device cannot store.
    Ptr<Texture> newTextureWithDescriptor(const TextureDescriptor& descriptor);
    Ptr<SamplerState> newSamplerStateWithDescriptor(const SamplerDescriptor& descriptor);
    Ptr<DepthStencilState> newDepthStencilStateWithDescriptor(
        const DepthStencilDescriptor& descriptor);
    // GL thread. Links the functions' shaders; null with `error` set on failure.
    Ptr<RenderPipelineState> newRenderPipelineStateWithDescriptor(
        const RenderPipelineDescriptor& descriptor, std::string* error);
    // GL thread. Compiles GLSL 330 core text that starts with the translator's
    // "//@" header block; null with `error` set (the compile log) on failure.
    Ptr<Library> newLibraryWithSource(const std::string& source, const CompileOptions* options,
                                      std::string* error);

    // ---- Stand-in controls, not part of Metal ----

    // Highest iOS feature-set code answered true (kDefaultFeatureSet unless
    // changed); kNoFeatureSet answers every code false. The compressed iOS
    // formats (ETC2, PVRTC) are refused whatever the family: callers that
    // hold such data decode it themselves.
    void setMaxFeatureSet(int code);
    int maxFeatureSet() const;

    // Validation reports Metal-style misuse through the message handler
    // (Log.h) and skips the offending command. Off by default unless the
    // environment has MTL_DEBUG_LAYER=1.
    void setValidationEnabled(bool enabled);
    bool validationEnabled() const;

    bool isGLThread() const;

    // GL thread. Executes command buffers committed from other threads.
    void pump();
    // GL thread. Pumps until no committed work is pending and every completed
    // handler has run. Must not be called while completions are held.
    void waitIdle();

    detail::DeviceCore& core() const { return *core_; }

    // Made by CreateSystemDefaultDevice / CreateDeviceWithCurrentContext.
    explicit Device(std::unique_ptr<detail::DeviceCore> core);

private:
    std::unique_ptr<detail::DeviceCore> core_;
};

// A headless device: an EGL surfaceless OpenGL 3.3 core context (Mesa),
// current on the calling thread from now on. Null with a log line when EGL or
// the context is unavailable.
Ptr<Device> CreateSystemDefaultDevice();

// A device on the caller's OpenGL 3.3 (or later) core context, already current
// on the calling thread (a window's context). The device neither owns nor
// destroys it; Layer::setPresentHandler connects the window's buffer swap.
Ptr<Device> CreateDeviceWithCurrentContext();

}  // namespace mtl
