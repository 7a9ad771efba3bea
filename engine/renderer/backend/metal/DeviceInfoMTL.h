#pragma once

#include <cstdint>
#include <string>

#include "engine/renderer/backend/DeviceInfo.h"

namespace mtl {
class Device;
}

namespace engine::backend {

// The Metal GPU's name, its best iOS feature set and the limits and features
// that follow from it.
class DeviceInfoMTL : public DeviceInfo {
public:
    // Probes the device's feature sets, newest first.
    explicit DeviceInfoMTL(mtl::Device* device);

    // Sets the limits from the feature set; always succeeds.
    bool init() override;
    // Empty.
    const char* getVendor() const override;
    // The device's name.
    const char* getRenderer() const override;
    // The name of the feature set; empty when there is none.
    const char* getVersion() const override;
    // Empty.
    const char* getExtension() const override;
    bool checkForFeatureSupported(FeatureType feature) const override;

    // The Metal feature-set code, -1 when none of the probed sets is supported.
    int32_t getFeatureSet() const { return featureSet_; }
    // The name of a feature-set code; empty for codes without one.
    static const char* featureSetName(int32_t featureSet);

private:
    std::string deviceName_;
    int32_t featureSet_ = -1;
    bool packedDepthStencil_ = false;
};

}  // namespace engine::backend
