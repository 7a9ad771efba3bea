/*
 * Builds the menu in which the player picks one of four difficulties and may switch dynamic
 * difficulty on or off. `init` creates the nodes, hides those that do not fit the lesson state,
 * starts the entry fades and gives focus to the bar of the current difficulty. The chosen level
 * and the dynamic setting live in `GameDifficulty`; the refresh methods read them from there, so
 * the setting must change before they are called. The back button, the confirm button and the back
 * key all end in `hide`, which takes effect once. Lesson callbacks are shared by the whole class
 * and may be absent.
 */
#include "game/screens/frontend/UIMapDifficulty.h"

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionEase.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventKeyboard.h"
#include "engine/base/EventListenerKeyboard.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/text/Label.h"
#include "game/meta/GameDifficulty.h"
#include "game/screens/MapMenuHelpers.h"
#include "game/screens/QMCoverLayer.h"
#include "game/screens/frontend/UIMapDifficultyItem.h"
#include "game/screens/map/MapLayerUI.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVCheckbox.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/focus/GVFocusController.h"

using engine::Color3B;
using engine::Color4B;
using engine::Vec2;
using TouchType = engine::ui::Widget::TouchEventType;

namespace {

constexpr int kBackKey = 6;
constexpr int kCoverOpacity = 250;
constexpr float kOptionFade = 0.17f;
constexpr float kConfirmScale = 0.8f;
const Color3B kYellow(254, 216, 37);
const Color3B kTitleShadow(255, 228, 102);
const Color3B kGrey(160, 160, 160);
// The UI kit's outline of yellow titles.
const Color4B kTitleOutline(58, 30, 10, 255);

// Built on first use, so callbacks can be installed before any menu exists. Until then the
// callbacks are empty, which the functions below treat as no lesson.
UIMapDifficulty::Lesson& lesson() {
    static UIMapDifficulty::Lesson installed;
    return installed;
}

// The casts give both branches one pointer type, which the conditional operator needs.
engine::ActionInterval* easedFade(bool in) {
    engine::ActionInterval* fade = in ? static_cast<engine::ActionInterval*>(engine::FadeIn::create(kOptionFade))
                                      : static_cast<engine::ActionInterval*>(engine::FadeOut::create(kOptionFade));
    return engine::EaseOut::create(fade, 2);
}

}  // namespace

// Replaces the whole set of callbacks; installing a default `Lesson` switches the lesson off.
void UIMapDifficulty::setLesson(Lesson installed) { lesson() = std::move(installed); }
bool UIMapDifficulty::isLessonActive() { return lesson().isActive && lesson().isActive(); }
bool UIMapDifficulty::isLessonWaiting() {
    return lesson().isWaitingDifficulty && lesson().isWaitingDifficulty();
}
void UIMapDifficulty::notifyLessonPick() {
    if (lesson().onSelectDifficulty) lesson().onSelectDifficulty();
}

UIMapDifficulty* UIMapDifficulty::create() {
    return engine::initAndAutorelease(new UIMapDifficulty(), [](UIMapDifficulty* menu) { return menu->init(); });
}

bool UIMapDifficulty::init() {
    if (!GVUIMapMenu::init()) return false;
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    // The bars are placed relative to the window's centre through this node. The option and the
    // confirm button are children of the menu itself, so `createButtons` adds this node's x to
    // line them up and needs it to exist first.
    itemsNode = engine::Node::create();
    itemsNode->setPosition(window.width / 2, window.height / 2);
    itemsNode->setCascadeOpacityEnabled(true);
    addChild(itemsNode);
    cover = QMCoverLayer::create(this);
    if (cover != nullptr) {
        cover->setPosition(Vec2::ZERO);
        cover->setScale(1);
        // The negative order keeps the cover behind the rest of the menu.
        addChild(cover, -1);
    }

    createTitleAndHint();
    createButtons();

    // Must follow `createButtons`, whose call to `refreshDynamicOption` makes the option visible
    // on some levels and would undo the hiding. A lesson shows the hint and a dark cover at once,
    // without the option or confirm button; otherwise the hint is hidden and the cover fades in.
    const bool inLesson = isLessonActive();
    if (inLesson) {
        if (cover != nullptr) cover->setOpacity(kCoverOpacity);
        for (engine::Node* node : dynamicOption()) node->setVisible(false);
        if (confirmButton != nullptr) confirmButton->setVisible(false);
    } else {
        if (hintNode != nullptr) hintNode->setVisible(false);
        if (cover != nullptr) fadeInCover(cover, kCoverOpacity);
    }

    if (backButton != nullptr) slideInFromTop(backButton);
    for (engine::Node* node : {itemsNode, hintNode, static_cast<engine::Node*>(title)}) {
        if (node != nullptr) fadeInFromBelow(node);
    }
    for (engine::Node* node : dynamicOption()) fadeInFromBelow(node);
    if (confirmButton != nullptr) fadeInFromBelow(confirmButton);

    addBackKeyListener(this);

    // Null when the level is outside 0 to 3 or its bar could not be built.
    GVFocus* focused = getItem(GameDifficulty::getInstance()->getDifficulty());
    GVFocusController::getInstance()->pushView(this, focused, true);
    // The currency bar stays hidden while the menu is open; the closing callback in `hide` shows
    // it again.
    if (MapLayerUI* hud = map_menu::runningHud()) hud->hideCurrenciesBar();
    return true;
}

engine::Label* UIMapDifficulty::createTitle(const std::string& key, const std::string& font) {
    engine::Label* label = GVUtils::createLabel(GVUtils::localize(key), GVUtils::getFontPath(font), 21, kYellow,
                                                engine::Size(0, 0), 0, 0, 0.5f, 0.5f);
    if (label == nullptr) return nullptr;
    label->enableOutline(kTitleOutline, 3);
    label->setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    // As a child of the label, the shadow moves with the title when the caller places it.
    if (engine::Label* shade = GVUtils::addLabelShadow(label, kTitleShadow, 3, 0.5f)) label->addChild(shade);
    return label;
}

// Never null: a missing icon or text only leaves the hint with less in it, so the caller checks
// nothing.
engine::Node* UIMapDifficulty::createHint(const std::string& key) {
    engine::Node* hint = engine::Node::create();
    hint->setCascadeOpacityEnabled(true);
    if (engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName("missions_info_button.png")) {
        icon->setPosition(-icon->getContentSize().width / 2, 0);
        hint->addChild(icon);
    }
    if (engine::Label* text = GVUtils::createLabel(GVUtils::localize(key), GVUtils::getFontPath("Freeroad Bold.ttf"),
                                                   18, kYellow, engine::Size(0, 0), 0, 0, 0, 0.5f)) {
        text->enableOutline(kTitleOutline, 3);
        hint->addChild(text);
        // The pair is centred on the hint's position.
        for (engine::Node* child : hint->getChildren()) {
            // The icon ends and the text begins at x 0 before this shift. With a text 200 wide and
            // an icon 40 wide, the text then runs from -100 to 100 and the icon from -140 to -100.
            child->setPositionX(child->getPositionX() - text->getContentSize().width / 2);
        }
    }
    return hint;
}

void UIMapDifficulty::createTitleAndHint() {
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    title = createTitle("UI_DIFFICULTY_ROOM_TITLE", "Summer Blaster Italic.otf");
    if (title != nullptr) {
        title->setPosition(window.width / 2, window.height / 2 + 193);
        addChild(title);
    }
    hintNode = createHint("UI_DIFFICULTY_ROOM_BOTTOM_TEXT");
    hintNode->setPosition(GVUtils::getAnchoredPosition(GVUtils::kAnchorBottom, window.width / 2,
                                                       window.height / 2 - 242) +
                          Vec2(0, 50));
    addChild(hintNode);
}

void UIMapDifficulty::createButtons() {
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    for (int level = 0; level < 4; ++level) {
        items_[level] = UIMapDifficultyItem::create(this, level);
        // A bar that fails to build leaves a null slot, so code that uses `items_` has to check
        // each entry.
        if (items_[level] == nullptr) continue;
        items_[level]->setPosition(kBarX[level], 0);
        itemsNode->addChild(items_[level]);
    }

    backButton = map_menu::createBackButton(this, window.height - 28);
    if (backButton != nullptr) {
        backButton->addTouchEventListener(
            [this](engine::Ref* sender, TouchType type) { onButtonTouch(sender, type); });
        // While the lesson waits for a choice there is no way back; the back key follows the same
        // rule.
        backButton->setVisible(!isLessonWaiting());
        addChild(backButton);
    }

    const float optionY = window.height / 2 - 193;
    auto dynamicText = [](const Color3B& colour) {
        engine::Label* label = GVUtils::createLabel(GVUtils::localize("UI_DIFFICULTY_ROOM_DYNAMIC"),
                                                    GVUtils::getFontPath("Freeroad Regular.ttf"), 15, colour,
                                                    engine::Size(0, 0), 0, 0, 0, 0.5f);
        if (label != nullptr) {
            label->enableOutline(kTitleOutline, 3);
            label->setAlignment(engine::TextHAlignment::LEFT, engine::TextVAlignment::CENTER);
        }
        return label;
    };
    // The same text is made twice at one position. The yellow copy lies on top and can fade while
    // the grey one stays, so the option never looks empty as it fades in.
    dynamicLabel = dynamicText(kYellow);
    if (dynamicLabel != nullptr) addChild(dynamicLabel, 1);
    dynamicLabelShade = dynamicText(kGrey);
    if (dynamicLabelShade != nullptr) addChild(dynamicLabelShade);

    checkBoxFrame = engine::Sprite::createWithSpriteFrameName("asst_difficulty_check0003.png");
    if (checkBoxFrame != nullptr) {
        checkBoxFrame->setAnchorPoint(Vec2(0.5f, 0.5f));
        addChild(checkBoxFrame);
    }
    dynamicCheckBox = GVCheckbox::create("asst_difficulty_check0003.png", "asst_difficulty_check0003.png",
                                         "asst_difficulty_check0001.png", "asst_difficulty_check0003.png",
                                         "asst_difficulty_check0001.png", "");
    if (dynamicCheckBox != nullptr) {
        dynamicCheckBox->setAnchorPoint(Vec2(0.5f, 0.5f));
        dynamicCheckBox->setSelected(GameDifficulty::getInstance()->isDynamicDifficultyEnabled());
        // The setting is stored as soon as the box is toggled, without waiting for the confirm
        // button. The listener captures nothing, so it does not depend on the menu.
        dynamicCheckBox->addEventListener([](engine::Ref*, engine::ui::CheckBox::EventType type) {
            GameDifficulty::getInstance()->setDynamicDifficulty(type == engine::ui::CheckBox::EventType::SELECTED);
            map_menu::playSound("vl_sfx_confirmaction");
        });
        const float barWidth = items_[0] != nullptr ? items_[0]->getContentSize().width : 0;
        // Measured from the left edge of the first bar, in the menu's coordinates. For a bar 150
        // wide at -300 and a node at 480, x is -300 - 75 + 480 + 37 = 142.
        const Vec2 at(kBarX[0] - barWidth / 2 + itemsNode->getPositionX() + 37, optionY);
        dynamicCheckBox->setPosition(at);
        addChild(dynamicCheckBox, 1);
        if (checkBoxFrame != nullptr) checkBoxFrame->setPosition(at);
        const Vec2 labelAt = at + Vec2(dynamicCheckBox->getContentSize().width / 2 + 10, 0);
        for (engine::Label* label : {dynamicLabel, dynamicLabelShade}) {
            if (label != nullptr) label->setPosition(labelAt);
        }
    }

    confirmButton = GVUtils::createTextButton(
        "asst_settings_common_button_0001.png", "asst_settings_common_button_0001.png",
        "asst_settings_common_button_0001.png", "BUTTON_CONFIRM", GVUtils::getFontPath("Summer Blaster.otf"), 30,
        Color3B(1, 1, 0), [this](engine::Ref* sender, int type) { onButtonTouch(sender, TouchType(type)); }, 0, 0,
        "missions_popup_price_button.png", -1, true);
    if (confirmButton != nullptr) {
        confirmButton->setScale(kConfirmScale);
        // `onButtonTouch` looks for this name to pick the button's resting scale; under another
        // name it would be given 1 instead of 0.8.
        confirmButton->setName("confirm");
        confirmButton->setAnchorPoint(Vec2(0.5f, 0.5f));
        const float barWidth = items_[3] != nullptr ? items_[3]->getContentSize().width : 0;
        // Placed from the right edge of the last bar. The content width ignores the scale: a
        // button 200 wide has its centre 100 - 8 = 92 inside the edge, but is drawn only 80 to
        // each side, so it ends 12 short of it.
        confirmButton->setPosition(Vec2(kBarX[3] + barWidth / 2 + itemsNode->getPositionX() -
                                            confirmButton->getContentSize().width / 2 + 8,
                                        optionY));
        if (engine::Label* text = confirmButton->getTitleRenderer()) {
            text->enableOutline(Color4B(253, 230, 95, 255), 3);
        }
        addChild(confirmButton);
    }
    // Sets the first state without fades; the previous level is ignored when `animated` is false.
    refreshDynamicOption(false, GameDifficulty::NORMAL);
}

// Leaves out parts that could not be built, so callers can use each node unchecked.
std::vector<engine::Node*> UIMapDifficulty::dynamicOption() const {
    std::vector<engine::Node*> nodes;
    for (engine::Node* node : {static_cast<engine::Node*>(dynamicLabel), static_cast<engine::Node*>(dynamicLabelShade),
                               static_cast<engine::Node*>(checkBoxFrame),
                               static_cast<engine::Node*>(dynamicCheckBox)}) {
        if (node != nullptr) nodes.push_back(node);
    }
    return nodes;
}

UIMapDifficultyItem* UIMapDifficulty::getItem(int level) const {
    return level >= 0 && level < 4 ? items_[level] : nullptr;
}

// Call after the difficulty has changed. `GameDifficulty` then holds only the new level, so the
// old one has to be passed in to decide on the fade.
void UIMapDifficulty::refreshItems(int previousLevel) {
    for (UIMapDifficultyItem* item : items_) {
        if (item != nullptr) item->refreshSelection();
    }
    refreshDynamicOption(true, previousLevel);
}

void UIMapDifficulty::refreshDynamicOption(bool animated, int previous) {
    const int current = GameDifficulty::getInstance()->getDifficulty();
    if (dynamicCheckBox != nullptr) {
        dynamicCheckBox->setSelected(GameDifficulty::getInstance()->isDynamicDifficultyEnabled());
    }
    // Dynamic difficulty can be chosen on these two levels only.
    const bool offered = current == GameDifficulty::NORMAL || current == GameDifficulty::HARD;
    bool fade = false;
    if (animated) {
        // The result is true when the level changed and the old or new one is `EASY` or
        // `IMPOSSIBLE`. `NORMAL` to `HARD` gives false, as the option stays in place; `HARD` to
        // `IMPOSSIBLE` gives true and fades it out.
        if (previous == GameDifficulty::EASY && current != GameDifficulty::EASY) {
            fade = true;
        } else if ((current == GameDifficulty::EASY && previous != GameDifficulty::EASY) ||
                   (current == GameDifficulty::IMPOSSIBLE && previous != GameDifficulty::IMPOSSIBLE)) {
            fade = true;
        } else {
            fade = previous == GameDifficulty::IMPOSSIBLE && current != GameDifficulty::IMPOSSIBLE;
        }
    }
    // Set before any fade, so the box cannot be toggled while it is disappearing.
    if (dynamicCheckBox != nullptr) dynamicCheckBox->setEnabled(offered);
    if (offered) {
        for (engine::Node* node : {static_cast<engine::Node*>(dynamicCheckBox), static_cast<engine::Node*>(dynamicLabel)}) {
            if (node == nullptr) continue;
            node->setVisible(true);
            // A fade-out still running ends in `Hide`. Going from `HARD` to `IMPOSSIBLE` and back
            // within 0.17 s would otherwise hide the option just after it returned.
            node->stopAllActions();
            if (fade) {
                // The node may have been hidden at full opacity, so the fade is made to start from
                // clear.
                node->setOpacity(0);
                node->runAction(easedFade(true));
            } else {
                node->setOpacity(255);
            }
        }
        // The grey copy and the box stand under the label and the box's mark.
        for (engine::Node* node : {static_cast<engine::Node*>(dynamicLabelShade), static_cast<engine::Node*>(checkBoxFrame)}) {
            if (node == nullptr) continue;
            node->stopAllActions();
            node->setVisible(true);
            // An earlier fade-out leaves the opacity at 0, so showing the node alone would not
            // bring it back.
            node->setOpacity(255);
        }
        return;
    }
    for (engine::Node* node : dynamicOption()) {
        node->stopAllActions();
        if (fade) {
            // Hiding at the end matters beyond looks: `hide` checks visibility to decide which
            // parts to animate.
            node->runAction(engine::Sequence::create(easedFade(false), engine::Hide::create(), nullptr));
        } else {
            node->setVisible(false);
        }
    }
}

void UIMapDifficulty::onButtonTouch(engine::Ref* sender, TouchType type) {
    auto* button = dynamic_cast<GVButton*>(sender);
    // Touches that arrive during the closing animation are ignored, so the lesson is not told
    // twice.
    if (button == nullptr || hiding) return;
    map_menu::buttonTouchFeedback(button, int(type), button->getName() == "confirm" ? kConfirmScale : 1.0f);
    if (type != TouchType::ENDED) return;
    // Either button counts as the lesson's pick, and the lesson hears of it before the menu starts
    // to close.
    if (isLessonActive()) notifyLessonPick();
    hide();
}

void UIMapDifficulty::hide() {
    // Later calls do nothing, so the closing callback below is registered once even if a button
    // and the back key are used together.
    if (hiding) return;
    hiding = true;
    map_menu::beginClosing(this, backButton);
    if (cover != nullptr) fadeOutCover(cover);
    for (engine::Node* node : {itemsNode, hintNode, static_cast<engine::Node*>(title)}) {
        if (node != nullptr) fadeOutDownward(node);
    }
    for (engine::Node* node : dynamicOption()) {
        // Parts hidden by the level or by a lesson are left out of the closing animation.
        if (node->isVisible()) fadeOutDownward(node);
    }
    if (confirmButton != nullptr && confirmButton->isVisible()) fadeOutDownward(confirmButton);
    map_menu::removeAfterClosing(this, [this] {
        if (MapLayerUI* hud = map_menu::runningHud()) hud->showCurrenciesBar();
        map_menu::dispatchMenuClosed(this);
    });
}

void UIMapDifficulty::addBackKeyListener(GVUIMapMenu* menu) {
    auto* keyboard = engine::EventListenerKeyboard::create();
    keyboard->onKeyReleased = [menu](engine::EventKeyboard::KeyCode code, engine::Event* event) {
        if (static_cast<int>(code) != kBackKey) return;
        // Stops the key even when the lesson keeps the menu open, so listeners further down do not
        // act on it instead.
        event->stopPropagation();
        if (!isLessonWaiting()) menu->hide();
    };
    // The listener is bound to the menu's node, so its turn follows the drawing order and it goes
    // when the menu goes; the captured pointer relies on that.
    menu->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keyboard, menu);
}
