#pragma once

#include "engine/renderer/RenderCommand.h"
#include "engine/renderer/backend/CommandBuffer.h"

namespace engine {

// Asks for the frame's pixels at this point of the draw order. The renderer
// hands a copy of `func` to the command buffer, which calls it with the
// captured pixels on a GPU-owned thread once the frame has completed.
class CaptureScreenCallbackCommand : public RenderCommand {
public:
    CaptureScreenCallbackCommand() { type_ = Type::CAPTURE_SCREEN; }

    // Stores the global order only.
    void init(float globalOrder) { globalOrder_ = globalOrder; }

    backend::CommandBuffer::CaptureCallback func;
};

}  // namespace engine
