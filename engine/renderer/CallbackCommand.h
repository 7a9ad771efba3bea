#pragma once

#include <functional>

#include "engine/renderer/RenderCommand.h"

namespace engine {

// Runs a function when the renderer reaches it in the draw order, after
// everything queued before it has been drawn: render-target switches,
// clipping and other state changes that belong to a point of the frame.
class CallbackCommand : public RenderCommand {
public:
    CallbackCommand();

    // Stores the global order only.
    void init(float globalOrder);
    // Calls `func`; an empty function does nothing.
    void execute();

    std::function<void()> func;
};

}  // namespace engine
