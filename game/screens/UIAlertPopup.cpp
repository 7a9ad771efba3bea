/*
 * Runs a pop-up's outcome exactly once: both buttons lead into one closing step, and whichever
 * comes first decides which stored action runs.
 */
#include "game/screens/UIAlertPopup.h"

#include <utility>

#include "engine/base/InitAndAutorelease.h"

UIAlertPopup* UIAlertPopup::create(const engine::ValueMap& config, Action onOk, Action onCancel) {
    return engine::initAndAutorelease(new UIAlertPopup(), [&](UIAlertPopup* popup) {
        if (!popup->init()) return false;
        popup->setName("UIAlertPopup");
        popup->config_ = config;
        popup->onOk_ = std::move(onOk);
        popup->onCancel_ = std::move(onCancel);
        return true;
    });
}

bool UIAlertPopup::isForcedConfirm() const {
    const auto found = config_.find("force_confirm");
    return found != config_.end() && found->second.asBool();
}

void UIAlertPopup::confirm() {
    finish(onOk_);
}

void UIAlertPopup::close() {
    finish(isForcedConfirm() ? onOk_ : onCancel_);
}

// Takes the action by value because the members it was copied from are cleared before it runs.
// Setting done_ first turns a second press, or a call made from within the action, into a no-op.
void UIAlertPopup::finish(Action action) {
    if (done_) return;
    done_ = true;
    // The action may replace the running scene; the pop-up lives until it
    // returns.
    retain();
    onOk_ = nullptr;
    onCancel_ = nullptr;
    removeFromParent();
    if (action) action();
    release();
}
