/*
 * Runs the slot chooser over the main menu, from the first cloud sync to the start of a game.
 * `init` builds the panel with hidden cards and starts a sync; the cards appear when it ends, when
 * the player cancels it, or at once when none is running. Picking a card compares the device's
 * save with the cloud's copy, and the answer leads to a game, a pop-up or the copy-choice dialog.
 * Pop-up answers either start the game or go through `backToCard`, which leaves the menu open. All
 * ways out pass through `hide`, which acts once.
 */
#include "game/screens/saves/SaveSlotsMenu.h"

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Touch.h"
#include "engine/text/Label.h"
#include "engine/ui/Scale9Sprite.h"
#include "game/save/GameSave.h"
#include "game/screens/QMCoverLayer.h"
#include "game/screens/frontend/GVLoadingLayer.h"
#include "game/screens/frontend/MainMenu.h"
#include "game/screens/popups/UIAlertPopup.h"
#include "game/screens/saves/ReconciliationDialog.h"
#include "game/screens/saves/SaveSlotItem.h"
#include "game/screens/saves/SaveSlotWidgets.h"
#include "game/services/SaveSlotsCloudSync.h"
#include "game/services/ServiceCloudSave.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVSoundHooks.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/focus/GVFocusController.h"

using engine::Size;
using engine::Value;
using engine::ValueMap;
using engine::Vec2;

namespace {

constexpr int kCoverOpacity = 130;
constexpr int kLoadingLayerZ = 10;
// How far the panel moves up to make room for the cloud notice hanging below it.
constexpr float kNoticeRaise = 40;
constexpr const char* kFirstWorld = "wasteland";

bool isArabic() {
    return GameSave::getInstance()->getLanguage() == 14;
}

// The entries every dialog of the menu shares.
ValueMap commonDialogConfig() {
    // These are defaults: `showDialog` adds its own entries afterwards and overwrites some of
    // these.
    ValueMap config =
        save_slot_ui::alertStyle("slot_alert_button2.png", "slot_alert_button2_hover.png",
                                 save_slot_ui::colourEntry(255, 184, 130));
    config["show_close"] = Value(false);
    config["enable_cover_touch"] = Value(true);
    config["text_width"] = Value(440);
    // Arabic gets a taller text box, and the next line places it higher to match.
    config["text_height"] = Value(isArabic() ? 160 : 90);
    config["text_position_y"] = Value(isArabic() ? 145 : 130);
    return config;
}

// A Yes / No question.
void addYesNoEntries(ValueMap& config) {
    config["button_ok_text_key"] = Value("UI_INGAME_PAUSE_CONFIRM_YES");
    config["button_no_text_key"] = Value("UI_INGAME_PAUSE_CONFIRM_NO");
    config["button_no_sprite"] = Value("slot_alert_button1.png");
    config["button_no_sprite_hover"] = Value("slot_alert_button2_hover.png");
    config["button_no_color_outline"] = save_slot_ui::colourEntry(253, 230, 95);
    config["force_confirm"] = Value(false);
}

}  // namespace

SaveSlotsMenu* SaveSlotsMenu::create(MainMenu* owner) {
    // `init` uses the owner without a test, so null has to be refused here.
    if (owner == nullptr) return nullptr;
    return engine::initAndAutorelease(new SaveSlotsMenu(),
                                      [&](SaveSlotsMenu* menu) { return menu->init(owner); });
}

SaveSlotsMenu::~SaveSlotsMenu() {
    // Gives back the reference held on a pop-up that is still open.
    setPopup(nullptr);
    if (auto* director = engine::Director::getInstance()) {
        for (engine::EventListenerCustom* listener : {syncStarted_, syncFinished_}) {
            // The listeners are null when `init` gave up before making them.
            if (listener != nullptr) director->getEventDispatcher()->removeEventListener(listener);
        }
    }
}

// Fails when the cover, the cancel button or a card cannot be made; the title and the cloud notice
// can be missing without harm. The order counts: the panel comes before everything placed on it,
// and the cards before the focus view that starts on the first of them.
bool SaveSlotsMenu::init(MainMenu* owner) {
    if (!GVUIMapMenu::init()) return false;
    owner_ = owner;
    cover_ = addCentredCover();
    if (cover_ == nullptr) return false;
    fadeInCover(cover_, kCoverOpacity);
    panel_ = addCentredPanel("SLOT_box_0001.png", Size(760, 440));
    const Size panelSize = panel_->getContentSize();
    save_slot_ui::addTitleBox(panel_, "UI_SAVE_SLOTS",
                              Vec2(panelSize.width / 2, panelSize.height - 36));
    // The animation runs on the panel itself, so the parts added to it further down appear along
    // with it.
    playShowAnim();
    if (!buildSyncViews(panelSize)) return false;
    buildCloudNotice(panelSize);

    slotsNode_ = engine::Node::create();
    slotsNode_->setVisible(false);
    panel_->addChild(slotsNode_);
    // The distance between card centres, cut to whole units. A panel 760 wide gives 700 / 3 =
    // 233.33, so 233, and the cards stand at x 147, 380 and 613.
    const float step = static_cast<float>(static_cast<int>((panelSize.width - 60) / 3));
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        SaveSlotItem* card = SaveSlotItem::create(
            slot, [this](int s) { onSlotSelect(s); }, [this](int s) { onSlotDelete(s); });
        if (card == nullptr) return false;
        card->setPosition(Vec2(panelSize.width / 2 + static_cast<float>(slot - 2) * step,
                               panelSize.height / 2 - 15));
        card->setVisible(false);
        slotsNode_->addChild(card);
        cards_[size_t(slot - 1)] = card;
    }

    GVFocusController::getInstance()->pushView(this, cards_[0], true);
    // Lets `hide` pop the focus view exactly once, and only if it was pushed.
    focusPushed_ = true;

    engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
    syncStarted_ = engine::EventListenerCustom::create("save_slots_cloud_sync_started",
                                                       [](engine::EventCustom*) {});
    // Both listeners are in place before the sync starts below, so that its end is not missed.
    syncFinished_ = engine::EventListenerCustom::create(
        "save_slots_cloud_sync_finished", [this](engine::EventCustom*) { onSyncFinished(); });
    events->addEventListenerWithSceneGraphPriority(syncStarted_, this);
    events->addEventListenerWithSceneGraphPriority(syncFinished_, this);

    SaveSlotsCloudSync* sync = owner->getCloudSync();
    if (sync != nullptr && SaveSlotsCloudSync::isCloudAvailable()) {
        sync->sync(false, nullptr);
        // While the sync runs the slots stay hidden, and `onSyncFinished` or `onCancel` shows them
        // later. A sync that is already over falls through to the end of the function, where they
        // are shown at once.
        if (sync->isSyncing()) {
            syncMessage_->setVisible(true);
            cancelButton_->setVisible(true);
            cancelButton_->focus();
            return true;
        }
        if (sync->getStatus() >= kCloudUnavailableStatus) showCloudUnavailable(true);
    } else {
        // No sync is coming, so the panel is put in its raised place directly instead of sliding
        // there.
        showCloudUnavailable(false);
    }
    refreshSlots();
    showSlots();
    return true;
}

// Makes the message and the button hidden. `init` shows them only for a running sync, and
// `showSlots` hides them again.
bool SaveSlotsMenu::buildSyncViews(const Size& panelSize) {
    syncMessage_ = GVUtils::createLabelWithDimensions(
        GVUtils::getLocalizedString("CLOUD_SYNC_IN_PROGRESS_MESSAGE"),
        GVUtils::getFontPath("Summer Blaster.otf"), 22, engine::Color3B(252, 229, 67), Size(0, 0),
        1, 1, panelSize.width / 2, panelSize.height / 2, 0.5f, 0.5f);
    if (syncMessage_ == nullptr) syncMessage_ = engine::Label::create();
    syncMessage_->setVisible(false);
    panel_->addChild(syncMessage_);

    cancelButton_ = GVUtils::createTextButton(
        "slot_alert_button1.png", "slot_alert_button1.png", "slot_alert_button1.png",
        "BUTTON_CANCEL", GVUtils::getFontPath("Summer Blaster.otf"), 20, engine::Color3B(30, 3, 3),
        [this](engine::Ref*, int type) {
            using Type = engine::ui::Widget::TouchEventType;
            if (type == int(Type::BEGAN)) {
                GVUtils::playPressDown(cancelButton_);
            } else if (type == int(Type::MOVED)) {
                // A finger that moves undoes the pressed size, so the button is not left small
                // when the touch ends elsewhere.
                GVUtils::scaleOnTouch(cancelButton_, 1.0f);
            } else if (type == int(Type::ENDED)) {
                GVUtils::scaleOnTouch(cancelButton_, 1.0f);
                onCancel();
            }
        },
        panelSize.width / 2, 20, "slot_alert_button1_hover.png", 0, false);
    if (cancelButton_ == nullptr) return false;
    cancelButton_->setVisible(false);
    // Touches come through the handler above and clicks of the focus navigation through this one;
    // both end in `onCancel`.
    cancelButton_->setOnClick([this](GVFocus*) { onCancel(); });
    panel_->addChild(cancelButton_);
    return true;
}

void SaveSlotsMenu::buildCloudNotice(const Size& panelSize) {
    engine::ui::Scale9Sprite* notice = engine::ui::Scale9Sprite::createWithSpriteFrameName(
        "slot_tip_bg_9slice.png", engine::Rect(25, 55, 22, 10));
    // A plain node takes the place of a missing image, so that showing and hiding the notice never
    // meets null and its text still appears.
    cloudNotice_ = notice != nullptr ? static_cast<engine::Node*>(notice) : engine::Node::create();
    cloudNotice_->setContentSize(Size(panelSize.width, 100));
    cloudNotice_->setAnchorPoint(Vec2(0.5f, 0.5f));
    // With its centre at -44 and a height of 100 the notice reaches from -94 to 6 in the panel's
    // space, almost wholly below the panel.
    cloudNotice_->setPosition(Vec2(panelSize.width / 2, -44));
    cloudNotice_->setCascadeOpacityEnabled(true);
    cloudNotice_->setVisible(false);
    panel_->addChild(cloudNotice_);
    const Size noticeSize = cloudNotice_->getContentSize();
    if (engine::Sprite* icon =
            engine::Sprite::createWithSpriteFrameName("slot_asst_alert_red.png")) {
        icon->setPosition(Vec2(16, noticeSize.height / 2 + 4));
        cloudNotice_->addChild(icon);
    }
    if (engine::Label* text = GVUtils::createLabelWithDimensions(
            GVUtils::getLocalizedString("CLOUD_UNAVAILABLE_MESSAGE"),
            GVUtils::getFontPath("Freeroad Bold.ttf"), 18, engine::Color3B(255, 242, 190),
            Size(noticeSize.width * 0.9f, noticeSize.height), 1, 1, noticeSize.width / 2,
            noticeSize.height / 2 + 4, 0.5f, 0.5f)) {
        cloudNotice_->addChild(text);
    }
}

void SaveSlotsMenu::playShowAnim() {
    // Until the entrance has ended `onCoverTouch` ignores touches, so a tap cannot close a menu
    // that is still opening.
    animating_ = true;
    save_slot_ui::playPanelIn(
        panel_, inDelay, [] { GVSoundHooks::play("vl_sfx_save_slots"); },
        [this] { animating_ = false; });
}

// Null outside 1 to `kSlotCount`, so a zero or negative slot never indexes `cards_`; callers have
// to test the result.
SaveSlotItem* SaveSlotsMenu::getSlotCard(int slot) const {
    return slot >= 1 && slot <= kSlotCount ? cards_[size_t(slot - 1)] : nullptr;
}

// Without a cloud the empty map stands for "no copy", and the comparison can be made in the same
// way.
ValueMap SaveSlotsMenu::cloudCopy(int slot) {
    if (!SaveSlotsCloudSync::isCloudAvailable()) return {};
    return SaveSlotsCloudSync::cloudService()->getCachedSlot(slot);
}

void SaveSlotsMenu::showCloudUnavailable(bool animated) {
    const Size window = engine::Director::getInstance()->getWinSize();
    const Vec2 raised(window.width / 2, window.height / 2 + kNoticeRaise);
    // Stops a fade-out still under way, whose last step would hide the notice that is being shown.
    cloudNotice_->stopAllActions();
    cloudNotice_->setVisible(true);
    if (!animated) {
        panel_->setPosition(raised);
        cloudNotice_->setOpacity(255);
        return;
    }
    // The panel's other actions are left running on purpose: stopping them could cut off the
    // entrance, and then `animating_` would never be cleared.
    panel_->runAction(engine::MoveTo::create(0.3f, raised));
    cloudNotice_->setOpacity(0);
    cloudNotice_->runAction(engine::FadeIn::create(0.3f));
}

void SaveSlotsMenu::hideCloudUnavailable(bool animated) {
    const Size window = engine::Director::getInstance()->getWinSize();
    const Vec2 centre(window.width / 2, window.height / 2);
    cloudNotice_->stopAllActions();
    if (!animated) {
        panel_->setPosition(centre);
        cloudNotice_->setVisible(false);
        cloudNotice_->setOpacity(0);
        return;
    }
    // A notice that was not on show stays invisible through all this, because only its opacity
    // changes; the panel then moves to the centre, where it may already be.
    panel_->runAction(engine::MoveTo::create(0.2f, centre));
    cloudNotice_->setOpacity(255);
    cloudNotice_->runAction(
        engine::Sequence::create(engine::FadeOut::create(0.2f), engine::Hide::create()));
}

// Sets the notice by the outcome of the sync, then the cards. It does nothing while a pop-up is
// open, so that no card is rebuilt under a question about it, and nothing once the menu is
// leaving.
void SaveSlotsMenu::onSyncFinished() {
    MainMenu* owner = owner_.get();
    // A menu whose scene has gone (held on by another's list) has no owner left to ask.
    if (popup_ != nullptr || hiding_ || owner == nullptr) return;
    SaveSlotsCloudSync* sync = owner->getCloudSync();
    if (sync != nullptr && sync->getStatus() >= kCloudUnavailableStatus) {
        showCloudUnavailable(true);
    } else {
        hideCloudUnavailable(true);
    }
    refreshSlots();
    showSlots();
}

void SaveSlotsMenu::onCancel() {
    MainMenu* owner = owner_.get();
    if (SaveSlotsCloudSync* sync = owner ? owner->getCloudSync() : nullptr) sync->cancel();
    // Shows what the device and the cloud cache hold at this moment. Should a finish event follow,
    // the cards are only refreshed again, since `showSlots` does nothing the second time.
    refreshSlots();
    showSlots();
}

void SaveSlotsMenu::refreshSlots() {
    GameSave* save = GameSave::getInstance();
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        SaveSlotItem* card = cards_[size_t(slot - 1)];
        ValueMap local;
        const GameSave::SlotStatus state = save->readSlotChecked(slot, local);
        // Has to come before the note and the badge below, since it clears the note and rebuilds
        // the card's content.
        card->setSlotData(local, state == GameSave::Invalid);
        // Mends a slot that no longer saves passing for a saved one: its card says so.
        switch (save->getSlotWriteNote(slot)) {
            case GameSave::SlotWriteNote::NotSaved:
                card->setNote("SLOT_NOT_SAVED_NOTE");
                card->setIssueBadgeVisible(true);
                break;
            case GameSave::SlotWriteNote::ReadOnly:
                card->setNote("SLOT_READ_ONLY_NOTE");
                card->setIssueBadgeVisible(true);
                break;
            case GameSave::SlotWriteNote::None:
                break;
        }
        // Without a cloud only a write note raises the badge here. With one, the badge also marks
        // the two answers for which `onSlotSelect` asks the player to decide between the device
        // and the cloud.
        if (!SaveSlotsCloudSync::isCloudAvailable()) continue;
        const int answer = GameSave::compareSlots(local, cloudCopy(slot));
        if (answer == GameSave::CompareCloudDeleted || answer == GameSave::CompareAskPlayer) {
            card->setIssueBadgeVisible(true);
        }
    }
}

void SaveSlotsMenu::showSlots() {
    // The visible node is the mark that the cards are up, so a later call does not replay their
    // entrance or take the focus back to the first card.
    if (slotsNode_->isVisible()) return;
    syncMessage_->setVisible(false);
    cancelButton_->setVisible(false);
    slotsNode_->setVisible(true);
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        SaveSlotItem* card = cards_[size_t(slot - 1)];
        card->setVisible(true);
        // The cards follow one another at 0.5, 0.6 and 0.7 seconds.
        card->animateIn(0.5f + 0.1f * static_cast<float>(slot - 1));
    }
    focusCard(1);
}

void SaveSlotsMenu::focusCard(int slot) {
    if (SaveSlotItem* card = getSlotCard(slot)) card->focus();
}

// The way back from a pop-up that leaves the menu open. The refresh is needed even when nothing
// was changed: a card answers only one selection until `setSlotData` is called again, so without
// it the card could not be picked a second time.
void SaveSlotsMenu::backToCard(int slot) {
    refreshSlots();
    // Mends the card left pressed: the menu stays, so the card the player
    // picked is no longer held down.
    if (SaveSlotItem* card = getSlotCard(slot)) card->unpress();
    focusCard(slot);
}

// Reads the slot again instead of relying on what its card shows, which dates from the last
// refresh. The comparison with the cloud copy then decides whether the game starts, the player is
// asked or the slot is refused.
void SaveSlotsMenu::onSlotSelect(int slot) {
    if (hiding_ || slot < 1 || slot > kSlotCount) return;
    GameSave* save = GameSave::getInstance();
    ValueMap local;
    const GameSave::SlotStatus localState = save->readSlotChecked(slot, local);
    const ValueMap cloud = cloudCopy(slot);
    switch (GameSave::compareSlots(local, cloud)) {
        case GameSave::CompareUndecided:
            // No usable copy on the device or in the cloud: the slot's last
            // good save comes back when there is one (the player is told
            // which, on the map).
            if ((localState == GameSave::Invalid || localState == GameSave::Empty) &&
                save->restorePreviousCopy(slot)) {
                // The restored copy is now the slot's save and is loaded like a valid one.
                loadSlotAndStart(slot);
                break;
            }
            // A damaged save with no usable copy anywhere: the player is told
            // before anything replaces it.
            if (localState == GameSave::Invalid) {
                showDialog("damaged", slot);
                break;
            }
            // Reached when the slot is not damaged and nothing could be restored, as with an empty
            // slot that has no previous copy: it starts over without a question.
            save->resetSlot(slot);
            startGame();
            break;
        case GameSave::CompareSame:
        case GameSave::CompareKeepLocal:
            // For these two answers the cloud copy plays no part, so the state of the device's own
            // save decides.
            switch (GameSave::readSlotMeta(local)) {
                case GameSave::Valid:
                    loadSlotAndStart(slot);
                    break;
                case GameSave::NewerVersion:
                    showDialog("incompatible", slot);
                    break;
                // Neither valid nor of a newer version, so there is nothing to load and the slot
                // starts over.
                default:
                    save->resetSlot(slot);
                    startGame();
                    break;
            }
            break;
        case GameSave::CompareCloudDeleted:
            showDialog("remote_deleted", slot);
            break;
        // The cloud copy is not taken here: both pop-ups have a single button that leads back to
        // the card.
        case GameSave::CompareTakeCloud:
            // The cloud copy never replaces a save of a newer game version,
            // so no sync will ever take it: that slot is incompatible here.
            showDialog(GameSave::readSlotMeta(local) == GameSave::NewerVersion ? "incompatible"
                                                                               : "unexpected",
                       slot);
            break;
        case GameSave::CompareAskPlayer:
            openReconciliation(slot, local, cloud);
            break;
    }
}

void SaveSlotsMenu::loadSlotAndStart(int slot) {
    GameSave* save = GameSave::getInstance();
    // `load` is not told a slot, so the current one has to be set before it.
    save->setCurrentSlot(slot);
    save->load();
    startGame();
}

void SaveSlotsMenu::openReconciliation(int slot, const ValueMap& local, const ValueMap& cloud) {
    // The bool is ignored: whichever copy was chosen, the slot is loaded as it stands when the
    // dialog calls back.
    ReconciliationDialog* dialog = ReconciliationDialog::create(
        slot, local, cloud, [this, slot](bool) { loadSlotAndStart(slot); });
    if (dialog == nullptr) {
        // The card has already used up its one selection; refreshing lets the player pick it
        // again.
        refreshSlots();
        return;
    }
    // The back key no longer closes the menu under the dialog.
    if (MainMenu* owner = owner_.get()) owner->setSlotSelected(true);
    // Added beside the menu and not to its panel, so the panel's scaling and fading do not reach
    // the dialog.
    if (getParent() != nullptr) getParent()->addChild(dialog, kPopupZ);
}

void SaveSlotsMenu::onSlotDelete(int slot) {
    showDialog("confirm_delete", slot);
}

// Holds one reference to the open pop-up, so that `popup_` stays valid until it is replaced or
// cleared. A pointer that is set also means "a question is open": `showDialog` then opens no
// second one and `onSyncFinished` leaves the cards alone.
void SaveSlotsMenu::setPopup(UIAlertPopup* popup) {
    if (popup == popup_) return;
    if (popup != nullptr) popup->retain();
    if (popup_ != nullptr) popup_->release();
    popup_ = popup;
}

// `kind` selects the text, the buttons and what the two answers do; an unknown kind opens nothing.
// In a question `first` is Yes and `second` is No. The answers all call `setPopup(nullptr)`,
// without which the next pop-up would be refused.
void SaveSlotsMenu::showDialog(const std::string& kind, int slot) {
    ValueMap config = commonDialogConfig();
    UIAlertPopup::Callback first;
    UIAlertPopup::Callback second;
    GameSave* save = GameSave::getInstance();
    if (kind == "remote_deleted") {
        save_slot_ui::addAlertBox(config);
        addYesNoEntries(config);
        config["text_key"] = Value("DELETED_REMOTE_SLOT_MESSAGE");
        // Yes accepts the deletion on the device too: the save is deleted and the slot reset
        // before the game starts.
        first = [this, save, slot] {
            save->deleteSlot(slot);
            save->resetSlot(slot);
            setPopup(nullptr);
            startGame();
        };
        // No keeps the device's save and plays it, with the same steps as `loadSlotAndStart`.
        second = [this, save, slot] {
            save->setCurrentSlot(slot);
            save->load();
            setPopup(nullptr);
            startGame();
        };
    } else if (kind == "damaged") {
        save_slot_ui::addAlertBox(config);
        addYesNoEntries(config);
        config["text_key"] = Value("DAMAGED_SLOT_MESSAGE");
        first = [this, save, slot] {
            setPopup(nullptr);
            // Starting over can fail. The menu then stays open, and the card shows the slot as it
            // is now.
            if (save->startOverDamagedSlot(slot)) {
                startGame();
                return;
            }
            backToCard(slot);
        };
        // No changes nothing in the slot, so the damaged save stays where it is.
        second = [this, slot] {
            setPopup(nullptr);
            backToCard(slot);
        };
    } else if (kind == "incompatible" || kind == "unexpected") {
        save_slot_ui::addAlertBox(config);
        config["text_key"] = Value(kind == "incompatible" ? "INCOMPATIBLE_SLOT_MESSAGE"
                                                          : "UNEXPECTED_SLOT_STATE_MESSAGE");
        config["button_ok_text_key"] = Value("BUTTON_CONFIRM");
        config["force_confirm"] = Value(true);
        first = [this, slot] {
            setPopup(nullptr);
            backToCard(slot);
        };
        // There is one button only, so both callbacks do the same and the player returns to the
        // card whichever of them is called.
        second = first;
    } else if (kind == "confirm_delete") {
        addYesNoEntries(config);
        // Replaces the shared nine-slice image, which is why `addAlertBox` is not called in this
        // branch. The text sits lower as well: at 60 instead of 130, or at 92 instead of 145 in
        // Arabic.
        config["container_sprite"] = Value("slot_alert_popup_without_slice.png");
        config["text_position_y"] = Value(isArabic() ? 92 : 60);
        config["text_key"] = Value("DELETE_SLOT_CONFIRMATION");
        // The slot is deleted only here, after a Yes; `backToCard` then reads it again and shows
        // what is left.
        first = [this, save, slot] {
            save->deleteSlot(slot);
            setPopup(nullptr);
            backToCard(slot);
        };
        second = [this, slot] {
            setPopup(nullptr);
            backToCard(slot);
        };
    } else {
        return;
    }
    UIAlertPopup* popup = UIAlertPopup::create(config, first, second);
    // One pop-up at a time, and none for a menu that has no parent to put it on.
    if (popup == nullptr || popup_ != nullptr || getParent() == nullptr) return;
    setPopup(popup);
    getParent()->addChild(popup, kPopupZ);
}

// Expects the caller to have loaded or reset the slot already; the new-game flag then decides
// between the first level and the map.
void SaveSlotsMenu::startGame() {
    if (MainMenu* owner = owner_.get()) owner->setSlotSelected(true);
    // This only begins the exit. What follows uses locals and singletons and no member, so it does
    // not depend on the menu staying alive.
    hide();
    GameSave* save = GameSave::getInstance();
    GVLoadingLayer* loading = nullptr;
    if (save->getNewGameFlag()) {
        // The flag serves once: it is cleared here, and the new game is saved before its first
        // level is loaded.
        save->setNewGameFlag(false);
        save->setSavePending(true);
        save->save();
        const ValueMap params{
            {"level", Value(1)},
            {"world", Value(kFirstWorld)},
            {"challenge_data", Value(ValueMap{{"challenge_mode", Value("")}})},
            {"openDoor", Value(true)},
        };
        loading = GVLoadingLayer::create(kSceneMainMenu, kSceneGameplay, params, true, true);
    } else {
        loading = GVLoadingLayer::create(kSceneMainMenu, kSceneMap, ValueMap(), true, true);
    }
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    // Goes on the running scene, since the menu is about to be removed and would take a child
    // along.
    if (loading != nullptr && running != nullptr) running->addChild(loading, kLoadingLayerZ);
}

void SaveSlotsMenu::onCoverTouch(engine::Touch* touch) {
    if (animating_ || touch == nullptr) return;
    // Measured in the panel's own space, so a raised panel needs no special case. The edges count
    // as inside: on a panel of 760 by 440, x = 0 keeps the menu open and x = -5 closes it. Most of
    // the cloud notice lies below y = 0, so a touch there closes the menu too.
    const Vec2 point = panel_->convertToNodeSpace(touch->getLocation());
    const Size size = panel_->getContentSize();
    if (point.x >= 0 && point.y >= 0 && point.x <= size.width && point.y <= size.height) return;
    hide();
}

void SaveSlotsMenu::hide() {
    if (hiding_) return;
    // Set before the sync is cancelled, so that a finish event raised by that finds the menu
    // leaving and does not move the panel.
    hiding_ = true;
    // Clearing the owner's pointer below may drop the last reference to the menu. This one keeps
    // it alive to the end of the function, so the matching `release` has to stay the last
    // statement.
    retain();
    MainMenu* owner = owner_.get();
    if (SaveSlotsCloudSync* sync = owner ? owner->getCloudSync() : nullptr) sync->cancel();
    for (SaveSlotItem* card : cards_) {
        // The cards stop taking touches now, not when the exit ends about 0.2 seconds later, so no
        // slot can be picked on the way out.
        if (card != nullptr) card->removeTouchListener();
    }
    save_slot_ui::playPanelOut(panel_, cover_, [this] { removeFromParentAndCleanup(true); });
    // Only the menu that the owner still points to gives the screen back; one that has been
    // replaced leaves its successor alone.
    if (owner != nullptr && owner->getSaveSlotsMenu() == this) {
        owner->setSaveSlotsMenu(nullptr);
        owner->showMainScreen();
    }
    if (focusPushed_) {
        focusPushed_ = false;
        GVFocusController::getInstance()->popView(true);
    }
    release();
}
