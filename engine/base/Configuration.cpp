#include "engine/base/Configuration.h"

#include "engine/base/Utils.h"
#include "engine/renderer/backend/Device.h"

namespace engine {

namespace {

Configuration* sharedConfiguration = nullptr;

}  // namespace

Configuration* Configuration::getInstance() {
    if (sharedConfiguration == nullptr) {
        sharedConfiguration = new Configuration();
        sharedConfiguration->init();
    }
    return sharedConfiguration;
}

void Configuration::destroyInstance() {
    // Forget it first, so that nothing reached from the release finds a
    // configuration that is going away.
    Configuration* configuration = sharedConfiguration;
    sharedConfiguration = nullptr;
    safeRelease(configuration);
}

Configuration::~Configuration() = default;

bool Configuration::init() {
    valueDict_["engine.version"] = Value(engineVersion());
    valueDict_["engine.compiled_with_profiler"] = Value(false);
    valueDict_["engine.compiled_with_gl_state_cache"] = Value(true);
    valueDict_["engine.build_type"] = Value("RELEASE");
    return true;
}

void Configuration::gatherGPUInfo() {
    backend::Device* device = backend::Device::getInstance();
    const backend::DeviceInfo* info = device ? device->getDeviceInfo() : nullptr;

    if (info) {
        valueDict_["vendor"] = Value(info->getVendor());
        valueDict_["renderer"] = Value(info->getRenderer());
        valueDict_["version"] = Value(info->getVersion());
        valueDict_["max_texture_size"] = Value(info->getMaxTextureSize());
        valueDict_["max_vertex_attributes"] = Value(info->getMaxAttributes());
        valueDict_["max_texture_units"] = Value(info->getMaxTextureUnits());
        valueDict_["max_samples_allowed"] = Value(info->getMaxSamplesAllowed());
    }

    // Every device this engine runs on takes textures of any size.
    supportsNPOT_ = true;
    valueDict_["supports_NPOT"] = Value(true);

    if (!info) return;

    struct Feature {
        backend::FeatureType type;
        const char* key;
        bool Configuration::*field;
    };
    static constexpr Feature kFeatures[] = {
        {backend::FeatureType::ETC1, "supports_ETC1", &Configuration::supportsETC1_},
        {backend::FeatureType::S3TC, "supports_S3TC", &Configuration::supportsS3TC_},
        {backend::FeatureType::ATITC, "supports_ATITC", &Configuration::supportsATITC_},
        {backend::FeatureType::PVRTC, "supports_PVRTC", &Configuration::supportsPVRTC_},
        {backend::FeatureType::BGRA8888, "supports_BGRA8888", &Configuration::supportsBGRA8888_},
        {backend::FeatureType::DISCARD_FRAMEBUFFER, "supports_discard_framebuffer",
         &Configuration::supportsDiscardFramebuffer_},
        {backend::FeatureType::PACKED_DEPTH_STENCIL, "supports_OES_packed_depth_stencil",
         &Configuration::supportsOESPackedDepthStencil_},
        {backend::FeatureType::VERTEX_ARRAY_OBJECT, "supports_vertex_array_object",
         &Configuration::supportsShareableVAO_},
        {backend::FeatureType::MAP_BUFFER, "supports_OES_map_buffer",
         &Configuration::supportsMapBuffer_},
        {backend::FeatureType::DEPTH24, "supports_OES_depth24",
         &Configuration::supportsOESDepth24_},
    };
    for (const Feature& feature : kFeatures) {
        const bool supported = info->checkForFeatureSupported(feature.type);
        this->*feature.field = supported;
        valueDict_[feature.key] = Value(supported);
    }

    glExtensions_ = info->getExtension();
}

const Value& Configuration::getValue(const std::string& key, const Value& defaultValue) const {
    auto found = valueDict_.find(key);
    return found != valueDict_.end() ? found->second : defaultValue;
}

void Configuration::setValue(const std::string& key, const Value& value) {
    valueDict_[key] = value;
}

std::string Configuration::getInfo() const {
    const Value copy(valueDict_);
    return copy.getDescription();
}

int Configuration::getMaxTextureSize() const {
    backend::Device* device = backend::Device::getInstance();
    const backend::DeviceInfo* info = device ? device->getDeviceInfo() : nullptr;
    return info ? info->getMaxTextureSize() : 0;
}

}  // namespace engine
