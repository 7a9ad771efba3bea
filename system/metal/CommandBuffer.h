#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "system/metal/Object.h"

namespace mtl {

class BlitCommandEncoder;
class Device;
class Drawable;
class RenderCommandEncoder;
struct RenderPassDescriptor;

namespace detail {
struct CommandList;
}

class CommandBuffer;
using CommandBufferHandler = std::function<void(CommandBuffer*)>;

// Records encoder work; commit() runs it.
//
// Committed on the GL thread, the buffer first lets earlier cross-thread
// commits run (a pump), then issues its work to GL; committed elsewhere it
// waits for the GL thread's next pump. Either way its completed handlers run
// on the device's completion thread once the GPU has finished the work, in
// the order they were added, after those of every buffer that ran before it.
// Buffers run in commit order.
class CommandBuffer : public Object {
public:
    explicit CommandBuffer(Ptr<Device> device);
    ~CommandBuffer() override;

    Device* device() const { return device_.get(); }

    // Reserves the buffer's place; order is decided by commit here.
    void enqueue();
    void commit();

    // One encoder may be open at a time; endEncoding it before the next one.
    Ptr<RenderCommandEncoder> renderCommandEncoderWithDescriptor(
        const RenderPassDescriptor& descriptor);
    Ptr<BlitCommandEncoder> blitCommandEncoder();

    // Shows the drawable once the buffer has run.
    void presentDrawable(const Ptr<Drawable>& drawable);
    void addCompletedHandler(CommandBufferHandler handler);

    // Internal: the recorded work and the encoder bookkeeping.
    detail::CommandList& commands() { return *commands_; }
    bool isCommitted() const { return committed_; }
    bool hasOpenEncoder() const { return openEncoder_; }
    void setOpenEncoder(bool open) { openEncoder_ = open; }
    std::vector<CommandBufferHandler> takeCompletedHandlers();

private:
    Ptr<Device> device_;
    std::unique_ptr<detail::CommandList> commands_;
    std::vector<CommandBufferHandler> completedHandlers_;
    bool committed_ = false;
    bool openEncoder_ = false;
};

}  // namespace mtl
