/*
 * Checks what the configuration knows before and after it asks the graphics device, using a fake
 * device with chosen features and limits. The fake installs itself as the current device while it
 * lives, and gatherGPUInfo then fills the getters and the keyed values from it. Gathering also
 * affects which formats the image decoder says the device supports. The configuration is a
 * singleton, so each test gets a new one and destroys it at the end.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/base/Configuration.h"
#include "engine/base/Value.h"
#include "engine/platform/ImageDeviceSupport.h"
#include "engine/renderer/backend/Device.h"

namespace {

using engine::Configuration;
using engine::Value;
using engine::backend::FeatureType;

// A device that supports exactly the features in its set.
class FakeDeviceInfo : public engine::backend::DeviceInfo {
public:
    explicit FakeDeviceInfo(std::set<FeatureType> features) : features_(std::move(features)) {
        // The four limits differ from each other, so a value filed under the wrong key shows up in
        // the test.
        maxAttributes_ = 31;
        maxTextureSize_ = 16384;
        maxTextureUnits_ = 8;
        maxSamplesAllowed_ = 4;
    }
    bool init() override { return true; }
    const char* getVendor() const override { return ""; }
    const char* getRenderer() const override { return "Test GPU"; }
    const char* getVersion() const override { return "macOS_GPUFamily1_v4"; }
    const char* getExtension() const override { return "ext"; }
    bool checkForFeatureSupported(FeatureType feature) const override {
        // A feature not in the set counts as missing, which is where the expected false answers
        // for ETC and PVRTC come from.
        return features_.count(feature) != 0;
    }

private:
    std::set<FeatureType> features_;
};

// A device that only describes itself; it makes no GPU objects.
class FakeDevice : public engine::backend::Device {
public:
    // Stands in for any device an earlier test left, until destroyed.
    explicit FakeDevice(std::set<FeatureType> features) : previous_(instance_) {
        // Owned by this fake and deleted in its destructor.
        deviceInfo_ = new FakeDeviceInfo(std::move(features));
        instance_ = this;
    }
    ~FakeDevice() override {
        delete deviceInfo_;
        // Puts back the device found at construction, so nested fakes must go in reverse order of
        // their creation.
        instance_ = previous_;
    }

    // This and the other factories answer null: the fake serves for questions about the device,
    // and code that draws cannot run on it.
    engine::backend::CommandBuffer* newCommandBuffer() override { return nullptr; }
    engine::backend::Buffer* newBuffer(size_t, engine::backend::BufferType,
                                       engine::backend::BufferUsage) override {
        return nullptr;
    }
    engine::backend::TextureBackend* newTexture(
        const engine::backend::TextureDescriptor&) override {
        return nullptr;
    }
    engine::backend::DepthStencilState* createDepthStencilState(
        const engine::backend::DepthStencilDescriptor&) override {
        return nullptr;
    }
    engine::backend::RenderPipeline* newRenderPipeline() override { return nullptr; }
    void setFrameBufferOnly(bool) override {}
    engine::backend::Program* newProgram(const std::string&, const std::string&) override {
        return nullptr;
    }

protected:
    engine::backend::ShaderModule* newShaderModule(engine::backend::ShaderStage,
                                                   const std::string&) override {
        return nullptr;
    }

private:
    // Not owned, only remembered; it must still exist when this fake is destroyed.
    engine::backend::Device* previous_;
};

class ConfigurationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Also destroys an instance left by other tests in the same program, whose stored values
        // would otherwise show here.
        Configuration::destroyInstance();
        configuration = Configuration::getInstance();
    }
    void TearDown() override { Configuration::destroyInstance(); }

    Configuration* configuration = nullptr;
};

TEST_F(ConfigurationTest, StartsWithTheEngineFactsOnly) {
    EXPECT_EQ(configuration->getValue("engine.version").asString(), "engine-4.0");
    // The default passed in is true, so the false answer proves that the key is present and not
    // merely absent.
    EXPECT_FALSE(configuration->getValue("engine.compiled_with_profiler", Value(true)).asBool());
    EXPECT_TRUE(configuration->getValue("engine.compiled_with_gl_state_cache").asBool());
    EXPECT_EQ(configuration->getValue("engine.build_type").asString(), "RELEASE");

    const Value fallback(12);
    // Compares addresses: getValue hands back a reference to the caller's default, so the default
    // must outlive any use of the result.
    EXPECT_EQ(&configuration->getValue("engine.fps", fallback), &fallback)
        << "an absent key answers the default itself";

    EXPECT_FALSE(configuration->supportsNPOT());
    EXPECT_FALSE(configuration->supportsBGRA8888());
    EXPECT_FALSE(configuration->supportsETC());
    EXPECT_EQ(configuration->getMaxPointLightsInShader(), 0);
}

TEST_F(ConfigurationTest, GatheringAsksTheDeviceAndAlwaysSupportsNPOT) {
    // On the heap because it is reference counted and ends with release() below. It has to be
    // installed before the gathering that follows.
    FakeDevice* device = new FakeDevice({FeatureType::S3TC, FeatureType::BGRA8888});
    configuration->gatherGPUInfo();

    // True although the fake lists no such feature: this answer does not come from the device's
    // feature set.
    EXPECT_TRUE(configuration->supportsNPOT());
    EXPECT_TRUE(configuration->supportsS3TC());
    EXPECT_TRUE(configuration->supportsBGRA8888());
    EXPECT_FALSE(configuration->supportsPVRTC());
    EXPECT_EQ(configuration->getExtensions(), "ext");
    EXPECT_EQ(configuration->getMaxTextureSize(), 16384);

    struct Expected {
        const char* key;
        Value value;
    };
    const Expected expected[] = {
        {"vendor", Value("")},
        {"renderer", Value("Test GPU")},
        {"version", Value("macOS_GPUFamily1_v4")},
        {"max_texture_size", Value(16384)},
        {"max_vertex_attributes", Value(31)},
        {"max_texture_units", Value(8)},
        {"max_samples_allowed", Value(4)},
        {"supports_NPOT", Value(true)},
        {"supports_ETC1", Value(false)},
        {"supports_S3TC", Value(true)},
        {"supports_ATITC", Value(false)},
        {"supports_PVRTC", Value(false)},
        {"supports_BGRA8888", Value(true)},
        {"supports_discard_framebuffer", Value(false)},
        {"supports_OES_packed_depth_stencil", Value(false)},
        {"supports_vertex_array_object", Value(false)},
        {"supports_OES_map_buffer", Value(false)},
        {"supports_OES_depth24", Value(false)},
    };
    for (const Expected& e : expected) {
        // Read back by key as well as through the getters above, since scripts of keys and direct
        // calls must agree.
        EXPECT_EQ(configuration->getValue(e.key), e.value) << e.key;
    }
    // The image decoder keeps exactly the formats the device takes.
    EXPECT_TRUE(engine::imageDeviceSupports(engine::ImageDeviceFeature::S3TC));
    EXPECT_TRUE(engine::imageDeviceSupports(engine::ImageDeviceFeature::NPOT));
    EXPECT_FALSE(engine::imageDeviceSupports(engine::ImageDeviceFeature::ETC1));
    EXPECT_FALSE(engine::imageDeviceSupports(engine::ImageDeviceFeature::PVRTC));
    // Destroys the fake, which also puts the previous device back.
    device->release();
    // Done here and not left to TearDown, because the last check needs the state without a
    // configuration.
    Configuration::destroyInstance();
    EXPECT_FALSE(engine::imageDeviceSupports(engine::ImageDeviceFeature::S3TC))
        << "without a configuration the decoder answers for itself";
}

TEST_F(ConfigurationTest, InfoListsEveryKeyOnItsOwnLine) {
    configuration->setValue("engine.fps", Value(30));
    // Setting a key again replaces its value; the checks below want 24 listed and 30 gone.
    configuration->setValue("engine.fps", Value(24));
    const std::string info = configuration->getInfo();
    // rfind with position 0 can match only at the very start, so this is a test for a prefix.
    ASSERT_EQ(info.rfind("\n{\n", 0), 0u) << info;
    for (const char* line :
         {"\tengine.version: engine-4.0\n", "\tengine.build_type: RELEASE\n",
          "\tengine.compiled_with_profiler: false\n",
          "\tengine.compiled_with_gl_state_cache: true\n", "\tengine.fps: 24\n"}) {
        // Searched for one by one, so the test does not depend on the order in which the keys are
        // listed.
        EXPECT_NE(info.find(line), std::string::npos) << line << " in " << info;
    }
    EXPECT_EQ(info.find("engine.fps: 30"), std::string::npos);
}

}  // namespace
