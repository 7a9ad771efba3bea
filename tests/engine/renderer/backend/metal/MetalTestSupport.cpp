/*
 * Keeps one headless Metal device for the whole process and gathers what the GPU layer and the
 * engine log say during a test. SetUp installs the two collectors; TearDown drains the GPU, fails
 * on leftover GPU messages and takes the collectors out again. Both lists sit behind one mutex,
 * because read-back handlers run off the main thread.
 */
#include "MetalTestSupport.h"

#include <mutex>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"

namespace backend_test {

namespace {

std::mutex messagesMutex;
std::vector<std::string> gpuMessages;
std::vector<std::string> logLines;

void collectLogLine(const char* line) {
    std::lock_guard lock(messagesMutex);
    logLines.emplace_back(line);
}

struct MetalSetup {
    mtl::Ptr<mtl::Device> metal;
    mtl::Ptr<mtl::Layer> layer;
    engine::backend::DeviceMTL* device = nullptr;

    MetalSetup() {
        metal = mtl::CreateSystemDefaultDevice();
        // Without a Metal device both `metal` and `device` stay null, and SetUp turns that into a
        // failed assertion.
        if (!metal) return;
        metal->setValidationEnabled(true);
        layer = mtl::Layer::layer();
        layer->setDevice(metal);
        layer->setPixelFormat(mtl::PixelFormat::BGRA8Unorm);
        layer->setFramebufferOnly(true);
        layer->setDrawableSize({double(kDrawableWidth), double(kDrawableHeight)});
        engine::backend::DeviceMTL::setCAMetalLayer(layer.get());
        device = static_cast<engine::backend::DeviceMTL*>(engine::backend::Device::getInstance());
    }
};

MetalSetup& setup() {
    static MetalSetup instance;
    return instance;
}

}  // namespace

engine::backend::DeviceMTL& device() {
    return *setup().device;
}

mtl::Device& metalDevice() {
    return *setup().metal;
}

std::vector<uint8_t> Capture::pixel(size_t x, size_t y) const {
    // Rows are tightly packed at four bytes a pixel: with width 2, pixel (1, 1) starts at (1 * 2 +
    // 1) * 4 = 12. The coordinates are not checked.
    const size_t at = (y * width + x) * 4;
    return std::vector<uint8_t>(bytes.begin() + long(at), bytes.begin() + long(at + 4));
}

void MetalTest::SetUp() {
    ASSERT_NE(setup().device, nullptr) << "no headless GPU device";
    mtl::setMessageHandler([](const std::string& message) {
        std::lock_guard lock(messagesMutex);
        gpuMessages.push_back(message);
    });
    engine::setLogForwarder(collectLogLine);
}

void MetalTest::TearDown() {
    // Waiting comes first so that messages from late handlers are in the list before it is taken.
    // The check is needed because TearDown also runs after a failed SetUp.
    if (setup().metal) finishGpuWork();
    // Depth-stencil states are autoreleased into the frame's pool.
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
    const auto left = takeGpuMessages();
    EXPECT_TRUE(left.empty()) << "unexpected GPU messages: " << testing::PrintToString(left);
    mtl::setMessageHandler({});
    engine::setLogForwarder(nullptr);
    takeLogLines();
}

void MetalTest::finishGpuWork() {
    metalDevice().waitIdle();
}

std::vector<std::string> MetalTest::takeGpuMessages() {
    std::lock_guard lock(messagesMutex);
    return std::exchange(gpuMessages, {});
}

std::vector<std::string> MetalTest::takeLogLines() {
    std::lock_guard lock(messagesMutex);
    return std::exchange(logLines, {});
}

bool containsText(const std::vector<std::string>& lines, const std::string& part) {
    for (const auto& line : lines) {
        if (line.find(part) != std::string::npos) return true;
    }
    return false;
}

}  // namespace backend_test
