/*
 * Answers lookups by animation and frame index straight from the asset's property list. Each query
 * goes through animations() and two tolerant helpers, so a missing asset, key or index, or a value
 * of the wrong type, gives an empty result instead of a failure.
 */
#include "game/uikit/GVExoSkeletonData.h"

#include "game/uikit/GVExoSkeletonDataAsset.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

const ValueVector& vectorAt(const ValueMap& map, const char* key) {
    // Static because the function returns a reference, which must outlive the call.
    static const ValueVector empty;
    const auto found = map.find(key);
    return found != map.end() && found->second.getType() == Value::Type::VECTOR
               ? found->second.asValueVector()
               : empty;
}

// Checks the index before the type, so callers may pass -1 or an index past the end and get the
// empty map.
const ValueMap& mapIn(const ValueVector& list, int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= list.size() ||
        list[static_cast<size_t>(index)].getType() != Value::Type::MAP) {
        return engine::emptyValueMap;
    }
    return list[static_cast<size_t>(index)].asValueMap();
}

}  // namespace

GVExoSkeletonData* GVExoSkeletonData::create() {
    auto* data = new GVExoSkeletonData();
    data->autorelease();
    return data;
}

GVExoSkeletonData::~GVExoSkeletonData() {
    if (asset_) asset_->release();
}

void GVExoSkeletonData::setAsset(GVExoSkeletonDataAsset* asset) {
    if (asset == asset_) return;
    // Retaining first keeps the new asset alive even if releasing the old one drops the last other
    // reference to it.
    if (asset) asset->retain();
    if (asset_) asset_->release();
    asset_ = asset;
}

// Without an asset the list is empty, so a name search gives -1 and the count is 0.
const ValueVector& GVExoSkeletonData::animations() const {
    return vectorAt(asset_ ? asset_->getPlist() : engine::emptyValueMap, "animations");
}

int32_t GVExoSkeletonData::findAnimationIndex(const std::string& name) const {
    const ValueVector& list = animations();
    for (size_t i = 0; i < list.size(); ++i) {
        const ValueMap& animation = mapIn(list, static_cast<int32_t>(i));
        const auto found = animation.find("name");
        // The first match wins when two animations share a name.
        if (found != animation.end() && found->second.asString() == name) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

int32_t GVExoSkeletonData::getAnimationCount() const {
    return static_cast<int32_t>(animations().size());
}

std::vector<float> GVExoSkeletonData::getFrameDurations(int32_t animationIndex) const {
    std::vector<float> durations;
    const ValueVector& frames = vectorAt(mapIn(animations(), animationIndex), "frames");
    for (size_t i = 0; i < frames.size(); ++i) {
        const ValueMap& frame = mapIn(frames, static_cast<int32_t>(i));
        const auto found = frame.find("duration");
        // A frame without a duration still gets an entry, so position i in the result stays frame
        // i.
        durations.push_back(found == frame.end() ? 0.0f : found->second.asFloat());
    }
    return durations;
}

const ValueMap& GVExoSkeletonData::getFrame(int32_t animationIndex, int32_t frameIndex) const {
    return mapIn(vectorAt(mapIn(animations(), animationIndex), "frames"), frameIndex);
}
