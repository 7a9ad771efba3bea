/*
 * Shows the save slot pop-up over the main menu and starts the game from the chosen slot. Card
 * touches and focus clicks both lead to onSlotSelect(), which loads or resets the slot, then
 * startGame() closes the pop-up and adds the loading layer. A tap outside the panel just closes
 * it. hide() is the common exit: it cancels the cloud sync, gives the owner its main screen back,
 * and pops the focus view pushed by init().
 */
#include "game/screens/SaveSlotsMenu.h"

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionEase.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/base/Director.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Log.h"
#include "engine/base/Touch.h"
#include "engine/text/Label.h"
#include "game/save/GameSave.h"
#include "game/screens/GVLoadingLayer.h"
#include "game/screens/MainMenu.h"
#include "game/screens/QMCoverLayer.h"
#include "game/services/SaveSlotsCloudSync.h"
#include "game/sound/GVGameSoundEngine.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/focus/GVFocusController.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;

namespace {

constexpr int kCoverOpacity = 130;
constexpr int kLoadingLayerZ = 10;
constexpr const char* kFirstWorld = "wasteland";

void playSound(const char* name) {
    if (GVGameSoundEngine* sound = GVGameSoundEngine::getInstanceIfCreated()) {
        sound->playSound(name);
    }
}

}  // namespace

SaveSlotsMenu* SaveSlotsMenu::create(MainMenu* owner) {
    // The other methods use owner_ without a check, so a menu without an owner is refused here.
    if (owner == nullptr) return nullptr;
    return engine::initAndAutorelease(new SaveSlotsMenu(),
                                      [&](SaveSlotsMenu* menu) { return menu->init(owner); });
}

bool SaveSlotsMenu::init(MainMenu* owner) {
    if (!GVUIMapMenu::init()) return false;
    owner_ = owner;
    cover_ = addCentredCover();
    if (cover_ == nullptr) return false;
    fadeInCover(cover_, kCoverOpacity);
    panel_ = addCentredPanel("SLOT_box_0001.png", engine::Size(720, 360));
    const engine::Size panelSize = panel_->getContentSize();

    if (engine::Label* title = GVUtils::createLabel(
            GVUtils::getLocalizedString("UI_SAVE_SLOTS"), GVUtils::getFontPath("Summer Blaster.otf"),
            26, engine::Color3B(31, 4, 10), engine::Size(0, 0), panelSize.width / 2,
            panelSize.height - 36, 0.5f, 0.5f)) {
        panel_->addChild(title);
    }

    // The show animation; the cover ignores taps until it has run.
    animating_ = true;
    panel_->setOpacity(0);
    panel_->setScale(0.883f);
    // After inDelay the panel overshoots and settles through 1.044, 0.971, 1.018 and 1.0, at 0.1
    // seconds each. animating_ therefore clears 0.4 seconds after the delay.
    panel_->runAction(engine::Sequence::create(
        engine::DelayTime::create(inDelay),
        engine::Spawn::create(engine::FadeIn::create(0.1f), engine::ScaleTo::create(0.1f, 1.044f),
                              engine::CallFunc::create([] { playSound("vl_sfx_save_slots"); })),
        engine::ScaleTo::create(0.1f, 0.971f), engine::ScaleTo::create(0.1f, 1.018f),
        engine::ScaleTo::create(0.1f, 1.0f), engine::CallFunc::create([this] { animating_ = false; })));

    // The cast drops the fraction so cards sit a whole number of points apart. A panel 720 wide
    // gives (720 - 60) / 3 = 220, which centres slots 1, 2 and 3 at x 140, 360 and 580.
    const float step = static_cast<float>(static_cast<int>((panelSize.width - 60) / 3));
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        GVButton* card = GVButton::create("SLOT_card_0001.png", "SLOT_card_0001.png",
                                          "SLOT_card_0001.png", "SLOT_card_0002.png", -1,
                                          engine::ui::Button::TextureSource::SPRITE_FRAME);
        if (card == nullptr) continue;
        card->setPosition(Vec2(panelSize.width / 2 + static_cast<float>(slot - 2) * step,
                               panelSize.height / 2 - 15));
        card->setCascadeOpacityEnabled(true);
        card->addTouchEventListener([this, slot](engine::Ref*, engine::ui::Widget::TouchEventType type) {
            if (type == engine::ui::Widget::TouchEventType::ENDED) onSlotSelect(slot);
        });
        // Focus clicks take this route and touches the one above. Should both fire for one choice
        // that starts a game, hiding_ turns the second away.
        card->setOnClick([this, slot](GVFocus*) { onSlotSelect(slot); });
        const engine::Size cardSize = card->getContentSize();
        engine::Label* text = GVUtils::createLabelWithDimensions(
            "", GVUtils::getFontPath("Summer Blaster.otf"), 20, engine::Color3B(255, 242, 190),
            engine::Size(cardSize.width - 16, cardSize.height - 16), 1, 1, cardSize.width / 2,
            cardSize.height / 2, 0.5f, 0.5f);
        if (text != nullptr) card->addChild(text, 1);
        // Slots count from 1 and the arrays from 0. The text may be null, which refreshSlots()
        // allows for.
        cards_[size_t(slot - 1)] = card;
        cardTexts_[size_t(slot - 1)] = text;
        panel_->addChild(card);
    }

    GVFocusController::getInstance()->pushView(this, cards_[0], true);
    // Remembers that a view was pushed, so hide() pops exactly one and leaves other views alone.
    focusPushed_ = true;

    if (SaveSlotsCloudSync* sync = owner_->getCloudSync(); sync != nullptr && sync->isCloudAvailable()) {
        // No completion callback is passed; hide() cancels the sync when the pop-up closes.
        sync->sync(false, nullptr);
    }
    refreshSlots();
    return true;
}

GVButton* SaveSlotsMenu::getSlotCard(int slot) const {
    return slot >= 1 && slot <= kSlotCount ? cards_[size_t(slot - 1)] : nullptr;
}

// Only a slot whose data reads as Valid shows its number and star count, for example slot 2 with
// 15 stars as "2" on the first line and "15 *" on the second. Other slots show the new game text.
void SaveSlotsMenu::refreshSlots() {
    GameSave* save = GameSave::getInstance();
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        engine::Label* text = cardTexts_[size_t(slot - 1)];
        if (text == nullptr) continue;
        const ValueMap local = save->readSlot(slot);
        const bool saved = GameSave::readSlotMeta(local) == GameSave::Valid;
        text->setString(saved ? GVUtils::formatString("%s %d\n%d *",
                                                      GVUtils::getLocalizedString("SLOT").c_str(),
                                                      slot, GameSave::countStars(local))
                              : GVUtils::getLocalizedString("SLOT_NEW_GAME"));
    }
}

// Ends in one of three ways: a valid slot is loaded, a kept slot of a newer version is left
// untouched with the menu still open, and the rest are reset for a new game. newGame_ carries the
// result to startGame().
void SaveSlotsMenu::onSlotSelect(int slot) {
    if (hiding_ || slot < 1 || slot > kSlotCount) return;
    GameSave* save = GameSave::getInstance();
    const ValueMap local = save->readSlot(slot);
    // The slots are kept on the device only: there is no cloud copy to
    // weigh against.
    const GameSave::SlotCompareResult answer = GameSave::compareSlots(local, ValueMap());
    const GameSave::SlotStatus status = GameSave::readSlotMeta(local);
    const bool keepLocal =
        answer == GameSave::CompareSame || answer == GameSave::CompareKeepLocal;
    if (keepLocal && status == GameSave::Valid) {
        // The slot must be made current before load(), which takes no slot number of its own.
        save->setCurrentSlot(slot);
        save->load();
        newGame_ = false;
    } else if (keepLocal && status == GameSave::NewerVersion) {
        engine::log("SaveSlotsMenu: slot %d is of a newer game version; it is left alone", slot);
        refreshSlots();
        return;
    } else {
        // A failed reset keeps the menu open and refreshes the texts, so the player can pick
        // again; owner_ is not told of a selection.
        if (!save->resetSlot(slot)) {
            engine::log("SaveSlotsMenu: no new game can start in slot %d", slot);
            refreshSlots();
            return;
        }
        newGame_ = true;
    }
    owner_->setSlotSelected(true);
    startGame();
}

void SaveSlotsMenu::startGame() {
    // hide() only starts the closing animation, and removal follows about 0.2 seconds later, so
    // members can still be used below.
    hide();
    GameSave* save = GameSave::getInstance();
    GVLoadingLayer* loading = nullptr;
    if (newGame_) {
        newGame_ = false;
        save->setSavePending(true);
        // The new game is saved before the loading layer is made for gameplay at level 1 of the
        // first world. An existing game goes to the map instead.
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
    // The loading layer hangs on the running scene, not on this menu, which is about to be
    // removed.
    if (loading != nullptr && running != nullptr) running->addChild(loading, kLoadingLayerZ);
}

void SaveSlotsMenu::onCoverTouch(engine::Touch* touch) {
    if (animating_ || touch == nullptr) return;
    // Working in the panel's own space takes its position and scale into account. Edges count as
    // inside: on a 720 wide panel x = 720 keeps the menu open and 721 closes it.
    const Vec2 point = panel_->convertToNodeSpace(touch->getLocation());
    const engine::Size size = panel_->getContentSize();
    if (point.x >= 0 && point.y >= 0 && point.x <= size.width && point.y <= size.height) return;
    hide();
}

void SaveSlotsMenu::hide() {
    if (hiding_) return;
    // Set first, so that a repeated hide() or a late card click returns at once and the steps
    // below run a single time.
    hiding_ = true;
    if (SaveSlotsCloudSync* sync = owner_->getCloudSync()) sync->cancel();
    for (GVButton*& card : cards_) {
        if (card != nullptr) card->setTouchEnabled(false);
    }
    // If this cuts the show animation short, its last callback never runs and animating_ stays
    // true, so cover taps are ignored while the panel closes.
    panel_->stopAllActions();
    panel_->runAction(engine::Sequence::create(
        engine::ScaleTo::create(0.066f, 1.13f),
        engine::Spawn::create(engine::EaseCubicActionOut::create(engine::FadeOut::create(0.133f)),
                              engine::ScaleTo::create(0.133f, 0.75f)),
        engine::CallFunc::create([this] { removeFromParentAndCleanup(true); })));
    cover_->stopAllActions();
    // The delay matches the panel's first growth step, so cover and panel fade together and finish
    // at 0.066 + 0.133 seconds, when the menu removes itself.
    cover_->runAction(
        engine::Sequence::create(engine::DelayTime::create(0.066f), engine::FadeOut::create(0.133f)));
    // The owner is changed only while it still points at this menu, so closing an older one does
    // not clear its successor.
    if (owner_->getSaveSlotsMenu() == this) {
        owner_->setSaveSlotsMenu(nullptr);
        owner_->showMainScreen();
    }
    if (focusPushed_) {
        focusPushed_ = false;
        GVFocusController::getInstance()->popView(true);
    }
}
