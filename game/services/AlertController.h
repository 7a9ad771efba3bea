#pragma once

#include <string>

#include "engine/base/Value.h"

// Holds at most one pending cloud-save alert for the running scene to show;
// a later alert replaces an earlier one.
class AlertController {
public:
    static AlertController* getInstance();

    // {"type": "restart", "text_key": key, "force_confirm": true}
    void setRestartAlert(const std::string& textKey);
    // {"type": "reconciliation", "slot_index", "local_data", "remote_data"}
    void setReconciliationAlert(int slot, const engine::ValueMap& local, const engine::ValueMap& remote);
    // {"type": "notice", "text_key": key}: tells the player something
    // happened to a save that needs no choice.
    void setNoticeAlert(const std::string& textKey);

    bool hasPendingAlert() const { return !pending_.empty(); }
    const engine::ValueMap& getPendingAlert() const { return pending_; }
    void clearPendingAlert() { pending_.clear(); }

private:
    AlertController() = default;
    engine::ValueMap pending_;
};
