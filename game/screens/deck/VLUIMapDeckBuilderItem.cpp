/*
 * Builds and runs one card tile of the deck screen: picture, level bar, badges, booster clock,
 * touches and the equip-mode wobble. The card's record stays in `config`, and most methods look up
 * the card manager by the key in it. A tap passes from `onTouchBegan`, which asks `canTouch`,
 * through the move and scroll checks to `onTap`, which either opens the pop-up or swaps the deck
 * card and tells the screen. The screen is held weakly, so code that reaches for it handles null.
 * A placeholder stops halfway through setup, so its bar and badge pointers stay null.
 */
#include "game/screens/deck/VLUIMapDeckBuilderItem.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionManager.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Director.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Log.h"
#include "engine/base/Touch.h"
#include "engine/base/ValueLookup.h"
#include "engine/text/Label.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Scale9Sprite.h"
#include "game/meta/CardManager.h"
#include "game/meta/DeckTutorial.h"
#include "game/meta/GameBoosters.h"
#include "game/save/GameSave.h"
#include "game/screens/GVMenuObject.h"
#include "game/screens/MapMenuHelpers.h"
#include "game/screens/deck/VLUIMapDeckBuilder.h"
#include "game/screens/deck/VLUIMapDeckBuilderPopup.h"
#include "game/screens/dialogue/DialogueSystem.h"
#include "game/screens/popups/UIMapAlertIcon.h"
#include "game/uikit/GVFadeActions.h"
#include "game/uikit/GVSoundHooks.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/focus/GVFocusController.h"

using engine::Size;
using engine::Value;
using engine::valueAt;
using engine::ValueMap;
using engine::Vec2;

namespace {

constexpr int kLanguageArabic = 14;
constexpr int kLanguageChineseSimplified = 13;
const engine::Color3B kLockText(241, 238, 215);
const engine::Color4B kLockOutline(25, 14, 6, 255);
const engine::Color4B kNewOutline(19, 127, 67, 255);

// A missing frame is logged and replaced by an empty sprite, so callers can position and scale the
// result without a null check.
engine::Sprite* frameSprite(const std::string& frame) {
    if (engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame)) return sprite;
    engine::log("VLUIMapDeckBuilderItem: no image \"%s\"", frame.c_str());
    return engine::Sprite::create();
}

// The insets mark the stretchable middle, so the corners keep their shape at the requested size.
// The frame is looked up in the cache first so that a missing one is logged; the caller then gets
// an empty sprite of the same size, on which labels still land where expected.
engine::ui::Scale9Sprite* badge(const std::string& frame, const engine::Rect& insets,
                                const Size& size) {
    engine::ui::Scale9Sprite* sprite = nullptr;
    if (engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame) != nullptr) {
        sprite = engine::ui::Scale9Sprite::createWithSpriteFrameName(frame, insets);
    } else {
        engine::log("VLUIMapDeckBuilderItem: no image \"%s\"", frame.c_str());
    }
    if (sprite == nullptr) sprite = engine::ui::Scale9Sprite::create();
    sprite->setContentSize(size);
    sprite->setCascadeOpacityEnabled(true);
    return sprite;
}

// The card events carry the card's key as a C string in their user data. It is compared by
// content, and an event without data matches no card.
bool namesCard(engine::EventCustom* event, const std::string& key) {
    const char* name = static_cast<const char*>(event->getUserData());
    return name != nullptr && key == name;
}

}  // namespace

VLUIMapDeckBuilderItem* VLUIMapDeckBuilderItem::create(VLUIMapDeckBuilder* screen,
                                                       const ValueMap& config) {
    return engine::initAndAutorelease(
        new VLUIMapDeckBuilderItem(),
        [&](VLUIMapDeckBuilderItem* item) { return item->initWithConfiguration(screen, config); });
}

// Both listeners capture `this`, so they must not outlive the item. The pointers are null for a
// placeholder, which registers neither.
VLUIMapDeckBuilderItem::~VLUIMapDeckBuilderItem() {
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    if (levelListener != nullptr) dispatcher->removeEventListener(levelListener);
    if (amountListener != nullptr) dispatcher->removeEventListener(amountListener);
}

// The item does not keep the screen alive. The result is null when it was created without a screen
// or the screen is gone, so check it on every use.
VLUIMapDeckBuilder* VLUIMapDeckBuilderItem::screen() const {
    const auto handle = deckBuilder.lock();
    return handle != nullptr ? static_cast<VLUIMapDeckBuilder*>(*handle) : nullptr;
}

std::string VLUIMapDeckBuilderItem::getCardKey() const {
    return valueAt(config, "key").asString();
}

bool VLUIMapDeckBuilderItem::isPlaceholder() const {
    return CardManager::isPlaceholder(getCardKey());
}

bool VLUIMapDeckBuilderItem::isTowerCard() const {
    return CardManager::isTowerType(valueAt(config, "type").asInt());
}

bool VLUIMapDeckBuilderItem::initWithConfiguration(VLUIMapDeckBuilder* screen,
                                                   const ValueMap& record) {
    if (!engine::Sprite::init()) return false;
    setCascadeOpacityEnabled(true);
    if (screen != nullptr) deckBuilder = screen->getWeakHandle();
    config = record;
    setAnchorPoint(Vec2(0.5f, 1));
    // Two looks share this class: the small picture at 1.25 for cards in the deck and
    // placeholders, the large one at 0.72 for the rest. The choice is made once here and kept in
    // `deckLook_`; `inDeck`, which touches and scrolling go by, is a separate flag.
    const bool deckLook = CardManager::getInstance()->isInDeck(getCardKey()) || isPlaceholder();
    deckLook_ = deckLook;

    icon = frameSprite(valueAt(config, deckLook ? "small_icon_new" : "icon_new").asString());
    // The picture hangs from the item's origin by its top left corner. That is why the bar, the
    // clock and the new badge sit at negative y.
    icon->setAnchorPoint(Vec2(0, 1));
    icon->setScale(deckLook ? 1.25f : 0.72f);
    icon->setCascadeOpacityEnabled(true);
    addChild(icon);
    if (!isPlaceholder()) addBoosterClock(deckLook);

    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Touches are not swallowed, so the list behind the card can still scroll with a drag that
    // starts on it.
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        return onTouchBegan(touch);
    };
    listener->onTouchMoved = [this](engine::Touch* touch, engine::Event*) { onTouchMoved(touch); };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event*) { onTouchEnded(touch); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    // Needs the picture to exist, since the hover frame is centred on it and added to it. It comes
    // before the placeholder's early return, so empty slots can take focus too.
    buildFocus(deckLook);

    // An empty slot has no level, badges or upgrade alert. Methods that touch those parts must
    // therefore expect null pointers.
    if (isPlaceholder()) return true;
    buildCardExtras(deckLook);
    return true;
}

void VLUIMapDeckBuilderItem::buildCardExtras(bool deckLook) {
    levelBar = frameSprite("deck_card_level_bar_0001.png");
    levelBar->setCascadeOpacityEnabled(true);
    if (deckLook) {
        levelBar->setPosition(59, -102);
    } else {
        levelBar->setPosition(75, -184);
        // The deck look's bar is reused for the larger card by stretching it sideways only.
        levelBar->setScaleX(1.75f);
    }
    addChild(levelBar);
    levelBarFill = frameSprite("deck_card_level_bar_0002.png");
    // Anchored at its left edge, so changing the horizontal scale in `refreshLevel` fills the bar
    // from left to right.
    levelBarFill->setAnchorPoint(Vec2(0, 0.5f));
    levelBarFill->setPosition(0, 5);
    levelBar->addChild(levelBarFill);

    const float side = deckLook ? 21 : 30;
    levelBadge = badge("deck_card_level_0001.png", engine::Rect(10, 10, 4, 4), Size(side, side));
    levelBadge->setAnchorPoint(Vec2(0.5f, 0.5f));
    levelBadge->setPosition(deckLook ? Vec2(-9, 5) : Vec2(2, 6));
    // Undoes the bar's stretch so that the badge stays square: on a collection card 1 / 1.75 is
    // about 0.57, and 1.75 times 0.57 gives 1 again.
    levelBadge->setScaleX(1.0f / levelBar->getScaleX());
    levelBar->addChild(levelBadge);
    levelLabel = GVUtils::createLabel("1", GVUtils::getFontPath("Freeroad Bold.ttf"),
                                      deckLook ? 18 : 20, engine::Color3B::BLACK, Size(0, 0),
                                      side / 2, side / 2 + float(levelLabelLift()), 0.5f, 0.5f);
    if (levelLabel != nullptr) levelBadge->addChild(levelLabel);

    // Order matters from here on. The new badge hides the level badge, and the lock hides the
    // whole bar, so both must already exist; `refreshLevel` needs the fill and the label.
    if (CardManager::getInstance()->isNewCard(getCardKey())) addNewBadge(deckLook);
    refreshLevel();
    const std::string key = getCardKey();
    // The key is copied into the closure, and one handler serves both events: a change of level or
    // of card count each alters the level text or the fill.
    auto refresh = [this, key](engine::EventCustom* event) {
        if (namesCard(event, key)) refreshLevel();
    };
    levelListener = GVUtils::addNodeEventListener(this, "on_level_card_change", refresh);
    amountListener = GVUtils::addNodeEventListener(this, "on_amount_card_change", refresh);
    addLockBadge();
    refreshUpgradeAlert();
}

int VLUIMapDeckBuilderItem::levelLabelLift() {
    // The scripts' digits sit at different heights in the badge.
    const int language = GameSave::getInstance()->getLanguage();
    if (language == kLanguageArabic) return 1;
    if (language == kLanguageChineseSimplified) return 2;
    return DialogueSystem::valueForLanguage(-1, 12, 2, 11, 2, 10, 2, 9, 2, 7, 2);
}

void VLUIMapDeckBuilderItem::buildFocus(bool deckLook) {
    hoverSprite = frameSprite(deckLook ? "small_portraits_hover.png" : "big_portraits_hover.png");
    const Size size = icon->getContentSize();
    hoverSprite->setPosition(size.width / 2, size.height / 2);
    hoverSprite->setVisible(false);
    icon->addChild(hoverSprite);
    setFocusSprite(hoverSprite);
    registerMouseListener(hoverSprite);
    // Only keyboard and controller focus scrolls the list. With other input, such as a hovering
    // mouse, the list would move away under the pointer.
    setOnFocusChanged([this](GVFocus*, bool gained) {
        const int input = GVFocusController::getInstance()->getInputMode();
        // A lesson points at places with the list at its top: it stays.
        if (gained && !DeckTutorial::getInstance()->isActive() &&
            (input == GVFocusController::kInputKeyboard ||
             input == GVFocusController::kInputController)) {
            scrollListToSelf();
        }
    });
}

void VLUIMapDeckBuilderItem::scrollListToSelf() {
    VLUIMapDeckBuilder* owner = screen();
    engine::ui::ListView* list = owner != nullptr ? owner->getListView() : nullptr;
    if (list == nullptr) return;
    // Deck slots all go to row 0, the top of the list; collection cards carry their own row in the
    // record. The range check below skips a row that the list does not have.
    const int row = inDeck ? 0 : valueAt(config, "rowIdx").asInt();
    if (row < 0 || row >= static_cast<int>(list->getItems().size())) return;
    // Lines up the top edge of the row with the top edge of the view.
    list->scrollToItem(row, Vec2(0, 1), Vec2(0.5f, 1));
}

bool VLUIMapDeckBuilderItem::isSelectable() const {
    // `canTouch` is not const, hence the cast. Focus thus follows the same rules as touch: in
    // equip mode only deck slots of the pending card's kind can be selected, and outside it
    // placeholders cannot.
    return const_cast<VLUIMapDeckBuilderItem*>(this)->canTouch();
}

std::string VLUIMapDeckBuilderItem::boosterName() const {
    return isTowerCard() ? "tower_extra_spawn" : "tactics_cooldown";
}

void VLUIMapDeckBuilderItem::addBoosterClock(bool deckLook) {
    const std::string remaining =
        GameBoosters::getInstance()->getRemainingTimeText(boosterName(), getCardKey());
    // No remaining time means no booster, so neither the clock nor its timer is created.
    if (remaining.empty()) return;
    boosterClock = frameSprite("reloj_gif_map.png");
    boosterClock->setAnchorPoint(Vec2(0.5f, 0.5f));
    boosterClock->setPosition(deckLook ? Vec2(46, -76) : Vec2(62, -148));
    boosterClock->setScale(deckLook ? 1.0f : 1.14f);
    boosterClock->setCascadeOpacityEnabled(true);
    addChild(boosterClock, 1);
    const Size clock = boosterClock->getContentSize();
    boosterTimeLabel = GVUtils::createLabel(
        remaining, GVUtils::getFontPath("Freeroad Bold.ttf"), 16, engine::Color3B::WHITE,
        Size(0, 0), clock.width * 0.75f - (deckLook ? 15 : 13), clock.height / 2 - 4, 0.5f, 0.5f);
    if (boosterTimeLabel != nullptr) {
        boosterTimeLabel->enableOutline(engine::Color4B::BLACK);
        boosterClock->addChild(boosterTimeLabel);
    }
    // The hand may come with a flame among its children. It is remembered separately because
    // `removeBoosterClock` has to fade it by itself.
    boosterClockAnim = map_menu::addBoosterClockHand(boosterClock);
    if (boosterClockAnim != nullptr) {
        for (engine::Node* child : boosterClockAnim->getChildren()) {
            if (auto* fire = dynamic_cast<GVMenuObject*>(child)) boosterClockFire = fire;
        }
    }
    // Updates the countdown once a second. The timer's name ends in the card key, and
    // `removeBoosterClock` must build exactly the same name to stop it.
    schedule([this](float dt) { updateBoosterClock(dt); }, 1.0f,
             "UIMapDeckBuilderBoosterClockUpdate" + getCardKey());
}

void VLUIMapDeckBuilderItem::updateBoosterClock(float /*elapsed*/) {
    if (boosterClock == nullptr) return;
    const std::string remaining =
        GameBoosters::getInstance()->getRemainingTimeText(boosterName(), getCardKey());
    if (boosterTimeLabel != nullptr) boosterTimeLabel->setString(remaining);
    // An empty text means the booster has run out, so the clock fades away and this timer stops
    // itself.
    if (remaining.empty()) removeBoosterClock();
}

void VLUIMapDeckBuilderItem::removeBoosterClock() {
    // The timer is stopped before the null check, so a repeated call is harmless.
    getScheduler()->unschedule("UIMapDeckBuilderBoosterClockUpdate" + getCardKey(), this);
    if (boosterClock == nullptr) return;
    // The skeletons fade by their own alpha factor, so each node fades itself.
    const std::initializer_list<engine::Node*> clockNodes{boosterClockFire, boosterClock,
                                                          boosterClockAnim};
    for (engine::Node* node : clockNodes) {
        if (node == nullptr) continue;
        node->runAction(engine::Sequence::create(GVFadeOut::create(0.3f), engine::RemoveSelf::create(), nullptr));
    }
    // The nodes remove themselves once their 0.3-second fade ends, so the pointers are dropped
    // now. Otherwise a later call would reach nodes that no longer exist.
    boosterClock = nullptr;
    boosterTimeLabel = nullptr;
    boosterClockAnim = nullptr;
    boosterClockFire = nullptr;
}

void VLUIMapDeckBuilderItem::refreshUpgradeAlert() {
    // The old alert goes first, so the method can be called again after an upgrade: the alert is
    // rebuilt if another upgrade is possible and otherwise stays away.
    if (upgradeAlert != nullptr) {
        upgradeAlert->removeFromParentAndCleanup(true);
        upgradeAlert = nullptr;
    }
    if (isPlaceholder() || !CardManager::getInstance()->canUpgradeSkill(getCardKey())) return;
    upgradeAlert = UIMapAlertIcon::create(true, false);
    if (upgradeAlert == nullptr) return;
    const float inset = deckLook_ ? 7 : 10;
    const Size size = icon->getContentSize();
    upgradeAlert->setPosition(size.width - inset, size.height - inset);
    upgradeAlert->setAlertVisible(true, 0.4f);
    // The alert is a child of the scaled picture, so the inverse scale restores its own size: 1 /
    // 1.25 = 0.8 in the deck, 1 / 0.72, about 1.39, in the collection.
    upgradeAlert->setScale(1.0f / icon->getScaleX(), 1.0f / icon->getScaleY());
    icon->addChild(upgradeAlert);
}

void VLUIMapDeckBuilderItem::addNewBadge(bool deckLook) {
    // The picture's width as shown, after scaling. The badge belongs to the item, not to the
    // picture, so it needs this width to span the card.
    const float width = icon->getContentSize().width * icon->getScaleX();
    newBadge = badge(deckLook ? "new_equiped_0001.png" : "new_and_cost0002.png",
                     engine::Rect(55, 11, 4, 4), Size(width, 34));
    newBadge->setAnchorPoint(Vec2(0.5f, 0.5f));
    newBadge->setPosition(deckLook ? Vec2(49, -94) : Vec2(width / 2, -180));
    addChild(newBadge);
    newBadge->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::ScaleTo::create(0.5f, 0.98f), engine::ScaleTo::create(0.5f, 1.02f), nullptr)));
    if (engine::Label* text = GVUtils::createLabel(
            GVUtils::getLocalizedString("CARD_NEW"), GVUtils::getFontPath("Freeroad Bold.ttf"), 19,
            engine::Color3B::WHITE, Size(0, 0), width / 2, 15, 0.5f, 0.5f)) {
        text->enableOutline(kNewOutline, 2);
        newBadge->addChild(text);
    }
    // A white shine sweeps the badge now and then, each card at its own pace.
    if (GVMenuObject* glow = GVMenuObject::createFromFile("glowwthite_animations.plist")) {
        glow->setPosition(width / 2, 17 + (deckLook ? 3 : 1));
        glow->setScale(deckLook ? 0.85f : 1.2f, deckLook ? 1.9f : 1.6f);
        const float pause = GVUtils::randomUnit() + 1;
        glow->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::DelayTime::create(pause), glow->animationStep("run"), nullptr)));
        newBadge->addChild(glow, 2);
        newBadgeGlow = glow;
    }
    // The new badge takes the level number's place. `onTap` shows the number again when the card
    // is first opened.
    if (levelBadge != nullptr) levelBadge->setVisible(false);
}

void VLUIMapDeckBuilderItem::addLockBadge() {
    CardManager* cards = CardManager::getInstance();
    const std::string key = getCardKey();
    // Only cards that need stars or a world can show a lock; it is left out once such a card is
    // unlocked or in the deck.
    const bool conditioned =
        engine::isPresent(config, "stars_needed") || engine::isPresent(config, "world_needed");
    if (!conditioned || cards->isInDeck(key) || cards->isCardUnlocked(key)) return;
    const ValueMap info = cards->getUnlockInfo(key);
    // A world number in the unlock info selects the stage badge and text; without one the badge
    // shows the stars needed.
    const bool world = !valueAt(info, "world_number").asString().empty();
    lockBadge = badge(world ? "lock_stars_stages0001.png" : "lock_stars_stages0002.png",
                      engine::Rect(50, 11, 4, 4), Size(126, 37));
    lockBadge->setPosition(96, -7);
    // The badge inherits the picture's scale. Cards in the deck never get here, so on screen it
    // measures 1.5 * 0.72 = 1.08 of its size.
    lockBadge->setScale(1.5f);
    icon->addChild(lockBadge);
    const std::string text = world ? GVUtils::getLocalizedString("UI_INFO_STAGE") + " " +
                                         std::to_string(valueAt(info, "level_number").asInt())
                                   : std::to_string(valueAt(config, "stars_needed").asInt());
    lockLabel = GVUtils::createLabel(text, GVUtils::getFontPath("Freeroad Bold.ttf"), 18, kLockText,
                                     Size(0, 0), 126 / 2.0f + 10, 37 / 2.0f - 8, 0.5f, 0.5f);
    if (lockLabel != nullptr) {
        lockLabel->enableOutline(kLockOutline, 2);
        lockBadge->addChild(lockLabel);
    }
    // A locked card has no level to show. Hiding the bar also hides the level badge, which is its
    // child.
    if (levelBar != nullptr) levelBar->setVisible(false);
}

void VLUIMapDeckBuilderItem::refreshLevel() {
    if (levelBarFill == nullptr) return;
    CardManager* cards = CardManager::getInstance();
    const std::string key = getCardKey();
    const int level = cards->getCardLevel(key);
    // The bar stays full at the top level, where there is no next level to measure against.
    float fill = 1;
    if (level < cards->getMaxLevel(key)) {
        const int needed = valueAt(cards->getNextLevelData(key), "xp").asInt();
        // With 30 of 120 points the fill is 0.25; with 150 of 120 it is capped at 1, so the bar
        // never runs past its frame. A requirement of zero counts as full and avoids a division by
        // zero.
        fill = needed > 0 ? std::min(1.0f, float(cards->getCardXp(key)) / float(needed)) : 1.0f;
    }
    levelBarFill->setScaleX(fill);
    if (levelLabel != nullptr) levelLabel->setString(std::to_string(level));
}

// ---- Touches ----

Vec2 VLUIMapDeckBuilderItem::listPoint(engine::Touch* touch) const {
    // Measured in the list's own frame, which stays put while its content scrolls, so the move
    // check sees the finger's travel and not the card's. Without a list the plain touch location
    // serves.
    VLUIMapDeckBuilder* owner = screen();
    engine::ui::ListView* list = owner != nullptr ? owner->getListView() : nullptr;
    return list != nullptr ? list->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
}

Vec2 VLUIMapDeckBuilderItem::listScroll() const {
    VLUIMapDeckBuilder* owner = screen();
    engine::ui::ListView* list = owner != nullptr ? owner->getListView() : nullptr;
    return list != nullptr ? list->getInnerContainerPosition() : Vec2::ZERO;
}

bool VLUIMapDeckBuilderItem::touchInsideIcon(engine::Touch* touch) const {
    // Converting into the picture's space accounts for its scale and its wobble, so the point is
    // compared with the unscaled size. Points on the edge count as inside.
    const Vec2 point = icon->convertToNodeSpace(touch->getLocation());
    const Size size = icon->getContentSize();
    return point.x >= 0 && point.y >= 0 && point.x <= size.width && point.y <= size.height;
}

// Outside equip mode any real card may be tapped. In equip mode only deck slots of the pending
// card's kind may, and there an empty slot is a valid target. A running lesson can narrow either
// case further.
bool VLUIMapDeckBuilderItem::canTouch() {
    VLUIMapDeckBuilder* owner = screen();
    if (owner == nullptr || owner->isHiding()) return false;
    if (!owner->isEquipping() && isPlaceholder()) return false;
    if (!lessonAllowsTouch(owner->isEquipping())) return false;
    if (!owner->isEquipping()) return true;
    const bool pendingTower =
        CardManager::isTowerType(valueAt(owner->getPendingCard(), "type").asInt());
    return inDeck && pendingTower == isTowerCard();
}

// A lesson admits only the card it is about, and its kind decides which test picks that card. The
// deck lesson also blocks every card while it waits for the deck to be closed.
bool VLUIMapDeckBuilderItem::lessonAllowsTouch(bool equipping) {
    DeckTutorial* tutorial = DeckTutorial::getInstance();
    if (!tutorial->isActive()) return true;
    switch (tutorial->getKind()) {
        case DeckTutorial::SkillUpgrade:
        case DeckTutorial::KindTwo:
            return tutorial->isSkillTutorialCard(config);
        case DeckTutorial::Deck:
            return tutorial->isTutorialDeckCard(config, equipping) &&
                   !tutorial->isWaitingDeckClose();
        default:
            return tutorial->isTutorialTowerCard(config);
    }
}

bool VLUIMapDeckBuilderItem::takesTouch(engine::Touch* touch) {
    return touchable && isVisible() && touchInsideIcon(touch) && canTouch();
}

bool VLUIMapDeckBuilderItem::onTouchBegan(engine::Touch* touch) {
    if (!takesTouch(touch)) return false;
    // The scroll offset is kept so that `onTouchEnded` can tell a tap from a touch during which
    // the list moved, even if the finger itself stayed still.
    touchListPosition = listScroll();
    touchStart = listPoint(touch);
    return true;
}

void VLUIMapDeckBuilderItem::onTouchMoved(engine::Touch* touch) {
    // Departs from an exact comparison, which put a 10-point move on either side by build.
    if (std::abs(listPoint(touch).y - touchStart.y) >= kMoveLimit - kMoveRounding) touchMoved = true;
}

void VLUIMapDeckBuilderItem::onTouchEnded(engine::Touch* touch) {
    touchStart = Vec2::ZERO;
    // A finger that left the picture or moved too far up or down makes no tap. The flag is cleared
    // here so that it does not spoil the next touch.
    if (!touchInsideIcon(touch) || touchMoved) {
        touchMoved = false;
        return;
    }
    if (listScroll().distance(touchListPosition) > kScrollLimit) return;
    onTap();
}

void VLUIMapDeckBuilderItem::onTap() {
    VLUIMapDeckBuilder* owner = screen();
    // With a pop-up open, a tap that reaches the card behind it does nothing, so pop-ups do not
    // stack.
    if (owner == nullptr || owner->hasOpenPopup()) return;
    // The tap may rebuild the screen, which lets this item go.
    retain();
    if (owner->isEquipping()) {
        // When the screen accepts only empty slots, a tap on an occupied one changes nothing but
        // still plays the sound.
        if (!owner->isEmptySlotOnly() || isPlaceholder()) {
            const std::string card = valueAt(owner->getPendingCard(), "key").asString();
            // The card manager must have the new deck before `equipped` runs, because the screen
            // rebuilds from the card manager.
            CardManager::getInstance()->replaceDeckCard(card, getCardKey());
            owner->equipped(icon->convertToWorldSpace(Vec2::ZERO));
        }
    } else if (VLUIMapDeckBuilderPopup* popup =
                   VLUIMapDeckBuilderPopup::create(owner, config, inDeck)) {
        owner->addChild(popup, 20);
        owner->setSelectedItem(this);
        if (DeckTutorial::getInstance()->isActive())
            DeckTutorial::getInstance()->onCardSelected(popup->getLessonPoints());
        // Opening the pop-up counts as having seen the card: the badge goes and the card manager
        // forgets that it is new. The shine is a child of the badge and is removed with it, so its
        // pointer is cleared too.
        if (newBadge != nullptr) {
            newBadge->removeFromParentAndCleanup(true);
            newBadge = nullptr;
            newBadgeGlow = nullptr;
            CardManager::getInstance()->removeNewCard(getCardKey());
            if (levelBadge != nullptr) levelBadge->setVisible(true);
        }
    }
    GVSoundHooks::play("vl_sfx_togglebutton");
    // Balances the `retain` above. The release is deferred to the autorelease pool, so the item
    // outlives the rest of this touch's handling even if the screen has dropped it.
    autorelease();
}

// ---- Equip mode and closing ----

bool VLUIMapDeckBuilderItem::isWobbling() const {
    // Counts actions on the picture itself; those on its children, such as the alert or the
    // lesson's shine, do not count.
    return getActionManager()->getNumberOfRunningActionsInTarget(icon) > 0;
}

void VLUIMapDeckBuilderItem::startEquipAnimation() {
    VLUIMapDeckBuilder* owner = screen();
    if (owner == nullptr) return;
    const bool pendingTower =
        CardManager::isTowerType(valueAt(owner->getPendingCard(), "type").asInt());
    if (pendingTower != isTowerCard()) return;
    // A random start within half a degree either way keeps neighbouring cards from wobbling in
    // step.
    const float angle = GVUtils::randomFloat(0, 0.5f) * float(GVUtils::randomSign());
    icon->stopAllActions();
    icon->setRotation(angle);
    engine::Sprite* picture = icon;
    icon->runAction(engine::Sequence::create(
        engine::RotateTo::create((1 - angle) * 0.05f, 0.5f),
        engine::CallFunc::create([this, picture] {
            picture->runAction(engine::RepeatForever::create(engine::Sequence::create(
                engine::RotateBy::create(0.1f, -1), engine::RotateBy::create(0.1f, 1), nullptr)));
            if (DeckTutorial::getInstance()->isActive() &&
                DeckTutorial::getInstance()->isWaitingCardEquipped()) {
                showLessonShine();
            }
        }),
        nullptr));
}

void VLUIMapDeckBuilderItem::showLessonShine() {
    // The name marks a shine already added, so a restarted wobble does not stack a second one.
    // Focus is taken again either way.
    if (icon->getChildByName("lesson_shine") == nullptr) {
        engine::Sprite* shine = frameSprite("carta_small_shine.png");
        shine->setName("lesson_shine");
        shine->setAnchorPoint(Vec2(0.5f, 0.5f));
        shine->setCascadeOpacityEnabled(true);
        shine->setPosition(icon->getContentSize().width / 2, icon->getContentSize().height / 2);
        shine->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::FadeIn::create(0.5f), engine::FadeOut::create(0.5f), nullptr)));
        icon->addChild(shine);
    }
    focus();
}

void VLUIMapDeckBuilderItem::stopEquipAnimation() {
    setVisible(true);
    icon->stopAllActions();
    // Stopping the actions leaves the picture at whatever angle it had reached, so it is set
    // upright explicitly.
    icon->setRotation(0);
}

void VLUIMapDeckBuilderItem::fadeOutExtras() {
    if (isPlaceholder()) return;
    // The new badge and the upgrade alert only turn transparent and stay in place, while the
    // booster clock is removed for good along with its timer.
    if (newBadge != nullptr) newBadge->runAction(GVFadeOut::create(0.3f));
    if (upgradeAlert != nullptr) upgradeAlert->runAction(GVFadeOut::create(0.3f));
    removeBoosterClock();
}
