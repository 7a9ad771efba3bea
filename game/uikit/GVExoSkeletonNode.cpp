#include "game/uikit/GVExoSkeletonNode.h"

#include <algorithm>
#include <limits>

#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "game/uikit/GVExoSkeletonData.h"
#include "game/uikit/GVExoSkeletonDataAsset.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;

namespace {

const ValueVector& vectorAt(const ValueMap& map, const char* key) {
    static const ValueVector empty;
    const auto found = map.find(key);
    return found != map.end() && found->second.getType() == Value::Type::VECTOR
               ? found->second.asValueVector()
               : empty;
}

float floatAt(const ValueMap& map, const char* key) {
    const auto found = map.find(key);
    return found == map.end() ? 0.0f : found->second.asFloat();
}

// A file transform a, b, c, d, tx, ty (y pointing down) applied to a point
// of the upward y axis.
Vec2 applyFileMatrix(const ValueVector& m, const Vec2& p) {
    if (m.size() < 6) return p;
    const float a = m[0].asFloat(), b = m[1].asFloat(), c = m[2].asFloat();
    const float d = m[3].asFloat(), tx = m[4].asFloat(), ty = m[5].asFloat();
    return Vec2(a * p.x - c * p.y + tx, -b * p.x + d * p.y - ty);
}

const ValueMap* findByName(const ValueVector& list, const std::string& name) {
    for (const Value& entry : list) {
        if (entry.getType() != Value::Type::MAP) continue;
        const ValueMap& map = entry.asValueMap();
        const auto found = map.find("name");
        if (found != map.end() && found->second.asString() == name) return &map;
    }
    return nullptr;
}

}  // namespace

GVExoSkeletonNode* GVExoSkeletonNode::create(GVExoSkeletonData* data) {
    if (data == nullptr || data->getAsset() == nullptr) {
        engine::log("GVExoSkeletonNode: no skeleton data to show");
        return nullptr;
    }
    auto* node = new GVExoSkeletonNode();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    data->retain();
    node->data_ = data;
    node->setCascadeOpacityEnabled(true);
    node->autorelease();
    return node;
}

GVExoSkeletonNode::~GVExoSkeletonNode() {
    if (data_) data_->release();
}

void GVExoSkeletonNode::showFrame(int32_t frameIndex, int32_t animationIndex) {
    if (data_->getFrame(animationIndex, frameIndex).empty()) {
        engine::log("GVExoSkeletonNode: no frame %d in animation %d", frameIndex, animationIndex);
        return;
    }
    animationIndex_ = animationIndex;
    frameIndex_ = frameIndex;
    updateBoundingRect();
}

void GVExoSkeletonNode::updateBoundingRect() {
    const ValueMap& plist = data_->getAsset()->getPlist();
    const ValueVector& parts = vectorAt(plist, "parts");
    const float compensation = floatAt(plist, "partScaleCompensation");
    const float scale = compensation > 0.0f ? 1.0f / compensation : 1.0f;
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();

    float minX = std::numeric_limits<float>::max(), minY = minX;
    float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
    for (const Value& entry : vectorAt(data_->getFrame(animationIndex_, frameIndex_), "parts")) {
        if (entry.getType() != Value::Type::MAP) continue;
        const ValueMap& placed = entry.asValueMap();
        const auto name = placed.find("name");
        if (name == placed.end()) continue;
        const ValueMap* part = findByName(parts, name->second.asString());
        if (part == nullptr) continue;
        // The part image, centred at its offset (file y pointing down).
        const engine::SpriteFrame* image =
            frames->getSpriteFrameByName(name->second.asString() + ".png");
        const engine::Size size = image ? image->getOriginalSize() : engine::Size();
        const Vec2 centre(floatAt(*part, "offsetX"), -floatAt(*part, "offsetY"));
        const float halfW = size.width * scale / 2.0f, halfH = size.height * scale / 2.0f;
        const auto matrix = placed.find("matrix");
        const ValueVector& m =
            matrix != placed.end() && matrix->second.getType() == Value::Type::VECTOR
                ? matrix->second.asValueVector()
                : ValueVector{};
        for (const Vec2& corner :
             {Vec2(-halfW, -halfH), Vec2(halfW, -halfH), Vec2(-halfW, halfH), Vec2(halfW, halfH)}) {
            const Vec2 p = applyFileMatrix(m, Vec2(centre.x + corner.x, centre.y + corner.y));
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
        }
    }
    boundingRect_ =
        minX <= maxX ? engine::Rect(minX, minY, maxX - minX, maxY - minY) : engine::Rect();
}

bool GVExoSkeletonNode::getAttachPointPosition(const std::string& name, Vec2* position) const {
    const ValueMap& frame = data_->getFrame(animationIndex_, frameIndex_);
    const ValueMap* point = findByName(vectorAt(frame, "attachPoints"), name);
    if (point == nullptr) return false;
    const auto matrix = point->find("matrix");
    if (matrix == point->end() || matrix->second.getType() != Value::Type::VECTOR) return false;
    *position = applyFileMatrix(matrix->second.asValueVector(), Vec2::ZERO);
    return true;
}

void GVExoSkeletonNode::maskPart(const std::string& part) {
    maskedParts_.insert(part + ".png");
}

void GVExoSkeletonNode::unmaskPart(const std::string& part) {
    maskedParts_.erase(part + ".png");
}

bool GVExoSkeletonNode::isPartMasked(const std::string& part) const {
    return maskedParts_.count(part + ".png") != 0;
}
