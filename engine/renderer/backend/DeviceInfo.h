#pragma once

#include <cstdint>

namespace engine::backend {

// The capability codes a device answers through checkForFeatureSupported.
enum class FeatureType : uint32_t {
    ETC1 = 0,
    S3TC = 1,
    ATITC = 2,
    PVRTC = 3,
    BGRA8888 = 4,
    DISCARD_FRAMEBUFFER = 5,
    PACKED_DEPTH_STENCIL = 6,
    VERTEX_ARRAY_OBJECT = 7,
    MAP_BUFFER = 8,
    DEPTH24 = 9,
    GPU_FAMILY_2 = 10,
};

// What the GPU is and can do: its names, its limits and its optional
// features. Each backend fills the limits in `init`.
class DeviceInfo {
public:
    virtual ~DeviceInfo() = default;

    virtual bool init() = 0;
    // Texts that stay valid as long as the object.
    virtual const char* getVendor() const = 0;
    virtual const char* getRenderer() const = 0;
    virtual const char* getVersion() const = 0;
    virtual const char* getExtension() const = 0;
    virtual bool checkForFeatureSupported(FeatureType feature) const = 0;

    int32_t getMaxAttributes() const { return maxAttributes_; }
    int32_t getMaxTextureSize() const { return maxTextureSize_; }
    int32_t getMaxTextureUnits() const { return maxTextureUnits_; }
    int32_t getMaxSamplesAllowed() const { return maxSamplesAllowed_; }

protected:
    int32_t maxAttributes_ = 0;
    int32_t maxTextureSize_ = 0;
    int32_t maxTextureUnits_ = 0;
    int32_t maxSamplesAllowed_ = 0;
};

}  // namespace engine::backend
