/*
 * Picks one Metal feature set for a device and derives limits, feature answers and a version
 * string from it. The constructor stores the device's name and the first supported code it finds;
 * init has to run after it, because the limits are computed from that code. The version string and
 * the family-dependent feature checks read the same stored code.
 */
#include "engine/renderer/backend/metal/DeviceInfoMTL.h"

#include "system/metal/Device.h"

namespace engine::backend {

namespace {

bool isIOSFamily(int32_t set) {
    return set >= 0 && set <= 15;
}

bool isMacFamily(int32_t set) {
    return set >= 10000 && set <= 10005;
}

// The OpenGL stand-in for Metal claims an iOS family for its limits but
// stores none of the compressed formats those families bring (ETC2, PVRTC):
// answering true would send such data to a texture that refuses it, and the
// picture would draw blank; it is decoded before it reaches a texture.
constexpr bool kStoresCompressedFormats = false;

}  // namespace

DeviceInfoMTL::DeviceInfoMTL(mtl::Device* device) {
    if (device == nullptr) return;
    deviceName_ = device->name();
    // The top codes pair recent versions with rising GPU families: 12 to 15 are families 1 to 4.
    // Counting down therefore meets the highest family first; a device that refuses 15 but accepts
    // 14 ends with 14. Without a match the code stays -1.
    for (int32_t code = 15; code >= 0; --code) {
        if (device->supportsFeatureSet(mtl::FeatureSet(code))) {
            featureSet_ = code;
            break;
        }
    }
}

bool DeviceInfoMTL::init() {
    const int32_t set = featureSet_;
    if (isIOSFamily(set) || isMacFamily(set)) {
        maxAttributes_ = 31;
        maxSamplesAllowed_ = 16;
    }
    // A code outside both ranges, such as -1, gets 0 texture units here and texture size 0 from
    // the switch below.
    maxTextureUnits_ = isIOSFamily(set) ? 31 : isMacFamily(set) ? 128 : 0;

    switch (set) {
        case 0:
        case 1:
            maxTextureSize_ = 4096;
            break;
        case 2:
        case 3:
        case 5:
        case 6:
        case 8:
        case 9:
        case 12:
        case 13:
            maxTextureSize_ = 8192;
            break;
        // Families 3 and 4 in each of their versions. Families 1 and 2 get 4096 in version 1 and
        // 8192 from version 2 on.
        case 4:
        case 7:
        case 10:
        case 11:
        case 14:
        case 15:
            maxTextureSize_ = 16384;
            break;
        default:
            maxTextureSize_ = isMacFamily(set) ? 16384 : 0;
            break;
    }
    return true;
}

const char* DeviceInfoMTL::getVendor() const {
    return "";
}

const char* DeviceInfoMTL::getRenderer() const {
    // Points into deviceName_, so the text lives no longer than this object.
    return deviceName_.c_str();
}

const char* DeviceInfoMTL::getVersion() const {
    return featureSetName(featureSet_);
}

const char* DeviceInfoMTL::getExtension() const {
    return "";
}

bool DeviceInfoMTL::checkForFeatureSupported(FeatureType feature) const {
    switch (feature) {
        case FeatureType::ETC1:
        case FeatureType::PVRTC:
            return isIOSFamily(featureSet_) && kStoresCompressedFormats;
        case FeatureType::S3TC:
            return isMacFamily(featureSet_);
        case FeatureType::BGRA8888:
            return true;
        case FeatureType::PACKED_DEPTH_STENCIL:
            return packedDepthStencil_;
        case FeatureType::GPU_FAMILY_2:
            switch (featureSet_) {
                // The iOS codes except 0, 2, 5, 8 and 12, which are the family 1 sets; higher
                // families count as well.
                case 1:
                case 3:
                case 4:
                case 6:
                case 7:
                case 9:
                case 10:
                case 11:
                case 13:
                case 14:
                case 15:
                    return true;
                default:
                    return false;
            }
        default:
            return false;
    }
}

const char* DeviceInfoMTL::featureSetName(int32_t featureSet) {
    // Indexed directly by code, so the order of the names must not change.
    static const char* const kIOSNames[] = {
        "iOS_GPUFamily1_v1", "iOS_GPUFamily2_v1", "iOS_GPUFamily1_v2", "iOS_GPUFamily2_v2",
        "iOS_GPUFamily3_v1", "iOS_GPUFamily1_v3", "iOS_GPUFamily2_v3", "iOS_GPUFamily3_v2",
        "iOS_GPUFamily1_v4", "iOS_GPUFamily2_v4", "iOS_GPUFamily3_v3", "iOS_GPUFamily4_v1",
        "iOS_GPUFamily1_v5", "iOS_GPUFamily2_v5", "iOS_GPUFamily3_v4", "iOS_GPUFamily4_v2",
    };
    static const char* const kMacNames[] = {
        "macOS_GPUFamily1_v1", "macOS_GPUFamily1_v2", "macOS_ReadWriteTextureTier2",
        "macOS_GPUFamily1_v3", "macOS_GPUFamily1_v4", "macOS_GPUFamily2_v1",
    };
    // The range checks are also the bounds checks of the tables. Mac codes are shifted first:
    // 10005 reads entry 5, the last one.
    if (isIOSFamily(featureSet)) return kIOSNames[featureSet];
    if (isMacFamily(featureSet)) return kMacNames[featureSet - 10000];
    return "";
}

}  // namespace engine::backend
