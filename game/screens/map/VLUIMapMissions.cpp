/*
 * Builds the missions menu in one pass from init, then fills and closes it over time. init fixes
 * the menu's scale, builds the back button and the list, lays the cover and gradients around them,
 * starts the entrance animations and hands over the focus. The list's mission records wait in
 * pendingMissions_, which continueLoadingMissions drains from the front, first inside init and
 * then by rescheduling itself until none remain. hide plays the exit animations and leaves the
 * removal to the closing helper.
 */
#include "game/screens/map/VLUIMapMissions.h"

#include <climits>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/base/Director.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Log.h"
#include "engine/base/ValueLookup.h"
#include "engine/text/Label.h"
#include "engine/ui/Layout.h"
#include "game/meta/GameChallenges.h"
#include "game/meta/GameWorlds.h"
#include "game/screens/MapMenuHelpers.h"
#include "game/screens/QMCoverLayer.h"
#include "game/screens/map/VLUIMapMissionsItem.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVFadeActions.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/VLListViewOneTouch.h"
#include "game/uikit/focus/GVFocusController.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using TouchType = engine::ui::Widget::TouchEventType;

namespace {

constexpr int kTopZ = INT_MAX;
const engine::Size kTopSpacer(100, 70);
const engine::Size kHeaderSpacer(100, 80);
const engine::Size kLastSpacer(100, 100);
// The list's entries before the first row of missions: two spacers around
// the header's holder.
constexpr int kFirstRowEntry = 3;

// Callers use the result without a null check; a picture of zero width is what the width tests in
// init guard against.
engine::Sprite* frameOrEmpty(const std::string& frame) { return map_menu::spriteOrEmpty(frame, "VLUIMapMissions"); }

// Ties a world's name to its header picture and to the text key of its title, so that both come
// from the same row.
struct HeaderRecord {
    const char* world;
    const char* frame;
    const char* title;
};
constexpr HeaderRecord kHeaders[] = {
    {"wasteland", "asst_missions_header_wasteland.png", "UI_INFO_WASTELAND"},
    {"swamp", "asst_missions_header_swamp.png", "UI_INFO_SWAMP"},
    {"overgrown", "asst_missions_header_overgrown.png", "UI_INFO_OVERGROWN"},
    {"order", "asst_missions_header_mountain.png", "UI_INFO_ORDER"},
};
// Kept out of kHeaders because it is the fallback and not a match: headerOf returns it once the
// loop has found nothing.
constexpr HeaderRecord kUnderground{"", "asst_missions_header_underground.png", "UI_INFO_UNDERGROUND"};

// Returns a reference into the constant tables, so the result stays valid after the call. For
// example, "order" gives the mountain picture with the title key UI_INFO_ORDER.
const HeaderRecord& headerOf(const std::string& world) {
    for (const HeaderRecord& record : kHeaders) {
        if (world == record.world) return record;
    }
    return kUnderground;
}

// An entry for the list. Opacity has to cascade at each level, or the list's fade in and fade out
// would not reach the cards and the header inside.
engine::ui::Layout* plainLayout(float x) {
    engine::ui::Layout* layout = engine::ui::Layout::create();
    layout->setPosition(Vec2(x, 0));
    layout->setCascadeOpacityEnabled(true);
    return layout;
}

}  // namespace

// With a cap of 9, "Cap %d, 100%% of %d" becomes "Cap 9, 100% of %d". Scanning by hand means that
// a faulty text cannot make a printf-style call read arguments that were not passed.
std::string VLUIMapMissions::formatLevelCap(const std::string& format, int cap) {
    // The format comes from the texts: only its first "%d" takes the cap
    // and "%%" is a percent sign; any other directive stays as written.
    std::string text;
    bool filled = false;
    for (size_t i = 0; i < format.size(); ++i) {
        // The length test keeps format[i + 1] in range; a lone "%" at the very end is copied like
        // any other character.
        if (format[i] == '%' && i + 1 < format.size()) {
            if (format[i + 1] == '%') {
                text += '%';
                // Steps over the second "%", so that it cannot start a directive: "%%d" gives the
                // plain text "%d" and does not use up the cap.
                ++i;
                continue;
            }
            if (format[i + 1] == 'd' && !filled) {
                text += std::to_string(cap);
                filled = true;
                ++i;
                continue;
            }
        }
        text += format[i];
    }
    return text;
}

std::string VLUIMapMissions::getHeaderFrame(const std::string& world) { return headerOf(world).frame; }

std::string VLUIMapMissions::getHeaderTitleKey(const std::string& world) { return headerOf(world).title; }

VLUIMapMissions* VLUIMapMissions::create(int missionId) {
    return engine::initAndAutorelease(new VLUIMapMissions(),
                                      [missionId](VLUIMapMissions* menu) { return menu->init(missionId); });
}

VLUIMapMissions::~VLUIMapMissions() { shines_.clear(); }

// The order matters: the scale must be set before the back button and the list are built, since
// both divide by it, and focusMissionId_ before the list, since the first batch already compares
// ids with it.
bool VLUIMapMissions::init(int missionId) {
    if (!GVUIMapMenu::init()) return false;
    setCascadeOpacityEnabled(true);
    const float scale = GVUtils::getWideScreenScale() * GVUtils::getViewportScale();
    const float ws = GVUtils::getWideScreenScale();
    setScale(scale);
    focusMissionId_ = missionId;
    createBackButton();
    createMissionList();

    const engine::Size window = engine::Director::getInstance()->getWinSize();
    cover_ = QMCoverLayer::create(this);
    if (cover_ != nullptr) {
        cover_->setPosition(getContentSize().width / 2 - getPositionX(), getContentSize().height / 2 - getPositionY());
        cover_->setAnchorPoint(Vec2::ZERO);
        cover_->setScale(1.0f / ws);
        addChild(cover_, -1);
    }
    gradientTop_ = frameOrEmpty("deck_border_gradient_top.png");
    gradientTop_->setAnchorPoint(Vec2(0.5f, 1));
    // Skips an empty picture, which would divide by zero. Otherwise the strip is stretched to the
    // window's width in the menu's scaled units: a window of 1000, a scale of 2 and a picture 100
    // wide give 1000 / 2 / 100 = 5.
    if (gradientTop_->getContentSize().width > 0) {
        gradientTop_->setScaleX(window.width / scale / gradientTop_->getContentSize().width);
    }
    gradientTop_->setPosition(window.width / scale / 2 + 1, window.height / scale + 1);
    addChild(gradientTop_, 0);
    gradientBottom_ = frameOrEmpty("deck_border_gradients.png");
    gradientBottom_->setAnchorPoint(Vec2::ZERO);
    gradientBottom_->setFlippedY(true);
    if (gradientBottom_->getContentSize().width > 0) {
        gradientBottom_->setScaleX(window.width / ws / gradientBottom_->getContentSize().width);
    }
    addChild(gradientBottom_, kTopZ);

    // The first batch of cards is in the list by now and fades in with it; rows added later take
    // on the list's opacity through the cascade.
    listView_->setOpacity(0);
    listView_->runAction(engine::Sequence::create(engine::DelayTime::create(fadeInDelay),
                                                  engine::FadeIn::create(fadeInDuration), nullptr));
    if (backButton_ != nullptr) slideInFromTop(backButton_);
    slideInFromTop(gradientTop_);
    slideInFromBottom(gradientBottom_);
    if (cover_ != nullptr) fadeInCover(cover_, kDefaultCoverOpacity);

    GVFocus* first = nullptr;
    // Looks for the first card in the first mission row that has a mode button. In a world without
    // missions that row has no cards, and the focus view is pushed with a null first target.
    if (listView_->getItems().size() > kFirstRowEntry) {
        for (engine::Node* child : listView_->getItems()[kFirstRowEntry]->getChildren()) {
            auto* item = dynamic_cast<VLUIMapMissionsItem*>(child);
            if (item != nullptr && item->getModeButton() != nullptr) {
                first = item->getModeButton();
                break;
            }
        }
    }
    GVFocusController::getInstance()->pushView(this, first, true);
    // Comes after pushView, so a focus change during that call still finds the menu not ready.
    ready_ = true;
    return true;
}

void VLUIMapMissions::createBackButton() {
    backButton_ = map_menu::createBackButton(this, engine::Director::getInstance()->getWinSize().height - 28);
    if (backButton_ == nullptr) return;
    // Cancels the menu's own scaling: an x of 60 under a scale of 2 is stored as 30 and shows at
    // 60 again.
    backButton_->setPositionX(backButton_->getPositionX() / getScaleX());
    backButton_->addTouchEventListener([this](engine::Ref* sender, TouchType type) { onBackButtonTouch(sender, type); });
    addChild(backButton_, kTopZ);
}

// A cancelled touch is ignored altogether; the other kinds give the button's feedback, and only
// the end of a touch closes the menu.
void VLUIMapMissions::onBackButtonTouch(engine::Ref*, TouchType type) {
    if (type == TouchType::CANCELED) return;
    map_menu::buttonTouchFeedback(backButton_, static_cast<int>(type), 1.0f);
    if (type == TouchType::ENDED) hide();
}

// The row gets its size in continueLoadingMissions, when a card is put into it.
engine::ui::Layout* VLUIMapMissions::pushRow() {
    engine::ui::Layout* row = plainLayout(listView_->getContentSize().width / 2);
    listView_->pushBackCustomItem(row);
    return row;
}

void VLUIMapMissions::createMissionList() {
    items_.clear();
    const std::string world = GameWorlds::getInstance()->getSelectedWorld();
    // Must be filled before the header texts, which read the level cap from the first record, and
    // before the batches, which remove the records.
    pendingMissions_ = GameChallenges::getInstance()->getWorldMissions(world);
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    const float scale = getScaleX();
    listView_ = GVUtils::createOneTouchListView(engine::Size(window.width / scale, window.height / scale), "", 1,
                                                window.width / 2 / scale, window.height / scale, 0.5f, 1, 0);
    listView_->setInnerContainerSize(listView_->getContentSize());
    listView_->setGravity(engine::ui::ListView::Gravity(5));
    listView_->setBounceEnabled(true);
    listView_->setTouchEnabled(true);
    listView_->setScrollBarEnabled(false);
    listView_->setClippingEnabled(false);
    listView_->setSwallowTouches(false);
    listView_->setCascadeOpacityEnabled(true);
    addChild(listView_, 0);

    const float middle = listView_->getContentSize().width / 2;
    engine::ui::Layout* top = plainLayout(middle);
    top->setContentSize(kTopSpacer);
    listView_->pushBackCustomItem(top);
    // The holder is given no size, and the header's top edge sits at its origin, so the picture
    // hangs down from it; the spacer pushed next makes room in the list.
    engine::ui::Layout* holder = plainLayout(middle);
    listView_->pushBackCustomItem(holder);
    engine::ui::Layout* below = plainLayout(middle);
    below->setContentSize(kHeaderSpacer);
    listView_->pushBackCustomItem(below);

    header_ = frameOrEmpty(getHeaderFrame(world));
    header_->setAnchorPoint(Vec2(0.5f, 1));
    header_->setPosition(middle, 0);
    header_->setCascadeOpacityEnabled(true);
    holder->addChild(header_, kTopZ);
    createHeaderTexts(world);
    // Stays ahead of the first batch: in a world of ten missions or fewer that batch is also the
    // last, and it reads rewardGranted_ to decide whether to scroll.
    createTrophyRoad();
    continueLoadingMissions(kFirstBatch);
}

// Needs header_ to exist, as both labels become its children.
void VLUIMapMissions::createHeaderTexts(const std::string& world) {
    const std::string font = GVUtils::getFontPath("Summer Blaster Italic.otf");
    titleLabel_ = GVUtils::createLabel(GVUtils::localize(getHeaderTitleKey(world)), font, 21,
                                       engine::Color3B(254, 216, 37), engine::Size::ZERO, 0, 0, 0, 0);
    if (titleLabel_ != nullptr) {
        titleLabel_->enableOutline(engine::Color4B(0, 0, 0, 255), 3);
        if (engine::Label* shadow = GVUtils::addLabelShadow(titleLabel_, engine::Color3B(255, 228, 102), 3, 0.5f)) {
            shadow->setAlignment(shadow->getHorizontalAlignment(), engine::TextVAlignment::TOP);
            titleLabel_->addChild(shadow);
        }
        titleLabel_->setAlignment(titleLabel_->getHorizontalAlignment(), engine::TextVAlignment::BOTTOM);
        titleLabel_->setPosition(10, 0);
        header_->addChild(titleLabel_);
    }
    // A world without missions has no level cap to tell.
    if (pendingMissions_.empty()) return;
    // The cap shown is that of the first mission alone; the other records are not compared with
    // it.
    const ValueMap data = engine::mapOf(engine::valueAt(engine::mapOf(pendingMissions_.front()), "data"));
    const std::string text =
        formatLevelCap(GVUtils::localize("UI_INFO_MISSION_LEVEL_CAP"), engine::valueAt(data, "cap_level").asInt());
    levelCapLabel_ = GVUtils::createLabel(GVUtils::localize(text), font, 16, engine::Color3B(200, 200, 200),
                                          engine::Size::ZERO, 12, -35, 0, 0);
    if (levelCapLabel_ != nullptr) {
        levelCapLabel_->setCascadeOpacityEnabled(true);
        levelCapLabel_->setAlignment(levelCapLabel_->getHorizontalAlignment(), engine::TextVAlignment::BOTTOM);
        header_->addChild(levelCapLabel_);
    }
}

// Each call opens a row of its own, so counts should be even to avoid a half-filled row in the
// middle. With 13 missions the calls build 10, 2 and 1 cards, in rows numbering 5, 1 and 1, and
// the last call adds the closing spacer.
void VLUIMapMissions::continueLoadingMissions(int count) {
    const float width = listView_->getContentSize().width;
    engine::ui::Layout* row = pushRow();
    int loaded = 0;
    int inRow = 0;
    while (count > 0 && !pendingMissions_.empty()) {
        // A new row is opened only when another card is due, so a full batch leaves no empty row
        // behind.
        if (inRow == 2) {
            row = pushRow();
            inRow = 0;
        }
        // Copied, because the next line erases the element it comes from.
        const ValueMap record = engine::mapOf(pendingMissions_.front());
        pendingMissions_.erase(pendingMissions_.begin());
        // Counts records and not cards: one whose card fails still uses up its share of the batch
        // and its place in the row, which stays empty.
        ++loaded;
        VLUIMapMissionsItem* item = VLUIMapMissionsItem::create(this);
        if (item != nullptr) {
            item->loadMission(record);
            row->addChild(item);
            const float itemWidth = item->getContentSize().width + kRowGap;
            // Places the pair evenly about the list's middle. With a list 600 wide and a card of
            // 287, itemWidth is 300 and the cards stand at 150 and 450, which leaves the gap of 13
            // between them.
            item->setPosition((inRow == 0 ? width - itemWidth : width + itemWidth) / 2, 0);
            if (focusMissionId_ != 0 && engine::valueAt(record, "id").asInt() == focusMissionId_) focusRow_ = row;
            row->setContentSize(engine::Size(100, item->getContentSize().height + 17));
            item->setOnTap([this] { closeAllTooltips(); });
            items_.push_back(item);
        } else {
            engine::log("VLUIMapMissions: the card of mission %d cannot be built",
                        engine::valueAt(record, "id").asInt());
        }
        if (pendingMissions_.empty() || loaded == count) break;
        ++inRow;
    }
    // Scrolling waits for this point because the target's place in the list is final only once the
    // rows and the closing spacer are in.
    if (pendingMissions_.empty()) {
        engine::ui::Layout* last = plainLayout(width / 2);
        last->setContentSize(kLastSpacer);
        listView_->pushBackCustomItem(last);
        if (focusRow_ != nullptr && !rewardGranted_) {
            listView_->scrollToItem(listView_->getIndex(focusRow_), Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f));
        }
        return;
    }
    // Runs as an action of the menu itself, so it ends with the menu and the captured pointer does
    // not outlive it. Two cards make exactly one row per step, which spreads the cost of building
    // them over time.
    runAction(engine::Sequence::create(engine::DelayTime::create(kLoadStep),
                                       engine::CallFunc::create([this] { continueLoadingMissions(2); }), nullptr));
}

// Includes the tapped card's own tooltip, as no card is left out.
void VLUIMapMissions::closeAllTooltips() {
    for (VLUIMapMissionsItem* item : items_) item->hideTooltip();
}

void VLUIMapMissions::hide() {
    if (hiding_) return;
    map_menu::beginClosing(this, backButton_);
    listView_->runAction(engine::FadeOut::create(0.2f));
    slideOutToTop(gradientTop_);
    slideOutToBottom(gradientBottom_);
    if (cover_ != nullptr) fadeOutCover(cover_);
    // Done after 0.15 + 0.1 = 0.25 s, before the menu is removed.
    if (progressMaxEffect_ != nullptr) {
        progressMaxEffect_->runAction(
            engine::Sequence::create(engine::DelayTime::create(0.15f), GVFadeOut::create(0.1f), nullptr));
    }
    // The shines disappear at once instead of fading; their running actions are stopped first.
    for (engine::Node* shine : shines_) {
        shine->stopAllActions();
        shine->setVisible(false);
    }
    map_menu::removeAfterClosing(this, [this] { map_menu::dispatchMenuClosed(this); });
    hiding_ = true;
}
