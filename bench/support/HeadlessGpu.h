#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bench {

// Makes the headless device (llvmpipe unless GALLIUM_DRIVER says otherwise)
// and a layer of width x height pixels for the Metal backend, once for the
// whole program; false when there is no device. Later calls answer the
// first call's outcome.
bool startHeadlessGpu(int width, int height);

// The headless device as above, with the Director's renderer initialised on
// it, once for the whole program.
bool startHeadlessRenderer(int width, int height);

// A headless layer hands out framebuffer-only drawables, and the device
// skips passes into those, since no one can see or read them: frames cost
// their recording but no rasterising. While one of these lives, drawables
// are readable and every pass into them is drawn.
class DrawnFrames {
public:
    DrawnFrames();
    ~DrawnFrames();
    DrawnFrames(const DrawnFrames&) = delete;
    DrawnFrames& operator=(const DrawnFrames&) = delete;
};

// Waits until every frame committed so far has been drawn and its completion
// handlers have run; the GPU works on its own threads, so a frame's timing
// only counts its drawing once this has returned.
void waitForGpu();

// The pixels of the last frame presented, BGRA rows from the top; empty when
// nothing has been presented. Call after `waitForGpu`, while drawn.
struct FramePixels {
    size_t width = 0;
    size_t height = 0;
    std::vector<uint8_t> bgra;
};
FramePixels readPresentedFrame();

// The number of distinct colours in the frame, up to `limit`: 1 for a frame
// that is one flat colour (a clear and nothing drawn).
size_t countColours(const FramePixels& frame, size_t limit);

}  // namespace bench
