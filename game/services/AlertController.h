#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/base/Value.h"

// Holds the cloud-save alerts until the running scene can show them: a
// restart alert (the cloud copy was newer and already replaced the slot),
// one reconciliation alert per slot (the player must choose a copy), and a
// notice about a save. A later alert of the same kind, or for the same
// slot, replaces the earlier one; the restart goes first. A poll every half
// second hands the next alert to the presenter, which the screens install.
class AlertController {
public:
    static constexpr float kPollInterval = 0.5f;

    // What the presenter did with the alert it was offered.
    enum class Presented {
        Wait,  // the scene cannot show it now: offered again at a later tick
        Done,  // shown, or dropped as unknown: no longer pending
    };
    using Presenter = std::function<Presented(const engine::ValueMap& alert)>;

    static AlertController* getInstance();

    // {"type": "restart", "text_key": key, "force_confirm": true}
    void setRestartAlert(const std::string& textKey);
    // {"type": "reconciliation", "slot_index", "local_data", "remote_data"}
    void setReconciliationAlert(int slot, const engine::ValueMap& local,
                                const engine::ValueMap& remote);
    // {"type": "notice", "text_key": key}: tells the player something
    // happened to a save that needs no choice. A non-empty `detail` (a
    // date, say) is added as "text_detail", for the text's "%s".
    void setNoticeAlert(const std::string& textKey, const std::string& detail = "");
    // The same notice, unless one is already waiting: a store beside the
    // save (the options, the achievements) failing for the reason a waiting
    // notice gives already adds no second alert after it.
    void offerNoticeAlert(const std::string& textKey, const std::string& detail);

    void setPresenter(Presenter presenter) { presenter_ = std::move(presenter); }
    // Offers the next pending alert to the presenter.
    void update(float dt);

    bool hasPendingAlert() const { return !pending_.empty(); }
    // The alert the next poll offers; empty when none is pending.
    const engine::ValueMap& getPendingAlert() const;
    size_t getPendingCount() const { return pending_.size(); }
    void clearPendingAlert() { pending_.clear(); }

private:
    AlertController();
    void ensureScheduled();

    // By order of showing: the restart, the notice, then slots 1 to 3.
    std::map<int, engine::ValueMap> pending_;
    Presenter presenter_;
};
