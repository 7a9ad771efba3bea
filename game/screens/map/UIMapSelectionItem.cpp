/*
 * Builds a world's card and, from the same code, the floating copy that plays its unlock ceremony;
 * unlockCopy tells the two apart. A touch runs from onTouchBegan to onTouchEnded and ends in
 * select, as does a click from the focus controller. On a strip card select closes the selector or
 * loads the map for the new world through startWorld. On the copy it starts unlock, whose
 * animations call onParchmentBurnt to reveal both cards and finish in startWorld as well. The
 * selector is reached through a weak handle that has to be asked anew each time.
 */
#include "game/screens/map/UIMapSelectionItem.h"

#include <cmath>
#include <vector>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionInterval.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/Scene.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Log.h"
#include "engine/base/Touch.h"
#include "engine/base/ValueLookup.h"
#include "engine/text/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "game/core/GVGameObject.h"
#include "game/meta/GameCampaign.h"
#include "game/meta/GameChallenges.h"
#include "game/meta/GameWorlds.h"
#include "game/save/GameSave.h"
#include "game/screens/MapMenuHelpers.h"
#include "game/screens/QMCoverLayer.h"
#include "game/screens/frontend/GVLoadingLayer.h"
#include "game/screens/map/MapLayerUI.h"
#include "game/screens/map/UIMapSelection.h"
#include "game/uikit/GVFadeActions.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/focus/GVFocusController.h"

using engine::Color3B;
using engine::Color4B;
using engine::Size;
using engine::Vec2;

namespace {

constexpr const char* kContainerFrame = "map_selector_maps_container.png";
constexpr const char* kComingSoonImage = "map_selector_maps_0004.png";
constexpr const char* kComingSoonText = "UI_MAP_SELECTION_COMING_SOON";
constexpr int kLoadingLayerZ = 10;
// Compared with the focus controller's input mode, to keep the strip still when focus comes from
// the mouse.
constexpr int kMouseInput = 2;
constexpr int kCopyCoverOpacity = 180;
// The press shrinks the card only after this pause. A drag recognised earlier stops the action, so
// a quick swipe shows no shrinking.
constexpr float kPressDelay = 0.033f;
constexpr float kPressTime = 0.025f;
// Counted from the start of the ceremony, as the sound runs beside the animations and not after
// them.
constexpr float kFireSoundDelay = 0.87f;
const Color3B kNameColour(49, 32, 18);
const Color3B kNameShadow(116, 79, 68);
const Color4B kNameOutline(255, 243, 191, 255);

bool hasFrame(const std::string& name) {
    // An empty name is refused before the cache is asked, so a record without a picture fails here
    // too.
    return !name.empty() && engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name) != nullptr;
}

// A decoration of the card; an empty sprite (logged) when its frame is
// missing, so the card still stands.
engine::Sprite* decoration(const std::string& frame) {
    if (engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame)) return sprite;
    engine::log("UIMapSelectionItem: no image \"%s\"", frame.c_str());
    return engine::Sprite::create();
}

// Shows won and total as text, so 7 of 24 reads "7/24". A missing icon leaves the bare numbers;
// without a label the result is null and addCounters skips it.
engine::Label* counterLabel(int won, int total, const std::string& icon, float x) {
    engine::Label* label = GVUtils::createLabel(
        GVUtils::intToString(won) + "/" + GVUtils::intToString(total), GVUtils::getFontPath("numbers-bold-italic"),
        21, Color3B::WHITE, Size(0, 0), x, 60, 0.5f, 0.5f);
    if (label == nullptr) return nullptr;
    label->setCascadeOpacityEnabled(true);
    if (engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName(icon)) {
        picture->setPosition(-15, 12);
        picture->setScale(0.7f);
        label->addChild(picture);
    }
    return label;
}

}  // namespace

UIMapSelectionItem* UIMapSelectionItem::create(UIMapSelection* selection, const engine::ValueMap& config) {
    return engine::initAndAutorelease(new UIMapSelectionItem(), [&](UIMapSelectionItem* item) {
        return item->initWithConfiguration(selection, config, false);
    });
}

// The copy is built from this card's own record and owner, so it carries the same key and picture.
// The config passed on is that of the card being copied, not the new item's.
UIMapSelectionItem* UIMapSelectionItem::createUnlockCopy() {
    UIMapSelection* owner = getSelection();
    return engine::initAndAutorelease(new UIMapSelectionItem(), [&](UIMapSelectionItem* item) {
        return item->initWithConfiguration(owner, config, true);
    });
}

UIMapSelectionItem::~UIMapSelectionItem() = default;

// Gives null once the selector is gone, so each caller checks the result and none keeps it.
UIMapSelection* UIMapSelectionItem::getSelection() const {
    auto handle = selection.lock();
    return handle ? static_cast<UIMapSelection*>(*handle) : nullptr;
}

// The order matters: the lock state picks the picture, and the card frame gives the size by which
// everything after it is placed. The copy takes no frame here, so the parts placed by its size are
// placed again in onParchmentBurnt.
bool UIMapSelectionItem::initWithConfiguration(UIMapSelection* owner, const engine::ValueMap& record,
                                               bool copy) {
    if (!engine::Sprite::init()) return false;
    unlockCopy = copy;
    // Lets the list's fade reach the card's parts. The copy gets this from animateMenuEnter
    // instead.
    if (!unlockCopy) setCascadeOpacityEnabled(true);
    if (owner != nullptr) selection = owner->getWeakHandle();
    config = record;
    key_ = engine::valueAt(config, "key").asString();
    GameWorlds* worlds = GameWorlds::getInstance();
    unlocked = worlds->isWorldUnlocked(key_);
    comingSoon = key_ == kComingSoonKey;

    // A card needs its frame and its picture; without them it is left out.
    const std::string picture = comingSoon ? kComingSoonImage
                                           : engine::valueAt(config, unlocked ? "image" : "image_disabled").asString();
    // A coming-soon card uses its fixed picture whatever the record says; others take "image" or
    // "image_disabled" by lock state. An unlocked world whose record has only the disabled picture
    // is therefore left out.
    if (!hasFrame(picture)) {
        engine::log("UIMapSelectionItem: world \"%s\" names no existing picture (\"%s\")", key_.c_str(),
                    picture.c_str());
        return false;
    }
    if (!unlockCopy) {
        if (!hasFrame(kContainerFrame)) {
            engine::log("UIMapSelectionItem: no card frame \"%s\"", kContainerFrame);
            return false;
        }
        setSpriteFrame(kContainerFrame);
    }
    const Size size = getContentSize();
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // With the anchor in the middle, this puts the lower left corner on the old position. A card
    // of 200 by 300 at the origin moves to (100, 150) and so fills its cell.
    setPosition(getPosition() + Vec2(size.width / 2, size.height / 2));

    // Needs no null check of its own, because hasFrame has just found this frame.
    image = engine::Sprite::createWithSpriteFrameName(picture);
    image->setAnchorPoint(Vec2::ZERO);
    addChild(image);

    header = decoration("map_selector_header.png");
    header->setAnchorPoint(Vec2::ZERO);
    header->setCascadeOpacityEnabled(true);
    // Lies above the picture and the info container. The ceremony's bodies go one level higher at
    // 2, and the glow goes behind everything at -1.
    addChild(header, 1);
    const Size headerSize = header->getContentSize();
    nameLabel_ = GVUtils::createLabelWithShadow(
        GVUtils::localize(comingSoon ? kComingSoonText : engine::valueAt(config, "name").asString()),
        GVUtils::getFontPath("Summer Blaster.otf"), 23, kNameColour, kNameShadow, kNameOutline,
        Size(0, 0), 2, headerSize.width / 2, headerSize.height - 50, 1);
    if (nameLabel_ != nullptr) {
        nameLabel_->setCascadeOpacityEnabled(true);
        header->addChild(nameLabel_);
    }

    infoContainer = decoration("map_selector_info_container_0002.png");
    infoContainer->setAnchorPoint(Vec2::ZERO);
    infoContainer->setCascadeOpacityEnabled(true);
    addChild(infoContainer);

    // An unlocked copy gets no counters yet; onParchmentBurnt adds them once the card frame has
    // given it a width.
    if (unlocked && unlockCopy) {
        startCopyWait();
    } else if (unlocked) {
        addCounters();
    } else {
        addLockedContent();
    }

    auto* listener = engine::EventListenerTouchOneByOne::create();
    // The list needs the same touches to scroll. That is why the handlers below must tell a tap
    // from a drag themselves.
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) { return onTouchBegan(touch); };
    listener->onTouchMoved = [this](engine::Touch* touch, engine::Event*) { onTouchMoved(touch); };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event*) { onTouchEnded(touch); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);

    // While a new world waits to be shown, cards are built without the marker and without
    // scrolling on focus.
    if (worlds->getNewWorld().empty()) addFocusMarker();
    return true;
}

void UIMapSelectionItem::addCounters() {
    const float w = getContentSize().width;
    GameChallenges* challenges = GameChallenges::getInstance();
    // A stage counts for three stars, so a world of 10 stages shows a total of 30. On a card 300
    // wide the stars stand at x 120 and the missions at 200.
    starsLabel_ = counterLabel(GameCampaign::getInstance()->getWorldStars(key_),
                               3 * GameWorlds::getInstance()->getStageCount(key_), "map_selector_info_star.png",
                               w / 3 + 20);
    missionsLabel_ = counterLabel(challenges->countWonMissions(key_),
                                  int(challenges->getWorldMissions(key_).size()), "map_selector_missions_icon.png",
                                  2 * w / 3);
    for (engine::Label* label : {starsLabel_, missionsLabel_}) {
        if (label != nullptr) infoContainer->addChild(label);
    }
}

void UIMapSelectionItem::addLockedContent() {
    const Size size = getContentSize();
    lockSprite_ = decoration("map_selector_maps_lock.png");
    lockSprite_->setAnchorPoint(Vec2(0.5f, 0.5f));
    lockSprite_->setPosition(size.width / 2, size.height / 2);
    addChild(lockSprite_);
    hintLabel_ = GVUtils::createLabelWithDimensions(
        GVUtils::localize(comingSoon ? kComingSoonText : engine::valueAt(config, "unlock_text").asString()),
        GVUtils::getFontPath("Freeroad Bold Italic.ttf"), 21, Color3B::WHITE, Size(200, 50), 1, 1, size.width / 2,
        60, 0.5f, 0.5f);
    // The card still stands without its hint, showing just the lock.
    if (hintLabel_ == nullptr) return;
    // Arabic text gets a line spacing computed from the label and shrinks to stay within its 200
    // by 50 box; other languages keep plain spacing.
    if (GameSave::getInstance()->getLanguage() == GVUtils::kLanguageArabic) {
        hintLabel_->setLineSpacing(GVUtils::getArabicLabelOffset(hintLabel_));
        hintLabel_->setOverflow(engine::Label::Overflow::SHRINK);
    } else {
        hintLabel_->setLineSpacing(0);
    }
    infoContainer->addChild(hintLabel_);
}

// Prepares the copy as a padlock without a card: picture, header and info stay hidden until the
// parchment has burnt. Taps are refused until the delayed step below has put the lock in place.
void UIMapSelectionItem::startCopyWait() {
    canTouch = false;
    const Size size = getContentSize();
    const float wide = GVUtils::getWideScreenScale();
    tapLabel = GVUtils::createLabelWithDimensions(GVUtils::localize("TAP_TO_UNLOCK"),
                                                  GVUtils::getFontPath("Freeroad Bold Italic.ttf"), 21,
                                                  Color3B::WHITE, Size(0, 0), 1, 1, size.width / 2,
                                                  size.height / 2 - 145 * wide, 0.5f, 0.5f);
    if (tapLabel != nullptr) {
        // Pulses between 60 percent (153 of 255) and full opacity, one round a second, until
        // unlock removes the label.
        tapLabel->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::FadeTo::create(0.5f, 153), engine::FadeTo::create(0.5f, 255), nullptr)));
        addChild(tapLabel);
    }
    image->setPosition(Vec2::ZERO);
    infoContainer->setVisible(false);
    header->setVisible(false);
    image->setVisible(false);
    // The copy starts unseen; the place step of animateMenuEnter fades it in.
    setOpacity(0);

    // This wait hangs on the copy itself, and onTouchBegan stops all actions. It cannot be cut
    // short that way, because no touch is accepted before canTouch is set here.
    runAction(engine::Sequence::create(engine::DelayTime::create(kCopyWait), engine::CallFunc::create([this] {
        canTouch = true;
        const Size now = getContentSize();
        lockObject = GVGameObject::create();
        lockObject->initExoSkeleton("newUnlockMapLock");
        lockObject->setPosition(now.width / 2, now.height / 2);
        lockObject->setCascadeOpacityEnabled(false);
        addChild(lockObject);
        lockObject->runAction(GVFadeIn::create(0.1f));
        // A body without its rattle would loop in no time: it only rings.
        if (engine::Action* rattle = lockObject->createAnimateAction("run")) {
            // The sound call is part of the loop, so it is heard again at the start of each
            // rattle.
            lockObject->runAction(engine::RepeatForever::create(engine::Sequence::create(
                engine::CallFunc::create([] { map_menu::playSound("group_padlockrattle"); }),
                static_cast<engine::FiniteTimeAction*>(rattle), nullptr)));
        } else {
            map_menu::playSound("group_padlockrattle");
        }
        unlockFx = GVGameObject::create();
        engine::ValueMap sparkle;
        sparkle["animations_file"] = engine::Value("map_selection_item_fx_animations.plist");
        unlockFx->initAnimations(sparkle);
        unlockFx->setSpriteFrame("map_selector_anim_unlock_0001.png");
        unlockFx->setAnchorPoint(Vec2(0.5f, 0));
        unlockFx->setPosition(now.width / 2, now.height - 25);
        if (engine::Action* run = unlockFx->createAnimateAction("run")) {
            unlockFx->runAction(engine::RepeatForever::create(static_cast<engine::ActionInterval*>(run)));
        }
        addChild(unlockFx);
    }),
                                       nullptr));

    // The darkening goes on the HUD one level below the copy, so the copy stays bright above it.
    // Without a running HUD the copy simply has no cover.
    if (MapLayerUI* hud = map_menu::runningHud()) {
        cover = QMCoverLayer::create(nullptr);
        if (cover != nullptr) {
            cover->setAnchorPoint(Vec2(0.5f, 0.5f));
            cover->setContentSize(engine::Director::getInstance()->getWinSize());
            cover->setPosition(Vec2::ZERO);
            cover->setOpacity(kCopyCoverOpacity);
            hud->addChild(cover, UIMapSelection::kUnlockCoverZ);
        }
    }
    // The copy is both the view and its first focus, so a focus click reaches select as a tap
    // does; during the wait isSelectable turns it away.
    GVFocusController::getInstance()->pushViewWithContext("new_map", this, this, true);
}

void UIMapSelectionItem::addFocusMarker() {
    engine::Sprite* hover = engine::Sprite::createWithSpriteFrameName("map_selector_maps_container_hover.png");
    // A missing hover picture costs only the marker; the scrolling set up below works without it.
    if (hover != nullptr) {
        const Size size = getContentSize();
        hover->setAnchorPoint(Vec2(0.5f, 0.5f));
        hover->setPosition(size.width / 2, size.height / 2);
        addChild(hover);
        setFocusSprite(hover);
        registerMouseListener(hover);
    }
    setOnFocusChanged([this](GVFocus*, bool gained) {
        // Scrolling serves focus moved by other input. Under the mouse, the card would slide away
        // from the pointer that had just reached it.
        if (!gained || GVFocusController::getInstance()->getInputMode() == kMouseInput) return;
        UIMapSelection* owner = getSelection();
        engine::ui::ListView* list = owner != nullptr ? owner->getListView() : nullptr;
        // The list holds cells, not cards, so the index must be that of the card's parent.
        auto* cell = dynamic_cast<engine::ui::Widget*>(getParent());
        if (list == nullptr || cell == nullptr) return;
        list->scrollToItem(list->getIndex(cell), Vec2(0.5f, 1.0f), Vec2(0.5f, 1.0f));
    });
}

// A coming-soon card is never selectable, even when its world counts as unlocked. The copy passes
// whatever the lock state, once its wait is over.
bool UIMapSelectionItem::isSelectable() const {
    return !comingSoon && canTouch && (unlocked || unlockCopy);
}

// ---- Touches ----

bool UIMapSelectionItem::contains(engine::Touch* touch) const {
    // The touch is turned into the card's own space, so the unscaled size is right even when the
    // card is scaled or the strip has moved.
    const Size size = getContentSize();
    return engine::Rect(0, 0, size.width, size.height).containsPoint(convertToNodeSpace(touch->getLocation()));
}

// Measures in the list's frame and not in its moving content, so only the finger's own movement
// counts as a drag. Without a list the plain touch location is used, for the start and the moves
// alike.
engine::Vec2 UIMapSelectionItem::inStrip(engine::Touch* touch) const {
    UIMapSelection* owner = getSelection();
    engine::ui::ListView* list = owner != nullptr ? owner->getListView() : nullptr;
    return list != nullptr ? list->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
}

bool UIMapSelectionItem::onTouchBegan(engine::Touch* touch) {
    // The copy takes a tap anywhere on the screen; a strip card must be hit. Both must be
    // selectable.
    if (!(unlockCopy || (canTouch && contains(touch))) || !isSelectable()) return false;
    UIMapSelection* owner = getSelection();
    if (owner != nullptr && owner->getListView() != nullptr) {
        // Remembered so that onTouchEnded can tell whether the strip moved between press and
        // release.
        listStartPos = owner->getListView()->getInnerContainerPosition();
    }
    touchStart = inStrip(touch);
    stopAllActions();
    scaleAtTouch = getScale();
    // Shrinks relative to the current scale, because strip cards do not stand at 1. A card at 0.8
    // goes to 0.76.
    runAction(engine::Sequence::create(engine::DelayTime::create(kPressDelay),
                                       engine::ScaleTo::create(kPressTime, 0.95f * scaleAtTouch), nullptr));
    return true;
}

void UIMapSelectionItem::onTouchMoved(engine::Touch* touch) {
    if (scrolled) return;
    // Only sideways movement makes a drag, as the strip is horizontal. Once set, scrolled holds
    // until the release, even if the finger comes back.
    if (std::abs(inStrip(touch).x - touchStart.x) < kDragThreshold) return;
    scrolled = true;
    // Also cancels a press still in its delay, which would otherwise shrink the card during the
    // drag.
    stopAllActions();
    runAction(engine::ScaleTo::create(kPressTime, scaleAtTouch));
}

void UIMapSelectionItem::onTouchEnded(engine::Touch* touch) {
    touchStart = Vec2::ZERO;
    if (scrolled) {
        // Cleared for the next touch. The scale needs nothing here, since onTouchMoved has already
        // restored it.
        scrolled = false;
        return;
    }
    const bool inside = contains(touch) || unlockCopy;
    runAction(engine::ScaleTo::create(kPressTime, scaleAtTouch));
    if (!inside) return;
    UIMapSelection* owner = getSelection();
    // The strip can move under a resting finger, for instance while still gliding from an earlier
    // swipe, and the drag test does not see that. A strip moved beyond the threshold means the tap
    // chooses nothing.
    if (!unlockCopy && owner != nullptr && owner->getListView() != nullptr &&
        owner->getListView()->getInnerContainerPosition().distance(listStartPos) > kGlideThreshold) {
        return;
    }
    select();
}

// ---- Choosing ----

void UIMapSelectionItem::select() {
    // The focus controller clicks whatever holds the focus.
    if (!isSelectable()) return;
    map_menu::playSound("vl_sfx_confirmaction");
    if (unlockCopy) {
        // Closes the door to further taps and focus clicks before the ceremony starts.
        canTouch = false;
        unlock();
        return;
    }
    // The current world needs no saving and no loading, so the selector just closes.
    if (key_ == GameWorlds::getInstance()->getSelectedWorld()) {
        if (UIMapSelection* owner = getSelection()) owner->hide();
        return;
    }
    startWorld(false);
}

// Choice and pending mark are both set before save, so the one write holds them. The mark is asked
// for only at the end of the unlock ceremony.
void UIMapSelectionItem::startWorld(bool markPending) {
    GameWorlds::getInstance()->setSelectedWorld(key_);
    if (markPending) GameSave::getInstance()->setSavePending(true);
    GameSave::getInstance()->save();
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    GVLoadingLayer* loading = GVLoadingLayer::create(kSceneMap, kSceneMap, {}, true, true);
    // The layer is hung on the running scene and not on the card or its selector, so it covers the
    // whole map.
    if (running != nullptr && loading != nullptr) running->addChild(loading, kLoadingLayerZ);
}

void UIMapSelectionItem::unlock() {
    if (unlocking_) return;
    unlocking_ = true;
    const Size size = getContentSize();
    unlockGlow = decoration("map_selector_glow_unlock.png");
    unlockGlow->setPosition(size.width / 2, size.height / 2);
    // Made now but kept hidden until onParchmentBurnt, which also moves it to the middle of the
    // framed card.
    unlockGlow->setVisible(false);
    addChild(unlockGlow, -1);
    if (tapLabel != nullptr) {
        tapLabel->removeFromParentAndCleanup(true);
        tapLabel = nullptr;
    }
    if (lockObject != nullptr) {
        lockObject->removeFromParentAndCleanup(true);
        // The pointers are cleared with the removal, since the parent's reference was the one
        // keeping the nodes.
        lockObject = nullptr;
    }

    const char* const keys[3] = {"newUnlockMapPapiro", "newUnlockMapFuego", "newUnlockMapFx"};
    std::vector<engine::FiniteTimeAction*> group;
    group.push_back(engine::Sequence::create(engine::DelayTime::create(kFireSoundDelay),
                                            engine::CallFunc::create([] { map_menu::playSound("ui_canvas_fire"); }), nullptr));
    for (int i = 0; i < 3; ++i) {
        ceremony_[i] = GVGameObject::create();
        ceremony_[i]->initExoSkeleton(keys[i]);
        addChild(ceremony_[i], 2);
        std::vector<engine::FiniteTimeAction*> steps;
        // A body without this animation adds no time: its steps go straight on to its removal.
        if (engine::Action* run = ceremony_[i]->createAnimateAction("run")) {
            steps.push_back(static_cast<engine::FiniteTimeAction*>(run));
        }
        // Only the first body triggers the reveal, when its own animation ends; the others may
        // still be playing then. The call stands before RemoveSelf, so that body is still attached
        // at that moment.
        if (i == 0) steps.push_back(engine::CallFunc::create([this] { onParchmentBurnt(); }));
        steps.push_back(engine::RemoveSelf::create());
        // Lets one sequence on the copy drive all the bodies. The spawn lasts as long as its
        // longest member, so the clearing and the reload wait for the slowest.
        group.push_back(engine::TargetedAction::create(ceremony_[i], engine::Sequence::create(steps)));
    }
    runAction(engine::Sequence::create(engine::Spawn::create(group), engine::CallFunc::create([this] {
                                           // The bodies are gone with their actions.
                                           for (GVGameObject*& body : ceremony_) body = nullptr;
                                       }),
                                       engine::DelayTime::create(kRebuildDelay),
                                       engine::CallFunc::create([this] { startWorld(true); }), nullptr));
}

// Swaps the padlock look for the finished card, on the copy and on the strip card beneath it. The
// strip part undoes what buildContent hid and is skipped when the selector is gone.
void UIMapSelectionItem::onParchmentBurnt() {
    if (UIMapSelection* owner = getSelection()) {
        if (UIMapSelectionItem* strip = owner->getPendingUnlockItem()) {
            strip->setCascadeOpacityEnabled(true);
            strip->setOpacity(255);
            if (strip->image != nullptr) strip->image->setOpacity(255);
            if (strip->header != nullptr) strip->header->setOpacity(255);
            if (strip->infoContainer != nullptr) strip->infoContainer->setVisible(true);
        }
    }
    // Gives the copy its card size for the first time, so it has to come before everything below
    // that is placed by width or height. Picture and header are anchored at the corner and need no
    // move.
    if (hasFrame(kContainerFrame)) setSpriteFrame(kContainerFrame);
    const Size size = getContentSize();
    const Vec2 centre(size.width / 2, size.height / 2);
    for (GVGameObject* body : ceremony_) {
        // A body whose animation has already ended was detached by its RemoveSelf; the parent test
        // passes it over.
        if (body != nullptr && body->getParent() == this) body->setPosition(centre);
    }
    unlockGlow->setPosition(centre);
    if (unlockFx != nullptr) unlockFx->setPosition(size.width / 2, size.height - 25);
    // Has to follow the frame, because the counters are spaced by the card's width.
    addCounters();
    unlockGlow->setVisible(true);
    infoContainer->setVisible(true);
    header->setVisible(true);
    image->setVisible(true);
    // Everything appears in one step with no fade, while the remaining bodies still play on top.
    setOpacity(255);
}
