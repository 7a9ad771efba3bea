#include "game/services/AlertController.h"

AlertController* AlertController::getInstance() {
    static AlertController instance;
    return &instance;
}

void AlertController::setRestartAlert(const std::string& textKey) {
    pending_ = {{"type", engine::Value("restart")},
                {"text_key", engine::Value(textKey)},
                {"force_confirm", engine::Value(true)}};
}

void AlertController::setReconciliationAlert(int slot, const engine::ValueMap& local,
                                             const engine::ValueMap& remote) {
    pending_ = {{"type", engine::Value("reconciliation")},
                {"slot_index", engine::Value(slot)},
                {"local_data", engine::Value(local)},
                {"remote_data", engine::Value(remote)}};
}

void AlertController::setNoticeAlert(const std::string& textKey) {
    pending_ = {{"type", engine::Value("notice")}, {"text_key", engine::Value(textKey)}};
}
