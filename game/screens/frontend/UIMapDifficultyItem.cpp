/*
 * Draws a difficulty bar and turns a touch or a focus click on it into the new level. dressBar
 * gives the look to whatever sprite it is handed, and its result decides in init whether this bar
 * can be picked. Touch and click both end in select, which stores the level and then has the owner
 * redraw its bars or, during a lesson, close. The chosen level lives in GameDifficulty, so
 * refreshSelection has to run again after a change.
 */
#include "game/screens/frontend/UIMapDifficultyItem.h"

#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Log.h"
#include "engine/base/Touch.h"
#include "engine/text/Label.h"
#include "game/meta/GameDifficulty.h"
#include "game/screens/MapMenuHelpers.h"
#include "game/screens/frontend/UIMapDifficulty.h"
#include "game/uikit/GVUtils.h"

using engine::Color3B;
using engine::Color4B;
using engine::Vec2;

namespace {

constexpr float kPressTime = 0.025f;

struct BarColours {
    Color3B name, shadow;
    Color4B outline;
    Color3B description;
};
const BarColours kOpenBar{Color3B(49, 32, 18), Color3B(116, 79, 68), Color4B(255, 243, 191, 255),
                          Color3B(253, 229, 53)};
const BarColours kLockedBar{Color3B(20, 14, 10), Color3B(38, 27, 23), Color4B(87, 83, 62, 255),
                            Color3B(124, 116, 81)};

}  // namespace

std::string UIMapDifficultyItem::barFrame(int level) {
    if (level == GameDifficulty::IMPOSSIBLE && !GameDifficulty::getInstance()->isImpossibleUnlocked()) {
        return "asst_difficulty_bar_0005.png";
    }
    // Levels 0 to 3 map to pictures 0001 to 0004; a level outside that range gets 0002. Picture
    // 0005 is kept for the locked case above.
    const int number = level < 0 || level > 3 ? 2 : level + 1;
    return "asst_difficulty_bar_000" + std::to_string(number) + ".png";
}

// The picture goes on first because both labels are placed from the bar's size. With no such
// picture the problem is logged and the labels use the size the sprite already had.
bool UIMapDifficultyItem::dressBar(engine::Sprite* bar, int level) {
    const bool locked =
        level == GameDifficulty::IMPOSSIBLE && !GameDifficulty::getInstance()->isImpossibleUnlocked();
    const BarColours& colours = locked ? kLockedBar : kOpenBar;
    const std::string frame = barFrame(level);
    if (engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame) != nullptr) {
        bar->setSpriteFrame(frame);
    } else {
        engine::log("UIMapDifficultyItem: no image \"%s\"", frame.c_str());
    }
    const engine::Size size = bar->getContentSize();
    // The level's name in capitals completes the text key; the description uses the same key with
    // _DESC added, so a new level needs both texts.
    const std::string key =
        "UI_DIFFICULTY_ROOM_" + GVUtils::toUpperCase(GameDifficulty::getDifficultyName(level));
    if (engine::Label* name = GVUtils::createLabelWithShadow(
            GVUtils::localize(key), GVUtils::getFontPath("Summer Blaster.otf"), 21, colours.name, colours.shadow,
            colours.outline, engine::Size(0, 0), 2, size.width / 2, size.height - 23, 1)) {
        name->setCascadeOpacityEnabled(true);
        bar->addChild(name);
    }
    if (engine::Label* description = GVUtils::createLabelWithDimensions(
            GVUtils::localize(key + "_DESC"), GVUtils::getFontPath("Freeroad Regular.ttf"), 15, colours.description,
            engine::Size(160, 0), 1, 1, size.width / 2, 39, 0.5f, 0.5f)) {
        // Arabic: the font's line, twice its size, would push the text out of its strip.
        description->setLineSpacing(GVUtils::getArabicLabelOffset(description));
        bar->addChild(description);
    }
    return !locked;
}

UIMapDifficultyItem* UIMapDifficultyItem::create(UIMapDifficulty* owner, int barLevel) {
    return engine::initAndAutorelease(new UIMapDifficultyItem(),
                                      [&](UIMapDifficultyItem* item) { return item->init(owner, barLevel); });
}

// The order matters: dressBar needs the level and sets the size, which the chosen-level frame and
// the hover picture then use to centre themselves.
bool UIMapDifficultyItem::init(UIMapDifficulty* owner, int barLevel) {
    if (!engine::Sprite::init()) return false;
    setCascadeOpacityEnabled(true);
    // A weak handle, so the bar doesn't keep its screen alive; select has to lock it and cope with
    // a screen that is gone.
    if (owner != nullptr) menu = owner->getWeakHandle();
    level = barLevel;
    selectable = dressBar(this, level);
    refreshSelection();

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) { return onTouchBegan(touch); };
    listener->onTouchMoved = [this](engine::Touch* touch, engine::Event*) { onTouchMoved(touch); };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event*) { onTouchEnded(touch); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    // The scale that presses shrink from and return to. A scale given to the bar after init is not
    // picked up here, and the first press would undo it.
    baseScale = getScale();

    if (engine::Sprite* hover = engine::Sprite::createWithSpriteFrameName("asst_difficulty_bar_hover.png")) {
        const engine::Size size = getContentSize();
        hover->setPosition(size.width / 2, size.height / 2);
        hover->setVisible(false);
        // Behind the bar and hidden at first; the focus code and the mouse listener share this one
        // sprite.
        addChild(hover, -1);
        setFocusSprite(hover);
        registerMouseListener(hover);
    }
    return true;
}

// Can be called repeatedly: it acts when the bar's state and its frame disagree and otherwise
// changes nothing.
void UIMapDifficultyItem::refreshSelection() {
    const bool chosen = level == GameDifficulty::getInstance()->getDifficulty();
    if (chosen && selectedFrame == nullptr) {
        selectedFrame = engine::Sprite::createWithSpriteFrameName(kSelectedFrame);
        if (selectedFrame == nullptr) {
            engine::log("UIMapDifficultyItem: no image \"%s\"", kSelectedFrame);
            // An empty sprite takes the frame's place, so the bar still counts as marked and later
            // refreshes don't log again.
            selectedFrame = engine::Sprite::create();
        }
        const engine::Size size = getContentSize();
        selectedFrame->setPosition(size.width / 2, size.height / 2);
        addChild(selectedFrame, -1);
    } else if (!chosen && selectedFrame != nullptr) {
        selectedFrame->removeFromParentAndCleanup(true);
        // Cleared because the parent's removal may free the sprite, and null is what lets the
        // frame be made again later.
        selectedFrame = nullptr;
    }
}

// Tests in the bar's own coordinates, so the area follows its scale: while pressed at 0.95, a bar
// 200 wide takes touches over 190.
bool UIMapDifficultyItem::contains(engine::Touch* touch) const {
    const engine::Size size = getContentSize();
    return engine::Rect(0, 0, size.width, size.height).containsPoint(convertToNodeSpace(touch->getLocation()));
}

void UIMapDifficultyItem::scaleTo(float scale) {
    // Ends a press animation still under way, so that two don't pull at the scale. It stops every
    // other action on the bar as well.
    stopAllActions();
    runAction(engine::ScaleTo::create(kPressTime, scale));
}

bool UIMapDifficultyItem::onTouchBegan(engine::Touch* touch) {
    // Returning false gives up the touch, so its moves and its end don't arrive here. That is why
    // onTouchMoved needs no check of selectable.
    if (!contains(touch) || !selectable) return false;
    scaleTo(baseScale * 0.95f);
    return true;
}

void UIMapDifficultyItem::onTouchMoved(engine::Touch* touch) {
    // Sliding off the bar restores its size and sliding back presses it again; a release outside
    // then needs no work in onTouchEnded.
    scaleTo(contains(touch) ? baseScale * 0.95f : baseScale);
}

void UIMapDifficultyItem::onTouchEnded(engine::Touch* touch) {
    if (contains(touch)) select();
}

void UIMapDifficultyItem::click() {
    if (selectable) select();
}

void UIMapDifficultyItem::select() {
    auto handle = menu.lock();
    auto* owner = handle ? static_cast<UIMapDifficulty*>(*handle) : nullptr;
    // A screen on its way out takes no more picks.
    if (!selectable || owner == nullptr || owner->isHiding()) return;
    GameDifficulty* difficulty = GameDifficulty::getInstance();
    // Read before the new level is stored; the owner needs the old one to see whether the dynamic
    // option has to fade in or out.
    const int previous = difficulty->getDifficulty();
    scaleTo(baseScale);
    map_menu::playSound("vl_sfx_confirmaction");
    difficulty->setDifficulty(level);
    if (!UIMapDifficulty::isLessonActive()) {
        owner->refreshItems(previous);
        return;
    }
    // The lesson hears of the pick before the room starts to close. The bars are not redrawn on
    // this path.
    UIMapDifficulty::notifyLessonPick();
    owner->hide();
}
