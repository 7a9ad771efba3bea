#include "engine/platform/ImageDeviceSupport.h"

#include <atomic>

namespace engine {

namespace {

bool defaultSupport(ImageDeviceFeature feature) {
    return feature == ImageDeviceFeature::NPOT || feature == ImageDeviceFeature::BGRA8888;
}

// Images are decoded on the texture cache's loader thread too.
std::atomic<ImageDeviceSupportQuery> s_query{nullptr};

}  // namespace

bool imageDeviceSupports(ImageDeviceFeature feature) {
    const ImageDeviceSupportQuery query = s_query.load(std::memory_order_acquire);
    return query != nullptr ? query(feature) : defaultSupport(feature);
}

void setImageDeviceSupportQuery(ImageDeviceSupportQuery query) {
    s_query.store(query, std::memory_order_release);
}

}  // namespace engine
