#pragma once

#include <functional>
#include <string>

#include "engine/base/Value.h"
#include "game/services/AlertController.h"

class UIAlertPopup;

// Shows the alert controller's cloud-save alerts over the running scene when
// it can show one: the copy-choice dialog for a reconciliation, a pop-up
// whose either button restarts the game from the title screen for a
// restart, and a one-button pop-up for a notice. One at a time: the next
// waits until the one on show is answered.
namespace alert_presenter {

constexpr int kAlertZ = 999;

// Makes these the controller's way of showing alerts.
void install();
AlertController::Presented present(const engine::ValueMap& alert);
// The text with its first "%s" replaced by the detail, or the detail added
// on a line of its own when the text has no place for it.
std::string withDetail(std::string text, const std::string& detail);

// The slot-styled pop-up of `alert` ("text_key", "force_confirm").
UIAlertPopup* createAlertPopup(const engine::ValueMap& alert, std::function<void()> first,
                               std::function<void()> second);

}  // namespace alert_presenter
