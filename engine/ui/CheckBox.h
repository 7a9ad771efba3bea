#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/ui/AbstractCheckButton.h"

namespace engine::ui {

// A check button that a completed tap toggles; each toggle is announced to
// the check-box callback and then the generic event callback.
class CheckBox : public AbstractCheckButton {
public:
    enum class EventType : int32_t { SELECTED = 0, UNSELECTED = 1 };
    using Callback = std::function<void(Ref*, EventType)>;

    // Unselected and without images, autoreleased; null when init fails.
    static CheckBox* create();
    static CheckBox* create(const std::string& background, const std::string& cross,
                            TextureSource source = TextureSource::FILE);
    static CheckBox* create(const std::string& background, const std::string& backgroundSelected,
                            const std::string& cross, const std::string& backgroundDisabled,
                            const std::string& crossDisabled,
                            TextureSource source = TextureSource::FILE);
    // The creator the object factory holds under "CheckBox".
    static Ref* createForFactory();

    ~CheckBox() override;

    std::string getDescription() const override;
    void addEventListener(const Callback& callback) { callback_ = callback; }
    void onTouchEnded(Touch* touch, Event* event) override;

protected:
    CheckBox() = default;

    Widget* newCloneInstance() override;
    void copyPropertiesFrom(Widget* model) override;
    void notifySelectionChanged(bool selected) override;

    Callback callback_;
};

}  // namespace engine::ui
