#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace bench {

// The yardstick for the engine's sprite path: the same animated sprites drawn
// by a minimal hand-batched OpenGL 3.3 program on a headless EGL context of
// its own. Every frame the CPU moves and turns every sprite, writes its four
// vertices straight into a mapped vertex buffer and draws 16384 quads per
// call out of one static index buffer; up to three frames are in flight,
// tracked by fences, as a swap chain would allow.
class RawSprites {
public:
    RawSprites();
    ~RawSprites();
    RawSprites(const RawSprites&) = delete;
    RawSprites& operator=(const RawSprites&) = delete;

    // Makes the context, loads the sheet (`plist` and the image beside it)
    // and makes a width x height colour target. False with a message on
    // standard error when any of it fails.
    bool start(int width, int height, const std::string& plist);

    // `count` sprites of the sheet's five frames, each turning and drifting
    // with the pace sprite `i` has in the engine's benchmark, scaled so that
    // the larger side is `pixels` pixels (0: no area).
    void build(int count, float pixels);
    // Advances the motion by `dt` seconds and draws one frame.
    void frame(float dt);
    // Waits until every frame drawn so far has finished.
    void finish();

    // The context is current only between these; the caller's is restored.
    void makeCurrent();
    void restoreCurrent();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace bench
