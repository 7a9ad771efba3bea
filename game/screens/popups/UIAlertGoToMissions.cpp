/*
 * Builds a fixed-layout panel with a close button and one action button, and runs it until a tap
 * closes it. init() compares the finished stages with kMissionsUnlockStage once, keeps the result
 * in missionsLocked and builds the matching action button; onActionTouch() reads the same flag to
 * choose between toggling the tooltip and opening the missions menu. A focus view is pushed at the
 * end of init() and popped in hide(), so closing has to go through hide(). Apart from the
 * container, without which init() fails, each image or label may be missing and is then left out.
 */
#include "game/screens/popups/UIAlertGoToMissions.h"

#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Director.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Touch.h"
#include "engine/base/ValueLookup.h"
#include "engine/text/Label.h"
#include "engine/ui/Scale9Sprite.h"
#include "game/meta/GameCampaign.h"
#include "game/save/GameSave.h"
#include "game/screens/MapSounds.h"
#include "game/screens/QMCoverLayer.h"
#include "game/screens/frontend/MapScene.h"
#include "game/screens/map/MapLayerUI.h"
#include "game/screens/map/VLUIMapMissions.h"
#include "game/screens/popups/MapPromptParts.h"
#include "game/settings/GameSettings.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVUITooltip.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/focus/GVFocusController.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using TouchType = engine::ui::Widget::TouchEventType;

namespace {

// GameSave's language number for Spanish, which gets the smaller font on the locked button.
constexpr int kLanguageSpanish = 2;
const engine::Color3B kTitleColour(254, 221, 69);

engine::Label* panelText(const std::string& key, int size, float y) {
    engine::Label* label = GVUtils::createLabelWithDimensions(
        GVUtils::localize(key), GVUtils::getFontPath("Freeroad Bold Italic.ttf"), size, kTitleColour,
        engine::Size(300, 0), 1, 0, 200, y, 0.5f, 1);
    return label;
}

// Writes into the "text" field of a nested style map. operator[] creates a missing entry, and one
// that is no map is replaced by an empty map first, so asValueMap() has a map to work on; the
// other fields of an existing map stay as they are.
void setText(ValueMap& style, const char* entry, const std::string& text) {
    Value& sub = style[entry];
    if (sub.getType() != Value::Type::MAP) sub = ValueMap();
    sub.asValueMap()["text"] = text;
}

std::string unlockStage() { return std::to_string(UIAlertGoToMissions::kMissionsUnlockStage); }

}  // namespace

UIAlertGoToMissions* UIAlertGoToMissions::create() {
    return engine::initAndAutorelease(new UIAlertGoToMissions(), [](UIAlertGoToMissions* alert) {
        // Set ahead of init(), so the flag is already in place when GVUIMapMenu::init() runs.
        alert->registersAsCurrentMenu = true;
        return alert->init();
    });
}

bool UIAlertGoToMissions::init() {
    if (!GVUIMapMenu::init()) return false;
    setCascadeOpacityEnabled(true);
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    setPosition(window.width / 2, window.height / 2);
    const float s = GVUtils::getWideScreenScale();

    container = map_prompt::nineSlice("shop_big_container.png", engine::Size(400, 350), engine::Rect(70, 125, 4, 4));
    // The other methods use container without a null check and rely on this failure.
    if (container == nullptr) return false;
    addChild(container);
    if (engine::ui::Scale9Sprite* header =
            map_prompt::nineSlice("shop_plutonium_popup_header.png", engine::Size(397, 37), engine::Rect(68, 18, 4, 4))) {
        header->setPosition(Vec2(200, 330));
        container->addChild(header);
    }
    if (engine::Label* title = panelText("CURRENCIES_NOT_ENOUGH_PLUTONIUM", 22, 300)) container->addChild(title);
    // The frames are looked up before the sprites are made, so a missing image only leaves its
    // sprite out. The picture hangs on the grid and is centred by the grid's size, which is why it
    // goes missing together with the grid.
    if (engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("shop_offers_container_grid.png")) {
        engine::Sprite* grid = engine::Sprite::createWithSpriteFrameName("shop_offers_container_grid.png");
        grid->setPosition(Vec2(200, 180));
        container->addChild(grid);
        if (engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("shop_plutonium_image.png")) {
            engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName("shop_plutonium_image.png");
            picture->setPosition(Vec2(grid->getContentSize().width / 2, grid->getContentSize().height / 2));
            grid->addChild(picture);
        }
    }
    if (engine::Label* bottom = panelText("CURRENCIES_NOT_ENOUGH_PLUTONIUM_BOTTOM", 20, 70)) {
        // Replaces the anchor given by panelText(): the lower edge now rests at y = 70, so extra
        // lines of a long translation grow up towards the picture and not down over the action
        // button.
        bottom->setAnchorPoint(Vec2(0.5f, 0));
        container->addChild(bottom);
    }

    closeButton = GVButton::create("asst_close_btn.png", "asst_close_btn.png", "asst_close_btn.png",
                                   "asst_close_btn_hover.png", 1, engine::ui::Button::TextureSource::SPRITE_FRAME);
    if (closeButton != nullptr) {
        closeButton->setBackgroundFitsSize(false);
        closeButton->setPosition(Vec2(385, 342));
        closeButton->addTouchEventListener([this](engine::Ref* sender, TouchType type) { onCloseTouch(sender, type); });
        container->addChild(closeButton);
    }

    // With 5 finished stages the missions are locked, with 6 they are open. The answer is not
    // asked for again, so the button's look and what a tap does cannot drift apart while the
    // pop-up is up.
    missionsLocked = GameCampaign::getInstance()->getCompletedStages("wasteland") < kMissionsUnlockStage;
    if (missionsLocked) {
        createLockedButton();
    } else {
        createMissionsButton();
    }

    if (QMCoverLayer* cover = QMCoverLayer::create(this)) {
        cover->setAnchorPoint(Vec2::ZERO);
        // The world's origin in this node's coordinates, which puts the cover's corner on the
        // screen's corner. It depends on the position set at the top of init(): centred at (480,
        // 320) with no size of its own, the pop-up gives (-480, -320).
        cover->setPosition(convertToNodeSpace(Vec2::ZERO));
        cover->setOpacity(230);
        // The inverse of the wide-screen scale: at 1.25 the cover is scaled by 0.8.
        cover->setScale(1.0f / s);
        // Below zero, so the cover is drawn behind the container.
        addChild(cover, -1);
    }
    // Comes after the buttons are built, since one of them receives the focus: the action button,
    // or the close button when the former has no image. hide() takes the view off again.
    GVFocusController::getInstance()->pushView(this, actionButton != nullptr ? actionButton : closeButton, true);
    return true;
}

void UIAlertGoToMissions::createLockedButton() {
    const std::string frame = "card_info_equip_button_0003.png";
    actionButton = GVUtils::createTextButton(
        frame, frame, frame, "", GVUtils::getFontPath("Summer Blaster.otf"), 26, engine::Color3B(30, 3, 3),
        [this](engine::Ref* sender, int type) { onActionTouch(sender, static_cast<TouchType>(type)); }, 200, 17,
        "card_info_equip_button_hover.png", -1, true);
    // Without a button there is no tooltip either, as it is placed on and added to the button.
    if (actionButton == nullptr) return;
    const engine::Size size = actionButton->getContentSize();
    const int fontSize = GameSave::getInstance()->getLanguage() == kLanguageSpanish ? 18 : 20;
    if (engine::Label* label = GVUtils::createLabelWithDimensions(
            GVUtils::localize("UI_DECK_UNLOCK_AT_STAGE") + " " + unlockStage(),
            GVUtils::getFontPath("Freeroad-Black.ttf"), fontSize, engine::Color3B(25, 14, 6),
            engine::Size(size.width - 40, size.height - 10), 1, 1, size.width / 2, size.height / 2, 0.5f, 0.5f)) {
        // Shrinks a long translation into the box, which leaves 20 units free on each side of the
        // button.
        label->setOverflow(engine::Label::Overflow::SHRINK);
        label->enableOutline(engine::Color4B(166, 163, 142, 255), 1);
        actionButton->addChild(label);
    }
    container->addChild(actionButton);
    createUnlockTooltip();
}

void UIAlertGoToMissions::createUnlockTooltip() {
    // A local map, so the texts set below do not reach the shared tooltip settings. Needs
    // actionButton, which createLockedButton() has checked.
    ValueMap style =
        engine::mapOf(engine::valueAt(GameSettings::getInstance()->tooltipSettings, "tooltip_boosters_unlock_missions"));
    setText(style, "title_text", GVUtils::localize("UI_DECK_UNLOCK_AT_STAGE_TOOLTIP_TITLE"));
    setText(style, "main_text", GVUtils::localize("UI_DECK_UNLOCK_AT_STAGE_TOOLTIP_TEXT_MISSIONS") + " " + unlockStage());
    const engine::Size size = actionButton->getContentSize();
    tooltip = GVUITooltip::create("skill_info_tooltip_0001", engine::Size(200, 0), style, 1, nullptr, true,
                                  Vec2(size.width / 2, size.height + 10), 25, 8, Vec2(0.5f, 0), 2, Vec2::ZERO, 15);
    if (tooltip == nullptr) return;
    tooltip->placeAt(size.width / 2, size.height, -10);
    // Starts hidden, because onActionTouch() reads isVisible() to decide whether a tap shows or
    // hides it.
    tooltip->hide(false, nullptr);
    // The largest int as z-order keeps the tooltip above the button's label.
    actionButton->addChild(tooltip, 2147483647);
}

void UIAlertGoToMissions::createMissionsButton() {
    const std::string frame = "card_info_equip_button_0001.png";
    actionButton = GVUtils::createTextButtonWithCallback(
        frame, frame, frame, "", GVUtils::getFontPath("Summer Blaster.otf"), 22, engine::Color3B::BLACK,
        [this](engine::Ref* sender, int type) { onActionTouch(sender, static_cast<TouchType>(type)); }, 200, 17, 0,
        0, engine::Color4B(253, 230, 95, 255), frame, -1);
    if (actionButton == nullptr) return;
    const engine::Size size = actionButton->getContentSize();
    if (engine::Label* label = GVUtils::createLabelWithDimensions(
            GVUtils::getLocalizedString("UI_VISIT_MISSIONS"), GVUtils::getFontPath("Summer Blaster.otf"), 22,
            engine::Color3B::BLACK, engine::Size(size.width * 0.8f, size.height * 0.8f), 1, 1, size.width / 2,
            size.height / 2, 0.5f, 0.5f)) {
        label->setOverflow(engine::Label::Overflow::SHRINK);
        label->enableOutline(engine::Color4B(253, 230, 95, 255), 2);
        actionButton->addChild(label);
    }
    container->addChild(actionButton);
}

// Scales a button under the finger; the callers act on ENDED themselves. Running actions are
// stopped first, so an earlier scaling does not work against the new one.
void UIAlertGoToMissions::pressFeedback(GVButton* button, TouchType type, engine::Ref* sender) {
    if (button == nullptr || sender != button) return;
    if (type == TouchType::BEGAN) {
        button->stopAllActions();
        button->runAction(engine::ScaleTo::create(0.025f, 0.95f));
    } else if (type == TouchType::MOVED) {
        GVUtils::scaleOnTouch(button, 1.0f);
    }
}

void UIAlertGoToMissions::onCloseTouch(engine::Ref* sender, TouchType type) {
    pressFeedback(closeButton, type, sender);
    if (type != TouchType::ENDED) return;
    map_sounds::play("vl_sfx_back-closebutton");
    hide();
}

void UIAlertGoToMissions::onActionTouch(engine::Ref* sender, TouchType type) {
    pressFeedback(actionButton, type, sender);
    if (type != TouchType::ENDED) return;
    if (missionsLocked) {
        // A locked tap leaves the pop-up open, and the sound plays even when no tooltip could be
        // made.
        if (tooltip != nullptr) {
            if (tooltip->isVisible()) {
                tooltip->hide(true, nullptr);
            } else {
                tooltip->show(true);
            }
        }
        map_sounds::play("vl_sfx_confirmaction");
        return;
    }
    // The map HUD outlives this pop-up, which goes first.
    MapScene* map = GVUtils::getMapScene();
    MapLayerUI* hud = map != nullptr ? map->getMapLayerUI() : nullptr;
    hide();
    // Without a map scene the tap just closes the pop-up. The menu is made only after hide(), so
    // popView() there meets this pop-up's focus view and not one belonging to the menu.
    if (hud != nullptr) {
        if (VLUIMapMissions* missions = VLUIMapMissions::create()) hud->pushMenu(missions, 0);
    }
    map_sounds::play("vl_sfx_confirmaction");
}

void UIAlertGoToMissions::onCoverTouch(engine::Touch* touch) {
    if (touch == nullptr) return;
    const Vec2 point = container->convertToNodeSpace(touch->getLocation());
    // Tested in the container's own units and slightly wider than its 400: a tap at x = 403 still
    // counts as the panel. Such a tap only puts the tooltip away; one outside closes the pop-up.
    if (engine::Rect(0, 0, kCoverTestWidth, 350).containsPoint(point)) {
        if (tooltip != nullptr) tooltip->hide(true, nullptr);
        return;
    }
    hide();
}

void UIAlertGoToMissions::hide() {
    // A second call finds no parent and stops here, so the focus view is popped once only.
    if (getParent() == nullptr) return;
    GVFocusController::getInstance()->popView(true);
    // Removed from inside one of its own callbacks: it lives to the end of
    // the current frame. With clean-up: a tap quicker than the button's press
    // leaves that press paused, and the action manager would keep the button
    // alive for the run.
    retain();
    removeFromParentAndCleanup(true);
    autorelease();
}
