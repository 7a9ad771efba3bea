/*
 * Maps a value range onto the engine slider's whole percent, which is the only position stored.
 * getValue and setValue convert between the two, while stepping works directly in percent. The
 * state overrides swap the bar image after the engine has applied its own look.
 */
#include "game/uikit/GVSlider.h"

#include <new>

#include "engine/base/Log.h"

GVSlider* GVSlider::create() {
    auto* slider = new (std::nothrow) GVSlider();
    if (slider == nullptr) return nullptr;
    if (!slider->init()) {
        delete slider;
        return nullptr;
    }
    slider->autorelease();
    return slider;
}

GVSlider::~GVSlider() = default;

void GVSlider::setRange(const std::vector<float>& range) {
    if (range.size() < 2) {
        engine::log("GVSlider: a range needs two values, got %zu", range.size());
        return;
    }
    // The percent stays put, so the value moves with the range: 50 percent reads 50 in 0..100 and
    // 100 in 0..200.
    minimum_ = range[0];
    maximum_ = range[1];
}

float GVSlider::getValue() const {
    return minimum_ + (maximum_ - minimum_) * float(getPercent()) / 100.0f;
}

void GVSlider::setValue(float value) {
    // Guards the division below against a zero-width range.
    if (maximum_ == minimum_) {
        setPercent(0);
        return;
    }
    if (value < minimum_) value = minimum_;
    if (value > maximum_) value = maximum_;
    // Truncation can lose a little: in a range of 0..3, value 2 becomes 66 percent and reads back
    // as 1.98.
    setPercent(int((value - minimum_) / (maximum_ - minimum_) * 100.0f));
}

void GVSlider::setCustomTextures(const std::string& released, const std::string& pressed) {
    // Only the names are stored; a bar image loads when its state is next shown.
    releasedBarImage_ = released;
    pressedBarImage_ = pressed;
}

void GVSlider::increase() {
    setPercent(getPercent() + step_);
    percentChangedEvent(EventType::ON_PERCENTAGE_CHANGED);
}

void GVSlider::decrease() {
    setPercent(getPercent() - step_);
    percentChangedEvent(EventType::ON_PERCENTAGE_CHANGED);
}

void GVSlider::showNormalState() {
    engine::ui::Slider::showNormalState();
    if (!releasedBarImage_.empty()) {
        loadProgressBarTexture(releasedBarImage_, TextureSource::SPRITE_FRAME);
    }
}

void GVSlider::showPressedState() {
    engine::ui::Slider::showPressedState();
    if (!pressedBarImage_.empty()) {
        loadProgressBarTexture(pressedBarImage_, TextureSource::SPRITE_FRAME);
    }
}
