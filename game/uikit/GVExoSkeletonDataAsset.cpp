/*
 * Converts a skeleton's property list into parts with ready geometry and animations whose frames
 * refer to those parts by index. Parts are loaded first, since frames look up their part names
 * among them; each frame then gets converted matrices, alphas, events and attach poses.
 * Consecutive frames that look alike are merged into one longer frame. Malformed entries are
 * mostly logged and replaced by defaults, so one bad record does not stop the load.
 */
#include "game/uikit/GVExoSkeletonDataAsset.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Log.h"
#include "engine/base/ValueLookup.h"
#include "engine/renderer/Texture2D.h"
#include "engine/base/Vec4.h"

namespace {

// Lives as long as the program because the array helpers return references to it.
const engine::ValueVector kNoValues;

// The array under `key`, or an empty one (logged) when the key is missing
// or holds something else: a malformed file then loads as far as it can.
const engine::ValueVector& arrayAt(const engine::ValueMap& map, const char* key) {
    auto it = map.find(key);
    if (it != map.end() && it->second.getType() == engine::Value::Type::VECTOR) {
        return it->second.asValueVector();
    }
    engine::log("GVExoSkeleton: \"%s\" is missing or not an array; read as empty", key);
    return kNoValues;
}

using engine::valueAt;

bool isMap(const engine::Value& value) {
    return value.getType() == engine::Value::Type::MAP;
}

const engine::ValueMap kNoMap;
const engine::ValueMap& asMap(const engine::Value& value) {
    return isMap(value) ? value.asValueMap() : kNoMap;
}

bool sameMatrix(const engine::Value& previous, const engine::Value& current) {
    const bool previousIsArray = previous.getType() == engine::Value::Type::VECTOR;
    const bool currentIsArray = current.getType() == engine::Value::Type::VECTOR;
    // Two missing matrices count as the same, since convertMatrix reads both as identity; one
    // missing and one present do not.
    if (!previousIsArray || !currentIsArray) return previousIsArray == currentIsArray;
    const auto& a = previous.asValueVector();
    const auto& b = current.asValueVector();
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // An exact comparison: frames that differ by even a tiny movement stay separate.
        if (a[i].asFloat() != b[i].asFloat()) return false;
    }
    return true;
}

// Name, converted alpha and matrix of two "parts" or "attachPoints" entries.
bool samePlacedEntry(const engine::Value& previous, const engine::Value& current) {
    const auto& a = asMap(previous);
    const auto& b = asMap(current);
    // Alphas are compared after conversion, so 0.5 and 0.501 match (both become 127), as do a
    // missing alpha and 1.
    return valueAt(a, "name").asString() == valueAt(b, "name").asString() &&
           GVExoSkeletonDataAsset::convertAlpha(valueAt(a, "alpha")) ==
               GVExoSkeletonDataAsset::convertAlpha(valueAt(b, "alpha")) &&
           sameMatrix(valueAt(a, "matrix"), valueAt(b, "matrix"));
}

size_t arraySize(const engine::ValueMap& map, const char* key) {
    const engine::Value& value = valueAt(map, key);
    return value.getType() == engine::Value::Type::VECTOR ? value.asValueVector().size() : 0;
}

// Does the job of arrayAt without the log line, for isSameFrame, which only compares records.
const engine::ValueVector& quietArrayAt(const engine::ValueMap& map, const char* key) {
    const engine::Value& value = valueAt(map, key);
    return value.getType() == engine::Value::Type::VECTOR ? value.asValueVector() : kNoValues;
}

}  // namespace

// ---- Attach poses ----

engine::Vec2 GVExoSkeletonAttachPose::getAttachPosition() const {
    // The point transformed is (1, 1), not the origin. An identity transform gives (1, 1), and one
    // that moves by (10, -20) gives (11, -19).
    engine::Vec4 corner(1.0f, 1.0f, 1.0f, 1.0f);
    transform.transformVector(&corner);
    return {corner.x, corner.y};
}

engine::Vec2 GVExoSkeletonAttachPose::getAttachScale() const {
    const float* m = transform.m;  // column-major: m[0..3] is the first column
    // The length of each axis column, which rotation does not change: a first column of (0, 2)
    // gives an x scale of 2. Lengths are not negative, so mirroring does not show in the result.
    return {std::hypot(m[0], m[1]), std::hypot(m[4], m[5])};
}

// ---- Frames and animations ----

GVExoSkeletonAnimationFrame* GVExoSkeletonAnimationFrame::create() {
    return engine::initAndAutorelease(new (std::nothrow) GVExoSkeletonAnimationFrame());
}

GVExoSkeletonAnimation* GVExoSkeletonAnimation::create() {
    return engine::initAndAutorelease(new (std::nothrow) GVExoSkeletonAnimation());
}

void GVExoSkeletonAnimation::addFrame(GVExoSkeletonAnimationFrame* frame) {
    frames.push_back(frame);
}

// ---- The asset ----

GVExoSkeletonDataAsset* GVExoSkeletonDataAsset::create() {
    return engine::initAndAutorelease(new (std::nothrow) GVExoSkeletonDataAsset());
}

GVExoSkeletonDataAsset::~GVExoSkeletonDataAsset() {
    animations_.clear();
    if (texture_ != nullptr) texture_->release();
}

GVExoSkeletonAnimationFrame* GVExoSkeletonDataAsset::getFrame(int animationIndex,
                                                              int frameIndex) const {
    // The sign is tested before the cast, because a negative int would turn into a huge size_t.
    if (animationIndex < 0 || size_t(animationIndex) >= animations_.size()) return nullptr;
    const auto& frames = animations_[size_t(animationIndex)]->frames;
    if (frameIndex < 0 || size_t(frameIndex) >= frames.size()) return nullptr;
    return frames[size_t(frameIndex)];
}

engine::Mat4 GVExoSkeletonDataAsset::convertMatrix(const engine::Value& matrix) {
    // Starts as identity, so a short array keeps these values for what it lacks: four numbers
    // leave the translation at 0.
    float v[6] = {1, 0, 0, 1, 0, 0};
    if (matrix.getType() == engine::Value::Type::VECTOR) {
        const auto& numbers = matrix.asValueVector();
        if (numbers.size() < 6) {
            engine::log("GVExoSkeleton: a matrix has %zu numbers, not 6; the rest read as identity",
                        numbers.size());
        }
        for (size_t i = 0; i < 6 && i < numbers.size(); ++i) v[i] = numbers[i].asFloat();
    } else {
        engine::log("GVExoSkeleton: a matrix is missing; read as identity");
    }
    const float a = v[0], b = v[1], c = v[2], d = v[3], tx = v[4], ty = v[5];
    // Turns the y axis over by negating b, c and ty. The numbers 1, 0, 0, 1, 10, 20 become a move
    // by (10, -20), and a rotation changes its direction.
    return engine::Mat4(a, -c, 0, tx,   //
                        -b, d, 0, -ty,  //
                        0, 0, 1, 0,     //
                        0, 0, 0, 1);
}

// Maps 0..1 to 0..255, cutting off the fraction: 0.5 becomes 127. A missing alpha means fully
// opaque. Values outside the range are clamped before the cast, and a NaN fails both comparisons
// and ends as 0.
int32_t GVExoSkeletonDataAsset::convertAlpha(const engine::Value& alpha) {
    if (alpha.getType() == engine::Value::Type::NONE) return 255;
    const float v = alpha.asFloat() * 255.0f;
    if (v > 255.0f) return 255;
    if (v > 0.0f) return int32_t(v);
    return 0;
}

// Names are compared with their ".png" ending, which loadParts and loadAnimation both add. The
// first match wins.
int32_t GVExoSkeletonDataAsset::findPart(const std::string& imageName) const {
    for (size_t i = 0; i < parts_.size(); ++i) {
        if (parts_[i].imageName == imageName) return int32_t(i);
    }
    return -1;
}

void GVExoSkeletonDataAsset::loadParts(const engine::ValueMap& root) {
    float scale = valueAt(root, "partScaleCompensation").asFloat();
    // Written as a negated test so that a NaN is replaced too, not just zero and negative values.
    // The scale is a divisor below.
    if (!(scale > 0.0f)) {
        engine::log("GVExoSkeleton: \"partScaleCompensation\" is %g; 1 is used", double(scale));
        scale = 1.0f;
    }
    // One sprite is reused for all the parts, just to get the size, triangles and texture the
    // engine works out for each frame.
    engine::Sprite* scratch = engine::Sprite::create();
    if (scratch == nullptr) return;
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    for (const engine::Value& entryValue : arrayAt(root, "parts")) {
        const engine::ValueMap& entry = asMap(entryValue);
        const std::string imageName = valueAt(entry, "name").asString() + ".png";
        engine::SpriteFrame* frame = cache->getSpriteFrameByName(imageName);
        if (frame == nullptr) {
            engine::log(
                "GVExoSkeleton: part image \"%s\" is not in the sprite-frame cache; "
                "the part is left out",
                imageName.c_str());
            // Skipped entries leave no gap, so an index into parts_ can differ from the position
            // in the file. Frames therefore find parts by name.
            continue;
        }
        scratch->setSpriteFrame(frame);
        const engine::Size size = scratch->getContentSize();
        const auto& triangles = scratch->getPolygonInfo().getTriangles();

        GVExoSkeletonPart part;
        part.imageName = imageName;
        // The corner that centres the image on its offset, with y turned over as in convertMatrix.
        // A width of 100 at scale 2 with offsetX 10 gives 10 - 25 = -15, so vertices running from
        // 0 to 100 span -15 to 35.
        const engine::Vec3 base(valueAt(entry, "offsetX").asFloat() - size.width / (2 * scale),
                                -valueAt(entry, "offsetY").asFloat() - size.height / (2 * scale),
                                0.0f);
        for (int i = 0; i < triangles.vertCount; ++i) {
            const engine::TexturedVertex& vertex = triangles.verts[i];
            part.positions.emplace_back(base.x + vertex.vertices.x / scale,
                                        base.y + vertex.vertices.y / scale,
                                        base.z + vertex.vertices.z);
            part.texCoords.emplace_back(vertex.u, vertex.v);
        }
        for (int i = 0; i < triangles.indexCount; ++i) {
            part.indices.push_back(int32_t(triangles.indices[i]));
        }
        // Accepts only four vertices and at most six indices, that is two triangles. The test
        // comes before the texture is taken, so a rejected part does not change texture_.
        if (part.positions.size() != 4 || part.indices.size() > 6) {
            engine::log("GVExoSkeleton: part image \"%s\" is not a plain rectangle; left out",
                        imageName.c_str());
            continue;
        }
        engine::Texture2D* texture = scratch->getTexture();
        // The asset keeps one texture, that of the last accepted part. The new one is retained
        // before the old one is released.
        if (texture != texture_) {
            if (texture != nullptr) texture->retain();
            if (texture_ != nullptr) texture_->release();
            texture_ = texture;
        }
        parts_.push_back(std::move(part));
    }
}

void GVExoSkeletonDataAsset::loadFromValueMap(const engine::ValueMap& root) {
    loadParts(root);
    for (const engine::Value& entry : arrayAt(root, "animations")) {
        loadAnimation(asMap(entry));
    }
    for (GVExoSkeletonAnimation* animation : animations_) {
        // Summed after loading, because merging can still lengthen a frame that has already been
        // added.
        float total = 0.0f;
        for (const GVExoSkeletonAnimationFrame* frame : animation->frames) total += frame->duration;
        animation->totalDuration = total;
    }
}

void GVExoSkeletonDataAsset::loadAnimation(const engine::ValueMap& entry) {
    GVExoSkeletonAnimation* animation = GVExoSkeletonAnimation::create();
    if (animation == nullptr) return;
    animation->name = valueAt(entry, "name").asString();

    // The source record of the last frame kept. It points into the caller's map, which has to stay
    // unchanged during the load.
    const engine::ValueMap* previous = nullptr;
    for (const engine::Value& frameValue : arrayAt(entry, "frames")) {
        const engine::ValueMap& source = asMap(frameValue);
        const float duration = valueAt(source, "duration").asFloat();
        // Three alike records of 0.1 seconds become one frame of 0.3. previous is set only once a
        // frame has been added, so back() is valid here. An empty record is not merged into. Frame
        // indices here count merged frames, so they can differ from positions in the "frames"
        // array.
        if (previous != nullptr && !previous->empty() && isSameFrame(*previous, source)) {
            animation->frames.back()->duration += duration;
            continue;
        }
        GVExoSkeletonAnimationFrame* frame = GVExoSkeletonAnimationFrame::create();
        if (frame == nullptr) continue;
        frame->duration = duration;
        for (const engine::Value& partValue : arrayAt(source, "parts")) {
            const engine::ValueMap& part = asMap(partValue);
            const std::string imageName = valueAt(part, "name").asString() + ".png";
            const int32_t index = findPart(imageName);
            if (index < 0) {
                engine::log("GVExoSkeleton: animation \"%s\" shows \"%s\", which no part has",
                            animation->name.c_str(), imageName.c_str());
            }
            // An unknown part is stored as -1 rather than skipped, so the index, matrix and alpha
            // lists stay parallel. Readers have to expect the -1.
            frame->partIndices.push_back(index);
            frame->matrices.push_back(convertMatrix(valueAt(part, "matrix")));
            frame->alphas.push_back(convertAlpha(valueAt(part, "alpha")));
        }
        for (const engine::Value& event : arrayAt(source, "events")) {
            frame->events.push_back(event.asString());
        }
        for (const engine::Value& attachValue : arrayAt(source, "attachPoints")) {
            const engine::ValueMap& attach = asMap(attachValue);
            GVExoSkeletonAttachPose pose;
            pose.name = valueAt(attach, "name").asString();
            pose.transform = convertMatrix(valueAt(attach, "matrix"));
            pose.alpha = convertAlpha(valueAt(attach, "alpha"));
            pose.index = valueAt(attach, "index").asInt();
            frame->attachPoses.push_back(std::move(pose));
        }
        // Puts the poses in order of their "index" value, whatever their order in the file. The
        // sort is not stable, so poses with equal indices may come out in either order.
        std::sort(frame->attachPoses.begin(), frame->attachPoses.end(),
                  [](const GVExoSkeletonAttachPose& a, const GVExoSkeletonAttachPose& b) {
                      return a.index < b.index;
                  });
        animation->addFrame(frame);
        previous = &source;
    }
    animations_.push_back(animation);
}

// Compares what a frame shows and triggers, leaving out the duration, which the caller adds up
// instead.
bool GVExoSkeletonDataAsset::isSameFrame(const engine::ValueMap& previous,
                                         const engine::ValueMap& current) {
    for (const char* key : {"parts", "events", "attachPoints"}) {
        // Equal sizes are settled first because the loops below use one index for both arrays. A
        // missing array counts as size 0 and so equals an empty one.
        if (arraySize(previous, key) != arraySize(current, key)) return false;
    }
    const auto& previousParts = quietArrayAt(previous, "parts");
    const auto& currentParts = quietArrayAt(current, "parts");
    for (size_t i = 0; i < previousParts.size(); ++i) {
        if (!samePlacedEntry(previousParts[i], currentParts[i])) return false;
    }
    const auto& previousEvents = quietArrayAt(previous, "events");
    const auto& currentEvents = quietArrayAt(current, "events");
    for (size_t i = 0; i < previousEvents.size(); ++i) {
        // Events must match in order as well, so a frame that differs only by an event stays
        // separate and keeps it.
        if (previousEvents[i].asString() != currentEvents[i].asString()) return false;
    }
    const auto& previousPoints = quietArrayAt(previous, "attachPoints");
    const auto& currentPoints = quietArrayAt(current, "attachPoints");
    for (size_t i = 0; i < previousPoints.size(); ++i) {
        if (!samePlacedEntry(previousPoints[i], currentPoints[i])) return false;
    }
    return true;
}
