#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/renderer/backend/metal/DeviceMTL.h"
#include "system/metal/Metal.h"

namespace backend_test {

// The size of the layer's drawables.
constexpr uint32_t kDrawableWidth = 64;
constexpr uint32_t kDrawableHeight = 48;

// The headless Metal device of the process with its layer, made once: the
// backend's device singleton lives for the whole run.
engine::backend::DeviceMTL& device();
mtl::Device& metalDevice();

// Pixels handed over by a read-back, copied; `thread` tells where it ran.
struct Capture {
    bool called = false;
    bool offMainThread = false;
    std::vector<uint8_t> bytes;
    size_t width = 0;
    size_t height = 0;

    // Four bytes of pixel (x, y), rows top first.
    std::vector<uint8_t> pixel(size_t x, size_t y) const;
};

// A test on the device with GPU validation on. Every message of the GPU layer
// fails the test unless the test takes it; engine log lines are collected.
class MetalTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs committed GPU work and completion handlers until there is none.
    void finishGpuWork();
    std::vector<std::string> takeGpuMessages();
    std::vector<std::string> takeLogLines();
};

bool containsText(const std::vector<std::string>& lines, const std::string& part);

}  // namespace backend_test
