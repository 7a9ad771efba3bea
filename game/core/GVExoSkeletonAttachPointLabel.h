#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "game/core/GVExoSkeletonAttachPoint.h"

namespace engine {
class Label;
}

// An attach point that shows a text: it follows the point like any attach
// point and also takes the pose's scale. The text stays hidden until the
// point's pose is first found.
class GVExoSkeletonAttachPointLabel : public GVExoSkeletonAttachPoint {
public:
    // `fontFile` is the font's path; `updateByScene` 0 gives the label an
    // update of its own (pages and pop-ups outside a gameplay scene).
    // Autoreleased; null when the game object's init fails.
    static GVExoSkeletonAttachPointLabel* create(const std::string& text,
                                                 const engine::Color3B& color,
                                                 const std::string& fontFile, int size,
                                                 GVExoSkeletonNode* body,
                                                 const std::string& attachPointName,
                                                 const engine::Size& dimensions, int updateByScene,
                                                 const engine::Vec2& anchor);

    bool init() override;
    bool initWithText(const std::string& text, const engine::Color3B& color,
                      const std::string& fontFile, int size, GVExoSkeletonNode* body,
                      const std::string& attachPointName, const engine::Size& dimensions,
                      const engine::Vec2& anchor, bool updateByScene);

    engine::Label* getLabel() const { return label_; }

protected:
    void applyPose() override;

private:
    GVExoSkeletonAttachPointLabel() = default;

    // A child, so the node tree keeps it.
    engine::Label* label_ = nullptr;
};
