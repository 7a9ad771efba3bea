/*
 * Keeps waiting alerts in a map sorted by key and, on each scheduler tick, offers the one with the
 * lowest key to the installed presenter. The setters only write to the map; an entry leaves it
 * when the presenter answers Done, or when the map is cleared. Fetching the instance also checks
 * the schedule, so polling begins with the first use and no separate start call is needed.
 */
#include "game/services/AlertController.h"

#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"

using engine::Value;

namespace {

constexpr const char* kScheduleKey = "AlertController";
// The key is also the priority, as std::map sorts upwards: -2 comes before -1, and both before
// slots 1 to 3.
constexpr int kRestartKey = -2;
constexpr int kNoticeKey = -1;

}  // namespace

AlertController* AlertController::getInstance() {
    static AlertController* instance = new AlertController();
    instance->ensureScheduled();
    return instance;
}

AlertController::AlertController() = default;

void AlertController::ensureScheduled() {
    // A director made again (tests do) starts with an empty scheduler.
    static engine::Scheduler* scheduledOn = nullptr;
    auto* director = engine::Director::getInstance();
    if (director == nullptr) return;
    engine::Scheduler* scheduler = director->getScheduler();
    // The same scheduler is left alone, so repeated getInstance() calls do not schedule again.
    // Without a director nothing is recorded, and a later call tries again.
    if (scheduler == nullptr || scheduler == scheduledOn) return;
    scheduledOn = scheduler;
    scheduler->schedule([this](float dt) { update(dt); }, this, kPollInterval, false, kScheduleKey);
}

void AlertController::setRestartAlert(const std::string& textKey) {
    pending_[kRestartKey] = {
        {"type", Value("restart")}, {"text_key", Value(textKey)}, {"force_confirm", Value(true)}};
}

void AlertController::setReconciliationAlert(int slot, const engine::ValueMap& local,
                                             const engine::ValueMap& remote) {
    // One pending per slot: replacing a restart would let the old game save over the newer copy.
    pending_[slot] = {{"type", Value("reconciliation")},
                      {"slot_index", Value(slot)},
                      {"local_data", Value(local)},
                      {"remote_data", Value(remote)}};
}

void AlertController::setNoticeAlert(const std::string& textKey, const std::string& detail) {
    pending_[kNoticeKey] = {{"type", Value("notice")}, {"text_key", Value(textKey)}};
    // The assignment above replaced the whole map, so the detail of an earlier notice cannot stay
    // behind under a new text.
    if (!detail.empty()) pending_[kNoticeKey]["text_detail"] = Value(detail);
}

void AlertController::offerNoticeAlert(const std::string& textKey, const std::string& detail) {
    if (pending_.count(kNoticeKey) == 0) setNoticeAlert(textKey, detail);
}

const engine::ValueMap& AlertController::getPendingAlert() const {
    static const engine::ValueMap none;
    return pending_.empty() ? none : pending_.begin()->second;
}

void AlertController::update(float /*dt*/) {
    if (pending_.empty() || !presenter_) return;
    auto next = pending_.begin();
    const int key = next->first;
    // A copy: the presenter's callbacks may queue alerts of their own.
    const engine::ValueMap alert = next->second;
    if (presenter_(alert) == Presented::Done) {
        // Looked up again by key, because the presenter may have cleared or changed the map and
        // left `next` invalid.
        auto it = pending_.find(key);
        // Unless the same slot was queued again meanwhile.
        if (it != pending_.end() && it->second == alert) pending_.erase(it);
    }
}
