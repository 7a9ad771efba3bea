/*
 * Reads one drawn frame back from the GPU and writes pixels out as a PNG. The constructor listens
 * for the Director's after-visit event; the first such event queues a capture command in the
 * renderer, whose callback copies the bytes into a block shared with this object. `wait` then
 * pumps the GPU on the main thread until that block is marked done or the deadline passes. The
 * order is therefore construct, draw a frame, wait; `writePng` takes the result.
 */
#include "game/app/FrameCapture.h"

#include <png.h>

#include <chrono>
#include <condition_variable>
#include <csetjmp>
#include <cstdio>
#include <cerrno>
#include <cstring>
#include <limits>
#include <mutex>
#include <thread>

#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/base/Log.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/backend/Device.h"
#include "engine/renderer/backend/metal/DeviceMTL.h"
#include "system/metal/Device.h"
#include "system/metal/Layer.h"

namespace {

// After everything else the frame draws, whatever its global order.
constexpr float kCaptureGlobalOrder = std::numeric_limits<float>::max();

// How long `wait` gives the GPU to deliver the pixels.
constexpr auto kDeliveryTimeout = std::chrono::seconds(10);

// The GPU's own device, whose pumping runs read-backs started off the main
// thread; null without a GPU.
mtl::Device* gpuDevice() {
    mtl::Layer* layer = engine::backend::DeviceMTL::getCAMetalLayer();
    return layer ? layer->device() : nullptr;
}

}  // namespace

// Filled on the GPU's completion thread, read on the main thread.
struct FrameCapture::Delivery {
    std::mutex mutex;
    std::condition_variable arrived;
    bool done = false;
    CapturedFrame frame;
};

FrameCapture::FrameCapture() : delivery_(std::make_shared<Delivery>()) {
    engine::Director* director = engine::Director::getInstance();
    // Without a dispatcher no listener is added, so `queued_` stays false and `wait` returns an
    // empty frame at once.
    if (director == nullptr || director->getEventDispatcher() == nullptr) return;
    listener_ = director->getEventDispatcher()->addCustomEventListener(
        engine::Director::EVENT_AFTER_VISIT, [this](engine::EventCustom*) { queueCapture(); });
}

FrameCapture::~FrameCapture() {
    engine::Director* director = engine::Director::getInstance();
    if (listener_ && director && director->getEventDispatcher()) {
        director->getEventDispatcher()->removeEventListener(listener_);
    }
}

void FrameCapture::queueCapture() {
    // The listener stays registered after the first frame; this keeps later frames from queuing
    // the command again.
    if (queued_) return;
    engine::backend::Device* device = engine::backend::Device::getInstance();
    if (device == nullptr) return;
    queued_ = true;
    // A drawable that may only be rendered to cannot be read back; the
    // capture itself turns the layer back once it has read the frame.
    device->setFrameBufferOnly(false);
    command_.init(kCaptureGlobalOrder);
    // The callback holds its own reference to the block and does not capture `this`, so it never
    // reaches into a FrameCapture that is gone.
    command_.func = [delivery = delivery_](const unsigned char* bytes, int width, int height) {
        std::lock_guard lock(delivery->mutex);
        // Null bytes or a zero size leave the frame empty, yet `done` is still set, so `wait` ends
        // then and not at the deadline.
        if (bytes != nullptr && width > 0 && height > 0) {
            delivery->frame.width = width;
            delivery->frame.height = height;
            // Four bytes a pixel: 1068 by 600 gives 2,563,200 bytes.
            delivery->frame.rgba.assign(bytes, bytes + size_t(width) * size_t(height) * 4);
        }
        delivery->done = true;
        delivery->arrived.notify_all();
    };
    engine::Director::getInstance()->getRenderer()->addCommand(&command_);
}

CapturedFrame FrameCapture::wait() {
    if (!queued_) {
        engine::log("FrameCapture: no frame was drawn to capture");
        return {};
    }
    const auto deadline = std::chrono::steady_clock::now() + kDeliveryTimeout;
    for (;;) {
        // The read-back is committed from the completion thread; it runs
        // when the main thread pumps the GPU.
        if (mtl::Device* device = gpuDevice()) device->waitIdle();
        std::unique_lock lock(delivery_->mutex);
        // Sleeps 5 ms at most, so that the loop gets back to pumping the GPU. The predicate is
        // tested before sleeping, so a notification sent earlier is not lost.
        if (delivery_->arrived.wait_for(lock, std::chrono::milliseconds(5),
                                        [this] { return delivery_->done; })) {
            if (delivery_->frame.empty()) engine::log("FrameCapture: the frame could not be read");
            return delivery_->frame;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            engine::log("FrameCapture: the GPU did not deliver the frame");
            return {};
        }
    }
}

bool writePng(const CapturedFrame& frame, const std::string& path) {
    if (frame.empty() ||
        frame.rgba.size() != size_t(frame.width) * size_t(frame.height) * 4) {
        engine::log("writePng: no pixels to write to \"%s\"", path.c_str());
        return false;
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        engine::log("writePng: cannot open \"%s\": %s", path.c_str(), std::strerror(errno));
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Built before setjmp: a longjmp past the construction of a vector would be undefined.
    std::vector<png_byte> row(size_t(frame.width) * 3);
    volatile bool written = false;
    // setjmp first returns 0; an error inside libpng jumps back here with another value, which
    // skips the block and leaves `written` false.
    if (png != nullptr && info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, png_uint_32(frame.width), png_uint_32(frame.height), 8,
                     PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < frame.height; ++y) {
            const unsigned char* in = frame.rgba.data() + size_t(y) * size_t(frame.width) * 4;
            for (int x = 0; x < frame.width; ++x) {
                // Copies red, green and blue and drops alpha: pixel 2 goes from byte 8 of the
                // input to byte 6 of the row.
                std::memcpy(&row[size_t(x) * 3], in + size_t(x) * 4, 3);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
        written = true;
    }
    png_destroy_write_struct(&png, &info);
    // Closing flushes buffered bytes, so a full disk may show only here.
    if (std::fclose(file) != 0) written = false;
    if (!written) {
        engine::log("writePng: writing \"%s\" failed", path.c_str());
        std::remove(path.c_str());
    }
    return written;
}
