#pragma once

#include <array>
#include <string>

#include "engine/base/Value.h"
#include "engine/base/WeakRef.h"
#include "game/screens/map/GVUIMapMenu.h"

namespace engine {
class EventListenerCustom;
class Label;
}  // namespace engine

class GVButton;
class MainMenu;
class QMCoverLayer;
class SaveSlotItem;
class UIAlertPopup;

// The title screen's pop-up of the three save slots. While the cloud copies
// are being fetched it shows a message and a Cancel button; then the slot
// cards. Picking a slot loads it, starts a new game in it, asks through an
// alert (a copy deleted on another device, a save of a newer game version,
// a cloud copy that should already have been taken) or opens the
// copy-choice dialog; then the scene changes through the gate doors: a new
// game goes straight into the first stage of "wasteland", a loaded one to
// the campaign map.
class SaveSlotsMenu : public GVUIMapMenu {
public:
    static constexpr int kSlotCount = 3;
    static constexpr int kPopupZ = 8;
    // A finished sync's status from this one up: the cloud is shown as
    // unavailable.
    static constexpr int kCloudUnavailableStatus = 9000;

    // Null when init fails or `owner` is null.
    static SaveSlotsMenu* create(MainMenu* owner);
    ~SaveSlotsMenu() override;

    bool init(MainMenu* owner);
    void onCoverTouch(engine::Touch* touch) override;
    // Closes the menu, once; the owner brings its main screen back.
    void hide() override;

    void onSlotSelect(int slot);
    void onSlotDelete(int slot);
    // "remote_deleted", "damaged", "incompatible", "unexpected" or
    // "confirm_delete" about `slot`; not shown while another pop-up is.
    void showDialog(const std::string& kind, int slot);
    void refreshSlots();
    void showSlots();
    void showCloudUnavailable(bool animated);
    void hideCloudUnavailable(bool animated);
    void playShowAnim();
    void startGame();

    bool isHiding() const { return hiding_; }
    SaveSlotItem* getSlotCard(int slot) const;
    engine::Node* getPanel() const { return panel_; }
    engine::Node* getSlotsNode() const { return slotsNode_; }
    engine::Node* getCloudNotice() const { return cloudNotice_; }
    engine::Label* getSyncMessage() const { return syncMessage_; }
    GVButton* getCancelButton() const { return cancelButton_; }
    UIAlertPopup* getPopup() const { return popup_; }

protected:
    SaveSlotsMenu() = default;

private:
    bool buildSyncViews(const engine::Size& panelSize);
    void buildCloudNotice(const engine::Size& panelSize);
    void onSyncFinished();
    void onCancel();
    void openReconciliation(int slot, const engine::ValueMap& local, const engine::ValueMap& cloud);
    // Remembers the pop-up on show (retained), or forgets it.
    void setPopup(UIAlertPopup* popup);
    void focusCard(int slot);
    // After a pop-up about `slot` closed with the menu still open.
    void backToCard(int slot);
    void loadSlotAndStart(int slot);
    static engine::ValueMap cloudCopy(int slot);

    // The scene the menu is on; another list may hold the menu past it.
    engine::WeakRef<MainMenu> owner_;
    QMCoverLayer* cover_ = nullptr;
    engine::Sprite* panel_ = nullptr;
    engine::Node* slotsNode_ = nullptr;
    engine::Label* syncMessage_ = nullptr;
    GVButton* cancelButton_ = nullptr;
    engine::Node* cloudNotice_ = nullptr;
    UIAlertPopup* popup_ = nullptr;  // retained while remembered
    std::array<SaveSlotItem*, kSlotCount> cards_{};
    engine::EventListenerCustom* syncStarted_ = nullptr;
    engine::EventListenerCustom* syncFinished_ = nullptr;
    bool hiding_ = false;
    bool animating_ = false;
    bool focusPushed_ = false;
};
