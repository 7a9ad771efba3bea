/*
 * Builds the options panel over a cover, takes the input focus, and undoes both when the menu
 * closes. The close button and a tap beside the panel both end in hide(), which runs once,
 * detaches the menu from its owner at once, and removes the node only after the fade. The
 * sub-screens opened over it are held through weak handles, so this menu neither keeps them alive
 * nor reads them after they are gone.
 */
#include "game/screens/VLOptionsGeneral.h"

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Touch.h"
#include "engine/text/Label.h"
#include "game/screens/MainMenu.h"
#include "game/screens/QMCoverLayer.h"
#include "game/screens/options/UIMapOptionsCredits.h"
#include "game/screens/options/UIMapOptionsLanguage.h"
#include "game/sound/GVGameSoundEngine.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/focus/GVFocusController.h"

using engine::Vec2;

VLOptionsGeneral* VLOptionsGeneral::create(engine::Node* parent, const std::string& page,
                                           MainMenu* owner) {
    return engine::initAndAutorelease(new VLOptionsGeneral(), [&](VLOptionsGeneral* menu) {
        return menu->init(parent, page, owner);
    });
}

bool VLOptionsGeneral::init(engine::Node* /*parent*/, const std::string& page, MainMenu* owner) {
    // The back key closes the options before anything below them.
    registersAsCurrentMenu = true;
    if (!GVUIMapMenu::init()) return false;
    owner_ = owner;
    page_ = page;
    cover_ = addCentredCover();
    if (cover_ == nullptr) return false;
    fadeInCoverDefault(cover_);
    panel_ = addCentredPanel("SLOT_box_0001.png", engine::Size(720, 360));
    const engine::Size size = panel_->getContentSize();
    if (engine::Label* title = GVUtils::createLabel(
            GVUtils::getLocalizedString("UI_OPTIONS"), GVUtils::getFontPath("Summer Blaster.otf"),
            26, engine::Color3B(31, 4, 10), engine::Size(0, 0), size.width / 2, size.height - 36,
            0.5f, 0.5f)) {
        panel_->addChild(title);
    }
    fadeInFromBelow(panel_);

    closeButton_ = GVButton::create("asst_close_btn.png", "asst_close_btn.png", "asst_close_btn.png",
                                    "asst_close_btn_hover.png", -1,
                                    engine::ui::Button::TextureSource::SPRITE_FRAME);
    // The menu works without the button too: a tap beside the panel still closes it.
    if (closeButton_ != nullptr) {
        closeButton_->setPosition(Vec2(size.width - 24, size.height - 19));
        closeButton_->addTouchEventListener([this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
            if (type == engine::ui::Widget::TouchEventType::ENDED) hide();
        });
        // Touch and focus input arrive by separate callbacks; should both fire for one press,
        // hiding_ stops the second.
        closeButton_->setOnClick([this](GVFocus*) { hide(); });
        panel_->addChild(closeButton_);
    }
    GVFocusController::getInstance()->pushView(this, closeButton_, true);
    // Remembers that a view was pushed, so that hide() pops exactly the one this menu added.
    focusPushed_ = true;
    return true;
}

void VLOptionsGeneral::onCoverTouch(engine::Touch* touch) {
    if (touch == nullptr) return;
    // In panel space the test holds wherever the panel stands or however it is scaled. The edges
    // count as inside: on a 720 by 360 panel a tap at (720, 360) keeps the menu open, one at (721,
    // 100) closes it.
    const Vec2 point = panel_->convertToNodeSpace(touch->getLocation());
    const engine::Size size = panel_->getContentSize();
    if (point.x >= 0 && point.y >= 0 && point.x <= size.width && point.y <= size.height) return;
    hide();
}

void VLOptionsGeneral::hide() {
    if (hiding_) return;
    hiding_ = true;
    if (GVGameSoundEngine* sound = GVGameSoundEngine::getInstanceIfCreated()) {
        sound->playSound("vl_sfx_back-closebutton");
    }
    fadeOutDownward(panel_);
    fadeOutCover(cover_);
    // Clears the owner's pointer only if it still names this menu, so a different menu set since
    // then is left in place. Doing it now, not after the fade, lets the owner open the options
    // again straight away.
    if (owner_ != nullptr && owner_->getOptionsMenu() == this) owner_->setOptionsMenu(nullptr);
    if (focusPushed_) {
        focusPushed_ = false;
        GVFocusController::getInstance()->popView(true);
    }
    // The wait matches the fade's delay plus its duration, so the node stays until the fade is
    // over.
    runAction(engine::Sequence::create(engine::DelayTime::create(fadeOutDelay + fadeOutDuration),
                                       engine::CallFunc::create([this] {
                                           // The map's menu stack learns of it.
                                           getEventDispatcher()->dispatchCustomEvent(
                                               "vl_menu_closed", static_cast<GVUIMapMenu*>(this));
                                           // Comes after the event, so listeners receive a menu
                                           // that still exists, and last, because removal may
                                           // destroy this object.
                                           removeFromParentAndCleanup(true);
                                       })));
}

namespace {

// Locks the handle and reads the menu pointer, giving null once the menu is gone. The downcast is
// unchecked: it holds because each handle is filled only by the setter for that same menu type.
template <typename Menu>
Menu* followed(const std::weak_ptr<GVUIMapMenu* const>& handle) {
    const auto menu = handle.lock();
    return menu ? static_cast<Menu*>(*menu) : nullptr;
}

// A null menu gives an empty handle, which is how a sub-screen clears its entry; the getter then
// returns null.
std::weak_ptr<GVUIMapMenu* const> handleOf(GVUIMapMenu* menu) {
    return menu != nullptr ? menu->getWeakHandle() : std::weak_ptr<GVUIMapMenu* const>();
}

}  // namespace

UIMapOptionsCredits* VLOptionsGeneral::getCreditsMenu() const {
    return followed<UIMapOptionsCredits>(creditsMenu_);
}

void VLOptionsGeneral::setCreditsMenu(UIMapOptionsCredits* menu) { creditsMenu_ = handleOf(menu); }

UIMapOptionsLanguage* VLOptionsGeneral::getLanguageMenu() const {
    return followed<UIMapOptionsLanguage>(languageMenu_);
}

void VLOptionsGeneral::setLanguageMenu(UIMapOptionsLanguage* menu) {
    languageMenu_ = handleOf(menu);
}
