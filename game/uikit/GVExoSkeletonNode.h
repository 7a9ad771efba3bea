#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "engine/2d/Node.h"
#include "engine/base/Geometry.h"

class GVExoSkeletonData;

// A skeletal body: the parts of a cached skeleton posed on one frame of one
// of its animations. This node keeps the pose, the bounding rectangle of the
// posed parts (in its own space, read by touch tests), its attach points'
// places, its mirroring and the set of masked parts; a masked part is drawn
// with its opacity times the masked-opacity factor.
class GVExoSkeletonNode : public engine::Node {
public:
    // Null for null data or data bound to no asset. Autoreleased.
    static GVExoSkeletonNode* create(GVExoSkeletonData* data);
    ~GVExoSkeletonNode() override;

    GVExoSkeletonData* getData() const { return data_; }
    // Poses the parts on a frame; an unknown animation or frame is logged
    // and leaves the pose as it was.
    void showFrame(int32_t frameIndex, int32_t animationIndex);
    int32_t getAnimationIndex() const { return animationIndex_; }
    int32_t getFrameIndex() const { return frameIndex_; }
    const engine::Rect& getBoundingRect() const { return boundingRect_; }
    // Where the named attach point sits in the current pose, in the node's
    // space; false when the frame has no such point.
    bool getAttachPointPosition(const std::string& name, engine::Vec2* position) const;

    // Masked part images are named part + ".png".
    void maskPart(const std::string& part);
    void unmaskPart(const std::string& part);
    bool isPartMasked(const std::string& part) const;
    void setMaskedOpacity(float factor) { maskedOpacity_ = factor; }
    float getMaskedOpacity() const { return maskedOpacity_; }

    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }
    virtual void setFlippedX(bool flipped) { flippedX_ = flipped; }
    virtual void setFlippedY(bool flipped) { flippedY_ = flipped; }
    float getFactor() const { return factor_; }
    void setFactor(float factor) { factor_ = factor; }

private:
    GVExoSkeletonNode() = default;
    void updateBoundingRect();

    GVExoSkeletonData* data_ = nullptr;  // retained
    int32_t animationIndex_ = -1;
    int32_t frameIndex_ = -1;
    engine::Rect boundingRect_;
    std::set<std::string> maskedParts_;
    float maskedOpacity_ = 0.0f;
    float factor_ = 1.0f;
    bool flippedX_ = false;
    bool flippedY_ = false;
};
