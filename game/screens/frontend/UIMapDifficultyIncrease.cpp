/*
 * Builds the pop-up that sets the current level's bar beside the next one's and, on yes, stores
 * the higher level. init lays everything out around the node's own origin, placed at the window's
 * centre, then starts the fades and hands the view to the focus controller. Both buttons report to
 * onAnswer, which ends in hide. hide fades out the same nodes and leaves the last work, showing
 * the currencies bar and calling onClose, to run after the closing animation. init turns the focus
 * controller's extra roots off and hide turns them on again, so the two must stay paired.
 */
#include "game/screens/frontend/UIMapDifficultyIncrease.h"

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/text/Label.h"
#include "game/meta/GameDifficulty.h"
#include "game/screens/GVMenuObject.h"
#include "game/screens/MapMenuHelpers.h"
#include "game/screens/QMCoverLayer.h"
#include "game/screens/frontend/UIMapDifficulty.h"
#include "game/screens/frontend/UIMapDifficultyItem.h"
#include "game/screens/map/MapLayerUI.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVFadeActions.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/focus/GVFocusController.h"

using engine::Color3B;
using engine::Color4B;
using engine::Vec2;
using TouchType = engine::ui::Widget::TouchEventType;

namespace {

constexpr int kCoverOpacity = 200;
constexpr float kButtonScale = 0.73f;
// The focus directions that link the two answers.
constexpr int kLeft = 0;
constexpr int kRight = 1;

}  // namespace

// ---- The bar ----

UIMapDifficultyIncreaseItem* UIMapDifficultyIncreaseItem::create(int barLevel) {
    return engine::initAndAutorelease(new UIMapDifficultyIncreaseItem(),
                                      [&](UIMapDifficultyIncreaseItem* item) { return item->init(barLevel); });
}

bool UIMapDifficultyIncreaseItem::init(int barLevel) {
    if (!engine::Sprite::init()) return false;
    // Lets the bar's opacity reach the name and description, which are child labels and would
    // otherwise stay opaque while the bar fades.
    setCascadeOpacityEnabled(true);
    level = barLevel;
    // The result is dropped: it tells whether the level can be picked, and this bar takes no
    // picks. A locked IMPOSSIBLE therefore still appears, in its dark look, and init succeeds.
    UIMapDifficultyItem::dressBar(this, level);
    return true;
}

// ---- The pop-up ----

UIMapDifficultyIncrease* UIMapDifficultyIncrease::create() {
    return engine::initAndAutorelease(new UIMapDifficultyIncrease(),
                                      [](UIMapDifficultyIncrease* popup) { return popup->init(); });
}

UIMapDifficultyIncrease::~UIMapDifficultyIncrease() = default;

bool UIMapDifficultyIncrease::init() {
    if (!GVUIMapMenu::init()) return false;
    GVFocusController::getInstance()->setExtraRootsEnabled(false);
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    const float wide = GVUtils::getWideScreenScale();
    barsNode = engine::Node::create();
    barsNode->setPosition(0, 40);
    // The fades run on barsNode, not on the bars, so opacity has to cascade from here down to
    // them.
    barsNode->setCascadeOpacityEnabled(true);
    addChild(barsNode);
    setPosition(window.width / 2, window.height / 2);

    cover = QMCoverLayer::create(this);
    if (cover != nullptr) {
        cover->setAnchorPoint(Vec2(0.5f, 0.5f));
        // Half the window's height down, not its width: a cover lowered by
        // half the width leaves a strip of the map uncovered, and taking taps.
        cover->setPosition(-window.width / 2, -window.height / 2);
        // Cancels the scale the pop-up takes below, which its children inherit: with a wide scale
        // of 1.25 the cover gets 0.8, and 0.8 x 1.25 = 1. Changing one scale means changing the
        // other.
        cover->setScale(1.0f / wide);
        addChild(cover, -1);
    }
    setScale(wide);

    title = UIMapDifficulty::createTitle("UI_DIFFICULTY_INCREASE_TITLE", "Summer Blaster.otf");
    if (title != nullptr) {
        title->setPosition(0, 230);
        addChild(title);
    }
    hintNode = UIMapDifficulty::createHint("UI_DIFFICULTY_INCREASE_BOTTOM_TEXT");
    hintNode->setPosition(0, -141);
    addChild(hintNode);
    if (cover != nullptr) fadeInCover(cover, kCoverOpacity);

    // Both calls must precede the loop and pushView below, which read yesButton and noButton;
    // these stay null until createButtons fills them.
    createBars();
    createButtons();
    for (engine::Node* node : {barsNode, hintNode, static_cast<engine::Node*>(title),
                               static_cast<engine::Node*>(yesButton), static_cast<engine::Node*>(noButton)}) {
        if (node != nullptr) fadeInFromBelow(node);
    }

    UIMapDifficulty::addBackKeyListener(this);
    GVFocusController::getInstance()->pushView(this, yesButton, true);
    return true;
}

// Reads the level once and derives both bars from it: a current level of 1 gives bars for 1 and 2.
// A bar that can't be made is left out, and the right one takes its frame and effect with it.
void UIMapDifficultyIncrease::createBars() {
    const int current = GameDifficulty::getInstance()->getDifficulty();
    leftBar_ = UIMapDifficultyIncreaseItem::create(current);
    rightBar_ = UIMapDifficultyIncreaseItem::create(current + 1);
    if (leftBar_ != nullptr) {
        leftBar_->setPosition(-125, 0);
        barsNode->addChild(leftBar_, 1);
    }
    if (rightBar_ != nullptr) {
        rightBar_->setPosition(125, 0);
        barsNode->addChild(rightBar_, 1);
        // Children of a bar are placed from its lower left corner, so its middle is half its size.
        // That size comes from the picture dressBar has set.
        const engine::Size size = rightBar_->getContentSize();
        const Vec2 centre(size.width / 2, size.height / 2);
        // The picture that marks the chosen level in the difficulty room; order -1 draws it behind
        // the bar.
        if (engine::Sprite* frame = engine::Sprite::createWithSpriteFrameName(UIMapDifficultyItem::kSelectedFrame)) {
            frame->setPosition(centre);
            rightBar_->addChild(frame, -1);
        }
        effect = GVMenuObject::createFromFile("difficulty_effect_animations.plist");
        if (effect != nullptr) {
            effect->setPosition(centre);
            effect->playAnimation("run", true);
            // The zero-length fade hides the effect first, so that it can appear late: it waits
            // 0.4 s, then fades in over 0.3 s and is fully visible 0.7 s after the start.
            effect->runAction(GVFadeOut::create(0));
            effect->runAction(engine::Sequence::create(engine::DelayTime::create(0.4f),
                                                       GVFadeIn::create(0.3f), nullptr));
            rightBar_->addChild(effect, 2);
        }
    }
    // Left at the origin of barsNode, midway between the bars at -125 and 125, and below them in
    // drawing order (0 against 1).
    if (engine::Sprite* arrow = engine::Sprite::createWithSpriteFrameName("asst_difficulty_flecha0002.png")) {
        barsNode->addChild(arrow);
    }
}

void UIMapDifficultyIncrease::createButtons() {
    struct Answer {
        // A reference to the member pointer, so that the assignment in the loop fills yesButton or
        // noButton itself.
        GVButton*& button;
        const char* image;
        const char* text;
        Vec2 at;
        Color4B outline;
        bool yes;
    };
    const Answer answers[] = {
        {yesButton, "asst_difficulty_botones0002.png", "UI_INGAME_PAUSE_CONFIRM_YES", Vec2(115, -215),
         Color4B(253, 230, 95, 255), true},
        {noButton, "asst_difficulty_botones0001.png", "UI_INGAME_PAUSE_CONFIRM_NO", Vec2(-115, -215),
         Color4B(255, 184, 130, 255), false},
    };
    for (const Answer& answer : answers) {
        // Copied into a local so that the callback captures the value; the answers table is gone
        // by the time a button is touched.
        const bool yes = answer.yes;
        answer.button = GVUtils::createTextButton(
            answer.image, answer.image, answer.image, answer.text, GVUtils::getFontPath("Summer Blaster.otf"), 28,
            Color3B(30, 3, 3),
            [this, yes](engine::Ref* sender, int type) { onAnswer(dynamic_cast<GVButton*>(sender), type, yes); },
            answer.at.x, answer.at.y, "", -1, true);
        // The member then stays null; init, hide and the linking below test for that.
        if (answer.button == nullptr) continue;
        answer.button->setCascadeOpacityEnabled(true);
        answer.button->setScale(kButtonScale);
        if (engine::Label* text = answer.button->getTitleRenderer()) text->enableOutline(answer.outline, 3);
        addChild(answer.button);
    }
    // The links mirror the layout: no stands at x -115 and yes at 115, so right leads from no to
    // yes and left leads back.
    if (yesButton != nullptr && noButton != nullptr) {
        noButton->setNeighbour(kRight, yesButton);
        yesButton->setNeighbour(kLeft, noButton);
    }
}

// Handles the touches of both buttons; `yes` tells them apart. A sender that isn't a GVButton
// casts to null and is ignored. So is a touch arriving after hide has begun, which keeps a second
// tap from raising the level twice.
void UIMapDifficultyIncrease::onAnswer(GVButton* button, int type, bool yes) {
    if (button == nullptr || hiding) return;
    switch (TouchType(type)) {
        case TouchType::BEGAN:
            GVUtils::playPressDown(button);
            break;
        case TouchType::MOVED:
            GVUtils::scaleOnTouch(button, 1.0f);
            break;
        case TouchType::ENDED:
            GVUtils::scaleOnTouch(button, 1.0f);
            if (yes) {
                map_menu::playSound("vl_sfx_confirmaction");
                GameDifficulty* difficulty = GameDifficulty::getInstance();
                // Nothing lies above IMPOSSIBLE.
                if (difficulty->getDifficulty() < GameDifficulty::IMPOSSIBLE) {
                    // Adds to the level stored at the moment of the tap, not to the one the bars
                    // were built from.
                    difficulty->setDifficulty(difficulty->getDifficulty() + 1);
                }
            }
            hide();
            break;
        // Other touch types leave the pop-up open and the level unchanged.
        default:
            break;
    }
}

void UIMapDifficultyIncrease::hide() {
    if (hiding) return;
    // Set before anything else, since it blocks both a second hide and further answers while the
    // animation runs.
    hiding = true;
    map_menu::beginClosing(this, nullptr);
    GVFocusController::getInstance()->setExtraRootsEnabled(true);
    if (cover != nullptr) fadeOutCover(cover);
    for (engine::Node* node : {barsNode, hintNode, static_cast<engine::Node*>(title),
                               static_cast<engine::Node*>(yesButton), static_cast<engine::Node*>(noButton)}) {
        if (node != nullptr) fadeOutDownward(node);
    }
    // The effect gets its own short fade besides the one running on barsNode, its ancestor.
    if (effect != nullptr) effect->runAction(engine::FadeOut::create(0.1f));
    // The callback reaches onClose through `this`, so it has to run while the pop-up still exists.
    // The currencies bar is back before onClose runs; a missing HUD or an unset callback is
    // skipped.
    map_menu::removeAfterClosing(this, [this] {
        if (MapLayerUI* hud = map_menu::runningHud()) hud->showCurrenciesBar();
        if (onClose) onClose();
    });
}
