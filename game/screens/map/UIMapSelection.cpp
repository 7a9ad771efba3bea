/*
 * Fills a horizontal list with world cards, brings it in and takes it out again. buildContent runs
 * inside init, after the list exists, and its result picks the entry: with no world waiting the
 * list simply fades in, otherwise animateMenuEnter glides it to the waiting card and lays a
 * floating copy on the HUD. pendingUnlockItem links these steps; buildContent sets and hides that
 * card, and the copy's own ceremony reveals it later. Closing goes through hide, whether the back
 * button or a card asks for it.
 */
#include "game/screens/map/UIMapSelection.h"

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Log.h"
#include "engine/base/ValueLookup.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "game/meta/GameWorlds.h"
#include "game/screens/MapMenuHelpers.h"
#include "game/screens/QMCoverLayer.h"
#include "game/screens/frontend/MapScene.h"
#include "game/screens/map/MapLayerUI.h"
#include "game/screens/map/UIMapSelectionItem.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/focus/GVFocusController.h"

using engine::Vec2;
using TouchType = engine::ui::Widget::TouchEventType;

namespace {

// Lets the entry start from an action instead of inside init, when the caller has not yet received
// the menu to place it.
constexpr float kEnterWait = 0.01f;
constexpr float kScrollWait = 0.1f;
// The strip starts this far below its place and the copy climbs by as much.
constexpr float kCopyRise = 20;
constexpr int kCoverOpacity = 230;

}  // namespace

UIMapSelection* UIMapSelection::create() {
    return engine::initAndAutorelease(new UIMapSelection(), [](UIMapSelection* menu) { return menu->init(); });
}

UIMapSelection::~UIMapSelection() {
    // Balances the retain in animateMenuEnter. The copy is a child of the HUD, so it is not freed
    // along with this menu's children.
    if (unlockCopy_ != nullptr) unlockCopy_->release();
}

bool UIMapSelection::init() {
    if (!GVUIMapMenu::init()) return false;
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    const float wide = GVUtils::getWideScreenScale();
    // The whole menu is scaled by this, so the list is sized in divided units. A window 1000 high
    // at scale 2 gives a list 500 high, which covers 1000 again once scaled.
    const float scale = wide * GVUtils::getViewportScale();
    const float margin = (GVUtils::getFrameAspect().first > 2 ? 100.0f : 60.0f) / wide;

    listView = GVUtils::createListView(engine::Size(window.width / scale, window.height / scale), "", 2, 0,
                                       window.height * 0.5f / scale, 0, 0.5f, margin);
    if (listView != nullptr) {
        listView->setClippingEnabled(false);
        listView->setCascadeOpacityEnabled(true);
        addChild(listView);
    }

    cover = QMCoverLayer::create(this);
    if (cover != nullptr) {
        cover->setPosition(getContentSize().width / 2 - getPositionX(), getContentSize().height / 2 - getPositionY());
        cover->setAnchorPoint(Vec2::ZERO);
        cover->setOpacity(kCoverOpacity);
        // Cancels the wide-screen part of the menu's own scale, leaving only the viewport scale.
        // The cards do the same in buildContent.
        cover->setScale(1.0f / wide);
        addChild(cover, -1);
    }
    setScale(scale);

    // Has to come after the list is made and before the lines below, which read the back button,
    // the list items and the waiting card it sets.
    buildContent();

    if (backButton != nullptr) slideInFromTop(backButton);
    if (cover != nullptr) fadeInCover(cover, kDefaultCoverOpacity);

    // The first cell is a spacer: the first world's card sits in the second.
    GVFocus* first = nullptr;
    // With no cards at all, item 1 is the closing spacer. It has no children, so the view is
    // pushed with no first focus.
    if (listView != nullptr && listView->getItems().size() > 1) {
        engine::ui::Widget* cell = listView->getItems()[1];
        if (!cell->getChildren().empty()) first = dynamic_cast<UIMapSelectionItem*>(cell->getChildren().front());
    }
    GVFocusController::getInstance()->pushView(this, first, true);

    if (listView != nullptr) {
        listView->setOpacity(0);
        // This runs on the menu and not on the list, because animateMenuEnter stops all of the
        // list's actions and would otherwise stop the sequence that is calling it.
        if (pendingUnlockItem != nullptr) {
            runAction(engine::Sequence::create(engine::DelayTime::create(kEnterWait),
                                               engine::CallFunc::create([this] { animateMenuEnter(); }), nullptr));
        } else {
            listView->runAction(engine::Sequence::create(engine::DelayTime::create(fadeInDelay),
                                                         engine::FadeIn::create(fadeInDuration), nullptr));
        }
    }
    return true;
}

// Looks through the children of every cell. Spacers have none and drop out by themselves; if two
// cards shared a key, the first in the strip would be returned.
UIMapSelectionItem* UIMapSelection::getCard(const std::string& key) const {
    if (listView == nullptr) return nullptr;
    for (engine::ui::Widget* cell : listView->getItems()) {
        for (engine::Node* child : cell->getChildren()) {
            auto* item = dynamic_cast<UIMapSelectionItem*>(child);
            if (item != nullptr && item->getKey() == key) return item;
        }
    }
    return nullptr;
}

// Called once before the cards and once after them. The focus lookup in init counts on the first
// spacer taking index 0.
void UIMapSelection::addSpacer() {
    engine::ui::Layout* spacer = engine::ui::Layout::create();
    if (spacer == nullptr || listView == nullptr) return;
    spacer->setAnchorPoint(Vec2(0.5f, 0.5f));
    spacer->setContentSize(engine::Size(kSpacerWidth, 0));
    spacer->setCascadeOpacityEnabled(true);
    listView->pushBackCustomItem(spacer);
}

void UIMapSelection::buildContent() {
    pendingUnlockItem = nullptr;
    const float wide = GVUtils::getWideScreenScale();
    backButton = map_menu::createBackButton(this, 0);
    if (backButton != nullptr) {
        backButton->addTouchEventListener([this](engine::Ref*, TouchType type) { onBackTouch(int(type)); });
        addChild(backButton);
    }

    addSpacer();
    const std::string pending = GameWorlds::getInstance()->getNewWorld();
    const engine::ValueVector worlds = GameWorlds::getInstance()->getWorldsConfig();
    for (size_t i = 0; i < worlds.size(); ++i) {
        // A bad record costs only its own card; the loop goes on with the next world.
        if (worlds[i].getType() != engine::Value::Type::MAP) {
            engine::log("UIMapSelection: world record %zu is not a map; left out", i);
            continue;
        }
        const engine::ValueMap& record = worlds[i].asValueMap();
        if (engine::valueAt(record, "not_show").asBool()) continue;
        UIMapSelectionItem* card = UIMapSelectionItem::create(this, record);
        // The cell is made only when the card exists, so the one null check below covers both.
        engine::ui::Layout* cell = card != nullptr ? engine::ui::Layout::create() : nullptr;
        if (cell == nullptr) {
            engine::log("UIMapSelection: no card for world \"%s\"; left out",
                        engine::valueAt(record, "key").asString().c_str());
            continue;
        }
        cell->setAnchorPoint(Vec2(0.5f, 0.5f));
        // The waiting card keeps its cell and size, so the strip can scroll to it while it is
        // unseen. Cascading is off, so image and header need their own zero opacity;
        // onParchmentBurnt undoes each of these settings.
        if (!pending.empty() && card->getKey() == pending) {
            pendingUnlockItem = card;
            pendingUnlockLayout = cell;
            card->setCascadeOpacityEnabled(false);
            card->setOpacity(0);
            if (card->getImage() != nullptr) card->getImage()->setOpacity(0);
            if (card->getHeader() != nullptr) card->getHeader()->setOpacity(0);
            if (card->getInfoContainer() != nullptr) card->getInfoContainer()->setVisible(false);
        }
        card->setScale(1.0f / wide);
        cell->setContentSize(card->getContentSize());
        cell->addChild(card);
        cell->setCascadeOpacityEnabled(true);
        listView->pushBackCustomItem(cell);
        if (i == 0 && backButton != nullptr) card->setNeighbour(0, backButton);
        // Bars every card, not just the waiting one, so that only the copy answers a tap. Nothing
        // turns them back on, as the ceremony ends by loading the map again.
        if (!pending.empty()) card->setCanTouch(false);
    }
    addSpacer();
}

void UIMapSelection::onBackTouch(int type) {
    map_menu::buttonTouchFeedback(backButton, type, 1.0f);
    // Every touch event gives feedback on the button, but only a release on it closes the menu.
    if (TouchType(type) == TouchType::ENDED) hide();
}

void UIMapSelection::hide() {
    if (hiding) return;
    // Never cleared again: a closed selector is not reopened, a new one is created.
    hiding = true;
    map_menu::beginClosing(this, backButton);
    if (cover != nullptr) fadeOutCover(cover);
    if (listView != nullptr) fadeOutDownward(listView);
    map_menu::removeAfterClosing(this, [this] { map_menu::dispatchMenuClosed(this); });
}

void UIMapSelection::animateMenuEnter() {
    if (listView == nullptr || pendingUnlockItem == nullptr) return;
    listView->stopAllActions();
    // Kept so that the closing MoveTo lands exactly here, whatever the offset below.
    const Vec2 start = listView->getPosition();
    listView->setPosition(start + Vec2(0, -kCopyRise));
    listView->setOpacity(0);

    MapLayerUI* hud = map_menu::runningHud();
    UIMapSelectionItem* copy = pendingUnlockItem->createUnlockCopy();
    if (copy != nullptr && hud != nullptr) {
        copy->setCascadeOpacityEnabled(true);
        copy->setOpacity(0);
        hud->addChild(copy, kUnlockCopyZ);
        if (unlockCopy_ != nullptr) unlockCopy_->release();
        unlockCopy_ = copy;
        // The scroll and place steps run later, so the pointer needs a reference of its own beside
        // the HUD's. An earlier copy is released first to keep the count even.
        unlockCopy_->retain();
    } else {
        engine::log("UIMapSelection: no floating card for the new world");
        copy = nullptr;
    }

    auto scroll = engine::CallFunc::create([this] {
        const float kept = listView->getScrollDuration();
        // The glide takes exactly as long as the pause that follows it, so the strip is at rest
        // when the card's position is read.
        listView->setScrollDuration(fadeInDelay);
        listView->scrollToItem(listView->getIndex(pendingUnlockLayout), Vec2(0.55f, 0), Vec2(0.5f, 0));
        listView->setScrollDuration(kept);
    });
    auto place = engine::CallFunc::create([this, hud] {
        if (unlockCopy_ == nullptr || hud == nullptr || pendingUnlockItem->getParent() == nullptr) return;
        // Strip and HUD have different coordinates, so the position goes through world space. The
        // strip still sits low here; both then rise over the same time, and the copy travels along
        // with its card.
        const Vec2 world = pendingUnlockItem->getParent()->convertToWorldSpace(pendingUnlockItem->getPosition());
        unlockCopy_->setPosition(hud->convertToNodeSpace(world));
        unlockCopy_->runAction(engine::Spawn::create(engine::FadeIn::create(fadeInDuration),
                                                     engine::MoveBy::create(fadeInDuration, Vec2(0, kCopyRise)),
                                                     nullptr));
    });
    // The glide starts after 0.1 s and the rise after a further fadeInDelay. With a delay of 0.3
    // the copy and the strip would begin to appear together at 0.4 s.
    listView->runAction(engine::Sequence::create(
        engine::DelayTime::create(kScrollWait), scroll, engine::DelayTime::create(fadeInDelay), place,
        engine::Spawn::create(engine::FadeIn::create(fadeInDuration), engine::MoveTo::create(fadeInDuration, start),
                              nullptr),
        nullptr));
}
