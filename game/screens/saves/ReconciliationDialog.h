#pragma once

#include <functional>

#include "engine/base/Value.h"
#include "game/screens/map/GVUIMapMenu.h"

class QMCoverLayer;
class SaveSlotItem;

// Asks the player which copy of a save slot to keep when the device's and
// the cloud's disagree: the two copies side by side as slot cards. The pick
// becomes the slot's file and is pushed to the cloud with force; the caller
// learns which copy was kept. A tap on the cover does nothing: only a pick
// closes it, and only the first pick counts.
class ReconciliationDialog : public GVUIMapMenu {
public:
    // `onChosen` gets true when the device's copy was kept, false when the
    // cloud's was taken; it may be empty.
    using ChosenCallback = std::function<void(bool keptLocal)>;

    static ReconciliationDialog* create(int slot, const engine::ValueMap& local,
                                        const engine::ValueMap& remote, ChosenCallback onChosen);

    void onCoverTouch(engine::Touch* touch) override;
    void hide() override;
    void onLocalChosen(int slot);
    void onRemoteChosen(int slot);

    SaveSlotItem* getLocalCard() const { return localCard_; }
    SaveSlotItem* getRemoteCard() const { return remoteCard_; }

protected:
    ReconciliationDialog() = default;
    bool init(int slot, const engine::ValueMap& local, const engine::ValueMap& remote,
              ChosenCallback onChosen);

private:
    void choose(bool keepLocal);

    int slot_ = 0;
    engine::ValueMap local_;
    engine::ValueMap remote_;
    ChosenCallback onChosen_;
    bool chosen_ = false;
    bool hiding_ = false;
    bool focusPushed_ = false;
    QMCoverLayer* cover_ = nullptr;
    engine::Node* panel_ = nullptr;
    SaveSlotItem* localCard_ = nullptr;
    SaveSlotItem* remoteCard_ = nullptr;
};
