#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/renderer/CaptureScreenCallbackCommand.h"

namespace engine {
class EventListenerCustom;
}

// The pixels of one frame read back from the screen: RGBA, rows top first.
struct CapturedFrame {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;

    bool empty() const { return rgba.empty(); }
};

// Captures the next frame the Director draws, with everything drawn in it.
// Made before that frame; `wait` then delivers its pixels once the GPU has
// finished it. Lives on the main thread.
class FrameCapture {
public:
    FrameCapture();
    ~FrameCapture();
    FrameCapture(const FrameCapture&) = delete;
    FrameCapture& operator=(const FrameCapture&) = delete;

    // Whether a frame has been drawn since, with its capture queued.
    bool queued() const { return queued_; }
    // Runs the GPU's outstanding work until the captured pixels arrive;
    // empty (logged) when no frame was captured or the read-back failed.
    CapturedFrame wait();

private:
    struct Delivery;

    void queueCapture();

    std::shared_ptr<Delivery> delivery_;
    engine::CaptureScreenCallbackCommand command_;
    engine::EventListenerCustom* listener_ = nullptr;
    bool queued_ = false;
};

// Writes the frame as an 8-bit RGB PNG (a screen has no transparency);
// false, with a log line, when the frame is empty or the file cannot be
// written.
bool writePng(const CapturedFrame& frame, const std::string& path);
