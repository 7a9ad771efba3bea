#pragma once

#include <cstdint>

#include "engine/2d/Component.h"
#include "engine/base/Vec2.h"

namespace engine::ui {

// Keeps its owner's size and position defined relative to the owner's
// parent: by fractions of the parent's size, by distances from its edges,
// or stretched between two edges. After placing the owner it refreshes the
// components of the owner's children, so a change runs down the tree.
class LayoutComponent : public Component {
public:
    enum class HorizontalEdge : int32_t { None = 0, Left = 1, Right = 2, Center = 3 };
    enum class VerticalEdge : int32_t { None = 0, Bottom = 1, Top = 2, Center = 3 };

    static constexpr const char* kComponentName = "__ui_layout";

    // The node's layout component, made and attached when it has none.
    static LayoutComponent* attachTo(Node* node);
    // Refreshes the layout component of every child of `node` that has one.
    static void doLayoutOfChildren(Node* node);

    bool init() override;

    void setHorizontalEdge(HorizontalEdge edge) { horizontalEdge_ = edge; }
    void setVerticalEdge(VerticalEdge edge) { verticalEdge_ = edge; }
    void setLeftMargin(float margin) { leftMargin_ = margin; }
    void setRightMargin(float margin) { rightMargin_ = margin; }
    void setBottomMargin(float margin) { bottomMargin_ = margin; }
    void setTopMargin(float margin) { topMargin_ = margin; }
    float getLeftMargin() const { return leftMargin_; }
    float getRightMargin() const { return rightMargin_; }
    float getBottomMargin() const { return bottomMargin_; }
    float getTopMargin() const { return topMargin_; }
    void setPositionPercentXEnabled(bool enabled) { usingPositionPercentX_ = enabled; }
    void setPositionPercentX(float percent) { positionPercentX_ = percent; }
    void setPositionPercentYEnabled(bool enabled) { usingPositionPercentY_ = enabled; }
    void setPositionPercentY(float percent) { positionPercentY_ = percent; }
    void setStretchWidthEnabled(bool enabled) { stretchWidth_ = enabled; }
    void setStretchHeightEnabled(bool enabled) { stretchHeight_ = enabled; }
    void setPercentWidthEnabled(bool enabled) { usingPercentWidth_ = enabled; }
    void setPercentHeightEnabled(bool enabled) { usingPercentHeight_ = enabled; }
    void setUsingPercentContentSize(bool enabled);
    void setPercentContentSize(const Vec2& percent);
    void setPercentWidth(float percent);
    void setPercentHeight(float percent);
    void setActiveEnabled(bool enabled) { active_ = enabled; }
    void setPercentOnlyEnabled(bool enabled) { percentOnly_ = enabled; }

    void refreshLayout();

protected:
    LayoutComponent();

private:
    HorizontalEdge horizontalEdge_ = HorizontalEdge::None;
    VerticalEdge verticalEdge_ = VerticalEdge::None;
    float leftMargin_ = 0.0f;
    float rightMargin_ = 0.0f;
    float bottomMargin_ = 0.0f;
    float topMargin_ = 0.0f;
    bool usingPositionPercentX_ = false;
    float positionPercentX_ = 0.0f;
    bool usingPositionPercentY_ = false;
    float positionPercentY_ = 0.0f;
    bool stretchWidth_ = false;
    bool stretchHeight_ = false;
    float percentWidth_ = 0.0f;
    bool usingPercentWidth_ = false;
    float percentHeight_ = 0.0f;
    bool usingPercentHeight_ = false;
    bool active_ = true;
    bool percentOnly_ = false;
};

}  // namespace engine::ui
