#pragma once

#include <string>

#include "engine/2d/Node.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine {
class Label;
}

class GVExoSkeletonNode;

// A text pinned to a named attach point of a skeletal body: it follows the
// point in the body's current pose every frame, and hides while the pose has
// no such point. Its label is a child whose opacity may be set.
class GVExoSkeletonAttachPointLabel : public engine::Node {
public:
    // Null for a null body. `dimensions` is the text box; `setting` is
    // kept for callers that tag their labels.
    static GVExoSkeletonAttachPointLabel* create(const std::string& text,
                                                 const engine::Color3B& color,
                                                 const std::string& fontFile, int size,
                                                 GVExoSkeletonNode* body,
                                                 const std::string& attachPointName,
                                                 const engine::Size& dimensions, int setting,
                                                 const engine::Vec2& anchor);

    void followAttachPoint();
    engine::Label* getLabel() const { return label_; }
    const std::string& getAttachPointName() const { return attachPointName_; }
    int getSetting() const { return setting_; }

private:
    GVExoSkeletonAttachPointLabel() = default;

    // The body is a sibling under the same page, which outlives this label.
    GVExoSkeletonNode* body_ = nullptr;
    std::string attachPointName_;
    engine::Label* label_ = nullptr;
    int setting_ = 0;
};
