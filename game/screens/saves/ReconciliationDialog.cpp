/*
 * Builds two slot cards side by side and settles the choice between them. init() copies both maps,
 * lays out the panel, then takes the input focus and starts the entrance. A tap on either card
 * ends in choose(), which writes the slot, sends it to the cloud, tells the caller and then calls
 * hide(). hide() stops the cards' input at once but leaves the removal to the callback it gives
 * playPanelOut().
 */
#include "game/screens/saves/ReconciliationDialog.h"

#include <new>

#include "engine/base/Director.h"
#include "engine/text/Label.h"
#include "engine/ui/Scale9Sprite.h"
#include "game/save/GameSave.h"
#include "game/screens/QMCoverLayer.h"
#include "game/screens/saves/SaveSlotItem.h"
#include "game/screens/saves/SaveSlotWidgets.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/focus/GVFocusController.h"

using engine::Size;
using engine::ValueMap;
using engine::Vec2;

namespace {

constexpr int kCoverOpacity = 130;
const Size kPanelSize(698, 500);

}  // namespace

ReconciliationDialog* ReconciliationDialog::create(int slot, const ValueMap& local,
                                                   const ValueMap& remote,
                                                   ChosenCallback onChosen) {
    auto* dialog = new (std::nothrow) ReconciliationDialog();
    if (dialog == nullptr) return nullptr;
    // A dialog that failed halfway is not autoreleased yet, so it is deleted here and the caller
    // gets null.
    if (!dialog->init(slot, local, remote, std::move(onChosen))) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

bool ReconciliationDialog::init(int slot, const ValueMap& local, const ValueMap& remote,
                                ChosenCallback onChosen) {
    if (!GVUIMapMenu::init()) return false;
    slot_ = slot;
    local_ = local;
    remote_ = remote;
    onChosen_ = std::move(onChosen);

    // The dialog works without the cover, so a null one is only skipped.
    cover_ = addCentredCover();
    if (cover_ != nullptr) fadeInCover(cover_, kCoverOpacity);

    const Size window = engine::Director::getInstance()->getWinSize();
    engine::ui::Scale9Sprite* panel = engine::ui::Scale9Sprite::createWithSpriteFrameName(
        "SLOT_box_0001.png", engine::Rect(358, 215, 1, 10));
    if (panel == nullptr) return false;
    panel->setContentSize(kPanelSize);
    panel_ = panel;
    panel_->setName("bg");
    panel_->setAnchorPoint(Vec2(0.5f, 0.5f));
    panel_->setPosition(Vec2(window.width / 2, window.height / 2));
    panel_->setCascadeOpacityEnabled(true);
    addChild(panel_, 1);

    const float middle = kPanelSize.width / 2;
    if (engine::Sprite* sign = engine::Sprite::createWithSpriteFrameName("SLOT_warning_sign.png")) {
        sign->setPosition(Vec2(middle, 250 + sign->getContentSize().height));
        panel_->addChild(sign);
    }
    if (engine::Sprite* dots = engine::Sprite::createWithSpriteFrameName("SLOT_warning_dots.png")) {
        dots->setPosition(Vec2(middle, 250));
        panel_->addChild(dots);
    }
    save_slot_ui::addTitleBox(panel_, "TITLE_CHOOSE_SAVEGAME_TO_KEEP",
                              Vec2(middle, kPanelSize.height - 36));

    // The slot argument is a marker for the kind of copy, which picks the card's name, not the
    // real slot number. That is why the callbacks ignore what they are given and choose() uses
    // slot_. The null third argument leaves the cards without a delete button.
    localCard_ = SaveSlotItem::create(
        SaveSlotItem::kLocalCopy, [this](int s) { onLocalChosen(s); }, nullptr);
    remoteCard_ = SaveSlotItem::create(
        SaveSlotItem::kCloudCopy, [this](int s) { onRemoteChosen(s); }, nullptr);
    if (localCard_ == nullptr || remoteCard_ == nullptr) return false;
    localCard_->setName("locSlot");
    localCard_->setSlotData(local_);
    // The panel is 698 wide, so its middle is 349 and the cards stand at x 169 and 529.
    localCard_->setPosition(Vec2(middle - 180, 250));
    panel_->addChild(localCard_);
    remoteCard_->setName("remSlot");
    remoteCard_->setSlotData(remote_);
    remoteCard_->setPosition(Vec2(middle + 180, 250));
    panel_->addChild(remoteCard_);

    engine::Label* message = GVUtils::createLabelWithDimensions(
        GVUtils::getLocalizedString("RECONCILE_SLOTS_ICLOUD"),
        GVUtils::getFontPath("Freeroad Bold Italic.ttf"), 18, engine::Color3B(254, 221, 69),
        Size(kPanelSize.width - 60, 0), 1, 1, middle, 65, 0.5f, 0.5f);
    if (message != nullptr) {
        message->setCascadeOpacityEnabled(true);
        if (GameSave::getInstance()->getLanguage() == 14)
            message->setLineSpacing(GVUtils::getArabicLabelOffset(message));
        panel_->addChild(message);
    }

    // Needs localCard_ to exist, as it is passed along with the view. focusPushed_ makes hide()
    // undo this once, and only if it was done.
    GVFocusController::getInstance()->pushView(this, localCard_, true);
    focusPushed_ = true;

    save_slot_ui::playPanelIn(panel_, inDelay, nullptr, nullptr);
    // Must follow setPosition() and setSlotData(), because the entrance ends at the place the card
    // has now. The cloud card starts 0.2 seconds after the local one.
    localCard_->animateIn(0.4f);
    remoteCard_->animateIn(0.6f);
    return true;
}

void ReconciliationDialog::onCoverTouch(engine::Touch* /*touch*/) {
    // Only a pick closes the dialog.
}

void ReconciliationDialog::onLocalChosen(int /*slot*/) {
    choose(true);
}

void ReconciliationDialog::onRemoteChosen(int /*slot*/) {
    choose(false);
}

void ReconciliationDialog::choose(bool keepLocal) {
    // The other card can still be tapped until hide() removes its listener, so the first pick
    // locks out the second.
    if (chosen_) return;
    chosen_ = true;
    GameSave* save = GameSave::getInstance();
    // Keeping the device's copy keeps what the slot holds now: the dialog
    // may be shown long after the conflict was found, and the game saved
    // since.
    const ValueMap chosen = keepLocal ? save->readSlot(slot_) : remote_;
    // An empty copy is never written over the slot or sent to the cloud. The callback and the
    // closing still follow.
    if (!chosen.empty()) {
        save->writeSlot(slot_, chosen);
        save->saveSlotToCloud(slot_, true);
    }
    // Kept alive through the callback, which may close the screen under it.
    retain();
    // Comes after the write, since the caller may start loading the slot's file again from here.
    if (onChosen_) onChosen_(keepLocal);
    hide();
    release();
}

void ReconciliationDialog::hide() {
    if (hiding_) return;
    hiding_ = true;
    // Taps during the closing animation would otherwise still reach the cards.
    if (localCard_ != nullptr) localCard_->removeTouchListener();
    if (remoteCard_ != nullptr) remoteCard_->removeTouchListener();
    save_slot_ui::playPanelOut(panel_, cover_, [this] { removeFromParentAndCleanup(true); });
    if (focusPushed_) {
        focusPushed_ = false;
        GVFocusController::getInstance()->popViewAndRefocus(true);
    }
}
