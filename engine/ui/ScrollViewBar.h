#pragma once

#include <cstdint>

#include "engine/2d/ProtectedNode.h"

namespace engine {
class Sprite;
}

namespace engine::ui {

class ScrollView;

// The thin rounded indicator along the right (vertical) or bottom
// (horizontal) edge of a scroll view. Its length shows the visible share of
// the content and its position where the view is; it shrinks fast while the
// content is pulled past an edge and fades out shortly after scrolling
// stops. It takes no touches: the scroll view tells it what happens.
class ScrollViewBar : public ProtectedNode {
public:
    // `direction`: 1 vertical, 2 horizontal (the scroll view's codes).
    static ScrollViewBar* create(ScrollView* parent, int32_t direction);

    ~ScrollViewBar() override;

    bool init() override;
    void onEnter() override;
    void update(float deltaTime) override;

    // The opacity the bar shows at while visible; the displayed opacity
    // follows scrolling and fading.
    void setOpacity(uint8_t opacity) override { opacity_ = opacity; }
    uint8_t getOpacity() const override { return opacity_; }

    // `outOfBoundary`: how far the content is pulled past an edge.
    virtual void onScrolled(const Vec2& outOfBoundary);
    void onScrollTouchBegan();
    void onScrollTouchEnded();

    // (margin from the view's edge, gap at the ends of the travel), arranged
    // as x and y of a vertical bar and swapped for a horizontal one.
    void setOffsetFromCorner(const Vec2& offset);
    Vec2 getOffsetFromCorner() const;
    void setBarWidth(float width);
    float getBarWidth() const;
    void setAutoHide(bool enabled);
    bool isAutoHideEnabled() const { return autoHideEnabled_; }
    void setAutoHideTime(float seconds) { autoHideTime_ = seconds; }
    float getAutoHideTime() const { return autoHideTime_; }

    Sprite* getUpperCap() const { return upperHalfCircle_; }
    Sprite* getLowerCap() const { return lowerHalfCircle_; }
    Sprite* getBody() const { return body_; }

protected:
    ScrollViewBar(ScrollView* parent, int32_t direction);

private:
    void updateLength(float length);
    void showAtOpacity(uint8_t opacity);

    ScrollView* parent_;
    int32_t direction_;
    Sprite* upperHalfCircle_ = nullptr;
    Sprite* lowerHalfCircle_ = nullptr;
    Sprite* body_ = nullptr;
    uint8_t opacity_ = 102;
    float marginFromBoundary_ = 20.0f;
    float marginForLength_ = 20.0f;
    bool touching_ = false;
    bool autoHideEnabled_ = true;
    float autoHideTime_ = 0.2f;
    float autoHideRemainingTime_ = 0.0f;
};

}  // namespace engine::ui
