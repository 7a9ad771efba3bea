#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Mat4.h"
#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "engine/base/Vec3.h"
#include "game/uikit/GVRetainedList.h"

namespace engine {
class Texture2D;
}

// One image of a skeleton: a rectangle of the skeleton's sprite sheet,
// already centred on its offset and scaled, ready to be placed by a frame
// matrix.
struct GVExoSkeletonPart {
    std::string imageName;  // sprite-frame name, with ".png"
    std::vector<engine::Vec3> positions;
    std::vector<std::pair<float, float>> texCoords;
    engine::Color4F color{1.0f, 1.0f, 1.0f, 1.0f};
    std::vector<int32_t> indices;
};

// A named point of one frame at which other objects are hung.
struct GVExoSkeletonAttachPose {
    std::string name;
    engine::Mat4 transform;
    int32_t index = 0;
    int32_t alpha = 255;

    // Where a hung object stands: the transform applied to (1, 1, 1, 1),
    // which is not the bare translation.
    engine::Vec2 getAttachPosition() const;
    // The lengths of the transform's first and second columns.
    engine::Vec2 getAttachScale() const;
};

// One frame of an animation: the parts shown, in drawing order, with their
// matrices and alphas (parallel lists), its events and its attach poses
// sorted by index.
class GVExoSkeletonAnimationFrame : public engine::Ref {
public:
    static GVExoSkeletonAnimationFrame* create();
    ~GVExoSkeletonAnimationFrame() override = default;
    virtual bool init() { return true; }

    float duration = 0.0f;
    std::vector<engine::Mat4> matrices;
    // Position in the asset's part list, -1 for a name no part has.
    std::vector<int32_t> partIndices;
    std::vector<std::string> events;
    std::vector<GVExoSkeletonAttachPose> attachPoses;
    std::vector<int32_t> alphas;

protected:
    GVExoSkeletonAnimationFrame() = default;
};

// A named list of frames; holds one reference per frame.
class GVExoSkeletonAnimation : public engine::Ref {
public:
    static GVExoSkeletonAnimation* create();
    virtual bool init() { return true; }

    // Takes a reference to the frame.
    void addFrame(GVExoSkeletonAnimationFrame* frame);

    std::string name;
    GVRetainedList<GVExoSkeletonAnimationFrame> frames;
    // The sum of the frames' durations after folding.
    float totalDuration = 0.0f;

protected:
    GVExoSkeletonAnimation() = default;
};

// A skeleton loaded from its property list, shared by every node that shows
// it. Never changes after loading. It holds its sheet's texture, so a sheet
// unloaded while the skeleton is still cached or shown is never drawn from
// freed memory.
class GVExoSkeletonDataAsset : public engine::Ref {
public:
    static GVExoSkeletonDataAsset* create();
    ~GVExoSkeletonDataAsset() override;
    virtual bool init() { return true; }

    // Fills a new asset from the file's root dictionary. Malformed data is
    // logged and left out; the result is always safe to draw.
    void loadFromValueMap(const engine::ValueMap& root);
    // True when `current` repeats `previous` (durations and attach-point
    // indices aside) and may be folded into it.
    static bool isSameFrame(const engine::ValueMap& previous, const engine::ValueMap& current);

    // The six numbers a, b, c, d, tx, ty of a matrix in the file's downward
    // y axis as a transform of the engine's upward axis. Missing numbers
    // read as those of the identity.
    static engine::Mat4 convertMatrix(const engine::Value& matrix);
    // An "alpha" number as a byte; null gives 255.
    static int32_t convertAlpha(const engine::Value& alpha);

    const std::vector<GVExoSkeletonPart>& getParts() const { return parts_; }
    const std::vector<GVExoSkeletonAnimation*>& getAnimations() const {
        return animations_.items();
    }
    engine::Texture2D* getTexture() const { return texture_; }
    // The frame, or null when either index is out of range.
    GVExoSkeletonAnimationFrame* getFrame(int animationIndex, int frameIndex) const;

protected:
    GVExoSkeletonDataAsset() = default;

private:
    void loadParts(const engine::ValueMap& root);
    void loadAnimation(const engine::ValueMap& entry);
    int32_t findPart(const std::string& imageName) const;

    std::vector<GVExoSkeletonPart> parts_;
    GVRetainedList<GVExoSkeletonAnimation> animations_;
    engine::Texture2D* texture_ = nullptr;  // retained
};
