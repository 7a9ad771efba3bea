#pragma once

#include <functional>
#include <string>

#include "engine/2d/Sprite.h"
#include "engine/ui/Widget.h"

namespace engine {
class ClippingNode;
class DrawNode;
class Label;
namespace ui {
class Scale9Sprite;
}
}  // namespace engine

class GVButton;

// The framed panel the options screens are drawn on: a nine-slice frame, a
// header bar along its top edge whose fill is clipped to the bar, a title in
// a box sitting on the top edge, and a close button at the top-right
// corner. It knows nothing of pages: its owner gives it a page size, a
// title and what closing means, and may re-title and re-fit it at will.
// Everything in it fades with it.
class VLUIMenuBackground : public engine::Sprite {
public:
    using CloseCallback = std::function<void()>;

    // The panel around a page of `pageSize`; null when it cannot be made.
    static VLUIMenuBackground* create(const engine::Size& pageSize, const std::string& title,
                                      CloseCallback onClose);

    virtual bool init(const engine::Size& pageSize, const std::string& title,
                      CloseCallback onClose);

    // The title box keeps a height of 58 and is 120 wider than the text.
    // With `relayout` the bar, the box and the text are placed again for
    // the current size; without it nothing moves.
    void setTitle(const std::string& text, bool relayout);
    // The panel becomes the page plus a border of 80 on every side, and
    // every element is placed for that size.
    void fitToSize(const engine::Size& pageSize);
    void animateIn();
    // Fades out, hides, calls `done` (may be empty) and, when asked, leaves
    // its parent.
    void animateOut(const std::function<void()>& done, bool removeWhenDone);
    void setBarVisible(bool visible);
    void onCloseTouched(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    GVButton* getCloseButton() const { return closeButton_; }
    engine::ui::Scale9Sprite* getFrame() const { return frame_; }
    engine::ui::Scale9Sprite* getHeaderBar() const { return headerBar_; }
    engine::ClippingNode* getBarClip() const { return barClip_; }
    engine::Sprite* getBarFill() const { return barFill_; }
    engine::ui::Scale9Sprite* getTitleBox() const { return titleBox_; }
    engine::Label* getTitleLabel() const { return titleLabel_; }

protected:
    VLUIMenuBackground() = default;

private:
    void placeHeader();
    void replaceStencil();

    CloseCallback onClose_;
    engine::ui::Scale9Sprite* frame_ = nullptr;
    engine::ui::Scale9Sprite* headerBar_ = nullptr;
    engine::ClippingNode* barClip_ = nullptr;
    engine::DrawNode* barStencil_ = nullptr;
    engine::Sprite* barFill_ = nullptr;
    engine::ui::Scale9Sprite* titleBox_ = nullptr;
    engine::Label* titleLabel_ = nullptr;
    GVButton* closeButton_ = nullptr;
};
