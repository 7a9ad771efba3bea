#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/renderer/TexturedQuad.h"
#include "engine/renderer/TrianglesCommand.h"
#include "engine/renderer/backend/Types.h"

class GVExoSkeletonData;

// Draws the current pose of its skeleton data as one batch of textured
// quads, one per shown part, in one draw command. Holds the per-node look:
// an opacity factor the fades drive, masked parts with their own alpha
// factor, and the flips (which act on the node's scale, so attached
// children mirror too).
class GVExoSkeletonNode : public engine::Node {
public:
    // Null when `data` is null or the node cannot be set up.
    static GVExoSkeletonNode* create(GVExoSkeletonData* data);
    ~GVExoSkeletonNode() override;

    bool init() override;
    virtual bool initWithData(GVExoSkeletonData* data);
    virtual void setFlippedX(bool flipped);
    virtual void setFlippedY(bool flipped);
    virtual std::set<std::string> getMaskedParts() const { return maskedParts_; }
    virtual void setMaskedParts(const std::set<std::string>& parts) { maskedParts_ = parts; }

    void draw(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t flags) override;
    void setProgramState(engine::backend::ProgramState* programState) override;

    // Copies frame `frameIndex` of animation `animationIndex` into the pose;
    // indices out of range are logged and change nothing.
    void showFrame(int frameIndex, int animationIndex);
    // Names without ".png".
    void maskPart(const std::string& name);
    void unmaskPart(const std::string& name);
    void setMaskedPartAlpha(float factor) { maskedPartAlpha_ = factor; }
    float getMaskedPartAlpha() const { return maskedPartAlpha_; }
    // Multiplies the colour alpha of this node's copy of the part (image
    // name with ".png"); other nodes of the skeleton keep theirs.
    void multiplyPartAlpha(const std::string& imageName, float factor);
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }
    // How much of its fill parts the body shows, 0 to 1 (clamped): a fill
    // part (one whose image name holds "fill") is cut from its right edge to
    // that share of its width, image and quad alike, so a gauge drawn as a
    // fill part empties and fills. 1 draws the parts whole.
    void setFillValue(float value);
    float getFillValue() const { return fillValue_; }
    float getOpacityFactor() const { return opacityFactor_; }
    void setOpacityFactor(float factor) { opacityFactor_ = factor; }

    // Rebuilds the vertices, the bounds and the content size from the pose.
    void updateVertices();

    GVExoSkeletonData* getData() const { return data_; }
    // The local box of the vertices built last; always holds the origin.
    const engine::Rect& getBounds() const { return bounds_; }
    // The arrays the draw command takes whole: their sizes are the
    // capacities, which never shrink.
    const std::vector<engine::TexturedVertex>& getVertices() const { return vertices_; }
    const std::vector<unsigned short>& getIndices() const { return indices_; }
    const engine::TrianglesCommand& getTrianglesCommand() const { return command_; }

protected:
    GVExoSkeletonNode() = default;

private:
    void bindProgramState();
    // Hands the program the projection now on the Director's stack.
    void applyProjection();

    GVExoSkeletonData* data_ = nullptr;  // retained
    engine::Rect bounds_;
    float opacityFactor_ = 1.0f;
    std::set<std::string> maskedParts_;
    float maskedPartAlpha_ = 0.0f;
    engine::TrianglesCommand command_;
    engine::backend::UniformLocation mvpLocation_;
    std::vector<engine::TexturedVertex> vertices_;
    std::vector<unsigned short> indices_;
    bool flippedX_ = false;
    bool flippedY_ = false;
    float fillValue_ = 1.0f;
};
