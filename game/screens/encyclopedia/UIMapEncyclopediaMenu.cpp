/*
 * Builds a scrolling list of enemy cards, one section per unlocked world, beside a left panel with
 * a tab per configured world that has enemies. Building the list records in sectionStarts_ where
 * each section begins; building the tabs then fills tabOfWorld_, and the opening jump reads both,
 * so init keeps that order. Afterwards control runs both ways: a tapped tab scrolls the list to
 * its section, and a repeating check finds the item at the middle of the list and highlights the
 * matching tab. Closing plays the exit animations first and gives the focus back at the end.
 */
#include "game/screens/encyclopedia/UIMapEncyclopediaMenu.h"

#include <algorithm>
#include <cmath>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Director.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Log.h"
#include "engine/base/ValueLookup.h"
#include "engine/text/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "game/meta/GameWorlds.h"
#include "game/meta/NotificationRecord.h"
#include "game/screens/MapMenuHelpers.h"
#include "game/screens/QMCoverLayer.h"
#include "game/screens/encyclopedia/UIMapEncyclopediaMenuItem.h"
#include "game/settings/GameSettings.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/focus/GVFocusController.h"

using engine::Vec2;
using TouchType = engine::ui::Widget::TouchEventType;

namespace {

constexpr float kRefreshInterval = 0.1f;
// How far to the left of the current tab the other tabs rest. The same distance widens the hit
// area of a tab that has moved out.
constexpr float kTabShift = 15.0f;
constexpr int kCoverOpacity = 204;
// The list already opens on its first page, so no jump is made when this world is the selected
// one.
constexpr const char* kFirstWorld = "wasteland";

// A met enemy is shown in full only when its unit has a polaroid picture.
bool hasPolaroid(const std::string& enemy) {
    const engine::ValueMap& record =
        engine::mapOf(engine::valueAt(GameSettings::getInstance()->unitsSettings, enemy));
    return engine::isPresent(engine::mapOf(engine::valueAt(record, "notification")), "polaroid_frame");
}

engine::Sprite* frameOrEmpty(const std::string& frame) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    if (sprite == nullptr) {
        engine::log("Encyclopedia: no image \"%s\"; left empty", frame.c_str());
        sprite = engine::Sprite::create();
    }
    return sprite;
}

// The normal, pressed and disabled states share one image. A tab shows whether it is current by
// which image is loaded and where it sits, not by its button state.
void loadImages(GVButton* button, const std::string& image) {
    button->loadTextures(image, image, image, engine::ui::Button::TextureSource::SPRITE_FRAME);
}

// The localized title in the encyclopedia's italic letters: gold with a
// light upper half when bright, grey when dim.
engine::Label* createTitleLabel(const std::string& textKey, int size, bool bright, float x, float y) {
    // Each colour here has a bright and a dim variant: `bright` picks the letters, the outline and
    // the upper half together. Section headers pass true, and tabs pass whether their world is
    // unlocked.
    const engine::Color3B colour = bright ? engine::Color3B(254, 216, 37) : engine::Color3B(54, 54, 54);
    engine::Label* label =
        GVUtils::createLabel(GVUtils::getLocalizedString(textKey), GVUtils::getFontPath("Summer Blaster Italic.otf"),
                             size, colour, engine::Size(0, 0), x, y, 0.0f, 1.0f);
    // Callers test for null and simply leave the title out.
    if (label == nullptr) return nullptr;
    label->enableOutline(bright ? engine::Color4B(0, 0, 0, 255) : engine::Color4B(9, 9, 9, 255), 3);
    if (engine::Label* half = GVUtils::addLabelShadow(
            label, bright ? engine::Color3B(255, 228, 102) : engine::Color3B(56, 56, 56), 3, 0.5f)) {
        label->addChild(half, 1);
    }
    // The upper half is a child label, so it follows a fade of the title only with cascading
    // opacity on.
    label->setCascadeOpacityEnabled(true);
    return label;
}

}  // namespace

UIMapEncyclopediaMenu* UIMapEncyclopediaMenu::create() {
    return engine::initAndAutorelease(new UIMapEncyclopediaMenu(), [](UIMapEncyclopediaMenu* menu) {
        // Timings go in before init() because init() itself starts the entry animations; values
        // set after it would come too late for them.
        menu->inDelay = 0.2f;
        menu->inDuration = 0.2f;
        menu->coverInOffset = -0.1f;
        menu->fadeInDuration = 0.133f;
        menu->fadeInDelay = 0.3f;
        menu->outDelay = 0.1f;
        menu->outDuration = 0.1f;
        menu->fadeOutDelay = 0.15f;
        menu->fadeOutDuration = 0.133f;
        menu->coverOutOffset = 0.05f;
        menu->registersAsCurrentMenu = false;
        return menu->init();
    });
}

UIMapEncyclopediaMenu::~UIMapEncyclopediaMenu() = default;

// Children are laid out in units divided by the wide-screen scale, since the whole menu is scaled
// by it near the end. A length meant to stay at its plain size is therefore written as length /
// scale.
bool UIMapEncyclopediaMenu::init() {
    if (!GVUIMapMenu::init()) return false;
    const float scale = GVUtils::getWideScreenScale();
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    unlockedWorlds_ = GameWorlds::getInstance()->getUnlockedWorlds();

    leftPanel_ = frameOrEmpty("left_frame.png");
    leftPanel_->setAnchorPoint(Vec2(0.0f, 0.5f));
    leftPanel_->setPosition(GVUtils::getAnchoredPosition(GVUtils::kAnchorLeft, 0.0f, window.height * 0.5f / scale));
    leftPanel_->setScale(scale);
    leftPanel_->setCascadeColorEnabled(true);
    addChild(leftPanel_, 10);

    // The order matters: the list fills unlockedWorlds_' section starts, the tabs give each world
    // its number, and the jump needs both.
    createEntryList();
    createBulletButtons();
    jumpToCurrentWorld();

    topGradient_ = frameOrEmpty("deck_border_gradient_top.png");
    topGradient_->setAnchorPoint(Vec2(0.5f, 1.0f));
    const float gradientWidth = topGradient_->getContentSize().width;
    // An image that could not be loaded has width 0 and must not be divided by. Otherwise the
    // strip is stretched across the window: window 1920, scale 1.2 and an image 16 wide give 1920
    // / 1.2 / 16 = 100, and the menu's own scale brings the 1600 units back to 1920.
    if (gradientWidth > 0) topGradient_->setScaleX(window.width / scale / gradientWidth);
    topGradient_->setPosition(window.width * 0.5f / scale + 1.0f, window.height / scale + 1.0f);
    addChild(topGradient_);

    createBackButton();
    setScale(scale);

    if (backButton_ != nullptr) slideInFromTop(backButton_);
    slideInFromLeft(leftPanel_, false);
    if (cover_ != nullptr) fadeInCover(cover_, kCoverOpacity);
    // Needs the headers, tabs and cards to exist already, as it takes them from the lists filled
    // above.
    playCardScrollAnim();
    fadeInCoverDefault(topGradient_);

    // The list is polled ten times a second instead of reporting its scrolling, so a tab highlight
    // can trail the list by up to a tenth of a second.
    schedule([this](float) { updateCurrentSection(); }, kRefreshInterval, kRefreshKey);
    // The first tab takes the focus, or nothing does when no tab was made. hide() pops this view
    // again once the menu has closed.
    GVFocusController::getInstance()->pushView(this, tabButtons_.empty() ? nullptr : tabButtons_.front(), true);
    return true;
}

// Without a list this returns before the cover is made, which is why later code checks both list_
// and cover_ before using them.
void UIMapEncyclopediaMenu::createEntryList() {
    setCascadeOpacityEnabled(true);
    const float scale = GVUtils::getWideScreenScale();
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    const Vec2 top = GVUtils::getAnchoredPosition(GVUtils::kAnchorTop, window.width * 0.5f + 100.0f, 60.0f);
    list_ = GVUtils::createListView(engine::Size((kBaseWidth + 40) / scale, top.y / scale), "", 1, top.x / scale,
                                    top.y / scale, 0.5f, 1.0f, 0.0f);
    if (list_ == nullptr) {
        engine::log("Encyclopedia: the list cannot be made");
        return;
    }
    list_->setClippingEnabled(true);
    list_->setSwallowTouches(true);
    list_->setCascadeOpacityEnabled(true);
    addChild(list_);

    for (size_t i = 0; i < unlockedWorlds_.size(); ++i) {
        // The flag marks the final page, which gets a taller spacer (80 instead of 40) so that its
        // last cards can be scrolled further up.
        createWorldPage(unlockedWorlds_[i], i + 1 == unlockedWorlds_.size());
    }

    cover_ = QMCoverLayer::create(this);
    if (cover_ != nullptr) {
        cover_->setAnchorPoint(Vec2::ZERO);
        cover_->setPosition(getContentSize().width * 0.5f - getPositionX(),
                            getContentSize().height * 0.5f - getPositionY());
        cover_->setOpacity(200);
        // Cancels the scale of the menu, leaving the cover at its own size.
        cover_->setScale(1.0f / scale);
        addChild(cover_, -1);
    }
}

// Appends one section to the list: a header, one row per enemy slot, then a spacer. list_ must
// exist, and pages must be added in the order of unlockedWorlds_, because sectionStarts_ is
// indexed by that order.
void UIMapEncyclopediaMenu::createWorldPage(const std::string& world, bool last) {
    const float scale = GVUtils::getWideScreenScale();
    const NotificationRecord* record = NotificationRecord::getInstance();
    const std::vector<std::string> met = record->getSeenEnemies(world);
    std::vector<std::string> kept;
    // Walking the world's own enemy list, not the met one, keeps the cards in the world's order
    // however the enemies were encountered. One that was met but has no polaroid is left out here
    // and ends up among the unknown slots.
    for (const std::string& enemy : record->getWorldEnemies(world)) {
        if (std::find(met.begin(), met.end(), enemy) != met.end() && hasPolaroid(enemy)) kept.push_back(enemy);
    }
    // Known enemies fill the first slots and unknown cards the rest. With a count of 8 and 3 kept,
    // cards 0 to 2 are named and 3 to 7 are unknown. Taking the larger number means no kept enemy
    // is dropped if the count is lower.
    const int slots = std::max(record->getWorldEnemyCount(world), static_cast<int>(kept.size()));

    engine::Sprite* title = frameOrEmpty("terrain_title_header_container_" + world + ".png");
    auto* header = engine::ui::Layout::create();
    header->setAnchorPoint(Vec2(0.5f, 1.0f));
    header->setCascadeOpacityEnabled(true);
    header->setContentSize(engine::Size(kBaseWidth, (title->getContentSize().height + 15.0f) / scale));
    title->setScale(1.0f / scale);
    title->setCascadeOpacityEnabled(true);
    title->setAnchorPoint(Vec2(0.5f, 1.0f));
    title->setPosition((header->getContentSize().width * 0.5f + 23.0f) / scale, header->getContentSize().height);
    if (engine::Label* label = createTitleLabel("UI_INFO_" + GVUtils::toUpperCase(world), 21, true, 13, 41)) {
        title->addChild(label);
    }
    header->addChild(title);
    headers_.push_back(title);
    list_->pushBackCustomItem(header);
    // The header has to be in the list before its index can be asked for. One past it is the first
    // card row: with 8 cards the first world has header 0, cards 1 to 8 and spacer 9, so the next
    // header is 10 and the starts are 1 and 11.
    sectionStarts_.push_back(static_cast<int>(list_->getIndex(header)) + 1);

    const float listWidth = (kBaseWidth + 40) / scale;
    for (int j = 0; j < slots; ++j) {
        const bool known = j < static_cast<int>(kept.size());
        UIMapEncyclopediaMenuItem* card =
            UIMapEncyclopediaMenuItem::create(known ? kept[j] : UIMapEncyclopediaMenuItem::kUnknown,
                                              known ? world : UIMapEncyclopediaMenuItem::kUnknown, this);
        // A card that cannot be made leaves no empty row, but it shortens the section, so later
        // starts are read from the list and not computed from enemy counts.
        if (card == nullptr) continue;
        card->setScale(1.0f / scale);
        card->setAnchorPoint(Vec2(0.5f, 0.0f));
        card->setPosition(listWidth * 0.5f, kCardLift);
        entries_.push_back(card);
        auto* row = engine::ui::Layout::create();
        row->setCascadeOpacityEnabled(true);
        // The row holds the lifted card whole, with a small gap above it: a
        // row only as tall as the card would let each card reach into the
        // one above by its lift.
        row->setContentSize(
            engine::Size(listWidth, std::floor((card->getContentSize().height + 5.0f) / scale) + kCardLift));
        row->addChild(card);
        list_->pushBackCustomItem(row);
    }

    auto* spacer = engine::ui::Layout::create();
    spacer->setContentSize(engine::Size(10.0f, last ? 80.0f : 40.0f));
    list_->pushBackCustomItem(spacer);
}

void UIMapEncyclopediaMenu::createBulletButtons() {
    const engine::Size panel = leftPanel_->getContentSize();
    std::vector<int> ys = GVUtils::getCenteredPositions(static_cast<int>(panel.height * 0.5f), kMaxTabs, 60);
    std::reverse(ys.begin(), ys.end());
    const engine::ValueVector worlds = GameWorlds::getInstance()->getWorldsConfig();
    const NotificationRecord* record = NotificationRecord::getInstance();
    int tab = 0;
    // A shorter list of worlds gives fewer tabs; nothing past it is read.
    for (int j = 0; j < kMaxTabs && j < static_cast<int>(worlds.size()); ++j) {
        const std::string world = engine::valueAt(engine::mapOf(worlds[j]), "key").asString();
        // Worlds without enemies get no tab. Heights go by j and numbers by tab, so a skipped
        // world leaves a gap on the panel while numbering stays consecutive: if the second of
        // three is skipped, the third sits at ys[2] with tab number 1.
        if (world.empty() || record->getWorldEnemyCount(world) == 0) continue;
        const bool unlocked = GameWorlds::getInstance()->isWorldUnlocked(world);
        engine::Sprite* bullet = frameOrEmpty(!unlocked ? kBulletLocked : tab == 0 ? kBulletCurrent : kBulletOther);
        bullet->setAnchorPoint(Vec2(0.5f, 0.5f));
        bullet->setPosition(panel.width / 2 + 27.0f, static_cast<float>(ys[j]));
        leftPanel_->addChild(bullet);
        bulletSprites_.push_back(bullet);
        // Locked worlds are numbered too. Using this number as an index into sectionStarts_ relies
        // on the unlocked worlds coming first, in the configured order, each with a tab.
        tabOfWorld_[world] = tab;
        GVButton* button = createBulletButton("UI_INFO_" + GVUtils::toUpperCase(world),
                                              Vec2(panel.width / 2 + 50.0f, static_cast<float>(ys[j])), tab, unlocked);
        if (button != nullptr) {
            leftPanel_->addChild(button);
            tabButtons_.push_back(button);
        }
        ++tab;
    }
}

// Resting x of the current tab, rounded down to a whole unit: a panel 301 wide gives 150.5 + 50 =
// 200.5, so 200. The others sit kTabShift to the left of it.
float UIMapEncyclopediaMenu::tabX() const {
    return std::floor(leftPanel_->getContentSize().width * 0.5f + 50.0f);
}

GVButton* UIMapEncyclopediaMenu::createBulletButton(const std::string& textKey, const Vec2& position, int index,
                                                    bool unlocked) {
    const bool current = index == currentItem_;
    const std::string image = current ? kSelectorCurrent : kSelectorOther;
    GVButton* button = GVUtils::createTextButton(
        image, image, image, "", GVUtils::getFontPath("Summer Blaster.otf"), 18, engine::Color3B(0, 0, 0),
        [this, index](engine::Ref* sender, int type) { onBulletButtonTouch(sender, type, index); },
        position.x - (current ? 0.0f : kTabShift), position.y, kSelectorCurrent, -1, false);
    if (button == nullptr) return nullptr;
    button->setCascadeOpacityEnabled(true);
    button->setAnchorPoint(Vec2(0.0f, 0.5f));
    if (engine::Label* title = createTitleLabel(textKey, 24, unlocked, 20, 40)) button->addChild(title);

    // Shared by focus and hover: gaining either slides the tab out to the current position, and
    // losing it slides the tab back unless it belongs to the section being shown.
    const auto moved = [this, button](GVFocus*, bool gained) {
        const engine::Size size = button->getContentSize();
        if (gained) {
            button->setPositionX(tabX());
            // The tab has just moved right by 15, so the area reaches 15 to the left to keep
            // covering where it was. Otherwise a pointer on the left edge would fall off the tab
            // as it moved, sending it back and forth.
            button->setHitArea(engine::Rect(-kTabShift, 0.0f, size.width + kTabShift, size.height));
        } else if (std::find(tabButtons_.begin(), tabButtons_.end(), button) - tabButtons_.begin() != currentTab_) {
            button->setPositionX(tabX() - kTabShift);
            button->setHitArea(engine::Rect(0.0f, 0.0f, size.width, size.height));
        }
    };
    button->setOnFocusChanged(moved);
    button->setOnHoverChanged(moved);
    // A locked world has no page in the list, so its tab is shown dim and takes no presses.
    if (!unlocked) button->setEnabled(false);
    return button;
}

void UIMapEncyclopediaMenu::createBackButton() {
    backButton_ = map_menu::createBackButton(this, 0.0f);
    if (backButton_ == nullptr) return;
    const float scale = GVUtils::getWideScreenScale();
    // The helper's position is turned into the menu's scaled units; without the division the
    // menu's scale would be applied on top of it.
    backButton_->setPosition(backButton_->getPosition() / scale);
    backButton_->addTouchEventListener([this](engine::Ref*, TouchType type) { onBackButtonTouch(int(type)); });
    addChild(backButton_);
}

// Opens the list at the selected world. Nothing happens for the first world or for one that has no
// tab.
void UIMapEncyclopediaMenu::jumpToCurrentWorld() {
    const std::string world = GameWorlds::getInstance()->getSelectedWorld();
    const auto tab = tabOfWorld_.find(world);
    if (world == kFirstWorld || tab == tabOfWorld_.end()) return;
    const int section = tab->second;
    // The tiny delay moves the jump out of init() to a later update. The layout is then forced
    // first, because jumping to an item depends on the rows having their final positions.
    runAction(engine::Sequence::create(
        engine::DelayTime::create(0.001f), engine::CallFunc::create([this, section] {
            if (list_ == nullptr || section >= static_cast<int>(sectionStarts_.size())) return;
            list_->doLayout();
            list_->jumpToItem(sectionStarts_[section], Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f));
            updateCurrentSection();
        }),
        nullptr));
}

void UIMapEncyclopediaMenu::playCardScrollAnim() {
    std::vector<engine::Node*> faded(headers_.begin(), headers_.end());
    faded.insert(faded.end(), tabButtons_.begin(), tabButtons_.end());
    for (engine::Node* node : faded) node->setOpacity(0);
    // The nodes are captured by value since the local vector is gone by the time the callback
    // runs. Headers and tabs stay invisible for 0.1 seconds and then fade in over 0.2, together
    // with the contents of the cards.
    runAction(engine::Sequence::create(engine::DelayTime::create(0.1f), engine::CallFunc::create([this, faded] {
                                           for (engine::Node* node : faded) {
                                               node->runAction(engine::FadeIn::create(0.2f));
                                           }
                                           for (UIMapEncyclopediaMenuItem* card : entries_) card->fadeInContent();
                                       }),
                                       nullptr));
}

void UIMapEncyclopediaMenu::setVisible(bool visible) {
    GVUIMapMenu::setVisible(visible);
    if (leftPanel_ != nullptr) leftPanel_->setVisible(visible);
}

// Maps an index to a ratio from 0 to 1 along a fifth-power curve that is flat in the middle and
// steep at the ends. With a count of 10, index 5 gives 0.5, index 8 gives (0.6^5 + 1) / 2, about
// 0.54, and index 10 gives 1. Index 1 is treated as 0, and an empty count gives the middle.
float UIMapEncyclopediaMenu::focusScrollRatio(int index, int count) {
    if (count <= 0) return 0.5f;
    const int i = index == 1 ? 0 : index;
    const float r = std::pow(2.0f * static_cast<float>(i) / static_cast<float>(count) - 1.0f, 5.0f);
    return (r + 1.0f) / 2.0f;
}

// Finds the last section that starts at or before the item, relying on ascending starts. With
// starts 1 and 11, item 9 is in tab 0 and item 11 in tab 1; item 0, the first header, falls back
// to tab 0.
int UIMapEncyclopediaMenu::tabOfItem(const std::vector<int>& sectionStarts, int item) {
    int tab = 0;
    for (int t = 0; t < static_cast<int>(sectionStarts.size()); ++t) {
        // The tab in the last possible place takes over two items early, at the spacer before its
        // header: a start of 30 is matched from item 28.
        const int threshold = t == kMaxTabs - 1 ? sectionStarts[t] - 2 : sectionStarts[t];
        if (threshold <= item) tab = t;
    }
    return tab;
}

void UIMapEncyclopediaMenu::updateCurrentSection() {
    if (list_ == nullptr) return;
    // An idle list is skipped unless a refresh was asked for, and that request is used up by the
    // next line.
    if (!list_->isScrolling() && !list_->isAutoScrolling() && !refreshPending_) return;
    refreshPending_ = false;
    engine::ui::Widget* centre = list_->findItemClosestToViewPoint(Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f));
    if (centre == nullptr) return;
    const int item = static_cast<int>(list_->getIndex(centre));
    // Repeated checks on the same centre item end here, and the images are reloaded further down
    // only when the tab itself changes.
    if (item == lastCentreItem_) return;
    const int tab = tabOfItem(sectionStarts_, item);
    currentItem_ = item;
    lastCentreItem_ = item;
    if (tab == currentTab_) return;
    highlightTab(currentTab_, false);
    highlightTab(tab, true);
    currentTab_ = tab;
}

// Bullets and buttons are range-checked separately, because a button that could not be made leaves
// tabButtons_ shorter than bulletSprites_. An out-of-range tab is ignored.
void UIMapEncyclopediaMenu::highlightTab(int tab, bool current) {
    if (tab >= 0 && tab < static_cast<int>(bulletSprites_.size())) {
        bulletSprites_[tab]->setSpriteFrame(current ? kBulletCurrent : kBulletOther);
    }
    if (tab < 0 || tab >= static_cast<int>(tabButtons_.size())) return;
    loadImages(tabButtons_[tab], current ? kSelectorCurrent : kSelectorOther);
    tabButtons_[tab]->setPositionX(current ? tabX() : tabX() - kTabShift);
}

void UIMapEncyclopediaMenu::onBulletButtonTouch(engine::Ref* sender, int type, int index) {
    auto* button = dynamic_cast<GVButton*>(sender);
    if (button == nullptr) return;
    switch (TouchType(type)) {
        case TouchType::BEGAN:
        case TouchType::MOVED:
            map_menu::buttonTouchFeedback(button, type, 1.0f);
            break;
        case TouchType::ENDED:
            map_menu::playSound("vl_sfx_togglebutton");
            // A section is scrolled to only if the tab has one and it is not already the current
            // item.
            if (list_ != nullptr && index < static_cast<int>(unlockedWorlds_.size()) &&
                index < static_cast<int>(sectionStarts_.size()) && sectionStarts_[index] != currentItem_) {
                list_->scrollToItem(sectionStarts_[index], Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f));
                // Recorded at once, so a second tap before the next refresh does not restart the
                // scroll. While the list moves, updateCurrentSection() replaces it with the item
                // actually at the centre.
                currentItem_ = sectionStarts_[index];
            }
            // Whatever is still running on the button is stopped so that it cannot work against
            // the return to full scale.
            button->stopAllActions();
            button->runAction(engine::ScaleTo::create(0.05f, 1.0f));
            break;
        default:
            break;
    }
}

void UIMapEncyclopediaMenu::onBackButtonTouch(int type) {
    map_menu::buttonTouchFeedback(backButton_, type, 1.0f);
    if (TouchType(type) == TouchType::ENDED) hide();
}

// Runs once per menu: hiding_ turns away repeated calls, which would otherwise start the exit
// animations and the removal again. The back button is disabled for the same time.
void UIMapEncyclopediaMenu::hide() {
    if (hiding_) return;
    hiding_ = true;
    map_menu::playSound("vl_sfx_back-closebutton");
    if (backButton_ != nullptr) backButton_->setEnabled(false);
    if (topGradient_ != nullptr) fadeOutCover(topGradient_);
    if (backButton_ != nullptr) slideOutToTop(backButton_);
    slideOutToLeft(leftPanel_);
    if (cover_ != nullptr) fadeOutCover(cover_);
    for (engine::Sprite* header : headers_) header->runAction(engine::FadeOut::create(0.2f));
    for (GVButton* button : tabButtons_) button->runAction(engine::FadeOut::create(0.2f));
    for (UIMapEncyclopediaMenuItem* card : entries_) card->fadeOutContent();
    // The closing notice and the return of the focus wait until the exit has played, with
    // listeners told before the view pushed in init() is popped.
    map_menu::removeAfterClosing(this, [this] {
        map_menu::dispatchMenuClosed(this);
        GVFocusController::getInstance()->popView(true);
    });
}
