#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/ui/Widget.h"

namespace engine {
class Sprite;
}

namespace engine::ui {

class Scale9Sprite;

// A horizontal slider: a bar, a progress bar filling it from the left up to
// the value, and a ball the player drags. The value is an integer percent
// from 0 to a maximum; touching anywhere on the bar or the ball moves it to
// the touched point. Value changes set from code are reported like drags.
class Slider : public Widget {
public:
    enum class EventType : int32_t {
        ON_PERCENTAGE_CHANGED = 0,
        ON_SLIDEBALL_DOWN = 1,
        ON_SLIDEBALL_UP = 2,
        ON_SLIDEBALL_CANCEL = 3,
    };
    enum class TextureSource : int32_t { FILE = 0, SPRITE_FRAME = 1 };
    using Callback = std::function<void(Ref*, EventType)>;

    // Autoreleased, touch enabled; null when init fails.
    static Slider* create();
    // The creator the object factory holds under "Slider".
    static Ref* createForFactory();

    ~Slider() override;

    std::string getDescription() const override;
    bool init() override;

    // --- Images (an empty name keeps or clears the image) ---
    void loadBarTexture(const std::string& name, TextureSource source = TextureSource::FILE);
    void loadProgressBarTexture(const std::string& name,
                                TextureSource source = TextureSource::FILE);
    void loadSlidBallTextureNormal(const std::string& name,
                                   TextureSource source = TextureSource::FILE);
    void loadSlidBallTexturePressed(const std::string& name,
                                    TextureSource source = TextureSource::FILE);
    void loadSlidBallTextureDisabled(const std::string& name,
                                     TextureSource source = TextureSource::FILE);
    void loadSlidBallTextures(const std::string& normal, const std::string& pressed,
                              const std::string& disabled,
                              TextureSource source = TextureSource::FILE);
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return scale9Enabled_; }
    void setCapInsetsBarRenderer(const Rect& insets);
    void setCapInsetProgressBarRenderer(const Rect& insets);
    const Rect& getCapInsetsBarRenderer() const { return barInsets_; }
    const Rect& getCapInsetsProgressBarRenderer() const { return progressInsets_; }

    // --- Value ---
    // Clamped to 0..max; a change is reported as ON_PERCENTAGE_CHANGED.
    void setPercent(int percent);
    int getPercent() const { return percent_; }
    void setMaxPercent(int percent) { maxPercent_ = percent; }
    int getMaxPercent() const { return maxPercent_; }
    void addEventListener(const Callback& callback) { callback_ = callback; }
    // Reports `type` to the slider callback; the generic callback gets 0.
    void percentChangedEvent(EventType type);

    void setZoomScale(float scale) { pressedZoom_ = scale; }
    float getZoomScale() const { return pressedZoom_; }
    float getBarLength() const { return barLength_; }
    Node* getSlidBallRenderer() const { return ballNode_; }
    Sprite* getSlidBallNormalRenderer() const { return ballNormal_; }
    Sprite* getSlidBallPressedRenderer() const { return ballPressed_; }
    Sprite* getSlidBallDisabledRenderer() const { return ballDisabled_; }
    Scale9Sprite* getBarRenderer() const { return bar_; }
    Scale9Sprite* getProgressBarRenderer() const { return progressBar_; }

    bool hitTest(const Vec2& point, const Camera* camera, Vec3* hitPoint) const override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void setUseRendererSize(bool use) override;
    Node* getRendererNode() override;
    Size getRendererSize() override;

protected:
    Slider();

    void handleSizeChanged() override;
    void createRenderers() override;
    void showNormalState() override;
    void showPressedState() override;
    void showDisabledState() override;
    void fitRenderers() override;
    Widget* newCloneInstance() override;
    void copyPropertiesFrom(Widget* model) override;

    // The percent of a point in the slider's local space, clamped.
    int percentAt(float localX) const;
    // Moves to `percent` and reports the change when it differs.
    void moveTo(int percent);
    void updateBallAndProgress();
    void fitBar();
    void fitProgressBar();
    void fireSliderEvent(EventType type);
    void loadBall(Sprite* ball, const std::string& name, TextureSource source);

    Scale9Sprite* bar_ = nullptr;
    Scale9Sprite* progressBar_ = nullptr;
    Size barImageSize_;
    Rect barImageRect_;
    Size progressImageSize_;
    Rect progressImageRect_;
    Sprite* ballNormal_ = nullptr;
    Sprite* ballPressed_ = nullptr;
    Sprite* ballDisabled_ = nullptr;
    Node* ballNode_ = nullptr;
    float barLength_ = 0;
    int32_t percent_ = 0;
    int32_t maxPercent_ = 100;
    bool scale9Enabled_ = false;
    bool previousUseRendererSize_ = true;
    float pressedZoom_ = 0.1f;
    float ballScaleX_ = 1.0f;
    float ballScaleY_ = 1.0f;
    bool pressedBallLoaded_ = false;
    bool disabledBallLoaded_ = false;
    Rect barInsets_;
    Rect progressInsets_;
    Callback callback_;
    TextureSource sources_[5] = {};
    bool barNeedsFitting_ = true;
    bool progressNeedsFitting_ = true;
    std::string names_[5];
};

}  // namespace engine::ui
