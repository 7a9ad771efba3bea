/*
 * Builds the quests menu as a scrolling list of card columns, with two arrows that count claimable
 * cards out of sight on either side. init() creates the container, then the list inside it, then
 * the arrows, and only after that the first count. Each scroll movement goes through onListEvent()
 * to updateArrows(), which also records the column each arrow leads to; onArrow() scrolls there.
 * The back button saves and calls hide(), which undoes the focus view pushed by init() and fades
 * the menu out.
 */
#include "game/screens/map/UIMapQuests.h"

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Director.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Log.h"
#include "engine/text/Label.h"
#include "engine/ui/Layout.h"
#include "game/meta/QuestSystem.h"
#include "game/save/GameSave.h"
#include "game/screens/MapMenuHelpers.h"
#include "game/screens/MapSounds.h"
#include "game/screens/QMCoverLayer.h"
#include "game/screens/map/UIMapQuestItem.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVFadeActions.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/VLListViewOneTouch.h"
#include "game/uikit/focus/GVFocusController.h"

using engine::Vec2;
using TouchType = engine::ui::Widget::TouchEventType;

namespace {

const engine::Size kColumnSize(430, 150);
const engine::Size kSpacerSize(143.33333f, 150);
// Cards are placed downwards from 250 in steps of 154, so the rows of a column stand at 250, 96
// and -58.
constexpr float kCardStep = 154;
constexpr float kFirstCardY = 250;
constexpr float kArrowFade = 0.1f;

// Gives an empty sprite instead of null for a missing frame, so the width read from it can be 0.
engine::Sprite* frameOrEmpty(const char* frame) {
    if (engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame) != nullptr) {
        return engine::Sprite::createWithSpriteFrameName(frame);
    }
    engine::log("UIMapQuests: no image \"%s\"", frame);
    return engine::Sprite::create();
}

}  // namespace

UIMapQuests* UIMapQuests::create() {
    return engine::initAndAutorelease(new UIMapQuests(), [](UIMapQuests* menu) { return menu->init(); });
}

UIMapQuests::~UIMapQuests() = default;

// The menu is scaled by s, so lengths meant to match the window are divided by s. A window 1000
// wide at s = 1.25 needs 800 units here, which are drawn 1000 wide.
bool UIMapQuests::init() {
    if (!GVUIMapMenu::init()) return false;
    const float s = GVUtils::getWideScreenScale();
    setScale(s);
    const engine::Size window = engine::Director::getInstance()->getWinSize();

    cover_ = QMCoverLayer::create(this);
    if (cover_ != nullptr) {
        cover_->setPosition(getContentSize().width / 2 - getPositionX(), getContentSize().height / 2 - getPositionY());
        cover_->setAnchorPoint(Vec2::ZERO);
        cover_->setOpacity(230);
        // Cancels the menu's own scale, so the cover is drawn at its natural size.
        cover_->setScale(1.0f / s);
        addChild(cover_, -1);
    }

    topGradient_ = frameOrEmpty("deck_border_gradient_top.png");
    topGradient_->setAnchorPoint(Vec2(0.5f, 1.0f));
    const float gradientWidth = topGradient_->getContentSize().width;
    if (gradientWidth > 0) topGradient_->setScaleX(window.width / s / gradientWidth);
    topGradient_->setPosition(window.width * 0.5f / s + 1, window.height / s + 1);
    addChild(topGradient_);

    backButton_ = map_menu::createBackButton(this, window.height - 28);
    if (backButton_ != nullptr) {
        backButton_->addTouchEventListener([this](engine::Ref* sender, TouchType type) { onBackButton(sender, type); });
        addChild(backButton_);
    }

    container_ = engine::Node::create();
    container_->setContentSize(engine::Size(930, 375));
    container_->setAnchorPoint(Vec2(0, 0.5f));
    const float left = GVUtils::getAnchoredPosition(GVUtils::kAnchorLeft, 25, 0).x;
    // convertToNodeSpace() turns the window position into the menu's scaled space, so it relies on
    // setScale() having been called above.
    container_->setPosition(convertToNodeSpace(Vec2(left, window.height * 0.5f)));
    container_->setCascadeOpacityEnabled(true);
    addChild(container_);

    // Needs container_ in place, because the list takes its position from it and becomes its
    // child. The slide-in further down in turn needs the list.
    buildList();

    if (backButton_ != nullptr) slideInFromTop(backButton_);
    fadeInCoverDefault(topGradient_);
    if (cover_ != nullptr) fadeInCover(cover_, kDefaultCoverOpacity);
    fadeInCover(container_, kDefaultCoverOpacity);
    slideInFromLeft(list_, true);

    createArrows();
    updateArrows();

    // The first card takes the focus when the menu opens; with no cards the view is pushed without
    // a focused item. hide() pops this view again.
    GVFocus* first = cards_.empty() ? nullptr : static_cast<GVFocus*>(cards_.front());
    GVFocusController::getInstance()->pushView(this, first, true);
    return true;
}

// list_ must exist. The column is a layout widget because the list takes widgets as items, and a
// card later looks up its parent as a widget to find its index.
engine::Node* UIMapQuests::addColumn(const engine::Size& size) {
    engine::ui::Layout* column = engine::ui::Layout::create();
    column->setContentSize(size);
    column->setAnchorPoint(Vec2(0, 0.5f));
    list_->pushBackCustomItem(column);
    return column;
}

// Fills columns from top to bottom, then left to right. With three cards to a column, seven quests
// give columns of 3, 3 and 1 plus the spacer.
void UIMapQuests::buildList() {
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    // Centred on the container's middle row, so the three rows of cards
    // stand on the screen.
    list_ = GVUtils::createOneTouchListView(engine::Size(window.width / getScaleX(), window.height / getScaleY()), "",
                                            2, -container_->getPositionX(),
                                            container_->getContentSize().height / 2, 0, 0.5f, 0);
    list_->setClippingEnabled(false);
    list_->setScrollCallback(
        [this](engine::Ref* sender, engine::ui::ScrollView::EventType type) { onListEvent(sender, type); });
    container_->addChild(list_);

    engine::Node* column = addColumn(kColumnSize);
    int inColumn = 0;
    for (Quest* quest : QuestSystem::getInstance()->getQuests()) {
        // The full column is replaced only when another quest is waiting, so an exact multiple
        // leaves no empty column before the spacer.
        if (inColumn == kCardsPerColumn) {
            column = addColumn(kColumnSize);
            inColumn = 0;
        }
        UIMapQuestItem* card = UIMapQuestItem::create(this);
        if (card == nullptr) {
            engine::log("UIMapQuests: the card of the quest \"%s\" cannot be built", quest->title.c_str());
            // inColumn is not raised for a card that failed, so the next card takes its place and
            // the column has no gap.
            continue;
        }
        card->setOwner(this);
        card->setAnchorPoint(Vec2(0, 0.5f));
        card->setPosition(215, kFirstCardY - kCardStep * static_cast<float>(inColumn));
        card->setContentSize(kColumnSize);
        // The quest must be set before refresh(), which returns at once without one.
        card->setQuest(quest);
        card->refresh();
        cards_.push_back(card);
        column->addChild(card);
        ++inColumn;
    }
    // The empty last column leaves room after the cards. The card's focus scrolling counts on it
    // being there when it looks for the last column of cards.
    addColumn(kSpacerSize);
}

// The same callback serves both sides and picks its handler from the captured side. The "1" is a
// first title that showArrowCount() replaces.
GVButton* UIMapQuests::createArrow(const char* image, bool right) {
    const Vec2 offset = right ? rightTitleOffset_ : leftTitleOffset_;
    GVButton* arrow = GVUtils::createTextButtonWithCallback(
        image, image, image, "1", GVUtils::getFontPath("Freeroad-Black.ttf"), 35, engine::Color3B(44, 17, 17),
        [this, right](engine::Ref* sender, int type) {
            if (right) {
                onRightArrow(sender, type);
            } else {
                onLeftArrow(sender, type);
            }
        },
        0, 0, offset.x, offset.y, engine::Color4B(219, 128, 0, 0), "", -1);
    if (arrow == nullptr) return nullptr;
    // Anchored at its outer edge, the arrow extends inwards from the screen side its holder stands
    // on.
    arrow->setAnchorPoint(Vec2(right ? 1.0f : 0.0f, 0.5f));
    if (engine::Sprite* marker = GVFocus::createFocusMarker(image, arrow, engine::Size::ZERO, -1, 1.15f)) {
        arrow->setFocusSprite(marker);
        arrow->registerMouseListener(marker);
        marker->setPositionX(marker->getPositionX() + (right ? 1.0f : -1.0f));
    }
    // Starts unseen and without reacting to touches; updateArrows() enables it and fades it in
    // once there is something to count.
    arrow->setOpacity(0);
    arrow->setEnabled(false);
    return arrow;
}

void UIMapQuests::createArrows() {
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    const float rightEdge = GVUtils::getAnchoredPosition(GVUtils::kAnchorRight, 25, 0).x;
    const float leftEdge = GVUtils::getAnchoredPosition(GVUtils::kAnchorLeft, 25, 0).x;
    rightHolder_ = engine::Node::create();
    rightHolder_->setPosition(convertToNodeSpace(Vec2(rightEdge, window.height * 0.5f)));
    leftHolder_ = engine::Node::create();
    leftHolder_->setPosition(convertToNodeSpace(Vec2(leftEdge, window.height * 0.5f)));
    rightArrow_ = createArrow("asst_q_quests_lilarrow.png", true);
    leftArrow_ = createArrow("asst_q_quests_lilarrow_left.png", false);
    for (auto [holder, arrow] : {std::pair{rightHolder_, rightArrow_}, std::pair{leftHolder_, leftArrow_}}) {
        holder->setCascadeOpacityEnabled(true);
        addChild(holder);
        if (arrow != nullptr) holder->addChild(arrow);
        // The endless pulse between 100% and 105% runs on the holder, which leaves the arrow's own
        // scale free for the press and bounce effects.
        holder->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::ScaleTo::create(0.33f, 1.05f), engine::ScaleTo::create(0.33f, 1.0f), nullptr)));
    }
}

// The offset is set after the text on each change, so the number keeps its place on the arrow.
void UIMapQuests::showArrowCount(GVButton* arrow, int count, const Vec2& titleOffset) {
    arrow->setTitleText(std::to_string(count));
    if (engine::Label* title = arrow->getTitleRenderer()) title->setPosition(titleOffset);
}

void UIMapQuests::updateRightArrow(int count) {
    if (rightArrow_ == nullptr) return;
    if (count > 0) {
        // Fades in only when the arrow was not shown before: going from 0 to 3 fades it in, going
        // from 3 to 2 just changes the number.
        if (rightShownCount_ == 0) {
            rightArrow_->setEnabled(true);
            // The first appearance waits half a second while the menu comes in. Clearing firstRun_
            // here also switches updateArrows() over to counting by position.
            if (firstRun_) {
                rightArrow_->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                                                GVFadeIn::create(0.2f), nullptr));
                firstRun_ = false;
            } else {
                rightArrow_->runAction(GVFadeIn::create(kArrowFade));
            }
        }
        showArrowCount(rightArrow_, count, rightTitleOffset_);
    } else {
        rightArrow_->setEnabled(false);
        rightArrow_->runAction(GVFadeOut::create(kArrowFade));
    }
    // Remembered so that updateArrows() calls again only when the count differs; otherwise each
    // scroll movement would start another fade.
    rightShownCount_ = count;
}

void UIMapQuests::onListEvent(engine::Ref*, engine::ui::ScrollView::EventType type) {
    if (type == engine::ui::ScrollView::EventType::CONTAINER_MOVED) updateArrows();
}

// Counts the claimable cards beyond either side and notes the nearest column with one on each
// side. It runs on each scroll movement, so arrows are touched only when their number changes.
void UIMapQuests::updateArrows() {
    if (list_ == nullptr) return;
    // -1 stands for no column, and onArrow() then does not scroll.
    firstRightColumn_ = -1;
    lastLeftColumn_ = -1;
    int right = 0;
    int left = 0;
    int firstRunCount = 0;
    const float listCentre = list_->getContentSize().width / 2;
    const float innerX = list_->getInnerContainerPosition().x;
    int j = 0;
    const auto& columns = list_->getItems();
    for (int k = 0; k < static_cast<int>(columns.size()); ++k) {
        engine::ui::Widget* column = columns[size_t(k)];
        // Distance of the column's centre from the list's centre. With a list 1000 wide, a column
        // 430 wide at 860 and the inner container at -200, it is 860 + 215 - 500 - 200 = 375.
        const float centre = column->getLeftBoundary() + column->getContentSize().width / 2 - listCentre + innerX;
        for (engine::Node* child : column->getChildren()) {
            auto* card = dynamic_cast<UIMapQuestItem*>(child);
            // The spacer has no children, and children that are not cards are passed over, so
            // neither counts towards j.
            if (card == nullptr) continue;
            if (card->isClaimable()) {
                if (centre > kOutOfSight) {
                    ++right;
                    // Columns are visited from left to right, so the first hit on the right is the
                    // nearest one. On the left each hit overwrites the one before, which also
                    // leaves the nearest.
                    if (firstRightColumn_ == -1) firstRightColumn_ = k;
                } else if (centre < -kOutOfSight) {
                    lastLeftColumn_ = k;
                    ++left;
                }
                // While firstRun_ is set, the count goes by order and not by position: j starts at
                // 0, so cards from the seventh on are counted.
                if (firstRun_ && j > 5) {
                    ++firstRunCount;
                    if (firstRightColumn_ == -1) firstRightColumn_ = k;
                }
            }
            ++j;
        }
    }
    if (firstRun_) {
        // A shown count of 0 makes updateRightArrow() treat this as a new appearance and run the
        // fade-in. The left arrow is not looked at until firstRun_ is cleared.
        rightShownCount_ = 0;
        if (firstRunCount > 0) updateRightArrow(firstRunCount);
        return;
    }
    if (leftArrow_ != nullptr && left != leftShownCount_) {
        if (left > 0) {
            leftArrow_->setEnabled(true);
            // As on the right, the fade runs only when the arrow was hidden; after that only its
            // number changes.
            if (leftShownCount_ == 0) leftArrow_->runAction(GVFadeIn::create(kArrowFade));
            showArrowCount(leftArrow_, left, leftTitleOffset_);
        } else {
            leftArrow_->setEnabled(false);
            leftArrow_->runAction(GVFadeOut::create(kArrowFade));
        }
        leftShownCount_ = left;
    }
    if (right != rightShownCount_) updateRightArrow(right);
}

// The column is passed in at each touch event, so the press uses the target of the latest count.
void UIMapQuests::onArrow(engine::Ref* sender, int touchType, int column) {
    auto* arrow = dynamic_cast<GVButton*>(sender);
    if (arrow == nullptr) return;
    switch (TouchType(touchType)) {
        case TouchType::BEGAN:
            GVUtils::playPressDown(arrow);
            break;
        case TouchType::MOVED:
            GVUtils::scaleOnTouch(arrow, 1.0f);
            break;
        case TouchType::ENDED:
            // Puts the column's centre at 45% of the list's width. The scrolling moves the
            // container, which brings updateArrows() back to recount.
            if (column >= 0) list_->scrollToItem(column, Vec2(0.45f, 0), Vec2(0.5f, 0));
            GVUtils::playClickBounce(arrow, "");
            map_sounds::play("generic_button");
            break;
        default:
            break;
    }
}

void UIMapQuests::onRightArrow(engine::Ref* sender, int touchType) { onArrow(sender, touchType, firstRightColumn_); }

void UIMapQuests::onLeftArrow(engine::Ref* sender, int touchType) { onArrow(sender, touchType, lastLeftColumn_); }

void UIMapQuests::onBackButton(engine::Ref* /*sender*/, TouchType type) {
    map_menu::buttonTouchFeedback(backButton_, static_cast<int>(type), 1.0f);
    // Press feedback is given for each touch phase, but the menu closes only when the touch ends
    // on the button.
    if (type != TouchType::ENDED) return;
    GameSave::getInstance()->setSavePending(true);
    GameSave::getInstance()->save();
    map_sounds::play("vl_sfx_back-closebutton");
    hide();
}

void UIMapQuests::hide() {
    // A second call during the closing fade would pop another view from the focus controller and
    // start the fades again.
    if (hiding_) return;
    GVFocusController::getInstance()->popView(true);
    if (backButton_ != nullptr) {
        backButton_->setEnabled(false);
        slideOutToTop(backButton_);
    }
    fadeOutCover(topGradient_);
    if (cover_ != nullptr) fadeOutCover(cover_);
    fadeOutCover(container_);
    fadeOutDownward(container_);
    if (rightArrow_ != nullptr) fadeOutCover(rightArrow_);
    if (leftArrow_ != nullptr) fadeOutCover(leftArrow_);
    for (UIMapQuestItem* card : cards_) {
        card->setCascadeOpacityEnabled(true);
        // Cards fade their own parts as well, since the glow and the other listed parts run fades
        // of their own beside the container's.
        card->fadeOut();
    }
    // The notice that the menu has closed is handed over as a callback to the removal step instead
    // of being sent here, while the fades have only just begun.
    map_menu::removeAfterClosing(this, [this] { map_menu::dispatchMenuClosed(this); });
    GameSave::getInstance()->save();
    hiding_ = true;
}
