#pragma once

#include <functional>

#include "engine/2d/Layer.h"
#include "engine/base/Value.h"

// A message pop-up with an OK button and a close button, laid out from a
// configuration map ("text_key", fonts, sprites, colours, offsets). With
// "force_confirm" the player cannot decline: closing it confirms.
class UIAlertPopup : public engine::Layer {
public:
    using Action = std::function<void()>;

    static UIAlertPopup* create(const engine::ValueMap& config, Action onOk, Action onCancel);

    // The OK button: the pop-up goes, then the OK action runs.
    void confirm();
    // The close button: declines, or confirms with "force_confirm".
    void close();

    const engine::ValueMap& getConfig() const { return config_; }
    bool isForcedConfirm() const;

protected:
    UIAlertPopup() = default;

private:
    void finish(Action action);

    engine::ValueMap config_;
    Action onOk_;
    Action onCancel_;
    bool done_ = false;
};
