/*
 * Builds the credits screen and keeps it rolling. init fixes the page length from the saved
 * language, makes a list whose single item is one tall page, fills that page from a settings file
 * and puts the close button on top. From then on a scheduled update watches the list's position
 * and starts a scroll to the end once the list has rested long enough. Closing clears the owner's
 * pointer to the screen, gives up the focus view pushed in init and removes the node.
 */
#include "game/screens/options/UIMapOptionsCredits.h"

#include <string>

#include "engine/base/Director.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/text/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "game/save/GameSave.h"
#include "game/screens/QMCoverLayer.h"
#include "game/screens/options/VLOptionsGeneral.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/focus/GVFocusController.h"

using engine::Size;
using engine::Value;
using engine::ValueMap;
using engine::Vec2;

namespace {

// Whatever the window's height, the automatic scroll's speed is taken as if
// this much of the page were always in view.
constexpr float kScrollViewReference = 768;
// Time for the whole roll in a window 768 high. A page of 3600 then moves 2832 in 30 seconds, or
// 94.4 a second, while a page of 6300 moves at 184.4, so a longer text goes by faster instead of
// taking longer.
constexpr float kScrollSecondsPerPage = 30;

}  // namespace

UIMapOptionsCredits* UIMapOptionsCredits::create(VLOptionsGeneral* owner) {
    return engine::initAndAutorelease(new UIMapOptionsCredits(),
                                      [&](UIMapOptionsCredits* menu) { return menu->init(owner); });
}

// getPageLength multiplies the result by kPageHeight, so 8, 10 and 14 give pages 3600, 4500 and
// 6300 long. The labels are not measured for this, so entries added to the settings file must
// still fit the length chosen here.
int UIMapOptionsCredits::pageCountForLanguage(int language) {
    switch (language) {
        case 7:   // tr
        case 9:   // ru
        case 10:  // ko
        case 11:  // ja
        case 12:  // zh-tw
        case 13:  // zh-cn
            return 10;
        case GVUtils::kLanguageArabic:
            return 14;
        default:
            return 8;
    }
}

bool UIMapOptionsCredits::init(VLOptionsGeneral* owner) {
    if (!GVUIMapMenu::init()) return false;
    if (owner != nullptr) {
        // The handle is weak, so the owner may be destroyed first; onCloseTouched then gets an
        // empty lock and leaves it alone.
        owner_ = owner->getWeakHandle();
        owner->setCreditsMenu(this);
    }
    // Must precede the first getPageLength call below, which would otherwise work with the default
    // of 8 units.
    pageCount_ = pageCountForLanguage(GameSave::getInstance()->getLanguage());
    schedule([this](float dt) { updateAutoScroll(dt); }, 0, "credits_auto_scroll");

    const Size window = engine::Director::getInstance()->getWinSize();
    const float w = window.width;
    const float h = window.height;
    const float length = getPageLength();
    // Opacity is passed down at each level, from the screen to the list to the page, so that a
    // fade of the screen reaches the labels. Leaving it off at one level would stop the fade
    // there.
    setCascadeOpacityEnabled(true);
    setContentSize(window);
    setPosition(Vec2(w / 2, h / 2));

    QMCoverLayer* cover = QMCoverLayer::create(this);
    if (cover == nullptr) return false;
    cover->setPosition(Vec2(0, 0));
    cover->setAnchorPoint(Vec2(0.5f, 0.5f));
    cover->setOpacity(255);
    addChild(cover, -1);

    list_ = GVUtils::createListView(window, "", 1, w / 2, h, 0.5f, 1, 0);
    if (list_ == nullptr) return false;
    list_->setCascadeOpacityEnabled(true);
    list_->setClippingEnabled(false);
    list_->setBounceEnabled(false);
    addChild(list_);

    page_ = engine::ui::Layout::create();
    page_->setAnchorPoint(Vec2(0.5f, 1));
    page_->setContentSize(Size(w, length));
    page_->setCascadeOpacityEnabled(true);
    // The opening line and the logo may be missing without harm to the rest of the screen. They
    // sit 100 and 150 below the page top, above the point where the entries start.
    if (engine::Label* opening = GVUtils::createLabelWithDimensions(
            GVUtils::getLocalizedString("CREDITS_GAME_BY"), GVUtils::getFontPath("Freeroad Bold.ttf"),
            22, engine::Color3B(208, 202, 186), Size(0, 0), 1, 0, w / 2, length - 100, 0.5f,
            0.5f)) {
        page_->addChild(opening);
    }
    if (engine::Sprite* logo = engine::Sprite::createWithSpriteFrameName("credits_logo.png")) {
        logo->setPosition(Vec2(w / 2, length - 150));
        page_->addChild(logo);
    }
    // The entries become children of this one item, not items of their own, so the scroll range
    // follows the page length and not the number of labels. page_ must exist before
    // addCreditEntries runs.
    list_->pushBackCustomItem(page_);
    addCreditEntries();

    closeButton_ = GVButton::create("asst_close_btn.png", "asst_close_btn.png", "asst_close_btn.png",
                                    "asst_close_btn_hover.png", -1,
                                    engine::ui::Button::TextureSource::SPRITE_FRAME, true,
                                    Size(0, 0));
    // Unlike a missing logo, this fails the whole screen: the focus view and the neighbour links
    // below need the button, and its handler is what closes the credits.
    if (closeButton_ == nullptr) {
        engine::log("UIMapOptionsCredits: the close button cannot be made");
        return false;
    }
    closeButton_->setBackgroundFitsSize(false);
    closeButton_->setPosition(
        GVUtils::getAnchoredPosition(GVUtils::kAnchorRight | GVUtils::kAnchorTop, 50, 50));
    closeButton_->addTouchEventListener(
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            onCloseTouched(sender, type);
        });
    closeButton_->setHitAreaPadding(20, 20);
    addChild(closeButton_, 1);

    GVFocusController::getInstance()->pushView(this, closeButton_, true);
    // Focus navigation has nowhere else to go while the credits are open.
    for (int direction = 0; direction < 4; ++direction) {
        closeButton_->setNeighbour(direction, closeButton_);
    }
    return true;
}

// The result is the middle of a log sentence, as in: credits entry 4 has no "font"; skipped. Keys
// are tested before the type of "color" because map.at throws on a missing key; an empty result
// lets the caller use at() for all five.
std::string UIMapOptionsCredits::checkEntry(const Value& entry) {
    if (entry.getType() != Value::Type::MAP) return "is not a dictionary";
    const ValueMap& map = entry.asValueMap();
    for (const char* key : {"y_position", "text", "font", "font_size", "color"}) {
        if (map.count(key) == 0) return std::string("has no \"") + key + "\"";
    }
    if (map.at("color").getType() != Value::Type::MAP) return "has a \"color\" that is no dictionary";
    return "";
}

void UIMapOptionsCredits::addCreditEntries() {
    const ValueMap file =
        engine::FileUtils::getInstance()->getValueMapFromFile("credits_settings.plist");
    const auto credits = file.find("credits");
    if (credits == file.end() || credits->second.getType() != Value::Type::MAP) {
        engine::log("UIMapOptionsCredits: credits_settings.plist has no \"credits\"; no entries shown");
        return;
    }
    const ValueMap& section = credits->second.asValueMap();
    const auto texts = section.find("texts");
    if (texts == section.end() || texts->second.getType() != Value::Type::VECTOR) {
        engine::log("UIMapOptionsCredits: credits_settings.plist has no \"texts\" list; no entries "
                    "shown");
        return;
    }
    const float w = page_->getContentSize().width;
    const float length = getPageLength();
    int offset = kEntriesTop;
    int index = 0;
    for (const Value& entry : texts->second.asValueVector()) {
        const std::string problem = checkEntry(entry);
        if (!problem.empty()) {
            // Skipped entries are counted too, so the logged number is the entry's place in the
            // list, starting from 0.
            engine::log("UIMapOptionsCredits: credits entry %d %s; skipped", index, problem.c_str());
            ++index;
            continue;
        }
        ++index;
        const ValueMap& map = entry.asValueMap();
        // Whatever the key suggests, this is the distance below the previous label, not a place on
        // the page.
        const int gap = map.at("y_position").asInt();
        engine::Label* label = GVUtils::createLabelWithDimensions(
            GVUtils::getLocalizedString(map.at("text").asString(), ""),
            GVUtils::getFontPath(map.at("font").asString()), map.at("font_size").asInt(),
            GVUtils::colorFromValueMap(map.at("color").asValueMap()), Size(0, 0), 1, 0, w / 2,
            length - float(offset + gap), 0.5f, 1);
        // offset stays as it was, so the gap of a label that could not be made is dropped as well
        // and the next entry moves up.
        if (label == nullptr) continue;
        page_->addChild(label);
        // offset is now the bottom of this label, measured down from the page top. A first entry
        // with gap 20 and height 30.5 has its top edge at 320 and its bottom at 350.5, which is
        // cut to 350 for the next entry.
        offset = int(float(offset + gap) + label->getContentSize().height);
    }
}

void UIMapOptionsCredits::updateAutoScroll(float dt) {
    const float y = list_->getInnerContainerPosition().y;
    // y is negative while part of the page is still below the window and reaches 0 at the end. Any
    // movement restarts the wait, including the scroll started below, so a drag is followed by a
    // fresh two seconds.
    if (list_->isScrolling() || list_->isAutoScrolling() || y >= 0) {
        idleTime_ = 0;
        return;
    }
    idleTime_ += dt;
    if (idleTime_ < kIdleDelay) return;
    // The time is scaled to the distance left, which keeps the speed the same from any starting
    // point. With a length of 3600, y = -2832 gives 30 seconds and y = -1416 gives 15.
    const float seconds = -y * kScrollSecondsPerPage / (getPageLength() - kScrollViewReference);
    list_->scrollToBottom(seconds, false);
}

void UIMapOptionsCredits::onCloseTouched(engine::Ref* /*sender*/,
                                         engine::ui::Widget::TouchEventType type) {
    switch (type) {
        case engine::ui::Widget::TouchEventType::BEGAN:
            GVUtils::playPressDown(closeButton_);
            return;
        case engine::ui::Widget::TouchEventType::MOVED:
            GVUtils::scaleOnTouch(closeButton_, 1);
            return;
        case engine::ui::Widget::TouchEventType::CANCELED:
            return;
        case engine::ui::Widget::TouchEventType::ENDED:
            break;
    }
    // The owner's back key may ask again once the button has closed it.
    if (closed_) return;
    // Set before the teardown, because a second pass would pop a focus view that belongs to
    // another screen.
    closed_ = true;
    if (const auto owner = owner_.lock()) {
        auto* menu = static_cast<VLOptionsGeneral*>(*owner);
        // The pointer is cleared only while it still names this screen, so one registered later is
        // kept.
        if (menu->getCreditsMenu() == this) menu->setCreditsMenu(nullptr);
    }
    GVUtils::playBounceAnimation(closeButton_, "generic_button", 1);
    GVFocusController::getInstance()->popView(true);
    // Kept last: the removal may release the final reference to this object, after which its
    // members must not be touched.
    removeFromParentAndCleanup(true);
}
