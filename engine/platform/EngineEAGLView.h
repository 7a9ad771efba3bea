#pragma once

#include <memory>
#include <string>

#include "engine/platform/EngineInputView.h"
#include "system/uikit/NotificationCenter.h"
#include "system/uikit/View.h"

namespace engine {

// Colour formats the surface can be asked for.
extern const char* const kEAGLColorFormatRGBA8;
extern const char* const kEAGLColorFormatRGB565;

// The game's platform view: a view backed by a Metal layer that the renderer
// draws on. It passes touches to the Director's view, follows the keyboard's
// notices and passes them to the text-input dispatcher, and owns the
// invisible text-input view that holds the keyboard.
class EngineEAGLView : public uik::View {
public:
    // At most this many touches of one platform call reach the engine.
    static constexpr int kMaxTouchesPerCall = 10;

    // Null when there is no GPU device. Every argument but the frame is
    // accepted for the platform's sake and otherwise ignored: the layer is
    // always BGRA8.
    static std::unique_ptr<EngineEAGLView> viewWithFrame(
        uik::CGRect frame, const std::string& pixelFormat = kEAGLColorFormatRGB565,
        unsigned depthFormat = 0, bool preserveBackbuffer = false, void* sharegroup = nullptr,
        bool multiSampling = false, unsigned numberOfSamples = 0);
    ~EngineEAGLView() override;

    bool wantsMetalLayer() const override { return true; }

    // The surface in pixels.
    int getWidth() const;
    int getHeight() const;
    uik::CGSize surfaceSize() const { return size_; }
    const std::string& pixelFormat() const { return pixelFormat_; }
    unsigned depthFormat() const { return depthFormat_; }
    bool multiSampling() const { return multiSampling_; }
    void setMultiSampling(bool multiSampling) { multiSampling_ = multiSampling; }
    uik::CGRect originalRect() const { return originalRect_; }
    bool isKeyboardShown() const { return isKeyboardShown_; }
    EngineInputView* textInputView() const { return textInputView_.get(); }

    // Records the surface size and draws a frame at once (main thread,
    // Director valid).
    void layoutSubviews() override;
    // The Metal command buffer presents; nothing to do.
    void swapBuffers() {}

    uik::CGPoint convertPointFromViewToSurface(uik::CGPoint point) const;
    uik::CGRect convertRectFromViewToSurface(uik::CGRect rect) const;

    void touchesBegan(const uik::TouchSet& touches) override;
    void touchesMoved(const uik::TouchSet& touches) override;
    void touchesEnded(const uik::TouchSet& touches) override;
    void touchesCancelled(const uik::TouchSet& touches) override;
    // Hardware keys reach the engine as keyboard events, the mouse as mouse
    // events.
    void pressesBegan(const std::vector<uik::Press>& presses) override;
    void pressesEnded(const std::vector<uik::Press>& presses) override;
    void pointerEvent(const uik::Pointer& pointer) override;

    // Brings the keyboard up through the text-input view, or puts it away.
    void showKeyboard();
    void hideKeyboard();
    // Starts following the keyboard's notices.
    void didMoveToWindow() override;
    void onUIKeyboardNotification(const uik::Notification& notification);
    // Asks a text subview that holds the keyboard to give it up.
    void closeKeyboardOpenedByEditBox();
    // Moves the view up by `distance` design units (never down).
    void doAnimationWhenKeyboardMoveWithDuration(float duration, float distance);
    // Posts the last keyboard-show notice again.
    void doAnimationWhenAnotherEditBeClicked();
    void setKeyboardShowNotification(const uik::Notification& notification) {
        keyboardShowNotification_ = std::make_unique<uik::Notification>(notification);
    }

private:
    explicit EngineEAGLView(uik::CGRect frame);

    bool multiSampling_ = false;
    bool isKeyboardShown_ = false;
    unsigned depthFormat_ = 0;
    std::string pixelFormat_;
    std::unique_ptr<uik::Notification> keyboardShowNotification_;
    std::unique_ptr<EngineInputView> textInputView_;
    uik::CGSize size_;
    uik::CGRect originalRect_;
    bool observingKeyboard_ = false;
};

}  // namespace engine
