#pragma once

#include "engine/ui/Widget.h"
#include "game/screens/popups/UIAlertPopup.h"
#include "game/uikit/GVButton.h"

namespace alert_popup_test {

// Releases a finger on OK, or on the second choice: Cancel where the alert
// has one, else its close button.
inline void answer(UIAlertPopup* popup, bool ok) {
    const auto ended = engine::ui::Widget::TouchEventType::ENDED;
    if (ok) {
        popup->onOkTouch(popup->getOkButton(), ended);
    } else if (popup->getCancelButton() != nullptr) {
        popup->onCancelTouch(popup->getCancelButton(), ended);
    } else {
        popup->onCloseTouch(popup->getCloseButton(), ended);
    }
}

}  // namespace alert_popup_test
