#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace bench {

// The motion both sides of the comparison give sprite `i`: it moves at a
// steady speed, bounces off the window's edges, turns, and shows the next of
// the sheet's frames every frame.
struct Bouncer {
    float x = 0, y = 0;
    float vx = 0, vy = 0;
    // Clockwise on screen, as the engine's rotation.
    float degrees = 0;
    float degreesPerSecond = 0;
    int frame = 0;

    static Bouncer start(int i, int width, int height, int frames) {
        Bouncer b;
        b.x = float((i * 37) % width);
        b.y = float((i * 53) % height);
        b.vx = (i % 2 == 0 ? 1.0f : -1.0f) * (40.0f + float(i % 11) * 6.0f);
        b.vy = (i % 3 == 0 ? 1.0f : -1.0f) * (30.0f + float(i % 13) * 5.0f);
        b.degreesPerSecond = 360.0f / (1.0f + float(i % 5) * 0.5f);
        b.frame = i % frames;
        return b;
    }

    // One frame of `dt` seconds.
    void step(float dt, int width, int height, int frames) {
        x += vx * dt;
        y += vy * dt;
        if (x < 0.0f || x > float(width)) {
            vx = -vx;
            x = x < 0.0f ? -x : 2.0f * float(width) - x;
        }
        if (y < 0.0f || y > float(height)) {
            vy = -vy;
            y = y < 0.0f ? -y : 2.0f * float(height) - y;
        }
        degrees += degreesPerSecond * dt;
        if (degrees >= 360.0f) degrees -= 360.0f;
        if (++frame == frames) frame = 0;
    }
};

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
    // the larger side is `pixels` pixels (0: no area). With `bouncing`, each
    // moves as its Bouncer does instead and changes frame every frame, at
    // the scale its first frame got.
    void build(int count, float pixels, bool bouncing = false);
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
